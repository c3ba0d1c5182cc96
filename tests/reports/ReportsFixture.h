#pragma once
// A data folder for the report tests, a test report on each base, and the
// fixture scripts of tests/reports/fixture.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFile>
#include <QJsonDocument>
#include <QLineEdit>
#include <QProcess>
#include <QVBoxLayout>
#include <cmath>
#include <vector>

#include "base/text/CodePage.h"
#include "base/Globals.h"
#include "base/messages/MessageBox.h"
#include "platform/sys/Clock.h"
#include "reports/framework/RepConditions.h"
#include "reports/framework/RepGrid.h"
#include "reports/framework/RepSelect.h"
#include "reports/framework/ui/FormRepStB.h"
#include "reports/framework/ui/FormRepStandart.h"
#include "model/journals/OperList.h"
#include "store/FileTable.h"
#include "store/records/RecordsOper.h"
#include "support/ScopedKlientDir.h"
#include "support/SharedState.h"
#include "support/StoreFixture.h"
#include "support/TestUtil.h"

namespace lmw::test {

// The document openers of the kinds named, set for a test and cleared as it
// ends, however it ends: an opener left set holds the test's locals, and a
// later test's double click would call into them.
class ScopedDocOpeners {
 public:
  ScopedDocOpeners(std::initializer_list<int> kinds, const std::function<reports::DocOpener(int kind)>& make)
      : kinds_(kinds) {
    for (int k : kinds_) reports::SetDocOpener(k, make(k));
  }
  ~ScopedDocOpeners() {
    for (int k : kinds_) reports::SetDocOpener(k, {});
  }
  ScopedDocOpeners(const ScopedDocOpeners&) = delete;
  ScopedDocOpeners& operator=(const ScopedDocOpeners&) = delete;

 private:
  std::vector<int> kinds_;
};

// A report that writes `lines` numbered lines and, when asked, a grid.
class TestReport : public reports::TFormRepStandart {
 public:
  explicit TestReport(int lines = 3) : lines_(lines) {
    setWindowTitle(QStringLiteral("Проба отчета №12345"));  // 19 characters
    PrintFN = QStringLiteral("test-") + objectName() + QStringLiteral(".txt");
    EdTest = new QLineEdit(SheetOptions);
    EdTest->setObjectName(QStringLiteral("EdTest"));
    CBoxTest = new QCheckBox(QStringLiteral("проба"), SheetOptions);
    CBoxTest->setObjectName(QStringLiteral("CBoxTest"));
    OptionsBox->addWidget(EdTest);
    OptionsBox->addWidget(CBoxTest);
    FormCreate();
  }
  void Work() override {
    if (throwInWork) throw std::runtime_error("отказ отчета");
    QStringList l;
    for (int i = 1; i <= lines_; ++i) l << QStringLiteral("Строка %1 ").arg(i);
    reports::WriteTextLines(PrintPath(), l);
    LoadPrintFile();
    ++runs;
  }
  QString InfoLog() override { return info.isNull() ? TFormRepStandart::InfoLog() : info; }
  QLineEdit* EdTest;
  QCheckBox* CBoxTest;
  QString info;
  bool throwInWork = false;
  int runs = 0;

 private:
  int lines_;
};

class TestReportB : public reports::TFormRepStB {
 public:
  TestReportB() {
    setWindowTitle(QStringLiteral("Малый отчет"));
    PrintFN = QStringLiteral("testb-") + objectName() + QStringLiteral(".txt");
    FormCreate();
  }
  void Work() override {
    reports::WriteTextLines(PrintPath(), {QStringLiteral("итог")});
    LoadPrintFile();
  }
};

// Globals on a temporary data folder, the clock on 15.03.2024 10:20:30, the
// shared conditions of March, boxes recorded, a directory of its own.
struct ReportEnv {
  ScopedSharedIni keepIni;  // cleared below, put back as it was at the end
  StoreFolder folder;
  sys::ScopedManualTime time{QDateTime(QDate(2024, 3, 15), QTime(10, 20, 30))};
  ScopedRecordingPresenter boxes;
  ScopedKlientDir directory;
  ReportEnv() {
    freshSharedState();
    Globals& g = globals();
    g.FlagVideoS = false;
    g.FlagStartDone = true;
    g.CurOperCode = 3;
    g.WorkPlaceNum = 7;
    g.RepSQLMode = true;
    g.RDirOrig = g.DirRCopy = g.DirBase;
    g.CommonDirOrig = g.CommonDirCopy = g.DirCommon;
    reports::InitParamRec();
  }
  QString flogrep() const { return globals().DirCommon + QStringLiteral("/flogrep.dat"); }
};

// The fixture scripts.
inline QString reportFixture(const QString& name) { return fixturePath(QStringLiteral("reports/fixture/") + name); }

inline QByteArray runFixture(const QStringList& args) {
  QProcess p;
  p.start(QStringLiteral("/usr/bin/python3"), args);
  if (!p.waitForFinished(60000) || p.exitCode() != 0) {
    ADD_FAILURE() << "fixture failed: " << p.readAllStandardError().toStdString();
    return {};
  }
  return p.readAllStandardOutput();
}

// The figures of a printed line cut into cells of the given widths from
// column `from`: each cell's number (a decimal comma read as a point), a
// dash (a zero printed as "- ") or a blank cell as 0, NaN for a cell that
// is no number or lies past the line's end; so a figure out of its column
// fails as surely as a wrong one.
inline std::vector<double> cellFigures(const QString& line, qsizetype from, const std::vector<int>& widths) {
  std::vector<double> out;
  for (int w : widths) {
    if (from + w > line.size()) {
      out.push_back(std::nan(""));
      from += w;
      continue;
    }
    QString c = line.mid(from, w).trimmed();
    from += w;
    if (c.isEmpty() || c == QStringLiteral("-")) {
      out.push_back(0);
      continue;
    }
    c.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double v = c.toDouble(&ok);
    out.push_back(ok ? v : std::nan(""));
  }
  return out;
}

// An outside program's output (pdftotext, zbarimg...); empty on failure.
inline QByteArray runTool(const QString& program, const QStringList& args) {
  QProcess p;
  p.start(program, args);
  if (!p.waitForFinished(60000)) {
    p.kill();
    p.waitForFinished();
    return {};
  }
  return p.readAllStandardOutput();
}


// A store written by another workstation while a report reads it.
}  // namespace lmw::test

#include <QThread>
#include <sys/wait.h>
#include <unistd.h>

#include "store/lock/FlatLockBackend.h"
#include "store/lock/FlatLockWait.h"
#include "store/lock/FlatStoreLock.h"

namespace lmw::test {

// Waits for the lock as long as it takes, without a window.
class SpinWait : public FlatLockWaitUi {
 public:
  bool wait(FlatLockWait& w) override {
    w.start();
    for (;;)
      if (w.tick()) return true;
  }
};

// Another workstation (a child process) takes the store's write lock, lets
// read() start, writes and ends; read() must wait for it.
inline void whileAnotherWrites(const std::function<void()>& write, const std::function<void()>& read) {
  globals().FlagNetWork = true;  // the store's lock is taken between workstations
  SpinWait spin;
  setDefaultFlatLockWaitUi(&spin);
  struct Reset {
    ~Reset() { setDefaultFlatLockWaitUi(nullptr); }
  } reset;
  const pid_t pid = fork();
  if (pid == 0) {
    FlatStoreLocker lock(FlatLockWrite);
    test::writeFile(globals().DirTemp + "/locked", "1");
    // Writes once the reader has been told to start: it finds the lock held.
    while (!QFile::exists(globals().DirTemp + "/go")) QThread::yieldCurrentThread();
    write();
    _exit(0);
  }
  while (!QFile::exists(globals().DirTemp + "/locked")) QThread::yieldCurrentThread();
  test::writeFile(globals().DirTemp + "/go", "1");
  read();
  int status = 0;
  waitpid(pid, &status, 0);
}

// The registers' data folder written from a fixture description: container
// prices 1.5, 10 and 100, rouble prices, the file store.
struct RegisterStore {
  ReportEnv env;
  explicit RegisterStore(const char* json) {
    runFixture({reportFixture(QStringLiteral("store.py")), globals().DirBase, reportFixture(QString::fromLatin1(json))});
    AssignFileNames();
    Globals& g = globals();
    g.BoxKinds[0].Price = 1.5;
    g.BoxKinds[1].Price = 10;
    g.BoxKinds[2].Price = 100;
    g.UseRub = true;
    g.RepSQLMode = false;
  }
};

// The operator lacks extra right 31 (purchase prices in reports).
inline void NoPurchasePriceRight() {
  globals().FlagVideoS = true;
  TProt op;
  op.setKod(3);
  op.setDopUR(QString(40, QLatin1Char('0')));
  operList().Clear();
  operList().Add(TOperElem::CreateNew(op));
}

}  // namespace lmw::test
