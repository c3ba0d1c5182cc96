#pragma once
// What the send buttons of a report do with its print text: the two mail
// attachments (the text and an HTML copy) and the upload to the program's
// report server as a multipart form.
#include <QString>
#include <QStringList>

namespace lmw::reports {

struct MailFiles {
  QString text, html;
};
// Writes "Отчет для отправки.txt" and "Отчет для отправки.htm" into folder.
// Throws std::runtime_error when a file cannot be written.
MailFiles WriteMailFiles(const QStringList& lines, const QString& folder);
QStringList MailHtmlLines(const QStringList& lines);

// The upload is offered only with both the server address and the shop code
// set.
bool ReportUploadConfigured();
// Writes the lines (trimmed on the right) to a new "{GUID}.txt" of the
// temporary folder and posts it to "http://<server>/index.php" with the
// fields "file", "action" = "put_report", "repname" (shop code, caption,
// period; windows-1251) and the file part "userfile". The HTTP status, 0
// when the post failed.
int UploadReport(const QStringList& lines, const QString& caption, const QString& periodText,
                 QString* uploadFile = nullptr);
// The box the upload's status gives.
void ShowUploadResult(int status);

}  // namespace lmw::reports
