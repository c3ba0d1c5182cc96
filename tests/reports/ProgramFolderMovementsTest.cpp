// The turnover in packs and by sections, the dynamics of goods movement,
// the distribution of the stock over accounts, the structure of transfers,
// the goods distribution, reservation and orders cards and the disposal
// statements with taxes and their files on a data folder the program made
// itself, in both modes where they have both, against figures worked by
// hand from the folder's documents and, for the disposal files, their
// reference over the folder read back (fixture/disposal.py).
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "base/text/CodePage.h"
#include "common/CodeSets.h"
#include "docs/invoices/Nakl.h"
#include "reports/ProgramFolder.h"
#include "reports/sales/SalesTestSupport.h"
#include "reports/sales/hits/HitSale.h"
#include "reports/stock/moves/RepMoveCards.h"
#include "reports/turnover/RWB.h"
#include "reports/turnover/RepDMT.h"
#include "reports/turnover/RepOborot.h"
#include "reports/turnover/RepTDis.h"
#include "reports/turnover/TurnoverText.h"

namespace lmw::test {
namespace {

using ProgramFolderMovements = ProgramFolder;

// The lines of a report text between its heading and its two closing
// empty lines that begin with a goods code.
QStringList codeLines(const QStringList& m, int codeWidth) {
  QStringList out;
  for (const QString& l : m)
    if (l.size() > codeWidth && l.left(codeWidth).trimmed().toInt() >= 1001) out << l;
  return out;
}

QString under(const char* name, int width) { return QString::fromUtf8(name).leftJustified(width, QLatin1Char('_')); }

// The turnover in packs of each account and of all, receipts and
// disposals, and the goods turnover by sections at its values.
TEST_F(ProgramFolderMovements, TheTurnoverInPacksCountsTheFirstCard) {
  for (int h : {0, 1, -1}) {
    SCOPED_TRACE(testing::Message() << "account " << h);
    reports::SetRepAccount(march(), h, Set100{});
    reports::TRepOborotRun v;
    v.CBoxP = v.CBoxR = true;
    v.Work();
    const QStringList m = reportLines(v.PrintFN);
    // By hand, by section and name: coffee 20 in, 2 sold; tea 20 in, 8
    // sold and 4 moved to account 1, which the whole store counts out of
    // the main warehouse and into the second account.
    const auto row = [](int code, const char* name, int in, int out) {
      const auto q = [](int k) { return k ? QString::asprintf("%10d", k) : QStringLiteral("        - "); };
      return QString::asprintf("%6d%2d ", code, 1) + under(name, 50) + q(in) + q(out);
    };
    QStringList want;
    if (h == 0) want << row(1002, "Кофе", 20, 2) << row(1001, "Чай", 20, 12);
    if (h == 1) want << row(1001, "Чай", 4, 0);
    if (h == -1) want << row(1002, "Кофе", 20, 2) << row(1001, "Чай", 24, 12);
    EXPECT_EQ(codeLines(m, 6).join('\n').toStdString(), want.join('\n').toStdString()) << m.join('\n').toStdString();
  }
  // The sections' values of the main warehouse with today's receipt at
  // purchase prices: 10 x 60 + 5 x 150 in; sold 8 x 100 + 2 x 200, moved
  // out 4 x 100; the second account took the 4 at no purchase price.
  ASSERT_NO_FATAL_FAILURE(receive(
      {{1001, {QStringLiteral("10"), QStringLiteral("60")}}, {1002, {QStringLiteral("5"), QStringLiteral("150")}}}));
  for (int h : {0, 1}) {
    SCOPED_TRACE(testing::Message() << "sections of account " << h);
    reports::SetRepAccount(march(), h, Set100{});
    reports::TRepTovObRun t;
    t.Work();
    const QStringList m = reportLines(t.PrintFN);
    const QString n12 = QStringLiteral("%1%2%3%4%5%6");
    const auto f = [](double v) { return v ? QString::asprintf("%12.0f", v) : QStringLiteral("          - "); };
    const auto g = [](double v) { return QString::asprintf("%12.0f", v); };
    QStringList rows;
    for (const QString& l : m)
      if (l.size() > 7 && l.left(7).trimmed() == QStringLiteral("1")) rows << l;
    if (h == 0) {
      EXPECT_EQ(rows.join('\n').toStdString(),
                (QStringLiteral("      1") + n12.arg(f(1350), f(0), f(1350), f(1200), f(400), f(1600))).toStdString())
          << m.join('\n').toStdString();
      EXPECT_EQ(
          m[m.size() - 3].toStdString(),
          (QString(7, QLatin1Char(' ')) + n12.arg(g(1350), g(0), g(1350), g(1200), g(400), g(1600))).toStdString());
    } else {
      EXPECT_TRUE(rows.isEmpty()) << m.join('\n').toStdString();
      EXPECT_EQ(m[m.size() - 3].toStdString(),
                (QString(7, QLatin1Char(' ')) + n12.arg(g(0), g(0), g(0), g(0), g(0), g(0))).toStdString());
    }
  }
}

// The dynamics of goods movement of the two accounts side by side over the
// month, and of the main warehouse over today alone.
TEST_F(ProgramFolderMovements, TheMovementDynamicsCountTheFirstCard) {
  const auto k9 = [](double v) { return QString::asprintf("%9.0f", v); };
  const auto slot = [&](double ost, double in, double sold) {
    const double share = ost + in == 0 ? 0 : sold * 100 / (ost + in);
    return k9(ost) + k9(in) + k9(sold) + QString::asprintf("%9.2f", share);
  };
  const auto row = [](int code, const char* name) { return QString::asprintf("%6d ", code) + under(name, 50); };
  {
    Set100 set{};
    includeInSet(set, 0), includeInSet(set, 1);
    reports::SetRepAccount(march(), -1, set);
    reports::TRepDMTRun v;
    v.Work();
    // By hand: tea 20 in and 8 sold on the main warehouse (the transfer
    // out is no sale), the 4 moved in on account 1; coffee 20 in, 2 sold.
    // The rows in the opening stock's order, by name.
    const QStringList want = {row(1002, "Кофе") + slot(0, 20, 2) + slot(0, 0, 0),
                              row(1001, "Чай") + slot(0, 20, 8) + slot(0, 4, 0)};
    const QStringList m = reportLines(v.PrintFN);
    EXPECT_EQ(codeLines(m, 6).join('\n').toStdString(), want.join('\n').toStdString()) << m.join('\n').toStdString();
    // The last receipts of the tea, in the view's name order (coffee first).
    ASSERT_EQ(v.StGSelRep.size(), 2u);
    EXPECT_EQ(v.CellText(1, 1).toStdString(), under("Чай", v.CellText(1, 1).size()).toStdString());
    EXPECT_EQ(v.CellText(6, 1).trimmed(), QStringLiteral("20"));
    EXPECT_EQ(v.CellText(7, 1), QStringLiteral("14.03.24"));
    EXPECT_EQ(v.CellText(12, 1).trimmed(), QStringLiteral("4"));
    EXPECT_EQ(v.CellText(13, 1), QStringLiteral("15.03.24"));
  }
  {
    TParamRec& p = march();
    p.db = 15;
    reports::SetRepAccount(p, 0, Set100{});
    reports::TRepDMTRun v;
    v.Work();
    // Today: the tea's 15 left of yesterday, 3 sold; the coffee's 20, 2.
    const QStringList want = {row(1002, "Кофе") + slot(20, 0, 2), row(1001, "Чай") + slot(15, 0, 3)};
    const QStringList m = reportLines(v.PrintFN);
    EXPECT_EQ(codeLines(m, 6).join('\n').toStdString(), want.join('\n').toStdString()) << m.join('\n').toStdString();
  }
}

// The goods distribution over the two accounts, with the transfer dates,
// in both modes.
TEST_F(ProgramFolderMovements, TheGoodsDistributionCountsTheFirstCard) {
  for (bool sql : {false, true})
    for (bool dates : {false, true}) {
      SCOPED_TRACE(testing::Message() << (dates ? "dates" : "stock") << (sql ? ", SQL" : ""));
      if (sql && !dm) {
        ASSERT_NO_FATAL_FAILURE(toDatabase());
      }
      reports::TRepTDisRun v;
      v.ArrayIN = {{0, QStringLiteral("Основной склад")}, {1, QStringLiteral("Магазин")}};
      v.ShName[0] = QStringLiteral("Основной склад");
      v.ShName[1] = QStringLiteral("Магазин");
      v.CBoxDat = dates;
      v.Work();
      const QStringList m = reportLines(v.PrintFN);
      QStringList rows;
      for (const QString& l : m)
        if (l.size() > 12 && l.mid(5, 7).trimmed().toInt() >= 1001) rows << l.mid(5);
      // By hand: tea 8 left on the main warehouse (20 - 5 - 3 - 4) and the
      // 4 moved in today on account 1; coffee 18 on the main warehouse.
      const auto n = [](int k) { return k ? QString::asprintf("%12d", k) : QStringLiteral("          - "); };
      const QString none(12, QLatin1Char(' '));
      const auto row = [&](int code, const char* name, int a0, int a1, const QString& date1) {
        QString l = QString::asprintf("%7d%8d ", code, 0) + under(name, 50);
        // With the dates: a blank column, then each account's stock and
        // the date of its first transfer in.
        if (dates) return l + none + n(a0) + none + n(a1) + date1.rightJustified(12) + n(a0 + a1);
        return l + n(a0) + n(a1) + n(a0 + a1);
      };
      const QStringList want = {row(1002, "Кофе", 18, 0, QString()),
                                row(1001, "Чай", 8, 4, QStringLiteral("15.03.24"))};
      EXPECT_EQ(rows.join('\n').toStdString(), want.join('\n').toStdString()) << m.join('\n').toStdString();
    }
}

// With today's receipt at purchase prices each goods item has a second
// batch: the distribution keeps one row per goods item, in both modes.
TEST_F(ProgramFolderMovements, TheGoodsDistributionJoinsTheFirstCardsBatches) {
  ASSERT_NO_FATAL_FAILURE(receive(
      {{1001, {QStringLiteral("10"), QStringLiteral("60")}}, {1002, {QStringLiteral("5"), QStringLiteral("150")}}}));
  for (bool sql : {false, true}) {
    SCOPED_TRACE(sql ? "SQL" : "files");
    if (sql) {
      ASSERT_NO_FATAL_FAILURE(toDatabase());
    }
    reports::TRepTDisRun v;
    v.ArrayIN = {{0, QStringLiteral("Основной склад")}, {1, QStringLiteral("Магазин")}};
    v.Work();
    QStringList rows;
    for (const QString& l : reportLines(v.PrintFN))
      if (l.size() > 12 && l.mid(5, 7).trimmed().toInt() >= 1001) rows << l.mid(5, 7).trimmed() + l.right(36);
    // By hand: tea 8 + 10 and the 4 moved, coffee 18 + 5.
    const QStringList want = {QStringLiteral("1002") + QString::asprintf("%12d", 23) + QStringLiteral("          - ") +
                                  QString::asprintf("%12d", 23),
                              QStringLiteral("1001") + QString::asprintf("%12d%12d%12d", 18, 4, 22)};
    EXPECT_EQ(rows.join('\n').toStdString(), want.join('\n').toStdString());
  }
}

// The structure of transfers out of the main warehouse: the 4 teas at
// their price 100, in both modes.
TEST_F(ProgramFolderMovements, TheTransferStructureCountsTheFirstCard) {
  for (bool sql : {false, true}) {
    SCOPED_TRACE(sql ? "SQL" : "files");
    if (sql) {
      ASSERT_NO_FATAL_FAILURE(toDatabase());
    }
    for (int h : {0, 1})
      for (bool receiving : {false, true}) {
        SCOPED_TRACE(testing::Message() << "account " << h << (receiving ? ", receiving" : ""));
        reports::SetRepAccount(march(), h, Set100{});
        reports::THitMove s;
        s.CBoxUseShP = receiving;
        s.Work();
        const QJsonArray got = structureRows(s.StGrid, false);
        // By hand: the 4 teas left the main warehouse for account 1; the
        // database's run can take the receiving account instead, the
        // folder's always takes the issuing one.
        const bool moved = sql && receiving ? h == 1 : h == 0;
        if (!moved) {
          EXPECT_TRUE(got.isEmpty()) << compactJson(got);
          continue;
        }
        ASSERT_EQ(got.size(), 1) << compactJson(got) << s.Text.join('\n').toStdString();
        const QJsonArray r = got[0].toArray();
        EXPECT_EQ(r[0].toInt(), 1001);
        EXPECT_EQ(r[2].toDouble(), 4);
        EXPECT_EQ(r[4].toDouble(), 400);
      }
  }
}

// A sale of the main warehouse saved and not posted, `kol` of the goods
// `code` from its first batch in the goods list, then marked as its editor
// marks it.
void savedSale(double code, const QString& kol, void (TNakl::*mark)()) {
  TNakl nk(QStringLiteral("FormNakl"));
  nk.CreateCore();
  nk.FRedNew = true;
  nk.RedNew();
  nk.zn.setKod(1001);
  nk.ZagSheetExit();
  for (int i = 0; i < nk.StGBaza().Count(); ++i)
    if (nk.BazaItem(i)->b.model() == code) {
      nk.InBzGrid(7, i, kol);
      break;
    }
  nk.BazaSheetExit();
  nk.SaveClick();
  ASSERT_TRUE(nk.zn.f2());
  ASSERT_FALSE(nk.zn.f1());
  (nk.*mark)();
}

// The distribution card of the tea over the accounts, and its reservation
// and orders cards after a sale reserved and another taken as an order
// today.
TEST_F(ProgramFolderMovements, TheCardsOfTheFirstCard) {
  ASSERT_NO_FATAL_FAILURE(receive(
      {{1001, {QStringLiteral("10"), QStringLiteral("60")}}, {1002, {QStringLiteral("5"), QStringLiteral("150")}}}));
  {
    reports::TRepDistrib d;
    d.Model = 1001;
    d.Work();
    // By hand: the main warehouse holds 8 of yesterday's teas at no
    // purchase price and today's 10 at 60, the second account the 4 moved.
    EXPECT_EQ(d.Kol[0], 18);
    EXPECT_EQ(d.SumZ[0], 600);
    EXPECT_EQ(d.SumU[0], 1800);
    EXPECT_EQ(d.Kol[1], 4);
    EXPECT_EQ(d.SumZ[1], 0);
    EXPECT_EQ(d.SumU[1], 400);
    const QStringList m = reportLines(d.PrintFN);
    const QStringList tail = m.mid(m.size() - 5, 4);
    EXPECT_EQ(tail[0].left(4), QStringLiteral("  1 ")) << m.join('\n').toStdString();
    EXPECT_EQ(tail[2].simplified(), QStringLiteral("22 600 2'200")) << m.join('\n').toStdString();
  }
  ASSERT_NO_FATAL_FAILURE(savedSale(1001, QStringLiteral("2"), &TNakl::RezervClick));
  ASSERT_NO_FATAL_FAILURE(savedSale(1001, QStringLiteral("3"), &TNakl::ZakazClick));
  for (auto kind : {reports::TRepMoveZR::Reservation, reports::TRepMoveZR::Orders}) {
    SCOPED_TRACE(kind == reports::TRepMoveZR::Orders ? "orders" : "reservation");
    TParamRec& p = march();
    reports::SetRepAccount(p, 0, Set100{});
    reports::TRepMoveZR c(kind);
    c.Model = 1001;
    c.Work();
    // By hand: the one line of today's invoice 3 (reserved) or 4 (order).
    ASSERT_EQ(c.StGRep.size(), 1u) << reportLines(c.PrintFN).join('\n').toStdString();
    const int n = kind == reports::TRepMoveZR::Orders ? 3 : 2;
    EXPECT_EQ(c.StGRep[0].n, n + 1);
    EXPECT_EQ(c.StGRep[0].rk, n);
    const QStringList m = reportLines(c.PrintFN);
    const QString total = m[m.size() - 4];
    EXPECT_TRUE(total.simplified().endsWith(QStringLiteral("| 0 | %1 | %1 |").arg(n))) << m.join('\n').toStdString();
  }
}

// A reservation of 2 teas made yesterday: the reservation card of today
// carries it from before the period, the month's card lists it, and the
// goods distribution without the reserve leaves 6 of the main warehouse's 8.
TEST_F(ProgramFolderMovements, AReservationOfYesterdayInTheCardAndTheDistribution) {
  day(14);
  ASSERT_NO_FATAL_FAILURE(savedSale(1001, QStringLiteral("2"), &TNakl::RezervClick));
  day(15);
  for (int from : {15, 1}) {
    SCOPED_TRACE(testing::Message() << "from " << from << ".03");
    TParamRec& p = march();
    p.db = uint16_t(from);
    reports::SetRepAccount(p, 0, Set100{});
    reports::TRepMoveZR c(reports::TRepMoveZR::Reservation);
    c.Model = 1001;
    c.Work();
    const QStringList m = reportLines(c.PrintFN);
    ASSERT_GE(m.size(), 9) << m.join('\n').toStdString();
    // By hand: opening 2 from yesterday, or the line of invoice 3 within
    // the month; 2 reserved at the end either way.
    EXPECT_TRUE(m[8].simplified().endsWith(QStringLiteral("| %1 |").arg(from == 15 ? 2 : 0))) << m[8].toStdString();
    ASSERT_EQ(c.StGRep.size(), from == 15 ? 0u : 1u);
    if (from == 1) {
      EXPECT_EQ(c.StGRep[0].n, 3);
      EXPECT_EQ(c.StGRep[0].rk, 2);
    }
    EXPECT_TRUE(m[m.size() - 4].simplified().endsWith(QStringLiteral("| 0 | %1 | 2 |").arg(from == 15 ? 0 : 2)))
        << m.join('\n').toStdString();
  }
  reports::TRepTDisRun v;
  v.ArrayIN = {{0, QStringLiteral("Основной склад")}, {1, QStringLiteral("Магазин")}};
  v.CBoxRez = true;
  v.Work();
  const QString tea = reportLines(v.PrintFN).filter(QStringLiteral("Чай")).value(0);
  EXPECT_EQ(tea.right(36).toStdString(), QString::asprintf("%12d%12d%12d", 6, 4, 10).toStdString());
}

// The disposal statement with taxes and by goods code, and the disposal
// files N 4 and N 5, of the month's three sales.
TEST_F(ProgramFolderMovements, TheDisposalStatementsCountTheFirstCard) {
  globals().DBNumber = 12;
  TParamRec& p = march();
  p.k = -1;
  p.h = 0;
  reports::TRWB02 w;
  w.Work();
  const QStringList m = reportLines(w.PrintFN);
  // By hand, in name order: coffee 2 at no purchase price and 200, tea 5 + 3
  // at 100; the goods cards carry no sales tax.
  const auto row = [](const char* name, int kol, double zc, double rc) {
    return under(name, 50) + QString::asprintf("%10d%11.2f%11.2f%11.2f%11.2f%7.2f%11.2f", kol, zc, rc, kol * rc,
                                               kol * (rc - zc), 0.0, 0.0);
  };
  QStringList rows;
  for (const QString& l : m)
    if (l.startsWith(QStringLiteral("Кофе")) || l.startsWith(QStringLiteral("Чай"))) rows << l;
  EXPECT_EQ(rows.join('\n').toStdString(),
            (QStringList{row("Кофе", 2, 0, 200), row("Чай", 8, 0, 100)}).join('\n').toStdString())
      << m.join('\n').toStdString();
  // By goods code, of the one-time buyer alone and of every buyer but him.
  for (int flag : {1, 2}) {
    SCOPED_TRACE(flag == 1 ? "only the one-time buyer" : "all but the one-time buyer");
    p.k = 1001;
    reports::TRWB03 c;
    c.FlagKl = flag;
    c.Work();
    QStringList got;
    for (const QString& l : reportLines(c.PrintFN))
      if (l.startsWith(QStringLiteral("Кофе")) || l.startsWith(QStringLiteral("Чай"))) got << l;
    QStringList want;
    if (flag == 1)
      want << under("Кофе", 50) + QString::asprintf("%10d", 2) << under("Чай", 50) + QString::asprintf("%10d", 8);
    EXPECT_EQ(got.join('\n').toStdString(), want.join('\n').toStdString());
  }
  p.k = -1;
  // The files against the reference over the folder read back.
  const QString desc = description();
  const QJsonObject conds{{"db", QJsonArray{1, 3, 24}},
                          {"de", QJsonArray{16, 3, 24}},
                          {"dbnum", 12},
                          {"cards", QJsonObject{{"1001", QJsonObject{{"name", QStringLiteral("Разовый клиент")}}}}}};
  const QJsonObject want = reference("disposal.py", {desc}, conds).object();
  ASSERT_FALSE(want.isEmpty());
  reports::TRWB04().Work();
  reports::TRWB05().Work();
  for (const char* f : {"4", "5", "5D"}) {
    SCOPED_TRACE(f);
    const QString name = QString::fromLatin1(f) + (QByteArray(f) == "5D" ? "" : "_") + QStringLiteral("12_0103.txt");
    EXPECT_EQ(cp::fromCp1251(readFile(globals().DirTemp + QLatin1Char('/') + name)).toStdString(),
              want.value(QLatin1String(f)).toString().toStdString());
  }
  // By hand: file N 4 has a line per goods item and price, N 5 a line per
  // sale line (one yesterday, two today) and a line per invoice.
  EXPECT_EQ(want.value("4").toString().count(QStringLiteral("\r\n")), 2);
  EXPECT_EQ(want.value("5").toString().count(QStringLiteral("\r\n")), 3);
  EXPECT_EQ(want.value("5D").toString().count(QStringLiteral("\r\n")), 2);
  EXPECT_TRUE(
      want.value("4").toString().startsWith(under("Кофе", 50) + QStringLiteral("     2.000     200.00     400.00")));
}

}  // namespace
}  // namespace lmw::test
