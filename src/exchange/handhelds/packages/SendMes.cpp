/*
 * Posts a titled message to a web script and records it in the handheld storage's message log. The
 * post comes first and turns its errors into report lines, and the logging swallows its own, so a
 * failure in one does not stop the other. Report lines gather in MemoInfo and go to onInfo when it
 * is set.
 */
#include "exchange/handhelds/packages/SendMes.h"

#include "base/Globals.h"
#include "exchange/handhelds/packages/HandheldStorage.h"
#include "platform/fs/Path.h"
#include "platform/ini/IniFile.h"
#include "platform/net/HttpClient.h"

namespace lmw::reps {

QString ServerMesUrl() {
  const ini::IniFile f(fs::joinPath(globals().DirCommon, QStringLiteral("Global.ini")));
  return f.readString(QStringLiteral("System"), QStringLiteral("ServerMes"), QString::fromLatin1(kDefaultServerMes))
      .trimmed();
}

void TSendMesTP::info(const QString& line) {
  MemoInfo << line;
  if (onInfo) onInfo(line);
}

// Changes the caller's strings in place, and a text of blanks alone counts as empty.
// SaveAndSendMes does not call this, so defaults must be filled in beforehand.
void TSendMesTP::FillBlank(QString& title, QString& mes) {
  if (title.trimmed().isEmpty()) title = QStringLiteral("Лисмар");
  if (mes.trimmed().isEmpty()) mes = QStringLiteral("Сообщение");
}

QStringList TSendMesTP::Folders() { return handheldStorage().RepFolders(); }

bool TSendMesTP::SendMesToServer(const QString& dir, const QString& title, const QString& mes) {
  // Stays 0 when the post throws, so the report then shows the failure text, followed by a server
  // answer of 0 and an empty reply.
  int status = 0;
  QString reply, failure;
  try {
    net::HttpClient http;
    http.setConnectTimeoutMs(10000);
    http.setTimeoutMs(10000);
    net::Form form;
    form.add("dir", dir.toUtf8());
    form.addText("title", title, "windows-1251");
    form.addText("mes", mes, "windows-1251");
    const net::Response r = http.post(ServerMesUrl(), form);
    status = r.status;
    reply = QString::fromUtf8(r.body);
  } catch (const net::HttpError& e) {
    failure = e.text();
  } catch (const std::exception& e) {
    failure = QString::fromUtf8(e.what());
  }
  if (!failure.isEmpty()) info(failure);
  info(QStringLiteral("Отправка сообщения"));
  info(QStringLiteral("Ответ сервера ") + QString::number(status) + QLatin1Char(' ') + reply);
  // Any other status, even another success code such as 204, counts as not sent.
  return status == 200;
}

void TSendMesTP::SaveMes(const QString& dir, const QString& title, const QString& mes) {
  try {
    handheldStorage().LogMessage(dir, title, mes);
  } catch (...) {
    // The log is a record only: a failed row never stops the message.
  }
}

void TSendMesTP::SaveAndSendMes(const QString& stDir, const QString& stTitle, const QString& stMes) {
  const QString dir = stDir.toLower();
  // The result is not passed on: the log row is written after a failed post too and so does not
  // prove delivery.
  SendMesToServer(dir, stTitle, stMes);
  SaveMes(dir, stTitle, stMes);
}

}  // namespace lmw::reps
