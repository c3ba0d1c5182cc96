// The cash-mode invoice's line information in SQL mode on the embedded
// engine: the last-movement report from the transfer and receipt queries,
// and the purchase information from the database's receipts.
#include <gtest/gtest.h>

#include "base/Dates.h"
#include "base/messages/MessageBox.h"
#include "common/StGCollect.h"
#include "support/DocSqlFixture.h"
#include "docs/invoices/NaklPrint.h"
#include "docs/NaklTestData.h"
#include "docs/cash/NaklNal.h"
#include "docs/cash/NalMiniRep.h"
#include "docs/cash/NalZakup.h"
#include "model/docs/NkElem.h"
#include "platform/fb/Query.h"
#include "platform/sys/Clock.h"

namespace lmw::test {
namespace {

Prihod_2 goodsLine(int nn, double kol, double cz) {
  Prihod_2 l;
  l.setNn(nn);
  l.setKol(kol);
  l.setCz(cz);
  l.setCzg(cz * 1.5);
  l.setCen(cz * 1.5);
  l.setName(QStringLiteral("Товар %1").arg(nn));
  return l;
}

class NalCommandsSql : public DocSqlFixture {
 protected:
  void SetUp() override {
    DocSqlFixture::SetUp();
    globals().WorkDay = 15, globals().WorkMonth = 3, globals().WorkYear = 2024;
  }
  void receipt(int n, int d, int m, bool posted, std::vector<Prihod_2> lines, int supplier = 1501) {
    Prihod_1 z;
    z.setN(n);
    z.setD(static_cast<uint8_t>(d));
    z.setM(static_cast<uint8_t>(m));
    z.setG(24);
    z.setF1(posted);
    z.setF2(true);
    z.setK_p(supplier);
    z.setKurs(1);
    EXPECT_GT(dm->SaveNewPrh(z, lines), 0) << dm->lastError().toStdString();
  }
  void transfer(int n, int d, int hi, int hp, std::vector<Prihod_2> lines) {
    Vdok_1 z;
    z.setN(n);
    z.setD(static_cast<uint8_t>(d));
    z.setM(2);
    z.setG(24);
    z.setF1(true);
    z.setF2(true);
    z.setHi(static_cast<int16_t>(hi));
    z.setHp(static_cast<int16_t>(hp));
    z.setKurs(1);
    EXPECT_GT(dm->SaveNewVnk(z, lines), 0) << dm->lastError().toStdString();
  }
  std::unique_ptr<TNaklNal> invoice() {
    auto nk = std::make_unique<TNaklNal>(QStringLiteral("FormNaklNal"));
    nk->zn = newInvoiceHeader(5);
    nk->zn.setH(1);
    nk->ShName.fill(QString());
    nk->ShName[0] = QStringLiteral("Склад");
    nk->ShName[1] = QStringLiteral("Магазин");
    nk->ShName[2] = QStringLiteral("Магазин");
    nk->ShName[3] = QStringLiteral("Склад 2");
    for (const Prihod_2& t : {goodsLine(501, 2, 20), goodsLine(502, 1, 30)})
      nk->StGBody().AtInsert(nk->StGBody().Count(), std::make_unique<TNkElem>(TNkElem::Create02(t)));
    return nk;
  }
};

TEST_F(NalCommandsSql, MiniReportReadsTheTransfersAndReceiptsOfTheDatabase) {
  transfer(1, 10, 3, 1, {goodsLine(501, 5, 20)});
  transfer(2, 20, 2, 1, {goodsLine(501, 5, 20)});  // between accounts of one name
  receipt(1, 5, 1, true, {goodsLine(501, 5, 20)});
  receipt(2, 2, 1, false, {goodsLine(501, 5, 20)});  // not posted
  auto nk = invoice();
  std::vector<int> steps;
  MiniRep01(*nk, [&](int p) { steps.push_back(p); });
  const auto& items = NaklPrint(*nk).ListItems;
  ASSERT_EQ(items.size(), 2u);
  EXPECT_DOUBLE_EQ(items.at(QStringLiteral("Магазин-Товар 501")).Dat, EncodeDateSafe(10, 2, 24));
  EXPECT_DOUBLE_EQ(items.at(QStringLiteral("Магазин-Товар 501")).Dat2, EncodeDateSafe(5, 1, 24));
  EXPECT_DOUBLE_EQ(items.at(QStringLiteral("Магазин-Товар 502")).Dat, 0);
  EXPECT_EQ(steps, (std::vector<int>{10, 20, 30, 40, 100}));
}

// The latest transfer into the shop and the first posted receipt over 3 and
// over 10 of each: the last transfer comes from an account of the shop's own
// name and the first receipt is not posted, so both are passed over. The
// documents are read in the same few statements whatever their number.
TEST_F(NalCommandsSql, MiniReportReadsEveryDocumentInSixStatements) {
  for (int n : {3, 10}) {
    SCOPED_TRACE(n);
    exec(QStringLiteral("DELETE FROM VZ"));
    exec(QStringLiteral("DELETE FROM PZ"));
    for (int i = 1; i <= n; ++i) {
      transfer(i, 1 + i, i == n ? 2 : 3, 1, {goodsLine(501, 1, 20), goodsLine(600 + i, 1, 20)});
      std::vector<Prihod_2> lines{goodsLine(600 + i, 1, 20), goodsLine(501, 1, 20)};
      if (i == n) lines.push_back(goodsLine(502, 1, 30));
      receipt(i, 2 + i, 1, i != 1, lines);
    }
    auto nk = invoice();
    const long long before = fb::Query::statementsRun();
    MiniRep01(*nk);
    EXPECT_EQ(fb::Query::statementsRun() - before, 6) << "each kind's heads, lines and archive";
    const auto& items = NaklPrint(*nk).ListItems;
    ASSERT_EQ(items.size(), 2u);
    EXPECT_DOUBLE_EQ(items.at(QStringLiteral("Магазин-Товар 501")).Dat, EncodeDateSafe(n, 2, 24));
    EXPECT_DOUBLE_EQ(items.at(QStringLiteral("Магазин-Товар 501")).Dat2, EncodeDateSafe(4, 1, 24));
    EXPECT_DOUBLE_EQ(items.at(QStringLiteral("Магазин-Товар 502")).Dat, 0);
    EXPECT_DOUBLE_EQ(items.at(QStringLiteral("Магазин-Товар 502")).Dat2, EncodeDateSafe(2 + n, 1, 24));
  }
}

TEST_F(NalCommandsSql, PurchaseInformationReadsTheDatabasesReceipts) {
  receipt(7, 1, 3, true, {goodsLine(501, 10, 20)});
  receipt(8, 10, 3, true, {goodsLine(501, 4, 20), goodsLine(502, 3, 31)});
  receipt(9, 16, 3, true, {goodsLine(501, 9, 20)});  // after the invoice
  auto nk = invoice();
  const auto rows = NalZakupRows(*nk);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].DocNom, 8);
  EXPECT_DOUBLE_EQ(rows[0].KolZ, 4);
  EXPECT_EQ(rows[0].PostKod, 1501);
  EXPECT_EQ(rows[1].DocNom, 0);  // bought at another price
}

// The latest receipt of a goods item at the invoice's price wins; on the
// same day the first one read stays, so the receipts must come in their
// table's order and each one's lines in theirs, also a line stored after a
// later receipt's. The receipts and their lines are read in one statement
// each whatever their number.
TEST_F(NalCommandsSql, PurchaseInformationKeepsTheReceiptsOrderInTwoStatements) {
  receipt(7, 1, 3, true, {goodsLine(501, 10, 20)});
  receipt(8, 10, 3, true, {goodsLine(502, 3, 31), goodsLine(501, 4, 20), goodsLine(501, 6, 20)});
  receipt(10, 10, 3, true, {goodsLine(502, 5, 30), goodsLine(501, 7, 20)}, 1502);  // the same day, later
  receipt(9, 16, 3, true, {goodsLine(501, 9, 20)});                                // after the invoice
  receipt(11, 12, 3, false, {goodsLine(501, 1, 20), goodsLine(502, 1, 30)});        // not posted
  exec(QStringLiteral("INSERT INTO PT (ID, NN, KOL, CZ) VALUES (%1, 502, 2, 30)")
           .arg(scalar(QStringLiteral("SELECT PZ_ID FROM PZ WHERE PZ_N = 8"))));
  auto nk = invoice();
  const long long before = fb::Query::statementsRun();
  const auto rows = NalZakupRows(*nk);
  EXPECT_EQ(fb::Query::statementsRun() - before, 2) << "the receipts and all their lines";
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].DocNom, 8);
  EXPECT_DOUBLE_EQ(rows[0].KolZ, 4);  // the first of its lines
  EXPECT_EQ(rows[0].PostKod, 1501);
  EXPECT_DOUBLE_EQ(rows[0].DocDat, EncodeDateSafe(10, 3, 24));
  EXPECT_EQ(rows[1].DocNom, 8);
  EXPECT_DOUBLE_EQ(rows[1].KolZ, 2);  // stored last, read with its receipt
  EXPECT_EQ(rows[1].PostKod, 1501);
}

}  // namespace
}  // namespace lmw::test
