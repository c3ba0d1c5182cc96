// lmw: start-up only. Everything the program does lives in the libraries.
#include <QApplication>
#include <QMainWindow>
#include <cstdio>
#include <cstring>

#include "base/ui/QtMessagePresenter.h"
#include "common/ui/CommonUi.h"
#include "shell/WindowRegistry.h"
#include "shell/ui/ShellWindows.h"
#include "store/ui/StoreUi.h"

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--version") == 0) {
      std::printf("lmw %s\n", LMW_VERSION);
      return 0;
    }
  }
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("lmw"));
  QApplication::setApplicationDisplayName(QStringLiteral("Лисмар"));

  lmw::QtMessagePresenter presenter;
  lmw::setMessagePresenter(&presenter);
  lmw::installStoreUi();
  lmw::installCommonUi();
  lmw::shell::registerShellWindows(lmw::shell::windowRegistry());

  QMainWindow w;
  w.setWindowTitle(QStringLiteral("Лисмар"));
  w.resize(1024, 700);
  w.show();
  const int rc = app.exec();
  lmw::setMessagePresenter(nullptr);
  return rc;
}
