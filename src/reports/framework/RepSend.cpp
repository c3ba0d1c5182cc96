/*
 * Turns a report's print lines into files to send: a text and an HTML copy for mail, or a
 * temporary text posted to the report server. Both ways write through WriteTextLines, so the files
 * are Windows-1251 with CR LF line ends. UploadReport returns a status number, which
 * ShowUploadResult turns into a message box.
 */
#include "reports/framework/RepSend.h"

#include <QFile>
#include <QUuid>

#include "base/Globals.h"
#include "base/messages/MessageBox.h"
#include "base/text/StrUtils.h"
#include "common/Utilities.h"
#include "platform/fs/Path.h"
#include "platform/net/HttpClient.h"
#include "reports/framework/RepGrid.h"

namespace lmw::reports {

// The charset named here has to match the encoding WriteTextLines produces, and the pre element
// keeps the blanks and line breaks of the print text.
QStringList MailHtmlLines(const QStringList& lines) {
  QStringList html{QStringLiteral("<html>"), QStringLiteral("<head>"),
                   QStringLiteral("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1251\">"),
                   QStringLiteral("<meta http-equiv=\"Content-Language\" content=\"ru\">"), QStringLiteral("</head>"),
                   QStringLiteral("<body>"), QStringLiteral("<pre>")};
  html += lines;
  html << QStringLiteral("</pre>") << QStringLiteral("</body>") << QStringLiteral("</html>");
  return html;
}

// When the second write throws, the text file is already in the folder and stays there.
MailFiles WriteMailFiles(const QStringList& lines, const QString& folder) {
  MailFiles f;
  f.text = fs::joinPath(folder, QStringLiteral("Отчет для отправки.txt"));
  f.html = fs::joinPath(folder, QStringLiteral("Отчет для отправки.htm"));
  WriteTextLines(f.text, lines);
  WriteTextLines(f.html, MailHtmlLines(lines));
  return f;
}

bool ReportUploadConfigured() {
  const Globals& g = globals();
  return !g.DiscountServer.isEmpty() && !g.DiscountShopCode.isEmpty();
}

int UploadReport(const QStringList& lines, const QString& caption, const QString& periodText, QString* uploadFile) {
  const QString name = QUuid::createUuid().toString(QUuid::WithBraces).toUpper() + QStringLiteral(".txt");
  const QString path = fs::joinPath(globals().DirTemp, name);
  // Set before anything that can fail, so the caller has the path even when 0 comes back.
  if (uploadFile) *uploadFile = path;
  try {
    QStringList trimmed;
    trimmed.reserve(lines.size());
    for (const QString& l : lines) trimmed << TrimCtlRight(l);
    WriteTextLines(path, trimmed);
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return 0;
    net::Form form;
    // The name holds only hex digits, hyphens, braces and the extension, so Latin-1 loses nothing.
    form.add("file", name.toLatin1());
    form.add("action", "put_report");
    form.addText("repname", globals().DiscountShopCode + QLatin1Char(' ') + caption + QLatin1Char(' ') + periodText,
                 "windows-1251");
    form.addFile("userfile", name, f.readAll(), "application/octet-stream");
    net::HttpClient http;
    return http.post(QStringLiteral("http://") + GetDiscountServer() + QStringLiteral("/index.php"), form).status;
  } catch (...) {
    return 0;
  }
}

void ShowUploadResult(int status) {
  // Only 200 counts as sent; 204 gives the error box just as 0 does.
  if (status == 200)
    ShowMessage({QStringLiteral("Сообщение."), QStringLiteral("Отчет отправлен на сервер."), MsgIcon::Information});
  else
    ShowMessage({QStringLiteral("Ошибка."), QStringLiteral("Ошибка при отправке отчета на сервер."), MsgIcon::Error});
}

}  // namespace lmw::reports
