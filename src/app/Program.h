#pragma once
// The program as a whole: what main() starts and what the acceptance walk
// drives. Nothing here is a window of its own.
#include <QApplication>
#include <QStringList>
#include <exception>
#include <functional>

namespace lmw::shell {
class TMainF;
}

namespace lmw::app {

// Registers every library's windows and installs the hooks the lower layers
// call. Once per process, before the start.
void InstallProgram();

// Qt's own texts (standard buttons, file dialogs) in Russian: the "qtbase_ru"
// translation, looked up beside the program and then in Qt's folder.
// Returns the files loaded.
QStringList InstallQtTranslations(QCoreApplication& app);

// Runs the program from its configuration through the login to the main
// window and its end. `loop` runs while the main window is shown (the event
// loop of the executable, the steps of the acceptance walk) and gives the
// exit code unless the window ends the program with its own.
int RunLmw(const QStringList& args, const std::function<int(shell::TMainF*)>& loop);

// The operator's text for an exception that reached an event handler: the
// store's and the file layer's errors name the file; anything else says
// what was being done failed. Never empty.
QString ErrorTextOf(const std::exception_ptr& e);

// The application of the executable: an exception thrown by a window's
// handler is shown to the operator in Russian and the window stays, instead
// of ending the program.
class LmwApplication : public QApplication {
 public:
  LmwApplication(int& argc, char** argv);
  bool notify(QObject* receiver, QEvent* event) override;
};

}  // namespace lmw::app
