// Discount cards: the card texts, the SMS codes, the card server's requests
// on a loopback server and the card discount of an invoice's goods.
#include <gtest/gtest.h>

#include <QRegularExpression>

#include "base/text/CodePage.h"
#include "base/Globals.h"
#include "base/messages/MessageBox.h"
#include "common/StGCollect.h"
#include "docs/invoices/Nakl.h"
#include "docs/cash/DisCard.h"
#include "model/goods/BzElem.h"
#include "platform/HttpLoopback.h"
#include "platform/net/HttpClient.h"

namespace lmw::test {
namespace {

// Checks discount cards from the typed or swiped text up to the changed prices of an invoice.
// GetCardT turns the text into a kind and a number, TCardServer asks a loopback server about it,
// and DiscountSale joins both with the price change that DSale makes on the selected goods. The
// dialogs are replaced by cardUiHooks(), which the tests clear after use because their lambdas may
// refer to local variables. Message boxes are recorded and read back through texts().
const QString kMarker = QString(71, QLatin1Char('Q')).replace(0, 3, QStringLiteral("ABC"));

class Cards : public ::testing::Test {
 protected:
  ScopedGlobals keep;
  ScopedRecordingPresenter boxes;
  void SetUp() override {
    // The marker stands at the start of a swiped text after the percent sign. Here it is 71
    // characters long, ABC and 68 times Q.
    globals().DiscountCardMarker = kMarker;
    globals().DiscountShopCode = QStringLiteral("М01");
  }
  QStringList texts() const {
    QStringList t;
    for (const MsgRequest& r : boxes.rec.journal) t << r.text;
    return t;
  }
};

// GetCardT returns the kind and overwrites its argument with the bare number. Where nothing is
// recognised the kind is 1 and the text comes back empty, except after a marker, where the rest of
// the text is kept.
TEST_F(Cards, CardTextsParseIntoKindAndNumber) {
  // Fourteen digits follow the semicolon: the first seven give the kind, 0000002 being 2, and the
  // last seven the number without leading zeros, 0012345 being 12345.
  const QString swipe = "%" + kMarker + "?*;0000002" + "0012345?";
  struct Case {
    QString in;
    int kind;
    QString out;
  } cases[] = {
      {"tel9161234567", 107, "9161234567"},
      {"tel916123456", 1, ""},  // nine digits and no marker
      {"card0", 1, ""},
      {"cardabc", 1, ""},
      {"card3000123", 102, "3000123"},
      {"admin-card", 103, "1000000"},
      {swipe, 2, "12345"},
      {"%" + RussianLayoutOf(kMarker) + ",*Ж00000030000077,", 3, "77"},  // typed in the Russian layout
      {"%" + kMarker + "?*garbage", 1, "garbage"},
      {"random text", 1, ""},
  };
  for (const Case& c : cases) {
    // The call changes its argument, so it works on a copy and c.in stays whole for the failure
    // message.
    QString t = c.in;
    EXPECT_EQ(GetCardT(t, 255), c.kind) << c.in.toStdString();
    EXPECT_EQ(t, c.out) << c.in.toStdString();
  }
}

TEST_F(Cards, SmsCodesAreFourDigitsAndVary) {
  QSet<QString> seen;
  for (int i = 0; i < 50; ++i) {
    const QString c = NewSmsCode();
    EXPECT_TRUE(QRegularExpression("^\\d{4}$").match(c).hasMatch()) << c.toStdString();
    seen.insert(c);
  }
  // Among ten thousand possible codes 50 draws seldom repeat. The bound asks for more than 40
  // different ones, so a few chance repeats do not fail the test.
  EXPECT_GT(seen.size(), 40);
}

TEST_F(Cards, CardDataRepliesFillTheRecordAndBadDatesGiveTheEmptyDate) {
  TDisCard r;
  QString info;
  // The fields are separated by semicolons and read by position. Month 13 makes the ninth one no
  // date, so the birth date becomes kDateTime2000, and the x in the thirteenth falls back to card
  // type 1.
  ParseCardData("3000123;2024-02-29;М01;1;Иванов;Иван;Иванович;муж;1980-13-45;9161234567;Москва;a@b.ru;x;блок",
                r, info);
  EXPECT_EQ(r.number, 3000123);
  EXPECT_EQ(toQDate(r.data_activ), QDate(2024, 2, 29));
  EXPECT_EQ(r.date_birth, kDateTime2000);
  EXPECT_EQ(r.typecard, 1);  // not a number
  EXPECT_EQ(r.name2, "Иван");
  EXPECT_EQ(info, "блок");
}

TEST_F(Cards, RequestsReachTheServerPercentEncodedAndInOrder) {
  // The one scripted answer serves all three requests of this test.
  LoopbackHttp srv({{200, "1"}});
  globals().DiscountServer = srv.host();
  net::HttpClient http;
  TCardServer s(http);
  EXPECT_EQ(s.CardQuery("9161234567", true), 1);
  s.CardData("a&b=c", false);
  TDisCard r;
  r.number = 3000123, r.typecard = 2, r.data_activ = fromQDate(QDate(2024, 3, 15));
  r.code_shop = "М01", r.name1 = "Иванов", r.name2 = "Иван", r.name3 = "", r.sex = "муж";
  r.date_birth = fromQDate(QDate(1980, 1, 2)), r.tel_m = "9161234567", r.email = "a@b.ru", r.adres = "Москва";
  EXPECT_TRUE(s.Activate(r, true, false, false));
  const auto seen = srv.seen();
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0].target, "/index.php?action=info_2020&number=9161234567&tel=1");
  // The ampersand and the equals sign of the number are encoded, otherwise they would split it
  // into further query parameters.
  EXPECT_EQ(seen[1].target, "/index.php?action=select_2020&number=a%26b%3Dc&tel=0");
  // The activation goes out as a form whose parts are compared in order. The empty name3 is still
  // sent as a part of its own.
  EXPECT_EQ(seen[2].names(),
            (QList<QByteArray>{"action", "number", "typecard", "data_activ", "code_shop", "name1", "name2", "name3",
                               "sex", "date_birth", "tel_m", "email", "adres", "flag5", "flag7", "flag15"}));
  // Names travel in windows-1251 and their part says so, while the plain number part carries no
  // content type.
  EXPECT_EQ(seen[2].part("name1")->data, cp::toCp1251("Иванов"));
  EXPECT_EQ(seen[2].part("name1")->contentType, "text/plain; charset=windows-1251");
  EXPECT_TRUE(seen[2].part("number")->contentType.isEmpty());
  EXPECT_EQ(seen[2].part("date_birth")->data, "1980-01-02");
  // The first of the three flags given to Activate arrives as flag5.
  EXPECT_EQ(seen[2].part("flag5")->data, "1");
}

TEST_F(Cards, AServerErrorOrNoServerIsReportedAsTheConnectionError) {
  LoopbackHttp srv({{500, ""}});
  globals().DiscountServer = srv.host();
  net::HttpClient http;
  TCardServer s(http);
  s.CardDiscount("1", false);
  EXPECT_EQ(s.status(), 500);
  // Nothing is expected to listen on this port, so no HTTP answer comes. The status has to fall
  // from the earlier 500 to 0, and the reason is then found in lastError().
  globals().DiscountServer = "127.0.0.1:1";
  s.CardDiscount("1", false);
  EXPECT_EQ(s.status(), 0);
  EXPECT_FALSE(s.lastError().isEmpty());
}

// Adds an invoice over four goods to the card set-up: an ordinary price, one with a second price
// half a kopeck away, one with a second price 20 higher, and one that is not selected. The tests
// address them by their index, 0 to 3.
class CardSale : public Cards {
 protected:
  TStGCollect baza, body;
  std::unique_ptr<TNakl> nk;
  void SetUp() override {
    Cards::SetUp();
    nk = std::make_unique<TNakl>("FormNaklNal", &baza, &body);
    nk->TestSA = nullptr;
    add(1234, 0, true);
    add(149.99, 149.995, true);  // a price of its own only beyond a kopeck
    add(500, 520, true);         // a price of its own
    add(80, 0, false);           // not selected
  }
  // Appends a card with one piece selected at its list price. With a quantity of 1 the sums of the
  // selection equal the prices, which keeps the percent easy to follow.
  void add(double p, double opt2, bool sel) {
    auto e = std::make_unique<TBzElem>();
    e->b.setP_c(p);
    e->b.setOpt2(opt2);
    e->KeySel = sel;
    e->CenSel = p;
    e->KolSel = 1;
    baza.AtInsert(baza.Count(), std::move(e));
  }
  double cen(int i) { return static_cast<TBzElem*>(baza.At(i))->CenSel; }
};

// The second argument is the percent, the third chooses rounding to hundreds instead of tens. Ten
// percent off 1234 is 1110.6 and gives 1110, while 500 keeps its price because its second price
// differs by 20.
TEST_F(CardSale, DiscountRoundsToTensOrHundredsAndSkipsOwnPrices) {
  DSale(*nk, 10, false);
  EXPECT_DOUBLE_EQ(cen(0), 1110);  // 1110.6 to tens
  EXPECT_DOUBLE_EQ(cen(1), 130);   // 134.99 to tens
  EXPECT_DOUBLE_EQ(cen(2), 500);
  EXPECT_DOUBLE_EQ(cen(3), 80);
  DSale(*nk, 0, true);
  EXPECT_DOUBLE_EQ(cen(1), 100);  // 149.99 to hundreds
  // The discount starts from the card's list price and not from the selected price of the run
  // before: 150 rounds up to 200, whereas the 100 left by that run would stay 100.
  static_cast<TBzElem*>(baza.At(1))->b.setP_c(150);
  DSale(*nk, 0, true);
  EXPECT_DOUBLE_EQ(cen(1), 200);
}

TEST_F(CardSale, ADiscountAnswerWritesTheCardIntoTheHeader) {
  // The answer is read by position: percent 7, owner, 2 for box_count, two fields not checked
  // here, the card number, and a note that is trimmed to VIP.
  LoopbackHttp srv({{200, cp::toCp1251("7;Петров П.П.;2;x;y;3000555;  VIP  ")}});
  globals().DiscountServer = srv.host();
  // Stands in for the card entry dialog: it fills the text and returns true, as if the dialog had
  // been accepted.
  cardUiHooks().entry = [](bool fio, QString& t, bool& admin) {
    EXPECT_FALSE(fio);
    t = "tel9161234567";
    admin = false;
    return true;
  };
  net::HttpClient http;
  DiscountSale(*nk, http, 0);
  cardUiHooks() = {};
  ASSERT_EQ(srv.seen().size(), 1u);
  EXPECT_EQ(srv.seen()[0].target, "/index.php?action=info_sale_2020&number=9161234567&tel=1");
  EXPECT_EQ(texts().first(), "Покупателю Петров П.П. положена скидка 7% \r\nНомер карты 3000555");
  EXPECT_EQ(nk->zn.prim(), "3000555");
  EXPECT_EQ(nk->zn.prim2(), "Петров П.П.");
  EXPECT_EQ(nk->zn.dop_sf_n(), 3000555);
  EXPECT_EQ(nk->zn.dop_day_n(), 7);
  EXPECT_EQ(nk->zn.box_count(), 2);
  EXPECT_EQ(nk->zn.prim3(), "VIP");
  EXPECT_DOUBLE_EQ(cen(0), 1150);  // 1147.62 to tens (the rounding question answered No)
}

TEST_F(CardSale, EachFormOfTheCardAsksTheServerForItsDiscount) {
  // A dash for an answer means there is no discount, so each card ends with the message that no
  // information exists.
  LoopbackHttp srv({{200, "-"}});
  globals().DiscountServer = srv.host();
  const QString swipe = "%" + kMarker + "?*;0000001" + "0004321?";
  struct Case {
    QString text;
    QByteArray target;
  } cases[] = {
      {swipe, "/index.php?action=info_sale_2020&number=4321&tel=0"},
      {"tel9161234567", "/index.php?action=info_sale_2020&number=9161234567&tel=1"},
      {"card3000123", "/index.php?action=info_sale_2020&number=3000123&tel=0"},
  };
  net::HttpClient http;
  for (const Case& c : cases) {
    // The lambda holds a reference to the loop's case. It is replaced in the next pass and again
    // after the loop, before anything else calls it.
    cardUiHooks().entry = [&c](bool, QString& t, bool& admin) {
      t = c.text;
      admin = false;
      return true;
    };
    DiscountSale(*nk, http, 0);
    ASSERT_FALSE(srv.seen().empty());
    EXPECT_EQ(srv.seen().back().target, c.target);
    EXPECT_EQ(texts().last(), "Информация о скидке отсутствует.");
  }
  // The count taken here lets the check below show that the administrator card added no request.
  const size_t asked = srv.seen().size();
  cardUiHooks().entry = [](bool, QString& t, bool& admin) {
    t = "admin-card";
    admin = false;
    return true;
  };
  int windows = 0;
  cardUiHooks().selSale = [&windows](const QString&, int&, int&) {
    ++windows;
    return false;  // closed: nothing changes
  };
  DiscountSale(*nk, http, 0);
  cardUiHooks() = {};
  EXPECT_EQ(srv.seen().size(), asked);  // the administrator card asks no server
  EXPECT_EQ(windows, 1);
  // A closed window leaves the header as it was, and the price of the first item stays 1234.
  EXPECT_EQ(nk->zn.box_count(), 0);
  EXPECT_DOUBLE_EQ(cen(0), 1234);
}

// Mode 1 with the value 1000 lowers the first item from 1234 to 1000, and the cheaper selected
// items keep their prices. The selection drops by 234 from 1883.99, about 12.4 percent, of which
// the header stores 12.
TEST_F(CardSale, TheAdministratorsPriceGivesThePercentOfTheSelection) {
  cardUiHooks().entry = [](bool, QString& t, bool& admin) {
    t = "admin-card";
    admin = false;
    return true;
  };
  cardUiHooks().selSale = [](const QString& caption, int& mode, int& value) {
    EXPECT_EQ(caption, "Скидка по карте администратора номер 1000000");
    mode = 1;
    value = 1000;
    return true;
  };
  net::HttpClient http;
  DiscountSale(*nk, http, 0);
  cardUiHooks() = {};
  EXPECT_DOUBLE_EQ(cen(0), 1000);
  // A price set by the administrator is marked with 3 here, where the server's answer above
  // brought its own value, 2.
  EXPECT_EQ(nk->zn.box_count(), 3);
  EXPECT_EQ(nk->zn.dop_sf_n(), 1000000);
  EXPECT_EQ(nk->zn.prim2(), "Карта администратора номер 1000000");
  // (1234 + 149.99 + 500 - 1000 - 149.99 - 500) / 1883.99 x 100, whole part
  EXPECT_EQ(nk->zn.dop_day_n(), 12);
}

}  // namespace
}  // namespace lmw::test
