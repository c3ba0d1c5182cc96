// The shop-chain office's transfers to its shops on a data folder the
// program made itself (goods from 1001, the first card in stock, documents
// of yesterday and today, a transfer of 4 teas to the second account),
// the second account named as shop "М01" through the directory's editor
// and the folder moved into a new database (the list is read from the
// database only): today's transfer is listed as the office's to the shop
// and goes to a loopback exchange server the test starts, against figures
// worked by hand.
#include <gtest/gtest.h>

#include "base/text/CodePage.h"
#include "base/messages/MessageBox.h"
#include "clients/KlientEdit.h"
#include "exchange/ProgramFolderEnv.h"
#include "exchange/web/post/HubDocOut.h"
#include "exchange/web/post/ServicePost.h"
#include "platform/HttpLoopback.h"
#include "store/CardFiles.h"

namespace lmw::test {
namespace {

class ProgramFolderHubDocOut : public ProgramFolderExchange {};

TEST_F(ProgramFolderHubDocOut, TodaysTransferGoesToTheShop) {
  Pk shop = ReadCard(fileTable().bz_pk, 1);  // as the account's card editor reads it
  shop.setKod(1);
  shop.setName(QStringLiteral("Магазин"));
  shop.setOkkod01(QStringLiteral("М01"));
  ASSERT_TRUE(SaveKlRecord(1, shop));
  const QJsonObject numbers = toDatabase();
  ASSERT_EQ(numbers.size(), 3);
  KlientDir().Init();
  globals().DiscountShopCode.clear();  // the central office
  LoopbackHttp server({{200, "saved"}});
  globals().DiscountServer = server.host();
  QStringList protocol;
  web::ServicePost post;
  web::THubDocOut out(post, [&](const QString& l) { protocol << l; });
  const auto docs = out.DocsOut(fromQDate(QDate(2024, 3, 1)), fromQDate(QDate(2024, 3, 16)), -1);
  ASSERT_EQ(docs.size(), 1u);
  // By hand: the transfer 1 of today from the main warehouse to the shop,
  // 4 teas, a handing over to a shop.
  EXPECT_EQ(docs[0].Rec.n(), 1);
  EXPECT_EQ(docs[0].Rec.hi(), 0);
  EXPECT_EQ(docs[0].Rec.hp(), 1);
  EXPECT_EQ(docs[0].PCode, QStringLiteral("М01"));
  EXPECT_EQ(web::DocOutKindText(docs[0].DocType), QStringLiteral("Передача"));
  boxes.rec.queueAnswer(MsgResult::Yes);
  ASSERT_TRUE(out.SendSelDocOut(docs[0])) << protocol.join('\n').toStdString();
  const std::vector<HttpSeen> seen = server.seen();
  ASSERT_EQ(seen.size(), 1u);
  const HttpSeen& s = seen[0];
  EXPECT_EQ(s.path, QByteArray("/save-vdoc.php"));
  auto val = [&](const QByteArray& n) { return s.part(n) ? s.part(n)->data.trimmed() : QByteArray("<absent>"); };
  EXPECT_EQ(val("doc_n"), QByteArray("1"));
  EXPECT_EQ(val("doc_dat"), QByteArray("2024-03-15"));
  EXPECT_EQ(val("doc_type"), QByteArray("1"));
  EXPECT_EQ(cp::fromCp1251(val("iname")), QStringLiteral("Основной склад"));
  EXPECT_EQ(val("hi"), QByteArray("0"));
  EXPECT_EQ(val("pcode"), cp::toCp1251(QStringLiteral("М01")));
  EXPECT_EQ(cp::fromCp1251(val("pname")), QStringLiteral("Магазин"));
  EXPECT_EQ(val("hp"), QByteArray("1"));
  // Its one line, the first card's: 4 teas at 100.
  EXPECT_EQ(val("_rec[0][nn]"), QByteArray("1001"));
  EXPECT_EQ(cp::fromCp1251(val("_rec[0][name]")), QStringLiteral("Чай"));
  EXPECT_EQ(val("_rec[0][kol]"), QByteArray("4.00000"));
  EXPECT_EQ(val("_rec[0][czg]"), QByteArray("100.00000"));
  EXPECT_EQ(val("_rec[1][nn]"), QByteArray("<absent>"));
  EXPECT_EQ(protocol, QStringList{QStringLiteral("saved Ok.")});
}

}  // namespace
}  // namespace lmw::test
