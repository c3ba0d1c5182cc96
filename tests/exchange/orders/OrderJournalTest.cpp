// The order journal's duplicate marks over small journals, its load's order
// over a journal file whose records were appended out of time order, and its
// clean-up against orders and marks of other workstations.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstring>
#include <string>
#include <tuple>
#include <vector>

#include "base/Globals.h"
#include "exchange/orders/OrderJournal.h"
#include "exchange/orders/OrderLogStorage.h"
#include "platform/fs/MappedFile.h"
#include "platform/fs/SharedAppend.h"
#include "store/TypedFile.h"
#include "support/SharedState.h"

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

// Each row's record number, document, status and mark.
std::vector<std::tuple<int32_t, int, int, bool>> rowsOf(const OrderJournal& x) {
  std::vector<std::tuple<int32_t, int, int, bool>> out;
  for (const TLogPPCRec& it : x.Items) out.emplace_back(it.Ind, it.Rec.DocNom(), it.Rec.Status(), it.FlagDbl);
  return out;
}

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
  auto reloaded = [&] {
    OrderJournal k(win);
    k.LoadJournal(now);
    return k;
  };
  auto check = [&](const char* step) {
    const OrderJournal k = reloaded();
    EXPECT_EQ(rowsOf(j), rowsOf(k)) << step;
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

namespace {

// The shared calls' step hook set for a scope.
struct JournalStepHook {
  explicit JournalStepHook(std::function<void(fs::SharedStep, const QString&)> fn) {
    fs::setSharedStepHook(std::move(fn));
  }
  ~JournalStepHook() { fs::setSharedStepHook({}); }
};

// An order of the journal's days (or before them, day < 0).
TLogPPC journalOrder(TDateTime since, double day, int32_t nom) {
  TLogPPC r;
  r.setDT(since + day);
  r.setDocNom(nom);
  r.setUID(QStringLiteral("U%1").arg(nom));
  r.setKlCode(1001);
  return r;
}

std::vector<int32_t> docNomsOf(const QString& path) {
  std::vector<int32_t> out;
  if (!QFile::exists(path)) return out;
  TypedFile<TLogPPC> f(path);
  f.open();
  for (const TLogPPC& r : f.readMany(0, f.count())) out.push_back(r.DocNom());
  f.close();
  return out;
}

// A journal of 40 orders a day apart before the days (numbers 1..40, days
// -60..-21), then 10 of the days (41..50), in a folder of its own.
struct FilledJournal {
  OrderJournalFolder folder;
  QString win;
  QDateTime now{QDate(2024, 3, 15), QTime(10, 0)};
  TDateTime since = OrderJournal::Since(now);
  QString path;
  explicit FilledJournal(const char* w) : win(QString::fromLatin1(w)), path(OrderLogFile(win)) {
    for (int i = 0; i < 40; ++i) orderLogStorage().Append(win, journalOrder(since, -60 + i, 1 + i));
    for (int i = 0; i < 10; ++i) orderLogStorage().Append(win, journalOrder(since, 0.1 * i, 41 + i));
  }
};

// The numbers a clean-up from day -30 keeps: 31..50.
std::vector<int32_t> keptFromDay30() {
  std::vector<int32_t> v;
  for (int n = 31; n <= 50; ++n) v.push_back(n);
  return v;
}

}  // namespace

// From the copy of the kept records to the rename, no other workstation can
// take the journal's lock (so no order goes into the file being replaced).
TEST(OrderJournalCleanUp, HoldsTheJournalsLockFromTheCopyToTheRename) {
  FilledJournal fj("91");
  ASSERT_TRUE(fj.folder.dir.isValid());
  int tries = 0, refused = 0, errs = 0;
  JournalStepHook hook([&](fs::SharedStep step, const QString& p) {
    if (step != fs::SharedStep::Replacing || p != fj.path) return;
    ++tries;
    const int fd = ::open(QFile::encodeName(p).constData(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    struct flock fl {};
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    if (::fcntl(fd, F_OFD_SETLK, &fl) != 0) {
      ++refused;
      if (errno != EAGAIN && errno != EACCES) ++errs;
    }
    ::close(fd);
  });
  ASSERT_TRUE(orderLogStorage().Clear(fj.win, OrderJournal::ClearCut(fj.now)));
  EXPECT_EQ(tries, 1);
  EXPECT_EQ(refused, 1);
  EXPECT_EQ(errs, 0);
}

// An order whose append opened the journal before another workstation's
// clean-up and took its lock after it goes into the new journal, not into
// the file the clean-up put aside.
TEST(OrderJournalCleanUp, AnOrderOpenedBeforeACleanUpAndWrittenAfterItIsInTheNewJournal) {
  FilledJournal fj("90");
  ASSERT_TRUE(fj.folder.dir.isValid());
  bool cleaned = false;
  {
    JournalStepHook hook([&](fs::SharedStep step, const QString& p) {
      if (step != fs::SharedStep::Opened || p != fj.path || cleaned) return;
      cleaned = true;
      ASSERT_TRUE(orderLogStorage().Clear(fj.win, fj.since - 30));
    });
    orderLogStorage().Append(fj.win, journalOrder(fj.since, 1.0, 99));
  }
  ASSERT_TRUE(cleaned);
  std::vector<int32_t> want = keptFromDay30();
  want.push_back(99);
  EXPECT_EQ(docNomsOf(fj.path), want);
  EXPECT_EQ(docNomsOf(OrderLogFile(fj.win, ".old")).size(), 50u);
  OrderJournal j(fj.win);
  j.LoadJournal(fj.now);
  ASSERT_EQ(j.Items.size(), 11u);
  EXPECT_EQ(j.Items.back().Rec.DocNom(), 99);
}

// Another process appends orders while this one cleans the journal again and
// again: every order is in the journal once.
TEST(OrderJournalCleanUp, OrdersAppendedByAnotherProcessDuringCleanUpsAreAllKept) {
  FilledJournal fj("89");
  ASSERT_TRUE(fj.folder.dir.isValid());
  constexpr int kCleanUps = 30, kMostOrders = 3000;
  int toChild[2], fromChild[2];  // "stop"; "started", then the number of orders appended
  ASSERT_EQ(::pipe(toChild), 0);
  ASSERT_EQ(::pipe(fromChild), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::close(toChild[1]);
    ::close(fromChild[0]);
    ::fcntl(toChild[0], F_SETFL, O_NONBLOCK);
    int32_t n = 0;
    char c;
    bool told = false;
    try {
      // Until told to stop: the clean-ups all fall among the appends. The
      // parent starts them once the first order is in: on a file system in
      // memory its thirty clean-ups can be over before the child's first
      // append has opened the journal.
      for (; n < kMostOrders && (!told || ::read(toChild[0], &c, 1) < 0); ++n) {
        orderLogStorage().Append(fj.win, journalOrder(fj.since, 1.0 + 1e-5 * n, 1000 + n));
        if (!told) told = ::write(fromChild[1], "s", 1) == 1;
      }
    } catch (...) {
      n = -1;
    }
    if (!told) (void)!::write(fromChild[1], "s", 1);
    // The count goes back once the parent has said stop, so that its word
    // never meets a closed pipe.
    ::fcntl(toChild[0], F_SETFL, 0);
    if (n == kMostOrders) (void)!::read(toChild[0], &c, 1);
    (void)!::write(fromChild[1], &n, sizeof n);
    _exit(0);
  }
  ::close(toChild[0]);
  ::close(fromChild[1]);
  char c;
  ASSERT_EQ(::read(fromChild[0], &c, 1), 1);
  for (int i = 0; i < kCleanUps; ++i) ASSERT_TRUE(orderLogStorage().Clear(fj.win, fj.since - 30));
  ASSERT_EQ(::write(toChild[1], "x", 1), 1);
  int32_t appended = 0;
  ASSERT_EQ(::read(fromChild[0], &appended, sizeof appended), ssize_t(sizeof appended));
  ::close(toChild[1]);
  ::close(fromChild[0]);
  int st = 0;
  ASSERT_EQ(::waitpid(child, &st, 0), child);
  ASSERT_GT(appended, 0);
  std::vector<int32_t> want = keptFromDay30();
  for (int i = 0; i < appended; ++i) want.push_back(1000 + i);
  std::vector<int32_t> got = docNomsOf(fj.path);
  EXPECT_EQ(got.size(), want.size()) << appended << " orders appended";
  std::sort(got.begin(), got.end());
  EXPECT_EQ(got, want);
}

// A mark made on a journal loaded before another workstation's clean-up
// (its record numbers are the old ones) is stored on that order where the
// clean-up put it, and on no other record; an order the clean-up took away
// leaves the file as it is.
TEST(OrderJournalCleanUp, AMarkAfterAnothersCleanUpIsStoredOnItsOrder) {
  struct Case {
    const char* name;
    double cutDay;  // the clean-up keeps what is at or after fj.since + cutDay
    bool kept;
  };
  const Case cases[] = {{"the order kept", -30, true}, {"the order cleaned away", 0.35, false}};
  for (const Case& c : cases) {
    FilledJournal fj("88");
    ASSERT_TRUE(fj.folder.dir.isValid());
    OrderJournal j(fj.win);
    j.LoadJournal(fj.now);
    ASSERT_EQ(j.Items.size(), 10u);
    ASSERT_TRUE(orderLogStorage().Clear(fj.win, fj.since + c.cutDay));
    const std::vector<int32_t> before = docNomsOf(fj.path);
    j.Row = 3;  // order 44, record 43 at the load (13 or none after the clean-up)
    ASSERT_EQ(j.Items[3].Rec.DocNom(), 44);
    ASSERT_TRUE(j.MarkDoc());
    TypedFile<TLogPPC> f(fj.path);
    f.open();
    const std::vector<TLogPPC> recs = f.readMany(0, f.count());
    f.close();
    std::vector<int32_t> nomsAfter;
    for (const TLogPPC& r : recs) {
      nomsAfter.push_back(r.DocNom());
      EXPECT_EQ(r.Status(), r.DocNom() == 44 ? 10 : 0) << c.name << ": order " << r.DocNom();
    }
    EXPECT_EQ(nomsAfter, before) << c.name;
    EXPECT_EQ(std::find(before.begin(), before.end(), 44) != before.end(), c.kept) << c.name;
  }
}

namespace {
// fn run in a child process (another workstation on the same folder); true
// when it ran through.
template <class Fn>
bool inAnotherProcess(Fn fn) {
  const pid_t child = ::fork();
  if (child < 0) return false;
  if (child == 0) {
    int code = 1;
    try {
      code = fn() ? 0 : 1;
    } catch (...) {
    }
    _exit(code);
  }
  int st = 0;
  return ::waitpid(child, &st, 0) == child && WIFEXITED(st) && WEXITSTATUS(st) == 0;
}

// The status of record `at` written in place through a handle of its own,
// as another workstation's mark writes it.
bool writeStatusInPlace(const QString& path, qint64 at, int32_t status) {
  const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CLOEXEC);
  if (fd < 0) return false;
  unsigned char b[4];
  std::memcpy(b, &status, 4);  // stored little-endian, as on every machine we run on
  const bool ok = ::pwrite(fd, b, 4, at * TLogPPC::kSize + 441) == 4;
  ::close(fd);
  return ok;
}
}  // namespace

// Another process marks orders the journal holds in place and appends its
// own orders between our load and our order, a few or enough to pass the
// room of the mapping the load made; it then marks again without appending.
// After each of our orders the journal is what a reload gives, the file
// looked at mapped or read.
TEST(OrderJournalLoad, WhatAnotherProcessMarkedOrAppendedIsInTheNextOrdersJournal) {
  const struct {
    const char* name;
    int theirs;  // orders the other appends, every fifth before the days
    bool read;   // mappings refused
  } cases[] = {{"a few orders", 3, false},
               {"orders past the mapping's room", 2500, false},
               {"a few orders, read", 3, true},
               {"many orders, read", 2500, true}};
  test::ScopedRefusedMappings refused(false);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    refused.set(c.read);
    OrderJournalFolder folder;
    ASSERT_TRUE(folder.dir.isValid());
    const QString win = QStringLiteral("94");
    const QString path = OrderLogFile(win);
    const QDateTime now(QDate(2024, 3, 15), QTime(10, 0));
    const TDateTime since = OrderJournal::Since(now);
    for (int i = 0; i < 40; ++i) orderLogStorage().Append(win, journalOrder(since, -70 + i, 1 + i));
    for (int i = 0; i < 30; ++i) orderLogStorage().Append(win, journalOrder(since, 0.1 * i, 41 + i));
    OrderJournal j(win);
    j.LoadJournal(now);
    j.AddJournalRecord(journalOrder(since, 3.0, 71), now);
    ASSERT_EQ(j.Items.size(), 31u);
    // Records 40 (the first held), 55 and 70 (the last, ours): marked.
    ASSERT_TRUE(inAnotherProcess([&] {
      QByteArray recs;
      for (int i = 0; i < c.theirs; ++i) {
        const TLogPPC r = journalOrder(since, i % 5 == 0 ? -3.0 : 3.1 + 1e-5 * i, 1000 + i);
        recs.append(reinterpret_cast<const char*>(r.data()), TLogPPC::kSize);
      }
      fs::appendShared(path, recs, TLogPPC::kSize);
      // Their own last order marked too: a record past what we last looked at.
      return writeStatusInPlace(path, 40, 10) && writeStatusInPlace(path, 55, 11) &&
             writeStatusInPlace(path, 70, 1) && writeStatusInPlace(path, 71 + c.theirs - 1, 2);
    }));
    auto check = [&](const char* step) {
      OrderJournal k(win);
      k.LoadJournal(now);
      EXPECT_EQ(rowsOf(j), rowsOf(k)) << step;
      EXPECT_EQ(j.Row, k.Row) << step;
    };
    j.AddJournalRecord(journalOrder(since, 3.9, 5000), now);
    check("their orders and marks");
    const int inDays = c.theirs - (c.theirs + 4) / 5;
    ASSERT_EQ(j.Items.size(), size_t(31 + inDays + 1));
    EXPECT_EQ(j.Items[0].Rec.Status(), 10);
    EXPECT_EQ(j.Items[15].Rec.Status(), 11);
    EXPECT_EQ(j.Items[30].Rec.Status(), 1);
    EXPECT_EQ(j.Items[30 + size_t(inDays)].Rec.Status(), 2);  // their last order
    EXPECT_EQ(j.Items.back().Rec.DocNom(), 5000);
    // Marks taken back and another made, the file no longer than it was.
    ASSERT_TRUE(inAnotherProcess([&] {
      return writeStatusInPlace(path, 40, 0) && writeStatusInPlace(path, 55, 1) && writeStatusInPlace(path, 45, 10);
    }));
    j.AddJournalRecord(journalOrder(since, 3.95, 5001), now);
    check("their marks alone");
    EXPECT_EQ(j.Items[0].Rec.Status(), 0);
    EXPECT_EQ(j.Items[5].Rec.Status(), 10);
    EXPECT_EQ(j.Items[15].Rec.Status(), 1);
  }
}

}  // namespace lmw::test
