/*
 * Shows the counterparty directory as one grid and lets the user search, mark, expand or choose
 * rows. The rows, marks, current row and view type live in the view object behind view_; handlers
 * copy the grid's row into it, call it, and repaint from it. A caller sets the group, the find
 * code and the view type first, then runs the window modally, and showing it fills the grid. The
 * result is read back from the view once the modal loop ends. The closing part registers the
 * windows of this subsystem and makes the directory available to the document search.
 */
#include "clients/ui/FormKlient.h"
#include "clients/ClientStorage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QScreen>
#include <QInputDialog>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include "base/messages/FileDialog.h"
#include "base/Globals.h"
#include "clients/KlientDir.h"
#include "clients/InfoKl.h"
#include "clients/ui/FormDelKlient.h"
#include "clients/ui/FormDelivery.h"
#include "clients/ui/FormEdInitOst.h"
#include "clients/ui/FormMagGrupDolg.h"
#include "clients/ui/FormMagValid.h"
#include "clients/ui/FormKlNew.h"
#include "clients/ui/FormGradCalc.h"
#include "clients/ui/FormKlientExport.h"
#include "clients/ui/FormListTT.h"
#include "clients/ui/FormNewGr.h"
#include "clients/KlientDebt.h"
#include "clients/KlientTerms.h"
#include "common/ui/windows/FormDuma.h"
#include <QPointer>
#include "clients/KlientLookups.h"
#include "model/journals/OperList.h"
#include "common/ui/windows/FormFind.h"
#include "platform/ini/IniFile.h"
#include "shell/WindowRegistry.h"
#include "platform/sys/Clock.h"
#include "store/FileTable.h"

namespace lmw {

namespace {
// Two minutes in milliseconds, shared by the four refresh timers.
constexpr int kTimerMs = 120000;
const QColor kMarked(0x00, 0x80, 0x00);
const QColor kYellow(0xFF, 0xFF, 0x00);
const QColor kRed(0xFF, 0x00, 0x00);
const QColor kMercury(127, 255, 212);
const QColor kEdo(176, 224, 230);
}  // namespace

TFormKlient::TFormKlient(QWidget* parent) : TFormFundament(parent) {
  setObjectName(QStringLiteral("FormKlient"));
  setWindowTitle(QStringLiteral("Клиенты/учетные счета"));
  // The view is constructed from KlientDir(), so the directory is installed first. The handlers
  // connected below use view_ without a null check, so it has to exist before them.
  InstallKlientDir();
  view_ = std::make_unique<TKlientView>(KlientDir());

  auto* root = new QHBoxLayout(this);
  PCVideo = new QTabWidget(this);
  auto* sheetList = new QWidget(PCVideo);
  sheetList->setObjectName(QStringLiteral("SheetList"));
  auto* listLay = new QVBoxLayout(sheetList);
  StGVideo = new QTableWidget(sheetList);
  StGVideo->setObjectName(QStringLiteral("StGVideo"));
  StGVideo->setColumnCount(3);
  StGVideo->setSelectionBehavior(QAbstractItemView::SelectRows);
  StGVideo->setSelectionMode(QAbstractItemView::SingleSelection);
  StGVideo->setEditTriggers(QAbstractItemView::NoEditTriggers);
  StGVideo->verticalHeader()->hide();
  StGVideo->setColumnWidth(0, 50);
  StGVideo->setColumnWidth(1, 300);
  StGVideo->setColumnWidth(2, 60);
  StGVideo->installEventFilter(this);
  StGVideo->setContextMenuPolicy(Qt::CustomContextMenu);
  listLay->addWidget(StGVideo);
  PCVideo->addTab(sheetList, QStringLiteral("Список"));
  root->addWidget(PCVideo, 1);

  auto* panel = new QVBoxLayout;
  auto button = [&](QPushButton*& b, const char* name, const QString& text) {
    b = new QPushButton(text, this);
    b->setObjectName(QLatin1String(name));
    // Push buttons in a dialog are auto-default, so Enter could press one of them. With that off,
    // Enter is left to the grid's event filter and keyPressEvent.
    b->setAutoDefault(false);
    panel->addWidget(b);
  };
  button(ButtonSelect, "ButtonSelect", QStringLiteral("Выбрать"));
  button(ButtonAdd, "ButtonAdd", QStringLiteral("Добавить"));
  button(ButtonEdit, "ButtonEdit", QStringLiteral("Изменить"));
  button(ButtonExp, "ButtonExp", QStringLiteral("Раскрыть"));
  button(ButtonExp2, "ButtonExp2", QStringLiteral("Свернуть"));
  button(ButtonExit, "ButtonExit", QStringLiteral("Выход"));
  button(ButtonSave, "ButtonSave", QStringLiteral("Сохранить"));
  button(ButtonCancel, "ButtonCancel", QStringLiteral("Отменить"));
  button(ButProcSale, "ButProcSale", QStringLiteral("Скидки"));
  auto check = [&](QCheckBox*& c, const char* name, const QString& text) {
    c = new QCheckBox(text, this);
    c->setObjectName(QLatin1String(name));
    panel->addWidget(c);
  };
  check(CBoxLiter, "CBoxLiter", QStringLiteral("По алфавиту"));
  check(CBoxMen, "CBoxMen", QStringLiteral("По менеджеру"));
  check(CBoxLiterR, "CBoxLiterR", QStringLiteral("Без уч.регист."));
  check(CBoxFMode, "CBoxFMode", QStringLiteral("Поиск в любом месте"));
  // These two boxes start from klientBoxes(), which SaveOptions fills, so a newly built window
  // takes over the state of the previous one.
  CBoxLiter->setChecked(klientBoxes().liter);
  CBoxLiterR->setChecked(klientBoxes().literR);
  panel->addStretch();
  root->addLayout(panel);

  // Ed_gN and Ed_gE start as null and are dereferenced further down, and applyLabels searches the
  // form layouts, so the card pages have to be built before either.
  buildCardPages();
  PMList = new QMenu(this);
  MenuNext = PMList->addAction(QStringLiteral("Продолжить поиск"), QKeySequence(Qt::Key_F3), [this] {
    if (view_->FindNext()) goCurrent();
  });
  PMList->addSeparator();
  MenuSelect = PMList->addAction(QStringLiteral("Отметить"), QKeySequence(Qt::CTRL | Qt::Key_M), [this] {
    // Mark() takes no row and works on view_->Current, so the grid's row is copied over first.
    // Marking everything or inverting the marks needs no such step.
    view_->Current = StGVideo->currentRow();
    view_->Mark();
    fillGrid();
  });
  MenuSelectAll = PMList->addAction(QStringLiteral("Отметить все"), QKeySequence(Qt::CTRL | Qt::Key_A), [this] {
    view_->MarkAll();
    fillGrid();
  });
  MenuSelectInv = PMList->addAction(QStringLiteral("Обратить отметки"), QKeySequence(Qt::CTRL | Qt::Key_V), [this] {
    view_->MarkInvert();
    fillGrid();
  });
  MenuClearSelect = PMList->addAction(QStringLiteral("Снять все отметки"), [this] {
    view_->ClearMarks();
    fillGrid();
  });
  MenuSelectOrg = PMList->addAction(QStringLiteral("Отметить всю организацию"), [this] {
    view_->Current = StGVideo->currentRow();
    view_->MarkOrg();
    fillGrid();
  });
  MenuSepSelect = PMList->addSeparator();
  PMList->addAction(QStringLiteral("Выбрать"), [this] { ButtonSelectClick(); });
  MenuIns = PMList->addAction(QStringLiteral("Добавить"), [this] { ButtonInsClick(); });
  MenuEdit = PMList->addAction(QStringLiteral("Изменить"), QKeySequence(Qt::CTRL | Qt::Key_E), [this] { ButtonEditClick(); });
  MenuGr = PMList->addAction(QStringLiteral("Изменить группу"), QKeySequence(Qt::CTRL | Qt::Key_G), [this] { MenuGrClick(); });
  MenuInfo = PMList->addAction(QStringLiteral("Информация о покупателе"), QKeySequence(Qt::CTRL | Qt::Key_I),
                               [this] { MenuInfoClick(); });
  MenuLoadFile = PMList->addAction(QStringLiteral("Загрузка из файла"), [this] { MenuLoadFileClick(); });
  MenuNotGr = PMList->addAction(QStringLiteral("Список без групп"), QKeySequence(Qt::Key_F12), [this] {
    view_->NoGroups();
    setWindowTitle(view_->Caption);
    setButtons();
    fillGrid();
  });
  MenuSepDel = PMList->addSeparator();
  MenuDel = PMList->addAction(QStringLiteral("Удалить"), QKeySequence(Qt::Key_Delete), [this] { MenuDelClick(); });
  MenuAutoRefresh = PMList->addAction(QStringLiteral("Автоматическое обновление"));
  MenuAutoRefresh->setCheckable(true);
  MenuAutoRefresh->setChecked(true);
  MenuHideDeleted = PMList->addAction(QStringLiteral("Скрыть удаленных клиентов"));
  MenuHideDeleted->setCheckable(true);
  // Shortcuts of a popup menu that belongs to no visible widget do not fire. Adding the actions to
  // the window makes them work with the menu closed, and the context set next confines them to
  // this window and its children.
  addActions(PMList->actions());
  for (QAction* a : PMList->actions()) a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  connect(StGVideo, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
    // Visibility is worked out just before the menu opens, because it depends on the view type and
    // on rights that may differ from the last time.
    PMListPopup();
    PMList->popup(StGVideo->viewport()->mapToGlobal(p));
  });
  connect(MenuHideDeleted, &QAction::toggled, this, [this](bool on) { view_->HideDeleted = on; });

  connect(ButtonSelect, &QPushButton::clicked, this, &TFormKlient::ButtonSelectClick);
  connect(ButtonExit, &QPushButton::clicked, this, &TFormKlient::ButtonExitClick);
  connect(ButtonExp, &QPushButton::clicked, this, &TFormKlient::ButtonExpClick);
  connect(ButtonExp2, &QPushButton::clicked, this, &TFormKlient::ButtonExp2Click);
  // clicked is emitted for a user's click but not for setChecked(), so restoring a box from code
  // causes no sort. CBoxFMode uses toggled instead and just passes its value on, since it changes
  // how a search matches and not the rows shown.
  for (QCheckBox* c : {CBoxLiter, CBoxMen, CBoxLiterR})
    connect(c, &QCheckBox::clicked, this, &TFormKlient::CBoxLiterClick);
  connect(CBoxFMode, &QCheckBox::toggled, this, [this](bool on) { view_->CBoxFMode = on; });
  connect(StGVideo, &QTableWidget::cellDoubleClicked, this, [this](int row, int) {
    // The row comes from the signal, not from currentRow(). A double click chooses in views 1 and
    // 2 and expands in view 3; in other views it just moves the view's current row.
    view_->Current = row;
    if (view_->VideoType == 1 || view_->VideoType == 2) ButtonSelectClick();
    else if (view_->VideoType == 3) ButtonExpClick();
  });

  // The position in this array is the buffer number TimerTick receives, so the order must match
  // its flags array: TimerGr at index 2 clears FlagReadGr.
  QTimer* timers[] = {&TimerKl, &TimerSh, &TimerGr, &TimerOrg};
  for (int i = 0; i < 4; ++i) {
    timers[i]->setInterval(kTimerMs);
    connect(timers[i], &QTimer::timeout, this, [this, i] { TimerTick(i); });
    timers[i]->start();
  }

  connect(StGVideo, &QTableWidget::currentCellChanged, this, [this](int row, int col) { StGVideoSelectCell(row, col); });
  // Mouse presses in an item view arrive at its viewport, while keys arrive at the table itself,
  // so the filter is installed on both.
  StGVideo->viewport()->installEventFilter(this);
  // A screen 1080 pixels high gets the 9 point font and 17 pixel rows; one of exactly 768, or no
  // primary screen, gets 15 pixel rows and keeps the default font.
  if (QScreen* sc = QGuiApplication::primaryScreen(); sc && sc->geometry().height() > 768) {
    QFont f = StGVideo->font();
    f.setPointSize(9);
    StGVideo->setFont(f);
    StGVideo->verticalHeader()->setDefaultSectionSize(17);
  } else {
    StGVideo->verticalHeader()->setDefaultSectionSize(15);
  }
  applyLabels();
  Ed_gN->installEventFilter(this);
  Ed_gE->installEventFilter(this);
  if (globals().UseTreeK) KlientDir().SetFlagGrup();
  // Neutral start: no group, no code to find, and type 0, which lies outside the 1 to 5 range that
  // replaces the window title, so the title set above stays until a caller picks a view.
  view_->GrKod = -1;
  SetVideoType(0, false);
  view_->SetFindCode(-1);
  InstallKlExportMenu(this);  // exports, handhelds, GPS and the service commands
  resize(720, 520);
  FormCreate();
}

TFormKlient::~TFormKlient() = default;

// Changes the view and the title but redraws neither buttons nor grid. That is left to FormShow,
// so a caller has to set the type before showing the window.
void TFormKlient::SetVideoType(int NewT, bool FRep) {
  view_->SetVideoType(NewT, FRep);
  if (NewT >= 1 && NewT <= 5) setWindowTitle(view_->Caption);
}

void TFormKlient::SetVideoTypeVDoc() {
  view_->SetVideoTypeVDoc();
  setWindowTitle(view_->Caption);
}

void TFormKlient::showEvent(QShowEvent* e) {
  TFormFundament::showEvent(e);
  FormShow();
}

// Runs at every show, not once per window, so a reused window picks up the view type, group and
// options its new caller has set.
void TFormKlient::FormShow() {
  OldKodDetals = -1;
  PCVideo->setCurrentIndex(0);
  // The view works from its own copies of the boxes, so they are handed over before view_->Show().
  view_->CBoxLiter = CBoxLiter->isChecked();
  view_->CBoxMen = CBoxMen->isChecked();
  view_->CBoxLiterR = CBoxLiterR->isChecked();
  view_->CBoxFMode = CBoxFMode->isChecked();
  const Globals& g = globals();
  const int v = view_->VideoType;
  // Loaded ahead of fillGrid, which asks TestMercuryLink() about the rows of view 2 to choose
  // their colour.
  if (g.ConfigCode == QLatin1String("Varnet") || MercuryOn()) view_->LoadMercuryLink();
  // Controls that belong to one configuration are decided again at each show, because the same
  // window can return in a different view.
  const bool varnet2 = g.ConfigCode == QLatin1String("Varnet") && v == 2;
  ButProcSale->setVisible(varnet2);
  ButLongAdres->setVisible(varnet2);
  ButLongDopAdres->setVisible(varnet2);
  PCVideo->setTabVisible(PCVideo->indexOf(SheetOptions3), varnet2);
  ButDelivery->setVisible(g.ConfigCode == QLatin1String("Tarin") && v == 2);
  view_->Show();
  // The buttons follow canSelect(), canExpand() and the like, so they are set after the view has
  // been shown and not before.
  setButtons();
  fillGrid();
  StGVideo->setFocus();
}

void TFormKlient::setButtons() {
  const int v = view_->VideoType;
  ButtonSelect->setVisible(view_->canSelect());
  ButtonSelect->setEnabled(view_->canSelect());
  ButtonAdd->setEnabled(view_->canAdd());
  // Unlike the select and collapse buttons, this one stays visible in views 2 and 3 when it cannot
  // be used, and is just greyed out.
  ButtonExp->setVisible(v == 2 || v == 3);
  ButtonExp->setEnabled(view_->canExpand());
  ButtonExp2->setVisible(view_->canCollapse());
  ButtonExp2->setEnabled(view_->canCollapse());
}

// Rebuilds the headings and cells from view_->Rows and then restores the current row. The table
// owns the items and deletes the old one when setItem replaces it, so nothing here may keep an
// item pointer across a refill.
void TFormKlient::fillGrid() {
  const int rows = static_cast<int>(view_->Rows.size());
  const int cols = view_->ColCount();
  StGVideo->setColumnCount(cols);
  if (cols == 4) StGVideo->setColumnWidth(3, view_->VideoType == 1 ? 120 : 70);
  StGVideo->setRowCount(rows);
  for (int c = 0; c < cols; ++c) StGVideo->setHorizontalHeaderItem(c, new QTableWidgetItem(view_->Heading(c)));
  const bool edo = view_->VideoType == 2 && globals().UseMark;
  const bool colorGr = globals().ColorKlGr;
  // The clock is read once, so that the rows of one fill are compared with the same moment.
  const double now = fromQDateTime(sys::clock().now());
  for (int r = 0; r < rows; ++r) {
    const TKlElem& e = view_->Rows[static_cast<size_t>(r)];
    // Later tests overwrite earlier ones: a group row is yellow, a near DogDate turns it red, and
    // a Mercury link wins over both. An invalid colour leaves the cell with its default
    // background.
    QColor bk;
    if (e.FGrup && colorGr) bk = kYellow;
    // The distance counts on both sides of now, with 30 itself excluded: with now at 1000, a
    // DogDate of 971 or 1029 turns the row red, while 970 or 1030 does not.
    if (view_->VideoType == 2 && std::abs(e.kl.DogDate() - now) < 30) bk = kRed;
    if (view_->VideoType == 2 && view_->TestMercuryLink(e.kl.kod())) bk = kMercury;
    for (int c = 0; c < cols; ++c) {
      auto* it = new QTableWidgetItem(view_->CellText(c, r));
      // A mark changes the text colour and not the background, so it stays visible together with
      // the colours chosen above.
      if (view_->IsMarked(r)) it->setForeground(kMarked);
      QColor cbk = bk;
      // The fourth column drops the row colour here and shows bit 128 of FlagDoc instead: 130 (128
      // + 2) is coloured, 127 is not and stays plain even in a red row.
      if (c == 3 && edo) cbk = (e.kl.FlagDoc() & 128) ? kEdo : QColor();
      if (cbk.isValid()) it->setBackground(cbk);
      StGVideo->setItem(r, c, it);
    }
  }
  goCurrent();
}

// Moves the grid to view_->Current without rebuilding cells, which is enough after a search step.
// It relies on fillGrid having created the heading items of columns 1 and 2.
void TFormKlient::goCurrent() {
  if (view_->Rows.empty()) return;
  // With no current cell the column is -1, and column 1 is used instead; otherwise the user's
  // column is kept.
  const int col = StGVideo->currentColumn() < 0 ? 1 : StGVideo->currentColumn();
  StGVideo->setCurrentCell(view_->Current, col);
  // The two headings are read again because a search step reaches this point without a refill, and
  // their text comes from the view's present state.
  for (int c = 1; c < 3; ++c) StGVideo->horizontalHeaderItem(c)->setText(view_->Heading(c));
}

void TFormKlient::ButtonSelectClick() {
  view_->Current = StGVideo->currentRow();
  // When Select() refuses the row, the window stays open. Otherwise done() ends the modal loop,
  // and the caller then finds the choice in SelRec.
  if (view_->Select()) hide(), done(QDialog::Accepted);
}

void TFormKlient::ButtonExitClick() {
  // Leaving is refused during an edit; the user has to save or cancel first.
  if (view_->FlagEdit) return;
  view_->Exit();
  done(QDialog::Rejected);
}

void TFormKlient::ButtonExpClick() {
  view_->Current = StGVideo->currentRow();
  // A row that cannot be expanded leaves the screen untouched. After a success the title, the
  // buttons and the rows are refreshed together, since they all come from the view.
  if (!view_->Expand()) return;
  setWindowTitle(view_->Caption);
  setButtons();
  fillGrid();
}

void TFormKlient::ButtonExp2Click() {
  if (view_->FlagEdit || view_->VideoType != 2) return;
  view_->Collapse();
  setWindowTitle(view_->Caption);
  setButtons();
  fillGrid();
}

void TFormKlient::CBoxLiterClick() {
  // A hidden window needs no update, because FormShow copies the boxes again at the next show.
  if (!isVisible()) return;
  view_->CBoxLiter = CBoxLiter->isChecked();
  view_->CBoxMen = CBoxMen->isChecked();
  view_->CBoxLiterR = CBoxLiterR->isChecked();
  // The running search is dropped before sorting, as the order of the rows it was moving through
  // is about to change.
  view_->ClearFind();
  view_->Sort();
  fillGrid();
  StGVideo->setFocus();
}

// Reads no data itself: it clears one flag of the directory and leaves the grid as it is. The
// buffer must be 0 to 3, since it indexes the array directly.
void TFormKlient::TimerTick(int buffer) {
  if (!MenuAutoRefresh->isChecked()) return;
  TKlientDir& d = KlientDir();
  // Pointers are kept rather than values so that the assignment reaches the directory's own flag.
  bool* flags[] = {&d.FlagReadKl, &d.FlagReadSh, &d.FlagReadGr, &d.FlagReadOrg};
  *flags[buffer] = false;
}

// Fits the menu to the view type, the operator's rights and the configuration. A command foreign
// to the view is hidden, while one blocked just by FlagCD stays visible but disabled, as with
// MenuGr in view 2 for an operator holding right 86.
void TFormKlient::PMListPopup() {
  const int v = view_->VideoType;
  const Globals& g = globals();
  const TOperList& ops = operList();
  const bool cd = g.FlagCD;
  const bool brosk = g.ConfigCode == QLatin1String("Brosk");
  MenuSelect->setVisible(v != 4);
  MenuSelectAll->setVisible(v == 1 || v == 3);
  MenuSelectInv->setVisible(v == 1 || v == 3);
  MenuClearSelect->setVisible(v == 2 || v == 5);
  MenuSepSelect->setVisible(v != 4);
  MenuLoadFile->setVisible(g.FlagMaster);
  const bool gr = (v == 2 || v == 5) && ops.IsDopRight(86, false);
  MenuGr->setVisible(gr);
  MenuGr->setEnabled(gr && !cd);
  MenuNotGr->setVisible(v == 2 || v == 3 || v == 5);
  // isVisible() of an action returns the value set on the line above, not whether the menu is
  // open, so these two calls must keep their order. MenuDel relies on the same thing.
  MenuNotGr->setEnabled(MenuNotGr->isVisible());
  MenuDel->setVisible(v == 2 || v == 3);
  MenuSepDel->setVisible(v == 2 || v == 3);
  MenuDel->setEnabled(MenuDel->isVisible() && !cd);
  MenuInfo->setVisible(v == 2 && ops.IsDopRight(90, false));
  MenuSelectOrg->setVisible(v == 1 && brosk);
  MenuIns->setEnabled(!cd);
  MenuEdit->setEnabled(!cd);
}

void TFormKlient::StGVideoSelectCell(int row, int) {
  // The signal reports row -1 when the table loses its current cell, and it can fire while a
  // refill is changing the row count, so the row is checked against the view's rows.
  if (row >= 0 && row < static_cast<int>(view_->Rows.size()))
    StGVideo->setToolTip(view_->Rows[size_t(row)].kl.name());
}

void TFormKlient::applyLabels() {
  const Globals& g = globals();
  // Looks through the form layouts for the one holding the field. A field found in none of them
  // gives null, so each caller tests the result before setting text.
  auto label = [this](QWidget* field) -> QLabel* {
    for (QFormLayout* f : forms_)
      if (auto* l = qobject_cast<QLabel*>(f->labelForField(field))) return l;
    return nullptr;
  };
  if (g.UseOptCen) {
    if (QLabel* l = label(ComBoxMg[0])) l->setText(QStringLiteral("Профиль"));
    for (QComboBox* b : codeBoxes_)
      if (b->objectName() == QLatin1String("ComBoxCell"))
        if (QLabel* l = label(b)) l->setText(QStringLiteral("Магазин"));
  }
  QLabel* prim = label(textEdit("EditKod01"));
  QLabel* prim2 = label(textEdit("EditKod02"));
  if (prim) prim->setText(g.UseMLM ? QStringLiteral("ID партнера") : QStringLiteral("Примечание"));
  // Without UseMLM the second label is blanked rather than hidden, so its row keeps its place.
  if (prim2) prim2->setText(g.UseMLM ? QStringLiteral("ID спонсора") : QString());
}

// Handles three cases in turn: coordinate fields, presses on the grid's viewport, and keys on the
// grid. Returning true keeps the event from the widget; whatever is not handled goes on to the
// base class.
bool TFormKlient::eventFilter(QObject* o, QEvent* e) {
  // A double click on a coordinate converts degrees and minutes.
  if (e->type() == QEvent::MouseButtonDblClick && StGVideo && (o == Ed_gN || o == Ed_gE)) {
    auto* w = new TFormGradCalc(this);
    w->exec();
    // A result of 0 means there is nothing to take over, and the field keeps its text. Other
    // values are written with five decimals, so 55.75 becomes 55.75000.
    if (GradResult() != 0) static_cast<QLineEdit*>(o)->setText(QString::number(GradResult(), 'f', 5));
    return true;
  }
  // A click with Shift marks an account or a group.
  if (StGVideo && e->type() == QEvent::MouseButtonPress && o == StGVideo->viewport()) {
    auto* m = static_cast<QMouseEvent*>(e);
    const int v = view_->VideoType;
    if (m->button() == Qt::LeftButton && (m->modifiers() & Qt::ShiftModifier) && (v == 1 || v == 3)) {
      // rowAt() gives -1 below the last row; the press then goes on to the table as usual. On a
      // real row it is swallowed, and fillGrid moves the current cell through view_->Current.
      const int row = StGVideo->rowAt(m->position().toPoint().y());
      if (row >= 0) {
        view_->Current = row;
        view_->Mark();
        fillGrid();
        return true;
      }
    }
  }
  if (o == StGVideo && e->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(e);
    const int key = k->key();
    const bool ctrl = k->modifiers() & Qt::ControlModifier;
    const int v = view_->VideoType;
    if (key == Qt::Key_Insert) {
      ButtonInsClick();
      return true;
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      // In a tree view (3, or 2 with UseTreeK) Enter expands and Ctrl+Enter chooses. In view 1, 5
      // or a plain 2 Enter chooses at once, and in view 4 it is swallowed without effect.
      const bool tree = (v == 2 && globals().UseTreeK) || v == 3;
      if (v == 1 || v == 5 || (v == 2 && !tree) || (tree && ctrl)) ButtonSelectClick();
      else if (tree) ButtonExpClick();
      return true;
    }
    // Escape steps back one level in view 2 and leaves from views 1 and 3. It is consumed in every
    // view, so with the focus on the grid it does not reach the dialog's own reject().
    if (key == Qt::Key_Escape) {
      if (v == 1 || v == 3) ButtonExitClick();
      else if (v == 2) ButtonExp2Click();
      return true;
    }
    // By default Home and End move along the columns of a row. Here they jump to the first or last
    // row and keep the column, with -1 raised to 0.
    if (key == Qt::Key_End || key == Qt::Key_Home) {
      if (!view_->Rows.empty()) StGVideo->setCurrentCell(key == Qt::Key_End ? StGVideo->rowCount() - 1 : 0,
                                                         std::max(StGVideo->currentColumn(), 0));
      return true;
    }
    const QString t = k->text();
    // Printable characters feed the search in the current column. Backspace arrives as character
    // 8, which is not printable, so it is let through by name; Ctrl combinations are left to the
    // shortcuts.
    if (!ctrl && t.size() == 1 && (t[0].isPrint() || t[0] == QChar(8))) {
      const int col = StGVideo->currentColumn();
      view_->Current = StGVideo->currentRow();
      view_->KeyPress(col, t[0]);
      goCurrent();
      return true;
    }
  }
  return TFormFundament::eventFilter(o, e);
}

void TFormKlient::keyPressEvent(QKeyEvent* e) {
  const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
  // During an edit Enter must not reach the dialog, where it could activate a default button and
  // end the modal loop.
  if (view_->FlagEdit && enter) {
    if (e->modifiers() & Qt::ControlModifier) ButtonSaveClick();
    return;  // Enter alone does nothing while editing
  }
  TFormFundament::keyPressEvent(e);
}

void TFormKlient::reject() {
  if (view_->FlagEdit) {  // Esc cancels the edit; the window stays open
    ButtonNotSaveClick();
    return;
  }
  // The view is told before the base class ends the modal loop, in the same order as
  // ButtonExitClick, so it has been updated by the time the caller reads SelRec.
  view_->Exit();
  TFormFundament::reject();
}

void TFormKlient::closeEvent(QCloseEvent* e) {
  if (view_->FlagEdit) {
    // An ignored close event keeps the window open, and the early return also skips saving the
    // options.
    e->ignore();
    return;
  }
  PCVideo->setCurrentIndex(0);
  SaveOptions();
  TFormFundament::closeEvent(e);
}

void TFormKlient::done(int r) {
  SaveOptions();
  TFormFundament::done(r);
}

void TFormKlient::SaveOptions() {
  const Globals& g = globals();
  // With FlagCD set nothing is kept, neither in storage nor in the in-memory boxes that the next
  // window starts from.
  if (g.FlagCD) return;
  klientBoxes() = {CBoxLiter->isChecked(), CBoxLiterR->isChecked()};
  // One section per operator: code 12 gives FormKlient_12.
  const QString sec = QStringLiteral("FormKlient_") + QString::number(g.CurOperCode);
  const std::pair<const char*, bool> vals[] = {
      {"CBoxLiter", CBoxLiter->isChecked()}, {"CBoxLiterR", CBoxLiterR->isChecked()}, {"CBoxFMode", CBoxFMode->isChecked()}};
  try {
    std::vector<std::pair<QString, bool>> values;
    for (const auto& [k, v] : vals) values.emplace_back(QLatin1String(k), v);
    clientStorage().writeOptBools(sec, values);
  } catch (...) {
    // the operator is never disturbed by the settings
  }
}

QString KlientOpenFile(QWidget* parent) {
  return AskOpenFileName(parent, QStringLiteral("Выбор текстового файла"), QString(),
                         QStringLiteral("текстовые файлы (*.txt);;все файлы (*)"));
}

std::function<QString(const QString&, const QString&)>& klientInput() {
  // The function is a static returned by reference, so assigning to it replaces the dialog for
  // later callers. getText() gives an empty string on cancel, so callers cannot tell that from an
  // empty entry.
  static std::function<QString(const QString&, const QString&)> f = [](const QString& caption, const QString& prompt) {
    return QInputDialog::getText(nullptr, caption, prompt);
  };
  return f;
}

namespace {

// The document search's way to the directory.
class DirPicker : public TFindCounterparties {
 public:
  QString NameKl(int32_t code) override { return KlientDir().NameKS(code); }
  // The lmw:: prefix is needed: the bare name would find this member first and call itself without
  // end.
  bool TestKlGrup(int32_t kod, int32_t cond) override { return lmw::TestKlGrup(kod, cond); }
  int32_t ChooseCode(int view) override { return choose(view, -1); }
  // Static, so that its address can also be installed as a plain picker function. A window that
  // cannot be had and a choice of nothing both come back as -1.
  static int32_t choose(int view, int32_t grKod) {
    const std::optional<Pk> r = PickInDirectory(view, grKod);
    return r ? r->kod() : -1;
  }
};

}  // namespace

Pk TFormKlient::Choose() {
  const bool deleteOnClose = testAttribute(Qt::WA_DeleteOnClose);
  setAttribute(Qt::WA_DeleteOnClose, false);
  exec();
  // Copied by value, because SelRec() refers into the view, which is destroyed along with the
  // window.
  const Pk chosen = SelRec();
  // Deletion waits for the event loop, so the object is still alive while this method returns. The
  // attribute is not put back, as it was on just for a window that is now going away.
  if (deleteOnClose) deleteLater();
  return chosen;
}

std::optional<Pk> PickInDirectory(int view, int32_t group, QWidget* owner, int32_t findCode) {
  // An existing directory window is reused, and the owner matters only when one has to be created.
  auto* w = qobject_cast<TFormKlient*>(shell::windowRegistry().current(QStringLiteral("TFormKlient")));
  if (!w) {
    shell::WindowRequest req;
    req.className = QStringLiteral("TFormKlient");
    req.subsystem = 9;
    req.owner = owner;
    w = qobject_cast<TFormKlient*>(shell::windowRegistry().create(req));
  }
  if (!w) return std::nullopt;
  // A reused window still holds the previous caller's settings, so the group, the code and the
  // view are set on every call, before Choose() shows it.
  w->setGrKod(group);
  w->SetFindCode(findCode);
  w->SetVideoType(view, false);
  return w->Choose();
}

void registerClientsWindows(shell::WindowRegistry& r) {
  // Static because its address is handed out below and must stay valid after this function
  // returns.
  static DirPicker picker;
  SetFindCounterparties(&picker);
  klientPicker() = &DirPicker::choose;
  // One progress window for the debt walks and the buyer information.
  static QPointer<TFormDuma> duma;
  setKlProgressUi({[](int p) {
                     // The window is created at the first progress report. The guarded pointer
                     // becomes null if the window is destroyed elsewhere, and the next report then
                     // builds a new one.
                     if (!duma) duma = new TFormDuma(nullptr);
                     if (!duma->isVisible()) duma->show();
                     duma->SetGProc(p);
                   },
                   [] {
                     if (duma) duma->hide();
                   }});
  StartUpDate();
  // The factory is stored in r and refers to r, so the reference lasts as long as the factory
  // does. The requested owner is not used.
  r.add(QStringLiteral("TFormKlient"), 9, [&r](QObject*, const QVariantList&) -> QObject* {
    // One window for the program's life, owned by the application.
    if (QObject* w = r.current(QStringLiteral("TFormKlient"))) return w;
    return new TFormKlient(nullptr);
  });
  // Gives null for a null or non-widget owner, and the new window then has no parent. The
  // factories capture this helper by copy, since the local one is gone when registration ends.
  auto owner = [](QObject* o) { return qobject_cast<QWidget*>(o); };
  r.add(QStringLiteral("TFormNewGr"), 9, [owner](QObject* o, const QVariantList&) -> QObject* { return new TFormNewGr(owner(o)); });
  r.add(QStringLiteral("TFormInfoKl"), 9, [owner](QObject* o, const QVariantList& a) -> QObject* {
    auto* w = new TFormInfoKl(owner(o));
    // Without an argument the window is created but Work() is not called, so the caller has to
    // start it.
    if (!a.isEmpty()) w->Work(a.value(0).toInt());
    return w;
  });
  // The reports' picker lives from start to end: closing hides it.
  r.add(QStringLiteral("TFormSelKlient"), 9, [&r](QObject*, const QVariantList&) -> QObject* {
    if (QObject* w = r.current(QStringLiteral("TFormSelKlient"))) return w;
    return new TFormSelKlient(nullptr);
  });
  r.add(QStringLiteral("TFormDelKlient"), 9, [owner](QObject* o, const QVariantList&) -> QObject* { return new TFormDelKlient(owner(o)); });
  r.add(QStringLiteral("TFormListTT"), 9, [owner](QObject* o, const QVariantList& a) -> QObject* {
    // value() past the end of the list gives an invalid variant, so missing arguments arrive as 0
    // and an empty string.
    return new TFormListTT(owner(o), a.value(0).toInt(), a.value(1).toString());
  });
  r.add(QStringLiteral("TFormListProcSale"), 9, [owner](QObject* o, const QVariantList& a) -> QObject* {
    // Here a missing argument becomes -1, not the 0 that value(0).toInt() would give, so the two
    // cases stay distinct.
    return new TFormListProcSale(owner(o), a.isEmpty() ? -1 : a.value(0).toInt());
  });
  r.add(QStringLiteral("TFormDogovor"), 9,
        [owner](QObject* o, const QVariantList& a) -> QObject* { return new TFormDogovor(owner(o), a.value(0).toInt()); });
  r.add(QStringLiteral("TFormDelivery"), 9,
        [owner](QObject* o, const QVariantList& a) -> QObject* { return new TFormDelivery(owner(o), a.value(0).toInt()); });
  r.add(QStringLiteral("TFormHistBonus"), 9, [owner](QObject* o, const QVariantList& a) -> QObject* {
    auto* w = new TFormHistBonus(owner(o));
    // Both arguments are optional and given by position: a single one starts Work() and leaves the
    // title alone, and a second one sets the title before the work begins.
    if (a.size() > 1) w->setWindowTitle(a.value(1).toString());
    if (!a.isEmpty()) w->Work(a.value(0).toInt());
    return w;
  });
  r.add(QStringLiteral("TFormPostBonus"), 9, [owner](QObject* o, const QVariantList&) -> QObject* { return new TFormPostBonus(owner(o)); });
  r.add(QStringLiteral("TFormMagPakt"), 9, [owner](QObject* o, const QVariantList&) -> QObject* { return new TFormMagPakt(owner(o)); });
  r.add(QStringLiteral("TFormSetParam"), 9, [owner](QObject* o, const QVariantList&) -> QObject* { return new TFormSetParam(owner(o)); });
  r.add(QStringLiteral("TFormGradCalc"), 9, [owner](QObject* o, const QVariantList&) -> QObject* { return new TFormGradCalc(owner(o)); });
  // Settlements: opening balances.
  r.add(QStringLiteral("TFormEdInitOst"), 9, [owner](QObject* o, const QVariantList&) -> QObject* { return new TFormEdInitOst(owner(o)); });
  r.add(QStringLiteral("TFormMagValid"), 9, [owner](QObject* o, const QVariantList&) -> QObject* { return new TFormMagValid(owner(o)); });
  r.add(QStringLiteral("TFormMagGrupDolg"), 9, [owner](QObject* o, const QVariantList&) -> QObject* { return new TFormMagGrupDolg(owner(o)); });
  r.add(QStringLiteral("TFormNewPosRV"), 9, [owner](QObject* o, const QVariantList&) -> QObject* { return new TFormNewPosRV(owner(o)); });
  // The client work centre.
  r.add(QStringLiteral("TFormKlNew"), 9, [owner](QObject* o, const QVariantList&) -> QObject* { return new TFormKlNew(owner(o)); });
}

}  // namespace lmw
