// The JSON tasks of the ATOL version-10 registers: golden texts of the
// receipts and the small vocabularies they are made of.
#include <gtest/gtest.h>

#include <QJsonDocument>

#include "KkmFixture.h"
#include "kkm/AtolJson.h"

namespace lmw::kkm::test {
namespace {

// The code is laid out with its separators first and encoded afterwards, so the checks compare the
// Base64 of the finished layout.
TEST(AtolJson, MarkingCodeImcIsBase64OfTheSeparatedCode) {
  // A tobacco block code in keyboard mode; the layouts of every group are
  // the table of MarkLayoutTest.
  const QString block = "0104600000000015" "21o&zWeIi" "8005123456" "93aYdK";
  // The scanner's text lacks the separators, and the layout puts the character 1D after the serial
  // number and after the price part. The literal is split after each \x1d because a hexadecimal
  // escape would otherwise swallow the digits that follow.
  EXPECT_EQ(AtolImc(block, 1), QString::fromLatin1(QByteArray("0104600000000015" "21o&zWeIi\x1d" "8005123456\x1d"
                                                              "93aYdK").toBase64()));
  // This shorter form has no separators to add; only the outer blanks are cut before its 29
  // characters are encoded.
  EXPECT_EQ(AtolImc(" 04600000000015o&zWeIiAAAAaYdK ", 1), "MDQ2MDAwMDAwMDAwMTVvJnpXZUlpQUFBQWFZZEs=");
  EXPECT_EQ(ImcLayout(QString(200, QLatin1Char('x')), 1), QString(155, QLatin1Char('x')));  // at most 155 characters
}

TEST(AtolJson, TaxTypes) {
  struct Case {
    // The rate is matched with some tolerance, so 19.95 counts as 20, while 18 matches nothing and
    // gives "none". The notVat flag overrides the rate, and tax4 turns a zero rate from "vat0"
    // into "none".
    double pnds;
    bool notVat, tax4;
    const char* type;
  } cases[] = {{20, false, false, "vat20"}, {19.95, false, false, "vat20"}, {10, false, false, "vat10"},
               {0, false, false, "vat0"},   {0, false, true, "none"},       {18, false, false, "none"},
               {20, true, false, "none"}};
  for (const Case& c : cases) EXPECT_EQ(AtolTaxType(c.pnds, c.notVat, c.tax4), c.type) << c.pnds;
  // Indexed by the advance's own tax code, which is not a rate: 5 and 6 stand for "vat110" and
  // "vat120", and 0, 4 and 7 give "none".
  const char* avans[] = {"none", "vat0", "vat10", "vat20", "none", "vat110", "vat120", "none"};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(AtolAvansTaxType(i), avans[i]) << i;
  EXPECT_EQ(AtolTaxationType(2), "usnIncomeOutcome");
  // A code outside the table gives an empty text. In the golden advance text below, where no
  // taxation is set, the taxationType line is missing altogether.
  EXPECT_EQ(AtolTaxationType(6), "");
}

TEST(AtolJson, TextsAreEscapedAndTheBlankCashierIsTheAdministrator) {
  EXPECT_EQ(JsonStr("a\"b\\c\n\x01"), "\"a\\\"b\\\\c\\n\\u0001\"");
  EXPECT_EQ(OperatorJson("   "), "{\"name\": \"Администратор\"}");
  // Names are cleaned, not just escaped: the outer blanks go and the ampersand becomes a blank,
  // which leaves three blanks in a row.
  EXPECT_EQ(OperatorJson(" Иванова & Ко "), "{\"name\": \"Иванова   Ко\"}");
  // The sign of the sum is dropped and two decimals are written, so -12.5 becomes 12.50; the
  // direction lies in the task type alone.
  EXPECT_EQ(CashTask("cashOut", "", -12.5), "{\"type\": \"cashOut\", \"operator\": {\"name\": \"Администратор\"}, \"cashSum\": 12.50}");
}

// The fixture is needed for its line() helper, which builds the goods lines.
class AtolReceiptText : public KkmFixture {};

// Prints the lines of a task so that a golden text can be compared whole.
QString joined(const QStringList& l) { return l.join('\n'); }

TEST_F(AtolReceiptText, SaleOfFiveVatRatesWithAMarkedAndAnExciseLine) {
  // The trailing blanks and underscores are cut from the name, so the receipt shows just "Хлеб".
  TNkElem l1 = line("Хлеб  __", 2, 30, 20, {}, 1);
  // Quotes inside a name are replaced by blanks, not escaped, which leaves a blank at its end as
  // well.
  TNkElem l2 = line("Молоко \"Весна\"", 1, 50, 10, {}, 2);
  TNkElem l3 = line("Книга", 1, 100, 0, {}, 3);
  // Price and quantity are rounded before they are multiplied: 300.00 * 0.123 = 36.90, whereas the
  // raw values would give 37.02. The printed figures therefore agree with each other.
  TNkElem l4 = line("Сыр", 0.1234, 300.004, 19.95, {}, 4);
  l4.tl.setName2("0104600000000015" "21o&zWeIi" "8005123456" "93aYdK");  // a block code in keyboard mode
  // The marking type, the same 1 that is passed to AtolImc for this block code above.
  l4.tl.setArt3(1);
  TNkElem l5 = line("Пиво", 3, 70, 18, {}, 5);
  AtolReceipt r;
  r.fio = "";
  r.emailOrPhone = "a@b.ru";
  r.vatin = "7701234567";
  r.buyerName = "Ромашка";
  r.useMarkNal = true;
  r.validateMarkingCodes = true;
  // Goods numbers, matched against the lines: 105 is the fifth line, so only the beer becomes
  // "excise".
  r.excise = {"105"};
  r.taxation = AtolTaxationType(0);
  // The slots are electronic, prepaid, credit and cash, in that order. Unset ones are written as
  // 0.00 and a negative sum loses its sign. The payments here add up to 500 and the items to
  // 456.90: the text builder does not compare them.
  r.payments[0] = 100;
  r.payments[3] = -400;
  const QStringList lines = ReceiptTaskLines(r, {&l1, &l2, &l3, &l4, &l5});
  // The whole text is compared, so the order of the fields, the indents and the number of decimals
  // count as well as the values.
  EXPECT_EQ(joined(lines), R"({
  "type": "sell",
  "electronically": false,
  "taxationType": "osn",
  "ignoreNonFiscalPrintErrors": false,
  "operator": {"name": "Администратор"},
  "clientInfo": {
    "emailOrPhone": "a@b.ru",
    "vatin": "7701234567",
    "name": "Ромашка"
  },
  "items": [
    {
      "type": "position",
      "name": "Хлеб",
      "price": 30.00,
      "quantity": 2.000,
      "measurementUnit": 0,
      "piece": false,
      "amount": 60.00,
      "paymentMethod": "fullPayment",
      "paymentObject": "commodity",
      "tax": {"type": "vat20"}
    },
    {
      "type": "position",
      "name": "Молоко  Весна ",
      "price": 50.00,
      "quantity": 1.000,
      "measurementUnit": 0,
      "piece": false,
      "amount": 50.00,
      "paymentMethod": "fullPayment",
      "paymentObject": "commodity",
      "tax": {"type": "vat10"}
    },
    {
      "type": "position",
      "name": "Книга",
      "price": 100.00,
      "quantity": 1.000,
      "measurementUnit": 0,
      "piece": false,
      "amount": 100.00,
      "paymentMethod": "fullPayment",
      "paymentObject": "commodity",
      "tax": {"type": "vat0"}
    },
    {
      "type": "position",
      "name": "Сыр",
      "price": 300.00,
      "quantity": 0.123,
      "measurementUnit": 0,
      "piece": false,
      "amount": 36.90,
      "paymentMethod": "fullPayment",
      "paymentObject": "commodity",
      "imcParams": {
        "imcType": "auto",
        "imc": "MDEwNDYwMDAwMDAwMDAxNTIxbyZ6V2VJaR04MDA1MTIzNDU2HTkzYVlkSw==",
        "itemEstimatedStatus": "itemPieceSold",
        "imcModeProcessing": 0
      },
      "tax": {"type": "vat20"}
    },
    {
      "type": "position",
      "name": "Пиво",
      "price": 70.00,
      "quantity": 3.000,
      "measurementUnit": 0,
      "piece": false,
      "amount": 210.00,
      "paymentMethod": "fullPayment",
      "paymentObject": "excise",
      "tax": {"type": "none"}
    }
  ],
  "payments": [
    {"type": "electronically", "sum": 100.00},
    {"type": "prepaid", "sum": 0.00},
    {"type": "credit", "sum": 0.00},
    {"type": "cash", "sum": 400.00}
  ],
  "validateMarkingCodes": true
})");
  // What the register reads is a JSON document with the same values.
  QJsonParseError e;
  // The golden text is assembled line by line, so parsing it guards against a missing comma or
  // bracket that was copied into the expectation.
  const QJsonDocument d = QJsonDocument::fromJson(lines.join('\n').toUtf8(), &e);
  ASSERT_EQ(e.error, QJsonParseError::NoError);
  EXPECT_EQ(d["items"][3]["amount"].toDouble(), 36.9);
}

TEST_F(AtolReceiptText, ReturnOfMinusTwoPrepaymentAndWithoutTag2108) {
  // Quantity and amount are written without the sign, 2.000 and 140.00; the type sellReturn
  // carries the direction.
  TNkElem l = line("Пиво", -2, 70, 10, {}, 5);
  AtolReceipt r;
  r.ret = true;
  r.fio = "Петрова";
  // Leaves the measurementUnit field out of the item, while "piece" stays.
  r.measurementUnit = false;
  r.excise = {"105"};
  r.payments[2] = 20;  // a credit sum makes the payment partial
  QStringList lines = ReceiptTaskLines(r, {&l});
  const QString t = joined(lines);
  EXPECT_TRUE(t.contains("\"type\": \"sellReturn\""));
  EXPECT_TRUE(t.contains("\"quantity\": 2.000,\n      \"piece\": false,\n      \"amount\": 140.00,\n      \"paymentMethod\": \"partialPayment\",\n      \"paymentObject\": \"excise\""));
  EXPECT_FALSE(t.contains("measurementUnit"));
  EXPECT_TRUE(t.contains("\"operator\": {\"name\": \"Петрова\"}"));
  // Prepayment outranks what is still set from before: the credit sum no longer makes the payment
  // partial, and goods 105 turn from "excise" into "payment".
  r.prepayment = true;
  const QString p = joined(ReceiptTaskLines(r, {&l}));
  EXPECT_TRUE(p.contains("\"paymentMethod\": \"prepayment\",\n      \"paymentObject\": \"payment\""));
}

TEST_F(AtolReceiptText, AdvanceWithCashOnlyAndCreditPayment) {
  AtolAdvance a;
  // Only cash is set, so the payments hold that single entry; the receipt above, in contrast,
  // writes its zero sums too.
  a.cash = 500;
  a.fio = "";
  a.email = "";
  // Code 3 of the advance table gives "vat20".
  a.codeAvansNds = 3;
  EXPECT_EQ(joined(AdvanceTaskLines(a)), R"({
  "type": "sell",
  "ignoreNonFiscalPrintErrors": false,
  "operator": {"name": "Администратор"},
  "clientInfo": {
    "emailOrPhone": "",
    "vatin": "",
    "name": ""
  },
  "items": [
    {
      "type": "position",
      "name": "Аванс",
      "price": 500.00,
      "quantity": 1.0,
      "measurementUnit": 0,
      "piece": true,
      "amount": 500.00,
      "paymentMethod": "advance",
      "paymentObject": "payment",
      "tax": {"type": "vat20"}
    }
  ],
  "payments": [
    {"type": "cash", "sum": 500.00}
  ]
})");
  AtolAdvance k;
  k.kredit = true;
  k.cash = 100;
  // The price is the sum of both payments without their signs: 100 + 50.50 = 150.50. The
  // electronic part is listed before the cash.
  k.nonCash = -50.5;
  k.taxation = AtolTaxationType(5);
  const QString t = joined(AdvanceTaskLines(k));
  EXPECT_TRUE(t.contains("\"taxationType\": \"patent\""));
  EXPECT_TRUE(t.contains("\"name\": \"Оплата кредита\",\n      \"price\": 150.50"));
  EXPECT_TRUE(t.contains("\"paymentMethod\": \"creditPayment\""));
  // No tax code was set for this one, and the default gives "vat0".
  EXPECT_TRUE(t.contains("\"tax\": {\"type\": \"vat0\"}"));
  EXPECT_TRUE(t.contains("{\"type\": \"electronically\", \"sum\": 50.50},\n    {\"type\": \"cash\", \"sum\": 100.00}"));
  // With neither cash nor electronic payment there is nothing to print, and the empty list says
  // so; a caller has to expect it.
  AtolAdvance none;
  EXPECT_TRUE(AdvanceTaskLines(none).isEmpty());
}

TEST(AtolJson, AnswersOfTheWebServer) {
  // One entry per task of the request, in order, each with its own status and error.
  const auto r = ReadWebResults(R"({"results":[{"status":"ready","errorCode":0,"errorDescription":""},
      {"status":"error","errorCode":3,"errorDescription":"Смена истекла"}]})");
  ASSERT_EQ(r.size(), 2u);
  EXPECT_EQ(WebStatusLine(r[0].status), "подзадание выполнено [ready]");
  EXPECT_EQ(r[1].errorCode, 3);
  // An unknown status gives an empty line, not an error.
  EXPECT_EQ(WebStatusLine("odd"), "");
  // A field of the wrong kind throws just like text that is not JSON, such as an HTML error page,
  // so a caller needs to handle only the exception.
  EXPECT_THROW(ReadWebResults("{\"results\": 5}"), std::exception);
  EXPECT_THROW(ReadWebResults("<html>"), std::exception);
  // The server's order is kept, not sorted, and an entry without an id is skipped. An object in
  // place of the array throws.
  EXPECT_EQ(ReadDeviceIds(R"([{"id":"B"},{"id":"A"},{"x":1}])"), (QStringList{"B", "A"}));
  EXPECT_THROW(ReadDeviceIds("{}"), std::exception);
}

}  // namespace
}  // namespace lmw::kkm::test
