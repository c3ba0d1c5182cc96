// Shared main of every test program: an offscreen application (so windows can
// be opened and driven), boxes and file dialogs recorded instead of shown,
// and the program's pauses (a notice's moment on screen, a retry's wait)
// counted instead of slept.
#include <gtest/gtest.h>

#include <QApplication>
#include <QByteArrayList>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <unistd.h>

#include <optional>

#include "base/messages/FileDialog.h"
#include "base/messages/MessageBox.h"
#include "platform/sys/Clock.h"

namespace {

// A test that starts this program again (another workstation, a racing
// process) names on its command line the one case the other runs. The
// settings this run was given in the environment (repeats, shuffling,
// shards, a flag file, the report file) would reach the other as well and
// change what it runs: a repeat runs its case twice, a shard may leave it
// out. They are taken out of the environment once this run has read them
// (the shards are read as the run starts, before this), so every process a
// test starts inherits none.
class OwnRunSettingsStayHere : public ::testing::Environment {
 public:
  void SetUp() override {
    QByteArrayList names;
    for (char** e = environ; *e; ++e) {
      const QByteArray entry(*e);
      if (entry.startsWith("GTEST_")) names << entry.left(entry.indexOf('='));
    }
    for (const QByteArray& n : names) qunsetenv(n.constData());
  }
};

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // What is printed to the PDF printer without a folder of its own goes to the
  // printer's shared folder in the temporary folder, whose journal grew at
  // every run; this run's prints (and those of the programs it starts) go to
  // a folder of its own, removed at the end. The programs a test starts
  // inherit it and make none (many of them end without unwinding).
  std::optional<QTemporaryDir> pdfPrints;
  if (qEnvironmentVariableIsEmpty("LMW_PDF_PRINTER_DIR")) {
    pdfPrints.emplace(QDir::tempPath() + QStringLiteral("/lmw-test-pdf-XXXXXX"));
    if (pdfPrints->isValid()) qputenv("LMW_PDF_PRINTER_DIR", QFile::encodeName(pdfPrints->path()));
  }
  QApplication app(argc, argv);
  lmw::RecordingPresenter recorder;
  lmw::setMessagePresenter(&recorder);
  lmw::FileDialogRecorder files;
  lmw::setFileDialogPresenter(&files);
  lmw::sys::ManualSleeper pauses;
  lmw::sys::setDefaultSleeper(&pauses);
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::AddGlobalTestEnvironment(new OwnRunSettingsStayHere);
  const int rc = RUN_ALL_TESTS();
  lmw::setMessagePresenter(nullptr);
  lmw::setFileDialogPresenter(nullptr);
  lmw::sys::setDefaultSleeper(nullptr);
  return rc;
}
