#pragma once
// The program-made data folder of the analytic reports and the dashboards:
// what a firm adds to a new folder before it reads them, made as the
// program's own editors make it (a named goods group, a buyer of a group of
// its own entered through the client directory, a receipt at purchase
// prices and a sale after it), and the single analyses' references over
// the folder read back (fixture/folder_singles.py).
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "base/Dates.h"
#include "clients/KlientDir.h"
#include "clients/KlientEdit.h"
#include "goods/NamedListSave.h"
#include "goods/ScopedLists.h"
#include "goods/price/PriceSetFiles.h"
#include "model/clients/KlientCard.h"
#include "reports/ProgramFolder.h"
#include "store/NamedLists.h"

namespace lmw::test {

class ProgramFolderAnalyticsBase : public ProgramFolder {
 protected:
  int32_t buyerGroup = 0, buyer = 0, supplierGroup = 0;
  ScopedLists lists;
  // The goods group every new card is in, named in the groups' list the
  // program's start made.
  void nameFirstGoodsGroup(const QString& name) {
    lists.restart();
    TGrupName& g = namedLists().GrupNames[0];
    g.setNom(1);
    g.setName(name);
    ASSERT_TRUE(goods::SaveNamedList(&NamedLists::GrupNames));
  }
  // The supplier the receipts named (1002) in a group "Поставщики", then a
  // group "Оптовики" and its buyer "ООО Ромашка" (1003) with its phone in
  // the third note and manager 1, entered through the client directory.
  void enterBuyer() {
    Pk s = enterClient(QStringLiteral("Поставщики"), QStringLiteral("Поставщик"));
    ASSERT_EQ(s.kod(), 1002);
    supplierGroup = s.GrKod();
    Pk c = enterClient(QStringLiteral("Оптовики"), QStringLiteral("ООО Ромашка"), QStringLiteral("89001234567"), 1);
    ASSERT_EQ(c.kod(), 1003);
    InstallKlientDir();
    buyerGroup = c.GrKod(), buyer = c.kod();
  }
  static Pk enterClient(const QString& group, const QString& name, const QString& phone = {}, int32_t manager = 0) {
    Pk g;
    EXPECT_EQ(AddKlRecord(3, -1, 0, g), KlAddResult::Added);
    g.setName(group);
    EXPECT_TRUE(SaveKlRecord(3, g));
    Pk c;
    EXPECT_EQ(AddKlRecord(2, g.kod(), 0, c), KlAddResult::Added);
    c.setName(name);
    c.setPrim3(phone);
    c.setMCode(manager);
    EXPECT_TRUE(SaveKlRecord(2, c));
    return c;
  }
  // The clock and the working date on another day than the March ones.
  void onDate(const QDate& d) {
    time.clock.set(QDateTime(d, QTime(10, 0)));
    Globals& g = globals();
    g.WorkDay = d.day(), g.WorkMonth = d.month(), g.WorkYear = d.year();
  }
  // The goods group every new card is in put into the cluster `name` (1)
  // of the clusters' list, as the groups' editor keeps both.
  void clusterFirstGoodsGroup(const QString& name) {
    lists.restart();
    namedLists().ClusterOfGrup[0] = 1;
    namedLists().ClusterNames[0].setNom(1);
    namedLists().ClusterNames[0].setName(name);
    ASSERT_TRUE(goods::SaveNamedList(&NamedLists::GrupNames));
    ASSERT_TRUE(goods::SaveNamedList(&NamedLists::ClusterNames));
  }
  // A sale line: the goods code, its batch by purchase price, the quantity
  // and, when not empty, the price typed instead of the card's.
  struct BatchSale {
    double code, zc;
    QString kol, price = {};
  };
  // A sale to `buyer` of the document type `prov` from the batches named,
  // of the own organisation `org` when not 0.
  static void sellBatches(int32_t buyer, const std::vector<BatchSale>& lines, int prov = 0, int32_t org = 0) {
    TNakl nk(QStringLiteral("FormNakl"));
    enter(
        nk, nk.zn,
        [&] {
          nk.zn.setKod(buyer);
          nk.zn.setProv(uint8_t(prov));
          if (org) nk.zn.setOrg_code(org);
        },
        [&](int i, double code) {
          for (const BatchSale& l : lines)
            if (code == l.code && nk.BazaItem(i)->b.z_c() == l.zc) {
              nk.InBzGrid(7, i, l.kol);
              if (!l.price.isEmpty()) nk.InBzGrid(8, i, l.price);
            }
        },
        int(lines.size()));
  }
  // A receipt from the supplier of `kol` of the goods at the purchase price,
  // entered on the goods list's row of the batch that cost `zc`.
  // The receipt's own organisation `org` when not 0, its payment date `pay`
  // when not null.
  static void receiveOn(double code, double zc, const QString& kol, const QString& price, int32_t org = 0,
                        const QDate& pay = {}) {
    TPrh prh(QStringLiteral("FormPrh"));
    prh.chooseSave = [](bool) { return 2; };
    enter(
        prh, prh.zp,
        [&] {
          prh.zp.setK_p(1002);
          if (org) prh.zp.setOrg_code(org);
          if (!pay.isNull()) prh.zp.setPtime(fromQDate(pay));
        },
        [&](int i, double c) {
          if (c != code || prh.BazaItem(i)->b.z_c() != zc) return;
          prh.InBzGrid(6, i, kol);
          prh.InBzGrid(7, i, price);
        },
        1);
  }
  // Today: 10 teas received at 60, then 2 teas of that batch and 3
  // coffees sold to the directory's buyer.
  void buyAndSellToday() {
    ASSERT_NO_FATAL_FAILURE(enterBuyer());
    ASSERT_NO_FATAL_FAILURE(receiveOn(1001, 0, QStringLiteral("10"), QStringLiteral("60")));
    ASSERT_NO_FATAL_FAILURE(sellBatches(buyer, {{1001, 60, QStringLiteral("2")}, {1002, 0, QStringLiteral("3")}}));
  }
  // A money operation of today from `payer` to `payee` of the operation
  // kind `codeB`, as the money journal keeps it.
  static void moneyToday(int32_t payer, int32_t payee, double sum, int codeB = 1) {
    money::TMoneyJournal k;
    TAccountRec r;
    r.clearSplit();
    r.setD(15), r.setM(3), r.setG(24);
    r.setKodI(payer);
    r.setKodP(payee);
    r.setSum(sum);
    r.setDocKod(255);
    r.setCodeB(uint8_t(codeB));
    ASSERT_GE(k.Accept(r, -1), 1);
  }
  // A price list of every goods item of the main warehouse, as the price
  // list window fills and saves it.
  static void makePriceList(const QString& name) {
    std::vector<TPriceRec> rows;
    for (const TBzElem& g : goods::LoadPriceSetGoods(0, 0)) {
      TPriceRec r = TPriceRec::Create02(g.b, g.CenSel);
      r.Rec.setName(g.b.name().left(80));
      rows.push_back(r);
    }
    goods::EnsurePriceSetDirs();
    goods::SavePriceSetFile(name, rows, globals().CurOperCode);
  }
  // The folder moved into a new database by the program's own transfer as
  // its window moves a whole store (the lists, the directory, the debts,
  // the goods, the money, the documents and the plan-fact's plans); the
  // reports and the directory then read the database.
  void toWholeDatabase() {
    lists.restart();  // the list files the program's start makes, as it reads them
    ASSERT_NO_FATAL_FAILURE(openNewDatabase());
    QStringList memo;
    TStoreTransfer t(DataMod(), memo);
    t.MoveLists();
    t.MoveKlient();
    t.MoveInitDolg();
    t.MoveInitBaza();
    t.MoveBalans();
    t.MoveBaza();
    t.MoveDoc();
    t.MovePlanFakt();
    ASSERT_FALSE(memo.join('\n').contains(QStringLiteral("Ошибок"))) << memo.join('\n').toStdString();
    globals().RepSQLMode = true;
    KlientDir().ClearReadFlags();
    ASSERT_TRUE(reports::RepRunsSQL());
  }
  // A single analysis' reference over the folder's description.
  static QJsonDocument single(const char* report, const QString& desc, const QJsonObject& cond) {
    return QJsonDocument::fromJson(
        runFixture({reportFixture(QStringLiteral("folder_singles.py")), QString::fromLatin1(report), globals().DirBase,
                    desc, QString::fromUtf8(QJsonDocument(cond).toJson(QJsonDocument::Compact))}));
  }
};

}  // namespace lmw::test
