// The real-time sales analysis offscreen on the embedded engine, opened from
// its menu row through the window registry: the new lines fetched from a
// loopback card server into LOG_NKL, a sale and its cancellation grouped to
// nothing, prepayments listed only by their status, the totals, the text
// view line for line, and a card bound to a sale by its two posts.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QDateEdit>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

#include "base/text/CodePage.h"
#include "base/Globals.h"
#include "base/messages/MessageBox.h"
#include "db/DataMod.h"
#include "exchange/web/WebStorage.h"
#include "exchange/web/cards/Avans.h"
#include "exchange/web/cards/ui/CardsGrid.h"
#include "exchange/web/cards/ui/FormRepSaleRealTime.h"
#include "exchange/web/ui/WebWindows.h"
#include "platform/HttpLoopback.h"
#include "platform/printer/PdfPrinter.h"
#include "platform/printer/Printer.h"
#include "reports/ReportsFixture.h"
#include "platform/sys/Clock.h"
#include "support/SqlFixture.h"
#include "support/StoreFixture.h"
#include "WindowsTestUtil.h"

namespace lmw::test {
namespace {

// Builds one log row as the card server sends it, in UTF-8. The document number doubles as the
// minute of datwork, so document 11 gives 10:11:00, and it must have two digits below 60. The six
// strings go into %4 to %9 in one call, so a percent sign inside one of them cannot be taken for a
// later placeholder.
QByteArray row(int id, const char* dat, int docnom, const char* shop, const char* code1, const char* name,
               const char* count, const char* rcen, const char* ucen, int card = 0, const char* prim = "") {
  return QStringLiteral("<row><ID>%1</ID><ts>2026-12-05 10:00:00</ts><workcode>1</workcode><dat>%2</dat>"
                        "<docnom>%3</docnom><codett>%4</codett><code1>%5</code1><namet>%6</namet><count>%7</count>"
                        "<rcen>%8</rcen><ucen>%9</ucen><cardnom>%10</cardnom><prim>%11</prim>"
                        "<datwork>%2 10:%3:00</datwork><uid>U%1</uid></row>")
      .arg(id)
      .arg(QString::fromLatin1(dat))
      .arg(docnom)
      .arg(QString::fromUtf8(shop), QString::fromLatin1(code1), QString::fromUtf8(name), QString::fromLatin1(count),
           QString::fromLatin1(rcen), QString::fromLatin1(ucen))
      .arg(card)
      .arg(QString::fromUtf8(prim))
      .toUtf8();
}

class RealTime : public CardsSql {
 protected:
  // The base sets up first, so that the settings below are the ones in force when a test opens the
  // window.
  void SetUp() override {
    CardsSql::SetUp();
    Globals& g = globals();
    g.DiscountRoot = false;  // no prepayment load from the hub here
    g.DiscountServer.clear();
  }
  QByteArray reply() {
    return cp::toCp1251(QString::fromUtf8(
        "<rows>" + row(1, "2026-12-05", 11, "М01", "2001", "Чай &amp;amp; сахар", "1", "90", "100", 0, "SN=A1,UIN=U-7") +
        row(2, "2026-12-05", 11, "М01", "2001", "Чай &amp;amp; сахар", "-1", "90", "100") +
        row(3, "2026-12-06", 12, "М02", "2002", "Кофе", "2", "250,5", "300", 777) +
        row(4, "2026-12-06", 13, "М02", "2003", "Сок", "1.5", "50", "50") + "</rows>"));
  }
};

TEST_F(RealTime, TheFetchStoresTheLinesAndTheListGroupsTheSales) {
  LoopbackHttp srv({{200, reply()}});
  globals().DiscountServer = srv.host();
  std::unique_ptr<web::TFormRepSaleRealTime> w(OpenFromMenuRow<web::TFormRepSaleRealTime>(reg, "MenuRepSaleRealTime"));
  ASSERT_TRUE(w);
  // The window opens on 1 December 2026 to 1 January 2027. The reply's lines are of 5 and 6
  // December, so they are listed without touching the dates.
  EXPECT_EQ(w->DTPBeginLog->date(), QDate(2026, 12, 1));
  EXPECT_EQ(w->DTPEndLog->date(), QDate(2027, 1, 1));
  EXPECT_EQ(w->StGRep->rows(), 0);
  w->ButSync->click();
  ASSERT_EQ(srv.seen().size(), 1u);
  EXPECT_EQ(srv.seen()[0].path, "/save-nkl.php");
  EXPECT_EQ(srv.seen()[0].part("action")->data, "select_log");
  // Nothing is stored yet, so the fetch asks for the lines after ID 0.
  EXPECT_EQ(srv.seen()[0].part("maxid")->data, "0");
  ASSERT_FALSE(boxes.rec.journal.isEmpty());
  EXPECT_EQ(boxes.rec.journal.last().text, QStringLiteral("Данные успешно получены."));
  EXPECT_EQ(web::webStorage().LogMaxID(), 4);
  // The fractional quantity is stored as none, and so not listed.
  ASSERT_EQ(w->StGRep->rows(), 2);
  EXPECT_EQ(w->StGRep->cell(0, 3), QStringLiteral("Кофе"));
  EXPECT_EQ(w->StGRep->cell(0, 2), QStringLiteral("777"));
  // The price 250.5 is shown rounded to 251, while the discount fits the unrounded one: 49.5 of
  // 300 is 16.5 %, shown as 17. Worked from 251 it would be 16.3 and show 16.
  EXPECT_EQ(w->StGRep->cell(0, 6).trimmed(), QStringLiteral("251"));
  EXPECT_EQ(w->StGRep->cell(0, 7).trimmed(), QStringLiteral("17"));
  // The sale and its cancellation: quantity 0, both prices 0.
  EXPECT_EQ(w->StGRep->cell(1, 3), QStringLiteral("Чай & сахар"));
  EXPECT_EQ(w->StGRep->cell(1, 4).trimmed(), QStringLiteral("0"));
  EXPECT_EQ(w->StGRep->cell(1, 5).trimmed(), QStringLiteral("0"));
  EXPECT_EQ(w->StGRep->cell(1, 6).trimmed(), QStringLiteral("0"));
  // Only the first of the two grouped lines carries a remark. Its SN and UIN values must survive
  // the grouping and land in separate columns.
  EXPECT_EQ(w->StGRep->cell(1, 8), QStringLiteral("A1"));
  EXPECT_EQ(w->StGRep->cell(1, 9), QStringLiteral("U-7"));
  // Sold is 2 × 250.5 = 501 and not 2 × 251; the discount is 2 × 300 - 501 = 99. The cancelled tea
  // adds nothing to either.
  EXPECT_EQ(w->LabSum->text(), QStringLiteral("Итого продажи на сумму  501  сумма скидки  99"));
  EXPECT_EQ(w->LabCount->text(), QStringLiteral("Итого кол-во  2"));
  // A shop ticked: only its sales (the list is made when the window opens).
  w.reset(OpenFromMenuRow<web::TFormRepSaleRealTime>(reg, "MenuRepSaleRealTime"));
  // The first window was opened before any line was stored; this one finds both shops in the log.
  ASSERT_EQ(w->CLBoxShop->count(), 2);
  for (int i = 0; i < w->CLBoxShop->count(); ++i)
    if (w->CLBoxShop->item(i)->text() == QStringLiteral("М01")) w->CLBoxShop->item(i)->setCheckState(Qt::Checked);
  w->ButRefresh->click();
  ASSERT_EQ(w->StGRep->rows(), 1);
  EXPECT_EQ(w->StGRep->cell(0, 0), QStringLiteral("М01"));
  // The text view, line for line.
  for (int i = 0; i < w->CLBoxShop->count(); ++i) w->CLBoxShop->item(i)->setCheckState(Qt::Unchecked);
  // With no shop ticked the list is not filtered, so both sales return before the text is made
  // from them.
  w->ButRefresh->click();
  w->ButRefreshRep->click();
  const QStringList lines = w->MemoRep->toPlainText().split(QLatin1Char('\n'));
  // A heading, a blank line, a line for each sale, a blank line and the totals. 600 is 2 × 300
  // before the discount, and the card column shows 0 where the grid leaves the cell empty.
  const QStringList want{
      QStringLiteral("ТТ         Дата             N карты    Наименование товара                      Кол-во     Цена вит.  Цена прод.  % ск."),
      QString(),
      QStringLiteral("М02        06.12.26   10:12        777 Кофе                                              2        300        251  17"),
      QStringLiteral("М01        05.12.26   10:11          0 Чай & сахар                                       0          0          0   0"),
      QString(),
      QString(80, QLatin1Char(' ')) + QStringLiteral("         2        600        501")};
  EXPECT_EQ(lines, want);
  // Printed from the text view's file, written in Windows-1251.
  QTemporaryDir pdf;
  printer::currentPrinter().setPdfFolder(pdf.path());
  // The refresh makes the printer list take in the new folder, so that the PDF printer can be
  // chosen by name on the next line.
  printer::currentPrinter().refresh();
  ASSERT_TRUE(printer::currentPrinter().setPrinterName(QStringLiteral("PDF")));
  w->ButPrintRep->click();
  const auto jobs = printer::readPdfJournal(pdf.path());
  // The current printer is shared by the whole program, so the folder is taken off again once the
  // job journal has been read.
  printer::currentPrinter().setPdfFolder({});
  printer::currentPrinter().refresh();
  EXPECT_EQ(QFileInfo(w->PrintFN).fileName(), QStringLiteral("log_real_sale.txt"));
  EXPECT_TRUE(w->PrintFN.startsWith(globals().DirTemp));
  QFile printed(w->PrintFN);
  ASSERT_TRUE(printed.open(QIODevice::ReadOnly));
  // Only the first six lines are compared, so whatever follows the last line break does not
  // matter. The file breaks its lines with CR LF, the text view with LF alone.
  EXPECT_EQ(cp::fromCp1251(printed.readAll()).split(QStringLiteral("\r\n")).mid(0, 6), want);
  ASSERT_EQ(jobs.size(), 1u);
  const QString text = QString::fromUtf8(
      runTool(QStringLiteral("pdftotext"), {jobs[0].value(QStringLiteral("file")).toString(), QStringLiteral("-")}));
  EXPECT_TRUE(text.contains(QStringLiteral("Чай & сахар"))) << text.toStdString();
  Shots(w.get(), w->PControl, QStringLiteral("realtime"));
  w.reset();
}

// Five prepayments are stored and two are listed, those with status 1 and 2. Statuses 8 and 16
// stay out, and so does the deleted one with status 4.
TEST_F(RealTime, PrepaymentsAreListedByTheirStatusOnly) {
  // A failed ASSERT leaves only this lambda and not the test, so the row counts further down also
  // guard against a record that was not stored.
  const auto add = [](const char* name, int32_t status, double sum, bool del = false) {
    TRecAvans r = TAvansElem::CreateNew().Rec;
    r.setNameT(QString::fromUtf8(name));
    r.setDocDat(fromQDate(QDate(2026, 12, 4)));
    r.setStatus(status);
    r.setSumAvans(sum);
    // The quantity is 2 in each record, yet the total below is 1000 + 100 = 1100: the sum is that
    // of the whole prepayment and is not multiplied.
    r.setKol(2);
    r.setSCode(QStringLiteral("М03"));
    r.setFlagDel(del);
    ASSERT_TRUE(web::StoreAvans(r));
  };
  add("Диван", 1, 1000);
  add("Шкаф", 8, 500);
  add("Стол", 16, 500);
  add("Кресло", 4, 300, true);
  add("Полка", 2, 100);
  std::unique_ptr<web::TFormRepSaleRealTime> w(OpenFromMenuRow<web::TFormRepSaleRealTime>(reg, "MenuRepSaleRealTime"));
  ASSERT_TRUE(w);
  EXPECT_EQ(w->StGRep->rows(), 0);
  // The click alone lists the prepayments again; no refresh button is needed.
  w->CBoxAvans->click();
  ASSERT_EQ(w->StGRep->rows(), 2);
  QStringList names{w->StGRep->cell(0, 3), w->StGRep->cell(1, 3)};
  // Both prepayments have the same date, so the names are sorted and the test does not depend on
  // their order.
  names.sort();
  EXPECT_EQ(names, (QStringList{QStringLiteral("Аванс за Диван"), QStringLiteral("Аванс за Полка")}));
  EXPECT_EQ(w->StGRep->color(0, 0), 0xFFFF00u);
  // Thousands apart by the no-break blank of the grouped format.
  EXPECT_EQ(w->LabSum->text(), QStringLiteral("Итого продажи на сумму  1\u00A0100  сумма скидки  0"));
}

TEST_F(RealTime, TheBindingSendsBothPostsAndSetsTheCardOnlyAfterOne) {
  LoopbackHttp srv({{200, reply()}});
  globals().DiscountServer = srv.host();
  std::unique_ptr<web::TFormRepSaleRealTime> w(OpenFromMenuRow<web::TFormRepSaleRealTime>(reg, "MenuRepSaleRealTime"));
  ASSERT_TRUE(w);
  w->ButSync->click();
  ASSERT_EQ(w->StGRep->rows(), 2);
  EXPECT_TRUE(w->ButBindCard->isEnabled());
  QString typed = QStringLiteral("555");
  // Stands in for the number prompt. It captures typed by reference, so the later cases change the
  // number without setting the hook again.
  w->askCardNumber = [&](QString& t) {
    t = typed;
    return true;
  };
  // Refused first: the card stays as it was.
  LoopbackHttp no({{200, "0"}, {200, "x"}});
  globals().DiscountServer = no.host();
  w->StGRep->selectRow(1);
  // The answer must be queued before the click, because the question is asked while the click is
  // being handled.
  boxes.rec.queueAnswer(MsgResult::Yes);
  w->ButBindCard->click();
  // The second post goes out even though the first was answered 0; the card is still not set.
  ASSERT_EQ(no.seen().size(), 2u);
  EXPECT_EQ(w->StGRep->cell(1, 2), QString());
  // Accepted: both posts in order, then every line of the sale has the card.
  LoopbackHttp yes({{200, " 1 "}, {200, "ok"}});
  // The blanks around the 1 do not stop it from counting as an acceptance.
  globals().DiscountServer = yes.host();
  w->StGRep->selectRow(1);
  boxes.rec.queueAnswer(MsgResult::Yes);
  w->ButBindCard->click();
  const auto seen = yes.seen();
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].path, "/save-nkl.php");
  EXPECT_EQ(seen[0].names(), (QList<QByteArray>{"action", "cardnom", "dat", "docnom", "codett"}));
  EXPECT_EQ(seen[0].part("action")->data, "update_card_nom");
  EXPECT_EQ(seen[0].part("cardnom")->data, "555");
  // The first post names the sale by its day alone, while the second carries the time as well,
  // 10:11 from the line's datwork.
  EXPECT_EQ(seen[0].part("dat")->data, "2026-12-05");
  EXPECT_EQ(seen[0].part("codett")->data, cp::toCp1251("М01"));
  EXPECT_EQ(seen[1].path, "/replace-sale.php");
  EXPECT_EQ(seen[1].names(), (QList<QByteArray>{"action", "number", "typecard", "docum", "dat", "code_shop", "name",
                                                "code1", "code2", "count", "sum", "proc"}));
  EXPECT_EQ(seen[1].part("typecard")->data, "2");
  EXPECT_EQ(seen[1].part("dat")->data, "2026-12-05 10:11:00");
  EXPECT_EQ(boxes.rec.journal.last().text, QStringLiteral("Дисконтная карта привязана к продаже."));
  ASSERT_EQ(w->StGRep->rows(), 2);
  EXPECT_EQ(w->StGRep->cell(1, 2), QStringLiteral("555"));
  EXPECT_EQ(w->StGRep->cell(0, 2), QStringLiteral("777"));  // another sale keeps its card
  // A negative number or a text ends the binding before any post.
  LoopbackHttp none({{200, "1"}});
  globals().DiscountServer = none.host();
  for (const char* t : {"-3", "abc"}) {
    typed = QString::fromLatin1(t);
    // A Yes is queued for both inputs, so that a missing confirmation cannot be what ends the
    // binding.
    boxes.rec.queueAnswer(MsgResult::Yes);
    w->ButBindCard->click();
  }
  EXPECT_TRUE(none.seen().empty());
  w.reset();
}

TEST_F(RealTime, TheCentralWorkplaceTakesThePrepaymentsFirstAndTheBindingNeedsItsRight) {
  // The replies are given out in order: the empty one answers the prepayment request and the
  // second the log request.
  LoopbackHttp srv({{200, "<rows/>"}, {200, reply()}});
  Globals& g = globals();
  g.DiscountRoot = true;
  g.DiscountServer = srv.host();
  web::registerWebWindows(shell::windowRegistry());
  std::unique_ptr<web::TFormRepSaleRealTime> w(OpenFromMenuRow<web::TFormRepSaleRealTime>(reg, "MenuRepSaleRealTime"));
  ASSERT_TRUE(w);
  w->ButSync->click();
  const auto seen = srv.seen();
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].part("action")->data, "select_avans");
  EXPECT_EQ(seen[1].part("action")->data, "select_log");
  ASSERT_EQ(w->StGRep->rows(), 2);
  // Without the extra right 128 the binding is refused as it runs.
  g.FlagVideoS = true;
  bool asked = false;
  w->askCardNumber = [&](QString&) { return asked = true; };
  w->StGRep->selectRow(0);
  // The handler is called directly, since click() does nothing on a disabled button and the check
  // inside the handler would not be reached.
  w->ButBindCardClick();
  EXPECT_FALSE(asked);
  // The count is still the two requests of the fetch, so the refused binding posted nothing.
  EXPECT_EQ(srv.seen().size(), 2u);
  // The flag is global and this fixture's SetUp does not reset it, so it is cleared here.
  g.FlagVideoS = false;
  w.reset();
  // The hidden window belongs to the registry and not to w, so it is deleted separately, after w
  // is gone.
  delete shell::windowRegistry().hidden({QStringLiteral("TFormWorkHubServer"), 29, {}, nullptr, {}});
}

}  // namespace
}  // namespace lmw::test
