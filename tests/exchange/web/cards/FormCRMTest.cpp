// The CRM window and the sales search offscreen, opened from their menu rows
// through the window registry, against a loopback web server: the list's
// kind and search filters (the fields joined), the shops of the reply, a
// new record posted as "null" and an edited one by its number, the delete,
// the report; the search refusals, the post and the rows with a quantity.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include "base/text/CodePage.h"
#include "base/Globals.h"
#include "base/messages/MessageBox.h"
#include "exchange/web/cards/Crm.h"
#include "exchange/web/cards/ui/CardsGrid.h"
#include "exchange/web/cards/ui/CardsPreview.h"
#include "exchange/web/cards/ui/FormCRM.h"
#include "platform/HttpLoopback.h"
#include "platform/report/Report.h"
#include "platform/sys/Clock.h"
#include "reports/ReportsFixture.h"
#include "support/StoreFixture.h"
#include "WindowsTestUtil.h"

namespace lmw::test {
namespace {

// The tests click through real windows and compare both ends: the multipart fields the loopback
// server received and the cells the grid then shows. crmRow() and fiveRows() build one fixed reply
// of five records, which the server gives again for later requests, so a stored or deleted record
// never changes the list and row positions stay valid through a test. The server address and the
// workplace's role are globals and must be set before a window is opened, because the CRM window
// sends its first select while opening. Requests are read back by index, so adding a click that
// sends something shifts the numbers after it.
QByteArray crmRow(int id, const char* shop, const char* dat, const char* tov, const char* work, const char* prim,
                  const char* fio, const char* tel, const char* depo) {
  return QStringLiteral("<row><ID>%1</ID><shop>%2</shop><dat>%3</dat><tov_name>%4</tov_name><work>%5</work>"
                        "<prim>%6</prim><fio>%7</fio><tel>%8</tel><depo_sum>%9</depo_sum>"
                        "<depo_dat>2026-12-20</depo_dat></row>")
      .arg(id)
      .arg(QString::fromUtf8(shop), QString::fromLatin1(dat), QString::fromUtf8(tov), QString::fromUtf8(work),
           QString::fromUtf8(prim), QString::fromUtf8(fio), QString::fromUtf8(tel), QString::fromLatin1(depo))
      .toUtf8();
}

// The source text is UTF-8 and is converted once, after all rows are joined, because the reply is
// in windows-1251. Records 2 and 3 share a date, records 2 and 5 share the kind "залог" and a name
// beginning with "Петров", and record 4 has a kind the window's own list lacks; the expectations
// below lean on these overlaps.
QByteArray fiveRows() {
  return cp::toCp1251(QString::fromUtf8(
      "<rows>" + crmRow(1, "М01", "2026-12-01", "Куртка", "примерка", "", "Иванова", "8911", "0") +
      crmRow(2, "М02", "2026-12-03", "Пальто", "залог", "до пятницы", "Петров", "8922", "1500.5") +
      crmRow(3, "М01", "2026-12-03", "Шарф", "звонок", "", "Сидоров", "8933", "0") +
      crmRow(4, "М03", "2026-12-02", "Шапка", "другое", "", "Козлов", "8944", "0") +
      crmRow(5, "М01", "2026-12-04", "Перчатки", "залог", "", "ПЕТРОВА", "8955", "200") + "</rows>"));
}

class Crm : public CardsFile {
 protected:
  // Sets up the central workplace, where the shop can be chosen. A test for a single shop turns
  // DiscountRoot off before it opens the window.
  void SetUp() override {
    Globals& g = globals();
    g.DiscountShopCode = QStringLiteral("М01");
    g.DiscountRoot = true;
    g.UseServerR = false;
  }
  // Reads one column from top to bottom, so a comparison checks the order of the rows as well as
  // their content.
  QStringList column(web::TCardsGrid* g, int col) {
    QStringList out;
    for (int r = 0; r < g->rows(); ++r) out << g->cell(r, col);
    return out;
  }
};

TEST_F(Crm, TheListFiltersByKindAndTheJoinedFieldsAndCountsTheWholeReply) {
  LoopbackHttp srv({{200, fiveRows()}});
  globals().DiscountServer = srv.host();
  std::unique_ptr<web::TFormCRM> w(OpenFromMenuRow<web::TFormCRM>(reg, "MenuCRM"));
  ASSERT_TRUE(w);
  // The test clock stands at 10.12.2026, and the default period reaches 30 days to each side of
  // it: back to 10.11.2026 and forward to 09.01.2027.
  EXPECT_EQ(w->DTPBegin->date(), QDate(2026, 11, 10));
  // The end lies in the future, in the next year here.
  EXPECT_EQ(w->DTPEnd->date(), QDate(2027, 1, 9));
  // No kind ticked: every record, of another kind too; by date descending.
  EXPECT_EQ(column(w->StGList, 3), (QStringList{QStringLiteral("Перчатки"), QStringLiteral("Шарф"),
                                                QStringLiteral("Пальто"), QStringLiteral("Шапка"),
                                                QStringLiteral("Куртка")}));
  EXPECT_EQ(w->StGList->cell(0, 0), QStringLiteral(" 1"));
  // Row 2 is record 2: the two records of 03.12 follow the one of 04.12, with number 3 ahead of
  // number 2. Its deposit 1500.5 is shown with two decimals.
  EXPECT_EQ(w->StGList->cell(2, 6).trimmed(), QStringLiteral("1500.50"));
  EXPECT_EQ(w->StGList->cell(4, 6).trimmed(), QString());  // a deposit of 0
  const auto seen = srv.seen();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].path, "/save-crm.php");
  EXPECT_EQ(seen[0].names(), (QList<QByteArray>{"action", "begin_dat", "end_dat"}));  // "(все)": no shop
  EXPECT_EQ(seen[0].part("begin_dat")->data, "2026-11-10");
  QStringList shops;
  for (int i = 0; i < w->ComBoxTT->count(); ++i) shops << w->ComBoxTT->itemText(i);
  // М01 stands in three rows of the reply but is offered once, after the entry for all shops.
  EXPECT_EQ(shops, (QStringList{"(все)", "М01", "М02", "М03"}));
  // "залог" ticked and a search over the joint of the name and the phone:
  // five rows in the reply, two listed.
  w->CLBoxWork->item(1)->setCheckState(Qt::Checked);
  // The leading blank and the letter case must not matter: both "Петров" and "ПЕТРОВА" are found.
  w->EdFind->setText(QStringLiteral(" петров"));
  w->ButRefresh->click();
  EXPECT_EQ(column(w->StGList, 3), (QStringList{QStringLiteral("Перчатки"), QStringLiteral("Пальто")}));
  EXPECT_TRUE(w->MemoInfo->toPlainText().endsWith(QStringLiteral("Данные успешно получены. Кол-во записей = 5")));
  // The tick has to go first, so that the next search is limited by its text alone.
  w->CLBoxWork->item(1)->setCheckState(Qt::Unchecked);
  w->EdFind->setText(QStringLiteral("ВА8955"));  // "ПЕТРОВА" + "8955"
  w->ButRefresh->click();
  EXPECT_EQ(column(w->StGList, 3), QStringList{QStringLiteral("Перчатки")});
  // A shop chosen at the central workplace goes with the select.
  w->ComBoxTT->setCurrentText(QStringLiteral("М02"));
  w->ButRefresh->click();
  // Unlike the kind and the text, the shop is a field of the request itself, encoded in
  // windows-1251. The newest request is the last one seen.
  EXPECT_EQ(srv.seen().back().part("shop")->data, cp::toCp1251("М02"));
  Shots(w.get(), nullptr, QStringLiteral("crm"));
  w.reset();
}

TEST_F(Crm, ANewRecordPostsNullAnEditItsNumberAndTheDeleteItsNumber) {
  globals().DiscountRoot = false;
  LoopbackHttp srv({{200, fiveRows()}});
  globals().DiscountServer = srv.host();
  std::unique_ptr<web::TFormCRM> w(OpenFromMenuRow<web::TFormCRM>(reg, "MenuCRM"));
  ASSERT_TRUE(w);
  EXPECT_EQ(srv.seen()[0].part("shop")->data, cp::toCp1251("М01"));  // a shop asks for its own
  // Added through the real dialog.
  QTimer::singleShot(0, [] {
    // The click on ButAdd does not return while the modal dialog is open, so this code is queued
    // before the click and runs inside the dialog's own event loop.
    auto* d = dynamic_cast<web::TFormRecCRM*>(QApplication::activeModalWidget());
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->ComBoxWork->currentText(), QStringLiteral("примерка"));
    // The blanks around the name and the single decimal of the sum are there to be normalised: the
    // post must carry "Сапоги" and "250.50".
    d->EdTovName->setText(QStringLiteral("  Сапоги "));
    d->EdDepoSum->setText(QStringLiteral("250.5"));
    d->ButSave->click();
  });
  w->ButAdd->click();
  auto seen = srv.seen();
  ASSERT_EQ(seen.size(), 3u);  // the insert, then the list again
  EXPECT_EQ(seen[1].names(), (QList<QByteArray>{"action", "ID", "shop", "dat", "tov_name", "work", "prim", "fio", "tel",
                                                "depo_sum", "depo_dat"}));
  EXPECT_EQ(seen[1].part("action")->data, "insert");
  EXPECT_EQ(seen[1].part("ID")->data, "null");
  EXPECT_EQ(seen[1].part("tov_name")->data, cp::toCp1251("Сапоги"));
  EXPECT_EQ(seen[1].part("depo_sum")->data, "250.50");
  // The dialog was not given a date, so the record gets the day of the test clock.
  EXPECT_EQ(seen[1].part("dat")->data, "2026-12-10");
  EXPECT_EQ(seen[1].part("work")->contentType, "text/plain; charset=windows-1251");
  // Edited: its number; a kind of another list stays as written.
  w->StGList->selectRow(3);  // "Шапка", "другое"
  // The hook stands in for the dialog: it receives the record to change, and returning true means
  // save. flagEdit is true for an edit and false for a copy.
  w->editRecord = [](TRecCRM& r, bool flagEdit) {
    EXPECT_TRUE(flagEdit);
    r.Prim = QStringLiteral("перезвонить");
    return true;
  };
  w->ButEditClick();
  // A saved record costs two requests, the post and the new select. With the opening at 0 and the
  // insert at 1 and 2, the edit is at 3, the copy at 5 and the delete at 7.
  seen = srv.seen();
  EXPECT_EQ(seen[3].part("ID")->data, "4");
  EXPECT_EQ(seen[3].part("work")->data, cp::toCp1251("другое"));
  // Copied: a new record with the customer's fields.
  w->StGList->selectRow(0);
  TRecCRM copied;
  w->editRecord = [&](TRecCRM& r, bool flagEdit) {
    EXPECT_FALSE(flagEdit);
    copied = r;
    return true;
  };
  w->ButCopyClick();
  // A number of 0 marks a record not yet stored and is posted as "null". The goods are kept, but
  // the kind starts again at "примерка" although the copied record 5 has "залог".
  EXPECT_EQ(copied.ID, 0);
  EXPECT_EQ(copied.TovName, QStringLiteral("Перчатки"));
  EXPECT_EQ(copied.Work, QStringLiteral("примерка"));
  EXPECT_EQ(srv.seen()[5].part("ID")->data, "null");
  // Deleted after the question.
  w->StGList->selectRow(0);
  // The answer must be queued before the click, since the question is asked and answered within
  // it.
  boxes.rec.queueAnswer(MsgResult::Yes);
  w->ButDel->click();
  seen = srv.seen();
  EXPECT_EQ(boxes.rec.journal.last().text, QStringLiteral("Удалить запись без возможности восстановления ?"));
  EXPECT_EQ(seen[7].part("action")->data, "delete");
  EXPECT_EQ(seen[7].part("ID")->data, "5");
  // The report of the listed records.
  w->ButPrint->click();
  ASSERT_TRUE(w->Preview);
  QTemporaryDir out;
  const QString pdf = out.filePath(QStringLiteral("crm.pdf"));
  ASSERT_TRUE(w->Preview->report()->exportTo(report::ExportFormat::Pdf, pdf));
  // pdftotext writes to standard output with "-"; simplified() joins the pieces so that a line
  // break in the page cannot split an expected phrase.
  const QString text = QString::fromUtf8(runTool(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")})).simplified();
  EXPECT_TRUE(text.contains(QStringLiteral("Отчет CRM 10.12.2026 12:00:00."))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("Перчатки")));
  delete w->Preview;
  w.reset();
}

TEST_F(Crm, TheSalesSearchRefusesShortOrDigitlessTextsAndListsRowsWithAQuantity) {
  // The first row is complete and has its ampersand escaped twice, the second has a negative
  // quantity, and the third has no card and equal prices. Only the first and third may be listed.
  const QByteArray reply = cp::toCp1251(QString::fromUtf8(
      "<rows><row><dat>2026-12-05 10:00:00</dat><docnom>7</docnom><cardnom>777</cardnom><codett>М01</codett>"
      "<prim>SN=ab1-9,UIN=1</prim><namet>Телефон &amp;amp; чехол</namet><count>1</count><rcen>900.5</rcen>"
      "<ucen>1000</ucen></row>"
      "<row><dat>2026-12-06</dat><codett>М02</codett><namet>Возврат</namet><count>-1</count><rcen>10</rcen>"
      "<ucen>10</ucen></row>"
      "<row><dat>2026-12-07</dat><codett>М02</codett><namet>Чехол</namet><count>2</count><rcen>50</rcen>"
      "<ucen>50</ucen></row></rows>"));
  // The two replies serve the two accepted searches in turn: rows first, then an empty body. A
  // refused search must not use one up.
  LoopbackHttp srv({{200, reply}, {200, ""}});
  globals().DiscountServer = srv.host();
  std::unique_ptr<web::TFormFindSale> w(OpenFromMenuRow<web::TFormFindSale>(reg, "MenuFindSale"));
  ASSERT_TRUE(w);
  EXPECT_EQ(w->DTPBegin->date(), QDate(2026, 1, 1));
  // The period runs from the first of January to the day after the test clock's date.
  EXPECT_EQ(w->DTPEnd->date(), QDate(2026, 12, 11));
  w->EdFind->setText(QStringLiteral("ab"));
  w->ButFind->click();
  // Four characters satisfy the length rule, so this text reaches the second rule and fails for
  // want of a digit.
  w->EdFind->setText(QStringLiteral("abcd"));
  w->ButFind->click();
  ASSERT_EQ(boxes.rec.journal.size(), 2);
  EXPECT_EQ(boxes.rec.journal[0].text, QStringLiteral("В строке поиска требуется указать не меньше 3-x символов."));
  EXPECT_EQ(boxes.rec.journal[1].text, QStringLiteral("В строке поиска должна быть хотя бы одна цифра."));
  EXPECT_TRUE(srv.seen().empty());
  // Exactly at the limit: three characters once the blanks are cut, one of them a digit.
  w->EdFind->setText(QStringLiteral(" ab1 "));
  w->ButFind->click();
  ASSERT_EQ(srv.seen().size(), 1u);
  EXPECT_EQ(srv.seen()[0].path, "/find-sale.php");
  EXPECT_EQ(srv.seen()[0].part("action")->data, "select_find");
  EXPECT_EQ(srv.seen()[0].part("find")->data, "ab1");
  EXPECT_EQ(srv.seen()[0].part("begin_dat")->data, "2026-01-01");
  EXPECT_EQ(srv.seen()[0].part("end_dat")->data, "2026-12-11");
  ASSERT_EQ(w->StGFindSet->rows(), 2);
  // Parsing the XML turns the doubly escaped text into "&amp;", and a second decoding is needed to
  // get the plain "&".
  EXPECT_EQ(w->StGFindSet->cell(0, 3), QStringLiteral("Телефон & чехол"));
  EXPECT_EQ(w->StGFindSet->cell(0, 1), QStringLiteral("05.12.2026"));
  EXPECT_EQ(w->StGFindSet->cell(0, 5), QStringLiteral("900.50"));
  // The showcase price appears because it differs from the 900.50 paid. Its thousands are split by
  // a no-break space, so a plain space would not match.
  EXPECT_EQ(w->StGFindSet->cell(0, 6), QStringLiteral("1\u00A0000"));
  // The serial number is cut out of the note "SN=ab1-9,UIN=1": what follows "SN=" up to the comma.
  EXPECT_EQ(w->StGFindSet->cell(0, 7), QStringLiteral("ab1-9"));
  EXPECT_EQ(w->StGFindSet->cell(0, 8), QStringLiteral("777"));
  EXPECT_EQ(w->StGFindSet->cell(1, 6), QString());  // sold at the showcase price
  EXPECT_EQ(w->StGFindSet->cell(1, 8), QString());  // no card
  EXPECT_EQ(w->MemoInfo->toPlainText(), QStringLiteral("Найдено строк - 2"));
  // The same text again, now answered by the empty body: the rows of the first search must vanish,
  // not stay beside the message.
  w->ButFind->click();
  EXPECT_EQ(w->StGFindSet->rows(), 0);
  EXPECT_TRUE(w->MemoInfo->toPlainText().endsWith(QStringLiteral("Продажи удовлетворяющие условиям поиска не найдены.")));
  Shots(w.get(), nullptr, QStringLiteral("findsale"));
  w.reset();
}

}  // namespace
}  // namespace lmw::test
