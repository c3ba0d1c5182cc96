// The quantity-corrections report: the corrections of a period filtered by
// picker, forwarder, reason and section, sorted without losing equal rows,
// as text and grid; on the database one row per picker of the invoice.
#include <QComboBox>
#include <QFile>
#include <QListWidget>
#include <QCheckBox>
#include <QTableWidget>

#include "base/text/CodePage.h"
#include "db/dm/Journals.h"
#include "db/dm/SalesForce.h"
#include "docs/DocsFixture.h"
#include "logistics/RepEditCount.h"
#include "logistics/ui/stats/FormRepEditCount.h"
#include "logistics/ui/LogisticsWindows.h"
#include "reports/framework/RepConditions.h"
#include "shell/WindowRegistry.h"
#include "shell/menu/MainMenu.h"
#include "store/NamedLists.h"
#include "store/TypedFile.h"
#include "support/DocSqlFixture.h"
#include "StepTestUtil.h"

namespace lmw::test {
namespace {

// Builds correction records by hand, stores them in the file or the database, and checks which
// document numbers the report returns and in what order, then how they look as text, grid and
// window. The picker and the car are both codes into the one global name list, which the fixtures
// fill before a test and blank after it. The file tests share six records, four of them inside the
// period; the database test adds picking records, which can multiply or drop rows.
TRecEditCount correction(int32_t n, int day, int picker, int car, int reason, double kol, double cen, int sek = 1,
                         int editDay = 15) {
  TRecEditCount r;
  r.setD(at(day, 9));
  r.setDocNom(n);
  r.setCode1(picker);
  r.setCode2(car);
  r.setTCode(reason);
  r.setName(QStringLiteral("Товар %1").arg(n));
  r.setKol(kol);
  r.setCen(cen);
  r.setCodeSek(sek);
  r.setEditD(at(editDay, 11));
  return r;
}

// Blanks the whole list first, so names left by earlier code cannot turn up in the combo boxes or
// the grid.
void nameStaff() {
  auto& names = namedLists().CarNames;
  for (auto& e : names) e = TGrupName();
  names[0].setNom(1);
  names[0].setName(QStringLiteral("Иванов"));
  names[1].setNom(2);
  names[1].setName(QStringLiteral("Газель [М]"));
}

// Keeps order and duplicates, so one comparison checks the filter, the sorting and that equal
// numbers both survive.
std::vector<int32_t> numbers(const std::vector<TRREditCount>& rows) {
  std::vector<int32_t> n;
  for (const auto& r : rows) n.push_back(r.R.DocNom());
  return n;
}

class RepEditCountFile : public DocsFile {
 protected:
  void SetUp() override {
    DocsFile::SetUp();
    globals().FlagSQL = false;
    // The expected texts depend on these digits: the row's sum is printed as 21.000 with three,
    // the total as 21.00 with two.
    globals().DigitsKol = 3;
    globals().DigCen = 2;
    nameStaff();
    TypedFile<TRecEditCount> f(fileTable().fprotedc);
    // Starts from an empty file, so the records appended below are its whole content.
    f.file().rewrite();
    f.append(correction(30, 12, 1, 2, 3, 2, 10.5, 1, 20));
    f.append(correction(10, 11, 1, 0, 0, 1, 4, 2, 16));
    f.append(correction(20, 14, 0, 2, 7, 3, 1, 1, 14));
    f.append(correction(10, 11, 1, 2, 9, 1, 1, 1, 18));  // a reason without text, the same number
    f.append(correction(40, 1, 1, 2, 3, 5, 5));   // before the period
    f.append(correction(50, 20, 1, 2, 3, 5, 5));  // the end day is excluded
    f.close();
  }
  void TearDown() override {
    // The list is global and outlives the fixture, so the names are removed before the next test.
    for (auto& e : namedLists().CarNames) e = TGrupName();
    DocsFile::TearDown();
  }
  // Half open: document 50, dated the 20th at nine, falls after the end at midnight, while the
  // 11th to the 14th are inside.
  static EditCountFilter period() {
    EditCountFilter f;
    f.from = at(10, 0);
    f.to = at(20, 0);
    return f;
  }
};

TEST_F(RepEditCountFile, TheCorrectionsOfThePeriodAreFilteredAndSortedWithoutLosingRows) {
  // By number, not by date: document 20 is of the 14th and 30 of the 12th, yet 20 comes first.
  EXPECT_EQ(numbers(TRepEditCount::Run(period())), (std::vector<int32_t>{10, 10, 20, 30}));
  // In these cases 1000 means any car or picker and 0 means a record without one. Car 0 therefore
  // finds just the first record of document 10, and picker 0 just document 20.
  const struct {
    const char* what;
    int car, picker, sek;
    std::vector<int> reasons;
    std::vector<int32_t> expected;
  } cases[] = {
      {"брак alone", 1000, 1000, -1, {3}, {30}},
      {"two reasons", 1000, 1000, -1, {0, 7}, {10, 20}},
      {"no forwarder", 0, 1000, -1, {}, {10}},
      {"a forwarder", 2, 1000, -1, {}, {10, 20, 30}},
      {"no picker", 1000, 0, -1, {}, {20}},
      {"a section", 1000, 1000, 2, {}, {10}},
  };
  for (const auto& c : cases) {
    EditCountFilter f = period();
    f.car = c.car;
    f.picker = c.picker;
    f.sek = c.sek;
    f.reasons = c.reasons;
    EXPECT_EQ(numbers(TRepEditCount::Run(f)), c.expected) << c.what;
  }
  EditCountFilter f = period();
  f.byEditD = true;
  // The correction days are 14, 16, 18 and 20, which puts document 20 ahead of both records of
  // document 10.
  EXPECT_EQ(numbers(TRepEditCount::Run(f)), (std::vector<int32_t>{20, 10, 10, 30}));
}

TEST_F(RepEditCountFile, TheTextAndGridShowTheSumAndTheTotalMovesWithTheColumns) {
  EditCountFilter f = period();
  // Reason 3 leaves document 30 alone in the period: 2 pieces at 10.50 make the sum of 21.
  f.reasons = {3};
  const auto rows = TRepEditCount::Run(f);
  const QStringList plain = TRepEditCount::Text(rows, {}, at(15, 10));
  ASSERT_GE(plain.size(), 8);
  // Four heading lines come before the first row, and with a single row the total stands two lines
  // below it.
  const QString line = plain[4];
  EXPECT_TRUE(line.startsWith(QStringLiteral("12.03.24       30 Товар 30"))) << line.toStdString();
  EXPECT_TRUE(line.endsWith(QStringLiteral("21.000 брак"))) << line.toStdString();  // the quantity digits
  const int at0 = plain[6].indexOf(QStringLiteral("Итого"));
  EXPECT_TRUE(plain[6].endsWith(QStringLiteral("21.00")));
  EditCountColumns c;
  c.editD = c.sek = true;
  const QStringList wide = TRepEditCount::Text(rows, c, at(15, 10));
  // The two added columns take 25 characters: 17 for the date and time, six blanks, the section
  // digit and a blank. The total has to move by the same width to stay under its column.
  EXPECT_EQ(wide[6].indexOf(QStringLiteral("Итого")) - at0, 25);
  EXPECT_TRUE(wide[4].contains(QStringLiteral("20.03.24 11:00:00      1 Товар 30")));
  const auto g = TRepEditCount::Grid(rows, c);
  // The heading row and the one correction.
  ASSERT_EQ(g.size(), 2u);
  EXPECT_EQ(g[0], (QStringList{"N", "Дата", "Номер", "Дата исправления", "Секция", "Наименование товара", "Кол-во", "Цена",
                                "Сумма", "Причина"}));
  EXPECT_EQ(g[1], (QStringList{"  1", "12.03.24", "30", "20.03.24 11:00:00", "1", "Товар 30", "2", "10.50",
                                "21.00", "брак"}));
  // A reason outside the list prints no text.
  EXPECT_EQ(TRepEditCount::Grid(TRepEditCount::Run(period()), {})[2].last(), QString());
}

TEST_F(RepEditCountFile, TheMenuWindowRunsTheReportIntoItsPrintFileAndGrid) {
  registerLogisticsWindows(shell::windowRegistry());
  globals().ConfigCode = QStringLiteral("Varnet");
  shell::TMainMenu menu(nullptr, shell::windowRegistry());
  menu.Click(QStringLiteral("MenuRepEditCount"));
  auto* w = dynamic_cast<TFormRepEditCount*>(shell::windowRegistry().current(QStringLiteral("TFormRepEditCount")));
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->ComBoxStep1->count(), 4);  // (все), (нет), the two entries
  // The names are sorted in the box: the entry with code 2 comes before the one with code 1, so
  // index 3 below selects code 1.
  EXPECT_EQ(w->ComBoxStep1->itemText(2), QStringLiteral("Газель [М]"));
  EXPECT_EQ(w->CLBoxReason->count(), 8);
  EXPECT_EQ(w->ComBoxSort->currentText(), QStringLiteral("по номеру документа"));
  TParamRec& p = reports::ParamRec();
  // The window takes its period from this shared record, so it is filled before Work() runs.
  p.db = 10, p.mb = 3, p.gb = 24, p.de = 20, p.me = 3, p.ge = 24;
  w->ComBoxStep1->setCurrentIndex(3);  // Иванов
  w->CBoxCar->setChecked(true);
  w->Work();
  // Document 20 has no picker, so choosing one removes it.
  EXPECT_EQ(numbers(w->Rows), (std::vector<int32_t>{10, 10, 30}));
  EXPECT_EQ(w->StGridData.rows, 4);
  EXPECT_EQ(w->StGridData.cell(3, 0), QStringLiteral("Экспедитор"));
  // The column comes first and the row second; row 3 is document 30, whose car code 2 is shown by
  // name.
  EXPECT_EQ(w->StGridData.cell(3, 3), QStringLiteral("Газель [М]"));
  QFile f(globals().DirTemp + QStringLiteral("/repedcnt-FormRepEditCount.txt"));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_TRUE(cp::fromCp1251(f.readAll()).contains(QStringLiteral("Товар 30")));
  shot(w, QStringLiteral("FormRepEditCount"));
  delete w;
}

class RepEditCountSql : public DocSqlFixture {
 protected:
  void SetUp() override {
    DocSqlFixture::SetUp();
    nameStaff();
  }
  void TearDown() override {
    for (auto& e : namedLists().CarNames) e = TGrupName();
    DocSqlFixture::TearDown();
  }
  // Copies the file record into the database one and adds the goods group, which the file record
  // has no argument for. A failed assertion here ends this helper, not the calling test.
  static void insert(const TRecEditCount& r, int gr) {
    TRecEditCountSQL s;
    s.D = r.D();
    s.DocNom = r.DocNom();
    s.Code1 = r.Code1();
    s.Code2 = r.Code2();
    s.TCode = r.TCode();
    s.Name = r.Name();
    s.Kol = r.Kol();
    s.Cen = r.Cen();
    s.CodeSek = r.CodeSek();
    s.EditD = r.EditD();
    s.Gr = gr;
    ASSERT_TRUE(DataModJournals().InsertFProtEdC(s));
  }
};

TEST_F(RepEditCountSql, WithPickersAnInvoicePickedByTwoGivesARowForEach) {
  insert(correction(5, 12, 0, 2, 3, 2, 10.5), 4);
  // No picking record is inserted for invoice 6, so it disappears as soon as rows are made per
  // picker.
  insert(correction(6, 13, 0, 2, 1, 1, 1), 7);
  ASSERT_TRUE(DataModSalesForce().InsertNabor(5, 1, 1, 1));
  ASSERT_TRUE(DataModSalesForce().InsertNabor(5, 2, 3, 1));
  EditCountFilter f;
  f.from = at(10, 0);
  f.to = at(20, 0);
  EXPECT_EQ(numbers(TRepEditCount::Run(f)), (std::vector<int32_t>{5, 6}));
  f.byPickers = true;
  auto rows = TRepEditCount::Run(f);
  // Both corrections were stored with picker 0; the codes 1 and 3 checked below come from the
  // picking records.
  ASSERT_EQ(numbers(rows), (std::vector<int32_t>{5, 5}));
  std::vector<int32_t> pickers{rows[0].R.Code1(), rows[1].R.Code1()};
  // The two rows have equal numbers, so the test does not rely on which picker comes first.
  std::sort(pickers.begin(), pickers.end());
  EXPECT_EQ(pickers, (std::vector<int32_t>{1, 3}));
  f.picker = 3;
  EXPECT_EQ(TRepEditCount::Run(f).size(), 1u);
  // Lifts the picker filter again, so that the empty result below is due to the group alone.
  // Invoice 6 is of group 7 but has no picker.
  f.picker = 1000;
  f.groups = QStringLiteral("7");
  EXPECT_TRUE(TRepEditCount::Run(f).empty());  // the picked invoice's line is of group 4
}

}  // namespace
}  // namespace lmw::test
