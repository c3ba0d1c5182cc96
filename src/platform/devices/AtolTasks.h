#pragma once
// The JSON tasks of the ATOL registers of generation 10 run on an emulated
// register: the task runner behind the driver 10 emulator and the web
// server emulator. Each task answers a register error code (0 is done) and,
// when done, the answer document the register gives; a closed receipt adds
// a "doc" line with the task as received to the journal.
#include <QByteArray>
#include <QJsonValue>
#include <QString>
#include <map>

#include "platform/devices/DeviceJournal.h"
#include "platform/devices/RegisterCore.h"

namespace lmw::kkm {

struct EmulatorSetup;

struct AtolTaskResult {
  int code = 0;  // a RegisterError
  QString description;
  QJsonValue answer;  // the answer document (an object, or an array for marks)
  QString type;       // the task's "type", empty when unreadable
};

class AtolTaskRunner {
 public:
  AtolTaskRunner(RegisterCore& core, DeviceJournal& journal, const EmulatorSetup& setup)
      : core_(core), journal_(journal), setup_(setup) {}
  AtolTaskResult run(const QByteArray& taskText);

 private:
  int receipt(const QJsonObject& t, bool ret, QJsonValue& answer, const QByteArray& text);
  RegisterCore& core_;
  DeviceJournal& journal_;
  const EmulatorSetup& setup_;
  std::map<QString, int> count_;  // the n-th task of a type, for the faults
};

}  // namespace lmw::kkm
