// The Tessor, Filvan and Norvel sales reports: texts equal the reference
// (agents "==", "==2==" and "[…]", branches; every line of Filvan's
// invoices; Norvel's three levels with a supplier); their tables; Filvan
// and Norvel refused on the database; each window from its menu item.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>

#include "base/messages/MessageBox.h"
#include "base/messages/MessageCatalog.h"
#include "common/ui/windows/FormFind.h"
#include "exchange/makers/engine/MakerReport.h"
#include "exchange/makers/engine/ui/FormMakerReport.h"
#include "exchange/makers/familyc/StoreSaleSets.h"
#include "exchange/makers/familyc/TessorSet.h"
#include "exchange/makers/familyc/ui/FamilyCWindowsUi.h"
#include "reports/framework/RepGrid.h"
#include "shell/WindowRegistry.h"
#include "store/upgrade/UpgradeFlatStore.h"
#include "shell/menu/MainMenu.h"
#include "K2SalesEnv.h"

namespace lmw::maker {
namespace store_sales_test {

// Reads the printout back from disk, so a run that filled its table but wrote no file would not
// pass; the text is decoded from cp1251 and cut by k2AfterStamp before it is compared.
QString textOf(const MakerRun& r) { return test::k2AfterStamp(cp::fromCp1251(test::readFile(r.PrintPath()))); }

// One MakerRun serves three runs in a row, and its settings stay between them: a value not set
// again, such as EdDopProc in the last run, is still the one of the run before. The JSON arguments
// of the reference are changed by hand to follow the settings that matter to the text.
TEST(TessorSales, TheTextAndTheTable) {
  test::K2SalesEnv t;
  globals().BaseName = QStringLiteral("Б1");
  MakerRun r = t.run("TFormRepSaleTessor");
  // The blanks around the list belong to the test: the reference gets the same codes without them,
  // and the two texts must still agree.
  r.settings.values[QStringLiteral("CodeF")] = QStringLiteral(" 1005;1012 ");
  r.settings.values[QStringLiteral("EdDopProc")] = QStringLiteral("12.5");
  RunMakerReport(r);
  EXPECT_TRUE(r.PrintPath().endsWith(QStringLiteral("/saleTsr-FormRepSaleTessor.txt")));
  QJsonObject a = test::k2Args("tessor");
  a[QStringLiteral("codef")] = QStringLiteral("1005;1012");
  test::k2SameLines(textOf(r), test::k2Reference(a).text);
  EXPECT_FALSE(textOf(r).contains(QStringLiteral("Филиал")));  // the branch left out
  const reports::RepGrid& g = r.grid;
  // Cells are addressed by column, then row, both from 0, so with 21 columns and 7 rows the last
  // column is 20 and the last row is 6.
  ASSERT_EQ(g.cols, 21);
  ASSERT_EQ(g.rows, 7);
  EXPECT_EQ(g.cell(1, 1), QStringLiteral("Агент Иванов "));  // the blank before "[" kept
  EXPECT_EQ(g.cell(15, 1), QStringLiteral("17"));
  EXPECT_EQ(g.cell(1, 3), QStringLiteral("Код-1002"));  // "==" then the buyer's "==2=="
  EXPECT_EQ(g.cell(1, 4), QStringLiteral("Код-1003"));  // the group's "==2=="
  EXPECT_EQ(g.cell(6, 1), QStringLiteral("4601"));      // cut before "=="
  EXPECT_EQ(g.cell(14, 1), QStringLiteral("Б11001"));
  EXPECT_EQ(g.cell(16, 1), QStringLiteral("01.03.2024"));
  EXPECT_EQ(g.cell(18, 1), QStringLiteral("Напитки"));
  EXPECT_EQ(g.cell(19, 1).trimmed(), QStringLiteral("-11.1"));  // (450 − 500) × 100 / 450
  EXPECT_EQ(g.cell(19, 2), QString());                          // cen 0: no discount
  // The markup of 12.5 percent on a price of 500: 500 × 1.125 = 562.50. The next run, with a
  // markup that is no number, shows the bare 500.00 in the same cell.
  EXPECT_EQ(g.cell(20, 1).trimmed(), QStringLiteral("562.50"));
  // Nobody left out by a list that does not parse; no markup from "x".
  r.settings.values[QStringLiteral("CodeF")] = QStringLiteral("x");
  r.settings.values[QStringLiteral("EdDopProc")] = QStringLiteral("x");
  RunMakerReport(r);
  // One row more than before: the line that 1005;1012 kept out is back, since "x" names no client.
  EXPECT_EQ(r.grid.rows, 8);
  EXPECT_EQ(r.grid.cell(20, 1).trimmed(), QStringLiteral("500.00"));
  // The agent of the buyer's own group (a parent client) or of its top group.
  EXPECT_EQ(r.grid.cell(1, 6), QStringLiteral("Агент Иванов "));
  // From here the list holds 1005 alone and the switch is on. Row 6, which carried the agent in
  // the run before, now has to carry the buyer's own name with K-1 in the next column.
  r.settings.values[QStringLiteral("CBoxFirst")] = QStringLiteral("1");
  r.settings.values[QStringLiteral("CodeF")] = QStringLiteral("1005");
  RunMakerReport(r);
  a[QStringLiteral("codef")] = QStringLiteral("1005");
  a[QStringLiteral("first")] = true;
  test::k2SameLines(textOf(r), test::k2Reference(a).text);
  EXPECT_EQ(r.grid.cell(1, 6), QStringLiteral("ООО Магазин"));
  EXPECT_EQ(r.grid.cell(2, 6), QStringLiteral("K-1"));
  EXPECT_TRUE(IsBranchKl(QStringLiteral("1005;1012"), 1012));
  // 100 is the beginning of 1005 but no entry of the list, so a plain substring search would
  // wrongly answer yes here.
  EXPECT_FALSE(IsBranchKl(QStringLiteral("1005;1012"), 100));
}

TEST(FilvanSales, EveryLineOfThePeriodWithItsDeliveryPoint) {
  test::K2SalesEnv t;
  MakerRun r = t.run("TFormRepSaleFilvan");
  // The run gets no goods groups at all and must still print the lines; the window of this report
  // hides its group list, so its operator has no such choice to make.
  r.settings.groups.clear();
  RunMakerReport(r);
  EXPECT_TRUE(r.PrintPath().endsWith(QStringLiteral("/saleFvn-FormRepSaleFilvan.txt")));
  QJsonObject a = test::k2Args("filvan");
  test::k2SameLines(textOf(r), test::k2Reference(a).text);
  const QString text = textOf(r);
  // The blanks inside these strings are checked too: they hold the alignment of the quantity and
  // sum columns, and a minus sign must not shift it.
  EXPECT_TRUE(text.contains(QStringLiteral("          -3     -300.00")));  // a return line
  EXPECT_TRUE(text.contains(QStringLiteral("        2.50          - ")));  // 2.5 and a zero sum
  const reports::RepGrid& g = r.grid;
  ASSERT_EQ(g.cols, 8);
  EXPECT_EQ(g.cell(3, 1), QStringLiteral("Центр"));
  EXPECT_EQ(g.cell(3, 3), QString());  // no district
  EXPECT_EQ(g.cell(4, 1), QStringLiteral("супермаркет"));
}

// Buyers' fields and goods names are kept once for all the lines that bear
// them: each line still shows its own. Names that share their first 50
// characters (the print's width) and differ after, an empty name, one name
// on two goods codes, Ё and №, long buyer fields, buyers that come back
// after another's invoice, a large negative line.
TEST(FilvanSales, EachLineShowsItsOwnBuyerAndName) {
  // The usual data set is extended rather than replaced, so the store's own lines stay in the
  // report and the added ones can be counted from its end.
  QJsonObject d = QJsonDocument::fromJson(test::readFile(test::k2SalesJson())).object();
  const QString stem = QStringLiteral("Ёлочные игрушки №5 набор стеклянных шаров красных ");  // 50
  // The length has to be exactly 50, the closing blank included. With a shorter stem the names
  // would already differ within the printed width, and a mix-up of names that look alike in print
  // would go unnoticed.
  ASSERT_EQ(stem.size(), 50);
  // The sum expected in the report is kol times czg: 2 × 10 gives 20.00. The other price, cz, is
  // fixed at 1, so a report that took it instead would show 2.00 and fail.
  auto line = [](int nn, const QString& name, double kol, double czg) {
    return QJsonObject{{"nn", nn}, {"s", 1}, {"kol", kol}, {"czg", czg}, {"cz", 1}, {"name", name}};
  };
  QJsonArray invoices = d.value(QStringLiteral("invoices")).toArray();
  // Four goods codes for one buyer: two names that part after the stem, the stem alone, and no
  // name at all. An empty name must come out empty and not repeat the line above.
  invoices.append(QJsonObject{{"n", 31}, {"d", 2}, {"m", 3}, {"g", 24}, {"h", 1}, {"kod", 1007},
                              {"lines", QJsonArray{line(2101, stem + QStringLiteral("большой"), 2, 10),
                                                   line(2102, stem + QStringLiteral("малый"), 3, 10),
                                                   line(2103, stem, 1, 10), line(2104, QString(), 1, 10)}}});
  // Another buyer stands between the two invoices of 1007, and goods code 2105 bears the same name
  // as 2102. The sum is -1e9 × 0.5 = -500000000.00, and the quantity must be written out in full,
  // without an exponent.
  invoices.append(QJsonObject{{"n", 32}, {"d", 3}, {"m", 3}, {"g", 24}, {"h", 1}, {"kod", 1002},
                              {"lines", QJsonArray{line(2105, stem + QStringLiteral("малый"), -1e9, 0.5)}}});
  // Buyer 1007 and goods 2101 come back with quantity 1 instead of 2: names may be shared with the
  // earlier line, quantity and sum may not.
  invoices.append(QJsonObject{{"n", 33}, {"d", 4}, {"m", 3}, {"g", 24}, {"h", 1}, {"kod", 1007},
                              {"lines", QJsonArray{line(2101, stem + QStringLiteral("большой"), 1, 10)}}});
  d[QStringLiteral("invoices")] = invoices;
  QJsonArray cards = d.value(QStringLiteral("client_cards")).toArray();
  // The name of 60 characters and the long address go past what a narrow column holds; the checks
  // at the end want both whole in the table.
  cards.append(QJsonObject{{"kod", 1007},
                           {"name", QString(60, QChar(u'Ж'))},
                           {"adress", QStringLiteral("ул. Ёлочная, д. 1, корпус 2, подъезд 3, этаж 4, офис 567")},
                           {"gr", 101},
                           {"cell", 4},
                           {"prim3", QStringLiteral("дискаунтер у вокзала")}});
  d[QStringLiteral("client_cards")] = cards;
  // Declared before the environment, the folder is destroyed after it, so the JSON file exists for
  // as long as the environment does. The file must be written before the environment is built from
  // it, and the reference is given the same path, or the two sides would work on different data.
  QTemporaryDir dir;
  const QString json = dir.path() + QStringLiteral("/k2edge.json");
  test::writeFile(json, QJsonDocument(d).toJson());
  test::K2SalesEnv t(json);
  MakerRun r = t.run("TFormRepSaleFilvan");
  r.settings.groups.clear();
  RunMakerReport(r);
  test::k2SameLines(textOf(r), test::k2Reference(test::k2Args("filvan"), json).text);
  // The grid in the files' order: the added invoices' six lines last.
  const reports::RepGrid& g = r.grid;
  ASSERT_EQ(g.rows, 1 + 8 + 6);  // the heading, the store's eight lines, the six added
  const QString buyer(60, QChar(u'Ж')), kiosk = QStringLiteral("Киоск   у дороги");
  // The expected rows stand in the order in which the invoices and their lines were added. The
  // kiosk's name must keep its three blanks in a row.
  const struct {
    QString name, buyer, kol, sum;
  } rows[] = {{stem + QStringLiteral("большой"), buyer, QStringLiteral("2"), QStringLiteral("20.00")},
              {stem + QStringLiteral("малый"), buyer, QStringLiteral("3"), QStringLiteral("30.00")},
              {stem, buyer, QStringLiteral("1"), QStringLiteral("10.00")},
              {QString(), buyer, QStringLiteral("1"), QStringLiteral("10.00")},
              {stem + QStringLiteral("малый"), kiosk, QStringLiteral("-1000000000"), QStringLiteral("-500000000.00")},
              {stem + QStringLiteral("большой"), buyer, QStringLiteral("1"), QStringLiteral("10.00")}};
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    // With 15 rows the added lines take rows 9 to 14.
    const int at = g.rows - 6 + i;
    EXPECT_EQ(g.cell(5, at), rows[i].name);
    EXPECT_EQ(g.cell(1, at), rows[i].buyer);
    EXPECT_EQ(g.cell(6, at).trimmed(), rows[i].kol);
    EXPECT_EQ(g.cell(7, at).trimmed(), rows[i].sum);
  }
  EXPECT_EQ(g.cell(2, g.rows - 6), QStringLiteral("ул. Ёлочная, д. 1, корпус 2, подъезд 3, этаж 4, офис 567"));
  EXPECT_EQ(g.cell(3, g.rows - 6), QStringLiteral("Центр"));
  EXPECT_EQ(g.cell(4, g.rows - 6), QStringLiteral("дискаунтер у вокзала"));
  // Two rows from the end is row 13, the fifth added line and the kiosk's single one. Its empty
  // district shows that the value of buyer 1007 from the rows above was not carried over.
  EXPECT_EQ(g.cell(3, g.rows - 2), QString());  // the kiosk has no district
}

TEST(FilvanSales, AKeptCopyOfTheDataIsReadWhenTheOperatorSaysSo) {
  test::K2SalesEnv t;
  Globals& g = globals();
  // Kept aside because DirBase is switched below, and because the report itself has to bring it
  // back.
  const QString work = g.DirBase;
  // The copy: the same store with invoice 18 only.
  QJsonObject d = QJsonDocument::fromJson(test::readFile(test::k2SalesJson())).object();
  QJsonArray only;
  for (const QJsonValue v : d.value(QStringLiteral("invoices")).toArray())
    if (v.toObject().value(QStringLiteral("n")).toInt() == 18) only.append(v);
  d[QStringLiteral("invoices")] = only;
  const QString copy = work + QStringLiteral("-copy");
  const QString json = work + QStringLiteral("-copy.json");
  test::writeFile(json, QJsonDocument(d).toJson());
  // Builds a second store in the copy's folder from the reduced JSON, so the number of rows tells
  // which of the two stores a run has read.
  test::runFixture({test::reportFixture(QStringLiteral("store.py")), copy, json});
  // The order matters: the working folder comes last, so DirBase and the file names derived from
  // it are left pointing there. The other way round the test would start on the copy, and the No
  // answer would prove nothing.
  for (const QString& folder : {copy, work}) {  // both data folders of the current format
    g.DirBase = folder;
    AssignFileNames();
    WriteCurrentFormatVersion();
  }
  g.DirRCopy = copy;
  g.CommonDirCopy = copy + QStringLiteral("/COMMON");
  ScopedRecordingPresenter msgs;
  // The answer is queued ahead because the question is asked and answered inside the run.
  msgs.rec.queueAnswer(MsgResult::Yes);
  MakerRun r = t.run("TFormRepSaleFilvan");
  RunMakerReport(r);
  // An assertion that stops the test, since the next line reads the first journal entry and there
  // may be none.
  ASSERT_EQ(msgs.rec.journal.size(), 1);
  EXPECT_EQ(msgs.rec.journal[0].text, QStringLiteral("Переключиться на копию базы данных ?"));
  EXPECT_EQ(g.DirBase, work);  // back on the working folders
  // The heading and the single line of invoice 18; the working store gives nine rows, the heading
  // and eight lines, as the run after the No answer shows.
  EXPECT_EQ(r.grid.rows, 2);
  EXPECT_EQ(r.grid.cell(1, 1), QStringLiteral("Киоск   у дороги"));
  // No: the working data.
  msgs.rec.queueAnswer(MsgResult::No);
  RunMakerReport(r);
  EXPECT_EQ(r.grid.rows, 9);
  // The copy and its JSON lie beside the working folder, not inside it, so they are removed here
  // by name.
  QDir(copy).removeRecursively();
  QFile::remove(json);
}

TEST(NorvelSales, ThreeLevelsAndTheSupplier) {
  test::K2SalesEnv t;
  MakerRun r = t.run("TFormRepNorvel");
  RunMakerReport(r);
  EXPECT_TRUE(r.PrintPath().endsWith(QStringLiteral("/saleNV-FormRepNorvel.txt")));
  test::k2SameLines(textOf(r), test::k2Reference(test::k2Args("norvel")).text);
  EXPECT_TRUE(textOf(r).contains(QStringLiteral("Менеджер : (нет)")));
  // The supplier 1601 with its line in the text.
  r.settings.values[QStringLiteral("KodPst")] = QStringLiteral("1601");
  r.settings.values[QStringLiteral("CBoxSelKl")] = QStringLiteral("1");
  RunMakerReport(r);
  QJsonObject a = test::k2Args("norvel");
  a[QStringLiteral("pst")] = 1601;
  a[QStringLiteral("selkl")] = true;
  // The name is handed to the reference only. The report knows nothing but the code 1601 and has
  // to find the name for its supplier line by itself.
  a[QStringLiteral("pstname")] = QStringLiteral("Склад-поставщик");
  test::k2SameLines(textOf(r), test::k2Reference(a).text);
  // The box off: the supplier still counts, its line goes.
  r.settings.values[QStringLiteral("CBoxSelKl")] = QStringLiteral("0");
  RunMakerReport(r);
  a.remove(QStringLiteral("selkl"));
  test::k2SameLines(textOf(r), test::k2Reference(a).text);
  // The table is that of the last run, with supplier 1601 still in force and its box off.
  ASSERT_EQ(r.grid.cols, 5);
  EXPECT_EQ(r.grid.cell(1, 3), QStringLiteral("Сахар"));
}

TEST(StoreSales, FilvanAndNorvelAreRefusedWhereTheReportsRunOnTheDatabase) {
  test::K2SalesEnv t;
  globals().FlagSQL = true;
  // Both switches are on for the refusal. Below, RepSQLMode alone is turned off while FlagSQL
  // stays on, and Norvel then runs, so FlagSQL by itself is no reason to refuse.
  globals().RepSQLMode = true;
  for (const char* cls : {"TFormRepSaleFilvan", "TFormRepNorvel"}) {
    MakerRun r = t.run(cls);
    EXPECT_THROW(RunMakerReport(r), std::runtime_error) << cls;
  }
  // Without the switch they read the store's documents (the cards come
  // from the mode's directory).
  globals().RepSQLMode = false;
  MakerRun r = t.run("TFormRepNorvel");
  RunMakerReport(r);
  EXPECT_TRUE(textOf(r).contains(QStringLiteral("Чай новый"))) << textOf(r).toStdString();
  // The globals are shared by the tests of the process, so the database flag must not stay on for
  // those that run later.
  globals().FlagSQL = false;
}

template <class W = TFormMakerReport>
W* openFromMenu(const char* item, const char* cls) {
  registerMakerWindowsC(shell::windowRegistry());
  // Made once, on the first call and after the windows are registered, then kept for the later
  // calls and never deleted.
  static shell::TMainMenu* menu = new shell::TMainMenu(nullptr, shell::windowRegistry());
  EXPECT_EQ(shell::windowRegistry().subsystem(QString::fromLatin1(cls)), 36);
  menu->Click(QString::fromLatin1(item));
  return qobject_cast<W*>(shell::windowRegistry().current(QString::fromLatin1(cls)));
}

// A directory that answers one code.
struct OneCode : TFindCounterparties {
  int32_t code = 1601;
  // Gives no name on purpose: the supplier's name that the window shows after the choice cannot
  // have come from this stub.
  QString NameKl(int32_t) override { return {}; }
  bool TestKlGrup(int32_t, int32_t) override { return true; }
  int32_t ChooseCode(int) override { return code; }
};

// For each report the window is opened from the menu, run by its work button, and judged by the
// file it wrote; then come the controls particular to Filvan and Norvel. The fourth text of each
// item is a phrase its printout must contain.
TEST(StoreSalesWindows, EachMenuItemOpensItsWindowAndRuns) {
  test::K2SalesEnv t;
  globals().FlagSQL = false;
  ScopedRecordingPresenter msgs;
  struct Item {
    const char* item;
    const char* cls;
    const char* caption;
    const char* expect;
  };
  for (const Item& i : {Item{"MenuRepTessor", "TFormRepSaleTessor", "Отчет о продажах (Tessor)", "Агент Иванов"},
                        Item{"MenuRepFilvan", "TFormRepSaleFilvan", "Отчет о продажах (Фильван)", "супермаркет"},
                        Item{"MenuRepNorvel", "TFormRepNorvel", "Отчет о продажах (Норвел)", "Менеджер : Петров"}}) {
    SCOPED_TRACE(i.cls);
    TFormMakerReport* w = openFromMenu(i.item, i.cls);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(w->windowTitle().endsWith(QString::fromUtf8(i.caption)));
    test::k2SalesPeriod();
    // The picture's name is the class name without its first five letters: TFormRepSaleTessor
    // gives RepSaleTessor-conditions before the run and RepSaleTessor after it.
    test::makerShot(w, QString::fromLatin1(i.cls).mid(5) + QStringLiteral("-conditions"));
    w->ButtonWork->click();
    test::makerShot(w, QString::fromLatin1(i.cls).mid(5));
    EXPECT_TRUE(cp::fromCp1251(test::readFile(globals().DirTemp + QLatin1Char('/') + w->PrintFN))
                    .contains(QString::fromUtf8(i.expect)));
    if (QLatin1String(i.cls) == QLatin1String("TFormRepSaleFilvan")) {
      // Asked relative to the window, so the answer tells whether the control itself is hidden,
      // whatever the state of the window on the screen.
      EXPECT_FALSE(w->ButSave->isVisibleTo(w));
      EXPECT_FALSE(w->CLBoxGr->isVisibleTo(w));
    }
    if (QLatin1String(i.cls) == QLatin1String("TFormRepNorvel")) {
      EXPECT_FALSE(w->ButSave->isVisibleTo(w));
      EXPECT_FALSE(w->ButLoad->isVisibleTo(w));
      auto* but = w->findChild<QPushButton*>(QStringLiteral("ButSelKl"));
      ASSERT_NE(but, nullptr);
      // The supplier can be chosen only while the box is checked, so the button starts disabled
      // and is enabled by the check alone.
      EXPECT_FALSE(but->isEnabled());
      w->checks.value(QStringLiteral("CBoxSelKl"))->setChecked(true);
      EXPECT_TRUE(but->isEnabled());
      OneCode dir;
      // The directory is a local object held by pointer, so it is taken back right after the
      // click, before the object goes out of scope.
      SetFindCounterparties(&dir);
      but->click();
      SetFindCounterparties(nullptr);
      EXPECT_EQ(w->edits.value(QStringLiteral("KodPst"))->text(), QStringLiteral("1601"));
      EXPECT_EQ(w->findChild<QLabel*>(QStringLiteral("LabSelKl"))->text(), QStringLiteral("Склад-поставщик"));
      w->ButtonWork->click();
      const QString text = cp::fromCp1251(test::readFile(globals().DirTemp + QLatin1Char('/') + w->PrintFN));
      EXPECT_TRUE(text.contains(QStringLiteral(" только товары поставщика Склад-поставщик/1601/")));
      // Tea is not among this supplier's goods, so its absence shows that the choice filters the
      // lines and does not merely add the supplier to the heading.
      EXPECT_FALSE(text.contains(QStringLiteral("Чай")));
      test::makerShot(w, QStringLiteral("RepNorvel-supplier"));
      // Shown again: no supplier.
      w->hide();
      w->show();
      // Showing the window puts the code back to -1, so a supplier chosen earlier does not
      // silently narrow the next report.
      EXPECT_EQ(w->edits.value(QStringLiteral("KodPst"))->text(), QStringLiteral("-1"));
    }
    delete w;
  }
  // None of the three windows may have raised a message on the way; the recording presenter would
  // have kept it.
  EXPECT_TRUE(msgs.rec.journal.isEmpty());
}

}  // namespace store_sales_test
}  // namespace lmw::maker
