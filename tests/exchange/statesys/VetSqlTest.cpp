// The veterinary documents in SQL mode on the embedded engine: one
// document per new posted invoice of a linked buyer, none twice, and the
// lines of buyers without a link.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <utility>
#include <vector>

#include "base/Dates.h"
#include "db/dm/Trade.h"
#include "exchange/statesys/StateSysStorage.h"
#include "exchange/statesys/VetFixture.h"
#include "exchange/statesys/vet/DocBuild.h"
#include "exchange/statesys/vet/MercuryHub.h"
#include "store/records/RecordsDocs.h"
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
  void invoice(int n, int kod, double nn, double kol) { invoice(n, kod, {{nn, kol}}); }
  void invoice(int n, int kod, const std::vector<std::pair<double, double>>& lines) {
    Naklad_1 h;
    h.setN(n);
    h.setKod(kod);
    h.setD(15), h.setM(3), h.setG(24);
    h.setKurs(1);
    h.setF1(true);
    h.setF2(true);
    std::vector<Prihod_2> rows;
    for (const auto& [nn, kol] : lines) {
      Prihod_2 t;
      t.setNn(nn);
      t.setKol(kol);
      t.setCen(10);
      t.setName(QStringLiteral("Колбаса__  "));
      t.setName6(QStringLiteral("4600000000017  "));
      rows.push_back(t);
    }
    ASSERT_GT(dm->SaveNewNkl(h, rows), 0) << dm->lastError().toStdString();
  }
  // The buyer 1005 linked; goods bound to the site's entries named.
  static void linkBuyer() {
    TDmTrade& t = DataModTrade();
    TRecMercuryKl k = TRecMercuryKl::Create01();
    k.LocalCode = 1005;
    k.ItemsGUID = QStringLiteral("buyer-site");
    t.UpdateMercuryKl(k);
    k.ItemsGUID = QStringLiteral("buyer-ent");
    t.UpdateMercuryOrg(k);
    t.UpdateMercuryMera(QStringLiteral("u-kg"), QStringLiteral("кг"));
  }
  static void bind(int code, const QStringList& guids) {
    TDmTrade& t = DataModTrade();
    for (const QString& g : guids) {
      TRecMercuryOst e = TRecMercuryOst::Create01();
      e.TovGUID = g;
      e.TovName = QStringLiteral("Колбаса М");
      e.TovMeraGUID = QStringLiteral("u-kg");
      e.Kol = 100;
      e.TovExpDat = EncodeDateSafe(1, 6, 24);
      t.UpdateMercuryTov(e, QStringLiteral("ent"), QStringLiteral("site"));
      e.LocalCode = code;
      e.TovKf = 1;
      t.UpdateMercuryTovLocal(e, QStringLiteral("ent"), QStringLiteral("site"));
    }
  }
};

TEST_F(VetSql, EachNewInvoiceOfALinkedBuyerGivesOneDocumentAndNoneTwice) {
  invoice(5, 1005, 7, 10);
  invoice(6, 1009, 7, 2);   // the buyer has no link
  invoice(8, 1005, 99, 1);  // the goods have no entry
  dm->DisConnectDB();
  linkBuyer();
  TDmTrade& t = DataModTrade();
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

// The database's lines are kept by invoice and goods code, and each invoice
// line meets every entry its goods are bound to: the goods' one line holds
// the quantities of all its invoice lines, whichever entries there are.
TEST_F(VetSql, TwoLinesOfOneGoodsGiveOneLineOfBothQuantities) {
  const struct Case {
    const char* what;
    int code;  // the invoice's number too
    QStringList entries;
    std::vector<double> kol;  // the invoice's lines of that goods
    double want;
  } cases[] = {
      {"one entry", 21, {"a-1"}, {10, 5}, 15},
      {"two entries", 22, {"b-1", "b-2"}, {10, 5}, 15},
      {"one line, two entries", 23, {"c-1", "c-2"}, {3}, 3},
      {"three lines, three entries", 24, {"d-1", "d-2", "d-3"}, {1, 2, 4}, 7},
  };
  for (const Case& c : cases) {
    std::vector<std::pair<double, double>> lines;
    for (double k : c.kol) lines.emplace_back(c.code, k);
    lines.emplace_back(99, 1);  // goods of no entry
    ASSERT_NO_FATAL_FAILURE(invoice(c.code, 1005, lines));
  }
  dm->DisConnectDB();
  linkBuyer();
  for (const Case& c : cases) bind(c.code, c.entries);
  vet::TMercuryHub hub;
  hub.S.OrgGUID = {QStringLiteral("1=ent")};
  hub.S.OrgShGUID = {QStringLiteral("1-0=site")};
  hub.OrgCode = 101;
  hub.Account = 0;
  EXPECT_EQ(hub.BuildDocs(hub.BuildQuery(EncodeDateSafe(15, 3, 24), EncodeDateSafe(16, 3, 24), -1, false)), 4);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto lines = hub.DocLines(c.code);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].LocalCode, c.code);
    EXPECT_DOUBLE_EQ(lines[0].Kol, c.want);
    EXPECT_TRUE(c.entries.contains(lines[0].TovGUID)) << lines[0].TovGUID.toStdString();
  }
}

}  // namespace
}  // namespace lmw::test
