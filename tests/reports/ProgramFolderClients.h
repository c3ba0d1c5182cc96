#pragma once
// Groups and clients entered as the client directory's "Добавить" and
// "Сохранить" enter them, on a data folder the program made itself; and the
// program-made folder with clients so entered (a group and two clients in
// it), read back for the buyers' references with the clients keyed by code
// (fixture/clientmap.py), and moved into a new database with its named
// lists and clients as the SQL service window's transfers move them.
#include <gtest/gtest.h>

#include <QStringList>
#include <array>
#include <map>

#include "clients/KlientDir.h"
#include "clients/KlientEdit.h"
#include "db/DataMod.h"
#include "db/upkeep/StoreTransfer.h"
#include "goods/editors/AttrEdit.h"
#include "goods/editors/PriceAttrs.h"
#include "reports/ProgramFolder.h"
#include "shell/menu/MainF.h"
#include "shell/start/StartLists.h"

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

class ProgramFolderClients : public ProgramFolder {
 protected:
  int32_t group = 0;  // "Оптовики"
  // The group, then the supplier the receipt named (1002) and a buyer (1003)
  // in it, as the directory's "add" enters them.
  void makeClients() {
    Pk g;
    ASSERT_EQ(AddKlRecord(3, -1, 0, g), KlAddResult::Added);
    g.setName(QStringLiteral("Оптовики"));
    ASSERT_TRUE(SaveKlRecord(3, g));
    group = g.kod();
    Pk sup;
    ASSERT_EQ(AddKlRecord(2, g.kod(), 0, sup), KlAddResult::Added);
    ASSERT_EQ(sup.kod(), 1002);
    sup.setName(QStringLiteral("Поставщик"));
    ASSERT_TRUE(SaveKlRecord(2, sup));
    Pk c;
    ASSERT_EQ(AddKlRecord(2, g.kod(), 0, c), KlAddResult::Added);
    c.setName(QStringLiteral("ООО Ромашка"));
    ASSERT_TRUE(SaveKlRecord(2, c));
    ASSERT_EQ(c.kod(), 1003);
    InstallKlientDir();
  }
  // A sale of account `h` to `buyer`: quantity per goods code.
  static void sellFrom(int16_t h, const std::map<double, QString>& kol, int32_t buyer) {
    TNakl nk(QStringLiteral("FormNakl"));
    enter(
        nk, nk.zn,
        [&] {
          nk.zn.setKod(buyer);
          nk.zn.setH(h);
        },
        [&](int i, double code) {
          if (auto it = kol.find(code); it != kol.end()) nk.InBzGrid(7, i, it->second);
        },
        int(kol.size()));
  }
  // A sale of the main warehouse from the goods cards of a purchase price
  // (a receipt at another price makes a card of its own): quantity per
  // goods code and purchase price.
  static void sellAt(const std::map<std::pair<double, double>, QString>& kol, int32_t buyer = 1001) {
    TNakl nk(QStringLiteral("FormNakl"));
    enter(
        nk, nk.zn, [&] { nk.zn.setKod(buyer); },
        [&](int i, double code) {
          if (auto it = kol.find({code, nk.BazaItem(i)->b.z_c()}); it != kol.end()) nk.InBzGrid(7, i, it->second);
        },
        int(kol.size()));
  }
  // A receipt from the supplier onto the goods cards of a purchase price:
  // quantity and the new purchase price per goods code and card price.
  static void receiveAt(const std::map<std::pair<double, double>, std::pair<QString, QString>>& lines) {
    TPrh prh(QStringLiteral("FormPrh"));
    prh.chooseSave = [](bool) { return 2; };
    enter(
        prh, prh.zp, [&] { prh.zp.setK_p(1002); },
        [&](int i, double code) {
          if (auto it = lines.find({code, prh.BazaItem(i)->b.z_c()}); it != lines.end()) {
            prh.InBzGrid(6, i, it->second.first);
            prh.InBzGrid(7, i, it->second.second);
          }
        },
        int(lines.size()));
  }
  // A money operation of today as the money journal keeps it: `sum` from
  // `kodi` to `kodp` for the document numbered `dnom`.
  static void moneyToday(int32_t kodi, int32_t kodp, double sum, int32_t dnom) {
    money::TMoneyJournal k;
    TAccountRec r;
    r.clearSplit();
    r.setD(15), r.setM(3), r.setG(24);
    r.setKodI(kodi);
    r.setKodP(kodp);
    r.setSum(sum);
    r.setDocKod(255);
    r.setCodeB(1);
    r.setDNom(dnom);
    ASSERT_GE(k.Accept(r, -1), 1);
  }
  // Additional prices 1 to 3 typed into the goods cards of a code, as the
  // "Дополнительные цены" editor takes and keeps them in file mode.
  static void setAdditionalPrices(const std::map<double, std::array<QString, 3>>& prices) {
    TStGCollect g;
    goods::LoadAttrRowsFile(g);
    int typed = 0;
    for (int i = 0; i < g.Count(); ++i) {
      TBzElem& e = *g.As<TBzElem>(i);
      const auto it = prices.find(e.b.model());
      if (it == prices.end()) continue;
      for (int k = 0; k < 3; ++k)
        if (goods::TakeStNacNumber(e.b, goods::DCPriceCell(2 + 2 * k), it->second[size_t(k)])) e.KeySel = true;
      typed += e.KeySel;
    }
    ASSERT_GT(typed, 0);
    FlatStoreLocker lock(FlatLockWrite);
    goods::SaveAttrRowsFile(g, goods::AttrMatch::BySameBz,
                            [](const TBzElem& row, Baz& rec) { goods::CopyStNacToCard(row, rec); });
  }
  // The folder's description with its clients keyed by code.
  QString buyers() {
    const QString path = tmp.path() + QStringLiteral("/buyers.json");
    writeFile(path, runFixture({reportFixture(QStringLiteral("clientmap.py")), globals().DirBase}));
    return path;
  }
  // The whole folder into a new database: its named lists (whose files the
  // program's start makes on a new folder) and clients first, then what
  // toDatabase() moves.
  void toWholeDatabase() {
    shell::InstallDefaultNamedListLoaders();
    shell::LoadNamedLists();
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
    ASSERT_FALSE(memo.join('\n').contains(QStringLiteral("Ошиб"))) << memo.join('\n').toStdString();
    globals().RepSQLMode = true;
    ASSERT_TRUE(reports::RepRunsSQL());
    InstallKlientDir();
  }
};

}  // namespace lmw::test
