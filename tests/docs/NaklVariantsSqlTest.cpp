// The fast wholesale and additional form invoices post in SQL mode in the
// invoice's one document transaction: a short line leaves every line's
// stock and the header as they were; a posting that fits moves them all.
#include <gtest/gtest.h>

#include "NaklTestData.h"
#include "base/MessageBox.h"
#include "common/StGCollect.h"
#include "db/SqlFixture.h"
#include "docs/Nakl00.h"
#include "docs/Nakl07.h"
#include "model/NkElem.h"
#include "platform/sys/Clock.h"

namespace lmw::test {

// Runs both invoice forms through the same cycle of save, refused posting, posting and cancel,
// comparing the form's flag with the stock and header read back by SQL. goods() seeds a card with
// its quantity on account 0, and stock() reads that same account. The forms share the two cards,
// so each cycle has to end with the stock it began with.
class NaklVariantsSql : public SqlFixture {
 protected:
  sys::ScopedManualTime time{QDateTime(QDate(2024, 3, 15), QTime(10, 0))};
  ScopedRecordingPresenter boxes;

  void SetUp() override {
    SqlFixture::SetUp();
    Globals& g = globals();
    g.FlagVideoS = false;
    // The refusal is tested with ControlKol on; NaklVariantsTest.cpp turns it off to enter more
    // than the stock holds.
    g.ControlKol = true;
    g.AutoBl = g.AutoBQ = g.AutoBlAsFlag = false;
    DataMod().DisConnectDB();
  }
  void TearDown() override { DataMod().DisConnectDB(); }
  Baz goods(double code, double kol) {
    Baz b;
    b.setModel(code);
    b.setName(QStringLiteral("Товар %1").arg(code));
    b.setP_c(10);
    b.setPs(1002);
    const int id = dm->InsertBaza(b, true);
    // EXPECT rather than ASSERT, because ASSERT needs a function returning void.
    EXPECT_GT(id, 0);
    Kcc k;
    k.setKol(kol);
    dm->UpdateOrInsertKcc(id, 0, k, true);
    dm->DisConnectDB();
    return b;
  }
  QString stock(double code) {
    // The cast yields whole-number text, so the sum can be compared with a plain "10".
    return scalar(QStringLiteral("SELECT CAST(SUM(k.KCC_KOL) AS INTEGER) FROM KCC k, BAZA b "
                                 "WHERE b.BAZA_ID = k.KCC_ID AND b.BAZA_MODEL = %1 AND k.KCC_H = 0")
                      .arg(code));
  }
};

TEST_F(NaklVariantsSql, PostingIsOneTransaction) {
  const Baz a = goods(501, 10), b = goods(502, 2);
  std::unique_ptr<TNakl> variants[] = {std::make_unique<TNakl07>(QStringLiteral("FormNakl07")),
                                       std::make_unique<TNakl0>(QStringLiteral("FormNakl00"))};
  int32_t n = 1;
  for (auto& nk : variants) {
    nk->zn = newInvoiceHeader(n);
    nk->StGBody().FreeAll();
    // The line that fits comes first: 3 of 10 can go, 5 of 2 cannot. Stock moved line by line
    // without a rollback would leave 501 at 7.
    for (const auto& [card, kol] : {std::pair{a, 3.0}, std::pair{b, 5.0}})
      nk->StGBody().Insert(std::make_unique<TNkElem>(TNkElem::Create01(card, kol, 10, 0, 0, 0, QString())));
    nk->SaveClick();
    ASSERT_TRUE(nk->zn.f2());
    nk->WorkClick();  // line 2 runs short: nothing moves
    EXPECT_FALSE(nk->zn.f1()) << n;
    EXPECT_EQ(stock(501), "10") << n;
    EXPECT_EQ(stock(502), "2") << n;
    EXPECT_EQ(scalar(QStringLiteral("SELECT NZ_F1 FROM NZ WHERE NZ_N = %1").arg(n)), "0");
    // Takes exactly what is there, 2 - 2 = 0, the largest quantity that still fits.
    nk->BodyItem(nk->StGBody().Count() - 1)->tl.setKol(2);
    nk->WorkClick();
    EXPECT_TRUE(nk->zn.f1()) << n;
    EXPECT_EQ(stock(501), "7") << n;
    EXPECT_EQ(stock(502), "0") << n;
    EXPECT_EQ(scalar(QStringLiteral("SELECT NZ_F1 FROM NZ WHERE NZ_N = %1").arg(n)), "1");
    nk->WorkClick();  // the cancel gives the stock back
    EXPECT_EQ(stock(501), "10") << n;
    EXPECT_EQ(stock(502), "2") << n;
    ++n;
  }
}

}  // namespace lmw::test
