// The report base window offscreen: conditions, the run and its print view,
// the run log in both storage modes, the window options per operator, the
// copy switch, the model filter and the document opening.
#include <gtest/gtest.h>

#include <QApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <sys/wait.h>
#include <stdexcept>
#include <unistd.h>

#include <QComboBox>
#include <QDialog>
#include <QTimer>
#include <QLabel>
#include <QMenu>
#include <QListWidget>
#include <QToolButton>

#include "base/messages/FileDialog.h"
#include "common/ui/windows/FormFind.h"
#include "db/DataModCore.h"
#include "store/records/RecordsClient.h"
#include "model/clients/KlientLookup.h"
#include "platform/report/Report.h"
#include "platform/report/ui/PreviewWidget.h"
#include "support/SqlFixture.h"
#include "platform/PyCheck.h"
#include "reports/ReportsFixture.h"
#include "reports/framework/RepCopy.h"
#include "reports/framework/RepSelect.h"
#include "reports/framework/RepStorage.h"
#include "reports/framework/RunLog.h"
#include "shell/WindowRegistry.h"
#include "store/NamedLists.h"
#include "store/upgrade/UpgradeFlatStore.h"

using namespace lmw;
using namespace lmw::reports;

namespace {

// ASSERT_TRUE in a helper returns from the helper alone, so after a failed wait the calling test
// still runs on. The wait matters to tests that read or move the keyboard focus, because
// QApplication::focusWidget() needs an active window.
void showActive(QWidget& w) {
  w.show();
  w.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
}

// The log file read as Python's struct module reads the stored layout.
QJsonArray readLogWithPython(const QString& path) {
  // The "<" format means little-endian without padding, so a record takes 8 + 3*4 + 1 + 50 + 4 + 1
  // + 100 = 176 bytes. The length bytes plen and ilen cut the two fixed text fields before
  // decoding. "tail" is the remainder of the whole file, repeated in each record, and is 0 only
  // when the file holds whole records.
  return test::runPythonJson(QStringLiteral(R"(
import json, struct, sys
data = open(sys.argv[1], 'rb').read()
out = []
for i in range(len(data) // 176):
    dt, oper, wp, code, plen, prim, fwork, ilen, info = struct.unpack_from('<diiiB50siB100s', data, i * 176)
    out.append({'dt': dt, 'oper': oper, 'wp': wp, 'code': code, 'plen': plen,
                'prim': prim[:plen].decode('cp1251'), 'fwork': fwork, 'ilen': ilen,
                'info': info[:ilen].decode('cp1251'), 'tail': len(data) % 176})
print(json.dumps(out))
)"),
                             {path})
      .array();
}

}  // namespace

TEST(RepFrame, LeavingADateEditStoresItsDateOrTodayKeepingTheFocus) {
  test::ReportEnv env;
  auto* w = new test::TestReport;
  showActive(*w);
  // Columns: the typed text, the expected day, month and two-digit year, and whether the focus
  // returns to the edit. The impossible 31.02.24 and the blank mask both end as 15.03.24 with the
  // focus kept; 05.06.00 is a valid date whose year is stored as 0.
  const std::tuple<const char*, int, int, int, bool> cases[] = {
      {"31.02.24", 15, 3, 24, true}, {"01.03.24", 1, 3, 24, false}, {"05.06.99", 5, 6, 99, false},
      {"05.06.00", 5, 6, 0, false},  {"  .  .  ", 15, 3, 24, true},
  };
  for (const auto& [text, d, m, y, keeps] : cases) {
    // MEDataB must hold the focus before the text is set, otherwise moving to MEDataE would not
    // count as leaving it. This also undoes the focus move of the previous case.
    w->MEDataB->setFocus();
    w->MEDataB->setText(QString::fromLatin1(text));
    w->MEDataE->setFocus();  // leaving MEDataB stores it
    const TParamRec& p = ParamRec();
    EXPECT_EQ(p.db, d) << text;
    EXPECT_EQ(p.mb, m) << text;
    EXPECT_EQ(p.gb, y) << text;
    EXPECT_EQ(QApplication::focusWidget() == w->MEDataB, keeps) << text;
  }
  w->close();
}

TEST(RepFrame, ARunWritesTheFileShowsItAndLogsTheRun) {
  test::ReportEnv env;
  auto* w = new test::TestReport(4);
  // Longer than the 100-byte info field on purpose: of the 130 letters, one byte each in cp1251,
  // the record must keep the first 100.
  w->info = QString(130, QChar(u'ж'));
  showActive(*w);
  w->ButtonWork->click();
  EXPECT_EQ(w->PCReport->currentWidget(), w->SheetPrint);
  EXPECT_EQ(w->MemoPrint->toPlainText(), QStringLiteral("Строка 1 \nСтрока 2 \nСтрока 3 \nСтрока 4 "));
  // Eleven bytes are the whole first line: nine characters in cp1251 plus CR and LF. The file
  // keeps CRLF line ends while the print view shows plain line feeds.
  EXPECT_EQ(test::readFile(w->PrintPath()).left(11), cp::toCp1251(QStringLiteral("Строка 1 \r\n")));
  const QJsonArray log = readLogWithPython(env.flogrep());
  ASSERT_EQ(log.size(), 1);
  const QJsonObject r = log[0].toObject();
  EXPECT_EQ(r["plen"].toInt(), 50);
  // The caption has 19 characters and is filled with 31 spaces to the full 50, so plen is 50
  // whatever the caption's length. The info text is not padded; its length byte tells how much of
  // the field counts.
  EXPECT_EQ(r["prim"].toString(), QStringLiteral("Проба отчета №12345") + QString(31, QLatin1Char(' ')));
  EXPECT_EQ(r["ilen"].toInt(), 100);
  EXPECT_EQ(r["info"].toString(), QString(100, QChar(u'ж')));
  EXPECT_EQ(r["fwork"].toInt(), 0);
  EXPECT_EQ(r["oper"].toInt(), 3);
  EXPECT_EQ(r["wp"].toInt(), 7);
  EXPECT_EQ(r["code"].toInt(), 1);
  EXPECT_NEAR(r["dt"].toDouble(), fromQDateTime(QDateTime(QDate(2024, 3, 15), QTime(10, 20, 30))), 1e-6);

  // "Задать новые условия" goes back; the print writes action 1.
  w->ButtonNewOptions->click();
  EXPECT_EQ(w->PCReport->currentWidget(), w->SheetOptions);
  w->ButtonPrint->click();  // no printing subsystem here: told, still logged
  EXPECT_EQ(readLogWithPython(env.flogrep()).size(), 2);
  EXPECT_EQ(readLogWithPython(env.flogrep())[1].toObject()["fwork"].toInt(), 1);
  w->close();
}

// The log entry depends on the work having succeeded: after the exception the window stays on the
// conditions page, the message box carries the exception's text, and the log file is not even
// created.
TEST(RepFrame, AFailingWorkShowsTheErrorStaysAndLogsNothing) {
  test::ReportEnv env;
  auto* w = new test::TestReport;
  w->throwInWork = true;
  showActive(*w);
  w->ButtonWork->click();
  EXPECT_EQ(w->PCReport->currentWidget(), w->SheetOptions);
  // Fatal on purpose, since last() on an empty journal is not allowed.
  ASSERT_FALSE(env.boxes.rec.journal.isEmpty());
  EXPECT_EQ(env.boxes.rec.journal.last().text, QStringLiteral("отказ отчета"));
  EXPECT_FALSE(QFile::exists(env.flogrep()));
  w->close();
}

TEST(RepFrame, BaseInfoTextNamesPeriodClientAndAccount) {
  test::ReportEnv env;
  const QString t = BaseInfoLogText(ParamRec());
  EXPECT_EQ(t, QStringLiteral("Д = 01.03.24-01.04.24 К = /-1/ C = /-1/"));
  EXPECT_EQ(t.indexOf(QLatin1Char('C')), t.lastIndexOf(QLatin1Char('C')));  // the Latin C
  // Both fields are cut, not rejected, when too long: 60 characters of caption become 50. The 40
  // characters of info fit within 100 and keep their own length.
  EXPECT_EQ(MakeRunLogRecord(QString(60, QLatin1Char('x')), QString(40, QLatin1Char('y')), 3).Prim(), QString(50, QLatin1Char('x')));
  EXPECT_EQ(MakeRunLogRecord(QStringLiteral("a"), QString(40, QLatin1Char('y')), 3).Info().size(), 40);
}

TEST(RepFrame, OptionsComeBackPerOperatorFromOptionsIni) {
  test::ReportEnv env;
  {
    // Closing the window is what saves the options. The next window is checked without being
    // shown, so text, check mark and size must already be restored by the time its constructor
    // returns.
    auto* w = new test::TestReport;
    w->show();
    w->EdTest->setText(QStringLiteral("поставщик 17"));
    w->CBoxTest->setChecked(true);
    w->resize(777, 555);
    w->close();
  }
  {
    auto* w = new test::TestReport;
    EXPECT_EQ(w->EdTest->text(), QStringLiteral("поставщик 17"));
    EXPECT_TRUE(w->CBoxTest->isChecked());
    EXPECT_EQ(w->width(), 777);
    EXPECT_EQ(w->height(), 555);
    w->close();
  }
  // The section name joins a form name with the operator code, here 3. That suffix keeps operators
  // apart, so operator 4 below finds no section and gets the empty defaults.
  const QString ini = cp::fromCp1251(test::readFile(globals().DirCommon + "/options.ini"));
  EXPECT_TRUE(ini.contains(QStringLiteral("[FormRepStandart_3]"))) << ini.toStdString();
  globals().CurOperCode = 4;  // another operator keeps his own
  auto* w = new test::TestReport;
  EXPECT_TRUE(w->EdTest->text().isEmpty());
  EXPECT_FALSE(w->CBoxTest->isChecked());
  w->close();
}

TEST(RepFrame, ReadOnlyModeWritesNeitherLogNorOptions) {
  test::ReportEnv env;
  // Set before the window exists, so it covers construction, run, print and close alike. The edit
  // is changed below to give the closing window something it would otherwise save.
  globals().FlagCD = true;
  auto* w = new test::TestReport;
  w->show();
  w->EdTest->setText(QStringLiteral("x"));
  w->ButtonWork->click();
  w->ButtonPrint->click();
  w->close();
  EXPECT_FALSE(QFile::exists(env.flogrep()));
  EXPECT_FALSE(QFile::exists(globals().DirCommon + "/options.ini"));
}

TEST(RepFrame, EscapeClosesTheSmallBaseAndItsRunIsLoggedOnAStoreWithoutLog) {
  test::ReportEnv env;
  // A QPointer becomes null when its object is destroyed, which lets the last line prove that
  // Escape deleted the window and did not merely hide it.
  QPointer<test::TestReportB> w = new test::TestReportB;
  w->show();
  EXPECT_FALSE(w->ButtonHelp->isEnabled());
  w->ButtonWork->click();
  EXPECT_EQ(w->PCReport->currentWidget(), w->SheetPrint);
  EXPECT_EQ(w->MemoPrint->toPlainText(), QStringLiteral("итог"));
  // The missing log is created rather than losing the record.
  const QJsonArray log = readLogWithPython(env.flogrep());
  ASSERT_EQ(log.size(), 1);
  EXPECT_EQ(log[0].toObject()["ilen"].toInt(), 0);
  QTest::keyClick(w.data(), Qt::Key_Escape);
  // Deferred deletes wait for an event loop, and none is running here, so they have to be
  // delivered by naming their event type.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(w.isNull());
}

TEST(RepFrame, TwoProcessesAppendWholeRecords) {
  test::ReportEnv env;
  // Both processes run the same loop on the same log file and differ only in the caption, chosen
  // by what fork returned. A write that overlapped another would show up as a wrong count, a
  // non-zero tail or a shifted code field.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  const QString who = child == 0 ? QStringLiteral("дочерний") : QStringLiteral("родитель");
  for (int i = 0; i < 500; ++i) WriteRunLog(who, QString::number(i), LogSave);
  // _exit skips the destructors and the rest of the test run in the child, so it cannot tear down
  // the environment the parent is still using.
  if (child == 0) _exit(0);
  int status = 0;
  // The log may be read only after the child has ended; before that some of its 500 records could
  // still be missing.
  ASSERT_EQ(waitpid(child, &status, 0), child);
  const QJsonArray log = readLogWithPython(env.flogrep());
  ASSERT_EQ(log.size(), 1000);
  int parent = 0, kid = 0;
  for (const auto& v : log) {
    const QJsonObject r = v.toObject();
    EXPECT_EQ(r["tail"].toInt(), 0);
    EXPECT_EQ(r["code"].toInt(), 1);
    const QString p = r["prim"].toString().trimmed();
    if (p == QStringLiteral("родитель")) ++parent;
    if (p == QStringLiteral("дочерний")) ++kid;
  }
  EXPECT_EQ(parent, 500);
  EXPECT_EQ(kid, 500);
}

TEST(RepFrame, TheCopySwitchComesBackOnEveryWayOut) {
  test::ReportEnv env;
  Globals& g = globals();
  const QString work = g.DirBase, workCommon = g.DirCommon;
  QTemporaryDir copy;
  QDir().mkpath(copy.path() + "/dat");
  QDir().mkpath(copy.path() + "/COMMON");
  // The format version is written once for the copy and once for the work folder.
  // AssignFileNames() follows each change of DirBase, so that the file names match the folder
  // before anything is written, and the block ends back on the work folder.
  g.DirBase = copy.path();  // the copy is a data folder of the current format
  AssignFileNames();
  WriteCurrentFormatVersion();
  g.DirBase = work;
  AssignFileNames();
  WriteCurrentFormatVersion();
  g.DirRCopy = copy.path();
  g.CommonDirCopy = copy.path() + "/COMMON";
  // The answer has to be queued before UseCopy() asks its question.
  env.boxes.rec.queueAnswer(MsgResult::Yes);
  // The switch lives inside the try block, so its destructor runs while the exception unwinds. The
  // checks after the catch therefore see the folders already put back, without any explicit call.
  try {
    RepCopySwitch sw;
    sw.UseCopy();
    ASSERT_TRUE(sw.active());
    EXPECT_EQ(g.DirBase, copy.path());
    WriteRunLog(QStringLiteral("на копии"), QString(), LogRun);  // the copy's COMMON folder
    throw std::runtime_error("report failed");
  } catch (const std::runtime_error&) {
  }
  EXPECT_EQ(g.DirBase, work);
  EXPECT_EQ(g.DirCommon, workCommon);
  // The record written while the switch was active went to the copy's log, and the work log was
  // never created, so the log path follows the switch.
  EXPECT_TRUE(QFile::exists(copy.path() + "/COMMON/flogrep.dat"));
  EXPECT_FALSE(QFile::exists(env.flogrep()));
  // The same folder written otherwise asks nothing; No leaves the folders.
  env.boxes.rec.clear();
  // Changes the letter case of the work path, picking the direction that really alters it. The
  // empty journal then shows that folders are compared without regard to case.
  g.DirRCopy = work.toUpper() == work ? work.toLower() : work.toUpper();
  RepCopySwitch same;
  same.UseCopy();
  EXPECT_TRUE(env.boxes.rec.journal.isEmpty());
  g.DirRCopy = copy.path();
  env.boxes.rec.queueAnswer(MsgResult::No);
  RepCopySwitch no;
  no.UseCopy();
  EXPECT_FALSE(no.active());
  EXPECT_EQ(g.DirBase, work);
  // The main window on the copy already: nothing asked.
  env.boxes.rec.clear();
  SetMainWorksOnCopy([] { return true; });
  RepCopySwitch onCopy;
  onCopy.UseCopy();
  EXPECT_TRUE(env.boxes.rec.journal.isEmpty());
  // The callback is set through a free function and would outlast this test, so an empty one is
  // put back.
  SetMainWorksOnCopy({});
}

TEST(RepFrame, DataModeRefusesSqlUnderTheModificationSwitch) {
  test::ReportEnv env;
  // Starts from a known "off" state, so that the refused request below can be seen to leave the
  // mode unchanged as well as to return false.
  SetRepDataModeSQL(false);
  globals().IsVirtual = true;
  EXPECT_FALSE(SetRepDataModeSQL(true));
  EXPECT_FALSE(RepDataModeSQL());
  globals().IsVirtual = false;
  EXPECT_TRUE(SetRepDataModeSQL(true));
  EXPECT_TRUE(RepDataModeSQL());
}

// A report's twins: exactly one runs, the database's only in SQL mode with the
// data mode on, and what a twin raises reaches the report.
TEST(RepFrame, RunTwinRunsTheTwinOfWhereTheReportsRead) {
  test::ReportEnv env;
  const struct {
    bool sqlMode, dataMode;
    const char* ran;
  } cases[] = {{false, false, "file"}, {false, true, "file"}, {true, false, "file"}, {true, true, "sql"}};
  for (const auto& c : cases) {
    globals().FlagSQL = c.sqlMode;
    globals().RepSQLMode = c.dataMode;
    // Each twin appends its name instead of assigning it, so running both would give "filesql" and
    // running neither an empty string; both fail the comparison.
    QString ran;
    repStorage().RunTwin([&] { ran += QStringLiteral("file"); }, [&] { ran += QStringLiteral("sql"); });
    EXPECT_EQ(ran, QString::fromLatin1(c.ran)) << c.sqlMode << c.dataMode;
  }
  // The last case left both switches on, so this call takes the second twin; clearing FlagSQL then
  // selects the first. The twin not chosen is empty, so the exception can come only from the one
  // that ran.
  EXPECT_THROW(repStorage().RunTwin([] {}, [] { throw std::runtime_error("twin"); }), std::runtime_error);
  globals().FlagSQL = false;
  EXPECT_THROW(repStorage().RunTwin([] { throw std::runtime_error("twin"); }, [] {}), std::runtime_error);
}

TEST(RepSelect, ModelFilterAndClusters) {
  EXPECT_TRUE(TestModelInSt(QString(), 5));
  // The model is cut to its whole part and looked up between semicolons: 12.7 becomes 12 and
  // matches ";12;", but not ";112;". The cut goes towards zero, so -3.9 becomes -3 and not -4. An
  // empty filter lets the model through.
  EXPECT_TRUE(TestModelInSt(QStringLiteral(";12;15;"), 12.7));
  EXPECT_FALSE(TestModelInSt(QStringLiteral(";112;"), 12.7));
  EXPECT_TRUE(TestModelInSt(QStringLiteral(";-3;"), -3.9));
  ModelFilter f;
  // The chosen string gets a leading semicolon, so that its first entry can also be found as
  // ";12;". The empty piece between the doubled semicolons is dropped from the list but stays in
  // the string.
  f.setFromChosen(QStringLiteral("12;;15;"));
  EXPECT_EQ(f.StSelModel, QStringLiteral(";12;;15;"));
  EXPECT_EQ(f.ListSelModel, (QStringList{"12", "15"}));
  f.setFromChosen(QStringLiteral("  "));
  EXPECT_TRUE(f.ListSelModel.isEmpty());

  NamedLists& nl = namedLists();
  // The lists are shared by the whole process, so the test works on them directly and puts this
  // copy back at the end.
  const NamedLists keep = nl;
  nl.ClusterNames[0].setNom(1);
  nl.ClusterNames[0].setName(QStringLiteral("Бакалея"));
  nl.ClusterNames[1].setNom(1);
  nl.ClusterNames[1].setName(QStringLiteral("Одна группа"));
  nl.ClusterNames[2].setNom(0);  // switched off
  nl.ClusterNames[2].setName(QStringLiteral("Выключен"));
  // Entries hold the cluster number of each group, counted from 1, while ClusterNames counts from
  // 0. Cluster 1 gets two groups, cluster 2 just one, and cluster 3 two groups but with Nom 0.
  // Only cluster 1 reaches the menu: it is switched on and has more than one group.
  nl.ClusterOfGrup.fill(0);
  nl.ClusterOfGrup[0] = nl.ClusterOfGrup[1] = 1;
  nl.ClusterOfGrup[2] = 2;
  nl.ClusterOfGrup[3] = nl.ClusterOfGrup[4] = 3;
  const auto items = ClusterMenuItems();
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].nom, 1);
  EXPECT_EQ(items[0].name, QStringLiteral("Бакалея"));
  nl = keep;
}

TEST(RepSelect, DocumentOpeningFollowsSwitchesAndRights) {
  test::ReportEnv env;
  std::vector<QString> opened;
  // The recorders stand in for real document windows of the listed kinds. Each call stores the
  // class name with the document number attached, so "TFormPrh0744" is class TFormPrh07 with
  // document 44.
  test::ScopedDocOpeners openers({1, 2, 3, 4, 5, 8}, [&](int) -> DocOpener {
    return [&](QObject*, const DocWindow& w, int nom) { opened.push_back(w.className + QString::number(nom)); };
  });
  globals().FlagUseFastOpt = true;
  globals().FlagUseUkrPr = true;
  // With both switches on, one call opens two windows for the same document, in this order.
  VideoDoc(nullptr, 1, 44);
  EXPECT_EQ(opened, (std::vector<QString>{"TFormPrh0744", "TFormPrhUkr44"}));
  opened.clear();
  // Kinds 6 and 7 have no recorder registered above; such a call opens nothing and shows no
  // message either.
  VideoDoc(nullptr, 6, 1);
  VideoDoc(nullptr, 7, 1);
  EXPECT_TRUE(opened.empty());
  EXPECT_TRUE(env.boxes.rec.journal.isEmpty());
  globals().FlagUseFastOpt = false;
  globals().UseNal = true;
  // FlagUseUkrPr is still on, but for kind 2 only the window belonging to UseNal opens.
  VideoDoc(nullptr, 2, 9);
  EXPECT_EQ(opened, (std::vector<QString>{"TFormNaklNal9"}));
  // Rights in force and none of the two: message 201, nothing opens.
  opened.clear();
  globals().FlagVideoS = true;
  VideoDoc(nullptr, 5, 3);
  EXPECT_TRUE(opened.empty());
  ASSERT_EQ(env.boxes.rec.journal.size(), 1);
  EXPECT_EQ(env.boxes.rec.journal[0].text, QStringLiteral("У Вас отсутствуют права доступа."));
}

// ---- SQL mode ----

namespace {
// Runs report windows against the database. The environment is a pointer because it is created
// anew in SetUp, before the base fixture prepares the database, and freed in TearDown after the
// connection is closed. DisConnectDB() at both ends keeps a connection from carrying over between
// tests.
class RepFrameSql : public test::SqlFixture {
 protected:
  test::ReportEnv* env = nullptr;
  void SetUp() override {
    env = new test::ReportEnv;
    test::SqlFixture::SetUp();
    globals().CurOperCode = 3;
    DataModCore().DisConnectDB();
  }
  void TearDown() override {
    DataModCore().DisConnectDB();
    delete env;
  }
};
}  // namespace

TEST_F(RepFrameSql, TheRunLogRowHoldsTheTrimmedCaptionAndOptionsLiveInTheTable) {
  {
    auto* w = new test::TestReport;
    w->show();
    w->EdTest->setText(QStringLiteral("в базе"));
    w->CBoxTest->setChecked(true);
    w->ButtonWork->click();
    w->close();
  }
  // The table holds the 19 characters of the caption without the padding that the file record
  // gets. The two file checks below show that SQL mode writes nothing beside the tables.
  EXPECT_EQ(scalar("SELECT FLOGREP_PRIM FROM FLOGREP"), QStringLiteral("Проба отчета №12345"));
  EXPECT_EQ(scalar("SELECT FLOGREP_FWORK FROM FLOGREP"), QStringLiteral("0"));
  EXPECT_FALSE(QFile::exists(env->flogrep()));
  EXPECT_FALSE(QFile::exists(globals().DirCommon + "/options.ini"));
  auto* w = new test::TestReport;
  EXPECT_EQ(w->EdTest->text(), QStringLiteral("в базе"));
  EXPECT_TRUE(w->CBoxTest->isChecked());
  w->close();
}

// ---- conditions choices, group selection, the report-generator page ----

namespace {

// Answers the choice dialogs without a user: view 1 yields account 5, other views client 1007, and
// each requested view is recorded. NameKl returns bare digits, so a label showing a real name must
// have got it from the KlientSource.
class FakeDirectory : public TFindCounterparties {
 public:
  QString NameKl(int32_t code) override { return QString::number(code); }
  bool TestKlGrup(int32_t, int32_t) override { return true; }
  int32_t ChooseCode(int view) override {
    views.push_back(view);
    return view == 1 ? 5 : 1007;
  }
  std::vector<int> views;
};

// Knows only the two codes that FakeDirectory hands out; any other code has an empty name.
class Names : public KlientSource {
 public:
  QString NameKS(int32_t code) const override {
    return code == 1007 ? QStringLiteral("ООО Ромашка") : code == 5 ? QStringLiteral("Касса") : QString();
  }
  int32_t GrupKl(int32_t) const override { return -1; }
};

}  // namespace

TEST(RepFrame, ClientAndAccountChoicesAndTheSelectionLabel) {
  test::ReportEnv env;
  FakeDirectory dir;
  Names names;
  // Both setters receive pointers to locals of this test, so they must be reset to null before it
  // ends.
  SetFindCounterparties(&dir);
  setKlientSource(&names);
  auto* w = new test::TestReport;
  showActive(*w);
  w->BKl->click();
  EXPECT_EQ(ParamRec().k, 1007);
  EXPECT_EQ(w->LabKl->text(), QStringLiteral("ООО Ромашка"));
  // The directory again returns 1007, yet the label shows the selection: a filled k_set takes
  // precedence over the single code, and choosing a client does not remove it.
  ParamRec().k_set = QStringLiteral("1007;1008;");  // a selection of the tree window
  w->BKl->click();
  EXPECT_EQ(w->LabKl->text(), QStringLiteral("Выборка"));
  ParamRec().h_set[0] = 0x04;  // a multiple account selection
  // The set was changed behind the window's back; activation is what refreshes the label.
  w->FormActivate();
  EXPECT_EQ(w->LabSh->text(), QStringLiteral("Выборка"));
  w->BSh->click();  // a direct choice clears the selection
  EXPECT_EQ(ParamRec().h, 5);
  EXPECT_FALSE(HasAccountSet(ParamRec()));
  EXPECT_EQ(w->LabSh->text(), QStringLiteral("Касса"));
  EXPECT_EQ(globals().KSFilterCode, 5);  // what the account filter reads
  // The two client clicks asked for view 3 and the account click for view 1.
  EXPECT_EQ(dir.views, (std::vector<int>{3, 3, 1}));
  w->close();
  SetFindCounterparties(nullptr);
  setKlientSource(nullptr);
}

TEST(RepFrame, ClusterMenuChecksGroupsWithoutDuplicatesAndClearsModels) {
  test::ReportEnv env;
  NamedLists& nl = namedLists();
  const NamedLists keep = nl;
  nl.ClusterNames[0].setNom(1);
  nl.ClusterNames[0].setName(QStringLiteral("Бакалея"));
  // Clearing the table first keeps clusters named by other data out of the menu, since none of
  // them has a group left. Group g is stored at index g - 1.
  nl.ClusterOfGrup.fill(0);
  nl.ClusterOfGrup[1] = nl.ClusterOfGrup[2] = 1;  // groups 2 and 3
  auto* w = new test::TestReport;
  auto* list = new QListWidget(w->SheetOptions);
  // Only group 4 starts checked. The cluster covers 2 and 3, so the result must show that choosing
  // it adds its groups, keeps 4 and leaves 1 alone.
  for (int g = 1; g <= 4; ++g) {
    auto* it = new QListWidgetItem(QStringLiteral("Группа %1").arg(g), list);
    it->setData(Qt::UserRole, g);
    it->setCheckState(g == 4 ? Qt::Checked : Qt::Unchecked);
  }
  w->AttachClusterMenu(list);
  // Opened twice on purpose: the menu has to be rebuilt and not extended, so the cluster appears
  // once after the three fixed items.
  w->PMenuClusterPopup();
  w->PMenuClusterPopup();
  QStringList captions;
  for (QAction* a : w->PMenuCluster->actions())
    if (!a->isSeparator()) captions << a->text();
  EXPECT_EQ(captions, (QStringList{"Дерево выбора", "Выбрать все", "Отменить все", "Бакалея"}));
  w->PMenuCluster->actions().last()->trigger();
  QList<Qt::CheckState> states;
  for (int i = 0; i < 4; ++i) states << list->item(i)->checkState();
  EXPECT_EQ(states, (QList<Qt::CheckState>{Qt::Unchecked, Qt::Checked, Qt::Checked, Qt::Checked}));
  w->Models.setFromChosen(QStringLiteral("12;"));
  w->MenuNotSelAllClick();
  EXPECT_TRUE(w->Models.StSelModel.isEmpty());
  for (int i = 0; i < 4; ++i) EXPECT_EQ(list->item(i)->checkState(), Qt::Unchecked);
  w->close();
  nl = keep;
}

TEST(RepFrame, TheReportGeneratorPageShowsAndExports) {
  test::ReportEnv env;
  auto* w = new test::TestReport;
  report::Report r;
  r.loadFromXml(R"(<Report title="Проба"><Page width="210" height="297">
    <Band kind="MasterData" dataset="D" height="5"><Memo left="0" top="0" width="50" height="5">[D."x"]</Memo></Band>
  </Page></Report>)");
  // 200 records of height 5 add up to 1000 against a page height of 297, so the report spans
  // several pages and the "end" button has somewhere to go.
  r.addDataSet({QStringLiteral("D"), 200, [](int rec, const QString&, QVariant& v) { v = QStringLiteral("Строка %1").arg(rec); }});
  ASSERT_TRUE(r.prepare());
  w->ShowFastReport(&r);
  EXPECT_GE(w->PCReport->indexOf(w->SheetFastReport), 0);
  const QString pdf = globals().DirTemp + "/fr.pdf";
  ScopedFileDialogRecorder files;
  // The file name is queued before the click, so the save dialog is answered by the recorder
  // instead of waiting for a user.
  files.rec.queueFile(pdf);
  w->ComBoxFastRepManageExp->setCurrentIndex(2);
  w->findChild<QToolButton*>(QStringLiteral("ButFastRepManageExp"))->click();
  EXPECT_TRUE(test::readFile(pdf).startsWith("%PDF"));
  w->findChild<QToolButton*>(QStringLiteral("ButFastRepManageEnd"))->click();
  EXPECT_EQ(w->FRPrev->pageNumber(), r.pageCount());
  w->findChild<QToolButton*>(QStringLiteral("ButFastRepManageZoomIn"))->click();
  EXPECT_NEAR(w->FRPrev->zoom(), 1.1, 1e-9);
  w->close();
}

TEST(RepFrame, ATornTailOfTheLogIsOverwritten) {
  test::ReportEnv env;
  WriteRunLog(QStringLiteral("первый"), QString(), LogRun);
  QFile f(env.flogrep());
  ASSERT_TRUE(f.open(QIODevice::Append));
  // The file is now 176 + 60 = 236 bytes long. The next record must start at 176, the last whole
  // boundary, which gives 352 bytes and no tail. Appending at 236 would shift that record and
  // every later one.
  f.write(QByteArray(60, 'x'));  // a writer that died halfway
  f.close();
  WriteRunLog(QStringLiteral("второй"), QString(), LogPrint);
  const QJsonArray log = readLogWithPython(env.flogrep());
  ASSERT_EQ(log.size(), 2);
  EXPECT_EQ(log[1].toObject()["tail"].toInt(), 0);
  EXPECT_EQ(log[1].toObject()["prim"].toString().trimmed(), QStringLiteral("второй"));
  EXPECT_EQ(log[1].toObject()["fwork"].toInt(), 1);
}

TEST(RepFrame, EditingOpensTheTextEditorOnThePrintFileAndIsLogged) {
  test::ReportEnv env;
  QStringList opened;
  // Replaces the text editor with a dialog that notes its first argument, the file path. The zero
  // timer accepts it as soon as an event loop runs, so a caller waiting on the dialog is released,
  // and closing deletes it.
  shell::windowRegistry().add(QStringLiteral("TEditForm"), 15, [&](QObject*, const QVariantList& args) -> QObject* {
    opened << args.value(0).toString();
    auto* d = new QDialog;
    d->setAttribute(Qt::WA_DeleteOnClose);
    QTimer::singleShot(0, d, &QDialog::accept);
    return d;
  });
  auto* w = new test::TestReport;
  w->show();
  w->SButEditClick();  // conditions page: nothing
  EXPECT_TRUE(opened.isEmpty());
  w->ButtonWork->click();
  w->SButEditClick();
  EXPECT_EQ(opened, QStringList{w->PrintPath()});
  const QJsonArray log = readLogWithPython(env.flogrep());
  ASSERT_EQ(log.size(), 2);
  // Action codes in the log: 0 for the run, 1 for printing, 2 for editing. The first record here
  // is the run, and the click on the conditions page left none.
  EXPECT_EQ(log[1].toObject()["fwork"].toInt(), 2);
  w->close();
}
