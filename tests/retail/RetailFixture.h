#pragma once
// A file-mode data folder for the discount rules and client lists: list
// files written record by record, stored sales invoices and the accounts'
// cards behind the counterparty look-ups.
#include <gtest/gtest.h>

#include <map>

#include "base/Globals.h"
#include "base/messages/MessageBox.h"
#include "docs/DocsFixture.h"
#include "docs/retail/SaleRules.h"
#include "model/clients/KlientLookup.h"
#include "platform/sys/Clock.h"
#include "store/Documents.h"
#include "store/FileTable.h"
#include "store/records/RecordsClient.h"
#include "store/records/RecordsLists.h"
#include "support/StoreFixture.h"
#include "store/TypedFile.h"

namespace lmw::test {

// The accounts' cards, with the okkod01 that sets the cumulative discount.
class RetailCards : public CardsSource {
 public:
  void add(int32_t code, const QString& name, const QString& okkod01 = QString()) {
    CardsSource::add(code, name);
    cards[code].setOkkod01(okkod01);
  }
};

inline TSale saleRec(int32_t code, const QString& name, double v) {
  TSale r;
  r.setCode(code);
  r.setName(name);
  r.setSale(v);
  return r;
}
inline TSysSale sysRec(double sum, double sale) {
  TSysSale r;
  r.setSum(sum);
  r.setSale(sale);
  return r;
}
inline TTovSale tovRec(double nn, double sum, double sale, const QString& name = QString()) {
  TTovSale r;
  r.setNN(nn);
  r.setSum(sum);
  r.setSale(sale);
  r.setName(name);
  return r;
}

template <class R>
void writeRecs(const StoreFile& f, const std::vector<R>& recs) {
  TypedFile<R> t(f);
  t.rewrite();
  for (const R& r : recs) t.append(r);
  t.close();
}
template <class R>
std::vector<R> readRecs(const StoreFile& f) {
  TypedFile<R> t(f);
  if (!t.tryOpen()) return {};
  auto v = t.readMany(0, t.count());
  t.close();
  return v;
}

class RetailFile : public ::testing::Test {
 protected:
  StoreFolder folder{10};
  sys::ScopedManualTime time{QDateTime(QDate(2024, 3, 15), QTime(10, 0))};
  ScopedRecordingPresenter boxes;
  RetailCards cards;

  void SetUp() override {
    globals().FlagSQL = false;
    ResetSaleState();
    cards.add(0, QStringLiteral("Магазин"));
    cards.add(1001, QStringLiteral("Разовый покупатель"));
    setKlientSource(&cards);
  }
  void TearDown() override {
    setKlientSource(nullptr);
    ResetSaleState();
  }

  // A sales invoice of one line (kol x czg) as the store keeps it.
  void storeInvoice(int32_t n, int32_t kod, int16_t h, QDate d, double kol, double czg, bool posted = true) {
    TypedFile<Naklad_1> hz(fileTable().nz_a);
    TypedFile<Prihod_2> tl(fileTable().nt_a);
    if (!hz.tryOpen()) hz.rewrite();
    if (!tl.tryOpen()) tl.rewrite();
    Naklad_1 z;
    z.setN(n);
    z.setKod(kod);
    z.setH(h);
    z.setD(static_cast<uint8_t>(d.day()));
    z.setM(static_cast<uint8_t>(d.month()));
    z.setG(static_cast<uint8_t>(d.year() % 100));
    z.setF1(posted);
    z.setF2(true);
    Prihod_2 t;
    t.setNn(5);
    t.setKol(kol);
    t.setCzg(czg);
    std::vector<Prihod_2> rows{t};
    AppendDocument(hz, tl, z, rows);
    hz.close();
    tl.close();
  }
};

}  // namespace lmw::test
