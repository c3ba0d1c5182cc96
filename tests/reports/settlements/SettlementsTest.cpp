// The settlement card, the clients' debts and the settlement sheets against
// the fixture's own reading (tests/reports/fixture/settle.py) in file mode,
// in SQL storage on the embedded engine and in SQL storage with the report
// mode off ("Обычный режим": the data folder is read).
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <cmath>
#include <vector>

#include "base/text/CodePage.h"
#include "base/Dates.h"
#include "platform/fs/MappedFile.h"
#include "store/FileTable.h"
#include "support/CountedGroups.h"
#include "support/HeapMallocCount.h"
#include "support/ProcIo.h"
#include "reports/settlements/debts/DolgKl.h"
#include "reports/settlements/cards/MoveKl.h"
#include "reports/settlements/cards/RepKlVed.h"
#include "reports/settlements/cards/RepSM.h"
#include "reports/settlements/cards/RepVedKl.h"
#include "reports/settlements/SettleFixture.h"
#include "reports/settlements/SettlementRows.h"
#include "store/records/RecordsMoney.h"
#include "store/TypedFile.h"
#include "store/lock/FlatStoreLock.h"

namespace lmw {
namespace {

using reports::TDolgKl;
using reports::TMoveKl;
using reports::TRepKlVed;
using reports::TRepVedKl;

double r2(double v) { return std::round(v * 100) / 100; }

struct CardCase {
  const char* name;
  int32_t kl;
  std::vector<int32_t> marked;
  int org;
};

const CardCase kCardCases[] = {
    {"a client (its own opening and its subclient's)", 1001, {}, 1000},
    {"a client group", 101, {}, 1000},
    {"the suppliers' group", 102, {}, 1000},
    {"three marked clients", 1001, {1001, 1002, 1004}, 1000},
    {"organisation 1 (revaluation acts of every organisation in the files)", 1004, {}, 1},
    {"organisation 0", 1001, {}, 0},
};

QJsonObject cardOf(const TMoveKl& c) {
  QJsonArray rows;
  double debit = 0, credit = 0;
  for (const TMovA& r : c.StGRep) {
    rows.append(QJsonArray{int(r.g) * 10000 + int(r.m) * 100 + int(r.d), r.NDoc, int(r.KDoc), r2(TMoveKl::Expense(r)),
                           r2(TMoveKl::Income(r)), r.TestPlata() ? 1 : 0});
    debit += TMoveKl::Expense(r);
    credit += TMoveKl::Income(r);
  }
  return {{"opening", r2(c.SumB)}, {"rows", rows}, {"debit", r2(debit)}, {"credit", r2(credit)},
          {"closing", r2(c.SumE)}};
}

void runCards(bool sqlOracle) {
  for (const CardCase& k : kCardCases) {
    SCOPED_TRACE(k.name);
    test::settleMarch();
    reports::ParamRec().k = k.kl;
    QJsonArray marked;
    for (int32_t m : k.marked) {
      MarkedKlList().insert(QString::number(m));
      marked.append(m);
    }
    TMoveKl c;
    c.SelOrg = k.org;
    c.Work();
    const QJsonObject cond{{"begin", test::march()}, {"end", test::april()}, {"kl", k.kl},
                           {"marked", marked}, {"org", k.org}, {"sql", sqlOracle}};
    const QJsonObject want = test::settleOracle("card", cond).object();
    ASSERT_FALSE(want.isEmpty());
    EXPECT_EQ(QJsonDocument(cardOf(c)).toJson(QJsonDocument::Compact).toStdString(),
              QJsonDocument(want).toJson(QJsonDocument::Compact).toStdString());
    EXPECT_EQ(c.StGrid.rows, int(c.StGRep.size()) + 1);
    MarkedKlList().clear();
  }
}

TEST(SettlementCard, FileModeAgreesWithTheFixture) {
  test::SettleFiles f;
  runCards(false);
}

class SettlementCardSql : public test::SettleSql {};

TEST_F(SettlementCardSql, TheDatabaseAgreesWithTheFixture) { runCards(true); }

// "Обычный режим" in SQL storage reads the data folder.
TEST_F(SettlementCardSql, TheFileModeOfTheReportReadsTheDataFolder) {
  globals().RepSQLMode = false;
  runCards(false);
}

struct DebtCase {
  const char* name;
  int32_t group;
  int sort;
  const char* day;
  bool ind;
  bool pst = false;
  int org = 1000;
};

const DebtCase kDebtCases[] = {
    {"the buyers, table order", 101, 0, "0", false},
    {"by the debt, largest first", 101, 1, "0", false},
    {"by the name", 101, 2, "0", false},
    {"the suppliers: 12, 7 and 3 days old against 10 days and 5", 102, 0, "10", false},
    {"each client's own credit term", 102, 1, "0", true},
    {"the suppliers' goods still to pay for", 102, 0, "0", false, true},
    {"the suppliers' goods of every organisation's sales, organisation 0", 102, 0, "0", false, true, 0},
};

QJsonArray debtsOf(const TDolgKl& d) {
  QJsonArray out;
  for (const reports::TDolg& e : d.Dolg)
    if (std::fabs(e.Sum) > 0.005 || std::fabs(e.SumTov) > 0.005)
      out.append(QJsonArray{e.Kod, r2(e.Sum), r2(e.SumRD), r2(e.SumRDMinus), r2(e.SumRDPlus), r2(e.SumTov)});
  return out;
}

void runDebts(bool sql) {
  for (const DebtCase& k : kDebtCases) {
    SCOPED_TRACE(k.name);
    if (k.pst && sql) continue;  // the supplier analysis reads the files only
    test::settleMarch();
    reports::ParamRec().k = k.group;
    TDolgKl d;
    d.ComBoxSort = k.sort;
    d.EdDay = QString::fromLatin1(k.day);
    d.CBoxIndCred = k.ind;
    d.CBoxReal = true;
    d.CBoxPst = k.pst;
    d.OrgObj = k.org == 1000 ? 1000 : k.org + 101;
    ASSERT_TRUE(d.Work());
    const QJsonObject cond{{"end", test::april()}, {"group", k.group}, {"sort", k.sort},
                           {"day", QString::fromLatin1(k.day).toInt()}, {"day_int", 5}, {"ind", k.ind},
                           {"pst", k.pst}, {"org", k.org}, {"sql", sql}};
    const QJsonArray want = test::settleOracle("debts", cond).array();
    ASSERT_FALSE(want.isEmpty());
    EXPECT_EQ(test::compactJson(debtsOf(d)), test::compactJson(want));
  }
}

TEST(ClientDebts, FileModeAgreesWithTheFixture) {
  test::SettleFiles f;
  runDebts(false);
}

class ClientDebtsSql : public test::SettleSql {};

TEST_F(ClientDebtsSql, TheDatabaseAgreesWithTheFixture) { runDebts(true); }

// The balances land in the temporary folder as an opening-balances file
// that a reader of its own takes apart: 16-byte records of the code and
// the rouble amount (a 6-byte real), the currency amount 0.
TEST(ClientDebts, TheBalancesAreKeptAsAnOpeningBalancesFile) {
  test::SettleFiles f;
  reports::ParamRec().k = 101;
  TDolgKl d;
  ASSERT_TRUE(d.Work());
  const QString path = globals().DirTemp + QStringLiteral("/initost.dat");
  const QByteArray got = test::runFixture(
      {QStringLiteral("-c"),
       QStringLiteral("import struct,sys\n"
                      "def r48(b):\n"
                      "  e=b[0]\n"
                      "  if e==0: return 0.0\n"
                      "  m=int.from_bytes(b[1:6],'little')\n"
                      "  s=-1 if m>>39 else 1\n"
                      "  m&=(1<<39)-1\n"
                      "  return s*(1+m/2**39)*2**(e-129)\n"
                      "d=open(sys.argv[1],'rb').read()\n"
                      "print([[struct.unpack('<i',d[i:i+4])[0],round(r48(d[i+4:i+10]),2),round(r48(d[i+10:i+16]),2)]"
                      " for i in range(0,len(d),16)])"),
       path});
  EXPECT_EQ(got.trimmed().toStdString(), "[[1001, 1453.0, 0.0], [1002, 137.2, 0.0], [1003, 60.0, 0.0]]");
}

// A client's condition is asked once a run, however many records of the
// client the walks read: two hundred money operations more (of no sum) take
// no group look-up and change no debt.
TEST(ClientDebts, AClientsConditionIsAskedOnceARun) {
  test::SettleFiles f;
  reports::ParamRec().k = 101;
  const auto run = [] {
    test::CountedGroups counted;
    TDolgKl d;
    EXPECT_TRUE(d.Work());
    return std::make_pair(counted.looks, test::compactJson(debtsOf(d)));
  };
  const auto [few, debts] = run();
  {
    TypedFile<TAccountRec> money(fileTable().balans);
    money.open();
    for (int i = 0; i < 200; ++i) money.append(test::moneyOfNoSum(5000 + i, 1 + i % 28, 3, 1001 + i % 3, 1003 - i % 3));
  }
  const auto [many, again] = run();
  EXPECT_GT(few, 0);
  EXPECT_EQ(many, few);
  EXPECT_EQ(again, debts);
}

// A run's allocations do not grow with the clients that owe nothing: three
// hundred more cards, half of them of the chosen group, of long names and no
// documents, make no text or memo entry of their own, by the name or by the
// debt, and change no debt.
TEST(ClientDebts, ClientsOfNoDebtTakeNoAllocationsOfTheirOwn) {
  test::SettleFiles f;
  for (const int sort : {0, 1, 2}) {
    SCOPED_TRACE(sort);
    test::settleMarch();
    reports::ParamRec().k = 101;
    const auto run = [sort] {
      TDolgKl d;
      d.ComBoxSort = sort;
      d.CBoxReal = true;
      std::string debts;
      const long blocks = test::heap::mallocsOf([&] {
        EXPECT_TRUE(d.Work());
        debts = test::compactJson(debtsOf(d));
      });
      return std::make_pair(blocks, debts);
    };
    run();  // the directory and the mappings made
    const auto [few, debts] = run();
    {
      TypedFile<Pk> kl(fileTable().klient);
      kl.open();
      const qint64 first = kl.count();
      for (qint64 k = first; k < first + 300; ++k) {
        Pk c = Pk::empty();
        c.setKod(int32_t(k));
        c.setName(QStringLiteral("Клиент без долга %1").arg(k));
        c.setGrKod(k % 2 ? 101 : 102);
        kl.append(c);
      }
    }
    run();
    const auto [many, again] = run();
    EXPECT_EQ(again, debts);
    EXPECT_LT(many - few, 30) << few << " blocks, then " << many;
  }
}

// With the operator's rights in force each client shown is tested against
// its card: the cards are looked at where the kept mapping holds them, under
// one lock, so a run reads no more bytes than one without the rights, and
// shows the same debts.
// The clients by their groups test their rows' rights alike.
TEST(ClientDebts, TheRightsReadNoCardFromTheFile) {
  test::SettleFiles f;
  reports::ParamRec().k = 101;
  for (const bool byGroups : {false, true}) {
    SCOPED_TRACE(byGroups ? "by groups" : "by clients");
    auto run = [byGroups](bool rights, long long& read) {
      globals().FlagVideoS = rights;
      TDolgKl d;
      d.CBoxGrup = byGroups;
      const long long before = test::bytesReadSoFar();
      EXPECT_TRUE(d.Work());
      read = test::bytesReadSoFar() - before;
      globals().FlagVideoS = false;
      return test::compactJson(debtsOf(d));
    };
    long long plain = 0, withRights = 0;
    run(false, plain);
    const auto debts = run(false, plain);
    ASSERT_GE(plain, 0) << "/proc/self/io gives no count of the bytes read";
    EXPECT_EQ(run(true, withRights), debts);
    EXPECT_LT(withRights - plain, qint64(Pk::kSize)) << withRights << " against " << plain;
  }
}

TEST(ClientDebts, ADayCountThatIsNoNumberStopsTheRun) {
  test::SettleFiles f;
  reports::ParamRec().k = 101;
  for (const char* bad : {"десять", "1.5"}) {
    TDolgKl d;
    d.EdDay = QString::fromUtf8(bad);
    EXPECT_FALSE(d.Work());
    ASSERT_FALSE(f.env.boxes.rec.journal.isEmpty());
    EXPECT_TRUE(f.env.boxes.rec.journal.back().text.contains(QStringLiteral("Кол-во дней")));
  }
  TDolgKl d;
  d.EdDayInt = QStringLiteral("x");
  EXPECT_FALSE(d.Work());
  EXPECT_TRUE(f.env.boxes.rec.journal.back().text.contains(QStringLiteral("Контрольный интервал")));
}

// The documents' headers and lines and the money journal are looked at where
// they lie: mapped, a run reads a small part of the bytes it reads when
// mappings are refused, less than the headers alone, and finds the same
// debts.
TEST(ClientDebts, TheLinesAndTheJournalAreLookedAtWithoutReadingThem) {
  test::SettleFiles f;
  test::settleMarch();
  reports::ParamRec().k = 101;
  auto run = [](bool refuse, long long& read) {
    fs::refuseMappings(refuse);
    TDolgKl d;
    d.EdDay = QStringLiteral("10");
    d.CBoxReal = true;
    d.CBoxPst = true;
    const long long before = test::bytesReadSoFar();
    EXPECT_TRUE(d.Work());
    read = test::bytesReadSoFar() - before;
    fs::refuseMappings(false);
    return test::compactJson(debtsOf(d));
  };
  long long readAll = 0, readMapped = 0;
  const auto debts = run(true, readAll);
  ASSERT_GE(readAll, 0) << "/proc/self/io gives no count of the bytes read";
  EXPECT_EQ(run(false, readMapped), debts);
  EXPECT_NE(debts, "[]");
  const FileTable& ft = fileTable();
  EXPECT_GE(readAll, QFileInfo(ft.balans.path).size());
  EXPECT_LT(readMapped, readAll / 4) << readMapped << " of " << readAll;
  // The documents' headers are looked at in place as well: fewer bytes are
  // read than the header files hold.
  qint64 heads = 0;
  for (const StoreFile* z : {&ft.pz_a, &ft.nz_a, &ft.az_a}) heads += QFileInfo(z->path).size();
  EXPECT_LT(readMapped, heads) << readMapped << " against the headers' " << heads;
}

// The exchange sorts against a literal Python exchange sort, ties included.
TEST(ClientDebts, TheExchangeSortsKeepTheirTies) {
  std::vector<reports::TDolg> t;
  const double sums[] = {5, 7, 5, 0, 7, -1, 5, 9};
  const char* names[] = {"Бета", "Альфа", "Бета", "Гамма", "Альфа", "Бета", "Ая", "Альфа"};
  for (int i = 0; i < 8; ++i) {
    reports::TDolg e;
    e.Kod = i;
    e.Sum = sums[i];
    e.Name = cp::toCp1251(QString::fromUtf8(names[i]));
    t.push_back(e);
  }
  auto order = [](const std::vector<reports::TDolg>& v) {
    QJsonArray a;
    for (const auto& e : v) a.append(e.Kod);
    return test::compactJson(a);
  };
  auto bySum = t;
  TDolgKl::SortBySum(bySum, &reports::TDolg::Sum);
  auto byName = t;
  TDolgKl::SortByName(byName);
  const QByteArray py = test::runFixture(
      {QStringLiteral("-c"),
       QStringLiteral("import json\n"
                      "s=[5,7,5,0,7,-1,5,9]\n"
                      "n=[x.encode('cp1251') for x in ['Бета','Альфа','Бета','Гамма','Альфа','Бета','Ая','Альфа']]\n"
                      "def sort(key,gt):\n"
                      "  t=list(range(8))\n"
                      "  for i in range(8):\n"
                      "    for j in range(i+1,8):\n"
                      "      if gt(key[t[j]],key[t[i]]): t[i],t[j]=t[j],t[i]\n"
                      "  return t\n"
                      "print(json.dumps(sort(s,lambda a,b:a>b),separators=(',',':')))\n"
                      "print(json.dumps(sort(n,lambda a,b:a<b),separators=(',',':')))\n")});
  const QList<QByteArray> lines = py.trimmed().split('\n');
  ASSERT_EQ(lines.size(), 2);
  EXPECT_EQ(order(bySum), lines[0].toStdString());
  EXPECT_EQ(order(byName), lines[1].toStdString());
}

// The same order as the literal exchange over a large table of few distinct
// keys, most of them zero (ties everywhere), over sorted and reversed ones,
// over many distinct keys, and with sums that are not numbers.
TEST(ClientDebts, TheExchangeSortsMatchTheLiteralOneOnLargeTables) {
  auto literal = [](std::vector<reports::TDolg> t, bool byName) {
    for (size_t i = 0; i < t.size(); ++i)
      for (size_t j = i + 1; j < t.size(); ++j)
        if (byName ? t[j].Name < t[i].Name : t[j].Sum > t[i].Sum) std::swap(t[i], t[j]);
    QJsonArray a;
    for (const auto& e : t) a.append(e.Kod);
    return test::compactJson(a);
  };
  auto order = [](const std::vector<reports::TDolg>& v) {
    QJsonArray a;
    for (const auto& e : v) a.append(e.Kod);
    return test::compactJson(a);
  };
  uint32_t seed = 12345;
  auto next = [&] { return seed = seed * 1103515245u + 12345u, (seed >> 16) & 0x7fff; };
  for (int shape = 0; shape < 6; ++shape) {
    SCOPED_TRACE(shape);
    std::vector<reports::TDolg> t(1500);
    for (int i = 0; i < 1500; ++i) {
      reports::TDolg& e = t[size_t(i)];
      e.Kod = i;
      const int r = int(next() % 100);
      const int wide = int(next());
      e.Sum = shape == 0   ? (r < 70 ? 0 : r % 7 - 3)
              : shape == 1 ? i
              : shape == 2 ? -i
              : shape == 4 ? wide % 900 - 450
              : shape == 5 ? (r < 5 ? std::nan("") : r % 3)
                           : r % 3;
      const char* names[] = {"", "Аб", "Аб", "Абв", "Б", "Бета длинное имя"};
      e.Name = shape == 4 ? QByteArray::number(wide % 700) : cp::toCp1251(QString::fromUtf8(names[(shape == 1 ? i : r) % 6]));
    }
    auto bySum = t;
    TDolgKl::SortBySum(bySum, &reports::TDolg::Sum);
    EXPECT_EQ(order(bySum), literal(t, false));
    auto byName = t;
    TDolgKl::SortByName(byName);
    EXPECT_EQ(order(byName), literal(t, true));
  }
}

// Client names as the program keeps them, numbered ones tied in their first
// ten bytes by the ten and the hundred: the literal order, found in about
// n log n steps (58 thousand; the exchanges themselves, walked eight keys at
// a time, took 600 thousand tests).
TEST(ClientDebts, ANameSortOfTiedNamesTakesItsOrderFromTheRanks) {
  std::vector<reports::TDolg> t;
  for (int i = 0; i < 3000; ++i) {
    reports::TDolg e;
    e.Kod = i;
    if (i > 300) e.Name = cp::toCp1251(QStringLiteral("Клиент %1").arg(i * 7 % 3000 + 1001).left(10));
    t.push_back(e);
  }
  auto literal = t;
  for (size_t i = 0; i < literal.size(); ++i)
    for (size_t j = i + 1; j < literal.size(); ++j)
      if (literal[j].Name < literal[i].Name) std::swap(literal[i], literal[j]);
  auto byName = t;
  TDolgKl::SortByName(byName);
  ASSERT_EQ(byName.size(), literal.size());
  for (size_t i = 0; i < byName.size(); ++i) ASSERT_EQ(byName[i].Kod, literal[i].Kod) << i;
  EXPECT_LT(TDolgKl::LastSortTests(), 150000);
}

// The table sorted by the debt in the literal exchange's order, in fewer
// than `most` steps.
void expectTheLiteralSumOrder(const std::vector<reports::TDolg>& t, int64_t most) {
  auto literal = t;
  for (size_t i = 0; i < literal.size(); ++i)
    for (size_t j = i + 1; j < literal.size(); ++j)
      if (literal[j].Sum > literal[i].Sum) std::swap(literal[i], literal[j]);
  auto bySum = t;
  TDolgKl::SortBySum(bySum, &reports::TDolg::Sum);
  ASSERT_EQ(bySum.size(), literal.size());
  for (size_t i = 0; i < bySum.size(); ++i) ASSERT_EQ(bySum[i].Kod, literal[i].Kod) << i;
  EXPECT_LT(TDolgKl::LastSortTests(), most);
}

// Debts of a few sums, most of them tied: the literal order, found in about
// n log n steps (70 thousand; the exchanges, walked eight ranks at a time,
// took 490 thousand tests).
TEST(ClientDebts, ASumSortOfTiedSumsTakesItsOrderFromTheRanks) {
  std::vector<reports::TDolg> t;
  for (int i = 0; i < 3000; ++i) {
    reports::TDolg e;
    e.Kod = i;
    e.Sum = i % 7 == 0 ? 0.0 : (i * 13 % 40) * 2.5 - 20;
    if (i == 5) e.Sum = -0.0;  // equal to 0, as the exchange compares them
    t.push_back(e);
  }
  expectTheLiteralSumOrder(t, 150000);
}

// Most clients owe nothing: a table of six thousand debts, all but three
// hundred of them zero (those few scattered, some tied), in the literal
// order, found in about a step an entry (the zeros counted in one pass, the
// run of them turned as a queue), where a tree for every rank took eight
// times as many.
TEST(ClientDebts, ASumSortOfMostlyZeroDebtsTakesAboutAStepAnEntry) {
  std::vector<reports::TDolg> t(6000);
  uint32_t seed = 7;
  auto next = [&] { return seed = seed * 1103515245u + 12345u, (seed >> 16) & 0x7fff; };
  for (int i = 0; i < 6000; ++i) {
    t[size_t(i)].Kod = i;
    if (next() % 20 == 0) t[size_t(i)].Sum = double(int(next() % 200) - 100) * 1.5;
  }
  expectTheLiteralSumOrder(t, 40000);
}

// Every table of up to seven debts over up to four sums (ties, -0.0 as 0.0)
// and names (a shorter one before the longer it begins) in the literal
// exchange's order: the order of ties is the window's, so no table may
// differ.
TEST(ClientDebts, TheExchangeOrderOfEveryShortTable) {
  const double sums[] = {2.5, -0.0, 0.0, -1};
  const char* names[] = {"Аб", "Абв", "", "Б"};
  int tables = 0;
  for (int n = 1; n <= 7; ++n) {
    int all = 1;
    for (int i = 0; i < n; ++i) all *= 4;
    for (int c = 0; c < all; ++c) {
      std::vector<reports::TDolg> t;
      for (int i = 0, x = c; i < n; ++i, x /= 4) {
        reports::TDolg e;
        e.Kod = i;
        e.Sum = sums[x % 4];
        e.Name = cp::toCp1251(QString::fromUtf8(names[x % 4]));
        t.push_back(e);
      }
      auto bySum = t, bySumLiteral = t, byName = t, byNameLiteral = t;
      for (size_t i = 0; i < t.size(); ++i)
        for (size_t j = i + 1; j < t.size(); ++j) {
          if (bySumLiteral[j].Sum > bySumLiteral[i].Sum) std::swap(bySumLiteral[i], bySumLiteral[j]);
          if (byNameLiteral[j].Name < byNameLiteral[i].Name) std::swap(byNameLiteral[i], byNameLiteral[j]);
        }
      TDolgKl::SortBySum(bySum, &reports::TDolg::Sum);
      TDolgKl::SortByName(byName);
      for (size_t i = 0; i < t.size(); ++i) {
        ASSERT_EQ(bySum[i].Kod, bySumLiteral[i].Kod) << "sums, table " << c << " of " << n << ", at " << i;
        ASSERT_EQ(byName[i].Kod, byNameLiteral[i].Kod) << "names, table " << c << " of " << n << ", at " << i;
      }
      ++tables;
    }
  }
  EXPECT_EQ(tables, 21844);
}

struct VedCase {
  const char* name;
  int32_t kl;
  int org;
  bool r31;
};

const VedCase kVedCases[] = {
    {"the buyers", 101, 1000, true},
    {"the suppliers, organisation 1", 102, 1, true},
    {"one client", 1001, 1000, true},
    {"without the purchase-price right", 102, 1000, false},
};

void runVed(bool sql) {
  for (const VedCase& k : kVedCases) {
    SCOPED_TRACE(k.name);
    test::settleMarch();
    if (!k.r31) test::denyPurchasePrices();
    reports::ParamRec().k = k.kl;
    TRepVedKl v;
    v.OrgObj = k.org == 1000 ? 1000 : k.org + 101;
    // The rows are freed with the run: they are read from the grid.
    ASSERT_TRUE(v.Work());
    const QJsonArray got = test::settlementSheetRows(v.StGrid);
    const QJsonObject cond{{"begin", test::march()}, {"end", test::april()}, {"kl", k.kl},
                           {"org", k.org}, {"sql", sql}, {"r31", k.r31}};
    const QJsonArray want = test::settleOracle("ved", cond).array();
    ASSERT_FALSE(want.isEmpty());
    EXPECT_EQ(test::compactJson(got), test::compactJson(want));
    test::allowPurchasePrices();
  }
}

TEST(SettlementSheet, FileModeAgreesWithTheFixture) {
  test::SettleFiles f;
  runVed(false);
}

class SettlementSheetSql : public test::SettleSql {};

TEST_F(SettlementSheetSql, TheDatabaseAgreesWithTheFixture) { runVed(true); }

TEST(SettlementSheet, NoClientChosenDoesNothing) {
  test::SettleFiles f;
  TRepVedKl v;
  EXPECT_FALSE(v.Work());
  EXPECT_FALSE(QFile::exists(globals().DirTemp + QStringLiteral("/RVedKl-FormRepVedKl.txt")));
}

TEST(BuyersSettlements, FileModeAgreesWithTheFixture) {
  test::SettleFiles f;
  for (int32_t kl : {101, 102, -1}) {
    for (bool vnil : {false, true}) {
      SCOPED_TRACE(kl);
      test::settleMarch();
      reports::ParamRec().k = kl;
      TRepKlVed k;
      k.CBoxVNil = vnil;
      ASSERT_TRUE(k.Work());
      QJsonArray got;
      for (const TRecObSum& r : k.StGRep)
        got.append(QJsonArray{r.Code, r2(r.OstB), r2(r.SumS), r2(r.SumA), r2(r.SumR), r2(r.OstE())});
      const QJsonObject cond{{"begin", test::march()}, {"end", test::april()}, {"kl", kl}, {"vnil", vnil}};
      EXPECT_EQ(test::compactJson(got), test::compactJson(test::settleOracle("klved", cond).array()));
    }
  }
}

// The database keeps none of the files the report reads: message 300.
TEST_F(SettlementSheetSql, TheBuyersSettlementsRefuseTheDatabase) {
  reports::ParamRec().k = 101;
  ScopedRecordingPresenter boxes;
  TRepKlVed k;
  EXPECT_FALSE(k.Work());
  ASSERT_EQ(boxes.rec.journal.size(), 1);
  EXPECT_TRUE(k.StGRep.empty());
}

}  // namespace
}  // namespace lmw

namespace lmw {
namespace {

// A store file that cannot be read in the middle of a run: the run ends
// with the error naming the file, and neither the store's lock nor the
// progress window stays (the copy of the database comes back through the
// same guard as the lock).
TEST(SettlementErrors, AFailedFileRunGivesEverythingBack) {
  struct Case {
    const char* name;
    QString missing;
    std::function<void(std::function<void(int, int)>)> run;
  };
  const std::vector<Case> cases = {
      {"the card's money operations", QStringLiteral("balans"),
       [](auto p) {
         reports::TMoveKl c;
         c.progress = p;
         c.Work();
       }},
      {"the debts' sales invoice lines", QStringLiteral("nt_a"),
       [](auto p) {
         reports::TDolgKl d;
         d.progress = p;
         d.Work();
       }},
      {"the sheet's revaluation acts", QStringLiteral("az_a"),
       [](auto p) {
         reports::TRepVedKl v;
         v.progress = p;
         v.Work();
       }},
      {"the buyers' revaluation lines", QStringLiteral("at_a"),
       [](auto p) {
         reports::TRepKlVed k;
         k.progress = p;
         k.Work();
       }},
      {"the structure's money operations", QStringLiteral("balans"),
       [](auto p) {
         reports::TRepSM s;
         s.progress = p;
         s.Work();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::SettleFiles f;
    reports::ParamRec().k = 101;
    // The file stands as a folder: it cannot be opened.
    const QString file = globals().DirBase + QStringLiteral("/dat/") + c.missing + QStringLiteral(".dat");
    ASSERT_TRUE(QFile::remove(file));
    ASSERT_TRUE(QDir().mkpath(file));
    int last = 0;
    try {
      c.run([&](int stage, int) { last = stage; });
      ADD_FAILURE() << "no error";
    } catch (const std::exception& e) {
      // The error names the file the run could not read.
      EXPECT_TRUE(QString::fromUtf8(e.what()).contains(c.missing + QStringLiteral(".dat"))) << e.what();
    }
    EXPECT_EQ(flatStoreLockDepth(), 0);
    EXPECT_EQ(last, -1);
    AssignFileNames();
  }
}

}  // namespace
}  // namespace lmw

namespace lmw {
namespace {

// "Показать документ": the grid's number cell gives the journal and the
// number; the row kinds of sales invoices and transfers change places.
TEST(SettlementCard, TheNumberCellOpensItsJournal) {
  const struct {
    const char* cell;
    std::pair<int, int> doc;
  } cases[] = {{"    2/3", {2, 2}}, {"   12/2", {3, 12}}, {"    4/1", {1, 4}}, {"    7/5", {5, 7}},
               {"    1/4", {4, 1}}, {"", {0, 0}},       {"abc/3", {0, 0}},  {"    5/x", {0, 0}}};
  for (const auto& c : cases) EXPECT_EQ(TMoveKl::DocOfCell(QString::fromLatin1(c.cell)), c.doc) << c.cell;
}

// Prices kept in the currency ("Основная валюта - рубль" off): the files'
// lines are taken at the document's rate in roubles; the database keeps
// the stored totals whatever the choice.
TEST(SettlementCard, TheRateOfADocumentConvertsItsLines) {
  test::SettleFiles f;
  globals().UseRub = false;
  reports::ParamRec().k = 1001;
  TMoveKl c;
  c.Work();
  double invoice2 = -1;
  for (const TMovA& r : c.StGRep)
    if (r.KDoc == TMovA::KSale && r.NDoc == 2) invoice2 = TMoveKl::Expense(r);
  EXPECT_DOUBLE_EQ(invoice2, 900);  // 1 x 10 at 90
}

// The money operation's second amount: in currency with "Валютный курс"
// and "суммы в валюте", in roubles with "Валютный курс 2" and "суммы в
// рублях"; the rate of the row is their quotient.
TEST(SettlementCard, TheSecondAmountOfMoneyFollowsTheCurrencyChoice) {
  test::SettleFiles f;
  {
    TypedFile<TAccountRec> money(fileTable().balans);
    money.open();
    TAccountRec m;
    m.setN(int32_t(money.count()));
    m.setD(21), m.setM(3), m.setG(24);
    m.setKodI(1004);
    m.setSum(900);
    m.setSumB(10);
    money.append(m);
    money.close();
  }
  const struct {
    bool useVal, useVal2;
    int rg;
    double amount;
  } cases[] = {{false, false, 0, 900}, {true, false, 0, 900}, {true, false, 1, 10}, {false, true, 0, 10},
               {false, true, 1, 900}};
  for (const auto& k : cases) {
    SCOPED_TRACE(testing::Message() << k.useVal << k.useVal2 << k.rg);
    globals().FlagUseVal = k.useVal;
    globals().FlagUseVal2 = k.useVal2;
    test::settleMarch();
    reports::ParamRec().k = 1004;
    TMoveKl c;
    c.RGValRub = k.rg;
    c.Work();
    double got = -1;
    for (const TMovA& r : c.StGRep)
      if (r.KDoc == TMovA::KMoney && r.dt == DMYToPackDate(21, 3, 24)) got = TMoveKl::Income(r);
    EXPECT_DOUBLE_EQ(got, k.amount);
  }
}

// A payment goes to the first row of the invoice it names, of its own payer
// (with goods lines the invoice's first line row), also when it is paid after
// the period; one naming another client's invoice or an invoice before the
// period marks nothing. The fixture's invoice 1 gets a second line and
// three more payments.
TEST(SettlementCard, PaymentsGoToTheFirstRowOfTheInvoiceTheyName) {
  QFile base(test::settleJson());
  ASSERT_TRUE(base.open(QIODevice::ReadOnly));
  QJsonObject d = QJsonDocument::fromJson(base.readAll()).object();
  QJsonArray invoices = d["invoices"].toArray();
  QJsonObject first = invoices[0].toObject();
  QJsonArray lines = first["lines"].toArray();
  lines.append(QJsonObject{{"nn", 1}, {"name", "Товар"}, {"kol", 1}, {"cz", 20}, {"cen", 25}, {"czg", 30}});
  first["lines"] = lines;
  invoices[0] = first;
  d["invoices"] = invoices;
  QJsonArray payments = d["payments"].toArray();
  auto pay = [](int n, int kodi, double sum, int dnom, int day, int month) {
    return QJsonObject{{"n", n},   {"kodi", kodi}, {"kodp", 0},      {"sum", sum},
                       {"dnom", dnom}, {"d", day},    {"m", month}, {"g", 24}};
  };
  payments.append(pay(12, 1001, 30, 1, 16, 3));  // the rest of invoice 1
  payments.append(pay(13, 1001, 5, 8, 17, 3));   // names 1002's invoice 8
  payments.append(pay(14, 1002, 60, 3, 1, 3));   // 1002's invoice 3 of February
  d["payments"] = payments;
  QTemporaryDir dir;
  const QString json = dir.filePath(QStringLiteral("settle.json"));
  {
    QFile out(json);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(QJsonDocument(d).toJson());
  }
  test::ReportEnv env;
  globals().RepSQLMode = false;
  test::writeSettleStore(json);
  struct Want {
    int32_t n;
    double plata;
  };
  // By date: 1003's invoice 7 (01.03), 12 (02.03, 100.004 paid), 1 (05.03,
  // 100 + 30), 2 (10.03), 8 (31.03, paid 05.04).
  const std::vector<Want> whole = {{7, 0}, {12, 100.004}, {1, 130}, {2, 7}, {8, 50}};
  const std::vector<Want> byLine = {{7, 0}, {12, 100.004}, {1, 130}, {1, 0}, {2, 7}, {8, 50}};
  for (bool goods : {false, true}) {
    SCOPED_TRACE(goods ? "goods lines" : "whole invoices");
    test::settleMarch();
    reports::ParamRec().k = 101;
    TMoveKl c;
    c.CBoxTov = goods;
    c.Work();
    std::vector<Want> got;
    for (const TMovA& r : c.StGRep)
      if (r.KDoc == TMovA::KSale) got.push_back({r.NDoc, r.Plata});
    const std::vector<Want>& want = goods ? byLine : whole;
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
      EXPECT_EQ(got[i].n, want[i].n) << i;
      EXPECT_NEAR(got[i].plata, want[i].plata, 1e-6) << i;
    }
  }
}

// "Не связывать оплату с документом": no invoice of the database's card
// takes payments.
TEST_F(SettlementCardSql, NotLinkingPaymentsLeavesEveryInvoiceUnpaid) {
  reports::ParamRec().k = 1001;
  for (bool notLink : {false, true}) {
    TMoveKl c;
    c.CBoxNotLink = notLink;
    c.Work();
    int paid = 0;
    for (const TMovA& r : c.StGRep)
      if (r.KDoc == TMovA::KSale && r.Plata != 0) ++paid;
    EXPECT_EQ(paid, notLink ? 0 : 2) << notLink;
  }
}

}  // namespace
}  // namespace lmw
