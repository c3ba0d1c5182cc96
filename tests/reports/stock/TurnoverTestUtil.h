#pragma once
// What the turnover statements' tests share: the operator without the
// purchase-price right (from StockTestSupport.h), the store moved into the
// embedded database, and a compact text of a JSON array for comparisons.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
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

inline std::string compactJson(const QJsonArray& a) {
  return QJsonDocument(a).toJson(QJsonDocument::Compact).toStdString();
}

}  // namespace lmw::test
