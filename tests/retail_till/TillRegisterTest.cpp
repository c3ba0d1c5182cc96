// The till with the fiscal register switched on, offscreen on the register
// emulator: the checkout prints the sale's receipt and then stores the
// sale; a receipt the register refuses stores nothing, a receipt printed
// before a failed store is not printed twice; "Работа с ККМ" opens the
// register's window; a return (negative total) is not completed.
#include <QApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>

#include "TillFixture.h"
#include "base/NumberText.h"
#include "platform/fs/IoError.h"
#include "docs/retail/ui/FormSNkl.h"
#include "kkm/Driver.h"
#include "kkm/KkmFamily.h"
#include "kkm/ui/KkmWindows.h"
#include "platform/devices/Emulator.h"
#include "platform/ini/IniFile.h"
#include "shell/WindowRegistry.h"

namespace lmw::test {
namespace {

// Answers the register's record queries with nothing and reports log inserts as done, so these
// tests need no database behind the register.
class NoRecords : public kkm::KkmData {
 public:
  std::vector<kkm::MarkRow> SelectTobacco(int32_t, TDateTime, int32_t) override { return {}; }
  void InsertLogPrintCheck(int32_t) override {}
  QString SelectTabCheckLog(const QString&, const QString&) override { return {}; }
  bool InsertTabCheckLog(const QString&, const QString&) override { return true; }
  QStringList SelectAkc() override { return {}; }
};

struct Model {
  int modelFR;
  kkm::EmulatedDriver driver;
  const char* window;
};
// Ties the number put in globals().ModelFR to the emulator it selects and to the window class
// looked up in the registry; the three must stay in step.
const Model kModels[] = {{1, kkm::EmulatedDriver::Shtrih, "TFormKKM2017"},
                         {2, kkm::EmulatedDriver::Atol8, "TFormKKM2017Atol"}};

class TillRegister : public TillFile {
 protected:
  // Declared before the ini files, so it is destroyed after them and the folder outlives the
  // objects that use it.
  QTemporaryDir iniDir;
  std::unique_ptr<ini::IniFile> ws, global;
  NoRecords data;
  QString journal;

  void SetUp() override {
    TillFile::SetUp();
    ws = std::make_unique<ini::IniFile>(iniDir.filePath("lmw.ini"));
    global = std::make_unique<ini::IniFile>(iniDir.filePath("Global.ini"));
    journal = iniDir.filePath("kkm.jsonl");
    ws->writeString("KKM", "Emulator", "1");
    // The emulator writes its operations to this file, and receipts() reads them back from it.
    ws->writeString("KKM", "EmulatorJournal", journal);
    kkm::setKkmIniFiles(ws.get(), global.get());
    kkm::setKkmData(&data);
    kkm::registerKkmWindows(shell::windowRegistry());
    registerShopWindows(shell::windowRegistry());
    // Must follow TillFile::SetUp, which switches the register off.
    globals().KKM_FlagOn = true;
  }
  // Takes down the windows first, then the driver, and only then withdraws the pointers to data
  // and the ini files, which are members and die with the fixture.
  void TearDown() override {
    for (const Model& m : kModels) delete shell::windowRegistry().current(QString::fromLatin1(m.window));
    kkm::ResetDriver();
    for (const Model& m : kModels) kkm::emulatorSetup(m.driver).clear();
    kkm::setKkmData(nullptr);
    kkm::setKkmIniFiles(nullptr, nullptr);
    TillFile::TearDown();
  }
  // Starts a model afresh: no register window, no driver, no journal from the model before. Faults
  // must be added after this call, because it clears the emulator's setup.
  void use(const Model& m) {
    for (const Model& o : kModels) delete shell::windowRegistry().current(QString::fromLatin1(o.window));
    kkm::ResetDriver();
    QFile::remove(journal);
    globals().ModelFR = m.modelFR;
    kkm::emulatorSetup(m.driver).clear();
    kkm::emulatorSetup(m.driver).prepare = [](kkm::RegisterCore& c) { c.openShift(); };
  }
  // The receipts the register closed: "name|qty|sum" of each item, then
  // "total|…" and "cash|…".
  QStringList receipts() const {
    QStringList out;
    QFile f(journal);
    // With no journal file nothing was printed, and the list is empty.
    if (!f.open(QIODevice::ReadOnly)) return out;
    const auto money = [](const QJsonValue& v) { return QString::number(v.toDouble(), 'f', 2); };
    for (const QByteArray& l : f.readAll().split('\n')) {
      const QJsonObject o = QJsonDocument::fromJson(l).object();
      // Skips other operations and also the empty piece after the last newline, which parses to an
      // empty object.
      if (o["op"].toString() != "doc") continue;
      for (const QJsonValue& item : o["items"].toArray()) {
        const QJsonObject i = item.toObject();
        out << i["name"].toString().trimmed() + "|" + QString::number(i["quantity"].toDouble()) + "|" +
                   money(i["sum"]);
      }
      // Each receipt thus adds its items plus two entries, so a sale of one line gives a list of
      // 3.
      out << "total|" + money(o["sum"]) << "cash|" + money(o["payments"].toObject()["0"]);
    }
    return out;
  }
  // The till as the kiosk key opens it.
  std::unique_ptr<TFormSNkl> till() {
    auto* w = dynamic_cast<TFormSNkl*>(shell::windowRegistry().create({"TFormSNkl", 12, "", nullptr, {}}));
    EXPECT_NE(w, nullptr);
    w->show();
    return std::unique_ptr<TFormSNkl>(w);
  }
  // sendEvent runs the handlers before it returns, so a test can check the result of a key on the
  // next line.
  static void key(QWidget* w, int k) {
    QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
  }
  static void scan(TFormSNkl& w, const QString& code) {
    w.EdCode->setFocus();
    w.EdCode->setText(code);
    key(w.EdCode, Qt::Key_Return);
  }
  // F5 goes to the window itself, while Return goes to the money field and completes the checkout.
  static void pay(TFormSNkl& w, const QString& money) {
    key(&w, Qt::Key_F5);
    w.EdMoney->setText(money);
    key(w.EdMoney, Qt::Key_Return);
  }
};

TEST_F(TillRegister, TheCheckoutPrintsTheReceiptAndStoresTheSale) {
  // Counts across both models, since use() resets the register but not the store: one header after
  // the first pass, two after the second.
  size_t sales = 0;
  for (const Model& m : kModels) {
    SCOPED_TRACE(m.window);
    use(m);
    auto w = till();
    scan(*w, "4600001");
    scan(*w, "4600001");
    scan(*w, "4600002");
    pay(*w, "200");
    // Two breads at 30 and a milk at 50 make 110; the cash entry is the 200 handed over, not the
    // total.
    EXPECT_EQ(receipts(), (QStringList{"Хлеб|2|60.00", "Молоко|1|50.00", "total|110.00", "cash|200.00"}));
    ASSERT_EQ(headers().size(), ++sales);
    EXPECT_TRUE(headers().back().f1());
    EXPECT_EQ(linesOf(headers().back()).size(), 2u);
    EXPECT_EQ(w->StGBody->rowCount(), 0);  // a new sale
    // The change, 200 - 110 = 90, stays on display after the sale is cleared.
    EXPECT_TRUE(w->LabItogInfo->text().contains(FmtNumDash(3, 2, 90).trimmed())) << w->LabItogInfo->text().toStdString();
  }
  EXPECT_EQ(payments().size(), 2u);
}

TEST_F(TillRegister, AReceiptTheRegisterRefusesStoresNothing) {
  use(kModels[0]);
  // The fault strikes a single closing of the receipt: the second pay below goes through with the
  // setup untouched.
  kkm::emulatorSetup(kkm::EmulatedDriver::Shtrih).faults.push_back({"FNCloseCheckEx", 1, -1, "Нет бумаги"});
  auto w = till();
  scan(*w, "4600002");
  pay(*w, "50");
  EXPECT_TRUE(receipts().isEmpty());
  EXPECT_TRUE(headers().empty());
  EXPECT_TRUE(payments().empty());
  EXPECT_EQ(w->StGBody->rowCount(), 1);  // the sale stays for another try
  EXPECT_EQ(w->LabItogInfo->text(), "Чек не напечатан: продажа не сохранена");
  // The next try prints and stores.
  pay(*w, "50");
  EXPECT_EQ(receipts().size(), 3);
  EXPECT_EQ(headers().size(), 1u);
}

TEST_F(TillRegister, AReceiptPrintedBeforeAFailedStoreIsNotPrintedAgain) {
  use(kModels[0]);
  auto w = till();
  scan(*w, "4600003");
  // The store is locked out at the first try: the sale is not stored.
  bool fail = true;
  setShopCheckoutHook([&](const char* step) {
    // The flag drops before the throw, so only the first save fails and the second pay reaches the
    // store.
    if (fail && QByteArray(step) == "save") {
      fail = false;
      throw fs::IoError(QStringLiteral("нет доступа"), fileTable().nz_a.path, 13);
    }
  });
  pay(*w, "100");
  // One line, the total and the cash: the receipt was already printed when the save step threw.
  EXPECT_EQ(receipts().size(), 3);
  EXPECT_TRUE(headers().empty());
  EXPECT_TRUE(w->LabItogInfo->text().startsWith("Чек напечатан")) << w->LabItogInfo->text().toStdString();
  // Lines cannot change under a printed receipt, nor is the sale dropped
  // without the cashier's word; F9 only stores.
  scan(*w, "4600001");
  EXPECT_EQ(w->StGBody->rowCount(), 1);
  // Queued before the click, because the question is asked and answered inside it.
  boxes.rec.queueAnswer(MsgResult::No);
  w->ButClear->click();
  EXPECT_EQ(w->StGBody->rowCount(), 1);
  pay(*w, "100");
  // Still 3: the journal keeps the first receipt, so a second printing would have made it 6.
  EXPECT_EQ(receipts().size(), 3);
  ASSERT_EQ(headers().size(), 1u);
  EXPECT_EQ(payments().size(), 1u);
}

TEST_F(TillRegister, TheRegisterButtonOpensTheRegistersWindow) {
  use(kModels[0]);
  auto w = till();
  EXPECT_TRUE(w->ButKKM->isEnabled());
  QString seen;
  // The click does not return while the modal window is open, so the timer fires inside that
  // window's event loop, notes its name and closes it. Without the reject the test would hang.
  QTimer::singleShot(0, [&] {
    if (QWidget* m = QApplication::activeModalWidget()) {
      seen = m->objectName();
      if (auto* d = qobject_cast<QDialog*>(m)) d->reject();
    }
  });
  w->ButKKM->click();
  EXPECT_EQ(seen, "FormKKM2017");
  // No model set: the warning, no window.
  globals().ModelFR = 0;
  // Counted beforehand so that the check below proves exactly one new message came from this
  // click.
  const int before = boxes.rec.journal.size();
  w->ButKKM->click();
  ASSERT_EQ(boxes.rec.journal.size(), before + 1);
  EXPECT_EQ(boxes.rec.journal.back().text, kkm::NoModelText());
}

TEST_F(TillRegister, AReturnIsNotCompletedAndSaysWhy) {
  use(kModels[0]);
  auto w = till();
  // Switches the till to a return, so the bread scanned next counts as -30 and the total is not
  // above zero.
  w->ButRetutn->click();
  scan(*w, "4600001");
  pay(*w, "30");
  EXPECT_TRUE(receipts().isEmpty());
  EXPECT_TRUE(headers().empty());
  EXPECT_EQ(w->StGBody->rowCount(), 1);
  // The sale stays open with its line, as after a refused receipt, instead of being cleared for a
  // new one.
  EXPECT_EQ(w->Core().Status, ShopBusy);
  EXPECT_EQ(w->LabItogInfo->text(), "Сумма чека не больше нуля: продажа не сохранена");
}

}  // namespace
}  // namespace lmw::test
