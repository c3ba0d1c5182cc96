#pragma once
// The OmProd report's one file a run: form 1, the sales invoice lines of a
// month ("S" + number + "M" + month + "N1.csv"), or form 2, the stock
// movement of a week per goods code ("R" + number + "W" + ISO week +
// "N1.csv"); then the file by mail. Read through the database only.
#include <QDateTime>
#include <QString>

#include "base/dates/DateTime.h"
#include "common/office/SendMail.h"

namespace lmw::maker {

struct MakerRun;

// The run's middle: period, the form's file, its rows. run.written holds
// the file.
void WriteOmProdSet(MakerRun& run);

// The file name of a form (1 or 2) for a number and a period start.
QString OmProdFileName(int form, const QString& nom, TDateTime datb);

// The subject and the four body lines of a file's mail.
MailContent OmProdMailContent(const QString& file, const QString& nom, const QDateTime& now, TDateTime datb,
                              TDateTime date);

// Mails the run's file to the "SendMail" recipients: nothing without a
// recipient or a file. The outcome (sent, no connection, refused) goes to
// the information log; none raises. No connection is also shown to an
// operator ("Ошибка соединения с почтовым сервером.").
void SendOmProdMail(const MakerRun& run);

}  // namespace lmw::maker
