// The buyers' debts invoice by invoice against the oracle of
// tests/reports/fixture/debts.py, their cases, their refusal in SQL storage
// and their error paths.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <random>

#include "platform/sys/Clock.h"
#include "reports/settlements/BuyerFixture.h"
#include "reports/settlements/SettlementRows.h"
#include "reports/settlements/debts/DolgNk.h"
#include "reports/settlements/debts/DolgPokup.h"
#include "reports/settlements/cards/Klients.h"
#include "reports/settlements/debts/OldDolg.h"
#include "reports/settlements/debts/Purchaser.h"
#include "reports/settlements/results/RDinOb.h"
#include "reports/settlements/debts/Realiz.h"
#include "store/Documents.h"
#include "store/FileTable.h"
#include "store/TypedFile.h"
#include "store/records/RecordsMoney.h"
#include "store/lock/FlatStoreLock.h"
#include "support/CountedGroups.h"
#include "support/HeapCount.h"  // the counting operator new is in ObVedomDopTest.cpp
#include "support/HeapMallocCount.h"  // the counting malloc is in StockSalesStructureTest.cpp
#include "support/InvoiceOfNoLines.h"
#include "support/WhereTheyLie.h"

namespace lmw {
namespace {

using reports::TDolgNk;
using reports::TDolgNk2;

QJsonArray overdueRows(const TDolgNk& c) {
  QJsonArray got;
  for (const TRepDolgNk& r : c.StGRep)
    got.append(QJsonArray{r.CodeKl, r.DocNom, int(r.DocDat), r.DOfKr, test::cents(r.MSum), test::cents(r.DolgSum()), test::cents(r.DolgSum7()),
                          test::cents(r.DolgSum14()), test::cents(r.DolgSum21()), test::cents(r.DolgSum28())});
  return got;
}

QJsonArray debtRows(const TDolgNk& c) {
  QJsonArray got;
  for (const TRepDolgNk& r : c.StGRep) got.append(QJsonArray{r.CodeKl, r.DocNom, int(r.DocDat), test::cents(r.DocSum), test::cents(r.DolgSum())});
  return got;
}

class BuyerDebts : public ::testing::Test {
 protected:
  test::BuyerFiles f;
};

// Rows and order against the oracle over credit days, managers and clients.
TEST_F(BuyerDebts, TheOverdueInvoicesAreTheOraclesOnes) {
  struct Case {
    const char* day;
    int32_t mg, kl;
  };
  for (const Case& k : {Case{"0", 1000, -1}, Case{"3", 1000, -1}, Case{"x", 1000, -1}, Case{"0", 1, -1},
                        Case{"0", 0, -1}, Case{"0", 1000, 1001}, Case{"0", 1000, 102}}) {
    SCOPED_TRACE(std::string(k.day) + " " + std::to_string(k.mg) + " " + std::to_string(k.kl));
    reports::ParamRec().k = k.kl;
    QJsonObject cond = test::debtsCond();
    cond["day"] = QString::fromLatin1(k.day).toInt();
    cond["mg"] = k.mg;
    cond["kl"] = k.kl;
    TDolgNk c;
    c.EdDay = QString::fromLatin1(k.day);
    c.MgObj = k.mg;
    ASSERT_TRUE(c.Work());
    EXPECT_EQ(test::compactJson(overdueRows(c)), test::compactJson(test::debtsOracle("dolgnk", cond)));
    TDolgNk2 d;
    d.MgObj = k.mg;
    ASSERT_TRUE(d.Work());
    EXPECT_EQ(test::compactJson(debtRows(d)), test::compactJson(test::debtsOracle("dolgnk2", cond)));
  }
}

// The overdue debts look at the invoices, their lines and the money
// operations where the store's mappings hold them: a second run reads far
// fewer bytes than those files hold. Read the ordinary way (no mapping) the
// rows are the same.
TEST_F(BuyerDebts, TheOverdueDebtsLookAtTheirFilesWhereTheyLie) {
  const FileTable& ft = fileTable();
  qint64 filesBytes = 0;
  for (const StoreFile* sf : {&ft.nz_a, &ft.nt_a, &ft.balans}) filesBytes += QFileInfo(sf->path).size();
  ASSERT_GT(filesBytes, 0);
  auto run = [] {
    TDolgNk c;
    c.EdDay = QStringLiteral("0");
    EXPECT_TRUE(c.Work());
    return test::compactJson(overdueRows(c));
  };
  EXPECT_NE(test::expectLooksWhereTheyLie(filesBytes, run), "[]");
}

// A client's condition is asked once a client a run, however many records
// of the client a report's walks read: a hundred money operations more of no
// sum (half before the period, half in it) and a hundred invoices of no lines
// after it, each naming an invoice it returns, take no group look-up and
// change no figure.
TEST_F(BuyerDebts, AClientsConditionIsAskedOnceARun) {
  struct Case {
    const char* report;
    std::function<std::string()> run;
  };
  const Case cases[] = {
      {"overdue by day",
       [] {
         reports::TOldDolg c;
         c.DTPic = QDate(2024, 3, 1);
         EXPECT_TRUE(c.Work());
         return QJsonDocument(test::overdueDaysRows(c)).toJson(QJsonDocument::Compact).toStdString();
       }},
      {"debts of buyers",
       [] {
         reports::TDolgPokup c;
         return QJsonDocument(test::buyerDebtsRun(c)).toJson(QJsonDocument::Compact).toStdString();
       }},
      {"overdue invoices",
       [] {
         TDolgNk c;
         c.EdDay = QStringLiteral("0");
         EXPECT_TRUE(c.Work());
         return test::compactJson(overdueRows(c));
       }},
      {"turnover dynamics",
       [] {
         reports::TRDinOb c;
         c.CBoxType = 5;
         c.Work();
         return test::compactJson(test::dinRows(c));
       }},
  };
  reports::ParamRec().k = 101;
  test::expectAskedOnceARun(cases, [] {
    const FlatStoreLocker lock(FlatLockWrite);
    TypedFile<TAccountRec> money(fileTable().balans);
    money.open();
    TypedFile<Naklad_1> invoices(fileTable().nz_a);
    invoices.open();
    for (int i = 0; i < 100; ++i) {
      money.append(test::moneyOfNoSum(5000 + i, 1 + i % 28, i % 2 == 0 ? 1 : 2, 1001 + i % 5, 0));
      Naklad_1 z = test::invoiceOfNoLines(900 + i, 1 + i % 28, 4, 1001 + i % 5);
      z.setDop_na(1);
      invoices.append(z);
    }
  });
}

// The cases of the ageing: 0 credit days at 1 and 8 days old, 10 credit days
// at 15 and 21 days old; another payer's payment and a second buyer's equal
// number settle nothing of the first buyer's invoice.
TEST_F(BuyerDebts, AgeingAndMatchingCases) {
  TDolgNk c;
  ASSERT_TRUE(c.Work());
  auto row = [&](int32_t kod, int32_t n) -> const TRepDolgNk* {
    for (const TRepDolgNk& r : c.StGRep)
      if (r.CodeKl == kod && r.DocNom == n) return &r;
    return nullptr;
  };
  struct Case {
    const char* what;
    int32_t kod, n;
    bool listed;
    double debt, week;  // "Долг всего", "Долг (7+) "
  };
  const Case cases[] = {
      {"0 days, 1 day old: overdue, in no bucket", 1001, 1, true, 100, 0},
      {"0 days, 8 days old: 7+ (paid 50 by number, 30 returned)", 1001, 2, true, 120, 120},
      {"10 days, 15 days old: not yet", 1002, 3, false, 0, 0},
      {"10 days, 21 days old: 7+ (100 by a split slot)", 1002, 4, true, 300, 300},
      {"paid in full by a split slot", 1003, 6, false, 0, 0},
      {"a second buyer's equal number leaves the first's invoice open", 1001, 7, true, 70, 0},
      {"the second buyer's invoice of that number is paid", 1005, 7, false, 0, 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    const TRepDolgNk* r = row(k.kod, k.n);
    ASSERT_EQ(r != nullptr, k.listed);
    if (!r) continue;
    EXPECT_DOUBLE_EQ(r->DolgSum(), k.debt);
    EXPECT_DOUBLE_EQ(r->DolgSum7(), k.week);
  }
  // Invoice 1 of 1001 is named by 1005's payment of 60: nothing of it paid.
  EXPECT_DOUBLE_EQ(row(1001, 1)->MSum, 0);
  // The ageing counts from today, not from the period's end.
  test::debtsPeriod(1, 2, 1, 4);
  TDolgNk later;
  ASSERT_TRUE(later.Work());
  bool seen = false;
  for (const TRepDolgNk& r : later.StGRep)
    if (r.CodeKl == 1001 && r.DocNom == 17) seen = true;  // dated tomorrow: one day ahead of today
  EXPECT_TRUE(seen);
}

// A money operation pays an invoice by any of its split slots, and by none
// whose number is 0 or less: slots on either side of each group of four
// numbers and the last one, with sums of distinct powers of two, so that
// the paid sum tells which slots were counted.
TEST_F(BuyerDebts, EverySplitSlotPaysItsInvoice) {
  struct Slot {
    int k;
    int32_t nom;
    double sum;
  };
  const std::vector<std::vector<Slot>> ops = {
      {{1, 1, 1}, {3, 1, 2}},
      {{4, 1, 4}, {5, 1, 8}, {47, 1, 16}},
      {{48, 1, 32}, {50, 1, 64}, {49, -1, 1000}, {2, 0, 1000}},
  };
  {
    const FlatStoreLocker lock(FlatLockWrite);
    TypedFile<TAccountRec> money(fileTable().balans);
    money.open();
    int32_t n = 6000;
    for (const auto& named : ops) {
      TAccountRec m = test::moneyOfNoSum(n++, 10, 3, 1001, 0);
      for (const Slot& s : named) m.setDNomAr(s.k, s.nom), m.setSumAr(s.k, s.sum);
      money.append(m);
    }
  }
  TDolgNk c;
  ASSERT_TRUE(c.Work());
  const TRepDolgNk* paid = nullptr;
  for (const TRepDolgNk& r : c.StGRep)
    if (r.CodeKl == 1001 && r.DocNom == 1) paid = &r;
  ASSERT_NE(paid, nullptr);
  EXPECT_DOUBLE_EQ(paid->MSum, 127);  // 1 + 2 + ... + 64, nothing of the unnamed slots
  EXPECT_DOUBLE_EQ(paid->DolgSum(), 100 - 127);
}

// Adds 8000 one-line invoices of 1025, after every document of the
// fixture, over five of its buyers: the same buyers in every period, a
// print of thousands of lines.
void addManyInvoices() {
  const FlatStoreLocker lock(FlatLockWrite);
  TypedFile<Naklad_1> nz(fileTable().nz_a);
  TypedFile<Prihod_2> nt(fileTable().nt_a);
  nz.open();
  nt.open();
  for (int32_t n = 1000; n < 9000; ++n) {
    Naklad_1 h = test::invoiceOfNoLines(n, 1 + n % 28, 1, 1001 + n % 5);
    h.setG(25);
    std::vector<Prihod_2> lines(1);
    lines[0].setKol(2);
    lines[0].setCzg(50);
    AppendDocument(nz, nt, h, lines);
  }
}

// The walk lists its rows in room taken once, a row for each invoice at the
// most: over the same files, a period of four times the rows asks the heap
// for no more blocks than a short one (a list grown by doubling took a block
// more at each doubling and copied its rows each time).
TEST_F(BuyerDebts, TheRowsAreListedInRoomTakenOnce) {
  addManyInvoices();
  auto walk = [](int d2, int m2, size_t& rows) {
    test::debtsPeriod(1, 1, d2, m2);
    reports::ParamRec().gb = reports::ParamRec().ge = 25;
    TDolgNk c;
    const long b = test::heap::blocksOf([&] { c.WorkFile(); });
    rows = c.StGRep.size();
    return b;
  };
  size_t few = 0, many = 0;
  walk(8, 1, few);  // what a first run makes once for the process
  const long fewBlocks = walk(8, 1, few);  // the 1st to the 7th of January
  const long manyBlocks = walk(1, 2, many);
  ASSERT_GE(few, 1000u);
  ASSERT_GE(many, 4 * few - 500);
  EXPECT_EQ(manyBlocks, fewBlocks);
}

// Both prints put their lines in shared blocks kept from run to run: a
// print of thousands of lines asks the C heap (where texts come from) for
// a few dozen blocks, where a text of its own a line took a block each. The lines of a report still
// held (copied out) keep their characters while later runs print anew.
TEST_F(BuyerDebts, APrintsLinesTakeNoHeapBlockEach) {
  addManyInvoices();
  test::debtsPeriod(1, 1, 28, 1);
  reports::ParamRec().gb = reports::ParamRec().ge = 25;
  const std::function<std::unique_ptr<TDolgNk>()> kinds[] = {
      [] { return std::make_unique<TDolgNk>(); },
      [] { return std::make_unique<TDolgNk2>(); },
  };
  for (const auto& make : kinds) {
    QStringList held;
    {
      const std::unique_ptr<TDolgNk> first = make();
      ASSERT_TRUE(first->Work());
      held = first->MemoPrint;
    }
    const QString whole = held.join(QLatin1Char('\n'));
    for (int run = 0; run < 2; ++run) {
      const std::unique_ptr<TDolgNk> c = make();
      c->WorkFile();
      const long blocks = test::heap::mallocsOf([&] { c->Print(); });
      SCOPED_TRACE(c->ComponentName.toStdString());
      ASSERT_GE(c->MemoPrint.size(), 4000);
      EXPECT_LT(blocks, c->MemoPrint.size() / 20) << c->MemoPrint.size() << " lines";
      EXPECT_EQ(c->MemoPrint.mid(1), held.mid(1));  // the first line is the time stamp
    }
    EXPECT_EQ(held.join(QLatin1Char('\n')), whole);
  }
}

// Buyers added to the fixture's clients, each with one unpaid invoice of
// the 1st of February (overdue on the tests' clock): codes from first on,
// the k-th named name(k).
void addBuyersWithAnInvoice(int count, int32_t first, const std::function<QString(int)>& name) {
  const FlatStoreLocker lock(FlatLockWrite);
  TypedFile<Pk> kl(fileTable().klient);
  kl.open();
  const int32_t group = kl.read(1001).GrKod();
  for (int32_t at = int32_t(kl.count()); at < first; ++at) {  // a card's place is its code
    Pk none = Pk::empty();
    none.setKod(at);
    kl.append(none);
  }
  for (int k = 0; k < count; ++k) {
    Pk c = Pk::empty();
    c.setKod(first + k);
    c.setName(name(k));
    c.setGrKod(group);
    if (first + k < kl.count()) kl.write(first + k, c);
    else kl.append(c);
  }
  TypedFile<Naklad_1> nz(fileTable().nz_a);
  TypedFile<Prihod_2> nt(fileTable().nt_a);
  nz.open();
  nt.open();
  for (int k = 0; k < count; ++k) {
    Naklad_1 h = test::invoiceOfNoLines(9000 + k, 1, 2, first + k);
    std::vector<Prihod_2> lines(1);
    lines[0].setKol(2);
    lines[0].setCzg(50);
    AppendDocument(nz, nt, h, lines);
  }
}

// A row's buyer text is its name in 35 units (cut or filled with blanks),
// "*" and its code, cut or filled to 40; the print orders buyers by it and
// shows its first 35 units, right-aligned in 36. Both reports alike.
TEST_F(BuyerDebts, ABuyersTextIsItsNameCutAndItsCode) {
  const QString longName = QStringLiteral("Торговый дом Северная звезда и партнёры");  // 39 units
  addBuyersWithAnInvoice(3, 1990, [&](int k) {
    return k == 0 ? longName : k == 1 ? QStringLiteral("Ёж") : QString();
  });
  InstallKlientDir();
  struct Case {
    int32_t kod;
    QString text;
  };
  const Case cases[] = {
      {1990, QStringLiteral("Торговый дом Северная звезда и парт*1990")},
      {1991, QStringLiteral("Ёж") + QString(33, QLatin1Char(' ')) + QStringLiteral("*1991")},
      {1992, QString(35, QLatin1Char(' ')) + QStringLiteral("*1992")},
  };
  const std::function<std::unique_ptr<TDolgNk>()> kinds[] = {
      [] { return std::make_unique<TDolgNk>(); },
      [] { return std::make_unique<TDolgNk2>(); },
  };
  for (const auto& make : kinds) {
    const std::unique_ptr<TDolgNk> c = make();
    ASSERT_TRUE(c->Work());
    SCOPED_TRACE(c->ComponentName.toStdString());
    for (const Case& k : cases) {
      ASSERT_EQ(k.text.size(), 40);
      int seen = 0;
      for (const TRepDolgNk& r : c->StGRep)
        if (r.CodeKl == k.kod) {
          ++seen;
          EXPECT_EQ(r.NameKl, k.text);
        }
      EXPECT_EQ(seen, 1) << k.kod;
    }
    const QString text = c->MemoPrint.join(QLatin1Char('\n'));
    EXPECT_TRUE(text.contains(QStringLiteral("| ") + longName.left(35) + QLatin1Char('|')));
    // Ordered by the text's bytes in Windows-1251 within a manager: the
    // blank name first, then "Ё" (0xA8), then "Т" (0xD2).
    const auto at = [&](int32_t kod) {
      for (size_t i = 0; i < c->StGRep.size(); ++i)
        if (c->StGRep[i].CodeKl == kod) return i;
      return c->StGRep.size();
    };
    EXPECT_LT(at(1992), at(1991));
    EXPECT_LT(at(1991), at(1990));
  }
}

// The buyers' texts are made in place, a block each: a print of many more
// buyers asks the heap for a few blocks more a buyer (its card's name and
// its text), where justifying, joining and encoding the text took a block
// each step.
TEST_F(BuyerDebts, ABuyersTextTakesOneBlock) {
  constexpr int kBuyers = 400;
  TDolgNk before;
  ASSERT_TRUE(before.Work());
  before.WorkFile();
  const long fewer = test::heap::mallocsOf([&] { before.Print(); });
  addBuyersWithAnInvoice(kBuyers, 1600, [](int k) { return QStringLiteral("Покупатель номер %1").arg(k); });
  InstallKlientDir();
  TDolgNk c;
  ASSERT_TRUE(c.Work());
  c.WorkFile();
  const long more = test::heap::mallocsOf([&] { c.Print(); });
  ASSERT_GE(c.StGRep.size(), size_t(kBuyers));
  EXPECT_LE(more - fewer, 3 * kBuyers) << (double(more - fewer) / kBuyers) << " blocks a buyer";
}

// The overdue print reads the clock a fixed few times however many rows it
// ages: once for its day, not twice a row (each reading converts the time
// to the local zone).
TEST_F(BuyerDebts, TheOverduePrintReadsTheClockOnce) {
  struct CountingClock : sys::Clock {
    sys::Clock& inner = sys::clock();
    mutable int reads = 0;
    QDateTime now() const override {
      ++reads;
      return inner.now();
    }
    CountingClock() { sys::setClock(this); }
    ~CountingClock() override { sys::setClock(&inner); }
  };
  int fewest = std::numeric_limits<int>::max(), most = 0;
  size_t rows = 0;
  for (const char* day : {"0", "20"}) {
    CountingClock clock;
    TDolgNk c;
    c.EdDay = QString::fromLatin1(day);
    ASSERT_TRUE(c.Work());
    rows = std::max(rows, c.StGRep.size());
    fewest = std::min(fewest, clock.reads);
    most = std::max(most, clock.reads);
  }
  ASSERT_GE(rows, 4u);
  EXPECT_GT(fewest, 0);
  EXPECT_LE(most, 3);
}

// An empty result still prints the subtotal and total lines with zeros.
TEST_F(BuyerDebts, AnEmptyResultPrintsItsTotals) {
  test::debtsPeriod(1, 1, 2, 1);
  TDolgNk c;
  ASSERT_TRUE(c.Work());
  EXPECT_TRUE(c.StGRep.empty());
  const QString text = c.MemoPrint.join(QLatin1Char('\n'));
  EXPECT_EQ(text.count(QStringLiteral("Итого по покупателю")), 1);
  EXPECT_EQ(text.count(QStringLiteral("Итого по менеджеру")), 1);
  EXPECT_TRUE(text.contains(QStringLiteral("     Итого |      0.00|      0.00")));
}

// In SQL storage the database keeps none of the files: message 300.
TEST_F(BuyerDebts, TheDatabaseSideRefuses) {
  globals().FlagSQL = true;
  struct Back {
    ~Back() { globals().FlagSQL = false; }
  } back;
  ScopedRecordingPresenter boxes;
  TDolgNk c;
  EXPECT_FALSE(c.Work());
  ASSERT_EQ(boxes.rec.journal.size(), 1);
  EXPECT_TRUE(boxes.rec.journal[0].text.contains(QStringLiteral("не поддерживается")));
  EXPECT_TRUE(c.StGRep.empty());
}

// A store file that cannot be opened, in each report's run: the error names
// it, the store's lock and the progress window are given back.
TEST_F(BuyerDebts, AFailedRunGivesEverythingBack) {
  using Progress = std::function<void(int, int)>;
  struct Case {
    const char* what;
    const char* missing;
    std::function<void(Progress)> run;
  };
  const Case cases[] = {
      {"overdue invoices' lines", "nt_a", [](Progress p) { TDolgNk c; c.progress = p; c.Work(); }},
      {"overdue invoices' payments", "balans", [](Progress p) { TDolgNk2 c; c.progress = p; c.Work(); }},
      {"debts of buyers' receipts", "pz_a", [](Progress p) { reports::TDolgPokup c; c.progress = p; c.Work(); }},
      {"dynamics' payments", "balans", [](Progress p) { reports::TRDinOb c; c.progress = p; c.Work(); }},
      {"agents' payments", "balans", [](Progress p) { reports::TRealiz c; c.progress = p; c.Work(); }},
      {"buyers' settlements' invoices", "nz_a", [](Progress p) { reports::TPurchaser c; c.progress = p; c.Work(); }},
      {"debt by day's revaluations", "az_a",
       [](Progress p) {
         reports::TOldDolg c;
         c.DTPic = QDate(2024, 2, 1);
         c.progress = p;
         c.Work();
       }},
      {"turnovers' invoice lines", "nt_a", [](Progress p) { reports::TKlients c; c.progress = p; c.Work(); }},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    const QString file = globals().DirBase + QStringLiteral("/dat/") + QLatin1String(k.missing) + QStringLiteral(".dat");
    const QByteArray kept = test::readFile(file);
    ASSERT_TRUE(QFile::remove(file));
    ASSERT_TRUE(QDir().mkpath(file));
    int last = 0;
    try {
      k.run([&](int stage, int) { last = stage; });
      ADD_FAILURE() << "no error";
    } catch (const std::exception& e) {
      EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QLatin1String(k.missing))) << e.what();
    }
    EXPECT_EQ(flatStoreLockDepth(), 0);
    EXPECT_EQ(last, -1);
    ASSERT_TRUE(QDir(file).removeRecursively());
    test::writeFile(file, kept);
  }
}

}  // namespace
}  // namespace lmw

#include "reports/settlements/debts/DolgPokup.h"

namespace lmw {
namespace {

using reports::TDolgPokup;

struct Switches {
  bool usenal = false, userub = false, useval = false, useval2 = false;
  void set() const {
    globals().UseNal = usenal;
    globals().UseRub = userub;
    globals().FlagUseVal = useval;
    globals().FlagUseVal2 = useval2;
  }
};

using test::buyerDebtsRun;

// Rows, running debts and opening debts against the oracle over the
// switches, the currency view, the organisation, managers and types.
TEST_F(BuyerDebts, TheDebtsOfBuyersAreTheOraclesOnes) {
  struct Case {
    Switches s;
    int view;
    int32_t mg, kl;
    std::vector<int32_t> types;
  };
  const Case cases[] = {
      {{}, 0, 1000, -1, {}},
      {{true}, 0, 1000, -1, {}},
      {{true, true}, 1, 1000, -1, {}},
      {{false, false, false, true}, 1, 1000, -1, {}},
      {{true, false, true, false}, 1, 1000, -1, {}},
      {{true}, 0, 2, -1, {}},
      {{true}, 0, 1000, 101, {1}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << k.s.usenal << k.s.userub << k.s.useval << k.s.useval2 << " view " << k.view
                                    << " mg " << k.mg << " kl " << k.kl);
    k.s.set();
    reports::ParamRec().k = k.kl;
    TDolgPokup c;
    c.RGValRub = k.view;
    c.MgObj = k.mg;
    QJsonArray types;
    for (int32_t t : k.types) {
      c.SetTD.insert(t);
      types.append(t);
    }
    QJsonObject cond = test::debtsCond();
    cond["usenal"] = k.s.usenal;
    cond["userub"] = k.s.userub;
    cond["useval"] = k.s.useval;
    cond["useval2"] = k.s.useval2;
    cond["view"] = k.view;
    cond["mg"] = k.mg;
    cond["kl"] = k.kl;
    cond["types"] = types;
    const QJsonObject want = QJsonDocument::fromJson(test::runFixture({test::reportFixture(QStringLiteral("debts.py")),
                                                                 QStringLiteral("dolgpokup"), test::debtsJson(),
                                                                 QString::fromUtf8(QJsonDocument(cond).toJson())}))
                                 .object();
    const QJsonObject got = buyerDebtsRun(c);
    EXPECT_EQ(QJsonDocument(got).toJson(QJsonDocument::Compact).toStdString(),
              QJsonDocument(want).toJson(QJsonDocument::Compact).toStdString());
  }
  Switches{}.set();
}

// A return or payment settles an invoice of its own client only: 1005's
// return naming 1002's invoice 4 stands as a row of its own, and 1005's
// payment naming 1001's invoice 1 leaves that invoice unpaid.
TEST_F(BuyerDebts, AReturnOrPaymentOfAnotherClientSettlesNothing) {
  globals().UseNal = true;
  TDolgPokup c;
  ASSERT_TRUE(c.Work());
  globals().UseNal = false;
  auto row = [&](int32_t kod, int32_t n) -> const TPurchRep* {
    for (const TPurchRep& r : c.StGRep.rows)
      if (r.CodeKl == kod && r.DNom == n) return &r;
    return nullptr;
  };
  ASSERT_TRUE(row(1002, 4));
  EXPECT_DOUBLE_EQ(row(1002, 4)->SumRet, 0);
  ASSERT_TRUE(row(1005, 21));
  EXPECT_DOUBLE_EQ(row(1005, 21)->Sum, -100);
  ASSERT_TRUE(row(1001, 1));
  EXPECT_DOUBLE_EQ(row(1001, 1)->SumA, 0);
  ASSERT_TRUE(row(1005, 1));  // the payment became a row of its payer
  EXPECT_DOUBLE_EQ(row(1005, 1)->SumA, 60);
  // The same client's return: 1002's return of 100 against its invoice 3.
  EXPECT_DOUBLE_EQ(row(1002, 3)->SumRet, 100);
  // A rate of 0 in a currency view adds the amount as it stands.
  globals().UseRub = true;
  TDolgPokup v;
  v.RGValRub = 1;
  globals().FlagUseVal2 = true;
  ASSERT_TRUE(v.Work());
  globals().FlagUseVal2 = false;
  globals().UseRub = false;
  EXPECT_DOUBLE_EQ(v.OpeningOf(1005), 50);
  EXPECT_DOUBLE_EQ(v.OpeningOf(1003), 20);  // 40 at the rate 2
}

// The window's period ends tomorrow on the clock: today's documents inside.
TEST_F(BuyerDebts, ThePeriodEndsTomorrow) {
  reports::SetPeriodEndTomorrow();
  const TParamRec& p = reports::ParamRec();
  EXPECT_EQ(p.de, 16);
  EXPECT_EQ(p.me, 3);
  EXPECT_EQ(p.ge, 24);
}

// The amounts of the printed rows against the C library's "%*.2f": whole
// cents, halves of a cent and their neighbours (ties go to the even
// hundredth as the exact value falls), signs and zeros, the widths, huge
// and non-finite values, and random doubles over every exponent.
TEST(BuyerAmounts, TheFixedTextIsTheCLibrarysOne) {
  std::vector<double> vs = {0.0, -0.0, 0.001, -0.001, 0.004, -0.004, 0.005, -0.005, 0.015, 0.125, 0.375, 2.675,
                            1.005, 30.0, -30.0, 999999.995, 1e12, 9999999999999.99, 1e13, -1e13, 1e15, 1e22, 1e300,
                            -1e300, std::numeric_limits<double>::denorm_min(), std::numeric_limits<double>::max(),
                            std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                            std::numeric_limits<double>::quiet_NaN(), -std::numeric_limits<double>::quiet_NaN()};
  std::mt19937_64 rnd(20261219);
  for (int i = 0; i < 50000; ++i) {
    const int64_t cents = int64_t(rnd() % 2000000001) - 1000000000;
    const double c = double(cents) / 100.0, h = (double(cents) + 0.5) / 100.0;
    for (double v : {c, h, std::nextafter(h, 0.0), std::nextafter(h, 1e300), std::nextafter(c, -1e300)}) vs.push_back(v);
    uint64_t bits = rnd();
    double any;
    std::memcpy(&any, &bits, sizeof any);
    vs.push_back(any);
    vs.push_back(std::ldexp(double(rnd() >> 11), -int(rnd() % 80)));
  }
  int wrong = 0;
  for (double v : vs)
    for (int width : {0, 10, 11}) {
      char want[400];
      std::snprintf(want, sizeof want, "%*.2f", width, v);
      QString got;
      reports::AppendFixed2(got, width, v);
      if (got != QLatin1String(want) && ++wrong <= 5) ADD_FAILURE() << want << " written as " << got.toStdString();
    }
  EXPECT_EQ(wrong, 0);
}

}  // namespace
}  // namespace lmw
