// "Статистика покупок" on a data folder the program made itself, with a
// second receipt of today: the receipts of the period by hour, by sum band
// and by operator, in both storage modes, against the receipts as the
// folder's description reads them back (fixture/folder.py) and figures
// worked by hand.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <vector>

#include "base/text/CodePage.h"
#include "reports/Cents.h"
#include "reports/ProgramFolder.h"
#include "reports/sales/statistics/StatSale.h"

namespace lmw::test {
namespace {

class ProgramFolderPurchases : public ProgramFolder {
 protected:
  // What the statistics must take from the folder read back: the posted
  // receipts of March up to the 15th, each with its sum at the lines'
  // accounting prices and its line count.
  struct Taken {
    int count = 0, lines = 0, days = 0;
    double sum = 0;
    std::vector<double> sums;
  };
  Taken fromDescription() {
    const QJsonObject d = QJsonDocument::fromJson(readFile(description())).object();
    Taken t;
    QSet<int> days;
    for (const QJsonValue& v : d["receipts"].toArray()) {
      const QJsonObject r = v.toObject();
      if (r["n"].toInt() < 1 || !r["f1"].toInt() || !r["f2"].toInt() || r["m"].toInt() != 3 || r["d"].toInt() > 15)
        continue;
      double s = 0;
      for (const QJsonValue& l : r["lines"].toArray()) s += l["kol"].toDouble() * l["cen"].toDouble();
      ++t.count;
      t.lines += int(r["lines"].toArray().size());
      t.sum += s;
      t.sums.push_back(s);
      days.insert(r["d"].toInt());
    }
    t.days = int(days.size());
    return t;
  }
};

// Yesterday 20 teas (100) and 20 coffees (200) came in, today 10 teas at a
// purchase price of 60.
TEST_F(ProgramFolderPurchases, TheStatisticsCountTheFirstCardsReceipts) {
  ASSERT_NO_FATAL_FAILURE(receive({{1001, {QStringLiteral("10"), QStringLiteral("60")}}}));
  const Taken want = fromDescription();
  // By hand: 6000 yesterday in two lines, 1000 today in one, on two days.
  ASSERT_EQ(want.count, 2);
  EXPECT_EQ(want.lines, 3);
  EXPECT_EQ(cents(want.sum), 7000);
  EXPECT_EQ(want.days, 2);
  for (bool sql : {false, true}) {
    SCOPED_TRACE(sql ? "SQL" : "files");
    if (sql) {
      ASSERT_NO_FATAL_FAILURE(toDatabase());
    }
    TParamRec& p = march();
    p.h = -1;
    p.h_set.fill(0);
    reports::TStatPok s;
    s.C.CBoxOper = true;
    s.Work();
    EXPECT_EQ(s.WDCount, want.days);
    EXPECT_EQ(s.AKol[24], want.count);
    EXPECT_EQ(cents(s.ASum[24]), cents(want.sum));
    // Both typed at ten o'clock.
    EXPECT_EQ(s.AKol[10], want.count);
    EXPECT_EQ(cents(s.ASum[10]), cents(want.sum));
    // One receipt from 1000 (today's) and one from 2000 (yesterday's).
    EXPECT_EQ(s.AKol1000[24], 1);
    EXPECT_EQ(s.AKol2000[24], 1);
    EXPECT_EQ(s.AKol0[24] + s.AKol200[24] + s.AKol500[24], 0);
    // The operator who typed both, with their lines.
    const int oper = globals().CurOperCode;
    EXPECT_EQ(s.DocCount[size_t(oper)], want.count);
    EXPECT_EQ(s.DocStCount[size_t(oper)], want.lines);
    // The hour's printed line: one receipt a day, 3500 a day, 3500 a
    // receipt, half a receipt a day in each of the two upper bands.
    const auto rj = [](const char* t) { return QString::fromLatin1(t).rightJustified(12); };
    const QString none = rj("- ");
    const QString hour = QStringLiteral("10.00 - 11.00") + rj("1.0") + rj("3500.00") + rj("3500.00") + none + none + none +
                         rj("0.5") + rj("0.5");
    const QStringList printed =
        cp::fromCp1251(readFile(globals().DirTemp + QLatin1Char('/') + s.PrintFN)).split(QStringLiteral("\r\n"));
    EXPECT_TRUE(printed.contains(hour)) << printed.join('\n').toStdString();
  }
}

}  // namespace
}  // namespace lmw::test
