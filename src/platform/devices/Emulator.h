#pragma once
// The emulated drivers: a register core behind a driver's members, kept by
// name, with a journal of every set, get and call and of every closed
// document. What a test or an explicit setup asks of the emulators (a fault
// for the n-th call of a member, no connection, a driver that is not
// installed, the answers of a marking-code check) is the EmulatorSetup of
// the driver, read when a port is created.
#include <QString>
#include <QVariant>
#include <functional>
#include <map>
#include <vector>

#include "platform/devices/DeviceJournal.h"
#include "platform/devices/DriverPort.h"
#include "platform/devices/RegisterCore.h"

namespace lmw::kkm {

// The n-th call (from 1) of a member answers this result.
struct EmulatorFault {
  QString member;
  int nth = 1;
  int code = -1;
  QString description;
};

// The answers of the Shtrih-M marking-code check for one code.
struct MarkCheckAnswer {
  int CheckItemLocalResult = 1;
  int CheckItemLocalError = 0;
  int MarkingType2 = 4;
  int KMServerErrorCode = 0;
  int KMServerCheckingStatus = 15;
};

struct EmulatorSetup {
  bool notInstalled = false;  // creating the port fails
  bool noConnection = false;  // every call fails with "no connection"
  std::vector<EmulatorFault> faults;
  std::map<QString, MarkCheckAnswer> markAnswers;
  std::function<void(RegisterCore&)> prepare;  // the register's state at creation
  // ATOL tasks: the check result of the n-th code of a "validateMarks"
  // ("correct" when none is given), and whether the answer is the object
  // {"validateMarks": [...]} instead of the bare array.
  std::vector<QString> markResults;
  bool marksAsObject = false;
  bool settingsRefused = false;  // setSettings of the driver 10 fails
  QString settings = QStringLiteral("{\"Model\": \"500\", \"Port\": \"USB\"}");  // the driver 10's settings text
  void clear() { *this = EmulatorSetup(); }
};

enum class EmulatedDriver { Shtrih, Atol8, Atol10 };
EmulatorSetup& emulatorSetup(EmulatedDriver d);

class EmulatedPort;
// The emulator port made last for the driver (null when none is alive).
EmulatedPort* lastEmulator(EmulatedDriver d);

class EmulatedPort {
 public:
  EmulatedPort(EmulatedDriver kind, const DeviceOptions& options, const QString& resultDescriptionName);
  virtual ~EmulatedPort();
  EmulatedPort(const EmulatedPort&) = delete;
  EmulatedPort& operator=(const EmulatedPort&) = delete;

  RegisterCore& core() { return core_; }
  DeviceJournal& journal() { return journal_; }
  EmulatorSetup& setup() { return setup_; }
  // The register's memory kept beside the journal file ("kkm.jsonl" keeps
  // it in "kkm.state.json"), read when the port is made and written after
  // each operation: the shift, the numbers and the day's sums outlive a
  // window and a run, as a register's do. Nothing without a journal file.
  void keepState();
  // A property as the driver holds it, without a journal line.
  QVariant prop(const QString& name) const;
  void setProp(const QString& name, const QVariant& v) { props_[name] = v; }

 protected:
  void doSet(const QString& name, const QVariant& value);
  QVariant doGet(const QString& name);
  int doCall(const QString& name);
  // The driver's method; the result code (RegisterError or a driver code).
  virtual int invoke(const QString& name) = 0;
  // A property the driver computes when read; false to read the kept value.
  virtual bool computed(const QString& name, QVariant& out) {
    (void)name;
    (void)out;
    return false;
  }
  // The driver's code and text for a register error.
  virtual int driverCode(int registerError) const { return registerError; }
  double num(const QString& name) const { return props_.value(name).toDouble(); }
  int integer(const QString& name) const { return props_.value(name).toInt(); }
  QString text(const QString& name) const { return props_.value(name).toString(); }

 private:
  EmulatedDriver kind_;
  QString descName_;
  EmulatorSetup setup_;
  RegisterCore core_;
  DeviceJournal journal_;
  QVariantMap props_;
  std::map<QString, int> callCount_;
  QString stateFile_;
};

}  // namespace lmw::kkm
