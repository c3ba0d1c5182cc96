// The registers of the documents a program-made folder gains next: the
// invoices for payment (a sale saved and reserved through the invoice
// editor) and the supplier revaluation acts (typed through the act's
// editor, in both modes), against the folder read back apart from the
// program (fixture/folderregs.py) and figures worked by hand.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cmath>

#include "docs/invoices/Nakl.h"
#include "docs/repr/RePr.h"
#include "reports/ProgramFolder.h"
#include "reports/registers/ListRp.h"
#include "reports/registers/ListSh.h"

namespace lmw::test {
namespace {

double actsCents(double v) { return std::round(v * 100) / 100 + 0.0; }

class ProgramFolderActs : public ProgramFolder {
 protected:
  // The register as the folder's reader gives it.
  static QJsonDocument reader(const char* report, const QJsonObject& cond) {
    return QJsonDocument::fromJson(runFixture({reportFixture(QStringLiteral("folderregs.py")), QString::fromLatin1(report),
                                               globals().DirBase,
                                               QString::fromUtf8(QJsonDocument(cond).toJson(QJsonDocument::Compact))}));
  }
  static QJsonArray registerList(const char* report, const QJsonObject& cond) { return reader(report, cond).array(); }
  // A sale of today to the one-time buyer saved and its goods reserved, as
  // "Резерв" of the invoice editor does: an invoice for payment.
  static void reserve(const std::map<double, QString>& kol) {
    TNakl nk(QStringLiteral("FormNakl"));
    nk.CreateCore();
    nk.FRedNew = true;
    nk.RedNew();
    nk.zn.setKod(1001);
    nk.ZagSheetExit();
    for (int i = 0; i < nk.StGBaza().Count(); ++i)
      if (auto it = kol.find(nk.BazaItem(i)->b.model()); it != kol.end()) nk.InBzGrid(7, i, it->second);
    nk.BazaSheetExit();
    ASSERT_EQ(nk.StGBody().Count(), int(kol.size()));
    nk.SaveClick();
    ASSERT_TRUE(nk.zn.f2());
    nk.RezervClick();
    ASSERT_TRUE(nk.zn.f3());
    ASSERT_FALSE(nk.zn.f1());
  }
  // A revaluation act of the main warehouse's goods from the supplier:
  // `kol` of `code` to the new accounting price, saved and posted.
  static void revalue(double code, const QString& kol, const QString& price) {
    TRePr v(QStringLiteral("FormRePr"));
    v.CreateCore();
    v.InitVideoParam();
    v.RedNew();
    v.za.setH(0);
    v.za.setK_p(1002);
    v.ZagSheetExit();
    int row = -1;
    for (int i = 0; i < v.StGBaza().Count(); ++i)
      if (v.BazaItem(i)->b.model() == code) row = i;
    ASSERT_GE(row, 0) << code;
    v.InBzGrid(v.OptCen ? 9 : 8, row, kol);
    v.InBzGrid(v.OptCen ? 11 : 10, row, price);
    v.BazaSheetExit();
    ASSERT_EQ(v.StGBody().Count(), 1);
    v.SaveClick();
    ASSERT_TRUE(v.za.f2());
    v.WorkClick();
    ASSERT_TRUE(v.za.f1());
  }
};

// The invoices for payment of the period: the reserved sale of today, not
// the two posted ones.
TEST_F(ProgramFolderActs, TheInvoicesForPaymentListTheReservedSale) {
  ASSERT_NO_FATAL_FAILURE(reserve({{1001, QStringLiteral("2")}, {1002, QStringLiteral("1")}}));
  for (auto [h, k] : {std::pair{-1, -1}, std::pair{0, 1001}, std::pair{1, -1}}) {
    SCOPED_TRACE(testing::Message() << "account " << h << ", client " << k);
    TParamRec& p = march();
    p.h = h, p.k = k;
    reports::TListSh sh;
    sh.Work();
    const QJsonArray want =
        registerList("listsh", {{"begin", QJsonArray{1, 3, 24}}, {"end", QJsonArray{16, 3, 24}}, {"h", h}, {"k", k},
                                {"userub", globals().UseRub}});
    ASSERT_EQ(int(sh.StGRep.size()), want.size()) << QJsonDocument(want).toJson().toStdString();
    for (int i = 0; i < want.size(); ++i) {
      const TRecReport& r = sh.StGRep[size_t(i)];
      EXPECT_EQ(r.n, want[i]["n"].toInt());
      EXPECT_EQ(actsCents(r.sumi), actsCents(want[i]["sumi"].toDouble()));
      EXPECT_EQ(actsCents(r.sump), actsCents(want[i]["sump"].toDouble()));
      EXPECT_EQ(actsCents(r.zsum), actsCents(want[i]["zsum"].toDouble()));
    }
    if (h == 1) {
      EXPECT_TRUE(want.isEmpty());
      continue;
    }
    // By hand: invoice 3 of today, 2 teas x 100 and a coffee x 200, at the
    // cards' prices; the print's total line carries the same 400.
    ASSERT_EQ(want.size(), 1);
    EXPECT_EQ(want[0]["n"].toInt(), 3);
    EXPECT_EQ(want[0]["sump"].toDouble(), 400);
    EXPECT_EQ(want[0]["sumi"].toDouble(), 400);
    EXPECT_NEAR(sh.TotP, 400, 1e-9);
    bool total = false;
    for (const QString& l : sh.MemoPrint)
      if (l.startsWith(QStringLiteral("|") + QStringLiteral("Итого ").rightJustified(64)))
        total = l.contains(QStringLiteral("      400.00|      400.00|"));
    EXPECT_TRUE(total) << sh.MemoPrint.join('\n').toStdString();
  }
}

// The revaluation acts by supplier: the tea raised, the coffee lowered,
// each act's change and the totals of all, of the raising and of the
// lowering acts, in file mode and on the database the folder moved into.
TEST_F(ProgramFolderActs, TheRevaluationRegisterListsTheFirstCardsAct) {
  ASSERT_NO_FATAL_FAILURE(revalue(1001, QStringLiteral("4"), QStringLiteral("120")));
  ASSERT_NO_FATAL_FAILURE(revalue(1002, QStringLiteral("3"), QStringLiteral("150")));
  struct Cond {
    int h, k;
  };
  const Cond conds[] = {{-1, -1}, {0, 1002}, {1, -1}, {-1, 1001}};
  std::map<std::pair<int, int>, QJsonObject> wants;
  for (const Cond& c : conds)
    wants[{c.h, c.k}] = reader("listrp", {{"begin", QJsonArray{1, 3, 24}},
                                          {"end", QJsonArray{16, 3, 24}},
                                          {"h", c.h},
                                          {"k", c.k},
                                          {"userub", globals().UseRub}})
                            .object();
  // By hand: act 1 raises 4 teas from 100 to 120, +80; act 2 lowers 3
  // coffees from 200 to 150, -150; no purchase price was typed.
  const QJsonObject& all = wants[{-1, -1}];
  ASSERT_EQ(all["rows"].toArray().size(), 2) << QJsonDocument(all).toJson().toStdString();
  EXPECT_EQ(all["rows"][0]["dsum"].toDouble(), 80);
  EXPECT_EQ(all["rows"][1]["dsum"].toDouble(), -150);
  EXPECT_EQ(all["totals"]["dsum"].toDouble(), -70);
  EXPECT_EQ(all["totals"]["dsum_up"].toDouble(), 80);
  EXPECT_EQ(all["totals"]["dsum_down"].toDouble(), -150);
  for (bool sql : {false, true}) {
    SCOPED_TRACE(sql ? "SQL" : "files");
    if (sql) {
      ASSERT_NO_FATAL_FAILURE(toDatabase());
    }
    for (const Cond& c : conds) {
      SCOPED_TRACE(testing::Message() << "account " << c.h << ", supplier " << c.k);
      TParamRec& p = march();
      p.h = c.h, p.k = c.k;
      reports::TListRp rp;
      rp.Work();
      const QJsonObject& want = wants[{c.h, c.k}];
      const QJsonArray rows = want["rows"].toArray();
      ASSERT_EQ(int(rp.StGRep.size()), rows.size());
      for (int i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rp.StGRep[size_t(i)].n, rows[i]["n"].toInt());
        EXPECT_EQ(actsCents(rp.StGRep[size_t(i)].dsum), actsCents(rows[i]["dsum"].toDouble()));
        EXPECT_EQ(actsCents(rp.StGRep[size_t(i)].zsum), actsCents(rows[i]["zsum"].toDouble()));
      }
      const QJsonObject t = want["totals"].toObject();
      EXPECT_EQ(actsCents(rp.db_sum), actsCents(t["dsum"].toDouble()));
      EXPECT_EQ(actsCents(rp.db_sum1), actsCents(t["dsum_up"].toDouble()));
      EXPECT_EQ(actsCents(rp.db_sum2), actsCents(t["dsum_down"].toDouble()));
      EXPECT_EQ(actsCents(rp.zb_sum), actsCents(t["zsum"].toDouble()));
      if (c.h == 1 || c.k == 1001) {
        EXPECT_TRUE(rows.isEmpty());
      } else {
        // The print's rows and totals: number, date, the change at
        // accounting prices in the last column.
        const auto has = [&](const QString& head, const QString& tail) {
          for (const QString& l : rp.MemoPrint)
            if (l.startsWith(head) && l.endsWith(tail)) return true;
          return false;
        };
        EXPECT_TRUE(has(QStringLiteral("|    1|15.03.24|"), QStringLiteral("       80.00|")))
            << rp.MemoPrint.join('\n').toStdString();
        EXPECT_TRUE(has(QStringLiteral("|    2|15.03.24|"), QStringLiteral("     -150.00|")));
        EXPECT_TRUE(has(QStringLiteral("|") + QStringLiteral("Итого ").rightJustified(64), QStringLiteral("      -70.00|")));
        EXPECT_TRUE(has(QStringLiteral("|") + QStringLiteral("В том числе наценка ").rightJustified(64),
                        QStringLiteral("       80.00|")));
        EXPECT_TRUE(has(QStringLiteral("|") + QStringLiteral("В том числе уценка ").rightJustified(64),
                        QStringLiteral("     -150.00|")));
      }
    }
  }
}

// The start's automatic list of invoices for payment on later days: the
// day the new workstation's 3 days of reservation point back to.
TEST_F(ProgramFolderActs, TheAutomaticListFindsTheReservedSaleOfItsDay) {
  ASSERT_NO_FATAL_FAILURE(reserve({{1001, QStringLiteral("2")}}));
  // By hand, 3 days: from Thursday the 21st four days back reach Sunday
  // the 17th, so two more: the 15th; from Friday the 22nd no weekend lies
  // between: the 18th.
  for (auto [today, rows] : {std::pair{21, 1}, std::pair{22, 0}}) {
    SCOPED_TRACE(today);
    day(today);
    ASSERT_EQ(globals().DayOfRez, 3);
    reports::TListSh sh;
    sh.WorkAuto();
    const QDate d = QDate(2024, 3, today == 21 ? 15 : 18);
    const QJsonArray want = registerList(
        "listsh", {{"begin", QJsonArray{d.day(), 3, 24}}, {"end", QJsonArray{d.day() + 1, 3, 24}}, {"userub", globals().UseRub}});
    ASSERT_EQ(want.size(), rows);
    ASSERT_EQ(int(sh.StGRep.size()), rows);
    if (rows) {
      EXPECT_EQ(sh.StGRep[0].n, want[0]["n"].toInt());
      EXPECT_EQ(actsCents(sh.StGRep[0].sump), actsCents(want[0]["sump"].toDouble()));
      EXPECT_EQ(want[0]["sump"].toDouble(), 200);
    }
  }
}

}  // namespace
}  // namespace lmw::test
