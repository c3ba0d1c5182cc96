#pragma once
// Groups and clients entered as the client directory's "Добавить" and
// "Сохранить" enter them, on a data folder the program made itself.
#include <gtest/gtest.h>

#include "clients/KlientEdit.h"

namespace lmw::test {

// A new group of the directory named `name`; its code.
inline int32_t EnterGroup(const QString& name) {
  Pk g;
  EXPECT_EQ(AddKlRecord(3, -1, 0, g), KlAddResult::Added);
  g.setName(name);
  EXPECT_TRUE(SaveKlRecord(3, g));
  return g.kod();
}

// A new client of `group` named `name`; its code.
inline int32_t EnterClient(int32_t group, const QString& name) {
  Pk c;
  EXPECT_EQ(AddKlRecord(2, group, 0, c), KlAddResult::Added);
  c.setName(name);
  EXPECT_TRUE(SaveKlRecord(2, c));
  return c.kod();
}

}  // namespace lmw::test
