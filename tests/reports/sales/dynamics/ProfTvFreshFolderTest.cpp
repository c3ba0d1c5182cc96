// The goods dynamics' goods without sales on a data folder the program made
// itself: the first card received today and so in stock, a second card
// entered after the receipt and so without stock, nothing sold. Each card
// is a row of its own, the goods base's head record none; the reference
// reads the folder back by its own layout (fixture/folder.py).
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "base/Globals.h"
#include "clients/KlientDir.h"
#include "common/CodeSets.h"
#include "docs/StoredGoods.h"
#include "reports/ReportsFixture.h"
#include "reports/framework/RepConditions.h"
#include "reports/sales/dynamics/RepProfTv.h"
#include "support/SharedState.h"

namespace lmw::test {
namespace {

class ProfTvFreshFolder : public FreshFolderTest {
 protected:
  void SetUp() override {
    freshSharedState();
    Globals& g = globals();
    g.FlagSQL = false;
    g.RepSQLMode = false;
    g.FlagStartDone = true;
    g.FlagVideoS = false;  // one user, no separation of operators' rights
    FreshFolderTest::SetUp();
    InstallKlientDir();
    reports::InitParamRec();
  }
  // The sales of March 2024 by weeks with the stock and the goods without
  // sales, over every account.
  static void run(reports::TRepProfTv& s) {
    TParamRec& p = reports::ParamRec();
    p.db = 1, p.mb = 3, p.gb = 24;
    p.de = 16, p.me = 3, p.ge = 24;
    reports::SetRepAccount(p, -1, Set100{});
    s.CodeT = 1;
    s.C.CBoxType = 1;
    s.C.CBoxOst = s.C.CBoxZeroOst = true;
    s.Work();
  }
};

TEST_F(ProfTvFreshFolder, EveryCardWithoutSalesIsARowAndTheHeadRecordNone) {
  ASSERT_EQ(AddCardAsListDoes(QStringLiteral("Чай"), 100), 1001);
  ASSERT_EQ(ReceiveEveryCard(QStringLiteral("20"), 1001), 1);
  ASSERT_EQ(AddCardAsListDoes(QStringLiteral("Кофе"), 200), 1002);
  reports::TRepProfTv s;
  run(s);
  // Each row as code, stock and its value at the accounting price.
  QStringList got;
  for (const auto& r : s.StGRep) got << QStringLiteral("%1 %2 %3").arg(r->NN).arg(r->KolOst).arg(r->SumOstR);
  // By hand, in name order and the totals last: the coffee without stock,
  // the tea's 20 at 100.
  EXPECT_EQ(got.join(QStringLiteral(", ")).toStdString(), "1002 0 0, 1001 20 2000, -1 20 2000")
      << s.Text.join('\n').toStdString();
  const QString desc = tmp.path() + QStringLiteral("/folder.json");
  writeFile(desc, runFixture({reportFixture(QStringLiteral("folder.py")), globals().DirBase}));
  const QJsonObject cond{{"report", "prof_tv"}, {"begin", QJsonArray{1, 3, 24}}, {"kind", 1}, {"sh", -1},
                         {"ost", true},         {"zero_ost", true}};
  QStringList want;
  for (const QJsonValue& v : QJsonDocument::fromJson(runFixture({reportFixture(QStringLiteral("sales.py")), desc,
                                                                 QString::fromUtf8(QJsonDocument(cond).toJson(
                                                                     QJsonDocument::Compact))}))
                                 .array())
    want << QStringLiteral("%1 %2 %3").arg(v[0].toInt()).arg(v[6].toDouble()).arg(v[7].toDouble());
  EXPECT_EQ(got.join(QStringLiteral(", ")).toStdString(), want.join(QStringLiteral(", ")).toStdString());
}

// The rows' order is their names' Windows-1251 bytes as the cards keep them
// (filled with "_"), compared unsigned: names alike in their first 16 bytes
// and apart later, Latin before Cyrillic, capitals before small letters, and
// two alike kept in the order they came.
TEST_F(ProfTvFreshFolder, RowsGoInTheOrderOfTheirNamesBytes) {
  const QStringList names = {QStringLiteral("Чай черный"),    QStringLiteral("Молоко пастеризованное 3.2%"),
                             QStringLiteral("Хлеб"),          QStringLiteral("Сок яблочный 1 л."),
                             QStringLiteral("чай"),           QStringLiteral("Молоко пастеризованное 2.5%"),
                             QStringLiteral("Хлеб"),          QStringLiteral("Сок яблочный 1 л"),
                             QStringLiteral("Zebra"),         QStringLiteral("Чай"),
                             QStringLiteral("Арбуз")};
  for (int i = 0; i < names.size(); ++i) ASSERT_EQ(AddCardAsListDoes(names[i], 10 + i), 1001 + i);
  reports::TRepProfTv s;
  run(s);
  QStringList got;
  // The cards' names as the list stores them, filled with "_".
  for (const auto& r : s.StGRep) {
    QString name = r->Name;
    while (name.endsWith(QLatin1Char('_'))) name.chop(1);
    got << QStringLiteral("%1 %2").arg(r->NN).arg(name);
  }
  // By hand: "Z" (0x5A) first, then the capitals А (0xC0), М, С, Х, Ч, then
  // the small ч (0xF7); a name's "_" (0x5F) after a point (0x2E) or a blank
  // (0x20) in its place; the totals last.
  EXPECT_EQ(got.join(QStringLiteral(", ")).toStdString(),
            QStringLiteral("1009 Zebra, 1011 Арбуз, 1006 Молоко пастеризованное 2.5%, 1002 Молоко пастеризованное 3.2%, "
                           "1004 Сок яблочный 1 л., 1008 Сок яблочный 1 л, 1003 Хлеб, 1007 Хлеб, 1001 Чай черный, "
                           "1010 Чай, 1005 чай, -1 Итого : ")
                .toStdString());
}

}  // namespace
}  // namespace lmw::test
