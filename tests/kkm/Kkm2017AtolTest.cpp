// The ATOL driver 8 register window's work on the emulator: taxes by the
// settings, buyer attributes, payments, print records and the repeat-print
// block, advance and credit receipts, shift operations and the faults.
#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>

#include "KkmFixture.h"
#include "base/text/CodePage.h"
#include "kkm/Kkm2017Atol.h"
#include "platform/devices/Atol8Emulator.h"

namespace lmw::kkm::test {
namespace {

// Fixture for the ATOL window. The window is built by create() and not by SetUp, because the
// settings, the emulator's start state and its planned faults have to be in place before
// FormCreate reaches for the driver.
class Atol8 : public KkmFixture {
 protected:
  // Holds the invoice lines handed to LoadDoc by address; the fixture owns them, so a test may
  // refill the list and load it again into the same window.
  TStGCollect invoice;
  Naklad_1 zag;
  std::unique_ptr<TKkm2017Atol> w;
  void SetUp() override {
    KkmFixture::SetUp();
    // The emulated register starts with an open shift; a test that needs a closed one sets prepare
    // to nullptr before create().
    openShiftAtStart(EmulatedDriver::Atol8);
    // Day, month and two-digit year of the document: 10, 3, 24 come back from LoadDoc as
    // "2024-03-10" and become part of the receipt record's key.
    zag.setD(10);
    zag.setM(3);
    zag.setG(24);
  }
  void create() {
    // A second call replaces the window, and the emulator behind it is then a new one with its own
    // shift and cash.
    w = std::make_unique<TKkm2017Atol>();
    w->FormCreate();
  }
  // Appends a heap copy that the collection owns, so the caller's element may be a temporary or be
  // changed afterwards.
  void add(const TNkElem& e) { invoice.AtInsert(invoice.Count(), std::make_unique<TNkElem>(e)); }
  // The result of the cast is dereferenced at once, so create() must have connected an emulator
  // first. The lookup is repeated at each call and therefore follows the newest emulator after
  // another create().
  Atol8Emulator& emu() { return *dynamic_cast<Atol8Emulator*>(lastEmulator(EmulatedDriver::Atol8)); }
  DeviceJournal& journal() { return emu().journal(); }
  // Reads the newest document, so it needs at least one receipt closed since the journal was last
  // cleared.
  QJsonArray lastItems() { return journal().documents().last()["items"].toArray(); }
};

TEST_F(Atol8, TaxesByTheThreeSettings) {
  // Prices include the tax, so 100 + p makes the expected tax equal to the rate: 118 at 18 % holds
  // 118 * 18 / 118 = 18.
  for (double p : {20.0, 18.0, 10.0, 0.0}) add(line("Товар", 1, 100 + p, p));
  // The two rows differ just in the type of the 0 % line: 1 normally, 4 with UseAtol_tax_4. Rates
  // 20 and 18 share type 3, yet their sums are still computed from their own rates.
  const struct {
    bool notNds, tax4;
    int types[4];
    double sums[4];
  } cases[] = {
      {false, false, {3, 3, 2, 1}, {20, 18, 10, 0}},
      {false, true, {3, 3, 2, 4}, {20, 18, 10, 0}},
  };
  create();
  for (const auto& c : cases) {
    globals().UseAtol_not_nds = c.notNds;
    globals().UseAtol_tax_4 = c.tax4;
    // The invoice is loaded anew for each case, and the payment is taken from SumItog after that,
    // because the load is what sets the total.
    w->LoadDoc(7, false, false, &invoice, 0, zag);
    w->EdNal = SumText(w->SumItog);
    ASSERT_TRUE(w->PrintSaleCheck());
    const QJsonArray items = lastItems();
    ASSERT_EQ(items.size(), 4);
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(items[i].toObject()["tax"].toInt(), c.types[i]) << i;
      EXPECT_NEAR(items[i].toObject()["taxSum"].toDouble(), c.sums[i], 1e-9) << i;
    }
  }
  // With the tax computed by the register: types only, and no type for 18 %.
  globals().UseAtol_not_nds = true;
  globals().UseAtol_tax_4 = false;
  // The 18 % line has to go, since in this mode it would refuse the whole receipt, as the end of
  // the test shows.
  invoice.FreeAll();
  for (double p : {20.0, 10.0, 0.0}) add(line("Товар", 1, 100 + p, p));
  w->LoadDoc(7, false, false, &invoice, 0, zag);
  w->EdNal = SumText(w->SumItog);
  ASSERT_TRUE(w->PrintSaleCheck());
  const QJsonArray items = lastItems();
  EXPECT_EQ(items[0].toObject()["tax"].toInt(), 6);
  EXPECT_EQ(items[1].toObject()["tax"].toInt(), 5);
  EXPECT_EQ(items[2].toObject()["tax"].toInt(), 1);
  EXPECT_FALSE(items[0].toObject().contains("taxSum"));
  add(line("Старая ставка", 1, 118, 18));
  w->LoadDoc(7, false, false, &invoice, 0, zag);
  w->EdNal = SumText(w->SumItog);
  // The count is taken before the attempt, which proves that one unsupported rate stops the whole
  // receipt and not just its own line.
  const int docs = journal().documents().size();
  EXPECT_FALSE(w->PrintSaleCheck());
  EXPECT_EQ(journal().documents().size(), docs);
  EXPECT_TRUE(texts().last().startsWith("Строка 4 \"Старая ставка\": ставка НДС 18.00%"));
}

TEST_F(Atol8, RoundingOfPricesQuantitiesAndSums) {
  // Price 10.004 becomes 10.00 and quantity 1.2345 becomes 1.235, so the sum is 12.35 and the 20 %
  // tax inside it is 12.35 * 20 / 120 = 2.058, shown as 2.06.
  add(line("Гвозди", 1.2345, 10.004, 20));
  create();
  w->LoadDoc(7, false, false, &invoice, 0, zag);
  EXPECT_NEAR(w->SumItog, 12.35, 1e-9);
  w->EdNal = "13";
  ASSERT_TRUE(w->PrintSaleCheck());
  QJsonObject it = lastItems()[0].toObject();
  EXPECT_NEAR(it["price"].toDouble(), 10.00, 1e-9);
  EXPECT_NEAR(it["quantity"].toDouble(), 1.235, 1e-9);
  EXPECT_NEAR(it["sum"].toDouble(), 12.35, 1e-9);
  EXPECT_NEAR(it["taxSum"].toDouble(), 2.06, 1e-9);

  // Switched without loading the document again: the quantity sent changes all the same, so the
  // setting takes effect at printing.
  globals().UseAtol_round = false;
  w->EdNal = "13";
  ASSERT_TRUE(w->PrintSaleCheck());
  it = lastItems()[0].toObject();
  EXPECT_NEAR(it["quantity"].toDouble(), 1.2345, 1e-9);
  EXPECT_NEAR(it["sum"].toDouble(), 12.35, 1e-9);  // 12.345 from the driver's own quantity and price
}

TEST_F(Atol8, ASaleWithBuyerCashierAndTwoPaymentsIsRecordedAndBlocksTheRepeat) {
  globals().DiscountServer = "disc.example";
  global->writeString("Mark", "SelfEMail", "shop@firm.ru");
  // The card's number is the one passed to LoadDoc below; the name and INN reach the receipt as
  // tags 1227 and 1228.
  Pk p = lmw::test::ScopedKlients::card(1005, "Ромашка");
  p.setInn("7701234567");
  klients.add(p);
  add(line("Хлеб", 2, 30, 10));
  add(line("Молоко", 1, 50, 10));
  // The total is 2 * 30 + 50 + 0.1 * 300 = 140, so 100 in cash and 50 by the first other payment
  // leave 10 of change.
  add(line("Сыр", 0.1, 300, 20));
  create();
  w->LoadDoc(7, false, false, &invoice, 1005, zag);
  EXPECT_EQ(w->SelDocDat, "2024-03-10");
  // Nothing has been recorded for this number and date yet, so the load leaves printing allowed.
  EXPECT_FALSE(w->FlagBlockCheck);
  w->EdFIO = "Петрова А.";
  w->EdNal = "100";
  w->EdPayment1 = "50";
  ASSERT_TRUE(w->SaleButton());
  ASSERT_EQ(journal().documents().size(), 1);
  const QJsonObject doc = journal().documents()[0];
  EXPECT_EQ(doc["items"].toArray().size(), 3);
  const QJsonObject tags = doc["tags"].toObject();
  EXPECT_EQ(tags["1021"].toString(), "Петрова А.");
  EXPECT_EQ(tags["1008"].toString(), "shop@firm.ru");
  EXPECT_EQ(tags["1227"].toString(), "Ромашка");
  EXPECT_EQ(tags["1228"].toString(), "7701234567");
  // A paper receipt has mode 1; the electronic one in the next test has 0.
  EXPECT_EQ(tags["checkMode"].toInt(), 1);
  EXPECT_EQ(doc["payments"].toObject()["0"].toDouble(), 100);
  EXPECT_EQ(doc["payments"].toObject()["1"].toDouble(), 50);
  EXPECT_EQ(doc["change"].toDouble(), 10);
  // Both flags are needed to tell a finished receipt from an attempted one: a failed close leaves
  // the first set and the second clear.
  EXPECT_TRUE(w->FlagResultPS1 && w->FlagResultPS2);
  EXPECT_TRUE(w->MemoInfo.contains("Результат оплаты чека. [0] Ошибок нет Остаток / сдача 0.00 / 10.00"));
  // The record is keyed by document number and date, and the next load of the same invoice finds
  // it by that key. The other log, printLog, stays untouched in this mode.
  EXPECT_TRUE(data.checkLog.count("7|2024-03-10"));
  EXPECT_TRUE(data.printLog.isEmpty());

  QFile log(w->LogFileName());
  ASSERT_TRUE(log.open(QIODevice::ReadOnly));
  // The log file is written in code page 1251, so its bytes must be converted before Russian text
  // can be searched for.
  const QString text = cp::fromCp1251(log.readAll());
  EXPECT_TRUE(text.contains(" Подключен эмулятор регистратора (эмулятор)"));
  EXPECT_TRUE(text.contains(" Результат оплаты чека. [0] Ошибок нет Остаток / сдача 0.00 / 10.00\r\n"));

  // The block is decided while loading, so the same window has to load the document again before
  // the flag appears.
  w->LoadDoc(7, false, false, &invoice, 1005, zag);
  EXPECT_TRUE(w->FlagBlockCheck);
  // With the journal emptied, the lack of calls below shows that the refusal comes before anything
  // is sent to the register.
  journal().clear();
  EXPECT_FALSE(w->SaleButton());
  EXPECT_EQ(texts().last(), "Повторная печать чека запрещена !");
  EXPECT_TRUE(journal().calls().isEmpty());
}

TEST_F(Atol8, AnElectronicReceiptGoesToThePhoneWithoutPaper) {
  // The line total 10.004 goes to the nearest kopeck, 10.00, so a payment of 10 is enough.
  add(line("Хлеб", 1, 10.004, 10));
  create();
  w->LoadDoc(7, false, false, &invoice, 0, zag);
  EXPECT_NEAR(w->SumItog, 10.00, 1e-9);
  w->EdNal = "10";
  w->Electron.electron = true;
  // Chooses the phone number rather than the e-mail address as the receipt's destination.
  w->Electron.phonePage = true;
  // Nine digits are refused before a document is made. Ten are accepted and sent with +7 in front.
  w->Electron.telNum = "912345678";
  EXPECT_FALSE(w->PrintSaleCheck());
  EXPECT_TRUE(journal().documents().isEmpty());
  w->Electron.telNum = "9123456789";
  ASSERT_TRUE(w->PrintSaleCheck());
  const QJsonObject tags = journal().documents()[0]["tags"].toObject();
  EXPECT_EQ(tags["1008"].toString(), "+79123456789");
  EXPECT_EQ(tags["checkMode"].toInt(), 0);
}

TEST_F(Atol8, InSqlModeVarnetRecordsThePrintedReceipt) {
  globals().FlagSQL = true;
  globals().ConfigCode = "Varnet";
  add(line("Хлеб", 1, 30, 10));
  TNkElem a = line("Хлеб", 1, 30, 10);
  // The list keeps a bare pointer to the local line, so that line must stay alive through the
  // loads from the list.
  LineList list{&a};
  create();
  w->LoadDocFromList(12, false, false, false, &list, 0);  // the accounting export: not recorded
  w->EdNal = "30";
  ASSERT_TRUE(w->PrintSaleCheck());
  EXPECT_TRUE(data.printLog.isEmpty());
  // The same list with the fourth argument true: now document number 12 is added to printLog,
  // once, while checkLog stays empty.
  w->LoadDocFromList(12, false, false, true, &list, 0);
  w->EdNal = "30";
  ASSERT_TRUE(w->PrintSaleCheck());
  EXPECT_EQ(data.printLog, QList<int32_t>{12});
  EXPECT_TRUE(data.checkLog.empty());
}

TEST_F(Atol8, PrepaymentAndCreditChangeTheItems) {
  add(line("Шкаф", 1, 1000, 20));
  create();
  // Filled in before the load on purpose, to show that loading as a prepayment clears the field as
  // well as disabling the other payments.
  w->EdPayment2 = "5";
  w->LoadDoc(7, false, true, &invoice, 0, zag);
  EXPECT_TRUE(w->CBoxPrepayment);
  EXPECT_FALSE(w->PaymentsEnabled);
  EXPECT_TRUE(w->EdPayment2.isEmpty());
  w->EdNal = "1000";
  ASSERT_TRUE(w->PrintSaleCheck());
  // A prepaid line changes both attributes: item type 10 instead of 1, and payment mode 2.
  EXPECT_EQ(lastItems()[0].toObject()["itemType"].toInt(), 10);
  EXPECT_EQ(lastItems()[0].toObject()["paymentMode"].toInt(), 2);

  // Loading again without the prepayment flag must undo the state left by the previous load,
  // otherwise the credit part below could not be entered.
  w->LoadDoc(7, false, false, &invoice, 0, zag);
  EXPECT_TRUE(w->PaymentsEnabled);
  w->EdNal = "400";
  // 400 + 600 covers the total of 1000. The third extra payment is reported under key "3" and
  // turns the line's payment mode to 5, while the item type stays 1.
  w->EdPayment3 = "600";
  ASSERT_TRUE(w->PrintSaleCheck());
  EXPECT_EQ(lastItems()[0].toObject()["itemType"].toInt(), 1);
  EXPECT_EQ(lastItems()[0].toObject()["paymentMode"].toInt(), 5);
  EXPECT_EQ(journal().documents().last()["payments"].toObject()["3"].toDouble(), 600);
}

TEST_F(Atol8, AdvanceAndCreditReceiptsOfNothingAreNotSent) {
  create();
  // Drops what creating the window may have sent, so that an empty journal speaks for the two
  // refused receipts alone.
  journal().clear();
  w->PrintAvans();
  w->PrintKredit();
  EXPECT_TRUE(journal().calls().isEmpty());
  EXPECT_EQ(texts(), (QStringList{"Сумма аванса меньше или равна нулю", "Сумма оплаты кредита меньше или равна нулю"}));

  // This code goes straight into the tax field of the advance line.
  globals().CodeAvansNDS = 4;
  w->EdNalAvans = "200";
  // A decimal comma is accepted here. The cash and non-cash parts form a single line: 200 + 100.5
  // = 300.5.
  w->EdNotNalAvans = "100,5";
  w->PrintAvans();
  ASSERT_EQ(journal().documents().size(), 1);
  const QJsonObject it = lastItems()[0].toObject();
  EXPECT_EQ(it["name"].toString(), "Аванс");
  EXPECT_NEAR(it["price"].toDouble(), 300.5, 1e-9);
  EXPECT_EQ(it["tax"].toInt(), 4);
  EXPECT_EQ(it["paymentMode"].toInt(), 3);
  EXPECT_EQ(it["itemType"].toInt(), 10);
  // A credit payment also goes out as one line with a fixed name, but with payment mode 7 where
  // the advance has 3.
  w->EdNotNalKredit = "50";
  w->PrintKredit();
  EXPECT_EQ(lastItems()[0].toObject()["paymentMode"].toInt(), 7);
  EXPECT_EQ(lastItems()[0].toObject()["name"].toString(), "Оплата кредита");
}

TEST_F(Atol8, AClosedShiftIsOpenedByTheRegisterAndACopyFollowsASale) {
  // The emulator now starts with its shift closed.
  emulatorSetup(EmulatedDriver::Atol8).prepare = nullptr;
  add(line("Хлеб", 1, 30, 10));
  create();
  w->LoadDoc(7, false, false, &invoice, 0, zag);
  w->EdNal = "30";
  w->CBoxPrintCopy = true;
  ASSERT_TRUE(w->SaleButton());
  // The window sends no OpenSession of its own; the shift is open afterwards because the register
  // opened it with the receipt.
  EXPECT_EQ(journal().indexOfCall("OpenSession"), -1);
  EXPECT_EQ(emu().core().shift(), ShiftState::Open);
  const QStringList calls = journal().calls();
  // The last positions are compared since the copy must follow the close of the receipt it
  // repeats.
  EXPECT_GT(calls.lastIndexOf("PrintLastCheckCopy"), calls.lastIndexOf("CloseCheck"));

  journal().clear();
  w->EdNal = "1";  // refused: no copy
  EXPECT_FALSE(w->SaleButton());
  EXPECT_EQ(journal().indexOfCall("PrintLastCheckCopy"), -1);
}

TEST_F(Atol8, AFailingCloseRecordsNothingAndAnAutomaticLoadAsksBeforeClosing) {
  globals().DiscountServer = "disc.example";
  // Plans a failure of CloseCheck with this code and text. It has to be set up before the sale so
  // that the receipt gets as far as the close.
  emulatorSetup(EmulatedDriver::Atol8).faults.push_back({"CloseCheck", 1, -3822, "Ошибка ФН"});
  add(line("Хлеб", 1, 30, 10));
  create();
  // The second argument marks an automatic load, which is what makes CanClose restrict leaving the
  // window.
  w->LoadDoc(7, true, false, &invoice, 0, zag);
  // Before any attempt to print, leaving is refused outright, with no question asked.
  EXPECT_FALSE(w->CanClose());
  EXPECT_EQ(texts().last(), "Выход без печати чека ЗАПРЕЩЕН.");
  w->EdNal = "30";
  EXPECT_FALSE(w->SaleButton());
  EXPECT_EQ(texts().last(), "Ошибка закрытия чека");
  EXPECT_TRUE(data.checkLog.empty());
  // The attempt is noted but not its success, and this pair turns the outright refusal into a
  // question.
  EXPECT_TRUE(w->FlagResultPS1 && !w->FlagResultPS2);
  // No answer is queued, so the question counts as answered No and the window stays.
  EXPECT_FALSE(w->CanClose());
  EXPECT_EQ(texts().last(),
            "Выход без печати чека является нарушением регламента работы. Выйти без печати чека ?");
  boxes.rec.queueAnswer(MsgResult::Yes);
  EXPECT_TRUE(w->CanClose());

  w->CancelCheck();  // the receipt left open is cancelled by the button only
  EXPECT_FALSE(emu().core().receiptOpen());
}

TEST_F(Atol8, WithoutADriverTheOperationsEndWithTheMessage) {
  // Written before create(), because the window looks for the driver while it is being created.
  ws->writeString("KKM", "Emulator", "0");
  create();
  ASSERT_EQ(boxes.rec.journal.size(), 1);
  EXPECT_EQ(boxes.rec.journal[0].caption, "Ошибка");
  EXPECT_EQ(boxes.rec.journal[0].text, "Не удалось создать объект общего драйвера ККМ!");
  EXPECT_FALSE(w->HasDriver());
  add(line("Хлеб", 1, 30, 10));
  // Loading works without a driver; the message comes up again only when an operation needs the
  // register.
  w->LoadDoc(7, false, false, &invoice, 0, zag);
  w->EdNal = "30";
  boxes.rec.clear();
  EXPECT_FALSE(w->SaleButton());
  EXPECT_EQ(texts(), QStringList{"Не удалось создать объект общего драйвера ККМ!"});
  boxes.rec.clear();
  w->RepX();
  // A failed report shows two messages: first the operation that failed, then the reason.
  EXPECT_EQ(texts(), (QStringList{"Ошибка запроса отчета", "Не удалось создать объект общего драйвера ККМ!"}));
}

TEST_F(Atol8, ShiftReportsUseTheAccessCodesWithoutLoggingThem) {
  // A wrong code on purpose. The X report still goes through, while closing the shift is refused
  // and the shift stays open.
  ws->writeString("KKM", "AtolSysAdminCode", "31");
  create();
  w->RepX();
  EXPECT_EQ(boxes.rec.journal.size(), 0);
  w->RepZ();  // the register's code is 30
  EXPECT_EQ(texts().last(), "Ошибка закрытия смены");
  EXPECT_EQ(emu().core().shift(), ShiftState::Open);
  ws->writeString("KKM", "AtolSysAdminCode", "30");
  emulatorSetup(EmulatedDriver::Atol8).prepare = nullptr;
  // The new window brings a new register, whose shift is closed since prepare was removed just
  // above.
  create();
  boxes.rec.clear();
  w->RepZ();
  EXPECT_EQ(texts(), QStringList{"Ошибка закрытия смены"});  // the new register's shift is closed already
  w->OpenDay();
  EXPECT_EQ(emu().core().shift(), ShiftState::Open);
  w->RepZ();
  EXPECT_EQ(emu().core().shift(), ShiftState::Closed);
  w->EdMoney = "150";
  w->CashIn();
  // The new register started with no cash, so the drawer holds exactly the 150 paid in.
  EXPECT_DOUBLE_EQ(emu().core().cash(), 150);
  // A line may hold "30" by chance, in a sum or a time, so it counts as a leak only together with
  // the word Password.
  for (const QString& l : w->MemoInfo) EXPECT_FALSE(l.contains("30") && l.contains("Password"));
  QFile log(w->LogFileName());
  ASSERT_TRUE(log.open(QIODevice::ReadOnly));
  EXPECT_FALSE(log.readAll().contains("Password"));
}

}  // namespace
}  // namespace lmw::kkm::test
