#include "docs/retail/SaleStorage.h"

#include <QRandomGenerator>
#include <algorithm>

#include "base/Dates.h"
#include "base/Globals.h"
#include "db/DataMod.h"
#include "db/docs/DocPost.h"
#include "db/dm/Goods.h"
#include "db/dm/Journals.h"
#include "platform/fb/Query.h"
#include "docs/retail/ShopSale.h"
#include "model/goods/BzElem.h"
#include "platform/sys/Clock.h"
#include "store/FileTable.h"
#include "store/lock/FlatStoreLock.h"
#include "store/records/RecordsDocs.h"
#include "store/records/RecordsMoney.h"
#include "store/TypedFile.h"

namespace lmw::retail {

// ---- The data folder's files alone ----

class FileSaleStorage final : public SaleStorage {
 public:
  bool StoreSaleFirst(Naklad_1&, const std::vector<Prihod_2>&, QString&) override { return true; }
  std::vector<std::unique_ptr<TBzElem>> LoadShopGoods(int32_t h,
                                                      const std::function<void(int, int)>& progress) override {
    return LoadShopGoodsFile(h, progress);
  }
  void CopyPayment(TAccountRec&) override {}
  void AccumSaleSums(int32_t Kod, int16_t KS, TDateTime datB, TDateTime datCur, TDateTime datE, double& prev,
                     double& cur) override {
    FlatStoreLockerIfFree read(FlatLockRead);
    TypedFile<Naklad_1> nz(fileTable().nz_a);
    TypedFile<Prihod_2> nt(fileTable().nt_a);
    if (!nz.tryOpen()) return;
    const bool lines = nt.tryOpen();
    const qint64 n = nz.count(), nl = lines ? nt.count() : 0;
    constexpr qint64 kBlock = 1000;  // headers read a block at a time
    for (qint64 at = 0; at < n; at += kBlock) {
      for (const Naklad_1& h : nz.readMany(at, std::min(kBlock, n - at))) {
        if (!(h.n() > 0) || !h.f1() || !h.f2() || h.kod() != Kod || h.h() != KS) continue;
        const TDateTime d = EncodeDateSafe(h.d(), h.m(), h.g());
        if (d < datB || d > datE) continue;
        const qint64 first = static_cast<qint64>(h.bp()) + 1, last = std::min<qint64>(h.ep(), nl - 1);
        if (first > last) continue;
        double sum = 0;
        for (const Prihod_2& t : nt.readMany(first, last - first + 1)) sum += t.kol() * t.czg();
        (d >= datCur ? cur : prev) += sum;
      }
    }
    nz.close();
    if (lines) nt.close();
  }
};

// ---- The database beside the files ----

namespace {

// The sale's invoice, lines and stock in the database in one document-save
// transaction; a conflict with another workstation is tried again a few
// times. False with the reason when nothing was stored.
bool saveSaleSql(Naklad_1& sq, const std::vector<Prihod_2>& lines, QString& error) {
  TDataMod& dm = DataMod();
  const int32_t h = sq.h();
  constexpr int kAttempts = 5;
  for (int attempt = 1;; ++attempt) {
    Naklad_1 work = sq;
    try {
      dm.StartTDocSave();
      dm.InsertNklForDoc(work, lines);
      for (const Prihod_2& t : lines) MoveLineStock(dm, t, h, -t.kol());
      dm.CommitTDocSave();
      sq = work;
      return true;
    } catch (const std::exception& e) {
      try {
        if (dm.TransDocSave.active()) dm.RollBackTDocSave();
      } catch (const std::exception&) {
      }
      dm.noteError("ShopSaleSQL", e);
      if (!IsWriteConflict(e) || attempt >= kAttempts) {
        error = QString::fromUtf8(e.what());
        return false;
      }
      // Apart at random, so two tills do not retry in step.
      sys::sleeper().sleepMs(1000 + QRandomGenerator::global()->bounded(2000));
    }
  }
}

}  // namespace

class SqlSaleStorage final : public SaleStorage {
 public:
  bool StoreSaleFirst(Naklad_1& zn, const std::vector<Prihod_2>& lines, QString& error) override {
    const Globals& g = globals();
    Naklad_1 sq = zn;
    sq.setF1(true);
    sq.setF2(true);
    sq.setOper(static_cast<uint8_t>(g.CurOperCode));
    sq.setLastOper(g.CurOperCode);
    sq.setLastWork(1);
    sq.setS_time(fromQDateTime(sys::clock().now()));
    sq.setLastTime(sq.s_time());
    if (!saveSaleSql(sq, lines, error)) return false;
    zn.setN(sq.n());
    return true;
  }
  std::vector<std::unique_ptr<TBzElem>> LoadShopGoods(int32_t h,
                                                      const std::function<void(int, int)>& progress) override {
    // The goods and their stock live in the database in its mode; the data
    // folder's goods file holds only its head there.
    std::vector<std::unique_ptr<TBzElem>> items;
    fb::Query* q = DataModGoods().SelectBazaFromRepWithCountOneSh(h, false);
    if (!q) return items;
    struct Closer {
      fb::Query* q;
      ~Closer() { q->close(false); }
    } closer{q};
    for (; !q->eof(); q->next()) {
      auto e = std::make_unique<TBzElem>();
      e->b = TDmGoods::FieldsToBaz(*q);
      e->b.setKl(TDmGoods::FieldsToBazaKolWithTest(*q));
      e->b.setH(0);
      e->Nom = TDmGoods::FieldsToBazaID(*q);
      items.push_back(std::move(e));
      if (progress && items.size() % 2048 == 0) progress(static_cast<int>(items.size()), 0);
    }
    UnicBazaItems(items);
    return items;
  }
  void CopyPayment(TAccountRec& pay) override {
    pay.setN(0);
    DataMod().InsertBalans(pay, true);
  }
  void AccumSaleSums(int32_t Kod, int16_t KS, TDateTime datB, TDateTime datCur, TDateTime datE, double& prev,
                     double& cur) override {
    // The database holds the invoices in its mode; the data folder's files are not kept current.
    DataModJournals().SelectAccumSaleSums(Kod, KS, datB, datCur, datE, prev, cur);
  }
};

SaleStorage& saleStorage() {
  static FileSaleStorage fileOne;
  static SqlSaleStorage sqlOne;
  return globals().FlagSQL ? static_cast<SaleStorage&>(sqlOne) : fileOne;
}

}  // namespace lmw::retail
