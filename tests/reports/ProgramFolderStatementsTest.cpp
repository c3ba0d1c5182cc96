// The turnover statements with prices, by sections, of a supplier, with long
// names and of disposals, by client groups, the movement statistics and the
// disposal statement with stock on a data folder the program made itself,
// in both modes where they have both, against their references over the
// folder read back (fixture/folder.py) and figures worked by hand.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cmath>
#include <map>

#include "common/CodeSets.h"
#include "docs/repr/RePr.h"
#include "reports/FolderClients.h"
#include "reports/ProgramFolder.h"
#include "reports/stock/moves/ObVedomDivCen.h"
#include "reports/turnover/ObVedomGr.h"
#include "reports/turnover/ObVedomSek.h"
#include "reports/turnover/SaleVed.h"
#include "reports/turnover/StatMT.h"
#include "reports/turnover/TurnoverText.h"
#include "service/FastSnapshots.h"

namespace lmw::test {
namespace {

class ProgramFolderStatements : public ProgramFolder {
 protected:
  // `body(sql, h)` for each account of the report's period in file mode,
  // then on the folder moved into a new database.
  template <class F>
  void inBothModes(F body) {
    for (bool sql : {false, true})
      for (int h : {0, 1, -1}) {
        SCOPED_TRACE(testing::Message() << "account " << h << (sql ? ", SQL" : ""));
        if (sql && !dm) {
          ASSERT_NO_FATAL_FAILURE(toDatabase());
        }
        reports::SetRepAccount(march(), h, Set100{});
        body(sql, h);
      }
  }
};

double folderRound2(double v) { return std::round(v * 100) / 100 + 0.0; }

// The reference's rows as text, the named fields of each in cents.
QString folderRowsText(const QJsonArray& rows, const std::vector<const char*>& fields) {
  QStringList out;
  for (const QJsonValue& v : rows) {
    const QJsonObject o = v.toObject();
    QString l = QStringLiteral("%1 %2 sek=%3").arg(o["nn"].toInt()).arg(o["name"].toString()).arg(o["sek"].toInt());
    for (const char* f : fields) l += QStringLiteral(" %1=%2").arg(QLatin1String(f)).arg(folderRound2(o[f].toDouble()));
    out << l;
  }
  return out.join('\n');
}

// The figures of the plain sheet's rows and of the sheet with prices.
const std::vector<const char*> kSheetFields = {"ok", "ozs", "ors", "pk", "pzs", "prs",
                                               "rk", "rzs", "rrs", "dk", "dzs", "drs"};
const std::vector<const char*> kPriceFields = {"zcen", "rcen", "ok", "pk", "rk", "dk", "r_kol", "rr_kol", "ro_kol"};

// A statement of the plain sheet's family with its rows kept just before
// it prints, in the reference's form.
template <class T>
class SheetRows : public T {
 public:
  QJsonArray rows;
  void Print() override {
    rows = {};
    for (const auto& r : this->StGRep) {
      const double v[] = {r->ok, r->ozs, r->ors, r->pk, r->pzs, r->prs, r->rk, r->rzs, r->rrs, r->dk, r->dzs, r->drs};
      QJsonObject o{{"nn", int(r->nn)}, {"name", r->name}, {"sek", int(r->sek)}};
      for (size_t k = 0; k < std::size(v); ++k) o[QLatin1String(kSheetFields[k])] = v[k];
      rows.append(o);
    }
    T::Print();
  }
};

// The rows with each name cut to its first 80 characters, as a monthly
// snapshot keeps it.
QJsonArray snapshotNames(const QJsonArray& rows) {
  QJsonArray out;
  for (const QJsonValue& x : rows) {
    QJsonObject o = x.toObject();
    o["name"] = o["name"].toString().left(80);
    out.append(o);
  }
  return out;
}

// The statement with prices with its rows kept just before it prints.
class PriceRows : public reports::TObVedomDivCen {
 public:
  QJsonArray rows;
  void Print() override {
    for (int i = 0; i < int(StGRep.size()); ++i) {
      const TRepObVedDC& r = RowDC(i);
      rows.append(QJsonObject{{"nn", int(r.nn)},
                              {"name", r.name},
                              {"sek", int(r.sek)},
                              {"zcen", r.zcen},
                              {"rcen", r.rcen},
                              {"ok", r.ok},
                              {"pk", r.pk},
                              {"rk", r.rk},
                              {"dk", r.dk},
                              {"r_kol", r.r_kol},
                              {"rr_kol", r.rr_kol},
                              {"ro_kol", r.ro_kol}});
    }
    TObVedomDivCen::Print();
  }
};

// The statement with prices of one account, of all and of marked ones,
// with each price switch: a row per goods item and price pair.
TEST_F(ProgramFolderStatements, TheStatementWithPricesCountsTheFirstCard) {
  ASSERT_NO_FATAL_FAILURE(receive(
      {{1001, {QStringLiteral("10"), QStringLiteral("60")}}, {1002, {QStringLiteral("5"), QStringLiteral("150")}}}));
  const QString desc = description();
  struct Case {
    int h;
    std::vector<int> marked;
    bool zc, rc;
  };
  const Case cases[] = {{0, {}, true, true}, {1, {}, false, true}, {-1, {}, true, false}, {-1, {0, 1}, false, false}};
  for (bool sql : {false, true})
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << "account " << c.h << " marked " << c.marked.size() << " zc " << c.zc << " rc "
                                      << c.rc << (sql ? ", SQL" : ""));
      if (sql && !dm) {
        ASSERT_NO_FATAL_FAILURE(toDatabase());
      }
      Set100 set{};
      QJsonArray marked;
      for (int h : c.marked) includeInSet(set, h), marked.append(h);
      reports::SetRepAccount(march(), c.h, set);
      PriceRows v;
      v.CBoxZC = c.zc;
      v.CBoxRC = c.rc;
      v.Work();
      const QJsonArray want = reference("reference.py", {QStringLiteral("obved_dc"), desc},
                                        {{"begin", QJsonArray{1, 3, 24}},
                                         {"end", QJsonArray{16, 3, 24}},
                                         {"h", c.h},
                                         {"set", marked},
                                         {"r31", true},
                                         {"sql", sql},
                                         {"zc", c.zc},
                                         {"rc", c.rc}})
                                  .array();
      EXPECT_EQ(folderRowsText(v.rows, kPriceFields).toStdString(), folderRowsText(want, kPriceFields).toStdString());
      // By hand: the tea came in 20 at no purchase price and 10 at 60, 8
      // were sold and 4 moved to the second account, which the marked
      // pair 0 and 1 keep inside.
      double in = 0, out = 0;
      for (const QJsonValue& x : want)
        if (x["nn"].toInt() == 1001) in += x["pk"].toDouble(), out += x["rk"].toDouble();
      EXPECT_EQ(in, c.h == 1 ? 4 : 30);
      EXPECT_EQ(out, c.h == 0 ? 12 : c.h == 1 ? 0 : 8);
    }
}

// The printed statement with both prices of the main warehouse, by hand:
// a row per goods item and price pair (the tea sold at its price and moved
// at it, so one pair each), its quantity, purchase and accounting values
// per group, and the totals.
TEST_F(ProgramFolderStatements, ThePrintedStatementWithPricesShowsTheFirstCard) {
  reports::SetRepAccount(march(), 0, Set100{});
  PriceRows v;
  v.CBoxZC = v.CBoxRC = true;
  v.Work();
  const auto row = [](const char* name, double rc, std::initializer_list<int> q) {
    QString l =
        QString::fromUtf8(name).leftJustified(30, QLatin1Char('_')) + QString::asprintf("%11.2f%11.2f", 0.0, rc);
    for (int k : q) l += QString::asprintf("%10d%11.2f%11.2f", k, 0.0, k * rc);
    return l;
  };
  QStringList rows;
  for (const QString& l : v.MemoPrint)
    if (l.startsWith(QStringLiteral("Кофе")) || l.startsWith(QStringLiteral("Чай"))) rows << l;
  // Opening, receipts, disposals, revaluation, closing.
  EXPECT_EQ(
      rows.join('\n').toStdString(),
      (QStringList{row("Кофе", 200, {0, 20, 2, 0, 18}), row("Чай", 100, {0, 20, 12, 0, 8})}).join('\n').toStdString())
      << v.MemoPrint.join('\n').toStdString();
  // The totals with their zeros as figures.
  QString totals(30 + 22, QLatin1Char(' '));
  for (auto [k, u] : {std::pair{0, 0}, {40, 6000}, {14, 1600}, {0, 0}, {26, 4400}})
    totals += QString::asprintf("%10d%11.2f%11.2f", k, 0.0, double(u));
  ASSERT_GE(v.MemoPrint.size(), 3);
  EXPECT_EQ(v.MemoPrint[v.MemoPrint.size() - 3].toStdString(), totals.toStdString())
      << v.MemoPrint.join('\n').toStdString();
}

enum class Sheet { Sections, Supplier, Long, Disposals };

template <class T>
QJsonArray runSheet(QStringList* text = nullptr) {
  SheetRows<T> v;
  v.CBoxZC = true;
  v.Work();
  if (text) *text = v.MemoPrint;
  return v.rows;
}

// The first line that starts with the text.
QString folderLineWith(const QStringList& lines, const QString& start) {
  for (const QString& l : lines)
    if (l.startsWith(start)) return l;
  return {};
}

// The plain sheet's statements by sections, of the receipts' supplier
// 1002, with long names and of disposals on each account and on all.
TEST_F(ProgramFolderStatements, TheSheetsStatementsCountTheFirstCard) {
  ASSERT_NO_FATAL_FAILURE(receive(
      {{1001, {QStringLiteral("10"), QStringLiteral("60")}}, {1002, {QStringLiteral("5"), QStringLiteral("150")}}}));
  const QString desc = description();
  for (bool sql : {false, true})
    for (Sheet kind : {Sheet::Sections, Sheet::Supplier, Sheet::Long, Sheet::Disposals})
      for (int h : {0, 1, -1}) {
        SCOPED_TRACE(testing::Message() << "statement " << int(kind) << " account " << h << (sql ? ", SQL" : ""));
        if (sql && !dm) {
          ASSERT_NO_FATAL_FAILURE(toDatabase());
        }
        TParamRec& p = march();
        reports::SetRepAccount(p, h, Set100{});
        p.k = kind == Sheet::Supplier ? 1002 : -1;
        QStringList text;
        QJsonArray got;
        switch (kind) {
          case Sheet::Sections: got = runSheet<reports::TObVedomDivSek>(); break;
          case Sheet::Supplier: got = runSheet<reports::TObVedomSelPst>(); break;
          case Sheet::Long: got = runSheet<reports::TObVedomLong>(&text); break;
          case Sheet::Disposals: got = runSheet<reports::TRVed01>(&text); break;
        }
        QJsonObject cond{
            {"begin", QJsonArray{1, 3, 24}}, {"end", QJsonArray{16, 3, 24}}, {"h", h}, {"r31", true}, {"sql", sql}};
        if (kind == Sheet::Sections || kind == Sheet::Disposals) cond["by_sek"] = true;
        if (kind == Sheet::Supplier) cond["pst"] = 1002;
        const QJsonArray want = reference("reference.py", {QStringLiteral("obved"), desc}, cond).array();
        EXPECT_EQ(folderRowsText(got, kSheetFields).toStdString(), folderRowsText(want, kSheetFields).toStdString());
        ASSERT_EQ(want.size(), h == 1 ? 1 : 2) << compactJson(want);
        // By hand, the tea's printed row: no opening, 30 in (20 at no
        // purchase price and 10 at 60, so 600), and on the main warehouse
        // 12 out (8 sold at 100 and 4 moved at 100), 18 left; the second
        // account 4 in at 100.
        const QString tea = QStringLiteral("Чай") + QString(27, QLatin1Char('_'));
        if (kind == Sheet::Long) {
          const QString row = folderLineWith(text, tea);
          ASSERT_FALSE(row.isEmpty()) << text.join('\n').toStdString();
          using reports::ObM, reports::ObN;
          if (h == 0) {
            EXPECT_EQ(row.mid(30, 10 + 11 + 10 + 11).toStdString(),
                      (ObN(0) + ObM(0) + ObN(30) + ObM(600)).toStdString());
          } else if (h == 1) {
            EXPECT_EQ(row.mid(30, 10 + 11 + 10).toStdString(), (ObN(0) + ObM(0) + ObN(4)).toStdString());
          }
          // The totals of both goods: on the main warehouse 30 + 25 in at
          // 600 + 750, 12 + 2 out at no purchase value, 41 left at 1350;
          // on the second account the 4 teas at no purchase value; on all
          // the transfer stays inside, so only the 10 sold go out.
          const auto totals = [&](double in, double inSum, double out, double left, double leftSum) {
            return QString(30, QLatin1Char(' ')) + ObN(0) + ObM(0) + ObN(in) + ObM(inSum) + ObN(out) + ObM(0) + ObM(0) +
                   ObN(left) + ObM(leftSum);
          };
          const QString want = h == 0   ? totals(55, 1350, 14, 41, 1350)
                               : h == 1 ? totals(4, 0, 0, 4, 0)
                                        : totals(55, 1350, 10, 45, 1350);
          EXPECT_EQ(text[text.size() - 3].toStdString(), want.toStdString()) << text.join('\n').toStdString();
        }
        if (kind == Sheet::Disposals && h != 1) {
          // What left the stock, at no purchase value (yesterday's receipt
          // had no purchase price), at sale prices, and its profit; on the
          // main warehouse the transfer too.
          const QString row = folderLineWith(text, QStringLiteral("  1 Чай"));
          ASSERT_FALSE(row.isEmpty()) << text.join('\n').toStdString();
          const int n = h == 0 ? 12 : 8;
          using reports::ObQ, reports::ObS;
          EXPECT_EQ(row.mid(4 + 60).toStdString(), (ObQ(n) + ObS(0) + ObS(n * 100) + ObS(n * 100)).toStdString());
        }
      }
  reports::ParamRec().k = -1;
}

// The statement of returns: the one-time buyer brings 2 teas back today,
// entered as a sale of minus 2; nothing else is a return.
TEST_F(ProgramFolderStatements, TheReturnsStatementListsTheFirstCardsReturn) {
  ASSERT_NO_FATAL_FAILURE(sell({{1001, QStringLiteral("-2")}}));
  const QString desc = description();
  inBothModes([&](bool sql, int h) {
    reports::ParamRec().k = -1;
    QStringList text;
    const QJsonArray got = runSheet<reports::TObVedomReturn>(&text);
    const QJsonArray want = reference("reference.py", {QStringLiteral("obved"), desc},
                                      {{"begin", QJsonArray{1, 3, 24}},
                                       {"end", QJsonArray{16, 3, 24}},
                                       {"h", h},
                                       {"r31", true},
                                       {"sql", sql},
                                       {"by_sek", true},
                                       {"neg_only", true}})
                                .array();
    EXPECT_EQ(folderRowsText(got, kSheetFields).toStdString(), folderRowsText(want, kSheetFields).toStdString());
    // By hand: the tea's row alone, minus 2 out at its price 100 and no
    // purchase value; the second account had no return.
    const QString row = folderLineWith(text, QStringLiteral("  1 Чай"));
    if (h == 1) {
      EXPECT_TRUE(want.isEmpty()) << compactJson(want);
      EXPECT_TRUE(row.isEmpty()) << text.join('\n').toStdString();
      return;
    }
    ASSERT_EQ(want.size(), 1) << compactJson(want);
    using reports::ObQ, reports::ObS;
    EXPECT_EQ(row.mid(4 + 30).toStdString(), (ObQ(0) + ObS(0) + ObQ(-2) + ObS(0) + ObS(0)).toStdString())
        << text.join('\n').toStdString();
  });
}

// With the option of monthly snapshots on (from February, by default),
// the statements of April start from the snapshot of 01.04 the program
// builds from March's documents: the first card's stock is in it.
TEST_F(ProgramFolderStatements, TheSnapshotsOpenTheStatementsWithTheFirstCard) {
  const QString desc = description();
  globals().DadezRep = true;
  struct OptionOff {
    ~OptionOff() { globals().DadezRep = false; }
  } off;
  time.clock.set(QDateTime(QDate(2024, 4, 10), QTime(10, 0)));
  const QJsonArray april{1, 4, 24}, end{11, 4, 24};
  for (int h : {0, 1, -1}) {
    SCOPED_TRACE(testing::Message() << "account " << h);
    TParamRec& p = reports::ParamRec();
    p.db = 1, p.mb = 4, p.gb = 24;
    p.de = 11, p.me = 4, p.ge = 24;
    reports::SetRepAccount(p, h, Set100{});
    struct Plain : SheetRows<reports::TObVedom> {
      TDateTime opt = -1;
      void SetOst() override {
        opt = OptDate;
        TObVedom::SetOst();
      }
    } v;
    v.CBoxZC = true;
    v.Work();
    EXPECT_EQ(v.opt, fromQDate(QDate(2024, 4, 1)));
    const QJsonArray want =
        snapshotNames(reference("reference.py", {QStringLiteral("obved"), desc},
                                {{"begin", april}, {"end", end}, {"h", h}, {"r31", true}, {"sql", false}})
                          .array());
    EXPECT_EQ(folderRowsText(v.rows, kSheetFields).toStdString(), folderRowsText(want, kSheetFields).toStdString());
    // By hand: what March left, nothing moved in April.
    std::map<int, double> opening;
    for (const QJsonValue& x : v.rows) opening[x["nn"].toInt()] = x["ok"].toDouble();
    EXPECT_EQ(opening,
              (h == 1 ? std::map<int, double>{{1001, 4}} : std::map<int, double>{{1001, h == 0 ? 8 : 12}, {1002, 18}}));
    // The statement with prices from the same snapshot.
    PriceRows dc;
    dc.CBoxZC = dc.CBoxRC = true;
    dc.Work();
    const QJsonArray wantDC = snapshotNames(reference("reference.py", {QStringLiteral("obved_dc"), desc},
                                                      {{"begin", april},
                                                       {"end", end},
                                                       {"h", h},
                                                       {"set", QJsonArray{}},
                                                       {"r31", true},
                                                       {"sql", false},
                                                       {"zc", true},
                                                       {"rc", true}})
                                                .array());
    EXPECT_EQ(folderRowsText(dc.rows, kPriceFields).toStdString(), folderRowsText(wantDC, kPriceFields).toStdString());
    // The statement by client groups from the same snapshot.
    reports::TObVedomGr g;
    g.BaseDate = GetDatDadezRep(EncodeDateSafe(1, 4, 24));
    EXPECT_EQ(g.BaseDate, fromQDate(QDate(2024, 4, 1)));
    g.Work();
    QStringList cells;
    for (int r = 1; r < g.StGrid.rows; ++r)
      cells << g.StGrid.cell(1, r).trimmed() + ' ' + g.StGrid.cell(4, r).trimmed();
    const QJsonArray gw =
        reference("obgr.py", {desc},
                  {{"begin", april}, {"end", end}, {"h", h}, {"split", false}, {"goods_groups", QJsonArray{}}})
            .array();
    QStringList wantCells;
    for (int r = 1; r < gw.size(); ++r) wantCells << gw[r][1].toString() + ' ' + gw[r][4].toString();
    EXPECT_EQ(cells.join('\n').toStdString(), wantCells.join('\n').toStdString());
    EXPECT_EQ(cells.join('\n').toStdString(),
              (h == 1 ? QStringList{QStringLiteral("Чай 4")}
                      : QStringList{QStringLiteral("Кофе 18"), QStringLiteral("Чай %1").arg(h == 0 ? 8 : 12)})
                  .join('\n')
                  .toStdString());
  }
}

// A revaluation act of today entered through its editor: 4 of the main
// warehouse's teas from 100 to 120.
void revalueTeas() {
  TRePr v(QStringLiteral("FormRePr"));
  v.CreateCore();
  v.InitVideoParam();
  v.RedNew();
  v.za.setH(0);
  v.za.setK_p(1001);
  v.ZagSheetExit();
  int row = -1;
  for (int i = 0; i < v.StGBaza().Count() && row < 0; ++i)
    if (v.BazaItem(i)->b.model() == 1001) row = i;
  ASSERT_GE(row, 0);
  v.InBzGrid(8, row, QStringLiteral("4"));
  v.InBzGrid(10, row, QStringLiteral("120"));
  v.BazaSheetExit();
  ASSERT_EQ(v.StGBody().Count(), 1);
  v.SaveClick();
  ASSERT_TRUE(v.za.f2());
  v.WorkClick();
  ASSERT_TRUE(v.za.f1());
}

// The turnover sheets with and without prices after the revaluation, read
// back with the folder's acts (fixture/folderacts.py).
TEST_F(ProgramFolderStatements, TheSheetsCountTheFirstCardsRevaluation) {
  ASSERT_NO_FATAL_FAILURE(revalueTeas());
  const QString desc = tmp.path() + QStringLiteral("/acts.json");
  writeFile(desc, runFixture({reportFixture(QStringLiteral("folderacts.py")), globals().DirBase}));
  inBothModes([&](bool sql, int h) {
    SheetRows<reports::TObVedom> v;
    v.CBoxZC = true;
    v.Work();
    const QJsonObject cond{
        {"begin", QJsonArray{1, 3, 24}}, {"end", QJsonArray{16, 3, 24}}, {"h", h}, {"r31", true}, {"sql", sql}};
    const QJsonArray want = reference("reference.py", {QStringLiteral("obved"), desc}, cond).array();
    EXPECT_EQ(folderRowsText(v.rows, kSheetFields).toStdString(), folderRowsText(want, kSheetFields).toStdString());
    // By hand: 4 teas 20 dearer on the main warehouse, none elsewhere; on
    // every account the transfer between two chosen accounts counts with
    // the revaluations too, at no difference.
    double drs = 0, dk = 0;
    for (const QJsonValue& x : v.rows)
      if (x["nn"].toInt() == 1001) drs += x["drs"].toDouble(), dk += x["dk"].toDouble();
    EXPECT_EQ(drs, h == 1 ? 0 : 80);
    EXPECT_EQ(dk, h == 1 ? 0 : h == 0 ? 4 : 8);
    PriceRows dc;
    dc.CBoxRC = true;
    dc.Work();
    QJsonObject condDC = cond;
    condDC["set"] = QJsonArray{};
    condDC["zc"] = false;
    condDC["rc"] = true;
    const QJsonArray wantDC = reference("reference.py", {QStringLiteral("obved_dc"), desc}, condDC).array();
    EXPECT_EQ(folderRowsText(dc.rows, kPriceFields).toStdString(), folderRowsText(wantDC, kPriceFields).toStdString());
    // By hand, at accounting prices: the tea's row at 120 holds the 4.
    double at120 = 0;
    for (const QJsonValue& x : dc.rows)
      if (x["nn"].toInt() == 1001 && x["rcen"].toDouble() == 120)
        at120 += x["ok"].toDouble() + x["pk"].toDouble() - x["rk"].toDouble() + x["dk"].toDouble();
    EXPECT_EQ(at120, h == 1 ? 0 : 4) << folderRowsText(dc.rows, kPriceFields).toStdString();
  });
}

// The statement by client groups: a group made in the client directory
// with the supplier and a new buyer in it, who takes 3 coffees today; the
// one-time buyer without a group.
TEST_F(ProgramFolderStatements, TheStatementByClientGroupsCountsTheFirstCard) {
  FolderGroup fg;
  ASSERT_NO_FATAL_FAILURE(enterClientGroup(fg, QStringLiteral("Оптовики"), QStringLiteral("ООО Ромашка")));
  const Pk &g = fg.group, &c = fg.buyer;
  ASSERT_NO_FATAL_FAILURE(sell({{1002, QStringLiteral("3")}}, c.kod()));
  // The reference takes the clients' groups and the groups' names as the
  // folder's directory holds them.
  QJsonObject d = QJsonDocument::fromJson(readFile(description())).object();
  QJsonObject clients;
  for (const QJsonValue& x : d["directory"].toObject()["clients"].toArray())
    clients[QString::number(x["kod"].toInt())] = x["gr"].toInt();
  d["clients"] = clients;
  d["group_names"] = d["directory"].toObject()["groups"];
  const QString desc = tmp.path() + QStringLiteral("/groups.json");
  writeFile(desc, QJsonDocument(d).toJson());
  for (int h : {0, 1, -1})
    for (bool split : {false, true}) {
      SCOPED_TRACE(testing::Message() << "account " << h << (split ? ", by groups" : ""));
      reports::SetRepAccount(march(), h, Set100{});
      reports::TObVedomGr v;
      v.CBoxDivGr = split;
      v.ClientGroups.emplace_back(g.kod(), false);
      v.Work();
      QJsonArray got;
      for (int r = 0; r < v.StGrid.rows; ++r) {
        QJsonArray row;
        for (int col = 0; col < v.StGrid.cols; ++col)
          if (r > 0 || !v.StGrid.cell(col, r).startsWith(QStringLiteral("Остаток на ")))
            row.append(v.StGrid.cell(col, r).trimmed());
        got.append(row);
      }
      const QJsonArray want = reference("obgr.py", {desc},
                                        {{"begin", QJsonArray{1, 3, 24}},
                                         {"end", QJsonArray{16, 3, 24}},
                                         {"h", h},
                                         {"split", split},
                                         {"checked", QJsonArray{}},
                                         {"listed", QJsonArray{g.kod()}},
                                         {"goods_groups", QJsonArray{}}})
                                  .array();
      EXPECT_EQ(compactJson(got), compactJson(want));
      // By hand: the header and, in name order, the coffee (20 in, 5 out:
      // 2 to the one-time buyer, 3 to the group's buyer) and the tea.
      ASSERT_EQ(want.size(), h == 1 ? 2 : 3) << compactJson(want);
      if (h == 1) continue;
      const QJsonArray coffee = want[1].toArray();
      EXPECT_EQ(coffee[1].toString(), QStringLiteral("Кофе"));
      if (!split) {
        EXPECT_EQ(compactJson(coffee), compactJson(QJsonArray{"1", "Кофе", "'", "", "", "20", "5", "15"}));
      } else {
        // The receipt's supplier and the new buyer are in the group, the
        // one-time buyer's 2 under no group.
        EXPECT_EQ(compactJson(coffee),
                  compactJson(QJsonArray{"1", "Кофе", "'", "", "", "20", "20", "5", "2", "3", "15"}));
        EXPECT_EQ(v.StGrid.cell(6, 0), QStringLiteral("в т.ч. Оптовики"));
        EXPECT_EQ(v.StGrid.cell(9, 0), QStringLiteral("в т.ч. Оптовики"));
      }
    }
}

// The movement statistics of each account and of the whole store: per day
// what came in and went out and the stock after it, by hand.
TEST_F(ProgramFolderStatements, TheMovementStatisticsCountTheFirstCard) {
  for (int h : {0, 1, -1}) {
    SCOPED_TRACE(testing::Message() << "account " << h);
    reports::SetRepAccount(march(), h, Set100{});
    reports::ParamRec().k = -1;
    reports::TRepStatMTRun v;
    v.Work();
    const QStringList m = reportLines(v.PrintFN);
    // The stamp, the title, the frames and the opening; then the days 01.03
    // to 15.03, the 16th being the end.
    ASSERT_EQ(m.size(), 10 + 15 + 5) << m.join('\n').toStdString();
    EXPECT_EQ(m[8], QStringLiteral("|01.03.24|                       |        -  |"));
    QStringList days;
    for (int i = 10; i < 10 + 15; ++i) days << m[i];
    const QString quiet = QStringLiteral("|%1.03.24|        -  |        -  |        -  |");
    for (int d = 1; d < (h == 1 ? 15 : 14); ++d) EXPECT_EQ(days[d - 1], quiet.arg(d, 2, 10, QLatin1Char('0')));
    // Yesterday 40 received and 5 teas sold; today 3 teas and 2 coffees
    // sold and 4 teas moved from the main warehouse to account 1, which
    // the whole store does not count.
    switch (h) {
      case 0:
        EXPECT_EQ(days[13], QStringLiteral("|14.03.24|        40 |         5 |        35 |"));
        EXPECT_EQ(days[14], QStringLiteral("|15.03.24|        -  |         9 |        26 |"));
        EXPECT_EQ(m[26], QStringLiteral("|16.03.24|        40 |        14 |        26 |"));
        break;
      case 1:
        EXPECT_EQ(days[14], QStringLiteral("|15.03.24|         4 |        -  |         4 |"));
        EXPECT_EQ(m[26], QStringLiteral("|16.03.24|         4 |        -  |         4 |"));
        break;
      default:
        EXPECT_EQ(days[13], QStringLiteral("|14.03.24|        40 |         5 |        35 |"));
        EXPECT_EQ(days[14], QStringLiteral("|15.03.24|        -  |         5 |        30 |"));
        EXPECT_EQ(m[26], QStringLiteral("|16.03.24|        40 |        10 |        30 |"));
    }
  }
  // The one-time buyer's invoices alone on the main warehouse: no receipt,
  // no transfer, his 5 teas yesterday and 3 teas and 2 coffees today.
  reports::SetRepAccount(march(), 0, Set100{});
  reports::ParamRec().k = 1001;
  reports::TRepStatMTRun c;
  c.Work();
  reports::ParamRec().k = -1;
  const QStringList m = reportLines(c.PrintFN);
  ASSERT_EQ(m.size(), 30) << m.join('\n').toStdString();
  EXPECT_EQ(m[23], QStringLiteral("|14.03.24|        -  |         5 |        -5 |"));
  EXPECT_EQ(m[24], QStringLiteral("|15.03.24|        -  |         5 |       -10 |"));
  EXPECT_EQ(m[26], QStringLiteral("|16.03.24|        -  |        10 |       -10 |"));
}

// The disposal statement with closing stock of each account and of all:
// the goods sold in the period, their sale and accounting prices and
// what is left, by hand.
TEST_F(ProgramFolderStatements, TheDisposalStatementCountsTheFirstCard) {
  inBothModes([&](bool, int h) {
    reports::TRepSaleVedRun v;
    v.Work();
    const QStringList m = reportLines(v.PrintFN);
    QStringList rows;
    for (const QString& l : m)
      if (l.size() > 6 && l.left(6).trimmed().toInt() > 0) rows << l;
    const auto row = [](int code, const char* name, int kol, double price, int left) {
      return QString::asprintf("%6d ", code) + QString::fromUtf8(name).leftJustified(30, '_') + ' ' +
             QString::asprintf("%11d%11.3f%11.2f%11.3f%11.2f%11d", kol, price, kol * price, price, 0.0, left);
    };
    // In name order (the names padded as the goods list enters them):
    // coffee 2 sold at 200 of 20, tea 8 sold at 100 of
    // 20, 4 of them moved off the main warehouse; nothing sold on
    // account 1.
    QStringList want;
    if (h != 1) want << row(1002, "Кофе", 2, 200, 18) << row(1001, "Чай", 8, 100, h == 0 ? 8 : 12);
    EXPECT_EQ(rows.join('\n').toStdString(), want.join('\n').toStdString()) << m.join('\n').toStdString();
    EXPECT_EQ(folderLineWith(m, QStringLiteral("Итого ").rightJustified(60)).mid(60).trimmed(),
              h == 1 ? QStringLiteral("0.00") : QStringLiteral("1200.00"));
    if (h != 0) return;
    // By gross takings: the tea's 800 before the coffee's 400.
    reports::TRepSaleVedRun t;
    t.RGSort = 2;
    t.Work();
    QStringList byTakings;
    for (const QString& l : reportLines(t.PrintFN))
      if (l.size() > 6 && l.left(6).trimmed().toInt() > 0) byTakings << l;
    EXPECT_EQ(byTakings.join('\n').toStdString(), (QStringList{want[1], want[0]}).join('\n').toStdString());
  });
}

}  // namespace
}  // namespace lmw::test
