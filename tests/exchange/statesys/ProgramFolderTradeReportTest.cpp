// "Отчет по торговле алкоголем" on a data folder the program made itself
// (goods from 1001, the first card in stock, documents of yesterday and
// today, a second account): the goods sold in March with the receipt each
// batch came from, against figures worked by hand from the folder's
// documents.
#include <gtest/gtest.h>

#include "base/Dates.h"
#include "exchange/ProgramFolderEnv.h"
#include "exchange/statesys/alco/TradeReport.h"
#include "base/text/StrUtils.h"

namespace lmw::test {
namespace {

class ProgramFolderTradeReport : public ProgramFolderExchange {};

TEST_F(ProgramFolderTradeReport, TheSalesComeFromYesterdaysReceipt) {
  alco::TRepAlcoCond c;
  c.datb = EncodeDateSafe(1, 3, 24);
  c.date = EncodeDateSafe(16, 3, 24);
  alco::TRepAlcoWork w;
  const QString name = w.Work(c);
  QStringList rows;
  for (const TRepAlco& r : w.rows)
    rows << QStringLiteral("%1 %2 %3 %4 %5 %6")
                .arg(r.NN)
                .arg(TrimStrMode(r.Name, 5))
                .arg(r.Cen)
                .arg(r.Kol)
                .arg(r.DocNom)
                .arg(r.PostName.trimmed());
  rows.sort();
  // By hand: 9 teas at 100 (5 yesterday, 3 and 1 today) and 2 coffees at
  // 200, both of the receipt 1 of the 14th; the supplier named is the
  // lines' own, the code 1002 a new card takes (the receipt does not split
  // batches by supplier), here the buyer the folder entered first.
  EXPECT_EQ(rows.join('\n').toStdString(), QStringLiteral("1001 Чай 100 9 1 Покупатель\n"
                                                          "1002 Кофе 200 2 1 Покупатель")
                                               .toStdString());
  const QStringList lines = w.Print(c);
  EXPECT_EQ(lines.value(2), QStringLiteral("  Отчет по торговле алкоголем с 01.03.24 по 16.03.24"));
  EXPECT_FALSE(readFile(globals().DirTemp + QLatin1Char('/') + name).isEmpty());
}

}  // namespace
}  // namespace lmw::test
