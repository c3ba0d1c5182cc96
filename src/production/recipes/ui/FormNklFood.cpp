/*
 * Puts a window around the TNklFood core, which holds the invoice and its rules. The constructor
 * gives the core callbacks for the choices it needs from the user, and the grid and buttons
 * forward their events to it. Page changes carry the header into the core on leaving and bring its
 * print text to the screen on entering. The lambdas use the core by raw pointer, so it has to
 * exist before any of them is set and live as long as the widgets can call them.
 */
#include "production/recipes/ui/FormNklFood.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include "base/Globals.h"
#include "clients/KlientLookups.h"
#include "common/StGCollect.h"
#include "common/ui/windows/FormFind.h"
#include "common/ui/windows/SmallDialogs.h"
#include "common/ui/grids/StGGrid.h"
#include "docs/ui/DocDialogsUi.h"
#include "goods/GoodsCardChoice.h"
#include "model/clients/KlientLookup.h"
#include "model/docs/NkElem.h"
#include "production/recipes/ui/FormListBz3.h"
#include "production/ui/LineMenu.h"

namespace lmw {

TFormNklFood::TFormNklFood(QWidget* parent) : TFormDocStandart(parent, QStringLiteral("FormNklFood")) {
  setWindowTitle(QStringLiteral("Расходные накладные по калькуляции"));
  core_ = std::make_unique<TNklFood>(objectName(), StGBaza, StGBody);
  TNklFood* v = core_.get();
  v->onZagRefresh = [this] { ShowHeader(); };
  // The search offers no kind of its own: the sales invoices' numbers.
  v->chooseNumber = FindDialog(2);
  v->chooseBuyer = [v]() -> int32_t {
    // Without a registered picker the answer is -1. Otherwise the picker also receives the group
    // of the invoice's present buyer, or -1 when there is no client source to ask.
    if (!klientPicker()) return -1;
    const int32_t g = klientSource() ? klientSource()->GrupKl(v->zn.kod()) : -1;
    return klientPicker()(0, g);
  };
  v->chooseAccount = []() -> int32_t { return klientPicker() ? klientPicker()(1, -1) : -1; };
  // On cancel it returns false and leaves code and price as they were. On acceptance both come
  // from the shared goods choice, which is read right after the picker closes.
  v->chooseFood = [this](double& code, double& price) {
    TFormListBz3& w = FormLFood();
    if (w.exec() != QDialog::Accepted) return false;
    const Baz& b = goods::goodsChoice().ChosenBaz;
    code = b.model();
    price = b.p_c();
    return true;
  };
  v->chooseSave = SaveDialog();
  v->showErrors = ErrorsBox();
  // The header page: no rate, percentage or document type.
  for (QWidget* w : std::initializer_list<QWidget*>{EditKurs, LabKurs, EditProc, Label4, Label5, ComBoxProv, ButProc,
                                                    BitBtnRez, BitBtnZak, CBoxZC, CBoxUC, CBoxNDS, LabSum2, LabSum3})
    if (w) w->hide();
  PCDoc->setTabVisible(PCDoc->indexOf(BazaSheet), false);
  CBoxRC->setChecked(true);
  CBoxRC->hide();
  CBoxVid = new QCheckBox(QStringLiteral("Развернутый вид"), CBoxRC->parentWidget());
  CBoxVid->setObjectName(QStringLiteral("CBoxVid"));
  // The new box sits beside the hidden CBoxRC; without a layout it is simply a child of the same
  // parent.
  if (auto* l = CBoxRC->parentWidget()->layout()) l->addWidget(CBoxVid);
  connect(CBoxVid, &QCheckBox::clicked, this, [this](bool on) {
    core_->Expanded = on;
    // With the print page open the text is rebuilt at once; otherwise PageEntered reads the box at
    // the next visit.
    if (PCDoc->currentWidget() == PrintSheet) PageEntered(PCDoc->currentIndex());
  });
  connect(BitBtnPl, &QPushButton::clicked, this, [v] { v->PlClick(false); });
  connect(BitBtnSd, &QPushButton::clicked, this, [v] { v->SdClick(); });
  PMenuBody = AddInsDelMenu(this, StGBody, MenuIns, MenuDel);
  connect(MenuIns, &QAction::triggered, this, [this, v] {
    // Rows are added only while the invoice is being edited.
    if (!v->FEdit) return;
    v->MenuInsClick();
    StGBody->GridRefresh();
    StatusBarRefresh();
  });
  connect(MenuDel, &QAction::triggered, this, [this, v] {
    v->MenuDelClick(StGBody->SelInd());
    StGBody->GridRefresh();
    StatusBarRefresh();
  });
  bindGrid();
  Attach(v);
  FillBlankChoice(v->BlankNames());
  StatusPanel0->clear();
  ApplyButtonStatus(0);
  ShowHeader();
}

TFormNklFood::~TFormNklFood() = default;

// One picker serves repeated choices, which spares reading the list each time. closeEvent resets
// picker_, so the next call builds a new one.
TFormListBz3& TFormNklFood::FormLFood() {
  if (!picker_) picker_ = new TFormListBz3(this);
  return *picker_;
}

void TFormNklFood::Find(int kod, int num) {
  core_->Find(static_cast<uint8_t>(kod), num);
  RefreshGrids();
  StatusBarRefresh();
  QWidget* page = PCDoc->currentWidget();
  // A print page already open would go on showing the previous invoice, since no page change
  // happens to refresh it.
  if (page == PrintSheet || page == PrintBlankSheet) PageEntered(PCDoc->currentIndex());
}

// The order of steps matters. The buyer goes into the header first, then the switch to BodySheet
// runs PageLeaving for the header if that page was open, and only then are the order lines added.
void TFormNklFood::SetZakaz(int32_t CodePl, const std::vector<TFoodOrderLine>& ZL) {
  core_->zn.setKod(CodePl);
  core_->ZagRefresh();
  // Leaving the header loads the goods list of the account.
  PCDoc->setCurrentWidget(BodySheet);
  core_->SetZakaz(CodePl, ZL);
  StGBody->GridRefresh();
  StGBody->setFocus();
  StatusBarRefresh();
}

// Row 0 holds the captions. Text, colour and permission to edit are asked of the core cell by
// cell, so the grid keeps no copy of the lines' values.
void TFormNklFood::bindGrid() {
  TNklFood* n = core_.get();
  const QStringList t0 = {"", "Наименование", "Количество", "Цена", "Сумма"};
  for (int c = 0; c < t0.size(); ++c) StGBody->SetCells(c, 0, t0[c]);
  const int tw[] = {30, 300, 90, 90, 90};
  for (int c = 0; c < 5; ++c) StGBody->SetColWidth(c, tw[c]);
  StGBody->AsStringXE = [n](TStGCollect*, int c, int r) { return n->StGBodyAsString(c, r); };
  StGBody->AsColorXE = [n](TStGCollect*, int, int r) { return n->StGBodyAsColor(r); };
  StGBody->TestEdit = [n](TStGCollect*, int c, int r) { return n->BodyCellEditable(c, r); };
  // An edit can change other cells, such as the sum, so the whole grid and the status bar are
  // refreshed.
  StGBody->InGrid = [this, n](QObject*, int c, int r, const QString& st) {
    n->InBodyGrid(c, r, st);
    StGBody->GridRefresh();
    StatusBarRefresh();
  };
}

QString TFormNklFood::DocSumText() const { return core_->DocSumTextFood(); }

// The base goes first, so that the view-only rule has the last word over any button it enabled.
// The line menu is open only in status 1.
void TFormNklFood::ApplyButtonStatus(int status) {
  TFormDocStandart::ApplyButtonStatus(status);
  if (MenuIns) MenuIns->setEnabled(status == 1);
  if (MenuDel) MenuDel->setEnabled(status == 1);
  if (TNklFood::ViewOnly())
    for (QPushButton* b : {BitBtnNew, BitBtnEdit, BitBtnWork}) b->setEnabled(false);
}

void TFormNklFood::ShowHeader() {
  // The rate and the second and third sums are hidden here: their empty
  // texts are not seen.
  ShowHeaderLabels(core_->Texts);
}

// Takes the index of the page being left. Leaving the header lets the core process it, and the
// goods grid is redrawn afterwards.
void TFormNklFood::PageLeaving(int page) {
  if (PCDoc->widget(page) == ZagSheet) {
    core_->ZagSheetExit();
    StGBaza->GridRefresh();
  }
  ShowHeader();
}

// The view options must reach the core before the base handles the page, and the core's text is
// shown last, once that is done.
void TFormNklFood::PageEntered(int page) {
  core_->Expanded = CBoxVid->isChecked();
  // An empty combo box reports index -1, which becomes 0 here.
  if (PCDoc->widget(page) == PrintBlankSheet) core_->BlankIndex = std::max(0, CBoxBlank->currentIndex());
  TFormDocStandart::PageEntered(page);
  ShowPrintViews(page, core_->PrintLines, core_->FDocType, core_->BlankText);
}

QString TFormNklFood::PrintJobName() const {
  return QStringLiteral("Расходная накладная N ") + QString::number(core_->zn.n());
}

int TFormNklFood::BlankViewKind() const { return core_->FDocType; }

// Dropping the picker with the window means the next opening loads the finished products list
// again, with its current prices.
void TFormNklFood::closeEvent(QCloseEvent* e) {
  if (picker_) {
    delete picker_;
    picker_ = nullptr;
  }
  TFormDocStandart::closeEvent(e);
}

}  // namespace lmw
