// The register drivers' ports: no driver without a backend or the explicit
// emulator, and the emulators' shift and receipt state machines, faults and
// journal.
#include <gtest/gtest.h>

#include <QFile>
#include <QJsonDocument>
#include <QTemporaryDir>

#include "platform/devices/Atol8Emulator.h"
#include "platform/devices/ShtrihEmulator.h"
#include "platform/sys/Clock.h"

using namespace lmw;
using namespace lmw::kkm;

namespace {

// Holds the emulator option shared by the tests. A test writes its script (faults, answers, a
// prepare step) into emulatorSetup() before it constructs the emulator, because that setup lives
// outside any one emulator.
class Devices : public ::testing::Test {
 protected:
  void SetUp() override {
    emulatorSetup(EmulatedDriver::Shtrih).clear();
    emulatorSetup(EmulatedDriver::Atol8).clear();
  }
  // The setups outlast a test, so they are cleared on the way out too: a leftover notInstalled or
  // fault would change the next test that makes a driver.
  void TearDown() override { SetUp(); }
  DeviceOptions emu{true, QString()};
};

TEST_F(Devices, NoDriverIsMadeWithoutABackendOrTheEmulatorSetting) {
  EXPECT_THROW(CreateShtrihPort(DeviceOptions{}), DriverNotInstalled);
  EXPECT_THROW(CreateAtol8Port(DeviceOptions{}), DriverNotInstalled);
  auto p = CreateShtrihPort(emu);
  EXPECT_TRUE(p->emulated());
  EXPECT_TRUE(CreateAtol8Port(emu)->emulated());
  // This flag outranks the emulator option: the same emu that made a port above now throws.
  emulatorSetup(EmulatedDriver::Shtrih).notInstalled = true;
  try {
    CreateShtrihPort(emu);
    FAIL();
  } catch (const DriverNotInstalled& e) {
    EXPECT_EQ(e.text(), ShtrihNotInstalledText());
  }
}

TEST_F(Devices, ShtrihShiftAndReceiptStates) {
  // Installed before the emulator, so the shift opens on manual time and the 24 hour jump below
  // counts from it.
  sys::ScopedManualTime time;
  ShtrihEmulator d(emu);
  EXPECT_EQ(d.get("ECRMode").toInt(), 4);
  d.set("CheckType", 0);
  EXPECT_NE(d.call("OpenCheck"), 0);  // closed shift
  EXPECT_NE(d.call("FNOperation"), 0);  // outside a receipt
  EXPECT_EQ(d.call("OpenSession"), 0);
  EXPECT_EQ(d.get("ECRMode").toInt(), 2);
  EXPECT_EQ(d.call("OpenCheck"), 0);
  EXPECT_EQ(d.get("ECRMode").toInt(), 8);
  d.set("Price", 70.0);
  d.set("Quantity", 2.0);
  d.set("Tax1", 1);
  d.set("StringForPrinting", "Товар");
  EXPECT_EQ(d.call("FNOperation"), 0);
  d.set("Summ1", 100.0);
  d.set("Summ2", 30.0);
  // The refused close leaves the receipt open with its item. Raising Summ2 to 50 makes 150 against
  // 2 * 70 = 140, and the second close passes with 10 of change.
  EXPECT_NE(d.call("FNCloseCheckEx"), 0);  // 130 against 140
  EXPECT_EQ(d.get("ResultCodeDescription").toString(), RegisterErrorText(RegPaymentShort));
  d.set("Summ2", 50.0);
  EXPECT_EQ(d.call("FNCloseCheckEx"), 0);
  EXPECT_DOUBLE_EQ(d.get("Change").toDouble(), 10);
  EXPECT_DOUBLE_EQ(d.core().cash(), 90);  // 100 in, 10 change out
  ASSERT_EQ(d.journal().documents().size(), 1);
  const QJsonObject doc = d.journal().documents()[0];
  EXPECT_EQ(doc["items"].toArray()[0].toObject()["sum"].toDouble(), 140);
  // Summ2 is filed under key "1"; its 50 is not part of the cash counted above.
  EXPECT_EQ(doc["payments"].toObject()["1"].toDouble(), 50);

  EXPECT_EQ(d.call("OpenCheck"), 0);
  EXPECT_EQ(d.call("SysAdminCancelCheck"), 0);  // drops the open receipt
  EXPECT_EQ(d.get("ECRMode").toInt(), 2);
  // Time alone turns mode 2 into 3, with no register call between. Receipts are then refused until
  // the report with cleaning closes the shift.
  time.clock.advanceMs(24LL * 3600 * 1000);
  EXPECT_EQ(d.get("ECRMode").toInt(), 3);
  EXPECT_NE(d.call("OpenCheck"), 0);
  EXPECT_EQ(d.call("PrintReportWithCleaning"), 0);
  EXPECT_EQ(d.get("ECRMode").toInt(), 4);
}

TEST_F(Devices, ShtrihMarkCheckAnswersFromTheScriptAndStlvTags) {
  MarkCheckAnswer a;
  a.CheckItemLocalResult = 2;
  a.KMServerCheckingStatus = 3;
  emulatorSetup(EmulatedDriver::Shtrih).markAnswers["010460"] = a;
  // Gives the emulator an open shift, so OpenCheck needs no OpenSession first.
  emulatorSetup(EmulatedDriver::Shtrih).prepare = [](RegisterCore& c) { c.openShift(); };
  ShtrihEmulator d(emu);
  d.set("BarCode", "010460");
  EXPECT_EQ(d.call("FNCheckItemBarcode"), 0);
  EXPECT_EQ(d.get("CheckItemLocalResult").toInt(), 2);
  EXPECT_EQ(d.get("KMServerCheckingStatus").toInt(), 3);
  d.set("CheckType", 0);
  d.call("OpenCheck");
  // TagNumber is used twice, so the order matters: FNBeginSTLVTag takes 1256 as the container,
  // then FNAddTag takes 1228 as the tag inside it. The journal nests them the same way.
  d.set("TagNumber", 1256);
  d.call("FNBeginSTLVTag");
  d.set("TagNumber", 1228);
  d.set("TagValueStr", "7701234567");
  d.call("FNAddTag");
  EXPECT_EQ(d.call("FNSendSTLVTag"), 0);
  d.set("Price", 1.0);
  d.set("Quantity", 1.0);
  d.call("FNOperation");
  // Sent after FNOperation, the code lands on the item just added, as its "mark".
  d.set("BarCode", "X");
  d.call("FNSendItemBarcode");
  d.set("Summ1", 1.0);
  ASSERT_EQ(d.call("FNCloseCheckEx"), 0);
  const QJsonObject doc = d.journal().documents()[0];
  EXPECT_EQ(doc["tags"].toObject()["1256"].toObject()["1228"].toString(), "7701234567");
  EXPECT_EQ(doc["items"].toArray()[0].toObject()["mark"].toString(), "X");
}

TEST_F(Devices, Atol8ModesPaymentsAndReports) {
  sys::ScopedManualTime time;
  Atol8Emulator d(emu);
  EXPECT_NE(d.call("SetMode"), 0);  // the device is off
  d.set("DeviceEnabled", true);
  d.set("Mode", 2);
  d.set("Password", "11");
  EXPECT_NE(d.call("SetMode"), 0);
  d.set("Password", "29");
  EXPECT_EQ(d.call("SetMode"), 0);
  d.set("Mode", 3);
  EXPECT_NE(d.call("SetMode"), 0);  // the administrator's code is not the system administrator's
  // The code just refused for mode 3 is still set, and mode 1 accepts it.
  d.set("Mode", 1);
  EXPECT_EQ(d.call("SetMode"), 0);
  d.set("CheckType", 1);
  EXPECT_EQ(d.call("OpenCheck"), 0);  // the closed shift is opened by the register
  EXPECT_EQ(d.core().shift(), ShiftState::Open);
  d.call("BeginItem");
  d.set("Price", 140.0);
  d.set("Quantity", 1.0);
  d.set("Summ", 140.0);
  d.call("EndItem");
  d.set("TypeClose", 0);
  // Summ held the item's total until now and is reused for the payment. Payments add up call by
  // call: 140 - 100 leaves 40, then 50 more covers it and gives 10 back.
  d.set("Summ", 100.0);
  d.call("Payment");
  EXPECT_DOUBLE_EQ(d.get("Remainder").toDouble(), 40);
  EXPECT_NE(d.call("CloseCheck"), 0);
  d.set("TypeClose", 1);
  d.set("Summ", 50.0);
  d.call("Payment");
  EXPECT_DOUBLE_EQ(d.get("Remainder").toDouble(), 0);
  EXPECT_DOUBLE_EQ(d.get("Change").toDouble(), 10);
  EXPECT_EQ(d.call("CloseCheck"), 0);
  // The access codes never reach the journal.
  for (const QVariant& v : d.journal().allSet("Password")) EXPECT_EQ(v.toString(), "**");

  d.set("ReportType", 1);
  EXPECT_NE(d.call("Report"), 0);  // mode 1
  // ReportType stays set from the refused try, so only the mode and its code change before the
  // report passes.
  d.set("Mode", 3);
  d.set("Password", "30");
  ASSERT_EQ(d.call("SetMode"), 0);
  EXPECT_EQ(d.call("Report"), 0);
  EXPECT_EQ(d.core().shift(), ShiftState::Closed);

  d.core().openShift();
  time.clock.advanceMs(25LL * 3600 * 1000);
  // The report left the register in mode 3, so the mode in which OpenCheck worked earlier is
  // chosen again before the expired shift is tried.
  d.set("Mode", 1);
  d.call("SetMode");
  EXPECT_NE(d.call("OpenCheck"), 0);  // expired
}

TEST_F(Devices, FaultsAndTheJournalFile) {
  QTemporaryDir dir;
  const QString file = dir.filePath("kkm.jsonl");
  EmulatorSetup& s = emulatorSetup(EmulatedDriver::Shtrih);
  // Fails the second Connect with code 77; the first and third pass.
  s.faults.push_back({"Connect", 2, 77, "Told to fail"});
  s.prepare = [](RegisterCore& c) { c.openShift(); };
  {
    ShtrihEmulator d(DeviceOptions{true, file});
    EXPECT_EQ(d.call("Connect"), 0);
    EXPECT_EQ(d.call("Connect"), 77);
    EXPECT_EQ(d.get("ResultCodeDescription").toString(), "Told to fail");
    EXPECT_EQ(d.call("Connect"), 0);
  }
  // Set before the next emulator is made; every call tried on it then returns the same code.
  s.noConnection = true;
  ShtrihEmulator d(DeviceOptions{true, file});
  EXPECT_EQ(d.call("Connect"), RegNoConnection);
  EXPECT_EQ(d.call("GetECRStatus"), RegNoConnection);

  QFile f(file);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QList<QByteArray> lines = f.readAll().split('\n');
  ASSERT_GE(lines.size(), 6);
  const QJsonObject second = QJsonDocument::fromJson(lines[1]).object();
  EXPECT_EQ(second["op"].toString(), "call");
  EXPECT_EQ(second["name"].toString(), "Connect");
  // A call that fails by script is journalled too, with its code. Entries are numbered from one,
  // so index 1 has seq 2.
  EXPECT_EQ(second["result"].toInt(), 77);
  EXPECT_EQ(second["seq"].toInt(), 2);
}

}  // namespace
