// Stock by suppliers: the supplier filter and notes, the per-supplier
// sums, the mail folder as the supplier mailing drives it (hidden window,
// codes ticked, Work), the supplier list file, the escaped HTML copy of the
// mail and the buffer of its own.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QJsonArray>
#include <QJsonObject>
#include <QLineEdit>
#include <QTimer>
#include <QDir>
#include <QGroupBox>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <map>

#include "base/text/CodePage.h"
#include "base/SharedBuffers.h"
#include "common/ui/windows/FormSendMail.h"
#include "platform/PyCheck.h"
#include "platform/SmtpLoopback.h"
#include "model/clients/KlientLookup.h"
#include "reports/ReportsFixture.h"
#include "reports/stock/OstBatchPst.h"
#include "reports/stock/StockNowTestSupport.h"
#include "reports/stock/StockTestSupport.h"
#include "reports/stock/ui/stock/FormRepOstBatchPst.h"
#include "reports/stock/ui/StockReportWindows.h"
#include "shell/WindowRegistry.h"
#include "store/records/RecordsClient.h"
#include "store/TypedFile.h"

namespace lmw {
namespace {

// Checks the stock-by-suppliers report on a small store: four lots of two suppliers on account 1,
// one lot on account 2 and a single sale. OstBatchPstEnv writes the store and the client list and
// empties the report buffers; a test then runs the report object or its window and reads back the
// grid, the print, the mail files or the letter a loopback server received. The HTML test needs no
// store and passes its line straight to the file writer. Settings and buffers are shared by the
// whole process, so the environment has to stand before a report is created.
const char* const kPst = R"({
  "whole": true, "ks": 5,
  "stock": [
    {"model": 7001, "name": "Бумага", "sek": 1, "ps": 1002, "z_c": 3, "p_c": 4, "dt_pr": 440301, "kol": {"1": 5}},
    {"model": 7001, "name": "Бумага", "sek": 1, "ps": 1003, "z_c": 2.5, "p_c": 4, "dt_pr": 440302, "kol": {"1": 2}},
    {"model": 7002, "name": "Клей & Ко", "sek": 2, "ps": 1003, "z_c": 2, "p_c": 3, "kol": {"1": 1}},
    {"model": 7003, "name": "Сок", "sek": 1, "ps": 1004, "z_c": 1, "p_c": 2, "kol": {"2": 3}},
    {"model": 7003, "name": "Сок", "sek": 1, "ps": 1002, "z_c": 1, "p_c": 2, "dt_pr": 440303, "kol": {"1": 4}}
  ],
  "invoices": [
    {"n": 1, "f1": 1, "f2": 1, "d": 14, "m": 3, "g": 24, "lines": [
      {"nn": 7001, "name": "Бумага", "pst": 1002, "sek": 1, "dt_pr": 440301, "kol": 1, "dat_real": 0}]}
  ]
})";

// 1009 has a name but no stock, so it can be listed and ticked yet gives no rows. 1100, which the
// client file also holds, has no name here.
struct OstBatchPstNames : test::AccountNames {
  OstBatchPstNames() : AccountNames({{1, QStringLiteral("Склад")}, {1002, QStringLiteral("Хлебозавод")},
                                              {1003, QStringLiteral("Химпром")}, {1004, QStringLiteral("Соки")},
                                              {1009, QStringLiteral("Арбуз")}}, 5) {}
};

// Members are built in the order declared, so the report environment and the names are in place
// before the constructor body uses them; the folder goes first on destruction.
struct OstBatchPstEnv {
  test::ReportEnv env;
  OstBatchPstNames names;
  QTemporaryDir dir;
  OstBatchPstEnv() {
    globals().KSMax = 5;
    globals().DefShSkl = 1;
    globals().DefKodPst = 1002;
    AssignFileNames();
    test::writeStockStore(dir, "pst.json", kPst);
    TypedFile<Pk> kl(fileTable().klient.path);
    kl.rewrite();
    // The codes are out of name order and the names get trailing blanks, so the window has to sort
    // and trim them itself. Only 1100 falls in group 7; the other four share group 5 with the
    // default supplier 1002.
    for (int32_t code : {1004, 1002, 1003, 1009, 1100}) {
      Pk p;
      p.setKod(code);
      p.setName(names.NameKS(code) + QStringLiteral("   "));
      p.setGrKod(code == 1100 ? 7 : 5);
      kl.append(p);
    }
    kl.close();
    // The buffers outlive a report object: without clearing, a test could be served the rows of
    // the test before it instead of reading its own store.
    ClearOstSpecBuf();
    ClearOstSpecPstBuf();
  }
};

QString mail(const QString& name) { return reports::TRepOstSpecPst::MailDir() + QLatin1Char('/') + name; }

TEST(OstSpecPst, TheMailingRunGivesOneFilePerSupplierWithRows) {
  OstBatchPstEnv e;
  QDir().mkpath(reports::TRepOstSpecPst::MailDir());
  // A leftover file and a subfolder: the run must empty the mail folder first, or the listing
  // below would show them beside the new files.
  test::writeFile(mail(QStringLiteral("old.txt")), "old");
  QDir().mkpath(mail(QStringLiteral("sub")));
  // As the supplier mailing does: created unseen, no progress window.
  reports::TFormRepOstSpecPst w;
  EXPECT_EQ(w.CLBoxPst->count(), 4);  // the default supplier's group only
  EXPECT_EQ(w.CLBoxPst->item(0)->text(), QStringLiteral("Арбуз / 1009"));
  w.Rep->FVideo = false;
  // 1009 has no stock and 4242 is not in the list at all; neither may produce a file or stop the
  // run.
  for (int32_t code : {1002, 1003, 1009, 4242}) w.AddCode(code);
  w.Work();
  QStringList files = QDir(reports::TRepOstSpecPst::MailDir()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
  files.sort();
  EXPECT_EQ(files, (QStringList{QStringLiteral("1002.txt"), QStringLiteral("1003.txt")}));
  const QStringList f = cp::fromCp1251(test::readFile(mail(QStringLiteral("1003.txt")))).split(QStringLiteral("\r\n"));
  EXPECT_EQ(f[2], QStringLiteral(" Остатки товаров поставщика Химпром/1003/ на 15.03.24"));
  EXPECT_EQ(f[3], QStringLiteral(" продажи за 14.03.24"));
  EXPECT_EQ(f[5], QStringLiteral("Наименование товара").rightJustified(40) +
                      QStringLiteral(" Пр.кол-воОст.кол-во Пр/д к-во Дата пр. Дат.реал"));
  EXPECT_TRUE(f[7].startsWith(QStringLiteral(" Бумага <П>")));
  EXPECT_TRUE(f[8].startsWith(QStringLiteral(" Клей & Ко")));
  // Stock of 1003 at purchase and sale prices: 2 x 2.50 + 1 x 2.00 = 7.00 and 2 x 4.00 + 1 x 3.00
  // = 11.00. The only sale was of 1002's goods, hence the zeros.
  EXPECT_EQ(f[9], QStringLiteral("   Остаток        7.00 /        11.00   Продажа        0.00 /         0.00"));
  // The supplier filter keeps 1004's juice out of the combined print.
  const QString all = w.MemoPrint->toPlainText();
  EXPECT_FALSE(all.contains(QStringLiteral("Соки")));
  EXPECT_TRUE(all.contains(QStringLiteral("      *** Хлебозавод / 1002")));
}

TEST(OstSpecPst, NotesAboutOtherSuppliersAndTheSums) {
  OstBatchPstEnv e;
  reports::TRepOstSpecPst v;
  v.FormCreate();
  v.FillPst();
  // No supplier is ticked, which the report takes as all of them; InfoLog below says so.
  v.Sh = 1;
  v.Work();
  // Row 0 is the heading. Then come 1002's paper and juice in rows 1 and 2, and 1003's paper and
  // glue in rows 3 and 4.
  ASSERT_EQ(v.StGrid.rows, 5);
  // Order: supplier, name, receipt date.
  EXPECT_EQ(v.StGrid.cell(13, 1), QStringLiteral("1002 Хлебозавод"));
  EXPECT_EQ(v.StGrid.cell(2, 1), QStringLiteral("Бумага <П>"));
  // The note on 1002's paper describes the lot of the same item from 1003, with the name padded to
  // 20 columns. Row 3 carries the reverse note, so the mark <П> stands on both.
  EXPECT_EQ(v.StGrid.cell(14, 1),
            QStringLiteral("Химпром             (1003)  з.ц.= 2.50  в.ц.= 4.00  кол-во=   2  дата пр.= 02.03.24 // "));
  EXPECT_EQ(v.StGrid.cell(2, 3), QStringLiteral("Бумага <П>"));
  EXPECT_TRUE(v.StGrid.cell(14, 3).startsWith(QStringLiteral("Хлебозавод          (1002)")));
  // Juice of 1004 has no stock on the account: no note about it on 1002's.
  EXPECT_EQ(v.StGrid.cell(2, 2), QStringLiteral("Сок"));
  EXPECT_EQ(v.StGrid.cell(14, 2), QString());
  // Bought at 3 and sold at 4: (4 - 3) / 3 = 33.33.
  EXPECT_EQ(v.StGrid.cell(3, 1).trimmed(), QStringLiteral("33.33"));  // markup percent
  // Without purchase prices in the print: four sums between suppliers, the
  // last one only the stock at purchase prices.
  const QStringList& m = v.MemoPrint;
  // Supplier 1002: 5 x 3 + 4 x 1 = 19 and 5 x 4 + 4 x 2 = 28; one paper sold at 3 and 4.
  const QString between = QStringLiteral("   Остаток       19.00 /        28.00   Продажа        3.00 /         4.00");
  EXPECT_TRUE(m.contains(between)) << m.join('\n').toStdString();
  // QStringList::contains compares whole lines, so this matches only a line that ends right after
  // the purchase sum.
  EXPECT_TRUE(m.contains(QStringLiteral("   Остаток        7.00")));
  EXPECT_TRUE(m.contains(QLatin1Char('+') + QString(85, '-') + QLatin1Char('+')));
  EXPECT_EQ(v.InfoLog(), QStringLiteral("С = Склад/1/ Пост. = Все"));
  v.AddCode(1003);
  EXPECT_EQ(v.InfoLog(), QStringLiteral("С = Склад/1/ Пост. = Химпром/1003/"));
}

TEST(OstSpecPst, OwnBufferWhateverSuppliersAreTicked) {
  OstBatchPstEnv e;
  // Runs the warehouse report first so that its buffer is full when the supplier report starts.
  reports::TRepOstSpec batches;
  batches.FormCreate();
  batches.Sh = 1;
  batches.Work();
  reports::TRepOstSpecPst v;
  v.FormCreate();
  v.FillPst();
  v.Sh = 1;
  v.Work();
  EXPECT_TRUE(v.readStore);  // the warehouse report's buffer is not its
  v.AddCode(1003);
  v.Work();
  // Only the ticks changed, so the second run filters the buffered rows without reading the store
  // again.
  EXPECT_FALSE(v.readStore);
  EXPECT_EQ(v.StGrid.rows, 3);
  // The mark stays although 1002, the supplier the note is about, is now filtered out.
  EXPECT_EQ(v.StGrid.cell(2, 1), QStringLiteral("Бумага <П>"));  // notes as buffered
}

TEST(OstSpecPst, SupplierListFile) {
  OstBatchPstEnv e;
  reports::TFormRepOstSpecPst w;
  w.AddCode(1003);
  w.AddCode(1009);
  // The click asks for confirmation, so the answer must be queued before it; the load below needs
  // one of its own.
  e.env.boxes.rec.queueAnswer(MsgResult::Yes);
  w.SBSaveClick();
  // Codes are written in list order, by name, not in the order they were ticked.
  EXPECT_EQ(test::readFile(fileTable().KeyKl.path), QByteArray("1009\r\n1003\r\n"));
  // An extra tick on the last supplier shows that loading replaces the ticks rather than adding to
  // them.
  w.CLBoxPst->item(3)->setCheckState(Qt::Checked);
  e.env.boxes.rec.queueAnswer(MsgResult::Yes);
  w.SBLoadClick();
  QStringList ticked;
  for (int i = 0; i < w.CLBoxPst->count(); ++i)
    if (w.CLBoxPst->item(i)->checkState() == Qt::Checked) ticked << w.CLBoxPst->item(i)->text();
  EXPECT_EQ(ticked, (QStringList{QStringLiteral("Арбуз / 1009"), QStringLiteral("Химпром / 1003")}));
  // The search passes over the leading blank and the letter case.
  w.EdFind->setText(QStringLiteral(" хим"));
  EXPECT_EQ(w.CLBoxPst->currentRow(), 2);
}

TEST(OstSpecPst, TheHtmlCopyKeepsMarksAndAmpersands) {
  test::ReportEnv env;
  QTemporaryDir d;
  const QStringList lines{QStringLiteral(" Бумага <П>  & Ко")};
  const auto files = reports::WritePstMailFiles(lines, d.path());
  EXPECT_EQ(test::readFile(files.first), cp::toCp1251(lines[0]) + "\r\n");
  // The parser hands back text with character references decoded, so the marks, the ampersand and
  // the double blank must come out as they went in; strip drops only the outer blanks.
  const QString script = QStringLiteral(
      "import sys\nfrom html.parser import HTMLParser\n"
      "class P(HTMLParser):\n  t=''\n  def handle_data(self, d): self.t += d\n"
      "p=P(); p.feed(open(sys.argv[1], encoding='cp1251').read()); print(p.t.strip())\n");
  const QString py = d.filePath(QStringLiteral("read.py"));
  test::writeFile(py, script.toUtf8());
  const QString text = QString::fromUtf8(test::runTool(QStringLiteral("/usr/bin/python3"), {py, files.second})).trimmed();
  EXPECT_EQ(text, QStringLiteral("Бумага <П>  & Ко"));
}

TEST(OstSpecPst, TheWindowFromItsMenuClass) {
  OstBatchPstEnv e;
  shell::WindowRegistry reg;
  reports::registerStockReportWindows(reg);
  std::unique_ptr<QObject> o(reg.create({QStringLiteral("TFormRepOstSpecPst"), 20, QString(), nullptr, {}}));
  auto* w = qobject_cast<reports::TFormRepOstSpecPst*>(o.get());
  ASSERT_NE(w, nullptr);
  // isVisible would prove nothing here, since no child of a window that was never shown is
  // visible.
  EXPECT_TRUE(w->GroupSek->isHidden());
  w->CBoxVZ->setChecked(true);
  w->ButtonWork->click();
  EXPECT_TRUE(e.env.boxes.rec.journal.isEmpty());
  const QString t = w->MemoPrint->toPlainText();
  EXPECT_TRUE(t.contains(QStringLiteral("  7001  1  Бумага <П>"))) << t.toStdString();
  EXPECT_TRUE(t.contains(QLatin1Char('+') + QString(127, '-') + QLatin1Char('+')));
  // Notes paint their cells yellow.
  ASSERT_EQ(w->StGrid->rowCount(), 5);
  // QTableWidget takes row, then column, the reverse of StGrid.cell in the tests above: this is
  // the name in the first data row.
  EXPECT_EQ(w->StGrid->item(1, 2)->background().color(), QColor(Qt::yellow));
  // Any cell of the row will do: the note appears in MemoInfo though the name column is not the
  // one selected.
  w->StGrid->setCurrentCell(1, 3);
  EXPECT_TRUE(w->MemoInfo->toPlainText().startsWith(QStringLiteral("Химпром")));
}

}  // namespace
}  // namespace lmw

namespace lmw {
namespace {

TEST(OstSpecPst, TheSendButtonMailsBothFilesWithTheMarksReadable) {
  test::LoopbackSmtp server("shop", "s3cret");
  ASSERT_GT(server.port(), 0);
  OstBatchPstEnv e;
  Globals& g = globals();
  g.MailSMTP = "127.0.0.1";
  g.MailPort = QString::number(server.port());
  g.MailAdres = "shop@firm.ru";
  g.MailUser = "shop";
  g.MailPas = "s3cret";
  reports::TFormRepOstSpecPst w;
  w.SButSendClick();  // the conditions page: nothing
  EXPECT_TRUE(server.messages().empty());
  w.ButtonWork->click();
  // The send click blocks in a modal window, so this must be queued beforehand; it runs inside
  // that window's event loop.
  QTimer::singleShot(0, [] {
    auto* mail = qobject_cast<TFormSendMail*>(QApplication::activeModalWidget());
    if (!mail) {
      ADD_FAILURE() << "no mail window";
      // Another modal window, such as a message box, is closed too; otherwise the send click would
      // never return and the test would hang instead of failing.
      if (QApplication::activeModalWidget()) QApplication::activeModalWidget()->close();
      return;
    }
    mail->EdMail->setText("boss@example.org");
    mail->ButRun->click();
    if (mail->isVisible()) mail->close();
  });
  w.SButSendClick();
  const auto msgs = server.messages();
  ASSERT_EQ(msgs.size(), 1);
  const QJsonArray atts = msgs[0]["attachments"].toArray();
  ASSERT_EQ(atts.size(), 2);
  QByteArray html, text;
  // Told apart by extension, so the order of the attachments does not matter.
  for (const auto& a : atts) {
    const QByteArray data = QByteArray::fromBase64(a.toObject()["b64"].toString().toLatin1());
    (a.toObject()["name"].toString().endsWith(".htm") ? html : text) = data;
  }
  EXPECT_TRUE(cp::fromCp1251(text).contains(QStringLiteral("Бумага <П>")));
  const QString htm = e.dir.filePath(QStringLiteral("got.htm"));
  test::writeFile(htm, html);
  // json.dumps escapes non-ASCII letters, so the Cyrillic text does not depend on the encoding of
  // Python's output.
  const QJsonObject got = test::runPythonJson(QStringLiteral(R"(
import json, sys
from html.parser import HTMLParser
class P(HTMLParser):
    t = ''
    def handle_data(self, d): self.t += d
p = P(); p.feed(open(sys.argv[1], encoding='cp1251').read())
print(json.dumps({'text': p.t}))
)"),
                                                 {htm})
                              .object();
  EXPECT_TRUE(got["text"].toString().contains(QStringLiteral("Бумага <П>"))) << got["text"].toString().toStdString();
  EXPECT_TRUE(got["text"].toString().contains(QStringLiteral("Клей & Ко")));
}

}  // namespace
}  // namespace lmw
