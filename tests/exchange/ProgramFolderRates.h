#pragma once
// Today's invoice to the buyer of the program-made folder (ProgramFolderEnv.h)
// as the tables of a kind take it: the tea at 10 % under a name with a
// leading quote, ";", "ё" and "№", the coffee at 20 %, and a third card,
// water 4 at 50, at 0 %, each with its price without VAT (additional price
// 3) as the operator enters it in the open editor.
#include <gtest/gtest.h>

#include <memory>

#include "docs/invoices/Nakl.h"
#include "model/docs/NkElem.h"

namespace lmw::test {

inline const QString& RatedTeaName() {
  static const QString n = QStringLiteral("\"Чай; ёлочный №1");
  return n;
}

// The invoice opened in the editor's core as its journal opens it, its
// rates and names set and the water added; the water card (1003) must be
// in the folder.
inline void OpenRatedInvoice(TNakl& nk, int32_t n) {
  nk.CreateCore();
  nk.Find(3, n);
  ASSERT_EQ(nk.StGBody().Count(), 2);
  Prihod_2 water;
  for (int i = 0; i < nk.StGBody().Count(); ++i) {
    Prihod_2& t = nk.BodyItem(i)->tl;
    if (t.nn() == 1001) t.setPnds(10), t.setName(RatedTeaName()), t.setSnac(3, 90.91);
    if (t.nn() == 1002) t.setPnds(20), t.setSnac(3, 166.67);
    water = t;
  }
  water.setNn(1003);
  water.setName(QStringLiteral("Вода"));
  water.setKol(4);
  water.setCzg(50);
  water.setSnac(3, 50);
  water.setPnds(0);
  nk.StGBody().Insert(std::make_unique<TNkElem>(TNkElem::Create02(water)));
}

}  // namespace lmw::test
