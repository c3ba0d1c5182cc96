#pragma once
// A window standing in for a job's window: it keeps what the start set on
// it and what was called, and reports the exit code it is given.
#include <QObject>
#include <QStringList>
#include <QVariant>

namespace lmw::test {

class FakeJobWindow : public QObject {
  Q_OBJECT
  Q_PROPERTY(bool FlagAuto MEMBER FlagAuto)
  Q_PROPERTY(int RepCode MEMBER RepCode)
  Q_PROPERTY(int RepIndex MEMBER RepIndex)
  Q_PROPERTY(bool FlagRep MEMBER FlagRep)
  Q_PROPERTY(int JobExitCode MEMBER JobExitCode)

 public:
  explicit FakeJobWindow(QObject* owner, QVariantList args, QStringList* journal)
      : QObject(owner), ctorArgs(std::move(args)), journal_(journal) {}
  bool FlagAuto = false;
  int RepCode = -1;
  int RepIndex = -1;
  bool FlagRep = false;
  int JobExitCode = 0;
  QVariantList ctorArgs;

 public slots:
  void show() { note("show"); }
  void RunWork() { note("RunWork"); }
  void SendAll() { note("SendAll"); }
  void RunAll() { note("RunAll"); }
  void SendOstToSrever() { note("SendOstToSrever"); }
  void SendAvansToSrever() { note("SendAvansToSrever"); }

 private:
  void note(const char* what) {
    if (journal_) *journal_ << QString::fromLatin1(what);
  }
  QStringList* journal_;
};

}  // namespace lmw::test
