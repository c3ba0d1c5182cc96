// The cash-mode sales invoice in file mode: saved and accepted, paid into the
// cash desk through the payment dialog and without a question, the receipt
// on the register emulator after an accept the click made, the card sale
// file and the sales log with their upload.
#include <QDir>
#include <QTemporaryDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>

#include "base/text/CodePage.h"
#include "base/messages/MessageCatalog.h"
#include "common/office/PrintForms.h"
#include "common/StGCollect.h"
#include "cash/CashFixture.h"
#include "docs/NaklTestData.h"
#include "docs/cash/NaklNal.h"
#include "docs/cash/PlatDial.h"
#include "kkm/Driver.h"
#include "kkm/KkmFamily.h"
#include "kkm/ui/FormKKM2017Atol.h"
#include "kkm/ui/KkmCallers.h"
#include "kkm/ui/KkmWindows.h"
#include "model/docs/NkElem.h"
#include "platform/HttpLoopback.h"
#include "platform/devices/Emulator.h"
#include "platform/ini/IniFile.h"
#include "shell/WindowRegistry.h"
#include "store/records/RecordsMoney.h"
#include "support/TestUtil.h"

namespace lmw::test {
namespace {

// Drives one TNaklNal window in file mode and checks what it leaves behind: the money journal, the
// card sale file, the sales log, the print jobs and the register emulator's journal. A test fills
// an invoice with fill(); SaveClick writes it, and WorkClick accepts it or, if it is accepted
// already, cancels it. Payment and printing depend on that state. The payment dialog, the choice
// of a client, the receipt window and the printer are reached through hooks that the tests set.
// NaklNalKkm adds the emulated register, whose record store is this class: it finds nothing and
// reports success.
class NoPrintRecords : public kkm::KkmData {
 public:
  std::vector<kkm::MarkRow> SelectTobacco(int32_t, TDateTime, int32_t) override { return {}; }
  void InsertLogPrintCheck(int32_t) override {}
  QString SelectTabCheckLog(const QString&, const QString&) override { return {}; }
  bool InsertTabCheckLog(const QString&, const QString&) override { return true; }
  QStringList SelectAkc() override { return {}; }
};

class NaklNal : public CashFile {
 protected:
  // The window is given pointers to baza and body, which are declared after it and would therefore
  // be destroyed before it. TearDown resets nk first, so the lists outlive their user.
  std::unique_ptr<TNaklNal> nk;
  TStGCollect baza, body;

  void SetUp() override {
    CashFile::SetUp();
    Globals& g = globals();
    g.DefShMoney = 100;
    g.KodFine = 3;
    g.KodFee = 4;
    source.add(100, QStringLiteral("Касса магазина"));
    source.add(3, QStringLiteral("Штрафы"));
    source.add(4, QStringLiteral("Банк"));
    source.add(1005, QStringLiteral("Ромашка"));
    // Ten of each, at 30, 50 and 300; card(1) to card(3) follow this order. The underscores after
    // the second name are there for the trimming check in the card sale test.
    writeGoods({{4601, QStringLiteral("Хлеб"), 10, 30}, {4602, QStringLiteral("Молоко__"), 10, 50},
                {4603, QStringLiteral("Сыр"), 10, 300}});
    nk = std::make_unique<TNaklNal>("FormNaklNal", &baza, &body);
    // A data folder's money journal starts with its head record.
    TypedFile<TAccountRec> f(fileTable().balans);
    f.rewrite();
    // The sizes of balans() in the tests include this record: 1 means that nothing was written,
    // and the first payment stands at index 1.
    f.append(TAccountRec());
    f.close();
  }
  void TearDown() override {
    platDialHooks() = {};
    nk.reset();
    DocsFile::TearDown();
  }
  // A new invoice of buyer 1005 with lines of cards (index, quantity).
  void fill(int32_t n, std::vector<std::pair<int, double>> rows) {
    nk->zn = newInvoiceHeader(n, 1);
    nk->zn.setKod(1005);
    nk->StGBody().FreeAll();
    for (auto [i, kol] : rows) {
      const Baz b = card(i);
      auto e = std::make_unique<TNkElem>(TNkElem::Create01(b, kol, b.p_c(), 0, 0, 0, QString()));
      // Card 2 gets the text 460002, which the card sale file must show as code2.
      e->tl.setName6(QStringLiteral("46000%1").arg(i));
      nk->StGBody().Insert(std::move(e));
    }
  }
  static std::vector<TAccountRec> balans() {
    TypedFile<TAccountRec> f(fileTable().balans);
    if (!f.tryOpen()) return {};
    auto v = f.readMany(0, f.count());
    f.close();
    return v;
  }
  QStringList texts() const {
    QStringList t;
    for (const MsgRequest& r : boxes.rec.journal) t << r.text;
    return t;
  }
  // The records of one of the shared files, as an outside reader sees them.
  static QList<QJsonObject> readRecords(const QString& kind, const QString& path) {
    // The script prints one JSON object per line. Reading with separate code reveals a wrong
    // record layout that writing and reading through the same C++ types would hide. If the script
    // fails the list may be short, and the size checks of the callers stop there.
    QProcess p;
    p.start(QStringLiteral("python3"), {fixturePath(QStringLiteral("cash/read_cash_records.py")), kind, path});
    p.waitForFinished(30000);
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    QList<QJsonObject> out;
    for (const QByteArray& l : p.readAllStandardOutput().split('\n'))
      if (!l.trimmed().isEmpty()) out << QJsonDocument::fromJson(l).object();
    return out;
  }
};

TEST_F(NaklNal, DollarButtonWritesPaymentFineAndCommissionOnce) {
  fill(5, {{1, 2}, {2, 1}});
  nk->SaveClick();
  nk->WorkClick();
  ASSERT_TRUE(nk->zn.f1());
  TPlatDialPlusArgs asked;
  // Two at 30 and one at 50 make 110. The payment row takes the returned 110, not the Money of
  // 100, and Prim is added to the end of its text.
  platDialHooks().plus = [&asked](TPlatDialPlusArgs& a) {
    asked = a;
    a.Fine = 5, a.Fee = 2, a.Money = 100, a.Prim = QStringLiteral("наличными"), a.T1 = 1, a.T2 = 3;
    return 110.0;
  };
  nk->SButPlataClick();
  EXPECT_DOUBLE_EQ(asked.SumDoc, 110);
  EXPECT_DOUBLE_EQ(asked.SumFind, 0);
  EXPECT_EQ(asked.Days, 0);
  EXPECT_EQ(asked.T1, 1);  // paid on the invoice's day
  const std::vector<TAccountRec> b = balans();
  ASSERT_EQ(b.size(), 4u);
  // Index 0 is the head record. The fine goes from account 3 to the desk and the commission from
  // the desk to account 4. The fine has DocKod 0, while the payment carries the 2 and the number
  // that tie it to the invoice.
  const TAccountRec &pay = b[1], &fine = b[2], &fee = b[3];
  EXPECT_EQ(pay.Coment(), "оплата накладной наличными");
  EXPECT_EQ(pay.DocKod(), 2);
  EXPECT_EQ(pay.DNom(), 5);
  EXPECT_EQ(pay.KodI(), 1005);
  EXPECT_EQ(pay.NameI(), "Ромашка");
  EXPECT_EQ(pay.KodP(), 100);
  EXPECT_DOUBLE_EQ(pay.Sum(), 110);
  EXPECT_EQ(pay.n(), 1);
  EXPECT_EQ(fine.Coment(), "штраф накл. 5  Ромашка");
  EXPECT_EQ(fine.KodI(), 3);
  EXPECT_EQ(fine.KodP(), 100);
  EXPECT_DOUBLE_EQ(fine.Sum(), 5);
  EXPECT_EQ(fine.DocKod(), 0);
  EXPECT_EQ(fine.CodeB(), 3);
  EXPECT_EQ(fine.n(), 2);
  EXPECT_EQ(fee.Coment(), "комиссия накл. 5  Ромашка");
  EXPECT_EQ(fee.KodI(), 100);
  EXPECT_EQ(fee.KodP(), 4);
  EXPECT_DOUBLE_EQ(fee.Sum(), 2);
  EXPECT_EQ(seen(28), 1);

  // The payment of 110 covers the invoice: a second "$" only warns.
  boxes.rec.clear();
  nk->SButPlataClick();
  EXPECT_EQ(texts(), QStringList{"Оплата данной накладной была осуществлена раннее!"});
  EXPECT_EQ(balans().size(), 4u);
}

TEST_F(NaklNal, CancelledDialogOrZeroPaymentWritesNothing) {
  fill(6, {{1, 1}});
  nk->SaveClick();
  nk->WorkClick();
  nk->SetPlata();  // no dialog installed: as cancelled
  platDialHooks().plus = [](TPlatDialPlusArgs& a) {
    a.Fine = 10;  // a fine alone is never written
    return 0.0;
  };
  nk->SetPlata();
  EXPECT_EQ(balans().size(), 1u);
  EXPECT_EQ(seen(28), 0);
}

TEST_F(NaklNal, PaymentWithoutQuestionOnlyForAnAcceptedNonZeroInvoice) {
  fill(7, {{3, 1}});
  nk->SaveClick();
  nk->SetPlataNotQ(100);
  EXPECT_EQ(balans().size(), 1u);
  nk->WorkClick();
  nk->SetPlataNotQ(100);
  const auto b = balans();
  ASSERT_EQ(b.size(), 2u);
  // There is no note here, so the text ends with the space that would come before one. The sum is
  // the invoice's own 300, one piece of card 3; the 100 passed in is not an amount.
  EXPECT_EQ(b[1].Coment(), "оплата накладной ");
  EXPECT_DOUBLE_EQ(b[1].Sum(), 300);
  EXPECT_EQ(b[1].CodeB(), 1);
  EXPECT_EQ(b[1].n(), 1);
  EXPECT_EQ(b[1].d(), 15);
}

TEST_F(NaklNal, TheReceiptButtonWithoutAModelWarnsAndRefusesUnacceptedInvoices) {
  fill(8, {{1, 1}});
  nk->SaveClick();
  globals().ModelFR = 0;
  globals().AutoPrintCheck = true;
  int opened = 0;
  nk->openReceipt = [&opened](const Naklad_1&, const TStGCollect&, bool) { ++opened; };
  // The invoice is not accepted and there is no model either; the message shows that the accept is
  // checked first.
  nk->SButCheckClick();
  EXPECT_EQ(texts().last(), "Печать чека для непроведенного документа ЗАПРЕШЕНА.");
  nk->WorkClick();  // no model: no automatic receipt
  EXPECT_EQ(opened, 0);
  nk->SButCheckClick();
  EXPECT_EQ(texts().last(), "В настройках программы не указана модель фискольного регистратора.");
  globals().ConfigCode = "Kamvel";
  globals().ListDocTypeYes = "2;3";
  // With this ConfigCode the list 2;3 decides, and type 1 is not in it. The model is still 0, so
  // the type is checked before the model.
  nk->zn.setProv(1);
  nk->SButCheckClick();
  EXPECT_EQ(texts().last(), "Печать чека для данного типа документа ЗАПРЕШЕНА.");
}

TEST_F(NaklNal, TheChosenBuyerBringsItsForwarderAndDocumentType) {
  globals().UseOrg = true;
  source.cards[1005].setCarCode(7);
  source.cards[1005].setDocType(0);
  source.add(1006, QStringLiteral("Лютик"));
  source.cards[1006].setCarCode(250);  // outside the list: kept
  source.cards[1006].setDocType(12);
  fill(16, {{1, 1}});
  nk->zn.setKod(1001);
  nk->chooseClient = [](int32_t, int) { return 1005; };
  nk->PlClick(true);
  EXPECT_EQ(nk->zn.kod(), 1005);
  EXPECT_EQ(nk->zn.car_code(), 7);
  EXPECT_EQ(nk->zn.prov(), 1);  // no document type of its own
  nk->chooseClient = [](int32_t, int) { return 1006; };
  nk->PlClick(true);
  // Still the 7 brought by buyer 1005, because 250 was not taken. The document type is judged
  // separately, and 12 is taken.
  EXPECT_EQ(nk->zn.car_code(), 7);
  EXPECT_EQ(nk->zn.prov(), 12);
  nk->chooseClient = [](int32_t, int) { return 50; };  // an account: nothing changes
  nk->PlClick(true);
  EXPECT_EQ(nk->zn.kod(), 1006);
}

// Keeps each print job as "name|mode", so that a test can count the jobs and see their mode; the
// remaining calls do nothing or report success.
class Printed : public PrintFormsBackend {
 public:
  QStringList files;
  void BlankBeginAc(const TAccountRec&) override {}
  void BlankEndAc() override {}
  bool RunBlank(const QString&, const QString&) override { return true; }
  void PrintFile(const QString& fileName, int mode) override { files << QStringLiteral("%1|%2").arg(fileName).arg(mode); }
  bool ShowPrinterSettings() override { return true; }
};

TEST_F(NaklNal, TheBlankIsPrintedAfterAnAcceptAndTheButtonNeedsAnAcceptedInvoice) {
  Printed printer;
  setPrintFormsBackend(&printer);
  Globals& g = globals();
  g.AutoPrint = g.AutoPrintBlank = true;
  nk->PrintFN = QStringLiteral("nakl.txt");
  fill(13, {{1, 1}});
  nk->SaveClick();
  EXPECT_TRUE(printer.files.isEmpty());  // written only
  nk->WorkClick();                       // accepted now, written before: no blank
  EXPECT_TRUE(printer.files.isEmpty());
  // The invoice is accepted at this point, so this click cancels it.
  nk->WorkClick();
  nk->SaveClick();  // SaveClick returns at once for a written invoice
  EXPECT_TRUE(printer.files.isEmpty());
  // With FlagAuto one click on a new invoice does both steps, which is the case the automatic
  // blank is printed for.
  g.FlagAuto = true;
  fill(14, {{1, 1}});
  nk->SaveClick();  // saved and accepted by this click
  ASSERT_EQ(printer.files.size(), 1);
  // The blank of the invoice's print form, named after its print file.
  EXPECT_EQ(printer.files[0], g.DirTemp + "/" + QFileInfo(nk->PrintFN).completeBaseName() + ".bln|1");
  EXPECT_TRUE(nk->PrintFN.startsWith(QStringLiteral("naklad-")));
  EXPECT_EQ(seen(100), 1);

  g.FlagAuto = false;
  g.StopPrint = true;
  fill(15, {{1, 1}});
  nk->SaveClick();
  // Invoice 15 is saved but not accepted, and StopPrint is on: refused with message 234.
  EXPECT_FALSE(nk->ButPrintBlankClick());
  EXPECT_EQ(seen(234), 1);
  g.StopPrint = false;
  g.DiscountServer = "srv";
  nk->zn.setF4(true);  // an order under the card server: only with an order blank
  nk->SourceBlank = QStringLiteral("nakl.blank");
  EXPECT_FALSE(nk->ButPrintBlankClick());
  EXPECT_EQ(seen(234), 2);
  // Only the name of the blank has changed since the refusal, so the name decides. The invoice is
  // still not accepted and prints all the same, with StopPrint off.
  nk->SourceBlank = QStringLiteral("nakl.zakaz.blank");
  EXPECT_TRUE(nk->ButPrintBlankClick());
  EXPECT_EQ(printer.files.size(), 2);
  setPrintFormsBackend(nullptr);
  EXPECT_FALSE(nk->ButPrintBlankClick());  // no printing layer: said, not thrown
  EXPECT_EQ(boxes.rec.journal.last().icon, MsgIcon::Error);
}

// Adds an emulated register to the invoice window. The ini file in a temporary folder turns the
// emulator on and names the journal in which its documents are counted.
class NaklNalKkm : public NaklNal {
 protected:
  QTemporaryDir iniDir;
  std::unique_ptr<ini::IniFile> ws, global;
  NoPrintRecords data;
  QString journal;
  void SetUp() override {
    NaklNal::SetUp();
    ws = std::make_unique<ini::IniFile>(iniDir.filePath("lmw.ini"));
    global = std::make_unique<ini::IniFile>(iniDir.filePath("Global.ini"));
    ws->writeString("KKM", "Emulator", "1");
    journal = iniDir.filePath("kkm.jsonl");
    ws->writeString("KKM", "EmulatorJournal", journal);
    kkm::setKkmIniFiles(ws.get(), global.get());
    kkm::setKkmData(&data);
    kkm::emulatorSetup(kkm::EmulatedDriver::Atol8).clear();
    // Assigned after clear(), which empties the setup, and before ResetDriver(), so that the next
    // driver starts with a shift already open.
    kkm::emulatorSetup(kkm::EmulatedDriver::Atol8).prepare = [](kkm::RegisterCore& c) { c.openShift(); };
    kkm::ResetDriver();
    kkm::registerKkmWindows(shell::windowRegistry());
  }
  void TearDown() override {
    // The receipt window goes first, while the driver and the ini files it worked with still
    // exist. The global pointers to data, ws and global are then taken back before those members
    // are destroyed.
    delete shell::windowRegistry().current("TFormKKM2017Atol");
    kkm::ResetDriver();
    kkm::emulatorSetup(kkm::EmulatedDriver::Atol8).clear();
    kkm::setKkmData(nullptr);
    kkm::setKkmIniFiles(nullptr, nullptr);
    NaklNal::TearDown();
  }
  // Counts the journal lines whose op is "doc". A file that cannot be opened gives 0, and the
  // empty piece after the last line break parses to an empty object and adds nothing.
  int journalDocs() {
    QFile f(journal);
    if (!f.open(QIODevice::ReadOnly)) return 0;
    int n = 0;
    for (const QByteArray& l : f.readAll().split('\n'))
      n += QJsonDocument::fromJson(l).object()["op"].toString() == "doc";
    return n;
  }
};

TEST_F(NaklNalKkm, AnAcceptThisClickMadePrintsTheReceiptOnTheAtolEmulator) {
  globals().ModelFR = 2;
  globals().AutoPrintCheck = true;
  bool automatic = false;
  // Does the cashier's part: opens the receipt window for the invoice, enters 200 in cash against
  // the total of 110 and closes the sale.
  nk->openReceipt = [&automatic](const Naklad_1& zn, const TStGCollect& lines, bool a) {
    automatic = a;
    auto* w = qobject_cast<kkm::TFormKKM2017Atol*>(kkm::LoadInvoiceReceipt(zn, &lines, a));
    ASSERT_NE(w, nullptr);
    w->show();
    w->EdNal->setText("200");
    w->ButCloseCheckSale->click();
  };
  globals().FlagAuto = true;  // a new invoice is saved and accepted in one click
  fill(9, {{1, 2}, {2, 1}});
  nk->WorkClick();
  ASSERT_TRUE(nk->zn.f1());
  EXPECT_TRUE(automatic);
  EXPECT_EQ(journalDocs(), 1);
  nk->WorkClick();  // the cancel prints nothing
  EXPECT_EQ(journalDocs(), 1);
  // Written before and accepted by this click: no automatic receipt.
  globals().FlagAuto = false;
  fill(10, {{1, 1}});
  nk->SaveClick();
  nk->WorkClick();
  ASSERT_TRUE(nk->zn.f1());
  EXPECT_EQ(journalDocs(), 1);
}

TEST_F(NaklNal, CardSaleAndSalesLogRecordEveryLineOfAcceptAndCancel) {
  LoopbackHttp srv({{200, "1"}, {200, "1"}, {500, ""}});
  Globals& g = globals();
  g.DiscountServer = srv.host();
  g.DiscountShopCode = QStringLiteral("М01");
  fill(11, {{1, 2}, {2, 1.5}, {3, 1}});
  // These three header fields come back in the card sale records as number, proc and typecard.
  nk->zn.setDop_sf_n(3000555);
  nk->zn.setDop_day_n(7);
  nk->zn.setBox_count(2);
  nk->SaveClick();
  // The first click accepts and the second cancels; each appends three records to both files and
  // starts an upload.
  nk->WorkClick();
  nk->WorkClick();
  ASSERT_FALSE(nk->zn.f1());

  // The lines in the invoice's order (the lines keep their own sort).
  QStringList order;
  for (int i = 0; i < nk->StGBody().Count(); ++i) order << nk->BodyItem(i)->tl.name();
  // The place of this line among the accept's three records; the cancel's record is at 3 + milk
  // with its signs turned. A quantity of 1.5 at 50 gives 75, then -75.
  const int milk = static_cast<int>(order.indexOf(QStringLiteral("Молоко__")));
  ASSERT_GE(milk, 0);

  const auto sales = readRecords("dissale", fileTable().dissale.path);
  ASSERT_EQ(sales.size(), 6);
  EXPECT_EQ(sales[0]["number"].toInt(), 3000555);
  EXPECT_EQ(sales[0]["typecard"].toInt(), 2);
  EXPECT_EQ(sales[0]["code_shop"].toString(), "М01");
  EXPECT_EQ(sales[0]["docum"].toInt(), 11);
  EXPECT_EQ(sales[milk]["name"].toString(), "Молоко");  // blanks and underscores trimmed
  EXPECT_EQ(sales[milk]["code1"].toString(), "4602");
  EXPECT_EQ(sales[milk]["code2"].toString(), "460002");
  EXPECT_DOUBLE_EQ(sales[milk]["count"].toDouble(), 1.5);
  EXPECT_DOUBLE_EQ(sales[milk]["sum"].toDouble(), 75);
  EXPECT_DOUBLE_EQ(sales[3 + milk]["count"].toDouble(), -1.5);
  EXPECT_DOUBLE_EQ(sales[3 + milk]["sum"].toDouble(), -75);
  EXPECT_EQ(sales[5]["proc"].toInt(), 7);

  const auto log = readRecords("nkllog", fileTable().nkl_log.path);
  ASSERT_EQ(log.size(), 6);
  QSet<QString> uids;
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(log[i]["WorkCode"].toInt(), i < 3 ? 1 : 0);
    EXPECT_EQ(log[i]["DocNom"].toInt(), 11);
    // A UUID written with its dashes has 36 characters. The cancel's records get new ones instead
    // of repeating those of the accept, hence six different values.
    EXPECT_EQ(log[i]["UID"].toString().size(), 36);
    uids.insert(log[i]["UID"].toString());
  }
  EXPECT_EQ(uids.size(), 6);
  EXPECT_DOUBLE_EQ(log[milk]["Count"].toDouble(), 1.5);
  EXPECT_DOUBLE_EQ(log[3 + milk]["Count"].toDouble(), -1.5);
  // The first upload: two accepted, the third answered 500 stops the walk;
  // the second upload tries from the third on and stops at once.
  int sent = 0;
  for (const auto& r : log) sent += r["FlagLoad"].toInt();
  EXPECT_EQ(sent, 2);
  EXPECT_EQ(log[0]["FlagLoad"].toInt(), 1);
  EXPECT_EQ(log[1]["FlagLoad"].toInt(), 1);
  EXPECT_EQ(log[2]["FlagLoad"].toInt(), 0);
  const auto req = srv.seen();
  // Three requests come from the accept and one from the cancel. That one starts again with the
  // line refused before, so req[3] carries the uid of log[2], and the cancel's own records are not
  // reached.
  ASSERT_EQ(req.size(), 4u);
  EXPECT_EQ(req[0].path, "/save-nkl.php");
  EXPECT_EQ(req[0].part("send_type")->data, "1");
  EXPECT_EQ(req[milk].part("count")->data, "1");  // 1.5 truncated
  EXPECT_EQ(req[milk].part("namet")->data, cp::toCp1251(QStringLiteral("Молоко")));
  EXPECT_EQ(req[3].part("uid")->data, log[2]["UID"].toString().toLatin1());
}

TEST_F(NaklNal, WithoutACardNoCardSaleButTheLogKeepsTheHeader) {
  Globals& g = globals();
  g.DiscountServer = "127.0.0.1:1";  // nobody listens: the upload stops quietly
  g.DiscountShopCode = QStringLiteral("М01");
  fill(12, {{1, 1}});
  nk->SaveClick();
  nk->WorkClick();
  EXPECT_TRUE(nk->zn.f1());
  // The header has no card number, so no card sale file appears, while the log still gets its
  // record with CardNom 0. FlagLoad stays 0 because nothing was sent, and the failed upload does
  // not undo the accept.
  EXPECT_FALSE(QFile::exists(fileTable().dissale.path));
  const auto log = readRecords("nkllog", fileTable().nkl_log.path);
  ASSERT_EQ(log.size(), 1);
  EXPECT_EQ(log[0]["CardNom"].toInt(), 0);
  EXPECT_EQ(log[0]["FlagLoad"].toInt(), 0);
}

}  // namespace
}  // namespace lmw::test
