// The production texts against golden copies in tests/production/golden
// (Windows-1251, CR LF, the clock of the tests; LMW_UPDATE_GOLDEN rewrites
// them): the act in its variants, the norm, the two reports.
#include <QJsonArray>

#include "ProductionFixture.h"
#include "base/CodePage.h"
#include "common/StGCollect.h"
#include "model/docs/NkElem.h"
#include "production/NormWork.h"
#include "production/Work.h"
#include "production/WorkReports.h"
#include "production/WorkText.h"

namespace lmw::test {

namespace {

Prihod_2 rawLine(double nn, const QString& name, double kol, double cz) {
  Prihod_2 t;
  t.setNn(nn);
  t.setName(name);
  t.setKol(kol);
  t.setCz(cz);
  return t;
}

QJsonObject act(int n, int d, int m, int hi, int hp, bool posted, bool saved, double product, double kol, double cz,
                double cen, const QString& name) {
  return QJsonObject{{"n", n},   {"d", d},   {"m", m},           {"g", 24},          {"hi", hi},
                     {"hp", hp}, {"f1", posted ? 1 : 0},         {"f2", saved ? 1 : 0}, {"marker", true},
                     {"product", QJsonObject{{"nn", product}, {"kol", kol}, {"cz", cz}, {"cen", cen}, {"name", name}}}};
}

}  // namespace

class PrintGolden : public ProductionFile {};

TEST_F(PrintGolden, TheActAtRateTwoWithAndWithoutPricesAndBothNorms) {
  TWork w(QStringLiteral("FormWork"));
  w.InitVideoParam();
  w.zw.setN(7);
  w.zw.setKurs(2);
  w.zw.setHi(0);
  w.zw.setHp(1);
  Prihod_2 p = w.Product();
  p.setName(QStringLiteral("Торт праздничный").leftJustified(120, QLatin1Char('_')));
  p.setKol(2);
  p.setCz(15.0125);
  p.setCen(50);
  w.SetProduct(p);
  w.StGBody().Insert(std::make_unique<TNkElem>(TNkElem::Create02(rawLine(1011, "Мука высшего сорта", 3, 10.005))));
  w.StGBody().Insert(std::make_unique<TNkElem>(TNkElem::Create02(rawLine(1012, "Ванилин", 0, 1))));
  w.Print();
  expectGolden(w.PrintFilePath(), "work-prices.txt");
  w.PrintRC = false;
  w.PrintNorm2 = true;
  w.Print();
  expectGolden(w.PrintFilePath(), "work-norm2.txt");
  // No product quantity: no consumption norm.
  p.setKol(0);
  w.SetProduct(p);
  w.PrintNorm2 = false;
  w.Print();
  expectGolden(w.PrintFilePath(), "work-noproduct.txt");
}

TEST_F(PrintGolden, TheNorm) {
  TNormWork w(QStringLiteral("FormNormWork"));
  w.InitVideoParam();
  w.zw.setN(3);
  w.zw.setF2(true);
  Prihod_2 p = w.Product();
  p.setNn(1500);
  p.setName(QStringLiteral("Торт"));
  w.SetProduct(p);
  w.StGBody().Insert(std::make_unique<TNkElem>(TNkElem::Create02(rawLine(1011, "Мука высшего сорта", 0.35, 2))));
  w.Print();
  expectGolden(w.PrintFilePath(), "n_work.txt");
}

TEST_F(PrintGolden, TheProducedProductsWithAndWithoutDetails) {
  writeStore(QJsonObject{
      {"works", QJsonArray{act(1, 3, 3, 2, 3, true, true, 1500, 2, 10.5, 20, "Торт"),
                           act(2, 5, 3, 2, 4, true, true, 1500, 1.5, 11, 20, "Торт"),
                           act(3, 4, 3, 2, 3, true, true, 1400, 4, 3, 5, "Булка"),
                           act(4, 6, 3, 2, 3, false, true, 1400, 9, 3, 5, "Булка"),
                           act(-5, 6, 3, 2, 3, true, true, 1400, 9, 3, 5, "Булка"),
                           act(6, 10, 3, 2, 3, true, true, 1400, 9, 3, 5, "Булка"),
                           act(7, 9, 3, 2, 3, true, true, 1300, 0, 0, 0, "Пустой")}}});
  TRepIsWorkParams q;
  q.p = TWorkPeriod{1, 3, 24, 10, 3, 24};  // the end day left out
  for (bool items : {true, false}) {
    q.items = items;
    q.nameSh = items;
    const std::vector<TRepIsWork> rows = CollectIsWork(q);
    ASSERT_EQ(rows.size(), 4u);
    const QString path = globals().DirTemp + "/RIsWork-FormRepIsWork.txt";
    WriteWorkText(path, RepIsWorkText(q, rows));
    expectGolden(path, items ? "RIsWork-details.txt" : "RIsWork-totals.txt");
  }
  q.recipient = 4;
  EXPECT_EQ(CollectIsWork(q).size(), 1u);
}

TEST_F(PrintGolden, TheFinishedGoodsWithTheNewerNormAndASharedMaterial) {
  const auto transfer = [](int n, int d, bool posted, QJsonArray lines) {
    return QJsonObject{{"n", n}, {"d", d}, {"m", 3}, {"g", 24}, {"hi", 2}, {"hp", 3}, {"f1", posted ? 1 : 0},
                       {"f2", 1}, {"lines", lines}};
  };
  const auto ln = [](double nn, double kol, const QString& name) {
    return QJsonObject{{"nn", nn}, {"kol", kol}, {"name", name}};
  };
  const auto norm = [](int n, double product, bool active, QJsonArray lines) {
    return QJsonObject{{"n", n}, {"d", 1}, {"m", 3}, {"g", 24}, {"f2", 1}, {"f3", active ? 1 : 0},
                       {"marker", true}, {"product", QJsonObject{{"nn", product}, {"name", "x"}}}, {"lines", lines}};
  };
  writeStore(QJsonObject{
      {"transfers", QJsonArray{transfer(1, 3, true, {ln(1500, 4, "Торт"), ln(1600, 2, "Пирог")}),
                               transfer(2, 4, true, {ln(1500, 1, "Торт"), ln(1700, 3, "Хлеб")}),
                               transfer(3, 5, false, {ln(1500, 100, "Торт")})}},
      {"norms", QJsonArray{norm(1, 1500, true, {ln(1011, 9, "Мука")}),
                           norm(2, 1500, true, {ln(1011, 0.5, "Мука"), ln(1012, 0.25, "Сахар")}),
                           norm(3, 1500, false, {ln(1013, 7, "Соль")}),
                           norm(4, 1600, true, {ln(1011, 1.5, "Мука")})}}});
  TRepPPParams q;
  q.p = TWorkPeriod{1, 3, 24, 1, 4, 24};
  q.sdal = 2;
  q.poluchil = 3;
  const std::vector<TRecPP> rows = CollectPP(q);
  const QString path = globals().DirTemp + "/rep31-FormRepPP.txt";
  WriteWorkText(path, RepPPText(q, rows));
  expectGolden(path, "rep31.txt");
}

}  // namespace lmw::test
