#pragma once
// Goods entered and received as a user does it, in either storage mode: a
// card as the goods list's "Добавить" enters it, a receipt of every card
// saved and posted, and the codes a new invoice's fill list offers.
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <algorithm>
#include <vector>

#include "DocsFixture.h"
#include "base/Globals.h"
#include "base/messages/MessageBox.h"
#include "common/StGCollect.h"
#include "docs/invoices/Nakl.h"
#include "docs/receipts/Prh.h"
#include "goods/AddTEdit.h"
#include "goods/RecPos.h"
#include "goods/info/InfoTStore.h"
#include "model/goods/BzElem.h"
#include "print/forms/BlankRegister.h"
#include "shell/start/StartJobs.h"
#include "store/FileTable.h"
#include "store/upgrade/NewStore.h"
#include "support/ScopedKlientDir.h"
#include "support/SharedState.h"

namespace lmw::test {

// The data folder the program makes on its first start in base (its dat,
// COMMON, TEMP and BLANK folders, every file of the store, the program's
// forms in the blank folder), the operator's rights read as the start reads
// them.
inline void MakeFreshFolder(const QString& base) {
  Globals& g = globals();
  g.DirBase = base;
  g.DirCommon = g.DirBase + "/COMMON";
  g.DirTemp = g.DirBase + "/TEMP";
  g.DirFdir = g.DirBase + "/BLANK";
  QDir().mkpath(g.DirBase + "/dat");
  AssignFileNames();
  MakeStoreFolders();
  CompleteStoreFiles();
  print::SetupBlankDir(false);
  shell::ReadCurrentOperRights();
}

// What a test on the folder a new firm starts with keeps: a temporary
// folder, the globals put back, the clock at 15.03.2024 10:00, boxes
// recorded, the counterparties it names and a directory of its own.
// makeFolder() makes the folder under tmp/X on the clock's day.
class FreshFolderBase : public ::testing::Test {
 protected:
  ScopedSharedIni keepIni;  // the options its windows store as they close
  QTemporaryDir tmp;
  ScopedGlobals globalsGuard;
  sys::ScopedManualTime time{QDateTime(QDate(2024, 3, 15), QTime(10, 0))};
  ScopedRecordingPresenter boxes;
  CardsSource source;
  ScopedKlientDir directory;

  // A new firm's folder: nothing kept from an earlier folder of the process.
  void makeFolder() {
    freshSharedState();
    Globals& g = globals();
    const QDate day = time.clock.now().date();
    g.WorkDay = day.day(), g.WorkMonth = day.month(), g.WorkYear = day.year();
    MakeFreshFolder(tmp.path() + "/X");
  }
  void TearDown() override {
    setKlientSource(nullptr);
    AssignFileNames();
  }
};

// The same with the main warehouse, supplier 1001 and buyer 1002 known (a
// test that moves the clock does it before SetUp).
class FreshFolderTest : public FreshFolderBase {
 protected:
  void SetUp() override {
    makeFolder();
    source.add(0, QStringLiteral("Основной склад"));
    source.add(1001, QStringLiteral("Поставщик"));
    source.add(1002, QStringLiteral("Покупатель"));
    setKlientSource(&source);
  }
};

// The new card's code; a receipt at its purchase price fills this card
// instead of starting a batch beside it.
inline double AddCardAsListDoes(const QString& name, double price, double purchase = 0) {
  TRecPos& p = goods::RecPos();
  goods::InitNewPos();
  p.name = goods::PadGoodsName(name);
  p.p_c = price;
  p.z_c = purchase;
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
