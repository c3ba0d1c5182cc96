#include "model/clients/KlientLookup.h"
#include "clients/KlientDir.h"
// The sales invoice journal in file mode: rows, sums, margins and debts of
// a small store; edits stored by number into those fields only; deletion
// marks; colours and marks stored at once; invoice-factura numbers;
// inversion; the window from its registry entry.
#include <QDateEdit>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <functional>
#include <set>

#include "base/NumberText.h"
#include "docs/DocsFixture.h"
#include "docs/cash/journal/MagNkl.h"
#include "docs/cash/ui/CashWindows.h"
#include "docs/cash/ui/FormMagNkl.h"
#include "model/journals/OperList.h"
#include "shell/WindowRegistry.h"
#include "shell/ParamRec.h"
#include "clients/KlientLookups.h"
#include <QLabel>
#include "store/lock/FlatStoreLock.h"
#include "store/Documents.h"
#include "store/records/RecordsMoney.h"
#include "store/records/RecordsOper.h"
#include "support/HeapBlocks.h"
#include "support/ProcIo.h"
#include "support/WhereTheyLie.h"
#include "docs/transfers/MagVnk.h"
#include "docs/receipts/MagPrh.h"
#include "common/StGCollect.h"
#include "platform/fs/MappedFile.h"

namespace lmw::test {
namespace {

class MagNkl : public DocsFile {
 protected:
  void SetUp() override {
    DocsFile::SetUp();
    globals().FlagSQL = false;
    globals().UseRub = true;
    globals().UseMark = false;
    globals().ConfigCode.clear();
    source.add(1002, QStringLiteral("Покупатель"));
    source.add(1003, QStringLiteral("Другой"));
    source.add(100, QStringLiteral("Своя организация"));
    // Operator 5 with the right to purchase prices (extra right 31).
    QString dop(255, QLatin1Char('0'));
    dop[30] = QLatin1Char('1');
    TProt p;
    p.setKod(5);
    p.setDopUR(dop);
    operList().Add(TOperElem::CreateNew(p));
    globals().CurOperCode = 5;
    TypedFile<TAccountRec> f(fileTable().balans);
    f.rewrite();
    f.append(TAccountRec());
    f.close();
  }

  static Prihod_2 ln(double kol, double czg, double cz, uint8_t art3 = 0) {
    Prihod_2 t = line(201, QStringLiteral("Товар"), kol, czg);
    t.setCz(cz);
    t.setArt3(art3);
    return t;
  }
  static qint64 invoice(int32_t n, int32_t kod, int d, int m, std::vector<Prihod_2> rows, bool f1 = false,
                        uint8_t flag5 = 0, bool f3 = false) {
    Naklad_1 z;
    z.setN(n);
    z.setKod(kod);
    z.setD(static_cast<uint8_t>(d));
    z.setM(static_cast<uint8_t>(m));
    z.setG(24);
    z.setF1(f1);
    z.setF2(true);
    z.setF3(f3);
    z.setKurs(1);
    z.setFlag5(flag5);
    z.setPrim(QStringLiteral("старое"));
    return appendStoredInvoice(z, std::move(rows));
  }
  static void pay(int32_t dnom, int32_t kodI, double sum, int32_t own = 1) {
    TypedFile<TAccountRec> f(fileTable().balans);
    f.open();
    TAccountRec a;
    a.setN(own);
    a.setDNom(dnom);
    a.setKodI(kodI);
    a.setSum(sum);
    f.append(a);
    f.close();
  }
  static std::vector<Naklad_1> heads() {
    TypedFile<Naklad_1> f(fileTable().nz_a);
    f.open();
    auto v = f.readMany(0, f.count());
    f.close();
    return v;
  }
  TMagNkl loaded() {
    TMagNkl m;
    m.SetDefaultRange(fromQDate(QDate(2024, 3, 15)));
    FlatStoreLocker lock(FlatLockRead);
    m.SetData();
    return m;
  }
  static const TZagNkl* row(const TMagNkl& m, int32_t n) {
    for (const TZagNkl& r : m.Rows)
      if (r.Rec.n() == n) return &r;
    return nullptr;
  }
};

TEST_F(MagNkl, PeriodStartsInThePreviousMonthBeforeTheTenth) {
  TMagNkl m;
  m.SetDefaultRange(fromQDate(QDate(2024, 3, 5)));
  EXPECT_EQ(toQDate(m.datb), QDate(2024, 2, 1));
  EXPECT_EQ(toQDate(m.date), QDate(2024, 4, 1));
  m.SetDefaultRange(fromQDate(QDate(2024, 1, 10)));
  EXPECT_EQ(toQDate(m.datb), QDate(2024, 1, 1));
  EXPECT_EQ(toQDate(m.date), QDate(2024, 2, 1));
}

TEST_F(MagNkl, RowsSumsMarginsAndDebtsMatchTheStore) {
  invoice(7, 1002, 12, 3, {ln(2, 10, 5), ln(3, 20, 10, 2)}, true);  // 80, purchase 40
  invoice(5, 1003, 3, 3, {ln(1, 50, 40)});                          // 50, paid fully
  invoice(9, 1002, 12, 3, {ln(1, 100, 0)});                         // 100, no purchase price
  invoice(8, 1002, 1, 4, {ln(1, 1, 1)});                            // on the end date: not listed
  invoice(6, 1002, 29, 2, {ln(1, 1, 1)});                           // before the period
  invoice(7, 1002, 12, 3, {ln(9, 9, 9)});                           // a second record of 7
  invoice(-4, 1002, 12, 3, {ln(1, 1, 1)});                          // deleted
  pay(7, 1002, 30);
  pay(7, 1003, 1000);         // another payer: not a payment of 7
  pay(7, 1002, 1000, -3);     // a deleted operation
  pay(5, 1003, 49.995);
  const TMagNkl m = loaded();
  ASSERT_EQ(m.Rows.size(), 3u);
  // Date, then number.
  EXPECT_EQ(m.Rows[0].Rec.n(), 5);
  EXPECT_EQ(m.Rows[1].Rec.n(), 7);
  EXPECT_EQ(m.Rows[2].Rec.n(), 9);
  struct Want {
    int32_t n;
    const char* sum;
    const char* nac;
    const char* debt;
    const char* client;
  };
  const Want want[] = {{5, "50.00", "25", "", "Другой"},
                       {7, "80.00", "100", "50.00", "Покупатель"},
                       {9, "100.00", "", "100.00", "Покупатель"}};
  for (size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(want[i].n);
    EXPECT_EQ(m.CellText(1, i).trimmed(), QString::number(want[i].n));
    EXPECT_EQ(m.CellText(5, i).trimmed().remove(QChar(0xA0)).remove(QLatin1Char(' ')), QString::fromUtf8(want[i].sum));
    EXPECT_EQ(m.CellText(6, i).trimmed(), QString::fromUtf8(want[i].nac));
    EXPECT_EQ(m.CellText(17, i).trimmed(), QString::fromUtf8(want[i].debt));
    EXPECT_EQ(m.CellText(3, i), QString::fromUtf8(want[i].client));
  }
  EXPECT_EQ(m.CellText(8, 1), QStringLiteral("Расход"));
  EXPECT_EQ(m.CellText(8, 0), QString(6, QLatin1Char(' ')));
}

// A journal longer than the blocks the header file is read in: the first
// record of each number stays (a deleted one does not count), each row keeps
// its header's position, its lines and its payments, in date-then-number
// order, on a first load and on a reload of the same journal; the reload
// finds its numbers and its payments' rows without a heap block a row.
TEST_F(MagNkl, ALongJournalKeepsFirstRecordsPositionsAndOrder) {
  constexpr int kHeads = 9000, kNumbers = 6000;
  struct Head {
    int32_t n;
    int day;
  };
  std::vector<Head> stored;
  {
    TypedFile<Naklad_1> hz(fileTable().nz_a);
    TypedFile<Prihod_2> tl(fileTable().nt_a);
    hz.rewrite();
    tl.rewrite();
    for (int i = 0; i < kHeads; ++i) {
      const int32_t n = int32_t((int64_t(i) * 7919) % kNumbers + 1);
      const int day = 1 + (i * 13) % 28;
      Naklad_1 z;
      z.setN(i % 97 == 0 ? -n : n);
      z.setKod(1002);
      z.setD(static_cast<uint8_t>(day));
      z.setM(3);
      z.setG(24);
      z.setF2(true);
      z.setKurs(1);
      std::vector<Prihod_2> rows{ln(i + 1, 1, 0)};
      AppendDocument(hz, tl, z, rows);
      stored.push_back({z.n(), day});
    }
  }
  for (int32_t n = 500; n <= kNumbers; n += 500) pay(n, 1002, n);
  // What the journal must show, worked out from the records as written.
  struct Want {
    int day;
    int32_t n;
    int pos;
  };
  std::vector<Want> want;
  std::set<int32_t> seen;
  for (int i = 0; i < kHeads; ++i)
    if (stored[i].n > 0 && seen.insert(stored[i].n).second) want.push_back({stored[i].day, stored[i].n, i});
  std::sort(want.begin(), want.end(),
            [](const Want& a, const Want& b) { return a.day != b.day ? a.day < b.day : a.n < b.n; });
  TMagNkl m;
  m.SetDefaultRange(fromQDate(QDate(2024, 3, 15)));
  for (int load = 0; load < 2; ++load) {
    SCOPED_TRACE(load);
    long blocks = 0;
    {
      FlatStoreLocker lock(FlatLockRead);
      blocks = heap::blocksOf([&] { m.SetData(); });
    }
    ASSERT_EQ(m.Rows.size(), want.size());
    if (load == 1) {
      EXPECT_LT(blocks, long(want.size()) / 10);
    }
    int wrong = 0;
    for (size_t k = 0; k < want.size(); ++k) {
      const TZagNkl& r = m.Rows[k];
      const bool ok = r.Rec.n() == want[k].n && r.Rec.d() == want[k].day && r.Pos == want[k].pos &&
                      r.Sum == want[k].pos + 1 && r.MSum == (want[k].n % 500 == 0 ? want[k].n : 0) &&
                      r.StPl == QStringLiteral("Покупатель");
      if (!ok && ++wrong <= 5) ADD_FAILURE() << "row " << k << ": number " << r.Rec.n() << " position " << r.Pos;
    }
    EXPECT_EQ(wrong, 0);
  }
}

// The journals whose load sums a few fields of every document's lines look
// at the line file where the page cache holds it: a reload reads next to
// none of its bytes. Where the file cannot be mapped it is read, and the
// sums are the same: 12 lines of 2 at 10.00 a document, 240.00. The
// operator's rights, where in force, read no card for each document.
TEST_F(MagNkl, AJournalsReloadReadsNoLineFile) {
  constexpr int kCount = 80, kLines = 12;
  struct Case {
    const char* journal;
    const StoreFile* lineFile;
    std::function<void()> write;
    std::function<std::vector<double>()> load;  // the rows' sums
  };
  const auto twelve = [] { return std::vector<Prihod_2>(kLines, ln(2, 10, 10)); };
  // kCount documents of twelve lines in March, their headers stamped alike.
  const auto documents = [&]<class H>(const StoreFile& heads, const StoreFile& lineFile, H z) {
    TypedFile<H> hz(heads);
    TypedFile<Prihod_2> tl(lineFile);
    hz.rewrite();
    tl.rewrite();
    for (int n = 1; n <= kCount; ++n) {
      z.setN(n);
      z.setD(static_cast<uint8_t>(1 + n % 28));
      z.setM(3);
      z.setG(24);
      z.setKurs(1);
      std::vector<Prihod_2> rows = twelve();
      AppendDocument(hz, tl, z, rows);
    }
  };
  const Case cases[] = {
      {"invoices", &fileTable().nt_a,
       [&] {
         for (int n = 1; n <= kCount; ++n) invoice(n, 1002, 1 + n % 28, 3, twelve());
       },
       [] {
         TMagNkl m;
         m.SetDefaultRange(fromQDate(QDate(2024, 3, 15)));
         m.SetData();
         std::vector<double> sums;
         for (const TZagNkl& r : m.Rows) sums.push_back(r.Sum);
         return sums;
       }},
      {"transfers", &fileTable().vt_a,
       [&] { documents(fileTable().vz_a, fileTable().vt_a, Vdok_1()); },
       [] {
         TMagVnk m;
         m.datb = fromQDate(QDate(2024, 3, 1));
         m.date = fromQDate(QDate(2024, 4, 1));
         m.SetDataFile();
         std::vector<double> sums;
         for (const TZagVnk& r : m.Rows) sums.push_back(r.Sum);
         return sums;
       }},
      {"receipts", &fileTable().pt_a,
       [&] {
         Prihod_1 z;
         z.setK_p(1002);
         documents(fileTable().pz_a, fileTable().pt_a, z);
       },
       [] {
         TStGCollect rows;
         TMagPrh m(rows);
         m.datb = fromQDate(QDate(2024, 3, 1));
         m.date = fromQDate(QDate(2024, 4, 1));
         m.SetData();
         std::vector<double> sums;
         for (int i = 0; i < m.Count(); ++i) sums.push_back(m.Row(i)->Sum);
         return sums;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.journal);
    c.write();
    const qint64 lineBytes = QFileInfo(c.lineFile->path).size();
    ASSERT_GE(lineBytes, qint64(kCount) * kLines * Prihod_2::kSize);
    const auto load = [&](long long& read) {
      FlatStoreLocker lock(FlatLockRead);
      const long long before = bytesReadSoFar();
      std::vector<double> sums = c.load();
      read = bytesReadSoFar() - before;
      return sums;
    };
    long long read = 0;
    load(read);
    const std::vector<double> mapped = load(read);
    ASSERT_EQ(mapped.size(), size_t(kCount));
    EXPECT_EQ(std::count(mapped.begin(), mapped.end(), 240.0), kCount);
    EXPECT_LT(read, lineBytes / 10) << "of " << lineBytes;
    // With the operator's rights in force each document's account is tested:
    // its right comes from the clients' directory, not a card read for each.
    {
      // The accounts' cards, which the rights test.
      TypedFile<Pk> accounts(fileTable().bz_pk);
      accounts.rewrite();
      std::vector<Pk> cards(101, Pk::empty());
      for (int i = 0; i < 101; ++i) cards[size_t(i)].setKod(i), cards[size_t(i)].setHh(i);
      accounts.file().writeMany(0, 101, cards[0].data());
    }
    long long withRights = 0;
    {
      TKlientDir dir;
      dir.Init();
      const KlientSource* source = klientSource();
      SetKlientDir(&dir);
      setKlientSource(&dir);
      globals().UserRep = globals().FlagVideoS = true;
      load(withRights);
      load(withRights);
      globals().UserRep = globals().FlagVideoS = false;
      setKlientSource(source);
      SetKlientDir(nullptr);
    }
    EXPECT_LT(withRights, lineBytes / 10 + Pk::kSize) << "of " << lineBytes << ", the rights' cards read";
    fs::refuseMappings(true);
    const std::vector<double> copied = load(read);
    fs::refuseMappings(false);
    EXPECT_EQ(copied, mapped);
    EXPECT_GE(read, lineBytes - qint64(Prihod_2::kSize) * kCount);
  }
}

// A reload looks at the headers and the money operations where the store's
// mappings hold them, as it does the lines: it reads next to none of either
// file, and read the ordinary way it shows the same rows, sums and debts.
// Invoice n has one line of 1 x n; operation k pays 1 for invoice
// 1 + k % kCount, by its buyer 1002 unless k is a multiple of 3.
TEST_F(MagNkl, AReloadReadsNoHeaderOrMoneyFile) {
  constexpr int kCount = 1500, kPays = 2 * kCount;
  {
    TypedFile<Naklad_1> hz(fileTable().nz_a);
    TypedFile<Prihod_2> tl(fileTable().nt_a);
    hz.rewrite();
    tl.rewrite();
    for (int n = 1; n <= kCount; ++n) {
      Naklad_1 z;
      z.setN(n);
      z.setKod(1002);
      z.setD(static_cast<uint8_t>(1 + n % 28));
      z.setM(3);
      z.setG(24);
      z.setKurs(1);
      std::vector<Prihod_2> rows{ln(1, n, 0)};
      AppendDocument(hz, tl, z, rows);
    }
  }
  for (int k = 1; k <= kPays; ++k) pay(1 + k % kCount, k % 3 ? 1002 : 1003, 1, k + 1);
  struct Want {
    int day, n, paid;
  };
  std::vector<Want> want;
  for (int n = 1; n <= kCount; ++n) {
    int paid = 0;
    for (int k = 1; k <= kPays; ++k) paid += (1 + k % kCount == n && k % 3 != 0);
    want.push_back({1 + n % 28, n, paid});
  }
  std::sort(want.begin(), want.end(), [](const Want& a, const Want& b) { return a.day != b.day ? a.day < b.day : a.n < b.n; });
  std::string expected;
  for (const Want& w : want) expected += std::to_string(w.n) + ' ' + std::to_string(w.n) + ' ' + std::to_string(w.paid) + ';';
  const qint64 headBytes = QFileInfo(fileTable().nz_a.path).size(), moneyBytes = QFileInfo(fileTable().balans.path).size();
  const std::string shown = expectLooksWhereTheyLie(std::min(headBytes, moneyBytes), [] {
    const TMagNkl m = [] {
      TMagNkl j;
      j.SetDefaultRange(fromQDate(QDate(2024, 3, 15)));
      j.SetData();
      return j;
    }();
    std::string s;
    for (const TZagNkl& r : m.Rows)
      s += std::to_string(r.Rec.n()) + ' ' + std::to_string(int(r.Sum)) + ' ' + std::to_string(int(r.MSum)) + ';';
    return s;
  });
  const size_t at = size_t(std::mismatch(shown.begin(), shown.end(), expected.begin(), expected.end()).first - shown.begin());
  EXPECT_TRUE(shown == expected) << "shown \"" << shown.substr(at, 40) << "\" where \"" << expected.substr(at, 40)
                                 << "\" was due";
}

// A header whose lines run past the line file fails the load, and the
// journal is left with no rows rather than the ones read before it.
TEST_F(MagNkl, AFailedLoadLeavesNoRows) {
  invoice(3, 1002, 12, 3, {ln(1, 10, 5)});
  TMagNkl m = loaded();
  ASSERT_EQ(m.Rows.size(), 1u);
  {
    TypedFile<Naklad_1> hz(fileTable().nz_a);
    hz.open();
    Naklad_1 z = hz.read(0);
    z.setN(4);
    z.setEp(z.ep() + 100);
    hz.append(z);
    hz.close();
  }
  FlatStoreLocker lock(FlatLockRead);
  EXPECT_ANY_THROW(m.SetData());
  EXPECT_TRUE(m.Rows.empty());
}

TEST_F(MagNkl, WithoutThePurchaseRightNoMargin) {
  globals().CurOperCode = 0;
  invoice(7, 1002, 12, 3, {ln(2, 10, 5)});
  const TMagNkl m = loaded();
  ASSERT_EQ(m.Rows.size(), 1u);
  EXPECT_EQ(m.Rows[0].SumZ, 0);
  EXPECT_EQ(m.CellText(6, 0), QString());
}

// A payment is its invoice's by number and buyer, whether the journal's
// numbers lie close together, as a store gives them, or far apart: the
// first number's debt is 100 - 30, the second's 100 - 40; another buyer's
// payment, a deleted one and one of a number not listed pay nothing.
TEST_F(MagNkl, PaymentsFindTheirInvoicesNearAndFarNumbers) {
  struct Case {
    const char* numbers;
    int32_t first, second;
  };
  const Case cases[] = {{"near", 3, 9}, {"far apart", 3, 2000000000}, {"near, high", 50000000, 50000005}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.numbers);
    for (const StoreFile* f : {&fileTable().nz_a, &fileTable().nt_a, &fileTable().balans})
      ASSERT_TRUE(!QFile::exists(f->path) || QFile::resize(f->path, 0)) << f->path.toStdString();
    invoice(c.first, 1002, 12, 3, {ln(1, 100, 0)});
    invoice(c.second, 1003, 13, 3, {ln(1, 100, 0)});
    pay(c.first, 1002, 30);
    pay(c.first, 1003, 500);       // another buyer
    pay(c.second, 1003, 40);
    pay(c.second, 1003, 600, -2);  // deleted
    pay(c.second + 1, 1003, 700);  // no such invoice
    pay(c.first - 1, 1002, 800);
    const TMagNkl m = loaded();
    ASSERT_EQ(m.Rows.size(), 2u);
    EXPECT_EQ(m.Rows[0].Rec.n(), c.first);
    EXPECT_EQ(m.CellText(17, 0).trimmed(), QStringLiteral("70.00"));
    EXPECT_EQ(m.Rows[1].Rec.n(), c.second);
    EXPECT_EQ(m.CellText(17, 1).trimmed(), QStringLiteral("60.00"));
  }
}

TEST_F(MagNkl, KolvetPaysByTheAdditionalNumber) {
  globals().ConfigCode = QStringLiteral("Kolvet");
  const qint64 at = invoice(7, 1002, 12, 3, {ln(1, 100, 0)});
  {
    TypedFile<Naklad_1> f(fileTable().nz_a);
    f.open();
    Naklad_1 z = f.read(at);
    z.setDop_na(123);
    f.write(at, z);
    f.close();
  }
  TypedFile<TAccountRec> f(fileTable().balans);
  f.open();
  TAccountRec a;
  a.setN(1);
  a.setDocNom(3 * 1000000 + 123);
  a.setSum(40);
  f.append(a);
  f.close();
  const TMagNkl m = loaded();
  ASSERT_EQ(m.Rows.size(), 1u);
  EXPECT_DOUBLE_EQ(m.Rows[0].MSum, 40);
}

TEST_F(MagNkl, EditsRewriteOnlyTheirFieldsByNumber) {
  invoice(3, 1002, 12, 3, {ln(1, 10, 5)});
  invoice(7, 1002, 12, 3, {ln(1, 10, 5)});
  const std::vector<Naklad_1> before = heads();
  TMagNkl m = loaded();
  ASSERT_EQ(m.Rows.size(), 2u);
  m.InGrid(9, 1, QStringLiteral("оплата наличными 123"));
  m.InGrid(10, 1, QStringLiteral("20/03/24"));
  m.InGrid(7, 1, QStringLiteral("300"));  // out of range: kept
  m.InGrid(15, 1, QStringLiteral("99/99/99"));  // no date: kept
  EXPECT_TRUE(m.Rows[1].FlagEdit);
  EXPECT_FALSE(m.Rows[0].FlagEdit);
  EXPECT_EQ(m.CellText(0, 1), QStringLiteral(" > "));
  m.Refresh();
  const std::vector<Naklad_1> after = heads();
  ASSERT_EQ(after.size(), before.size());
  EXPECT_TRUE(after[0] == before[0]);
  Naklad_1 expect = before[1];
  expect.setPrim(QStringLiteral("оплата наличными 123").left(20));
  expect.setPtime(fromQDate(QDate(2024, 3, 20)));
  EXPECT_TRUE(after[1] == expect);
  EXPECT_FALSE(m.IsEdit());
  EXPECT_EQ(m.CellText(10, 1), DMYToStr(20, 3, 24));
}

TEST_F(MagNkl, DeletionMarksOnlyUnpostedUnreservedInvoices) {
  invoice(3, 1002, 12, 3, {ln(1, 10, 5)});
  invoice(4, 1002, 12, 3, {ln(1, 10, 5)}, true);
  invoice(5, 1002, 12, 3, {ln(1, 10, 5)}, false, 0, true);
  invoice(6, 1002, 12, 3, {ln(1, 10, 5)});
  TMagNkl m = loaded();
  ASSERT_EQ(m.Rows.size(), 4u);
  EXPECT_TRUE(m.CanDel(0));
  EXPECT_FALSE(m.CanDel(1));
  EXPECT_FALSE(m.CanDel(2));
  for (size_t i = 0; i < 4; ++i) m.MenuDel(i);
  EXPECT_EQ(m.TextColor(3, 0), QColor(0xFF, 0, 0));
  // Marked and restored: the mark stays (red) but the row is not stored.
  m.MenuReSet(3);
  EXPECT_TRUE(m.Rows[3].FlagDel);
  m.Refresh();
  const std::vector<Naklad_1> h = heads();
  EXPECT_EQ(h[0].n(), -3);
  EXPECT_EQ(h[1].n(), 4);
  EXPECT_EQ(h[2].n(), 5);
  EXPECT_EQ(h[3].n(), 6);
  EXPECT_EQ(m.Rows.size(), 3u);
}

TEST_F(MagNkl, ColoursKeepTheLowBitsAndAreStoredAtOnce) {
  invoice(7, 1002, 12, 3, {ln(1, 10, 5)}, false, 0x9F);
  invoice(7, 1002, 12, 3, {ln(1, 10, 5)}, false, 0x01);
  TMagNkl m = loaded();
  ASSERT_EQ(m.Rows.size(), 1u);
  m.SetColor(0, 3);
  EXPECT_EQ(m.Rows[0].Rec.flag5(), 0x3F);
  for (const Naklad_1& z : heads()) EXPECT_EQ(z.flag5(), 0x3F);
  EXPECT_EQ(m.BackColor(1, 0), QColor(0, 0xFF, 0));
  EXPECT_EQ(m.BackColor(3, 0), QColor());
  m.ToggleMark(0);
  EXPECT_EQ(heads()[0].flag5(), 0x37);
  m.SetColor(0, 0);
  EXPECT_EQ(heads()[1].flag5(), 0x17);
  EXPECT_FALSE(m.IsEdit());
}

TEST_F(MagNkl, TextColoursFollowThePrintMarks) {
  struct Case {
    uint8_t flag5;
    bool problem;
    QColor want;
  };
  const Case cases[] = {{0x00, false, QColor()},
                        {0x01, false, QColor()},
                        {0x01, true, QColor(0, 0, 0xFF)},
                        {0x02, false, QColor(0x80, 0, 0x80)},
                        {0x04, false, QColor(0xFF, 0, 0xFF)},
                        {0x07, true, QColor(0xBF, 0x80, 0xBF)}};
  int32_t n = 1;
  for (const Case& c : cases) invoice(n++, 1002, 12, 3, {ln(1, 1, 1)}, false, c.flag5);
  TMagNkl m = loaded();
  ASSERT_EQ(m.Rows.size(), std::size(cases));
  for (size_t i = 0; i < std::size(cases); ++i) {
    m.ShowProblem = cases[i].problem;
    EXPECT_EQ(m.TextColor(5, i), cases[i].want) << i;
    EXPECT_EQ(m.TextColor(1, i), QColor()) << i;
  }
  m.InGrid(9, 1, QStringLiteral("новое"));
  EXPECT_EQ(m.TextColor(5, 1), QColor(0, 0x80, 0));
}

TEST_F(MagNkl, InvoiceFacturaNumberFromAMissingCounterIsOne) {
  QFile::remove(fileTable().lastnorg.path);
  invoice(7, 1002, 12, 3, {ln(1, 10, 5)});
  invoice(8, 1002, 12, 3, {ln(1, 10, 5)});
  TMagNkl m = loaded();
  m.AssignNSF(0);
  m.AssignNSF(1);
  EXPECT_EQ(m.Rows[0].NewNSF, 1);
  EXPECT_EQ(m.Rows[1].NewNSF, 2);
  EXPECT_EQ(heads()[0].dop_sf_n(), 1);
  EXPECT_EQ(heads()[1].dop_sf_n(), 2);
  EXPECT_EQ(m.CellText(11, 1), QStringLiteral("2"));
}

TEST_F(MagNkl, InversionNegatesTheLinesOfAnUnpostedInvoice) {
  invoice(7, 1002, 12, 3, {ln(2, 10, 5), ln(3, 1, 1)});
  invoice(8, 1002, 12, 3, {ln(4, 10, 5)}, true);
  TMagNkl m = loaded();
  EXPECT_TRUE(m.Invert(0));
  EXPECT_FALSE(m.Invert(1));
  FlatStoreLocker lock(FlatLockRead);
  m.SetData();
  EXPECT_DOUBLE_EQ(m.Rows[0].Sum, -23);
  EXPECT_DOUBLE_EQ(m.Rows[1].Sum, 40);
}

TEST_F(MagNkl, NavigationAndSearch) {
  invoice(1, 1002, 3, 3, {ln(1, 1, 1)});
  invoice(2, 1003, 3, 3, {ln(1, 1, 1)});
  invoice(3, 1002, 12, 3, {ln(1, 1, 1)});
  invoice(4, 1003, 12, 3, {ln(1, 1, 1)});
  invoice(5, 1002, 20, 3, {ln(1, 1, 1)});
  TMagNkl m = loaded();
  ASSERT_EQ(m.Rows.size(), 5u);
  EXPECT_EQ(m.NextDay(0), 2u);
  EXPECT_EQ(m.BeginDay(3), 2u);
  EXPECT_EQ(m.PrevDay(3), 0u);
  EXPECT_EQ(m.NextDay(4), 4u);
  EXPECT_EQ(m.Find(0, 3, QStringLiteral("другой"), true, false), 1);
  EXPECT_EQ(m.Find(1, 3, QStringLiteral("другой"), true, false), 3);
  EXPECT_EQ(m.Find(1, 3, QStringLiteral("другой"), true, true), -1);
  EXPECT_EQ(m.Find(4, 3, QStringLiteral("Другой"), false, true), 3);
  EXPECT_EQ(m.Find(0, 6, QStringLiteral("1"), true, false), -1);  // not a searched column
}

TEST_F(MagNkl, TheMenuEntryOpensTheJournalWithItsRows) {
  invoice(7, 1002, 12, 3, {ln(2, 10, 5)});
  shell::WindowRegistry reg;
  registerCashWindows(reg);
  QObject* o = reg.create({QStringLiteral("TFormMagNkl"), 12, QString(), nullptr, {}});
  auto* w = dynamic_cast<TFormMagNkl*>(o);
  ASSERT_NE(w, nullptr);
  w->DTPBegin->setDate(QDate(2024, 3, 1));
  w->DTPEnd->setDate(QDate(2024, 4, 1));
  w->ButRefClick();
  ASSERT_EQ(w->Mag.Rows.size(), 1u);
  EXPECT_EQ(w->StGEdit->ColCount(), 18);
  EXPECT_EQ(w->windowTitle().contains(QStringLiteral("Журнал расходных накладных")), true);
  delete w;
}

TEST_F(MagNkl, TheClientConditionStartsFromTheSharedOneAndShowsAChosenList) {
  invoice(7, 1002, 12, 3, {ln(2, 10, 5)});
  invoice(8, 1003, 12, 3, {ln(1, 10, 5)});
  CurParamRec().k = 1003;
  CurParamRec().k_set = QStringLiteral("105;");
  auto w = std::make_unique<TFormMagNkl>();
  EXPECT_EQ(w->Mag.SelKl, 1003);
  EXPECT_TRUE(CurParamRec().k_set.isEmpty());
  EXPECT_EQ(w->LabKl->text(), QStringLiteral("Другой"));
  w->DTPBegin->setDate(QDate(2024, 3, 1));
  w->DTPEnd->setDate(QDate(2024, 4, 1));
  w->ButRefClick();
  ASSERT_EQ(w->Mag.Rows.size(), 1u);
  EXPECT_EQ(w->Mag.Rows[0].Rec.n(), 8);
  // The directory leaves a chosen list: the label says so.
  const auto keep = klientPicker();
  klientPicker() = [](int, int32_t) {
    CurParamRec().k_set = QStringLiteral("1002;");
    return 1002;
  };
  w->ButKlClick();
  EXPECT_EQ(w->LabKl->text(), QStringLiteral("Выборка"));
  EXPECT_EQ(w->Mag.SelList, QStringLiteral("1002;"));
  EXPECT_EQ(CurParamRec().k, 1002);
  klientPicker() = keep;
  CurParamRec().k = -1;
  CurParamRec().k_set.clear();
}

TEST_F(MagNkl, TheFindDialogSearchesTheCurrentColumnBothWays) {
  for (int32_t n = 1; n <= 4; ++n) invoice(n, n % 2 ? 1002 : 1003, 3, 3, {ln(1, 1, 1)});
  auto w = std::make_unique<TFormMagNkl>();
  w->DTPBegin->setDate(QDate(2024, 3, 1));
  w->DTPEnd->setDate(QDate(2024, 4, 1));
  w->ButRefClick();
  ASSERT_EQ(w->Mag.Rows.size(), 4u);
  const auto keep = magFindDialog();
  TFindAnswer answer{QStringLiteral("другой"), true, false};
  magFindDialog() = [&answer](QWidget*, TFindAnswer& a) {
    a = answer;
    return true;
  };
  w->MoveTo(0);
  w->StGEdit->SetCol(3);
  ASSERT_EQ(w->CurrentRow(), 0);
  w->MenuFindClick();
  EXPECT_EQ(w->CurrentRow(), 1);
  w->MenuFindClick();
  EXPECT_EQ(w->CurrentRow(), 3);
  answer = {QStringLiteral("Покупатель"), false, true};
  w->MenuFindClick();
  EXPECT_EQ(w->CurrentRow(), 2);
  magFindDialog() = keep;
}

}  // namespace
}  // namespace lmw::test
