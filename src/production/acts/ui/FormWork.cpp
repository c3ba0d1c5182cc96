/*
 * Builds the editor window for acceptance acts, the picker of norms for a product and the small
 * dialog for a recalculation coefficient. The editor owns a TWork core that keeps the document:
 * widgets send their input to it, and it answers with texts, print lines and requests for dialogs
 * made through callbacks. Leaving a page commits its fields to the core, and entering one first
 * sets the print options and then shows the result. The picker and the coefficient dialog run
 * modally from those callbacks and leave their answers in public fields read after exec().
 */
#include "production/acts/ui/FormWork.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QFrame>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "base/Dates.h"
#include "base/Globals.h"
#include "base/NumberText.h"
#include "clients/KlientLookups.h"
#include "common/StGCollect.h"
#include "common/ui/fields/DateField.h"
#include "common/ui/windows/FormDuma.h"
#include "common/ui/windows/FormFind.h"
#include "common/ui/windows/SmallDialogs.h"
#include "common/ui/grids/StGGrid.h"
#include "docs/DocDialogs.h"
#include "docs/ui/DocDialogsUi.h"
#include "goods/ui/lists/FormListBz.h"
#include "model/docs/NkElem.h"
#include "model/goods/BzElem.h"
#include "shell/ui/operators/FormInsp.h"

namespace lmw {

TFormWork::TFormWork(QWidget* parent) : TFormDocStandart(parent, QStringLiteral("FormWork")) {
  setWindowTitle(QStringLiteral("Приемо-сдаточные акты"));
  core_ = std::make_unique<TWork>(objectName(), StGBaza, StGBody);
  // Handlers throughout this class capture this pointer; the core lives as long as the window and
  // is not replaced.
  TWork* v = core_.get();
  // The header, menus and grids all use core_, so they are built only after it exists.
  buildHeader();
  buildMenus();
  bindGrids();
  v->onZagRefresh = [this] { ShowHeader(); };
  v->chooseNumber = FindDialog(5);
  v->chooseAccount = []() -> int32_t { return klientPicker() ? klientPicker()(1, -1) : -1; };
  v->chooseProduct = [this] {
    goods::TFormListBz w(this);
    return w.exec() == QDialog::Accepted;
  };
  v->chooseSave = SaveDialog();
  v->saleDialog = SaleDialog();
  v->showErrors = ErrorsBox();
  v->askReason = [v](int work) {
    // The header is read when the reason is asked for, not when the callback is set, so the values
    // are those of the act open at that moment.
    const Work_1& z = v->zw;
    return shell::AskReason(5, work, z.n(), z.hi(), z.hp(), v->Summa_cz(), EncodeDateSafe(z.d(), z.m(), z.g()));
  };
  v->pickNorm = [this](double nn, const QString& name) {
    TFormMagNorm w(nn, name, this);
    // The picker lives on the stack and Choice is read after it closes, so Qt must not delete it
    // on closing.
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    w.exec();
    return w.Choice;
  };
  v->askCoefficient = [this](double& k) {
    TFormDialKP w(this);
    const bool ok = w.exec() == QDialog::Accepted;
    // The coefficient is copied out even when the dialog is cancelled; the returned flag tells the
    // core whether it counts.
    k = w.Coefficient;
    return ok;
  };
  Attach(v);
  // The list of blanks comes from the core, so it is filled once the core is attached.
  FillBlankChoice(v->BlankNames());
  applyColumns();
  ApplyButtonStatus(0);
  ShowHeader();
}

TFormWork::~TFormWork() = default;

void TFormWork::Find(int kod, int num) { FindShown(kod, num); }

void TFormWork::buildHeader() {
  auto* frame = new QFrame(ZagSheet);
  frame->setObjectName(QStringLiteral("Bevel4"));
  frame->setFrameShape(QFrame::Box);
  auto* g = new QGridLayout(frame);
  BitBtnProd = new QPushButton(QStringLiteral("Сданная продукция"), frame);
  BitBtnProd->setObjectName(QStringLiteral("BitBtnProd"));
  SBEdit = new QPushButton(QStringLiteral("..."), frame);
  SBEdit->setObjectName(QStringLiteral("SBEdit"));
  SBEdit->setMaximumWidth(30);
  LabProd = new QLabel(QStringLiteral("***"), frame);
  LabProd->setObjectName(QStringLiteral("LabProd"));
  EdKolProd = new QLineEdit(frame);
  EdKolProd->setObjectName(QStringLiteral("EdKolProd"));
  EdCenProd = new QLineEdit(frame);
  EdCenProd->setObjectName(QStringLiteral("EdCenProd"));
  g->addWidget(BitBtnProd, 0, 0);
  g->addWidget(LabProd, 0, 1, 1, 2);
  g->addWidget(SBEdit, 0, 3);
  g->addWidget(new QLabel(QStringLiteral("Количество сданной продукции"), frame), 1, 0);
  g->addWidget(EdKolProd, 1, 1);
  g->addWidget(new QLabel(QStringLiteral("Учет. цена"), frame), 1, 2);
  g->addWidget(EdCenProd, 1, 3);
  ZagGrid->addWidget(frame, 5, 0, 1, 4);
  // Fields of the common window that an act does not use are hidden; the base class keeps its
  // pointers to them.
  EditProc->hide();
  Label4->hide();
  Label5->hide();
  ComBoxProv->hide();
  BitBtnRez->hide();
  BitBtnZak->hide();
  ButProc->hide();
  CBoxZC->hide();
  CBoxUC->hide();
  CBoxNDS->hide();
  // The common check box is reused for printing prices and starts switched on; PageEntered passes
  // its state to the core.
  CBoxRC->setText(QStringLiteral("Цены"));
  CBoxRC->setChecked(true);
  CBoxNorm2 = new QCheckBox(QStringLiteral("Норма выхода гот.прод."), CBoxRC->parentWidget());
  CBoxNorm2->setObjectName(QStringLiteral("CBoxNorm2"));
  // The parent may have no layout, in which case the box remains its child without being placed.
  if (auto* l = CBoxRC->parentWidget()->layout()) l->addWidget(CBoxNorm2);
  connect(CBoxNorm2, &QCheckBox::clicked, this, [this] {
    // The option changes the printed text, so a visible print page is rebuilt at once; on other
    // pages the next entry picks it up.
    if (PCDoc->currentWidget() == PrintSheet) PageEntered(PCDoc->currentIndex());
  });
  CBoxNorma = new QCheckBox(QStringLiteral("Ввод по норме расхода"), BazaSheet);
  CBoxNorma->setObjectName(QStringLiteral("CBoxNorma"));
  BazaLayout->insertWidget(0, CBoxNorma);
  TWork* c = core_.get();
  connect(CBoxNorma, &QCheckBox::clicked, this, [this, c](bool on) {
    c->InputByNorm = on;
    // The mode is stored in the core, and the goods grid is redrawn to show its cells under the
    // new mode.
    StGBaza->GridRefresh();
  });
  // Each handler returns the core's verdict on the text to ConnectFieldExit; the date has its own
  // helper and returns none.
  ConnectFieldExit(EditNum, [c](const QString& t) { return c->EditNumExit(t); });
  ConnectDateExit([c](const QString& t) { c->MaskEditDataExit(t); });
  ConnectFieldExit(EditKurs, [c](const QString& t) { return c->EditKursExit(t); });
  ConnectFieldExit(EdKolProd, [c](const QString& t) { return c->EdKolProdExit(t); });
  ConnectFieldExit(EdCenProd, [c](const QString& t) { return c->EdCenProdExit(t); });
  connect(BitBtnPl, &QPushButton::clicked, this, [c] { c->PlClick(false); });
  connect(BitBtnSd, &QPushButton::clicked, this, [c] { c->SdClick(); });
  connect(BitBtnProd, &QPushButton::clicked, this, [c] { c->BitBtnProdClick(); });
  connect(SBEdit, &QPushButton::clicked, this, [c] { c->SBEditClick(); });
}

void TFormWork::buildMenus() {
  TWork* c = core_.get();
  PMBaza = new QMenu(this);
  AddFilterAction(PMBaza);
  PMBaza->addSeparator();
  QAction* saleAll = PMBaza->addAction(QStringLiteral("Скидка/наценка выбранных товаров"));
  connect(saleAll, &QAction::triggered, this, [c] { c->MenuSaleAllClick(); });
  BindGridKey(StGBaza, saleAll, QKeySequence(Qt::CTRL | Qt::Key_N), PMBaza);
  QAction* saleOne = PMBaza->addAction(QStringLiteral("Скидка/наценка в текущей строке"));
  // The row is asked for when the item is triggered, so the action applies to the row selected
  // then, not to the one selected when the menu was built.
  connect(saleOne, &QAction::triggered, this, [this, c] { c->MenuSaleOnlyClick(StGBaza->SelInd()); });
  QAction* selAll = PMBaza->addAction(QStringLiteral("Выбрать все товары"));
  connect(selAll, &QAction::triggered, this, [c] { c->MenuSelectAllClick(); });
  QAction* selSt = PMBaza->addAction(QStringLiteral("Выбрать все в текущей строке"));
  connect(selSt, &QAction::triggered, this, [this, c] { c->MenuSelectStClick(StGBaza->SelInd()); });
  BindGridKey(StGBaza, selSt, QKeySequence(Qt::CTRL | Qt::Key_A), PMBaza);
  PMBaza->addSeparator();
  MenuSetNorm = PMBaza->addAction(QStringLiteral("Ввести расход по норме"));
  connect(MenuSetNorm, &QAction::triggered, this, [c] { c->MenuSetNormClick(); });
  PMBaza->addSeparator();
  AddBaseGoodsItems(PMBaza);
  // Qt emits customContextMenuRequested only under this policy.
  StGBaza->setContextMenuPolicy(Qt::CustomContextMenu);
  // For a scrolling view the point comes in viewport coordinates, so it is the viewport that maps
  // it to the screen.
  connect(StGBaza, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& p) { PMBaza->popup(StGBaza->viewport()->mapToGlobal(p)); });
  // Needs no field of its own: the window is its parent, and the handler below keeps the pointer.
  auto* body = new QMenu(this);
  QAction* exp = body->addAction(QStringLiteral("Экспорт документа"));
  connect(exp, &QAction::triggered, this, [c] { c->DocExport(); });
  AddBaseLineItems(body);
  StGBody->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(StGBody, &QWidget::customContextMenuRequested, this,
          [this, body](const QPoint& p) { body->popup(StGBody->viewport()->mapToGlobal(p)); });
}

void TFormWork::bindGrids() {
  TWork* n = core_.get();
  StGBaza->AsStringXE = [n](TStGCollect*, int c, int r) { return n->StGBazaAsString(c, r); };
  BindBazaTestEdit();
  StGBaza->InGrid = [this, n](QObject*, int c, int r, const QString& st) {
    // The typed text goes to the core first; the row is then redrawn because one entry can change
    // other cells in it.
    n->InBzGrid(c, r, st);
    StGBaza->SelRowRefresh();
  };
  StGBaza->OnKeyPress = [this, n](QChar ch) {
    // Typing starts a search only in the columns the core lists in SetFind. False leaves the key
    // to the grid, so ordinary input goes on elsewhere.
    if (std::find(n->SetFind.begin(), n->SetFind.end(), StGBaza->Col()) == n->SetFind.end()) return false;
    n->SearchKey(ch);
    StGBaza->SelRefresh();
    return true;
  };
  StGBaza->OnSelectCell = [this, n](int c, int row) {
    const int land = n->StGBazaSelectCell(c);
    // The core may send the cursor to another column. The move waits for the event loop, because
    // the grid is still handling the current selection, and it is dropped if the window is
    // destroyed first.
    if (land != c && land >= 0) QTimer::singleShot(0, this, [this, land] { StGBaza->SetCol(land); });
    // Grid rows include the headings, so they are subtracted to get the item index: with two
    // heading rows, grid row 5 is item 3. Clicks on headings give a negative index and are
    // ignored.
    const int ind = row - StGBaza->FixedRows();
    if (ind >= 0 && ind < StGBaza->Count()) StatusPanel1->setText(n->BazaInfoLine(ind));
  };
  StGBody->AsStringXE = [n](TStGCollect*, int c, int r) { return n->StGBodyAsString(c, r); };
  StGBody->OnSelectCell = [this, n](int c, int) {
    // A column the core refuses sends the cursor to column 4, again after the current selection is
    // done.
    if (!n->StGBodySelectCell(c)) QTimer::singleShot(0, this, [this] { StGBody->SetCol(4); });
  };
}

void TFormWork::applyColumns() {
  // The goods grid has a heading in two rows that are read together, so the two lists must stay
  // equally long. Columns 2 to 6 describe the stock left and columns 7 to 11 what was chosen.
  const QStringList b0 = {"", "Наименование", "Количество", "Зак.цена", "тЖ20", "тП20",
                          "тП30", "Количество", "Цена", "тЖ20", "тП20", "тП30"};
  const QStringList b1 = {"", "", "остаток", "остатка", "ост.", "ост.", "ост.", "выбранно", "", "выб.", "выб.", "выб."};
  const QStringList t0 = {"", "Наименование", "Количество", "Цена", "Сумма", "тЖ20", "тП20", "тП30"};
  for (int c = 0; c < b0.size(); ++c) {
    StGBaza->SetCells(c, 0, b0[c]);
    StGBaza->SetCells(c, 1, b1[c]);
  }
  for (int c = 0; c < t0.size(); ++c) StGBody->SetCells(c, 0, t0[c]);
  const int bw[] = {30, 220, 70, 60, 30, 30, 30, 70, 60, 30, 30, 30};
  // The counts 12 and 8 repeat the lengths of the heading lists; a new column needs a heading, a
  // width, a new count and a look at the hidden indexes below.
  for (int c = 0; c < 12; ++c) StGBaza->SetColWidth(c, bw[c]);
  const int tw[] = {30, 240, 80, 80, 80, 35, 35, 35};
  for (int c = 0; c < 8; ++c) StGBody->SetColWidth(c, tw[c]);
  // Without VideoBox the three extra quantity columns disappear from the lines grid, and both
  // their groups, left and chosen, from the goods grid.
  if (!globals().VideoBox) {
    for (int c : {5, 6, 7}) StGBody->setColumnHidden(c, true);
    for (int c : {4, 5, 6, 9, 10, 11}) StGBaza->setColumnHidden(c, true);
  }
}

void TFormWork::ApplyButtonStatus(int status) {
  TFormDocStandart::ApplyButtonStatus(status);
  for (QWidget* w : std::initializer_list<QWidget*>{BitBtnProd, EdKolProd, EdCenProd, SBEdit})
    if (w) w->setEnabled(status == 1);
  // Comes last so that a view-only user ends up with disabled controls whatever the status has
  // just enabled.
  DisableForViewOnly(TWork::ViewOnly());
}

void TFormWork::ShowHeader() {
  const TWorkHeaderTexts& t = core_->Texts;
  ShowHeaderLabels(t);
  LabProd->setText(t.LabProd);
  EdKolProd->setText(t.EdKolProd);
  EdCenProd->setText(t.EdCenProd);
}

void TFormWork::PageLeaving(int page) {
  TWork* c = core_.get();
  // The base class decides which page is being left and calls the matching handler. For the
  // header, quantity and price are handed over before ZagSheetExit, which closes the page in the
  // core.
  LeaveDocPage(
      page, [c](const QString& t) { c->MaskEditDataExit(t); },
      [this, c] {
        c->EdKolProdExit(EdKolProd->text());
        c->EdCenProdExit(EdCenProd->text());
        c->ZagSheetExit();
      },
      [c] { c->BazaSheetExit(); }, [c] { c->BodySheetExit(); });
  // The core may have adjusted values while taking them, so the header is shown again after any
  // page.
  ShowHeader();
}

void TFormWork::PageEntered(int page) {
  // The print options must reach the core before the base class handles the entry, because the
  // views are filled from the core's print results right after it.
  core_->PrintRC = CBoxRC->isChecked();
  core_->PrintNorm2 = CBoxNorm2->isChecked();
  // An empty combo box reports -1; max turns that into the first blank.
  if (PCDoc->widget(page) == PrintBlankSheet) core_->BlankIndex = std::max(0, CBoxBlank->currentIndex());
  TFormDocStandart::PageEntered(page);
  ShowPrintViews(page, core_->PrintLines, core_->FDocType, core_->BlankText);
}

QString TFormWork::PrintJobName() const {
  return QStringLiteral("Приемо-сдаточный акт N ") + QString::number(core_->zw.n());
}

int TFormWork::BlankViewKind() const { return core_->FDocType; }

// ---- The norm picker ----

TFormMagNorm::TFormMagNorm(double productCode, const QString& productName, QWidget* parent)
    : TFormEditStandart(parent), code_(productCode) {
  setObjectName(QStringLiteral("FormMagNorm"));
  setWindowTitle(QStringLiteral("Список производственных норм на ") + productName.trimmed());
  StGEdit->SetColCount(4);
  const int w[] = {18, 60, 60, 435};
  const QStringList caps = {"", "Номер", "Дата", "   Примечание"};
  for (int c = 0; c < 4; ++c) {
    StGEdit->SetColWidth(c, w[c]);
    StGEdit->SetCells(c, 0, caps[c]);
  }
  StGEdit->AsStringXE = [this](TStGCollect*, int c, int r) -> QString {
    // The grid may ask for rows it has no norm for, so these answer with an empty text.
    if (r < 0 || r >= static_cast<int>(Items.size())) return QString();
    const Work_1& z = Items[static_cast<size_t>(r)].Rec;
    switch (c) {
      // Right-aligned in five places, so the digits line up: 42 becomes three blanks and 42.
      case 1: return QStringLiteral("%1").arg(z.n(), 5);
      case 2: return DMYToStr(z.d(), z.m(), z.g());
      case 3: return z.prim();
      default: return QString();
    }
  };
  BSave->setText(QStringLiteral("Выбрать"));
  BNotSave->setText(QStringLiteral("Выход"));
  // Removes every handler of the button, so that it only chooses and does not run the base form's
  // own action.
  disconnect(BSave, nullptr, nullptr, nullptr);
  connect(BSave, &QPushButton::clicked, this, [this] { ChooseCurrent(); });
  FClose = false;
  FormCreate();
}

// Reloads the list from storage with a progress window that shows itself at the first report.
void TFormMagNorm::SetData() {
  TFormDuma duma(this);
  Items = NormsForProduct(code_, [&duma](int pos, int count) {
    if (!duma.isVisible()) duma.show();
    duma.SetGProcInt(pos, count, 1, 1);
  });
  duma.hide();
  // The old rows go first, or a reload would append to them and break the match between grid rows
  // and Items.
  StGEdit->FreeAll();
  for (size_t i = 0; i < Items.size(); ++i) StGEdit->Insert(std::make_unique<TZagNorm>(Items[i]));
}

void TFormMagNorm::ChooseCurrent() {
  const int i = StGEdit->SelInd();
  // With an empty list nothing is selected; Choice then keeps its initial value and the window
  // still closes.
  if (i >= 0 && i < static_cast<int>(Items.size())) {
    // Number and record position are copied out, so the choice does not depend on the list any
    // more.
    Choice.nom = Items[static_cast<size_t>(i)].Rec.n();
    Choice.pos = Items[static_cast<size_t>(i)].Pos;
  }
  FClose = false;
  close();
}

// ---- The coefficient ----

TFormDialKP::TFormDialKP(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("FormDialKP"));
  setWindowTitle(QStringLiteral("Коэффициент пересчета"));
  auto* l = new QVBoxLayout(this);
  l->addWidget(new QLabel(QStringLiteral("Введите коэффициент пересчета"), this));
  EdKP = new QLineEdit(QStringLiteral("1"), this);
  EdKP->setObjectName(QStringLiteral("EdKP"));
  l->addWidget(EdKP);
  auto* b = new QPushButton(QStringLiteral("Продолжить"), this);
  // As the default button it also answers Enter in the field.
  b->setDefault(true);
  l->addWidget(b);
  connect(b, &QPushButton::clicked, this, [this] { accept(); });
}

// accept() and reject() both end here, so one override checks the input however the dialog is
// confirmed. Cancelling skips the check and leaves Coefficient as it was.
void TFormDialKP::done(int r) {
  if (r == QDialog::Accepted) {
    double v = 0;
    int32_t err = 0;
    QString t = EdKP->text().trimmed();
    // A decimal comma is accepted as well: 1,5 is read as 1.5.
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    StrToFloatErr(t, v, err);
    if (err != 0) {
      // Puts the coefficient back to the neutral 1, so a value from a failed attempt does not
      // survive a later cancel.
      Coefficient = 1;
      return;  // not a number: the dialog stays open
    }
    Coefficient = v;
  }
  QDialog::done(r);
}

}  // namespace lmw
