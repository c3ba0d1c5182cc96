// lmw: start-up only. Everything the program does lives in the libraries;
// their wiring is app/Program.cpp.
#include <cstdio>
#include <cstring>

#include "app/Program.h"
#include "base/messages/FileDialog.h"
#include "base/messages/MessageBox.h"
#include "base/ui/QtMessagePresenter.h"
#include "common/ui/windows/QtFileDialogPresenter.h"
#include "platform/sys/HeapPolicy.h"
#include "platform/sys/LocalZone.h"
#include "platform/sys/StopSignals.h"
#include "shell/menu/MainF.h"
#include "shell/start/StartKeys.h"
#include "shell/ui/main/MainF.h"

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--version") == 0) {
      std::printf("lmw %s\n", LMW_VERSION);
      return 0;
    }
  }
  lmw::sys::KeepFreedMemoryForReuse();
  lmw::sys::ReadLocalZoneOnce();
  lmw::app::LmwApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("lmw"));
  QApplication::setApplicationDisplayName(QStringLiteral("Лисмар"));
  // The main window's closing ends the program, with the exit code it chose.
  QApplication::setQuitOnLastWindowClosed(false);
  lmw::app::InstallQtTranslations(app);
  // SIGTERM and SIGINT close the program as "Выход" does, in both modes; the
  // embedded database engine's own handler is replaced again on its attach.
  lmw::sys::InstallStopSignals([](int signo) { lmw::shell::StopProgramBySignal(signo); });

  // An unattended job answers its boxes itself and logs them, and refuses
  // every file dialog: nobody is there to press a button.
  const QStringList args = QApplication::arguments().mid(1);
  lmw::QtMessagePresenter presenter;
  lmw::shell::JobMessagePresenter jobPresenter;
  lmw::QtFileDialogPresenter filePresenter;
  lmw::shell::JobFileDialogPresenter jobFilePresenter;
  if (lmw::shell::IsAutoRun(lmw::shell::ParseStartKeys(args))) {
    lmw::setMessagePresenter(&jobPresenter);
    lmw::setFileDialogPresenter(&jobFilePresenter);
  } else {
    lmw::setMessagePresenter(&presenter);
    lmw::setFileDialogPresenter(&filePresenter);
  }
  lmw::app::InstallProgram();
  const int rc = lmw::app::RunLmw(args, [](lmw::shell::TMainF* mainF) {
    if (lmw::shell::StoppedAtStart()) return 0;
    if (mainF) mainF->show();
    return QApplication::exec();
  });
  lmw::setMessagePresenter(nullptr);
  lmw::setFileDialogPresenter(nullptr);
  return rc;
}
