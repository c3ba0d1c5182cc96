// The turnover sheet with prices against the fixture's own reading of one
// store (reference.py obved_dc), in file mode and on the embedded engine,
// for each combination of the price switches and a table of account
// choices: a sale at 120 of goods held at 100, a revaluation from (80, 100)
// to (85, 110), goods held at two price pairs, a transfer at a new price,
// reserving lines; then the text, the grid and the window.
#include <gtest/gtest.h>

#include <map>

#include <QCheckBox>
#include <QPushButton>
#include <QTableWidget>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <cmath>

#include "common/CodeSets.h"
#include "db/DataMod.h"
#include "support/SqlFixture.h"
#include "db/upkeep/StoreTransfer.h"
#include "model/journals/OperList.h"
#include "reports/ReportsFixture.h"
#include "reports/stock/StockTestSupport.h"
#include "reports/stock/moves/ObVedomDivCen.h"
#include "reports/stock/ui/moves/FormRepObVedomDivCen.h"
#include "shell/WindowRegistry.h"
#include "reports/stock/ui/StockReportWindows.h"
#include "store/FileTable.h"
#include "store/records/RecordsOper.h"
#include "store/lock/FlatStoreLock.h"
#include <QDir>
#include <QFile>

namespace lmw {
namespace {

using reports::TObVedomDivCen;

// Butter at two price pairs on account 1 (and some on account 2), rice and
// buckwheat; in March 2024 a receipt, the sale at 120 and a plain sale, a
// sale on account 2, transfers from 1 to 2 at the same and at a new price,
// a revaluation, a production act and a reserving invoice; before March a
// receipt, a sale and a revaluation of rice.
const char* const kObVedomDivCenStore = R"({
  "whole": true, "ks": 5,
  "opening": [
    {"model": 4001, "name": "Масло", "ps": 7, "z_c": 80, "p_c": 100, "sek": 1, "kol": {"1": 10, "2": 5}},
    {"model": 4001, "name": "Масло", "ps": 7, "z_c": 90, "p_c": 105, "sek": 1, "kol": {"1": 4}},
    {"model": 4002, "name": "Рис", "ps": 8, "z_c": 5, "p_c": 6, "sek": 1, "kol": {"1": 3}}
  ],
  "receipts": [
    {"n": 1, "f1": 1, "f2": 1, "h": 1, "d": 5, "m": 3, "g": 24, "lines": [
      {"nn": 4001, "name": "Масло", "kol": 6, "cz": 80, "cen": 100}]},
    {"n": 2, "f1": 1, "f2": 1, "h": 1, "d": 15, "m": 2, "g": 24, "lines": [
      {"nn": 4002, "name": "Рис", "kol": 2, "cz": 5, "cen": 6}]}
  ],
  "invoices": [
    {"n": 1, "f1": 1, "f2": 1, "h": 1, "d": 10, "m": 3, "g": 24, "lines": [
      {"nn": 4001, "name": "Масло", "kol": 2, "cz": 80, "cen": 100, "czg": 120}]},
    {"n": 2, "f1": 1, "f2": 1, "h": 1, "d": 11, "m": 3, "g": 24, "lines": [
      {"nn": 4001, "name": "Масло", "kol": 1, "cz": 80, "cen": 100, "czg": 100}]},
    {"n": 3, "f1": 1, "f2": 1, "h": 1, "d": 20, "m": 2, "g": 24, "lines": [
      {"nn": 4002, "name": "Рис", "kol": 1, "cz": 5, "cen": 6, "czg": 7}]},
    {"n": 4, "f1": 0, "f2": 1, "f3": 1, "h": 1, "d": 12, "m": 3, "g": 24, "lines": [
      {"nn": 4003, "name": "Гречка", "kol": 3, "cz": 1, "cen": 2, "czg": 2},
      {"nn": 4003, "name": "Гречка", "kol": -2, "cz": 1, "cen": 2, "czg": 2}]},
    {"n": 5, "f1": 1, "f2": 1, "h": 2, "d": 13, "m": 3, "g": 24, "lines": [
      {"nn": 4001, "name": "Масло", "kol": 1, "cz": 80, "cen": 100, "czg": 110}]}
  ],
  "transfers": [
    {"n": 1, "f1": 1, "f2": 1, "hi": 1, "hp": 2, "d": 7, "m": 3, "g": 24, "lines": [
      {"nn": 4001, "name": "Масло", "kol": 2, "cz": 80, "cen": 100, "czg": 100, "sek": 1, "sek_n": 1}]},
    {"n": 2, "f1": 1, "f2": 1, "hi": 1, "hp": 2, "d": 8, "m": 3, "g": 24, "lines": [
      {"nn": 4002, "name": "Рис", "kol": 1, "cz": 5, "cen": 6, "czg": 7, "sek": 1, "sek_n": 1}]}
  ],
  "works": [
    {"n": 1, "f1": 1, "f2": 1, "hi": 1, "hp": 1, "d": 18, "m": 3, "g": 24,
     "product": {"nn": 4004, "name": "Пирог", "kol": 2, "cz": 30, "cen": 40},
     "lines": [{"nn": 4001, "name": "Масло", "kol": 1, "cz": 80, "cen": 100, "czg": 100}]}
  ],
  "revaluations": [
    {"n": 1, "f1": 1, "f2": 1, "h": 1, "d": 15, "m": 3, "g": 24, "lines": [
      {"nn": 4001, "name": "Масло", "kol": 3, "cz": 80, "cen": 100, "czg": 85, "sum": 110}]},
    {"n": 2, "f1": 1, "f2": 1, "h": 1, "d": 25, "m": 2, "g": 24, "lines": [
      {"nn": 4002, "name": "Рис", "kol": 1, "cz": 5, "cen": 6, "czg": 5, "sum": 8}]}
  ]
})";

const char* const kFields[] = {"zcen", "rcen", "ok", "pk", "rk", "dk", "r_kol", "rr_kol", "ro_kol"};

// The rows as the sheet has them just before it prints.
class ObVedomDivCenProbe : public TObVedomDivCen {
 public:
  QJsonArray rows;
  void Print() override {
    rows = {};
    for (int i = 0; i < int(StGRep.size()); ++i) {
      const TRepObVedDC& r = RowDC(i);
      const double v[] = {r.zcen, r.rcen, r.ok, r.pk, r.rk, r.dk, r.r_kol, r.rr_kol, r.ro_kol};
      QJsonObject o{{"nn", int(r.nn)}, {"name", r.name}};
      for (size_t k = 0; k < std::size(kFields); ++k) o[kFields[k]] = std::round(v[k] * 100) / 100;
      rows.append(o);
    }
    TObVedomDivCen::Print();
  }
};

struct ObVedomDivCenCase {
  const char* name;
  int h;
  std::vector<int> set;
  bool zc, rc, r31;
};

const ObVedomDivCenCase kObVedomDivCenCases[] = {
    {"account 1, no switch", 1, {}, false, false, true},
    {"account 1, purchase prices", 1, {}, true, false, true},
    {"account 1, accounting prices", 1, {}, false, true, true},
    {"account 1, both prices", 1, {}, true, true, true},
    {"all accounts, both prices", -1, {}, true, true, true},
    {"marked accounts 1 and 2, accounting prices", -1, {1, 2}, false, true, true},
    {"marked accounts 1 and 3, both prices", -1, {1, 3}, true, true, true},
    {"account 1, both prices, no purchase right", 1, {}, true, true, false},
};

void obVedomDivCenSetConditions(int h, const std::vector<int>& marked) {
  TParamRec& p = reports::ParamRec();
  p.db = 1, p.mb = 3, p.gb = 24;
  p.de = 1, p.me = 4, p.ge = 24;
  Set100 set{};
  for (int k : marked) includeInSet(set, k);
  reports::SetRepAccount(p, h, set);
}

QJsonArray obVedomDivCenReference(const QString& desc, const ObVedomDivCenCase& c, bool sql) {
  QJsonArray set;
  for (int h : c.set) set.append(h);
  const QJsonObject cond{{"begin", QJsonArray{1, 3, 24}}, {"end", QJsonArray{1, 4, 24}}, {"h", c.h}, {"set", set},
                         {"r31", c.r31}, {"sql", sql}, {"zc", c.zc}, {"rc", c.rc}};
  return QJsonDocument::fromJson(
             test::runFixture({test::reportFixture("reference.py"), "obved_dc", desc,
                               QString::fromUtf8(QJsonDocument(cond).toJson(QJsonDocument::Compact))}))
      .array();
}

QString obVedomDivCenRowText(const QJsonObject& o) {
  QString s = QString::number(o["nn"].toInt()) + ' ' + o["name"].toString();
  for (const char* f : kFields) s += QStringLiteral(" %1=%2").arg(QLatin1String(f)).arg(o[f].toDouble());
  return s;
}

QString rowsText(const QJsonArray& a) {
  QStringList l;
  for (const auto& v : a) l << obVedomDivCenRowText(v.toObject());
  return l.join('\n');
}

QString writeStore(const QTemporaryDir& dir) { return test::writeStockStore(dir, "obved_dc.json", kObVedomDivCenStore); }

void obVedomDivCenRunCases(const QString& desc, bool sql) {
  for (const ObVedomDivCenCase& c : kObVedomDivCenCases) {
    SCOPED_TRACE(c.name);
    if (!c.r31) test::denyPurchasePrices();
    obVedomDivCenSetConditions(c.h, c.set);
    ObVedomDivCenProbe v;
    v.CBoxZC = c.zc;
    v.CBoxRC = c.rc;
    v.Work();
    const QJsonArray want = obVedomDivCenReference(desc, c, sql);
    ASSERT_FALSE(want.isEmpty());
    EXPECT_EQ(rowsText(v.rows).toStdString(), rowsText(want).toStdString());
    test::allowPurchasePrices();
  }
}

TEST(ObVedomDivCen, FileModeAgreesWithTheFixture) {
  test::ReportEnv env;
  globals().KSMax = 5;
  AssignFileNames();
  QTemporaryDir dir;
  obVedomDivCenRunCases(writeStore(dir), false);
}

using ObVedomDivCenSql = test::StockSql;

TEST_F(ObVedomDivCenSql, TheDatabaseAgreesWithTheFixture) {
  QTemporaryDir dir;
  const QString desc = writeStore(dir);
  loadStore(desc);
  obVedomDivCenRunCases(desc, true);
}

// A worked example, by hand: with the accounting-price switch the
// sale at 120 leaves dk = -2 on the 100 row and dk = +2, rk = 2 on the 120
// row, whose closing stays 0; without switches it is plain expense.
TEST(ObVedomDivCen, TheSaleAboveTheAccountingPriceMovesToItsOwnRow) {
  test::ReportEnv env;
  globals().KSMax = 5;
  AssignFileNames();
  QTemporaryDir dir;
  writeStore(dir);
  obVedomDivCenSetConditions(1, {});
  auto rowAt = [](const QJsonArray& rows, double rcen) {
    for (const auto& e : rows) {
      const QJsonObject v = e.toObject();
      if (v["nn"].toInt() == 4001 && v["rcen"].toDouble() == rcen) return v;
    }
    return QJsonObject();
  };
  ObVedomDivCenProbe rc;
  rc.CBoxRC = true;
  rc.Work();
  const QJsonObject at120 = rowAt(rc.rows, 120);
  ASSERT_FALSE(at120.isEmpty()) << rowsText(rc.rows).toStdString();
  EXPECT_EQ(at120["dk"].toDouble(), 2);
  EXPECT_EQ(at120["rk"].toDouble(), 2);
  EXPECT_EQ(at120["ok"].toDouble() + at120["pk"].toDouble() - at120["rk"].toDouble() + at120["dk"].toDouble(), 0);
  // The 100 row: 10 opening, 6 received, 1 sold plainly, 1 used in production,
  // 2 moved to 120, 3 revalued to 110 and 2 transferred to account 2.
  const QJsonObject at100 = rowAt(rc.rows, 100);
  EXPECT_EQ(at100["ok"].toDouble(), 10);
  EXPECT_EQ(at100["rk"].toDouble(), 1 + 1 + 2);
  EXPECT_EQ(at100["dk"].toDouble(), -2 - 3);
  // The revaluation's new price row and the row of the other opening pair.
  EXPECT_EQ(rowAt(rc.rows, 110)["dk"].toDouble(), 3);
  EXPECT_EQ(rowAt(rc.rows, 105)["ok"].toDouble(), 4);

  ObVedomDivCenProbe none;
  none.Work();
  int butter = 0;
  for (const auto& e : none.rows)
    if (const QJsonObject v = e.toObject(); v["nn"].toInt() == 4001) {
      ++butter;
      EXPECT_EQ(v["ok"].toDouble(), 14);
      EXPECT_EQ(v["rk"].toDouble(), 1 + 2 + 1 + 2);
      EXPECT_EQ(v["dk"].toDouble(), 0);  // the revaluation changes nothing
    }
  EXPECT_EQ(butter, 1);
  // The reserving lines make a row of their own, dropped as empty.
  for (const auto& e : none.rows) EXPECT_NE(e.toObject()["nn"].toInt(), 4003);
}

TEST(ObVedomDivCen, ReservingLinesAreCountedApartAndDoNotKeepARow) {
  test::ReportEnv env;
  globals().KSMax = 5;
  AssignFileNames();
  QTemporaryDir dir;
  writeStore(dir);
  obVedomDivCenSetConditions(1, {});
  struct Peek : TObVedomDivCen {
    double r = -1, rr = -1;
    void Clear() override {
      for (int i = 0; i < int(StGRep.size()); ++i)
        if (RowDC(i).nn == 4003) r = RowDC(i).r_kol, rr = RowDC(i).rr_kol;
      TObVedomDivCen::Clear();
    }
  } v;
  v.Work();
  EXPECT_EQ(v.r, 3);
  EXPECT_EQ(v.rr, 2);  // the absolute value of the negative line
}

// A row found ahead for the next line holds for that line's turn alone: a
// line the walk passes over (another supplier's, say) leaves nothing for a
// later line that comes to lie where it lay.
TEST(ObVedomDivCen, ARowFoundAheadForALinePassedOverIsNotTakenByALaterLineThere) {
  test::ReportEnv env;
  globals().KSMax = 5;
  AssignFileNames();
  QTemporaryDir dir;
  writeStore(dir);
  obVedomDivCenSetConditions(1, {});
  struct Feed : ObVedomDivCenProbe {
    void SetPr() override {
      Prihod_2 ls[2];
      const auto line = [](Prihod_2& l, double nn, double kol) {
        l = Prihod_2();
        l.setNn(nn);
        l.setKol(kol);
        l.setCen(7);
      };
      const auto turn = [&](const Prihod_2& l, const Prihod_2* next) {
        ahead_[0] = next;
        ++lineNo_;
        SetData(l, reports::ObRecv, reports::ObLineRecv);
      };
      line(ls[0], 9101, 1);
      line(ls[1], 9102, 1);
      turn(ls[0], nullptr);
      turn(ls[1], nullptr);  // both codes have their rows now
      turn(ls[0], &ls[1]);   // finds the row of 9102 ahead
      ++lineNo_;             // the next line's turn passes it over
      line(ls[1], 9101, 5);
      turn(ls[1], nullptr);
      ahead_[0] = nullptr;
    }
  } f;
  f.Work();
  std::map<int, double> received;
  for (const auto& e : f.rows) received[e.toObject()["nn"].toInt()] += e.toObject()["pk"].toDouble();
  EXPECT_EQ(received[9101], 1 + 1 + 5) << rowsText(f.rows).toStdString();
  EXPECT_EQ(received[9102], 1);
}

// Both switches and additional units: the text's name, headings, a row with
// its prices and values, the totals; the 20-column grid.
TEST(ObVedomDivCen, TextAndGridWithBothPrices) {
  test::ReportEnv env;
  globals().KSMax = 5;
  AssignFileNames();
  QTemporaryDir dir;
  writeStore(dir);
  obVedomDivCenSetConditions(1, {});
  TObVedomDivCen v;
  v.CBoxZC = v.CBoxRC = true;
  v.Work();
  EXPECT_EQ(v.PrintFN, QStringLiteral("obved02-FormRepObVedomDivCen.txt"));
  const QStringList& m = v.MemoPrint;
  ASSERT_GE(m.size(), 12);
  EXPECT_TRUE(m[2].startsWith(QStringLiteral(" Оборотно-сальдовая ведомость  по учетному счету ")));
  EXPECT_TRUE(m[2].endsWith(QStringLiteral("/1/")));
  EXPECT_EQ(m[3], QStringLiteral(" с 01.03.24 по 01.04.24."));
  const int head = int(m.indexOf(QStringLiteral("Наименование      ").rightJustified(30) + QString(22, ' ') +
                                 QStringLiteral("  Нач.ост.   Нач.ост.   Нач.ост.    Приход     Приход     Приход"
                                                "    Расход     Расход     Расход"
                                                "Переоценка Переоценка Переоценка  Кон.ост.   Кон.ост.   Кон.ост.")));
  ASSERT_GT(head, 0) << m.join('\n').toStdString();
  EXPECT_EQ(m[head + 1], QString(30, ' ') + QStringLiteral("   зак.цена  розн.цена") +
                             QStringLiteral("    кол-во  зак.сумма розн.сумма").repeated(5));
  // The butter row at (80, 120): nothing opening or received, 2 moved in and sold.
  const QString sold = (QStringLiteral("Масло") + QString(30, '_')).left(30) + QStringLiteral("      80.00     120.00") +
                       QStringLiteral("         0       0.00       0.00") +
                       QStringLiteral("         0       0.00       0.00") +
                       QStringLiteral("         2     160.00     240.00") +
                       QStringLiteral("         2     160.00     240.00") +
                       QStringLiteral("         0       0.00       0.00");
  EXPECT_TRUE(m.contains(sold)) << m.join('\n').toStdString();
  // Totals: the closing group is opening + receipts - expense + revaluation.
  const QString tot = m[m.size() - 3];
  EXPECT_TRUE(tot.startsWith(QString(52, ' ')));
  const QStringList f = tot.simplified().split(' ');
  ASSERT_EQ(f.size(), 15);
  for (int k = 0; k < 3; ++k)
    EXPECT_NEAR(f[12 + k].toDouble(), f[k].toDouble() + f[3 + k].toDouble() - f[6 + k].toDouble() + f[9 + k].toDouble(),
                0.005);
  EXPECT_EQ(v.StGrid.cols, 20);
  EXPECT_EQ(v.StGrid.fixedCols, 3);
  EXPECT_EQ(v.StGrid.fixedRows, 2);
  EXPECT_EQ(v.StGrid.cell(0, 0), QStringLiteral("Сек."));
  EXPECT_EQ(v.StGrid.cell(19, 1), QStringLiteral("учет.сумма"));
  int r120 = -1;
  for (int r = 2; r < v.StGrid.rows; ++r)
    if (v.StGrid.cell(4, r) == QStringLiteral("     120.00")) r120 = r;
  ASSERT_GT(r120, 0);
  EXPECT_EQ(v.StGrid.cell(1, r120), QStringLiteral("  4001"));
  EXPECT_EQ(v.StGrid.cell(2, r120), QStringLiteral("Масло"));
  EXPECT_EQ(v.StGrid.cell(11, r120).trimmed(), QStringLiteral("2"));
  EXPECT_EQ(v.StGrid.cell(13, r120).trimmed(), QStringLiteral("240"));
  EXPECT_EQ(v.StGrid.cell(17, r120).trimmed(), QStringLiteral("-"));
}

// The menu's class opens the window; its run on "Показать печатный вид"
// shows the text and the grid.
// Rows that lie together share their texts with the row before only where
// they are the same: two codes of one name and one code at two prices each
// show their own code, name and figures.
TEST(ObVedomDivCen, AdjacentRowsOfOneNameKeepTheirOwnCodesAndFigures) {
  test::ReportEnv env;
  globals().KSMax = 5;
  AssignFileNames();
  QTemporaryDir dir;
  test::writeStockStore(dir, "obved_dc_names.json", R"({
    "whole": true, "ks": 5,
    "opening": [
      {"model": 5001, "name": "Сыр", "ps": 7, "z_c": 10, "p_c": 20, "sek": 1, "kol": {"1": 3}},
      {"model": 5001, "name": "Сыр", "ps": 7, "z_c": 10, "p_c": 25, "sek": 1, "kol": {"1": 4}},
      {"model": 5002, "name": "Сыр", "ps": 7, "z_c": 10, "p_c": 20, "sek": 1, "kol": {"1": 5}},
      {"model": 5003, "name": "Сыр копченый", "ps": 7, "z_c": 10, "p_c": 20, "sek": 1, "kol": {"1": 3}}
    ]
  })");
  obVedomDivCenSetConditions(1, {});
  TObVedomDivCen v;
  v.CBoxRC = true;
  v.Work();
  struct Want {
    const char* code;
    const char* name;
    const char* price;
    const char* opening;
  };
  const Want want[] = {{"  5001", "Сыр", "      20.00", "         3"},
                       {"  5001", "Сыр", "      25.00", "         4"},
                       {"  5002", "Сыр", "      20.00", "         5"},
                       {"  5003", "Сыр копченый", "      20.00", "         3"}};
  ASSERT_EQ(v.StGrid.rows, 2 + int(std::size(want)));
  for (int i = 0; i < int(std::size(want)); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(v.StGrid.cell(1, 2 + i), QString::fromUtf8(want[i].code));
    EXPECT_EQ(v.StGrid.cell(2, 2 + i), QString::fromUtf8(want[i].name));
    EXPECT_EQ(v.StGrid.cell(4, 2 + i), QString::fromUtf8(want[i].price));
    EXPECT_EQ(v.StGrid.cell(5, 2 + i), QString::fromUtf8(want[i].opening));
    // The text's rows in the same order, after the header lines.
    const QString line = TObVedomDivCen::NameCell(QString::fromUtf8(want[i].name)) + QString::fromUtf8(want[i].price) +
                         QString::fromUtf8(want[i].opening);
    const int at = int(v.MemoPrint.size()) - 4 - int(std::size(want)) + i;
    ASSERT_GE(at, 0);
    EXPECT_TRUE(v.MemoPrint[at].startsWith(line)) << line.toStdString() << "\n" << v.MemoPrint.join('\n').toStdString();
  }
}

TEST(ObVedomDivCen, TheRegisteredWindowRunsFromItsButton) {
  test::ReportEnv env;
  globals().KSMax = 5;
  AssignFileNames();
  QTemporaryDir dir;
  writeStore(dir);
  shell::WindowRegistry reg;
  reports::registerStockReportWindows(reg);
  std::unique_ptr<QObject> o(reg.create({QStringLiteral("TFormRepObVedomDivCen"), 20, QString(), nullptr, {}}));
  auto* w = qobject_cast<reports::TFormRepObVedomDivCen*>(o.get());
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(w->windowTitle().contains(QStringLiteral("Оборотно-сальдовая ведомость с ценами")));
  obVedomDivCenSetConditions(1, {});
  w->CBoxRC->setChecked(true);
  ASSERT_EQ(w->ButtonWork->text(), QStringLiteral("Показать печатный вид"));
  w->ButtonWork->click();
  EXPECT_TRUE(env.boxes.rec.journal.isEmpty()) << env.boxes.rec.journal.value(0).text.toStdString();
  EXPECT_EQ(w->PrintFN, QStringLiteral("obved02-FormRepObVedomDivCen.txt"));
  EXPECT_TRUE(w->StGridData.cols == 20);
  EXPECT_GT(w->StGrid->rowCount(), 2);
}

}  // namespace
}  // namespace lmw

namespace lmw {
namespace {

// A store file that fails mid-run: the error is shown, the read lock is
// given back and nothing of the run is printed.
TEST(ObVedomDivCen, AStoreErrorMidRunReleasesTheLockAndShowsTheError) {
  test::ReportEnv env;
  globals().KSMax = 5;
  AssignFileNames();
  QTemporaryDir dir;
  writeStore(dir);
  obVedomDivCenSetConditions(1, {});
  globals().FlagNetWork = true;
  test::CountingLock backend;
  setFlatStoreLockBackend(&backend);
  // The invoices are read after receipts and transfers.
  ASSERT_TRUE(QFile::remove(fileTable().nt_a.path));
  ASSERT_TRUE(QDir().mkdir(fileTable().nt_a.path));
  reports::TFormRepObVedomDivCen w;
  w.ButtonWork->click();
  setFlatStoreLockBackend(nullptr);
  ASSERT_EQ(env.boxes.rec.journal.size(), 1);
  EXPECT_GT(backend.taken, 0);
  EXPECT_EQ(backend.held, 0);
  EXPECT_EQ(flatStoreLockDepth(), 0);
  EXPECT_FALSE(QFile::exists(globals().DirTemp + QStringLiteral("/obved02-FormRepObVedomDivCen.txt")));
}

}  // namespace
}  // namespace lmw
