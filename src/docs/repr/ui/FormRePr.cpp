/*
 * Joins the act window and the journal window to their cores, TRePr and TMagRePr, which hold the
 * data and the logic while the widgets here hold none of it. Input travels from a Qt signal or
 * grid callback into a core method; the answer comes back as a return value, as header texts read
 * by ShowHeader, or as cell texts the grids pull row by row. Where a core needs the user, it calls
 * a function installed by the constructor. So the core is created before the handlers that capture
 * it, and the widgets before the code that fills them. registerRePrWindows makes the windows
 * available by name.
 */
#include "docs/repr/ui/FormRePr.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "base/Dates.h"
#include "base/Globals.h"
#include "base/SmallProcs.h"
#include "clients/KlientLookups.h"
#include "common/StGCollect.h"
#include "common/ui/fields/DateField.h"
#include "common/ui/windows/FormDuma.h"
#include "common/ui/windows/FormFind.h"
#include "common/ui/windows/SmallDialogs.h"
#include "common/ui/grids/StGGrid.h"
#include "docs/DocDialogs.h"
#include "docs/ui/DocDialogsUi.h"
#include "docs/receipts/ui/FormMagPrh.h"
#include "model/goods/BzElem.h"
#include "model/clients/KlientLookup.h"
#include "model/docs/NkElem.h"
#include "platform/sys/Clock.h"
#include "print/tags/ui/FormPrintCen.h"
#include "shell/WindowRegistry.h"
#include "shell/ui/operators/FormInsp.h"
#include "store/lock/FlatStoreLock.h"

namespace lmw {

// ---- The act window ----

TFormRePr::TFormRePr(QWidget* parent, const QString& name, bool optCen) : TFormDocStandart(parent, name) {
  setWindowTitle(QStringLiteral("Акты переоценки по поставщику"));
  // The grids already exist from the base constructor, and the core takes them here. The handlers
  // below capture the bare core pointer: core_ is set once and not replaced, so the pointer stays
  // good as long as the window does.
  core_ = std::make_unique<TRePr>(objectName(), optCen, StGBaza, StGBody);
  TRePr* v = core_.get();
  buildHeader();
  buildMenus();
  bindGrids();
  // Installed after the core exists, because eventFilter asks the core for its text as soon as the
  // goods grid gets the focus.
  StGBaza->installEventFilter(this);
  v->onZagRefresh = [this] { ShowHeader(); };
  v->chooseNumber = FindDialog(4);
  // Without an installed picker the answer is -1, the same value the journal's ButKlClick treats
  // as no choice.
  v->chooseAccount = []() -> int32_t { return klientPicker() ? klientPicker()(1, -1) : -1; };
  // The picker's mode follows the group: a negative group opens it in mode 3, while group 7 opens
  // it in mode 2 on that group.
  v->chooseClient = [](int32_t group) -> int32_t {
    return klientPicker() ? klientPicker()(group < 0 ? 3 : 2, group) : -1;
  };
  v->saveDialog = SaveDialog();
  v->saleDialog = SaleDialog();
  v->showErrors = ErrorsBox();
  // The sum shown with the question is the difference of the act's two totals: Summa_czg 1200 and
  // Summa_cz 1000 give 200. The totals and the header are read when the question is asked, not
  // when the handler is installed.
  v->askReason = [v](int work) {
    const Prihod_1& z = v->za;
    return shell::AskReason(4, work, z.n(), z.k_p(), z.h(), v->Summa_czg() - v->Summa_cz(),
                            EncodeDateSafe(z.d(), z.m(), z.g()));
  };
  // The tag window lives on the stack, so it is gone when this call returns; whatever it needs has
  // to be collected before the core calls here.
  v->openTagWindow = [this] {
    print::TFormPrintCen f(this);
    f.SetType(1);
    f.ShowModal();
  };
  Attach(v);
  // The print forms of revaluation acts, from their register; another choice
  // rebuilds the shown view.
  FillBlankChoice(v->BlankNames());
  applyColumns();
  DisableForViewOnly(TRePr::ViewOnly());
  if (optCen) PCDoc->setCurrentWidget(BodySheet);
  // Fills the fields once by hand, as onZagRefresh reports later changes of the header.
  ShowHeader();
}

TFormRePr::~TFormRePr() = default;

void TFormRePr::Find(int kod, int num) { FindShown(kod, num); }

void TFormRePr::buildHeader() {
  // ShowHeader and ApplyButtonStatus use EdPrim without a null check, so the field has to be made
  // before either can run.
  EdPrim = AddNoteField(5, 46);
  // These controls belong to the common document window and have no use in a revaluation act. They
  // are hidden rather than removed, so base code that touches them still finds them.
  EditProc->hide();
  Label4->hide();
  ComBoxProv->hide();
  BitBtnRez->hide();
  BitBtnZak->hide();
  ButProc->hide();
  CBoxRC->setEnabled(false);
  CBoxNDS->hide();
  // The initial print choice. PageEntered copies both boxes to the core, so a change made in code
  // here reaches the printout through the next page entry.
  CBoxZC->setChecked(true);
  CBoxUC->setChecked(true);
  TRePr* c = core_.get();
  ConnectFieldExit(EditNum, [c](const QString& t) { return c->EditNumExit(t); });
  ConnectDateExit([c](const QString& t) { c->MaskEditDataExit(t); });
  ConnectFieldExit(EditKurs, [c](const QString& t) { return c->EditKursExit(t); });
  // editingFinished comes from the user's Enter or loss of focus and not from setText, so
  // ShowHeader can refill the note without writing it back to the core.
  connect(EdPrim, &QLineEdit::editingFinished, this, [this, c] { c->EdPrimExit(EdPrim->text()); });
  connect(BitBtnPl, &QPushButton::clicked, this, [c] { c->PlClick(false); });
  connect(BitBtnSd, &QPushButton::clicked, this, [c] { c->SdClick(); });
}

void TFormRePr::buildMenus() {
  TRePr* c = core_.get();
  PMSale = new QMenu(this);
  AddFilterAction(PMSale);
  PMSale->addSeparator();
  QAction* selSt = PMSale->addAction(QStringLiteral("Выбрать все в текущей строке"));
  // The selected row is read when the action fires, since it will have moved since the menu was
  // built.
  connect(selSt, &QAction::triggered, this, [this, c] { c->MenuSelectStClick(StGBaza->SelInd()); });
  // The key and the menu item share one action, so both run the same handler and a change to the
  // action affects both.
  BindGridKey(StGBaza, selSt, QKeySequence(Qt::CTRL | Qt::Key_A), PMSale);
  QAction* selAll = PMSale->addAction(QStringLiteral("Выбрать все товары"));
  connect(selAll, &QAction::triggered, this, [c] { c->MenuSelectAllClick(); });
  PMSale->addSeparator();
  QAction* saleU = PMSale->addAction(QStringLiteral("Скидка/наценка выбранных товаров / уч.цена"));
  connect(saleU, &QAction::triggered, this, [c] { c->MenuSale(true); });
  BindGridKey(StGBaza, saleU, QKeySequence(Qt::CTRL | Qt::Key_N), PMSale);
  MenuSaleAllZ = PMSale->addAction(QStringLiteral("Скидка/наценка выбранных товаров / зак.цена"));
  connect(MenuSaleAllZ, &QAction::triggered, this, [c] { c->MenuSale(false); });
  MenuPolit = PMSale->addAction(QStringLiteral("Переоценка по учетной политике"));
  connect(MenuPolit, &QAction::triggered, this, [c] { c->MenuPolitClick(); });
  // MenuSetCen stays null in the plain window; code that uses it has to test the pointer or OptCen
  // first.
  if (c->OptCen) {
    MenuSetCen = PMSale->addAction(QStringLiteral("Установка учетных и оптовых цен на ноль"));
    connect(MenuSetCen, &QAction::triggered, this, [c] { c->MenuSetCenClick(); });
  }
  PMSale->addSeparator();
  AddBaseGoodsItems(PMSale);
  // Qt emits customContextMenuRequested only under this policy; with the default one the
  // connection below would stay silent.
  StGBaza->setContextMenuPolicy(Qt::CustomContextMenu);
  // Prepared as it opens, and so before a key of its own.
  connect(PMSale, &QMenu::aboutToShow, this, [this] { MenuPolit->setVisible(globals().FlagUseFastOpt); });
  // For a scroll area the position arrives in viewport coordinates, so the viewport has to map it.
  // Mapping through the grid itself would shift the menu by the frame and any headers.
  connect(StGBaza, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& p) { PMSale->popup(StGBaza->viewport()->mapToGlobal(p)); });
  PMBody = new QMenu(this);
  QMenu* tags = PMBody->addMenu(QStringLiteral("Печать ценников"));
  QAction* one = tags->addAction(QStringLiteral("Добавить строку в печать ценников"));
  connect(one, &QAction::triggered, this, [this, c] { c->MenuInsCenClick(StGBody->SelInd()); });
  QAction* all = tags->addAction(QStringLiteral("Добавить все строки в печать ценников"));
  connect(all, &QAction::triggered, this, [c] { c->MenuInsCenAllClick(); });
  // Insert takes the selected line and Ctrl+Insert all lines, both bound to the lines grid, so the
  // same keys stay free in the goods grid.
  BindGridKey(StGBody, one, QKeySequence(Qt::Key_Insert), PMBody);
  BindGridKey(StGBody, all, QKeySequence(Qt::CTRL | Qt::Key_Insert), PMBody);
  QAction* open = tags->addAction(QStringLiteral("Добавить все строки в печать ценников и открыть окно печати"));
  connect(open, &QAction::triggered, this, [c] { c->MenuPrintCenAllClick(); });
  QAction* exp = PMBody->addAction(QStringLiteral("Экспорт документа"));
  connect(exp, &QAction::triggered, this, [c] { c->DocExport(); });
  AddBaseLineItems(PMBody);
  StGBody->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(StGBody, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& p) { PMBody->popup(StGBody->viewport()->mapToGlobal(p)); });
}

void TFormRePr::bindGrids() {
  TRePr* n = core_.get();
  // The grid keeps no copy of the goods texts: it asks the core for a cell by column, then row.
  // After a change in the core, a repaint is enough to show it.
  StGBaza->AsStringXE = [n](TStGCollect*, int c, int r) { return n->StGBazaAsString(c, r); };
  BindBazaTestEdit();
  // The core takes the entry first and the status text is read afterwards, so that the panel shows
  // the state with the new value in it.
  StGBaza->InGrid = [this, n](QObject*, int c, int r, const QString& st) {
    n->InBzGrid(c, r, st);
    StatusPanel1->setText(n->StatusBarText());
  };
  StGBaza->OnKeyPress = [this](QChar ch) { return BazaSearchKey(ch); };
  BindBazaLanding(
      [n](int from, int c) {
        // The core may answer with another column than the one asked for, and that answer is
        // returned to the grid. The comparison below is true when exactly one end of the move is
        // column 1: 1 to 4 and 4 to 1 clear the search text, 2 to 4 and 1 to 1 keep it.
        const int land = n->StGBazaSelectCell(from, c);
        // The wholesale variant starts the incremental search anew on
        // entering or leaving the name column.
        if (n->OptCen && (from == 1) != (c == 1)) n->StFind.clear();
        return land;
      },
      [n](int ind) { return n->BazaInfoLine(ind); });
  StGBody->AsStringXE = [n](TStGCollect*, int c, int r) { return n->StGBodyAsString(c, r); };
  // When the core refuses a column, the cursor is sent to column 6. The jump waits for the event
  // loop so that it does not change the selection from inside the grid's own selection handling;
  // with the window as context it is dropped if the window goes first.
  StGBody->OnSelectCell = [this, n](int c, int) {
    if (!n->StGBodySelectCell(c)) QTimer::singleShot(0, this, [this] { StGBody->SetCol(6); });
  };
}

// The captions and widths depend on the column order that the core's StGBazaAsString and
// StGBodyAsString answer by number. Inserting or moving a column here needs the same change there,
// and in the fixed numbers used in this method and in bindGrids.
void TFormRePr::applyColumns() {
  const Globals& g = globals();
  const bool opt = core_->OptCen;
  QStringList b0, b1, t0;
  if (opt) {
    b0 = {"", "Наименование", "Количество", "Ст.зак.", "Ст.учет.", "Ст.учет1.", "Ст.учет2.", "Ст.учет3.",
          "Ст.учет4.", "Количество", "Нов.зак.", "Нов.учет.", "Нов.учет1", "Нов.учет2", "Нов.учет3", "Нов.учет4"};
    b1 = {"", "", "остаток", "цена", "цена", "цена", "цена", "цена",
          "цена", "выбранно", "цена", "цена", "цена", "цена", "цена", "цена"};
    t0 = {"", "Наименование", "Количество", "Ст.зак.цена", "Нв.зак.цена", "Ст.уч.цена", "Нв.уч.цена", "Ст.уч1.цена",
          "Нв.уч1.цена", "Ст.уч2.цена", "Нв.уч2.цена", "Ст.уч3.цена", "Нв.уч3.цена", "Ст.уч4.цена", "Нв.уч4.цена"};
  } else {
    b0 = {"", "Наименование", "Количество", "Ст.зак.", "Ст.учет.", "тЖ20", "тП20",
          "тП30", "Количество", "Нов.зак.", "Учетная", "тЖ20", "тП20", "тП30"};
    b1 = {"", "", "остаток", "цена", "цена", "ост.", "ост.", "ост.", "выбранно", "цена", "цена", "выб.", "выб.", "выб."};
    t0 = {"", "Наименование", "Количество", "Ст.зак.цена", "Ст.уч.цена", "Нв.зак.цена", "Нв.уч.цена",
          "тЖ20", "тП20", "тП30"};
  }
  // One loop fills both heading rows and is bounded by b0 alone, so b1 needs the same length: 16
  // entries in the wholesale layout, 14 in the plain one.
  for (int c = 0; c < b0.size(); ++c) {
    StGBaza->SetCells(c, 0, b0[c]);
    StGBaza->SetCells(c, 1, b1[c]);
  }
  for (int c = 0; c < t0.size(); ++c) StGBody->SetCells(c, 0, t0[c]);
  if (opt) {
    for (int c = 0; c < 16; ++c) StGBaza->SetColWidth(c, c == 0 ? 30 : c == 1 ? 128 : 50);
    for (int c = 0; c < 15; ++c) StGBody->SetColWidth(c, c == 0 ? 23 : c == 1 ? 133 : 50);
    // The hiding below must not reach the wholesale layout, where the same numbers mean other
    // columns: column 5 of the goods grid is an old price there, but a box remainder in the plain
    // layout.
    return;
  }
  // The loops run over 14 and 10 columns, exactly the lengths of these arrays; a new column needs
  // a width as well as a higher bound.
  const int bw[] = {30, 220, 50, 50, 50, 25, 25, 25, 50, 50, 50, 25, 25, 25};
  for (int c = 0; c < 14; ++c) StGBaza->SetColWidth(c, bw[c]);
  const int tw[] = {23, 220, 60, 60, 60, 60, 60, 35, 35, 35};
  for (int c = 0; c < 10; ++c) StGBody->SetColWidth(c, tw[c]);
  // Without VideoBox the three box columns of the lines grid and the six of the goods grid are
  // hidden, not deleted. The others keep their numbers, so the core's column numbering holds in
  // both cases.
  if (!g.VideoBox) {
    for (int c : {7, 8, 9}) StGBody->setColumnHidden(c, true);
    for (int c : {5, 6, 7, 11, 12, 13}) StGBaza->setColumnHidden(c, true);
  }
}

// The order matters: the base sets the common controls, the note follows the same status, and the
// view-only step comes last so that nothing it disables is enabled again by the steps before it.
void TFormRePr::ApplyButtonStatus(int status) {
  TFormDocStandart::ApplyButtonStatus(status);
  EdPrim->setEnabled(status == 1);
  DisableForViewOnly(TRePr::ViewOnly());
}

void TFormRePr::ShowHeader() {
  const TRePrHeaderTexts& t = core_->Texts;
  ShowHeaderLabels(t);
  EdPrim->setText(t.EdPrim);
}

// Hands the page being left to the base together with the core's exit handlers, one for the date
// text and one for each of the three sheets, so that input still pending on a sheet can be taken
// over.
void TFormRePr::PageLeaving(int page) {
  TRePr* c = core_.get();
  LeaveDocPage(
      page, [c](const QString& t) { c->MaskEditDataExit(t); }, [c] { c->ZagSheetExit(); },
      [c] { c->BazaSheetExit(); }, [c] { c->BodySheetExit(); });
}

// The print options go to the core before the base handles the page, and the print views are shown
// after it, from the lines and blank text the core then holds. Swapping these steps would show a
// view made with the earlier options.
void TFormRePr::PageEntered(int page) {
  core_->PrintZC = CBoxZC->isChecked();
  core_->PrintUC = CBoxUC->isChecked();
  if (PCDoc->widget(page) == PrintBlankSheet) {
    // A combo box without a selection reports -1; the lower bound turns that into the first form.
    core_->BlankIndex = std::max(0, CBoxBlank->currentIndex());
  }
  TFormDocStandart::PageEntered(page);
  ShowPrintViews(page, core_->PrintLines, core_->FDocType, core_->BlankText);
}

QString TFormRePr::PrintJobName() const {
  return QStringLiteral("Акт переоценки N ") + QString::number(core_->za.n());
}

int TFormRePr::BlankViewKind() const { return core_->FDocType; }

// The information line is shown while the goods grid has the focus and cleared when it leaves. The
// event always goes on to the base filter, so the grid still gets its focus handling.
bool TFormRePr::eventFilter(QObject* watched, QEvent* e) {
  if (watched == StGBaza && e->type() == QEvent::FocusIn)
    StatusPanel1->setText(core_->BazaInfoLine(StGBaza->SelInd()));
  else if (watched == StGBaza && e->type() == QEvent::FocusOut)
    StatusPanel1->clear();
  return TFormDocStandart::eventFilter(watched, e);
}

// Everything that differs follows from the two values passed on: the object name, which the core
// also receives, and the flag that turns on the wholesale columns and menu item.
TFormRePrOptCen::TFormRePrOptCen(QWidget* parent) : TFormRePr(parent, QStringLiteral("FormRePrOptCen"), true) {}

// ---- The journal ----

TFormMagRePr::TFormMagRePr(QWidget* parent) : TFormEditStandart(parent) {
  setObjectName(QStringLiteral("FormMagRePr"));
  setWindowTitle(SqlCaption(QStringLiteral("SQL : "), QStringLiteral("Журнал актов переоценки по поставщику")));
  core_ = std::make_unique<TMagRePr>(*StGEdit);
  auto* top = new QHBoxLayout;
  DTPBegin = new QDateEdit(this);
  DTPEnd = new QDateEdit(this);
  LabKl = new QLabel(this);
  ButKl = new QPushButton(QStringLiteral("Клиент"), this);
  ButRef = new QPushButton(QStringLiteral("Обновить"), this);
  top->addWidget(new QLabel(QStringLiteral("Даты с"), this));
  top->addWidget(DTPBegin);
  top->addWidget(new QLabel(QStringLiteral("по"), this));
  top->addWidget(DTPEnd);
  top->addWidget(ButKl);
  top->addWidget(LabKl, 1);
  top->addWidget(ButRef);
  // The filter row goes above the grid, which the base has already put in the layout.
  if (auto* l = qobject_cast<QBoxLayout*>(layout())) l->insertLayout(0, top);
  // The client is taken over before the label is written, because the label shows SelKl; -1 stands
  // for all clients.
  core_->TakeReportClient();
  LabKl->setText(core_->SelKl == -1 ? QStringLiteral("Все") : NameKl(core_->SelKl, false));
  // Here the core gives the fields their first period. From then on the direction is reversed:
  // SetData reads the fields into the core before each load.
  core_->DefaultPeriod(sys::clock().today());
  DTPBegin->setDate(toQDate(core_->datb));
  DTPEnd->setDate(toQDate(core_->date));
  StGEdit->SetColCount(9);
  const int w[] = {15, 50, 50, 120, 120, 70, 30, 50, 120};
  const QStringList caps = {"", "Номер", "Дата", "  Учетный счет", "     Поставщик", "  Сумма", "Тип", "Статус",
                            "    Примечание"};
  for (int c = 0; c < 9; ++c) {
    StGEdit->SetColWidth(c, w[c]);
    StGEdit->SetCells(c, 0, caps[c]);
  }
  TMagRePr* m = core_.get();
  // The progress window is made at the first report and reused for later loads, so a load that
  // reports nothing never creates it. duma_ is a QPointer and turns null if the window is
  // destroyed, after which the next report makes a new one.
  m->onProgress = [this](int p) {
    if (!duma_) duma_ = new TFormDuma(this);
    if (!duma_->isVisible()) duma_->show();
    duma_->SetGProc(p);
  };
  m->onProgressEnd = [this] {
    if (duma_) duma_->hide();
  };
  StGEdit->AsStringXE = [m](TStGCollect*, int c, int r) { return m->Cell(r, c); };
  // The range is tested before Row is called, as the grid may ask about a row without a record. An
  // invalid colour leaves the grid's own. Deletion outranks editing: a row with both flags is red,
  // not green.
  StGEdit->AsColorXE = [m](TStGCollect*, int, int r) {
    if (r < 0 || r >= m->Count()) return QColor();
    const TZagPrh& z = *m->Row(r);
    return z.FlagDel ? QColor(255, 0, 0) : z.FlagEdit ? QColor(0, 128, 0) : QColor();
  };
  // FEdit is reset after the base handler, so moving to a cell leaves the grid out of editing
  // whatever that handler set.
  StGEdit->OnSelectCell = [this](int acol, int arow) {
    StGEditSelectCell(acol, arow);
    FEdit = false;
  };
  StGEdit->OnDblClick = [this] { MenuVideoDocClick(); };
  PMenu01 = new QMenu(this);
  // kind is -1 for back, 0 for the start and 1 for forward, counted in days or, with month, in
  // months. A negative answer means there is no row to go to, and the selection stays.
  const auto nav = [this](const QString& caption, int kind, bool month) {
    QAction* a = PMenu01->addAction(caption);
    connect(a, &QAction::triggered, this, [this, kind, month] {
      const int r = core_->Navigate(StGEdit->SelInd(), kind, month);
      if (r >= 0) StGEdit->GoToInd(r);
    });
  };
  nav(QStringLiteral("Предыдущий день"), -1, false);
  nav(QStringLiteral("Начало дня"), 0, false);
  nav(QStringLiteral("Следующий день"), 1, false);
  PMenu01->addSeparator();
  nav(QStringLiteral("Предыдущий месяц"), -1, true);
  nav(QStringLiteral("Начало месяца"), 0, true);
  nav(QStringLiteral("Следующий месяц"), 1, true);
  PMenu01->addSeparator();
  QAction* reset = PMenu01->addAction(QStringLiteral("Восстановить запись"));
  // Restoring and deleting act on the row in the core; the refresh makes the grid ask again for
  // texts and colours.
  connect(reset, &QAction::triggered, this, [this] {
    core_->MenuReSetClick(StGEdit->SelInd());
    StGEdit->GridRefresh();
  });
  QAction* del = PMenu01->addAction(QStringLiteral("Удалить документ"));
  connect(del, &QAction::triggered, this, [this] {
    core_->MenuDelClick(StGEdit->SelInd());
    StGEdit->GridRefresh();
  });
  PMenu01->addAction(QStringLiteral("Очистить ячейку"));  // this grid has no column it clears
  PMenu01->addSeparator();
  QAction* show = PMenu01->addAction(QStringLiteral("Показать документ"));
  connect(show, &QAction::triggered, this, [this] { MenuVideoDocClick(); });
  QAction* find = PMenu01->addAction(QStringLiteral("Поиск"));
  connect(find, &QAction::triggered, this, [this] { MenuFindClick(); });
  StGEdit->setContextMenuPolicy(Qt::CustomContextMenu);
  // Deletion is offered for an existing row whose f1 is not set. This is decided each time the
  // menu opens, and the range check has to stand before Row(r), which an empty journal could not
  // answer.
  connect(StGEdit, &QWidget::customContextMenuRequested, this, [this, del](const QPoint& p) {
    const int r = StGEdit->SelInd();
    del->setEnabled(r >= 0 && r < core_->Count() && !core_->Row(r)->Rec.f1());
    PMenu01->popup(StGEdit->viewport()->mapToGlobal(p));
  });
  connect(ButRef, &QPushButton::clicked, this, [this] { ButRefClick(); });
  connect(ButKl, &QPushButton::clicked, this, [this] { ButKlClick(); });
  // Comes last: SetData needs the core, both date fields and the grid, and these are ready only
  // now.
  FormCreate();
}

TFormMagRePr::~TFormMagRePr() = default;

void TFormMagRePr::SetData() {
  core_->datb = fromQDate(DTPBegin->date());
  core_->date = fromQDate(DTPEnd->date());
  core_->SetData();
  StGEdit->GridRefresh();
}

void TFormMagRePr::SaveData() { core_->SaveData(); }

// Searches go by column 1, the act number.
QString TFormMagRePr::StrFind(int ind) { return core_->Cell(ind, 1); }

void TFormMagRePr::ButRefClick() { SaveAndReload(); }

// The chosen client narrows the picker: with none chosen (-1) it opens in mode 3, and with client
// 1500 of group 7 in mode 2 on group 7. A negative answer leaves the filter, the label and the
// rows as they were.
void TFormMagRePr::ButKlClick() {
  const int32_t sel = core_->SelKl;
  // The groups view while no client is chosen, else the chosen one's group.
  const int32_t gr = sel > 1000 && klientSource() ? klientSource()->GrupKl(sel) : -1;
  const int32_t k = klientPicker() ? klientPicker()(gr < 0 ? 3 : 2, gr) : -1;
  if (k < 0) return;
  core_->SelKl = k;
  LabKl->setText(NameKl(k, false));
  ButRefClick();
}

// Does nothing under either of the two flags, or when no stored row is selected.
void TFormMagRePr::MenuVideoDocClick() {
  const Globals& g = globals();
  if (g.FlagUseFastOpt || g.FlagUseUkrPr) return;
  const int r = StGEdit->SelInd();
  if (r < 0 || r >= core_->Count()) return;
  TFormRePr w(this);
  // The window is a local object, so Qt must not delete it on closing; the attribute is cleared
  // before it is shown.
  w.setAttribute(Qt::WA_DeleteOnClose, false);
  w.Find(3, core_->Row(r)->Rec.n());
  w.ShowModal();
}

// The search runs in the current column and starts from the selected row; when nothing matches the
// selection does not move.
void TFormMagRePr::MenuFindClick() {
  ShowJournalFind(this, [this](const QString& text, bool down, bool matchCase) {
    const int r = core_->FindRow(StGEdit->Col(), text, StGEdit->SelInd(), down, matchCase);
    if (r >= 0) StGEdit->GoToInd(r);
  });
}

void registerRePrWindows(shell::WindowRegistry& r) {
  // The main menu asks for the wholesale variant under "Оптовые цены"; the
  // journals and reports open acts in the plain window.
  r.add(QStringLiteral("TFormRePr"), 14, [](QObject* owner, const QVariantList& args) -> QObject* {
    // An owner that is no widget becomes a null parent, and the window then stands on its own.
    auto* w = new TFormRePr(qobject_cast<QWidget*>(owner));
    // The registers pass (kind, number); older callers pass the number alone.
    const int num = args.size() >= 2 ? args.at(1).toInt() : (args.isEmpty() ? 0 : args.front().toInt());
    // Arguments (3, 120) and the single 120 both load act 120 with kind 3. An empty list gives
    // number 0, so nothing is loaded and the window opens on the act the core starts with.
    const int kod = args.size() >= 2 ? args.front().toInt() : 3;
    if (num > 0) w->Find(kod, num);
    return w;
  });
  r.add(QStringLiteral("TFormRePrOptCen"), 14, [](QObject* owner, const QVariantList&) -> QObject* {
    return new TFormRePrOptCen(qobject_cast<QWidget*>(owner));
  });
  r.add(QStringLiteral("TFormMagRePr"), 14, [](QObject* owner, const QVariantList&) -> QObject* {
    return new TFormMagRePr(qobject_cast<QWidget*>(owner));
  });
}

}  // namespace lmw
