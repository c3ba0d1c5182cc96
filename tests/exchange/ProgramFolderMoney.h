#pragma once
// The program-made folder's money journal moved into the database as the
// store transfer window's "Перенос денег" moves it, after the directory,
// the goods and the documents (ProgramFolderExchange::toDatabase).
#include <gtest/gtest.h>

#include <QStringList>

#include "db/DataMod.h"
#include "db/upkeep/StoreTransfer.h"

namespace lmw::test {

inline void MoveMoneyAsTheWindowDoes() {
  QStringList memo;
  TStoreTransfer t(DataMod(), memo);
  t.MoveBalans();
  EXPECT_FALSE(memo.join('\n').contains(QStringLiteral("Ошибок"))) << memo.join('\n').toStdString();
}

}  // namespace lmw::test
