// The statements on the sheet with prices against the fixture's reading of
// one store (reference.py obved_dc with its statement keys): by sections,
// for a chosen supplier, the stock by supplier and the turnover with one
// client, in file mode, on the embedded engine and with the database's
// opening balances under the data folder's documents; then the stock
// statement, the showcase report, the printed views and the windows.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTemporaryDir>
#include <array>
#include <cmath>
#include <stdexcept>

#include "common/CodeSets.h"
#include "reports/ReportsFixture.h"
#include "reports/stock/StockTestSupport.h"
#include "reports/turnover/ObVedomDC.h"
#include "reports/turnover/ObVedomSek.h"
#include "reports/turnover/ui/FormObVedomDC.h"
#include "reports/turnover/ui/FormObVedomSek.h"
#include "shell/menu/MainMenuTable.h"
#include "shell/WindowRegistry.h"
#include "store/FileTable.h"
#include "store/lock/FlatStoreLock.h"
#include <QDir>
#include <QFile>

namespace lmw {
namespace {

using namespace reports;

// Butter (supplier 7) in sections 1 and 2 on accounts 1 and 2, rice
// (supplier 8), sugar received at 2.6 and sold whole, a pie made in a
// production act. In March 2024: receipts from suppliers 7 and 8 (one not
// posted), sales to clients 1001 and 1002 (one at 120 over the price 100,
// one on the end day, one on account 2), a showcase invoice passing 3 and
// taking off 1 and one before March passing 2, a transfer of butter from
// section 1 to 2, a transfer of rice to account 2, a revaluation of butter
// to (85, 110).
const char* const kTurnoverDCStore = R"({
  "whole": true, "ks": 5,
  "opening": [
    {"model": 5001, "name": "Масло", "ps": 7, "z_c": 80, "p_c": 100, "sek": 1, "dt_pr": 440201, "kol": {"1": 10, "2": 4}},
    {"model": 5001, "name": "Масло", "ps": 7, "z_c": 80, "p_c": 100, "sek": 2, "dt_pr": 440215, "kol": {"1": 3}},
    {"model": 5002, "name": "Рис", "ps": 8, "z_c": 5, "p_c": 6, "sek": 1, "dt_pr": 440110, "kol": {"1": 6}}
  ],
  "receipts": [
    {"n": 1, "f1": 1, "f2": 1, "h": 1, "k_p": 7, "d": 5, "m": 3, "g": 24, "lines": [
      {"nn": 5001, "name": "Масло", "kol": 6, "cz": 80, "cen": 100, "sek": 1, "pst": 7, "dt_pr": 440305},
      {"nn": 5003, "name": "Сахар", "kol": 2.6, "cz": 10, "cen": 12, "sek": 2, "pst": 7, "dt_pr": 440305, "kmp": 2}]},
    {"n": 2, "f1": 1, "f2": 1, "h": 1, "k_p": 8, "d": 15, "m": 2, "g": 24, "lines": [
      {"nn": 5002, "name": "Рис", "kol": 2, "cz": 5, "cen": 6, "sek": 1, "pst": 8, "dt_pr": 440215}]},
    {"n": 3, "f1": 1, "f2": 0, "h": 1, "k_p": 7, "d": 6, "m": 3, "g": 24, "lines": [
      {"nn": 5001, "name": "Масло", "kol": 100, "cz": 80, "cen": 100, "sek": 1, "pst": 7, "dt_pr": 440306}]},
    {"n": 4, "f1": 1, "f2": 1, "h": 2, "k_p": 7, "d": 7, "m": 3, "g": 24, "lines": [
      {"nn": 5001, "name": "Масло", "kol": 5, "cz": 80, "cen": 100, "sek": 1, "pst": 7, "dt_pr": 440307}]}
  ],
  "invoices": [
    {"n": 1, "f1": 1, "f2": 1, "h": 1, "kod": 1001, "d": 10, "m": 3, "g": 24, "lines": [
      {"nn": 5001, "name": "Масло", "kol": 2, "cz": 80, "cen": 100, "czg": 120, "sek": 1, "pst": 7, "dt_pr": 440201},
      {"nn": 5003, "name": "Сахар", "kol": 2.6, "cz": 10, "cen": 12, "czg": 12, "sek": 2, "pst": 7, "dt_pr": 440305}]},
    {"n": 2, "f1": 1, "f2": 1, "h": 1, "kod": 1002, "d": 11, "m": 3, "g": 24, "lines": [
      {"nn": 5001, "name": "Масло", "kol": 1, "cz": 80, "cen": 100, "czg": 100, "sek": 2, "pst": 7, "dt_pr": 440215}]},
    {"n": 3, "f1": 0, "f2": 1, "f3": 1, "h": 1, "kod": 1001, "d": 12, "m": 3, "g": 24, "lines": [
      {"nn": 5002, "name": "Рис", "kol": 3, "cz": 5, "cen": 6, "czg": 6, "sek": 1, "pst": 8, "dt_pr": 440110},
      {"nn": 5002, "name": "Рис", "kol": -1, "cz": 5, "cen": 6, "czg": 6, "sek": 1, "pst": 8, "dt_pr": 440110}]},
    {"n": 4, "f1": 0, "f2": 1, "f3": 1, "h": 1, "kod": 1001, "d": 20, "m": 2, "g": 24, "lines": [
      {"nn": 5002, "name": "Рис", "kol": 2, "cz": 5, "cen": 6, "czg": 6, "sek": 1, "pst": 8, "dt_pr": 440110}]},
    {"n": 5, "f1": 1, "f2": 1, "h": 1, "kod": 1001, "d": 1, "m": 4, "g": 24, "lines": [
      {"nn": 5001, "name": "Масло", "kol": 1, "cz": 80, "cen": 100, "czg": 100, "sek": 1, "pst": 7, "dt_pr": 440201}]},
    {"n": 6, "f1": 1, "f2": 1, "h": 2, "kod": 1001, "d": 13, "m": 3, "g": 24, "lines": [
      {"nn": 5001, "name": "Масло", "kol": 1, "cz": 80, "cen": 100, "czg": 110, "sek": 1, "pst": 7, "dt_pr": 440201}]}
  ],
  "transfers": [
    {"n": 1, "f1": 1, "f2": 1, "hi": 1, "hp": 1, "d": 14, "m": 3, "g": 24, "lines": [
      {"nn": 5001, "name": "Масло", "kol": 2, "cz": 80, "cen": 100, "czg": 100, "sek": 1, "sek_n": 2, "pst": 7, "dt_pr": 440201}]},
    {"n": 2, "f1": 1, "f2": 1, "hi": 1, "hp": 2, "d": 15, "m": 3, "g": 24, "lines": [
      {"nn": 5002, "name": "Рис", "kol": 1, "cz": 5, "cen": 6, "czg": 6, "sek": 1, "sek_n": 1, "pst": 8, "dt_pr": 440110}]}
  ],
  "works": [
    {"n": 1, "f1": 1, "f2": 1, "hi": 1, "hp": 1, "d": 18, "m": 3, "g": 24,
     "product": {"nn": 5004, "name": "Пирог", "kol": 2, "cz": 30, "cen": 40, "sek": 1, "pst": 7, "dt_pr": 440318},
     "lines": [{"nn": 5001, "name": "Масло", "kol": 1, "cz": 80, "cen": 100, "czg": 100, "sek": 1, "pst": 7, "dt_pr": 440201}]}
  ],
  "revaluations": [
    {"n": 1, "f1": 1, "f2": 1, "h": 1, "d": 16, "m": 3, "g": 24, "lines": [
      {"nn": 5001, "name": "Масло", "kol": 3, "cz": 80, "cen": 100, "czg": 85, "sum": 110, "sek": 1, "pst": 7, "dt_pr": 440201}]}
  ]
})";

const char* const kTurnoverDCFields[] = {"zcen", "rcen", "ok", "pk", "rk", "dk", "r_kol", "rr_kol", "ro_kol"};

QJsonObject rowJson(const TRepObVedDC& r, bool dt) {
  const double v[] = {r.zcen, r.rcen, r.ok, r.pk, r.rk, r.dk, r.r_kol, r.rr_kol, r.ro_kol};
  QJsonObject o{{"nn", int(r.nn)}, {"name", r.name}, {"sek", int(r.sek)}};
  for (size_t k = 0; k < std::size(kTurnoverDCFields); ++k) o[kTurnoverDCFields[k]] = std::round(v[k] * 100) / 100;
  if (dt) o["dt"] = static_cast<const TRepObVedDCD&>(r).dt;
  return o;
}

// The rows of a statement just before it prints.
template <class T>
class TurnoverDCProbe : public T {
 public:
  QJsonArray rows;
  bool withDt = false;
  void Print() override {
    rows = {};
    for (int i = 0; i < int(this->StGRep.size()); ++i) rows.append(rowJson(this->RowDC(i), withDt));
    T::Print();
  }
};

enum class Kind { Sek, SelPst, OstPst, Kl };

struct TurnoverDCCase {
  const char* name;
  Kind kind;
  int h;
  std::vector<int> set;
  bool zc, rc, r31;
  int who = -1;          // the supplier or client
  bool divDate = false;  // receipt-date split of the stock by supplier
};

const TurnoverDCCase kTurnoverDCCases[] = {
    {"sections, account 1, no switch", Kind::Sek, 1, {}, false, false, true},
    {"sections, account 1, purchase prices", Kind::Sek, 1, {}, true, false, true},
    {"sections, account 1, accounting prices", Kind::Sek, 1, {}, false, true, true},
    {"sections, account 1, both prices", Kind::Sek, 1, {}, true, true, true},
    {"sections, marked 1 and 2, both prices", Kind::Sek, -1, {1, 2}, true, true, true},
    {"sections, all accounts, accounting prices", Kind::Sek, -1, {}, false, true, true},
    {"sections, no purchase right", Kind::Sek, 1, {}, true, true, false},
    {"supplier 7, account 1, both prices", Kind::SelPst, 1, {}, true, true, true, 7},
    {"supplier 8, marked 1 and 2, accounting prices", Kind::SelPst, -1, {1, 2}, false, true, true, 8},
    {"no supplier, account 1, purchase prices", Kind::SelPst, 1, {}, true, false, true, -1},
    {"stock of supplier 7, account 1", Kind::OstPst, 1, {}, false, false, true, 7},
    {"stock of supplier 7 by receipt date", Kind::OstPst, 1, {}, false, false, true, 7, true},
    {"stock of supplier 7, marked 1 and 2, by receipt date", Kind::OstPst, -1, {1, 2}, false, false, true, 7, true},
    {"stock of supplier 8, no purchase right", Kind::OstPst, 1, {}, false, false, false, 8},
    {"client 1001, account 1, purchase prices", Kind::Kl, 1, {}, true, false, true, 1001},
    {"client 1001, all accounts, accounting prices", Kind::Kl, -1, {}, false, true, true, 1001},
    {"supplier 7 as client, account 1, both prices", Kind::Kl, 1, {}, true, true, true, 7},
};

void turnoverDCSetConditions(int h, const std::vector<int>& marked, int k = -1) {
  TParamRec& p = ParamRec();
  p.db = 1, p.mb = 3, p.gb = 24;
  p.de = 1, p.me = 4, p.ge = 24;
  Set100 set{};
  for (int a : marked) includeInSet(set, a);
  SetRepAccount(p, h, set);
  p.k = k;
}

QJsonArray reference(const QString& desc, const TurnoverDCCase& c, bool sql) {
  QJsonArray set;
  for (int h : c.set) set.append(h);
  QJsonObject cond{{"begin", QJsonArray{1, 3, 24}}, {"end", QJsonArray{1, 4, 24}}, {"h", c.h}, {"set", set},
                   {"r31", c.r31}, {"sql", sql}, {"zc", c.zc}, {"rc", c.rc}};
  switch (c.kind) {
    case Kind::Sek: cond["by_sek"] = true; break;
    case Kind::SelPst: cond["pst"] = c.who; break;
    case Kind::OstPst:
      cond["ost_pst"] = true;
      cond["pst"] = c.who;
      cond["div_date"] = c.divDate;
      break;
    case Kind::Kl: cond["kl"] = c.who; break;
  }
  return QJsonDocument::fromJson(
             test::runFixture({test::reportFixture("reference.py"), "obved_dc", desc,
                               QString::fromUtf8(QJsonDocument(cond).toJson(QJsonDocument::Compact))}))
      .array();
}

QString turnoverDCRowsText(const QJsonArray& a, bool dt) {
  QStringList l;
  for (const auto& e : a) {
    const QJsonObject o = e.toObject();
    QString s = QString::number(o["nn"].toInt()) + ' ' + o["name"].toString() + " sek=" +
                QString::number(o["sek"].toInt());
    if (dt) s += " dt=" + QString::number(o["dt"].toInt());
    for (const char* f : kTurnoverDCFields) s += QStringLiteral(" %1=%2").arg(QLatin1String(f)).arg(o[f].toDouble());
    l << s;
  }
  return l.join('\n');
}

template <class T>
QJsonArray runOne(const TurnoverDCCase& c, bool dt) {
  TurnoverDCProbe<T> v;
  v.withDt = dt;
  v.CBoxZC = c.zc;
  v.CBoxRC = c.rc;
  v.Work();
  return v.rows;
}

QJsonArray turnoverDCRun(const TurnoverDCCase& c) {
  globals().DivDate = c.divDate;
  turnoverDCSetConditions(c.h, c.set, c.who);
  switch (c.kind) {
    case Kind::Sek: return runOne<TObVedomDivCenDivSek>(c, false);
    case Kind::SelPst: return runOne<TObVedomDivCenSelPst>(c, false);
    case Kind::OstPst: return runOne<TRepOstPst>(c, true);
    case Kind::Kl: return runOne<TObVedomKl>(c, false);
  }
  return {};
}

// Each case against the fixture; sql tells which documents the reference
// reads (the database has no production acts).
void turnoverDCRunCases(const QString& desc, bool sql) {
  for (const TurnoverDCCase& c : kTurnoverDCCases) {
    SCOPED_TRACE(c.name);
    if (!c.r31) test::denyPurchasePrices();
    const QJsonArray got = turnoverDCRun(c);
    const QJsonArray want = reference(desc, c, sql);
    ASSERT_FALSE(want.isEmpty());
    const bool dt = c.kind == Kind::OstPst && c.divDate;
    EXPECT_EQ(turnoverDCRowsText(got, dt).toStdString(), turnoverDCRowsText(want, dt).toStdString());
    test::allowPurchasePrices();
  }
  globals().DivDate = false;
  ParamRec().k = -1;
}

QString turnoverDCWriteStore(const QTemporaryDir& dir) { return test::writeStockStore(dir, "obved_dcx.json", kTurnoverDCStore); }

struct Env {
  test::ReportEnv env;
  QTemporaryDir dir;
  QString desc;
  explicit Env(const char* json = kTurnoverDCStore) {
    globals().KSMax = 5;
    AssignFileNames();
    desc = test::writeStockStore(dir, "store.json", json);
  }
  ~Env() {
    globals().DivDate = false;
    globals().FlagUseFastOpt = false;
    ParamRec().k = -1;
  }
};

TEST(TurnoverDC, FileModeAgreesWithTheFixture) {
  Env e;
  turnoverDCRunCases(e.desc, false);
}

using TurnoverDCSql = test::StockSql;

TEST_F(TurnoverDCSql, TheDatabaseAgreesWithTheFixture) {
  QTemporaryDir dir;
  const QString desc = turnoverDCWriteStore(dir);
  loadStore(desc);
  turnoverDCRunCases(desc, true);
  // SQL storage with the report's plain mode: the documents of the data
  // folder, production included, over the database's opening balances.
  globals().RepSQLMode = false;
  turnoverDCRunCases(desc, false);
}

// ---- worked examples, by hand ----

QString lineWith(const QStringList& lines, const QString& start) {
  for (const QString& l : lines)
    if (l.startsWith(start)) return l;
  return {};
}

const TurnoverDCCase& caseNamed(const char* name) {
  for (const TurnoverDCCase& c : kTurnoverDCCases)
    if (QLatin1String(c.name) == QLatin1String(name)) return c;
  throw std::logic_error(name);
}

// The lines of a printed text that hold a goods row (the name's "_" fill at
// the given column) and the totals line, the first line after the rows that
// holds figures.
struct PrintedRows {
  QStringList rows;
  QString total;
};
PrintedRows printedRows(const QStringList& memo, qsizetype nameAt) {
  PrintedRows p;
  static const QRegularExpression figure(QStringLiteral("\\d"));
  for (const QString& l : memo) {
    if (l.size() > nameAt + 1 && l[nameAt].isLetter() && l.contains(QStringLiteral("__"))) p.rows << l;
    else if (!p.rows.isEmpty() && p.total.isEmpty() && l.contains(figure)) p.total = l;
  }
  return p;
}

double round2(double v) { return std::round(v * 100) / 100 + 0.0; }

TEST(TurnoverDC, SectionsSplitStockAndTheSectionMoveShowsAsRevaluation) {
  Env e;
  turnoverDCSetConditions(1, {});
  TurnoverDCProbe<TObVedomDivCenDivSek> v;
  v.CBoxZC = false;
  v.Work();
  // Butter: section 1 takes its own 10, section 2 its own 3 (not 13 each);
  // the transfer moves 2 from section 1 to section 2.
  int seen = 0;
  for (const auto& x : v.rows) {
    const QJsonObject o = x.toObject();
    if (o["nn"].toInt() != 5001 || o["rcen"].toDouble() != 100) continue;
    ++seen;
    if (o["sek"].toInt() == 1) {
      EXPECT_EQ(o["ok"].toDouble(), 10);
      EXPECT_EQ(o["dk"].toDouble(), -2);
    } else {
      EXPECT_EQ(o["ok"].toDouble(), 3);
      EXPECT_EQ(o["dk"].toDouble(), 2);
    }
  }
  EXPECT_EQ(seen, 2);
  EXPECT_EQ(v.PrintFN, QStringLiteral("obved07-FormRepObVedomDivCenDivSek.txt"));
  // Rows ordered by section, then name.
  int lastSek = 0;
  for (const auto& x : v.rows) {
    EXPECT_GE(x.toObject()["sek"].toInt(), lastSek);
    lastSek = x.toObject()["sek"].toInt();
  }
  // The grid: 20 columns, 3 fixed, the move quantity in width 11.
  EXPECT_EQ(v.StGrid.cols, 20);
  EXPECT_EQ(v.StGrid.fixedCols, 3);
  EXPECT_EQ(v.StGrid.cell(14, 0), QStringLiteral("Переоценка"));
  int r2 = -1;
  for (int r = 2; r < v.StGrid.rows; ++r)
    if (v.StGrid.cell(0, r) == QStringLiteral("  2") && v.StGrid.cell(1, r) == QStringLiteral("  5001")) r2 = r;
  ASSERT_GT(r2, 0);
  EXPECT_EQ(v.StGrid.cell(14, r2), QStringLiteral("          2"));
}

// The grid a statement makes beside its text, against the grid made alone
// from the same rows just before the text.
template <class T>
class TurnoverDCGridAlone : public T {
 public:
  RepGrid alone;
  void Print() override {
    T::VideoGrid();
    alone = this->StGrid;
    this->StGrid.clear();
    T::Print();
  }
};

template <class T>
void expectGridBesideAsAlone(const char* what, void (*set)(T&)) {
  SCOPED_TRACE(what);
  TurnoverDCGridAlone<T> v;
  set(v);
  v.Work();
  ASSERT_GT(v.alone.rows, 3);
  EXPECT_EQ(v.StGrid.rows, v.alone.rows);
  EXPECT_EQ(v.StGrid.cols, v.alone.cols);
  EXPECT_EQ(v.StGrid.fixedRows, v.alone.fixedRows);
  EXPECT_EQ(v.StGrid.fixedCols, v.alone.fixedCols);
  EXPECT_EQ(v.StGrid.widthsPx, v.alone.widthsPx);
  EXPECT_EQ(v.StGrid.texts.join(QLatin1Char('|')).toStdString(), v.alone.texts.join(QLatin1Char('|')).toStdString());
}

TEST(TurnoverDC, TheGridBesideTheTextIsTheGridAloneAndComesOnlyWithTheText) {
  Env e;
  turnoverDCSetConditions(1, {});
  expectGridBesideAsAlone<TObVedomDivCenDivSek>("one section, both prices", [](TObVedomDivCenDivSek& v) {
    v.CBoxZC = v.CBoxRC = true;
    v.EdSek = QStringLiteral("2");
  });
  expectGridBesideAsAlone<TObVedomDivCenDivSek>("every section, codes, full names", [](TObVedomDivCenDivSek& v) {
    v.CBoxRC = v.CBoxPrintCode = v.CBoxFullName = true;
  });
  expectGridBesideAsAlone<TObVedomDivCen>("by prices", [](TObVedomDivCen& v) { v.CBoxZC = v.CBoxRC = true; });
  expectGridBesideAsAlone<TObVedomDivCenSelPst>("a supplier at the rate 1", [](TObVedomDivCenSelPst& v) { v.CBoxRC = true; });
  turnoverDCSetConditions(1, {}, 1001);
  expectGridBesideAsAlone<TObVedomKl>("a client's statement", [](TObVedomKl& v) { v.CBoxZC = false; });
  turnoverDCSetConditions(1, {});

  // A text that cannot be written leaves the last run's grid; the next run
  // that writes its text has its own grid.
  TObVedomDivCenDivSek v;
  v.EdSek = QStringLiteral("2");
  v.Work();
  const RepGrid made = v.StGrid;
  ASSERT_GT(made.rows, 2);
  v.EdSek.clear();
  const QString temp = globals().DirTemp;
  globals().DirTemp = temp + QStringLiteral("/no-such-folder");
  EXPECT_THROW(v.Work(), std::exception);
  globals().DirTemp = temp;
  EXPECT_EQ(v.StGrid.rows, made.rows);
  EXPECT_TRUE(v.StGrid.texts == made.texts);
  EXPECT_EQ(v.StGrid.cell(0, 2), QStringLiteral("  2"));
  v.Work();
  EXPECT_FALSE(v.StGrid.texts == made.texts);
  EXPECT_EQ(v.StGrid.cell(0, 2), QStringLiteral("  1"));
}

TEST(TurnoverDC, OneSectionAloneAndTheGoldenTextWithBothPrices) {
  Env e;
  turnoverDCSetConditions(1, {});
  TObVedomDivCenDivSek v;
  v.CBoxZC = v.CBoxRC = v.CBoxDopKol = true;
  v.EdSek = QStringLiteral("2");
  v.Work();
  const QStringList& m = v.MemoPrint;
  EXPECT_TRUE(m.contains(QStringLiteral(" только секция номер 2")));
  EXPECT_TRUE(lineWith(m, QStringLiteral("  1 ")).isEmpty());
  EXPECT_FALSE(lineWith(m, QStringLiteral("  2 Сахар")).isEmpty());
  // Grid: section 2's rows on top, the rows of the other section left blank.
  EXPECT_EQ(v.StGrid.cell(0, 2), QStringLiteral("  2"));
  EXPECT_TRUE(v.StGrid.cell(0, v.StGrid.rows - 1).isEmpty());
  const QByteArray text = test::readFile(globals().DirTemp + QStringLiteral("/") + v.PrintFN);
  const QString golden = test::fixturePath(QStringLiteral("reports/stock/golden/obved07-section2.txt"));
  if (qEnvironmentVariableIsSet("LMW_UPDATE_GOLDEN")) test::writeFile(golden, text);
  EXPECT_EQ(text.toStdString(), test::readFile(golden).toStdString());
  {
    // Section 2's lines and the totals from the reference's rows: the
    // section in 3, a blank, the name filled with "_" to 30, both prices in
    // 11.2; per group (opening, receipts, expense, the section move, closing)
    // the quantity and the packs in 10 (2 decimals for a fraction), the two
    // sums in 11.2. The sugar's packs hold 2 (its receipt line), the rest 1.
    const QJsonArray want = reference(e.desc, kTurnoverDCCases[3], false);
    const auto q = [](double v) {
      v = std::round(v * 100) / 100;  // 3 + 2.6 - 3.6 + 2 is whole
      return (v == std::floor(v) ? QString::number(v) : QString::number(v, 'f', 2)).rightJustified(10);
    };
    const auto sum = [](double v) { return QString::number(v, 'f', 2).rightJustified(11); };
    QStringList expected;
    std::array<double, 12> sums{};
    for (const QJsonValue& x : want) {
      const QJsonObject o = x.toObject();
      if (o["sek"].toInt() != 2) continue;
      const double z = o["zcen"].toDouble(), c = o["rcen"].toDouble(), mip = o["nn"].toInt() == 5003 ? 2 : 1;
      const std::array<double, 4> g{o["ok"].toDouble(), o["pk"].toDouble(), o["rk"].toDouble(), o["dk"].toDouble()};
      QString line = QString::number(2).rightJustified(3) + QLatin1Char(' ') +
                     (o["name"].toString() + QString(120, QLatin1Char('_'))).left(30) + sum(z) + sum(c);
      for (size_t i = 0; i < 5; ++i) {
        const double k = i < 4 ? g[i] : g[0] + g[1] - g[2] + g[3];
        line += q(k) + q(k / mip) + sum(k * z) + sum(k * c);
        if (i < 4) sums[i * 3] += k, sums[i * 3 + 1] += k * z, sums[i * 3 + 2] += k * c;
      }
      expected << line;
    }
    ASSERT_EQ(expected.size(), 2);
    QString total = QString(4 + 30 + 22, QLatin1Char(' '));
    for (size_t i = 0; i < 5; ++i) {
      const auto t = [&](size_t j) { return i < 4 ? sums[i * 3 + j] : sums[j] + sums[3 + j] - sums[6 + j] + sums[9 + j]; };
      total += q(t(0)) + QString(10, QLatin1Char(' ')) + sum(t(1)) + sum(t(2));
    }
    const qsizetype at = m.indexOf(expected[0]);
    ASSERT_GE(at, 0) << m.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(m.mid(at, 4).join(QLatin1Char('\n')).toStdString(),
              (expected + QStringList{QString(), total}).join(QLatin1Char('\n')).toStdString());
  }

  // A section no row has: title, headers, and a totals line of zeros.
  TObVedomDivCenDivSek none;
  none.EdSek = QStringLiteral("300");
  none.Work();
  const QString tot = none.MemoPrint[none.MemoPrint.size() - 3];
  EXPECT_EQ(tot, QString(34 + 11, ' ') + (TObVedom::Q(0) + TObVedom::S(0)).repeated(5));
}

TEST(TurnoverDC, TheSheetBySectionsWithCodesAndFullNamesIsGolden) {
  Env e;
  turnoverDCSetConditions(1, {});
  TObVedomDivSek v;
  v.CBoxPrintCode = v.CBoxFullName = true;
  v.Work();
  const QByteArray text = test::readFile(globals().DirTemp + QStringLiteral("/") + v.PrintFN);
  const QString golden = test::fixturePath(QStringLiteral("reports/stock/golden/obved3-codes.txt"));
  if (qEnvironmentVariableIsSet("LMW_UPDATE_GOLDEN")) test::writeFile(golden, text);
  EXPECT_EQ(text.toStdString(), test::readFile(golden).toStdString());
  EXPECT_FALSE(lineWith(v.MemoPrint, QStringLiteral("  1   5001 Масло") + QString(55, '_')).isEmpty());
  // The rows read back against the sheet's reference by sections: the
  // section in 3, the code in 7, a blank, the name filled with "_" to 60;
  // opening, receipts and expense as a quantity in 10 and a purchase value
  // in 11, the revaluation's value in 11, the closing quantity in 10 and
  // value in 11; the totals line sums each column.
  const QJsonObject cond{{"begin", QJsonArray{1, 3, 24}}, {"end", QJsonArray{1, 4, 24}}, {"h", 1}, {"set", QJsonArray{}},
                         {"r31", true}, {"sql", false}, {"by_sek", true}};
  const QJsonArray want = QJsonDocument::fromJson(
                              test::runFixture({test::reportFixture("reference.py"), "obved", e.desc,
                                                QString::fromUtf8(QJsonDocument(cond).toJson(QJsonDocument::Compact))}))
                              .array();
  const PrintedRows p = printedRows(v.MemoPrint, 11);
  ASSERT_EQ(p.rows.size(), want.size()) << v.MemoPrint.join('\n').toStdString();
  const std::vector<int> widths{10, 11, 10, 11, 10, 11, 11, 10, 11};
  std::vector<double> sums(widths.size(), 0.0);
  for (qsizetype i = 0; i < want.size(); ++i) {
    SCOPED_TRACE(p.rows[i].toStdString());
    const QJsonObject o = want[i].toObject();
    const auto f = [&](const char* k) { return o[QLatin1String(k)].toDouble(); };
    EXPECT_EQ(p.rows[i].size(), 71 + 95);
    EXPECT_EQ(test::cellFigures(p.rows[i], 0, {3, 7}), (std::vector<double>{f("sek"), f("nn")}));
    EXPECT_EQ(p.rows[i].mid(11, 60), (o["name"].toString() + QString(60, QLatin1Char('_'))).left(60));
    const std::vector<double> want9{f("ok"), f("ozs"), f("pk"), f("pzs"), f("rk"), f("rzs"), f("dzs"),
                                    f("ok") + f("pk") - f("rk"), f("ozs") + f("pzs") - f("rzs") + f("dzs")};
    std::vector<double> got = test::cellFigures(p.rows[i], 71, widths);
    for (double& x : got) x = round2(x);
    std::vector<double> exp;
    for (size_t k = 0; k < want9.size(); ++k) exp.push_back(round2(want9[k])), sums[k] += want9[k];
    EXPECT_EQ(got, exp);
  }
  std::vector<double> total = test::cellFigures(p.total, 71, widths);
  for (double& x : total) x = round2(x);
  for (double& x : sums) x = round2(x);
  EXPECT_EQ(total, sums) << p.total.toStdString();
}

// The stock statement: closing figures only, exact zeros skipped, one
// section left out.
TEST(TurnoverDC, StockStatementSkipsExactZerosAndLeavesASectionOut) {
  Env e;
  turnoverDCSetConditions(1, {});
  TRVed02 v;
  v.Work();
  EXPECT_EQ(v.PrintFN, QStringLiteral("ved_02-FormRVed02.txt"));
  const QStringList& m = v.MemoPrint;
  EXPECT_EQ(m[3], QStringLiteral(" на 01.04.24."));
  // Sugar: received 2.6, sold 2.6: closing exactly 0, not printed.
  EXPECT_TRUE(lineWith(m, QStringLiteral("  2 Сахар")).isEmpty());
  // Butter of section 2 at 80: 3 opening - 1 sold + 2 moved in = 4.
  EXPECT_EQ(lineWith(m, QStringLiteral("  2 Масло")),
            QStringLiteral("  2 ") + TObVedom::NameCell(QStringLiteral("Масло"), 60) + TObVedom::Q(4) +
                TObVedom::S(80) + TObVedom::S(320));
  EXPECT_EQ(v.StGrid.rows, 0);

  TRVed02 del;
  del.EdSekDel = QStringLiteral("1");
  del.Work();
  EXPECT_TRUE(del.MemoPrint.contains(QStringLiteral(" кроме секции номер 1")));
  EXPECT_TRUE(lineWith(del.MemoPrint, QStringLiteral("  1 ")).isEmpty());
  const QString tot = del.MemoPrint[del.MemoPrint.size() - 3];
  EXPECT_EQ(tot, QString(64, ' ') + TObVedom::Q(4) + QString(11, ' ') + TObVedom::S(320));

  TRVed02 both;
  both.EdSek = both.EdSekDel = QStringLiteral("2");
  both.Work();
  EXPECT_TRUE(lineWith(both.MemoPrint, QStringLiteral("  2 ")).isEmpty());
  EXPECT_EQ(both.MemoPrint[both.MemoPrint.size() - 3], QString(64, ' ') + TObVedom::Q(0) + QString(11, ' ') + TObVedom::S(0));
}

// A 0.50 closing prints with decimals.
TEST(TurnoverDC, StockStatementPrintsAFractionalBalance) {
  Env e(R"({"whole": true, "ks": 5,
    "receipts": [{"n": 1, "f1": 1, "f2": 1, "h": 1, "d": 2, "m": 3, "g": 24, "lines": [
      {"nn": 7001, "name": "Соль", "kol": 5, "cz": 3, "cen": 4, "sek": 1},
      {"nn": 7002, "name": "Перец", "kol": 5, "cz": 3, "cen": 4, "sek": 1}]}],
    "invoices": [{"n": 1, "f1": 1, "f2": 1, "h": 1, "d": 3, "m": 3, "g": 24, "lines": [
      {"nn": 7001, "name": "Соль", "kol": 4.5, "cz": 3, "cen": 4, "czg": 4, "sek": 1},
      {"nn": 7002, "name": "Перец", "kol": 5, "cz": 3, "cen": 4, "czg": 4, "sek": 1}]}]})");
  turnoverDCSetConditions(1, {});
  TRVed02 v;
  v.Work();
  EXPECT_EQ(lineWith(v.MemoPrint, QStringLiteral("  1 Соль")).mid(64, 10), QStringLiteral("      0.50"));
  EXPECT_TRUE(lineWith(v.MemoPrint, QStringLiteral("  1 Перец")).isEmpty());
}

// The showcase report's filter table over a store whose showcase stock is
// 0.00005 for one goods item.
TEST(TurnoverDC, ShowcaseFiltersByStockAndShowcase) {
  Env e(R"({"whole": true, "ks": 5,
    "receipts": [{"n": 1, "f1": 1, "f2": 1, "h": 1, "d": 2, "m": 3, "g": 24, "lines": [
      {"nn": 8001, "name": "Аа склад", "kol": 5, "cz": 1, "cen": 2, "sek": 1},
      {"nn": 8003, "name": "Вв оба", "kol": 4, "cz": 1, "cen": 2, "sek": 1}]}],
    "invoices": [
      {"n": 1, "f1": 0, "f2": 1, "f3": 1, "h": 1, "d": 3, "m": 3, "g": 24, "lines": [
        {"nn": 8001, "name": "Аа склад", "kol": 0.00005, "cz": 1, "cen": 2, "czg": 2, "sek": 1},
        {"nn": 8002, "name": "Бб витрина", "kol": 2, "cz": 1, "cen": 2, "czg": 2, "sek": 1},
        {"nn": 8003, "name": "Вв оба", "kol": 1, "cz": 1, "cen": 2, "czg": 2, "sek": 1}]},
      {"n": 2, "f1": 1, "f2": 1, "h": 1, "d": 4, "m": 3, "g": 24, "lines": [
        {"nn": 8004, "name": "Гг продано", "kol": 0, "cz": 1, "cen": 2, "czg": 2, "sek": 1}]}]})");
  turnoverDCSetConditions(1, {});
  struct Row {
    bool skl, rez;
    std::vector<QString> names;
  };
  const Row table[] = {
      {false, false, {"Аа склад", "Бб витрина", "Вв оба"}},
      {true, true, {"Аа склад", "Бб витрина", "Вв оба"}},
      {true, false, {"Аа склад"}},
      {false, true, {"Бб витрина"}},
  };
  for (const Row& t : table) {
    SCOPED_TRACE(std::to_string(t.skl) + std::to_string(t.rez));
    TRepMovRez v;
    v.CBoxNulSkl = t.skl;
    v.CBoxNulRez = t.rez;
    v.Work();
    std::vector<QString> got;
    for (const QString& l : v.MemoPrint)
      if (l.startsWith(QStringLiteral("  1 "))) got.push_back(l.mid(4, 30).section('_', 0, 0));
    EXPECT_EQ(got, t.names);
  }
  TRepMovRez v;
  v.Work();
  EXPECT_EQ(v.PrintFN, QStringLiteral("rmovrez-FormRepMovRez.txt"));
  // "Вв оба": stock 4, 1 passed to the showcase, which holds 1.
  EXPECT_EQ(lineWith(v.MemoPrint, QStringLiteral("  1 Вв оба")).mid(34),
            TObVedom::Q(4) + TObVedom::Q(1) + TObVedom::Q(0) + TObVedom::Q(1));
  // The grid: 7 columns, one caption row; zeros as "- ".
  EXPECT_EQ(v.StGrid.cols, 7);
  EXPECT_EQ(v.StGrid.fixedRows, 1);
  EXPECT_EQ(v.StGrid.cell(6, 0), QStringLiteral("Витр.ост."));
  EXPECT_EQ(v.StGrid.cell(2, 2), QStringLiteral("Бб витрина"));
  EXPECT_EQ(v.StGrid.cell(3, 2).trimmed(), QStringLiteral("-"));
  // No totals: after the rows an empty line and a line of blanks.
  EXPECT_EQ(v.MemoPrint[v.MemoPrint.size() - 2], QString(34, ' '));
}

TEST(TurnoverDC, TheSupplierStatementAtARateDividesPricesAndValues) {
  Env e;
  turnoverDCSetConditions(1, {}, 7);
  TObVedomDivCenSelPst v;
  v.VK = 2;
  v.CBoxZC = v.CBoxRC = true;
  v.Work();
  const QStringList& m = v.MemoPrint;
  EXPECT_EQ(v.PrintFN, QStringLiteral("obved02-FormRepObVedomDivCenSelPst.txt"));
  EXPECT_TRUE(m.contains(QStringLiteral(" валютный курс 2.00")));
  EXPECT_FALSE(m.join('\n').contains(QStringLiteral("по учетному счету")));
  EXPECT_FALSE(m.join('\n').contains(QStringLiteral("Рис")));  // supplier 8's goods
  // Butter at (80, 120): 2 moved in and sold; prices halved, 2 x 40 = 80.
  const QString sold = TObVedom::NameCell(QStringLiteral("Масло")) + TObVedom::S(40) + TObVedom::S(60);
  const QString row = lineWith(m, sold);
  ASSERT_FALSE(row.isEmpty()) << m.join('\n').toStdString();
  EXPECT_EQ(row.mid(52 + 2 * 32, 32), TObVedom::Q(2) + TObVedom::S(80) + TObVedom::S(120));
  const QByteArray text = test::readFile(globals().DirTemp + QStringLiteral("/") + v.PrintFN);
  const QString golden = test::fixturePath(QStringLiteral("reports/stock/golden/obved02-rate2.txt"));
  if (qEnvironmentVariableIsSet("LMW_UPDATE_GOLDEN")) test::writeFile(golden, text);
  EXPECT_EQ(text.toStdString(), test::readFile(golden).toStdString());
  {
    // The rows read back against the supplier's statement of the reference,
    // every price and value at half: the name filled with "_" to 30, both
    // prices in 11; opening, receipts, expense, revaluation and closing
    // each as a quantity in 10 and the two values in 11; the totals line
    // sums each column from 52 on.
    const QJsonArray want = reference(e.desc, caseNamed("supplier 7, account 1, both prices"), false);
    const PrintedRows p = printedRows(m, 0);
    ASSERT_EQ(p.rows.size(), want.size()) << m.join('\n').toStdString();
    std::vector<int> widths;
    for (int g = 0; g < 5; ++g) widths.insert(widths.end(), {10, 11, 11});
    std::vector<double> sums(widths.size(), 0.0);
    for (qsizetype i = 0; i < want.size(); ++i) {
      SCOPED_TRACE(p.rows[i].toStdString());
      const QJsonObject o = want[i].toObject();
      const auto f = [&](const char* k) { return o[QLatin1String(k)].toDouble(); };
      const double z = f("zcen") / 2, c = f("rcen") / 2;
      EXPECT_EQ(p.rows[i].size(), 52 + 5 * 32);
      EXPECT_EQ(p.rows[i].left(30), (o["name"].toString() + QString(30, QLatin1Char('_'))).left(30));
      EXPECT_EQ(test::cellFigures(p.rows[i], 30, {11, 11}), (std::vector<double>{round2(z), round2(c)}));
      const double k[] = {f("ok"), f("pk"), f("rk"), f("dk"), f("ok") + f("pk") - f("rk") + f("dk")};
      std::vector<double> exp;
      for (size_t g = 0; g < 5; ++g) {
        const double x[] = {k[g], k[g] * z, k[g] * c};
        for (size_t j = 0; j < 3; ++j) exp.push_back(round2(x[j])), sums[g * 3 + j] += x[j];
      }
      std::vector<double> got = test::cellFigures(p.rows[i], 52, widths);
      for (double& x : got) x = round2(x);
      EXPECT_EQ(got, exp);
    }
    std::vector<double> total = test::cellFigures(p.total, 52, widths);
    for (double& x : total) x = round2(x);
    for (double& x : sums) x = round2(x);
    EXPECT_EQ(total, sums) << p.total.toStdString();
  }

  // Rate 1: the sheet's own view, with the account in the title.
  TObVedomDivCenSelPst one;
  one.Work();
  EXPECT_TRUE(one.MemoPrint.join('\n').contains(QStringLiteral(" по учетному счету ")));
  EXPECT_FALSE(one.MemoPrint.join('\n').contains(QStringLiteral("валютный курс")));
  EXPECT_TRUE(one.MemoPrint.join('\n').contains(QStringLiteral(" только товары поставщика ")));
  bool ok = true;
  EXPECT_EQ(TObVedomDivCenSelPst::RateOf(QStringLiteral("abc"), &ok), 1);
  EXPECT_FALSE(ok);
  EXPECT_EQ(TObVedomDivCenSelPst::RateOf(QStringLiteral("2,5")), 2.5);
}

TEST(TurnoverDC, StockBySupplierRoundsQuantitiesAndSplitsByReceiptDate) {
  Env e;
  turnoverDCSetConditions(1, {}, 7);
  TRepOstPst flat;
  flat.Work();
  EXPECT_EQ(flat.PrintFN, QStringLiteral("ost_pst-FormRepOstPst.txt"));
  // Sugar: 2.6 received and sold, printed 3 received, 0 in stock, 3 sold;
  // its value from 2.6.
  const QString sugar = lineWith(flat.MemoPrint, QStringLiteral("05003 Сахар"));
  ASSERT_FALSE(sugar.isEmpty()) << flat.MemoPrint.join('\n').toStdString();
  EXPECT_EQ(sugar.mid(36), QStringLiteral("   10.00   12.00   2       3       0      0.00       3     26.00"));
  EXPECT_FALSE(flat.MemoPrint.join('\n').contains(QStringLiteral("Рис")));
  EXPECT_FALSE(flat.MemoPrint.join('\n').contains(QStringLiteral("Д.прих.")));
  int butterRows = 0;
  for (const QString& l : flat.MemoPrint) butterRows += l.startsWith(QStringLiteral("05001 "));

  globals().DivDate = true;
  globals().FlagUseFastOpt = true;
  TRepOstPst dated;
  dated.Work();
  EXPECT_TRUE(dated.MemoPrint[0].startsWith(QStringLiteral(" ***** Уважаемые господа поставщики !")));
  EXPECT_EQ(dated.MemoPrint[4], QStringLiteral(" Цена товарной позиции 7"));
  int datedRows = 0;
  for (const QString& l : dated.MemoPrint) datedRows += l.startsWith(QStringLiteral("05001 "));
  EXPECT_GT(datedRows, butterRows);
  EXPECT_FALSE(lineWith(dated.MemoPrint, QStringLiteral("05001 ")).endsWith(QStringLiteral("- ")));
  const QByteArray text = test::readFile(globals().DirTemp + QStringLiteral("/") + dated.PrintFN);
  const QString golden = test::fixturePath(QStringLiteral("reports/stock/golden/ost_pst-dated.txt"));
  if (qEnvironmentVariableIsSet("LMW_UPDATE_GOLDEN")) test::writeFile(golden, text);
  EXPECT_EQ(text.toStdString(), test::readFile(golden).toStdString());
  {
    // The rows read back against the reference's stock by supplier and
    // receipt date: the code "%05d " in 6, the name filled with "_" to 30,
    // both prices in 8, the pack in 4 (the sugar's receipt has 2); received (opening + receipts +
    // revaluation), in stock and its purchase value, sold and its value in
    // 8, 8, 10, 8, 10 (quantities rounded to whole); the receipt date in 9
    // (a packed date counts its years from 1980).
    // The totals: the stock value ending under its heading at 82, the
    // sales value at 100.
    const QJsonArray want = reference(e.desc, caseNamed("stock of supplier 7 by receipt date"), false);
    const PrintedRows p = printedRows(dated.MemoPrint, 6);
    ASSERT_EQ(p.rows.size(), want.size()) << dated.MemoPrint.join('\n').toStdString();
    double stock = 0, sold = 0;
    for (qsizetype i = 0; i < want.size(); ++i) {
      SCOPED_TRACE(p.rows[i].toStdString());
      const QJsonObject o = want[i].toObject();
      const auto f = [&](const char* k) { return o[QLatin1String(k)].toDouble(); };
      const double z = f("zcen"), left = f("ok") + f("pk") - f("rk") + f("dk");
      EXPECT_EQ(p.rows[i].size(), 109);
      EXPECT_EQ(p.rows[i].left(6), QStringLiteral("%1 ").arg(o["nn"].toInt(), 5, 10, QLatin1Char('0')));
      EXPECT_EQ(p.rows[i].mid(6, 30), (o["name"].toString() + QString(30, QLatin1Char('_'))).left(30));
      EXPECT_EQ(test::cellFigures(p.rows[i], 36, {8, 8}), (std::vector<double>{z, f("rcen")}));
      EXPECT_EQ(test::cellFigures(p.rows[i], 52, {4}), std::vector<double>{o["nn"].toInt() == 5003 ? 2.0 : 1.0});
      std::vector<double> got = test::cellFigures(p.rows[i], 56, {8, 8, 10, 8, 10});
      for (double& x : got) x = round2(x);
      EXPECT_EQ(got, (std::vector<double>{std::round(f("ok") + f("pk") + f("dk")), std::round(left), round2(left * z),
                                          std::round(f("rk")), round2(f("rk") * z)}));
      const int dt = o["dt"].toInt();
      EXPECT_EQ(p.rows[i].mid(100).trimmed(), QStringLiteral("%1.%2.%3")
                                                  .arg(dt % 100, 2, 10, QLatin1Char('0'))
                                                  .arg(dt / 100 % 100, 2, 10, QLatin1Char('0'))
                                                  .arg((dt / 10000 + 1980) % 100, 2, 10, QLatin1Char('0')));
      stock += left * z, sold += f("rk") * z;
    }
    EXPECT_EQ(p.total.left(36), QStringLiteral(" Итого : ").rightJustified(36));
    EXPECT_EQ(test::cellFigures(p.total, 36, {46, 18}), (std::vector<double>{round2(stock), round2(sold)}));
  }
}

TEST(TurnoverDC, TheClientStatementNeedsAClient) {
  Env e;
  turnoverDCSetConditions(1, {}, -1);
  QFile::remove(globals().DirTemp + QStringLiteral("/obved10-FormRepObVedomKl.txt"));
  TObVedomKl v;
  v.Work();
  EXPECT_FALSE(v.Ran);
  ASSERT_EQ(e.env.boxes.rec.journal.size(), 1);
  EXPECT_EQ(e.env.boxes.rec.journal[0].caption, QStringLiteral("Сообщение."));
  EXPECT_EQ(e.env.boxes.rec.journal[0].text, QStringLiteral("Необходимо выбрать клиента !"));
  EXPECT_FALSE(QFile::exists(globals().DirTemp + QStringLiteral("/obved10-FormRepObVedomKl.txt")));

  // Client 1001 is a buyer only: nothing received, closing negative; the
  // showcase invoices change no printed column; 17 grid columns.
  turnoverDCSetConditions(1, {}, 1001);
  TObVedomKl k;
  k.CBoxZC = false;
  k.Work();
  EXPECT_TRUE(k.Ran);
  EXPECT_TRUE(k.MemoPrint.join('\n').contains(QStringLiteral(" по клиенту ")));
  EXPECT_FALSE(k.MemoPrint.join('\n').contains(QStringLiteral("Переоценка")));
  EXPECT_EQ(lineWith(k.MemoPrint, QStringLiteral("Масло")).mid(30),
            TObVedom::Q(0) + TObVedom::Q(0) + TObVedom::Q(2) + TObVedom::Q(-2));
  EXPECT_TRUE(lineWith(k.MemoPrint, QStringLiteral("Рис")).isEmpty());
  EXPECT_EQ(k.StGrid.cols, 17);
  EXPECT_EQ(k.StGrid.fixedCols, 2);
}

// Each window from its menu row: a run on "Показать печатный вид" and on
// leaving the conditions page; conditions come back on reopening.
TEST(TurnoverDC, EveryWindowOpensFromItsClassAndRuns) {
  Env e;
  turnoverDCSetConditions(1, {}, 7);
  shell::WindowRegistry reg;
  registerTurnoverWindows(reg);
  struct W {
    const char* item;  // the main menu's row
    const char* file;
    bool grid;
  };
  const W windows[] = {
      {"MenuObVedom7", "obved07-FormRepObVedomDivCenDivSek.txt", true},
      {"MenuVed02", "ved_02-FormRVed02.txt", false},
      {"MenuRepMovRez", "rmovrez-FormRepMovRez.txt", true},
      {"MenuObVedomDivCenSelPos", "obved02-FormRepObVedomDivCenSelPst.txt", false},
      {"MenuOstPst", "ost_pst-FormRepOstPst.txt", false},
      {"MenuObVedom10", "obved10-FormRepObVedomKl.txt", true},
  };
  for (const W& w : windows) {
    SCOPED_TRACE(w.item);
    const shell::MenuRow* row = shell::FindMenuRow(QString::fromLatin1(w.item));
    ASSERT_TRUE(row);
    auto open = [&] {
      shell::WindowRequest req;
      req.className = QString::fromLatin1(row->cls);
      auto* f = qobject_cast<TFormRepObVedom*>(reg.create(req));
      if (f) f->setAttribute(Qt::WA_DeleteOnClose, false);
      return f;
    };
    TFormRepObVedom* f = open();
    ASSERT_TRUE(f);
    EXPECT_TRUE(f->windowTitle().endsWith(QString()));
    f->show();
    f->ButtonWork->click();
    EXPECT_EQ(f->PrintFN, QString::fromLatin1(w.file));
    EXPECT_FALSE(f->MemoPrint->toPlainText().isEmpty());
    EXPECT_EQ(f->PCReport->isTabVisible(f->PCReport->indexOf(f->SheetGrid)), w.grid);
    f->MemoPrint->clear();
    f->PCReport->setCurrentWidget(f->SheetOptions);
    f->PCReport->setCurrentWidget(f->SheetPrint);
    EXPECT_FALSE(f->MemoPrint->toPlainText().isEmpty());
    // The conditions come back when the window opens again.
    auto* ed = f->findChild<QLineEdit*>(QStringLiteral("EdSek"));
    if (ed) ed->setText(QStringLiteral("2"));
    const bool dop = !f->CBoxDopKol->isHidden();
    if (dop) f->CBoxDopKol->setChecked(true);
    f->close();
    delete f;
    TFormRepObVedom* again = open();
    if (ed) {
      EXPECT_EQ(again->findChild<QLineEdit*>(QStringLiteral("EdSek"))->text(), QStringLiteral("2"));
    }
    if (dop) {
      EXPECT_TRUE(again->CBoxDopKol->isChecked());
    }
    delete again;
  }
  EXPECT_TRUE(e.env.boxes.rec.journal.isEmpty()) << e.env.boxes.rec.journal.value(0).text.toStdString();
}

// The rate edit: a number is in use once the edit is left; another text
// gives 1 and is emptied.
TEST(TurnoverDC, TheRateEditTakesItsNumberWhenLeft) {
  Env e;
  TFormRepObVedomDivCenSelPst w;
  EXPECT_EQ(w.VK, 1);
  w.EdVK->setText(QStringLiteral("2"));
  EXPECT_EQ(w.VK, 1);
  w.EdVKExit();
  EXPECT_EQ(w.VK, 2);
  w.EdVK->setText(QStringLiteral("курс"));
  w.EdVKExit();
  EXPECT_EQ(w.VK, 1);
  EXPECT_TRUE(w.EdVK->text().isEmpty());
}

// A store file that fails mid-run, for the statement with its own run and
// one on the family's run: the error is shown, the read lock given back and
// no text written.
TEST(TurnoverDC, AStoreErrorMidRunReleasesTheLockAndShowsTheError) {
  const std::pair<const char*, const char*> windows[] = {
      {"TFormRepObVedomKl", "obved10-FormRepObVedomKl.txt"},
      {"TFormRepObVedomDivCenDivSek", "obved07-FormRepObVedomDivCenDivSek.txt"}};
  for (const auto& [cls, file] : windows) {
    SCOPED_TRACE(cls);
    Env e;
    turnoverDCSetConditions(1, {}, 1001);
    globals().FlagNetWork = true;
    test::CountingLock backend;
    setFlatStoreLockBackend(&backend);
    // The invoices are read after the receipts.
    ASSERT_TRUE(QFile::remove(fileTable().nt_a.path));
    ASSERT_TRUE(QDir().mkdir(fileTable().nt_a.path));
    shell::WindowRegistry reg;
    registerTurnoverWindows(reg);
    shell::WindowRequest req;
    req.className = QString::fromLatin1(cls);
    std::unique_ptr<QObject> o(reg.create(req));
    auto* w = qobject_cast<TFormRepObVedom*>(o.get());
    ASSERT_TRUE(w);
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    w->ButtonWork->click();
    setFlatStoreLockBackend(nullptr);
    EXPECT_EQ(e.env.boxes.rec.journal.size(), 1);
    EXPECT_GT(backend.taken, 0);
    EXPECT_EQ(backend.held, 0);
    EXPECT_EQ(flatStoreLockDepth(), 0);
    EXPECT_TRUE(w->MemoPrint->toPlainText().isEmpty());
    EXPECT_FALSE(QFile::exists(globals().DirTemp + QLatin1Char('/') + QString::fromLatin1(file)));
  }
}

}  // namespace
}  // namespace lmw
