#include "acceptance/WalkLongLists.h"

#include <gtest/gtest.h>

#include <map>

#include "clients/KlientEdit.h"
#include "docs/invoices/Nakl.h"
#include "docs/receipts/Prh.h"
#include "goods/AddTEdit.h"
#include "goods/RecPos.h"
#include "goods/info/InfoTStore.h"
#include "model/goods/BzElem.h"
#include "store/RecordsClient.h"

namespace lmw::test {

namespace {

// A card as the goods list's "Добавить" stores it; its code. The receipt
// at the card's own purchase price fills this card instead of starting a
// batch beside it.
double AddCard(const QString& name, double purchase, double price) {
  TRecPos& p = goods::RecPos();
  goods::InitNewPos();
  p.name = goods::PadGoodsName(name);
  p.z_c = purchase;
  p.p_c = price;
  TBzElem e = TBzElem::Create07(p);
  goods::AppendGoodsRecord(e.b);
  return e.b.model();
}

// A buyer of the group as the client card's "Добавить" and "Сохранить"
// store it; its code.
int32_t AddBuyer(int32_t group, const QString& name) {
  Pk card;
  if (AddKlRecord(2, group, 0, card) != KlAddResult::Added) return -1;
  card.setName(name);
  if (!SaveKlRecord(2, card)) return -1;
  return card.kod();
}

}  // namespace

LongLists EnterLongLists(int32_t supplier, int32_t buyerGroup, int count) {
  LongLists out;
  out.count = count;
  // Cards: quantity and purchase price of the receipt per card's code.
  std::map<double, std::pair<QString, QString>> receipt;
  std::vector<double> cards;
  for (int i = 1; i <= count; ++i) {
    const bool last = i == count;
    const double purchase = last ? 1000000.00 : 5.0 + i;
    const double code =
        AddCard(QStringLiteral("Ящик %1").arg(i, 3, 10, QLatin1Char('0')), purchase, last ? 1500000.00 : 10.0 + i);
    cards.push_back(code);
    receipt[code] = {last ? QStringLiteral("15000") : QStringLiteral("10"), QString::number(purchase, 'f', 2)};
  }
  {
    TPrh prh(QStringLiteral("FormPrh"));
    prh.CreateCore();
    prh.chooseSave = [](bool) { return 2; };
    prh.FRedNew = true;
    prh.RedNew();
    prh.zp.setK_p(supplier);
    prh.ZagSheetExit();
    for (int i = 0; i < prh.StGBaza().Count(); ++i)
      if (auto it = receipt.find(prh.BazaItem(i)->b.model()); it != receipt.end()) {
        prh.InBzGrid(6, i, it->second.first);
        prh.InBzGrid(7, i, it->second.second);
      }
    prh.BazaSheetExit();
    EXPECT_EQ(prh.StGBody().Count(), count) << "the receipt does not list every new card";
    prh.SaveClick();
    prh.WorkClick();
    EXPECT_TRUE(prh.zp.f1()) << "the receipt of the long lists was not posted";
  }
  for (int i = 1; i <= count; ++i) {
    const int32_t buyer = AddBuyer(buyerGroup, QStringLiteral("Покупатель %1").arg(i, 3, 10, QLatin1Char('0')));
    EXPECT_GT(buyer, 1000) << "buyer " << i << " was not stored";
    TNakl nk(QStringLiteral("FormNakl"));
    nk.CreateCore();
    nk.FRedNew = true;
    nk.RedNew();
    nk.zn.setKod(buyer);
    nk.ZagSheetExit();
    for (int r = 0; r < nk.StGBaza().Count(); ++r)
      if (nk.BazaItem(r)->b.model() == cards[size_t(i - 1)]) nk.InBzGrid(7, r, QStringLiteral("1"));
    nk.BazaSheetExit();
    EXPECT_EQ(nk.StGBody().Count(), 1) << "invoice " << i;
    nk.SaveClick();
    nk.WorkClick();
    EXPECT_TRUE(nk.zn.f1()) << "invoice " << i << " was not posted";
    if (::testing::Test::HasFailure()) break;
  }
  return out;
}

}  // namespace lmw::test
