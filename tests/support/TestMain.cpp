// Shared main of every test program: an offscreen application (so windows can
// be opened and driven), and boxes and file dialogs recorded instead of shown.
#include <gtest/gtest.h>

#include <QApplication>

#include "base/messages/FileDialog.h"
#include "base/messages/MessageBox.h"

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  lmw::RecordingPresenter recorder;
  lmw::setMessagePresenter(&recorder);
  lmw::FileDialogRecorder files;
  lmw::setFileDialogPresenter(&files);
  ::testing::InitGoogleTest(&argc, argv);
  const int rc = RUN_ALL_TESTS();
  lmw::setMessagePresenter(nullptr);
  lmw::setFileDialogPresenter(nullptr);
  return rc;
}
