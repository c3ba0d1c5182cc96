// The register windows offscreen, each on its emulator, loaded as the
// cash-sale invoice loads them and driven by their buttons.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

#include "KkmFixture.h"
#include "db/DataMod.h"
#include "db/DataModSQLite.h"
#include "kkm/ui/FormKKM2017.h"
#include "kkm/ui/FormKKM2017Atol.h"
#include "kkm/ui/KkmCallers.h"
#include "kkm/ui/KkmWindows.h"
#include "platform/fb/Query.h"
#include "shell/WindowRegistry.h"
#include "support/FbTempDb.h"
#include "support/SchemaTemplate.h"

namespace lmw::kkm::test {
namespace {

// Fixture of the register window tests. It sets up one invoice of three lines for a counterparty
// with a tax number, a journal file that both emulators write to, and emulators that start with an
// open shift. Tests load the invoice into a window, press its buttons and read the printed
// receipts back from the journal with fileDocs().
class Windows : public KkmFixture {
 protected:
  TStGCollect invoice;
  Naklad_1 zn;
  QString journalFile;

  void SetUp() override {
    // The base must run first: it creates ws and clears the emulator setups, so a journal path
    // written earlier would have no file to go to and an openShiftAtStart() made earlier would be
    // wiped.
    KkmFixture::SetUp();
    registerKkmWindows(shell::windowRegistry());
    journalFile = dir.filePath("kkm.jsonl");
    // The emulator takes its journal path from the settings file, and fileDocs() reads that same
    // path.
    ws->writeString("KKM", "EmulatorJournal", journalFile);
    openShiftAtStart(EmulatedDriver::Shtrih);
    openShiftAtStart(EmulatedDriver::Atol8);
    Pk p = lmw::test::ScopedKlients::card(1005, "Ромашка");
    p.setInn("7701234567");
    klients.add(p);
    // The lines come to 2 x 30 + 1 x 50 + 0.1 x 300 = 140, the total behind the sums in these
    // tests. The last argument is the tax rate.
    add(line("Хлеб", 2, 30, 10));
    add(line("Молоко", 1, 50, 10));
    add(line("Сыр", 0.1, 300, 20));
    zn.setN(7);
    zn.setD(10);
    zn.setM(3);
    zn.setG(24);
    // The same code as the card added above; through it the windows find the buyer's name and tax
    // number.
    zn.setKod(1005);
  }
  void TearDown() override {
    // A fresh window for the next test's settings.
    for (const char* c : {"TFormKKM2017", "TFormKKM2017Atol"}) delete shell::windowRegistry().current(c);
    // The base goes last because it withdraws the settings files and the data object from the
    // module; the windows are deleted while both are still in place.
    KkmFixture::TearDown();
  }
  void add(const TNkElem& e) { invoice.AtInsert(invoice.Count(), std::make_unique<TNkElem>(e)); }
  // The documents of the journal file.
  QList<QJsonObject> fileDocs() {
    // The journal holds one JSON object per line. Lines with another op are skipped, and so is the
    // empty piece after the last line break, since it parses to an empty object. A missing file
    // gives an empty list, the same as a journal without receipts.
    QList<QJsonObject> r;
    QFile f(journalFile);
    if (!f.open(QIODevice::ReadOnly)) return r;
    for (const QByteArray& l : f.readAll().split('\n')) {
      const QJsonObject o = QJsonDocument::fromJson(l).object();
      if (o["op"].toString() == "doc") r << o;
    }
    return r;
  }
  // Fits a receipt paid with 100 in cash (key "0") and 50 by card (key "1"): 150 taken for 140
  // leaves 10 of change. The caller must enter just these two sums before printing.
  void expectTheInvoice(const QJsonObject& doc) {
    EXPECT_EQ(doc["items"].toArray().size(), 3);
    EXPECT_EQ(doc["payments"].toObject()["0"].toDouble(), 100);
    EXPECT_EQ(doc["payments"].toObject()["1"].toDouble(), 50);
    EXPECT_EQ(doc["change"].toDouble(), 10);
  }
};

TEST_F(Windows, TheMenuItemsOpenTheRealWindowsOncePerProgram) {
  for (const char* cls : {"TFormKKM2017", "TFormKKM2017Atol"}) {
    shell::WindowRequest r;
    r.className = cls;
    QObject* a = shell::windowRegistry().create(r);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(shell::pendingPresets(a), nullptr) << cls;
    // The second request must return the first window rather than build another, so the pointers
    // are compared.
    EXPECT_EQ(shell::windowRegistry().create(r), a);
  }
  EXPECT_EQ(FormKKM2017Atol()->windowTitle(), "Работа с фискальным регистратором \"Атол\" вер.8 (эмулятор)");
}

TEST_F(Windows, ShtrihReceiptOfTheInvoiceButton) {
  // The model picks the window class: 1 gives TFormKKM2017 and 2 gives TFormKKM2017Atol. With the
  // wrong one the cast yields null and the test stops there.
  globals().ModelFR = 1;
  auto* w = qobject_cast<TFormKKM2017*>(LoadInvoiceReceipt(zn, &invoice, false));
  ASSERT_NE(w, nullptr);
  w->show();
  EXPECT_EQ(w->windowTitle(), "Работа с фискальным регистратором  \"Штрих-М\" (ФФД 1.2) (эмулятор)");
  EXPECT_TRUE(w->MemoInfo->toPlainText().contains("эмулятор"));
  EXPECT_EQ(w->LabInfo->text(), "Сумма документа 140.00");
  EXPECT_EQ(w->LabINN->text(), "7701234567  ");
  EXPECT_FALSE(w->Lab12->isVisible());
  w->EdNal->setText("100");
  w->EdCard->setText("50");
  w->ButCloseCheckSale->click();
  const QList<QJsonObject> docs = fileDocs();
  ASSERT_EQ(docs.size(), 1);
  expectTheInvoice(docs[0]);
  // On this register the buyer's tax number sits in tag 1228 inside the compound tag 1256; the
  // Atol test finds 1228 at the top level.
  EXPECT_EQ(docs[0]["tags"].toObject()["1256"].toObject()["1228"].toString(), "7701234567");
  EXPECT_TRUE(w->MemoInfo->toPlainText().endsWith("Сдача 10.00"));
  EXPECT_TRUE(w->isVisible());  // this window stays open
  EXPECT_TRUE(w->ButCloseCheckSale->isEnabled());

  // The button puts the whole total into the cash field, replacing the 100 typed before.
  w->SBut1->click();
  EXPECT_EQ(w->EdNal->text(), "140.00");
}

TEST_F(Windows, ShtrihRefusesAnEmptyReceiptAndItsJournalPageShowsTheDay) {
  globals().ModelFR = 1;
  // The register's own work, as the till's "Работа с ККМ" opens it: no lines.
  const LineList none;
  auto* w = qobject_cast<TFormKKM2017*>(LoadListReceipt(0, &none, false, true, 0));
  ASSERT_NE(w, nullptr);
  w->show();
  w->EdNal->setText("0");
  w->ButCloseCheckSale->click();
  EXPECT_TRUE(fileDocs().isEmpty());  // no receipt of 0.00
  // The refusal may reach the operator through the window's memo or a message box, so both texts
  // are searched together.
  EXPECT_TRUE((w->MemoInfo->toPlainText() + texts().join('\n')).contains("Чек не содержит позиций"))
      << w->MemoInfo->toPlainText().toStdString() << "\n" << texts().join('\n').toStdString();
  EXPECT_TRUE(w->ButCloseCheckSale->isEnabled());
  w->close();

  auto* s = qobject_cast<TFormKKM2017*>(LoadInvoiceReceipt(zn, &invoice, false));
  ASSERT_NE(s, nullptr);
  s->show();
  s->EdNal->setText("100");
  s->EdCard->setText("50");
  s->ButCloseCheckSale->click();
  ASSERT_EQ(fileDocs().size(), 1);
  s->PControl->setCurrentIndex(1);
  // The report is requested after the receipt, so its line must be the last on the tape and count
  // that receipt.
  s->ButRepX->click();
  auto* memo = s->findChild<QPlainTextEdit*>("MemoJournal");
  ASSERT_NE(memo, nullptr);
  // The page is looked up by its caption, not by a fixed position. If no tab has the caption, page
  // stays -1 and the check below stops the test.
  int page = -1;
  for (int i = 0; i < s->PControl->count(); ++i)
    if (s->PControl->tabText(i) == "Журнал") page = i;
  ASSERT_GE(page, 0);
  s->PControl->setCurrentIndex(page);
  const QStringList tape = memo->toPlainText().split('\n');
  ASSERT_FALSE(tape.isEmpty());
  // Exactly one line may match: a receipt listed twice would fail here just as a missing one
  // would.
  EXPECT_TRUE(tape.filter("Итог 140.00, наличными 100.00, безналичными 50.00, сдача 10.00").size() == 1)
      << memo->toPlainText().toStdString();
  EXPECT_TRUE(tape.last().startsWith("Отчет без закрытия смены № "));
  // Cash is counted net of change: 100 taken less 10 returned is 90, and 90 + 50 by card equals
  // the 140 sold. With no other cash movement the drawer holds the same 90.
  EXPECT_TRUE(tape.last().endsWith("продажи 140.00, возвраты 0.00, наличными 90.00, безналичными 50.00, чеков 1, в кассе 90.00"))
      << tape.last().toStdString();
}

TEST_F(Windows, ShtrihWithoutADriverEnablesTheControlsAgain) {
  // Overrides the "1" written by the base fixture. It has to be set before the window is loaded
  // and a driver is asked for.
  ws->writeString("KKM", "Emulator", "0");
  globals().ModelFR = 1;
  auto* w = qobject_cast<TFormKKM2017*>(LoadInvoiceReceipt(zn, &invoice, false));
  ASSERT_NE(w, nullptr);
  w->show();
  EXPECT_FALSE(w->windowTitle().contains("эмулятор"));
  w->PControl->setCurrentIndex(1);
  w->ButRepX->click();
  // The failure shows as two kinds of text: first what could not be done, last the reason from the
  // driver's creation.
  EXPECT_EQ(texts().first(), "Ошибка запроса отчета");
  EXPECT_TRUE(texts().last().startsWith("Ошибка создания объекта драйвера: "));
  // A failed request must not leave the window locked, or the operator could not try again.
  EXPECT_TRUE(w->ButRepX->isEnabled());
  EXPECT_TRUE(w->EdNal->isEnabled());
}

TEST_F(Windows, AtolWithoutADriverSaysSoAndEnablesTheControlsAgain) {
  ws->writeString("KKM", "Emulator", "0");
  globals().ModelFR = 2;
  auto* w = qobject_cast<TFormKKM2017Atol*>(LoadInvoiceReceipt(zn, &invoice, false));
  ASSERT_NE(w, nullptr);
  // This window reports the missing driver already on loading, with exactly one box; the Shtrih-M
  // test sees its error only after a button is pressed.
  EXPECT_EQ(texts(), QStringList{"Не удалось создать объект общего драйвера ККМ!"});
  EXPECT_EQ(w->windowTitle(), "Работа с фискальным регистратором \"Атол\" вер.8");
  w->show();
  w->EdNal->setText("140");
  w->ButCloseCheckSale->click();
  EXPECT_TRUE(w->isVisible());
  w->ButRepX->click();
  // The first two boxes are skipped: the one from loading and one from the failed receipt. The
  // report then adds its own pair, so the receipt must show exactly one box for this list to
  // match.
  EXPECT_EQ(texts().mid(2), (QStringList{"Ошибка запроса отчета", "Не удалось создать объект общего драйвера ККМ!"}));
  EXPECT_TRUE(w->ButRepX->isEnabled());
  EXPECT_TRUE(w->ButCloseCheckSale->isEnabled());
}

using AtolWindowSql = SqlMode<Windows>;

TEST_F(AtolWindowSql, AnAutomaticReceiptUnderVarnetIsRecordedAndTheWindowCloses) {
  globals().ModelFR = 2;
  globals().ConfigCode = "Varnet";
  // The last argument asks for an automatic receipt, which brings the prefilled cash, the ban on
  // leaving without printing and the closing after it.
  auto* w = qobject_cast<TFormKKM2017Atol*>(LoadInvoiceReceipt(zn, &invoice, true));
  ASSERT_NE(w, nullptr);
  w->show();
  EXPECT_EQ(w->EdNal->text(), "141.00");  // automatic: the total plus one
  EXPECT_EQ(w->LabName->text(), "Ромашка");
  EXPECT_FALSE(w->PControl->isTabVisible(2));
  w->close();  // nothing printed yet: not allowed
  EXPECT_TRUE(w->isVisible());
  EXPECT_EQ(texts().last(), "Выход без печати чека ЗАПРЕЩЕН.");
  // Replaces the prefilled 141.00, so that the payments are the 100 and 50 that expectTheInvoice()
  // checks.
  w->EdNal->setText("100");
  w->EdPayment1->setText("50");
  w->ButCloseCheckSale->click();
  // The window refused close() before printing; now it hides by itself and reports acceptance to
  // its caller.
  EXPECT_FALSE(w->isVisible());
  EXPECT_EQ(w->result(), QDialog::Accepted);
  ASSERT_EQ(fileDocs().size(), 1);
  expectTheInvoice(fileDocs()[0]);
  EXPECT_EQ(fileDocs()[0]["tags"].toObject()["1228"].toString(), "7701234567");
  // The log is read as a joined list of numbers, so a plain "7" also proves a single record; two
  // would give "7,7".
  EXPECT_EQ(printLog(), "7");
  EXPECT_TRUE(QFile::exists(QDir(globals().DirCommon).filePath("fr_log.txt")));
}

TEST_F(Windows, AtolInFileModeBlocksTheRepeatedReceipt) {
  globals().ModelFR = 2;
  globals().DiscountServer = "disc.example";
  TDataModSQLite lite(dir.filePath("DopInfKl.db"));
  KkmData real;
  real.lite = &lite;
  // Replaces the fixture's fake, so the check log goes to the SQLite file and the test can query
  // it directly.
  setKkmData(&real);
  auto* w = qobject_cast<TFormKKM2017Atol*>(LoadInvoiceReceipt(zn, &invoice, false));
  ASSERT_NE(w, nullptr);
  w->show();
  w->EdFIO->setText("Петрова");
  w->CBoxINN->setChecked(false);
  w->EdNal->setText("100");
  w->EdPayment1->setText("50");
  w->ButCloseCheckSale->click();
  EXPECT_FALSE(w->isVisible());
  // The log's key is the invoice number with its date in ISO form: 7 and 10.03.24 become "7" and
  // "2024-03-10". This entry is what blocks the second attempt below.
  EXPECT_EQ(lite.SelectTabCheckLog("7", "2024-03-10"), "1");
  // The cashier and the buyer box are kept on hiding and read back on show.
  EXPECT_EQ(ws->readString("KKM", "FIO", ""), "Петрова");
  EXPECT_FALSE(ws->readBool("KKM", "PrintKlientINN", true));

  // The first window was only hidden, so loading the same invoice again must give back that very
  // object.
  ASSERT_EQ(LoadInvoiceReceipt(zn, &invoice, false), w);
  w->show();
  EXPECT_EQ(w->EdFIO->text(), "Петрова");
  EXPECT_FALSE(w->CBoxINN->isChecked());
  w->EdNal->setText("140");
  w->ButCloseCheckSale->click();
  EXPECT_EQ(texts().last(), "Повторная печать чека запрещена !");
  // The refusal comes before anything is sent to the register: the journal still holds only the
  // first receipt.
  EXPECT_EQ(fileDocs().size(), 1);
  EXPECT_TRUE(w->isVisible());
  w->close();
  EXPECT_FALSE(w->isVisible());  // not automatic: free to close
}

TEST_F(Windows, AtolPrepaymentLoadDisablesTheSecondAndThirdPaymentsUntilAnOperation) {
  globals().ModelFR = 2;
  globals().UseAvans = true;
  TNkElem a = line("Аванс(предоплата) за товар", 1, 500, 20);
  // The list holds a bare pointer to the local line, so the line has to live until the receipt is
  // printed.
  LineList list{&a};
  auto* w = qobject_cast<TFormKKM2017Atol*>(LoadListReceipt(3, &list, true, true, 0));
  ASSERT_NE(w, nullptr);
  w->show();
  EXPECT_TRUE(w->PControl->isTabVisible(2));
  EXPECT_TRUE(w->CBoxPrepayment->isChecked());
  EXPECT_FALSE(w->EdPayment2->isEnabled());
  EXPECT_FALSE(w->SBut3->isEnabled());
  w->EdNal->setText("500");
  w->ButCloseCheckSale->click();
  ASSERT_EQ(fileDocs().size(), 1);
  EXPECT_EQ(fileDocs()[0]["items"].toArray()[0].toObject()["paymentMode"].toInt(), 2);
  // The lock on the extra payment fields belongs to the loaded prepayment alone; one finished
  // operation lifts it.
  EXPECT_TRUE(w->EdPayment2->isEnabled());
}

}  // namespace
}  // namespace lmw::kkm::test
