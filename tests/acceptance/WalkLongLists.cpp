/*
 * Fills the store with numbered cards, buyers and invoices without opening windows. All cards are
 * made first and received in one receipt, because the sales that follow need the goods in stock.
 * Card i is then sold to buyer i.
 */
#include "acceptance/WalkLongLists.h"

#include <gtest/gtest.h>

#include <map>

#include "clients/KlientEdit.h"
#include "docs/ProgramFolderDocs.h"
#include "docs/StoredGoods.h"
#include "store/records/RecordsClient.h"

namespace lmw::test {

namespace {

// A buyer of the group as the client card's "Добавить" and "Сохранить"
// store it; its code.
int32_t AddBuyer(int32_t group, const QString& name) {
  // Adding fills the card that is then named and saved; -1 from either step fails the caller's
  // check for a code above 1000.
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
  // Cards, and the receipt's quantity and purchase price per card's code.
  std::map<double, std::pair<QString, QString>> receipt;
  std::vector<double> cards;
  for (int i = 1; i <= count; ++i) {
    const bool last = i == count;
    // With count 100, card 1 costs 6.00 and sells at 11.00, while card 100 costs 1000000.00.
    const double purchase = last ? 1000000.00 : 5.0 + i;
    const double code =
        AddCardAsListDoes(QStringLiteral("Ящик %1").arg(i, 3, 10, QLatin1Char('0')), last ? 1500000.00 : 10.0 + i, purchase);
    cards.push_back(code);
    receipt[code] = {last ? QStringLiteral("15000") : QStringLiteral("10"), QString::number(purchase, 'f', 2)};
  }
  ProgramFolderDocs::receive(receipt, supplier);
  // Any failure already recorded in the test stops the loop.
  for (int i = 1; i <= count && !::testing::Test::HasFailure(); ++i) {
    const int32_t buyer = AddBuyer(buyerGroup, QStringLiteral("Покупатель %1").arg(i, 3, 10, QLatin1Char('0')));
    EXPECT_GT(buyer, 1000) << "buyer " << i << " was not stored";
    ProgramFolderDocs::sell({{cards[size_t(i - 1)], QStringLiteral("1")}}, buyer);
  }
  return out;
}

}  // namespace lmw::test
