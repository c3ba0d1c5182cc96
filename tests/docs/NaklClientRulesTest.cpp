// The client rules of posting and of unattended order intake: the blocks
// of a client and the minimum shipment sum.
#include <QDir>
#include <QFile>

#include "DocsFixture.h"
#include "NaklTestData.h"
#include "common/DocProcs.h"
#include "common/StGCollect.h"
#include "support/SqlFixture.h"
#include "model/docs/NkElem.h"
#include "store/records/RecordsClient.h"
#include "clients/KlientDir.h"
#include "db/DataModCore.h"

namespace lmw::test {


class NaklClientBlocks : public DocsFile {
 protected:
  CardsSource& grouped = source;
  TSaleLookups keep = saleLookups();
  void SetUp() override {
    DocsFile::SetUp();
    grouped.groups = {{2001, 150}, {2002, 151}, {2003, 150}};
    // Group 150 is blocked in the group limits.
    QByteArray limits(301 * 393, '\0');
    limits[150 * 393 + kGrLimitBlockOffset] = 1;
    QDir().mkpath(globals().DirBase + QStringLiteral("/dat"));
    QFile f(globals().DirBase + QStringLiteral("/dat/GrLimit.dat"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(limits);
    f.close();
    saleLookups().IsKlInBlackList = [](int32_t kod) { return kod == 2001; };
    saleLookups().IsKlInWhiteList = [](int32_t kod) { return kod == 2002; };
  }
  void TearDown() override {
    saleLookups() = keep;
    DocsFile::TearDown();
  }
};

TEST_F(NaklClientBlocks, TheFirstBlockingRuleGivesTheOneReason) {
  TNakl nk(QStringLiteral("FormNakl"));
  nk.zn = newInvoiceHeader(1);
  struct Case {
    int32_t kod;
    bool blocked;
    QString text;
  } const cases[] = {
      // Black-listed and in a blocked group: the black list is told.
      {2001, true, QStringLiteral("Клиент занесен в \"Чернный список\"")},
      {2003, true, QStringLiteral("Группа клиентов заблокирована")},
      {2002, false, QStringLiteral("прежний")},
  };
  for (const Case& c : cases) {
    QString text = QStringLiteral("прежний");
    EXPECT_EQ(nk.TestBlockKl(c.kod, text, false), c.blocked) << c.kod;
    EXPECT_EQ(text, c.text) << c.kod;
  }
  // A white-listed client skips the debt rules even when they are on.
  Globals& g = globals();
  g.BlockSaleSum = g.BlockSaleDays = g.BlockSaleDoc = g.BlockOldDolg = true;
  g.MaxDolg = 1;
  QString text;
  EXPECT_FALSE(nk.TestBlockKl(2002, text, false));
  EXPECT_TRUE(text.isEmpty());
}

class NaklMinSum : public SqlFixture {
 protected:
  sys::ScopedManualTime time{QDateTime(QDate(2024, 3, 15), QTime(10, 0))};
  CardsSource grouped;
  void SetUp() override {
    SqlFixture::SetUp();
    Globals& g = globals();
    g.ConfigCode = QStringLiteral("Delgor");
    g.FlagVideoS = false;
    grouped.groups = {{2001, 150}};
    Pk group, account;
    group.setMinSum(1000);
    account.setMinSum(0);
    grouped.cards = {{150, group}, {0, account}};
    setKlientSource(&grouped);
  }
  void TearDown() override {
    setKlientSource(nullptr);
    globals().ConfigCode.clear();
  }
  void fill(TNakl& nk, double sum, int day) {
    nk.zn = newInvoiceHeader(1);
    nk.zn.setKod(2001);
    nk.zn.setD(static_cast<uint8_t>(day));
    nk.StGBody().FreeAll();
    Prihod_2 l;
    l.setNn(1001);
    l.setKol(1);
    l.setCzg(sum);
    nk.StGBody().Insert(std::make_unique<TNkElem>(TNkElem::Create02(l)));
  }
};

TEST_F(NaklMinSum, ASumBelowTheGroupsMinimumIsReported) {
  struct Case {
    double sum;
    int day;             // of March 2024; today is the 15th
    int32_t accountMin;  // the account's minimum
    int32_t groupMin;
    bool below;
  } const cases[] = {
      {500, 15, 0, 1000, true},
      {1000, 15, 0, 1000, false},  // at the minimum
      {500, 10, 0, 1000, false},   // five days back: no check any more
      {500, 11, 0, 1000, true},
      {500, 15, -1, 1000, false},  // the account opts out
      {500, 15, 0, 0, false},      // no minimum for the group
  };
  for (const Case& c : cases) {
    grouped.cards[0].setMinSum(c.accountMin);
    grouped.cards[150].setMinSum(c.groupMin);
    TNakl nk(QStringLiteral("FormNakl"));
    fill(nk, c.sum, c.day);
    QString text = QStringLiteral("Клиент:");
    EXPECT_EQ(nk.ControlMinSum(text), c.below) << c.sum << " " << c.day;
    EXPECT_EQ(text, c.below ? QStringLiteral("Клиент: Минимальная сумма отгрузки 1000") : QStringLiteral("Клиент:"));
  }
  // Another customer configuration has no minimum.
  globals().ConfigCode.clear();
  TNakl nk(QStringLiteral("FormNakl"));
  fill(nk, 500, 15);
  QString text;
  EXPECT_FALSE(nk.ControlMinSum(text));
}

class NaklLimit : public NaklMinSum {
 protected:
  void SetUp() override {
    NaklMinSum::SetUp();
    Pk group;
    group.setFlagDoc(0x20);
    grouped.cards[150] = group;
    // The client's credit days, read by the directory from the database.
    Pk client;
    client.setKod(2001);
    client.setName(QStringLiteral("Покупатель"));
    client.setDayOnCred(30);
    ASSERT_TRUE(dm->InsertKlient(2, client, true));
    KlientDir().VerKl = 0;
    KlientDir().FlagWriteKl = true;
    // Last month's sales: 3000.
    Naklad_1 z = newInvoiceHeader(1);
    z.setKod(2001);
    z.setD(1);
    z.setF1(true);
    z.setF2(true);
    Prihod_2 l;
    l.setNn(1001);
    l.setKol(1);
    l.setCzg(3000);
    ASSERT_GT(dm->SaveNewNkl(z, {l}), 0);
    dm->DisConnectDB();
  }
  void TearDown() override {
    KlientDir().FlagWriteKl = false;
    KlientDir().VerKl = 0;
    DataModCore().DisConnectDB();
    NaklMinSum::TearDown();
  }
};

TEST_F(NaklLimit, TheCreditLimitByTurnoverIsReportedWhenExceeded) {
  // 3000 / 30 * 1.3 * 30 days, less the debt of that unpaid invoice: 900.
  struct Case {
    double sum;
    bool exceeded;
  } const cases[] = {{2000, true}, {900, false}, {500, false}};
  for (const Case& c : cases) {
    TNakl nk(QStringLiteral("FormNakl"));
    fill(nk, c.sum, 15);
    nk.zn.setN(2);
    QString text;
    EXPECT_EQ(nk.ControlLimit(text), c.exceeded) << c.sum;
    EXPECT_EQ(text, c.exceeded ? QStringLiteral(" Лимит отгрузки 900") : QString()) << c.sum;
  }
  // Without the group's limit flag, or on a virtual workstation: no limit.
  grouped.cards[150].setFlagDoc(0);
  TNakl nk(QStringLiteral("FormNakl"));
  fill(nk, 2000, 15);
  QString text;
  EXPECT_FALSE(nk.ControlLimit(text));
  grouped.cards[150].setFlagDoc(0x20);
  globals().IsVirtual = true;
  EXPECT_FALSE(nk.ControlLimit(text));
  globals().IsVirtual = false;
  EXPECT_TRUE(text.isEmpty());
}

}  // namespace lmw::test

namespace lmw::test {

// The card discount taken without a question, as the order intake does: the
// header's percent and every line's price from its list price; none for a
// client without a discount.
TEST_F(NaklLimit, TheCardDiscountWithoutAQuestion) {
  Pk client;
  client.setKod(2003);
  client.setName(QStringLiteral("Скидочный"));
  client.setPSale(7.5);
  ASSERT_TRUE(dm->InsertKlient(2, client, true));
  KlientDir().VerKl = 0;
  for (auto [kod, proc, price] : {std::tuple{2003, 7.5, 92.5}, std::tuple{2001, 0.0, 55.0}}) {
    TNakl nk(QStringLiteral("FormNakl"));
    fill(nk, 55, 15);
    nk.zn.setKod(kod);
    nk.BodyItem(0)->tl.setCen(100);
    nk.RunKlSaleNotQ();
    EXPECT_DOUBLE_EQ(nk.zn.proc(), proc) << kod;
    EXPECT_NEAR(nk.BodyItem(0)->tl.czg(), price, 1e-6) << kod;
  }
}

}  // namespace lmw::test
