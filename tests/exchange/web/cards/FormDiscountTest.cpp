// The discount-card window offscreen, opened from its menu row through the
// window registry: the journal of the current month with its filters and
// the rating, the unsent rows coloured, the pages by role and right, the
// synchronisation, the check and the server tests from the window, the card
// data and the card edit, and the sales-line log.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>

#include "base/text/CodePage.h"
#include "base/Globals.h"
#include "base/messages/MessageBox.h"
#include "docs/cash/DisCard.h"
#include "docs/cash/ui/CashWindows.h"
#include "exchange/web/cards/ui/CardsGrid.h"
#include "exchange/web/cards/ui/FormDiscount.h"
#include "model/journals/RecordsJournal.h"
#include "platform/HttpLoopback.h"
#include "platform/fs/SharedAppend.h"
#include "platform/sys/Clock.h"
#include "store/FileTable.h"
#include "support/StoreFixture.h"
#include "WindowsTestUtil.h"

namespace lmw::test {
namespace {

TDisSale rec(const char* shop, QDate day, int number, const QString& name, double count, double sum, int proc,
             bool loaded, int id = 0) {
  TDisSale r;
  r.setID(id);
  r.setNumber(number);
  r.setCode_shop(QString::fromUtf8(shop));
  r.setDat(fromQDateTime(QDateTime(day, QTime(10, 0))));
  r.setDocum(number % 100);
  r.setName(name);
  r.setCount(count);
  r.setSum(sum);
  r.setProc(proc);
  r.setFlagLoad(loaded);
  return r;
}

class DiscountWindow : public CardsFile {
 protected:
  std::unique_ptr<web::TFormDiscount> w;
  void SetUp() override {
    Globals& g = globals();
    g.DiscountShopCode = QStringLiteral("М01");
    g.DiscountRoot = true;
    g.UseServerR = false;
    const QDate d(2026, 12, 3);
    std::vector<TDisSale> rs{
        rec("М02", d, 777, QStringLiteral("Чай"), 1, 100, 50, true, 5),
        rec("М01", d.addDays(1), 777, QStringLiteral("Кофе"), 2, 300, 10, false, 0),
        rec("М01", d.addDays(2), 778, QStringLiteral("Сахар"), 1, 50, 0, true, 9),
        rec("М01", QDate(2026, 11, 30), 779, QStringLiteral("Чай"), 1, 500, 0, true, 3),  // last month
        rec("М03", d, 780, QStringLiteral(" - "), 1, 900, 0, true),                      // "-": hidden, shop listed
        rec("М04", d, 781, QStringLiteral("Пакет"), 1, 1, 0, true),                      // sum 1: hidden
        rec("М01", d.addDays(1), 777, QStringLiteral("Кофе"), -2, -300, 10, false),     // the undone sale
        rec("М01", d, 0, QStringLiteral("Соль"), 1, 20, 0, true),                        // no card
        rec("М01", QDate(2027, 1, 1), 782, QStringLiteral("Чай"), 1, 70, 0, true),        // the end day itself
    };
    QByteArray all;
    for (const TDisSale& r : rs) all.append(reinterpret_cast<const char*>(r.data()), TDisSale::kSize);
    fs::appendShared(fileTable().dissale.path, all, TDisSale::kSize);
  }
  void open() {
    w.reset(OpenFromMenuRow<web::TFormDiscount>(reg, "MenuDiscount"));
    ASSERT_TRUE(w);
  }
  QStringList column(web::TCardsGrid* g, int col) {
    QStringList out;
    for (int r = 0; r < g->rows(); ++r) out << g->cell(r, col);
    return out;
  }
  void tickShop(const QString& code) {
    for (int i = 0; i < w->CLBoxShop->count(); ++i)
      if (w->CLBoxShop->item(i)->text() == code) w->CLBoxShop->item(i)->setCheckState(Qt::Checked);
  }
};

TEST_F(DiscountWindow, TheCurrentMonthWithItsFiltersAndTheRating) {
  open();
  EXPECT_EQ(w->windowTitle(), QStringLiteral("Работа с дисконтными картами"));
  EXPECT_EQ(w->DTPicDatB->date(), QDate(2026, 12, 1));
  EXPECT_EQ(w->DTPicDatE->date(), QDate(2027, 1, 1));
  EXPECT_EQ(w->MaxID, 9);
  // Every shop of the file is listed, also those whose records are hidden.
  QStringList shops;
  for (int i = 0; i < w->CLBoxShop->count(); ++i) shops << w->CLBoxShop->item(i)->text();
  EXPECT_EQ(shops, (QStringList{"М01", "М02", "М03", "М04"}));
  EXPECT_EQ(column(w->StGMag, 5),
            (QStringList{QStringLiteral("Соль"), QStringLiteral("Чай"), QStringLiteral("Кофе"), QStringLiteral("Сахар")}));
  EXPECT_EQ(column(w->StGMag, 1), (QStringList{"М01", "М02", "М01", "М01"}));
  // The unsent row is coloured, the others not.
  EXPECT_EQ(w->StGMag->color(2, 0), 0xFFB6C1u);
  EXPECT_EQ(w->StGMag->color(1, 0), 0u);
  EXPECT_EQ(w->StGMag->cell(1, 9), QStringLiteral("100"));  // 100 at 50 %
  EXPECT_EQ(w->StGMag->cell(2, 9), QStringLiteral("33"));   // 300 at 10 % gives 33.3
  EXPECT_EQ(w->StGMag->cell(2, 2), QStringLiteral("04.12.2026 10:00:00"));
  // Two sales of card 777: one rating row with both; by sum descending.
  EXPECT_EQ(column(w->StGRep, 1), (QStringList{"777", "778", "0"}));
  EXPECT_EQ(w->StGRep->cell(0, 2), QStringLiteral("3"));
  EXPECT_EQ(w->StGRep->cell(0, 3), QStringLiteral("400"));
  EXPECT_EQ(w->StGRep->cell(0, 4), QStringLiteral("133"));  // the journal's discounts: 100 + 33
  // A card filter that is not a number selects card 0; a name filter ignores case.
  w->EdNCard->setText(QStringLiteral("abc"));
  w->LoadJournal(false);
  EXPECT_EQ(column(w->StGMag, 4), QStringList{"0"});
  w->EdNCard->clear();
  w->EdName->setText(QStringLiteral("  чАй "));
  w->LoadJournal(false);
  EXPECT_EQ(w->EdName->text(), QStringLiteral("чАй"));
  EXPECT_EQ(column(w->StGMag, 4), QStringList{"777"});
  w->EdName->clear();
  tickShop(QStringLiteral("М02"));
  w->ButRefresh->click();
  EXPECT_EQ(column(w->StGMag, 1), QStringList{"М02"});
  EXPECT_EQ(w->CLBoxShop->count(), 4);  // the list keeps its ticks
  Shots(w.get(), w->PControl, QStringLiteral("discount-root"));
}

TEST_F(DiscountWindow, PagesFollowTheRoleAndAShopSendsWhileTheCentreFetches) {
  LoopbackHttp srv({{200, "1"}});
  globals().DiscountServer = globals().DiscountServerR = srv.host();
  globals().DiscountRoot = false;
  open();
  const auto visible = [&](QWidget* page) { return w->PControl->isTabVisible(w->PControl->indexOf(page)); };
  EXPECT_TRUE(visible(w->TSLog));
  EXPECT_TRUE(visible(w->TSCard));  // the administrator's right (no rights in force)
  EXPECT_FALSE(w->PControlMag->isTabVisible(w->PControlMag->indexOf(w->TSRating)));
  EXPECT_TRUE(w->ButBlock->isHidden());
  EXPECT_TRUE(w->ButEdit->isHidden());
  w->ButSync->click();
  const auto seen = srv.seen();
  ASSERT_EQ(seen.size(), 2u);  // the shop's unsent records
  EXPECT_EQ(seen[0].part("action")->data, "insert_sale");
  EXPECT_TRUE(w->MInfo->toPlainText().endsWith(QStringLiteral("*** Синхронизация завершена.")));
  // The check: every record the server does not list goes back to unsent.
  LoopbackHttp check({{200, "-"}});
  globals().DiscountServer = check.host();
  w->MenuCheckSync->trigger();
  ASSERT_FALSE(boxes.rec.journal.isEmpty());
  EXPECT_EQ(boxes.rec.journal.last().text, QStringLiteral("Операция успешно завершена."));
  w.reset();  // its client's connections go before the servers
}

TEST_F(DiscountWindow, TheSyncPageTestsTheServersAndAllowsTheReserveOnlyWhenBackupsStopped) {
  LoopbackHttp main({{200, "ok"}});
  LoopbackHttp reserve({{200, "ok"}, {200, "Card"}, {200, "10"}, {200, ""}, {200, "ok"}, {200, "Card"}, {200, "0"}});
  globals().DiscountServer = main.host();
  globals().DiscountServerR = reserve.host();
  open();
  w->PControl->setCurrentWidget(w->TSSinc);
  EXPECT_FALSE(w->FlagWorkBC);
  EXPECT_TRUE(w->CBoxReserve->isEnabled());
  EXPECT_TRUE(w->MTest->toPlainText().contains(QStringLiteral("Резервное копирование: ОСТАНОВЛЕНО")));
  w->ButStopBC->click();
  EXPECT_EQ(boxes.rec.journal.last().text, QStringLiteral("Запрос отправлен."));
  EXPECT_TRUE(w->FlagWorkBC);
  EXPECT_FALSE(w->CBoxReserve->isEnabled());
  EXPECT_EQ(reserve.seen()[3].path, "/control/cron-stop.php");
  w.reset();
}

TEST_F(DiscountWindow, TheCardEditOpensTheCardDialogForAnExistingCard) {
  const QByteArray data = cp::toCp1251("0;2025-02-03;М01;1;Иванов;Иван;Иванович;муж;1980-01-02;+7911;Садовая;a@b;2");
  // The window's card data, the dialog's own, the window's again.
  LoopbackHttp srv({{200, data}, {200, "5"}, {200, "777" + data.mid(1)}, {200, "5"}, {200, data}, {200, "5"}});
  globals().DiscountServer = srv.host();
  open();
  EXPECT_FALSE(w->ButEdit->isHidden());
  w->PControl->setCurrentWidget(w->TSCard);
  w->EdNumCard->setText(QStringLiteral("777"));
  // The program's card dialog, closed as soon as it shows.
  QString shownNumber, saveCaption;
  QTimer::singleShot(0, [&] {
    auto* d = dynamic_cast<TFormDisCard*>(QApplication::activeModalWidget());
    if (!d) return;
    shownNumber = QString::number(d->Rec.number);
    saveCaption = d->ButSave->text();
    d->reject();
  });
  w->ButEdit->click();
  EXPECT_EQ(shownNumber, QStringLiteral("777"));
  EXPECT_EQ(saveCaption, QStringLiteral("Сохранить изменения"));
  EXPECT_EQ(disCardState().DisCardKind, 2);
  EXPECT_TRUE(w->MemoInfoCard->toPlainText().contains(QStringLiteral("* Владелец карты - Иванов Иван Иванович")));
  EXPECT_TRUE(w->MemoInfoCard->toPlainText().contains(QStringLiteral("* Количество покупок - 2")));
  EXPECT_EQ(srv.seen().size(), 6u);
  w.reset();
}

TEST_F(DiscountWindow, TheBlockAsksFirstAndShowsTheCardAfterwards) {
  LoopbackHttp srv({{200, "ok"}, {200, "-"}, {200, "0"}});
  globals().DiscountServer = srv.host();
  open();
  EXPECT_FALSE(w->ButBlock->isHidden());
  w->EdNumCard->setText(QStringLiteral("777"));
  w->ButBlock->click();  // the question's default is No
  EXPECT_EQ(boxes.rec.journal.last().text, QStringLiteral("Заблокировать карту 777 ?"));
  EXPECT_EQ(boxes.rec.journal.last().defaultButton, MsgResult::No);
  EXPECT_TRUE(srv.seen().empty());
  boxes.rec.queueAnswer(MsgResult::Yes);
  w->ButBlock->click();
  const auto seen = srv.seen();
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0].part("action")->data, "block");
  EXPECT_EQ(seen[0].part("number")->data, "777");
  EXPECT_EQ(seen[1].part("action")->data, "select");
  // The card data replace the block's line.
  EXPECT_TRUE(w->MemoInfoCard->toPlainText().startsWith(QStringLiteral("Информация о дисконтной карте отсутствует.")));
  w.reset();
}

TEST_F(DiscountWindow, TheCardEditIsRefusedWithoutItsRights) {
  LoopbackHttp srv({{200, "-"}});
  globals().DiscountServer = srv.host();
  open();
  globals().FlagVideoS = true;  // the rights in force now: no operator holds them
  bool opened = false;
  w->editCard = [&](const TDisCard&) { opened = true; };
  w->EdNumCard->setText(QStringLiteral("777"));
  w->ButEditClick();
  EXPECT_FALSE(opened);
  EXPECT_TRUE(srv.seen().empty());
  globals().FlagVideoS = false;
}

TEST_F(DiscountWindow, TheLogOfAPeriodLeavesOutItsEndDay) {
  globals().DiscountRoot = false;
  TNklLog a, b;
  a.setNameT(QStringLiteral("Чай"));
  a.setDat(fromQDate(QDate(2026, 12, 31)));
  a.setDatWork(fromQDateTime(QDateTime(QDate(2026, 12, 31), QTime(9, 0))));
  a.setFlagLoad(true);
  b = a;
  b.setNameT(QStringLiteral("Кофе"));
  b.setDat(fromQDate(QDate(2027, 1, 1)));
  QByteArray all;
  all.append(reinterpret_cast<const char*>(a.data()), TNklLog::kSize);
  all.append(reinterpret_cast<const char*>(b.data()), TNklLog::kSize);
  fs::appendShared(fileTable().nkl_log.path, all, TNklLog::kSize);
  open();
  w->ButRefreshLog->click();
  ASSERT_EQ(w->StGLog->rows(), 1);
  EXPECT_EQ(w->StGLog->cell(0, 2), QStringLiteral("Чай"));
  EXPECT_EQ(w->StGLog->cell(0, 7), QStringLiteral("Загружен"));
  Shots(w.get(), w->PControl, QStringLiteral("discount-shop"));
}

}  // namespace
}  // namespace lmw::test
