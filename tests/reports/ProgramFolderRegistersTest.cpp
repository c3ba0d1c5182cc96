// The registers on a data folder the program made itself: the sales
// invoices', the receipts', the transfers' (between two accounts and on
// one) and the consolidated invoice, in both modes, against the references over the folder read back
// (fixture/folder.py) and figures worked by hand.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <functional>
#include <tuple>
#include <vector>

#include "reports/ProgramFolder.h"
#include "reports/registers/ItogNk.h"
#include "reports/registers/ListNk.h"
#include "reports/registers/ListPr.h"
#include "reports/registers/ListVd.h"

namespace lmw::test {
namespace {

// The register's rows as the references give them: number, the sums the
// register shows.
QString registerRows(const std::vector<TRecReport>& rows, bool withIk) {
  QStringList out;
  for (const TRecReport& r : rows) {
    QString l = QString::number(r.n);
    if (withIk) l += QLatin1Char('/') + QString::number(r.ik);
    for (double v : {r.sump, r.zsum, r.sumi, r.nac, r.SumRNDS10, r.SumRNDS20, r.SumZNDS10, r.SumZNDS20, r.plata})
      l += QLatin1Char(' ') + QString::number(std::round(v * 100) / 100 + 0.0, 'f', 2);
    out << l;
  }
  return out.join('\n');
}

QString registerRows(const QJsonArray& rows, bool withIk) {
  QStringList out;
  for (const QJsonValue& v : rows) {
    const QJsonObject o = v.toObject();
    QString l = QString::number(o["n"].toInt());
    if (withIk) l += QLatin1Char('/') + QString::number(o["ik"].toInt());
    for (const char* k : {"sump", "zsum", "sumi", "nac", "r10", "r20", "z10", "z20", "plata"})
      l += QLatin1Char(' ') + QString::number(std::round(o[QLatin1String(k)].toDouble() * 100) / 100 + 0.0, 'f', 2);
    out << l;
  }
  return out.join('\n');
}

class ProgramFolderRegisters : public ProgramFolder {
 protected:
  // A register run in file mode, then on the database, each with and
  // without the VAT columns (with them the database's rows come from the
  // lines, else from the headers' totals), against the reference `report`'s
  // rows; what `run(vat)` listed and the reference's answer go to `check`.
  void inEveryMode(const char* report, const std::function<QString(bool vat)>& run, bool withIk,
                   const std::function<void(const QJsonArray&)>& check) {
    const QString desc = description();
    for (bool sql : {false, true})
      for (bool vat : {false, true}) {
        SCOPED_TRACE(testing::Message() << (sql ? "SQL" : "files") << (vat ? ", VAT columns" : ""));
        if (sql && !dm) {
          ASSERT_NO_FATAL_FAILURE(toDatabase());
        }
        march();
        const QString got = run(vat);
        const QJsonObject cond{
            {"begin", QJsonArray{1, 3, 24}}, {"end", QJsonArray{16, 3, 24}}, {"sql", sql}, {"vatcols", vat}};
        const QJsonArray want = reference("reference.py", {QString::fromLatin1(report), desc}, cond).array();
        EXPECT_EQ(got.toStdString(), registerRows(want, withIk).toStdString());
        check(want);
      }
  }
};

// The sales invoice register of the period: yesterday's invoice of 5 teas,
// today's of 3 teas and 2 coffees, in both modes.
TEST_F(ProgramFolderRegisters, TheInvoiceRegisterListsBothDaysSales) {
  inEveryMode(
      "listnk",
      [](bool vat) {
        reports::TListNk nk;
        nk.C.CBoxRNDS = vat;
        nk.Work();
        return registerRows(nk.StGRep, false);
      },
      false,
      [](const QJsonArray& want) {
        // By hand: 5 x 100 yesterday, 3 x 100 + 2 x 200 today, at the cards'
        // accounting prices; no purchase price was typed.
        ASSERT_EQ(want.size(), 2) << QJsonDocument(want).toJson().toStdString();
        EXPECT_EQ(want[0]["sump"].toDouble(), 500);
        EXPECT_EQ(want[1]["sump"].toDouble(), 700);
        EXPECT_EQ(want[1]["zsum"].toDouble(), 0);
      });
}

// The receipt register with yesterday's receipt of 20 of each card and
// today's of 10 teas at 60 and 5 coffees at 150.
TEST_F(ProgramFolderRegisters, TheReceiptRegisterListsTheFirstCardsReceipts) {
  ASSERT_NO_FATAL_FAILURE(receive(
      {{1001, {QStringLiteral("10"), QStringLiteral("60")}}, {1002, {QStringLiteral("5"), QStringLiteral("150")}}}));
  inEveryMode(
      "listpr",
      [](bool vat) {
        reports::TListPr pr;
        pr.C.CBoxZNDS = vat;
        pr.Work();
        return registerRows(pr.StGRep, true);
      },
      true,
      [](const QJsonArray& want) {
        // By hand: 20 x 100 + 20 x 200 at the accounting prices yesterday;
        // today 10 x 100 + 5 x 200, bought for 10 x 60 + 5 x 150.
        ASSERT_EQ(want.size(), 2) << QJsonDocument(want).toJson().toStdString();
        double sump = 0, zsum = 0;
        for (const QJsonValue& v : want) sump += v["sump"].toDouble(), zsum += v["zsum"].toDouble();
        EXPECT_EQ(sump, 6000 + 2000);
        EXPECT_EQ(zsum, 1350);
      });
}

// The transfer register: the 4 teas moved from the main warehouse to the
// second account today, seen from every account and from each side.
TEST_F(ProgramFolderRegisters, TheTransferRegisterListsTheFirstCardsTransfer) {
  for (bool sql : {false, true}) {
    SCOPED_TRACE(sql ? "SQL" : "files");
    if (sql) {
      ASSERT_NO_FATAL_FAILURE(toDatabase());
    }
    march();
    reports::TListVd vd;
    vd.Work();
    ASSERT_EQ(vd.StGRep.size(), 1u);
    // By hand: 4 x 100 at the tea's accounting price, no purchase price.
    EXPECT_EQ(vd.StGRep[0].n, 1);
    EXPECT_NEAR(vd.StGRep[0].sump, 400, 1e-9);
    EXPECT_NEAR(vd.StGRep[0].zsum, 0, 1e-9);
  }
}

// The one-account transfer register, the account picked as its window picks
// it (the reports remember it too): today's 4 teas out of the main
// warehouse into the second account and a revaluation of 2 teas from 100 to
// 120 inside the main warehouse, in both modes.
TEST_F(ProgramFolderRegisters, TheOneAccountTransferRegisterSignsTheFirstCardsMoves) {
  ASSERT_NO_FATAL_FAILURE(revalue(1001, QStringLiteral("2"), QStringLiteral("120")));
  const auto rows = [](const std::vector<TRecReport>& l) {
    QStringList out;
    for (const TRecReport& r : l) {
      QString t = QString::number(r.n) + QLatin1Char(' ') + QString::number(r.pk) + QLatin1Char('<') +
                  QString::number(r.ik);
      for (double x : {r.sump, r.sumi, r.dsum, r.zsum}) t += QLatin1Char(' ') + QString::number(x + 0.0, 'f', 2);
      out << t;
    }
    return out.join('\n').toStdString();
  };
  for (bool sql : {false, true}) {
    if (sql) {
      ASSERT_NO_FATAL_FAILURE(toDatabase());
    }
    // By hand, "number receiving<giving" and the sums at the receiving and
    // the giving prices, the revaluation and the purchase sum: out of the
    // main warehouse the 4 teas count against it at 100; the revaluation
    // inside it moves no stock and revalues 2 x (120 - 100); the second
    // account sees the teas come in and not the revaluation.
    struct Case {
      int32_t account;
      const char* rows;
      const char* total;
    };
    const Case cases[] = {
        {0, "1 1<0 -400.00 -400.00 0.00 0.00\n2 0<0 0.00 0.00 40.00 0.00", "-400.00 -400.00 40.00"},
        {1, "1 1<0 400.00 400.00 0.00 0.00", "400.00 400.00 0.00"},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << "account " << c.account << (sql ? ", SQL" : ""));
      march();
      reports::SetRepAccount(reports::ParamRec(), c.account, {});
      reports::TListVd1 vd;
      vd.sh2 = c.account;
      vd.Work();
      EXPECT_EQ(rows(vd.StGRep), c.rows);
      EXPECT_EQ(QString::number(vd.b_sump + 0.0, 'f', 2) + QLatin1Char(' ') + QString::number(vd.b_sumi + 0.0, 'f', 2) +
                    QLatin1Char(' ') + QString::number(vd.db_sum + 0.0, 'f', 2),
                QString::fromLatin1(c.total));
      // The text's total line carries the same sums.
      const QStringList total = vd.MemoPrint.filter(QStringLiteral("Итого "));
      ASSERT_EQ(total.size(), 1) << vd.MemoPrint.join('\n').toStdString();
      EXPECT_EQ(QString(total[0]).remove(QLatin1Char('|')).simplified(),
                QStringLiteral("Итого ") + QString::fromLatin1(c.total) + QStringLiteral(" 0.00"));
    }
  }
}

// The consolidated invoice of the two sales: the lines of both invoices
// merged by each of the merge items.
TEST_F(ProgramFolderRegisters, TheConsolidatedInvoiceMergesTheFirstCardsLines) {
  const QString desc = description();
  for (bool sql : {false, true}) {
    SCOPED_TRACE(sql ? "SQL" : "files");
    if (sql) {
      ASSERT_NO_FATAL_FAILURE(toDatabase());
    }
    for (int merge = 0; merge <= 3; ++merge) {
      SCOPED_TRACE(merge);
      reports::TItogNk nk;
      nk.ParseDocNumbers(QStringLiteral("1;2;"));
      nk.DopWork = merge;
      EXPECT_FALSE(nk.Load(false));  // none of them delivered
      EXPECT_EQ(nk.ListNk.size(), 2u);
      std::vector<std::tuple<double, double, double>> got, want;
      for (const TNkElem& e : nk.Lines) got.emplace_back(e.tl.nn(), e.tl.kol(), e.tl.czg());
      const QJsonArray ref =
          QJsonDocument::fromJson(runFixture({reportFixture(QStringLiteral("reference.py")), QStringLiteral("itognk"),
                                              desc, QStringLiteral("1;2;"), QString::number(merge)}))
              .array();
      for (const QJsonValue& v : ref) want.emplace_back(v["nn"].toDouble(), v["kol"].toDouble(), v["czg"].toDouble());
      std::sort(got.begin(), got.end());
      std::sort(want.begin(), want.end());
      EXPECT_EQ(got, want);
      // By hand: merged, the tea's 5 and 3 make one line of 8 at 100.
      if (merge != 0) {
        EXPECT_EQ(want, (std::vector<std::tuple<double, double, double>>{{1001, 8, 100}, {1002, 2, 200}}));
      } else {
        EXPECT_EQ(want.size(), 3u);
      }
    }
  }
}

}  // namespace
}  // namespace lmw::test
