#pragma once
// The parties the tax e-documents of the program-made folder need, entered
// as a user completes them: the firm's organisation through the directory's
// editor, the buyer 1002's full name, INN, KPP and address on its card.
#include <gtest/gtest.h>

#include "clients/KlientDir.h"
#include "clients/KlientEdit.h"
#include "store/CardFiles.h"
#include "store/FileTable.h"

namespace lmw::test {

// The organisation's directory code (0 on a fatal failure).
inline int32_t EnterFirmAndBuyerDetails() {
  Pk org;
  EXPECT_EQ(AddKlRecord(4, 0, 0, org), KlAddResult::Added);
  org.setName(QStringLiteral("Фирма"));
  org.setFullName(QStringLiteral("ООО \"Фирма\""));
  org.setInn(QStringLiteral("3664000001"));
  org.setKpp(QStringLiteral("366401001"));
  org.setAdress(QStringLiteral("Воронеж, ул. Мира, 1"));
  EXPECT_TRUE(SaveKlRecord(4, org));
  Pk c = ReadCard(fileTable().klient, 1002);  // as the card editor reads it
  EXPECT_EQ(c.kod(), 1002);
  c.setFullName(QStringLiteral("ООО \"Покупатель\""));
  c.setInn(QStringLiteral("7705000005"));
  c.setKpp(QStringLiteral("770501001"));
  c.setAdress(QStringLiteral("Москва, ул. Садовая, 5"));
  EXPECT_TRUE(SaveKlRecord(2, c));
  InstallKlientDir();
  KlientDir().ClearReadFlags();
  return ::testing::Test::HasFailure() ? 0 : org.kod();
}

}  // namespace lmw::test
