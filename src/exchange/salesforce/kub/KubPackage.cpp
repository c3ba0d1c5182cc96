// The tables of one КУБ package in their order: the goods lists first, the
// system tables, the documents and the motion, the rests and debts (which
// fill the list of clients mentioned), then the client tables and, last,
// the references every other table made.
#include <functional>
#include <vector>

#include "exchange/salesforce/kub/KubTables.h"

namespace lmw::sfa {

namespace {

using kub_Stage = void (*)(KubTables&);

const std::vector<kub_Stage>& kub_stages() {
  static const std::vector<kub_Stage> s = {
      [](KubTables& t) { t.LoadGoodsLists(); },
      [](KubTables& t) { t.WriteSystemInfo(); },
      [](KubTables& t) { t.WriteConfirmationInfo(); },
      [](KubTables& t) { t.WriteConfirmationData(); },
      [](KubTables& t) { t.WriteNotAcceptedInfo(); },
      [](KubTables& t) { t.WriteOrderHead(QString()); },
      [](KubTables& t) { t.WriteOrders(); },
      [](KubTables& t) { t.WriteSellingHead(QString()); },
      [](KubTables& t) { t.WriteSellings(); },
      [](KubTables& t) { t.WriteReturnHead(QString()); },
      [](KubTables& t) { t.WriteReturns(); },
      [](KubTables& t) { t.WriteGoodsMotion(); },
      [](KubTables& t) { t.WriteRestsHeads(); },
      [](KubTables& t) { t.WriteRestsRows(); },
      [](KubTables& t) { t.WriteDebetHeads(); },
      [](KubTables& t) { t.WriteDebetRows(); },
      [](KubTables& t) { t.WriteCustomersShops(); },
      [](KubTables& t) { t.WriteTerritoryCustomersShops(); },
      [](KubTables& t) { t.WriteAgreementsCustomersShops(); },
      [](KubTables& t) { t.WriteContractors(); },
      [](KubTables& t) { t.WriteAgreementsOfContractors(); },
      [](KubTables& t) {
        t.WritePriceTypes();
        t.WriteStorages();
      },
      [](KubTables& t) { t.WriteObjectsReferences(); },
  };
  return s;
}

}  // namespace

int KubTables::StageCount() { return int(kub_stages().size()); }

void KubTables::WriteAll() {
  S.ClearCodeKl();
  BuildMonthRests();
  const int n = StageCount();
  for (int i = 0; i < n; ++i) {
    kub_stages()[size_t(i)](*this);
    if (S.progress) S.progress((i + 1) * 100 / n);
  }
}

QStringList KubTables::TableNames() {
  return {QStringLiteral("SystemInfo"),
          QStringLiteral("ConfirmationInfo"),
          QStringLiteral("ConfirmationData"),
          QStringLiteral("NotAcceptedInfo"),
          QStringLiteral("CustomerShopsGoodsOrdersHeads"),
          QStringLiteral("CustomerShopsGoodsOrdersRows"),
          QStringLiteral("CustomerShopsGoodsSellingsHeads"),
          QStringLiteral("CustomerShopsGoodsSellingsRows"),
          QStringLiteral("CustomerShopsGoodsReturnsHeads"),
          QStringLiteral("CustomerShopsGoodsReturnsRows"),
          QStringLiteral("DistributorGoodsMotion"),
          QStringLiteral("DistributorGoodsRestsHeads"),
          QStringLiteral("DistributorGoodsRestsRows"),
          QStringLiteral("CustomerShopsDocumentDebetHeads"),
          QStringLiteral("CustomerShopsDocumentDebetRows"),
          QStringLiteral("CustomersShops"),
          QStringLiteral("TerritoryCustomersShops"),
          QStringLiteral("AgreementsOfContractorsCustomersShops"),
          QStringLiteral("Contractors"),
          QStringLiteral("AgreementsOfContractors"),
          QStringLiteral("PriceTypes"),
          QStringLiteral("Storages"),
          QStringLiteral("ObjectsReferencesAndRepresentations")};
}

}  // namespace lmw::sfa
