// The sales-line windows opened from their menu items through the window
// registry (no placeholder) in the mode the menu offers them, each run from
// its run button with its cells or files checked.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QPlainTextEdit>
#include <tuple>

#include "exchange/makers/engine/ui/FormMakerReport.h"
#include "exchange/makers/familyb/ui/FamilyBWindowsUi.h"
#include "platform/sys/Clock.h"
#include "shell/WindowRegistry.h"
#include "shell/menu/MainMenu.h"
#include "SaleLinesEnv.h"

namespace lmw::maker {
namespace sale_lines_windows {

// Opens a window the way a user does, by a click on its menu item, and returns the registry's
// current window of that class. The menu is static, so the tests of one process share it, while
// the window belongs to the caller, who deletes it at the end.
TFormMakerReport* openFromMenu(const char* item, const char* cls) {
  registerMakerWindowsB(shell::windowRegistry());
  static shell::TMainMenu* menu = new shell::TMainMenu(nullptr, shell::windowRegistry());
  EXPECT_EQ(shell::windowRegistry().subsystem(QString::fromLatin1(cls)), 35);
  menu->Click(QString::fromLatin1(item));
  // The cast gives null when no window opened or when it is of another type, so callers assert on
  // the result before using it.
  return qobject_cast<TFormMakerReport*>(shell::windowRegistry().current(QString::fromLatin1(cls)));
}

// The manual clock fixes the names of both files, which carry the date 2026-12-14.
TEST(SaleLinesWindows, TheScvkItemWritesBothFiles) {
  test::SaleLinesEnv t;
  globals().FlagSQL = false;
  sys::ScopedManualTime at(test::saleLinesNow());
  TFormMakerReport* w = openFromMenu("MenuRepScvk", "TFormRepSaleScvk");
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(w->isVisible());
  EXPECT_EQ(w->windowTitle(), QStringLiteral("Отчет о продажах (ЩВК)"));
  ASSERT_NE(w->checks.value(QStringLiteral("Delim")), nullptr);
  ASSERT_NE(w->edits.value(QStringLiteral("CodeF")), nullptr);
  EXPECT_TRUE(w->edits.value(QStringLiteral("PartnerName"))->text().isEmpty());
  w->EdExpDir->setText(t.exp());
  w->checks.value(QStringLiteral("Delim"))->setChecked(true);
  // Set once the window is open, so the run uses these dates whatever opening it did to the
  // period.
  test::TravelEnv::setPeriod(5, 12, 26, 15, 12, 26);
  w->ButtonWork->click();
  test::makerShot(w, QStringLiteral("SaleLines-Scvk"));
  // The return of −2 pieces at 10 gives −20,00, and at 0.5 a piece it weighs −1,000. The decimal
  // commas come from the Delim box ticked above.
  EXPECT_TRUE(t.file(QStringLiteral("lm_00_2026-12-14.csv")).contains(QStringLiteral(";-20,00;-2;-1,000;0;склад\r\n")));
  EXPECT_TRUE(QFileInfo::exists(t.exp() + QStringLiteral("/2026-12-14.xml")));
  EXPECT_EQ(w->PCReport->currentWidget(), w->SheetPrint);
  delete w;
}

// Here the period is left as the window offers it: 14 days back from the manual clock, 30 November
// to 14 December. The other tests set their own.
TEST(SaleLinesWindows, TheTxwItemOffersTheFourteenDaysAndWritesItsFile) {
  test::SaleLinesEnv t;
  globals().FlagSQL = false;
  sys::ScopedManualTime at(test::saleLinesNow());
  TFormMakerReport* w = openFromMenu("MenuRepTXW", "TFormRepSaleTXW");
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->windowTitle(), QStringLiteral("Отчет о продажах (Торвинэкс)"));
  const TParamRec& p = CurParamRec();
  // The parameter record keeps two-digit years, hence the 2000 added before comparing.
  EXPECT_EQ(QDate(2000 + p.gb, p.mb, p.db), QDate(2026, 11, 30));
  EXPECT_EQ(QDate(2000 + p.ge, p.me, p.de), QDate(2026, 12, 14));
  w->EdExpDir->setText(t.exp());
  w->edits.value(QStringLiteral("SenderName"))->setText(QStringLiteral("Дистр"));
  w->ButtonWork->click();
  test::makerShot(w, QStringLiteral("SaleLines-TXW"));
  // The stamp in the name runs year, day, month and then time: 2026, 14, 12, 08:05:09.
  const QString x = QString::fromUtf8(test::readFile(t.exp() + QStringLiteral("/000000001_PA_20261412080509.xml")));
  EXPECT_TRUE(x.contains(QStringLiteral("<SenderName>Дистр</SenderName>")));
  // The document's period ends on 13 December, the day before the end date the window offers.
  EXPECT_TRUE(x.contains(QStringLiteral("<PeriodTo>2026-12-13T00:00:00</PeriodTo>")));
  delete w;
}

// The settings are saved before the window opens, because it reads them on show. The period is set
// beforehand as well, to prove that showing this window leaves the dates alone, unlike the
// Торвинэкс one.
TEST(SaleLinesWindows, ThePelmaxItemLoadsItsSettingsOnShowAndWritesTheTable) {
  test::SaleLinesEnv t;
  globals().FlagSQL = false;
  MakerSettings saved;
  saved.values[QStringLiteral("Dir")] = t.exp();
  saved.values[QStringLiteral("InfSys")] = QStringLiteral("Дистр");
  SaveMakerIni(*FindMakerWindowB(QStringLiteral("TFormRepSalePelmax")), saved, {1, 2, 3});
  test::TravelEnv::setPeriod(5, 12, 26, 15, 12, 26);
  TFormMakerReport* w = openFromMenu("MenuRepPelmax", "TFormRepSalePelmax");
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->windowTitle(), QStringLiteral("Отчет о продажах (Пелмакс)"));
  EXPECT_EQ(w->edits.value(QStringLiteral("InfSys"))->text(), QStringLiteral("Дистр"));  // loaded on show
  EXPECT_EQ(CurParamRec().db, 5);  // the dates stay
  w->ButtonWork->click();
  test::makerShot(w, QStringLiteral("SaleLines-Pelmax"));
  // The last part of the table's name is the InfSys value that came from the saved settings, so
  // this also shows that the run used them.
  EXPECT_TRUE(QFileInfo::exists(t.exp() + QStringLiteral("/49.Воронеж.Дистр.dbf")));
  EXPECT_TRUE(w->MemoPrint->toPlainText().contains(QStringLiteral("Имя файла 49.Воронеж.Дистр.dbf")));
  delete w;
}

// Both windows fill a grid of nine columns and differ in how they write the day: with the short
// format set to dd.MM.yy, one shows 07.12.26 and the other 07.12.2026 for the same sale.
TEST(SaleLinesWindows, TheMercuryAndHalbrinItemsShowTheirGrids) {
  test::SaleLinesEnv t;
  globals().FlagSQL = false;
  globals().RepSQLMode = false;
  globals().ShortDateFormat = QStringLiteral("dd.MM.yy");
  for (const auto& [item, cls, day] : {std::tuple{"MenuRepMercury", "TFormRepSaleMercury", "07.12.26"},
                                       std::tuple{"MenuRepHalbrin", "TFormRepSaleHalbrin", "07.12.2026"}}) {
    SCOPED_TRACE(cls);
    TFormMakerReport* w = openFromMenu(item, cls);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->windowTitle().startsWith(QStringLiteral("Отчет о продажах (")));
    test::TravelEnv::setPeriod(5, 12, 26, 15, 12, 26);
    w->ButtonWork->click();
    test::makerShot(w, QStringLiteral("SaleLines-") + QString::fromLatin1(cls));
    ASSERT_EQ(w->StGridData.cols, 9);
    // Column 5 of row 1, the first row below the headings.
    EXPECT_EQ(w->StGridData.cell(5, 1), QString::fromLatin1(day));
    EXPECT_TRUE(w->MemoPrint->toPlainText().contains(QStringLiteral(" Отчет по продажам с 05.12.26 по 15.12.26.")));
    delete w;
  }
}

// The manager list starts with two fixed entries told apart by their data: 1000 stands for all
// managers and 0 for none. The names from the store follow them.
TEST(SaleLinesWindows, TheXvmItemOffersTheManagersAndTheKinds) {
  test::SaleLinesEnv t;
  globals().FlagSQL = false;
  TFormMakerReport* w = openFromMenu("MenuRepXvm", "TFormRepSaleXvm");
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->windowTitle(), QStringLiteral("Отчет о продажах (Тулмен)"));
  QComboBox* mg = w->choices.value(QStringLiteral("Mg"));
  QComboBox* kind = w->choices.value(QStringLiteral("Vid"));
  ASSERT_TRUE(mg && kind);
  EXPECT_EQ(mg->itemText(0), QStringLiteral("(все)"));
  EXPECT_EQ(mg->itemData(0).toInt(), 1000);
  EXPECT_EQ(mg->itemText(1), QStringLiteral("(нет)"));
  EXPECT_EQ(mg->itemData(1).toInt(), 0);
  // findText gives −1 for a missing name, so this checks both that the manager is listed and that
  // he comes after the two fixed entries.
  EXPECT_GE(mg->findText(QStringLiteral("Петров")), 2);
  EXPECT_EQ(kind->itemText(1), QStringLiteral("суммы"));
  // Index 1 is the kind by sums, checked just above; the total line and the five columns below are
  // expected for that choice.
  kind->setCurrentIndex(1);
  test::TravelEnv::setPeriod(5, 12, 26, 15, 12, 26);
  w->ButtonWork->click();
  test::makerShot(w, QStringLiteral("SaleLines-Xvm"));
  EXPECT_TRUE(w->MemoPrint->toPlainText().contains(QStringLiteral("Общий итог :")));
  EXPECT_EQ(w->StGridData.cols, 5);
  delete w;
}

}  // namespace sale_lines_windows
}  // namespace lmw::maker
