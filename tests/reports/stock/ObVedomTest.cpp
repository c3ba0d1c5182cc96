// The goods turnover sheet against the fixture's own reading of one store
// (tests/reports/fixture: the store written by store.py, the figures by
// reference.py), in file mode and on the embedded engine after the store's
// transfer into it, for a table of account choices; its text and grid.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cmath>

#include "common/CodeSets.h"
#include "db/DataMod.h"
#include "support/SqlFixture.h"
#include "db/upkeep/StoreTransfer.h"
#include "reports/ReportsFixture.h"
#include "reports/stock/StockTestSupport.h"
#include "reports/stock/moves/ObVedom.h"
#include "reports/turnover/ObVedomSek.h"
#include "model/journals/OperList.h"
#include "store/FileTable.h"
#include "service/FastSnapshots.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include "store/records/RecordsOper.h"
#include "platform/fs/MappedFile.h"
#include "service/InitBaz.h"
#include "store/records/RecordsDocs.h"
#include "support/HeapMallocCount.h"

namespace lmw {
namespace {

using reports::TObVedom;

// Two accounts (1 and 2, a third holding tea), goods with and without
// opening stock; documents before, on the first day, inside and on the end
// day of March 2024, an unposted, an incomplete and a deleted receipt, a
// sale above the base price, a reserving invoice, a transfer between the
// accounts and one inside account 1, a production act, a revaluation of
// stocked goods and one of goods without stock.
const char* const kObVedomStore = R"({
  "whole": true, "ks": 5,
  "opening": [
    {"model": 3001, "name": "Мука", "ps": 7, "z_c": 10, "p_c": 12, "sek": 1, "kol": {"1": 10, "2": 4}},
    {"model": 3001, "name": "Мука", "ps": 8, "z_c": 11, "p_c": 13, "sek": 2, "kol": {"1": 1}},
    {"model": 3002, "name": "Сахар", "ps": 8, "z_c": 5, "p_c": 6, "sek": 1, "kol": {"1": 3}},
    {"model": 3003, "name": "Соль", "ps": 7, "z_c": 1, "p_c": 2, "sek": 1, "kol": {}},
    {"model": 3004, "name": "Чай", "ps": 9, "z_c": 50, "p_c": 60, "sek": 1, "kol": {"3": 2}}
  ],
  "receipts": [
    {"n": 1, "f1": 1, "f2": 1, "h": 1, "d": 1, "m": 3, "g": 24, "lines": [
      {"nn": 3001, "name": "Мука", "kol": 5, "cz": 10, "cen": 12, "pst": 7},
      {"nn": 3005, "name": "Кофе", "kol": 2, "cz": 100, "cen": 130.5, "pst": 8},
      {"nn": 3002, "name": "Сахар", "kol": -2, "cz": 5, "cen": 6, "pst": 8}]},
    {"n": 2, "f1": 1, "f2": 1, "h": 1, "d": 15, "m": 2, "g": 24, "lines": [
      {"nn": 3002, "name": "Сахар", "kol": 7, "cz": 5, "cen": 6}]},
    {"n": 3, "f1": 1, "f2": 1, "h": 1, "d": 1, "m": 4, "g": 24, "lines": [{"nn": 3001, "name": "Мука", "kol": 100, "cz": 10, "cen": 12}]},
    {"n": 4, "f1": 0, "f2": 1, "h": 1, "d": 10, "m": 3, "g": 24, "lines": [{"nn": 3001, "name": "Мука", "kol": 50, "cz": 10, "cen": 12}]},
    {"n": 5, "f1": 1, "f2": 0, "h": 1, "d": 10, "m": 3, "g": 24, "lines": [{"nn": 3001, "name": "Мука", "kol": 60, "cz": 10, "cen": 12}]},
    {"n": -6, "f1": 1, "f2": 1, "h": 1, "d": 10, "m": 3, "g": 24, "lines": [{"nn": 3001, "name": "Мука", "kol": 70, "cz": 10, "cen": 12}]}
  ],
  "invoices": [
    {"n": 1, "f1": 1, "f2": 1, "h": 1, "d": 5, "m": 3, "g": 24, "lines": [
      {"nn": 3001, "name": "Мука", "kol": 3, "cz": 10, "cen": 12, "czg": 15, "pst": 7},
      {"nn": 3002, "name": "Сахар", "kol": -1, "cz": 5, "cen": 6, "czg": 7, "pst": 8, "sek": 2}]},
    {"n": 2, "f1": 1, "f2": 1, "h": 1, "d": 20, "m": 2, "g": 24, "lines": [
      {"nn": 3002, "name": "Сахар", "kol": 2, "cz": 5, "cen": 6, "czg": 7}]},
    {"n": 3, "f1": 0, "f2": 1, "f3": 1, "h": 1, "d": 6, "m": 3, "g": 24, "lines": [
      {"nn": 3001, "name": "Мука", "kol": 9, "cz": 10, "cen": 12, "czg": 12}]},
    {"n": 4, "f1": 1, "f2": 1, "h": 2, "d": 6, "m": 3, "g": 24, "lines": [
      {"nn": 3001, "name": "Мука", "kol": 1, "cz": 10, "cen": 12, "czg": 14}]}
  ],
  "transfers": [
    {"n": 1, "f1": 1, "f2": 1, "hi": 1, "hp": 2, "d": 7, "m": 3, "g": 24, "lines": [
      {"nn": 3001, "name": "Мука", "kol": 2, "cz": 10, "cen": 12, "czg": 12, "sek": 1, "sek_n": 1}]},
    {"n": 2, "f1": 1, "f2": 1, "hi": 1, "hp": 1, "d": 8, "m": 3, "g": 24, "lines": [
      {"nn": 3002, "name": "Сахар", "kol": 1, "cz": 5, "cen": 6, "czg": 6, "sek": 1, "sek_n": 2}]}
  ],
  "works": [
    {"n": 1, "f1": 1, "f2": 1, "hi": 1, "hp": 1, "d": 12, "m": 3, "g": 24,
     "product": {"nn": 3007, "name": "Хлеб", "kol": 4, "cz": 3, "cen": 5},
     "lines": [{"nn": 3001, "name": "Мука", "kol": 2, "cz": 10, "cen": 12, "czg": 12}]}
  ],
  "revaluations": [
    {"n": 1, "f1": 1, "f2": 1, "h": 1, "d": 10, "m": 3, "g": 24, "lines": [
      {"nn": 3001, "name": "Мука", "kol": 10, "cz": 10, "cen": 12, "czg": 11, "sum": 13},
      {"nn": 3006, "name": "Перец", "kol": 1, "cz": 1, "cen": 2, "czg": 2, "sum": 3}]}
  ]
})";

// The rows as a statement has them just before it prints.
template <class Core>
class ProbeOf : public Core {
 public:
  QJsonArray rows;
  void Print() override {
    rows = {};
    for (const auto& r : this->StGRep) {
      QJsonObject o;
      o["nn"] = int(r->nn);
      o["name"] = r->name;
      o["sek"] = int(r->sek);
      const std::pair<const char*, double> f[] = {{"ok", r->ok},   {"ozs", r->ozs}, {"ors", r->ors}, {"pk", r->pk},
                                                  {"pzs", r->pzs}, {"prs", r->prs}, {"rk", r->rk},   {"rzs", r->rzs},
                                                  {"rrs", r->rrs}, {"dk", r->dk},   {"dzs", r->dzs}, {"drs", r->drs}};
      for (auto [k, v] : f) o[k] = std::round(v * 100) / 100 + 0.0;
      rows.append(o);
    }
    Core::Print();
  }
};
using ObVedomProbe = ProbeOf<TObVedom>;

// The statement of a case: the plain sheet or one of its family.
enum ObVedomKind { Plain, BySek, Returns, Supplier8 };

struct ObVedomCase {
  const char* name;
  int h;
  std::vector<int> set;
  bool r31;
  ObVedomKind kind = Plain;
};

const ObVedomCase kCases[] = {
    {"account 1", 1, {}, true},
    {"account 2", 2, {}, true},
    {"all accounts", -1, {}, true},
    {"marked accounts 1 and 3", -1, {1, 3}, true},
    {"marked accounts 1 and 2", -1, {1, 2}, true},
    {"no purchase prices", 1, {}, false},
    {"by sections, all accounts", -1, {}, true, BySek},
    {"by sections, account 1", 1, {}, true, BySek},
    {"returns", -1, {}, true, Returns},
    {"supplier 8", 1, {}, true, Supplier8},
};

// Runs the case's statement and gives its rows.
QJsonArray runStatement(const ObVedomCase& c) {
  auto run = [](auto&& v) {
    v.Work();
    return v.rows;
  };
  switch (c.kind) {
    case BySek: return run(ProbeOf<reports::TObVedomDivSek>());
    case Returns: return run(ProbeOf<reports::TObVedomReturn>());
    case Supplier8: {
      reports::ParamRec().k = 8;
      QJsonArray rows = run(ProbeOf<reports::TObVedomSelPst>());
      reports::ParamRec().k = -1;
      return rows;
    }
    default: return run(ObVedomProbe());
  }
}

void obVedomSetConditions(const ObVedomCase& c) {
  TParamRec& p = reports::ParamRec();
  p.db = 1, p.mb = 3, p.gb = 24;
  p.de = 1, p.me = 4, p.ge = 24;
  Set100 set{};
  for (int h : c.set) includeInSet(set, h);
  reports::SetRepAccount(p, c.h, set);
}

QJsonArray obVedomReference(const QString& desc, const ObVedomCase& c, bool sql) {
  QJsonObject cond{{"begin", QJsonArray{1, 3, 24}}, {"end", QJsonArray{1, 4, 24}}, {"h", c.h}, {"r31", c.r31},
                   {"sql", sql}, {"by_sek", c.kind == BySek || c.kind == Returns}, {"neg_only", c.kind == Returns},
                   {"pst", c.kind == Supplier8 ? 8 : -1}};
  QJsonArray set;
  for (int h : c.set) set.append(h);
  cond["set"] = set;
  return QJsonDocument::fromJson(
             test::runFixture({test::reportFixture("reference.py"), "obved", desc,
                               QString::fromUtf8(QJsonDocument(cond).toJson(QJsonDocument::Compact))}))
      .array();
}

QString obVedomWriteStore(const QTemporaryDir& dir) { return test::writeStockStore(dir, "obved.json", kObVedomStore); }

void runCases(const QString& desc, bool sql) {
  for (const ObVedomCase& c : kCases) {
    SCOPED_TRACE(c.name);
    if (!c.r31) test::denyPurchasePrices();
    obVedomSetConditions(c);
    const QJsonArray got = runStatement(c);
    const QJsonArray want = obVedomReference(desc, c, sql);
    ASSERT_FALSE(want.isEmpty());
    EXPECT_EQ(QJsonDocument(got).toJson(QJsonDocument::Compact).toStdString(),
              QJsonDocument(want).toJson(QJsonDocument::Compact).toStdString());
    test::allowPurchasePrices();
  }
}

// Under the store's lock the opening cards are looked at where they lie in
// their files: no statement of the table loads them into a collection. A
// folder whose files cannot be mapped is read through the collection; the
// figures are the fixture's either way.
TEST(ObVedom, FileModeAgreesWithTheFixture) {
  test::ReportEnv env;
  globals().KSMax = 5;
  AssignFileNames();
  QTemporaryDir dir;
  const QString desc = obVedomWriteStore(dir);
  for (const bool mapped : {true, false}) {
    SCOPED_TRACE(mapped ? "mapped" : "mappings refused");
    fs::refuseMappings(!mapped);
    const long long before = openingCardsLoaded();
    runCases(desc, false);
    const long long loaded = openingCardsLoaded() - before;
    fs::refuseMappings(false);
    if (mapped)
      EXPECT_EQ(loaded, 0);
    else
      EXPECT_GT(loaded, 0);
  }
}

// With the snapshot option the sheet starts from the March snapshot, built
// on the way from the opening balances and February's documents, and reads
// only the documents from March on: the figures stay the fixture's.
TEST(ObVedom, OpeningFromTheMonthlySnapshotAgreesWithTheFixture) {
  test::ReportEnv env;
  globals().KSMax = 5;
  AssignFileNames();
  QTemporaryDir dir;
  const QString desc = obVedomWriteStore(dir);
  test::useMonthlySnapshots();
  if (::testing::Test::HasFatalFailure()) return;
  struct Seen : TObVedom {
    TDateTime opt = -1;
    void SetOst() override {
      opt = OptDate;
      TObVedom::SetOst();
    }
  } probe;
  obVedomSetConditions(kCases[0]);
  probe.Work();
  EXPECT_EQ(probe.opt, fromQDate(QDate(2024, 3, 1)));
  EXPECT_TRUE(QFile::exists(FastFileName(1, fromQDate(QDate(2024, 3, 1)))));
  runCases(desc, false);
  globals().DadezRep = false;
}

// A row's lines mostly carry the texts it has: it keeps them then, not a
// new copy of each for every line, and a line that names it otherwise
// renames it (a sale to a marked client takes the line's other texts, not
// its name).
TEST(ObVedom, ALineNamingItsRowAsItIsNamedKeepsTheRowsTexts) {
  test::ReportEnv env;
  struct Case {
    const char* what;
    int8_t op, doc;
    bool named;  // whether the line's name becomes the row's
  };
  const Case cases[] = {{"receipt", reports::ObRecv, reports::ObLineRecv, true},
                        {"receipt from a marked supplier", reports::ObRecvMarked, reports::ObLineRecv, true},
                        {"receipt before the period", reports::ObRecvBefore, reports::ObLineRecv, true},
                        {"sale to a marked client", reports::ObExpMarked, reports::ObLineSale, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TObVedom v;
    Prihod_2 t;
    t.setNn(7), t.setKol(1), t.setName(QStringLiteral("Мука ржаная"));
    t.setName5(QStringLiteral("Цвет")), t.setName7(QStringLiteral("Размер")), t.setName8(QStringLiteral("Артикул"));
    v.SetData(t, c.op, c.doc);  // the row is made of the line
    const TRepObVed* r = v.Find(0, 0, 7);
    ASSERT_NE(r, nullptr);
    const QChar* held[] = {r->name.constData(), r->name5.constData(), r->name7.constData(), r->name8.constData()};
    v.SetData(t, c.op, c.doc);
    EXPECT_EQ(r->name.constData(), held[0]);
    EXPECT_EQ(r->name5.constData(), held[1]);
    EXPECT_EQ(r->name7.constData(), held[2]);
    EXPECT_EQ(r->name8.constData(), held[3]);
    t.setName(QStringLiteral("Мука пшеничная"));
    t.setName5(QStringLiteral("Белый"));
    t.setName8(QString());
    v.SetData(t, c.op, c.doc);
    EXPECT_EQ(r->name, c.named ? QStringLiteral("Мука пшеничная") : QStringLiteral("Мука ржаная"));
    EXPECT_EQ(r->name5, QStringLiteral("Белый"));
    EXPECT_EQ(r->name7, QStringLiteral("Размер"));
    EXPECT_TRUE(r->name8.isEmpty());
    EXPECT_EQ(r->pk + r->ok + r->fk, 3);  // each line counted still
  }
}

// Each goods line of the text is one text made at once: the number, the
// name cut or filled to 30 and the figures are not texts of their own
// joined after. Three hundred goods of 5 each on account 1, every other
// one named past 30 characters; the lines by hand.
TEST(ObVedom, EachGoodsLineIsOneTextOfItsNumberNameAndFigures) {
  test::ReportEnv env;
  globals().KSMax = 5;
  AssignFileNames();
  QTemporaryDir dir;
  constexpr int kGoods = 300;
  QJsonArray cards;
  QStringList names;
  for (int i = 0; i < kGoods; ++i) {
    const QString name = QStringLiteral("Товар %1").arg(i + 1, 3, 10, QLatin1Char('0')) +
                         (i % 2 ? QStringLiteral(" с названием длиннее тридцати") : QString());
    names << name;
    cards.append(QJsonObject{{"model", 4001 + i}, {"name", name}, {"ps", 7}, {"z_c", 10}, {"p_c", 12}, {"sek", 1},
                             {"kol", QJsonObject{{"1", 5}}}});
  }
  const QByteArray json = QJsonDocument(QJsonObject{{"whole", true}, {"ks", 5}, {"opening", cards}}).toJson();
  test::writeStockStore(dir, "many.json", json.constData());
  obVedomSetConditions(kCases[0]);
  struct TextOnly : TObVedom {
    long mallocs = -1;
    void Print() override { mallocs = test::heap::mallocsOf([&] { TObVedom::Print(); }); }
    void VideoGrid() override {}
  } v;
  v.Work();
  QStringList got;
  for (const QString& l : v.MemoPrint)
    if (l.size() > 35 && l.at(3).isDigit() && l.at(4) == QLatin1Char(' ')) got << l;
  ASSERT_EQ(got.size(), kGoods);
  for (int i = 0; i < kGoods; ++i) {
    const QString name = names[i].size() > 30 ? names[i].left(30) : names[i] + QString(30 - names[i].size(), QLatin1Char('_'));
    EXPECT_EQ(got[i], QString::number(i + 1).rightJustified(4) + QLatin1Char(' ') + name + QStringLiteral("         5") +
                          QStringLiteral("         0") + QStringLiteral("         0") + QStringLiteral("         5"));
  }
  // A block a line and some for the headings and the file (424 here); a
  // line put together from texts of its own takes six (1,916).
  EXPECT_LT(v.mallocs, 2 * kGoods);
}

using ObVedomSql = test::StockSql;

TEST_F(ObVedomSql, TheDatabaseAgreesWithTheFixture) {
  QTemporaryDir dir;
  const QString desc = obVedomWriteStore(dir);
  loadStore(desc);
  runCases(desc, true);
}

}  // namespace
}  // namespace lmw

namespace lmw {
namespace {

// The text with all three switches for account 1, byte for byte, and the grid.
TEST(ObVedom, TextAndGridOfAccountOne) {
  test::ReportEnv env;
  globals().KSMax = 5;
  AssignFileNames();
  QTemporaryDir dir;
  const QString desc = obVedomWriteStore(dir);
  obVedomSetConditions(kCases[0]);
  TObVedom v;
  v.CBoxZC = v.CBoxRC = v.CBoxDopKol = true;
  v.Work();
  EXPECT_EQ(v.PrintFN, QStringLiteral("obved-FormRepObVedom.txt"));
  const QByteArray text = test::readFile(globals().DirTemp + QStringLiteral("/obved-FormRepObVedom.txt"));
  const QString golden = test::fixturePath(QStringLiteral("reports/stock/golden/obved-account1.txt"));
  if (qEnvironmentVariableIsSet("LMW_UPDATE_GOLDEN")) test::writeFile(golden, text);
  EXPECT_EQ(text.toStdString(), test::readFile(golden).toStdString());
  {
    // Each goods line against the reference's row: the number in 4, the
    // name in 30 filled with "_", then opening, receipts, expense (each a
    // quantity in 10, the same in packs of one, purchase and accounting
    // sums in 11), the revaluation's two sums and the closing stock, which
    // the reference's figures give as opening + receipts - expense (+ the
    // revaluation for the sums).
    const QJsonArray want = obVedomReference(desc, kCases[0], false);
    ASSERT_EQ(want.size(), 4);
    const auto q = [](double v) { return QString::number(v).rightJustified(10); };
    const auto m = [](double v) { return QString::number(v, 'f', 2).rightJustified(11); };
    QStringList expected;
    for (qsizetype i = 0; i < want.size(); ++i) {
      const QJsonObject r = want[i].toObject();
      const auto f = [&](const char* k) { return r[QLatin1String(k)].toDouble(); };
      const double ck = f("ok") + f("pk") - f("rk");
      expected << QString::number(i + 1).rightJustified(4) + QLatin1Char(' ') +
                      r["name"].toString().leftJustified(30, QLatin1Char('_'), true) + q(f("ok")) + q(f("ok")) + m(f("ozs")) +
                      m(f("ors")) + q(f("pk")) + q(f("pk")) + m(f("pzs")) + m(f("prs")) + q(f("rk")) + q(f("rk")) +
                      m(f("rzs")) + m(f("rrs")) + m(f("dzs")) + m(f("drs")) + q(ck) + q(ck) +
                      m(f("ozs") + f("pzs") - f("rzs") + f("dzs")) + m(f("ors") + f("prs") - f("rrs") + f("drs"));
    }
    QStringList got;
    static const QRegularExpression row(QStringLiteral("^ {0,3}\\d+ \\S"));
    for (const QString& l : cp::fromCp1251(text).split(QStringLiteral("\r\n")))
      if (row.match(l).hasMatch()) got << l;
    EXPECT_EQ(got.join(QLatin1Char('\n')).toStdString(), expected.join(QLatin1Char('\n')).toStdString());
  }
  // The grid: two caption rows, then the rows in name order; zeros as "- ".
  ASSERT_EQ(v.StGrid.rows, 4 + 2);
  ASSERT_EQ(v.StGrid.cols, 16);
  EXPECT_EQ(v.StGrid.fixedRows, 2);
  EXPECT_EQ(v.StGrid.cell(1, 2), QStringLiteral("Кофе"));
  EXPECT_EQ(v.StGrid.cell(0, 3), QStringLiteral("  3001"));
  EXPECT_EQ(v.StGrid.cell(2, 2).trimmed(), QStringLiteral("-"));
  EXPECT_EQ(v.StGrid.cell(2, 2).size(), 10);
  EXPECT_EQ(v.StGrid.cell(13, 3).trimmed(), QStringLiteral("9"));  // 11 + 5 - 7
  EXPECT_EQ(v.StGrid.cell(12, 3).trimmed(), QStringLiteral("19"));  // whole values lose their decimals
  EXPECT_TRUE(v.StGRep.empty());  // the rows are gone after printing
}

TEST(ObVedom, WithoutSwitchesEachGroupIsItsQuantityAndNoRowsLeaveTheHeadings) {
  test::ReportEnv env;
  QTemporaryDir dir;
  test::writeFile(dir.filePath("empty.json"), QByteArray(R"({"whole": true})"));
  test::runFixture({test::reportFixture("store.py"), globals().DirBase, dir.filePath("empty.json")});
  obVedomSetConditions(kCases[0]);
  TObVedom v;
  v.Work();
  ASSERT_GE(v.MemoPrint.size(), 11);
  EXPECT_EQ(v.MemoPrint[2], QStringLiteral(" Оборотно-сальдовая ведомость с 01.03.24 по 01.04.24."));
  const int head = int(v.MemoPrint.indexOf(QRegularExpression(QStringLiteral("^ {5} +Наименование.*"))));
  ASSERT_GT(head, 0);
  EXPECT_EQ(v.MemoPrint[head], QString(5, ' ') + QStringLiteral("Наименование      ").rightJustified(30) +
                                   QStringLiteral("  Нач.ост.    Приход    Расход  Кон.ост."));
  EXPECT_EQ(v.MemoPrint[head + 1], QString(35, ' ') + QStringLiteral("    кол-во    кол-во    кол-во    кол-во"));
  // No rows: the totals line of zeros only.
  EXPECT_EQ(v.MemoPrint[head + 4], QString());
  EXPECT_EQ(v.MemoPrint[head + 5], QString(35, ' ') + QStringLiteral("         0         0         0         0"));
  EXPECT_EQ(v.StGrid.rows, 2);
  EXPECT_EQ(v.StGrid.fixedRows, 0);
}

}  // namespace
}  // namespace lmw
