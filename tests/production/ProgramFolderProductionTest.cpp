// Production on a data folder the program made itself: an acceptance act
// typed through its editor's core over the folder's goods list (teas
// bought at 60 today, the first card among the materials), a norm of its
// product typed through the norm editor, a transfer of the product back to
// the main warehouse and standing orders typed through the orders' table.
// The acts' register, the finished goods by norms, an act filled by a
// chosen norm, the raw materials report, the order feasibility check and
// the printed views of the invoices by recipe and by kits against the
// folder read back apart from the program (folderregs.py, production.py,
// folder.py) and figures worked by hand.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cmath>
#include <map>
#include <set>

#include "model/goods/BzElem.h"
#include "production/acts/NormWork.h"
#include "production/acts/Work.h"
#include "production/acts/WorkReports.h"
#include "production/acts/ui/FormWork.h"
#include "production/recipes/FoodList.h"
#include "production/recipes/NklFood.h"
#include "production/recipes/RepZFood.h"
#include "production/recipes/ZFood.h"
#include "production/recipes/ui/FormRepZFood.h"
#include "common/ui/grids/StGGrid.h"
#include "model/exchange/ElemZFood.h"
#include "base/text/CodePage.h"
#include "production/kits/NaklComplect.h"
#include "production/glass/GlassNkl.h"
#include "production/glass/ui/FormGlassNkl.h"
#include "common/StGCollect.h"
#include "store/FileTable.h"
#include "store/TypedFile.h"
#include "store/records/RecordsGoods.h"
#include "reports/ProgramFolder.h"
#include "reports/ProgramFolderClients.h"
#include "reports/registers/ListWork.h"

namespace lmw::test {
namespace {


class ProgramFolderProduction : public ProgramFolder {
 protected:
  void SetUp() override {
    ProgramFolder::SetUp();
    if (HasFatalFailure()) return;
    // Today 10 more teas, bought at 60.
    ASSERT_NO_FATAL_FAILURE(receive({{1001, {QStringLiteral("10"), QStringLiteral("60")}}}));
  }
  // The goods list's row of a code (of the batch bought at `cz`, when
  // one is named).
  template <class Doc>
  static int rowOf(Doc& d, double code, double cz = -1) {
    for (int i = 0; i < d.StGBaza().Count(); ++i)
      if (d.BazaItem(i)->b.model() == code && (cz < 0 || d.BazaItem(i)->b.z_c() == cz)) return i;
    ADD_FAILURE() << "no row of " << code << " at " << cz;
    return -1;
  }
  // `cakes` cakes handed from the main warehouse to the shop, made of the
  // materials as typed (code, the batch's purchase price, quantity).
  // A new act of `cakes` cakes from the main warehouse to the shop, its
  // header entered.
  static void openAct(TWork& w, const char* cakes) {
    w.RedNew();
    ASSERT_EQ(w.zw.hi(), 0);
    ASSERT_EQ(w.zw.hp(), 1);
    Prihod_2 p = w.Product();
    p.setNn(1500);
    p.setName(QStringLiteral("Торт"));
    p.setCen(300);
    w.SetProduct(p);
    ASSERT_TRUE(w.EdKolProdExit(QString::fromLatin1(cakes)));
    w.ZagSheetExit();
  }
  static void produce(const char* cakes, const std::vector<std::tuple<double, double, QString>>& materials) {
    TWork w(QStringLiteral("FormWork"));
    ASSERT_NO_FATAL_FAILURE(openAct(w, cakes));
    for (const auto& [code, cz, kol] : materials) {
      const int row = rowOf(w, code, cz);
      ASSERT_GE(row, 0);
      w.InBzGrid(7, row, kol);
    }
    w.BazaSheetExit();
    ASSERT_EQ(w.StGBody().Count(), int(materials.size()));
    w.SaveClick();
    ASSERT_TRUE(w.zw.f2());
    w.WorkClick();
    ASSERT_TRUE(w.zw.f1());
  }
  // A norm of the product (the cake unless another is named) per piece,
  // saved and made active.
  static void typeNorm(const std::map<double, QString>& kol, double product = 1500,
                       const QString& name = QStringLiteral("Торт")) {
    TNormWork w(QStringLiteral("FormNormWork"));
    w.RedNew();
    Prihod_2 p = w.Product();
    p.setNn(product);
    p.setName(name);
    w.SetProduct(p);
    w.ZagSheetExit();
    // A code on the list once per batch: typed on its first row.
    std::set<double> typed;
    for (int i = 0; i < w.StGBaza().Count(); ++i)
      if (auto it = kol.find(w.BazaItem(i)->b.model()); it != kol.end() && typed.insert(it->first).second)
        w.InBzGrid(2, i, it->second);
    w.BazaSheetExit();
    ASSERT_EQ(w.StGBody().Count(), int(kol.size()));
    w.SaveClick();
    ASSERT_TRUE(w.zw.f2());
    w.WorkClick();
    ASSERT_TRUE(w.zw.f3());
  }
  // `kol` of `code` moved from the shop back to the main warehouse.
  static void transferBack(double code, const QString& kol) {
    TVNkl v(QStringLiteral("FormVNkl"));
    enter(
        v, v.zv,
        [&] {
          v.zv.setHi(1);
          v.zv.setHp(0);
        },
        [&](int i, double c) {
          if (c == code) v.InBzGrid(8, i, kol);
        },
        1);
  }
  QJsonObject production() {
    return QJsonDocument::fromJson(runFixture({reportFixture(QStringLiteral("production.py")), globals().DirBase}))
        .object();
  }
};

// The acts' register: the act of 2 cakes made of 6 teas bought at 60 and
// a coffee, from the main warehouse to the shop, for every account, for
// the product and for another product.
TEST_F(ProgramFolderProduction, TheActsRegisterCostsTheFirstCardsMaterials) {
  ASSERT_NO_FATAL_FAILURE(produce("2", {{1001, 60, QStringLiteral("6")}, {1002, 0, QStringLiteral("1")}}));
  struct Cond {
    int h, k;
    double model;
    size_t rows;
  };
  for (const Cond& c : {Cond{-1, -1, -1, 1}, Cond{0, 1, 1500, 1}, Cond{1, -1, -1, 0}, Cond{-1, -1, 1001, 0}}) {
    SCOPED_TRACE(testing::Message() << c.h << " -> " << c.k << ", product " << c.model);
    TParamRec& p = march();
    p.h = c.h, p.k = c.k;
    reports::TListWork l;
    l.Model = c.model;
    l.Work();
    const QJsonArray want = QJsonDocument::fromJson(
                                runFixture({reportFixture(QStringLiteral("folderregs.py")), QStringLiteral("listwork"),
                                            globals().DirBase,
                                            QString::fromUtf8(QJsonDocument(QJsonObject{{"begin", QJsonArray{1, 3, 24}},
                                                                                        {"end", QJsonArray{16, 3, 24}},
                                                                                        {"h", c.h},
                                                                                        {"k", c.k},
                                                                                        {"model", c.model}})
                                                                  .toJson(QJsonDocument::Compact))}))
                                .array();
    ASSERT_EQ(want.size(), int(c.rows)) << QJsonDocument(want).toJson().toStdString();
    ASSERT_EQ(l.StGRep.size(), c.rows);
    for (size_t i = 0; i < c.rows; ++i) {
      EXPECT_EQ(l.StGRep[i].n, want[int(i)]["n"].toInt());
      EXPECT_EQ(cents(l.StGRep[i].zsum), cents(want[int(i)]["cost"].toDouble()));
      EXPECT_EQ(l.StGRep[i].kol, want[int(i)]["kol"].toDouble());
    }
    if (c.rows == 0) continue;
    // By hand: 6 x 60 of the teas, the coffee bought at nothing: 360 for 2
    // cakes, 180 a cake; the print's row and total say so.
    EXPECT_EQ(want[0]["cost"].toDouble(), 360);
    EXPECT_EQ(want[0]["kol"].toDouble(), 2);
    EXPECT_NEAR(l.tzsum, 360, 1e-9);
    bool row = false, total = false;
    for (const QString& t : l.MemoPrint) {
      if (t.startsWith(QStringLiteral("|    1|15.03.24|")))
        row = t.contains(QStringLiteral("|    360.00|         2|       180|"));
      if (t.startsWith(QStringLiteral("|") + QStringLiteral("Итого ").rightJustified(54)))
        total = t.contains(QStringLiteral("|    360.00|      2.00|"));
    }
    EXPECT_TRUE(row) << l.MemoPrint.join('\n').toStdString();
    EXPECT_TRUE(total) << l.MemoPrint.join('\n').toStdString();
  }
}

// The finished goods by norms: the cake moved back from the shop to the
// main warehouse with the materials its norm consumes, and the teas moved
// to the shop, a product without a norm, alone.
TEST_F(ProgramFolderProduction, TheFinishedGoodsByNormsCountTheFirstCard) {
  ASSERT_NO_FATAL_FAILURE(produce("2", {{1001, 60, QStringLiteral("6")}}));
  ASSERT_NO_FATAL_FAILURE(typeNorm({{1001, QStringLiteral("3")}, {1002, QStringLiteral("0.5")}}));
  ASSERT_NO_FATAL_FAILURE(transferBack(1500, QStringLiteral("1")));
  const QJsonObject prod = production();
  const QJsonObject folder = QJsonDocument::fromJson(readFile(description())).object();
  for (auto [sdal, poluchil] : {std::pair{1, 0}, std::pair{0, 1}}) {
    SCOPED_TRACE(testing::Message() << sdal << " -> " << poluchil);
    // The reference from the folder read back: the transfers' lines as
    // products, each with the lines of its newest saved active norm times
    // the quantity moved, then the totals of the materials.
    std::map<double, double> moved;
    for (const QJsonValue& v : folder["transfers"].toArray())
      if (v["n"].toInt() >= 1 && v["f1"].toInt() && v["f2"].toInt() && v["hi"].toInt() == sdal &&
          v["hp"].toInt() == poluchil)
        for (const QJsonValue& l : v["lines"].toArray()) moved[l["nn"].toDouble()] += l["kol"].toDouble();
    std::vector<std::tuple<int, int, bool, double>> want;  // product, code, is product, count
    std::map<int, double> totals;
    for (auto [code, kol] : moved) {
      want.emplace_back(int(code), int(code), true, kol);
      const QJsonArray norms = prod["norms"].toArray();
      for (qsizetype i = norms.size() - 1; i >= 0; --i) {
        const QJsonObject n = norms[i].toObject();
        if (n["n"].toInt() < 1 || !n["f2"].toInt() || !n["f3"].toInt() || n["product"]["nn"].toDouble() != code)
          continue;
        for (const QJsonValue& l : n["lines"].toArray()) {
          want.emplace_back(int(code), int(l["nn"].toDouble()), false, l["kol"].toDouble() * kol);
          totals[int(l["nn"].toDouble())] += l["kol"].toDouble() * kol;
        }
        break;
      }
    }
    want.emplace_back(10000000, 10000000, true, 0);
    for (auto [code, kol] : totals) want.emplace_back(10000000, code, false, kol);
    std::sort(want.begin(), want.end(), [](const auto& a, const auto& b) {
      if (std::get<0>(a) != std::get<0>(b)) return std::get<0>(a) < std::get<0>(b);
      if (std::get<2>(a) != std::get<2>(b)) return std::get<2>(a);
      return std::get<1>(a) < std::get<1>(b);
    });
    TRepPPParams q;
    q.p = {1, 3, 24, 16, 3, 24};
    q.sdal = sdal, q.poluchil = poluchil;
    const std::vector<TRecPP> rows = CollectPP(q);
    std::vector<std::tuple<int, int, bool, double>> got;
    for (const TRecPP& r : rows) got.emplace_back(r.CodeP, r.CodeS, r.FlagP, r.Count);
    EXPECT_EQ(got, want);
    // By hand: one cake back, 3 teas and half a coffee in it; the 4 teas
    // moved to the shop have no norm.
    if (sdal == 1) {
      EXPECT_EQ(want, (std::vector<std::tuple<int, int, bool, double>>{{1500, 1500, true, 1},
                                                                       {1500, 1001, false, 3},
                                                                       {1500, 1002, false, 0.5},
                                                                       {10000000, 10000000, true, 0},
                                                                       {10000000, 1001, false, 3},
                                                                       {10000000, 1002, false, 0.5}}));
      const QStringList text = RepPPText(q, rows);
      // The material's name as its card keeps it, a whole count without
      // decimals.
      QString tea;
      for (const QJsonValue& v : folder["stock"].toArray())
        if (v["model"].toDouble() == 1001) tea = v["name"].toString();
      EXPECT_TRUE(text.contains(QStringLiteral("|   ") + tea.leftJustified(52, QLatin1Char(' '), true) + QLatin1Char('|') +
                                QString(15, QLatin1Char(' ')) + QLatin1Char('|') + QStringLiteral("3").rightJustified(15) +
                                QLatin1Char('|')))
          << text.join('\n').toStdString();
    } else {
      EXPECT_EQ(want, (std::vector<std::tuple<int, int, bool, double>>{{1001, 1001, true, 4},
                                                                       {10000000, 10000000, true, 0}}));
    }
  }
}

// The order feasibility check: 5 cakes ordered by the one-time buyer and
// 2 by a second buyer, typed through the orders' table and read
// back from its file, against the main warehouse's stock of teas (8 of
// the first card and 4 of today's batch after the act) and coffees.
TEST_F(ProgramFolderProduction, TheOrderCheckCountsTheFirstCardsStock) {
  ASSERT_NO_FATAL_FAILURE(produce("2", {{1001, 60, QStringLiteral("6")}}));
  ASSERT_NO_FATAL_FAILURE(typeNorm({{1001, QStringLiteral("3")}, {1002, QStringLiteral("4")}}));
  // The second buyer entered through the client directory, in a group of
  // its own, after the supplier the receipts named.
  const int32_t cafes = EnterGroup(QStringLiteral("Кафе"));
  ASSERT_EQ(EnterClient(cafes, QStringLiteral("Поставщик")), 1002);
  const int32_t buyer = EnterClient(cafes, QStringLiteral("Кафе Ромашка"));
  ASSERT_EQ(buyer, 1003);
  {
    TZFood z;
    z.LoadZakaz();
    ASSERT_TRUE(z.InsTov(1500, QStringLiteral("Торт")));
    ASSERT_TRUE(z.InsKl(1001));
    ASSERT_TRUE(z.InsKl(buyer));
    ASSERT_TRUE(z.SetKol(2, 0, QStringLiteral("5")));
    ASSERT_TRUE(z.SetKol(3, 0, QStringLiteral("2")));
    z.SaveZakaz();
  }
  TZFood z;
  z.LoadZakaz();
  const QJsonObject prod = production();
  for (int32_t kl : {1001, -1, buyer}) {
    SCOPED_TRACE(kl);
    // The reference: the orders and norms and the main warehouse's stock
    // by code as production.py reads them.
    std::map<double, double> have, need;
    std::map<double, QString> names;
    for (const QJsonValue& v : prod["stock"].toArray()) {
      if (v["rec"].toInt() == 0) continue;  // the store's head record
      const double q = v["kol"]["0"].toDouble();
      if (q == 0) continue;
      have[v["model"].toDouble()] += q;
      names.emplace(v["model"].toDouble(), v["name"].toString());
    }
    for (const QJsonValue& o : prod["zfood"].toArray()) {
      if (o["kol"].toDouble() <= 0 || (kl != -1 && o["codekl"].toInt() != kl)) continue;
      for (const QJsonValue& n : prod["norms"].toArray())
        if (n["n"].toInt() >= 1 && n["f2"].toInt() && n["product"]["nn"].toDouble() == o["nn"].toDouble())
          for (const QJsonValue& l : n["lines"].toArray())
            if (have.count(l["nn"].toDouble())) need[l["nn"].toDouble()] += l["kol"].toDouble() * o["kol"].toDouble();
    }
    std::vector<std::tuple<QString, double, double>> want, got;
    for (auto [code, n] : need)
      if (n > have[code]) want.emplace_back(names[code], have[code], n);
    std::sort(want.begin(), want.end());
    for (const TElemZR& r : TestZakaz(z.ZList, kl)) got.emplace_back(r.Name, r.OstKol, r.Kol);
    EXPECT_EQ(got, want);
    // By hand: 12 teas and 18 coffees at the main warehouse; the buyer's 5
    // cakes need 15 teas and 20 coffees, both short; all 7 need 21 and 28;
    // the second column's 2 need 6 and 8, neither short.
    EXPECT_EQ(have[1001], 12);
    EXPECT_EQ(have[1002], 18);
    if (kl == 1001) {
      EXPECT_EQ(need, (std::map<double, double>{{1001, 15}, {1002, 20}}));
    } else if (kl == -1) {
      EXPECT_EQ(need, (std::map<double, double>{{1001, 21}, {1002, 28}}));
    } else {
      EXPECT_TRUE(want.empty());
    }
  }
}

// The main warehouse's stock of a code over all its cards, as
// production.py reads the folder back (the store's head record no card).
double stockOf(const QJsonObject& prod, double code, int account = 0) {
  double q = 0;
  for (const QJsonValue& v : prod["stock"].toArray())
    if (v["rec"].toInt() > 0 && v["model"].toDouble() == code) q += v["kol"][QString::number(account)].toDouble();
  return q;
}

// A row of the grouped invoices' printed view: its number in 3, the name
// (as the card pads it) in 35, the quantity, and for a head row the price
// and sum, in 12 each.
QString groupRow(int n, const char* name, const char* kol, const char* price = "", const char* sum = "") {
  return QString::number(n).rightJustified(3) + QLatin1Char(' ') + QString::fromUtf8(name).leftJustified(35, QLatin1Char('_')) +
         QString::fromLatin1(kol).rightJustified(12) + (*price ? QString::fromLatin1(price).rightJustified(12) : QString()) +
         (*sum ? QString::fromLatin1(sum).rightJustified(12) : QString());
}
// The lines after the rows: the total in 24 after "Итого : " in 47, and in
// words.
QStringList groupTail(const char* total, const char* words) {
  const QString rule(71, QLatin1Char('-'));
  return {rule, QStringLiteral("    ") + QStringLiteral("Итого : ").rightJustified(47) + QString::fromLatin1(total).rightJustified(24),
          rule, QStringLiteral("Итого ") + QString::fromLatin1(total) + QStringLiteral(" /") + QString::fromUtf8(words) + QLatin1Char('/')};
}

// The goods card of a code as the store keeps it (its first).
Baz cardOf(double code) {
  TypedFile<Baz> baza(fileTable().baza);
  baza.open();
  Baz found;
  for (qint64 i = 1; i < baza.count(); ++i)
    if (Baz b = baza.read(i); b.model() == code) {
      found = b;
      break;
    }
  baza.close();
  return found;
}

// The invoice by recipe: four cakes of the finished products list sold to
// the one-time buyer, each taking 3 teas and a coffee of its norm from the
// main warehouse's batches, the first card's among them; posting writes
// off the raw materials only.
TEST_F(ProgramFolderProduction, TheRecipeInvoiceWritesOffTheFirstCardsTeas) {
  const double cake = AddCardAsListDoes(QStringLiteral("Торт"), 300);
  ASSERT_EQ(cake, 1003);
  ASSERT_NO_FATAL_FAILURE(typeNorm({{1001, QStringLiteral("3")}, {1002, QStringLiteral("1")}}, cake));
  // The finished products list gets the cake as its editor adds a goods item.
  WriteFoodList({NewFoodListRow(cardOf(cake))});
  const QJsonObject before = production();
  ASSERT_EQ(before["foodlist"].toArray().size(), 1);
  EXPECT_EQ(before["foodlist"][0]["cen1"].toDouble(), 300);
  TNklFood f(QStringLiteral("FormNklFood"));
  f.CreateCore();
  f.RedNew();
  ASSERT_EQ(f.zn.kod(), 1001);
  f.ZagSheetExit();
  ASSERT_TRUE(f.AddFood(cake, FoodPrice(ReadFoodList(), cake), 4));
  f.SaveClick();
  ASSERT_TRUE(f.zn.f2());
  f.WorkClick();
  ASSERT_TRUE(f.zn.f1());
  const QJsonObject after = production();
  // The invoice as stored: the cake line and its materials, the teas of
  // every batch they came from adding up to the norm's 12.
  const QJsonArray food = after["food"].toArray();
  ASSERT_EQ(food.size(), 1);
  double teas = 0, coffees = 0, cakes = 0;
  for (const QJsonValue& l : food[0]["lines"].toArray()) {
    if (l["nn"].toDouble() == 1001) teas += l["kol"].toDouble();
    if (l["nn"].toDouble() == 1002) coffees += l["kol"].toDouble();
    if (l["nn"].toDouble() == cake) cakes += l["kol"].toDouble();
  }
  EXPECT_EQ(teas, 12);
  EXPECT_EQ(coffees, 4);
  EXPECT_EQ(cakes, 4);
  // By hand: the main warehouse held 8 teas of the first card and 10 of
  // today's batch, 18 coffees; 12 and 4 go, the cake moves no stock.
  EXPECT_EQ(stockOf(before, 1001), 18);
  EXPECT_EQ(stockOf(after, 1001), 6);
  EXPECT_EQ(stockOf(after, 1002), 14);
  EXPECT_EQ(stockOf(after, cake), 0);
  EXPECT_EQ(f.SumFood(), 4 * 300);
  // The printed view: the short one shows the cake alone, 4 at 300.00,
  // 1200.00, and the total; the expanded one the materials under it with
  // their quantities only.
  const QStringList tail = groupTail("1200.00", "Одна тысяча двести руб. 00 коп.");
  f.Expanded = false;
  f.Print();
  QStringList text = f.PrintLines;
  qsizetype at = text.indexOf(groupRow(1, "Торт", "4", "300.00", "1200.00"));
  ASSERT_GE(at, 0) << text.join('\n').toStdString();
  EXPECT_TRUE(text[2].startsWith(QStringLiteral(" Накладная N 1 "))) << text[2].toStdString();
  EXPECT_TRUE(text[2].endsWith(QStringLiteral("Дата 15.03.24")));
  EXPECT_EQ(text.mid(at + 1, 4), tail);
  // Expanded: the cake's materials under it, the teas of both batches the
  // invoice took them from (8 and 4), the total unchanged.
  f.Expanded = true;
  f.Print();
  text = f.PrintLines;
  at = text.indexOf(groupRow(1, "Торт", "4", "300.00", "1200.00"));
  ASSERT_GE(at, 0) << text.join('\n').toStdString();
  QStringList materials = text.mid(at + 1, 3);
  for (QString& m : materials) m = m.mid(4);  // without the row numbers
  materials.sort();
  EXPECT_EQ(materials, (QStringList{groupRow(0, "Кофе", "4").mid(4), groupRow(0, "Чай", "4").mid(4), groupRow(0, "Чай", "8").mid(4)}));
  EXPECT_EQ(text.mid(at + 4, 4), tail);
}

// An act filled by a norm as "Ввод по норме" does: the cake's two active
// norms offered by the norm picker, the second chosen, a coefficient of
// 1.5. By hand: 4 cakes of 2 teas and a coffee each, times 1.5: 12 teas of
// the main warehouse's 18 (8 of the first card, 10 of today's batch) and 6
// coffees of 18; posted, 6 teas and 12 coffees stay.
TEST_F(ProgramFolderProduction, AnActFilledByTheChosenNormTakesTheFirstCardsTeas) {
  ASSERT_NO_FATAL_FAILURE(typeNorm({{1001, QStringLiteral("3")}, {1002, QStringLiteral("0.5")}}));
  ASSERT_NO_FATAL_FAILURE(typeNorm({{1001, QStringLiteral("2")}, {1002, QStringLiteral("1")}}));
  TWork w(QStringLiteral("FormWork"));
  ASSERT_NO_FATAL_FAILURE(openAct(w, "4"));
  int offered = 0;
  w.pickNorm = [&](double nn, const QString& name) {
    TFormMagNorm picker(nn, name);
    picker.FormShow();
    offered = picker.StGEdit->Count();
    picker.StGEdit->GoToInd(1);
    picker.ChooseCurrent();
    return picker.Choice;
  };
  w.askCoefficient = [](double& k) {
    k = 1.5;
    return true;
  };
  w.MenuSetNormClick();
  EXPECT_EQ(offered, 2);
  w.BazaSheetExit();
  double teas = 0, coffees = 0;
  for (int i = 0; i < w.StGBody().Count(); ++i) {
    const Prihod_2& t = w.BodyItem(i)->tl;
    (t.nn() == 1001 ? teas : coffees) += t.kol();
  }
  EXPECT_EQ(teas, 12);
  EXPECT_EQ(coffees, 6);
  w.SaveClick();
  ASSERT_TRUE(w.zw.f2());
  w.WorkClick();
  ASSERT_TRUE(w.zw.f1());
  // The act and the stock as stored, read back apart from the program.
  const QJsonObject after = production();
  const QJsonArray acts = after["acts"].toArray();
  ASSERT_FALSE(acts.isEmpty());
  double storedTeas = 0, storedCoffees = 0;
  for (const QJsonValue& l : acts.last()["lines"].toArray())
    (l["nn"].toDouble() == 1001 ? storedTeas : storedCoffees) += l["kol"].toDouble();
  EXPECT_EQ(storedTeas, 12);
  EXPECT_EQ(storedCoffees, 6);
  EXPECT_EQ(stockOf(after, 1001), 6);
  EXPECT_EQ(stockOf(after, 1002), 12);
}

// A cake whose norm was revised: first 3 teas and a coffee, then 2 teas
// and a coffee, both saved and active. The recipe invoice takes the newest
// norm; the availability report and the order check count by the same norm,
// so what they call enough the invoice can take. By hand, for 9 cakes: 18
// teas of the 18 at the main warehouse (8 of the first card, 10 of today's
// batch) and 9 coffees of 18, nothing short; the invoice then fits.
TEST_F(ProgramFolderProduction, TheRawMaterialsReportAndOrderCheckCountTheNormTheInvoiceTakes) {
  const double cake = AddCardAsListDoes(QStringLiteral("Торт"), 300);
  ASSERT_EQ(cake, 1003);
  ASSERT_NO_FATAL_FAILURE(typeNorm({{1001, QStringLiteral("3")}, {1002, QStringLiteral("1")}}, cake));
  ASSERT_NO_FATAL_FAILURE(typeNorm({{1001, QStringLiteral("2")}, {1002, QStringLiteral("1")}}, cake));
  WriteFoodList({NewFoodListRow(cardOf(cake))});
  // The reference from the files read back: the lines of the cake's last
  // saved norm times the plan, the stock of every batch of the account.
  const QJsonObject prod = production();
  std::map<double, std::pair<double, double>> want;  // code: need, have
  std::vector<double> order;
  const QJsonArray norms = prod["norms"].toArray();
  for (qsizetype i = norms.size() - 1; i >= 0; --i) {
    const QJsonObject n = norms[i].toObject();
    if (n["n"].toInt() < 1 || !n["f2"].toInt() || n["product"]["nn"].toDouble() != cake) continue;
    for (const QJsonValue& l : n["lines"].toArray()) {
      order.push_back(l["nn"].toDouble());
      want[l["nn"].toDouble()].first += l["kol"].toDouble() * 9;
    }
    break;
  }
  for (const QJsonValue& v : prod["stock"].toArray())
    if (v["rec"].toInt() > 0 && want.count(v["model"].toDouble()))
      want[v["model"].toDouble()].second += v["kol"]["0"].toDouble();
  EXPECT_EQ(want[1001], (std::pair<double, double>{18, 18}));
  EXPECT_EQ(want[1002], (std::pair<double, double>{9, 18}));

  // The report's window: 9 cakes typed into the plan, its print page.
  TFormRepZFood w;
  ASSERT_EQ(w.StGPlan->Count(), 1);
  ASSERT_TRUE(w.InPlanGrid(0, QStringLiteral("9")));
  w.PCReport->setCurrentWidget(w.SheetPrint);
  ASSERT_EQ(w.Rows.size(), order.size());
  for (size_t i = 0; i < w.Rows.size(); ++i) {
    SCOPED_TRACE(w.Rows[i].NN);
    EXPECT_EQ(w.Rows[i].NN, order[i]);
    EXPECT_DOUBLE_EQ(w.Rows[i].Need, want[order[i]].first);
    EXPECT_DOUBLE_EQ(w.Rows[i].Have, want[order[i]].second);
  }
  // Printed: the name as the card keeps it in 40, whole figures in 12, no
  // deficit column on either row.
  const QStringList text = cp::fromCp1251(readFile(w.PrintPath())).split(QStringLiteral("\r\n"));
  for (const auto& [name, need] : {std::pair{"Чай", "18"}, std::pair{"Кофе", "9"}}) {
    const QString row = QString::fromUtf8(name).leftJustified(40, QLatin1Char('_')) + QString::fromLatin1(need).rightJustified(12) +
                        QStringLiteral("18").rightJustified(12);
    EXPECT_TRUE(text.contains(row)) << row.toStdString() << "\n" << text.join('\n').toStdString();
  }

  // The order check of the same 9 cakes finds nothing short.
  TRecZFood r;
  r.setNN(cake);
  r.setCodeKl(1001);
  r.setKol(9);
  EXPECT_TRUE(TestZakaz({r}, -1).empty());

  // And the recipe invoice of 9 cakes takes 18 teas and 9 coffees.
  TNklFood f(QStringLiteral("FormNklFood"));
  f.CreateCore();
  f.RedNew();
  f.ZagSheetExit();
  ASSERT_TRUE(f.AddFood(cake, FoodPrice(ReadFoodList(), cake), 9));
  double teas = 0, coffees = 0;
  for (int i = 0; i < f.StGBody().Count(); ++i) {
    const Prihod_2& t = f.BodyItem(i)->tl;
    if (t.nn() == 1001) teas += t.kol();
    if (t.nn() == 1002) coffees += t.kol();
  }
  EXPECT_EQ(teas, 18);
  EXPECT_EQ(coffees, 9);
}

// The kit invoice: six kits of a gift set, each 2 teas and a coffee by the
// set's norm, the teas taken from both of the main warehouse's batches, the
// first card's among them.
TEST_F(ProgramFolderProduction, TheKitInvoiceTakesTheFirstCardsTeas) {
  const double set = AddCardAsListDoes(QStringLiteral("Набор"), 500);
  ASSERT_EQ(set, 1003);
  ASSERT_NO_FATAL_FAILURE(typeNorm({{1001, QStringLiteral("2")}, {1002, QStringLiteral("1")}}, set, QStringLiteral("Набор")));
  TNaklComplect k(QStringLiteral("FormNaklComplect"));
  k.InitVideoParam();
  k.RedNew();
  k.ZagSheetExit();
  // The kit's size and colour as the goods list's cards have them.
  int32_t size = -1, color = -1;
  for (int i = 0; i < k.StGBaza().Count(); ++i)
    if (k.BazaItem(i)->b.model() == 1001) size = k.BazaItem(i)->b.size_code(), color = k.BazaItem(i)->b.color_code();
  ASSERT_GE(size, 0);
  ASSERT_TRUE(k.AddKit(size, color, set, 0, 0, 500, 6));
  double teas = 0, coffees = 0;
  for (int i = 0; i < k.StGBody().Count(); ++i) {
    const Prihod_2& t = k.BodyItem(i)->tl;
    if (IsKitLine(t)) continue;
    (t.nn() == 1001 ? teas : coffees) += t.kol();
  }
  EXPECT_EQ(teas, 12);
  EXPECT_EQ(coffees, 6);
  k.SaveClick();
  ASSERT_TRUE(k.zn.f2());
  k.WorkClick();
  ASSERT_TRUE(k.zn.f1());
  // By hand: 8 teas of the first card and 10 of today's batch, 18 coffees
  // at the main warehouse; 12 and 6 go.
  const QJsonObject after = production();
  EXPECT_EQ(stockOf(after, 1001), 6);
  EXPECT_EQ(stockOf(after, 1002), 12);
  EXPECT_EQ(stockOf(after, set), 0);
  // Its printed view, expanded: the kit, 6 at 500.00, 3000.00, its
  // materials under it (the teas of both batches) and the total.
  k.Expanded = true;
  k.Print();
  const QStringList text = k.PrintLines;
  const qsizetype at = text.indexOf(groupRow(1, "Набор", "6", "500.00", "3000.00"));
  ASSERT_GE(at, 0) << text.join('\n').toStdString();
  EXPECT_TRUE(text[2].startsWith(QStringLiteral(" Накладная N ") + QString::number(k.zn.n()) + QLatin1Char(' ')));
  QStringList materials = text.mid(at + 1, 3);
  for (QString& m : materials) m = m.mid(4);  // without the row numbers
  materials.sort();
  EXPECT_EQ(materials, (QStringList{groupRow(0, "Кофе", "6").mid(4), groupRow(0, "Чай", "4").mid(4), groupRow(0, "Чай", "8").mid(4)}));
  EXPECT_EQ(text.mid(at + 4, 4), groupTail("3000.00", "Три тысячи руб. 00 коп."));
}

// The glass invoice: the picker offers the main warehouse's stock, the
// first card's among it; a sheet picked there, cut 1000 x 500 twice and
// ground at 50 a metre, priced by hand and its item file read back with
// Python's csv.
TEST_F(ProgramFolderProduction, TheGlassPickerOffersTheFirstCardAndTheSheetIsPriced) {
  const double glass = AddCardAsListDoes(QStringLiteral("Стекло 4мм"), 1200);
  const double grind = AddCardAsListDoes(QStringLiteral("Шлифовка"), 50);
  ASSERT_NO_FATAL_FAILURE(receive({{glass, {QStringLiteral("5"), QStringLiteral("800")}}}));
  const QJsonObject prod = production();
  QWidget owner;
  TFormListBzG picker(0, &owner);
  std::map<double, double> offered, want;
  for (int i = 0; i < picker.StGColBaza->Count(); ++i) offered[picker.Item(i)->b.model()] += picker.Item(i)->b.kl();
  for (const QJsonValue& v : prod["stock"].toArray())
    if (v["rec"].toInt() > 0 && v["kol"]["0"].toDouble() != 0) want[v["model"].toDouble()] += v["kol"]["0"].toDouble();
  EXPECT_EQ(offered, want);
  // By hand: 18 teas, 18 coffees, 5 sheets; the grinding has no stock.
  EXPECT_EQ(want, (std::map<double, double>{{1001, 18}, {1002, 18}, {glass, 5}}));
  TGlassContext c;
  c.GlassFileName = QStringLiteral("24_075_36000");
  c.GlassEdit = true;
  TGlassNkl g(c);
  g.AddSheet(cardOf(glass));
  g.SetCell(3, 0, QStringLiteral("1000"));
  g.SetCell(4, 0, QStringLiteral("500"));
  g.SetCell(5, 0, QStringLiteral("2"));
  ASSERT_TRUE(g.AddWork(cardOf(grind), 1, 0));
  // By hand: 0.5 square metres at 1200 and 3 metres of edge at 50: 750 a
  // piece, 1500 the two.
  EXPECT_DOUBLE_EQ(g.GetCenIt(1), 750);
  EXPECT_EQ(g.SumText(), QStringLiteral("Итого : 1500.00"));
  ASSERT_TRUE(g.SaveGlassFile());
  const QByteArray rows = runFixture(
      {QStringLiteral("-c"),
       QStringLiteral("import csv,sys\nfor r in csv.reader(open(sys.argv[1],encoding='cp1251',newline=''),delimiter=';'):"
                      "print('|'.join(r))"),
       g.FilePath()});
  EXPECT_EQ(QString::fromUtf8(rows).split(QLatin1Char('\n'), Qt::SkipEmptyParts),
            (QStringList{QStringLiteral("1|0|%1|%2|1000|500|2|1200|").arg(glass).arg(cardOf(glass).name()),
                         QStringLiteral("1|1|%1|%2|0|0|0|50|").arg(grind).arg(cardOf(grind).name())}));
}

}  // namespace
}  // namespace lmw::test
