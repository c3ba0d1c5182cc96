// The goods dynamics and the sales structure by suppliers against the
// fixture's own reading (tests/reports/fixture/sales.py) over
// tests/reports/fixture/proftv.json in file mode and in SQL storage with
// both report sources; the interval index and names of every report kind;
// the totals row, the grid's views and its red totals; the chart of a row
// with its colours and trend, drawn; the golden texts; the windows from
// their menu rows; and a run waiting for another station's invoice append.
#include <gtest/gtest.h>

#include <QAbstractBarSeries>
#include <QChart>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QJsonArray>
#include <QListWidget>
#include <QMenu>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QToolButton>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <optional>
#include <set>

#include "base/text/CodePage.h"
#include "base/Dates.h"
#include "clients/KlientDir.h"
#include "db/DataMod.h"
#include "db/upkeep/StoreTransfer.h"
#include "platform/chart/ui/ChartWidget.h"
#include "reports/ReportsFixture.h"
#include "reports/framework/RepConditions.h"
#include "reports/sales/hits/HitSalePst.h"
#include "reports/sales/dynamics/RepProfTv.h"
#include "reports/sales/SalesTestSupport.h"
#include "reports/sales/hits/ui/FormHitSale.h"
#include "reports/sales/hits/ui/FormHitSaleGr.h"
#include "reports/sales/hits/ui/FormHitSalePst.h"
#include "reports/sales/dynamics/ui/FormRepProfTv.h"
#include "reports/stock/StockTestSupport.h"
#include "reports/stock/TurnoverTestUtil.h"
#include "platform/sys/KeptThreads.h"
#include "shell/Kurs.h"
#include "shell/WindowRegistry.h"
#include "shell/menu/MainMenu.h"
#include "shell/menu/MainMenuTable.h"
#include "store/FileTable.h"
#include "store/NamedLists.h"
#include "store/records/RecordsGoods.h"
#include "store/lock/FlatLockBackend.h"
#include "store/lock/FlatLockWait.h"
#include "store/lock/FlatStoreLock.h"
#include "support/HeapMallocCount.h"  // the counting malloc is in StockSalesStructureTest.cpp
#include "support/OtherStation.h"
#include "support/WhereTheyLie.h"

namespace lmw {
// Named, not anonymous: the tests are compiled in batches.
namespace proftvtest {

using namespace reports;

QString descPath() { return test::reportFixture(QStringLiteral("proftv.json")); }

QJsonObject desc() { return QJsonDocument::fromJson(test::readFile(descPath())).object(); }

// The goods groups, their clusters and the currency rates of the description.
void namedFromDesc() {
  const QJsonObject d = desc();
  NamedLists& l = namedLists();
  const QJsonObject groups = d["groups"].toObject(), clusters = d["clusters"].toObject();
  for (auto it = groups.begin(); it != groups.end(); ++it) {
    const int g = it.key().toInt();
    l.GrupNames[size_t(g - 1)].setNom(g);
    l.GrupNames[size_t(g - 1)].setName(it.value().toObject()["name"].toString());
    l.ClusterOfGrup[size_t(g - 1)] = it.value().toObject()["cluster"].toInt();
  }
  for (auto it = clusters.begin(); it != clusters.end(); ++it) {
    const int c = it.key().toInt();
    l.ClusterNames[size_t(c - 1)].setNom(c);
    l.ClusterNames[size_t(c - 1)].setName(it.value().toString());
  }
  shell::vkursList().Clear();
  for (const QJsonValue& r : d["rates"].toArray()) {
    const QJsonArray a = r.toArray();
    shell::vkursList().Insert(shell::MakeVKurs(a[0].toInt(), a[1].toInt(), a[2].toInt(), a[3].toDouble(), 1));
  }
  globals().UseRub = false;
}

void prepareStore() { test::writeSalesStore("proftv.json"); }

void from(std::array<int, 3> b, int sh = -1, std::array<int, 3> e = {1, 3, 24}) {
  TParamRec& p = ParamRec();
  p.db = b[0], p.mb = b[1], p.gb = b[2];
  p.de = e[0], p.me = e[1], p.ge = e[2];
  SetRepAccount(p, sh, {});
}

struct ProfTvStore {
  test::ReportEnv env;
  std::unique_ptr<test::KlientDirectory> d;
  ProfTvStore() {
    globals().RepSQLMode = false;
    prepareStore();
    d = std::make_unique<test::KlientDirectory>();
    namedFromDesc();
  }
  ~ProfTvStore() { shell::vkursList().Clear(); }
};

QJsonValue oracle(const QJsonObject& cond) {
  const QByteArray out = test::runFixture(
      {test::reportFixture("sales.py"), descPath(), QString::fromUtf8(QJsonDocument(cond).toJson(QJsonDocument::Compact))});
  return QJsonDocument::fromJson(out).array();
}

double r2(double v) { return std::round(v * 100) / 100 + 0.0; }

// The rows as the oracle writes them.
QJsonArray rowsOf(const TRepProfTv& s) {
  QJsonArray out;
  for (const auto& r : s.StGRep) {
    QJsonArray kol, sum;
    for (int n = 1; n <= s.IntCount; ++n) kol.append(r2(r->KolR[n])), sum.append(r2(r->SumR[n]));
    out.append(QJsonArray{r->NN, r->Name, r->Gr, r->KolMP, kol, sum, r2(r->KolOst), r2(r->SumOstR)});
  }
  return out;
}

struct DynCase {
  const char* what;
  std::array<int, 3> begin;
  int kind, sh;
  std::function<void(TRepProfTv::Cond&)> set;
  QJsonObject cond;
};

void runDynamics(bool sql) {
  const DynCase cases[] = {
      {"weeks of a month", {31, 1, 24}, 1, -1, [](auto&) {}, {}},
      {"stock and goods without sales", {31, 1, 24}, 1, -1, [](auto& c) { c.CBoxOst = c.CBoxZeroOst = true; },
       {{"ost", true}, {"zero_ost", true}}},
      {"stock of account 2", {31, 1, 24}, 1, 2, [](auto& c) { c.CBoxOst = true; }, {{"ost", true}}},
      {"by goods groups", {31, 1, 24}, 1, -1, [](auto& c) { c.ComBoxGroup = 1; }, {{"grouping", 1}}},
      {"by clusters", {31, 1, 24}, 1, -1, [](auto& c) { c.ComBoxGroup = 2; }, {{"grouping", 2}}},
      {"the price list", {31, 1, 24}, 1, -1, [](auto& c) { c.CBoxOst = true, c.PriceName = QStringLiteral("test"); },
       {{"ost", true}, {"price", "test"}}},
      {"packs by groups", {31, 1, 24}, 1, -1, [](auto& c) { c.CBKolMP = c.CBGrup = true; },
       {{"kol_mp", true}, {"by_groups", true}}},
      {"a year by months", {1, 1, 24}, 6, -1, [](auto&) {}, {}},
      {"a month by days", {31, 1, 24}, 5, -1, [](auto&) {}, {}},
      {"only goods of group 2", {31, 1, 24}, 1, -1, [](auto& c) { c.CBoxSelGT = true, c.GrChecked = {2}; },
       {{"only_groups", QJsonArray{2}}}},
      {"all goods but group 2", {31, 1, 24}, 1, -1, [](auto& c) { c.CBoxNotGT = true, c.NotGrChecked = {2}; },
       {{"not_groups", QJsonArray{2}}}},
  };
  TRepProfTv kept;  // the window keeps its report from run to run
  // The kept one makes its text and grid in parts, the fresh one alone.
  const int parts[] = {1, 2, 3, 7};
  int caseNo = 0;
  for (bool receipts : {false, true})
    for (const DynCase& c : cases) {
      const int keptParts = parts[caseNo++ % std::size(parts)];
      SCOPED_TRACE(::testing::Message() << c.what << (receipts ? " (purchases)" : "") << ", " << keptParts
                                        << " parts");
      from(c.begin, c.sh);
      TRepProfTv s;
      s.CodeT = receipts ? 2 : 1;
      s.C.CBoxType = c.kind;
      c.set(s.C);
      s.Work();
      const QString print = globals().DirTemp + QLatin1Char('/') + s.PrintFN;
      const QByteArray alone = test::readFile(print);
      // The kept one, given every condition anew as the window does, prints
      // what a fresh one prints, and again in the rows it made the last time.
      kept.Parts = keptParts;
      for (int again = 0; again < 2; ++again) {
        kept.CodeT = s.CodeT;
        kept.C = TRepProfTv::Cond{};
        kept.C.CBoxType = c.kind;
        c.set(kept.C);
        const long long made = kept.RowsMade(), blocks = kept.CellBlocksMade();
        kept.Work();
        if (again) {
          EXPECT_EQ(kept.RowsMade(), made);
          // In any number of parts the last run's texts are all let go
          // before the new ones are written, into the blocks they held.
          EXPECT_EQ(kept.CellBlocksMade(), blocks);
          EXPECT_GT(kept.CellBlocksMade(), 0);
        }
        EXPECT_EQ(kept.Text, s.Text);
        EXPECT_EQ(kept.StGrid.texts, s.StGrid.texts);
        EXPECT_EQ(kept.StGrid.rows, s.StGrid.rows);
        EXPECT_EQ(kept.StGrid.fixedRows, s.StGrid.fixedRows);
        EXPECT_EQ(kept.StGrid.widthsPx, s.StGrid.widthsPx);
        EXPECT_EQ(test::readFile(print), alone);
      }
      QJsonObject cond = c.cond;
      cond["report"] = receipts ? "prof_tvp" : "prof_tv";
      cond["begin"] = QJsonArray{c.begin[0], c.begin[1], c.begin[2]};
      cond["kind"] = c.kind;
      cond["sh"] = c.sh;
      cond["sql"] = sql;
      if (receipts) cond.remove("ost"), cond.remove("zero_ost");
      EXPECT_EQ(test::compactJson(rowsOf(s)), test::compactJson(oracle(cond).toArray())) << s.Text.join('\n').toStdString();
    }
}

QJsonArray supplierRows(const RepGrid& g) {
  auto num = [](const QString& t) { return t.trimmed().toDouble(); };
  QJsonArray out;
  for (int r = 1; r < g.rows; ++r)
    out.append(QJsonArray{g.cell(1, r).toInt(), num(g.cell(3, r)), num(g.cell(4, r)), num(g.cell(6, r)), 0.0,
                          g.cell(7, r).trimmed().toInt()});
  return out;
}

void runSuppliers(bool sql) {
  for (auto [b, r31] : {std::pair{std::array{1, 1, 24}, true}, std::pair{std::array{1, 2, 24}, true},
                        std::pair{std::array{1, 1, 24}, false}}) {
    SCOPED_TRACE(::testing::Message() << "suppliers from " << b[1] << (r31 ? "" : " without right 31"));
    const std::array e{1, 3, 24};
    std::unique_ptr<test::WithoutRight31> op;
    if (!r31) op = std::make_unique<test::WithoutRight31>();
    from(b, -1, e);
    THitSalePst s;
    s.CBoxTPosCount = true;
    s.Work();
    QJsonArray want = oracle({{"report", "hit_pst"}, {"begin", QJsonArray{b[0], b[1], b[2]}},
                              {"end", QJsonArray{e[0], e[1], e[2]}}, {"sh", -1}, {"sql", sql}, {"r31", r31}})
                          .toArray();
    // The grid shows no weight: the oracle's goes.
    for (qsizetype i = 0; i < want.size(); ++i) {
      QJsonArray r = want[i].toArray();
      r[4] = 0.0;
      want[i] = r;
    }
    EXPECT_EQ(test::compactJson(supplierRows(s.StGrid)), test::compactJson(want)) << s.Text.join('\n').toStdString();
  }
}

TEST(ProfTv, FileModeAgreesWithTheFixture) {
  ProfTvStore st;
  runDynamics(false);
  runSuppliers(false);
}

class ProfTvSql : public test::StockSql {};

TEST_F(ProfTvSql, DatabaseAndFileReadersAgreeWithTheFixture) {
  prepareStore();
  test::moveClientsWithoutAccounts();
  moveStore();
  test::KlientDirectory d;
  namedFromDesc();
  ASSERT_TRUE(RepRunsSQL());
  {
    SCOPED_TRACE("Режим SQL");
    runDynamics(true);
    runSuppliers(true);
  }
  SetRepDataModeSQL(false);
  ASSERT_FALSE(RepRunsSQL());
  {
    SCOPED_TRACE("Обычный режим");
    runDynamics(false);
    runSuppliers(false);
  }
  shell::vkursList().Clear();
}

// A file-mode store of description d (kept as proftv-<name>.json, whose
// path is returned) in the temporary folder.
QString storeOf(const QJsonObject& d, const QString& name) {
  const QString path = globals().DirTemp + QStringLiteral("/proftv-") + name + QStringLiteral(".json");
  test::writeFile(path, QJsonDocument(d).toJson());
  globals().RepSQLMode = false;
  globals().KSMax = 5;
  globals().OperGrupRights.fill(0);
  globals().OperGrupRights[0] = 1;
  AssignFileNames();
  test::runFixture({test::reportFixture(QStringLiteral("store.py")), globals().DirBase, path});
  return path;
}

// The description's store with these invoices instead of its own, its
// clients and named lists set, and the period from 01.01.24.
struct YearStore {
  QString path;
  std::optional<test::KlientDirectory> kl;  // of the store once made
  YearStore(QJsonObject d, const QJsonArray& invoices, const QString& name) {
    d["invoices"] = invoices;
    path = storeOf(d, name);
    kl.emplace();
    namedFromDesc();
    from({1, 1, 24});
  }
  // The fixture's own reading of its year by months.
  QJsonArray yearByMonths() const {
    return QJsonDocument::fromJson(
               test::runFixture({test::reportFixture(QStringLiteral("sales.py")), path,
                                 QStringLiteral(R"({"report":"prof_tv","begin":[1,1,24],"kind":6,"sh":-1,"sql":false})")}))
        .array();
  }
};

// Two hundred invoices of a year over thirty goods, pairs of them named
// alike, with quantities and prices whose sums depend on the order they are
// added in: made in 2, 3 and 7 parts the rows (their order among names
// alike, every figure to the bit), the text and the grid are those of one.
TEST(ProfTv, PartsGiveWhatOnePartGivesToTheBit) {
  test::ReportEnv env;
  QJsonObject d = desc();
  const QJsonObject first = d["invoices"].toArray()[0].toObject();
  QJsonArray inv;
  uint32_t seed = 7;
  auto next = [&seed](uint32_t n) { return (seed = seed * 1103515245u + 12345u) / 65536u % n; };
  for (int i = 0; i < 200; ++i) {
    QJsonObject o = first;
    o["n"] = i + 1;
    o["d"] = int(1 + next(28));
    o["m"] = int(1 + next(12));
    QJsonArray lines;
    for (int k = 0, count = int(1 + next(6)); k < count; ++k) {
      QJsonObject l = first["lines"].toArray()[0].toObject();
      const int g = int(next(30));
      l["nn"] = 8001 + g;
      l["name"] = QStringLiteral("Товар %1").arg(g / 2);  // two codes a name
      l["s"] = 1 + g % 3;
      l["kol"] = 0.1 * (1 + next(30));
      l["czg"] = 0.7 + 0.01 * next(300);
      lines.append(l);
    }
    o["lines"] = lines;
    inv.append(o);
  }
  const YearStore st(d, inv, QStringLiteral("parts"));
  auto bits = [](double v) {
    uint64_t b;
    std::memcpy(&b, &v, sizeof b);
    return QString::number(b, 16);
  };
  auto rows = [&](const TRepProfTv& s) {
    QStringList out;
    for (const auto& r : s.StGRep) {
      QString row = QString::number(r->NN) + QLatin1Char(' ') + r->Name;
      for (int n = 1; n <= s.IntCount; ++n) row += QLatin1Char(' ') + bits(r->KolR[n]) + QLatin1Char('/') + bits(r->SumR[n]);
      out << row + QLatin1Char(' ') + bits(r->KolOst) + QLatin1Char('/') + bits(r->SumOstR);
    }
    return out;
  };
  auto run = [&](TRepProfTv& s, int parts) {
    s.Parts = parts;
    s.CodeT = 1;
    s.C.CBoxType = TRepProfTv::YearByMonths;
    s.C.CBoxOst = true;
    s.Work();
  };
  TRepProfTv one;
  run(one, 1);
  ASSERT_EQ(one.StGRep.size(), 31u);  // thirty goods and the totals
  const QByteArray print = test::readFile(globals().DirTemp + QLatin1Char('/') + one.PrintFN);
  TRepProfTv kept;  // run again in each count of parts, as a window does
  for (int parts : {2, 3, 7}) {
    SCOPED_TRACE(::testing::Message() << parts << " parts");
    TRepProfTv s;
    run(s, parts);
    run(kept, parts);
    for (const TRepProfTv* r : {&s, &kept}) {
      EXPECT_EQ(rows(*r), rows(one));
      EXPECT_EQ(r->Text, one.Text);
      EXPECT_EQ(r->StGrid.texts, one.StGrid.texts);
    }
    EXPECT_EQ(test::readFile(globals().DirTemp + QLatin1Char('/') + kept.PrintFN), print);
  }
  shell::vkursList().Clear();
}

// Three hundred invoices of a year, four lines each, over goods goods of
// codes 8001 on and names apart, each code on some line, in no order of
// names; names of two lengths.
QJsonArray manyGoodsInvoices(const QJsonObject& d, int goods) {
  const QJsonObject first = d["invoices"].toArray()[0].toObject();
  QJsonArray inv;
  for (int i = 0; i < 300; ++i) {
    QJsonObject o = first;
    o["n"] = i + 1;
    o["d"] = 1 + i % 28;
    o["m"] = 1 + i % 12;
    QJsonArray lines;
    for (int k = 0; k < 4; ++k) {
      QJsonObject l = first["lines"].toArray()[0].toObject();
      const int g = (i * 4 + k) * 7 % goods;
      l["nn"] = 8001 + g;
      l["name"] = g % 2 ? QStringLiteral("Товар %1").arg(g) : QStringLiteral("Товар с длинным именем %1").arg(g);
      l["s"] = 1 + g % 3;
      l["kol"] = 1 + g % 5;
      lines.append(l);
    }
    o["lines"] = lines;
    inv.append(o);
  }
  return inv;
}

// Run again in three parts as a window does, over 1,200 goods: each goods
// row's name is written where its row's last one lay, no heap block each
// (freed and taken again, every name went to another part's heap at every
// run; a row made again from another line finds a name shorter or longer
// than its last), each figure the print meets again (five quantities, each
// goods sold in one month) is copied from the one made first, a few dozen
// made of its tens of thousands, and the rows, the text and the grid stay
// those a fresh report makes in one part.
TEST(ProfTv, ARunAgainInPartsMakesNoBlockForEachName) {
  test::ReportEnv env;
  QJsonObject d = desc();
  constexpr int kGoods = 1200;
  const QJsonArray inv = manyGoodsInvoices(d, kGoods);
  const YearStore st(d, inv, QStringLiteral("names"));
  auto run = [&](TRepProfTv& s, int parts) {
    s.Parts = parts;
    s.CodeT = 1;
    s.C.CBoxType = TRepProfTv::YearByMonths;
    s.Work();
  };
  TRepProfTv one;
  run(one, 1);
  ASSERT_EQ(one.StGRep.size(), size_t(kGoods) + 1);
  const long long printed = (long long)one.StGRep.size() * one.IntCount * 2;
  EXPECT_GT(one.FiguresMade(), 0);
  EXPECT_LT(one.FiguresMade(), printed / 50) << printed << " figures printed";
  TRepProfTv s;
  run(s, 3);
  run(s, 3);
  const long long figures = s.FiguresMade();
  const long mallocs = test::heap::mallocsOf([&] { run(s, 3); });
  // The run's lists and a few blocks; a block a name would be more.
  EXPECT_LT(mallocs, kGoods / 2);
  EXPECT_LT(s.FiguresMade() - figures, 3 * printed / 50);
  ASSERT_EQ(s.StGRep.size(), one.StGRep.size());
  for (size_t i = 0; i < s.StGRep.size(); ++i) {
    EXPECT_EQ(s.StGRep[i]->NN, one.StGRep[i]->NN) << i;
    EXPECT_EQ(s.StGRep[i]->Name, one.StGRep[i]->Name) << i;
  }
  EXPECT_EQ(s.Text, one.Text);
  EXPECT_EQ(s.StGrid.texts, one.StGrid.texts);
  shell::vkursList().Clear();
}

// A run after the first takes from the heap no block as large as its rows'
// order (a number a row), nor more blocks than a run after it: the room the
// rows are let go to, the order, the units each print line is built in and
// the print file's first block were taken anew at a run, and came from
// fresh pages where the heap had meanwhile given that room away.
TEST(ProfTv, ARunAfterTheFirstTakesNoRoomItsRowsNeed) {
  test::ReportEnv env;
  QJsonObject d = desc();
  constexpr int kGoods = 1200;
  const YearStore st(d, manyGoodsInvoices(d, kGoods), QStringLiteral("room"));
  TRepProfTv s;
  auto run = [&] {
    s.Parts = 3;
    s.CodeT = 1;
    s.C.CBoxType = TRepProfTv::YearByMonths;
    s.C.CBoxOst = true;
    s.Work();
  };
  run();
  // The goods rows' order (the totals row comes after it).
  const size_t order = (s.StGRep.size() - 1) * sizeof(uint32_t);
  const long second = test::heap::mallocsOf(run);
  const size_t secondLargest = test::heap::largestC.load();
  const long third = test::heap::mallocsOf(run);
  const size_t thirdLargest = test::heap::largestC.load();
  EXPECT_LE(second, third);
  EXPECT_LT(secondLargest, order) << thirdLargest;
  EXPECT_LT(thirdLargest, order);
  shell::vkursList().Clear();
}

// Each part writes its texts into the blocks it wrote last, not into those
// another part wrote (and whose memory another part's core holds): run in
// three parts with the sums shown, then with the quantities (fewer units
// each part, the figures shared with the print), the parts done one after
// another, no block of the second run holds grid cells of one part that
// held those of another in the first.
TEST(ProfTv, EachPartWritesAgainIntoItsOwnBlocks) {
  test::ReportEnv env;
  QJsonObject d = desc();
  const YearStore st(d, manyGoodsInvoices(d, 1200), QStringLiteral("blocks"));
  sys::HeldWakeUps held;  // the caller does the parts, in their order
  TRepProfTv s;
  s.Parts = 3;
  s.CodeT = 1;
  s.C.CBoxType = TRepProfTv::YearByMonths;
  // The block each cell's text lies in, and the part that wrote it.
  auto blocks = [&] {
    std::map<const void*, std::set<int>> out;
    const size_t n = s.StGRep.size();
    for (int k = 0; k < 3; ++k)
      for (size_t r = n * size_t(k) / 3; r < n * size_t(k + 1) / 3; ++r)
        for (int c = 0; c < s.StGrid.cols; ++c)
          if (const void* b = s.StGrid.cell(c, int(r) + 1).data_ptr().d) out[b].insert(k);
    return out;
  };
  s.view = TRepProfTv::ViewSum;
  s.Work();
  const auto first = blocks();
  s.view = TRepProfTv::ViewKol;
  s.Work();
  const auto second = blocks();
  ASSERT_GT(second.size(), 3u);
  for (const auto& [block, parts] : second) {
    ASSERT_EQ(parts.size(), 1u);
    const auto was = first.find(block);
    if (was != first.end()) {
      EXPECT_EQ(was->second, parts) << "a block of part " << *was->second.begin();
    }
  }
  shell::vkursList().Clear();
}

// Sixty invoices of a year over eleven goods: quantities whole, whole and
// wider than their column, with a fraction, below nought; codes that are
// small whole numbers, one past four million and one with a fraction. In
// each view, with quantities and with packs, in one part and in three, the
// grid a run makes with its print holds each cell's own text (as a view
// made again shows it), only the figures the print did not write alike
// formatted again; the rows are the fixture's reading, and each whole
// code below four million asks the rows' index once a run, not once a line.
TEST(ProfTv, AGridMadeWithItsPrintHoldsEachCellsOwnText) {
  test::ReportEnv env;
  QJsonObject d = desc();
  const QJsonObject first = d["invoices"].toArray()[0].toObject();
  const double codes[] = {8001, 8002, 8003, 8004, 8005, 8006, 8007, 8008, 8009, 5000001, 8010.5};
  const double kols[] = {1, 3, 1234567890, 0.5, 2.25, -3, 40, 7};
  QJsonArray inv;
  int lines = 0, farLines = 0;
  for (int i = 0; i < 60; ++i) {
    QJsonObject o = first;
    o["n"] = i + 1;
    o["d"] = 1 + i % 28;
    o["m"] = 1 + i % 12;
    QJsonArray ls;
    for (int k = 0; k < 1 + i % 4; ++k) {
      QJsonObject l = first["lines"].toArray()[0].toObject();
      const size_t g = size_t(i * 7 + k * 3) % std::size(codes);
      l["nn"] = codes[g];
      l["name"] = QStringLiteral("Товар %1").arg(g);
      l["kmp"] = g % 3 == 0 ? 4 : 0;
      // Goods 0 and 1 sell whole figures only.
      l["kol"] = g < 2 ? double(1 + i % 5) : kols[size_t(i + k) % std::size(kols)];
      ls.append(l);
      ++lines;
      if (g >= 9) ++farLines;
    }
    o["lines"] = ls;
    inv.append(o);
  }
  const YearStore st(d, inv, QStringLiteral("cells"));
  const QJsonArray want = st.yearByMonths();
  struct Case {
    TRepProfTv::View view;
    bool packs;
  };
  const Case cases[] = {{TRepProfTv::ViewKol, false}, {TRepProfTv::ViewKol, true}, {TRepProfTv::ViewKolMP, true},
                        {TRepProfTv::ViewKolMP, false}, {TRepProfTv::ViewSum, false}};
  TRepProfTv s;
  for (int parts : {1, 3})
    for (const Case& c : cases) {
      SCOPED_TRACE(::testing::Message() << "view " << int(c.view) << (c.packs ? " in packs, " : ", ") << parts
                                        << " parts");
      s.Parts = parts;
      s.CodeT = 1;
      s.C = TRepProfTv::Cond{};
      s.C.CBoxType = TRepProfTv::YearByMonths;
      s.C.CBKolMP = c.packs;
      s.view = c.view;
      const long long lookups = s.IndexLookups(), alone = s.GridFiguresAlone();
      s.Work();
      ASSERT_EQ(s.StGRep.size(), std::size(codes) + 1);
      if (!c.packs) {
        EXPECT_EQ(test::compactJson(rowsOf(s)), test::compactJson(want));
      }
      // Nine codes kept by number, once each; the two others at each line.
      EXPECT_EQ(s.IndexLookups() - lookups, 9 + farLines);
      long long formatted = 0, figures = 0;
      for (int r = 0; r + 1 < s.StGrid.rows; ++r)
        for (int col = 0; col < s.StGrid.cols; ++col) {
          const QString own = s.StGRepAsStringXE(r, col);
          EXPECT_EQ(s.StGrid.cell(col, r + 1), own) << r << " " << col;
          EXPECT_EQ(s.StGrid.cell(col, r + 1).isNull(), own.isNull()) << r << " " << col;
          if (col < 2 || own.isNull()) continue;
          ++figures;
          const TProfElem& e = *s.StGRep[size_t(r)];
          const double v = c.view == TRepProfTv::ViewKolMP ? e.KolR[col - 1] / e.KolMP : e.KolR[col - 1];
          const bool sameAsPrint = c.view != TRepProfTv::ViewSum && c.packs == (c.view == TRepProfTv::ViewKolMP);
          if (!sameAsPrint || e.FlagIt || v != std::trunc(v) || std::fabs(v) >= 1e15) ++formatted;
        }
      EXPECT_EQ(s.GridFiguresAlone() - alone, formatted);
      // Where the grid shows what the print does, most figures come from it.
      if (c.view == TRepProfTv::ViewKol && !c.packs) {
        EXPECT_LT(2 * formatted, figures);
      }
    }
  EXPECT_GT(lines, 100);
  shell::vkursList().Clear();
}

// The cards' stock is looked at where the store's mappings hold the goods
// base and its stock file: of 3,000 cards only their codes, prices and
// blocks, so a run again reads fewer than half of the two files' bytes
// (through the files' windows every byte was copied), and shows what a run
// with the mappings refused shows.
TEST(ProfTv, TheCardsStockIsLookedAtWhereItLies) {
  test::ReportEnv env;
  QJsonObject d = desc();
  QJsonArray cards{QJsonObject{{"model", 0}, {"name", ""}}};
  for (int i = 0; i < 3000; ++i)
    cards.append(QJsonObject{{"model", 8001 + i},
                             {"name", QStringLiteral("Товар %1").arg(i)},
                             {"s", 1 + i % 3},
                             {"p_c", 10 + i % 7},
                             {"kol", QJsonObject{{"1", 1 + i % 4}}}});
  d["stock"] = cards;
  const YearStore st(d, manyGoodsInvoices(d, 1200), QStringLiteral("stock"));
  const qint64 filesBytes =
      QFileInfo(fileTable().baza.path).size() + QFileInfo(fileTable().b_kcc.path).size();
  ASSERT_GT(filesBytes, qint64(3000) * Baz::kSize);
  TRepProfTv s;
  const std::string shown = test::expectLooksWhereTheyLie(filesBytes, [&] {
    s.CodeT = 1;
    s.C.CBoxType = TRepProfTv::YearByMonths;
    s.C.CBoxOst = true;
    s.Work();
    return s.Text.join(QLatin1Char('\n')).toStdString();
  });
  // Card 8001 + 7 (7 % 4 + 1 = 4 in stock at 10 + 7 % 7) has its row.
  ASSERT_EQ(s.StGRep.size(), 1201u);
  const auto row = std::find_if(s.StGRep.begin(), s.StGRep.end(), [](const auto& r) { return r->NN == 8008; });
  ASSERT_NE(row, s.StGRep.end());
  EXPECT_EQ((*row)->KolOst, 4);
  EXPECT_EQ((*row)->SumOstR, 40);
  EXPECT_FALSE(shown.empty());
  shell::vkursList().Clear();
}

// Every kind from 31.01.24: its end, interval count, where dates fall and
// how the first and last intervals are named.
// Invoices whose days come back out of order (30.01, 10.02, 30.01, 10.02
// after the fixture's own): each day's interval is found from the calendar
// once a run, and the figures stay the fixture's reading.
TEST(ProfTv, EachDayOfThePeriodTakesTheCalendarOnce) {
  test::ReportEnv env;
  QJsonObject d = desc();
  QJsonArray inv = d["invoices"].toArray();
  const QJsonObject first = inv[0].toObject(), third = inv[2].toObject();
  for (int i = 0; i < 4; ++i) {
    QJsonObject o = i % 2 ? third : first;
    o["n"] = 8 + i;
    inv.append(o);
  }
  const YearStore st(d, inv, QStringLiteral("days"));
  TRepProfTv s;
  s.CodeT = 1;
  s.C.CBoxType = TRepProfTv::YearByMonths;
  s.Work();
  // The posted invoices' days: 30.01, 31.01, 10.02, 28.02, 29.02 and 05.02.
  EXPECT_EQ(s.IntervalsFound(), 6);
  const QJsonArray want = st.yearByMonths();
  EXPECT_EQ(test::compactJson(rowsOf(s)), test::compactJson(want));
  shell::vkursList().Clear();
}

TEST(ProfTv, IntervalsAndTheirNamesOfEveryKind) {
  test::ReportEnv env;
  from({31, 1, 24});
  const TDateTime B = EncodeDateSafe(31, 1, 24);
  auto D = [](int d, int m, int y) { return EncodeDateSafe(d, m, y); };
  struct Case {
    int kind;
    TDateTime end;
    int count;
    std::vector<std::pair<TDateTime, int>> dates;
    QString first, last;
  };
  const Case cases[] = {
      {0, D(7, 2, 24), 7, {{B, 1}, {D(6, 2, 24), 7}, {D(30, 1, 24), 1}}, "среда", "вторник"},
      {1, D(29, 2, 24), 5, {{D(6, 2, 24), 1}, {D(27, 2, 24), 4}, {D(28, 2, 24), 5}}, "31.01-06.02", "28.02-05.03"},
      {2, D(30, 4, 24), 3, {{D(28, 2, 24), 1}, {D(29, 2, 24), 2}, {D(29, 4, 24), 3}}, "Январь", "Март"},
      {3, D(31, 7, 24), 6, {{D(29, 6, 24), 5}, {D(30, 6, 24), 6}, {D(30, 7, 24), 6}}, "Январь", "Июнь"},
      {4, D(31, 1, 25), 4, {{D(29, 4, 24), 1}, {D(30, 4, 24), 2}, {D(30, 1, 25), 4}}, "1", "4"},
      {5, D(29, 2, 24), 31, {{B, 1}, {D(28, 2, 24), 29}, {D(29, 2, 24), 1}}, "31.01.2024", "01.03.2024"},
      {6, D(31, 1, 25), 12, {{D(28, 2, 24), 1}, {D(29, 2, 24), 2}, {D(30, 1, 25), 12}}, "Январь 24", "Декабрь 24"},
      {7, D(8, 5, 24), 14, {{D(7, 5, 24), 14}, {D(8, 5, 24), 1}}, "31.01-06.02", "01.05-07.05"},
      {8, D(7, 8, 24), 27, {{D(6, 8, 24), 27}}, "31.01-06.02", "31.07-06.08"},
      {9, D(31, 1, 26), 24, {{D(30, 1, 26), 24}}, "Январь 24", "Декабрь 25"},
      {10, D(31, 1, 27), 36, {{D(30, 1, 27), 36}}, "Январь 24", "Декабрь 26"},
  };
  TRepProfTv s;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    int count = -1;
    EXPECT_EQ(TRepProfTv::PeriodEnd(c.kind, B, count), c.end);
    EXPECT_EQ(count, c.count);
    for (const auto& [d, n] : c.dates) EXPECT_EQ(TRepProfTv::IndexInt(c.kind, B, c.end, d), n) << DateToShortStr(d).toStdString();
    s.C.CBoxType = c.kind;
    EXPECT_EQ(s.GetNameInt(1, 0), c.first);
    EXPECT_EQ(s.GetNameInt(c.count, 0), c.last);
  }
  EXPECT_EQ(s.GetNameInt(1, 3), QStringLiteral("Янв"));
  s.C.CBoxType = -1;
  int count = -1;
  EXPECT_EQ(TRepProfTv::PeriodEnd(-1, B, count), B);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(s.GetNameInt(1, 0), QString());
  EXPECT_EQ(TRepProfTv::IndexInt(42, B, B, B), 1);
}

// A row's bars: the first green, a fall red, an equal one green; the trend
// line's two points in "Падение продаж" (falling) or "Рост продаж".
TEST(ProfTv, ChartOfTheSelectedRow) {
  test::ReportEnv env;
  TRepProfTv s;
  s.IntCount = 4;
  const double rows[2][4] = {{3, 5, 2, 2}, {1, 2, 2, 4}};
  for (int i = 0; i < 2; ++i) {
    auto r = std::make_unique<TProfElem>();
    r->Name = i ? QStringLiteral("Рост") : QStringLiteral("Спад");
    r->KolMP = 1;
    for (int n = 1; n <= 4; ++n) r->KolR[n] = rows[i][n - 1], r->SumR[n] = 10 * rows[i][n - 1];
    s.StGRep.push_back(std::move(r));
  }
  s.InChart();
  const chart::ChartModel& m = s.Chart;
  ASSERT_EQ(m.pointCount(TRepProfTv::kBars), 4);
  const uint32_t colours[] = {chart::kGreen, chart::kGreen, chart::kRed, chart::kGreen};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(m.point(TRepProfTv::kBars, i).y, rows[0][i]);
    EXPECT_EQ(m.point(TRepProfTv::kBars, i).colour, colours[i]) << i;
    EXPECT_EQ(m.point(TRepProfTv::kBars, i).label, QString::number(i + 1));
  }
  EXPECT_EQ(m.title(), QStringLiteral("Спад"));
  // x 1..4, y 3 5 2 2: means 2.5, 3, 6.75 (x·y), 7.5 (x·x).
  const double a = (6.75 - 2.5 * 3) / (7.5 - 2.5 * 2.5), b = 3 - a * 2.5;
  EXPECT_EQ(m.pointCount(TRepProfTv::kRise), 0);
  ASSERT_EQ(m.pointCount(TRepProfTv::kFall), 2);
  EXPECT_NEAR(m.point(TRepProfTv::kFall, 0).y, b, 1e-9);
  EXPECT_EQ(m.point(TRepProfTv::kFall, 1).x, 3);
  EXPECT_NEAR(m.point(TRepProfTv::kFall, 1).y, a * 3 + b, 1e-9);
  s.ButNextClick();
  EXPECT_EQ(s.CurRow, 1);
  EXPECT_EQ(m.pointCount(TRepProfTv::kFall), 0);
  EXPECT_EQ(m.pointCount(TRepProfTv::kRise), 2);
  s.ButNextClick();  // the last row stays
  EXPECT_EQ(s.CurRow, 1);
  // The sum views chart the sums.
  s.view = TRepProfTv::ViewKolMP;
  s.InChart();
  EXPECT_EQ(m.point(TRepProfTv::kBars, 3).y, 40);
  s.ButPrevClick();
  s.ButPrevClick();
  EXPECT_EQ(s.CurRow, 0);

  // Drawn: each bar's colour at its centre.
  s.view = TRepProfTv::ViewKol;
  s.InChart();
  chart::ChartWidget w(&s.Chart);
  w.resize(600, 400);
  w.refresh();
  const QImage img = w.grab().toImage();
  const QString shots = qEnvironmentVariable("LMW_CHART_SHOTS");
  if (!shots.isEmpty()) img.save(shots + QStringLiteral("/prof_tv-bars.png"));
  QAbstractBarSeries* bars = nullptr;
  for (QAbstractSeries* q : w.chart()->series())
    if (auto* b2 = qobject_cast<QAbstractBarSeries*>(q)) bars = b2;
  ASSERT_NE(bars, nullptr);
  for (int i = 0; i < 4; ++i) {
    const QPointF scene = w.chart()->mapToPosition(QPointF(i, rows[0][i] / 2), bars);
    const QColor c = img.pixelColor(w.mapFromScene(scene) * img.devicePixelRatio());
    if (colours[i] == chart::kRed) {
      EXPECT_GT(c.red(), c.green() + 40) << i << " " << c.name().toStdString();
    } else {
      EXPECT_GT(c.green(), c.red() + 20) << i << " " << c.name().toStdString();
    }
  }
}

// A printed text's rows read back against the oracle's: the position in 5
// and "." (the totals row 6 blanks), the name filled with "_" to w; per
// interval the quantity (in packs with mp) in 9 and the sum in 11; with
// stock its quantity in 9 and value in 11. The totals row sums the rows'
// figures as printed: in packs too, its stock as well.
void expectPrintOfOracle(const QStringList& memo, const QJsonArray& want, int w, bool mp, bool ost) {
  double packs = 0;
  for (const QJsonValue& v : want)
    if (v.toArray()[0].toInt() != -1) packs += v.toArray()[6].toDouble() / (mp ? v.toArray()[3].toDouble() : 1);
  QStringList rows;
  static const QRegularExpression row(QStringLiteral("^(?: {0,4}\\d+\\.\\D| {6}Итого)"));
  for (const QString& l : memo)
    if (row.match(l).hasMatch()) rows << l;
  ASSERT_EQ(rows.size(), want.size()) << memo.join('\n').toStdString();
  for (qsizetype i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(rows[i].toStdString());
    const QJsonArray r = want[i].toArray();
    const bool total = r[0].toInt() == -1;
    const double pack = mp && !total ? r[3].toDouble() : 1;
    EXPECT_EQ(rows[i].left(6), total ? QString(6, QLatin1Char(' ')) : QString::number(i + 1).rightJustified(5) + QLatin1Char('.'));
    EXPECT_EQ(rows[i].mid(6, w), (r[1].toString() + QString(w, QLatin1Char('_'))).left(w));
    const QJsonArray kol = r[4].toArray(), sum = r[5].toArray();
    std::vector<int> widths;
    std::vector<double> figures;
    for (qsizetype n = 0; n < kol.size(); ++n) {
      widths.insert(widths.end(), {9, 11});
      figures.push_back(std::round(kol[n].toDouble() / pack * 100) / 100);
      figures.push_back(std::round(sum[n].toDouble() * 10) / 10);
    }
    if (ost) {
      widths.insert(widths.end(), {9, 11});
      figures.push_back(std::round((total ? packs : r[6].toDouble() / pack) * 100) / 100);
      figures.push_back(std::round(r[7].toDouble() * 10) / 10);
    }
    EXPECT_EQ(rows[i].size(), 6 + w + 20 * qsizetype(widths.size() / 2));
    EXPECT_EQ(test::cellFigures(rows[i], 6 + w, widths), figures);
  }
}

// "prof_tv-" of the weeks from 31.01.24 with stock, packs and groups;
// "prof_tvp-" without the purchase-price right; the suppliers' text with
// the goods items.
TEST(ProfTv, GoldenTexts) {
  ProfTvStore st;
  from({31, 1, 24});
  {
    TRepProfTv s;
    s.CodeT = 1;
    s.C.CBoxOst = s.C.CBKolMP = s.C.CBGrup = true;
    s.Work();
    EXPECT_EQ(s.PrintFN, QStringLiteral("prof_tv-FormRepProfTv.txt"));
    test::salesGolden(s.PrintFN, QStringLiteral("prof_tv-weeks.txt"));
    const QJsonArray want = oracle({{"report", "prof_tv"}, {"begin", QJsonArray{31, 1, 24}}, {"kind", 1}, {"sh", -1},
                                    {"ost", true}, {"kol_mp", true}, {"by_groups", true}})
                                .toArray();
    expectPrintOfOracle(s.Text, want, 45, true, true);
  }
  {
    test::WithoutRight31 op;
    TRepProfTv s;
    s.CodeT = 2;
    s.Work();
    EXPECT_EQ(s.PrintFN, QStringLiteral("prof_tvp-FormRepProfTv.txt"));
    test::salesGolden(s.PrintFN, QStringLiteral("prof_tvp-no31.txt"));
    expectPrintOfOracle(s.Text,
                        oracle({{"report", "prof_tvp"}, {"begin", QJsonArray{31, 1, 24}}, {"kind", 1}, {"sh", -1}, {"r31", false}})
                            .toArray(),
                        30, false, false);
    // The sums of the grid's sum view are dashes.
    s.view = TRepProfTv::ViewSum;
    s.VideoGrid();
    EXPECT_EQ(s.StGrid.cell(2, 1).trimmed(), QStringLiteral("-"));
    EXPECT_NE(s.StGrid.cell(2, 0), QString());
  }
  from({1, 1, 24}, -1, {1, 3, 24});
  THitSalePst p;
  p.CBoxTPosCount = true;
  p.Work();
  EXPECT_EQ(p.PrintFN, QStringLiteral("hit_tg-FormHitSalePst.txt"));
  test::salesGolden(p.PrintFN, QStringLiteral("hit_pst-items.txt"));
  // The suppliers' rows read back against the reference's: the code in 5,
  // a blank, the name in 30; the sale and the markup in 12, the markup over
  // the cost in 10, the quantity and the goods items in 12. The totals
  // after 36 blanks: sale, markup, 10 blanks, quantity.
  const QJsonArray want = oracle({{"report", "hit_pst"}, {"begin", QJsonArray{1, 1, 24}}, {"end", QJsonArray{1, 3, 24}},
                                  {"sh", -1}, {"sql", false}, {"r31", true}})
                              .toArray();
  const QStringList t = cp::fromCp1251(test::readFile(globals().DirTemp + QLatin1Char('/') + p.PrintFN)).split(QStringLiteral("\r\n"));
  const qsizetype head = t.indexOf(QRegularExpression(QStringLiteral("^  Код .*Кол-во поз\\.$")));
  ASSERT_GT(head, 0) << t.join('\n').toStdString();
  ASSERT_GT(t.size(), head + 2 + want.size() + 2);
  ASSERT_EQ(want.size(), 2);
  double r = 0, n = 0, k = 0;
  for (qsizetype i = 0; i < want.size(); ++i) {
    const QString& l = t[head + 2 + i];
    SCOPED_TRACE(l.toStdString());
    const QJsonArray w = want[i].toArray();
    const double wr = w[1].toDouble(), wn = w[2].toDouble();
    EXPECT_EQ(l.size(), 36 + 12 + 12 + 10 + 12 + 12);
    EXPECT_EQ(l[5], QLatin1Char(' '));
    EXPECT_EQ(test::cellFigures(l, 0, {5}), std::vector<double>{w[0].toDouble()});
    EXPECT_EQ(test::cellFigures(l, 36, {12, 12, 10, 12, 12}),
              (std::vector<double>{wr, wn, r2(std::fabs(wr - wn) < 0.001 ? 0 : wn * 100 / (wr - wn)), w[3].toDouble(),
                                   w[5].toDouble()}));
    r += wr, n += wn, k += w[3].toDouble();
  }
  EXPECT_TRUE(t[head + 2 + want.size()].isEmpty());
  const QString total = t[head + 3 + want.size()];
  EXPECT_EQ(total.left(36), QString(36, QLatin1Char(' ')));
  EXPECT_EQ(total.mid(60, 10), QString(10, QLatin1Char(' ')));
  EXPECT_EQ(test::cellFigures(total, 36, {12, 12, 10, 12}), (std::vector<double>{r2(r), r2(n), 0, r2(k)})) << total.toStdString();
}

// No document: only the totals row, dashes in the grid; the totals stay
// last with the groups apart; the totals row is red.
TEST(ProfTv, TotalsRowAndTheGridViews) {
  ProfTvStore st;
  from({1, 6, 24});
  TRepProfTv empty;
  empty.CodeT = 1;
  empty.Work();
  ASSERT_EQ(empty.StGRep.size(), 1u);
  EXPECT_TRUE(empty.IsRedRow(0));
  EXPECT_EQ(empty.StGrid.cell(2, 1).trimmed(), QStringLiteral("-"));
  from({31, 1, 24});
  TRepProfTv s;
  s.CodeT = 1;
  s.C.CBGrup = true;
  s.C.CBoxOst = s.C.CBoxZeroOst = true;
  s.Work();
  ASSERT_GT(s.StGRep.size(), 2u);
  EXPECT_EQ(s.StGRep.back()->Gr, 300);
  EXPECT_FALSE(s.IsRedRow(0));
  // Packs of Чай are 10; Кофе came with pack 0 and counts in units.
  const int tea = int(std::find_if(s.StGRep.begin(), s.StGRep.end(), [](const auto& r) { return r->NN == 8001; }) -
                      s.StGRep.begin());
  const int last = int(s.StGRep.size()) - 1;
  EXPECT_EQ(s.StGRepAsStringXE(tea, 3).trimmed(), QStringLiteral("3"));
  EXPECT_EQ(s.StGRepAsStringXE(last, 3).trimmed(), QStringLiteral("4"));  // 3 of tea, 1 of coffee
  s.view = TRepProfTv::ViewKolMP;
  EXPECT_EQ(s.StGRepAsStringXE(tea, 3).trimmed(), QStringLiteral("0.30"));
  EXPECT_EQ(s.StGRepAsStringXE(last, 3).trimmed(), QStringLiteral("1.30"));
  // The stock in packs: the tea's 12 in packs of 10, the totals row the
  // rows' packs (1.20, 3 of coffee, 4 sugars in packs of 2; Перец and Соль
  // none), not their 19 units.
  const int stock = s.IntCount + 2;
  EXPECT_EQ(s.StGRepAsStringXE(tea, stock).trimmed(), QStringLiteral("1.20"));
  EXPECT_EQ(s.StGRepAsStringXE(last, stock).trimmed(), QStringLiteral("6.20"));
  s.view = TRepProfTv::ViewSum;
  EXPECT_EQ(s.StGRepAsStringXE(tea, 3).trimmed(), QStringLiteral("360.00"));
  EXPECT_EQ(s.StGRepAsStringXE(tea, s.IntCount + 2).trimmed(), QStringLiteral("600.00"));  // stock 12 at 50
  // The grid of each view holds every cell's own text, empty cells null.
  for (const auto view : {TRepProfTv::ViewKol, TRepProfTv::ViewKolMP, TRepProfTv::ViewSum}) {
    s.view = view;
    s.VideoGrid();
    ASSERT_EQ(s.StGrid.rows, int(s.StGRep.size()) + 1);
    for (int r = 0; r + 1 < s.StGrid.rows; ++r)
      for (int c = 0; c < s.StGrid.cols; ++c) {
        const QString want = s.StGRepAsStringXE(r, c);
        EXPECT_EQ(s.StGrid.cell(c, r + 1), want) << int(view) << " " << r << " " << c;
        EXPECT_EQ(s.StGrid.cell(c, r + 1).isNull(), want.isNull()) << int(view) << " " << r << " " << c;
      }
  }
}

// Each menu row opens its window through the registry in its mode; "(8)"
// gives the purchases with the stock boxes off whatever was saved; both
// buttons run; the grid's views switch without a new run.
TEST(ProfTv, WindowsFromTheirMenuRows) {
  ProfTvStore st;
  from({31, 1, 24});
  shell::WindowRegistry reg;
  registerSalesWindows(reg);
  QObject mainWin;
  QObject* last = nullptr;
  shell::MenuHooks h;
  h.right = [](int) { return true; };
  h.show = [&](QObject* w, bool) { last = w; };
  shell::TMainMenu menu(&mainWin, reg, std::move(h));
  struct Row {
    const char* menu;
    int codeT;
    const char* file;
  };
  const Row rows[] = {{"MenuProfTv", 1, "prof_tv-FormRepProfTv.txt"},
                      {"MenuProfTvCopy", 1, "prof_tv-FormRepProfTv.txt"},
                      {"MenuProfTvCopy9", 1, "prof_tv-FormRepProfTv.txt"},
                      {"MenuProfTvP", 2, "prof_tvp-FormRepProfTv.txt"},
                      {"MenuProfTvPCopy", 2, "prof_tvp-FormRepProfTv.txt"},
                      {"MenuHitSalePst", 0, "hit_tg-FormHitSalePst.txt"},
                      {"MenuHitSalePstCopy", 0, "hit_tg-FormHitSalePst.txt"}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.menu);
    last = nullptr;
    menu.Click(QString::fromLatin1(r.menu));
    ASSERT_NE(last, nullptr);
    std::unique_ptr<QObject> own(last);
    auto* w = qobject_cast<TFormRepStandart*>(last);
    ASSERT_NE(w, nullptr);
    for (const char* b : {"ButtonWork", "ButtonWork2", "ButWork2"}) {
      auto* run = w->findChild<QPushButton*>(QString::fromLatin1(b));
      if (!run || (r.codeT == 0) == (QByteArray(b) == "ButtonWork2")) continue;
      const QString path = globals().DirTemp + QLatin1Char('/') + QString::fromLatin1(r.file);
      QFile::remove(path);
      run->click();
      EXPECT_TRUE(QFile::exists(path)) << b;
      EXPECT_GT(w->StGrid->rowCount(), 1) << b;
    }
    auto* p = qobject_cast<TFormRepProfTv*>(w);
    if (r.codeT == 0) {
      EXPECT_NE(qobject_cast<TFormHitSalePst*>(w), nullptr);
      EXPECT_EQ(w->StGrid->columnCount(), 7);
      continue;
    }
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->Rep->CodeT, r.codeT);
    EXPECT_EQ(p->CBoxOst->isEnabled(), r.codeT == 1);
    EXPECT_FALSE(p->CBoxOst->isChecked());
    EXPECT_EQ(p->windowTitle().endsWith(r.codeT == 1 ? QStringLiteral("Динамика продаж по товарам")
                                                     : QStringLiteral("Динамика покупок по товарам")),
              true)
        << p->windowTitle().toStdString();
    // The totals row red; the sum view without a new run.
    const int lastRow = p->StGrid->rowCount() - 1;
    EXPECT_EQ(p->StGrid->item(lastRow, 1)->foreground().color(), QColor(Qt::red));
    const TDateTime ran = p->Rep->Start;
    const QString before = p->StGrid->item(1, 2)->text();
    p->MenuSum->trigger();
    EXPECT_EQ(p->Rep->Start, ran);
    EXPECT_NE(p->StGrid->item(1, 2)->text(), before);
    p->MenuKol->trigger();
    EXPECT_EQ(p->StGrid->item(1, 2)->text(), before);
    // The chart page charts the selected row; the arrows move the row.
    p->MenuInfo->trigger();
    EXPECT_EQ(p->PCReport->currentWidget(), p->SheetGraph);
    EXPECT_EQ(p->Rep->Chart.title(), p->Rep->StGRep[0]->Name);
    p->ChartInfo->downButton()->click();
    EXPECT_EQ(p->Rep->CurRow, 1);
    EXPECT_EQ(p->Rep->Chart.title(), p->Rep->StGRep[1]->Name);
    EXPECT_EQ(p->StGrid->currentRow(), 2);
    p->ChartInfo->upButton()->click();
    EXPECT_EQ(p->Rep->CurRow, 0);
    if (r.codeT == 1) {
      // Saved with the stock ticked: the purchases open with it off.
      p->CBoxOst->setChecked(true);
      p->close();
    }
  }
}

// A print that cannot be written (its folder missing, or a folder where the
// file goes) fails the run naming the file, in one part and in three, with
// the text and the grid made whole, as a run that writes it shows them.
TEST(ProfTv, APrintNotWrittenFailsNamingItsFile) {
  ProfTvStore st;
  from({31, 1, 24});
  const auto run = [](TRepProfTv& s, int parts) {
    s.Parts = parts;
    s.CodeT = 1;
    s.Work();
  };
  TRepProfTv good;
  run(good, 1);
  ASSERT_GT(good.Text.size(), 10);
  struct TempBack {
    QString was = globals().DirTemp;
    ~TempBack() { globals().DirTemp = was; }
  } back;
  for (const bool folderMissing : {true, false})
    for (const int parts : {1, 3}) {
      SCOPED_TRACE(::testing::Message() << (folderMissing ? "folder missing" : "a folder in its place") << ", "
                                        << parts << " parts");
      QTemporaryDir dir;
      globals().DirTemp = folderMissing ? dir.path() + QStringLiteral("/missing") : dir.path();
      if (!folderMissing) {
        ASSERT_TRUE(QDir(dir.path()).mkdir(good.PrintFN));
      }
      TRepProfTv s;
      try {
        run(s, parts);
        ADD_FAILURE() << "no error";
      } catch (const std::runtime_error& e) {
        EXPECT_EQ(QString::fromStdString(e.what()),
                  QStringLiteral("Не удалось записать файл ") + globals().DirTemp + QLatin1Char('/') + good.PrintFN);
      }
      EXPECT_EQ(s.Text, good.Text);
      EXPECT_EQ(s.StGrid.texts, good.StGrid.texts);
      EXPECT_EQ(flatStoreLockDepth(), 0);
    }
}

// A failed run gives the lock back and hides the progress window: the
// goods dynamics without its line file, the suppliers at a zero rate they
// divide by (the run stops naming the invoice, not infinite sums).
TEST(ProfTv, FailedRunsGiveTheLockBackAndAZeroRateStops) {
  ProfTvStore st;
  from({31, 1, 24});
  std::vector<int> stages;
  auto seen = [&](int stage, int) { stages.push_back(stage); };
  ASSERT_TRUE(QFile::remove(fileTable().nt_a.path));
  for (int mode : {1, 2}) {
    SCOPED_TRACE(mode);
    TRepProfTv s;
    s.CodeT = mode;
    s.progress = seen;
    if (mode == 2) { ASSERT_TRUE(QFile::remove(fileTable().pt_a.path)); }
    EXPECT_ANY_THROW(s.Work());
    EXPECT_EQ(flatStoreLockDepth(), 0);
    ASSERT_FALSE(stages.empty());
    EXPECT_EQ(stages.back(), -1);
    EXPECT_TRUE(s.StGRep.empty());
    stages.clear();
  }
  QTemporaryDir dir;
  test::writeStockStore(dir, "zero.json", R"({"whole": true, "ks": 5,
    "invoices": [{"n": 7, "f1": 1, "f2": 1, "h": 1, "d": 5, "m": 2, "g": 24, "kod": 1001, "kurs": 0, "lines": [
      {"nn": 1, "name": "Соль", "s": 1, "pst": 12, "kol": 2, "cz": 10, "czg": 15}]}]})");
  globals().UseRub = true;
  from({1, 2, 24}, -1, {1, 3, 24});
  THitSalePst p;
  p.C.RGValRub = 1;
  p.progress = seen;
  try {
    p.Work();
    ADD_FAILURE() << "no error";
  } catch (const std::runtime_error& e) {
    EXPECT_EQ(QString::fromStdString(e.what()),
              QStringLiteral("Накладная №7 от 05.02.24: курс накладной равен 0, суммы в валюте не пересчитать."));
  }
  EXPECT_EQ(flatStoreLockDepth(), 0);
  EXPECT_EQ(stages.back(), -1);
  EXPECT_TRUE(p.LPos.empty());
  globals().UseRub = false;
}

// Both group lists carry the group menu: it marks the list it opened on, and
// the selection tree takes level 3 from the include list only.
TEST(ProfTv, TheGroupMenuActsOnItsOwnList) {
  ProfTvStore st;
  TFormRepProfTv w;
  w.IsRashod();
  ASSERT_EQ(w.CLBoxGr->count(), 2);
  auto all = [&](QListWidget* l) {
    emit l->customContextMenuRequested(QPoint(1, 1));
    for (QAction* a : w.PMenuCluster->actions())
      if (a->text() == QStringLiteral("Выбрать все")) a->trigger();
    w.PMenuCluster->hide();
  };
  auto checked = [](QListWidget* l) {
    int n = 0;
    for (int i = 0; i < l->count(); ++i) n += l->item(i)->checkState() == Qt::Checked;
    return n;
  };
  all(w.CLBoxNotGr);
  EXPECT_EQ(checked(w.CLBoxNotGr), 2);
  EXPECT_EQ(checked(w.CLBoxGr), 0);
  w.SetFlagL3();
  EXPECT_FALSE(w.FlagL3);
  EXPECT_EQ(w.ReportCode, 6);
  all(w.CLBoxGr);
  EXPECT_EQ(checked(w.CLBoxGr), 2);
  w.SetFlagL3();
  EXPECT_TRUE(w.FlagL3);
}

// The windows built on the groups structure keep their options under their
// own names: what the groups window saved does not open the purchases or the
// suppliers, and the suppliers' own box comes back.
TEST(ProfTv, EachStructureWindowRestoresItsOwnOptions) {
  ProfTvStore st;
  {
    TFormHitSaleGr gr;
    gr.CBoxVideoNul->setChecked(true);
    gr.EdKolPos->setText(QStringLiteral("5"));
    gr.close();
  }
  {
    TFormHitSaleGr again;
    EXPECT_TRUE(again.CBoxVideoNul->isChecked());
    EXPECT_EQ(again.EdKolPos->text(), QStringLiteral("5"));
    TFormHitPrGr pr;
    EXPECT_FALSE(pr.CBoxVideoNul->isChecked());
    EXPECT_EQ(pr.EdKolPos->text(), QStringLiteral("10"));
    TFormHitSalePst pst;
    EXPECT_EQ(pst.EdKolPos->text(), QStringLiteral("10"));
    pst.CBoxTPosCount->setChecked(true);
    pst.close();
  }
  TFormHitSalePst pst;
  EXPECT_TRUE(pst.CBoxTPosCount->isChecked());
}

// While another station appends an invoice under the write lock, the run
// waits (it holds the read lock through its stock and price-list steps),
// then counts the invoice whole.
const char* const kTwoStations = R"({
  "whole": true, "ks": 5,
  "stock": [{"model": 0, "name": ""}, {"model": 7001, "name": "Бумага__", "s": 1, "mip": 1, "p_c": 2, "kol": {"1": 6}}],
  "price_lists": {"two": [{"NN": 7001, "Name": "Бумага__", "Gr": 1, "Mip": 1}]},
  "invoices": [
    {"n": 1, "f1": 1, "f2": 1, "h": 1, "d": 6, "m": 3, "g": 24, "lines": [
      {"nn": 7001, "name": "Бумага__", "kol": 4, "cz": 2, "czg": 3},
      {"nn": 7003, "name": "Ручка", "kol": 1, "cz": 6, "czg": 10}]}
  ]
})";

TEST(ProfTvTwoStations, ARunWaitsForAnAppendAndCountsItWhole) {
  test::SharedStockStore store{kTwoStations};
  globals().OperGrupRights.fill(0);
  globals().OperGrupRights[0] = 1;
  from({1, 3, 24}, 1);
  FlatStoreFileLock lock;
  test::AppendWhileWaiting answer;
  test::OtherStation other("LMW_RATING_FOLDER", globals().DirBase);
  answer.other = &other;
  lock.setWaitUi(&answer);
  setFlatStoreLockBackend(&lock);
  other.start("DISABLED_SalesAppender");
  ASSERT_TRUE(other.waitFor("midway")) << other.output();
  TRepProfTv s;
  s.CodeT = 1;
  s.C.CBoxOst = true;
  s.C.PriceName = QStringLiteral("two");
  s.Work();
  setFlatStoreLockBackend(nullptr);
  ASSERT_TRUE(other.process().waitForFinished(30000));
  EXPECT_EQ(other.process().exitCode(), 0) << other.output();
  EXPECT_EQ(answer.waits, 1);
  // The price list keeps the paper: 4 of the first invoice, 4 + 5 appended.
  ASSERT_EQ(s.StGRep.size(), 2u) << s.Text.join('\n').toStdString();
  EXPECT_EQ(s.StGRep[0]->KolR[1], 13);
  EXPECT_EQ(s.StGRep[0]->KolOst, 6);
  EXPECT_EQ(flatStoreLockDepth(), 0);
}

}  // namespace proftvtest
}  // namespace lmw
