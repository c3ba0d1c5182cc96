// The prepayment receipt of a money operation on the ATOL version-10
// registers: the web-server window against the emulated web server on a
// loopback port (model 3) and the driver 10 window on its emulator (model 4).
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include "MoneyFixture.h"
#include "docs/money/ui/MoneyExtWindows.h"
#include "docs/money/ui/MoneyWindows.h"
#include "kkm/Driver.h"
#include "kkm/Kkm2019AtolWeb.h"
#include "kkm/KkmFamily.h"
#include "kkm/ui/FormKkmAtol10.h"
#include "kkm/ui/KkmWindows.h"
#include "platform/devices/AtolWebServer.h"
#include "platform/devices/DeviceJournal.h"
#include "platform/devices/Emulator.h"
#include "platform/ini/IniFile.h"
#include "shell/WindowRegistry.h"

namespace lmw::test {
namespace {

using namespace lmw::money;

// Sets up both register models on emulators and answers their modal windows from a timer, since
// the calls under test don't return until the window closes.
class MoneyReceiptModels : public MoneyFile {
 protected:
  QTemporaryDir kdir;
  std::unique_ptr<ini::IniFile> ws, gl;

  void SetUp() override {
    MoneyFile::SetUp();
    ws = std::make_unique<ini::IniFile>(kdir.filePath(QStringLiteral("lmw.ini")));
    gl = std::make_unique<ini::IniFile>(kdir.filePath(QStringLiteral("Global.ini")));
    // The emulator is chosen in the ini file before ResetDriver, so a driver made afterwards finds
    // the setting.
    ws->writeString(QStringLiteral("KKM"), QStringLiteral("Emulator"), QStringLiteral("1"));
    kkm::setKkmIniFiles(ws.get(), gl.get());
    kkm::emulatorSetup(kkm::EmulatedDriver::Atol10).clear();
    // The emulated register starts with an open shift, ready for a sale.
    kkm::emulatorSetup(kkm::EmulatedDriver::Atol10).prepare = [](kkm::RegisterCore& c) { c.openShift(); };
    kkm::ResetDriver();
    kkm::registerKkmWindows(shell::windowRegistry());
    registerMoneyWindows(shell::windowRegistry());
  }
  void TearDown() override {
    // The register windows are deleted while the ini files and the driver are still there. The
    // class that a test didn't use gives a null pointer, which delete accepts.
    for (const char* c : {"TFormKKM2019AtolWeb", "TFormKKM2023Atol"}) delete shell::windowRegistry().current(c);
    kkm::ResetDriver();
    kkm::emulatorSetup(kkm::EmulatedDriver::Atol10).clear();
    // The global pointers are cleared here because the ini files themselves go away with the
    // fixture object.
    kkm::setKkmIniFiles(nullptr, nullptr);
    kkm::setAtolWebPort(0);
    MoneyFile::TearDown();
  }
  // Answers the register window once it runs modally: keeps the cash field
  // as the caller filled it, pays `pay` when given, prints the receipt.
  void answerReceipt(QTimer& answer, QString& cash, const QString& pay = QString()) {
    answer.setInterval(0);
    // The timer and cash are captured by reference, so they have to outlive the window; pay is
    // copied. With an interval of 0 the timer fires in the modal window's own event loop and keeps
    // polling until that window is visible.
    QObject::connect(&answer, &QTimer::timeout, [&answer, &cash, pay] {
      const char* cls = globals().ModelFR == 3 ? "TFormKKM2019AtolWeb" : "TFormKKM2023Atol";
      auto* f = qobject_cast<kkm::FormKkmAtol10*>(shell::windowRegistry().current(QLatin1String(cls)));
      if (!f || !f->isVisible()) return;
      // Stopped before the click, so that events handled while the receipt prints can't answer a
      // second time.
      answer.stop();
      EXPECT_EQ(QApplication::activeModalWidget(), f);  // the caller waits behind it
      cash = f->EdNal->text();
      if (!pay.isEmpty()) f->EdNal->setText(pay);
      f->ButCloseCheckSale->click();
      // A window that stays open after a failed receipt is dismissed, so the test fails on its
      // checks instead of hanging.
      if (f->isVisible()) f->reject();
    });
    answer.start();
  }
  // The journal on an operation of 250 with cash order 12, paid by 1001.
  void printAvans(QString& cash) {
    storeAdvance();
    TFormAccount w;
    // The window lives on the stack, so closing it must not delete it.
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    w.SetCurrent(0);
    QTimer answer;
    answerReceipt(answer, cash);
    PrintAvans(w);
  }
  // The type-"sell" tasks the driver 10 register ran.
  static QStringList sells() {
    QStringList out;
    kkm::EmulatedPort* reg = kkm::lastEmulator(kkm::EmulatedDriver::Atol10);
    // No emulator means that no register was used, which counts as no sales.
    if (!reg) return out;
    for (const QJsonObject& l : reg->journal().lines())
      if (l[QStringLiteral("name")].toString() == QStringLiteral("processJson") &&
          QJsonDocument::fromJson(l[QStringLiteral("value")].toString().toUtf8())[QStringLiteral("type")].toString() ==
              QStringLiteral("sell"))
        out << l[QStringLiteral("value")].toString();
    return out;
  }
};

TEST_F(MoneyReceiptModels, Model3SendsThePrepaymentToTheWebServer) {
  kkm::AtolWebServer srv;
  const int port = srv.start();
  ASSERT_GT(port, 0);
  // The port is picked by the server when it starts, so it can be passed on only now.
  kkm::setAtolWebPort(port);
  globals().HostFR = QStringLiteral("127.0.0.1");
  globals().ModelFR = 3;
  // The server has a register core of its own, and the shift opened in SetUp belongs to the driver
  // 10 emulator.
  srv.core().openShift();
  QString cash;
  printAvans(cash);
  EXPECT_EQ(cash, QStringLiteral("250"));
  QByteArray sell;
  // The web server sees other requests as well, so the sale is picked out by its method and body;
  // if there were several, the last would be kept.
  for (const kkm::AtolWebSeen& s : srv.seen())
    if (s.method == "POST" && s.body.contains("\"type\": \"sell\"")) sell = s.body;
  ASSERT_FALSE(sell.isEmpty());
  EXPECT_TRUE(QString::fromUtf8(sell).contains(QStringLiteral("Аванс(предоплата) за товар")));
  EXPECT_TRUE(sell.contains("\"paymentMethod\": \"prepayment\"")) << sell.toStdString();
  // The request shows what was sent, the register's journal what was carried out: one document for
  // 250.
  const QList<QJsonObject> docs = srv.journal().documents();
  ASSERT_EQ(docs.size(), 1);
  EXPECT_EQ(docs[0][QStringLiteral("sum")].toDouble(), 250);
  srv.stop();
}

TEST_F(MoneyReceiptModels, Model4PrintsThePrepaymentOnTheDriver10Register) {
  globals().ModelFR = 4;
  QString cash;
  printAvans(cash);
  // The window opens with the operation's sum already in the cash field.
  EXPECT_EQ(cash, QStringLiteral("250"));
  const QStringList all = sells();
  ASSERT_EQ(all.size(), 1);
  const QString sell = all[0];
  ASSERT_FALSE(sell.isEmpty());
  EXPECT_TRUE(sell.contains(QStringLiteral("Аванс(предоплата) за товар")));
  EXPECT_TRUE(sell.contains(QStringLiteral("\"paymentMethod\": \"prepayment\""))) << sell.toStdString();
}

TEST_F(MoneyReceiptModels, Model4PrintsTheSettlementsInvoiceReceiptFromTheStoresLines) {
  globals().ModelFR = 4;
  // Two lines of 50 and 25 make the 75 paid below, and they must come out as two items rather than
  // one total.
  writeInvoices({{8, 12, 1002, {50, 25}}});
  QString cash;
  QTimer answer;
  answerReceipt(answer, cash, QStringLiteral("75"));
  PrintInvoiceReceipt(8);
  const QStringList all = sells();
  ASSERT_EQ(all.size(), 1);
  const QJsonObject task = QJsonDocument::fromJson(all[0].toUtf8()).object();
  EXPECT_EQ(task[QStringLiteral("items")].toArray().size(), 2) << all[0].toStdString();
  EXPECT_FALSE(all[0].contains(QStringLiteral("\"paymentMethod\": \"prepayment\"")));
  // An invoice without lines opens no register window.
  answer.stop();
  // No timer is running now, so a window opened here would stay unanswered; the number of sales
  // must still be 1.
  PrintInvoiceReceipt(99);
  EXPECT_EQ(sells().size(), 1);
}

}  // namespace
}  // namespace lmw::test
