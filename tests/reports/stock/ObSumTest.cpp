// The turnover sheet in sums against the fixture's own reading
// (tests/reports/fixture/obsum.py) in file mode and on the embedded engine,
// its texts, and the settlement card from its grid.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTableWidget>
#include <QTemporaryDir>
#include <array>

#include "base/text/CodePage.h"
#include "base/Globals.h"
#include "common/KlientFixture.h"
#include "db/DataMod.h"
#include "support/SqlFixture.h"
#include "db/upkeep/StoreTransfer.h"
#include "model/journals/OperList.h"
#include "reports/ReportsFixture.h"
#include "reports/stock/TurnoverTestUtil.h"
#include "reports/framework/RepConditions.h"
#include "reports/turnover/ObSum.h"
#include "reports/turnover/ui/FormObVedomSek.h"
#include "reports/turnover/ui/FormRepObSum.h"
#include "service/InitBaz.h"
#include "shell/WindowRegistry.h"
#include "store/FileTable.h"

namespace lmw {
namespace {

using reports::TObSum;

// March 2024, accounts 1 (store), 2 (shop), 3 (cash). Goods bought at 80
// from supplier 1020 and sold at 100 to 1001; a sale before the period (of
// organisation 1), one on the end day, a client (1004) whose sale and
// payment cancel out, a transfer between two accounts and one to itself,
// production acts likewise, a revaluation, payments to the cash account,
// opening debts of all organisations and of organisation 1.
const char* const kStore = R"({
  "whole": true, "ks": 3,
  "clients": {"1001": [101, "Альфа"], "1002": [101, "Бета"], "1003": [102, "Гамма"], "1004": [-1, "Дельта"],
              "1020": [103, "Поставщик"]},
  "names": {"1": "Склад", "2": "Магазин", "3": "Касса", "101": "Покупатели", "102": "Опт", "103": "Поставщики"},
  "opening": [{"model": 5001, "name": "Товар", "ps": 1020, "z_c": 8, "p_c": 10, "sek": 1, "kol": {"1": 10}}],
  "init_debts": {"1000": [{"kod": 1001, "sum": 50}, {"kod": 1003, "sum": 20}], "1": [{"kod": 1001, "sum": 7}]},
  "receipts": [
    {"n": 1, "f1": 1, "f2": 1, "h": 1, "d": 5, "m": 3, "g": 24, "k_p": 1020, "lines": [
      {"nn": 5001, "name": "Товар", "kol": 10, "cz": 80, "cen": 100}]},
    {"n": 2, "f1": 0, "f2": 1, "h": 1, "d": 6, "m": 3, "g": 24, "k_p": 1020, "lines": [
      {"nn": 5001, "name": "Товар", "kol": 99, "cz": 80, "cen": 100}]}
  ],
  "invoices": [
    {"n": 1, "f1": 1, "f2": 1, "h": 1, "d": 10, "m": 3, "g": 24, "kod": 1001, "lines": [
      {"nn": 5001, "name": "Товар", "kol": 1, "cz": 80, "cen": 100, "czg": 100}]},
    {"n": 2, "f1": 1, "f2": 1, "h": 1, "d": 29, "m": 2, "g": 24, "kod": 1002, "org_code": 1, "lines": [
      {"nn": 5001, "name": "Товар", "kol": 2, "cz": 80, "cen": 100, "czg": 90}]},
    {"n": 3, "f1": 1, "f2": 1, "h": 1, "d": 1, "m": 4, "g": 24, "kod": 1003, "lines": [
      {"nn": 5001, "name": "Товар", "kol": 1, "cz": 80, "cen": 100, "czg": 100}]},
    {"n": 4, "f1": 1, "f2": 1, "h": 2, "d": 27, "m": 2, "g": 24, "kod": 1004, "lines": [
      {"nn": 5001, "name": "Товар", "kol": 1, "cz": 5, "cen": 5, "czg": 5}]}
  ],
  "transfers": [
    {"n": 1, "f1": 1, "f2": 1, "hi": 1, "hp": 2, "d": 12, "m": 3, "g": 24, "lines": [
      {"nn": 5001, "name": "Товар", "kol": 1, "cz": 80, "cen": 100, "czg": 100}]},
    {"n": 2, "f1": 1, "f2": 1, "hi": 2, "hp": 2, "d": 13, "m": 3, "g": 24, "lines": [
      {"nn": 5001, "name": "Товар", "kol": 1, "cz": 80, "cen": 100, "czg": 100}]}
  ],
  "works": [
    {"n": 1, "f1": 1, "f2": 1, "hi": 1, "hp": 2, "d": 14, "m": 3, "g": 24,
     "product": {"nn": 5002, "name": "Набор", "kol": 1, "cz": 80, "cen": 100},
     "lines": [{"nn": 5001, "name": "Товар", "kol": 1, "cz": 80, "cen": 100, "czg": 100}]},
    {"n": 2, "f1": 1, "f2": 1, "hi": 1, "hp": 1, "d": 14, "m": 3, "g": 24,
     "product": {"nn": 5002, "name": "Набор", "kol": 1, "cz": 80, "cen": 100},
     "lines": [{"nn": 5001, "name": "Товар", "kol": 1, "cz": 80, "cen": 100, "czg": 100}]}
  ],
  "revaluations": [
    {"n": 1, "f1": 1, "f2": 1, "h": 1, "d": 20, "m": 3, "g": 24, "k_p": 1020, "lines": [
      {"nn": 5001, "name": "Товар", "kol": 10, "cz": 80, "cen": 100, "czg": 85, "sum": 105}]}
  ],
  "payments": [
    {"n": 1, "kodi": 1001, "kodp": 3, "sum": 60, "d": 15, "m": 3, "g": 24},
    {"n": 2, "kodi": 1004, "kodp": 2, "sum": 5, "d": 27, "m": 2, "g": 24},
    {"n": 3, "kodi": 1002, "kodp": 3, "sum": 30, "d": 20, "m": 3, "g": 24, "org": 1}
  ]
})";

struct ObSumCase {
  const char* name;
  int org = 1000;
  bool r31 = true;
  int vid = 0;
  int group = 101;
  std::vector<int> ticked{};
};

const ObSumCase kObSumCases[] = {
    {"all", 1000, true, 0},
    {"without the purchase-price right", 1000, false, 0},
    {"organisation 1", 1, true, 0},
    {"accounts only", 1000, true, 1},
    {"one client group, parents take their clients' postings", 1000, true, 2, 101},
    {"a ticked group hides the accounts", 1000, true, 0, 101, {101}},
};

// The directory the sheet looks names and groups up in.
struct ObSumNames : test::TableKlients {
  ObSumNames() { load(kStore); }
};


void obSumSetPeriod() {
  TParamRec& p = reports::ParamRec();
  p.db = 1, p.mb = 3, p.gb = 24;
  p.de = 1, p.me = 4, p.ge = 24;
}

QString obSumWriteStore(const QTemporaryDir& dir) {
  const QString path = dir.filePath("obsum.json");
  test::writeFile(path, QByteArray(kStore));
  test::runFixture({test::reportFixture("store.py"), globals().DirBase, path});
  ForgetInitSumKS();
  return path;
}

QJsonArray obSumReference(const QString& desc, const ObSumCase& c, bool sql) {
  QJsonArray ticked;
  for (int g : c.ticked) ticked.append(g);
  const QJsonObject cond{{"begin", QJsonArray{1, 3, 24}}, {"end", QJsonArray{1, 4, 24}}, {"org", c.org},
                         {"r31", c.r31}, {"sql", sql}, {"vid", c.vid}, {"group", c.group}, {"ticked", ticked}};
  return QJsonDocument::fromJson(test::runFixture({test::reportFixture("obsum.py"), desc,
                                                   QString::fromUtf8(QJsonDocument(cond).toJson(QJsonDocument::Compact))}))
      .array();
}

// The grid's rows as [code, opening, in, out].
QJsonArray obSumGridRows(const reports::RepGrid& g) {
  QJsonArray out;
  auto num = [](const QString& s) { return s.trimmed() == QStringLiteral("-") ? 0.0 : s.trimmed().toDouble(); };
  for (int r = 1; r < g.rows; ++r)
    out.append(QJsonArray{g.cell(1, r).toInt(), num(g.cell(3, r)), num(g.cell(4, r)), num(g.cell(5, r))});
  return out;
}

std::string obSumCompact(const QJsonArray& a) { return test::compactJson(a); }

// A file-mode data folder holding the store, with the directory's names.
struct FileStore {
  test::ReportEnv env;
  ObSumNames names;
  QTemporaryDir dir;
  QString desc;
  FileStore() {
    globals().KSMax = 3;
    globals().RepSQLMode = false;
    AssignFileNames();
    desc = obSumWriteStore(dir);
  }
};

void obSumRunCases(const QString& desc, bool sql) {
  for (const ObSumCase& c : kObSumCases) {
    SCOPED_TRACE(c.name);
    if (!c.r31) test::denyPurchasePrices();
    obSumSetPeriod();
    TObSum s;
    s.SelOrg = c.org;
    s.ComBoxVid = c.vid;
    s.SelCode = c.group;
    for (int g : c.ticked) s.SetGrK += QString::number(g) + QLatin1Char(';');
    s.Work();
    const QJsonArray want = obSumReference(desc, c, sql);
    ASSERT_FALSE(want.isEmpty());
    EXPECT_EQ(obSumCompact(obSumGridRows(s.StGrid)), obSumCompact(want));
    EXPECT_EQ(s.StGrid.cols, sql ? 9 : 7);
    globals().FlagVideoS = false;
    operList().Clear();
  }
}

TEST(ObSum, FileModeAgreesWithTheFixture) {
  FileStore f;
  obSumRunCases(f.desc, false);
}

class ObSumSql : public test::SqlFixture {
 protected:
  std::unique_ptr<test::ReportEnv> env;
  std::unique_ptr<ObSumNames> names;
  QTemporaryDir dir;
  QString desc;
  void SetUp() override {
    env = std::make_unique<test::ReportEnv>();
    globals().KSMax = 3;
    AssignFileNames();
    test::SqlFixture::SetUp();
    desc = obSumWriteStore(dir);
    ASSERT_TRUE(test::moveStoreToDatabase(true));
    // The store's transfer leaves the documents' totals at 0; the editors
    // keep them when they save a document, so they are set here as saving
    // would set them.
    test::setDocumentTotals(kStore);
    globals().RepSQLMode = true;
    names = std::make_unique<ObSumNames>();
  }
  void TearDown() override {
    names.reset();
    DataMod().DisConnectDB();
    env.reset();
  }
};

// The database knows no production acts: they are not read.
TEST_F(ObSumSql, TheDatabaseAgreesWithTheFixture) { obSumRunCases(desc, true); }

// Bought at 80, sold at 100: the account gives 80, the buyer takes 100;
// without the purchase-price right only the 100 is posted. A payment from
// the buyer to the cash account lowers one and raises the other.
TEST(ObSum, ASaleMovesThePurchaseValueOutAndTheSaleValueIn) {
  FileStore f;
  auto cellsOf = [](const TObSum& s, int code) {
    for (int r = 1; r < s.StGrid.rows; ++r)
      if (s.StGrid.cell(1, r).toInt() == code)
        return QStringList{s.StGrid.cell(3, r).trimmed(), s.StGrid.cell(4, r).trimmed(), s.StGrid.cell(5, r).trimmed()};
    return QStringList();
  };
  for (bool right : {true, false}) {
    SCOPED_TRACE(right);
    if (!right) test::denyPurchasePrices();
    obSumSetPeriod();
    TObSum s;
    s.Work();
    // 1001: opening 50, in 100 (the sale), out 60 (the payment).
    EXPECT_EQ(cellsOf(s, 1001), (QStringList{"50.00", "100.00", "60.00"}));
    // Cash: in 60 from 1001 (and 30 from 1002).
    EXPECT_EQ(cellsOf(s, 3), (QStringList{"-", "90.00", "-"}));
    // Store 1: out 80 sold, 80 moved, 80 into the production act.
    EXPECT_EQ(cellsOf(s, 1)[2], right ? QStringLiteral("240.00") : QStringLiteral("-"));
    EXPECT_TRUE(cellsOf(s, 1004).isEmpty());  // its sale and payment cancel out
    globals().FlagVideoS = false;
    operList().Clear();
  }
}

TEST(ObSum, TextsOfTheFullViewAndOfTheGroupTotals) {
  FileStore f;
  for (int vid : {0, 3}) {
    SCOPED_TRACE(vid);
    obSumSetPeriod();
    TObSum s;
    s.ComBoxVid = vid;
    s.Work();
    EXPECT_EQ(s.PrintFN, QStringLiteral("obsum-FormRepObSum.txt"));
    const QByteArray text = test::readFile(globals().DirTemp + QStringLiteral("/obsum-FormRepObSum.txt"));
    const QString golden =
        test::fixturePath(QStringLiteral("reports/stock/golden/obsum-%1.txt").arg(vid == 0 ? "full" : "groups"));
    if (qEnvironmentVariableIsSet("LMW_UPDATE_GOLDEN")) test::writeFile(golden, text);
    EXPECT_EQ(text.toStdString(), test::readFile(golden).toStdString());
    if (vid != 0) {
      // The group totals from the reference's rows: one line per group in
      // the order its rows come (the accounts, then each client group), its
      // name in 48 and its opening, debit, credit and closing in 12; then a
      // frame and an empty line.
      const QJsonObject store = QJsonDocument::fromJson(QByteArray(kStore)).object();
      const QJsonObject clients = store["clients"].toObject(), names = store["names"].toObject();
      const auto m = [](double v) { return QString::number(v, 'f', 2).rightJustified(12); };
      QStringList expected;
      std::array<double, 3> sums{};
      int group = -2;
      const auto line = [&]() {
        expected << names[QString::number(group)].toString().leftJustified(48, QLatin1Char(' '), true) + m(sums[0]) + m(sums[1]) +
                        m(sums[2]) + m(sums[0] + sums[1] - sums[2]);
        sums = {};
      };
      for (const QJsonValue& v : obSumReference(f.desc, kObSumCases[0], false)) {
        const QJsonArray w = v.toArray();
        const int g = w[0].toInt() <= 100 ? -1 : clients[QString::number(w[0].toInt())].toArray()[0].toInt();
        if (group != -2 && g != group) line();
        group = g;
        for (size_t i = 0; i < 3; ++i) sums[i] += w[qsizetype(i) + 1].toDouble();
      }
      line();
      ASSERT_EQ(expected.size(), 4);
      const QStringList lines = cp::fromCp1251(text).split(QStringLiteral("\r\n"));
      ASSERT_EQ(lines.value(5).size(), 97);
      expected << lines.value(5) << QString();
      EXPECT_EQ(lines.mid(8, expected.size()).join(QLatin1Char('\n')).toStdString(),
                expected.join(QLatin1Char('\n')).toStdString());
      continue;
    }
    // The full view's body from the reference's rows: the code in 7, a
    // blank, the name in 40, opening, debit, credit and closing in 12 each;
    // after each group (the accounts, then each client group, in the order
    // its rows come) a frame, " Итого :  ", the group's name in 38 and its
    // sums, a frame.
    const QJsonObject store = QJsonDocument::fromJson(QByteArray(kStore)).object();
    const QJsonObject clients = store["clients"].toObject(), names = store["names"].toObject();
    const auto m = [](double v) { return QString::number(v, 'f', 2).rightJustified(12); };
    const QString frame = cp::fromCp1251(text).split(QStringLiteral("\r\n")).value(5);
    ASSERT_EQ(frame.size(), 97);
    QStringList expected;
    std::array<double, 3> sums{};
    int group = -2;
    const auto subtotal = [&]() {
      expected << frame << QStringLiteral(" Итого :  ") + names[QString::number(group)].toString().leftJustified(38) + m(sums[0]) +
                               m(sums[1]) + m(sums[2]) + m(sums[0] + sums[1] - sums[2])
               << frame;
      sums = {};
    };
    for (const QJsonValue& v : obSumReference(f.desc, kObSumCases[0], false)) {
      const QJsonArray w = v.toArray();
      const QString code = QString::number(w[0].toInt());
      const int g = w[0].toInt() <= 100 ? -1 : clients[code].toArray()[0].toInt();
      if (group != -2 && g != group) subtotal();
      group = g;
      const QString name = w[0].toInt() <= 100 ? names[code].toString() : clients[code].toArray()[1].toString();
      expected << code.rightJustified(7) + QLatin1Char(' ') + name.leftJustified(40) + m(w[1].toDouble()) + m(w[2].toDouble()) +
                      m(w[3].toDouble()) + m(w[1].toDouble() + w[2].toDouble() - w[3].toDouble());
      for (size_t i = 0; i < 3; ++i) sums[i] += w[qsizetype(i) + 1].toDouble();
    }
    subtotal();
    const QStringList lines = cp::fromCp1251(text).split(QStringLiteral("\r\n"));
    EXPECT_EQ(lines.mid(8, expected.size()).join(QLatin1Char('\n')).toStdString(), expected.join(QLatin1Char('\n')).toStdString());
  }
}

TEST(ObSum, AnEmptySheetPrintsOneSubtotalOfZeros) {
  test::ReportEnv env;
  globals().RepSQLMode = false;
  QTemporaryDir dir;
  test::writeFile(dir.filePath("empty.json"), QByteArray(R"({"whole": true, "payments": []})"));
  test::runFixture({test::reportFixture("store.py"), globals().DirBase, dir.filePath("empty.json")});
  AssignFileNames();
  ForgetInitSumKS();
  obSumSetPeriod();
  TObSum s;
  s.Work();
  const QStringList sub = s.MemoPrint.filter(QStringLiteral(" Итого :  "));
  ASSERT_EQ(sub.size(), 1);
  EXPECT_TRUE(sub[0].endsWith(QStringLiteral("        0.00        0.00        0.00        0.00")));
  EXPECT_EQ(s.StGrid.rows, 1);
}

// From its menu row; "Карточка клиента" opens the settlement card for a code
// above 100 and nothing for a text.
TEST(ObSum, TheCardOpensForACodeAboveOneHundred) {
  FileStore f;
  shell::WindowRegistry& reg = shell::windowRegistry();
  reports::registerTurnoverWindows(reg);
  int opened = 0, kDuring = 0;
  reg.add(QStringLiteral("TFormMoveKl"), 21, [&](QObject*, const QVariantList&) -> QObject* {
    ++opened;
    kDuring = reports::ParamRec().k;
    return new QObject(qApp);
  });
  shell::WindowRequest req;
  req.className = QStringLiteral("TFormRepObSum");
  auto* w = qobject_cast<reports::TFormRepObSum*>(reg.create(req));
  ASSERT_TRUE(w);
  w->setAttribute(Qt::WA_DeleteOnClose, false);
  w->show();
  obSumSetPeriod();
  reports::ParamRec().k = 101;
  w->Work();
  ASSERT_GT(w->StGrid->rowCount(), 2);
  int row = -1;
  for (int r = 1; r < w->StGrid->rowCount(); ++r)
    if (w->StGrid->item(r, 1)->text() == QStringLiteral("1001")) row = r;
  ASSERT_GT(row, 0);
  w->StGrid->setCurrentCell(row, 1);
  w->MenuMoveKlClick();
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(kDuring, 1001);
  EXPECT_EQ(reports::ParamRec().k, 101);  // the remembered code comes back
  w->StGrid->item(row, 1)->setText(QStringLiteral("текст"));
  w->MenuMoveKlClick();
  EXPECT_EQ(opened, 1);
  delete w;
}

}  // namespace
}  // namespace lmw
