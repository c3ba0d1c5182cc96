#pragma once
// A document's tests on the embedded database: the working day 15.03.2024
// at 10:00 on a clock that stands still, message boxes recorded instead of
// shown, no video control, the program's data module disconnected before
// and after each test. Goods cards, a saved receipt and the stock as
// another workstation would read it.
#include <gtest/gtest.h>

#include <QDateTime>
#include <memory>
#include <vector>

#include "base/Globals.h"
#include "base/messages/MessageBox.h"
#include "base/messages/MessageCatalog.h"
#include "common/StGCollect.h"
#include "db/DataMod.h"
#include "docs/receipts/Prh.h"
#include "model/goods/BzElem.h"
#include "model/docs/NkElem.h"
#include "platform/sys/Clock.h"
#include "store/records/RecordsGoods.h"
#include "support/SqlFixture.h"

namespace lmw::test {

// Notes every pause the program asks for instead of taking it.
class RecordingSleeper : public sys::Sleeper {
 public:
  std::vector<int> waits;
  void sleepMs(int ms) override { waits.push_back(ms); }
};

// A goods card of the tests: its code, name, prices, supplier and section.
struct CardSpec {
  double code = 0;
  QString name;
  double price = 10;
  double zc = 0;
  int ps = 1002;
  int sek = 0;
};

class DocSqlFixture : public SqlFixture {
 protected:
  sys::ScopedManualTime time{QDateTime(QDate(2024, 3, 15), QTime(10, 0))};
  ScopedRecordingPresenter boxes;
  RecordingSleeper sleeper;  // in force after recordSleeps()

  void SetUp() override {
    SqlFixture::SetUp();
    globals().FlagVideoS = false;
    DataMod().DisConnectDB();
  }
  void TearDown() override {
    sys::setSleeper(&time.sleeper);
    DataMod().DisConnectDB();
  }
  void recordSleeps() { sys::setSleeper(&sleeper); }

  // The card, with `kol` in stock on the account; the card as written (its
  // name "Товар <code>" when none is given).
  Baz addGoods(const CardSpec& c, int account, double kol) {
    Baz b;
    b.setModel(c.code);
    b.setName(c.name.isEmpty() ? QStringLiteral("Товар %1").arg(c.code) : c.name);
    b.setP_c(c.price);
    if (c.zc != 0) b.setZ_c(c.zc);
    b.setPs(c.ps);
    if (c.sek != 0) b.setSek(c.sek);
    const int id = dm->InsertBaza(b, true);
    EXPECT_GT(id, 0) << dm->lastError().toStdString();
    if (id <= 0) return b;
    Kcc k;
    k.setKol(kol);
    dm->UpdateOrInsertKcc(id, account, k, true);
    return b;
  }
  // The stock of the goods' batches at a price on an account.
  QString stock(double nn, double price, int h) {
    return scalar(QStringLiteral("SELECT COALESCE(CAST(SUM(k.KCC_KOL) AS INTEGER), 0) FROM KCC k, BAZA b "
                                 "WHERE b.BAZA_ID = k.KCC_ID AND b.BAZA_MODEL = %1 AND b.BAZA_P_C = %2 "
                                 "AND k.KCC_H = %3")
                      .arg(nn)
                      .arg(price)
                      .arg(h));
  }
  // How often the catalogue's message was shown.
  int shownCount(int code) const {
    const QString text = QString::fromUtf16(FindMessage(code)->text);
    int c = 0;
    for (const MsgRequest& r : boxes.rec.journal) c += r.text == text;
    return c;
  }
  bool shown(int code) const { return shownCount(code) > 0; }
  // The message of a refused save: the catalogue's text, then the reason.
  bool toldNotStored(int code) const {
    for (const MsgRequest& r : boxes.rec.journal)
      if (r.text.startsWith(QString::fromUtf16(FindMessage(code)->text))) return true;
    return false;
  }
  // A receipt of `kol` of goods 1012 at purchase price `cz` (price twice
  // that), saved without posting on the day of 2024; true when stored.
  bool saveReceipt(int day, int month, double kol, double cz) {
    TPrh p(QStringLiteral("FormPrh"));
    p.CreateCore();
    p.chooseSave = [](bool) { return 2; };
    p.FRedNew = true;
    p.RedNew();
    p.zp.setD(uint8_t(day));
    p.zp.setM(uint8_t(month));
    p.zp.setG(24);
    Prihod_2 t;
    t.setNn(1012);
    t.setName(QStringLiteral("Товар"));
    t.setKol(kol);
    t.setCz(cz);
    t.setCen(cz * 2);
    p.StGBody().Insert(std::make_unique<TNkElem>(TNkElem::Create02(t)));
    p.SaveClick();
    return p.zp.f2();
  }
};

}  // namespace lmw::test
