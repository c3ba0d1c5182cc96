// The picking through the price server: the price file sent as the server
// expects it (a loopback server records the form), the orders fetched,
// listed, made into an unsaved cash invoice and archived, and the price
// tags printed through PDF, read back by pdftotext and zbarimg.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QTableWidget>

#include "base/messages/MessageBox.h"
#include "docs/MenuOpen.h"
#include "docs/cash/NaklNal.h"
#include "docs/cash/ui/CashWindows.h"
#include "docs/cash/ui/FormNaklNal.h"
#include "exchange/handhelds/packages/RepsEnv.h"
#include "exchange/handhelds/channels/PriceServer.h"
#include "exchange/handhelds/channels/PriceTags.h"
#include "exchange/handhelds/channels/ui/FormMobilKolvet.h"
#include "exchange/handhelds/packages/ui/RepsWindows.h"
#include "goods/info/InfoTCen.h"
#include "platform/HttpLoopback.h"
#include "platform/report/Export.h"
#include "platform/report/Report.h"
#include "platform/sys/Clock.h"
#include "shell/WindowRegistry.h"
#include "store/records/RecordsPrices.h"
#include "support/TestUtil.h"

namespace lmw::test {

using namespace lmw::reps;

namespace pricesrv_test {

QString kolvetJson() { return fixturePath(QStringLiteral("exchange/handhelds/packages/autoost.json")); }

// Each line is code, quantity, price and name, in that order, and must have all four. The values
// go into the XML unescaped, so they may not contain an ampersand or an opening angle bracket. The
// remark is wrapped in blanks, which the reader has to trim.
QByteArray order(const QString& shop, int num, const QString& prim, const QList<QStringList>& lines) {
  QString x = QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Order><Head><ShopName>%1</ShopName>"
                             "<Prim1> %2 </Prim1><ZakazNum>%3</ZakazNum></Head><Tables>")
                  .arg(shop, prim)
                  .arg(num);
  for (const QStringList& l : lines)
    x += QStringLiteral("<Table><Code>%1</Code><SelCount>%2</SelCount><Cen>%3</Cen><Name>%4</Name></Table>")
             .arg(l[0], l[1], l[2], l[3]);
  return (x + QStringLiteral("</Tables></Order>\n")).toUtf8();
}

// Returns standard output only. A program that is missing or fails gives an empty or short text,
// so the checks for expected words fail.
QString tool(const QString& prog, const QStringList& args) {
  QProcess p;
  p.start(prog, args);
  p.waitForFinished(60000);
  return QString::fromUtf8(p.readAllStandardOutput());
}

// Each test sets the server's code and address before calling open(), because the window takes
// them up as it opens. The environment comes first among the members, so it outlives the
// presenter, the registry and the main window.
class PriceServerWindow : public ::testing::Test {
 protected:
  RepsEnv env{kolvetJson()};
  RecordingPresenter boxes;
  shell::WindowRegistry reg;
  QWidget mainWin;
  // Guarded pointers: a window that has already been destroyed reads as null, and deleting null
  // does nothing.
  std::vector<QPointer<QObject>> shown;
  void SetUp() override {
    setMessagePresenter(&boxes);
    registerRepsWindows(reg);
    registerCashWindows(shell::windowRegistry());
  }
  void TearDown() override {
    // The windows go first, while the presenter and the main window still exist. The presenter is
    // then unset, since it is a member of the fixture and dies with it.
    for (auto& w : shown) delete w.data();
    setMessagePresenter(nullptr);
  }
  // Opens the window by its menu entry, as a user would, and may give null, so callers assert on
  // the result before using it.
  TFormMobilKolvet* open() {
    auto* w = OpenFromMenu<TFormMobilKolvet>(reg, mainWin, shown, QStringLiteral("MenuMobilKolvet"),
                                             QStringLiteral("Работа с КПК (набор расходных накладных)"));
    return w;
  }
  QStringList memo(TFormMobilKolvet* w) { return w->MemoInfo->toPlainText().split('\n'); }
};

}  // namespace pricesrv_test

using namespace pricesrv_test;

TEST(PriceServer, ListRepliesSplitAndOnlyPlainNamesPass) {
  // Semicolon, comma and blank all separate names, while quotes keep a blank inside one: "x y.zz"
  // stays whole. The result is sorted, so a.zz comes before c.zz although the server sent it
  // later.
  EXPECT_EQ(SplitServerList("c.zz;a.zz, b.txt \"x y.zz\""), QStringList({"a.zz", "b.txt", "c.zz", "x y.zz"}));
  // A step up, a subfolder with either slash, an absolute path, a drive letter and an empty name:
  // each could lead out of the intake folder or name no file.
  for (const char* bad : {"../a.zz", "a/b.zz", "a\\b.zz", "/etc/a.zz", "C:a.zz", ""})
    EXPECT_FALSE(PlainServerName(QString::fromLatin1(bad))) << bad;
  EXPECT_TRUE(PlainServerName(QStringLiteral("12_3.zz")));
  // A NUL would cut the local name; no control character passes.
  for (const QString& bad : {QStringLiteral("17_a.zz") + QChar(0) + QStringLiteral("1"), QStringLiteral("a\tb.zz"),
                             QStringLiteral("a\r.zz"), QStringLiteral("a\x7f.zz"), QStringLiteral("a\u0085.zz")})
    EXPECT_FALSE(PlainServerName(bad)) << ShownServerName(bad).toStdString();
  // For the log the NUL is spelled out as \x00; the last 1 in the expected text is the ordinary
  // character that follows it.
  EXPECT_EQ(ShownServerName(QStringLiteral("17_a.zz") + QChar(0) + QStringLiteral("1")),
            QStringLiteral("17_a.zz\\x001"));
}

TEST_F(PriceServerWindow, ThePriceFileGoesToTheServerWithItsFieldsInOrder) {
  // One scripted answer, so one request is expected.
  LoopbackHttp http({{200, "ok"}});
  SetPriceServerPas(QStringLiteral("654321"));
  SetPriceServerHost(http.host());
  auto* w = open();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->windowTitle(), QStringLiteral("Работа с КПК (набор расходных накладных)"));
  EXPECT_EQ(w->EdServer->text(), http.host());
  EXPECT_EQ(w->PageControl1->count(), 3);
  w->ButSend->click();
  // Asserted, not just expected, because the next line takes the first request.
  ASSERT_EQ(http.seen().size(), 1u) << w->MemoInfo->toPlainText().toStdString();
  const HttpSeen s = http.seen()[0];
  EXPECT_EQ(s.path, QByteArray("/index.php"));
  // Compares the list as it came, so a change in the order of the form fields fails as well as a
  // missing one.
  EXPECT_EQ(s.names(), QList<QByteArray>({"file", "action", "pas", "dir", "userfile"}));
  EXPECT_EQ(s.part("file")->data, QByteArray("price.zz"));
  EXPECT_EQ(s.part("action")->data, QByteArray("put"));
  EXPECT_EQ(s.part("pas")->data, QByteArray("654321"));
  EXPECT_EQ(s.part("dir")->data, QByteArray("price"));
  EXPECT_EQ(s.part("userfile")->contentType, QByteArray("application/octet-stream"));
  EXPECT_EQ(memo(w), QStringList({"Подготовка данных началась.", "Подготовка данных завершена.", "Прайс-лист сформирован.",
                                  "Начало отправки данных.", "Прайс-лист отправлен на сервер."}));
  // The code is kept sealed; the log never shows it.
  EXPECT_FALSE(readFile(globals().DirCommon + "/Global.ini").contains("654321"));
  EXPECT_FALSE(w->MemoInfo->toPlainText().contains(QStringLiteral("654321")));
  // What was sent: a row per card and account with stock, codes from 1000.
  const QString sent = globals().DirTemp + "/sent.zz";
  writeFile(sent, s.part("userfile")->data);
  const QJsonArray rows = dataSetRows(sent, QStringLiteral("Row"));
  // The first card on accounts 0 and 1, two more of 7000, 10000, 9000, 8000,
  // 10002 on account 2; 10001 has none.
  ASSERT_EQ(rows.size(), 8);
  // The first card yields one row per account, not a sum: 4 in stock in the first row and 2 in the
  // second.
  EXPECT_EQ(rows[0].toObject().value("Name").toString(), QStringLiteral("Чай черный"));
  EXPECT_EQ(rows[0].toObject().value("Code").toString(), QStringLiteral("7000"));
  EXPECT_EQ(rows[0].toObject().value("OstCount").toString(), QStringLiteral("4"));
  EXPECT_EQ(rows[1].toObject().value("OstCount").toString(), QStringLiteral("2"));
  EXPECT_EQ(rows[0].toObject().value("Cen").toString(), QStringLiteral("12.34"));
  EXPECT_EQ(xmllintOk(sent), 0);
  // A blank server: the message, the button left disabled.
  w->EdServer->setText(QStringLiteral("  "));
  w->ButSend->click();
  // The whole log is this one line, so a new attempt starts by clearing the messages of the last
  // one. Blanks alone count as no server.
  EXPECT_EQ(memo(w), QStringList{"Необходимо задать сервер."});
  EXPECT_FALSE(w->ButSend->isEnabled());
  w->close();
  // The address is stored from the edit field: it was blanked above, so the host set at the start
  // is gone.
  EXPECT_EQ(PriceServerHost(), QString());
}

TEST_F(PriceServerWindow, OrdersAreFetchedListedMadeIntoAnInvoiceAndArchived) {
  // The clock is held at 15 March 2024, which gives the archive folder checked below its name,
  // 2024_03_15.
  sys::ManualClock clock(QDateTime(QDate(2024, 3, 15), QTime(10, 0)));
  sys::setClock(&clock);
  // The quantity has a decimal comma. 2,4 at a price of 10 must come to 24 in the list; read as 2
  // it would give 20.
  const QByteArray a = order(QStringLiteral("Иванов"), 7, QStringLiteral("к обеду"),
                             {{"7000", "2,4", "10", "Чай"}});
  // Two lines of the same goods, 1 and 2 pieces, and one code that has no card.
  const QByteArray c = order(QStringLiteral("Петров"), 9, QString(),
                             {{"7000", "1", "5", "Чай"}, {"7000", "2", "5", "Чай"}, {"5555", "1", "3", "Нет такого"}});
  // Five answers, used up in turn: the list, then a get and a delete for a.zz and the same for
  // c.zz. b.txt and ../d.zz must cause no request, or the answers would go to the wrong calls.
  LoopbackHttp http({{200, "a.zz;b.txt,c.zz ../d.zz"}, {200, a}, {200, ""}, {200, c}, {200, ""}});
  SetPriceServerPas(QStringLiteral("111222"));
  SetPriceServerHost(http.host());
  auto* w = open();
  ASSERT_NE(w, nullptr);
  // An order without lines and one cut off in the middle, laid directly into the intake folder to
  // show that neither stops the others from being listed.
  writeFile(w->Core().DirIn + "/empty.zz", order(QStringLiteral("Никто"), 1, QString(), {}));
  writeFile(w->Core().DirIn + "/broken.zz", "<Order><Head>");
  w->ButLoad->click();
  const std::vector<HttpSeen> seen = http.seen();
  ASSERT_EQ(seen.size(), 5u) << w->MemoInfo->toPlainText().toStdString();
  QStringList calls;
  // The list request has no file field, so the name is added only where there is one.
  for (const HttpSeen& s : seen)
    calls << QString::fromUtf8(s.part("action")->data + (s.part("file") ? " " + s.part("file")->data : QByteArray()));
  // Each order is deleted right after its own get, before the next is fetched.
  EXPECT_EQ(calls, QStringList({"list", "get a.zz", "delete a.zz", "get c.zz", "delete c.zz"}));
  EXPECT_EQ(seen[0].names(), QList<QByteArray>({"action", "dir", "pas"}));
  EXPECT_EQ(seen[1].names(), QList<QByteArray>({"action", "dir", "pas", "file"}));
  const QString log = w->MemoInfo->toPlainText();
  // Names that are passed over are still logged; only the two fetched orders are counted.
  for (const char* n : {"a.zz", "b.txt", "c.zz", "../d.zz", "Получено 2 заказов"})
    EXPECT_TRUE(log.contains(QString::fromUtf8(n))) << n;
  EXPECT_FALSE(QFileInfo::exists(w->Core().DirIn + "/../d.zz"));
  // The order is stored byte for byte as the server sent it.
  EXPECT_EQ(readFile(w->Core().DirIn + "/a.zz"), a);

  w->ButRef->click();
  ASSERT_EQ(w->StGList->rowCount(), 2);  // the empty and the broken order are left out
  EXPECT_EQ(w->StGList->item(0, 1)->text(), QStringLiteral("Иванов"));
  EXPECT_EQ(w->StGList->item(0, 3)->text(), QStringLiteral("7"));
  // The quantity column shows 2 for 2,4, while the sum beside it is worked out from the full
  // value: 2,4 x 10 = 24.
  EXPECT_EQ(w->StGList->item(0, 4)->text().trimmed(), QStringLiteral("2"));
  EXPECT_EQ(w->StGList->item(0, 5)->text().trimmed(), QStringLiteral("24"));
  EXPECT_EQ(w->StGList->horizontalHeaderItem(4)->text(), QStringLiteral("Кол-во"));

  // Петров's order: both lines of 7000 on one item, 5555 reported.
  w->StGList->selectRow(1);
  // The size of the invoice file before the run; an unchanged size afterwards shows that no record
  // was added.
  const int filesBefore = int(QFileInfo(fileTable().nz_a.path).size());
  w->ButRunNkl->click();
  auto* inv = dynamic_cast<TFormNaklNal*>(w->LastInvoice);
  ASSERT_NE(inv, nullptr);
  EXPECT_TRUE(inv->isVisible());
  // The note is the order number, a blank and the trimmed remark. This order has no remark, so "9
  // " remains.
  EXPECT_EQ(inv->Nal().zn.prim(), QStringLiteral("9 "));
  // Adds up the chosen quantities over all rows of goods 7000, so it doesn't matter which row took
  // them: 1 + 2 = 3.
  double sel7000 = 0;
  for (int i = 0; i < inv->Nal().StGBaza().Count(); ++i) {
    const TBzElem& e = *inv->Nal().StGBaza().As<TBzElem>(i);
    if (e.KeySel && e.b.model() == 7000) sel7000 += e.KolSel;
  }
  EXPECT_DOUBLE_EQ(sel7000, 3);
  EXPECT_GT(inv->Nal().StGBody().Count(), 0);
  // One box in all: the unknown code is reported and the rest of the order still goes into the
  // invoice.
  ASSERT_EQ(boxes.journal.size(), 1);
  // The name comes from the order itself, as there is no card to take it from.
  EXPECT_EQ(boxes.journal[0].text, QStringLiteral("Товар Нет такого [5555]  не найден в списке."));
  EXPECT_EQ(boxes.journal[0].caption, QStringLiteral("Внимание !"));
  // Left open, not saved.
  EXPECT_EQ(int(QFileInfo(fileTable().nz_a.path).size()), filesBefore);
  delete inv;

  // Into the day's archive; a second of the same name stays and is reported.
  w->StGList->selectRow(0);
  w->ButMove->click();
  EXPECT_TRUE(QFileInfo::exists(globals().DirBase + "/TArhiv/2024_03_15/a.zz"));
  // The archived order leaves the list at once, without a refresh.
  EXPECT_EQ(w->StGList->rowCount(), 1);
  // The same order arrives again after its namesake has been archived.
  writeFile(w->Core().DirIn + "/a.zz", a);
  w->ButRef->click();
  w->StGList->selectRow(0);
  w->ButMove->click();
  EXPECT_TRUE(QFileInfo::exists(w->Core().DirIn + "/a.zz"));
  // The clock is a local of this test, so it is taken out before it goes out of scope.
  sys::setClock(nullptr);
}

TEST_F(PriceServerWindow, AFailedListIsAConnectionError) {
  LoopbackHttp http({{500, "no"}});
  SetPriceServerHost(http.host());
  auto* w = open();
  ASSERT_NE(w, nullptr);
  w->ButLoad->click();
  EXPECT_TRUE(w->MemoInfo->toPlainText().contains(
      QStringLiteral("Ошибка соединения с сервером. Проверьте наличие соединения с интернет.")));
  // After a failed list nothing more is asked of the server.
  EXPECT_EQ(http.seen().size(), 1u);
}

TEST_F(PriceServerWindow, TagsPrintWithTheirNamesPricesAndBarcodes) {
  std::vector<TListCen> tags(2);
  tags[0].setName(QStringLiteral("Чай черный"));
  // The fraction is dropped, not rounded: 7000.6 is read back as 7000 below, not 7001.
  tags[0].setNN(7000.6);
  tags[0].setCen(12.5);
  // The digits kept in this field are the ones expected back from the printed barcode.
  tags[0].setPrim(QStringLiteral("4600000000017"));
  tags[1].setName(QStringLiteral("Пиво светлое"));
  tags[1].setNN(10000);
  tags[1].setCen(55);
  tags[1].setPrim(QStringLiteral("4600000000024"));
  // The tags are stored before the window opens, as it fills its list on opening.
  goods::AppendListCen(tags);
  auto* w = open();
  ASSERT_NE(w, nullptr);
  ASSERT_EQ(w->StGListCen->rowCount(), 2);
  EXPECT_EQ(w->StGListCen->item(0, 1)->text(), QStringLiteral("Пиво светлое"));  // by name
  // Sorting by name puts the tea, added first, into the second place.
  EXPECT_DOUBLE_EQ(w->Tags[1].RecL.NN(), 7000);
  // Tag types and template numbers don't run in step: 2 takes FRRep03 and 1 takes FRRep04. A type
  // with no template gives an empty path.
  EXPECT_EQ(TagTemplate(2), QStringLiteral(":/reps/templates/FRRep03.lrx"));
  EXPECT_EQ(TagTemplate(1), QStringLiteral(":/reps/templates/FRRep04.lrx"));
  EXPECT_EQ(TagTemplate(4), QString());
  const QString pdf = globals().DirTemp + "/tags.pdf";
  int previews = 0;
  // Stands in for the preview on screen. Each print goes to the same PDF, so a later one replaces
  // the one before.
  w->OnPreview = [&](report::Report& r) {
    ++previews;
    EXPECT_TRUE(r.exportTo(report::ExportFormat::Pdf, pdf));
  };
  w->ComBoxType->setCurrentIndex(2);
  w->ButPrintAllMini->click();
  ASSERT_EQ(previews, 1);
  const QString text = tool(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
  EXPECT_TRUE(text.contains(QStringLiteral("Чай черный"))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("Пиво светлое")));
  // Prices are printed with two decimals: 12.5 becomes 12.50.
  EXPECT_TRUE(text.contains(QStringLiteral("12.50")));
  EXPECT_TRUE(text.contains(QStringLiteral("55.00")));
  // At 400 dpi the bars are sharp enough to decode. With -singlefile only the first page is drawn
  // and no page number is added, which gives the name tags.png used next.
  tool(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("400"), QStringLiteral("-png"),
                                    QStringLiteral("-singlefile"), pdf, globals().DirTemp + "/tags"});
  // With --raw only the decoded digits are printed, without the barcode type in front.
  const QString codes = tool(QStringLiteral("zbarimg"), {QStringLiteral("-q"), QStringLiteral("--raw"),
                                                         globals().DirTemp + "/tags.png"});
  // Pictures are kept only when the variable names a folder; a plain test run skips this.
  if (const QString shots = qEnvironmentVariable("LMW_WALK_SHOTS"); !shots.isEmpty())
    QFile::copy(globals().DirTemp + "/tags.png", shots + QStringLiteral("/tags-print.png"));
  EXPECT_TRUE(codes.contains(QStringLiteral("4600000000017"))) << codes.toStdString();
  EXPECT_TRUE(codes.contains(QStringLiteral("4600000000024")));
  // One tag, copies "-3": three times; letters: once.
  w->StGListCen->selectRow(1);
  // The sign is ignored, so -3 prints three tags.
  w->EdCountMini->setText(QStringLiteral("-3"));
  w->ButPrintMini->click();
  ASSERT_EQ(previews, 2);
  // The PDF was written anew, so the three names found all come from this print and none from the
  // one before.
  EXPECT_EQ(tool(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")}).count(QStringLiteral("Чай черный")), 3);
  // Text that holds no number falls back to one copy, not to none.
  EXPECT_EQ(TagCopies(QStringLiteral("abc")), 1);
  EXPECT_EQ(TagCopies(QStringLiteral("-3")), 3);
  if (const QString shots = qEnvironmentVariable("LMW_WALK_SHOTS"); !shots.isEmpty()) {
    QDir().mkpath(shots);
    // One picture for each of the window's three pages.
    for (int i = 0; i < 3; ++i) {
      w->PageControl1->setCurrentIndex(i);
      w->grab().save(shots + QStringLiteral("/mobilkolvet-%1.png").arg(i));
    }
  }
}

}  // namespace lmw::test
