#pragma once
// An HTTP(S) client over libcurl, one per window that talks to a server:
// GET and multipart POST with time-outs, no proxy, no redirects, cookies kept
// for the client's life, certificates checked on https. A transport failure
// (no connection, time-out, bad certificate) raises HttpError; any answer of
// the server, 500 included, is a Response.
#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <memory>
#include <stdexcept>
#include <vector>

namespace lmw::net {

class HttpError : public std::runtime_error {
 public:
  explicit HttpError(const QString& text) : std::runtime_error(text.toStdString()), text_(text) {}
  const QString& text() const { return text_; }

 private:
  QString text_;
};

struct Response {
  int status = 0;
  QByteArray reason;
  QList<QPair<QByteArray, QByteArray>> headers;
  QByteArray body;
  QByteArray charset;  // from the content type; empty when none is named
  QByteArray header(const QByteArray& name) const;  // the first of that name, case-insensitive
};

// A multipart form; parts go out in the order they were added.
class Form {
 public:
  // A plain field: its bytes as they stand (ASCII), no content type.
  Form& add(const QByteArray& name, const QByteArray& value);
  // A text field in a code page: "text/plain; charset=<charset>" with the
  // text in that code page ("windows-1251" or "utf-8").
  Form& addText(const QByteArray& name, const QString& value, const QByteArray& charset = "windows-1251");
  // A file field: application/octet-stream unless a type is given.
  Form& addFile(const QByteArray& name, const QString& fileName, const QByteArray& data,
                const QByteArray& contentType = {});

  struct Part {
    QByteArray name, data, type;
    QString fileName;
    bool file = false;
  };
  const std::vector<Part>& parts() const { return parts_; }

 private:
  std::vector<Part> parts_;
};

class HttpClient {
 public:
  HttpClient();
  ~HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  void setConnectTimeoutMs(int ms) { connectMs_ = ms; }
  void setTimeoutMs(int ms) { totalMs_ = ms; }  // the whole request
  void setCaFile(const QString& path) { caFile_ = path; }  // trusted besides the system's
  void setUserAgent(const QByteArray& ua) { userAgent_ = ua; }
  // A header of every request; an Accept of its own replaces the default.
  void setHeader(const QByteArray& name, const QByteArray& value);

  Response get(const QString& url);
  Response post(const QString& url, const Form& form);
  Response postBody(const QString& url, const QByteArray& body, const QByteArray& contentType);
  // A request of any method with a body (WebDAV's PROPFIND, …).
  Response request(const QByteArray& method, const QString& url, const QByteArray& body,
                   const QByteArray& contentType);

 private:
  struct Curl;
  Response perform(const QString& url, const Form* form, const QByteArray* body, const QByteArray& type);
  std::unique_ptr<Curl> curl_;
  int connectMs_ = 30000;
  int totalMs_ = 60000;
  QString caFile_;
  QByteArray userAgent_ = "Mozilla/3.0 (compatible; Indy Library)";
  QList<QPair<QByteArray, QByteArray>> extra_;
  QByteArray method_;  // of the request in progress; empty: GET or POST
};

// The address of a server given in the settings as a bare host (with an
// optional port and path) or with its scheme: "https://" and "http://" stay
// as written, a bare host gets "http://".
QString serverUrl(const QString& server, const QString& path);

}  // namespace lmw::net
