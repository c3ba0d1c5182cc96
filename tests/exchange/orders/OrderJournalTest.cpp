// The order journal's duplicate marks over small journals, and its load's
// order over a journal file whose records were appended out of time order.
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "base/Globals.h"
#include "exchange/orders/OrderJournal.h"
#include "exchange/orders/OrderLogStorage.h"
#include "store/TypedFile.h"

namespace lmw::test {

using namespace lmw::orders;

namespace {

struct JournalRow {
  const char* uid;  // UTF-8
  int32_t kl;
};

OrderJournal journalOfRows(const std::vector<JournalRow>& rows) {
  OrderJournal j(QStringLiteral("99"));
  int32_t ind = 0;
  for (const JournalRow& r : rows) {
    TLogPPC rec;
    rec.setUID(QString::fromUtf8(r.uid));
    rec.setKlCode(r.kl);
    j.Items.push_back(TLogPPCRec::Create01(rec, ind++));
  }
  return j;
}

// A data folder of the file mode in a temporary folder, the settings given
// back after.
struct OrderJournalFolder {
  QTemporaryDir dir;
  Globals saved = globals();
  OrderJournalFolder() {
    Globals& g = globals();
    g.FlagSQL = false;
    g.DirBase = dir.path();
    g.DirCommon = dir.path() + QStringLiteral("/COMMON");
    QDir().mkpath(g.DirCommon);
  }
  ~OrderJournalFolder() { globals() = saved; }
};

std::string marksOf(const OrderJournal& j) {
  std::string s;
  for (const TLogPPCRec& it : j.Items) s += it.FlagDbl ? '1' : '0';
  return s;
}

}  // namespace

// A row is marked when another row has its UID and client, or when its UID
// is "(нет)" (the handheld sent none), wherever the row stands.
TEST(OrderJournalMarks, PairsOfUidAndClientAndRowsWithoutUid) {
  struct Case {
    const char* name;
    std::vector<JournalRow> rows;
    const char* marks;
  };
  const std::vector<Case> cases = {
      {"empty", {}, ""},
      {"one row", {{"A", 1001}}, "0"},
      {"no doubles", {{"A", 1001}, {"B", 1001}, {"C", 1002}}, "000"},
      {"a pair", {{"A", 1001}, {"B", 1001}, {"A", 1001}}, "101"},
      {"one UID, two clients", {{"U", 1001}, {"U", 1002}, {"U", 1001}}, "101"},
      {"three of one UID and client", {{"U", 1001}, {"U", 1001}, {"X", 1}, {"U", 1001}}, "1101"},
      {"two pairs of one UID", {{"U", 1001}, {"U", 1002}, {"U", 1002}, {"U", 1001}}, "1111"},
      {"(нет) first", {{"(нет)", 1001}, {"A", 1001}}, "10"},
      {"(нет) in the middle", {{"A", 1001}, {"(нет)", 1002}, {"B", 1003}}, "010"},
      {"(нет) last", {{"A", 1001}, {"(нет)", 1002}}, "01"},
      {"(нет) alone", {{"(нет)", 1001}}, "1"},
      {"(нет) twice, two clients", {{"(нет)", 1001}, {"B", 1}, {"(нет)", 1002}}, "101"},
      {"(нет) with a space is an id", {{"(нет) ", 1001}, {"X", 1}, {"(нет) ", 1002}}, "000"},
      {"empty UIDs of one client", {{"", 1001}, {"", 1002}, {"", 1001}}, "101"},
      {"case counts", {{"a1", 1001}, {"A1", 1001}}, "00"},
      {"Cyrillic ids", {{"Заказ-Ё", 1001}, {"Заказ-Е", 1001}, {"Заказ-Ё", 1001}}, "101"},
      {"client 0 and negative", {{"N", 0}, {"N", -1}, {"N", 0}}, "101"},
  };
  for (const Case& c : cases) {
    OrderJournal j = journalOfRows(c.rows);
    j.MarkDoubles();
    EXPECT_EQ(marksOf(j), c.marks) << c.name;
  }
}

// Marks are made anew: a mark left on an item is taken off, and the bytes
// past an id's length (what a record kept from an older, longer id) count
// for nothing.
TEST(OrderJournalMarks, MarksAreRemadeAndOnlyTheIdsLengthCounts) {
  OrderJournal j = journalOfRows({{"AB", 1001}, {"AB", 1001}, {"C", 1001}});
  for (TLogPPCRec& it : j.Items) it.FlagDbl = true;
  j.Items[0].Rec.data()[390 + 3] = 'x';
  j.Items[1].Rec.data()[390 + 3] = 'y';
  // A length byte past the field's 50 characters reads as 50 of them.
  for (int k : {0, 1}) {
    TLogPPC& r = j.Items[size_t(k)].Rec;
    r.setUID(QString(50, QLatin1Char('Z')));
    r.data()[390] = uint8_t(k == 0 ? 60 : 51);
  }
  j.MarkDoubles();
  EXPECT_EQ(marksOf(j), "110");
}

// The journal file in time order, records of one time kept in file order,
// those before the five days left out, each with its record number.
TEST(OrderJournalLoad, RecordsInTimeOrderWithTiesInFileOrder) {
  OrderJournalFolder folder;
  ASSERT_TRUE(folder.dir.isValid());
  const QDateTime now(QDate(2024, 3, 15), QTime(10, 0));
  const TDateTime since = OrderJournal::Since(now);
  // (days after Since, document number), in file order.
  const std::vector<std::pair<double, int>> file = {{1.0, 1}, {0.5, 2}, {-0.01, 3}, {1.0, 4}, {0.0, 5},
                                                    {2.0, 6}, {0.5, 7}, {1.0, 8},   {-3, 9}};
  for (const auto& [day, nom] : file) {
    TLogPPC r;
    r.setDT(since + day);
    r.setDocNom(nom);
    r.setUID(QStringLiteral("U%1").arg(nom % 2));
    r.setKlCode(1001);
    orderLogStorage().Append(QStringLiteral("99"), r);
  }
  OrderJournal j(QStringLiteral("99"));
  j.LoadJournal(now);
  std::vector<std::pair<int, int32_t>> got;  // (document, record number)
  for (const TLogPPCRec& it : j.Items) got.emplace_back(it.Rec.DocNom(), it.Ind);
  const std::vector<std::pair<int, int32_t>> want = {{5, 4}, {2, 1}, {7, 6}, {1, 0}, {4, 3}, {8, 7}, {6, 5}};
  EXPECT_EQ(got, want);
  EXPECT_EQ(marksOf(j), "1111111");  // U1 and U0 of one client, each many times
  EXPECT_EQ(j.Row, 6);
  // A journal already in time order, one record appended: the last row.
  OrderJournal k(QStringLiteral("98"));
  TLogPPC r;
  r.setUID(QStringLiteral("solo"));
  r.setKlCode(1002);
  for (int i = 0; i < 3; ++i) {
    r.setDT(since + i);
    r.setDocNom(10 + i);
    k.AddJournalRecord(r, now);
  }
  ASSERT_EQ(k.Items.size(), 3u);
  EXPECT_EQ(k.Items[2].Rec.DocNom(), 12);
  EXPECT_EQ(k.Row, 2);
  EXPECT_EQ(marksOf(k), "111");
}

// A journal file of more than 4 MB (read another way than a small one):
// every record of the days in file order with its record number, the older
// ones left out, marks made over the whole journal, and a second load the same.
TEST(OrderJournalLoad, ALargeFileGivesEveryRecordOfTheDays) {
  OrderJournalFolder folder;
  ASSERT_TRUE(folder.dir.isValid());
  const QDateTime now(QDate(2024, 3, 15), QTime(10, 0));
  const TDateTime since = OrderJournal::Since(now);
  constexpr int kRecords = 8000;  // 4.5 MB
  std::vector<TLogPPC> recs(kRecords);
  for (int i = 0; i < kRecords; ++i) {
    TLogPPC& r = recs[size_t(i)];
    // Every third record a day too old; the rest a few seconds apart.
    r.setDT(i % 3 == 0 ? since - 1 : since + i * 1e-5);
    r.setDocNom(i);
    r.setKlCode(1001 + i % 7);
    // Ids repeat every 1,000 records, clients every 7: i and i + 7,000 are a
    // pair when both are of the days.
    r.setUID(QStringLiteral("ORD-%1").arg(i % 1000));
  }
  {
    TypedFile<TLogPPC> f(OrderLogFile(QStringLiteral("97")));
    f.rewrite();
    f.file().writeMany(0, kRecords, recs.data());
    f.close();
  }
  OrderJournal j(QStringLiteral("97"));
  for (int pass = 0; pass < 2; ++pass) {
    j.LoadJournal(now);
    std::vector<int32_t> want;
    for (int i = 0; i < kRecords; ++i)
      if (i % 3 != 0) want.push_back(i);
    ASSERT_EQ(j.Items.size(), want.size());
    size_t bad = 0;
    for (size_t k = 0; k < want.size(); ++k) {
      const TLogPPCRec& it = j.Items[k];
      const int i = want[k];
      const auto kept = [](int n) { return n >= 0 && n < kRecords && n % 3 != 0; };
      const bool dbl = kept(i + 7000) || kept(i - 7000);
      if (it.Ind != i || it.Rec.DocNom() != i || it.Rec.KlCode() != 1001 + i % 7 ||
          it.Rec.UID() != QStringLiteral("ORD-%1").arg(i % 1000) || it.FlagDbl != dbl)
        ++bad;
    }
    EXPECT_EQ(bad, 0u) << "pass " << pass;
    EXPECT_EQ(j.Row, int(want.size()) - 1);
  }
}

// After each order the journal is what a reload of the file would give,
// whatever another workstation did to the file meanwhile: its appends (one
// of them older than the days, one out of time order), a status it changed
// in place, a clean-up that renumbered the records, and a new day.
// A journal that holds no order of the days has no row to see a clean-up
// by: another workstation's clean-up and as many orders as it took away
// leave the file as long as it was.
TEST(OrderJournalLoad, AnOrderAddedToAnEmptyJournalAfterAnothersCleanUpGivesWhatAReloadWould) {
  OrderJournalFolder folder;
  ASSERT_TRUE(folder.dir.isValid());
  const QString win = QStringLiteral("97");
  const QDateTime now(QDate(2024, 3, 15), QTime(10, 0));
  const TDateTime since = OrderJournal::Since(now);
  int nom = 0;
  auto order = [&](double day, int32_t kl) {
    TLogPPC r;
    r.setDT(since + day);
    r.setDocNom(++nom);
    r.setUID(QStringLiteral("U"));
    r.setKlCode(kl);
    return r;
  };
  for (int i = 0; i < 40; ++i) orderLogStorage().Append(win, order(-70 + i, 1001));  // days -70 .. -31
  OrderJournal j(win);
  j.LoadJournal(now);
  ASSERT_TRUE(j.Items.empty());
  // The other keeps from day -55 (25 records stay), then takes 20 orders.
  ASSERT_TRUE(orderLogStorage().Clear(win, since - 55));
  for (int i = 0; i < 20; ++i) orderLogStorage().Append(win, order(1.0 + 0.01 * i, 2000 + i));
  j.AddJournalRecord(order(2.0, 3000), now);
  ASSERT_EQ(j.Items.size(), 21u);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(j.Items[size_t(i)].Rec.KlCode(), 2000 + i) << i;
  EXPECT_EQ(j.Items.back().Rec.KlCode(), 3000);
  EXPECT_EQ(j.Items.front().Ind, 25);
}

TEST(OrderJournalLoad, AnOrderAddedGivesWhatAReloadWould) {
  OrderJournalFolder folder;
  ASSERT_TRUE(folder.dir.isValid());
  const QString win = QStringLiteral("96");
  QDateTime now(QDate(2024, 3, 15), QTime(10, 0));
  const TDateTime since = OrderJournal::Since(now);
  int nom = 0;
  auto order = [&](double day, const char* uid, int32_t kl) {
    TLogPPC r;
    r.setDT(since + day);
    r.setDocNom(++nom);
    r.setUID(QString::fromUtf8(uid));
    r.setKlCode(kl);
    return r;
  };
  // Months of records before the days, then the days.
  for (int i = 0; i < 40; ++i) orderLogStorage().Append(win, order(-70 + i, "old", 1001));
  for (int i = 0; i < 30; ++i) orderLogStorage().Append(win, order(0.1 * i, i % 4 == 0 ? "A" : "B", 1001 + i % 3));
  OrderJournal j(win);
  j.LoadJournal(now);
  auto rows = [](const OrderJournal& x) {
    std::vector<std::tuple<int32_t, int, int, bool>> out;  // record number, document, status, mark
    for (const TLogPPCRec& it : x.Items) out.emplace_back(it.Ind, it.Rec.DocNom(), it.Rec.Status(), it.FlagDbl);
    return out;
  };
  auto reloaded = [&] {
    OrderJournal k(win);
    k.LoadJournal(now);
    return k;
  };
  auto check = [&](const char* step) {
    const OrderJournal k = reloaded();
    EXPECT_EQ(rows(j), rows(k)) << step;
    EXPECT_EQ(j.Row, k.Row) << step;
    for (size_t i = 0; i < std::min(j.Items.size(), k.Items.size()); ++i)
      if (!(j.Items[i].Rec == k.Items[i].Rec)) {
        ADD_FAILURE() << step << ": record " << i << " differs";
        break;
      }
  };
  j.AddJournalRecord(order(3.0, "A", 1001), now);
  check("an order of a client with doubles");
  EXPECT_TRUE(j.Items.back().FlagDbl);
  // Another workstation appends two, one of them older than the days; then an order.
  orderLogStorage().Append(win, order(3.1, "C", 1007));
  orderLogStorage().Append(win, order(-6, "C", 1007));
  j.AddJournalRecord(order(3.2, "C", 1007), now);
  check("another's appends");
  EXPECT_EQ(j.Items.back().Rec.DocNom(), nom);
  EXPECT_TRUE(j.Items.back().FlagDbl);  // the same id and client as the other's 3.1
  // Another workstation marks an order and clears a block flag in place.
  {
    OrderJournal other(win);
    other.LoadJournal(now);
    other.Row = 5;
    ASSERT_TRUE(other.MarkDoc());
  }
  j.AddJournalRecord(order(3.3, "D", 1008), now);
  check("another's mark");
  EXPECT_EQ(j.Items[5].Rec.Status(), 10);
  // Our own mark, then an order.
  j.Row = 7;
  ASSERT_TRUE(j.MarkDoc());
  j.AddJournalRecord(order(3.4, "D", 1009), now);
  check("our mark");
  EXPECT_EQ(j.Items[7].Rec.Status(), 10);
  // Another workstation's clean-up keeps two months: the records are numbered
  // anew, and its orders after it make the file longer than it was.
  ASSERT_TRUE(orderLogStorage().Clear(win, since - 55));
  for (int i = 0; i < 20; ++i) orderLogStorage().Append(win, order(3.65 + 0.001 * i, "H", 1020));
  j.AddJournalRecord(order(3.7, "A", 1001), now);
  check("another's clean-up");
  EXPECT_LT(j.Items.front().Ind, 40);
  // The next day: the first day's orders fall out.
  now = now.addDays(1);
  j.AddJournalRecord(order(4.0, "G", 1013), now);
  check("a new day");
  EXPECT_GE(j.Items.front().Rec.DT(), OrderJournal::Since(now));
  // Another workstation, its clock behind, appends two out of time order, one
  // of them of the very time of a row held (it goes after that row).
  orderLogStorage().Append(win, order(2.0, "E", 1010));
  orderLogStorage().Append(win, order(2.05, "E", 1010));
  j.AddJournalRecord(order(3.5, "E", 1011), now);
  check("another's orders out of time order");
  EXPECT_TRUE(j.Items[11].FlagDbl);  // the two of one id and client, now side by side
  // The other's order between those of days 2.0 and 2.1.
  const size_t late = size_t(std::find_if(j.Items.begin(), j.Items.end(),
                                          [&](const TLogPPCRec& it) { return it.Rec.DocNom() == nom - 1; }) -
                             j.Items.begin());
  ASSERT_TRUE(late > 0 && late + 1 < j.Items.size());
  EXPECT_NEAR(j.Items[late - 1].Rec.DT() - since, 2.0, 1e-9);
  EXPECT_NEAR(j.Items[late + 1].Rec.DT() - since, 2.1, 1e-9);
  // Another workstation marks the row of the late order; then an order.
  {
    OrderJournal other(win);
    other.LoadJournal(now);
    other.Row = int(late);
    ASSERT_TRUE(other.MarkDoc());
  }
  j.AddJournalRecord(order(3.6, "F", 1012), now);
  check("another's mark of a late order");
  EXPECT_EQ(j.Items[late].Rec.Status(), 10);
}

// A journal grown order by order past the room its load made keeps the
// marks a load of the same file gives.
TEST(OrderJournalLoad, MarksOfAJournalGrownOrderByOrderAreThoseOfALoad) {
  OrderJournalFolder folder;
  ASSERT_TRUE(folder.dir.isValid());
  const QString win = QStringLiteral("95");
  const QDateTime now(QDate(2024, 3, 15), QTime(10, 0));
  OrderJournal j(win);
  j.LoadJournal(now);
  for (int i = 0; i < 300; ++i) {
    TLogPPC r;
    r.setDT(OrderJournal::Since(now) + 0.001 * i);
    r.setDocNom(i);
    r.setUID(i % 50 == 49 ? QStringLiteral("(нет)") : QStringLiteral("U%1").arg(i % 37));
    r.setKlCode(1001 + i % 5);
    j.AddJournalRecord(r, now);
  }
  OrderJournal k(win);
  k.LoadJournal(now);
  ASSERT_EQ(j.Items.size(), 300u);
  EXPECT_EQ(marksOf(j), marksOf(k));
  // By hand: i and i + 185 share an id and client (185 = 5 · 37).
  std::string want;
  for (int i = 0; i < 300; ++i) {
    const auto dbl = [](int n) { return n >= 0 && n < 300 && n % 50 != 49; };
    want += i % 50 == 49 || (dbl(i) && (dbl(i + 185) || dbl(i - 185))) ? '1' : '0';
  }
  EXPECT_EQ(marksOf(j), want);
}

}  // namespace lmw::test
