// The exchange window offscreen: opened from its menu row through the
// window registry at a shop (its five pages, a received document turned into
// a receipt window, a posted one refused) and at the central office in SQL
// mode (its pages, the transfer to show selected), from the transfer
// window's button, and as the one hidden instance the timer's sends share.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTabWidget>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QDateEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTimer>

#include "base/text/CodePage.h"
#include "base/Globals.h"
#include "db/DataMod.h"
#include "docs/DocsFixture.h"
#include "docs/receipts/Prh.h"
#include "common/ui/grids/StGGrid.h"
#include "docs/receipts/ui/FormPrh.h"
#include "docs/transfers/VNkl.h"
#include "docs/transfers/ui/FormVNkl.h"
#include "exchange/web/ui/FormWorkHubServer.h"
#include "exchange/web/ui/WebWindows.h"
#include "model/ModelTestUtil.h"
#include "platform/HttpLoopback.h"
#include "shell/WindowRegistry.h"
#include "store/upgrade/NewStore.h"
#include "store/FileTable.h"
#include "store/TypedFile.h"
#include "model/journals/RecordsJournal.h"
#include "shell/menu/MainMenu.h"
#include "shell/ui/main/MainF.h"
#include "support/LoopbackPort.h"
#include "support/SqlFixture.h"

namespace lmw::test {
namespace {

// The tests compare this list with VisiblePages() by ==, so the captions and their order both
// count. Moving a tab in the form means moving it here too.
const QStringList kShopPages{QStringLiteral("Входящие документы"), QStringLiteral("Отправка остатков"),
                             QStringLiteral("Сообщения"), QStringLiteral("Скидки/акции"),
                             QStringLiteral("Архив продаж")};
// The last three captions are the same as the shop's, so a page's index differs by mode. That is
// why the tests look a page up by its caption.
const QStringList kOfficePages{QStringLiteral("Перемещения и переоценки"),
                               QStringLiteral("Протокол отмены и исправления накладных"),
                               QStringLiteral("Сравнение остатков"),
                               QStringLiteral("Загрузка продаж"),
                               QStringLiteral("Сообщения"),
                               QStringLiteral("Скидки/акции"),
                               QStringLiteral("Архив продаж")};

// Pictures of the window's pages as the screen shows them, for a person to
// look at (written when LMW_WALK_SHOTS names a folder).
void shots(web::TFormWorkHubServer* w, const QString& name) {
  const QString folder = qEnvironmentVariable("LMW_WALK_SHOTS");
  // Without the variable the function returns before it touches the window, so ordinary runs write
  // no files and keep the current page.
  if (folder.isEmpty()) return;
  QDir().mkpath(folder);
  // The page is remembered and set back at the end, because the callers go on checking the same
  // window afterwards.
  const int keep = w->PageControl->currentIndex();
  for (int i = 0; i < w->PageControl->count(); ++i) {
    // Hidden tabs are skipped but still counted, so the number in a picture's name is the tab's
    // index and the numbers can have gaps.
    if (!w->PageControl->isTabVisible(i)) continue;
    w->PageControl->setCurrentIndex(i);
    // The newly chosen page gets its pending events handled before the grab, otherwise the picture
    // could show it before its layout is done.
    QCoreApplication::processEvents();
    w->grab().save(folder + QLatin1Char('/') + name + QLatin1Char('-') + QString::number(i) + QStringLiteral(".png"));
  }
  w->PageControl->setCurrentIndex(keep);
}

// The window a click on the menu row shows.
web::TFormWorkHubServer* openFromMenu(shell::WindowRegistry& reg, QWidget* owner, std::vector<QPointer<QObject>>& shown) {
  shell::MenuHooks h;
  // The rights hook says yes to whatever number it is asked, so the click does not depend on the
  // operator's rights.
  h.right = [](int) { return true; };
  // The hook keeps the window in the caller's list as well as showing it. The list holds
  // QPointers, so a window the test deletes itself reads as null in TearDown and is not deleted
  // twice.
  h.show = [&shown](QObject* w, bool) {
    shown.push_back(w);
    static_cast<QWidget*>(w)->show();
  };
  shell::TMainMenu menu(owner, reg, std::move(h));
  // The action belongs to owner and so outlives the local menu, which ends when this function
  // returns. The window outlives it as well, through shown.
  auto* a = new QAction(QStringLiteral("Работа с сервером обмена"), owner);
  a->setObjectName(QStringLiteral("MenuWorkHubServer"));
  // The action is entered under its object name, the same string that Click is given next.
  menu.Actions()[a->objectName()] = a;
  menu.Click(QStringLiteral("MenuWorkHubServer"), a);
  // Null means that the click showed nothing or that the last window shown is of another class.
  // Callers stop on it with ASSERT_NE before they use the pointer.
  return shown.empty() ? nullptr : dynamic_cast<web::TFormWorkHubServer*>(shown.back().data());
}

// Builds one document row of the server's answer. ntt and st fill doc_n_tt and doc_status_tt,
// while the sum 430 and the count 4 are fixed. The result is UTF-8, so a caller must recode the
// finished text to CP1251 before it serves it.
QByteArray docRow(int id, int n, const char* dat, int type, const char* icode, const char* pcode, int ntt, int st) {
  return QStringLiteral("<row><ID>%1</ID><doc_n>%2</doc_n><doc_dat>%3</doc_dat><doc_type>%4</doc_type>"
                        "<iname>Офис</iname><icode>%5</icode><hi>1</hi><pname>Садовая</pname><pcode>%6</pcode>"
                        "<hp>11</hp><prim>к празднику</prim><doc_n_tt>%7</doc_n_tt><doc_status_tt>%8</doc_status_tt>"
                        "<doc_sum_tt>0</doc_sum_tt><doc_n_tt_i>0</doc_n_tt_i><doc_status_tt_i>0</doc_status_tt_i>"
                        "<doc_sum_tt_i>0</doc_sum_tt_i><doc_n_tt_p>0</doc_n_tt_p><doc_status_tt_p>0</doc_status_tt_p>"
                        "<doc_sum_tt_p>0</doc_sum_tt_p><doc_sum>430</doc_sum><it_kol>4</it_kol></row>")
      .arg(id)
      .arg(n)
      .arg(QString::fromLatin1(dat))
      .arg(type)
      .arg(QString::fromUtf8(icode), QString::fromUtf8(pcode))
      .arg(ntt)
      .arg(st)
      .toUtf8();
}

// A shop in file mode with a goods file and the exchange windows registered twice: in reg, which
// the tests hand to the menu, and in the program's global registry, which the timer and the
// transfer window's button use. Tests that need the office set DiscountRoot before the window is
// opened.
class HubWindowShop : public DocsFile {
 protected:
  shell::WindowRegistry reg;
  // Copied while the fixture is being constructed, before SetUp registers anything, so TearDown
  // can put the global registry back and no registration leaks into another test.
  shell::WindowRegistry savedGlobal = shell::windowRegistry();
  QWidget mainWin;
  std::vector<QPointer<QObject>> shown;
  void SetUp() override {
    DocsFile::SetUp();
    source.add(1002, QStringLiteral("Поставщик"));
    source.add(2, QStringLiteral("Зал"));
    Globals& g = globals();
    // The same shop code stands in the rows made by docRow and in the sales archive's answer, so
    // it has to change in step with them.
    g.DiscountShopCode = QStringLiteral("М01");
    g.DiscountRoot = false;
    g.UseServerR = false;
    // This account and the supplier below come back in the receipt test, which expects h() 2 and
    // k_p() 1002 for a document whose sender code is empty.
    g.DefShSkl = 2;
    g.DefKodPst = 1002;
    // One good, 5 pieces at 100. The stock comparison relies on both numbers to find this good
    // equal on the two sides.
    writeGoods({{1001, QStringLiteral("Чай"), 5, 100}});
    CompleteStoreFiles();  // what the program makes of a new folder
    web::registerWebWindows(reg);
    web::registerWebWindows(shell::windowRegistry());
  }
  void TearDown() override {
    // Receipt windows are opened by the exchange window and never reach shown, so they are
    // gathered from the application's top-level widgets. They are held as QPointers because
    // deleting a window in the next loop may take one of them with it.
    std::vector<QPointer<QWidget>> left;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (dynamic_cast<TFormPrh*>(w)) left.emplace_back(w);
    for (auto& w : shown)
      if (w) delete w.data();
    for (auto& w : left)
      if (w) delete w.data();
    // The registry is restored after the windows are gone and before the base fixture takes its
    // folder down.
    shell::windowRegistry() = savedGlobal;
    DocsFile::TearDown();
  }
};

TEST_F(HubWindowShop, AShopSeesItsPagesAndTurnsADocumentIntoAReceipt) {
  // Document 6 carries status 1 and stands for the posted one; document 7 has status 0 and can be
  // taken. The rows of the grid follow this order, so row 0 is number 56 and row 1 is number 57.
  const QByteArray docs = "<xml>" + docRow(6, 56, "2024-03-10", 1, "", "М01", 12, 1) +
                          docRow(7, 57, "2024-03-12", 1, "", "М01", 0, 0) + "</xml>";
  // The lines of both documents come in one answer, and the window has to sort them by ID_DOC: two
  // belong to document 7, one to document 6. Good 1005 is not in the goods file, yet it must still
  // become a receipt line.
  const QByteArray items = cp::toCp1251(QStringLiteral(
      "<xml><row><ID>1</ID><ID_DOC>7</ID_DOC><nn>1001</nn><name>Чай</name><kol>3</kol><czg>110</czg><name3/>"
      "<proc>0</proc><sale_cen>105</sale_cen></row><row><ID>2</ID><ID_DOC>7</ID_DOC><nn>1005</nn>"
      "<name>Кофе</name><kol>1</kol><czg>100</czg><name3/><proc>0</proc><sale_cen>95</sale_cen></row>"
      "<row><ID>3</ID><ID_DOC>6</ID_DOC><nn>1001</nn><name>Чай</name><kol>9</kol><czg>110</czg><name3/>"
      "<proc>0</proc><sale_cen>105</sale_cen></row></xml>"));
  const QByteArray d1251 = cp::toCp1251(QString::fromUtf8(docs));
  // One refresh uses five answers: documents, lines, "1" for the status sent back, then documents
  // and lines again. The ten answers cover the two refreshes below; a further request in the
  // exchange would shift the rest.
  LoopbackHttp hub({{200, d1251}, {200, items}, {200, "1"}, {200, d1251}, {200, items},
                    {200, d1251}, {200, items}, {200, "1"}, {200, d1251}, {200, items}});
  globals().DiscountServer = hub.host();

  web::TFormWorkHubServer* w = openFromMenu(reg, &mainWin, shown);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->windowTitle(), QStringLiteral("Работа с сервером обмена"));
  EXPECT_EQ(w->VisiblePages(), kShopPages);
  EXPECT_EQ(w->PageControl->currentWidget(), w->Page(QStringLiteral("Входящие документы")));
  EXPECT_FALSE(w->ButWorkDocIn->isEnabled());
  EXPECT_FALSE(w->ButAddSA->isEnabled());
  EXPECT_TRUE(w->ButRefreshSA->isEnabled());
  EXPECT_FALSE(w->PanelSendMes->isHidden());
  // The fixture's clock stands at 15.03.2024, so the period starts on the 5th and ends on the
  // 16th, one day past today.
  EXPECT_EQ(w->DatInB->date(), QDate(2024, 3, 5));  // ten days back
  EXPECT_EQ(w->DatInE->date(), QDate(2024, 3, 16));

  w->ButRefreshDocIn->click();
  EXPECT_TRUE(w->ButWorkDocIn->isEnabled());
  // A snapshot of the requests so far. The count is asserted before seen[2] is read, and index 2
  // is the status request between the two readings of the list.
  const auto seen = hub.seen();
  ASSERT_EQ(seen.size(), 5u);
  EXPECT_EQ(seen[2].part("action")->data, "insert_status");
  ASSERT_EQ(w->StGDocIn->rowCount(), 2);
  EXPECT_EQ(w->StGDocIn->item(0, 1)->text(), "56");
  EXPECT_EQ(w->StGDocIn->item(0, 5)->text(), QStringLiteral("Не совпадает/Проведен"));
  EXPECT_EQ(w->StGDocIn->item(1, 6)->text(), QStringLiteral("Офис"));  // the other party

  // Choosing the row fills the lines grid, and the button works on the current row. Here that is
  // document 7, with two of the three lines served.
  w->StGDocIn->setCurrentCell(1, 0);
  shots(w, QStringLiteral("hub-shop"));
  ASSERT_EQ(w->StGDocInItems->rowCount(), 2);
  EXPECT_EQ(w->StGDocInItems->item(0, 1)->text(), QStringLiteral("Чай"));
  w->ButWorkDocIn->click();
  EXPECT_FALSE(w->ButWorkDocIn->isEnabled());  // once per refresh
  TFormPrh* prh = nullptr;
  // The receipt window has no pointer handed out, so it is looked for among the visible top-level
  // windows.
  for (QWidget* t : QApplication::topLevelWidgets())
    if (auto* p = dynamic_cast<TFormPrh*>(t); p && p->isVisible()) prh = p;
  ASSERT_NE(prh, nullptr);
  const Prihod_1& zp = prh->Prh().zp;
  EXPECT_EQ(zp.h(), 2);
  EXPECT_EQ(zp.k_p(), 1002);
  // The document's number 57 goes into both number fields of the receipt, and its date becomes the
  // invoice date.
  EXPECT_EQ(zp.dop_sf_n(), 57);
  EXPECT_EQ(zp.dop_nk_n(), 57);
  EXPECT_EQ(zp.sf_time(), fromQDate(QDate(2024, 3, 12)));
  ASSERT_EQ(prh->StGBody->Count(), 2);
  // The quantities 3 and 1 are added up, so the check does not depend on the order of the
  // receipt's lines.
  EXPECT_DOUBLE_EQ(prh->Prh().BodyItem(0)->tl.kol() + prh->Prh().BodyItem(1)->tl.kol(), 4);

  // The posted one is refused.
  w->ButRefreshDocIn->click();
  // The refresh just above is needed because the button went off after the first document. Row 0
  // is document 6 with status 1.
  w->StGDocIn->setCurrentCell(0, 0);
  // The count is taken before the click, so the check proves exactly one new message box, whatever
  // earlier steps recorded.
  const int before = boxes.rec.journal.size();
  w->ButWorkDocIn->click();
  ASSERT_EQ(boxes.rec.journal.size(), before + 1);
  EXPECT_EQ(boxes.rec.journal.last().caption, QStringLiteral("Сообщение !"));
  EXPECT_EQ(boxes.rec.journal.last().text, QStringLiteral("Документ уже обработан. Повторная операция запрещена."));
  delete w;  // its client before the hub
}

TEST_F(HubWindowShop, TheTimersSendsShareOneHiddenInstance) {
  // A port that was found free, so the connection is refused at once and the sends take their
  // error path without a server.
  globals().DiscountServer = QStringLiteral("127.0.0.1:%1").arg(freePort());  // nothing answers
  // The request names the class and the owner. An equal request further down must give back the
  // very same object.
  shell::WindowRequest r{QStringLiteral("TFormWorkHubServer"), 29, QString(), &mainWin, {}};
  QObject* first = shell::windowRegistry().hidden(r);
  ASSERT_NE(dynamic_cast<web::TFormWorkHubServer*>(first), nullptr);
  // The property and the methods are reached by name, so the strings must match the registered
  // spelling letter for letter; the compiler does not check them.
  EXPECT_TRUE(shell::SetWindowProperty(first, "FlagAuto", true));
  EXPECT_TRUE(shell::InvokeWindow(first, "SendOstToSrever"));
  // The send was tried and failed quietly: the protocol tells, no box.
  QPlainTextEdit* memo = static_cast<web::TFormWorkHubServer*>(first)->MemoInfo;
  EXPECT_TRUE(memo->toPlainText().contains(QStringLiteral("Ошибка при отправке остатков на сервер.")))
      << memo->toPlainText().toStdString();
  EXPECT_TRUE(shell::InvokeWindow(first, "SendAvansToSrever"));
  // Compared as a whole: the second send starts the protocol afresh, so the stock error above is
  // gone, and this send reports no error of its own.
  EXPECT_EQ(memo->toPlainText(), QStringLiteral("*** Начало отправки.\n*** Отправка завершена."));
  EXPECT_EQ(shell::windowRegistry().hidden(r), first);
  EXPECT_FALSE(static_cast<QWidget*>(first)->isVisible());
  EXPECT_TRUE(boxes.rec.journal.isEmpty());
  // A window opened from the menu is another one.
  web::TFormWorkHubServer* menu = openFromMenu(reg, &mainWin, shown);
  ASSERT_NE(menu, nullptr);
  EXPECT_NE(static_cast<QObject*>(menu), first);
  // The hidden window was not put into shown, so the test ends it itself.
  delete first;
}

TEST_F(HubWindowShop, TwoTicksOfTheMainWindowsTimerMakeOneHiddenInstance) {
  globals().DiscountServer = QStringLiteral("127.0.0.1:%1").arg(freePort());
  shell::TMainF mainWindow;
  // The timer handler is called directly, twice, instead of waiting for the clock. It finds the
  // window through the global registry, which is why SetUp registers there too.
  mainWindow.TimerBroskTimer();
  mainWindow.TimerBroskTimer();
  // Searching the main window's children also proves the ownership: the hidden window belongs to
  // it and goes when it goes.
  const auto hubs = mainWindow.findChildren<web::TFormWorkHubServer*>();
  ASSERT_EQ(hubs.size(), 1);
  EXPECT_FALSE(hubs[0]->isVisible());
  EXPECT_TRUE(hubs[0]->flagAuto());
  EXPECT_TRUE(hubs[0]->MemoInfo->toPlainText().contains(QStringLiteral("*** Отправка завершена.")));
  EXPECT_TRUE(boxes.rec.journal.isEmpty());
}

TEST_F(HubWindowShop, TheTransferWindowsButtonOpensTheWindowModallyWithItsNumber) {
  // The global is read when the exchange window is built, so it is set before the button is
  // clicked. With it the same fixture shows the office's pages.
  globals().DiscountRoot = true;
  globals().DiscountServer = QStringLiteral("127.0.0.1:%1").arg(freePort());
  TFormVNkl v(nullptr);
  v.VNkl().zv.setN(77);
  QStringList pages;
  int32_t number = 0;
  bool modal = false;
  // The click below does not return while the modal window is open, so the check is queued
  // beforehand and runs inside that window's own event loop. It copies what it sees into locals
  // and then rejects the window; without reject() the test would hang.
  QTimer::singleShot(0, [&] {
    if (auto* h = dynamic_cast<web::TFormWorkHubServer*>(QApplication::activeModalWidget())) {
      pages = h->VisiblePages();
      number = h->SelNumVnk;
      modal = h->isModal();
      h->reject();
    }
  });
  // The button is found by its object name, so renaming it in the form breaks this test.
  auto* b = v.findChild<QPushButton*>(QStringLiteral("SButSendHub"));
  ASSERT_NE(b, nullptr);
  b->click();
  EXPECT_TRUE(modal);
  EXPECT_EQ(number, 77);
  EXPECT_EQ(pages, kOfficePages);
}

TEST_F(HubWindowShop, TheOfficeEditsStartsAndStopsItsPromotions) {
  globals().DiscountRoot = true;
  // The same operator code as in the rows below. The save request is expected to carry it as
  // oper_code.
  globals().CurOperCode = 9;
  // Promotion 5 has flag_start 1 and is running; promotion 4 has not been started. They become
  // rows 0 and 1, and the steps below pick a row by this order.
  const QByteArray list = cp::toCp1251(QStringLiteral(
      "<xml><row><id>5</id><dat_start>2024-03-10</dat_start><dat_stop>2024-03-20</dat_stop><flag_start>1</flag_start>"
      "<flag_stop>0</flag_stop><flag_not_sale>0</flag_not_sale><name>Весна</name><proc>10</proc>"
      "<oper_code>9</oper_code></row><row><id>4</id><dat_start>2024-03-01</dat_start><dat_stop>2024-03-31</dat_stop>"
      "<flag_start>0</flag_start><flag_stop>0</flag_stop><flag_not_sale>0</flag_not_sale><name>Март</name>"
      "<proc>5</proc><oper_code>9</oper_code></row></xml>"));
  // The first list, then pairs of "ok" and a list for a change and the reading that follows it.
  // The test uses five of the seven, because the stop is declined. The lists are identical, so the
  // grid goes back to the old names after a save.
  LoopbackHttp hub({{200, list}, {200, "ok"}, {200, list}, {200, "ok"}, {200, list}, {200, "ok"}, {200, list}});
  globals().DiscountServer = hub.host();
  web::TFormWorkHubServer* w = openFromMenu(reg, &mainWin, shown);
  ASSERT_NE(w, nullptr);
  w->ButRefreshSA->click();
  ASSERT_EQ(w->StGSA->rowCount(), 2);
  EXPECT_EQ(w->StGSA->item(0, 4)->text(), QStringLiteral("Весна"));
  EXPECT_EQ(w->StGSA->item(0, 8)->text(), QStringLiteral("?  [9]"));  // no such operator in the list
  EXPECT_EQ(w->StGSA->item(0, 1)->background().color(), QColor(0xFF, 0xFF, 0x00));  // active

  // A started promotion is not edited.
  w->StGSA->setCurrentCell(0, 0);
  w->ButEditSA->click();
  ASSERT_EQ(boxes.rec.journal.size(), 1);
  EXPECT_EQ(boxes.rec.journal[0].text, QStringLiteral("Изменение запущенной акции запрещено."));

  // "Не сохранять" sends nothing and leaves the row as it was.
  const auto editor = [](const std::function<void(web::TFormEditSA*)>& act) {
    QTimer::singleShot(0, [act] {
      if (auto* e = dynamic_cast<web::TFormEditSA*>(QApplication::activeModalWidget())) act(e);
    });
  };
  w->StGSA->setCurrentCell(1, 0);
  editor([](web::TFormEditSA* e) {
    e->EdName->setText(QStringLiteral("Другое"));
    e->ButCancel->click();
  });
  // The cancelled edit leaves the request count at 1, the first list, and the row keeps the name
  // it had.
  w->ButEditSAClick();
  EXPECT_EQ(hub.seen().size(), 1u);
  EXPECT_EQ(w->StGSA->item(1, 4)->text(), QStringLiteral("Март"));

  // Saved: the editor's fields, the operator who saved it.
  QString caption;
  editor([&caption](web::TFormEditSA* e) {
    caption = e->windowTitle();
    // The spaces around the name are there on purpose: the request is expected to carry it
    // trimmed.
    e->EdName->setText(QStringLiteral("  Март-2 "));
    e->CBoxNotSale->setChecked(true);  // the percent goes to 0 and is locked
    e->ButSave->click();
  });
  w->ButEditSAClick();
  EXPECT_EQ(caption, QStringLiteral("Скидка/акция"));
  ASSERT_EQ(hub.seen().size(), 3u);  // the save, then the list again
  // Index 0 is the first list, 1 the save and 2 the list read after it.
  const HttpSeen save = hub.seen()[1];
  EXPECT_EQ(save.part("action")->data, "update");
  EXPECT_EQ(save.part("id")->data, "4");
  // The name travels in CP1251, so the raw bytes are compared with a recoded string and not with
  // UTF-8.
  EXPECT_EQ(save.part("name")->data, cp::toCp1251(QStringLiteral("Март-2")));
  EXPECT_EQ(save.part("flag_not_sale")->data, "1");
  // The promotion came with 5 percent. Marking it as not for sale sends zero, written with one
  // decimal.
  EXPECT_EQ(save.part("proc")->data, "0.0");
  EXPECT_EQ(save.part("oper_code")->data, "9");

  // Started after the question; a started one is stopped after its own.
  w->StGSA->setCurrentCell(1, 0);
  // The answer must be queued before the click, since the question is asked and answered inside
  // it.
  boxes.rec.queueAnswer(MsgResult::Yes);
  w->ButStartSA->click();
  ASSERT_EQ(hub.seen().size(), 5u);
  EXPECT_EQ(boxes.rec.journal.last().text, QStringLiteral("Запустить акцию ?"));
  // Three requests were made before, so the start is number 3 and the list after it number 4.
  EXPECT_EQ(hub.seen()[3].part("flag_start")->data, "1");
  w->StGSA->setCurrentCell(0, 0);
  w->ButStopSA->click();  // No is preselected
  EXPECT_EQ(boxes.rec.journal.last().text, QStringLiteral("Остановить акцию ?"));
  // Still five requests: with no answer queued the question ends in No, and nothing is sent.
  EXPECT_EQ(hub.seen().size(), 5u);
  delete w;  // its client before the hub
}

TEST_F(HubWindowShop, TheOfficeComparesAShopsStockAndSearchesTheSalesArchive) {
  globals().DiscountRoot = true;
  // Set before the window is opened, because the list of shops is filled on opening. An account
  // counts as a shop's by this code.
  source.cards[0].setOkkod01(QStringLiteral("М01"));  // the goods' account stands for a shop
  // The first answer has tea exactly as in the goods file, 5 at 100, and salt that the file lacks.
  // So one line must differ and one must agree. The second answer serves the archive search.
  LoopbackHttp hub({{200, cp::toCp1251(QStringLiteral(
                               "<xml><row><name>Чай</name><kol>5</kol><cen>100</cen></row>"
                               "<row><name>Соль</name><kol>1</kol><cen>9</cen></row></xml>"))},
                    {200, cp::toCp1251(QStringLiteral(
                               "<xml><row><dat>2024-03-14</dat><codett>М01</codett><docnom>7</docnom>"
                               "<namet>Чай</namet><count>2</count><ucen>110</ucen><rcen>100</rcen>"
                               "<cardnom>0</cardnom><cardproc>0</cardproc></row></xml>"))}});
  globals().DiscountServer = hub.host();
  web::TFormWorkHubServer* w = openFromMenu(reg, &mainWin, shown);
  ASSERT_NE(w, nullptr);
  ASSERT_EQ(w->ComBoxShOst->count(), 1);
  EXPECT_EQ(w->ComBoxShOst->itemText(0), QStringLiteral("Склад / 0 / М01"));
  w->ButCompare->click();
  ASSERT_EQ(w->StGOst->rowCount(), 2);
  EXPECT_EQ(w->StGOst->item(0, 0)->text(), QStringLiteral("Соль"));  // only on the server
  EXPECT_EQ(w->StGOst->item(0, 0)->background().color(), QColor(0xFF, 0xFF, 0x00));
  EXPECT_EQ(w->StGOst->item(1, 3)->text(), QStringLiteral("Чай"));
  EXPECT_EQ(w->StGOst->item(1, 5)->text(), QStringLiteral("5"));
  EXPECT_EQ(w->StGOst->item(1, 1)->text(), QStringLiteral("100.00"));
  EXPECT_EQ(w->StGOst->item(1, 0)->background().style(), Qt::NoBrush);  // both sides agree
  EXPECT_TRUE(w->LabSumServer->text().endsWith(QStringLiteral(" (на сервере)")));
  EXPECT_TRUE(w->LabSumLocal->text().endsWith(QStringLiteral(" (на учетном счете)")));
  // The heading carries the time of the comparison; the check can be exact because the fixture
  // holds the clock.
  EXPECT_TRUE(w->MemoOst->toPlainText().startsWith(QStringLiteral("Сравнение ассортимента 15.03.2024 10:00:00")));
  EXPECT_TRUE(QFile::exists(w->PrintFN));
  EXPECT_EQ(w->StGOst->actions().size(), 2);  // its exports

  // The server's answer is scripted, so the search text does not decide what it sends. Small
  // letters must still bring up the good written with a capital.
  w->EdFind->setText(QStringLiteral("чай"));
  w->ButFind->click();
  ASSERT_EQ(w->StGFind->rowCount(), 1);
  EXPECT_EQ(w->StGFind->item(0, 1)->text(), "7");
  // Column 5 takes rcen, 100, and column 6 takes ucen, 110.
  EXPECT_EQ(w->StGFind->item(0, 5)->text(), "100");
  EXPECT_EQ(w->StGFind->item(0, 6)->text(), "110");  // the showcase price where it differs
  EXPECT_EQ(w->StGFind->item(0, 8)->text(), QString());
  EXPECT_EQ(w->StGFind->item(0, 9)->text(), QStringLiteral("М01"));
  delete w;  // its client before the hub: the hub's stop waits for no kept connection
}

// The office's prepayments in file mode: the rows the server gives are kept
// in the prepayment file by their ID (a known one in its place), and a store
// that cannot take them is told in the protocol, not swallowed.
TEST_F(HubWindowShop, TheOfficeKeepsTheServersPrepaymentsInTheFileAndTellsAnError) {
  globals().DiscountRoot = true;
  // The rows all say Ind 9, while the file is expected to hold 0, 1 and 2: the stored number is
  // the record's place and not the server's value.
  auto row = [](const char* id, const char* sum) {
    return QStringLiteral("<row><Ind>9</Ind><ID>%1</ID><SCode>М01</SCode><FlagDel>0</FlagDel><DocDat>2024-03-10</DocDat>"
                          "<NameT>Торт</NameT><Fio>Иванова</Fio><SumAvans>%2</SumAvans></row>")
        .arg(QLatin1String(id), QLatin1String(sum));
  };
  LoopbackHttp hub({{200, cp::toCp1251(QStringLiteral("<xml>") + row("G-1", "500") + row("G-2", "100") +
                                       QStringLiteral("</xml>"))},
                    {200, cp::toCp1251(QStringLiteral("<xml>") + row("G-3", "70") + row("G-1", "450") +
                                       QStringLiteral("</xml>"))},
                    {200, cp::toCp1251(QStringLiteral("<xml>") + row("G-4", "1") + QStringLiteral("</xml>"))}});
  globals().DiscountServer = hub.host();
  web::TFormWorkHubServer* w = openFromMenu(reg, &mainWin, shown);
  ASSERT_NE(w, nullptr);
  // Reads the file back through a handle of its own and closes it, so the next load can open the
  // file. A file that cannot be opened gives an empty list, which fails the comparisons below.
  auto stored = [] {
    QStringList out;
    TypedFile<TRecAvans> f(fileTable().mavans);
    if (!f.tryOpen()) return out;
    for (qint64 i = 0; i < f.count(); ++i) {
      const TRecAvans a = f.read(i);
      out << QStringLiteral("%1 %2 %3").arg(a.Ind()).arg(a.ID().trimmed()).arg(a.SumAvans());
    }
    f.close();
    return out;
  };
  w->ButLoadAvans->click();
  EXPECT_EQ(stored(), (QStringList{QStringLiteral("0 G-1 500"), QStringLiteral("1 G-2 100")}));
  EXPECT_TRUE(w->MemoInfo->toPlainText().endsWith(QStringLiteral("Данные успешно получены (1).")))
      << w->MemoInfo->toPlainText().toStdString();
  w->ButLoadAvans->click();
  // The second answer brings G-3 before G-1. G-1 is found by its ID and rewritten at place 0 with
  // 450, G-2 is left alone, and G-3 is added at the end.
  EXPECT_EQ(stored(), (QStringList{QStringLiteral("0 G-1 450"), QStringLiteral("1 G-2 100"), QStringLiteral("2 G-3 70")}));
  // The file cannot be opened for writing: the store's error in the protocol
  // (and in the event log of the folder's COMMON).
  globals().DirCommon = globals().DirBase + QStringLiteral("/COMMON");
  QDir().mkpath(globals().DirCommon);
  // A folder is put in the file's place under the same name, so opening it for writing fails
  // whatever rights the user running the tests has.
  QFile::remove(fileTable().mavans.path);
  ASSERT_TRUE(QDir().mkpath(fileTable().mavans.path));
  // The protocol is emptied first, otherwise the success line of the earlier loads would spoil the
  // check below.
  w->MemoInfo->clear();
  w->ButLoadAvans->click();
  EXPECT_FALSE(w->MemoInfo->toPlainText().isEmpty());
  EXPECT_FALSE(w->MemoInfo->toPlainText().contains(QStringLiteral("Данные успешно получены")))
      << w->MemoInfo->toPlainText().toStdString();
  EXPECT_TRUE(boxes.rec.journal.isEmpty());
  QDir(fileTable().mavans.path).removeRecursively();
  delete w;  // its client before the hub
}

TEST(HubEditSA, TheEditorReadsItsFieldsAndKeepsAnUnreadablePercent) {
  ScopedGlobals keep;
  // The clock is held so that the editor's default day is a known one.
  sys::ScopedManualTime time{QDateTime(QDate(2026, 12, 10), QTime(12, 0))};
  TRecSA sa;
  sa.Proc = 7.5;
  sa.Name = QStringLiteral(" Зима ");
  web::TFormEditSA e(nullptr, sa);
  EXPECT_EQ(e.DatBegin->date(), QDate(2026, 12, 10));  // an empty day is today
  EXPECT_EQ(e.EdName->text(), QStringLiteral("Зима"));
  EXPECT_EQ(e.EdProc->text(), QStringLiteral("7.5"));
  EXPECT_TRUE(e.EdProc->isEnabled());
  // The space inside the number is dropped and the comma is read as the decimal point: "1 2,5"
  // gives 12.5.
  e.EdProc->setText(QStringLiteral("1 2,5"));
  e.ButSave->click();
  EXPECT_DOUBLE_EQ(e.Rec.Proc, 12.5);
  EXPECT_EQ(e.result(), QDialog::Accepted);
  e.EdProc->setText(QStringLiteral("много"));
  // The handler is called directly, as the first save has already closed the dialog. Text that is
  // no number leaves Rec.Proc at 12.5 instead of making it 0.
  e.ButSaveClick();
  EXPECT_DOUBLE_EQ(e.Rec.Proc, 12.5);
  EXPECT_EQ(e.Rec.FlagNotSale, 0);
}

// The central office on the embedded engine.
class HubWindowOffice : public SqlFixture {
 protected:
  ScopedKlients klients;
  ScopedRecordingPresenter boxes;
  sys::ScopedManualTime time{QDateTime(QDate(2026, 12, 10), QTime(12, 0))};
  shell::WindowRegistry reg;
  QWidget mainWin;
  std::vector<QPointer<QObject>> shown;
  void SetUp() override {
    SqlFixture::SetUp();
    // Two accounts with shop codes: 11 is М01 and 12 is М02. The shop lists of the window are
    // built from them.
    for (auto [kod, code] : {std::pair{11, "М01"}, std::pair{12, "М02"}}) {
      Pk p = ScopedKlients::card(kod, QStringLiteral("Счёт %1").arg(kod));
      p.setOkkod01(QString::fromUtf8(code));
      klients.add(p);
    }
    globals().DiscountRoot = true;
    globals().DiscountShopCode.clear();
    // No server answers here either. The lists come from the database, and the failed connection
    // shows up in the protocol.
    globals().DiscountServer = QStringLiteral("127.0.0.1:%1").arg(freePort());
    // Transfer 10 goes from account 11 to 12, and its row shows the sum 1000. Transfer 11 has the
    // same account on both sides, so it is listed as a repricing with the difference 1100 - 1000 =
    // 100.
    exec(QStringLiteral("INSERT INTO VZ (VZ_ID, VZ_N, VZ_DAT, VZ_F1, VZ_F2, VZ_HI, VZ_HP, DOCS_CZG, DOCS_CEN) "
                        "VALUES (1, 10, '2026-12-05', 1, 1, 11, 12, 1000, 900)"));
    exec(QStringLiteral("INSERT INTO VZ (VZ_ID, VZ_N, VZ_DAT, VZ_F1, VZ_F2, VZ_HI, VZ_HP, DOCS_CZG, DOCS_CEN) "
                        "VALUES (2, 11, '2026-12-03', 1, 1, 11, 11, 1100, 1000)"));
    // М02 is entered before М01, and the window is expected to list М01 first, so the order comes
    // from sorting and not from the records.
    exec(QStringLiteral("INSERT INTO LOG_NKL (ID, CODETT, DAT, KOL) VALUES (1, 'М02', '2026-12-01', 1)"));
    exec(QStringLiteral("INSERT INTO LOG_NKL (ID, CODETT, DAT, KOL) VALUES (2, 'М01', '2026-12-01', 1)"));
    web::registerWebWindows(reg);
    // The shared connection is dropped after the data is in, so the window connects afresh to this
    // test's database.
    DataMod().DisConnectDB();
  }
  void TearDown() override {
    // The windows go before the connection is closed.
    for (auto& w : shown)
      if (w) delete w.data();
    DataMod().DisConnectDB();  // the next test's database is another
  }
};

TEST_F(HubWindowOffice, TheOfficesPagesListsAndTheTransferToShow) {
  web::TFormWorkHubServer* w = openFromMenu(reg, &mainWin, shown);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->VisiblePages(), kOfficePages);
  EXPECT_EQ(w->PageControl->currentWidget(), w->Page(QStringLiteral("Перемещения и переоценки")));
  EXPECT_TRUE(w->PanelSendMes->isHidden());
  EXPECT_TRUE(w->ButAddSA->isEnabled());
  // The shops of the log, "(все)" first; the accounts of the shops.
  ASSERT_EQ(w->ComBoxShopProt->count(), 3);
  EXPECT_EQ(w->ComBoxShopProt->itemText(0), QStringLiteral("(все)"));
  EXPECT_EQ(w->ComBoxShopProt->itemText(1), QStringLiteral("М01"));
  ASSERT_EQ(w->ComBoxShVnk->count(), 3);
  EXPECT_EQ(w->ComBoxShVnk->itemText(1), QStringLiteral("Счёт 11 / 11 / М01"));
  // The "(все)" entry carries -1 in place of an account code.
  EXPECT_EQ(w->ComBoxShVnk->itemData(0).toInt(), -1);
  // Two entries and not three: a comparison needs one definite shop, so this list has no "(все)".
  EXPECT_EQ(w->ComBoxShOst->count(), 2);
  EXPECT_EQ(w->LBoxShops->count(), 2);
  EXPECT_EQ(w->StGVnk->rowCount(), 0);  // nothing asked until "Обновить"

  // Opened with a transfer's number: the last ten days listed, that one selected.
  QObject* o = reg.create({QStringLiteral("TFormWorkHubServer"), 29, QString(), &mainWin, {10}});
  auto* t = dynamic_cast<web::TFormWorkHubServer*>(o);
  ASSERT_NE(t, nullptr);
  shown.push_back(o);
  t->show();
  // Both transfers, of 3 and 5 December, fall within ten days of the 10th. The earlier date comes
  // first, so number 11 is row 0 and the requested number 10 is row 1.
  ASSERT_EQ(t->StGVnk->rowCount(), 2);
  EXPECT_EQ(t->StGVnk->item(0, 1)->text(), "11");
  EXPECT_EQ(t->StGVnk->item(0, 7)->text(), QStringLiteral("Переоценка"));
  EXPECT_EQ(t->StGVnk->item(0, 6)->text(), "100");
  EXPECT_EQ(t->StGVnk->item(1, 3)->text(), QStringLiteral("11 / Счёт 11 / М01"));
  QString sum = t->StGVnk->item(1, 6)->text();
  sum.remove(QRegularExpression(QStringLiteral("\\D")));  // grouped as the locale groups
  EXPECT_EQ(sum, "1000");
  EXPECT_EQ(t->StGVnk->currentRow(), 1);
  shots(t, QStringLiteral("hub-office"));
  EXPECT_TRUE(t->MemoInfo->toPlainText().contains(web::ConnectionMessage()));

  // A double click opens the transfer journal on that transfer.
  struct Pending : QObject, shell::PendingPresets {};
  QPointer<QObject> journal;
  shell::WindowRegistry saved = shell::windowRegistry();
  shell::windowRegistry().setPendingFactory([&journal](const shell::WindowRequest& r) -> QObject* {
    auto* p = new Pending;
    p->className = r.className;
    journal = p;
    return p;
  });
  t->StGVnk->setCurrentCell(1, 0);
  // The signal is emitted by hand, as no mouse is involved; the current cell is set first, as a
  // real double click would do.
  emit t->StGVnk->cellDoubleClicked(1, 0);
  shell::windowRegistry() = saved;
  ASSERT_TRUE(journal);
  EXPECT_EQ(shell::pendingPresets(journal.data())->className, QStringLiteral("TFormVNkl"));
  EXPECT_EQ(shell::pendingPresets(journal.data())->invoked, QStringList{QStringLiteral("Find(3,10)")});
  delete journal.data();

  // The protocol page: a changed sale and its lines, the taken-back one coloured.
  exec(QStringLiteral("INSERT INTO LOG_NKL (ID, CODETT, DOCNOM, DAT, DATWORK, NAMET, KOL, UCEN, RCEN) "
                      "VALUES (3, 'М01', 5, '2026-12-08', '2026-12-08 10:00:00', 'Чай', 2, 110, 100)"));
  // The same shop, document number and day as the record before it, so the two make one row in the
  // upper grid and two lines below. The quantity -1 takes back one of the 2 pieces sold.
  exec(QStringLiteral("INSERT INTO LOG_NKL (ID, CODETT, DOCNOM, DAT, DATWORK, NAMET, KOL, UCEN, RCEN) "
                      "VALUES (4, 'М01', 5, '2026-12-08', '2026-12-08 10:05:00', 'Чай', -1, 110, 100)"));
  t->ButRefreshProt->click();
  ASSERT_EQ(t->StGProt->rowCount(), 1);
  EXPECT_EQ(t->StGProt->item(0, 1)->text(), "08.12.26");
  EXPECT_EQ(t->StGProt->item(0, 4)->text(), QStringLiteral("изменение док-та"));
  ASSERT_EQ(t->StGProtItems->rowCount(), 2);
  EXPECT_EQ(t->StGProtItems->item(1, 4)->text(), "-1");
  // The line with the negative quantity is coloured; the ordinary line above it keeps an empty
  // background.
  EXPECT_EQ(t->StGProtItems->item(1, 3)->background().color(), QColor(0xFF, 0x63, 0x47));
  EXPECT_EQ(t->StGProtItems->item(0, 3)->background().style(), Qt::NoBrush);
}

}  // namespace
}  // namespace lmw::test
