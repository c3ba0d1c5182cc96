/*
 * Packs report files into a fresh archive and mails files to the recipients. The two steps tell a
 * failure differently: zipping throws, while mailing returns a text that is empty on success. To
 * mail an archive, a caller passes the path returned by the first step as an attachment of the
 * second.
 */
#include "exchange/makers/familyb/ReportMail.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <stdexcept>

#include "common/office/SendMail.h"
#include "exchange/makers/csv/CsvOutbox.h"
#include "platform/proc/Archiver.h"
#include "platform/sys/Clock.h"

namespace lmw::maker {

QString ZipReportFiles(const QString& folder, const QString& zipName, const QString& pattern, int timeoutMs) {
  const QString zip = QDir(folder).absoluteFilePath(zipName);
  // The archiver adds to an archive it finds: only this run's files go out.
  if (QFileInfo::exists(zip) && !QFile::remove(zip))
    throw std::runtime_error(QStringLiteral("Не удалось удалить прежний архив %1").arg(zip).toStdString());
  QStringList args = proc::ZipFolderArgs(zip, folder);
  args.last() = QDir(QFileInfo(folder).absoluteFilePath()).filePath(pattern);
  QString error;
  if (!proc::RunArchiver(args, zip, &error, {}, timeoutMs)) throw std::runtime_error(error.toStdString());
  if (!QFileInfo::exists(zip))
    throw std::runtime_error(QStringLiteral("Архив %1 не создан").arg(zip).toStdString());
  return zip;
}

QString MailReportFiles(const QString& recipients, TDateTime datb, TDateTime date, const QStringList& attachments) {
  const MailContentTexts t = OutboxMailTexts(sys::clock().now(), datb, date);
  try {
    if (SendMailContent(recipients.trimmed(), {t.subject, t.body}, attachments) == MailOutcome::Sent) return {};
    return QStringLiteral("Ошибка соединения с почтовым сервером.");
  } catch (const MailError& e) {
    // Only a MailError becomes a text; other exceptions pass to the caller.
    return e.text();
  }
}

}  // namespace lmw::maker
