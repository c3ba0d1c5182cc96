// Shared main of every test program: an offscreen application (so windows can
// be opened and driven), boxes and file dialogs recorded instead of shown,
// and the program's pauses (a notice's moment on screen, a retry's wait)
// counted instead of slept.
#include <gtest/gtest.h>

#include <QApplication>

#include "base/messages/FileDialog.h"
#include "base/messages/MessageBox.h"
#include "platform/sys/Clock.h"

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  lmw::RecordingPresenter recorder;
  lmw::setMessagePresenter(&recorder);
  lmw::FileDialogRecorder files;
  lmw::setFileDialogPresenter(&files);
  lmw::sys::ManualSleeper pauses;
  lmw::sys::setDefaultSleeper(&pauses);
  ::testing::InitGoogleTest(&argc, argv);
  const int rc = RUN_ALL_TESTS();
  lmw::setMessagePresenter(nullptr);
  lmw::setFileDialogPresenter(nullptr);
  lmw::sys::setDefaultSleeper(nullptr);
  return rc;
}
