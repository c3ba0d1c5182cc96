// The cash-mode windows offscreen: the invoice window from the sales
// invoices item under the retail modification, its header page, and the
// counter and designer discount windows.
#include <QAction>
#include <QMenu>
#include <QTimer>
#include <QApplication>
#include "common/ui/grids/StGGrid.h"
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>

#include "base/messages/MessageCatalog.h"
#include "common/StGCollect.h"
#include "docs/DocsFixture.h"
#include "model/goods/BzElem.h"
#include "model/docs/NkElem.h"
#include "store/records/RecordsMoney.h"
#include "store/TypedFile.h"
#include "docs/ui/DocDialogsUi.h"
#include "docs/cash/ui/CashWindows.h"
#include "docs/cash/ui/FormNaklNal.h"
#include "docs/cash/ui/FormNaklNal02.h"
#include "docs/cash/ui/FormNaklNal04.h"
#include "docs/retail/ui/ListBz02.h"
#include <QTest>
#include <QTimer>
#include "shell/menu/EditorChoice.h"
#include "shell/menu/MainMenu.h"
#include "shell/WindowRegistry.h"

namespace lmw::test {
namespace {

// Opens the windows the way a user does, through a menu click and the window registry, over the
// file store that DocsFile prepares. The windows found this way are kept for the clean-up.
class CashWindows : public DocsFile {
 protected:
  shell::WindowRegistry reg;
  QWidget mainWin;
  // Guarded pointers, because a window may delete itself on closing. Such an entry turns null, and
  // TearDown deletes only those that are left.
  std::vector<QPointer<QObject>> shown;
  void SetUp() override {
    DocsFile::SetUp();
    writeGoods({{4601, QStringLiteral("Хлеб"), 10, 30}});
    registerCashWindows(reg);
  }
  void TearDown() override {
    // The windows go first, while the hooks and the document files they may still use are in
    // place. The hooks are global and would otherwise reach the next test.
    for (auto& w : shown)
      if (w) delete w.data();
    platDialHooks() = {};
    cardUiHooks() = {};
    DocsFile::TearDown();
  }
  // Clicks one menu item and returns the window shown last. The menu lives only for this call,
  // while the window outlives it. If nothing has ever been shown the result is null; if this click
  // shows nothing, an earlier window comes back, which the dynamic_cast in the callers tells apart
  // by its type.
  QObject* open(const char* item) {
    shell::MenuHooks h;
    // Every right is granted, so no item is refused for lack of access.
    h.right = [](int) { return true; };
    h.show = [this](QObject* w, bool) {
      shown.push_back(w);
      static_cast<QWidget*>(w)->show();
    };
    shell::TMainMenu menu(&mainWin, reg, std::move(h));
    auto* a = new QAction(QStringLiteral("item"), &mainWin);
    a->setObjectName(QLatin1String(item));
    // The menu finds an action by its object name, so the new action is entered under the same
    // name that is then clicked.
    menu.Actions()[a->objectName()] = a;
    menu.Click(a->objectName(), a);
    return shown.empty() ? nullptr : shown.back().data();
  }
};

TEST_F(CashWindows, TheEditorChoiceFollowsTheModification) {
  Globals& g = globals();
  EXPECT_EQ(shell::SaleInvoiceEditorClass(), "TFormNakl");
  g.UseNal = true;
  EXPECT_EQ(shell::SaleInvoiceEditorClass(), "TFormNaklNal");
  EXPECT_EQ(shell::SaleInvoiceEditorSubsystem("TFormNaklNal"), 12);
  // UseNal is still on here: the fast variant takes precedence over the cash one.
  g.FlagUseFastOpt = true;
  EXPECT_EQ(shell::SaleInvoiceEditorClass(), "TFormNakl07");
}

TEST_F(CashWindows, TheSalesInvoicesItemOpensTheCashModeWindowWithItsHeader) {
  Globals& g = globals();
  g.UseNal = true;
  // Set before the window opens, together with the shop code; the discount button is expected to
  // be enabled straight after opening.
  g.DiscountServer = "srv";
  g.DiscountShopCode = "М01";
  auto* w = dynamic_cast<TFormNaklNal*>(open("MenuNaklad"));
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(w->SButDiscount->isEnabled());
  EXPECT_EQ(w->ComBoxOrg->itemText(0), "*");  // no own organisation
  EXPECT_FALSE(w->ButTT->isVisibleTo(w));
  w->BitBtnNew->click();
  // A new invoice has to be in edit mode before the header fields below can have any effect, so
  // the test stops here if it is not.
  ASSERT_TRUE(w->Nal().FEdit);
  EXPECT_TRUE(w->CBoxNal->isEnabled());
  EXPECT_FALSE(w->BNewNomSF->isEnabled());
  w->EdDay->setText("10");
  // setText() does not emit editingFinished, and the header takes its values on that signal, so it
  // is emitted by hand here and for the next two fields.
  emit w->EdDay->editingFinished();
  // Ten days of credit counted from 15.03.24.
  EXPECT_EQ(w->MEdDataP->text(), "25.03.24");
  w->EdDopN->setText("x");
  emit w->EdDopN->editingFinished();
  // Text that is not a number is stored as 0.
  EXPECT_EQ(w->Nal().zn.dop_na(), 0);
  w->EdPrim->setText("примечание длиннее двадцати знаков");
  emit w->EdPrim->editingFinished();
  // The record holds 20 characters of the note; the rest is cut off without a message.
  EXPECT_EQ(w->Nal().zn.prim(), "примечание длиннее д");
  // A single click changes two things: the cash mark in the header record, and the price code the
  // window works with, which becomes 1.
  w->CBoxNal->click();
  EXPECT_TRUE(w->Nal().zn.fnal());
  EXPECT_EQ(w->Nal().CodeCen, 1);
  EXPECT_TRUE(w->MenuFind->isVisible());
  EXPECT_FALSE(w->MenuCalc->isVisible());  // the glass calculator is off
  EXPECT_EQ(w->StGBaza->Cells(12, 0), "Сумма");
}

TEST_F(CashWindows, TheWindowSavesAcceptsAndTakesThePaymentByItsDollarButton) {
  Globals& g = globals();
  g.UseNal = true;
  g.DefShMoney = 100;
  source.add(100, QStringLiteral("Касса"));
  auto* w = dynamic_cast<TFormNaklNal*>(open("MenuNaklad"));
  ASSERT_NE(w, nullptr);
  w->BitBtnNew->click();
  TNaklNal& nk = w->Nal();
  TypedFile<Baz> baza(fileTable().baza);
  baza.open();
  // Record 0 of a typed file is its head, so the only goods item written by SetUp is record 1.
  const Baz b = baza.read(1);
  baza.close();
  // The lines are put straight into the body, which spares the test the selection on the goods
  // page.
  nk.StGBody().FreeAll();
  nk.StGBody().Insert(std::make_unique<TNkElem>(TNkElem::Create01(b, 2, 30, 0, 0, 0, QString())));
  nk.StGBody().Insert(std::make_unique<TNkElem>(TNkElem::Create01(b, 1, 30, 0, 0, 0, QString())));
  // Saving comes first and accepting second; f1 is the mark of an accepted invoice. The number
  // button, disabled on a new invoice, becomes available only after that.
  w->BitBtnSave->click();
  w->BitBtnWork->click();
  ASSERT_TRUE(nk.zn.f1());
  EXPECT_TRUE(w->BNewNomSF->isEnabled());
  // Answers in place of the payment dialog. A fine and a commission that are not zero each make a
  // record of their own, hence three records beside the head.
  platDialHooks().plus = [](TPlatDialPlusArgs& a) {
    a.Money = 100, a.Fine = 5, a.Fee = 2;
    return 100.0;
  };
  w->SButPlata->click();
  TypedFile<TAccountRec> f(fileTable().balans);
  ASSERT_TRUE(f.tryOpen());
  EXPECT_EQ(f.count(), 4);  // the head record, then payment, fine, commission
  EXPECT_EQ(f.read(0).n(), -1);
  EXPECT_DOUBLE_EQ(f.read(1).Sum(), 100);
  EXPECT_EQ(f.read(1).n(), 1);
  f.close();
  // The expected text is taken from the message catalog by its number, so rewording the message
  // does not break the test.
  EXPECT_EQ(boxes.rec.journal.last().text, QString::fromUtf16(FindMessage(28)->text));
}

TEST_F(CashWindows, TheDesignerDiscountInFileModeSaysSoAndStaysOpen) {
  auto* w = dynamic_cast<TFormDesignSale*>(open("MenuDisignSale"));
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->EdProcSale->text(), "0");
  w->ButSave->click();
  EXPECT_TRUE(w->isVisible());
  EXPECT_EQ(boxes.rec.journal.last().text, QString::fromUtf16(FindMessage(300)->text));
}

TEST_F(CashWindows, TheCounterWindowShowsAndSetsTheOrganisationsCounter) {
  // Added before the window opens, since the list of organisations is filled at that moment.
  source.add(100, QStringLiteral("Фирма 1"));
  source.add(101, QStringLiteral("Фирма 2"));
  auto* w = dynamic_cast<TFormEdNomSF*>(open("MenuEdNomSF"));
  ASSERT_NE(w, nullptr);
  ASSERT_EQ(w->ComBoxOrg->count(), 2);
  // An organisation without a stored counter starts from 1.
  EXPECT_EQ(w->EdNom->text(), "1");
  w->ComBoxOrg->setCurrentIndex(1);
  w->EdNom->setText("150");
  w->BSave->click();
  EXPECT_TRUE(w->isVisible());
  // Going to the other organisation and back makes the window read the counter again. Choosing the
  // current index a second time would emit no signal, and the field would only show what was
  // typed.
  w->ComBoxOrg->setCurrentIndex(0);
  w->ComBoxOrg->setCurrentIndex(1);
  EXPECT_EQ(w->EdNom->text(), "150");
  w->EdNom->clear();
  w->BSave->click();  // an empty number changes nothing
  // The same round trip after saving an empty field: 150 returns, so the blank was neither stored
  // nor taken as zero.
  w->ComBoxOrg->setCurrentIndex(0);
  w->ComBoxOrg->setCurrentIndex(1);
  EXPECT_EQ(w->EdNom->text(), "150");
}

// The packs and currency variants follow their modifications; the
// consignment invoice has its own item.
TEST_F(CashWindows, TheModificationsOpenTheirVariantsAndConsignmentHasItsItem) {
  Globals& g = globals();
  g.UseNal4 = true;
  EXPECT_EQ(shell::SaleInvoiceEditorClass(), "TFormNaklNal04");
  auto* w4 = dynamic_cast<TFormNaklNal04*>(open("MenuNaklad"));
  ASSERT_NE(w4, nullptr);
  EXPECT_EQ(w4->windowTitle(), "Расходная накладная");
  EXPECT_EQ(w4->StGBaza->Cells(6, 0), "Кол-во МП");
  EXPECT_FALSE(w4->StGBaza->isColumnHidden(6));
  EXPECT_TRUE(w4->CBoxRC->isChecked());
  EXPECT_EQ(w4->ComBoxNab->count(), 0);
  // Switched off before the currency flag goes on, so that only one modification decides the
  // editor.
  g.UseNal4 = false;
  g.UseNkVal = true;
  EXPECT_EQ(shell::SaleInvoiceEditorClass(), "TFormNaklNal03");
  auto* w3 = dynamic_cast<TFormNaklNal03*>(open("MenuNaklad"));
  ASSERT_NE(w3, nullptr);
  EXPECT_EQ(w3->windowTitle(), "Расходная накладная (валютная)");
  EXPECT_EQ(w3->StGBaza->Cells(12, 1), "(руб.)");
  // UseNkVal is still on, yet this item opens the consignment window: its choice does not depend
  // on the modification.
  auto* w2 = dynamic_cast<TFormNaklNal02*>(open("MenuNkNal02"));
  ASSERT_NE(w2, nullptr);
  EXPECT_EQ(w2->windowTitle(), "Расходная накладная на реализацию");
  EXPECT_EQ(w2->StGBody->Cells(8, 0), "Цена витрины");
}


// The consignment window's markup commands run the markup dialog with the
// showcase price as a fourth base, on the column the cursor stands in.
TEST_F(CashWindows, TheConsignmentMarkupCommandSetsTheShowcasePriceOfTheSelection) {
  auto* w = dynamic_cast<TFormNaklNal02*>(open("MenuNkNal02"));
  ASSERT_NE(w, nullptr);
  TNaklNal02& nk = w->Nal02();
  nk.FlagUseSelectN = false;
  w->BitBtnNewClick();
  w->PCDoc->setCurrentWidget(w->BazaSheet);
  // Loads the goods only if turning to the page has not done so already.
  if (nk.StGBaza().Count() == 0) nk.StGBazaSetData();
  ASSERT_EQ(nk.StGBaza().Count(), 1);
  // Entering a quantity of 2 in column 7 selects the row and gives it the price of the goods, 30.
  // The markup command works on selected rows, so this has to come first.
  nk.InBzGrid(7, 0, QStringLiteral("2"));
  ASSERT_DOUBLE_EQ(nk.BazaItem(0)->CenSel, 30);
  QAction* saleAll = nullptr;
  for (QAction* a : w->PMSale->actions())
    if (a->text() == QStringLiteral("Скидка/наценка выбранных товаров")) saleAll = a;
  ASSERT_NE(saleAll, nullptr);
  QStringList bases;
  // Prepares the answer before the command is triggered. The markup dialog is modal and trigger()
  // returns only once it is closed, so the timer fires inside the dialog's own event loop. The
  // percentage and the base are captured by value because this function has returned by then;
  // bases is a local of the test and outlives the timer.
  auto answer = [&bases](const QString& proc, int base) {
    QTimer::singleShot(0, [&bases, proc, base] {
      auto* d = dynamic_cast<TFormSale*>(QApplication::activeModalWidget());
      if (!d) return;
      // The captions of both runs are added to one list, so position 3 is the fourth base of the
      // first dialog.
      for (int i = 0; i < d->RGCen->count(); ++i) bases << d->RGCen->itemText(i);
      d->EdProc->setText(proc);
      d->RGCen->setCurrentIndex(base);
      d->RGRound->setCurrentIndex(4);
      // The dialog is accepted only if its own closing check agrees, as it would be with the OK
      // button.
      if (d->FormCloseQuery(true)) d->accept();
    });
  };
  // The cursor column selects the price to be changed. In column 12 it is the showcase price: 30 +
  // 20 % = 36, and the selling price stays at 30.
  w->StGBaza->SetCol(12);
  answer(QStringLiteral("20"), 2);  // "розничная": the selling price
  saleAll->trigger();
  EXPECT_EQ(bases.value(3), "цена витрины");
  EXPECT_DOUBLE_EQ(nk.BazaItem(0)->RCenSel, 36);
  EXPECT_DOUBLE_EQ(nk.BazaItem(0)->CenSel, 30);
  // In column 8 it is the selling price, counted from the showcase price set a moment ago: 36 - 50
  // % = 18. Counted from the old selling price it would be 15.
  w->StGBaza->SetCol(8);
  answer(QStringLiteral("-50"), 3);  // the selling price from the showcase price
  saleAll->trigger();
  EXPECT_DOUBLE_EQ(nk.BazaItem(0)->CenSel, 18);
  // Leaving the goods page puts the showcase price into the line.
  w->PCDoc->setCurrentWidget(w->BodySheet);
  ASSERT_EQ(nk.StGBody().Count(), 1);
  EXPECT_DOUBLE_EQ(nk.BodyItem(0)->tl.sum(), 36);
}

// With the containers hidden the cursor of the currency invoice's grids
// goes on from the container columns to the prices.
TEST_F(CashWindows, TheCurrencyGridsCursorSkipsTheHiddenContainerColumns) {
  globals().UseNkVal = true;
  auto* w = dynamic_cast<TFormNaklNal03*>(open("MenuNaklad"));
  ASSERT_NE(w, nullptr);
  w->Nal().FlagUseSelectN = false;
  w->BitBtnNewClick();
  w->PCDoc->setCurrentWidget(w->BazaSheet);
  if (w->Nal().StGBaza().Count() == 0) w->Nal().StGBazaSetData();
  // The grid has to take over the loaded rows first; without a row in the model there is no cell
  // to put the cursor on.
  w->StGBaza->GridRefresh();
  ASSERT_GT(w->StGBaza->Model()->rowCount(), 0);
  w->StGBaza->setCurrentIndex(w->StGBaza->Model()->index(0, 9));
  // Lets pending events run before the column is read, so that a correction of the cursor that was
  // put off is done by then.
  QCoreApplication::processEvents();
  EXPECT_EQ(w->StGBaza->Col(), 12);
  // The cursor now stands in column 12, so going to 11 is a move to the left and has to end in
  // column 8. A skip that only went right would send it back to 12 and lock the user out of the
  // columns before it.
  w->StGBaza->setCurrentIndex(w->StGBaza->Model()->index(0, 11));
  QCoreApplication::processEvents();
  EXPECT_EQ(w->StGBaza->Col(), 8);
}

// The full goods list button: one picker per invoice window, hidden on
// closing and shown again by the next click.
TEST_F(CashWindows, TheGoodsListButtonShowsOnePickerPerWindow) {
  globals().UseNal = true;
  auto* w = dynamic_cast<TFormNaklNal*>(open("MenuNaklad"));
  ASSERT_NE(w, nullptr);
  std::vector<QString> captions;
  for (int i = 0; i < 2; ++i) {
    // Queued before the click, so that it runs while the picker is open, reads its caption and
    // closes it with Escape. The picker is looked up as a child of the invoice window, which is
    // how it belongs to that window alone.
    QTimer::singleShot(0, [&] {
      auto* lb = w->findChild<TFormListBz02*>();
      ASSERT_TRUE(lb);
      captions.push_back(lb->windowTitle());
      QTest::keyClick(lb, Qt::Key_Escape);
    });
    w->SButListBz->click();
  }
  // Two captions show that both clicks brought the picker up; the single child counted next shows
  // that the second click reused the first picker instead of building another.
  EXPECT_EQ(captions, (std::vector<QString>{QStringLiteral("Список товаров"), QStringLiteral("Список товаров")}));
  EXPECT_EQ(w->findChildren<TFormListBz02*>().size(), 1);
}

}  // namespace
}  // namespace lmw::test
