#pragma once
// The program's start: the splash, the data modules and the long-lived
// windows created in their fixed order through the window registry, the two
// login windows, the message loop, and the store's lock handles closed on
// every way out.
#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class QObject;

namespace lmw::shell {

// From 23 December through 10 January inclusive.
bool IsNewYearPeriod(const QDate& today);
// The splash window's class for these arguments (without the program's
// name) on that day; empty when the first argument is exactly "not_tit".
QString SplashClass(const QStringList& args, const QDate& today);

struct StartUpObject {
  const char* className;
  int subsystem;
};
// The 22 objects of the start, in the order they are created.
const std::vector<StartUpObject>& StartUpObjects();

struct StartUpHooks {
  // The main window's creation handler, run right after the main window is
  // created (while the splash is still up); the main window is null when
  // its class is not registered yet.
  std::function<void(QObject* mainWindow)> mainFormCreate;
  // The message loop; its result is the program's exit code. Default:
  // QCoreApplication::exec().
  std::function<int()> runLoop;
};

struct StartUpResult {
  int exitCode = 0;
  QString splashClass;  // empty: none shown
  QStringList created;  // class names in the order they were created
  QStringList journal;  // one line per object: created or skipped
};

// The whole start and end of the program. Args are the command-line
// arguments without the program's name. The splash stays up until its
// 3000 ms timer fires (on the scheduler's clock). Objects whose class is not
// registered are skipped and journalled. All objects live until the loop
// ends and are freed then, newest first.
StartUpResult RunProgram(const QStringList& args, const StartUpHooks& hooks);

}  // namespace lmw::shell
