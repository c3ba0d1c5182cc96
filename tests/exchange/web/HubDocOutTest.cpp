// The central office's transfers for the shops: their kinds, the
// "insert_doc" form part by part on a loopback hub, the refusal and the
// question before a send, and the shops' state stored on the embedded engine.
#include <gtest/gtest.h>

#include <QDate>
#include <iterator>

#include "base/text/CodePage.h"
#include "base/Globals.h"
#include "base/messages/MessageBox.h"
#include "exchange/web/post/HubDocOut.h"
#include "exchange/web/post/ServicePost.h"
#include "model/ModelTestUtil.h"
#include "platform/HttpLoopback.h"
#include "support/LoopbackPort.h"
#include "support/SqlFixture.h"

namespace lmw::test {
namespace {

using web::DocOutKind;

// Follows a transfer from its classification to its delivery and back to the state the shops
// report. DocOutKind gives the kind from the two accounts, their codes and the local code; that
// kind decides which prices and signs SendDocToServer puts into the form. SendSelDocOut guards a
// resend by the receipt number and status, while LoadDocOutStatus stores those values in
// HUB_DOC_STATUS and RefreshDocOut joins them to the local transfers. The tests share the
// process-wide globals, so server address and shop code are set before the calls that depend on
// them.
TEST(HubKinds, ByTheAccountsCodesAndTheLocalCode) {
  // An empty string plays two parts in the table: as an account's code it means the account is no
  // shop, as the local code it means the central office. That is why an account without a code
  // counts as the local side when the local code is empty too.
  const QString a = QStringLiteral("М01"), b = QStringLiteral("М02"), none;
  struct {
    int hi, hp;
    QString icode, pcode, shop;
    int kind;
  } cases[] = {
      {1, 2, a, b, a, 1},        // from this shop to another
      {1, 2, b, a, a, 2},        // back to this shop
      {1, 2, a, none, a, 0},     // to an account of no shop
      {1, 2, none, a, none, 1},  // the central office (no code) to a shop
      {1, 2, a, none, none, 2},  // a shop back to the central office
      {3, 3, a, a, none, 3},     // one shop's account to itself: a revaluation
      {3, 4, a, a, none, 0},     // one code on two accounts, not the same account
      {1, 2, a, b, none, 4},     // between two shops
      {1, 2, a, b, QStringLiteral("М03"), 4},
      {1, 2, none, none, none, 0},
      {1, 2, a, b, QStringLiteral("М01 "), 4},  // the local code is compared as stored
  };
  for (const auto& c : cases)
    EXPECT_EQ(DocOutKind(c.hi, c.hp, c.icode, c.pcode, c.shop), c.kind)
        << c.hi << " " << c.hp << " " << c.icode.toStdString() << ">" << c.pcode.toStdString() << " @"
        << c.shop.toStdString();
}

TEST(HubKinds, ShopModeNeedsTheCodeAndTheServerWithoutRoot) {
  ScopedGlobals keep;
  globals().DiscountShopCode = QStringLiteral("М01");
  globals().DiscountServer = QStringLiteral("hub.local");
  globals().DiscountRoot = false;
  EXPECT_TRUE(web::ShopMode());
  globals().DiscountRoot = true;
  EXPECT_FALSE(web::ShopMode());
  // The root flag is taken back before the server is cleared, so the last refusal can come from
  // the empty server alone.
  globals().DiscountRoot = false;
  globals().DiscountServer.clear();
  EXPECT_FALSE(web::ShopMode());
}

// Sets up the central office (empty local code) with two shop accounts, 11 and 12. Message boxes
// go to a recorder instead of the screen, which lets a test read the text, icon and default button
// afterwards, and the protocol lines gather in a list.
class HubSend : public ::testing::Test {
 protected:
  ScopedGlobals keep;
  ScopedKlients klients;
  ScopedRecordingPresenter boxes;
  QStringList protocol;
  void SetUp() override {
    Pk s1 = ScopedKlients::card(11, QStringLiteral("Магазин на Садовой"));
    // The blanks around the code are deliberate input: the form has to carry the bare "М01", since
    // the hub's codes are written without them.
    s1.setOkkod01(QStringLiteral(" М01 "));
    Pk s2 = ScopedKlients::card(12, QStringLiteral("Магазин у вокзала"));
    s2.setOkkod01(QStringLiteral("М02"));
    klients.add(s1);
    klients.add(s2);
    globals().DiscountShopCode.clear();
    globals().UseServerR = false;
  }
  // Day, month and a two-digit year are set apart; 9, 12 and 26 leave the sender as "2026-12-09".
  // The note has blanks at both ends to show that they are trimmed.
  static Vdok_1 header(int hi, int hp) {
    Vdok_1 h;
    h.setN(57);
    h.setD(9);
    h.setM(12);
    h.setG(26);
    h.setHi(hi);
    h.setHp(hp);
    h.setPrim(QStringLiteral("  к празднику "));
    return h;
  }
  // Gives two lines that hold a new and an old pair of prices: 150.5 with 140, and 120 with 110.
  // The four values differ, so a form that took a price from the wrong pair would fail its check.
  static std::vector<Prihod_2> lines() {
    Prihod_2 t;
    t.setNn(1001.0);
    // The name ends in blanks and underscores, as does the unit below; both kinds of filler must
    // be gone from the form, while the blanks inside the name stay.
    t.setName(QStringLiteral("Чай чёрный 100г  __"));
    t.setName3(QStringLiteral("ящик_ "));
    t.setKol(3);
    t.setCzg(150.5);
    t.setCen(120);
    // The percentage sits at index 7 of the markups, and the form's "proc" is expected to be this
    // 12.5.
    t.setSnac2(7, 12.5);
    t.setOpt2_n(140);
    t.setOpt2(110);
    // The second line is a copy with another number, name and quantity, so it shares the prices of
    // the first.
    Prihod_2 u = t;
    u.setNn(1002.0);
    u.setName(QStringLiteral("Кофе"));
    u.setKol(1.25);
    return {t, u};
  }
};

// Uses kind 3, a revaluation on one account, because it sends the most: two lines become four
// entries. With 11 leading parts and seven fields an entry the form has 11 + 4 × 7 = 39 parts.
// Their order is checked too, since the whole list of names is compared.
TEST_F(HubSend, TheDocumentGoesPartByPartInOrderInWindows1251) {
  LoopbackHttp hub({{200, "saved"}});
  globals().DiscountServer = hub.host();
  web::ServicePost post;
  web::THubDocOut out(post, [this](const QString& l) { protocol << l; });
  ASSERT_TRUE(out.SendDocToServer(header(11, 11), lines(), 3));
  EXPECT_EQ(protocol, QStringList{QStringLiteral("saved Ok.")});
  const auto seen = hub.seen();
  ASSERT_EQ(seen.size(), 1u);
  const HttpSeen& s = seen[0];
  EXPECT_EQ(s.path, "/save-vdoc.php");
  QList<QByteArray> names = {"doc_n", "doc_dat", "doc_type", "icode", "iname", "hi", "pcode", "pname", "prim", "hp",
                             "action"};
  for (int k = 0; k < 4; ++k)
    for (const char* f : {"nn", "name", "kol", "czg", "name3", "proc", "sale_cen"})
      names << "_rec[" + QByteArray::number(k) + "][" + f + "]";
  EXPECT_EQ(s.names(), names);
  // A missing part yields a marker text, so the check fails with a readable value instead of
  // reading through a null pointer.
  auto val = [&](const QByteArray& n) { return s.part(n) ? s.part(n)->data : QByteArray("<absent>"); };
  // The marker also keeps two cases apart: a part that is absent, and a part that is there without
  // a content type, as expected for "hi".
  auto type = [&](const QByteArray& n) { return s.part(n) ? s.part(n)->contentType : QByteArray("<absent>"); };
  EXPECT_EQ(val("doc_n"), "57");
  EXPECT_EQ(val("doc_dat"), "2026-12-09");
  EXPECT_EQ(val("doc_type"), "3");
  EXPECT_EQ(val("icode"), cp::toCp1251(QStringLiteral("М01")));  // the card's code trimmed
  EXPECT_EQ(type("icode"), "text/plain; charset=windows-1251");
  EXPECT_EQ(val("iname"), cp::toCp1251(QStringLiteral("Магазин на Садовой")));
  EXPECT_EQ(val("prim"), cp::toCp1251(QStringLiteral("к празднику")));
  EXPECT_EQ(val("hi"), "11");
  EXPECT_TRUE(type("hi").isEmpty());
  EXPECT_EQ(val("action"), "insert_doc");
  // The new prices of every line, then the old ones with the quantity negated.
  EXPECT_EQ(val("_rec[0][nn]"), "1001");
  EXPECT_EQ(val("_rec[0][name]"), cp::toCp1251(QStringLiteral("Чай чёрный 100г")));
  EXPECT_EQ(val("_rec[0][name3]"), cp::toCp1251(QStringLiteral("ящик")));
  // Numbers go out right-aligned in 15 characters with five decimals and a point: eight blanks and
  // the seven characters of "3.00000". A sign takes up one of the blanks, so -3 has seven.
  EXPECT_EQ(val("_rec[0][kol]"), "        3.00000");
  EXPECT_EQ(val("_rec[0][czg]"), "      150.50000");
  EXPECT_EQ(val("_rec[0][proc]"), "       12.50000");
  EXPECT_EQ(val("_rec[0][sale_cen]"), "      140.00000");
  EXPECT_EQ(val("_rec[1][nn]"), "1002");
  EXPECT_EQ(val("_rec[2][nn]"), "1001");
  EXPECT_EQ(val("_rec[2][kol]"), "       -3.00000");
  EXPECT_EQ(val("_rec[2][czg]"), "      120.00000");
  EXPECT_EQ(val("_rec[2][sale_cen]"), "      110.00000");
  EXPECT_EQ(val("_rec[3][kol]"), "       -1.25000");
}

// Kinds 1 and 4 send the new prices with the quantity as it is, kind 2 the old prices with the
// quantity negated, and kind 3 both sets. Two lines give 11 + 2 × 7 = 25 parts for one set and 11
// + 4 × 7 = 39 for both. The single canned reply serves the four sends.
TEST_F(HubSend, EachKindSendsItsEntries) {
  LoopbackHttp hub({{200, ""}});
  globals().DiscountServer = hub.host();
  web::ServicePost post;
  // No protocol callback is given here, so a send must also work with an empty one.
  web::THubDocOut out(post, {});
  struct {
    int kind;
    QByteArray kol0, czg0;
    size_t parts;
  } cases[] = {{1, "        3.00000", "      150.50000", 11 + 14},
               {2, "       -3.00000", "      120.00000", 11 + 14},
               {4, "        3.00000", "      150.50000", 11 + 14},
               {3, "        3.00000", "      150.50000", 11 + 28}};
  for (size_t i = 0; i < std::size(cases); ++i) {
    ASSERT_TRUE(out.SendDocToServer(header(11, 12), lines(), cases[i].kind));
    // The hub's record grows by one request a pass, which makes index i the request of this very
    // case.
    const HttpSeen s = hub.seen()[i];
    EXPECT_EQ(s.parts.size(), cases[i].parts) << cases[i].kind;
    EXPECT_EQ(s.part("_rec[0][kol]")->data, cases[i].kol0) << cases[i].kind;
    EXPECT_EQ(s.part("_rec[0][czg]")->data, cases[i].czg0) << cases[i].kind;
  }
}

// The status code decides, not the body: a reply of 500 makes the send return false, and the
// protocol holds the general connection message without the server's "oops".
TEST_F(HubSend, AFailedSendWritesTheConnectionMessage) {
  LoopbackHttp hub({{500, "oops"}});
  globals().DiscountServer = hub.host();
  web::ServicePost post;
  web::THubDocOut out(post, [this](const QString& l) { protocol << l; });
  EXPECT_FALSE(out.SendDocToServer(header(11, 12), lines(), 1));
  EXPECT_EQ(protocol, QStringList{web::ConnectionMessage()});
}

TEST_F(HubSend, APostedReceiptRefusesAndAHeldDocumentAsksFirst) {
  // Nobody listens: any send would write the transport error.
  globals().DiscountServer = QStringLiteral("127.0.0.1:%1").arg(freePort());
  web::ServicePost post;
  web::THubDocOut out(post, [this](const QString& l) { protocol << l; });
  TRecDocVnk d;
  d.Rec = header(11, 12);
  d.DocType = 1;
  // A receipt number together with status 1 means the shop has received and posted the document.
  // Sending it again could no longer reach the posted receipt, so it is refused with a notice and
  // no question.
  d.DocN_tt = 5;
  d.DocStatus_tt = 1;
  EXPECT_FALSE(out.SendSelDocOut(d));
  ASSERT_EQ(boxes.rec.journal.size(), 1);
  EXPECT_EQ(boxes.rec.journal[0].caption, QStringLiteral("Сообщение !"));
  EXPECT_EQ(boxes.rec.journal[0].text, QStringLiteral("Документ уже получен и обработан. Повторная отправка запрещена."));
  EXPECT_EQ(boxes.rec.journal[0].icon, MsgIcon::Information);

  // Zero is not the same as "no state": a transfer without a stored state carries -1, as the list
  // test below shows. With 0 the hub holds the document but the shop has no receipt for it yet,
  // and this is the case that asks.
  d.DocN_tt = 0;
  d.DocStatus_tt = 0;
  EXPECT_FALSE(out.SendSelDocOut(d));  // No is preselected
  ASSERT_EQ(boxes.rec.journal.size(), 2);
  EXPECT_EQ(boxes.rec.journal[1].text, QStringLiteral("Загрузить повторно документ на сервер ?"));
  EXPECT_EQ(boxes.rec.journal[1].defaultButton, MsgResult::No);

  d.DocN_tt = 5;  // received, not posted: no question
  // The result is left unchecked because the point is the missing question: the journal stays at
  // the two boxes from the calls before.
  out.SendSelDocOut(d);
  EXPECT_EQ(boxes.rec.journal.size(), 2);
  EXPECT_TRUE(protocol.isEmpty());  // nothing went out: the data folder keeps no transfers to send
}

class HubStatusSql : public SqlFixture {};

// The second row sits one level deeper, inside "g", and must be found all the same. The hub's
// second reply is a failure kept for the reload at the end, so the order of the two loads matters.
TEST_F(HubStatusSql, TheShopsStateLandsInTheLocalCopyByNumber) {
  LoopbackHttp hub({{200, "<?xml version=\"1.0\" encoding=\"utf-8\"?><xml>"
                          "<row><ID>1</ID><doc_n>57</doc_n><doc_type>1</doc_type><doc_n_tt>12</doc_n_tt>"
                          "<doc_status_tt>1</doc_status_tt><doc_sum_tt>1 234,5</doc_sum_tt><doc_n_tt_i>0</doc_n_tt_i>"
                          "<doc_status_tt_i>0</doc_status_tt_i><doc_sum_tt_i>0</doc_sum_tt_i><doc_n_tt_p>0</doc_n_tt_p>"
                          "<doc_status_tt_p>0</doc_status_tt_p><doc_sum_tt_p>0</doc_sum_tt_p></row>"
                          "<g><row><ID>2</ID><doc_n>58</doc_n><doc_type>4</doc_type><doc_n_tt>3</doc_n_tt>"
                          "<doc_status_tt>0</doc_status_tt><doc_sum_tt>0</doc_sum_tt><doc_n_tt_i>3</doc_n_tt_i>"
                          "<doc_status_tt_i>1</doc_status_tt_i><doc_sum_tt_i>10</doc_sum_tt_i><doc_n_tt_p>4</doc_n_tt_p>"
                          "<doc_status_tt_p>0</doc_status_tt_p><doc_sum_tt_p>-10</doc_sum_tt_p></row></g></xml>"},
                    {500, ""}});
  globals().DiscountServer = hub.host();
  globals().UseServerR = false;
  QStringList protocol;
  web::ServicePost post;
  web::THubDocOut out(post, [&](const QString& l) { protocol << l; });
  ASSERT_TRUE(out.LoadDocOutStatus(fromQDate(QDate(2026, 12, 1)), fromQDate(QDate(2026, 12, 31))));
  // The 3 stands for this kind of load, not for rows: the reply has two.
  EXPECT_EQ(protocol, QStringList{QStringLiteral("Данные успешно получены (3).")});
  const HttpSeen s = hub.seen()[0];
  EXPECT_EQ(s.names(), (QList<QByteArray>{"action", "begin_dat", "end_dat"}));
  EXPECT_EQ(s.part("end_dat")->data, "2026-12-31");
  EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM HUB_DOC_STATUS")), QStringLiteral("2"));
  EXPECT_EQ(scalar(QStringLiteral("SELECT DOC_N_TT FROM HUB_DOC_STATUS WHERE DOC_N = 57")), QStringLiteral("12"));
  // The hub's "1 234,5" has to be turned into a plain number before it is stored, or the column
  // could not hold 1234.5.
  EXPECT_DOUBLE_EQ(scalar(QStringLiteral("SELECT DOC_SUM_TT FROM HUB_DOC_STATUS WHERE DOC_N = 57")).toDouble(), 1234.5);
  EXPECT_EQ(scalar(QStringLiteral("SELECT DOC_N_TT_P FROM HUB_DOC_STATUS WHERE DOC_N = 58")), QStringLiteral("4"));
  // A failed load leaves the copy as it was.
  protocol.clear();
  EXPECT_FALSE(out.LoadDocOutStatus(fromQDate(QDate(2026, 12, 1)), fromQDate(QDate(2026, 12, 31))));
  EXPECT_EQ(protocol, QStringList{web::ConnectionMessage()});
  // Still two rows after the failed reload: the old copy must not be lost before a good reply has
  // replaced it.
  EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM HUB_DOC_STATUS")), QStringLiteral("2"));
}

}  // namespace
}  // namespace lmw::test

namespace lmw::test {
namespace {

// Prepares five local transfers and a stored state for one of them. Accounts 11 and 12 have shop
// codes, 13 and 14 have none, so the list has to tell shop transfers from the rest by the cards
// and not by the VZ rows.
class HubListSql : public SqlFixture {
 protected:
  ScopedKlients klients;
  void SetUp() override {
    // The base class comes first, because the inserts below need its database.
    SqlFixture::SetUp();
    for (auto [kod, code] : {std::pair{11, "М01"}, std::pair{12, "М02"}}) {
      Pk p = ScopedKlients::card(kod, QStringLiteral("Счёт %1").arg(kod));
      p.setOkkod01(QString::fromUtf8(code));
      klients.add(p);
    }
    klients.add(13, QStringLiteral("Склад"));
    klients.add(14, QStringLiteral("Офис"));
    globals().DiscountShopCode.clear();  // the central office
    // No hub answers at this address, so the state can come only from the row inserted below.
    globals().DiscountServer = QStringLiteral("127.0.0.1:%1").arg(freePort());
    // The parameter f2 comes last but fills the fourth marker, ahead of the two accounts; keep the
    // chain of arg calls in step with the column list when a column is added. VZ_F2 of 0 marks a
    // transfer that is not completely saved.
    auto vz = [&](int id, int n, const char* dat, int hi, int hp, double czg, double cen, int f2) {
      exec(QStringLiteral("INSERT INTO VZ (VZ_ID, VZ_N, VZ_DAT, VZ_F1, VZ_F2, VZ_HI, VZ_HP, DOCS_CZG, DOCS_CEN) "
                          "VALUES (%1, %2, '%3', 1, %4, %5, %6, %7, %8)")
               .arg(id).arg(n).arg(QString::fromLatin1(dat)).arg(f2).arg(hi).arg(hp).arg(czg).arg(cen));
    };
    vz(1, 10, "2026-12-05", 11, 12, 1000, 900, 1);  // between two shops
    vz(2, 11, "2026-12-03", 11, 11, 1100, 1000, 1);  // a shop's revaluation
    vz(3, 12, "2026-12-03", 11, 13, 500, 450, 1);    // a shop back to the office
    vz(4, 13, "2026-12-03", 13, 14, 700, 600, 1);    // no shop
    vz(5, 14, "2026-12-04", 11, 12, 800, 700, 0);    // not completely saved
    // Both sides of transfer 10 have a receipt: the sender's is number 7, posted, with 1000, and
    // the receiver's is number 8, not posted, with 999.
    exec(QStringLiteral("INSERT INTO HUB_DOC_STATUS (DOC_N, DOC_N_TT, DOC_STATUS_TT, DOC_SUM_TT, DOC_N_TT_I, "
                        "DOC_STATUS_TT_I, DOC_SUM_TT_I, DOC_N_TT_P, DOC_STATUS_TT_P, DOC_SUM_TT_P) "
                        "VALUES (10, 7, 0, 0, 7, 1, 1000, 8, 0, 999)"));
  }
};

TEST_F(HubListSql, TransfersForTheShopsWithTheirKindsSumsAndState) {
  QStringList protocol;
  web::ServicePost post;
  web::THubDocOut out(post, [&](const QString& l) { protocol << l; });
  // An account of -1 sets no filter. Of the five transfers, 13 drops out for want of a shop and 14
  // for its unfinished save; the other three come by date and then by number, so 11 and 12 stand
  // before 10.
  const auto docs = out.RefreshDocOut(fromQDate(QDate(2026, 12, 1)), fromQDate(QDate(2026, 12, 31)), -1);
  EXPECT_EQ(protocol.last(), web::ConnectionMessage());  // no server: the list still comes from the local rows
  ASSERT_EQ(docs.size(), 3u);
  EXPECT_EQ(docs[0].Rec.n(), 11);
  EXPECT_EQ(docs[0].DocType, 3);
  // A revaluation counts what changed, 1100 - 1000 = 100, while the transfer between two shops
  // below shows its full 1000.
  EXPECT_DOUBLE_EQ(docs[0].Sum, 100);  // the price difference
  // Nothing is stored for this transfer, which gives -1 and an empty status text. A 0 here would
  // be taken for a document the hub holds.
  EXPECT_EQ(docs[0].DocN_tt, -1);
  EXPECT_EQ(docs[0].StatusInfo(), QString());
  EXPECT_EQ(docs[1].Rec.n(), 12);
  EXPECT_EQ(docs[1].DocType, 2);
  EXPECT_EQ(docs[1].ICode, QStringLiteral("М01"));
  EXPECT_EQ(docs[1].PName, QStringLiteral("Склад"));
  EXPECT_EQ(docs[2].Rec.n(), 10);
  EXPECT_EQ(docs[2].DocType, 4);
  EXPECT_DOUBLE_EQ(docs[2].Sum, 1000);
  EXPECT_EQ(docs[2].DocN_tt_p, 8);
  // The receiving shop's sum is off by exactly 1: no mark on its side.
  EXPECT_EQ(docs[2].StatusInfo(), QStringLiteral("Р+ П- "));

  // Account 13 takes part in transfers 12 and 13, but the second has no shop on either side, so
  // the filter by account comes on top of the choice of kinds and leaves one.
  const auto one = out.DocsOut(fromQDate(QDate(2026, 12, 1)), fromQDate(QDate(2026, 12, 31)), 13);
  ASSERT_EQ(one.size(), 1u);
  EXPECT_EQ(one[0].Rec.n(), 12);
}

}  // namespace
}  // namespace lmw::test
