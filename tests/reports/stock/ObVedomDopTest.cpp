// The turnover statement with extra selection against the fixture's own
// reading (tests/reports/fixture/obdop.py) in file mode and on the embedded
// engine, its unattended run as the regular reports drive it, and the rules
// of its selection lists, merge and planning columns.
#include <gtest/gtest.h>

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <set>

#include "base/Globals.h"
#include "base/records/Real48.h"
#include "clients/KlientDir.h"
#include "common/CodeSets.h"
#include "common/ui/WidgetProcs.h"
#include "db/DataMod.h"
#include "support/HeapBlocks.h"
#include "support/HeapMallocCount.h"
#include "support/SqlFixture.h"
#include "db/upkeep/StoreTransfer.h"
#include "reports/ReportsFixture.h"
#include "reports/stock/TurnoverTestUtil.h"
#include "reports/framework/RepConditions.h"
#include "reports/turnover/ObVedomDop.h"
#include "reports/turnover/ui/FormObVedomDop.h"
#include "reports/turnover/ui/FormObVedomSek.h"
#include "store/FileTable.h"
#include "store/NamedLists.h"
#include "store/records/RecordsGoods.h"
#include "store/TypedFile.h"

namespace lmw {
namespace {

using reports::TObVedomDop;

// Account 1 over 01.03.24 - 11.03.24 (ten days). Goods 4001 and 4002 share
// the additional code "A==B"; 4001 is twice in the catalogue (the later
// record names it "Молоко"); 4004 is of group 9, the others of 3 and 7.
// Sales to a branch (1007), to an excluded client (1009), a transfer out,
// receipts from a listed supplier (1020) and another one (1021).
const char* const kObVedomDopStore = R"({
  "whole": true, "ks": 5,
  "opening": [
    {"model": 4001, "name": "Молоко", "ps": 7, "z_c": 10, "p_c": 12, "sek": 1, "kol": {"1": 10}},
    {"model": 4002, "name": "Кефир", "ps": 7, "z_c": 20, "p_c": 25, "sek": 1, "kol": {"1": 6}},
    {"model": 4003, "name": "Сыр", "ps": 7, "z_c": 100, "p_c": 150, "sek": 1, "kol": {"1": 5}},
    {"model": 4004, "name": "Масло", "ps": 7, "z_c": 50, "p_c": 60, "sek": 1, "kol": {"1": 4}}
  ],
  "stock": [
    {"model": 4001, "name": "Молоко старое", "s": 3, "mip": 1, "name8": "X1", "kol": {"1": 1}},
    {"model": 4002, "name": "Кефир", "s": 3, "mip": 6, "mip2": 0.25, "name8": "A==B", "name5": "K5", "kol": {"1": 1}},
    {"model": 4003, "name": "Сыр", "s": 7, "mip": 2, "mip2": 1.5, "name5": "S5", "name51": "S51", "kol": {"1": 1}},
    {"model": 4004, "name": "Масло", "s": 9, "mip": 1, "kol": {"1": 1}},
    {"model": 4001, "name": "Молоко", "s": 3, "mip": 12, "mip2": 0.5, "name8": " A==B ", "name5": "M5",
     "name51": "M51", "kol": {"1": 1}}
  ],
  "receipts": [
    {"n": 1, "f1": 1, "f2": 1, "h": 1, "d": 2, "m": 3, "g": 24, "k_p": 1020, "lines": [
      {"nn": 4003, "name": "Сыр", "kol": 20, "cz": 100, "cen": 150, "s": 7}]},
    {"n": 2, "f1": 1, "f2": 1, "h": 1, "d": 3, "m": 3, "g": 24, "k_p": 1021, "lines": [
      {"nn": 4001, "name": "Молоко", "kol": 12, "cz": 10, "cen": 12, "s": 3}]},
    {"n": 3, "f1": 1, "f2": 1, "h": 1, "d": 20, "m": 2, "g": 24, "k_p": 1020, "lines": [
      {"nn": 4002, "name": "Кефир", "kol": 4, "cz": 20, "cen": 25, "s": 3}]}
  ],
  "invoices": [
    {"n": 1, "f1": 1, "f2": 1, "h": 1, "d": 4, "m": 3, "g": 24, "kod": 1007, "lines": [
      {"nn": 4003, "name": "Сыр", "kol": 15, "cz": 100, "cen": 150, "czg": 160, "s": 7},
      {"nn": 4001, "name": "Молоко", "kol": 2, "cz": 10, "cen": 12, "czg": 13, "s": 3}]},
    {"n": 2, "f1": 1, "f2": 1, "h": 1, "d": 5, "m": 3, "g": 24, "kod": 1008, "lines": [
      {"nn": 4003, "name": "Сыр", "kol": 5, "cz": 100, "cen": 150, "czg": 160, "s": 7},
      {"nn": 4002, "name": "Кефир", "kol": 3, "cz": 20, "cen": 25, "czg": 27, "s": 3}]},
    {"n": 3, "f1": 1, "f2": 1, "h": 1, "d": 6, "m": 3, "g": 24, "kod": 1009, "lines": [
      {"nn": 4002, "name": "Кефир", "kol": 2, "cz": 20, "cen": 25, "czg": 26, "s": 3}]},
    {"n": 4, "f1": 1, "f2": 1, "h": 1, "d": 7, "m": 3, "g": 24, "kod": 1010, "lines": [
      {"nn": 4004, "name": "Масло", "kol": 1, "cz": 50, "cen": 60, "czg": 61, "s": 9}]},
    {"n": 5, "f1": 1, "f2": 1, "h": 1, "d": 12, "m": 3, "g": 24, "kod": 1007, "lines": [
      {"nn": 4001, "name": "Молоко", "kol": 50, "cz": 10, "cen": 12, "czg": 13, "s": 3}]}
  ],
  "transfers": [
    {"n": 1, "f1": 1, "f2": 1, "hi": 1, "hp": 2, "d": 8, "m": 3, "g": 24, "lines": [
      {"nn": 4001, "name": "Молоко", "kol": 3, "cz": 10, "cen": 12, "czg": 12, "s": 3, "sek": 1, "sek_n": 1}]},
    {"n": 2, "f1": 1, "f2": 1, "hi": 0, "hp": 10, "d": 9, "m": 3, "g": 24, "lines": [
      {"nn": 4009, "name": "Соль", "kol": 4, "cz": 1, "cen": 2, "czg": 2, "s": 5, "sek": 1, "sek_n": 1}]},
    {"n": 3, "f1": 1, "f2": 1, "hi": 0, "hp": 36, "d": 9, "m": 3, "g": 24, "lines": [
      {"nn": 4009, "name": "Соль", "kol": 1, "cz": 1, "cen": 2, "czg": 2, "s": 5, "sek": 1, "sek_n": 1}]}
  ]
})";

struct Options {
  const char* name;
  bool dopkol = false, weight = false, zc = true, rc = false, dopcode = false, usedopcode = false, codepr = false,
       codepr2 = false, zakaz = false, vd = false;
  const char* branches = "";
  const char* suppliers = "";
  std::vector<int> groups{};
  const char* nameFragment = "";
};

const Options kOptions[] = {
    {"weights, codes, merge, order", false, true, true, false, true, true, true, true, true, true, "1005;1007", "1020",
     {3, 7}},
    {"additional units, both sums, no merge", true, false, true, true, true, false, false, false, true, false,
     "1005;1007", "1020", {}},
    {"a name fragment, a group above 207 ignored", false, false, false, true, false, false, false, false, false, false,
     "", "", {208}, "ыр"},
};

void setPeriod() {
  TParamRec& p = reports::ParamRec();
  p.db = 1, p.mb = 3, p.gb = 24;
  p.de = 11, p.me = 3, p.ge = 24;
  reports::SetRepAccount(p, 1, {});
}

void apply(TObVedomDop& v, const Options& o) {
  v.CBoxDopKol = o.dopkol, v.CBoxDopM = o.weight, v.CBoxZC = o.zc, v.CBoxRC = o.rc, v.CBoxDopCode = o.dopcode;
  v.CBoxUseDopCode = o.usedopcode, v.CBoxCodePr = o.codepr, v.CBoxCodePr2 = o.codepr2, v.CBoxZakaz = o.zakaz;
  v.CBoxVD = o.vd;
  v.EdCodeF = QString::fromUtf8(o.branches);
  v.EdCodePost = QString::fromUtf8(o.suppliers);
  v.CheckedGroups = o.groups;
  v.EdName = QString::fromUtf8(o.nameFragment);
}

QJsonArray obVedomDopReference(const QString& desc, const Options& o, bool sql) {
  QJsonObject c{{"begin", QJsonArray{1, 3, 24}}, {"end", QJsonArray{11, 3, 24}}, {"h", 1}, {"sql", sql},
                {"dopkol", o.dopkol}, {"weight", o.weight}, {"zc", o.zc}, {"rc", o.rc}, {"dopcode", o.dopcode},
                {"usedopcode", o.usedopcode}, {"codepr", o.codepr}, {"codepr2", o.codepr2}, {"zakaz", o.zakaz},
                {"vd", o.vd}, {"branches", o.branches}, {"suppliers", o.suppliers}, {"day", "7"},
                {"name", QString::fromUtf8(o.nameFragment)}};
  QJsonArray g, ex;
  for (int x : o.groups) g.append(x);
  for (const QString& k : ExcludedKlList()) ex.append(k.toInt());
  c["groups"] = g;
  c["excluded"] = ex;
  return QJsonDocument::fromJson(test::runFixture({test::reportFixture("obdop.py"), desc,
                                                   QString::fromUtf8(QJsonDocument(c).toJson(QJsonDocument::Compact))}))
      .array();
}

QJsonArray trimmed(const reports::RepGrid& g) {
  QJsonArray out;
  for (int r = 0; r < g.rows; ++r) {
    QJsonArray row;
    for (int c = 0; c < g.cols; ++c) row.append(g.cell(c, r).trimmed());
    out.append(row);
  }
  return out;
}

std::string compact(const QJsonArray& a) { return test::compactJson(a); }

// Cells compared by value where they are numbers (the CSV writes a decimal
// comma, the workbook keeps numbers).
QJsonArray byValue(const QJsonArray& rows) {
  QJsonArray out;
  for (const auto& r : rows) {
    QJsonArray row;
    for (const auto& c : r.toArray()) {
      QString t = c.toString();
      bool ok = false;
      const double v = QString(t).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
      row.append(ok ? QString::number(v, 'g', 12) : t);
    }
    out.append(row);
  }
  return out;
}

// The store, with an invoice more of buyer 1011 of that many lines of butter
// when more is not 0.
QString obVedomDopWriteStore(const QTemporaryDir& dir, int more = 0) {
  const QString path = dir.filePath("obdop.json");
  QJsonObject store = QJsonDocument::fromJson(QByteArray(kObVedomDopStore)).object();
  if (more > 0) {
    QJsonArray invoices = store["invoices"].toArray(), lines;
    for (int i = 0; i < more; ++i)
      lines.append(
          QJsonObject{{"nn", 4004}, {"name", "Масло"}, {"kol", 1}, {"cz", 50}, {"cen", 60}, {"czg", 61}, {"s", 9}});
    invoices.append(QJsonObject{{"n", 6}, {"f1", 1}, {"f2", 1}, {"h", 1}, {"d", 7}, {"m", 3}, {"g", 24}, {"kod", 1011},
                                {"lines", lines}});
    store["invoices"] = invoices;
  }
  test::writeFile(path, more > 0 ? QJsonDocument(store).toJson(QJsonDocument::Compact) : QByteArray(kObVedomDopStore));
  test::runFixture({test::reportFixture("store.py"), globals().DirBase, path});
  return path;
}

void runOptions(const QString& desc, bool sql) {
  for (const Options& o : kOptions) {
    SCOPED_TRACE(o.name);
    setPeriod();
    TObVedomDop v;
    apply(v, o);
    v.Work();
    const QJsonArray want = obVedomDopReference(desc, o, sql);
    ASSERT_FALSE(want.isEmpty());
    EXPECT_EQ(compact(trimmed(v.StGrid)), compact(want));
    EXPECT_EQ(v.StGrid.fixedRows, v.StGrid.rows > 2 ? 1 : 0);
  }
}

struct ExcludedScope {
  ExcludedScope() { ExcludedKlList() = {QStringLiteral("1009")}; }
  ~ExcludedScope() { ExcludedKlList().clear(); }
};

TEST(ObVedomDop, FileModeAgreesWithTheFixture) {
  test::ReportEnv env;
  globals().KSMax = 5;
  globals().RepSQLMode = false;
  AssignFileNames();
  QTemporaryDir dir;
  ExcludedScope ex;  // file mode knows no exclusion: only the branches feed the expense part
  runOptions(obVedomDopWriteStore(dir), false);
}

class ObVedomDopSql : public test::SqlFixture {
 protected:
  virtual int moreLines() const { return 0; }
  std::unique_ptr<test::ReportEnv> env;
  QTemporaryDir dir;
  QString desc;
  void SetUp() override {
    env = std::make_unique<test::ReportEnv>();
    globals().KSMax = 5;
    AssignFileNames();
    test::SqlFixture::SetUp();
    desc = obVedomDopWriteStore(dir, moreLines());
    ASSERT_TRUE(test::moveStoreToDatabase(false));
    globals().RepSQLMode = true;
  }
  void TearDown() override {
    DataMod().DisConnectDB();
    env.reset();
  }
};

TEST_F(ObVedomDopSql, TheDatabaseAgreesWithTheFixture) {
  ExcludedScope ex;
  runOptions(desc, true);
}

// The sales to the excluded clients are asked once a buyer a run: with a
// hundred lines of one more buyer, the list of the excluded takes a few
// blocks of the heap more than no list, where asking at each line makes the
// texts of the buyer's code and group.
class ObVedomDopSqlLines : public ObVedomDopSql {
 protected:
  int moreLines() const override { return 100; }
};

TEST_F(ObVedomDopSqlLines, TheExcludedAreAskedOnceABuyerARun) {
  const auto mallocs = [](bool excluded) {
    if (excluded) ExcludedKlList() = {QStringLiteral("1009")};
    setPeriod();
    TObVedomDop v;
    apply(v, kOptions[1]);
    const long n = test::heap::mallocsOf([&] { v.Work(); });
    ExcludedKlList().clear();
    return n;
  };
  mallocs(true);  // the first run's lasting blocks made
  const long without = mallocs(false), with = mallocs(true);
  EXPECT_LT(with - without, 50) << without << " blocks without the list, " << with << " with it";
}

// The planning columns of the cheese: ten days, expense 20, closing 5,
// horizon 7: two a day, 2.5 days of stock, an order of 9; the branch sale
// of 15 leaves 5 under "Расход кол-во" and 15 under "ПРМ".
TEST_F(ObVedomDopSql, StockInDaysAndTheRecommendedOrder) {
  setPeriod();
  TObVedomDop v;
  apply(v, kOptions[1]);
  v.Work();
  const reports::RepGrid& g = v.StGrid;
  auto col = [&](const char* head) {
    for (int c = 0; c < g.cols; ++c)
      if (g.cell(c, 0) == QString::fromUtf8(head)) return c;
    return -1;
  };
  int row = -1;
  for (int r = 1; r < g.rows; ++r)
    if (g.cell(0, r).trimmed() == QStringLiteral("4003")) row = r;
  ASSERT_GT(row, 0);
  EXPECT_EQ(g.cell(col("Ост.(дн)"), row).trimmed(), QStringLiteral("2.50"));
  EXPECT_EQ(g.cell(col("Заказ кол-во"), row).trimmed(), QStringLiteral("9"));
  EXPECT_EQ(g.cell(col("Заказ МП"), row).trimmed(), QStringLiteral("4.50"));
  EXPECT_EQ(g.cell(col("Кон.ост. МП"), row).trimmed(), QStringLiteral("2.50"));
  EXPECT_EQ(g.cell(col("Расход кол-во"), row).trimmed(), QStringLiteral("5"));
  EXPECT_EQ(g.cell(col("ПРМ"), row).trimmed(), QStringLiteral("15"));
  EXPECT_EQ(g.cell(col("Приход от произв."), row).trimmed(), QStringLiteral("20"));
  // The text keeps the full expense.
  bool found = false;
  for (const QString& l : v.MemoPrint)
    if (l.startsWith(QStringLiteral("Сыр_"))) {
      found = true;
      EXPECT_TRUE(l.contains(QStringLiteral("        20        10")));  // expense 20, its 10 packs of 2
    }
  EXPECT_TRUE(found);
}

// As the regular run builds it, without a window: the statement set up as
// a new window has it (every box off, the fields emptied, additional units
// on), groups 3 and 7 chosen, account 1; the saved CSV and workbook hold the
// grid the fixture expects.
TEST_F(ObVedomDopSql, TheRegularRunSavesTheCompleteGrid) {
  setPeriod();
  // The group list of this store names no groups: the run takes the chosen
  // ones among the named, so the test names the two groups.
  struct Groups {
    TGrupNameList kept = namedLists().GrupNames;
    Groups() {
      for (int gr : {3, 7}) {
        TGrupName& e = namedLists().GrupNames[size_t(gr - 1)];
        e.setKod(uint8_t(gr));
        e.setNom(gr);
        e.setName(QStringLiteral("Группа %1").arg(gr));
      }
    }
    ~Groups() { namedLists().GrupNames = kept; }
  } groups;
  TObVedomDop v;
  reports::SetUpMovementReport(v, [](int g) { return g == 3 || g == 7; });
  reports::ParamRec().k_set.clear();
  reports::ParamRec().k = -1;
  v.Work();
  EXPECT_TRUE(env->boxes.rec.journal.isEmpty());
  Options o{"unattended"};
  o.dopkol = true, o.zc = false, o.groups = {3, 7};
  const QJsonArray want = obVedomDopReference(desc, o, true);
  ASSERT_GE(want.size(), 3);
  const QString csv = dir.filePath("Движение_1.csv"), xlsx = dir.filePath("Движение_1.xlsx");
  ASSERT_TRUE(reports::ExpAndSaveCSVStGrid(v.StGrid, csv));
  ASSERT_TRUE(reports::ExpAndSaveExcelStGrid(v.StGrid, 1.0, xlsx));
  const QByteArray got = test::runFixture({QStringLiteral("-c"), QStringLiteral(R"(
import csv, json, sys, openpyxl
def norm(v):
    if v is None: return ""
    if isinstance(v, float) and v == int(v): v = int(v)
    return str(v).strip()
ws = openpyxl.load_workbook(sys.argv[1]).active
book = [[norm(c.value) for c in row] for row in ws.iter_rows()]
raw = open(sys.argv[2], 'rb').read().decode('cp1251')
sep = ';' if raw.count(';') >= raw.count(',') else ','
text = [[norm(x) for x in r] for r in csv.reader(raw.splitlines(), delimiter=sep)]
text = [r[:-1] if r and r[-1] == '' else r for r in text]  # each line ends with the separator
print(json.dumps({'book': book, 'csv': text}, ensure_ascii=False))
)"),
                                           xlsx, csv});
  const QJsonObject saved = QJsonDocument::fromJson(got).object();
  const QJsonArray text = saved[QStringLiteral("csv")].toArray();
  EXPECT_EQ(compact(byValue(text)), compact(byValue(want)));
  // The workbook holds the same cells; a heading above them is allowed.
  const QJsonArray book = saved[QStringLiteral("book")].toArray();
  ASSERT_GE(book.size(), want.size());
  QJsonArray tail;
  for (qsizetype i = book.size() - want.size(); i < book.size(); ++i) tail.append(book[i]);
  EXPECT_EQ(compact(byValue(tail)), compact(byValue(want)));
}

TEST(ObVedomDop, SelectionListsMatchCodesFramedBySemicolons) {
  TObVedomDop v;
  struct Row {
    const char* text;
    int code;
    bool hit;
  } const rows[] = {
      {"5;7", 7, true},     {"5;7", 5, true},      {" 5;7 ", 5, true},  {"5; 7", 7, false},
      {"57", 5, false},     {"", 5, false},        {"abc;5", 5, true},  {"15;7", 5, false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.text);
    v.EdCodeF = QString::fromUtf8(r.text);
    v.EdCodePost = QString::fromUtf8(r.text);
    EXPECT_EQ(v.TestFCode(r.code), r.hit);
    EXPECT_EQ(v.TestPostCode(r.code), r.hit);
  }
}

TEST(ObVedomDop, WeightsReplaceQuantitiesAndTheGoodsChoiceDropsRows) {
  test::ReportEnv env;
  globals().KSMax = 5;
  globals().RepSQLMode = false;
  AssignFileNames();
  QTemporaryDir dir;
  obVedomDopWriteStore(dir);
  setPeriod();
  TObVedomDop v;
  v.CBoxReplaceCount = true;
  v.CBoxDopM = true;
  v.StSelModel = QStringLiteral(";4003;4777;");
  v.Work();
  EXPECT_FALSE(v.CBoxDopM);  // weights in place of quantities take the weight columns' place
  ASSERT_EQ(v.StGrid.rows, 3);  // the cheese alone, and the totals
  EXPECT_EQ(v.StGrid.cell(0, 1).trimmed(), QStringLiteral("4003"));
  EXPECT_EQ(v.StGrid.cell(2, 1).trimmed(), QStringLiteral("7.50"));   // 5 * 1.5
  EXPECT_EQ(v.StGrid.cell(4, 1).trimmed(), QStringLiteral("30"));     // 20 * 1.5
  EXPECT_EQ(v.StGrid.cell(1, 0), QStringLiteral("Наименование"));
  for (int c = 0; c < v.StGrid.cols; ++c) EXPECT_FALSE(v.StGrid.cell(c, 0).endsWith(QStringLiteral(" вес")));
  EXPECT_TRUE(v.MemoTop.contains(QStringLiteral(" выборка по отдельным товарам ")));
}

// A goods line of the text statement with the batch and weight columns and
// both sums, worked out by hand: opening 10, receipt 5, expense 3, a
// revaluation, a batch of 4 and a weight of 0.5.
TEST(ObVedomDop, GoodsLineWithBatchesWeightsAndBothSums) {
  test::ReportEnv env;
  globals().RepSQLMode = false;
  setPeriod();
  TObVedomDop v;
  v.CBoxDopKol = v.CBoxDopM = v.CBoxZC = v.CBoxRC = true;
  auto r = std::make_unique<TRepObVed>();
  r->name = QStringLiteral("Мыло");
  r->ok = 10, r->ozs = 50, r->ors = 80;
  r->pk = 5, r->pzs = 25.5, r->prs = 40;
  r->rk = 3, r->rzs = 15, r->rrs = 24;
  r->dzs = 1, r->drs = 2;
  r->mip = 4, r->mip2 = 0.5;
  v.StGRep.push_back(std::move(r));
  v.Print();
  const QString want = QStringLiteral("Мыло") + QString(26, '_') +
                       "        10      2.50         5      50.00      80.00" +
                       "         5      1.25      2.50      25.50      40.00" +
                       "         3      0.75      1.50      15.00      24.00" + "       1.00       2.00" +
                       "        12         3         6      61.50      98.00";
  EXPECT_GE(v.MemoPrint.indexOf(want), 0) << v.MemoPrint.join("\n").toStdString();
}

// A report's row takes the catalogue's last record of its code, however far
// apart its records lie in a catalogue longer than one read; a later record
// without a pack quantity keeps the row's own, and a code the catalogue
// lacks keeps the row as it was.
TEST(ObVedomDop, ARowTakesTheLastRecordOfItsCodeAcrossALongCatalogue) {
  test::ReportEnv env;
  globals().RepSQLMode = false;
  AssignFileNames();
  TypedFile<Baz> baza(fileTable().baza);
  baza.rewrite();
  auto card = [&](int code, const QString& name, double mip, const QString& name5 = {}) {
    Baz b;
    b.setModel(code);
    b.setName(name);
    b.setMip(mip);
    b.setMip2(code / 100.0);
    b.setName5(name5);
    baza.append(b);
  };
  const int n = 2600;  // more than two reads of the catalogue
  for (int i = 0; i < n; ++i) {
    if (i == 3) card(7, QStringLiteral("семь первый"), 4, QStringLiteral("P1"));
    if (i == 1500) card(7, QStringLiteral("семь второй"), 5, QStringLiteral("P2"));
    if (i == 2590) card(7, QStringLiteral("семь последний"), 6, QStringLiteral("P3"));
    if (i == 2000) card(8, QStringLiteral("восемь первый"), 9);
    if (i == 2500) card(8, QStringLiteral("восемь последний"), 0);
    card(10000 + i, QStringLiteral("Товар %1").arg(i), 1);
  }
  baza.close();
  TObVedomDop v;
  // Code 7 has two rows: both take its last record's texts.
  for (int code : {7, 8, 10000, 12599, 9999, 7}) {
    auto r = std::make_unique<TRepObVed>();
    r->nn = code;
    r->name = QStringLiteral("строка");
    r->mip = 2;
    v.StGRep.push_back(std::move(r));
  }
  v.DopWork();
  struct Want {
    const char* name;
    double mip, mip2;
    const char* name5;
  } want[] = {{"семь последний", 6, 0.07, "P3"},
              {"восемь последний", 2, 0.08, ""},
              {"Товар 0", 1, 100, ""},
              {"Товар 2599", 1, 125.99, ""},
              {"строка", 2, 0, ""},
              {"семь последний", 6, 0.07, "P3"}};
  ASSERT_EQ(v.StGRep.size(), std::size(want));
  for (size_t i = 0; i < std::size(want); ++i) {
    const TRepObVed& r = *v.StGRep[i];
    EXPECT_EQ(r.name, QString::fromUtf8(want[i].name)) << i;
    EXPECT_EQ(r.mip, want[i].mip) << i;
    EXPECT_NEAR(r.mip2, want[i].mip2, 1e-9) << i;
    EXPECT_EQ(r.name5, QString::fromUtf8(want[i].name5)) << i;
  }
}

// The rows find their cards through one flat table: thousands of rows take
// a few heap blocks, not one a row (and each row still its own card).
TEST(ObVedomDop, ThousandsOfRowsFindTheirCardsInAFewBlocks) {
  test::ReportEnv env;
  globals().RepSQLMode = false;
  AssignFileNames();
  constexpr int kRows = 5000;
  {
    TypedFile<Baz> baza(fileTable().baza);
    baza.rewrite();
    for (int i = 0; i < kRows + 1000; ++i) {
      Baz b;
      b.setModel(1001 + i);
      b.setMip(1 + i % 9);
      baza.append(b);
    }
    baza.close();
  }
  TObVedomDop v;
  for (int i = 0; i < kRows; ++i) {
    auto r = std::make_unique<TRepObVed>();
    r->nn = 1001 + 2 * i;  // every other card, past the catalogue's end from 3,001 rows on
    v.StGRep.push_back(std::move(r));
  }
  const long blocks = test::heap::blocksOf([&] { v.DopWork(); });
  EXPECT_LT(blocks, 200) << blocks;
  for (int i = 0; i < kRows; ++i) {
    const double want = 2 * i < kRows + 1000 ? 1 + (2 * i) % 9 : 1;  // a row without a card keeps its own
    ASSERT_EQ(v.StGRep[size_t(i)]->mip, want) << i;
  }
}

// Rows of one additional code, as the card gives it with its blanks trimmed,
// join the first row of that code; the rows' texts come from their cards
// into a few shared blocks and the codes are looked up without a node a row.
TEST(ObVedomDop, RowsOfOneAdditionalCodeJoinTheFirstAndTheirTextsShareBlocks) {
  test::ReportEnv env;
  globals().RepSQLMode = false;
  AssignFileNames();
  struct Card {
    int code;
    const char* name;
    const char* dop;  // the card's additional code as stored
  };
  const std::vector<Card> cards{
      {1, "Молоко", "D1"},   {2, "Кефир", " D1 "},  // the same code once trimmed
      {3, "Сыр", "d1"},      {4, "Масло", "Д-7"},    // another case, a Cyrillic code
      {5, "Хлеб", "Д-7\t"},  {6, "Соль", ""},       // a tab trimmed; no code joins nothing
      {7, "Сахар", ""},      {8, "Мука", "\xC2\xA0" "D1"},  // a no-break space trimmed
      {9, "Чай", "D 1"},     {10, "Кофе", "D1"}};
  {
    TypedFile<Baz> baza(fileTable().baza);
    baza.rewrite();
    for (const Card& c : cards) {
      Baz b;
      b.setModel(c.code);
      b.setName(QString::fromUtf8(c.name));
      b.setName8(QString::fromUtf8(c.dop));
      baza.append(b);
    }
    // Many more cards, each of its own code, for the count of blocks.
    for (int i = 0; i < 4000; ++i) {
      Baz b;
      b.setModel(100 + i);
      b.setName(QStringLiteral("Товар %1").arg(i));
      b.setName8(QStringLiteral("K%1").arg(i));
      baza.append(b);
    }
    baza.close();
  }
  TObVedomDop v;
  v.CBoxUseDopCode = true;
  auto row = [&](int code, double pk) {
    auto r = std::make_unique<TRepObVed>();
    r->nn = code;
    r->pk = pk;
    v.StGRep.push_back(std::move(r));
  };
  for (const Card& c : cards) row(c.code, c.code);
  for (int i = 0; i < 4000; ++i) row(100 + i, 1);
  const long blocks = test::heap::blocksOf([&] { v.DopWork(); });
  EXPECT_LT(blocks, 200) << blocks;
  // The rows left: by code, with the figures of the rows that joined them.
  struct Want {
    int code;
    const char* name;
    const char* dop;
    double pk;
  } want[] = {{1, "Молоко", "D1", 1 + 2 + 8 + 10}, {3, "Сыр", "d1", 3}, {4, "Масло", "Д-7", 4 + 5},
              {6, "Соль", "", 6},                 {7, "Сахар", "", 7}, {9, "Чай", "D 1", 9}};
  ASSERT_EQ(v.StGRep.size(), std::size(want) + 4000);
  std::set<const void*> texts;
  for (size_t i = 0; i < std::size(want); ++i) {
    const TRepObVed& r = *v.StGRep[i];
    EXPECT_EQ(int(r.nn), want[i].code) << i;
    EXPECT_EQ(r.name, QString::fromUtf8(want[i].name)) << i;
    EXPECT_EQ(r.name8, QString::fromUtf8(want[i].dop)) << i;
    EXPECT_FALSE(r.name8.isNull()) << i;
    EXPECT_EQ(r.pk, want[i].pk) << i;
  }
  for (int i = 0; i < 4000; ++i) {
    const TRepObVed& r = *v.StGRep[std::size(want) + size_t(i)];
    ASSERT_EQ(r.name, QStringLiteral("Товар %1").arg(i)) << i;
    ASSERT_EQ(r.name8, QStringLiteral("K%1").arg(i)) << i;
  }
  for (int i = 0; i < 4000; ++i) {
    const TRepObVed& r = *v.StGRep[std::size(want) + size_t(i)];
    for (QString t : {r.name, r.name8}) texts.insert(t.data_ptr().d_ptr());  // a copy shares its block
  }
  // 8,000 texts of a dozen characters: a few dozen blocks, not one a text.
  EXPECT_LT(texts.size(), 100u) << texts.size();
}

TEST(ObVedomDop, NoRowPassingLeavesHeaderAndZeroTotals) {
  test::ReportEnv env;
  globals().RepSQLMode = false;
  AssignFileNames();
  QTemporaryDir dir;
  obVedomDopWriteStore(dir);
  setPeriod();
  TObVedomDop v;
  v.EdName = QStringLiteral("нет такого");
  v.Work();
  EXPECT_EQ(v.StGrid.rows, 2);
  EXPECT_EQ(v.StGrid.fixedRows, 0);
  EXPECT_EQ(v.StGrid.cell(2, 1).trimmed(), QStringLiteral("-"));
  const int totals = int(v.MemoPrint.size()) - 3;
  const QStringList zeros = v.MemoPrint[totals].split(QLatin1Char(' '), Qt::SkipEmptyParts);
  EXPECT_EQ(zeros, (QStringList{"0", "0.00", "0", "0.00", "0", "0.00", "0.00", "0", "0.00"}));
}

// A price-list file marked for networks under 1005 gives its goods codes;
// an unmarked one and a missing folder give none; the file's name reaches
// the key-value table as a parameter, so a quote in it is only a name.
TEST_F(ObVedomDopSql, NetworkMarksComeFromMarkedPriceLists) {
  globals().ConfigCode = QStringLiteral("Varnet");
  TObVedomDop v;
  v.LoadNetModels();
  EXPECT_TRUE(v.ListNet.empty());
  const QString folder = globals().DirBase + QStringLiteral("/PRICE");
  QDir().mkpath(folder);
  auto write = [&](const QString& name, std::initializer_list<double> codes) {
    QByteArray bytes;
    for (double c : codes) {
      QByteArray rec(206, '\0');
      doubleToReal48(c, reinterpret_cast<unsigned char*>(rec.data()));
      bytes += rec;
    }
    test::writeFile(folder + QLatin1Char('/') + name, bytes);
  };
  write(QStringLiteral("seti.prc"), {4001, 4003.7});
  write(QStringLiteral("o'hara.prc"), {4002});
  write(QStringLiteral("other.prc"), {4004});
  DataMod().UpdateInfoVal(1005, QStringLiteral("seti"), int32_t(1));
  DataMod().UpdateInfoVal(1005, QStringLiteral("o'hara"), int32_t(1));
  v.LoadNetModels();
  EXPECT_EQ(v.ListNet, (std::set<QString>{QStringLiteral("4001"), QStringLiteral("4002"), QStringLiteral("4003")}));
  EXPECT_TRUE(v.IsNetModel(4003.2));
  EXPECT_FALSE(v.IsNetModel(4004));
  globals().ConfigCode.clear();
}

// The market figures of the Varnet configuration: the transfers from
// account 0 to accounts 10 and 36 add to the other sales, also with no goods
// group chosen (the transfers' query takes every group then).
TEST_F(ObVedomDopSql, MarketFiguresTakeTheTransfersWithoutAGroupChoice) {
  globals().ConfigCode = QStringLiteral("Varnet");
  setPeriod();
  TObVedomDop v;
  v.datb = 45352;  // 01.03.2024
  v.date = 45362;  // 11.03.2024
  v.LoadMarketInfo();
  EXPECT_EQ(v.ListSale[4009], 5);
  v.CheckedGroups = {7};
  v.SetParam();
  v.LoadMarketInfo();
  EXPECT_EQ(v.ListSale.count(4009), 0u);  // group 5 is not chosen
  globals().ConfigCode.clear();
}

}  // namespace
}  // namespace lmw
