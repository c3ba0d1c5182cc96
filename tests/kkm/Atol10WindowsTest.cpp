// The ATOL version-10 register windows offscreen: the web-server window
// against the emulated web server on a loopback port, the driver 10 window
// on its emulator; each loaded as the cash-sale invoice loads it.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>

#include "KkmFixture.h"
#include "base/Dates.h"
#include "base/text/CodePage.h"
#include "db/DataMod.h"
#include "kkm/ui/FormKKM2019AtolWeb.h"
#include "kkm/ui/FormKKM2023Atol.h"
#include "kkm/ui/KkmCallers.h"
#include "kkm/ui/KkmWindows.h"
#include "platform/devices/AtolWebServer.h"
#include "platform/devices/Atol10Emulator.h"
#include "platform/fb/Query.h"
#include "platform/sys/Clock.h"
#include "shell/WindowRegistry.h"
#include "support/FbTempDb.h"
#include "support/SchemaTemplate.h"

namespace lmw::kkm::test {
namespace {

// Keeps every wait it is asked for.
class RecordingSleeper : public sys::Sleeper {
 public:
  // The sleeper moves the manual clock instead of blocking, so a test with 40 seconds of waits
  // ends at once.
  explicit RecordingSleeper(sys::ManualClock* c) : clock_(c) {}
  void sleepMs(int ms) override {
    waits.push_back(ms);
    // Time has to move with the wait, otherwise code that reads the clock after a sleep would see
    // the moment before it.
    clock_->advanceMs(ms);
  }
  // Kept in call order, so a test can compare the whole sequence and catch a missing, extra or
  // swapped wait.
  std::vector<int> waits;

 private:
  // Not owned. The fixture declares its clock before the sleeper, so the clock is destroyed after
  // it.
  sys::ManualClock* clock_;
};

// Common ground for both windows: a frozen clock, a sleeper that records, temporary folders and
// one invoice of 110. The derived fixtures choose the window through globals().ModelFR, 3 for the
// web server and 4 for driver 10, and must do so before they load the invoice.
class Atol10 : public KkmFixture {
 protected:
  // File names and log stamps are derived from this moment, so the tests can spell them out: 10:00
  // on 10 March 2026 gives the stamp 20260310-100000000.
  sys::ManualClock clock{QDateTime(QDate(2026, 3, 10), QTime(10, 0))};
  RecordingSleeper sleeper{&clock};
  // Three lines are put in and two reach the receipt: 2 * 30 + 1 * 50 = 110, the sum the tests
  // pay.
  TStGCollect invoice;
  Naklad_1 zn;

  void SetUp() override {
    KkmFixture::SetUp();
    // The clock and the sleeper are installed program-wide by address, so TearDown has to take
    // them out again before these members are destroyed.
    sys::setClock(&clock);
    sys::setSleeper(&sleeper);
    // The emulator's setup is shared by the whole program. Clearing it here and in TearDown keeps
    // one test's prepared answers out of the next.
    emulatorSetup(EmulatedDriver::Atol10).clear();
    registerKkmWindows(shell::windowRegistry());
    QDir(dir.path()).mkpath("base");
    QDir(dir.path()).mkpath("tmp");
    // The windows write their logs, register settings and task files under these two folders,
    // which lie inside the test's own temporary directory.
    globals().DirBase = dir.filePath("base");
    globals().DirTemp = dir.filePath("tmp");
    add(line("Хлеб", 2, 30, 10, "04600000000011", 1));
    add(line("Молоко", 1, 50, 20, "04600000000028", 2));
    add(line("Ничего", 0, 99, 20, {}, 3));  // a zero line stays off the receipt
    // Number 7 and the date 10.03.24 make up the key "7|2024-03-10" under which a confirmed sale
    // is looked up in checkLog.
    zn.setN(7);
    zn.setD(10);
    zn.setM(3);
    zn.setG(24);
    zn.setKod(0);
  }
  void TearDown() override {
    // The registry keeps a window after it is closed, so it is deleted here. This comes first,
    // while the clock, the sleeper and the base fixture that the window may still use are in
    // place. Deleting a null pointer does nothing, so a test may open just one of the two.
    for (const char* c : {"TFormKKM2019AtolWeb", "TFormKKM2023Atol"}) delete shell::windowRegistry().current(c);
    emulatorSetup(EmulatedDriver::Atol10).clear();
    sys::setSleeper(nullptr);
    sys::setClock(nullptr);
    setAtolWebPort(0);
    KkmFixture::TearDown();
  }
  // Inserting at Count() appends, so the lines keep the order of the calls. The invoice gets its
  // own heap copy of the element.
  void add(const TNkElem& e) { invoice.AtInsert(invoice.Count(), std::make_unique<TNkElem>(e)); }
  QString memo(QPlainTextEdit* m) const { return m->toPlainText(); }
  // Two marking codes of the first line and one of the second.
  void markCodes() {
    // Call this before open(): the lines are split by their codes while the invoice is loaded.
    // Here the two codes of goods 101 and the single code of goods 102 turn two lines into three.
    globals().UseMarkNal = true;
    auto row = [](const QString& gtin, int nn, const QString& code) {
      MarkRow r;
      r.GTIN = gtin;
      r.MarkCode = code;
      r.attrs.setNn(nn);
      r.MarkType = 1;
      return r;
    };
    data.rows = {row("04600000000011", 101, "CODE-B-0000000000001"), row("04600000000011", 101, "CODE-A-0000000000002"),
                 row("04600000000028", 102, "CODE-C-0000000000003")};
  }
};

// Asking the registry twice for the same class must give the same object. Other tests lean on this
// when they load an invoice again and go on using the old window pointer.
TEST_F(Atol10, TheMenuItemsOpenTheRealWindowsOncePerProgram) {
  for (const char* cls : {"TFormKKM2019AtolWeb", "TFormKKM2023Atol"}) {
    shell::WindowRequest r;
    r.className = cls;
    QObject* a = shell::windowRegistry().create(r);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(shell::pendingPresets(a), nullptr) << cls;
    EXPECT_TRUE(qobject_cast<FormKkmAtol10*>(a)) << cls;
    EXPECT_EQ(shell::windowRegistry().create(r), a);
  }
  // With no "Emulator" setting written, the driver window works on the emulator and says so in its
  // title; writing "0" there removes the suffix.
  EXPECT_EQ(FormKKM2023Atol()->windowTitle(), "Работа с фискальным регистратором \"Атол\" вер.10 (эмулятор)");
}

// ---- The web-server window ----

class Web : public Atol10 {
 protected:
  // The server runs inside the test, so a test can look at the requests it saw, prepare its
  // answers and drive its register core directly.
  AtolWebServer srv;
  void SetUp() override {
    Atol10::SetUp();
    // The base SetUp has already installed the manual clock, so the shift opened below starts at
    // 10:00 of the test's day. The port is known only after start(), which is why it is handed to
    // the window code afterwards.
    const int port = srv.start();
    ASSERT_GT(port, 0);
    setAtolWebPort(port);
    globals().HostFR = "127.0.0.1";
    globals().ModelFR = 3;
    srv.core().openShift();
  }
  void TearDown() override {
    // The server stops before the base fixture removes the clock. One test has already stopped it
    // by then, so stop() has to bear a second call.
    srv.stop();
    Atol10::TearDown();
  }
  TFormKKM2019AtolWeb* open(bool automatic = false) {
    // The cast gives null when another window or none was loaded, so callers assert the result
    // before using it.
    auto* w = qobject_cast<TFormKKM2019AtolWeb*>(LoadInvoiceReceipt(zn, &invoice, automatic));
    if (w) w->show();
    return w;
  }
  // Returns the requests of one method in order of arrival, without the device list query the
  // window makes on opening. The counts in the tests therefore cover just the tasks and the
  // reading of their results.
  std::vector<AtolWebSeen> of(const QByteArray& method) {
    std::vector<AtolWebSeen> out;
    for (const AtolWebSeen& s : srv.seen())
      if (s.method == method && !s.target.endsWith("/devices")) out.push_back(s);
    return out;
  }
};

TEST_F(Web, SalePostsTheWrappedTaskWritesItsFilesWaitsAndReadsTheStateOnce) {
  // Set in each test that looks at checkLog, so that an empty log there speaks of the receipt and
  // not of recording being off.
  globals().DiscountServer = "disc";
  auto* w = open();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->windowTitle(), "Работа с фискальным регистратором \"Атол\" вер.10 (Web)");
  EXPECT_EQ(w->work().StGDocLocal.Count(), 2);
  EXPECT_EQ(w->ComBoxID->count(), 1);  // the device list on show
  EXPECT_EQ(w->ComBoxID->itemText(0), "KKT-1");
  w->EdNal->setText("110");
  // The click returns only when the post, the wait and the reading of the result are over, so the
  // checks below need no event loop.
  w->ButCloseCheckSale->click();

  const auto posts = of("POST");
  ASSERT_EQ(posts.size(), 1u);
  const QString guid = w->work().SelGUID;
  // 32 hexadecimal digits and four hyphens, without braces. The same identifier goes into the body
  // and later into the address of the result.
  EXPECT_EQ(guid.size(), 36);
  EXPECT_EQ(posts[0].accept, "*/*");
  EXPECT_EQ(posts[0].contentType, "application/json");
  EXPECT_EQ(posts[0].target, "/requests");
  const QString body = QString::fromUtf8(posts[0].body);
  EXPECT_TRUE(body.startsWith("{\r\n\"uuid\": \"" + guid + "\",\r\n\"request\": [\r\n{\r\n  \"type\": \"sell\",\r\n"));
  EXPECT_TRUE(body.endsWith("  \"validateMarkingCodes\": false\r\n}\r\n]\r\n}\r\n"));
  // A single wait between the post and the single read of the state.
  EXPECT_EQ(sleeper.waits, std::vector<int>{5000});
  const auto gets = of("GET");
  ASSERT_EQ(gets.size(), 1u);
  EXPECT_EQ(gets[0].target, "/requests/" + guid.toLatin1());

  // The stamp is taken before the wait: the clock stands at 10:00:05 once the answer is read, yet
  // the request and the response files share the name of 10:00:00.000.
  const QString stamp = "20260310-100000000-sell";
  const QString logDir = dir.filePath("base/LogKKM");
  QFile req(logDir + "/" + stamp + "-req.json");
  ASSERT_TRUE(req.open(QIODevice::ReadOnly));
  // The file holds the posted bytes themselves, wrapper included, so the log shows exactly what
  // the server received.
  EXPECT_EQ(req.readAll(), posts[0].body);
  EXPECT_TRUE(QFile::exists(logDir + "/" + stamp + "-resp.json"));
  for (const char* f : {"ReqFN-sell.json", "ReqStream-sell.json", "RespFN.txt"})
    EXPECT_TRUE(QFile::exists(dir.filePath(QString("tmp/") + f))) << f;

  EXPECT_TRUE(memo(w->MemoInfo).contains("Запрос отправлен\nОтвет 201 Created\nподзадание выполнено [ready]")) << memo(w->MemoInfo).toStdString();
  // The register's own record of the receipt.
  const QList<QJsonObject> docs = srv.journal().documents();
  ASSERT_EQ(docs.size(), 1);
  // 2 * 30 + 50; the zero line added nothing.
  EXPECT_EQ(docs[0]["sum"].toDouble(), 110);
  // Confirmed: recorded and closed.
  EXPECT_TRUE(data.checkLog.count("7|2024-03-10"));
  EXPECT_FALSE(w->isVisible());
  EXPECT_TRUE(w->work().FlagResultPS2);
}

TEST_F(Web, SeparateMarkingCheckWaitsThirtyThenFiveAndFive) {
  markCodes();
  auto* w = open();
  ASSERT_NE(w, nullptr);
  // Two pieces with a code each become two lines of one piece, and the milk makes the third.
  EXPECT_EQ(w->work().StGDocLocal.Count(), 3);  // the first line split by its two codes
  w->CBoxNotAutoTestKM->setChecked(true);
  w->EdNal->setText("110");
  w->ButCloseCheckSale->click();
  // One wait per task: the marking check gets 30 seconds, the same as the timeout written in its
  // body, then five each for filling the buffer and for the sale.
  EXPECT_EQ(sleeper.waits, (std::vector<int>{30000, 5000, 5000}));
  const auto posts = of("POST");
  ASSERT_EQ(posts.size(), 3u);
  EXPECT_TRUE(posts[0].body.contains("\"type\": \"validateMarks\""));
  EXPECT_TRUE(posts[0].body.contains("\"timeout\": 30000"));
  EXPECT_TRUE(posts[1].body.contains("\"type\": \"addMarksToBuffer\""));
  // On this path the three codes go to the buffer together, and the sale below names the same
  // three again in its imcParams.
  EXPECT_EQ(posts[1].body.count("\"imc\""), 3);
  EXPECT_TRUE(posts[2].body.contains("\"validateMarkingCodes\": false"));
  EXPECT_EQ(posts[2].body.count("\"imcParams\""), 3);
}

TEST_F(Web, TheRegisterIdentifierGoesOnlyToTheNewPaths) {
  // Written before open(). The outer blanks are cut and the inner one stays, so the addresses end
  // in "KKT 1".
  ws->writeString("KKM", "DeviceID", " KKT 1 ");
  auto* w = open();
  ASSERT_NE(w, nullptr);
  w->PControl->setCurrentIndex(1);
  w->ButRepX->click();
  // The switch is changed with the window open, and the next report already takes the new path:
  // the choice is made per request, not when the window is loaded.
  globals().UseAtol_web_2 = true;
  w->ButRepX->click();
  const auto posts = of("POST");
  const auto gets = of("GET");
  ASSERT_EQ(posts.size(), 2u);
  ASSERT_EQ(gets.size(), 2u);
  EXPECT_EQ(posts[0].target, "/requests");
  EXPECT_FALSE(gets[0].target.contains("deviceID"));
  EXPECT_EQ(posts[1].target, "/api/v2/requests?deviceID=KKT 1");
  EXPECT_TRUE(gets[1].target.startsWith("/api/v2/requests/"));
  EXPECT_TRUE(gets[1].target.endsWith("?deviceID=KKT 1"));
  // This looks at seen() directly because of() drops the device list query. It was the very first
  // request, made while the switch was still off.
  EXPECT_TRUE(srv.seen()[0].target == "/api/v2/devices");  // the list is asked on the new path always
}

TEST_F(Web, AStoppedServerGivesTwoErrorsAndStillTheWait) {
  auto* w = open();
  ASSERT_NE(w, nullptr);
  // Stopped after open(), so the device list has been read and only the report meets the dead
  // server.
  srv.stop();
  w->ButRepX->click();
  QStringList lines = memo(w->MemoInfo).split('\n');
  // Cuts off what opening the window wrote to the memo. What remains is the notice of sending, the
  // error of the POST and the error of the GET.
  lines = lines.mid(lines.lastIndexOf("Запрос отправлен"));
  ASSERT_EQ(lines.size(), 3) << memo(w->MemoInfo).toStdString();
  EXPECT_EQ(lines[0], "Запрос отправлен");
  // The error texts come from the network layer and may differ between systems, so only their
  // presence is checked.
  EXPECT_FALSE(lines[1].isEmpty());
  EXPECT_FALSE(lines[2].isEmpty());
  EXPECT_EQ(sleeper.waits, std::vector<int>{5000});
  // The button must come back after a failure, or the cashier could not try again.
  EXPECT_TRUE(w->ButRepX->isEnabled());
}

TEST_F(Web, ResultBeforeAnyPostSaysThereIsNoIdentifier) {
  auto* w = open();
  ASSERT_NE(w, nullptr);
  // No task has been posted, so there is no identifier to ask about: the window explains this in
  // the memo and sends no GET.
  w->ButGetResult->click();
  EXPECT_TRUE(memo(w->MemoInfo).endsWith("Отсутствует ID последней операции."));
  EXPECT_TRUE(of("GET").empty());
}

TEST_F(Web, AnUnconfirmedSaleIsNotRecordedUntilTheResultReadsReady) {
  globals().DiscountServer = "disc";
  // The first read of the state answers "wait" and the second "ready". The sale makes one read
  // itself, so it ends unconfirmed, and the result button makes the next.
  srv.setup().readsBeforeDone = 1;
  auto* w = open(true);
  ASSERT_NE(w, nullptr);
  w->EdNal->setText("110");
  w->ButCloseCheckSale->click();
  EXPECT_TRUE(memo(w->MemoInfo).contains("подзадание ожидает выполнения [wait]"));
  EXPECT_TRUE(memo(w->MemoInfo).contains("Чек не подтвержден регистратором"));
  EXPECT_TRUE(w->isVisible());
  EXPECT_TRUE(data.checkLog.empty());
  // The pair tells an attempted receipt from a confirmed one: the first flag is set once the sale
  // was tried, the second stays false until the register confirms.
  EXPECT_TRUE(w->work().FlagResultPS1);
  EXPECT_FALSE(w->work().FlagResultPS2);
  // The close question of an attempted receipt: answered No, the window stays.
  boxes.rec.queueAnswer(MsgResult::No);
  // The answer has to be queued before this call, because close() asks its question before it
  // returns.
  w->close();
  EXPECT_TRUE(w->isVisible());
  EXPECT_EQ(texts().last(), "Выход без печати чека является нарушением регламента работы. Выйти без печати чека ?");
  // A late "ready" completes the sale just as an immediate one would: it is recorded and the
  // window closes, this time without the question.
  w->ButGetResult->click();
  EXPECT_TRUE(memo(w->MemoInfo).endsWith("подзадание выполнено [ready]"));
  EXPECT_TRUE(data.checkLog.count("7|2024-03-10"));
  EXPECT_FALSE(w->isVisible());
}

TEST_F(Web, AServerErrorOrAFailedTaskRecordsNothing) {
  globals().DiscountServer = "disc";
  // With this set the server refuses the POST itself. The later part of the test covers the other
  // failure, where the task is accepted and the error comes back in its result.
  srv.setup().fail500 = true;
  auto* w = open();
  ASSERT_NE(w, nullptr);
  w->EdNal->setText("110");
  w->ButCloseCheckSale->click();
  EXPECT_TRUE(memo(w->MemoInfo).contains("HTTP/1.1 500"));
  EXPECT_TRUE(data.checkLog.empty());
  EXPECT_TRUE(w->isVisible());
  srv.setup().fail500 = false;
  // The shift is started anew so that its age counts from a known moment; 25 hours then put it
  // past the 24-hour limit of a fiscal shift.
  srv.core().closeShift();
  clock.advanceMs(1000);
  srv.core().openShift();
  clock.advanceMs(25LL * 3600 * 1000);  // the shift has expired: the register refuses the receipt
  // The same window is used again: a failed attempt leaves it open, with the payment still
  // entered.
  w->ButCloseCheckSale->click();
  EXPECT_TRUE(memo(w->MemoInfo).contains("подзадание завершено с ошибкой [error]"));
  EXPECT_TRUE(memo(w->MemoInfo).contains("Ошибка [3] "));
  EXPECT_TRUE(data.checkLog.empty());
  EXPECT_TRUE(w->isVisible());
}

TEST_F(Web, AShortPaymentSendsNothing) {
  auto* w = open();
  ASSERT_NE(w, nullptr);
  // One kopeck short of 110. The sum is checked before anything is sent, so the server sees no
  // task.
  w->EdNal->setText("109.99");
  w->ButCloseCheckSale->click();
  EXPECT_EQ(texts().last(), "Сумма оплаты меньше суммы документа");
  EXPECT_TRUE(of("POST").empty());
}

TEST_F(Web, CurrencyPricesPhoneButtonSettingsAndOldLogs) {
  // A log older than 30 days goes when the window is made.
  QDir(dir.path()).mkpath("base/LogKKM");
  QFile old(dir.filePath("base/LogKKM/old-req.json"));
  ASSERT_TRUE(old.open(QIODevice::WriteOnly));
  // Age is measured from the manual clock, not the system one, so the file times are set from it
  // too: 31 and 29 days lie on either side of the limit. Qt needs the file open to set its time.
  old.setFileTime(clock.now().addDays(-31), QFileDevice::FileModificationTime);
  old.close();
  QFile recent(dir.filePath("base/LogKKM/recent-req.json"));
  ASSERT_TRUE(recent.open(QIODevice::WriteOnly));
  recent.setFileTime(clock.now().addDays(-29), QFileDevice::FileModificationTime);
  recent.close();
  globals().FlagUseVal = true;
  // The rate multiplies the prices when the invoice is loaded: 30 becomes 75 and the total 110
  // becomes 275.
  zn.setKurs(2.5);
  zn.setPrim3("89161234567");
  ws->writeString("KKM", "FlagNot2108", "1");
  ws->writeString("KKM", "FIO", "Сидорова");
  auto* w = open();
  ASSERT_NE(w, nullptr);
  EXPECT_FALSE(QFile::exists(old.fileName()));
  EXPECT_TRUE(QFile::exists(recent.fileName()));
  EXPECT_EQ(w->work().SumItog, 275);  // (2 * 30 + 50) * 2.5
  EXPECT_EQ(w->work().StGDocLocal.As<TNkElem>(0)->tl.czg(), 75);
  EXPECT_EQ(w->EdFIO->text(), "Сидорова");
  EXPECT_TRUE(w->CBoxNot2108->isChecked());
  w->SButTel->click();
  // Stripping everything but digits leaves the input mask out of the comparison. The leading 8 of
  // the number in the invoice is gone.
  EXPECT_EQ(w->EdTelNum->text().remove(QRegularExpression("[^0-9]")), "9161234567");
  // Puts the whole receipt sum into the first payment field, so the sale passes without any cash
  // entered.
  w->SBut1->click();
  EXPECT_EQ(w->EdPayment1->text(), "275");
  w->ButCloseCheckSale->click();
  // The effect of the checked box: the unit of measure is left out of each item.
  EXPECT_FALSE(of("POST")[0].body.contains("measurementUnit"));
  // Written on hiding.
  ASSERT_FALSE(w->isVisible());
  EXPECT_TRUE(ws->readBool("KKM", "FlagNot2108", false));
  EXPECT_EQ(ws->readString("KKM", "FIO", ""), "Сидорова");
}

TEST_F(Web, ExciseGoodsAreMarkedOnlyUnderVarnet) {
  // Goods 102 is the milk. It is listed as excise from the start, so the first sale shows that the
  // list alone changes nothing.
  data.akc = {"102"};
  auto* w = open();
  ASSERT_NE(w, nullptr);
  w->EdNal->setText("110");
  w->ButCloseCheckSale->click();
  EXPECT_FALSE(of("POST").back().body.contains("\"excise\""));
  globals().ConfigCode = "Varnet";
  // The confirmed sale hid the window. Loading the invoice again fills the same object, so w is
  // still valid and only has to be shown.
  LoadInvoiceReceipt(zn, &invoice, false);
  w->show();
  w->EdNal->setText("110");
  w->ButCloseCheckSale->click();
  const QByteArray body = of("POST").back().body;
  EXPECT_EQ(body.count("\"paymentObject\": \"excise\""), 1);  // the milk, goods number 102
  EXPECT_TRUE(body.contains("\"name\": \"Молоко\""));
}

// ---- The driver 10 window ----

class Drv : public Atol10 {
 protected:
  void SetUp() override {
    Atol10::SetUp();
    // Model 4 makes the invoice load the driver window. No shift is opened here, so a sale opens
    // one itself unless a test prepares it.
    globals().ModelFR = 4;
  }
  TFormKKM2023Atol* open() {
    auto* w = qobject_cast<TFormKKM2023Atol*>(LoadInvoiceReceipt(zn, &invoice, false));
    if (w) w->show();
    return w;
  }
  // Fetched anew on each call because reconnecting creates another driver object with its own
  // journal; a kept reference would go stale. Needs an open window working on the emulator.
  DeviceJournal& journal() { return lastEmulator(EmulatedDriver::Atol10)->journal(); }
  // The types of the tasks the driver ran, in order.
  QStringList tasks() {
    QStringList t;
    for (const QJsonObject& l : journal().lines())
      if (l["name"].toString() == "processJson")
        t << QJsonDocument::fromJson(l["value"].toString().toUtf8())["type"].toString();
    return t;
  }
  // Returns the text of the first task of that type as the driver received it, or an empty string
  // when none was run.
  QString taskOf(const QString& type) {
    for (const QJsonObject& l : journal().lines())
      if (l["name"].toString() == "processJson" &&
          QJsonDocument::fromJson(l["value"].toString().toUtf8())["type"].toString() == type)
        return l["value"].toString();
    return {};
  }
  QString dayLog() {
    // The name carries the day on which the window was opened. A test that moves the clock past
    // midnight still finds its lines here.
    QFile f(dir.filePath("base/LogKKM/2026-03-10.txt"));
    if (!f.open(QIODevice::ReadOnly)) return {};
    // The log is written in Windows-1251, so it must be converted before Russian text can be
    // searched for.
    return cp::fromCp1251(f.readAll());
  }
};

TEST_F(Drv, AnExpiredShiftIsClosedAndOpenedBeforeTheSale) {
  globals().DiscountServer = "disc";
  // Set before open(), since the driver object is made while the window loads. The shift thus
  // begins at 10:00, before the clock is moved.
  emulatorSetup(EmulatedDriver::Atol10).prepare = [](RegisterCore& c) { c.openShift(); };
  auto* w = open();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->windowTitle(), "Работа с фискальным регистратором \"Атол\" вер.10 (эмулятор)");
  EXPECT_TRUE(memo(w->MemoInfo).contains("эмулятор"));
  clock.advanceMs(25LL * 3600 * 1000);
  // Drops the calls made while connecting, so the list of tasks below starts with the sale.
  journal().clear();
  w->EdNal->setText("110");
  w->ButCloseCheckSale->click();
  // The status is asked first. It shows a shift older than a day, which has to be closed and a new
  // one opened before the register takes the receipt.
  EXPECT_EQ(tasks(), (QStringList{"getDeviceStatus", "closeShift", "openShift", "sell"}));
  EXPECT_TRUE(memo(w->MemoInfo).contains("Номер фискального документа: "));
  EXPECT_TRUE(memo(w->MemoInfo).contains("Сумма документа: 110")) << memo(w->MemoInfo).toStdString();
  EXPECT_FALSE(w->isVisible());  // confirmed by the register
  EXPECT_TRUE(data.checkLog.count("7|2024-03-10"));
  // The task the driver got is one line, each line of the task followed by a blank.
  EXPECT_TRUE(taskOf("sell").startsWith("{   \"type\": \"sell\",   \"electronically\": false, "));
  // The day log holds every request and every answer.
  const QString log = dayLog();
  // One pair for each of the four tasks above; opening the window adds none.
  EXPECT_EQ(log.count("Запрос: "), 4);
  EXPECT_EQ(log.count("Результат: "), 4);
  // 10:00 plus 25 hours is 11:00 of the next day, written into the file of the day before.
  EXPECT_TRUE(log.contains("2026-03-11 11:00:00 Печать чека | Продажа | 110 | Кол-во КМ = 0 |  | "));
}

TEST_F(Drv, TheSeparateCheckSendsOnlyTheFailedCodesSorted) {
  markCodes();
  // The results are given by position: codes 1 and 3 fail, code 2 passes.
  emulatorSetup(EmulatedDriver::Atol10).markResults = {"incorrect", "correct", "unrecognized"};
  auto* w = open();
  ASSERT_NE(w, nullptr);
  w->CBoxNotAutoTestKM->setChecked(true);
  w->EdNal->setText("110");
  w->ButCloseCheckSale->click();
  EXPECT_EQ(tasks(), (QStringList{"getDeviceStatus", "openShift", "validateMarks", "addMarksToBuffer", "sell"}));
  EXPECT_TRUE(taskOf("validateMarks").contains("\"timeout\": 90000"));
  const QJsonArray params = QJsonDocument::fromJson(taskOf("addMarksToBuffer").toUtf8())["params"].toArray();
  // The codes in receipt order, in the same order as the prepared results. The two failed ones are
  // sorted here because the window sends them sorted.
  const QStringList imcs = w->work().MarkImcs();
  QStringList failed{imcs[0], imcs[2]};
  failed.sort();
  ASSERT_EQ(params.size(), 2);
  EXPECT_EQ(params[0]["imc"].toString(), failed[0]);
  EXPECT_EQ(params[1]["imc"].toString(), failed[1]);
  EXPECT_TRUE(memo(w->MemoInfo).contains("Ошибки при проверке КМ = 2"));
  // The plain answer yields only the number of errors; the text for single lines comes with the
  // object form, tested next.
  EXPECT_FALSE(memo(w->MemoInfo).contains("строка "));
}

TEST_F(Drv, AnObjectAnswerOfTheCheckLogsTheLinesAndSendsNothingMore) {
  markCodes();
  emulatorSetup(EmulatedDriver::Atol10).markResults = {"incorrect", "correct", "unrecognized"};
  emulatorSetup(EmulatedDriver::Atol10).marksAsObject = true;
  auto* w = open();
  ASSERT_NE(w, nullptr);
  w->CBoxNotAutoTestKM->setChecked(true);
  w->EdNal->setText("110");
  w->ButCloseCheckSale->click();
  EXPECT_EQ(tasks(), (QStringList{"getDeviceStatus", "openShift", "validateMarks", "sell"}));
  const QString m = memo(w->MemoInfo);
  EXPECT_TRUE(m.contains("строка 1 запрос имеет некорректный формат"));
  EXPECT_TRUE(m.contains("строка 3 указанный в запросе код маркировки имеет некорректный формат (не распознан)"));
}

TEST_F(Drv, SettingsFilesPerRegister) {
  QDir(dir.path()).mkpath("base/ListKKM");
  {
    // The inner block closes the file, so its text is on disk before the window reads the folder.
    QFile f(dir.filePath("base/ListKKM/Касса 1.json"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("{\r\n\"Port\": \"COM\"\r\n}");
  }
  auto* w = open();
  ASSERT_NE(w, nullptr);
  // The empty item and "Касса 1", the file name without its extension.
  EXPECT_EQ(w->ComBoxID->count(), 2);
  EXPECT_EQ(w->ComBoxID->itemText(0), "");
  w->ComBoxID->setCurrentIndex(1);
  EXPECT_EQ(journal().lastSet("setSettings"), QVariant());  // calls are journalled as calls
  QStringList set;
  for (const QJsonObject& l : journal().lines())
    if (l["name"].toString() == "setSettings") set << l["value"].toString();
  // The three lines of the file are joined into one, each with a blank put before it and its line
  // break dropped.
  ASSERT_EQ(set, QStringList{" { \"Port\": \"COM\" }"});
  EXPECT_TRUE(memo(w->MemoInfo).contains("Ошибка: 0 [Ошибок нет]"));
  // The empty item reconnects and loads no file.
  w->ComBoxID->setCurrentIndex(0);
  int setCalls = 0;
  for (const QJsonObject& l : journal().lines())
    if (l["name"].toString() == "setSettings") ++setCalls;
  EXPECT_EQ(setCalls, 0);  // a new driver object: its journal starts afresh
  EXPECT_TRUE(lastEmulator(EmulatedDriver::Atol10) != nullptr);

  // Saving under a plain name writes the driver's text; a path is refused.
  w->ComBoxID->setEditText("Касса 2");
  // The question about saving appears inside the click, so its answer is queued first, here and
  // for the refused name below.
  boxes.rec.queueAnswer(MsgResult::Yes);
  w->ButSaveParam->click();
  QFile saved(dir.filePath("base/ListKKM/Касса 2.json"));
  ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
  EXPECT_EQ(saved.readAll(), emulatorSetup(EmulatedDriver::Atol10).settings.toUtf8());
  w->ComBoxID->setEditText("../x");
  boxes.rec.queueAnswer(MsgResult::Yes);
  w->ButSaveParam->click();
  EXPECT_TRUE(texts().last().startsWith("Имя настроек ККТ может содержать только"));
  // From ListKKM the name "../x" would lead one folder up, to base/x.json, so that is where the
  // test looks.
  EXPECT_FALSE(QFile::exists(dir.filePath("base/x.json")));
}

TEST_F(Drv, ShiftStatusMenuAndTheQueries) {
  auto* w = open();
  ASSERT_NE(w, nullptr);
  w->MenuVideoShift->trigger();
  EXPECT_TRUE(memo(w->MemoInfo).endsWith("Смена закрыта."));
  // Opens the shift when it is closed, which the status line below then shows.
  w->MenuTestShift->trigger();
  w->MenuVideoShift->trigger();
  EXPECT_TRUE(memo(w->MemoInfo).endsWith("Смена открыта."));
  w->MenuGetFnInfo->trigger();
  EXPECT_TRUE(dayLog().contains("Результат: {\"fnInfo\""));
  EXPECT_EQ(w->PMenu->actions().size(), 7);  // six items and the separator
}

TEST_F(Drv, WithoutADriverEveryTaskFailsAndNothingIsRecorded) {
  // Written before open() so that the window looks for a real driver and finds none. It must still
  // open, and report the failure in the memo instead of throwing.
  ws->writeString("KKM", "Emulator", "0");
  globals().DiscountServer = "disc";
  auto* w = open();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->windowTitle(), "Работа с фискальным регистратором \"Атол\" вер.10");
  EXPECT_TRUE(memo(w->MemoInfo).contains("Ошибка подключения к кассе "));
  w->EdNal->setText("110");
  w->ButCloseCheckSale->click();
  EXPECT_TRUE(memo(w->MemoInfo).contains("Ошибка выполнения задания"));
  EXPECT_TRUE(data.checkLog.empty());
  EXPECT_TRUE(w->isVisible());
  EXPECT_TRUE(w->ButCloseCheckSale->isEnabled());
}


TEST_F(Drv, AnAdvanceFromAListIsAPrepaymentReceiptOfItsOwnLine) {
  globals().UseAvans = true;
  TNkElem a = line("Аванс(предоплата) за товар", 1, 500, 20);
  // The list holds a pointer to the local line, which stays in scope until the test ends.
  LineList list{&a};
  // The list entry is used in place of open(), which loads only invoices; the same window class
  // comes back.
  auto* w = qobject_cast<TFormKKM2023Atol*>(LoadListReceipt(3, &list, true, true, 0, EncodeDateSafe(10, 3, 2024)));
  ASSERT_NE(w, nullptr);
  w->show();
  EXPECT_TRUE(w->PControl->isTabVisible(2));
  EXPECT_TRUE(w->CBoxPrepayment->isChecked());
  EXPECT_FALSE(w->work().FlagAutoP);
  EXPECT_FALSE(w->EdPayment2->isEnabled());
  w->EdNal->setText("500");
  w->ButCloseCheckSale->click();
  const QString sell = taskOf("sell");
  EXPECT_TRUE(sell.contains("\"paymentMethod\": \"prepayment\""));
  // The item keeps the name of its own line, unlike the separate advance task, which writes a
  // fixed name.
  EXPECT_TRUE(sell.contains("\"name\": \"Аванс(предоплата) за товар\""));
  EXPECT_FALSE(w->isVisible());
}

// ---- Print records in SQL mode ----

using Atol10Sql = SqlMode<Web>;

TEST_F(Atol10Sql, UnderVarnetAConfirmedSaleIsRecordedARefusedOneIsNot) {
  globals().ConfigCode = "Varnet";
  // The server accepts the sale but reports its queue as stopped. Such a result counts as
  // unconfirmed, so nothing is recorded and the window stays.
  srv.setup().statusOfType["sell"] = "blocked";  // the queue stopped: the receipt's fate is unknown
  auto* w = open(true);
  ASSERT_NE(w, nullptr);
  w->EdNal->setText("110");
  w->ButCloseCheckSale->click();
  EXPECT_TRUE(memo(w->MemoInfo).contains("результат подзадания неизвестен, очередь заданий остановлена [blocked]"));
  EXPECT_EQ(printLog(), "");
  EXPECT_TRUE(w->isVisible());
  // With the prepared status removed, the second attempt is answered normally. The log then holds
  // 7, the invoice number, once, since the first attempt left no record.
  srv.setup().statusOfType.clear();
  w->ButCloseCheckSale->click();
  EXPECT_EQ(printLog(), "7");
  EXPECT_FALSE(w->isVisible());
}

}  // namespace
}  // namespace lmw::kkm::test
