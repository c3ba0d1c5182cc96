#pragma once
// An HTTP server on 127.0.0.1 for the tests (cpp-httplib on a thread of its
// own): keeps every request it got, raw body included, and answers each from
// a script of replies (the last one repeats). Given a certificate and key
// (PEM files) it speaks https.
#include <httplib.h>

#include <QByteArray>
#include <QList>
#include <QString>
#include <atomic>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace lmw::test {

struct HttpReply {
  int status = 200;
  QByteArray body;
  QByteArray contentType = "text/html; charset=windows-1251";
};

struct HttpPart {
  QByteArray name, contentType, fileName, data;
};

struct HttpSeen {
  QByteArray method, path, contentType, userAgent, accept, body;
  std::vector<HttpPart> parts;  // a multipart form's parts in order
  QByteArray target;            // the path with its query, as sent
  std::vector<std::pair<QByteArray, QByteArray>> headers;  // every header as received
  // How many headers of the name came, and the first one's value.
  int headerCount(const QByteArray& name) const {
    int n = 0;
    for (const auto& h : headers) n += h.first.compare(name, Qt::CaseInsensitive) == 0;
    return n;
  }
  QByteArray header(const QByteArray& name) const {
    for (const auto& h : headers)
      if (h.first.compare(name, Qt::CaseInsensitive) == 0) return h.second;
    return {};
  }
  const HttpPart* part(const QByteArray& name) const {
    for (const HttpPart& p : parts)
      if (p.name == name) return &p;
    return nullptr;
  }
  QList<QByteArray> names() const {
    QList<QByteArray> out;
    for (const HttpPart& p : parts) out << p.name;
    return out;
  }
};

class LoopbackHttp {
 public:
  explicit LoopbackHttp(std::vector<HttpReply> script = {{200, "1"}}, const QString& cert = {},
                        const QString& key = {})
      : script_(std::move(script)) {
    if (cert.isEmpty())
      srvp_ = std::make_unique<httplib::Server>();
    else
      srvp_ = std::make_unique<httplib::SSLServer>(cert.toLocal8Bit().constData(), key.toLocal8Bit().constData());
    httplib::Server& srv_ = *srvp_;
    // One request per connection: a connection the client keeps open would
    // hold the server's stop for the whole keep-alive wait (five seconds),
    // since the server looks at its stop only between requests.
    srv_.set_keep_alive_max_count(1);
    auto handle = [this](const httplib::Request& req, httplib::Response& res, const QByteArray& body,
                         std::vector<HttpPart> parts) {
      std::lock_guard<std::mutex> g(m_);
      seen_.push_back({QByteArray::fromStdString(req.method), QByteArray::fromStdString(req.path),
                       QByteArray::fromStdString(req.get_header_value("Content-Type")),
                       QByteArray::fromStdString(req.get_header_value("User-Agent")),
                       QByteArray::fromStdString(req.get_header_value("Accept")), body, std::move(parts),
                       QByteArray::fromStdString(req.target), {}});
      for (const auto& [k, v] : req.headers)
        seen_.back().headers.emplace_back(QByteArray::fromStdString(k), QByteArray::fromStdString(v));
      const HttpReply& r = script_[std::min(seen_.size() - 1, script_.size() - 1)];
      res.status = r.status;
      res.set_content(r.body.toStdString(), r.contentType.toStdString());
    };
    srv_.Post(".*", [handle](const httplib::Request& req, httplib::Response& res, const httplib::ContentReader& rd) {
      QByteArray body;
      std::vector<HttpPart> parts;
      if (req.is_multipart_form_data()) {
        rd(
            [&](const httplib::MultipartFormData& f) {
              parts.push_back({QByteArray::fromStdString(f.name), QByteArray::fromStdString(f.content_type),
                               QByteArray::fromStdString(f.filename), {}});
              return true;
            },
            [&](const char* d, size_t n) {
              parts.back().data.append(d, static_cast<qsizetype>(n));
              return true;
            });
      } else {
        rd([&](const char* d, size_t n) {
          body.append(d, static_cast<qsizetype>(n));
          return true;
        });
      }
      handle(req, res, body, std::move(parts));
    });
    srv_.Get(".*", [handle](const httplib::Request& req, httplib::Response& res) { handle(req, res, {}, {}); });
    port_ = srv_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] {
      srvp_->listen_after_bind();
      ended_ = true;
    });
    // stop() does nothing until the loop runs: a server torn down at once
    // would otherwise listen on and the join below would never return.
    while (!srvp_->is_running() && !ended_) std::this_thread::yield();
  }
  ~LoopbackHttp() {
    srvp_->stop();
    thread_.join();
  }
  int port() const { return port_; }
  QString host() const { return QStringLiteral("127.0.0.1:%1").arg(port_); }
  std::vector<HttpSeen> seen() {
    std::lock_guard<std::mutex> g(m_);
    return seen_;
  }

 private:
  std::unique_ptr<httplib::Server> srvp_;
  std::vector<HttpReply> script_;
  std::vector<HttpSeen> seen_;
  std::mutex m_;
  int port_ = 0;
  std::atomic<bool> ended_{false};
  std::thread thread_;
};

}  // namespace lmw::test
