// A shop reads the documents the central office sent it and their lines
// from a loopback hub: the fields it sends, the rows with their optional
// sums, the order, the double-escaped names and a sent move's negated lines.
#include <gtest/gtest.h>

#include <QDate>

#include "base/text/CodePage.h"
#include "base/Globals.h"
#include "exchange/web/post/HubDocIn.h"
#include "exchange/web/post/ServicePost.h"
#include "platform/HttpLoopback.h"

namespace lmw::test {
namespace {

// Feeds two canned XML replies through a loopback server into THubDocIn and checks both directions
// of the exchange. LoadDocIn takes the first reply and LoadDocInItems the second, so the calls
// must keep that order. Their two results then meet in DocInItems, which picks the lines of one
// document by its ID and sets the sign of the quantities from the shop's side of the move.
const QByteArray kDocs =
    "<xml><row><ID>7</ID><doc_n>58</doc_n><doc_dat>2026-12-05</doc_dat><doc_type>4</doc_type>"
    "<iname> Садовая </iname><icode>М01</icode><hi>11</hi><pname>Вокзал</pname><pcode>М02</pcode><hp>12</hp>"
    "<prim/><doc_n_tt>0</doc_n_tt><doc_status_tt>0</doc_status_tt><doc_sum_tt>0</doc_sum_tt>"
    "<doc_n_tt_i>0</doc_n_tt_i><doc_status_tt_i>0</doc_status_tt_i><doc_sum_tt_i>0</doc_sum_tt_i>"
    "<doc_n_tt_p>0</doc_n_tt_p><doc_status_tt_p>0</doc_status_tt_p><doc_sum_tt_p>0</doc_sum_tt_p>"
    "<doc_sum>1 500,5</doc_sum><it_kol>4</it_kol></row>"
    "<row><ID>6</ID><doc_n>57</doc_n><doc_dat>2026-12-03</doc_dat><doc_type>1</doc_type>"
    "<iname>Офис</iname><icode></icode><hi>1</hi><pname>Садовая</pname><pcode>М01</pcode><hp>11</hp>"
    "<prim>к празднику</prim><doc_n_tt>12</doc_n_tt><doc_status_tt>1</doc_status_tt><doc_sum_tt>300</doc_sum_tt>"
    "<doc_n_tt_i>0</doc_n_tt_i><doc_status_tt_i>0</doc_status_tt_i><doc_sum_tt_i>0</doc_sum_tt_i>"
    "<doc_n_tt_p>0</doc_n_tt_p><doc_status_tt_p>0</doc_status_tt_p><doc_sum_tt_p>0</doc_sum_tt_p></row></xml>";
// The ampersand is escaped twice: reading the XML turns "&amp;amp;" into "&amp;", and a second
// decoding is needed to reach the plain "&" expected below.
const QByteArray kItems =
    "<xml><row><ID>1</ID><ID_DOC>7</ID_DOC><nn>1001</nn><name>Чай &amp;amp; кофе</name><kol>3</kol>"
    "<czg>150,5</czg><name3>ящик</name3><proc>5</proc><sale_cen>140</sale_cen></row>"
    "<row><ID>2</ID><ID_DOC>6</ID_DOC><nn>1002</nn><name>Сахар</name><kol>2</kol>"
    "<czg>80</czg><name3></name3><proc>0</proc><sale_cen>75</sale_cen></row></xml>";

TEST(HubDocIn, DocumentsAndLinesOfTheShop) {
  ScopedGlobals keep;
  // The hub answers in Windows-1251, as its content type says.
  LoopbackHttp hub({{200, cp::toCp1251(QString::fromUtf8(kDocs))}, {200, cp::toCp1251(QString::fromUtf8(kItems))}});
  globals().DiscountServer = hub.host();
  globals().UseServerR = false;
  globals().DiscountShopCode = QStringLiteral("М01");
  QStringList protocol;
  web::ServicePost post;
  web::THubDocIn in(post, [&](const QString& l) { protocol << l; });
  std::vector<TRecDocHub> docs;
  std::vector<TRecDocItemsHub> items;
  const TDateTime b = fromQDate(QDate(2026, 12, 1)), e = fromQDate(QDate(2026, 12, 31));
  ASSERT_TRUE(in.LoadDocIn(b, e, docs));
  ASSERT_TRUE(in.LoadDocInItems(b, e, items));
  // The number in brackets names the load and is no row count: both replies hold two rows, yet the
  // messages say 1 and 2.
  EXPECT_TRUE(protocol.contains(QStringLiteral("Данные успешно получены (1).")));
  EXPECT_TRUE(protocol.contains(QStringLiteral("Данные успешно получены (2).")));
  const auto seen = hub.seen();
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].names(), (QList<QByteArray>{"action", "begin_dat", "end_dat", "sel_pcode"}));
  EXPECT_EQ(seen[0].part("action")->data, "select_doc_in");
  EXPECT_EQ(seen[1].part("action")->data, "select_doc_in_items");
  EXPECT_EQ(seen[0].part("sel_pcode")->data, cp::toCp1251(QStringLiteral("М01")));
  EXPECT_EQ(seen[0].part("sel_pcode")->contentType, "text/plain; charset=windows-1251");

  ASSERT_EQ(docs.size(), 2u);
  EXPECT_EQ(docs[0].DocN, 57);  // by date
  // The shop reports 300 in "doc_sum_tt" while the office's sum stays at 0, so the sums differ and
  // the status opens with the mismatch; "doc_status_tt" of 1 gives the second half.
  EXPECT_DOUBLE_EQ(docs[0].Sum, 0);  // no "doc_sum": the shop's sum is marked
  EXPECT_EQ(docs[0].StatusInfo(), QStringLiteral("Не совпадает/Проведен"));
  EXPECT_EQ(docs[0].Prim, QStringLiteral("к празднику"));
  EXPECT_EQ(docs[1].DocN, 58);
  EXPECT_EQ(docs[1].IName, QStringLiteral("Садовая"));
  // The reply writes "1 500,5": the blank between thousands is dropped and the comma read as the
  // decimal point.
  EXPECT_DOUBLE_EQ(docs[1].Sum, 1500.5);
  EXPECT_DOUBLE_EQ(docs[1].ItKol, 4);
  EXPECT_EQ(docs[1].DocDat, fromQDate(QDate(2026, 12, 5)));

  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0].name, QStringLiteral("Чай & кофе"));
  EXPECT_DOUBLE_EQ(items[0].czg, 150.5);
  // Document 7 has М01, the local shop, as its sending code, so its 3 units left the shop and come
  // back as -3.
  const auto sent = web::THubDocIn::DocInItems(docs[1], items);  // a move this shop sent
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_DOUBLE_EQ(sent[0].kol, -3);
  // Document 6 has М01 as the receiving code, so the quantity of 2 keeps its sign.
  const auto got = web::THubDocIn::DocInItems(docs[0], items);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].nn, 1002);
  EXPECT_DOUBLE_EQ(got[0].kol, 2);
}

}  // namespace
}  // namespace lmw::test
