/*
 * Sends built SOAP requests through one HTTP client and returns the parsed replies, leaving
 * request and reply as files in the temporary folder. Submit and Receive choose the action and go
 * through Post, which writes the copy, sends, checks the status, parses and stores the reply, in
 * that order. Receive needs the applicationId under which the service keeps the application;
 * MemoResult reports what a reply says.
 */
#include "exchange/statesys/vet/VetClient.h"

#include <QFile>
#include <QStringList>

#include "base/Globals.h"
#include "exchange/statesys/vet/SoapReplies.h"
#include "exchange/statesys/vet/SoapRequests.h"
#include "exchange/statesys/vet/VetSettings.h"
#include "platform/fs/Path.h"
#include "platform/net/HttpClient.h"

namespace lmw::vet {

namespace {

QString tempFile(const QString& name) { return fs::resolveNoCase(fs::joinPath(globals().DirTemp, name)); }

void writeFile(const QString& path, const QByteArray& bytes) {
  // A short write counts as a failure like a file that does not open. Both raise HttpError, so
  // disk and network trouble reach the caller as one type.
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
    throw net::HttpError(QStringLiteral("Не удалось записать файл ") + path);
}

}  // namespace

TVetClient::TVetClient(const THubSettings& settings) : s_(settings), http_(std::make_unique<net::HttpClient>()) {
  http_->setUserAgent("Mozilla/3.0 (compatible; Indy Library)");
}

TVetClient::~TVetClient() = default;

void TVetClient::setCaFile(const QString& path) { http_->setCaFile(path); }

QByteArray TVetClient::Body(const QStringList& lines) {
  // Opens with the UTF-8 byte order mark and ends every line, the last included, with CR LF, in
  // the sent text and the copy alike.
  QByteArray b("\xEF\xBB\xBF");
  for (const QString& l : lines) b += l.toUtf8() + "\r\n";
  return b;
}

std::unique_ptr<TReply> TVetClient::Post(const QString& endpoint, const QString& action, const TSoapText& request,
                                         const QString& copyName, const QString& replyName) {
  // Each request sets its own headers; the credentials go with the first
  // request, not after a challenge.
  http_->setHeader("Accept", "*/*");
  http_->setHeader("SOAPAction", '"' + action.toUtf8() + '"');
  http_->setHeader("Host", s_.Host.toUtf8());
  http_->setHeader("Authorization", "Basic " + (s_.StLogin + QLatin1Char(':') + s_.StPassword).toUtf8().toBase64());
  // Written before sending, so the request is on disk even when the call fails; the copy has its
  // key element empty.
  writeFile(tempFile(copyName), Body(request.copy));
  const net::Response r = http_->postBody(endpoint, Body(request.lines), "text/xml;charset=UTF-8");
  // Raised before parsing, so the body of a 500 is not stored.
  if (r.status < 200 || r.status >= 300)
    throw net::HttpError(QStringLiteral("HTTP/1.1 %1 %2").arg(r.status).arg(QString::fromLatin1(r.reason)));
  auto reply = std::make_unique<TReply>(r.body);  // an unreadable reply leaves the old file
  writeFile(tempFile(replyName), r.body);
  return reply;
}

std::unique_ptr<TReply> TVetClient::Submit(const TSoapText& request, const QString& replyName) {
  return Post(s_.ServerA, QStringLiteral("submitApplicationRequest"), request, QStringLiteral("SOAP-Input.xml"),
              replyName);
}

std::unique_ptr<TReply> TVetClient::Receive(const QString& issuerId, const QString& applicationId,
                                            const QString& replyName) {
  // Without an id nothing is sent and the result is null, which callers must test for.
  if (applicationId.isEmpty()) return nullptr;
  return Post(s_.ServerA, QStringLiteral("receiveApplicationResult"),
              ReceiveResultRequest(s_.APIKey, issuerId, applicationId), QStringLiteral("SOAP-Input.xml"), replyName);
}

void TVetClient::MemoResult(const TReply& r) {
  const QString status = r.status();
  say(QStringLiteral("Статус ответа - ") + status);
  // Errors are listed for a rejected application only.
  if (status != QLatin1String("REJECTED")) return;
  for (const TAplError& e : r.errors()) {
    say(QStringLiteral("*"));
    say(QStringLiteral("Код ошибки - ") + e.code);
    say(QStringLiteral("Строка - ") + e.qualifier);
    say(QStringLiteral("Текст ошибки ") + e.text);
  }
}

}  // namespace lmw::vet
