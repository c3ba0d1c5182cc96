// The registers of receipts, transfers, revaluation and acceptance acts,
// the table-first report base and the external report storage as windows,
// offscreen: each from its menu item, documents opened from the grid, pages.
#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTreeWidget>

#include "base/Globals.h"
#include "db/DataModCore.h"
#include "platform/office/Handover.h"
#include "reports/ReportsFixture.h"
#include "reports/framework/RepConditions.h"
#include "reports/framework/RepSelect.h"
#include "reports/framework/RunLog.h"
#include "reports/framework/ui/FormRepStA.h"
#include "reports/framework/ui/FormRepStandart.h"
#include "reports/registers/ExtRep.h"
#include "reports/registers/ui/FormExtRep.h"
#include "reports/registers/ui/FormListPr.h"
#include "reports/registers/ui/FormListRp.h"
#include "reports/registers/ui/FormListVd.h"
#include "reports/registers/ui/FormListWork.h"
#include "reports/registers/ui/FormRepItogNk.h"
#include "shell/menu/MainMenu.h"
#include "shell/WindowRegistry.h"
#include "store/FileTable.h"
#include "store/records/RecordsLogs.h"
#include "store/TypedFile.h"
#include "support/SqlFixture.h"

using namespace lmw;
using namespace lmw::reports;

namespace {

// Sets up what a register needs to be used from the menu: a data folder with all three document
// sets, the window registry, a main menu built on demand and openers that record a document
// instead of showing it. The destructor body runs before the members are destroyed, so the windows
// go while the environment and registry still stand.
struct Windows {
  test::ReportEnv env;
  shell::WindowRegistry reg;
  QWidget mainWin;
  // QPointer turns null when a window is destroyed elsewhere, so the destructor does not delete it
  // a second time.
  std::vector<QPointer<QObject>> shown;
  std::vector<std::pair<int, int>> opened;  // kind, number
  // Each opener binds its kind and appends the kind and number to `opened`, which is declared
  // earlier and so outlives it. By the tests below, 1 is a receipt, 3 a transfer, 4 a revaluation
  // act and 8 an acceptance act.
  test::ScopedDocOpeners openers{{1, 3, 4, 8}, [this](int k) -> DocOpener {
                                   return [this, k](QObject*, const DocWindow&, int nom) { opened.emplace_back(k, nom); };
                                 }};
  Windows() {
    for (const char* json : {"listpr.json", "acts.json", "transfers.json"})
      test::runFixture({test::reportFixture("store.py"), globals().DirBase, test::reportFixture(json)});
    AssignFileNames();
    globals().RepSQLMode = false;
    registerReportWindows(reg);
  }
  ~Windows() {
    for (auto& w : shown)
      if (w) delete w.data();
  }
  // The main menu's item of that name, clicked.
  QWidget* fromMenu(const char* item) {
    // The hooks grant every right and take over showing, so that each window is remembered for the
    // destructor. The action is put into the menu's map by hand under its object name, since
    // Click() is given that name.
    shell::MenuHooks h;
    h.right = [](int) { return true; };
    h.show = [this](QObject* w, bool) {
      shown.push_back(w);
      static_cast<QWidget*>(w)->show();
    };
    shell::TMainMenu menu(&mainWin, reg, std::move(h));
    auto* a = new QAction(QString::fromLatin1(item), &mainWin);
    a->setObjectName(QString::fromLatin1(item));
    menu.Actions()[a->objectName()] = a;
    menu.Click(a->objectName(), a);
    return shown.empty() ? nullptr : qobject_cast<QWidget*>(shown.back().data());
  }
};

// Leaves the conditions page as the operator does, by the tab of the grid.
void leaveConditions(TFormRepStandart* w) {
  // indexOf() gives -1 when the window has no grid page among its tabs; the second tab is taken
  // then. Changing the index emits the tab widget's signal, so the report is run by the window's
  // own reaction and not by a direct call.
  const int grid = w->PCReport->indexOf(w->SheetGrid);
  w->PCReport->setCurrentIndex(grid >= 0 ? grid : 1);
}

}  // namespace

TEST(FormRegisters, EachRegisterFromItsMenuItem) {
  Windows e;
  struct Item {
    const char* menu;
    const char* objectName;
    QString caption;
  };
  const Item items[] = {
      {"MenuListPr", "FormListPr", QStringLiteral("Список приходных накладных")},
      {"MenuListPrDolg", "FormListPr", QStringLiteral("Отчет по приходным накладным с долгами")},
      {"MenuListPrDateP", "FormListPr", QStringLiteral("Список приходных накладных (по дате оплаты)")},
      {"MenuListVd", "FormListVd", QStringLiteral("Список внутренних накладных (два учетных счета)")},
      {"MenuListVd1", "FormListVd1", QStringLiteral("Список внутренних накладных (один учетный счет)")},
      {"MenuListRp", "FormListRp", QStringLiteral("Список актов переоценки по поставщику")},
      {"MenuListWork", "FormListWork", QStringLiteral("Список приемо-сдаточных актов")},
  };
  for (const Item& i : items) {
    QWidget* w = e.fromMenu(i.menu);
    ASSERT_TRUE(w) << i.menu;
    // The windows opened earlier stay open, and three items give FormListPr, so only the beginning
    // of the object name is compared. FormListVd is also the beginning of FormListVd1; the caption
    // tells those two apart.
    EXPECT_TRUE(w->objectName().startsWith(QString::fromLatin1(i.objectName))) << i.menu;
    EXPECT_TRUE(w->windowTitle().endsWith(i.caption)) << i.menu << " " << w->windowTitle().toStdString();
  }
}

TEST(FormRegisters, ReceiptRegisterRunsOnLeavingConditionsAndOpensReceipts) {
  Windows e;
  auto* w = qobject_cast<TFormListPr*>(e.fromMenu("MenuListPrDolg"));
  ASSERT_TRUE(w);
  EXPECT_TRUE(w->FVideoDolg);
  EXPECT_FALSE(w->EdSek->isVisibleTo(w));
  leaveConditions(w);
  EXPECT_EQ(w->PCReport->currentWidget(), w->SheetPrint);
  EXPECT_TRUE(w->MemoPrint->toPlainText().contains(QStringLiteral(" Список приходных накладных с долгами")));
  ASSERT_GE(w->StGrid->rowCount(), 3);
  EXPECT_EQ(w->StGrid->item(0, 7)->text(), QStringLiteral("Долг"));
  // The header and the totals row open nothing; a row opens its receipt.
  w->StGrid->setCurrentCell(0, 0);
  w->MenuVideoClick();
  w->StGrid->setCurrentCell(w->StGrid->rowCount() - 1, 0);
  w->MenuVideoClick();
  EXPECT_TRUE(e.opened.empty());
  // Emitting the signal by hand does not move the current cell, so the row is made current first,
  // as a real double click would do. Row 1 is receipt 12, hence the pair of kind 1 and number 12.
  w->StGrid->setCurrentCell(1, 0);
  emit w->StGrid->cellDoubleClicked(1, 0);
  EXPECT_EQ(e.opened, (std::vector<std::pair<int, int>>{{1, 12}}));
}

TEST(FormRegisters, ActAndTransferRegistersOpenTheirKinds) {
  Windows e;
  struct Item {
    const char* menu;
    int kind, first;
  };
  // The field `first` is the number expected in row 1, right under the header. Both transfer
  // registers open kind 3, and all four windows are driven through their common base.
  for (const Item& i : {Item{"MenuListRp", 4, 1}, Item{"MenuListWork", 8, 5}, Item{"MenuListVd", 3, 1},
                        Item{"MenuListVd1", 3, 1}}) {
    e.opened.clear();
    auto* w = qobject_cast<TFormRepStandart*>(e.fromMenu(i.menu));
    ASSERT_TRUE(w) << i.menu;
    leaveConditions(w);
    EXPECT_EQ(w->PCReport->currentWidget(), w->SheetPrint) << i.menu;
    EXPECT_FALSE(w->MemoPrint->toPlainText().isEmpty()) << i.menu;
    ASSERT_GE(w->StGrid->rowCount(), 2) << i.menu;
    w->StGrid->setCurrentCell(0, 0);
    emit w->StGrid->cellDoubleClicked(0, 0);
    EXPECT_TRUE(e.opened.empty()) << i.menu;
    w->StGrid->setCurrentCell(1, 0);
    emit w->StGrid->cellDoubleClicked(1, 0);
    EXPECT_EQ(e.opened, (std::vector<std::pair<int, int>>{{i.kind, i.first}})) << i.menu;
  }
}

// The database gives the transfer register each transfer's totals: its
// window offers neither the lines' VAT nor one section, and a section typed
// before is dropped; over the files it offers both.
namespace {
class FormListVdSql : public test::SqlFixture {
 protected:
  std::unique_ptr<test::ReportEnv> env;
  void SetUp() override {
    env = std::make_unique<test::ReportEnv>();
    test::SqlFixture::SetUp();
  }
  void TearDown() override {
    DataModCore().DisConnectDB();
    env.reset();
  }
};
}  // namespace

TEST_F(FormListVdSql, NoLineVatNorSectionWhereTheDatabaseKeepsTransfers) {
  for (bool sql : {false, true}) {
    // The flag is set before each window is built. The section is typed before show(), so the pass
    // over the files keeps the 3, while the database pass must find the field emptied once the
    // window is shown.
    globals().FlagSQL = sql;
    TFormListVd w;
    w.EdSek->setText(QStringLiteral("3"));
    w.show();
    for (QWidget* c : {static_cast<QWidget*>(w.CBoxRNDS), static_cast<QWidget*>(w.CBoxZNDS),
                       static_cast<QWidget*>(w.EdSek), static_cast<QWidget*>(w.LabSek)})
      EXPECT_EQ(c->isHidden(), sql) << c->objectName().toStdString() << sql;
    EXPECT_EQ(w.EdSek->text(), sql ? QString() : QStringLiteral("3")) << sql;
  }
}

TEST(FormRegisters, AcceptanceProductChoiceThroughTheChooser) {
  Windows e;
  auto* w = qobject_cast<TFormListWork*>(e.fromMenu("MenuListWork"));
  ASSERT_TRUE(w);
  // Takes the place of the product dialog: true with a code and a name is a choice, false a
  // cancelled dialog. The chooser is global, so the test puts null back at its end.
  SetProductChooser([](QWidget*, double& model, QString& name) {
    model = 101;
    name = QStringLiteral("Полуфабрикат");
    return true;
  });
  w->ButTovClick();
  EXPECT_EQ(w->LabTov->text(), QStringLiteral("Полуфабрикат"));
  w->ButtonWorkClick();
  // Without the condition act 5 comes first, as the test of the act registers shows; with product
  // 101 only act 6 is left.
  ASSERT_EQ(w->Wk.StGRep.size(), 1u);
  EXPECT_EQ(w->Wk.StGRep[0].n, 6);
  SetProductChooser([](QWidget*, double&, QString&) { return false; });
  w->ButTovClick();
  EXPECT_EQ(w->LabTov->text(), QStringLiteral("Все"));
  EXPECT_EQ(w->Wk.Model, -1);
  SetProductChooser(nullptr);
}

namespace {

// A report on the table-first base: a grid of one value, a text of one line.
class TestReportA : public TFormRepStA {
 public:
  TestReportA() {
    setWindowTitle(QStringLiteral("Проба табличного отчета с очень длинным заголовком окна для журнала"));
    PrintFN = QStringLiteral("testa-") + objectName() + QStringLiteral(".txt");
    FormCreate();
  }
  // Each run writes its own count into the grid, so a test can tell from the text which run it is
  // seeing; setItem() takes over the new item and deletes the old one.
  void Work() override {
    ++works;
    StGridRes->setItem(1, 1, new QTableWidgetItem(QStringLiteral("итог %1").arg(works)));
  }
  void WorkPrint() override {
    ++prints;
    WriteTextLines(PrintPath(), {QStringLiteral("печать %1").arg(prints)});
    LoadPrintView(MemoPrint, PrintPath());
  }
  int works = 0, prints = 0;
};

std::vector<TLogRep> logRecords(const QString& path) {
  std::vector<TLogRep> out;
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return out;
  const QByteArray all = f.readAll();
  // Records have a fixed size and are copied whole; an incomplete tail is left out, so a file of
  // two and a half records gives two. A file that does not open gives an empty list, the same as
  // no records.
  for (qsizetype i = 0; i + TLogRep::kSize <= all.size(); i += TLogRep::kSize) {
    TLogRep r;
    std::memcpy(r.data(), all.constData() + i, TLogRep::kSize);
    out.push_back(r);
  }
  return out;
}

}  // namespace

TEST(FormRepStA, ConditionsGridPrintedViewAndOneLogRecord) {
  test::ReportEnv env;
  globals().FlagSQL = false;
  TestReportA w;
  w.show();
  EXPECT_EQ(w.PCReport->currentWidget(), w.SheetOptions);
  EXPECT_EQ(w.MEDataB->text(), QStringLiteral("01.03.24"));
  // Leaving the conditions by the tab of the printed view: the report runs
  // and is logged once, then the printed view shows what was last printed.
  w.PCReportChanging(w.PCReport->indexOf(w.SheetPrint));
  // Going straight from the conditions to the printed view runs the report but prints nothing,
  // since the grid was not the page being left.
  EXPECT_EQ(w.works, 1);
  EXPECT_EQ(w.prints, 0);
  EXPECT_EQ(w.PCReport->currentWidget(), w.SheetPrint);
  const auto log = logRecords(env.flogrep());
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].Code(), 1);
  EXPECT_EQ(log[0].FWork(), 0);
  // Padded with spaces or cut to exactly 50 characters: this title is longer and is cut after its
  // seventh word.
  EXPECT_EQ(log[0].Prim(), w.windowTitle().leftJustified(50, QLatin1Char(' '), true));
  EXPECT_TRUE(log[0].Info().trimmed().isEmpty());
  // Grid, then leaving it makes the printed view.
  w.ButVideoGridClick();
  EXPECT_EQ(w.StGridRes->item(1, 1)->text(), QStringLiteral("итог 1"));
  w.PCReportChanging(w.PCReport->indexOf(w.SheetPrint));
  EXPECT_EQ(w.prints, 1);
  EXPECT_EQ(w.MemoPrint->toPlainText(), QStringLiteral("печать 1"));
  w.ButNewOptions2Click();
  w.ButtonWorkClick();
  EXPECT_EQ(w.PCReport->currentWidget(), w.SheetGrid);
  // The run by the button adds a second record; printing and changing pages in between added none.
  EXPECT_EQ(logRecords(env.flogrep()).size(), 2u);
}

TEST(FormRepStA, ADateThatIsNoDateBecomesToday) {
  test::ReportEnv env;  // today is 15.03.2024
  TestReportA w;
  w.show();
  w.MEDataB->setText(QStringLiteral("31.02.24"));
  w.MEDataBExit();
  // February has no 31st, so the shared condition and the field both get the environment's today;
  // the year is kept as two digits, 24.
  EXPECT_EQ(ParamRec().db, 15);
  EXPECT_EQ(ParamRec().mb, 3);
  EXPECT_EQ(ParamRec().gb, 24);
  EXPECT_EQ(w.MEDataB->text(), QStringLiteral("15.03.24"));
  w.MEDataE->setText(QStringLiteral("10.05.24"));
  w.MEDataEExit();
  EXPECT_EQ(ParamRec().de, 10);
  EXPECT_EQ(ParamRec().me, 5);
}

TEST(ExtRep, TreeChoiceAndHandOver) {
  test::ReportEnv env;
  QDir root(globals().DirTemp);
  ASSERT_TRUE(root.mkpath(QStringLiteral("ext/Продажи")));
  ASSERT_TRUE(root.mkpath(QStringLiteral("ext/Пустая")));
  ASSERT_TRUE(root.mkpath(QStringLiteral("ext/Архив")));
  const QString ext = root.filePath(QStringLiteral("ext"));
  for (const char* f : {"ext/верхний.xlsx", "ext/Продажи/отчет.xlsx", "ext/Продажи/Анализ.XLS",
                        "ext/Продажи/заметки.txt", "ext/Архив/год.xlsm"}) {
    QFile out(root.filePath(QString::fromUtf8(f)));
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
  }
  globals().DirExtRep = ext;
  EXPECT_EQ(ExtRepFolder(), ext);
  office::ScopedJournalLauncher launch;
  TFormExtRep w;
  // Three groups for the three folders, in alphabetical order; верхний.xlsx beside them gets no
  // item, and the empty folder still has its group.
  ASSERT_EQ(w.TVList->topLevelItemCount(), 3);
  EXPECT_EQ(w.TVList->topLevelItem(0)->text(0), QStringLiteral("Архив"));
  QTreeWidgetItem* sales = w.TVList->topLevelItem(1);
  EXPECT_EQ(sales->text(0), QStringLiteral("Продажи"));
  ASSERT_EQ(sales->childCount(), 2);  // no text file, any case of the extension
  EXPECT_EQ(sales->child(0)->text(0), QStringLiteral("Анализ.XLS"));
  EXPECT_EQ(w.TVList->topLevelItem(2)->childCount(), 0);
  // A group clears the choice: opening does nothing.
  w.TVListClick(sales->child(1));
  // The choice is kept relative to the report folder, with a backslash; opening joins it to the
  // folder with forward slashes, as the journal shows below.
  EXPECT_EQ(w.SelectFileName, QStringLiteral("Продажи\\отчет.xlsx"));
  w.TVListClick(sales);
  w.ButOpenClick();
  EXPECT_TRUE(launch.journal.opened.isEmpty());
  // The click on the group emptied the choice, so the double click has to make it again before it
  // opens the file.
  w.TVListDblClick(sales->child(1));
  ASSERT_EQ(launch.journal.opened.size(), 1);
  EXPECT_EQ(launch.journal.opened[0], ext + QStringLiteral("/Продажи/отчет.xlsx"));
  // No folder, or one that is not there: the menu item does nothing.
  globals().DirExtRep = ext + QStringLiteral("/нет");
  EXPECT_TRUE(ExtRepFolder().isEmpty());
}
