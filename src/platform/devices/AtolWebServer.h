#pragma once
// An emulated ATOL web server on 127.0.0.1 (cpp-httplib on threads of its
// own) over the JSON task runner: POST of a request keeps the raw body and
// queues its tasks, which run at once on the emulated register; GET of a
// request answers its "results" (status, errorCode, errorDescription and the
// register's answer), showing "wait", then "inProgress", until it has been
// read the told number of times, then "ready" or "error"; GET of the
// devices answers the list. Told faults: HTTP 500 for every request, a slow
// answer, a status per task type; a stopped server refuses connections.
// Tests start it on a free port; the hand tool on the server's own port.
#include <QByteArray>
#include <QJsonValue>
#include <QString>
#include <QStringList>
#include <map>
#include <memory>
#include <vector>

#include "platform/devices/DeviceJournal.h"
#include "platform/devices/Emulator.h"
#include "platform/devices/RegisterCore.h"

namespace lmw::kkm {

struct AtolWebSetup {
  int readsBeforeDone = 0;  // state reads that show wait / inProgress first
  bool fail500 = false;     // every request answers HTTP 500
  int slowMs = 0;           // every answer waits this long first
  std::map<QString, QString> statusOfType;  // a final status per task type
  QStringList devices = {QStringLiteral("KKT-1")};
};

struct AtolWebSeen {
  QByteArray method, target, accept, contentType, body;
};

class AtolWebServer {
 public:
  AtolWebServer();
  ~AtolWebServer();
  AtolWebServer(const AtolWebServer&) = delete;
  AtolWebServer& operator=(const AtolWebServer&) = delete;

  // Listens on 127.0.0.1 (any free port for 0); the port, or 0 when it
  // cannot listen.
  int start(int port = 0);
  void stop();
  int port() const { return port_; }

  // Read and changed only while no request runs (between the client's calls).
  AtolWebSetup& setup() { return web_; }
  EmulatorSetup& tasks() { return tasks_; }  // faults by task type, mark results
  RegisterCore& core() { return core_; }
  DeviceJournal& journal() { return journal_; }
  std::vector<AtolWebSeen> seen() const;
  std::vector<QByteArray> bodiesPosted() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> d_;
  AtolWebSetup web_;
  EmulatorSetup tasks_;
  RegisterCore core_;
  DeviceJournal journal_;
  int port_ = 0;
};

}  // namespace lmw::kkm
