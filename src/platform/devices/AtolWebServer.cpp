/*
 * Serves the emulated register's JSON tasks over HTTP on the loopback address: a POST runs its
 * tasks at once and files the results under its uuid, and later reads of that uuid only decide how
 * those results are shown. The constructor wires the handlers, start binds a port and gives the
 * listening loop a thread, and stop ends both. Handlers run on the HTTP library's threads, so one
 * mutex covers the seen requests, the stored results and the task runner. Every handler goes
 * through head first, which records the request and may already answer it.
 */
#include "platform/devices/AtolWebServer.h"

// Debian builds cpp-httplib with OpenSSL: the header must say the same.
#define CPPHTTPLIB_OPENSSL_SUPPORT
#include <httplib.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <chrono>
#include <mutex>
#include <thread>

#include "platform/devices/AtolTasks.h"

namespace lmw::kkm {

namespace {
// What one posted uuid left behind: results in task order, and the number of state reads so far,
// shared by all its tasks.
struct Request {
  std::vector<AtolTaskResult> results;
  int reads = 0;
};
}  // namespace

// The mutex is mutable so that the const seen() can lock it.
struct AtolWebServer::Impl {
  httplib::Server srv;
  std::thread th;
  mutable std::mutex m;
  std::vector<AtolWebSeen> seen;
  std::map<QString, Request> requests;
  std::unique_ptr<AtolTaskRunner> runner;
};

AtolWebServer::AtolWebServer() : d_(std::make_unique<Impl>()) {
  // The runner holds references to these members, not copies, so it is made in the body, when they
  // are constructed.
  d_->runner = std::make_unique<AtolTaskRunner>(core_, journal_, tasks_);
  httplib::Server& s = d_->srv;
  // Appends to the shared list, so the caller must hold the mutex. The target is put together from
  // the parsed parameters and may differ in spelling from the line the client sent.
  auto record = [this](const httplib::Request& req) {
    std::string target = req.path;
    if (!req.params.empty()) {
      target += '?';
      bool first = true;
      for (const auto& [k, v] : req.params) {
        if (!first) target += '&';
        first = false;
        target += k + '=' + v;
      }
    }
    d_->seen.push_back({QByteArray::fromStdString(req.method), QByteArray::fromStdString(target),
                        QByteArray::fromStdString(req.get_header_value("Accept")),
                        QByteArray::fromStdString(req.get_header_value("Content-Type")),
                        QByteArray::fromStdString(req.body)});
  };
  // The common head of every answer; false when the answer is already given.
  auto head = [this, record](const httplib::Request& req, httplib::Response& res) {
    int slow = 0;
    // One request a connection: a stopped server has no kept-alive client to wait for.
    res.set_header("Connection", "close");
    {
      std::lock_guard<std::mutex> g(d_->m);
      record(req);
      slow = web_.slowMs;
      // The request is recorded before this answer, so a failed one still shows in seen(); the
      // slow wait does not apply to it.
      if (web_.fail500) {
        res.status = 500;
        res.set_content("Internal Server Error", "text/plain");
        return false;
      }
    }
    // The lock is released by now, so a slow answer holds up neither other requests nor seen().
    if (slow > 0) std::this_thread::sleep_for(std::chrono::milliseconds(slow));
    return true;
  };
  auto post = [this, head](const httplib::Request& req, httplib::Response& res) {
    if (!head(req, res)) return;
    // Held while the tasks run: two posts cannot work on the register at once, and looking up a
    // uuid and storing it are one step.
    std::lock_guard<std::mutex> g(d_->m);
    QJsonParseError pe;
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(req.body), &pe);
    const QString uuid = doc.object().value(QStringLiteral("uuid")).toString();
    const QJsonValue tasks = doc.object().value(QStringLiteral("request"));
    // A missing or empty uuid, or a "request" that is a single object instead of an array, runs
    // nothing. An empty array passes and is stored with no results.
    if (pe.error != QJsonParseError::NoError || uuid.isEmpty() || !tasks.isArray()) {
      res.status = 400;
      res.set_content(R"({"error":{"code":400,"description":"bad request"}})", "application/json");
      return;
    }
    // Refused before any task runs, so a client that repeats a post after losing the answer does
    // not run its tasks twice.
    if (d_->requests.count(uuid)) {
      res.status = 409;
      res.set_content(R"({"error":{"code":409,"description":"uuid exists"}})", "application/json");
      return;
    }
    Request r;
    // The runner gets each task written anew in compact form, not the client's bytes; an element
    // that is no object reaches it as {}.
    for (const QJsonValue& t : tasks.toArray())
      r.results.push_back(d_->runner->run(QJsonDocument(t.toObject()).toJson(QJsonDocument::Compact)));
    d_->requests[uuid] = std::move(r);
    res.status = 201;
  };
  auto state = [this, head](const httplib::Request& req, httplib::Response& res) {
    if (!head(req, res)) return;
    std::lock_guard<std::mutex> g(d_->m);
    const QString uuid = QString::fromStdString(req.matches[1]);
    auto it = d_->requests.find(uuid);
    if (it == d_->requests.end()) {
      res.status = 404;
      res.set_content(R"({"error":{"code":404,"description":"not found"}})", "application/json");
      return;
    }
    Request& r = it->second;
    // With readsBeforeDone = 2, read 0 shows "wait", read 1 "inProgress" and read 2 the final
    // status; with 0 the first read is final.
    const int read = r.reads++;
    QJsonArray results;
    for (const AtolTaskResult& t : r.results) {
      QJsonObject o;
      QString status;
      int code = 0;
      QString desc;
      // While waiting, errorCode stays 0 and the description empty, even for a task that has
      // already failed.
      if (read < web_.readsBeforeDone) {
        status = read == 0 ? QStringLiteral("wait") : QStringLiteral("inProgress");
      } else {
        status = t.code == 0 ? QStringLiteral("ready") : QStringLiteral("error");
        // Replaces the status word alone: the code, description and result still follow the task's
        // own outcome.
        if (auto s = web_.statusOfType.find(t.type); s != web_.statusOfType.end()) status = s->second;
        code = t.code;
        desc = t.code == 0 ? QString() : t.description;
        if (t.code == 0 && !t.answer.isUndefined() && !t.answer.isNull()) o[QStringLiteral("result")] = t.answer;
      }
      o[QStringLiteral("status")] = status;
      o[QStringLiteral("errorCode")] = code;
      o[QStringLiteral("errorDescription")] = desc;
      results.append(o);
    }
    QJsonObject top;
    top[QStringLiteral("results")] = results;
    res.status = 200;
    res.set_content(QJsonDocument(top).toJson(QJsonDocument::Compact).toStdString(), "application/json");
  };
  auto devices = [this, head](const httplib::Request& req, httplib::Response& res) {
    if (!head(req, res)) return;
    std::lock_guard<std::mutex> g(d_->m);
    QJsonArray a;
    for (const QString& id : web_.devices) {
      QJsonObject o;
      o[QStringLiteral("id")] = id;
      a.append(o);
    }
    res.status = 200;
    res.set_content(QJsonDocument(a).toJson(QJsonDocument::Compact).toStdString(), "application/json");
  };
  s.Post("/requests", post);
  s.Post("/api/v2/requests", post);
  s.Get(R"(/requests/([^/?]+))", state);
  s.Get(R"(/api/v2/requests/([^/?]+))", state);
  s.Get("/api/v2/devices", devices);
}

// Joins the listening thread before the members its handlers use are destroyed.
AtolWebServer::~AtolWebServer() { stop(); }

int AtolWebServer::start(int port) {
  // Assigning over a thread that is still joinable would end the program, so an earlier run is
  // stopped first.
  stop();
  httplib::Server& s = d_->srv;
  port_ = port == 0 ? s.bind_to_any_port("127.0.0.1") : (s.bind_to_port("127.0.0.1", port) ? port : -1);
  // A failed bind gives -1 on either path, and no thread is started.
  if (port_ <= 0) {
    port_ = 0;
    return 0;
  }
  d_->th = std::thread([&s] { s.listen_after_bind(); });
  return port_;
}

// Does nothing when no thread runs, so it may be called twice. The listening loop must be told to
// stop before the join, which would otherwise wait forever. The port number and the stored
// requests stay.
void AtolWebServer::stop() {
  if (d_->th.joinable()) {
    d_->srv.stop();
    d_->th.join();
  }
}

std::vector<AtolWebSeen> AtolWebServer::seen() const {
  std::lock_guard<std::mutex> g(d_->m);
  return d_->seen;
}

// Includes posts answered with 400, 409 or 500, since recording comes before those checks.
std::vector<QByteArray> AtolWebServer::bodiesPosted() const {
  std::vector<QByteArray> out;
  for (const AtolWebSeen& s : seen())
    if (s.method == "POST") out.push_back(s.body);
  return out;
}

}  // namespace lmw::kkm
