/*
 * Draws the three till windows, the documents menu and the sales totals export, and registers them
 * by class name. In the tills a key or button goes to the sale core, which changes its own state,
 * and Refresh then copies the core's lines and labels into the widgets. The core reaches back
 * through callbacks installed in the constructor, before the first showing opens it. Where the
 * window itself empties the money field, signals are blocked so that the change is not taken for
 * typing.
 */
#include "docs/retail/ui/FormSNkl.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

#include "base/text/CodePage.h"
#include "base/Globals.h"
#include "base/messages/MessageBox.h"
#include "docs/retail/ShopJournal.h"
#include "base/NumberText.h"
#include "clients/KlientLookups.h"
#include "common/GoodsNames.h"
#include "common/StGCollect.h"
#include "common/ui/windows/FormDuma.h"
#include "common/ui/fields/NamedListFill.h"
#include "common/ui/windows/SmallDialogs.h"
#include "docs/ui/FormFastFind.h"
#include "kkm/ui/KkmCallers.h"
#include "model/docs/NkElem.h"
#include "platform/fs/Path.h"
#include "print/ui/EditForm.h"
#include "shell/menu/MainF.h"
#include "shell/start/StartKeys.h"
#include "shell/WindowRegistry.h"
#include "store/ExportBase.h"

namespace lmw {

namespace {

// Background filling is switched on because setColour shows the mode through the palette's Window
// colour, which a child widget would otherwise not paint.
QFrame* panel(QWidget* parent) {
  auto* f = new QFrame(parent);
  f->setFrameShape(QFrame::StyledPanel);
  f->setAutoFillBackground(true);
  return f;
}

void setColour(QWidget* w, const QColor& c) {
  QPalette p = w->palette();
  p.setColor(QPalette::Window, c);
  w->setPalette(p);
}

QPushButton* formSNklButton(const QString& text, QWidget* parent) {
  auto* b = new QPushButton(text, parent);
  b->setFocusPolicy(Qt::NoFocus);  // the focus stays in the entry fields
  return b;
}

// A typed comma or dot as the decimal separator.
void formSNklDecimalKeys(QLineEdit* e) {
  // textEdited comes from the user's typing and not from setText, so the correction below does not
  // call this handler again.
  QObject::connect(e, &QLineEdit::textEdited, e, [e](const QString& t) {
    QString s = t;
    const QChar sep = globals().DecimalSeparator;
    bool changed = false;
    for (QChar& c : s)
      if ((c == QLatin1Char(',') || c == QLatin1Char('.')) && c != sep) {
        c = sep;
        changed = true;
      }
    if (changed) {
      // setText moves the cursor to the end; without putting it back, a separator typed in the
      // middle of a number would send the next digits to the wrong place.
      const int pos = e->cursorPosition();
      e->setText(s);
      e->setCursorPosition(pos);
    }
  });
}

void openModal(const char* cls, int sub, QWidget* owner, const QVariantList& args = {}) {
  QObject* w = shell::windowRegistry().create({QString::fromLatin1(cls), sub, QString(), owner, args});
  shell::ShowWindowModal(w);
}

}  // namespace

// A null core gives the plain till. The variants pass their own subclass, so the virtual calls
// made here, such as CodeEnter, SetKl and FiscalDoc, reach their rules without this class knowing
// which till it shows.
TFormSNkl::TFormSNkl(QWidget* parent, std::unique_ptr<TShopSale> core)
    : QDialog(parent), core_(core ? std::move(core) : std::make_unique<TShopSale>()) {
  setObjectName(QStringLiteral("FormSNkl"));
  setWindowFlags(Qt::Window | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
  resize(784, 552);
  auto* v = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  v->addLayout(top);
  Panel2 = panel(this);
  Panel3 = panel(this);
  Panel4 = panel(this);
  top->addWidget(Panel2);
  top->addWidget(Panel3, 1);
  top->addWidget(Panel4);

  auto* l2 = new QVBoxLayout(Panel2);
  Label1 = new QLabel(QStringLiteral("Код товара"), Panel2);
  EdCode = new QLineEdit(Panel2);
  Label2 = new QLabel(QStringLiteral("Количество"), Panel2);
  EdCount = new QLineEdit(Panel2);
  ButTov = formSNklButton(QStringLiteral("Ввод товаров (F1)"), Panel2);
  ButCount = formSNklButton(QStringLiteral("Ввод кол-ва (F3)"), Panel2);
  ButMoney = formSNklButton(QStringLiteral("Ввод денег (F5)"), Panel2);
  ButFiscal = formSNklButton(QStringLiteral("Выбить чек (F9)"), Panel2);
  Label3 = new QLabel(Panel2);
  for (QWidget* w : std::initializer_list<QWidget*>{Label1, EdCode, Label2, EdCount, ButTov, ButCount, ButMoney,
                                                     ButFiscal, Label3})
    l2->addWidget(w);

  auto* l3 = new QGridLayout(Panel3);
  QFont big = font();
  big.setPointSize(18);
  big.setBold(true);
  Label4 = new QLabel(QStringLiteral("Сумма"), Panel3);
  LabSum = new QLabel(Panel3);
  Label5 = new QLabel(QStringLiteral("Деньги"), Panel3);
  EdMoney = new QLineEdit(Panel3);
  Lab6 = new QLabel(QStringLiteral("Сдача"), Panel3);
  LabRet = new QLabel(Panel3);
  LabMode = new QLabel(Panel3);
  LabItogInfo = new QLabel(Panel3);
  for (QWidget* w : std::initializer_list<QWidget*>{LabSum, EdMoney, LabRet}) w->setFont(big);
  l3->addWidget(Label4, 0, 0);
  l3->addWidget(LabSum, 0, 1);
  l3->addWidget(Label5, 1, 0);
  l3->addWidget(EdMoney, 1, 1);
  l3->addWidget(Lab6, 2, 0);
  l3->addWidget(LabRet, 2, 1);
  l3->addWidget(LabMode, 3, 0, 1, 2);
  l3->addWidget(LabItogInfo, 4, 0, 1, 2);

  auto* l4 = new QVBoxLayout(Panel4);
  LabSale = new QLabel(Panel4);
  ButRetutn = formSNklButton(QStringLiteral("Режим возврата"), Panel4);
  ButClear = formSNklButton(QStringLiteral("Очистить документ"), Panel4);
  ButKKM = formSNklButton(QStringLiteral("Работа с ККМ"), Panel4);
  ButRep = formSNklButton(QStringLiteral("Документы и отчеты"), Panel4);
  ButReLoad = formSNklButton(QStringLiteral("Обновить список товаров"), Panel4);
  ButPresent = formSNklButton(QStringLiteral("Подарок"), Panel4);
  for (QWidget* w :
       std::initializer_list<QWidget*>{LabSale, ButRetutn, ButClear, ButKKM, ButRep, ButReLoad, ButPresent})
    l4->addWidget(w);

  StGBody = new QTableWidget(0, 5, this);
  StGBody->horizontalHeader()->setVisible(false);
  StGBody->verticalHeader()->setVisible(false);
  StGBody->verticalHeader()->setDefaultSectionSize(20);
  StGBody->setSelectionBehavior(QAbstractItemView::SelectRows);
  StGBody->setSelectionMode(QAbstractItemView::SingleSelection);
  StGBody->setEditTriggers(QAbstractItemView::NoEditTriggers);
  const int widths[] = {50, 400, 100, 100, 100};
  for (int c = 0; c < 5; ++c) StGBody->setColumnWidth(c, widths[c]);
  v->addWidget(StGBody, 1);

  formSNklDecimalKeys(EdCount);
  formSNklDecimalKeys(EdMoney);
  // The filter sees keys before the widgets do, which lets the function keys work from each of the
  // fields and lets keys typed on the grid be passed on to a field.
  for (QObject* o : std::initializer_list<QObject*>{EdCode, EdCount, EdMoney, StGBody}) o->installEventFilter(this);

  // Named as the fields they stand for, so a test (and the window list of
  // the action log) finds them.
  const std::pair<QWidget*, const char*> names[] = {
      {StGBody, "StGBody"},     {Panel2, "Panel2"},       {Panel3, "Panel3"},       {Panel4, "Panel4"},
      {EdCode, "EdCode"},       {EdCount, "EdCount"},     {EdMoney, "EdMoney"},     {LabSum, "LabSum"},
      {LabRet, "LabRet"},       {LabMode, "LabMode"},     {LabItogInfo, "LabItogInfo"}, {LabSale, "LabSale"},
      {ButTov, "ButTov"},       {ButCount, "ButCount"},   {ButMoney, "ButMoney"},   {ButFiscal, "ButFiscal"},
      {ButRetutn, "ButRetutn"}, {ButClear, "ButClear"},   {ButKKM, "ButKKM"},       {ButRep, "ButRep"},
      {ButReLoad, "ButReLoad"}, {ButPresent, "ButPresent"}};
  for (const auto& [w, name] : names) w->setObjectName(QString::fromLatin1(name));

  TShopSale& c = *core_;
  c.onStatus = [this] { statusChanged(); };
  c.onBody = [this] { Refresh(); };
  c.onProgress = [this](int pos, int maxPos, int pos2, int maxPos2) {
    // The progress window is made on first use and then only hidden, so later loads of the goods
    // list show the same one again.
    if (!duma_) duma_ = new TFormDuma(this);
    if (!duma_->isVisible()) duma_->show();
    duma_->SetGProcInt(pos, maxPos, pos2, maxPos2);
  };
  c.onProgressEnd = [this] {
    if (duma_) duma_->hide();
  };
  connect(ButTov, &QPushButton::clicked, this, [this] { core_->SetStatus(ShopCode); });
  connect(ButCount, &QPushButton::clicked, this, [this] { core_->SetStatus(ShopCount); });
  connect(ButMoney, &QPushButton::clicked, this, [this] { core_->SetStatus(ShopMoney); });
  connect(ButFiscal, &QPushButton::clicked, this, [this] {
    core_->FiscalDoc();
    Refresh();
  });
  // textChanged and not textEdited: eventFilter adds characters typed on the grid with setText,
  // and those must reach the core's MoneyText and change as well.
  connect(EdMoney, &QLineEdit::textChanged, this, [this](const QString& t) {
    core_->MoneyText = t;
    core_->SetInfo();
    Refresh();
  });
  connect(ButRetutn, &QPushButton::clicked, this, [this] {
    // Asked first because a sale whose receipt is printed but which is not stored would otherwise
    // be lost without the cashier's word.
    if (!core_->MayDropSale()) return;
    core_->ReturnClick();
    Refresh();
  });
  connect(ButClear, &QPushButton::clicked, this, [this] {
    if (!core_->MayDropSale()) return;
    core_->NewDoc();
    Refresh();
  });
  // The number and the lines are read when the receipt is printed, not when the callback is
  // installed, so one installation serves each later sale.
  c.printReceipt = [this](double money) { return kkm::PrintTillReceipt(core_->zn.n(), core_->StGBody(), money); };
  connect(ButKKM, &QPushButton::clicked, this, &TFormSNkl::ButKKMClick);
  connect(ButRep, &QPushButton::clicked, this, &TFormSNkl::ButRepClick);
  connect(ButReLoad, &QPushButton::clicked, this, [this] { core_->ReLoadBaza(); });
  connect(ButPresent, &QPushButton::clicked, this, [this] {
    core_->Gift();
    Refresh();
  });
  // Carries the user's selection into the core; Refresh carries the core's selection the other
  // way.
  connect(StGBody, &QTableWidget::currentCellChanged, this,
          [this](int row, int, int, int) { core_->SelRow = row; });
}

// Closed here too, because a window can be destroyed without ever getting a close event.
TFormSNkl::~TFormSNkl() { core_->CloseTrace(); }

void TFormSNkl::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  // A show event comes again after the window was hidden. Without this flag the core's Open would
  // run again and start a new sale over the one on the screen.
  if (opened_) return;
  opened_ = true;
  setWindowTitle(shell::MainCaption({}));
  core_->Open();
  Refresh();
}

void TFormSNkl::closeEvent(QCloseEvent* e) {
  // The window's close button or Alt+F4 in the middle of a sale asks, as
  // the invoice does; the receipt stays on the screen unless the cashier
  // drops it.
  if (!core_->MayClose()) {
    e->ignore();
    return;
  }
  core_->CloseTrace();
  QDialog::closeEvent(e);
}

// Runs as the core's onStatus callback, when Status already holds the new mode. It empties and
// focuses the field of that mode and colours the middle panel; a mode without a field, such as
// ShopBusy, leaves both as they are.
void TFormSNkl::statusChanged() {
  const TShopSale& c = *core_;
  switch (c.Status) {
    case ShopCode:
      EdCode->clear();
      // Taking the focus raises FocusIn in eventFilter. That finds Status already equal to the
      // wanted mode and does not call SetStatus, which keeps the two from calling each other
      // without end.
      EdCode->setFocus();
      setColour(Panel3, Qt::green);
      break;
    case ShopMoney:
      // Emptied without the textChanged handler, which would rewrite the core's MoneyText and
      // recount its labels in the middle of a mode change.
      EdMoney->blockSignals(true);
      EdMoney->clear();
      EdMoney->blockSignals(false);
      EdMoney->setFocus();
      setColour(Panel3, Qt::yellow);
      break;
    case ShopCount:
      EdCount->clear();
      EdCount->setFocus();
      setColour(Panel3, Qt::cyan);
      break;
    default: break;
  }
  // The side colour is set nowhere else, so a change of FReturn shows only once SetStatus follows
  // it, as the weight till's ReturnClick does.
  const QColor side = c.FReturn ? QColor(Qt::red) : palette().color(QPalette::Button);
  setColour(Panel2, side);
  setColour(Panel4, side);
  LabMode->setText(c.LabMode);
}

// Rebuilds the whole view from the core and may be called at any moment after construction. It
// reads the core without recounting, so SetInfo has to run beforehand when the totals have
// changed.
void TFormSNkl::Refresh() {
  const TShopSale& c = *core_;
  const Globals& g = globals();
  const int n = core_->StGBody().Count();
  StGBody->setRowCount(n);
  for (int r = 0; r < n; ++r) {
    const Prihod_2& t = c.Line(r)->tl;
    // Price and amount use the discounted price: 0.5 of goods at 200 less 5 percent shows 190 and
    // 95.
    const QString cells[] = {QString::asprintf("%3d", r + 1), TovNameOfTl(t),
                             FmtKolType(12, g.DigitsKol, QStringLiteral("f"), t.kol()),
                             FmtNumDash(12, g.DigCen, t.czg()), FmtNumDash(12, 2, t.kol() * t.czg())};
    for (int col = 0; col < 5; ++col) {
      auto* it = StGBody->item(r, col);
      // Cells are created once and then reused; the table owns them and drops those of removed
      // rows in setRowCount.
      if (!it) StGBody->setItem(r, col, it = new QTableWidgetItem);
      it->setText(cells[col]);
    }
  }
  if (c.SelRow >= 0 && c.SelRow < n && StGBody->currentRow() != c.SelRow) {
    // Moving the current cell fires the handler that writes SelRow, so the wanted row is copied
    // first. A SelRow of -1, or one past the last line, leaves the grid's own selection alone.
    const int keep = c.SelRow;
    StGBody->setCurrentCell(keep, 0);
  }
  // A new sale empties the money field with the rest.
  if (c.MoneyText.isEmpty() && !EdMoney->text().isEmpty()) {
    // Unblocked, this would re-enter Refresh through the textChanged handler while the labels
    // below still show the former sale.
    EdMoney->blockSignals(true);
    EdMoney->clear();
    EdMoney->blockSignals(false);
  }
  LabSum->setText(c.LabSum);
  LabRet->setText(c.LabRet);
  LabMode->setText(c.LabMode);
  LabItogInfo->setText(c.LabItogInfo);
  LabSale->setText(c.LabSale);
}

void TFormSNkl::ButRepClick() { openModal("TFormShopRep", 12, this); }

void TFormSNkl::ButKKMClick() {
  // The register's own work (shift, reports, cash in and out) on a window
  // emptied of the last receipt, which the checkout printed already.
  const kkm::LineList none;
  if (QObject* w = kkm::LoadListReceipt(0, &none, false, true, 0)) shell::ShowWindowModal(w);
  // The focus also brings the core back to code entry, through FocusIn in eventFilter, whether or
  // not a register window was opened.
  EdCode->setFocus();
}

// Shared by keyPressEvent and eventFilter. True means the key is used up and must go no further,
// so an override has to return true for a key it wants to suppress.
bool TFormSNkl::FormKeyDown(int key) {
  switch (key) {
    case Qt::Key_F1: core_->SetStatus(ShopCode); return true;
    case Qt::Key_F3: core_->SetStatus(ShopCount); return true;
    case Qt::Key_F5: core_->SetStatus(ShopMoney); return true;
    case Qt::Key_F7:
      // SetKl is empty in the base core and variant 2 leaves it so, which makes F7 a mere redraw
      // there; in variant 3 it picks the buyer.
      core_->SetKl();
      Refresh();
      return true;
    case Qt::Key_F9:
      core_->FiscalDoc();
      Refresh();
      return true;
    default: return false;
  }
}

void TFormSNkl::keyPressEvent(QKeyEvent* e) {
  if (FormKeyDown(e->key())) return;
  // The till closes by its window button only: a stray Esc must not end
  // the kiosk in the middle of a sale.
  if (e->key() == Qt::Key_Escape) return;
  QDialog::keyPressEvent(e);
}

void TFormSNkl::EdCodeEnter() {
  // A refused code is not cleared here, so the cashier can see and correct it.
  if (core_->CodeEnter(EdCode->text())) EdCode->clear();
  Refresh();
}

// The order of the tests matters: a focus change first brings the mode into line, then the
// function keys are taken, then Enter in a field, and last the characters typed on the grid. What
// none of them uses goes to the dialog's own filter.
bool TFormSNkl::eventFilter(QObject* o, QEvent* e) {
  if (e->type() == QEvent::FocusIn) {
    // Clicking or tabbing into a field switches the mode to match it. The grid yields 0 and keeps
    // the mode, so picking a line does not interrupt an entry.
    const int want = o == EdCode ? ShopCode : o == EdCount ? ShopCount : o == EdMoney ? ShopMoney : 0;
    if (want && core_->Status != want) core_->SetStatus(want);
  }
  if (e->type() != QEvent::KeyPress) return QDialog::eventFilter(o, e);
  auto* k = static_cast<QKeyEvent*>(e);
  if (FormKeyDown(k->key())) return true;
  const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
  // Enter in a field never reaches the dialog's default button.
  if (o == EdCode && enter) {
    EdCodeEnter();
    return true;
  }
  if (o == EdCount && enter) {
    // A quantity refused as too big stays for correcting; anything else goes.
    double q = 0;
    QString t = EdCount->text().trimmed();
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool number = false;
    q = t.toDouble(&number);
    // So a refused -3 is cleared, while a refused 6000 stays in the field.
    if (core_->CountEnter(EdCount->text()) || !number || std::abs(q) < 5000) EdCount->clear();
    Refresh();
    return true;
  }
  if (o == EdMoney && enter) {
    // Enter on the money does the same as F9: the amount is already in the core through
    // textChanged.
    core_->FiscalDoc();
    Refresh();
    return true;
  }
  if (o == StGBody) {
    const QString t = k->text();
    if (t.size() == 1 && (t[0].isLetterOrNumber() || t[0] == QLatin1Char('"'))) {
      // The field is picked by the current mode, so the FocusIn raised below finds the mode right
      // and does not empty the field. With "12" in it, a "3" typed on the grid makes "123".
      QLineEdit* f = core_->Status == ShopCode    ? EdCode
                     : core_->Status == ShopMoney ? EdMoney
                     : core_->Status == ShopCount ? EdCount
                                                  : nullptr;
      // Variant 3 hides the money field; a hidden field takes no text and the key stays with the
      // grid.
      if (f && f->isVisible()) {
        f->setFocus();
        f->setText(f->text() + t);
        f->setCursorPosition(f->text().size());
        return true;
      }
    }
  }
  return QDialog::eventFilter(o, e);
}

// ---- Variant 2 ----

TFormSNkl2::TFormSNkl2(QWidget* parent) : TFormSNkl(parent, std::make_unique<TShopSale2>()) {
  setObjectName(QStringLiteral("FormSNkl2"));
  setWindowTitle(QStringLiteral("Расходная накладная (2)"));
  // The cast relies on the base constructor giving this panel a QVBoxLayout; another layout type
  // there needs a change here, and the same holds for Panel4 below.
  auto* l2 = static_cast<QVBoxLayout*>(Panel2->layout());
  auto* row = new QHBoxLayout;
  BFind = new QToolButton(Panel2);
  BFind->setText(QStringLiteral("Поиск"));
  BVideoDoc = new QToolButton(Panel2);
  BVideoDoc->setText(QStringLiteral("Накладные"));
  BKl = new QToolButton(Panel2);
  BKl->setText(QStringLiteral("Покупатель"));
  for (QToolButton* b : {BFind, BVideoDoc, BKl}) {
    b->setFocusPolicy(Qt::NoFocus);
    row->addWidget(b);
  }
  l2->addLayout(row);
  LabKl = new QLabel(QStringLiteral("***"), Panel2);
  l2->addWidget(LabKl);
  auto* l4 = static_cast<QVBoxLayout*>(Panel4->layout());
  Label6 = new QLabel(QStringLiteral("Скидка (%)"), Panel4);
  ComBoxSale = new QComboBox(Panel4);
  ComBoxSale->setFocusPolicy(Qt::NoFocus);
  // Position 0 holds LabSale, so the caption and the list land right below it and above the return
  // button.
  l4->insertWidget(1, Label6);
  l4->insertWidget(2, ComBoxSale);
  ButPresent->hide();
  ButPresent->setEnabled(false);
  connect(BFind, &QToolButton::clicked, this, &TFormSNkl2::BFindClick);
  connect(BVideoDoc, &QToolButton::clicked, this, [this] { Core2().BVideoDocClick(); });
  connect(BKl, &QToolButton::clicked, this, [this] {
    Core2().BKlClick();
    Refresh();
  });
  // activated is raised by the user's choice and not by setCurrentIndex, so the redraw in Refresh
  // cannot reprice the lines.
  connect(ComBoxSale, &QComboBox::activated, this, [this](int i) {
    Core2().ComBoxSaleChange(i);
    Refresh();
    EdCode->setFocus();
  });
}

void TFormSNkl2::showEvent(QShowEvent* e) {
  // Read before the base call, which sets opened_. The two permissions used below are valid only
  // after that call, because the core's Open fills them in.
  const bool first = !opened_;
  TFormSNkl::showEvent(e);
  if (!first) return;
  ButRep->setEnabled(Core2().RepEnabled);
  ButKKM->setEnabled(Core2().KkmEnabled);
  Refresh();
}

void TFormSNkl2::Refresh() {
  TFormSNkl::Refresh();
  TShopSale2& c = Core2();
  // Comparing lengths is enough, since each list runs 0, 1, 2 and so on: equal lengths mean equal
  // entries. The list grows to its real size once Open has read the highest discount.
  if (ComBoxSale->count() != c.SaleItems.size()) {
    ComBoxSale->clear();
    ComBoxSale->addItems(c.SaleItems);
  }
  ComBoxSale->setCurrentIndex(c.SaleIndex);
  LabKl->setText(c.LabKl);
}

void TFormSNkl2::BFindClick() {
  TFormFastFind f(this);
  // The dialog lives on the stack, so Qt must not delete it when it closes.
  f.setAttribute(Qt::WA_DeleteOnClose, false);
  f.StGBaza = &core_->StGBaza();
  f.StGBody = &core_->StGBody();
  f.CodeC = 0;
  f.SelIndex = 2;
  f.FReturn = core_->FReturn;
  f.Sale = core_->Sale;
  f.exec();
  // The dialog holds the sale's lines by pointer and can change them without the core's methods,
  // so the totals are counted anew before the redraw.
  core_->SetInfo();
  Refresh();
}

// ---- Variant 3 ----

TFormSNkl3::TFormSNkl3(QWidget* parent) : TFormSNkl(parent, std::make_unique<TShopSale3>()) {
  setObjectName(QStringLiteral("FormSNkl3"));
  setWindowTitle(QStringLiteral("Расходная накладная (3)"));
  Label2->setText(QStringLiteral("Вес (кг)"));
  ButFiscal->setText(QStringLiteral("Сделать расход (F9)"));
  // Hidden and not deleted, because the base Refresh and statusChanged go on writing to some of
  // these widgets.
  for (QWidget* w : std::initializer_list<QWidget*>{ButMoney, EdMoney, Label5, Lab6, LabRet, LabItogInfo, LabSale,
                                                     ButKKM, ButPresent}) {
    w->hide();
    w->setEnabled(false);
  }
  auto* l3 = static_cast<QGridLayout*>(Panel3->layout());
  QFont bold = font();
  bold.setBold(true);
  LabItogCount = new QLabel(QStringLiteral("***"), Panel3);
  LabItogM = new QLabel(QStringLiteral("***"), Panel3);
  LabOldInfo = new QLabel(QStringLiteral("***"), Panel3);
  for (QLabel* l : {LabItogCount, LabItogM, LabOldInfo}) {
    l->setFont(bold);
    l->setMinimumHeight(21);
  }
  // Rows 5 to 7 follow the five rows, 0 to 4, that the base constructor filled.
  l3->addWidget(LabItogCount, 5, 0, 1, 2);
  l3->addWidget(LabItogM, 6, 0, 1, 2);
  l3->addWidget(LabOldInfo, 7, 0, 1, 2);
  auto* l4 = static_cast<QVBoxLayout*>(Panel4->layout());
  LabKl = new QLabel(QStringLiteral("***"), Panel4);
  LabKl->setFont(bold);
  ButKl = formSNklButton(QStringLiteral("Покупатель (F7)"), Panel4);
  Label6 = new QLabel(QStringLiteral("Скидка (%)"), Panel4);
  ComBoxSale = new QComboBox(Panel4);
  ComBoxSale->setFont(bold);
  ComBoxSale->setFocusPolicy(Qt::NoFocus);
  // The weight till's list is fixed in its core's constructor, so it can be filled here; variant 2
  // has to wait for Open.
  ComBoxSale->addItems(Core3().SaleItems);
  for (QWidget* w : std::initializer_list<QWidget*>{LabKl, ButKl, Label6, ComBoxSale}) l4->addWidget(w);
  connect(ButKl, &QPushButton::clicked, this, [this] {
    core_->SetKl();
    Refresh();
  });
  connect(ComBoxSale, &QComboBox::activated, this, [this](int i) {
    // Only the index is kept: the lines are repriced at checkout, not at once as in variant 2.
    Core3().SaleIndex = i;
    EdCode->setFocus();
  });
}

bool TFormSNkl3::FormKeyDown(int key) {
  // No money is taken here: F5 has no field to go to.
  if (key == Qt::Key_F5) return true;
  return TFormSNkl::FormKeyDown(key);
}

void TFormSNkl3::EdCodeEnter() {
  const bool ok = core_->CodeEnter(EdCode->text());
  if (ok) EdCode->clear();
  QPalette p = EdCode->palette();
  // The normal colour comes from the window's palette, because the field's own may still be yellow
  // from the entry before.
  p.setColor(QPalette::Base, Core3().CodeError ? QColor(Qt::yellow) : palette().color(QPalette::Base));
  EdCode->setPalette(p);
  QFont f = EdCode->font();
  f.setBold(Core3().CodeError);
  EdCode->setFont(f);
  Refresh();
}

void TFormSNkl3::Refresh() {
  TFormSNkl::Refresh();
  TShopSale3& c = Core3();
  LabItogCount->setText(c.LabItogCount);
  LabItogM->setText(c.LabItogM);
  LabOldInfo->setText(c.LabOldInfo);
  LabKl->setText(c.LabKl);
  // Checkout sets SaleIndex back to 0, and this returns the list to "0" so that a discount does
  // not carry over to the next buyer.
  if (ComBoxSale->currentIndex() != c.SaleIndex) ComBoxSale->setCurrentIndex(c.SaleIndex);
}

// ---- Documents menu ----

TFormShopRep::TFormShopRep(QWidget* parent) : TFormFundament(parent) {
  setWindowTitle(QStringLiteral("Документы и отчеты"));
  // At least this size; wider where a caption needs it.
  setMinimumSize(300, 350);
  auto* v = new QVBoxLayout(this);
  auto add = [&](const QString& text) {
    auto* b = new QPushButton(text, this);
    b->setMinimumWidth(250);
    v->addWidget(b, 0, Qt::AlignHCenter);
    return b;
  };
  ButRepLNk = add(QStringLiteral("Список расходных накладных"));
  ButRepNegativ = add(QStringLiteral("Список товаров с отрицательным количеством"));
  ButErrorKKM = add(QStringLiteral("Ошибки ККМ"));
  ButPrh = add(QStringLiteral("Приходные накладные"));
  ButName6 = add(QStringLiteral("Список штрих-кодов"));
  ButExport = add(QStringLiteral("Экспорт итогов продаж"));
  ButSale = add(QStringLiteral("Общая скидка"));
  connect(ButRepLNk, &QPushButton::clicked, this, [this] {
    QObject* w = shell::windowRegistry().create({QStringLiteral("TFormListNk"), 18, QString(), this, {}});
    // Set between creating and showing, so the list has these settings when it first appears.
    shell::SetWindowProperty(w, "FVideoDolg", false);
    shell::SetWindowProperty(w, "FUseDateP", false);
    shell::SetWindowProperty(w, "FSaleOnly", false);
    shell::ShowWindowModal(w);
  });
  connect(ButRepNegativ, &QPushButton::clicked, this, [this] { openModal("TFormRepNegativ", 20, this); });
  connect(ButErrorKKM, &QPushButton::clicked, this, &TFormShopRep::ButErrorKKMClick);
  connect(ButPrh, &QPushButton::clicked, this, &TFormShopRep::ButPrhClick);
  connect(ButName6, &QPushButton::clicked, this, [this] { openModal("TFormEditName6", 17, this); });
  connect(ButExport, &QPushButton::clicked, this, [this] {
    // Opened without blocking the menu, unlike its other windows.
    shell::ShowWindow(shell::windowRegistry().create({QStringLiteral("TFormExpItogSale"), 12, QString(), this, {}}));
  });
  connect(ButSale, &QPushButton::clicked, this, [this] { openModal("TFormSetSale", 12, this); });
  FormCreate();
}

void TFormShopRep::showEvent(QShowEvent* e) {
  TFormFundament::showEvent(e);
  // Looked up at each showing; the start key greys out the register errors, the totals export and
  // the general discount.
  const bool shop3 = shell::startKeys().has("SHOP3");
  for (QPushButton* b : {ButErrorKKM, ButExport, ButSale}) b->setEnabled(!shop3);
}

void TFormShopRep::ButErrorKKMClick() {
  // The name is matched regardless of letter case, which matters on file systems that tell cases
  // apart. If there is no such file, the editor gets no path and still opens.
  const QString path = fs::resolveNoCase(fs::joinPath(globals().DirCommon, QStringLiteral("FixError.txt")));
  QObject* o = shell::windowRegistry().create({QStringLiteral("TEditForm"), 15, QString(), this,
                                                {QFile::exists(path) ? path : QString()}});
  if (auto* w = qobject_cast<print::TEditForm*>(o)) w->REdit->setReadOnly(true);
  shell::ShowWindowModal(o);
}

void TFormShopRep::ButPrhClick() {
  const Globals& g = globals();
  // With both flags on, the two windows open one after the other, the second once the first is
  // closed. The plain one comes only when both are off.
  if (g.FlagUseFastOpt) openModal("TFormPrh07", 10, this);
  if (g.FlagUseUkrPr) openModal("TFormPrhUkr", 10, this);
  if (!g.FlagUseFastOpt && !g.FlagUseUkrPr) openModal("TFormPrh", 10, this);
}

// ---- Export of sales totals ----

TFormExpItogSale::TFormExpItogSale(QWidget* parent) : TFormFundament(parent) {
  setWindowTitle(QStringLiteral("Экспорт итогов продаж"));
  setWindowFlags(Qt::Window | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
  resize(534, 232);
  auto* g = new QGridLayout(this);
  g->addWidget(new QLabel(QStringLiteral("Папка для данных"), this), 0, 0);
  EdDir = new QLineEdit(this);
  ButDir = new QPushButton(QStringLiteral("Обзор..."), this);
  g->addWidget(EdDir, 0, 1);
  g->addWidget(ButDir, 0, 2);
  g->addWidget(new QLabel(QStringLiteral("Учетный счет"), this), 1, 0);
  ComBoxSh = new QComboBox(this);
  g->addWidget(ComBoxSh, 1, 1, 1, 2);
  g->addWidget(new QLabel(QStringLiteral("Начальная дата"), this), 2, 0);
  MEDataB = new QLineEdit(this);
  g->addWidget(MEDataB, 2, 1);
  g->addWidget(new QLabel(QStringLiteral("Конечная дата"), this), 3, 0);
  MEDataE = new QLineEdit(this);
  g->addWidget(MEDataE, 3, 1);
  // Each date takes three pairs of digits with fixed dots, blanks shown as underscores. An
  // untouched field therefore returns "..", not an empty text.
  for (QLineEdit* e : {MEDataB, MEDataE}) e->setInputMask(QStringLiteral("99.99.99;_"));
  ButExport = new QPushButton(QStringLiteral("Экспорт"), this);
  g->addWidget(ButExport, 4, 2);
  Exp.WorkDir = exportFolder();
  EdDir->setText(Exp.WorkDir);
  // Each entry carries its account code as data, with -1 standing for all accounts, which is also
  // the starting choice.
  ComBoxSh->addItem(QStringLiteral("(все)"), -1);
  for (const auto& [text, code] : LoadShCombo()) ComBoxSh->addItem(text, code);
  ComBoxSh->setCurrentIndex(0);
  connect(ButDir, &QPushButton::clicked, this, &TFormExpItogSale::ButDirClick);
  connect(ButExport, &QPushButton::clicked, this, &TFormExpItogSale::ButExportClick);
  FormCreate();
}

void TFormExpItogSale::ButDirClick() {
  TFormSetDir d(this);
  d.SetCurrentFolder(EdDir->text());
  if (d.exec() == QDialog::Accepted) EdDir->setText(d.CurrentFolder());
}

void TFormExpItogSale::ButExportClick() {
  // Folder and account are read at each press, so edits made after opening count. The dates go on
  // as typed, and a failure comes back as text in err; a successful run shows no message here.
  Exp.WorkDir = EdDir->text();
  Exp.SelSh = GetComboKod(ComBoxSh);
  QString err;
  if (!Exp.RunExport(MEDataB->text(), MEDataE->text(), &err))
    ShowMessage({QStringLiteral("Ошибка"), err, MsgIcon::Error});
}

// ---- Registration ----

void registerShopWindows(shell::WindowRegistry& r) {
  installShopJournalRecovery();
  // Name and number together are what callers pass to open a window, as openModal does with
  // "TFormShopRep" and 12. An owner that is not a widget becomes a null parent, and the window
  // then has no Qt parent to delete it.
  r.add(QStringLiteral("TFormSNkl"), 12,
        [](QObject* owner, const QVariantList&) -> QObject* { return new TFormSNkl(qobject_cast<QWidget*>(owner)); });
  r.add(QStringLiteral("TFormSNkl2"), 12,
        [](QObject* owner, const QVariantList&) -> QObject* { return new TFormSNkl2(qobject_cast<QWidget*>(owner)); });
  r.add(QStringLiteral("TFormSNkl3"), 12,
        [](QObject* owner, const QVariantList&) -> QObject* { return new TFormSNkl3(qobject_cast<QWidget*>(owner)); });
  r.add(QStringLiteral("TFormShopRep"), 12, [](QObject* owner, const QVariantList&) -> QObject* {
    return new TFormShopRep(qobject_cast<QWidget*>(owner));
  });
  r.add(QStringLiteral("TFormExpItogSale"), 12, [](QObject* owner, const QVariantList&) -> QObject* {
    return new TFormExpItogSale(qobject_cast<QWidget*>(owner));
  });
}

}  // namespace lmw
