// The veterinary documents in SQL mode on the embedded engine: one
// document per new posted invoice of a linked buyer, none twice, and the
// lines of buyers without a link.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "base/Dates.h"
#include "db/dm/Trade.h"
#include "exchange/statesys/StateSysStorage.h"
#include "exchange/statesys/VetFixture.h"
#include "exchange/statesys/vet/DocBuild.h"
#include "exchange/statesys/vet/MercuryHub.h"
#include "store/RecordsDocs.h"
#include "support/DocSqlFixture.h"

namespace lmw::test {
namespace {

class VetSql : public DocSqlFixture {
 protected:
  QTemporaryDir temp;
  void SetUp() override {
    DocSqlFixture::SetUp();
    globals().DirCommon = vetCommonDir();
    globals().DirTemp = temp.path();
    wipeVetCommon();
  }
  void invoice(int n, int kod, double nn, double kol) {
    Naklad_1 h;
    h.setN(n);
    h.setKod(kod);
    h.setD(15), h.setM(3), h.setG(24);
    h.setKurs(1);
    h.setF1(true);
    h.setF2(true);
    Prihod_2 t;
    t.setNn(nn);
    t.setKol(kol);
    t.setCen(10);
    t.setName(QStringLiteral("Колбаса__  "));
    t.setName6(QStringLiteral("4600000000017  "));
    ASSERT_GT(dm->SaveNewNkl(h, {t}), 0) << dm->lastError().toStdString();
  }
};

TEST_F(VetSql, EachNewInvoiceOfALinkedBuyerGivesOneDocumentAndNoneTwice) {
  invoice(5, 1005, 7, 10);
  invoice(6, 1009, 7, 2);   // the buyer has no link
  invoice(8, 1005, 99, 1);  // the goods have no entry
  dm->DisConnectDB();
  TDmTrade& t = DataModTrade();
  TRecMercuryKl k = TRecMercuryKl::Create01();
  k.LocalCode = 1005;
  k.ItemsGUID = QStringLiteral("buyer-site");
  t.UpdateMercuryKl(k);
  k.ItemsGUID = QStringLiteral("buyer-ent");
  t.UpdateMercuryOrg(k);
  t.UpdateMercuryMera(QStringLiteral("u-kg"), QStringLiteral("кг"));
  TRecMercuryOst e = TRecMercuryOst::Create01();
  e.TovGUID = QStringLiteral("entry-1");
  e.TovName = QStringLiteral("Колбаса М");
  e.TovMeraGUID = QStringLiteral("u-kg");
  e.Kol = 100;
  e.TovExpDat = EncodeDateSafe(1, 6, 24);
  t.UpdateMercuryTov(e, QStringLiteral("ent"), QStringLiteral("site"));
  e.LocalCode = 7;
  e.TovKf = 2;
  e.InfoTST = 3;
  t.UpdateMercuryTovLocal(e, QStringLiteral("ent"), QStringLiteral("site"));

  vet::TMercuryHub hub;
  hub.S.OrgGUID = {QStringLiteral("1=ent")};
  hub.S.OrgShGUID = {QStringLiteral("1-0=site")};
  hub.OrgCode = 101;
  hub.Account = 0;
  const auto cache = hub.LoadOst(false, false);
  ASSERT_EQ(cache.size(), 1u);
  EXPECT_EQ(cache[0].TovMeraName, QStringLiteral("кг"));
  const vet::TDocBuildQuery q = hub.BuildQuery(EncodeDateSafe(15, 3, 24), EncodeDateSafe(16, 3, 24), -1, false);
  EXPECT_EQ(hub.BuildDocs(q), 1);
  EXPECT_EQ(hub.BuildDocs(q), 0);
  const auto docs = stateSysStorage().mercuryDocs(q.begin, q.end, 0, 0, false);
  ASSERT_EQ(docs.size(), 1u);
  EXPECT_EQ(docs[0].DocNom, 5);
  EXPECT_EQ(docs[0].KlGUID, QStringLiteral("buyer-site"));
  EXPECT_EQ(docs[0].OwnerGUID, QStringLiteral("buyer-ent"));
  const auto lines = hub.DocLines(5);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].LocalName, QStringLiteral("Колбаса"));
  EXPECT_EQ(lines[0].LocalBarCode, QStringLiteral("4600000000017"));
  EXPECT_DOUBLE_EQ(lines[0].Kol, 10);
  EXPECT_DOUBLE_EQ(lines[0].TovKf, 2);
  EXPECT_EQ(lines[0].TovGUID, QStringLiteral("entry-1"));
  EXPECT_EQ(lines[0].InfoTST, 3);
  // The page of lines without link: the buyer 1009.
  const auto nl = hub.LinesWithoutLink(q.begin, q.end, -1);
  ASSERT_EQ(nl.size(), 1u);
  EXPECT_EQ(nl[0].DocN, 6);
  EXPECT_EQ(nl[0].CodeKl, 1009);
  EXPECT_EQ(nl[0].CodeT, 7);
  EXPECT_EQ(nl[0].NameT, QStringLiteral("Колбаса"));
  // The database keeps no regionalisation and no producers' names.
  EXPECT_FALSE(stateSysStorage().keepsRegions());
  EXPECT_EQ(stateSysStorage().waybillNumber(5, true), QStringLiteral("5"));
  // A deleted document may be built again.
  boxes.rec.queueAnswer(MsgResult::Yes);
  hub.DeleteDoc(docs[0]);
  EXPECT_TRUE(hub.DocLines(5).empty());
  EXPECT_EQ(hub.BuildDocs(q), 1);
}

}  // namespace
}  // namespace lmw::test
