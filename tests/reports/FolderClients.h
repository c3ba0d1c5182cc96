#pragma once
// Clients entered through the client directory on a data folder the program
// made itself, as a user enters them: a group, the receipts' supplier 1002
// and a new buyer in it.
#include <gtest/gtest.h>

#include "clients/KlientDir.h"
#include "clients/KlientEdit.h"

namespace lmw::test {

struct FolderGroup {
  Pk group, buyer;
};

// The group named `name` first, then the supplier and the buyer `buyer`
// (1003) in it; the directory installed again.
inline void enterClientGroup(FolderGroup& out, const QString& name, const QString& buyer) {
  ASSERT_EQ(AddKlRecord(3, -1, 0, out.group), KlAddResult::Added);
  out.group.setName(name);
  ASSERT_TRUE(SaveKlRecord(3, out.group));
  Pk sup;
  ASSERT_EQ(AddKlRecord(2, out.group.kod(), 0, sup), KlAddResult::Added);
  ASSERT_EQ(sup.kod(), 1002);
  sup.setName(QStringLiteral("Поставщик"));
  ASSERT_TRUE(SaveKlRecord(2, sup));
  ASSERT_EQ(AddKlRecord(2, out.group.kod(), 0, out.buyer), KlAddResult::Added);
  out.buyer.setName(buyer);
  ASSERT_TRUE(SaveKlRecord(2, out.buyer));
  InstallKlientDir();
  ASSERT_EQ(out.buyer.kod(), 1003);
}

}  // namespace lmw::test
