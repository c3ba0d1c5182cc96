// The account cards, the card of mutual settlements by account, the list of
// operations and the supplier reports as windows, offscreen: each from its
// main-menu row through the window registry, its presets, a run, the
// documents opened from the grid; in the database the windows of the store's
// files say 300.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QPixmap>
#include <QApplication>

#include "clients/ui/FormKlient.h"
#include "reports/framework/RepSelect.h"
#include "reports/settlements/AccountsFixture.h"
#include "reports/settlements/cards/ui/FormAccountCards.h"
#include "reports/settlements/debts/ui/FormRepPst.h"
#include "reports/settlements/cards/ui/FormRepVedKl.h"
#include "shell/WindowRegistry.h"
#include "shell/menu/MainMenu.h"
#include "shell/menu/MainMenuTable.h"

namespace lmw {
namespace {

using namespace lmw::reports;

// The main menu's rows clicked over a registry of the settlement windows.
struct AccountMenu {
  shell::WindowRegistry reg;
  QWidget mainWin;
  std::vector<QPointer<QObject>> shown;
  std::vector<std::pair<int, int>> opened;  // kind, number
  AccountMenu() {
    registerSettlementWindows(reg);
    for (int k : {1, 2, 3, 4, 5, 8})
      SetDocOpener(k, [this, k](QObject*, const DocWindow&, int nom) { opened.emplace_back(k, nom); });
  }
  ~AccountMenu() {
    for (int k : {1, 2, 3, 4, 5, 8}) SetDocOpener(k, {});
    for (auto& w : shown)
      if (w) delete w.data();
  }
  template <class W>
  W* click(const char* item) {
    EXPECT_TRUE(shell::FindMenuRow(QString::fromLatin1(item))) << item;
    shell::MenuHooks h;
    h.right = [](int) { return true; };
    h.show = [this](QObject* w, bool) {
      shown.push_back(w);
      static_cast<QWidget*>(w)->show();
    };
    shell::TMainMenu menu(&mainWin, reg, std::move(h));
    auto* a = new QAction(QString::fromLatin1(item), &mainWin);
    a->setObjectName(QString::fromLatin1(item));
    menu.Actions()[a->objectName()] = a;
    menu.Click(a->objectName(), a);
    auto* w = shown.empty() ? nullptr : dynamic_cast<W*>(shown.back().data());
    EXPECT_TRUE(w) << item;
    return w;
  }
};

// The grid row whose "Номер" cell ends with the kind.
int rowOfKind(QTableWidget* g, int kind) {
  for (int r = 1; r < g->rowCount(); ++r)
    if (g->item(r, 1) && g->item(r, 1)->text().endsWith(QLatin1Char('/') + QString::number(kind))) return r;
  return -1;
}

TEST(AccountWindows, EachOpensFromItsMenuRowAndRuns) {
  test::AccountFiles f;
  AccountMenu m;
  struct Item {
    const char* menu;
    const char* objectName;
    const char* printed;  // a text of the print view after a run
  };
  const Item items[] = {
      {"MenuMoveSh", "FormMoveSh", "Карточка расчетов по учетному счету Склад /0/"},
      {"MenuMovaSh100", "FormMoveSh", "Карточка расчетов по учетному счету Расчетный счет /100/"},
      {"MenuMoveSh2", "FormRepMoveSh2", "внутренний акт переоценки"},
      {"MenuMoveKS", "FormMoveKS", "Долг клиенту на начало периода"},
      {"MenuListOperSh", "FormRepListOperSh", "Фильтр по клиентам Все /-1/"},
      {"MenuRepPst", "FormRepPst", "Итоговый расчет"},
      {"MenuRepPstDC", "FormRepPstDC", "Отчет по расчетам с поставщиком (с ценами)ООО Бета-поставщик"},
  };
  for (const Item& i : items) {
    SCOPED_TRACE(i.menu);
    test::settleMarch();
    reports::ParamRec().h = -1;
    auto* w = m.click<TFormRepStandart>(i.menu);
    ASSERT_TRUE(w);
    EXPECT_EQ(w->objectName(), QString::fromLatin1(i.objectName));
    w->ButtonWorkClick();
    EXPECT_TRUE(w->MemoPrint->toPlainText().contains(QString::fromUtf8(i.printed)))
        << w->MemoPrint->toPlainText().left(600).toStdString();
    // LMW_SHOT_DIR: a picture of the window after its run, to look at.
    if (qEnvironmentVariableIsSet("LMW_SHOT_DIR")) {
      w->resize(1100, 700);
      QCoreApplication::processEvents();
      w->grab().save(qEnvironmentVariable("LMW_SHOT_DIR") + QLatin1Char('/') + QLatin1String(i.menu) + ".png");
      w->PCReport->setCurrentIndex(0);
      QCoreApplication::processEvents();
      w->grab().save(qEnvironmentVariable("LMW_SHOT_DIR") + QLatin1Char('/') + QLatin1String(i.menu) + "-options.png");
    }
    w->close();
  }
}

// The money card for an operator who may not see the money account leaves
// the account unchosen; the warehouse card presets the warehouse.
TEST(AccountWindows, TheMoneyCardRespectsTheAccountRights) {
  test::AccountFiles f;
  AccountMenu m;
  globals().FlagVideoS = true;
  globals().CurOperDopUR.clear();
  reports::ParamRec().h = 100;
  ASSERT_TRUE(m.click<TFormMoveSh>("MenuMovaSh100"));
  EXPECT_EQ(reports::ParamRec().h, -1);
  EXPECT_EQ(reports::ParamRec().k, -1);
  globals().FlagVideoS = false;
  ASSERT_TRUE(m.click<TFormMoveSh>("MenuMovaSh100"));
  EXPECT_EQ(reports::ParamRec().h, 100);
  ASSERT_TRUE(m.click<TFormMoveSh>("MenuMoveSh"));
  EXPECT_EQ(reports::ParamRec().h, 0);  // 100 becomes the warehouse
}

// A transfer row (kind 2) opens the transfers' journal (3), an invoice row
// (kind 3) the invoices' (2), in both windows with a grid.
TEST(AccountWindows, TheGridOpensItsDocuments) {
  test::AccountFiles f;
  AccountMenu m;
  for (const char* item : {"MenuMoveSh", "MenuListOperSh"}) {
    SCOPED_TRACE(item);
    test::settleMarch();
    reports::ParamRec().h = 0;
    auto* w = m.click<TFormRepStandart>(item);
    ASSERT_TRUE(w);
    w->ButtonWorkClick();
    m.opened.clear();
    const int transfer = rowOfKind(w->StGrid, 2), invoice = rowOfKind(w->StGrid, 3);
    ASSERT_GT(transfer, 0);
    ASSERT_GT(invoice, 0);
    w->StGrid->setCurrentCell(transfer, 2);
    emit w->StGrid->cellDoubleClicked(transfer, 2);
    w->StGrid->setCurrentCell(invoice, 2);
    w->findChild<QAction*>(QStringLiteral("MenuVideo"))->trigger();
    ASSERT_EQ(m.opened.size(), 2u);
    EXPECT_EQ(m.opened[0], std::make_pair(3, w->StGrid->item(transfer, 1)->text().section('/', 0, 0).trimmed().toInt()));
    EXPECT_EQ(m.opened[1].first, 2);
    w->close();
  }
}

// "По поставщикам" off: the money section alone, the grid page hidden.
TEST(AccountWindows, TheSupplierReportWithoutGoodsBySupplier) {
  test::AccountFiles f;
  globals().DivPost = false;
  AccountMenu m;
  auto* w = m.click<TFormRepPst>("MenuRepPst");
  ASSERT_TRUE(w);
  EXPECT_FALSE(w->CBoxTv->isEnabled());
  EXPECT_FALSE(w->CBoxItog->isChecked());
  EXPECT_TRUE(w->CBoxAc->isChecked());
  w->ButtonWorkClick();
  const QString text = w->MemoPrint->toPlainText();
  EXPECT_TRUE(text.contains(QStringLiteral("Обороты и остатки по деньгам")));
  EXPECT_FALSE(text.contains(QStringLiteral("Обороты и остатки по товарам")));
  EXPECT_FALSE(w->PCReport->isTabVisible(w->PCReport->indexOf(w->SheetGrid)));
  globals().DivPost = true;
}

// The directory closed without a choice leaves both filters as they were.
TEST(AccountWindows, ADirectoryClosedWithoutAChoiceKeepsTheFilters) {
  test::AccountFiles f;
  registerClientsWindows(shell::windowRegistry());
  AccountMenu m;
  auto* w = m.click<TFormRepListOperSh>("MenuListOperSh");
  ASSERT_TRUE(w);
  w->Core.FKl = 1001, w->Core.FSh = 1;
  w->LabFKl->setText(QStringLiteral("ИП Альфа"));
  w->LabFSh->setText(QStringLiteral("Второй склад"));
  for (QPushButton* b : {w->ButFKl, w->ButFSh}) {
    bool closed = false;
    QTimer::singleShot(0, [&closed] {
      QWidget* d = QApplication::activeModalWidget();
      if (!d) d = qobject_cast<QWidget*>(shell::windowRegistry().current(QStringLiteral("TFormKlient")));
      if (d) {
        d->close();
        closed = true;
      }
    });
    b->click();
    EXPECT_TRUE(closed) << b->objectName().toStdString();
    // The directory made for the choice goes before the next one is made.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  EXPECT_EQ(w->Core.FKl, 1001);
  EXPECT_EQ(w->Core.FSh, 1);
  EXPECT_EQ(w->LabFKl->text(), QStringLiteral("ИП Альфа"));
  EXPECT_EQ(w->LabFSh->text(), QStringLiteral("Второй склад"));
}

class AccountSqlWindows : public test::AccountSqlBase {};

// The windows of the store's files refuse the database with message 300.
TEST_F(AccountSqlWindows, TheFileOnlyWindowsSay300) {
  AccountMenu m;
  for (const char* cls : {"TFormMoveKS", "TFormRepPst", "TFormRepPstDC"}) {
    SCOPED_TRACE(cls);
    env->boxes.rec.clear();
    shell::WindowRequest req;
    req.className = QString::fromLatin1(cls);
    std::unique_ptr<QObject> o(m.reg.create(req));
    auto* w = dynamic_cast<TFormRepStandart*>(o.get());
    ASSERT_TRUE(w);
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    w->show();
    w->ButtonWorkClick();
    ASSERT_FALSE(env->boxes.rec.journal.isEmpty());
    EXPECT_EQ(env->boxes.rec.journal.last().text, QStringLiteral("В данной версии программы операция не поддерживается !"));
  }
}

// In the database the card and the list run their queries.
TEST_F(AccountSqlWindows, TheCardAndTheListRunOnTheDatabase) {
  AccountMenu m;
  reports::ParamRec().h = 0;
  auto* card = m.click<TFormMoveSh>("MenuMoveSh");
  ASSERT_TRUE(card);
  EXPECT_TRUE(card->windowTitle().startsWith(QStringLiteral("(SQL) ")));
  card->ButtonWorkClick();
  EXPECT_TRUE(card->MemoPrint->toPlainText().contains(QStringLiteral("акт внутренней переоценки N 1")));
  EXPECT_FALSE(card->MemoPrint->toPlainText().contains(QStringLiteral("приемо-сдаточный")));
  auto* list = m.click<TFormRepListOperSh>("MenuListOperSh");
  ASSERT_TRUE(list);
  list->ButtonWorkClick();
  EXPECT_GT(list->StGrid->rowCount(), 5);
}

}  // namespace
}  // namespace lmw
