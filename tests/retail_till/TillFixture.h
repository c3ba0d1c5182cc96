/*
 * Writes the record files a till test sells from and reads them back after the checkout, with the
 * readers opening the files afresh. A card is found by its index, and its uk leads to its block of
 * stock records, so the writer and the stock reader must agree on that layout. SetUp lays out
 * goods and money journal; TearDown clears the process-wide hooks.
 */
#pragma once
// A file-mode data folder for the till: barcoded goods with stock on the
// shop account, the money journal's head record, and readers of what a
// sale left in the store.
#include <QFile>

#include "common/StGCollect.h"
#include "docs/DocsFixture.h"
#include "docs/cash/PlatDial.h"
#include "docs/retail/ShopJournal.h"
#include "docs/retail/ShopSale2.h"
#include "model/goods/BzElem.h"
#include "model/docs/NkElem.h"
#include "store/records/RecordsMoney.h"
#include "store/StockRecords.h"

namespace lmw::test {

struct TillGoods {
  double code;
  QString name, name6;
  double kol, price;
  QString name5 = {};
  double mip2 = 0;
};

// Card 0 is the head record; each card gets KSMax + 1 stock records, its
// stock on account 0.
inline void writeTillGoods(const std::vector<TillGoods>& goods) {
  TypedFile<Baz> baza(fileTable().baza);
  TypedFile<Kcc> kcc(fileTable().b_kcc);
  baza.rewrite();
  kcc.rewrite();
  // The blank entry takes index 0, so the first of the passed goods becomes card 1.
  std::vector<TillGoods> all{{0, QString(), QString(), 0, 0}};
  all.insert(all.end(), goods.begin(), goods.end());
  for (const TillGoods& x : all) {
    Baz b;
    b.setModel(x.code);
    b.setName(x.name);
    b.setName6(x.name6);
    b.setName5(x.name5);
    b.setMip2(x.mip2);
    b.setP_c(x.price);
    b.setZ_c(x.price / 2);
    b.setS(1);
    b.setSek(1);
    b.setPs(1002);
    // Taken before this card's stock records are appended, so it is the index of the first of
    // them: with KSMax at 10, cards 0, 1 and 2 get 0, 11 and 22.
    b.setUk(static_cast<int32_t>(kcc.count()));
    baza.append(b);
    for (int a = 0; a <= globals().KSMax; ++a) {
      Kcc k;
      if (a == 0) k.setKol(x.kol);
      kcc.append(k);
    }
  }
  baza.close();
  kcc.close();
}

class TillFile : public DocsFile {
 protected:
  void SetUp() override {
    DocsFile::SetUp();
    Globals& g = globals();
    g.DefShSkl = 0;
    g.DefShMoney = 100;
    g.SaveMoneyNQ = true;
    g.KKM_FlagOn = false;
    g.CurOperCode = 2;
    g.FlagSQL = false;
    source.add(100, QStringLiteral("Касса магазина"));
    installShopJournalRecovery();
    writeTill({{4601, QStringLiteral("Хлеб"), QStringLiteral("4600001"), 10, 30},
               {4602, QStringLiteral("Молоко"), QStringLiteral("4600002"), 5, 50},
               {4603, QStringLiteral("Сыр"), QStringLiteral("4600003"), 2, 99.99}});
    TypedFile<TAccountRec> f(fileTable().balans);
    f.rewrite();
    f.append(TAccountRec());
    f.close();
  }
  void TearDown() override {
    // Tests set lambdas here that capture their locals by reference; a hook left in place could
    // run after those locals are gone.
    platDialHooks() = {};
    ShopJournal::setStepHook(nullptr);
    setShopCheckoutHook(nullptr);
    DocsFile::TearDown();
  }
  void writeTill(const std::vector<TillGoods>& goods) { writeTillGoods(goods); }
  // Takes the card's index, not its code or barcode: after SetUp, stock(1) is the bread's 10.
  static double stock(int card, int account = 0) {
    TypedFile<Baz> baza(fileTable().baza);
    baza.open();
    const Baz b = baza.read(card);
    baza.close();
    return ReadKccOpen(account, b.uk()).kol();
  }
  static std::vector<Naklad_1> headers() {
    TypedFile<Naklad_1> f(fileTable().nz_a);
    if (!f.tryOpen()) return {};
    auto v = f.readMany(0, f.count());
    f.close();
    return v;
  }
  static std::vector<Prihod_2> linesOf(const Naklad_1& h) {
    TypedFile<Prihod_2> f(fileTable().nt_a);
    if (!f.tryOpen()) return {};
    auto v = ReadDocumentLines(f, h);
    f.close();
    return v;
  }
  static Prihod_2 lineAt(qint64 i) {
    TypedFile<Prihod_2> f(fileTable().nt_a);
    f.open();
    const Prihod_2 t = f.read(i);
    f.close();
    return t;
  }
  static std::vector<TAccountRec> payments() {
    TypedFile<TAccountRec> f(fileTable().balans);
    if (!f.tryOpen()) return {};
    // Skips the head record: a count of 1 gives no payments, a count of 3 gives records 1 and 2.
    auto v = f.count() > 1 ? f.readMany(1, f.count() - 1) : std::vector<TAccountRec>{};
    f.close();
    return v;
  }
  static QString traceText() {
    QFile f(TShopSale::TracePath());
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
  }
};

}  // namespace lmw::test
