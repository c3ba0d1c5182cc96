// The recipes' raw-material report on a data folder the program made
// itself: a norm typed through its editor's core over the folder's goods
// list, the first card among its materials, and the plan's needs set
// against the main warehouse's stock, against the norms and the stock
// production.py reads back and figures worked by hand.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <map>

#include "production/acts/NormWork.h"
#include "production/recipes/RepZFood.h"
#include "reports/ProgramFolder.h"

namespace lmw::test {
namespace {

class ProducedFolder : public ProgramFolder {
 protected:
  // A norm of the cake: `tea` teas and `coffee` coffees a cake, saved and
  // made active; the goods list's codes it offered.
  std::vector<double> typeNorm(double tea, double coffee) {
    TNormWork w(QStringLiteral("FormNormWork"));
    w.RedNew();
    Prihod_2 p = w.Product();
    p.setNn(1500);
    p.setName(QStringLiteral("Торт"));
    w.SetProduct(p);
    w.ZagSheetExit();
    std::vector<double> offered;
    for (int i = 0; i < w.StGBaza().Count(); ++i) {
      const double code = w.BazaItem(i)->b.model();
      offered.push_back(code);
      if (code == 1001) w.InBzGrid(2, i, QString::number(tea));
      if (code == 1002) w.InBzGrid(2, i, QString::number(coffee));
    }
    w.BazaSheetExit();
    EXPECT_EQ(w.StGBody().Count(), 2);
    w.SaveClick();
    EXPECT_TRUE(w.zw.f2());
    w.WorkClick();
    EXPECT_TRUE(w.zw.f3());
    return offered;
  }
};

TEST_F(ProducedFolder, TheRawMaterialsOfAPlanCountTheFirstCard) {
  const std::vector<double> offered = typeNorm(0.5, 2);
  // The goods list offers both cards in name order, the first card among
  // them; the store's head record is no goods.
  EXPECT_EQ(offered, (std::vector<double>{1002, 1001}));
  const QJsonObject folder =
      QJsonDocument::fromJson(runFixture({reportFixture(QStringLiteral("production.py")), globals().DirBase})).object();
  // The needs of a plan of 12 cakes from the cake's last saved norm, the
  // main warehouse's stock of every card of a code.
  const double plan = 12;
  std::map<double, std::pair<double, double>> want;  // code -> need, have
  std::vector<double> order;
  const QJsonArray norms = folder["norms"].toArray();
  for (qsizetype i = norms.size() - 1; i >= 0; --i) {
    const QJsonObject n = norms[i].toObject();
    if (n["n"].toInt() < 1 || !n["f2"].toInt() || n["product"]["nn"].toDouble() != 1500) continue;
    for (const QJsonValue& l : n["lines"].toArray()) {
      const double code = l["nn"].toDouble();
      if (!want.count(code)) order.push_back(code);
      want[code].first += l["kol"].toDouble() * plan;
    }
    break;
  }
  for (const QJsonValue& v : folder["stock"].toArray())
    if (want.count(v["model"].toDouble())) want[v["model"].toDouble()].second += v["kol"]["0"].toDouble();
  const std::vector<TRawNeed> rows = CollectRawNeeds({{1500, plan}});
  ASSERT_EQ(rows.size(), order.size());
  for (size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(rows[i].NN);
    EXPECT_EQ(rows[i].NN, order[i]);
    EXPECT_DOUBLE_EQ(rows[i].Need, want[order[i]].first);
    EXPECT_DOUBLE_EQ(rows[i].Have, want[order[i]].second);
  }
  // By hand: 6 teas of the 8 left at the main warehouse, 24 coffees of 18.
  ASSERT_EQ(order, (std::vector<double>{1002, 1001}));  // the norm's lines as typed
  EXPECT_EQ(want[1001], (std::pair<double, double>{6, 8}));
  EXPECT_EQ(want[1002], (std::pair<double, double>{24, 18}));
  // The printed lines, the names as the cards keep them (padded with
  // "_"), whole quantities without decimals: the tea without a shortage,
  // the coffee's 6 short.
  const QStringList text = RepZFoodText(rows);
  const auto line = [](const char* name, const QStringList& figures) {
    QString l = QString::fromUtf8(name).leftJustified(40, QLatin1Char('_'));
    for (const QString& f : figures) l += f.rightJustified(12);
    return l;
  };
  EXPECT_TRUE(text.contains(line("Чай", {QStringLiteral("6"), QStringLiteral("8")}))) << text.join('\n').toStdString();
  EXPECT_TRUE(text.contains(line("Кофе", {QStringLiteral("24"), QStringLiteral("18"), QStringLiteral("6")})))
      << text.join('\n').toStdString();
}

}  // namespace
}  // namespace lmw::test
