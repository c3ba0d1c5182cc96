#pragma once
// The documents of a data folder the program made itself, entered as their
// editors enter them, and the folder moved into a new database by the
// program's own transfer: what the reports' and the exchanges' program-made
// folders share.
#include <gtest/gtest.h>

#include <QFile>
#include <functional>
#include <map>
#include <memory>

#include "db/DataMod.h"
#include "docs/money/MoneyJournal.h"
#include "docs/StoredGoods.h"
#include "docs/invoices/Nakl.h"
#include "docs/transfers/VNkl.h"
#include "support/FbTempDb.h"
#include "support/SchemaTemplate.h"

namespace lmw::test {

class ProgramFolderDocs : public FreshFolderBase {
 protected:
  std::unique_ptr<FbTempDb> fdb;
  std::unique_ptr<TDataMod> dm;
  void TearDown() override {
    if (dm) DataMod().DisConnectDB();
    FreshFolderBase::TearDown();
  }
  // A new database from the schema, the program switched to it; the
  // caller then moves the folder in with the store transfer.
  void openNewDatabase() {
    fdb = std::make_unique<FbTempDb>(false);
    const QString from = schemaTemplate(fdb->params);
    ASSERT_FALSE(from.isEmpty());
    ASSERT_TRUE(QFile::copy(from, fdb->params.path));
    Globals& g = globals();
    g.FlagSQL = true;
    g.SQLServerName.clear();
    g.SQLDBName = fdb->params.path;
    dm = std::make_unique<TDataMod>();
    dm->TestFormatSQL();
    dm->DisConnectDB();
  }
  // The day the documents are entered on: the clock and the working date.
  void day(int d) {
    time.clock.set(QDateTime(QDate(2024, 3, d), QTime(10, 0)));
    Globals& g = globals();
    g.WorkDay = d, g.WorkMonth = 3, g.WorkYear = 2024;
  }
  // A new document entered as the editor enters it: its header, the cells
  // of its goods list (the row of each goods code), saved complete and
  // posted; `lines` rows in its body.
  template <class Doc, class Head, class Cells>
  static void enter(Doc& d, Head& head, const std::function<void()>& header, const Cells& cells, int lines) {
    d.CreateCore();
    d.FRedNew = true;
    d.RedNew();
    header();
    d.ZagSheetExit();
    for (int i = 0; i < d.StGBaza().Count(); ++i) cells(i, d.BazaItem(i)->b.model());
    d.BazaSheetExit();
    ASSERT_EQ(d.StGBody().Count(), lines);
    d.SaveClick();
    ASSERT_TRUE(head.f2());
    d.WorkClick();
    ASSERT_TRUE(head.f1());
  }

 public:
  // A sale entered in the invoice editor and saved, not posted, as a sale
  // waits (for picking, a reserve, an order mark): quantity per goods code.
  // `then` presses the editor's next button on it. Its number.
  static int32_t saveUnposted(const std::map<double, QString>& kol, int32_t buyer,
                              const std::function<void(TNakl&)>& then = {}) {
    TNakl nk(QStringLiteral("FormNakl"));
    nk.CreateCore();
    nk.FRedNew = true;
    nk.RedNew();
    nk.zn.setKod(buyer);
    nk.ZagSheetExit();
    for (int i = 0; i < nk.StGBaza().Count(); ++i)
      if (auto it = kol.find(nk.BazaItem(i)->b.model()); it != kol.end()) nk.InBzGrid(7, i, it->second);
    nk.BazaSheetExit();
    EXPECT_EQ(nk.StGBody().Count(), int(kol.size()));
    nk.SaveClick();
    EXPECT_TRUE(nk.zn.f2());
    EXPECT_FALSE(nk.zn.f1());
    if (then) then(nk);
    return nk.zn.n();
  }
  // An order as the invoice editor takes it: saved unposted, then marked
  // "Заказ принят".
  static void order(const std::map<double, QString>& kol, int32_t buyer = 1001) {
    saveUnposted(kol, buyer, [](TNakl& nk) {
      nk.ZakazClick();
      EXPECT_TRUE(nk.zn.f4());
    });
  }

  // A sale of the main warehouse (to the one-time buyer every new store
  // holds, unless another is named): quantity per goods code.
  static void sell(const std::map<double, QString>& kol, int32_t buyer = 1001) {
    TNakl nk(QStringLiteral("FormNakl"));
    enter(
        nk, nk.zn, [&] { nk.zn.setKod(buyer); },
        [&](int i, double code) {
          if (auto it = kol.find(code); it != kol.end()) nk.InBzGrid(7, i, it->second);
        },
        int(kol.size()));
  }
  // A receipt from the supplier: quantity and purchase price per goods code.
  static void receive(const std::map<double, std::pair<QString, QString>>& lines, int32_t supplier = 1002) {
    TPrh prh(QStringLiteral("FormPrh"));
    prh.chooseSave = [](bool) { return 2; };
    enter(
        prh, prh.zp, [&] { prh.zp.setK_p(supplier); },
        [&](int i, double code) {
          if (auto it = lines.find(code); it != lines.end()) {
            prh.InBzGrid(6, i, it->second.first);
            prh.InBzGrid(7, i, it->second.second);
          }
        },
        int(lines.size()));
  }
 protected:
  // The payer (the one-time buyer unless another is named) pays `sum` into
  // the main warehouse today for the invoice numbered `invoice`, as the
  // money journal keeps it.
  static void payToday(double sum, int32_t invoice, int32_t payer = 1001) {
    money::TMoneyJournal k;
    TAccountRec r;
    r.clearSplit();
    r.setD(15), r.setM(3), r.setG(24);
    r.setKodI(payer);
    r.setKodP(0);
    r.setSum(sum);
    r.setDocKod(255);
    r.setCodeB(1);
    r.setDNom(invoice);
    ASSERT_GE(k.Accept(r, -1), 1);
  }
  // A transfer of the main warehouse's goods to the second account.
  static void transfer(double code, const QString& kol) {
    TVNkl v(QStringLiteral("FormVNkl"));
    enter(
        v, v.zv,
        [&] {
          v.zv.setHi(0);
          v.zv.setHp(1);
        },
        [&](int i, double c) {
          if (c == code) v.InBzGrid(8, i, kol);
        },
        1);
  }
};

}  // namespace lmw::test
