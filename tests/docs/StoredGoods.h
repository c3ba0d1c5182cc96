#pragma once
// Goods entered and received as a user does it, in either storage mode: a
// card as the goods list's "Добавить" enters it, a receipt of every card
// saved and posted, and the codes a new invoice's fill list offers.
#include <gtest/gtest.h>

#include <QDir>

#include <algorithm>
#include <vector>

#include "common/StGCollect.h"
#include "docs/invoices/Nakl.h"
#include "docs/receipts/Prh.h"
#include "goods/AddTEdit.h"
#include "goods/RecPos.h"
#include "goods/info/InfoTStore.h"
#include "model/goods/BzElem.h"
#include "shell/start/StartJobs.h"
#include "store/FileTable.h"
#include "store/upgrade/NewStore.h"

namespace lmw::test {

// The data folder `root`/X as the program makes it on a first start, the
// globals pointing at it: its subfolders, every store file with its head
// records, and the operator's rights read as the start reads them.
inline void MakeProgramFolder(const QString& root) {
  Globals& g = globals();
  g.DirBase = root + "/X";
  g.DirCommon = g.DirBase + "/COMMON";
  g.DirTemp = g.DirBase + "/TEMP";
  g.DirFdir = g.DirBase + "/BLANK";
  QDir().mkpath(g.DirBase + "/dat");
  AssignFileNames();
  MakeStoreFolders();
  CompleteStoreFiles();
  shell::ReadCurrentOperRights();
}

// The new card's code.
inline double AddCardAsListDoes(const QString& name, double price) {
  TRecPos& p = goods::RecPos();
  goods::InitNewPos();
  p.name = goods::PadGoodsName(name);
  p.p_c = price;
  TBzElem e = TBzElem::Create07(p);
  goods::AppendGoodsRecord(e.b);
  return e.b.model();
}

// `kol` of every goods card of the main warehouse's list from `supplier`;
// the receipt's goods list count.
inline int ReceiveEveryCard(const QString& kol, int32_t supplier) {
  TPrh prh(QStringLiteral("FormPrh"));
  prh.CreateCore();
  prh.chooseSave = [](bool) { return 2; };
  prh.FRedNew = true;
  prh.RedNew();
  prh.zp.setK_p(supplier);
  prh.ZagSheetExit();
  for (int i = 0; i < prh.StGBaza().Count(); ++i) prh.InBzGrid(6, i, kol);
  prh.BazaSheetExit();
  EXPECT_EQ(prh.StGBody().Count(), prh.StGBaza().Count());
  prh.SaveClick();
  EXPECT_TRUE(prh.zp.f2());
  prh.WorkClick();
  EXPECT_TRUE(prh.zp.f1());
  return prh.StGBaza().Count();
}

// The codes of a new invoice's fill list, ascending.
inline std::vector<double> NewInvoiceFillList() {
  TNakl nk(QStringLiteral("FormNakl"));
  nk.CreateCore();
  nk.FRedNew = true;
  nk.RedNew();
  nk.ZagSheetExit();
  std::vector<double> out;
  for (int i = 0; i < nk.StGBaza().Count(); ++i) out.push_back(nk.BazaItem(i)->b.model());
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace lmw::test
