// The route-sheet archive window from its menu rows: the sheets of the
// period under the filters, adding, editing, deleting and restoring, the
// totals and colours, the list tabs; the route sheet window's costs.
#include <QAction>
#include <QCheckBox>
#include <QMenu>
#include <QTest>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QTableWidget>

#include "base/text/CodePage.h"
#include "common/ui/grids/GridFit.h"
#include "base/messages/MessageCatalog.h"
#include "docs/DocsFixture.h"
#include "platform/office/Handover.h"
#include "platform/office/WorkbookReader.h"
#include "logistics/LogisticsStorage.h"
#include "logistics/routes/MagPath.h"
#include "logistics/routes/NewPath.h"
#include "logistics/ui/routes/FormMagPath.h"
#include "logistics/ui/routes/FormNewPath.h"
#include "logistics/ui/routes/FormRouteLists.h"
#include "logistics/ui/LogisticsWindows.h"
#include "shell/WindowRegistry.h"
#include "shell/menu/MainMenu.h"
#include "store/NamedLists.h"
#include "reports/framework/RepConditions.h"
#include "support/DocSqlFixture.h"
#include "StepTestUtil.h"

namespace lmw::test {
namespace {

void writeText(const QString& path, const QString& text) {
  // The files are written in code page 1251, as the program reads them. A failed ASSERT leaves
  // only this helper, and the calling test goes on.
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(cp::toCp1251(text));
}

TFormMagPath* openArchive(const char* item) {
  registerLogisticsWindows(shell::windowRegistry());
  shell::TMainMenu menu(nullptr, shell::windowRegistry());
  // The menu lives only for this call; the window stays with the registry, and the test deletes
  // it. Deleting it is also what makes the next openArchive() build a fresh window that reads the
  // settings again.
  menu.Click(QString::fromLatin1(item));
  return dynamic_cast<TFormMagPath*>(shell::windowRegistry().current(QStringLiteral("TFormMagPath")));
}

class MagPathFile : public DocsFile {
 protected:
  void SetUp() override {
    DocsFile::SetUp();
    auto& cars = namedLists().CarNames;
    for (auto& e : cars) e = TGrupName();
    // The slot is the car's number less one, so setCodeCar(3) in a sheet shows the name in slot 2.
    cars[2].setNom(3);
    cars[2].setName(QStringLiteral("Валдай [М]"));
    cars[4].setNom(5);
    cars[4].setName(QStringLiteral("Камаз [М]"));
  }
};

TEST_F(MagPathFile, SheetsAreAddedEditedDeletedAndRestoredFromTheMenu) {
  // One direction per line: the name and three rates, separated by semicolons.
  writeText(fileTable().trend.path, QStringLiteral("Юг;100;200;300;\r\n"));
  TFormMagPath* w = openArchive("MenuMagPath1");
  ASSERT_NE(w, nullptr);
  // The menu row chooses the archive: MenuMagPath1 opens archive 1, and sheets added there carry
  // that code.
  EXPECT_EQ(w->SelFCode, 1);
  EXPECT_EQ(w->windowTitle(), QStringLiteral("Архив маршрутных листов"));
  EXPECT_EQ(w->Tabs->tabText(1), QStringLiteral("Печатный вид"));
  EXPECT_EQ(w->Tabs->tabText(2), QStringLiteral("Список направлений"));
  EXPECT_EQ(w->Tabs->tabText(3), QStringLiteral("Список машин/водителей "));
  EXPECT_EQ(w->Grid->rowCount(), 0);
  // The route sheet window answers in place of the modal run.
  w->SheetDialog = [](TRecPath& r) {
    r.setCodeCar(3);
    r.setCost(60);
    r.setSumZ(1000);
    r.setSum(1500);
    r.setCodeGZ(2);
    r.setTrendName(QStringLiteral("Юг"));
    return true;
  };
  w->AddSheet();
  ASSERT_EQ(w->Grid->rowCount(), 1);
  EXPECT_EQ(w->Grid->item(0, 2)->text(), QStringLiteral("Валдай [М]"));
  EXPECT_EQ(w->Grid->item(0, 3)->text(), QStringLiteral("ближняя область"));
  // The cost as a percentage of the first sum: 60 / 1000 = 6.0. Taken from the second sum of 1500
  // it would be 4.0.
  EXPECT_EQ(w->Grid->item(0, 12)->text().trimmed(), QStringLiteral("6.0"));
  // The gain of the second sum over the first: (1500 - 1000) / 1000 = 50.0 percent.
  EXPECT_EQ(w->Grid->item(0, 17)->text().trimmed(), QStringLiteral("50.0"));
  EXPECT_TRUE(w->LabItog[0]->text().endsWith(QStringLiteral("6.0")));
  EXPECT_EQ(w->Core.Rows[0].FCode(), 1);
  // Over the third threshold: red while "цвет" is ticked.
  w->CheckColor->setChecked(true);
  EXPECT_EQ(w->Grid->item(0, 1)->background().color(), QColor(Qt::red));
  // Only the ticked directions.
  w->CLBoxTrend->item(0)->setCheckState(Qt::Checked);
  EXPECT_EQ(w->Grid->rowCount(), 1);
  // Item 1 stands for geozone 2, the one the sheet was given. The filter acts at once, without a
  // Refresh(), and ticking the item again brings the sheet back.
  w->CLBoxGZ->item(1)->setCheckState(Qt::Unchecked);
  EXPECT_EQ(w->Grid->rowCount(), 0);
  w->CLBoxGZ->item(1)->setCheckState(Qt::Checked);
  // An edit that changes nothing stores nothing; a changed cost is stored.
  w->Grid->setCurrentCell(0, 1);
  w->SheetDialog = [](TRecPath&) { return true; };
  const double stamp = w->Core.Rows[0].s_time();
  // The clock moves on a minute so that a needless store would show as a new time; with the clock
  // standing still the comparison below could not reveal it.
  time.clock.advanceMs(60000);
  w->EditSheet();
  // Reads the archive again, so that the check sees what was stored and not just the window's own
  // copy.
  w->Refresh();
  EXPECT_DOUBLE_EQ(w->Core.Rows[0].s_time(), stamp);
  w->SheetDialog = [](TRecPath& r) {
    r.setCost(20);
    return true;
  };
  w->Grid->setCurrentCell(0, 1);
  w->EditSheet();
  w->Refresh();
  EXPECT_DOUBLE_EQ(w->Core.Rows[0].Cost(), 20);
  // Deleted after the question, shown "Удал.", then restored without one.
  w->Grid->setCurrentCell(0, 1);
  // Only one answer is queued because only deleting asks. The second DeleteSheet() acts on a sheet
  // already marked as deleted, restores it and must leave the count of boxes at one.
  boxes.rec.queueAnswer(MsgResult::Yes);
  w->DeleteSheet();
  EXPECT_EQ(w->Grid->item(0, 0)->text(), QStringLiteral("Удал."));
  EXPECT_EQ(boxes.rec.journal.size(), 1);
  w->DeleteSheet();
  EXPECT_EQ(boxes.rec.journal.size(), 1);
  // The restored state must also be in the archive, not merely on the screen.
  w->Refresh();
  ASSERT_EQ(w->Grid->rowCount(), 1);
  EXPECT_EQ(w->Core.Rows[0].Ind(), 1);
  // A copy is a new sheet.
  w->Grid->setCurrentCell(0, 1);
  w->CopySheet();
  EXPECT_EQ(w->Grid->rowCount(), 2);
  // End goes to the last sheet, Home to the first.
  QTest::keyClick(w->Grid, Qt::Key_End);
  EXPECT_EQ(w->Grid->currentRow(), 1);
  QTest::keyClick(w->Grid, Qt::Key_Home);
  EXPECT_EQ(w->Grid->currentRow(), 0);
  // The list to the spreadsheets, titles included, opened after writing.
  {
    // Records the files handed over for opening in place of starting a spreadsheet program.
    office::ScopedJournalLauncher opened;
    w->ButExcel->click();
    w->ButCalc->click();
    ASSERT_EQ(opened.journal.opened.size(), 2);
    EXPECT_TRUE(opened.journal.opened[0].endsWith(QStringLiteral(".xlsx")));
    // The second file, the one from the Calc button, is read back. Row 0 holds the headings and
    // row 1 the first sheet, with the columns in the grid's order.
    const office::SheetData d = office::readWorkbookSheet(opened.journal.opened[1]);
    EXPECT_EQ(d.at(0, 3).text, QStringLiteral("Геозона"));
    EXPECT_EQ(d.at(1, 2).text, QStringLiteral("Валдай [М]"));
  }
  shot(w, QStringLiteral("FormMagPath"));
  delete w;
}

TEST_F(MagPathFile, TheDirectionsTabSavesWholeRatesAndSays90) {
  writeText(fileTable().trend.path, QStringLiteral("Юг;1.5;0;0;\r\n"));
  TFormMagPath* w = openArchive("MenuMagPath");
  ASSERT_NE(w, nullptr);
  TTrendListPage* p = w->PageTrend;
  ASSERT_EQ(p->Grid->rowCount(), 1);
  EXPECT_EQ(p->Grid->item(0, 1)->text(), QStringLiteral("      1.50"));
  p->Add();
  ASSERT_EQ(p->List.size(), 2u);
  // A new direction goes to the top of the list, pushing the existing one to row 1.
  EXPECT_EQ(p->List[0].Name, QStringLiteral("Новое направленние"));
  p->CellEdited(0, 2, QStringLiteral("abc"));  // not a number: kept
  p->CellEdited(0, 3, QStringLiteral("7.4"));
  // The list keeps the fraction as typed; rounding to whole rates happens only on saving.
  EXPECT_NEAR(p->List[0].SCost3, 7.4, 1e-9);
  p->Save();
  ASSERT_FALSE(boxes.rec.journal.isEmpty());
  EXPECT_EQ(boxes.rec.journal.back().text, QString::fromUtf16(FindMessage(90)->text));
  QFile f(fileTable().trend.path);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  // Saved rates are whole: 7.4 becomes 7 and 1.5 becomes 2. The rejected "abc" left the second
  // rate at 0.
  EXPECT_EQ(cp::fromCp1251(f.readAll()), QStringLiteral("Новое направленние;0;0;7;\r\nЮг;2;0;0;\r\n"));
  shot(w, QStringLiteral("FormMagPathTrends"));
  delete w;
}

TEST_F(MagPathFile, TheRouteSheetWindowTakesRatesTariffsAndRoundsAsStored) {
  writeText(fileTable().trend.path, QStringLiteral("Юг;100;200;300;\r\n"));
  // Section [1] is a calculator entry with a caption; [2_1] is the tariff of geozone 2 for car
  // type 1, used further down by the distance mode.
  writeText(fileTable().iniPath.path,
            QStringLiteral("[1]\r\nInfo=Город\r\nCode=2\r\nTaxFix=500\r\nTaxVar=10\r\nPathFix=20\r\n"
                           "[2_1]\r\nTaxFix=0\r\nTaxVar=12.5\r\nPathFix=0\r\n[3]\r\nCode=1\r\nTaxFix=9\r\n"));
  auto calc = CalculatorEntries();
  ASSERT_EQ(calc.size(), 1u);  // a section without a caption is no entry
  EXPECT_EQ(calc[0].second, QStringLiteral("Город"));
  // The three formulas; another code keeps the cost.
  const PathTariff t{0, 500, 10, 20};
  struct Case { int code; double want; };
  // The distance is 50 and the present cost 77. Code 2 charges the fixed part and the distance
  // beyond the first 20: 500 + (50 - 20) x 10 = 800. Code 4 has no formula, so the 77 comes back.
  for (const Case& c : {Case{1, 500}, Case{2, 800}, Case{3, 500}, Case{4, 77}}) {
    PathTariff x = t;
    x.code = c.code;
    EXPECT_DOUBLE_EQ(TariffCost(x, 50, 77), c.want) << c.code;
  }
  TFormNewPath w;
  TRecPath rec;
  rec.setDat(at(15, 0));
  rec.setTrendName(QStringLiteral("Север"));  // not in the list: "(нет)"
  rec.setCodeCarT(1);
  w.SetParam(rec);
  EXPECT_EQ(w.CBoxTrend->currentText(), QStringLiteral("(нет)"));
  w.CBoxTrend->setCurrentIndex(1);
  w.TrendChanged();
  // Car types count from zero, so type 1 takes the second of the three rates 100, 200 and 300.
  EXPECT_EQ(w.EdCost->text(), QStringLiteral("    200.00"));  // the "Бычок" rate
  w.EdPath->setText(QStringLiteral("50"));
  // The entry works on the distance in the field, so that must be filled first: 500 + (50 - 20) x
  // 10 = 800.
  w.CalcEntry(1);
  EXPECT_EQ(w.EdCost->text(), QStringLiteral("    800.00"));
  w.EdCost->setText(QStringLiteral("123.6"));
  w.EdCost2->setText(QStringLiteral("10.555"));
  w.EdSum->setText(QStringLiteral("x"));
  EXPECT_FALSE(w.Save());  // stays open, nothing taken
  // The direction was already switched in the window, yet the record keeps the old one: a single
  // unreadable sum stops the whole transfer.
  EXPECT_EQ(w.Rec.TrendName(), QStringLiteral("Север"));
  w.EdSum->setText(QStringLiteral("1.005"));
  ASSERT_TRUE(w.Save());
  // The cost is rounded to a whole number, 123.6 to 124, and the other two sums to two decimals.
  EXPECT_DOUBLE_EQ(w.Rec.Cost(), 124);
  EXPECT_NEAR(w.Rec.Cost2(), 10.56, 1e-9);
  // As a double, 1.005 lies slightly below its decimal value, so a plain rounding to cents could
  // give 1.00; the expected result is the decimal 1.01.
  EXPECT_NEAR(w.Rec.Sum(), 1.01, 1e-9);
  EXPECT_EQ(w.Rec.TrendName(), QStringLiteral("Юг"));
  // By distance: the geozone's formula over its car type's tariff.
  w.CBoxGZ->setCurrentIndex(2);
  w.CheckByPath->setChecked(true);
  // While the cost follows from the distance, it cannot be typed by hand.
  EXPECT_FALSE(w.EdCost->isEnabled());
  ASSERT_TRUE(w.Save());
  EXPECT_DOUBLE_EQ(w.Rec.Cost(), 625);  // (50 - 0) x 12.5 + 0
  // The settings file has no tariff section for this geozone, so there is nothing to calculate
  // from.
  w.CBoxGZ->setCurrentIndex(4);
  ASSERT_TRUE(w.Save());
  EXPECT_DOUBLE_EQ(w.Rec.Cost(), 625);  // geozone 4 keeps the cost
  shot(&w, QStringLiteral("FormNewPath"));
}

// The list's pop-up menu gives the commands of its buttons; read-only mode
// disables those that change the archive.
TEST_F(MagPathFile, ThePopupMenuRunsTheButtonsCommands) {
  TFormMagPath* w = openArchive("MenuMagPath");
  ASSERT_NE(w, nullptr);
  QStringList texts;
  for (QAction* a : w->PopupMenu->actions())
    if (!a->isSeparator()) texts << a->text();
  EXPECT_EQ(texts, (QStringList{"Довавить запись", "Исправить запись", "Удалить запись", "Копировать запись", "Обновить",
                                "Экспорт в Excel", "Экспорт в OpenOffice.org Calc"}));
  int shown = 0;
  // The counter is raised before the comparison, so the answer is always a refusal: the call is
  // counted and no sheet is added.
  w->SheetDialog = [&shown](TRecPath&) { return ++shown == 0; };
  w->PopupMenu->actions()[0]->trigger();
  EXPECT_EQ(shown, 1);
  delete w;
  // The window is opened anew under the flag, since the first one was built with the commands
  // enabled.
  globals().FlagCD = true;
  w = openArchive("MenuMagPath");
  // The first four commands add, edit, delete and copy, so all of them would write to the archive.
  for (int i = 0; i < 4; ++i) EXPECT_FALSE(w->PopupMenu->actions()[i]->isEnabled()) << i;
  EXPECT_TRUE(w->PopupMenu->actions()[5]->isEnabled());
  delete w;
  globals().FlagCD = false;
}

TEST_F(MagPathFile, TheThresholdsAreKeptPerOperator) {
  // The thresholds and column widths are kept under this operator's code, so it is set before the
  // window opens.
  globals().CurOperCode = 4;
  TFormMagPath* w = openArchive("MenuMagPath");
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->EdProc[0]->text(), QStringLiteral("2.5"));
  EXPECT_EQ(w->EdProc[2]->text(), QStringLiteral("5.0"));
  w->EdProc[3]->setText(QStringLiteral("1,5"));  // a comma reads as the point
  w->EdProc[4]->setText(QStringLiteral("abc"));  // not a number: the default
  w->EdProc[9]->setText(QStringLiteral("12"));
  w->Grid->setColumnWidth(5, 222);  // a column widened by the operator
  // Takes the fields into Core, three to a row: field 3 becomes Proc[1][0] and field 4 Proc[1][1],
  // while field 9 is the separate ProcNR.
  w->ReadThresholds();
  // Narrows the reports to one account so that the reset on closing can be seen; -1 stands for all
  // accounts.
  reports::SetRepAccount(reports::ParamRec(), 4, {});
  EXPECT_DOUBLE_EQ(w->Core.Proc[1][0], 1.5);
  EXPECT_DOUBLE_EQ(w->Core.Proc[1][1], 3.5);
  EXPECT_DOUBLE_EQ(w->Core.ProcNR, 12);
  // The accepted value is written back into the field in the usual form with one decimal.
  EXPECT_EQ(w->EdProc[9]->text(), QStringLiteral("12.0"));
  w->close();
  EXPECT_EQ(reports::ParamRec().h, -1);  // closing gives the reports all accounts again
  delete w;
  // The same operator in a new window: the values must come from the stored settings, as the old
  // window is gone.
  w = openArchive("MenuMagPath");
  EXPECT_EQ(w->EdProc[3]->text(), QStringLiteral("1.5"));
  EXPECT_DOUBLE_EQ(w->Core.ProcNR, 12);
  EXPECT_EQ(w->Grid->columnWidth(5), 222);
  // A column nobody widened keeps its width, or what its heading needs.
  EXPECT_EQ(w->Grid->columnWidth(6), std::max(110, NeededColumnWidth(w->Grid, 6)));
  delete w;
  // Another operator has the defaults.
  globals().CurOperCode = 5;
  w = openArchive("MenuMagPath");
  // The 1.5 stored for operator 4 must not show here.
  EXPECT_EQ(w->EdProc[3]->text(), QStringLiteral("2.5"));
  delete w;
  // The operator code is global, so it is put back for the tests that follow.
  globals().CurOperCode = 0;
}

class MagPathSql : public DocSqlFixture {};

TEST_F(MagPathSql, EachArchiveShowsItsOwnSheets) {
  CommonFolder common;
  TFormMagPath* w = openArchive("MenuMagPath2");
  ASSERT_NE(w, nullptr);
  w->SheetDialog = [](TRecPath& r) {
    r.setCost(5);
    return true;
  };
  w->AddSheet();
  ASSERT_EQ(w->Grid->rowCount(), 1);
  // The code comes from the menu row; the dialog above sets only the cost.
  EXPECT_EQ(w->Core.Rows[0].FCode(), 2);
  delete w;
  w = openArchive("MenuMagPath3");
  ASSERT_NE(w, nullptr);
  // Archive 3 must stay empty although archive 2 has just received a sheet.
  EXPECT_EQ(w->Grid->rowCount(), 0);
  delete w;
  w = openArchive("MenuMagPath2");
  ASSERT_EQ(w->Grid->rowCount(), 1);
  w->Grid->setCurrentCell(0, 1);
  boxes.rec.queueAnswer(MsgResult::Yes);
  w->DeleteSheet();
  // On the database a deleted sheet leaves the list at once and a Refresh() does not bring it
  // back, whereas in file mode it stays, marked as deleted, and can be restored.
  EXPECT_EQ(w->Grid->rowCount(), 0);
  w->Refresh();
  EXPECT_EQ(w->Grid->rowCount(), 0);
  delete w;
}

}  // namespace
}  // namespace lmw::test
