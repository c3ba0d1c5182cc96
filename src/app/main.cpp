// lmw: start-up only. Everything the program does lives in the libraries.
#include <QApplication>
#include <QMainWindow>
#include <cstdio>
#include <cstring>

#include "base/ui/QtMessagePresenter.h"
#include "base/MessageCatalog.h"
#include "common/FileCopy.h"
#include "common/ui/CommonUi.h"
#include "platform/fs/IoError.h"
#include "shell/Config.h"
#include "shell/ParamRec.h"
#include "shell/WindowRegistry.h"
#include "shell/ui/FormSelectBD.h"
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
  lmw::installShellUi();
  lmw::shell::registerShellWindows(lmw::shell::windowRegistry());

  // The configuration: folders, storage mode and every setting.
  int startRc = -1;
  try {
    lmw::ReadStartKeys(QApplication::arguments().mid(1));
    lmw::ReadConfig();
    lmw::InitDefaultPeriod();
  } catch (const lmw::StartupAborted&) {
    startRc = 0;
  } catch (const lmw::fs::IoError& e) {
    lmw::MesError(e.text());
    startRc = 1;
  } catch (const lmw::FileIoError& e) {
    lmw::MesError(QString::fromUtf8(e.what()));
    startRc = 1;
  }
  if (startRc >= 0) {
    lmw::setMessagePresenter(nullptr);
    return startRc;
  }

  QMainWindow w;
  w.setWindowTitle(QStringLiteral("Лисмар"));
  w.resize(1024, 700);
  w.show();
  const int rc = app.exec();
  lmw::RemoveRunTempFolder();
  lmw::setMessagePresenter(nullptr);
  return rc;
}
