// The plan windows opened from their main-menu rows through the window
// registry and driven offscreen: the sales planning journal in both modes
// with its editor, filters, reports and save; the bonus journals; the
// plan-fact windows with their grids and charts. Two workstations: a second
// "изменение и сохранение" is refused by the window lock while view mode
// opens, and saves of the filters and of a month at the same time leave
// whole files.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <iostream>

#include "base/Dates.h"
#include "base/messages/FileDialog.h"
#include "common/WindowLock.h"
#include "common/ui/fields/NamedListFill.h"
#include "reports/analytics/plans/PlanFiles.h"
#include "reports/analytics/PlansTestSupport.h"
#include "reports/analytics/ui/AnalyticsWindows.h"
#include "reports/analytics/plans/ui/FormNewSPlan.h"
#include "reports/analytics/planfact/ui/FormRepPlanFakt.h"
#include "reports/analytics/plans/ui/FormRevPlan.h"
#include "reports/analytics/plans/ui/FormSalePlan.h"
#include "reports/analytics/plans/ui/GrupFilterTab.h"
#include "shell/menu/MainMenu.h"
#include "shell/menu/MainMenuTable.h"
#include "shell/WindowRegistry.h"
#include "platform/office/Handover.h"
#include "platform/office/WorkbookReader.h"
#include "support/OtherStation.h"
#include "support/SharedState.h"

namespace lmw {
namespace {

using namespace reports;

struct PlanWindows {
  test::ReportEnv env;
  QTemporaryDir dir;
  QString desc;
  test::ScopedSharedLists keep;
  std::unique_ptr<test::PlanDirectory> kd;
  shell::WindowRegistry reg;
  QWidget mainWin;
  std::vector<QPointer<QObject>> shown;
  PlanWindows() {
    globals().KSMax = 3;
    AssignFileNames();
    desc = test::writeAnalyticsStore(dir, test::kPlansStore);
    test::setPlanFolders();
    test::setPlanClusters();
    kd = std::make_unique<test::PlanDirectory>();
    registerAnalyticsWindows(reg);
  }
  ~PlanWindows() {
    for (auto& w : shown)
      if (w) delete w.data();
    kd.reset();
  }
  // The item clicked in the main menu; the window it showed, if any.
  template <class W>
  W* click(const char* item) {
    EXPECT_TRUE(shell::FindMenuRow(QString::fromLatin1(item))) << item;
    const size_t before = shown.size();
    shell::MenuHooks h;
    h.right = [](int) { return true; };
    h.show = [this](QObject* w, bool) {
      shown.push_back(w);
      static_cast<QWidget*>(w)->show();
    };
    shell::TMainMenu menu(&mainWin, reg, std::move(h));
    auto* a = new QAction(QStringLiteral("item"), &mainWin);
    a->setObjectName(QLatin1String(item));
    menu.Actions()[a->objectName()] = a;
    menu.Click(a->objectName(), a);
    if (shown.size() == before) return nullptr;
    auto* w = qobject_cast<W*>(shown.back().data());
    EXPECT_TRUE(w) << item;
    return w;
  }
  // Closes a window that frees itself, answering its question.
  void close(QWidget* w, MsgResult answer) {
    env.boxes.rec.queueAnswer(answer);
    QPointer<QWidget> p(w);
    w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(p.isNull());
  }
};

// Acts on the plan editor once its modal loop runs.
template <class F>
void whenEditorShown(F act) {
  QTimer::singleShot(0, [act] {
    auto* ed = qobject_cast<TFormNewSPlan*>(QApplication::activeModalWidget());
    EXPECT_NE(ed, nullptr);
    if (ed) act(ed);
  });
}

TEST(PlanWindowsTest, SalesJournalInEditMode) {
  PlanWindows t;
  auto* w = t.click<TFormSalePlan>("MenuSPlanMod2");
  ASSERT_TRUE(w);
  EXPECT_TRUE(w->FlagWriteMode);
  EXPECT_EQ(w->BN, QStringLiteral("mag1"));
  EXPECT_GE(w->BlockH, 0);
  EXPECT_TRUE(w->windowTitle().contains(QStringLiteral("Журнал планирования продаж N 1")));
  EXPECT_EQ(w->StGMag->columnCount(), 15);
  EXPECT_EQ(w->PageC->tabText(3), QStringLiteral("Управление фильтрами"));
  w->DTPSel->setDate(QDate(2024, 3, 1));
  w->ButRefPlan->click();
  // A filter of group 3, saved to the shared file.
  w->FilterTab->ButAddFClick();
  ASSERT_EQ(w->FilterTab->StGGrupF->rowCount(), 1);
  EXPECT_EQ(w->FilterTab->StGGrupF->item(0, 0)->text().trimmed(), QStringLiteral("10000"));
  for (int i = 0; i < w->FilterTab->CLBoxGr->count(); ++i)
    if (CheckListKod(w->FilterTab->CLBoxGr, i) == 3) w->FilterTab->CLBoxGr->item(i)->setCheckState(Qt::Checked);
  EXPECT_EQ(w->Core.Filters.Items[0].StGrup, QStringLiteral("3;"));
  w->FilterTab->ButSaveF->click();
  EXPECT_TRUE(test::readFile(GrupFilterTab::FilterPath()).startsWith("10000\r\n"));
  // A plan through the editor: all managers, the new filter, 100 at a 20 % markup.
  whenEditorShown([](TFormNewSPlan* ed) {
    const int f = ed->ComBoxGr->findData(10000);
    ASSERT_GE(f, 0);
    ed->ComBoxGr->setCurrentIndex(f);
    ed->EdSumZ->setText(QStringLiteral("100"));
    ed->EdSumR->setText(QStringLiteral("20"));
    ed->ButSave->click();
  });
  w->ButIns->click();
  ASSERT_EQ(w->Core.Rows.size(), 1u);
  EXPECT_DOUBLE_EQ(w->Core.Rows[0].Rec.RPlan(), 120);
  EXPECT_EQ(w->StGMag->item(0, 2)->text(), w->Core.Filters.Items[0].Name);
  // The fact of the filter: group 3's teas (cost 500, sale 620).
  w->ButRefFakt->click();
  EXPECT_EQ(w->StGMag->item(0, 6)->text(), QStringLiteral("500"));
  EXPECT_EQ(w->StGMag->item(0, 8)->text(), QStringLiteral("620"));
  EXPECT_EQ(w->LabInfo->text(), QStringLiteral("Записи 1 из 1"));
  // A duplicate from the editor is refused.
  t.env.boxes.rec.clear();
  w->StGMag->setCurrentCell(0, 1);
  whenEditorShown([](TFormNewSPlan* ed) { ed->ButSave->click(); });
  w->ButCopy->click();
  ASSERT_FALSE(t.env.boxes.rec.journal.isEmpty());
  EXPECT_EQ(t.env.boxes.rec.journal.back().caption, QStringLiteral("Внимание !"));
  // The markup typed into the grid.
  w->StGMag->item(0, 9)->setText(QStringLiteral("50"));
  EXPECT_DOUBLE_EQ(w->Core.ListPlan.begin()->second.Rec.RPlan(), 150);
  // The analyses.
  w->ButRepRef->click();
  EXPECT_EQ(w->StGRep->rowCount(), 2);
  EXPECT_EQ(w->StGRep->item(0, 3)->text(), QStringLiteral("Все"));
  w->ButSavePlan->click();
  const QString month = PlanMonthFile(globals().SPlanDir, EncodeDateSafe(1, 3, 24));
  EXPECT_EQ(QFile(month).size(), 82);
  w->DTPBegin->setDate(QDate(2024, 1, 1));
  w->ComBoxMCount->setCurrentIndex(0);
  w->ButRepRef3->click();
  EXPECT_EQ(w->StGRepDinam->columnCount(), 11);
  ASSERT_EQ(w->StGRepDinam->rowCount(), 1);
  EXPECT_EQ(w->StGRepDinam->horizontalHeaderItem(9)->text(), QStringLiteral("План март"));
  EXPECT_EQ(w->StGRepDinam->item(0, 10)->text(), QStringLiteral("500"));
  // A second edit while this one holds the lock is refused: no window.
  t.env.boxes.rec.clear();
  EXPECT_EQ(t.click<TFormSalePlan>("MenuSPlanMod2"), nullptr);
  ASSERT_FALSE(t.env.boxes.rec.journal.isEmpty());
  EXPECT_EQ(t.env.boxes.rec.journal.back().caption, QStringLiteral("Блокировка"));
  // Closing asks to save; after it the lock is free again.
  t.close(w, MsgResult::No);
  auto* again = t.click<TFormSalePlan>("MenuSPlanMod2");
  ASSERT_TRUE(again);
  ASSERT_EQ(again->Core.ListPlan.size(), 1u);  // the saved plan
  t.close(again, MsgResult::No);
}

TEST(PlanWindowsTest, ViewModeAndTheSecondJournal) {
  PlanWindows t;
  auto* w = t.click<TFormSalePlan>("MenuSPlanMod1");
  ASSERT_TRUE(w);
  EXPECT_FALSE(w->FlagWriteMode);
  EXPECT_FALSE(w->ButSavePlan->isEnabled());
  EXPECT_FALSE(w->ButIns->isEnabled());
  EXPECT_TRUE(QDir(globals().SPlanDir).exists());
  // Closing in view mode asks nothing and writes nothing.
  t.env.boxes.rec.clear();
  w->close();
  EXPECT_TRUE(t.env.boxes.rec.journal.isEmpty());
  auto* w2 = t.click<TFormSalePlan2>("MenuSPlan2Mod2");
  ASSERT_TRUE(w2);
  EXPECT_EQ(w2->BN, QStringLiteral("mag2"));
  EXPECT_EQ(w2->Core.PlanDir, globals().SPlan2Dir);
  EXPECT_TRUE(w2->windowTitle().contains(QStringLiteral("N 2")));
  t.close(w2, MsgResult::No);
}

TEST(PlanWindowsTest, BonusJournals) {
  PlanWindows t;
  auto* w = t.click<TFormRevPlan>("MenuRevPlan2");
  ASSERT_TRUE(w);
  EXPECT_TRUE(w->windowTitle().endsWith(QStringLiteral(" (2)")));
  EXPECT_EQ(w->Core.PlanDir, globals().RevPlan2Dir);
  EXPECT_EQ(w->StGMag->columnCount(), 22);
  w->DTPSel->setDate(QDate(2024, 3, 1));
  w->ButRefPlan->click();
  w->CBoxMoney->setChecked(true);
  w->ButRefFakt->click();
  // The payments of March by client, unplanned, and the total row last.
  ASSERT_EQ(w->StGMag->rowCount(), 3);
  EXPECT_EQ(w->StGMag->item(2, 3)->text(), QStringLiteral("Итого :"));
  EXPECT_EQ(w->StGMag->item(2, 12)->text(), QStringLiteral("570"));
  EXPECT_EQ(w->StGMag->item(2, 12)->background().color(), QColor(0xFF, 0xFF, 0));
  // A percent typed into the grid earns its bonus.
  w->StGMag->item(0, 6)->setText(QStringLiteral("10"));
  EXPECT_EQ(w->StGMag->item(0, 13)->text(), QStringLiteral("50"));
  // The editor changes the codes only: the amounts typed in the grid stay.
  w->StGMag->item(0, 5)->setText(QStringLiteral("900"));
  w->StGMag->setCurrentCell(0, 1);
  const QString key = TRevPlan::GetIndex(w->Core.Rows[0].Rec);
  whenEditorShown([](TFormNewSPlan* ed) {
    EXPECT_FALSE(ed->EdSumZ->isVisibleTo(ed));
    ed->ComBoxNet->setCurrentIndex(ed->ComBoxNet->findData(1000));
    ed->ButSave->click();
  });
  w->ButEdit->click();
  const TElemRevPlan* edited = nullptr;
  for (const auto& [k, e] : w->Core.ListPlan)
    if (k != key && e.Rec.NetCode() == 1000 && e.Rec.RPlan() == 900) edited = &e;
  ASSERT_TRUE(edited);
  EXPECT_DOUBLE_EQ(edited->Rec.ProcPlan(), 10);
  t.close(w, MsgResult::Yes);
  EXPECT_EQ(QFile(PlanMonthFile(globals().RevPlan2Dir, EncodeDateSafe(1, 3, 24))).size(), 2 * 142);

  auto* d = t.click<TFormRevPlanDop>("MenuRevPlan3");
  ASSERT_TRUE(d);
  EXPECT_TRUE(d->windowTitle().endsWith(QStringLiteral(" (3)")));
  EXPECT_FALSE(d->CBoxMoney->isVisible());
  ASSERT_TRUE(d->FilterTab);
  d->DTPSel->setDate(QDate(2024, 3, 1));
  d->ButRefPlan->click();
  t.env.boxes.rec.queueAnswer(MsgResult::Yes);
  d->AddBonusClientsClick();
  EXPECT_TRUE(d->Core.ListPlan.contains(QStringLiteral("1=1000=1001=1000")));
  EXPECT_TRUE(d->Core.ListPlan.contains(QStringLiteral("1=1000=1003=1000")));
  d->CBoxNotPlan->setChecked(false);
  d->ButRefFakt->click();
  // Вега's quarter: January 25, March 250 + 135.
  const TElemRevPlan* vega = d->Core.ListPlan.value(QStringLiteral("1=1000=1003=1000"));
  ASSERT_TRUE(vega);
  EXPECT_DOUBLE_EQ(vega->RFaktKv, 250 + 135 + 25);
  EXPECT_DOUBLE_EQ(vega->RFakt, 250 + 135);
  t.close(d, MsgResult::No);
}

TEST(PlanWindowsTest, PlanFaktWindows) {
  PlanWindows t;
  auto* w = t.click<TFormRepPlanFakt>("MenuPlanFaktNac");
  ASSERT_TRUE(w);
  EXPECT_EQ(w->metaObject()->className(), std::string("lmw::reports::TFormRepPlanFakt"));
  EXPECT_EQ(w->StGRepCluster->columnCount(), 9);
  EXPECT_EQ(w->PageC->count(), 4);
  w->DTPSel->setDate(QDate(2024, 3, 1));
  w->EdPlan->setText(QStringLiteral("буквы"));
  w->BSavePlan->click();
  EXPECT_EQ(w->EdPlan->text(), QStringLiteral("0"));
  w->EdPlan->setText(QStringLiteral("21000"));
  w->BSavePlan->click();
  w->BRefFakt->click();
  ASSERT_EQ(w->StGRep->rowCount(), 31);
  EXPECT_EQ(w->StGRep->item(30, 1)->text().remove(QChar(0xA0)).remove(QLatin1Char(' ')), QStringLiteral("21000"));
  EXPECT_EQ(w->Core.Chart1.pointCount(0), 31);
  EXPECT_EQ(w->StGRepCluster->rowCount(), 3);  // cluster 4 sold nothing and has no plan
  EXPECT_EQ(w->StGRepCluster->item(0, 1)->text(), QStringLiteral("Кластер 1"));
  EXPECT_EQ(w->StGRepCluster->item(0, 8)->text(), QStringLiteral("2"));
  EXPECT_TRUE(w->Core.Chart1.title().startsWith(QStringLiteral("Продажи (на данный момент) ")));
  // The exceptions are kept for the next opening.
  w->EdCodeF->setText(QStringLiteral("1234;1300"));
  w->BSaveNotKl->click();
  w->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  auto* n = t.click<TFormRepPlanFaktNac>("MenuPlanFakt");
  ASSERT_TRUE(n);
  EXPECT_EQ(n->LabPlan->text(), QStringLiteral("План валовой прибыли"));
  EXPECT_EQ(n->StGRepCluster->columnCount(), 8);
  EXPECT_EQ(n->EdCodeF->text(), QString());
  n->DTPSel->setDate(QDate(2024, 3, 1));
  n->BRefFakt->click();
  EXPECT_TRUE(n->Core.Chart1.title().startsWith(QStringLiteral("Валовая прибыль (на данный момент) ")));
  n->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  auto* again = t.click<TFormRepPlanFakt>("MenuPlanFaktNac");
  ASSERT_TRUE(again);
  EXPECT_EQ(again->EdCodeF->text(), QStringLiteral("1234;1300"));
  again->DTPSel->setDate(QDate(2024, 3, 1));
  EXPECT_EQ(again->EdPlan->text(), QStringLiteral("21000"));
}

TEST(PlanWindowsTest, CalcExportAndACopiedPlan) {
  PlanWindows t;
  office::ScopedJournalLauncher shown;
  FileDialogRecorder files;
  setFileDialogPresenter(&files);
  struct Reset {
    ~Reset() { setFileDialogPresenter(nullptr); }
  } reset;
  // February's plan, to be copied over March.
  reports::TSalePlan feb;
  feb.PlanDir = globals().SPlanDir;
  feb.LoadPlan(EncodeDateSafe(1, 2, 24));
  TRecSPlan p = feb.NewRec();
  p.setMgCode(2);
  p.setZPlan(1234.5);
  p.setRPlan(1500);
  ASSERT_TRUE(feb.InsPlan(p));
  ASSERT_TRUE(feb.SavePlan());
  auto* w = t.click<TFormSalePlan>("MenuSPlanMod2");
  ASSERT_TRUE(w);
  w->DTPSel->setDate(QDate(2024, 3, 1));
  w->ButRefPlan->click();
  files.queueFile(feb.NameFilePlan);
  t.env.boxes.rec.queueAnswer(MsgResult::Yes);  // the current plan goes
  w->ButCopyPlan->click();
  ASSERT_EQ(w->Core.Rows.size(), 1u);
  EXPECT_EQ(w->StGMag->item(0, 5)->text().remove(QChar(0xA0)).remove(QLatin1Char(' ')), QStringLiteral("1234.50"));
  ASSERT_EQ(files.starts().size(), 1);
  EXPECT_EQ(files.starts()[0], globals().SPlanDir);
  // The Calc export writes the numbers without thousands separators; the
  // grid shows them with separators again.
  QAction* calc = nullptr;
  for (QAction* a : w->PopupMag->actions())
    if (a->text() == QStringLiteral("Экспорт в OpenOffice.org Calc")) calc = a;
  ASSERT_TRUE(calc);
  calc->trigger();
  ASSERT_EQ(shown.journal.opened.size(), 1);
  const office::SheetData d = office::readWorkbookSheet(shown.journal.opened[0]);
  EXPECT_EQ(d.at(0, 5).text, QStringLiteral("План (ЗЦ)"));
  EXPECT_DOUBLE_EQ(d.at(1, 5).number, 1234.5);
  EXPECT_EQ(w->StD, QStringLiteral("n"));
  t.close(w, MsgResult::No);
}

// ---- two workstations ----

// The other workstation: holds the journal's window lock until told to end.
TEST(DISABLED_PlanLockHolder, HoldsMag1) {
  test::OtherStationSide side("LMW_PLAN_FOLDER", 3, false);
  if (!side.ok()) GTEST_SKIP();
  const int h = BlockWindow(QStringLiteral("mag1"));
  ASSERT_GE(h, 0);
  test::OtherStationSide::say("held");
  std::string line;
  std::getline(std::cin, line);
  UnBlockWindow(QStringLiteral("mag1"), h);
  side.done("released");
}

// The other workstation: saves its filters and its month, waiting for the
// store's write lock as long as the test holds it.
TEST(DISABLED_PlanSaver, SavesFiltersAndAMonth) {
  test::OtherStationSide side("LMW_PLAN_FOLDER", 3);
  if (!side.ok()) GTEST_SKIP();
  globals().SPlanDir = globals().DirBase + QStringLiteral("/SPLAN");
  TGrupFilters f;
  for (int i = 0; i < 3; ++i) f.Add().StGrup = QStringLiteral("7;");
  f.Save(fileTable().grfilter.path);
  TSalePlan j;
  j.PlanDir = globals().SPlanDir;
  j.SelDat = EncodeDateSafe(1, 3, 24);
  j.NameFilePlan = PlanMonthFile(j.PlanDir, j.SelDat);
  for (int m = 1; m <= 3; ++m) {
    TRecSPlan r = j.NewRec();
    r.setMgCode(m);
    r.setZPlan(m * 10);
    j.ListPlan.add(TSalePlan::GetIndex(r), TSalePlan::Make(r));
  }
  j.SavePlan();
  side.done("saved");
}

TEST(PlanTwoStations, ASecondEditIsRefusedAndViewOpens) {
  PlanWindows t;
  globals().FlagNetWork = true;
  test::OtherStation other("LMW_PLAN_FOLDER", globals().DirBase);
  other.start("DISABLED_PlanLockHolder");
  ASSERT_TRUE(other.waitFor("held")) << other.output();
  t.env.boxes.rec.clear();
  EXPECT_EQ(t.click<TFormSalePlan>("MenuSPlanMod2"), nullptr);
  ASSERT_FALSE(t.env.boxes.rec.journal.isEmpty());
  EXPECT_EQ(t.env.boxes.rec.journal.back().caption, QStringLiteral("Блокировка"));
  auto* view = t.click<TFormSalePlan>("MenuSPlanMod1");
  ASSERT_TRUE(view);
  EXPECT_FALSE(view->FlagWriteMode);
  other.write("end");
  EXPECT_TRUE(other.waitFor("released")) << other.output();
  ASSERT_TRUE(other.process().waitForFinished(30000));
  auto* edit = t.click<TFormSalePlan>("MenuSPlanMod2");
  ASSERT_TRUE(edit);
  t.close(edit, MsgResult::No);
}

TEST(PlanTwoStations, SavesAtOnceLeaveWholeFiles) {
  test::ReportEnv env;
  globals().KSMax = 3;
  globals().FlagNetWork = true;
  AssignFileNames();
  test::setPlanFolders();
  FlatStoreFileLock lock;
  setFlatStoreLockBackend(&lock);
  struct Reset {
    ~Reset() { setFlatStoreLockBackend(nullptr); }
  } reset;
  test::OtherStation other("LMW_PLAN_FOLDER", globals().DirBase);
  TGrupFilters mine;
  mine.Add();
  TSalePlan j;
  j.PlanDir = globals().SPlanDir;
  j.LoadPlan(EncodeDateSafe(1, 3, 24));
  j.InsPlan(j.NewRec());
  {
    // This workstation saves while the other waits for the lock.
    FlatStoreLocker hold(FlatLockWrite);
    other.startWaiting("DISABLED_PlanSaver");
    mine.Save(fileTable().grfilter.path);
    j.SavePlan();
    other.keptWaiting("saved");
  }
  other.finishes("saved");
  // The last save wins whole; the first is the ".old" copy, whole too.
  TGrupFilters read;
  EXPECT_EQ(read.Load(fileTable().grfilter.path), QString());
  EXPECT_EQ(read.Items.size(), 3u);
  TGrupFilters old;
  EXPECT_EQ(old.Load(PlanOldFile(fileTable().grfilter.path)), QString());
  EXPECT_EQ(old.Items.size(), 1u);
  EXPECT_EQ(QFile(j.NameFilePlan).size(), 3 * 82);
  EXPECT_EQ(QFile(j.NameFilePlanCopy).size(), 82);
  j.LoadPlan(j.SelDat);
  EXPECT_EQ(j.ListPlan.size(), 3u);
}

}  // namespace
}  // namespace lmw
