// The Shtrih-M register window's work on the emulator: what goes to the
// register for receipts, marking codes, buyers and payments, and how the
// faults end.
#include <gtest/gtest.h>

#include <QJsonArray>

#include "KkmFixture.h"
#include "kkm/Kkm2017.h"
#include "platform/devices/ShtrihEmulator.h"

namespace lmw::kkm::test {
namespace {

// Fixture for the Shtrih-M window. The window is a plain member, built before SetUp runs; the
// driver is obtained later, at its first use, so a test can still arrange the emulator in its
// body.
class Shtrih : public KkmFixture {
 protected:
  TStGCollect invoice;
  TKkm2017 w;
  void SetUp() override {
    KkmFixture::SetUp();
    openShiftAtStart(EmulatedDriver::Shtrih);
  }
  void add(const TNkElem& e) { invoice.AtInsert(invoice.Count(), std::make_unique<TNkElem>(e)); }
  // Driver() is called first because it creates the emulator when there is none; without it the
  // lookup could find nothing to cast. A test that wants another start state must set it before
  // its first call of emu() or journal().
  ShtrihEmulator& emu() {
    Driver();
    return *dynamic_cast<ShtrihEmulator*>(lastEmulator(EmulatedDriver::Shtrih));
  }
  DeviceJournal& journal() { return emu().journal(); }
  // Loads the invoice and pays its total in cash.
  void loadAndPayCash() {
    // The payment is filled from SumItog, so the load has to come first.
    w.LoadDoc2022(7, 45361, 0, &invoice);
    w.EdNal = SumText(w.SumItog);
  }
};

TEST_F(Shtrih, VatRatesGiveTaxGroupsAndAnUnknownRateRefusesTheReceipt) {
  for (double p : {20.0, 18.0, 10.0, 0.0}) add(line("Товар", 1, 10, p));
  loadAndPayCash();
  w.PrintCheck(false);
  // One value per line in invoice order: 20 and 18 % share group 1, 10 % is group 2 and 0 % is
  // group 4.
  EXPECT_EQ(journal().allSet("Tax1"), (QVariantList{1, 1, 2, 4}));
  ASSERT_EQ(journal().documents().size(), 1);

  journal().clear();
  // Joins the four lines already loaded, hence "Строка 5" in the message. Its rate has no tax
  // group, and the four good lines are not sent either.
  add(line("Вода", 1, 5, 12));
  loadAndPayCash();
  w.PrintCheck(false);
  EXPECT_TRUE(journal().calls().isEmpty());  // nothing reached the register
  EXPECT_EQ(texts().last(), "Строка 5 \"Вода\": ставка НДС 12.00% не поддерживается регистратором. Чек не напечатан.");
}

TEST_F(Shtrih, MarkingCodesAreSentInTheLayoutOfTheirType) {
  const QChar GS(29);
  // A weighed milk code typed by a scanner in keyboard mode: 01, 21 (6), 93
  // with a check code that begins with 93, 3103. The register gets it with
  // its separators, for the check and for the sale alike.
  const QString gs1 = "0104600000000015" "21aB1cD2" "9393Zq" "3103000750";
  // Separators follow the fields of variable length, 21 and 93. None is needed after 01, which has
  // a fixed length, nor after 3103, which ends the code.
  const QString sent = QString("0104600000000015" "21aB1cD2") + GS + "9393Zq" + GS + "3103000750";
  EXPECT_EQ(MarkForSending(gs1, 2), sent);
  // The answer is stored under the separated form of the code. Status 7 can appear in the memo
  // only if the window asked with exactly that form.
  emulatorSetup(EmulatedDriver::Shtrih).markAnswers[sent] = MarkCheckAnswer{1, 0, 4, 0, 7};

  globals().ConfigCode = "Tarin";
  TNkElem l = line("Пиво", 1, 80, 20, "04600000000011", 1);
  // The same type 2 that was passed to MarkForSending above; it selects the layout with
  // separators.
  l.tl.setArt3(2);
  add(l);
  // The code belongs to the invoice line through the barcode and the copied line attributes, so
  // both must agree with the line added above.
  data.rows.push_back({"04600000000011", gs1, l.tl, 2});
  loadAndPayCash();
  w.PrintCheck(false);
  const QJsonObject doc = journal().documents().value(0);
  EXPECT_EQ(doc["items"].toArray()[0].toObject()["mark"].toString(), sent);
  // The check of the code comes before the receipt is opened, and the code itself is sent after
  // the operation of the line it belongs to.
  EXPECT_GT(journal().indexOfCall("FNSendItemBarcode"), journal().indexOfCall("FNOperation"));
  EXPECT_LT(journal().indexOfCall("FNCheckItemBarcode"), journal().indexOfCall("OpenCheck"));
  // The memo shows the code as it was scanned, without separators, though the register got it with
  // them.
  EXPECT_TRUE(w.MemoInfo.contains("Результаты проверки " + gs1 + " Пиво"));
  EXPECT_TRUE(w.MemoInfo.contains("1 – код маркировки проверен, достоверный"));
  EXPECT_TRUE(w.MemoInfo.contains("KMServerCheckingStatus 7"));  // the check found the separated code

  journal().clear();
  w.CBoxNotMark = true;  // "без маркировки": no checks, no codes
  w.PrintCheck(false);
  EXPECT_EQ(journal().indexOfCall("FNCheckItemBarcode"), -1);
  EXPECT_EQ(journal().indexOfCall("FNSendItemBarcode"), -1);
}

TEST_F(Shtrih, UnderTarinCodedPacksAreSoldByThePack) {
  globals().ConfigCode = "Tarin";
  TNkElem l = line("Сигареты", 20, 15, 20, "0460", 1);
  // Ten pieces to a pack: 20 pieces at 15 with two codes become two lines of quantity 1 at 10 * 15
  // = 150, and the total stays 20 * 15 = 300.
  l.tl.setMip61(10);
  // A marker for the check below: the window writes the codes into the second name of its own
  // lines and must leave the caller's invoice as it was.
  l.tl.setName2("caller's own");
  add(l);
  for (const char* code : {"pack1", "pack2"}) data.rows.push_back({"0460", code, l.tl, 1});
  w.LoadDoc2022(7, 45361, 0, &invoice);
  ASSERT_EQ(w.StGDocLocal.Count(), 2);
  for (int i = 0; i < 2; ++i) {
    const TNkElem& e = *w.StGDocLocal.As<TNkElem>(i);
    EXPECT_DOUBLE_EQ(e.tl.kol(), 1);
    EXPECT_DOUBLE_EQ(e.tl.czg(), 150);
    EXPECT_EQ(e.tl.name(), "Сигареты (упак. 10 шт.)");
    // The second name carries the marking code, one line for each code, in the order of the rows.
    EXPECT_EQ(e.tl.name2(), QString("pack%1").arg(i + 1));
  }
  EXPECT_DOUBLE_EQ(w.SumItog, 300);
  EXPECT_EQ(w.StGDocLocal.BackColor(1, 1), QColor(255, 159, 122));  // a line of marking codes stands out
  EXPECT_EQ(w.StGDocLocal.Cells(5, 1), "pack1");
  EXPECT_EQ(invoice.As<TNkElem>(0)->tl.name2(), "caller's own");  // the invoice keeps its second name

  TNkElem piece = l;
  piece.tl.setArt3(2);  // marked by the piece: split by codes
  // The earlier line is removed first; otherwise both would be loaded and the count of two would
  // mean nothing.
  invoice.FreeAll();
  add(piece);
  w.LoadDoc2022(7, 45361, 0, &invoice);
  ASSERT_EQ(w.StGDocLocal.Count(), 2);
  // Here the pack size plays no part: the quantity is shared between the two codes, 20 / 2 = 10,
  // and the price stays that of one piece.
  EXPECT_DOUBLE_EQ(w.StGDocLocal.As<TNkElem>(0)->tl.kol(), 10);
  EXPECT_DOUBLE_EQ(w.StGDocLocal.As<TNkElem>(0)->tl.czg(), 15);
}

TEST_F(Shtrih, CashAndCardAgainstTheTotalWithTheBuyer) {
  Pk p = lmw::test::ScopedKlients::card(1005, "Ромашка");
  p.setInn("7701234567");
  // Quotes and the ampersand each become one space and nothing is squeezed together, which is why
  // four spaces stand before the last word in the expected name.
  p.setFullName("ООО \"Ромашка\" & Ко");
  klients.add(p);
  add(line("Хлеб", 2, 30, 10));
  // The trailing underscores and the space must not reach the receipt; the register gets the bare
  // name.
  add(line("Молоко__ ", 1, 50, 10));
  // 60 + 50 + 30 = 140, against 100 in cash and 50 by card, gives the change of 10.
  add(line("Сыр", 0.1, 300, 20));
  w.LoadDoc2022(7, 45361, 1005, &invoice);
  EXPECT_DOUBLE_EQ(w.SumItog, 140);
  EXPECT_EQ(w.LabInfo, "Сумма документа 140.00");
  w.EdNal = "100";
  w.EdCard = "50";
  w.PrintCheck(false);
  ASSERT_EQ(journal().documents().size(), 1);
  const QJsonObject doc = journal().documents()[0];
  const QJsonArray items = doc["items"].toArray();
  ASSERT_EQ(items.size(), 3);
  EXPECT_EQ(items[1].toObject()["name"].toString(), "Молоко");
  EXPECT_NEAR(items[2].toObject()["quantity"].toDouble(), 0.1, 1e-9);
  EXPECT_EQ(doc["type"].toInt(), 0);
  // The buyer's tags are nested in tag 1256 here, while the ATOL window sends 1227 and 1228 at the
  // top level.
  const QJsonObject buyer = doc["tags"].toObject()["1256"].toObject();
  EXPECT_EQ(buyer["1227"].toString(), "ООО  Ромашка    Ко");
  EXPECT_EQ(buyer["1228"].toString(), "7701234567");
  EXPECT_EQ(doc["payments"].toObject()["0"].toDouble(), 100);
  EXPECT_EQ(doc["payments"].toObject()["1"].toDouble(), 50);
  EXPECT_EQ(doc["change"].toDouble(), 10);
  EXPECT_EQ(journal().lastSet("Summ1").toDouble(), 100);
  EXPECT_EQ(journal().lastSet("Summ2").toDouble(), 50);
  EXPECT_EQ(w.MemoInfo.last(), "Сдача 10.00");
  EXPECT_EQ(journal().indexOfCall("FNSendCustomerEmail"), -1);  // no copy address set

  // Written between two prints of one loaded document: the address is picked up at printing, so no
  // new load is needed.
  ws->writeString("KKM", "CopyEMail", "copy@firm.ru");
  // Clearing the box leaves the whole buyer block out of the receipt, although the buyer is still
  // loaded.
  w.CBoxINN = false;
  // The argument true makes a return, document type 2, where the sale above had type 0.
  w.PrintCheck(true);
  const QJsonObject ret = journal().documents().last();
  EXPECT_EQ(ret["type"].toInt(), 2);
  EXPECT_EQ(ret["tags"].toObject()["1008"].toString(), "copy@firm.ru");
  EXPECT_FALSE(ret["tags"].toObject().contains("1256"));
}

TEST_F(Shtrih, AnOpenReceiptIsCancelledAndAClosedShiftOpenedFirst) {
  // Puts the register into the state left by an interrupted sale: shift open and a receipt still
  // unfinished.
  emulatorSetup(EmulatedDriver::Shtrih).prepare = [](RegisterCore& c) {
    c.openShift();
    c.openReceipt(0);
  };
  add(line("Хлеб", 1, 30, 10));
  loadAndPayCash();
  w.PrintCheck(false);
  QStringList calls = journal().calls();
  // A new receipt cannot be started over an open one, so the cancel has to come first; the
  // abandoned receipt leaves no document.
  EXPECT_LT(calls.indexOf("SysAdminCancelCheck"), calls.indexOf("OpenCheck"));
  EXPECT_EQ(journal().documents().size(), 1);

  // Drops the driver in use, so the next print connects to a new emulator with the changed setup.
  // Its journal is new too, hence one document again below.
  ResetDriver();
  emulatorSetup(EmulatedDriver::Shtrih).prepare = nullptr;  // shift closed
  w.PrintCheck(false);
  calls = journal().calls();
  EXPECT_EQ(calls.indexOf("SysAdminCancelCheck"), -1);
  // Unlike the ATOL window, this one opens a closed shift with a call of its own before the
  // receipt.
  EXPECT_LT(calls.indexOf("OpenSession"), calls.indexOf("OpenCheck"));
  EXPECT_EQ(journal().documents().size(), 1);
}

TEST_F(Shtrih, AFailedCloseIsShownAndAShortPaymentSendsNothing) {
  add(line("Хлеб", 1, 30, 10));
  w.LoadDoc2022(7, 45361, 0, &invoice);
  // One kopeck short of 30 is already too little, and the sale is refused before the register is
  // involved.
  w.EdNal = "29.99";
  w.PrintCheck(false);
  EXPECT_EQ(texts().last(), "Сумма оплаты меньше суммы документа");
  // Makes the close of the next receipt fail with code 111; opening and filling it still succeed.
  emulatorSetup(EmulatedDriver::Shtrih).faults.push_back({"FNCloseCheckEx", 1, 111, "Ошибка ФН"});
  w.EdNal = "30";
  w.PrintCheck(false);
  EXPECT_EQ(texts().last(), "Ошибка закрытия чека");
  EXPECT_EQ(boxes.rec.journal.last().caption, "Сообщение.");
  EXPECT_TRUE(journal().documents().isEmpty());
  // The message box names the failed step, while the driver's code and text go to the memo.
  EXPECT_EQ(w.MemoInfo.last(), "[111] Ошибка ФН");

  // An empty field counts as no amount, and the advance is refused with the advance's own message.
  w.EdNal.clear();
  w.PrintAvans(false);
  EXPECT_EQ(texts().last(), "Сумма аванса меньше нуля");
}

TEST_F(Shtrih, AdvanceShiftAndCashOperations) {
  w.EdNal = "500";
  w.PrintAvans(false);
  ASSERT_EQ(journal().documents().size(), 1);
  const QJsonObject adv = journal().documents()[0]["items"].toArray()[0].toObject();
  EXPECT_EQ(adv["name"].toString(), "Аванс");
  EXPECT_EQ(adv["paymentTypeSign"].toInt(), 3);
  EXPECT_EQ(adv["paymentItemSign"].toInt(), 10);
  w.EdMoney = "200";
  w.CashOut();
  // The advance put 500 in the drawer and 200 was taken out.
  EXPECT_DOUBLE_EQ(emu().core().cash(), 300);
  w.EdMoney = "сто";
  journal().clear();
  w.CashIn();
  EXPECT_EQ(journal().indexOfCall("CashIncome"), -1);  // not an amount: no call
  w.RepZ();
  EXPECT_EQ(emu().core().shift(), ShiftState::Closed);
  // The shift is closed already, so the second report is refused by the register and the window
  // says so.
  w.RepZ();
  EXPECT_EQ(texts().last(), "Ошибка закрытия смены");
  w.OpenDay();
  EXPECT_EQ(emu().core().shift(), ShiftState::Open);
  w.RepeatCheck();
  EXPECT_EQ(w.MemoInfo.last(), "[0] Ошибок нет");
}

TEST_F(Shtrih, WithoutADriverEveryOperationEndsWithTheMessage) {
  ws->writeString("KKM", "Emulator", "0");
  // Loading and totalling need no driver, so the single message expected below comes from the
  // print.
  add(line("Хлеб", 1, 30, 10));
  loadAndPayCash();
  w.PrintCheck(false);
  const QString msg = "Ошибка создания объекта драйвера: " + ShtrihNotInstalledText();
  EXPECT_EQ(texts(), QStringList{msg});
  EXPECT_EQ(boxes.rec.journal.last().icon, MsgIcon::Error);
  boxes.rec.clear();
  w.RepX();
  // A report adds its own message in front of the reason, where the print above showed the reason
  // alone.
  EXPECT_EQ(texts(), (QStringList{"Ошибка запроса отчета", msg}));
  EXPECT_FALSE(w.Emulated());
}

TEST_F(Shtrih, ALoadFromAListHasNoBuyerOfTheInvoiceBefore) {
  Pk p = lmw::test::ScopedKlients::card(1005, "Ромашка");
  p.setInn("770123456789");
  klients.add(p);
  add(line("Хлеб", 1, 30, 10));
  w.LoadDoc2022(7, 45361, 1005, &invoice);
  EXPECT_EQ(w.LabINN, "770123456789");
  TNkElem a = line("Аванс(предоплата) за товар", 1, 10.004, 20);
  LineList list{&a};
  w.LoadDocFromList(8, &list);
  // A list carries no buyer, so both labels go back to asterisks and cannot keep the data of the
  // invoice before.
  EXPECT_EQ(w.LabINN, "***");
  EXPECT_EQ(w.LabName, "***");
  // This window rounds a part of a kopeck up: 10.004 gives 10.01, where the ATOL window gives
  // 10.00.
  EXPECT_NEAR(w.SumItog, 10.01, 1e-9);
  EXPECT_EQ(w.SelDocNom, 8);
  const QString info = w.LabInfo;
  // A null list is accepted: the lines and the total are emptied and the number is taken over, but
  // the information label keeps its former text.
  w.LoadDocFromList(9, nullptr);
  EXPECT_EQ(w.StGDocLocal.Count(), 0);
  EXPECT_EQ(w.SumItog, 0);
  EXPECT_EQ(w.LabInfo, info);
  EXPECT_EQ(w.SelDocNom, 9);
}

TEST_F(Shtrih, TheDriversOwnOperations) {
  TDriver& d = Driver();
  EXPECT_EQ(d.Font1Width(), 36);
  EXPECT_TRUE(d.CapTaxCalc());
  EXPECT_FALSE(d.CapSlip());
  // Parameters are read from the live register at every request, so a change shows at once. Text
  // that is not a number raises invalid_argument, while a missing parameter raises EAbort.
  emu().modelParams[12] = "x";
  EXPECT_THROW(d.TaxCalcField(), std::invalid_argument);
  emu().modelParams.erase(24);
  EXPECT_THROW(d.Font1Width(), EAbort);
  // The key is built from the first three arguments of ReadTableDef; a cell that is not there
  // gives the fourth, here -1.
  emu().tables["1,1,2"] = 5;
  EXPECT_EQ(d.ReadTableDef(1, 1, 2, -1), 5);
  EXPECT_EQ(d.ReadTableDef(1, 2, 2, -1), -1);
  EXPECT_EQ(d.AmountToStr(12.345), "12.35");
  // Without the decimal point the kopecks are cut off, not rounded: 12.945 gives "12", not "13".
  d.set("PointPosition", false);
  EXPECT_EQ(d.AmountToStr(12.945), "12");
  const std::pair<int, int> widths[] = {{0, 36}, {2, 24}, {3, 20}, {6, 32}, {7, 50}, {9, 48}, {14, 50}, {5, 40}};
  for (const auto& [m, wd] : widths) EXPECT_EQ(LineWidth(m), wd) << m;
}

}  // namespace
}  // namespace lmw::kkm::test
