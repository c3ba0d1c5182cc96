// The processing journal in file mode: which posted invoices it lists (the
// delay, the period's end, the account, forwarder and delivery-date
// switches), the sums with the rate, the problem levels, the storing of
// each step field into its own bytes of the header, the route commands
// under one lock, the cells and the popup's step items; the full journal
// opened from its menu item; two workstations storing two fields of one
// invoice.
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <stdexcept>

#include "docs/DocsFixture.h"
#include "logistics/NStep.h"
#include "StepTestUtil.h"
#include "logistics/ui/journal/FormNStep.h"
#include "logistics/ui/LogisticsWindows.h"
#include "shell/WindowRegistry.h"
#include "shell/menu/MainMenu.h"
#include "store/NamedLists.h"
#include "store/lock/FlatStoreLock.h"
#include "platform/fs/IoError.h"
#include "platform/fs/WriteSteps.h"
#include "support/OtherStation.h"

namespace lmw::test {
namespace {

void nameSteps() {
  auto& names = namedLists().CarNames;
  for (auto& e : names) e = TGrupName();
  const char* list[] = {"Иванов", "Петров", "Газель [М]"};
  for (int i = 0; i < 3; ++i) {
    names[size_t(i)].setNom(i + 1);
    names[size_t(i)].setName(QString::fromUtf8(list[i]));
  }
}

class NStepFile : public DocsFile {
 protected:
  void SetUp() override {
    DocsFile::SetUp();
    globals().FlagSQL = false;
    source.add(1002, QStringLiteral("Покупатель"));
    nameSteps();
  }
  void TearDown() override {
    for (auto& e : namedLists().CarNames) e = TGrupName();
    DocsFile::TearDown();
  }
  // A posted invoice of the 15th written at `written`.
  static void inv(int32_t n, int day, TDateTime written, uint8_t car = 0, int16_t sh = 0, double kurs = 1,
                  std::vector<Prihod_2> rows = {line(201, QStringLiteral("Товар"), 3, 10)}) {
    Naklad_1 z;
    z.setN(n);
    z.setKod(1002);
    z.setD(uint8_t(day));
    z.setM(3);
    z.setG(24);
    z.setF1(true);
    z.setF2(true);
    z.setKurs(kurs);
    z.setH(sh);
    z.setCar_code(car);
    const qint64 pos = appendStoredInvoice(z, std::move(rows));
    // The store stamps the writing time: set it as the case needs.
    TypedFile<Naklad_1> f(fileTable().nz_a);
    f.open();
    Naklad_1 w = f.read(pos);
    w.setS_time(written);
    f.write(pos, w);
  }
  TNStep journal(int fromDay, int toDay) {
    TNStep j;
    j.datb = at(fromDay, 0);
    j.date = at(toDay, 0);
    return j;
  }
  static std::vector<int32_t> numbers(const TNStep& j) {
    std::vector<int32_t> v;
    for (const TRecNCar& r : j.Rows) v.push_back(r.Rec.n());
    return v;
  }
};

TEST_F(NStepFile, ListsPostedInvoicesOfThePeriodWithTheDelayAndSwitches) {
  const TDateTime now = at(15, 10);
  inv(7, 15, at(15, 9, 50));  // ten minutes ago
  inv(6, 15, at(15, 8));
  inv(5, 14, at(14, 12), 3, 2);
  inv(8, 16, at(14, 8));  // the end day is not included
  {
    Naklad_1 z;  // not posted
    z.setN(9);
    z.setD(15);
    z.setM(3);
    z.setG(24);
    z.setF2(true);
    appendStoredInvoice(z, {});
  }
  TNStep j = journal(14, 16);
  j.Load(now);
  EXPECT_EQ(numbers(j), (std::vector<int32_t>{5, 6}));
  j.Delay = false;
  j.Load(now);
  EXPECT_EQ(numbers(j), (std::vector<int32_t>{5, 6, 7}));
  j.SelSh = 2;
  j.Load(now);
  EXPECT_EQ(numbers(j), (std::vector<int32_t>{5}));
  j.SelSh = -1;
  j.SelCarCode = 0;
  j.Load(now);
  EXPECT_EQ(numbers(j), (std::vector<int32_t>{6, 7}));
  j.SelCarCode = 3;
  j.Load(now);
  EXPECT_EQ(numbers(j), (std::vector<int32_t>{5}));
  // By delivery date: none has one in the period.
  j.SelCarCode = 1000;
  j.UseDatR = true;
  j.Load(now);
  EXPECT_TRUE(j.Rows.empty());
  // Only the problem invoices: none is a day late at 10:00.
  j.UseDatR = false;
  j.OnlyAlarm = true;
  j.Load(now);
  EXPECT_TRUE(j.Rows.empty());
  j.Load(at(16, 12));  // 26 hours and more after each writing out
  EXPECT_EQ(numbers(j), (std::vector<int32_t>{5, 6, 7}));
}

TEST_F(NStepFile, SumsCountTheRateUnlessRoublesAndGroupsAreNamed) {
  auto& groups = namedLists().GrupNames;
  groups[0].setName(QStringLiteral("Соки  "));
  groups[1].setName(QStringLiteral("Воды"));
  Prihod_2 a = line(201, QStringLiteral("Сок"), 3, 10);
  a.setS(2);
  a.setKmp2(1.5);
  Prihod_2 b = line(202, QStringLiteral("Вода"), 1, 0.25);
  b.setS(1);
  inv(5, 15, at(15, 8), 0, 0, 2, {a, b});
  TNStep j = journal(15, 16);
  j.Load(at(15, 10));
  ASSERT_EQ(j.Rows.size(), 1u);
  EXPECT_DOUBLE_EQ(j.Rows[0].Sum, 60.5);
  EXPECT_DOUBLE_EQ(j.Rows[0].SumMip2, 4.5);
  EXPECT_EQ(j.Rows[0].StTovGrup, QStringLiteral("Соки / Воды / "));
  EXPECT_EQ(j.CellText(5, 0).trimmed(), QStringLiteral("60.50"));
  globals().UseRub = true;
  j.Load(at(15, 10));
  EXPECT_DOUBLE_EQ(j.Rows[0].Sum, 30.25);
  globals().UseRub = false;
  groups[0] = TGrupName();
  groups[1] = TGrupName();
}

// Rows by date, then number; rows equal in both keep the file's order. A
// header whose lines lie past the lines file stops the load with the
// document named, and the lock is given back.
TEST_F(NStepFile, RowsByDateAndNumberAndABrokenLineBlockIsTold) {
  inv(5, 15, at(15, 8), 0, 0, 1, {line(201, QStringLiteral("Товар"), 1, 10)});
  inv(3, 14, at(14, 8));
  inv(5, 14, at(14, 8));
  inv(4, 15, at(15, 8));
  inv(5, 15, at(15, 8), 0, 0, 1, {line(201, QStringLiteral("Товар"), 2, 10)});
  inv(3, 15, at(15, 8));
  TNStep j = journal(14, 16);
  j.Load(at(16, 10));
  EXPECT_EQ(numbers(j), (std::vector<int32_t>{3, 5, 3, 4, 5, 5}));
  ASSERT_EQ(j.Rows.size(), 6u);
  EXPECT_DOUBLE_EQ(j.Rows[4].Sum, 10);
  EXPECT_DOUBLE_EQ(j.Rows[5].Sum, 20);
  {
    TypedFile<Naklad_1> f(fileTable().nz_a);
    f.open();
    Naklad_1 z = f.read(3);
    z.setEp(z.bp() + 1000);
    f.write(3, z);
  }
  TypedFile<Prihod_2> lines(fileTable().nt_a);
  lines.open();
  const qint64 count = lines.count();
  lines.close();
  Naklad_1 broken;
  {
    TypedFile<Naklad_1> f(fileTable().nz_a);
    f.open();
    broken = f.read(3);
  }
  try {
    j.Load(at(16, 10));
    ADD_FAILURE() << "a header past the lines file was loaded";
  } catch (const fs::IoError& e) {
    EXPECT_EQ(QString::fromUtf8(e.what()).toStdString(),
              QStringLiteral("Документ № 4: его строки (записи %1..%2) лежат за пределами файла строк, в котором %3 записей")
                  .arg(int64_t(broken.bp()) + 1)
                  .arg(broken.ep())
                  .arg(count)
                  .toStdString() +
                  ": " + fileTable().nt_a.path.toStdString());
  }
  EXPECT_EQ(flatStoreLockDepth(), 0);
}

TEST(NStepAlarm, LevelsByTheHandoutAndDeliveryStages) {
  struct Case {
    const char* what;
    TDateTime now, handout, delivery;
    int level;
  };
  const TDateTime issued = at(15, 10);
  const Case cases[] = {
      {"25 whole hours", at(16, 11), 0, 0, 0},
      {"26 whole hours without handout", at(16, 12), 0, 0, 1},
      {"handed out in time, 73 hours without delivery", at(18, 11), at(15, 12), 0, 2},
      {"73 hours with neither", at(18, 11), 0, 0, 2},
      {"delivered in time", at(18, 11), at(15, 12), at(16, 9), 0},
      {"handout before the writing out", at(15, 11), at(15, 9), 0, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Naklad_1 z;
    z.setS_time(issued);
    if (c.handout > 0) {
      z.setSt_2(1);
      z.setTst_2(c.handout);
    }
    if (c.delivery > 0) {
      z.setSt_3(2);
      z.setTst_3(c.delivery);
    }
    EXPECT_EQ(TNStep::TestAlarm(z, c.now), c.level);
  }
}

TEST_F(NStepFile, EachStepFieldIsStoredInItsOwnBytesOnly) {
  inv(4, 15, at(15, 8));
  inv(5, 15, at(15, 8), 1);
  TNStep j = journal(15, 16);
  j.Load(at(15, 10));
  ASSERT_EQ(j.Rows.size(), 2u);
  QFile file(fileTable().nz_a.path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray before = file.readAll();
  file.close();
  // Fields the journal does not own, changed in the row, stay as stored.
  Naklad_1& z = j.Rows[1].Rec;
  z.setPrim(QStringLiteral("чужое"));
  z.setICar1(1);
  z.setCar_code(3);
  EXPECT_TRUE(j.SaveRec(1, QStringLiteral("car_code"), QStringLiteral("ICar1")));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray after = file.readAll();
  file.close();
  ASSERT_EQ(after.size(), before.size());
  std::vector<int> changed;
  for (int i = 0; i < after.size(); ++i)
    if (after[i] != before[i]) changed.push_back(i);
  // The second record: car_code at 75, ICar1's low byte at 338.
  EXPECT_EQ(changed, (std::vector<int>{370 + 75, 370 + 338}));
  EXPECT_EQ(j.Rows[1].Rec.prim(), QString());  // the row holds the invoice as stored

  // Every other field by its name, in any case of letters.
  struct Step {
    const char* name;
    std::function<void(Naklad_1&)> set;
    std::function<bool(const Naklad_1&)> check;
  };
  const Step steps[] = {
      {"st_1", [](Naklad_1& x) { x.setSt_1(2); }, [](const Naklad_1& x) { return x.st_1() == 2; }},
      {"ST_2", [](Naklad_1& x) { x.setSt_2(3); }, [](const Naklad_1& x) { return x.st_2() == 3; }},
      {"st_3", [](Naklad_1& x) { x.setSt_3(1); }, [](const Naklad_1& x) { return x.st_3() == 1; }},
      {"tst_1", [](Naklad_1& x) { x.setTst_1(45000.5); }, [](const Naklad_1& x) { return x.tst_1() == 45000.5; }},
      {"tst_2", [](Naklad_1& x) { x.setTst_2(45001.5); }, [](const Naklad_1& x) { return x.tst_2() == 45001.5; }},
      {"tst_3", [](Naklad_1& x) { x.setTst_3(45002.5); }, [](const Naklad_1& x) { return x.tst_3() == 45002.5; }},
      {"n_day", [](Naklad_1& x) { x.setN_day(1); }, [](const Naklad_1& x) { return x.n_day() == 1; }},
      {"statusr", [](Naklad_1& x) { x.setStatusR(1); }, [](const Naklad_1& x) { return x.StatusR() == 1; }},
      {"DatR", [](Naklad_1& x) { x.setDatR(45003); }, [](const Naklad_1& x) { return x.DatR() == 45003; }},
      {"StatusD", [](Naklad_1& x) { x.setStatusD(1); }, [](const Naklad_1& x) { return x.StatusD() == 1; }},
      {"box_count", [](Naklad_1& x) { x.setBox_count(-3); }, [](const Naklad_1& x) { return x.box_count() == -3; }},
      {"CellCode", [](Naklad_1& x) { x.setCellCode(77); }, [](const Naklad_1& x) { return x.CellCode() == 77; }},
      {"car_nom", [](Naklad_1& x) { x.setCar_nom(4); }, [](const Naklad_1& x) { return x.car_nom() == 4; }},
      {"prim3",
       [](Naklad_1& x) { x.setPrim3(QStringLiteral("12^150.50#")); },
       [](const Naklad_1& x) { return x.prim3() == QStringLiteral("12^150.50#"); }},
      {"ppc_time2", [](Naklad_1& x) { x.setPpc_time2(45004.25); }, [](const Naklad_1& x) { return x.ppc_time2() == 45004.25; }},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.name);
    s.set(j.Rows[0].Rec);
    j.SaveRec(0, QString::fromLatin1(s.name));
    EXPECT_TRUE(s.check(storedHeader(4)));
  }
  // All of them together on the first record; the second kept its own.
  const Naklad_1 first = storedHeader(4);
  for (const Step& s : steps) EXPECT_TRUE(s.check(first)) << s.name;
  EXPECT_EQ(storedHeader(5).car_code(), 3);
  EXPECT_EQ(storedHeader(5).st_1(), 0);
  // An unknown name stores nothing; an invoice gone from the store neither.
  j.Rows[0].Rec.setKod(1001);
  j.SaveRec(0, QStringLiteral("kod"));
  EXPECT_EQ(storedHeader(4).kod(), 1002);
  j.Rows[0].Rec.setN(99);
  EXPECT_FALSE(j.SaveRec(0, QStringLiteral("st_1")));
}

TEST_F(NStepFile, RouteCommandsMarkEveryListedInvoiceAndNothingElse) {
  for (int32_t n = 1; n <= 4; ++n) inv(n, 15, at(15, 8));
  inv(9, 14, at(14, 8));  // not listed
  TNStep j = journal(15, 16);
  j.Load(at(15, 10));
  ASSERT_EQ(j.Rows.size(), 4u);
  j.Rows[2].Rec.setSt_1(2);  // not stored by the route command
  EXPECT_EQ(j.SetRouteAll(true), 0);
  for (int32_t n = 1; n <= 4; ++n) {
    EXPECT_EQ(storedHeader(n).n_day(), 1);
    EXPECT_EQ(storedHeader(n).StatusR(), 1);
  }
  EXPECT_EQ(storedHeader(3).st_1(), 0);
  EXPECT_EQ(storedHeader(9).n_day(), 0);
  EXPECT_EQ(j.CellText(6, 0), QStringLiteral("+ "));
  EXPECT_EQ(j.SetRouteAll(false), 0);
  EXPECT_EQ(storedHeader(2).StatusR(), 0);
  TNStep none = journal(20, 21);
  none.Load(at(15, 10));
  EXPECT_EQ(none.SetRouteAll(true), 0);
}

// Many headers: the command goes over them in blocks, a number asked for
// twice or stored twice marks its first header only, and a write that fails
// half way leaves the headers file as it was.
TEST_F(NStepFile, RouteCommandsOverManyHeadersAndAFailedWrite) {
  constexpr int32_t kLast = 5000;
  inv(1, 15, at(15, 8));
  {
    TypedFile<Naklad_1> hz(fileTable().nz_a);
    hz.open();
    const Naklad_1 model = hz.read(0);
    for (int32_t n = 2; n <= kLast; ++n) {
      Naklad_1 z = model;
      z.setN(n);
      hz.append(z);
    }
    Naklad_1 twin = model;  // a second header of one number, far behind the first
    twin.setN(2100);
    twin.setSt_1(7);
    hz.append(twin);
  }
  TNStep j = journal(15, 16);
  j.Load(at(15, 10));
  ASSERT_GE(j.Rows.size(), size_t(kLast));
  j.Rows.push_back(j.Rows[3]);  // the same invoice listed twice
  const auto headers = [] {
    TypedFile<Naklad_1> f(fileTable().nz_a);
    f.open();
    return f.readMany(0, f.count());
  };
  EXPECT_EQ(j.SetRouteAll(true), 0);
  std::vector<Naklad_1> stored = headers();
  ASSERT_EQ(stored.size(), size_t(kLast) + 1);
  for (int32_t i = 0; i < kLast; ++i) {
    ASSERT_EQ(stored[size_t(i)].n_day(), 1) << i;
    ASSERT_EQ(stored[size_t(i)].StatusR(), 1) << i;
  }
  EXPECT_EQ(stored.back().n_day(), 0);
  EXPECT_EQ(stored.back().st_1(), 7);
  for (const TRecNCar& r : j.Rows) {
    EXPECT_EQ(r.Rec.n_day(), 1);
    EXPECT_EQ(stored[size_t(r.Pos)].n(), r.Rec.n());
  }
  // Marked again: nothing to write.
  static int writes;
  writes = 0;
  fs::setWriteStepHook([] { ++writes; });
  EXPECT_EQ(j.SetRouteAll(true), 0);
  fs::setWriteStepHook(nullptr);
  EXPECT_EQ(writes, 0);
  // The third write of "-" fails: what went out before it is taken back.
  QFile file(fileTable().nz_a.path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray bytes = file.readAll();
  file.close();
  writes = 0;
  fs::setWriteStepHook([] {
    if (++writes == 3) throw std::runtime_error("cut");
  });
  EXPECT_ANY_THROW(j.SetRouteAll(false));
  fs::setWriteStepHook(nullptr);
  EXPECT_GT(writes, 3);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_TRUE(file.readAll() == bytes);
  file.close();
  EXPECT_EQ(j.SetRouteAll(false), 0);
  stored = headers();
  for (int32_t i = 0; i < kLast; ++i) ASSERT_EQ(stored[size_t(i)].n_day(), 0) << i;
}

TEST_F(NStepFile, StepsDoubleClicksAndEditsOfTheFullJournal) {
  inv(5, 15, at(15, 8), 3);
  TNStep j = journal(15, 16);
  const TDateTime now = at(15, 10);
  j.Load(now);
  ASSERT_EQ(j.Rows.size(), 1u);
  // A new car keeps the previous one.
  j.StepCommand(0, 6, 1, now);
  EXPECT_EQ(j.CellText(6, 0), QStringLiteral("Иванов // Газель [М]"));
  EXPECT_EQ(storedHeader(5).ICar1(), 3);
  EXPECT_EQ(storedHeader(5).car_code(), 1);
  // Handout set and cleared with its time.
  j.StepCommand(0, 12, 2, now);
  EXPECT_EQ(storedHeader(5).st_2(), 2);
  EXPECT_DOUBLE_EQ(storedHeader(5).tst_2(), now);
  EXPECT_EQ(j.CellText(11, 0), QStringLiteral("10:00  15.03.24"));
  // The delivery column copies the handout person once.
  EXPECT_FALSE(j.DblClick(0, 13, now + 0.01));
  EXPECT_EQ(storedHeader(5).st_3(), 2);
  const TDateTime t3 = storedHeader(5).tst_3();
  EXPECT_DOUBLE_EQ(t3, now + 0.01);
  EXPECT_FALSE(j.DblClick(0, 13, now + 0.02));
  EXPECT_DOUBLE_EQ(storedHeader(5).tst_3(), t3);
  j.StepCommand(0, 11, 0, now);
  EXPECT_EQ(storedHeader(5).st_2(), 0);
  EXPECT_DOUBLE_EQ(storedHeader(5).tst_2(), 0);
  // The forwarder column's double click toggles the route.
  EXPECT_FALSE(j.DblClick(0, 6, now));
  EXPECT_EQ(storedHeader(5).n_day(), 1);
  EXPECT_FALSE(j.DblClick(0, 6, now));
  EXPECT_EQ(storedHeader(5).n_day(), 0);
  EXPECT_EQ(storedHeader(5).StatusR(), 0);
  EXPECT_TRUE(j.DblClick(0, 4, now));  // shows the invoice
  // Edits: a day that does not exist keeps the delivery date.
  j.InGrid(0, 2, QStringLiteral("20.03.24"));
  j.InGrid(0, 2, QStringLiteral("31.02.24"));
  EXPECT_DOUBLE_EQ(storedHeader(5).DatR(), at(20, 0));
  j.InGrid(0, 15, QStringLiteral("7"));
  j.InGrid(0, 16, QStringLiteral("3"));
  j.InGrid(0, 17, QStringLiteral("12"));
  j.InGrid(0, 17, QStringLiteral("двенадцать"));
  j.InGrid(0, 4, QStringLiteral("новый"));
  const Naklad_1 z = storedHeader(5);
  EXPECT_EQ(z.box_count(), 7);
  EXPECT_EQ(z.car_nom(), 3);
  EXPECT_EQ(z.CellCode(), 12);
  EXPECT_EQ(j.CellText(17, 0), QStringLiteral("   12"));
  // A route whose delivery date is today is lime; tomorrow is not.
  j.DblClick(0, 6, now);
  EXPECT_EQ(j.BackColor(2, 0, at(20, 9)), QColor(0x00, 0xFF, 0x00));
  EXPECT_FALSE(j.BackColor(2, 0, at(19, 9)).isValid());
  // Search in the client column from the first row down.
  EXPECT_EQ(j.Find(4, QStringLiteral("покуп"), -1, true, false), 0);
  EXPECT_EQ(j.Find(4, QStringLiteral("покуп"), -1, true, true), -1);
  EXPECT_EQ(j.Find(7, QStringLiteral("10"), -1, true, false), -1);
}

TEST(NStepItems, CarsInTheForwarderColumnPersonsInTheStageColumns) {
  TNStep j;
  const QString car = QStringLiteral("Газель [М]"), person = QStringLiteral("Иванов");
  EXPECT_TRUE(j.StepItemVisible(6, car, 3));
  EXPECT_FALSE(j.StepItemVisible(6, person, 1));
  EXPECT_TRUE(j.StepItemVisible(6, QStringLiteral("(нет)"), 0));
  EXPECT_TRUE(j.StepItemVisible(9, person, 1));
  EXPECT_TRUE(j.StepItemVisible(13, person, 1));
  EXPECT_FALSE(j.StepItemVisible(13, car, 3));
  EXPECT_FALSE(j.StepItemVisible(4, QStringLiteral("(нет)"), 0));
  // Picking is chosen in the pickers' dialog of the database.
  j.SqlMode = true;
  EXPECT_FALSE(j.StepItemVisible(9, person, 1));
  EXPECT_FALSE(j.StepItemVisible(10, QStringLiteral("(нет)"), 0));
  EXPECT_TRUE(j.StepItemVisible(12, person, 1));
  EXPECT_EQ(TNStep::NameOf(0), QString());
  EXPECT_EQ(TNStep::NameOf(201), QString());
}

TEST_F(NStepFile, TheMenuItemOpensTheJournalOfYesterdayAndToday) {
  inv(5, 14, at(14, 8), 3);
  inv(6, 15, at(15, 8));
  registerLogisticsWindows(shell::windowRegistry());
  shell::TMainMenu menu(nullptr, shell::windowRegistry());
  menu.Click(QStringLiteral("MenuNStep"));
  auto* w = dynamic_cast<TFormNStep*>(shell::windowRegistry().current(QStringLiteral("TFormNStep")));
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->windowTitle(), QStringLiteral("Журнал обработки расходных накладных"));
  EXPECT_EQ(w->DTPBegin->date(), QDate(2024, 3, 14));
  EXPECT_EQ(w->DTPEnd->date(), QDate(2024, 3, 16));
  w->ButRefClick();
  ASSERT_EQ(w->Core.Rows.size(), 2u);
  EXPECT_EQ(w->StGNCar->ColCount(), 20);
  EXPECT_EQ(w->StGNCar->Cells(6, 1), QStringLiteral("Газель [М]"));
  shot(w, QStringLiteral("FormNStep"));
  // The forwarder filter offers the cars only.
  w->ComBoxCar->setCurrentIndex(2);
  w->RefreshMag();
  ASSERT_EQ(w->Core.Rows.size(), 1u);
  EXPECT_EQ(w->Core.Rows[0].Rec.n(), 5);
  // "Маршрутный лист +" asks first.
  boxes.rec.queueAnswer(MsgResult::Yes);
  w->MenuPlusAllClick();
  EXPECT_EQ(storedHeader(5).n_day(), 1);
  EXPECT_EQ(storedHeader(6).n_day(), 0);
  w->close();
  delete w;
}

// Two workstations store two fields of one invoice from rows read before
// either wrote: both are kept.
TEST_F(NStepFile, TwoWorkstationsStoreTwoFieldsOfOneInvoice) {
  inv(5, 15, at(15, 8));
  globals().FlagNetWork = true;
  FlatStoreFileLock lock;
  setFlatStoreLockBackend(&lock);
  TNStep j = journal(15, 16);
  j.Load(at(15, 10));
  ASSERT_EQ(j.Rows.size(), 1u);
  OtherStation other("LMW_NSTEP_FOLDER", folder.base());
  other.start("DISABLED_NStepOtherStation");
  ASSERT_TRUE(other.waitFor("stored")) << other.output();
  ASSERT_TRUE(other.process().waitForFinished(30000));
  EXPECT_EQ(other.process().exitCode(), 0) << other.output();
  j.StepCommand(0, 6, 3, at(15, 10));
  const Naklad_1 z = storedHeader(5);
  EXPECT_EQ(z.car_code(), 3);
  EXPECT_EQ(z.st_2(), 2);
  EXPECT_DOUBLE_EQ(z.tst_2(), at(15, 9));
  setFlatStoreLockBackend(nullptr);
}

TEST(DISABLED_NStepOtherStation, StoresTheHandout) {
  OtherStationSide side("LMW_NSTEP_FOLDER", 10, false);
  ASSERT_TRUE(side.ok());
  TNStep j;
  j.datb = at(15, 0);
  j.date = at(16, 0);
  j.Load(at(15, 10));
  ASSERT_EQ(j.Rows.size(), 1u);
  j.StepCommand(0, 11, 2, at(15, 9));
  side.done("stored");
}

}  // namespace
}  // namespace lmw::test
