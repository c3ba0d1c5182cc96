#pragma once
// The client of the veterinary service: one SOAP 1.1 post over verified
// HTTPS with the service's headers, the copy of the request and the reply
// kept in the temporary folder, and the submit and receive steps of its
// applications. A transport failure or an HTTP error status raises
// net::HttpError; a reply that is no XML raises ReplyError. Either way the
// reply file keeps what it held.
#include <QString>
#include <functional>
#include <memory>

namespace lmw::net {
class HttpClient;
}

namespace lmw::vet {

struct THubSettings;
struct TSoapText;
class TReply;

class TVetClient {
 public:
  explicit TVetClient(const THubSettings& settings);
  ~TVetClient();

  // Trusted besides the system's roots (a test's own authority).
  void setCaFile(const QString& path);
  // The protocol memo; lines are appended.
  std::function<void(const QString&)> memo;

  // Posts the request to the endpoint with the action, writes its copy and
  // the reply (unchanged) under the given names of the temporary folder
  // and reads the reply.
  std::unique_ptr<TReply> Post(const QString& endpoint, const QString& action, const TSoapText& request,
                               const QString& copyName, const QString& replyName);
  // The body as posted: the lines with CR LF in UTF-8 after the byte-order
  // mark.
  static QByteArray Body(const QStringList& lines);

  // An application to the application service.
  std::unique_ptr<TReply> Submit(const TSoapText& request, const QString& replyName);
  // The result of an application; null (nothing sent) for an empty id.
  std::unique_ptr<TReply> Receive(const QString& issuerId, const QString& applicationId, const QString& replyName);
  // The memo lines of a result: "Статус ответа - " and, for a rejection,
  // every error.
  void MemoResult(const TReply& r);

 private:
  void say(const QString& line) {
    if (memo) memo(line);
  }
  const THubSettings& s_;
  std::unique_ptr<net::HttpClient> http_;
};

}  // namespace lmw::vet
