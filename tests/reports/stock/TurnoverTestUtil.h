#pragma once
// What the turnover statements' tests share: the operator without the
// purchase-price right (from StockTestSupport.h), the store moved into the
// embedded database, and a compact text of a JSON array for comparisons.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>
#include <string>

#include "base/Globals.h"
#include "db/DataMod.h"
#include "db/upkeep/StoreTransfer.h"
#include "model/journals/OperList.h"
#include "reports/stock/StockTestSupport.h"

namespace lmw::test {

// The store's opening stock, catalogue and documents (with money the money
// operations and the opening debts) into the connected database; false
// with the transfer's report when it logged errors.
inline ::testing::AssertionResult moveStoreToDatabase(bool money) {
  QStringList memo;
  TStoreTransfer t(DataMod(), memo);
  t.MoveInitBaza();
  t.MoveBaza();
  t.MoveDoc();
  if (money) {
    t.MoveBalans();
    t.MoveInitDolg();
  }
  if (memo.join('\n').contains(QStringLiteral("Ошибок"))) return ::testing::AssertionFailure() << memo.join('\n').toStdString();
  return ::testing::AssertionSuccess();
}

// The documents' totals of a store description, set as saving each document
// would set them (the store's transfer leaves them at 0): quantity times
// accounting price, revaluation sum, purchase price and sale price.
inline void setDocumentTotals(const char* store) {
  const QJsonObject d = QJsonDocument::fromJson(QByteArray(store)).object();
  using Update = void (TDataMod::*)(int32_t, double, double, double, double, bool);
  const std::pair<const char*, Update> kinds[] = {{"receipts", &TDataMod::UpdatePrhSum},
                                                  {"revaluations", &TDataMod::UpdateRePrSum},
                                                  {"invoices", &TDataMod::UpdateNklSum},
                                                  {"transfers", &TDataMod::UpdateVnkSum}};
  for (auto [key, update] : kinds)
    for (const auto& doc : d[QLatin1String(key)].toArray()) {
      double cen = 0, sum = 0, cz = 0, czg = 0;
      for (const auto& lv : doc.toObject()["lines"].toArray()) {
        const QJsonObject l = lv.toObject();
        const double k = l["kol"].toDouble();
        cen += k * l["cen"].toDouble();
        sum += k * l["sum"].toDouble();
        cz += k * l["cz"].toDouble();
        czg += k * l["czg"].toDouble();
      }
      (DataMod().*update)(doc.toObject()["n"].toInt(), cen, sum, cz, czg, true);
    }
}

inline std::string compactJson(const QJsonArray& a) {
  return QJsonDocument(a).toJson(QJsonDocument::Compact).toStdString();
}

}  // namespace lmw::test
