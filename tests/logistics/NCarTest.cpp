// The distribution to cars: the documents of the day by kind and flag, a
// car given by a double click in its column and taken away in the others,
// only the forwarder field stored (file and database), and the loading list
// with each car's quantities; the window from its menu item.
#include <QFile>

#include "base/text/CodePage.h"
#include "common/ui/grids/StGGrid.h"
#include "docs/DocsFixture.h"
#include "logistics/NCar.h"
#include "logistics/ui/journal/FormNCar.h"
#include "logistics/ui/LogisticsWindows.h"
#include "shell/WindowRegistry.h"
#include "shell/menu/MainMenu.h"
#include "store/NamedLists.h"
#include "support/DocSqlFixture.h"
#include "StepTestUtil.h"

namespace lmw::test {
namespace {

// The list is global, so every entry is emptied first and leftovers from another test can't add
// columns. The grid has 9 columns for 4 cars, which puts the cars in columns 5 to 8: car number =
// column - 4, so a double click in column 6 gives car 2.
void nameCars() {
  auto& names = namedLists().CarNames;
  for (auto& e : names) e = TGrupName();
  const char* list[] = {"Газель [М]", "Соболь [М]", "Валдай [М]", "Камаз [М]"};
  for (int i = 0; i < 4; ++i) {
    names[size_t(i)].setNom(i + 1);
    names[size_t(i)].setName(QString::fromUtf8(list[i]));
  }
  // Entries 4 and 5 stay empty, and the grid's car count stops at that gap (4, not 5). The loading
  // list doesn't stop there: its heading still has a column for this car.
  names[6].setNom(7);  // after an entry not in use: no column
  names[6].setName(QStringLiteral("Прицеп [М]"));
}

class NCarFile : public DocsFile {
 protected:
  void SetUp() override {
    DocsFile::SetUp();
    // Set after the base set-up, so that the headers are read and written in the files and not in
    // the database.
    globals().FlagSQL = false;
    nameCars();
  }
  void TearDown() override {
    for (auto& e : namedLists().CarNames) e = TGrupName();
    DocsFile::TearDown();
  }
  // Appends a header dated 15.03.24, inside the period that loaded() asks for. The callers use f1
  // for posted, f2 for saved and f4 for an order; car 0 means none given. The note is a marker
  // that shows later whether a save touched it.
  static void doc(int32_t n, bool f1, bool f2, bool f4, uint8_t car, std::vector<Prihod_2> rows) {
    Naklad_1 z;
    z.setN(n);
    z.setKod(1001);
    z.setPl(QStringLiteral("Разовый"));
    z.setD(15);
    z.setM(3);
    z.setG(24);
    z.setF1(f1);
    z.setF2(f2);
    z.setF4(f4);
    z.setKurs(1);
    z.setCar_code(car);
    z.setPrim(QStringLiteral("своё"));
    appendStoredInvoice(z, std::move(rows));
  }
  static Naklad_1 stored(int32_t n) { return storedHeader(n); }
  TNCar loaded() {
    TNCar c;
    c.datb = at(15, 0);
    c.date = at(16, 0);
    c.SetData();
    return c;
  }
};

TEST_F(NCarFile, TheLoadFromTheStoreTellsItsProgressPerHeaderRecord) {
  doc(3, true, true, false, 0, {line(201, QStringLiteral("Сок"), 3, 10)});
  doc(4, false, true, false, 0, {});
  TNCar c;
  c.datb = at(15, 0);
  c.date = at(16, 0);
  // Each call is recorded as (position, total). Positions count from 1, so the last pair equals
  // (records, records). The total is read from the file itself instead of being assumed to be the
  // two documents added here.
  std::vector<std::pair<qint64, qint64>> told;
  c.Progress = [&](qint64 pos, qint64 max) { told.push_back({pos, max}); };
  c.SetData();
  TypedFile<Naklad_1> f(fileTable().nz_a);
  f.open();
  const qint64 records = f.count();
  ASSERT_EQ(told.size(), size_t(records));
  for (size_t i = 0; i < told.size(); ++i) EXPECT_EQ(told[i], (std::pair<qint64, qint64>{qint64(i) + 1, records}));
}

TEST_F(NCarFile, CarsAreGivenByColumnAndOnlyTheForwarderIsStored) {
  doc(3, true, true, false, 0, {line(201, QStringLiteral("Сок"), 3, 10)});
  doc(4, false, true, false, 0, {});   // saved, not posted
  doc(5, false, false, true, 2, {});   // an order
  // F2 is still off, so only the posted document 3 and the order 5 are listed.
  TNCar c = loaded();
  ASSERT_EQ(c.Rows.size(), 2u);
  EXPECT_EQ(TNCar::CarCount(), 4);
  EXPECT_EQ(TNCar::ColCount(), 9);
  EXPECT_EQ(TNCar::Header(8), QStringLiteral("Камаз [М]"));
  // CellText takes the column first and then the row, while DblClick takes the row first.
  EXPECT_EQ(c.CellText(6, 1), QStringLiteral(" X "));  // the order's car 2
  // Adds the saved document 4. SetData replaces the rows (3, not 2 + 3), so it has to run before
  // the cars are given below.
  c.F2 = true;
  c.SetData();
  ASSERT_EQ(c.Rows.size(), 3u);
  // Car 2 by its column, then taken away in the client column.
  c.DblClick(0, 6);
  EXPECT_EQ(c.Rows[0].CarCode, 2);
  EXPECT_TRUE(c.FlagEdit);
  c.DblClick(0, 3);
  EXPECT_EQ(c.Rows[0].CarCode, 0);
  EXPECT_EQ(c.BackColor(1, 0, true), QColor(0xFF, 0xFF, 0x00));
  // An invalid QColor stands for a cell with no colour of its own.
  EXPECT_FALSE(c.BackColor(1, 0, false).isValid());
  // Column 8 gives car 4. Documents 3 and 5 now have a car and 4 has none, hence 2 of 3; the sum
  // for car 4 is 3 * 10 = 30, from document 3 alone.
  c.DblClick(0, 8);
  EXPECT_EQ(c.CountText(), QStringLiteral("Обработано 2 документов из 3"));
  EXPECT_DOUBLE_EQ(c.CarSum(4), 30);
  EXPECT_EQ(c.NumbersOf(4), QStringLiteral("3;"));
  // Another workstation changes the note meanwhile: it stays.
  {
    // The rows in memory still hold the old note. If SaveData wrote its whole header back, it
    // would undo this change.
    TypedFile<Naklad_1> f(fileTable().nz_a);
    f.open();
    Naklad_1 z = f.read(0);
    z.setPrim(QStringLiteral("чужое"));
    f.write(0, z);
  }
  // 0 is the result of a save without failures; it also clears the edit flag.
  EXPECT_EQ(c.SaveData(), 0);
  EXPECT_FALSE(c.FlagEdit);
  EXPECT_EQ(stored(3).car_code(), 4);
  EXPECT_EQ(stored(3).prim(), QStringLiteral("чужое"));
  EXPECT_EQ(stored(5).car_code(), 2);
}

TEST_F(NCarFile, TheLoadingListSumsEachCarsGoods) {
  auto& groups = namedLists().GrupNames;
  groups[0].setNom(1);
  groups[0].setName(QStringLiteral("Соки"));
  Prihod_2 a = line(201, QStringLiteral("Сок"), 3, 10);
  // Ties the line to group number 1, named just above; the water line gets no group.
  a.setS(1);
  Prihod_2 b = a;
  b.setKol(2);
  doc(3, true, true, false, 4, {a});
  doc(4, true, true, false, 4, {b});
  doc(5, true, true, false, 1, {line(202, QStringLiteral("Вода"), 1.5, 10)});
  doc(6, true, true, false, 0, {line(203, QStringLiteral("Хлеб"), 1, 10)});  // no car: not loaded
  TNCar c = loaded();
  ASSERT_EQ(c.Rows.size(), 4u);
  globals().DigitsKol = 3;
  const QString path = c.RunList(at(15, 10));
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QStringList lines = cp::fromCp1251(f.readAll()).split(QStringLiteral("\r\n"));
  ASSERT_GT(lines.size(), 10);
  EXPECT_EQ(lines[2], QStringLiteral("              Загрузочный лист "));
  // Each column after the goods name is 9 wide: a space and the first 8 characters of the car's
  // name.
  EXPECT_EQ(lines[4], QStringLiteral("Наименование товара            ").rightJustified(50) + QStringLiteral("    Всего") +
                          QStringLiteral(" Газель [") + QStringLiteral(" Соболь [") + QStringLiteral(" Валдай [") +
                          QStringLiteral(" Камаз [М") + QStringLiteral(" Прицеп ["))
      << lines[4].toStdString();
  // Documents 3 and 4 both go to car 4: 3 + 2 = 5, shown in the total and in that car's column.
  // Cars 1 to 3 and 7 get a dash.
  const QString juice = QStringLiteral("Сок").leftJustified(50) + QStringLiteral("        5") + QStringLiteral("       - ").repeated(3) +
                        QStringLiteral("        5") + QStringLiteral("       - ");
  // With three quantity digits 1.5 prints as 1.500, while the whole number 5 above prints without
  // decimals.
  const QString water = QStringLiteral("Вода").leftJustified(50) + QStringLiteral("    1.500") + QStringLiteral("    1.500") +
                        QStringLiteral("       - ").repeated(4);
  EXPECT_TRUE(lines.contains(juice)) << lines.join('\n').toStdString();
  EXPECT_TRUE(lines.contains(water)) << lines.join('\n').toStdString();
  EXPECT_TRUE(lines.contains(QStringLiteral(" *** Соки")));
  EXPECT_FALSE(lines.join(QString()).contains(QStringLiteral("Хлеб")));
  // The juice group comes before the goods without a group.
  EXPECT_LT(lines.indexOf(juice), lines.indexOf(water));
  // The group list is global too, and TearDown empties only the car names.
  groups[0] = TGrupName();
}

TEST_F(NCarFile, TheMenuItemOpensTheDistributionOfToday) {
  doc(3, true, true, false, 0, {});
  // The registry must know the windows before the menu item is clicked, or there is nothing for it
  // to open.
  registerLogisticsWindows(shell::windowRegistry());
  shell::TMainMenu menu(nullptr, shell::windowRegistry());
  menu.Click(QStringLiteral("MenuNCar"));
  auto* w = dynamic_cast<TFormNCar*>(shell::windowRegistry().current(QStringLiteral("TFormNCar")));
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->windowTitle(), QStringLiteral("Журнал распределения заказов"));
  ASSERT_EQ(w->Core.Rows.size(), 1u);
  EXPECT_EQ(w->StGNCar->ColCount(), 9);
  shot(w, QStringLiteral("FormNCar"));
  w->Core.SetCar(0, 1);
  // Queued before close(), which asks about the unsaved car and takes this answer.
  boxes.rec.queueAnswer(MsgResult::No);
  w->close();
  EXPECT_TRUE(w->isVisible());  // kept open for the unsaved car
  w->BSaveClick();
  EXPECT_EQ(stored(3).car_code(), 1);
  w->close();
  EXPECT_FALSE(w->isVisible());
  delete w;
}

class NCarSql : public DocSqlFixture {
 protected:
  void SetUp() override {
    DocSqlFixture::SetUp();
    nameCars();
  }
  void TearDown() override {
    for (auto& e : namedLists().CarNames) e = TGrupName();
    DocSqlFixture::TearDown();
  }
};

// The database's header keeps everything but the forwarder as stored.
TEST_F(NCarSql, OnlyTheForwarderColumnIsWritten) {
  Naklad_1 z;
  z.setN(5);
  z.setD(15);
  z.setM(3);
  z.setG(24);
  z.setF1(true);
  z.setF2(true);
  z.setKod(1001);
  z.setPrim(QStringLiteral("своё"));
  // The insert gives a positive result on success; without the row the later checks would have
  // nothing to read.
  ASSERT_GT(dm->InsertNkl(z, 0, 0, 0, 10, true), 0);
  TNCar c;
  c.datb = at(15, 0);
  c.date = at(16, 0);
  c.SetData();
  ASSERT_EQ(c.Rows.size(), 1u);
  // The note and the box count differ from the database only in the row in memory. The save must
  // leave both columns alone: the note stays as inserted and the count stays 0, not 9.
  c.Rows[0].Rec.setPrim(QStringLiteral("чужое"));
  c.Rows[0].Rec.setBox_count(9);
  // Column 7 is car 3, the one value expected to reach the table.
  c.DblClick(0, 7);
  EXPECT_EQ(c.SaveData(), 0);
  EXPECT_EQ(scalar(QStringLiteral("SELECT NZ_CAR_CODE FROM NZ WHERE NZ_N = 5")), QStringLiteral("3"));
  EXPECT_EQ(scalar(QStringLiteral("SELECT NZ_PRIM FROM NZ WHERE NZ_N = 5")), QStringLiteral("своё"));
  EXPECT_EQ(scalar(QStringLiteral("SELECT NZ_BOX_COUNT FROM NZ WHERE NZ_N = 5")), QStringLiteral("0"));
}

}  // namespace
}  // namespace lmw::test
