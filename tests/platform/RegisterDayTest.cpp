// The emulated register's day: a receipt without goods is refused as a
// register refuses it, the reports without and with closing give the
// shift's sums, and the register keeps its memory between ports (windows,
// runs) beside its journal file.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "platform/devices/ShtrihEmulator.h"
#include "platform/sys/Clock.h"

using namespace lmw;
using namespace lmw::kkm;

namespace {

class RegisterDay : public ::testing::Test {
 protected:
  void SetUp() override { emulatorSetup(EmulatedDriver::Shtrih).clear(); }
  void TearDown() override { SetUp(); }
  QTemporaryDir dir;
  DeviceOptions emu{true, dir.filePath(QStringLiteral("kkm.jsonl"))};
  sys::ScopedManualTime time;

  struct Item {
    double price, qty;
  };
  // One receipt of that type (0 sale, 2 return) paid in cash and by card.
  static int receipt(ShtrihEmulator& d, int type, const std::vector<Item>& items, double cash, double card) {
    d.set("CheckType", type);
    if (int r = d.call("OpenCheck")) return r;
    for (const Item& i : items) {
      d.set("Price", i.price);
      d.set("Quantity", i.qty);
      d.set("StringForPrinting", "Товар");
      if (int r = d.call("FNOperation")) return r;
    }
    d.set("Summ1", cash);
    d.set("Summ2", card);
    return d.call("FNCloseCheckEx");
  }
  static QJsonObject lastReport(ShtrihEmulator& d) {
    QJsonObject r;
    for (const QJsonObject& o : d.journal().lines())
      if (o.value(QStringLiteral("op")).toString() == QLatin1String("report")) r = o;
    return r;
  }
};

TEST_F(RegisterDay, AReceiptWithoutGoodsIsRefusedAndStaysOpen) {
  ShtrihEmulator d(emu);
  ASSERT_EQ(d.call("OpenSession"), 0);
  const int before = d.core().documentNumber();
  EXPECT_EQ(receipt(d, 0, {}, 0, 0), RegEmptyReceipt);
  EXPECT_EQ(d.get("ResultCodeDescription").toString(), QStringLiteral("Чек не содержит позиций, операция невозможна"));
  EXPECT_TRUE(d.journal().documents().isEmpty());  // nothing printed
  EXPECT_EQ(d.core().documentNumber(), before);
  EXPECT_TRUE(d.core().receiptOpen());  // to be cancelled or filled
  EXPECT_EQ(d.call("CancelCheck"), 0);
  EXPECT_EQ(receipt(d, 0, {{0, 1}}, 0, 0), 0);  // a gift at no price is a receipt
}

TEST_F(RegisterDay, TheReportsGiveTheShiftsSumsAndTheNextShiftStartsAtZero) {
  ShtrihEmulator d(emu);
  ASSERT_EQ(d.call("OpenSession"), 0);
  ASSERT_EQ(receipt(d, 0, {{150, 3}, {300, 1}}, 1000, 0), 0);  // change 250
  ASSERT_EQ(receipt(d, 0, {{99.99, 1}}, 0, 99.99), 0);
  ASSERT_EQ(receipt(d, 2, {{150, 1}}, 150, 0), 0);
  ASSERT_EQ(d.call("PrintReportWithoutCleaning"), 0);
  QJsonObject x = lastReport(d);
  EXPECT_EQ(x.value(QStringLiteral("kind")).toString(), QStringLiteral("X"));
  EXPECT_DOUBLE_EQ(x.value(QStringLiteral("sales")).toDouble(), 849.99);
  EXPECT_DOUBLE_EQ(x.value(QStringLiteral("returns")).toDouble(), 150);
  EXPECT_DOUBLE_EQ(x.value(QStringLiteral("cash")).toDouble(), 600);
  EXPECT_DOUBLE_EQ(x.value(QStringLiteral("card")).toDouble(), 99.99);
  EXPECT_EQ(x.value(QStringLiteral("receipts")).toInt(), 3);
  EXPECT_DOUBLE_EQ(x.value(QStringLiteral("drawer")).toDouble(), 600);
  EXPECT_TRUE(JournalTape(d.journal().lines())
                  .contains(QStringLiteral("Отчет без закрытия смены № %1 (смена 1): продажи 849.99, возвраты 150.00, "
                                           "наличными 600.00, безналичными 99.99, чеков 3, в кассе 600.00")
                                .arg(x.value(QStringLiteral("number")).toInt())))
      << JournalTape(d.journal().lines()).join('\n').toStdString();
  ASSERT_EQ(d.call("PrintReportWithCleaning"), 0);
  EXPECT_EQ(lastReport(d).value(QStringLiteral("kind")).toString(), QStringLiteral("Z"));
  EXPECT_EQ(lastReport(d).value(QStringLiteral("receipts")).toInt(), 3);
  ASSERT_EQ(d.call("OpenSession"), 0);
  ASSERT_EQ(d.call("PrintReportWithoutCleaning"), 0);
  EXPECT_EQ(lastReport(d).value(QStringLiteral("receipts")).toInt(), 0);
  EXPECT_DOUBLE_EQ(lastReport(d).value(QStringLiteral("sales")).toDouble(), 0);
  EXPECT_DOUBLE_EQ(lastReport(d).value(QStringLiteral("drawer")).toDouble(), 600);  // the drawer stays
}

TEST_F(RegisterDay, TheRegisterRemembersItsShiftAndSumsAcrossPortsBesideItsJournal) {
  int number = 0;
  {
    ShtrihEmulator d(emu);
    ASSERT_EQ(d.call("OpenSession"), 0);
    ASSERT_EQ(receipt(d, 0, {{300, 1}}, 500, 0), 0);
    number = d.core().documentNumber();
  }
  ShtrihEmulator again(emu);  // the register window opened again, or the next run
  EXPECT_EQ(again.core().shift(), ShiftState::Open);
  EXPECT_EQ(again.core().documentNumber(), number);
  EXPECT_NE(again.call("OpenSession"), 0);  // already open
  ASSERT_EQ(again.call("PrintReportWithoutCleaning"), 0);
  EXPECT_DOUBLE_EQ(lastReport(again).value(QStringLiteral("sales")).toDouble(), 300);
  EXPECT_EQ(lastReport(again).value(QStringLiteral("receipts")).toInt(), 1);
  // The journal file holds both ports' lines: the receipt and the report.
  const QStringList tape = JournalTape(ReadJournalFile(emu.journalFile));
  ASSERT_GE(tape.size(), 4);
  // A new register's first receipt is receipt 1, the shift's opening
  // being its first fiscal document.
  EXPECT_TRUE(tape[0].startsWith(QStringLiteral("Чек № 1 (смена 1, ФД № 2): "))) << tape.join('\n').toStdString();
  EXPECT_EQ(tape[1], QStringLiteral("  Товар  1 x 300.00 = 300.00"));
  EXPECT_EQ(tape[2], QStringLiteral("  Итог 300.00, наличными 500.00, безналичными 0.00, сдача 200.00"));
  EXPECT_TRUE(tape[3].startsWith(QStringLiteral("Отчет без закрытия смены"))) << tape.join('\n').toStdString();
  // Without a journal file every port is a register of its own, as before.
  ShtrihEmulator fresh(DeviceOptions{true, QString()});
  EXPECT_EQ(fresh.core().shift(), ShiftState::Closed);
}

}  // namespace
