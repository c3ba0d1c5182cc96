#pragma once
// The sending steps of the family's sets: the report files zipped into one
// archive by the 7-Zip archiver, and the files (or the archive) mailed
// through the program's mail account with the subject and three body lines
// of the automatic report mail. QtCore only.
#include <QString>
#include <QStringList>

#include "base/dates/DateTime.h"

namespace lmw::maker {

// Zips the files of Folder that match Pattern ("*.txt") into Folder/ZipName:
// an archive left by an earlier run is removed first, and the archiver's
// exit is awaited (TimeoutMs at most) and checked. The archive's path;
// raises std::runtime_error naming it when it could not be made.
QString ZipReportFiles(const QString& folder, const QString& zipName, const QString& pattern, int timeoutMs = 15000);

// Mails Attachments (each must exist; the message lists them in the order of
// their paths, as the mail layer sorts them) to Recipients with the subject
// "Автоматическая отправка отчета <now> <datb> - <date>" and its three body
// lines. Empty when sent; otherwise the text to tell: a connection that did
// not come up gives "Ошибка соединения с почтовым сервером.".
QString MailReportFiles(const QString& recipients, TDateTime datb, TDateTime date, const QStringList& attachments);

}  // namespace lmw::maker
