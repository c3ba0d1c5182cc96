/*
 * Shows a journal of reconciliation acts as a filtered grid, edits one act in a modal window and
 * prints the list as a register. The journal object J holds the acts, and grid row r shows
 * J.StGList[r], so handlers use a row number directly as a list index and repaint after changing
 * J. The editor takes no act as an argument: a caller puts one into CurrentValidAct() before
 * opening it and takes the result from there after OK. Filter controls are copied into J.Filter on
 * each load. Client codes up to 1000 mean "no client".
 */
#include "clients/ui/FormMagValid.h"

#include <QAction>
#include <QActionGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QFile>
#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <cmath>

#include "base/text/CodePage.h"
#include "base/Globals.h"
#include "base/messages/MessageCatalog.h"
#include "base/SmallProcs.h"
#include "base/text/StrUtils.h"
#include "clients/KlientDir.h"
#include "clients/KlientLookups.h"
#include "clients/ui/TermsGrid.h"
#include "common/office/PrintForms.h"
#include "common/ui/grids/GridExport.h"
#include "common/ui/fields/NamedListFill.h"
#include "common/ui/TextViewFont.h"
#include "platform/sys/Clock.h"
#include "shell/menu/MainMenu.h"
#include "store/NamedLists.h"

namespace lmw {

namespace {


TDateTime dayOf(const QDate& d) { return fromQDate(d); }
QDate dateOf(TDateTime t) { return toQDateTime(t).date(); }

// A sum typed with "," or "."; false when it is no number.
bool sumOf(const QString& text, double& out) {
  const QString t = text.trimmed();
  // The text is parsed twice with different fallbacks. A number gives the same value both times,
  // while "abc" gives 0 and 1, so the difference reveals it without mistaking a typed 0 for an
  // error.
  const double a = StrToFloatDefDot(t, 0), b = StrToFloatDefDot(t, 1);
  if (a != b) return false;
  // Rounded to two decimals: "12,346" gives 1234.6, then 1235, then 12.35. On a false return out
  // keeps its old value.
  out = std::round(a * 100) / 100;
  return true;
}

void fillManagers(QComboBox* box) { FillComboGrup(box, namedLists().ManagerNames, QString()); }

}  // namespace

// ---- the act editor ----

TFormNewPosRV::TFormNewPosRV(QWidget* parent) : TFormFundament(parent) {
  setObjectName(QStringLiteral("FormNewPosRV"));
  setWindowTitle(QStringLiteral("Акт сверки"));
  auto* lay = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  DTP = new QDateEdit(this);
  DTP->setCalendarPopup(true);
  form->addRow(QStringLiteral("Дата выдачи"), DTP);
  auto* kl = new QHBoxLayout;
  LabKl = new QLabel(this);
  ButKl = TermsButton(this, kl, QStringLiteral("Покупатель"));
  kl->addWidget(LabKl, 1);
  form->addRow(kl);
  EdSum = new QLineEdit(this);
  EdSum->setObjectName(QStringLiteral("EdSum"));
  form->addRow(QStringLiteral("Сумма"), EdSum);
  EdFine = new QLineEdit(this);
  EdFine->setObjectName(QStringLiteral("EdFine"));
  form->addRow(QStringLiteral("Штраф"), EdFine);
  CBoxDL = new QComboBox(this);
  fillManagers(CBoxDL);
  form->addRow(QStringLiteral("Торговый представитель"), CBoxDL);
  lay->addLayout(form);
  auto* b = new QHBoxLayout;
  b->addStretch();
  ButSave = TermsButton(this, b, QStringLiteral("Сохранить"));
  ButNotSave = TermsButton(this, b, QStringLiteral("Не сохранять"));
  lay->addLayout(b);
  connect(ButKl, &QPushButton::clicked, this, &TFormNewPosRV::ButKlClick);
  connect(ButSave, &QPushButton::clicked, this, &TFormNewPosRV::ButSaveClick);
  connect(ButNotSave, &QPushButton::clicked, this, &TFormNewPosRV::ButNotSaveClick);
  FormCreate();
  // SetParam writes to the widgets, so it runs once they exist. It reads CurrentValidAct() at this
  // point, which means the caller must fill the current act before constructing the editor.
  SetParam();
}

void TFormNewPosRV::SetParam() {
  const TTrustRec& r = CurrentValidAct();
  DTP->setDate(dateOf(r.dat()));
  LabKl->setText(r.NamePlat());
  // Padded with blanks on the left to 10 characters: 1234.5 shows as three blanks and "1234.50".
  // sumOf trims them again on saving.
  EdSum->setText(QString::number(r.DocSum(), 'f', 2).rightJustified(10));
  EdFine->setText(QString::number(r.FineSum(), 'f', 2).rightJustified(10));
  const int i = CBoxDL->findData(r.KodDL());
  CBoxDL->setCurrentIndex(i >= 0 ? i : 0);
}

void TFormNewPosRV::ButKlClick() {
  if (!klientPicker()) return;
  // The pick goes straight into the current act, before "Сохранить". Cancelling still leaves the
  // journal alone, because the callers hand the act to J only after OK.
  TTrustRec& r = CurrentValidAct();
  // With a client already set, the picker opens on that client's group: a client of group 7 gives
  // the call (2, 7). With no client, or a negative group, the call is (3, -1) or (3, gr).
  const int32_t gr = r.KodPlat() <= 1000 ? -1 : KlientDir().GrupKl(r.KodPlat());
  const int32_t kod = klientPicker()(gr < 0 ? 3 : 2, gr);
  // No client was picked, so the act keeps the one it had.
  if (kod <= 1000) return;
  r.setKodPlat(kod);
  // The name is cut to 30 characters, and the label is then read back from the act, so the user
  // sees the name as it is held there.
  r.setNamePlat(KlientDir().NameKS(kod).left(30));
  LabKl->setText(r.NamePlat());
}

// Both sums are parsed before the act is touched, so a wrong fine cannot leave an act with only
// its new sum taken over.
bool TFormNewPosRV::ButSaveClick() {
  double sum = 0, fine = 0;
  if (!sumOf(EdSum->text(), sum)) {
    MesError(QStringLiteral("Сумма акта указана неверно"));
    EdSum->setFocus();
    return false;
  }
  if (!sumOf(EdFine->text(), fine)) {
    MesError(QStringLiteral("Сумма штрафа указана неверно"));
    EdFine->setFocus();
    return false;
  }
  TTrustRec& r = CurrentValidAct();
  r.setDocSum(sum);
  r.setFineSum(fine);
  r.setDat(dayOf(DTP->date()));
  r.setNamePlat(KlientDir().NameKS(r.KodPlat()).left(30));
  // With nothing selected in the box the manager code becomes 0. Code and name are both taken from
  // the box so that they describe the same entry.
  r.setKodDL(CBoxDL->currentIndex() >= 0 ? CBoxDL->currentData().toInt() : 0);
  r.setNameDL(CBoxDL->currentText().left(30));
  // This makes exec() return Accepted, which editCurrent turns into true; without it the callers
  // drop the edit.
  accept();
  return true;
}

// ---- the journal ----

TFormMagValid::TFormMagValid(QWidget* parent) : TFormFundament(parent) {
  setObjectName(QStringLiteral("FormMagValid"));
  setWindowTitle(ModeCaption(QStringLiteral("Журнал учета актов сверок")));
  auto* top = new QVBoxLayout(this);
  Pages = new QTabWidget(this);
  top->addWidget(Pages);
  auto* listPage = new QWidget(Pages);
  auto* lay = new QVBoxLayout(listPage);
  auto* filters = new QHBoxLayout;
  const auto [from, to] = ValidPeriod(sys::clock().today());
  filters->addWidget(new QLabel(QStringLiteral("Дата выдачи с"), listPage));
  DTPBegin = new QDateEdit(from, listPage);
  filters->addWidget(DTPBegin);
  filters->addWidget(new QLabel(QStringLiteral("до"), listPage));
  DTPEnd = new QDateEdit(to, listPage);
  filters->addWidget(DTPEnd);
  filters->addWidget(new QLabel(QStringLiteral("Торговый представитель"), listPage));
  CBoxDL = new QComboBox(listPage);
  // Must stay at index 0: StGListSetData takes index 0 as "no manager filter" and reads the item's
  // code only for higher indexes.
  CBoxDL->addItem(QStringLiteral("(все)"), -1);
  fillManagers(CBoxDL);
  filters->addWidget(CBoxDL);
  filters->addWidget(new QLabel(QStringLiteral("Статус"), listPage));
  CBoxStatus = new QComboBox(listPage);
  CBoxStatus->addItem(QStringLiteral("(все)"));
  // The position in this box is not the status code. Position 0 is "(все)", then 1 to 5 stand for
  // statuses 0, 2, 1, 3, 4, so choosing position 3 means status 1. J.Filter.statusItem receives
  // the position, so this order must agree with the journal's filter.
  for (int32_t s : {0, 2, 1, 3, 4}) CBoxStatus->addItem(ValidStatusText(s));
  filters->addWidget(CBoxStatus);
  ButKl = TermsButton(listPage, filters, QStringLiteral("Клиент"));
  LabKl = new QLabel(listPage);
  filters->addWidget(LabKl, 1);
  ButRef = TermsButton(listPage, filters, QStringLiteral("Обновить"));
  lay->addLayout(filters);
  StGList = TermsGrid(listPage,
                      {QString(), QStringLiteral("Дата"), QStringLiteral("Покупатель"), QStringLiteral("Сумма"),
                       QStringLiteral("Торговый представитель"), QStringLiteral("Статус"), QStringLiteral("Штраф")},
                      "StGList");
  // Selected rows form one unbroken block, which lets SetStatusClick work with the first selected
  // range alone.
  StGList->setSelectionMode(QAbstractItemView::ContiguousSelection);
  StGList->installEventFilter(this);
  const int widths[] = {50, 200, 70, 70, 200, 150, 64};
  for (int c = 0; c < 7; ++c) StGList->setColumnWidth(c, widths[c]);
  lay->addWidget(StGList, 1);
  auto* b = new QHBoxLayout;
  ButIns = TermsButton(listPage, b, QStringLiteral("Добавить"));
  ButEdit = TermsButton(listPage, b, QStringLiteral("Изменить"));
  ButDel = TermsButton(listPage, b, QStringLiteral("Удалить"));
  ButCopy = TermsButton(listPage, b, QStringLiteral("Копировать"));
  ButMult = TermsButton(listPage, b, QStringLiteral("Размножить"));
  b->addStretch();
  ButExit = TermsButton(listPage, b, QStringLiteral("Выход"));
  lay->addLayout(b);
  Pages->addTab(listPage, QStringLiteral("Список актов сверки"));
  auto* printPage = new QWidget(Pages);
  auto* pl = new QVBoxLayout(printPage);
  Memo = new QPlainTextEdit(printPage);
  Memo->setReadOnly(true);
  Memo->setLineWrapMode(QPlainTextEdit::NoWrap);
  // The register shows in the program's printing font.
  Memo->setFont(FixedPitchFont(globals().PrintFontName, globals().PrintFontSize));
  pl->addWidget(Memo, 1);
  auto* pb = new QHBoxLayout;
  ButList = TermsButton(printPage, pb, QStringLiteral("Показать список"));
  ButPrint = TermsButton(printPage, pb, QStringLiteral("Начать печать реестра"));
  pl->addLayout(pb);
  Pages->addTab(printPage, QStringLiteral("Печатный вид"));

  PMenu = new QMenu(this);
  QMenu* st = PMenu->addMenu(QStringLiteral("Изменить статус"));
  auto* marks = new QActionGroup(this);
  // The position in this array is the status code given to SetStatusClick: the third text sets
  // status 2. Unlike the filter box, the order here is the plain 0 to 4.
  const char* items[5] = {"акт сверки выдан", "акт сверки не подписан", "акт сверки подписан",
                          "акт сверки не подписан (долг погашен)", "акт сверки не подписан (разногласия)"};
  for (int s = 0; s < 5; ++s) {
    MenuStatus[s] = st->addAction(QString::fromUtf8(items[s]));
    // The first three share an exclusive group, so at most one of them carries the mark. The last
    // two are plain commands without a mark.
    if (s < 3) {
      MenuStatus[s]->setCheckable(true);
      marks->addAction(MenuStatus[s]);
    }
    connect(MenuStatus[s], &QAction::triggered, this, [this, s] { SetStatusClick(s); });
  }
  // Adds a menu item. An item with a key is also attached to the form itself, since its shortcut
  // works only while a widget owning the action, or a child of it, has the focus; the popup menu
  // alone would not give the grid that key.
  auto add = [this](const QString& text, const QKeySequence& key) {
    QAction* a = PMenu->addAction(text);
    if (!key.isEmpty()) {
      a->setShortcut(key);
      a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
      addAction(a);
    }
    return a;
  };
  MenuIns = add(QStringLiteral("Довавить запись"), QKeySequence(Qt::Key_Insert));
  MenuEdit = add(QStringLiteral("Исправить запись"), QKeySequence(Qt::CTRL | Qt::Key_Insert));
  MenuDel = add(QStringLiteral("Удалить запись"), QKeySequence(Qt::Key_Delete));
  MenuCopy = add(QStringLiteral("Копировать запись"), QKeySequence(Qt::CTRL | Qt::Key_C));
  MenuMult = add(QStringLiteral("Размножить запись"), QKeySequence());
  MenuFind = add(QStringLiteral("Поиск"), QKeySequence(Qt::CTRL | Qt::Key_F));
  MenuSort = add(QStringLiteral("Сортировка по убыванию даты операции"), QKeySequence());
  MenuSort->setCheckable(true);
  MenuExpExcel = PMenu->addAction(QStringLiteral("Экспорт в Excel"));
  MenuExpCalc = PMenu->addAction(QStringLiteral("Экспорт в OpenOffice.org Calc"));
  StGList->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(StGList, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
    if (const int r = CurrentRow(); r >= 0) {
      const int32_t s = J.StGList[size_t(r)].bl.Status();
      // The mark is set just before the menu opens, to match the current row. setChecked emits
      // toggled but not triggered, and the status items listen to triggered, so opening the menu
      // does not change the act.
      MenuStatus[s == 1 ? 1 : s == 2 ? 2 : 0]->setChecked(true);
    }
    PMenu->popup(StGList->viewport()->mapToGlobal(p));
  });
  connect(MenuExpExcel, &QAction::triggered, this, [this] { ExportGridToExcel(StGList, this); });
  // Every cell trimmed, columns as wide as on screen (in 1/100 mm).
  connect(MenuExpCalc, &QAction::triggered, this, [this] { ExportGridToCalc(StGList, this); });
  connect(MenuIns, &QAction::triggered, this, &TFormMagValid::ButInsClick);
  connect(MenuEdit, &QAction::triggered, this, &TFormMagValid::ButEditClick);
  connect(MenuDel, &QAction::triggered, this, &TFormMagValid::ButDelClick);
  connect(MenuCopy, &QAction::triggered, this, &TFormMagValid::ButCopyClick);
  connect(MenuMult, &QAction::triggered, this, &TFormMagValid::ButMultClick);
  // Connected to toggled and not to triggered, so that LoadSize can restore the order simply by
  // checking the item.
  connect(MenuSort, &QAction::toggled, this, &TFormMagValid::SortClick);
  connect(MenuFind, &QAction::triggered, this, [this] {
    QDialog d(this);
    d.setWindowTitle(QStringLiteral("Поиск"));
    auto* l = new QFormLayout(&d);
    auto* ed = new QLineEdit(&d);
    auto* cs = new QCheckBox(QStringLiteral("С учетом регистра"), &d);
    auto* up = new QRadioButton(QStringLiteral("Вверх"), &d);
    auto* down = new QRadioButton(QStringLiteral("Вниз"), &d);
    down->setChecked(true);
    l->addRow(QStringLiteral("Образец"), ed);
    l->addRow(cs);
    l->addRow(up, down);
    auto* bb = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &d);
    l->addRow(bb);
    // OK runs the search but does not close the dialog. Since FindText moves the current row and
    // starts from it, pressing OK again continues from the last match; Cancel ends the search.
    connect(bb, &QDialogButtonBox::accepted, &d, [&] { FindText(ed->text(), down->isChecked(), cs->isChecked()); });
    connect(bb, &QDialogButtonBox::rejected, &d, &QDialog::reject);
    d.exec();
  });
  connect(ButIns, &QPushButton::clicked, this, &TFormMagValid::ButInsClick);
  connect(ButEdit, &QPushButton::clicked, this, &TFormMagValid::ButEditClick);
  connect(StGList, &QTableWidget::cellDoubleClicked, this, &TFormMagValid::ButEditClick);
  connect(ButDel, &QPushButton::clicked, this, &TFormMagValid::ButDelClick);
  connect(ButCopy, &QPushButton::clicked, this, &TFormMagValid::ButCopyClick);
  connect(ButMult, &QPushButton::clicked, this, &TFormMagValid::ButMultClick);
  connect(ButKl, &QPushButton::clicked, this, &TFormMagValid::ButKlClick);
  connect(ButRef, &QPushButton::clicked, this, &TFormMagValid::StGListSetData);
  connect(ButExit, &QPushButton::clicked, this, &QWidget::close);
  // Connected only after both boxes are filled, so filling them starts no load. The first load is
  // the explicit call at the end of the constructor.
  connect(CBoxDL, &QComboBox::currentIndexChanged, this, &TFormMagValid::StGListSetData);
  connect(CBoxStatus, &QComboBox::currentIndexChanged, this, &TFormMagValid::StGListSetData);
  // Page 1 is the printed view, by the order of the addTab calls. The register is built again on
  // every switch to it, so it follows the current filter and edits.
  connect(Pages, &QTabWidget::currentChanged, this, [this](int i) {
    if (i == 1) MakeRegister();
  });
  connect(ButList, &QPushButton::clicked, this, [this] { Pages->setCurrentIndex(0); });
  connect(ButPrint, &QPushButton::clicked, this, [this] { TFormPrint::PrintFile(RegisterPath(), 0); });
  ButPrint->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(ButPrint, &QWidget::customContextMenuRequested, this, [] { TFormSetPrn::ShowModal(); });

  // FlagCD makes these commands unavailable. Their handlers test the flag again, because a double
  // click on the grid reaches ButEditClick without passing the disabled button.
  const bool ro = globals().FlagCD;
  for (QPushButton* p : {ButIns, ButDel, ButEdit, ButCopy}) p->setEnabled(!ro);
  for (QAction* a : {MenuIns, MenuDel, MenuEdit, MenuCopy}) a->setEnabled(!ro);
  // A failure is reported and the window still opens.
  try {
    TValidJournal::EnsureFile();
  } catch (const std::exception& e) {
    MesError(QString::fromLocal8Bit(e.what()));
  }
  // The journal starts at the program's current client.
  SelKl = shell::menuState().CurKl > 1000 ? shell::menuState().CurKl : -1;
  LabKl->setText(SelKl > 1000 ? KlientDir().NameKS(SelKl) : QString());
  resize(900, 520);
  FormCreate();
  // Runs before the first load, so J.Descending already has its saved value when the acts are
  // read. It also has to follow the connect of MenuSort, through which that value gets into J.
  LoadSize();
  StGListSetData();
}

// MakeRegister writes this file and the print button sends it, so both must take the path from
// here.
QString TFormMagValid::RegisterPath() const { return globals().DirTemp + QStringLiteral("/lvalid.txt"); }

// Gives -1 when there is no current row or when it lies beyond the loaded acts. Handlers that have
// checked for a negative result may index J.StGList with it.
int TFormMagValid::CurrentRow() const {
  const int r = StGList->currentRow();
  return r >= 0 && r < static_cast<int>(J.StGList.size()) ? r : -1;
}

// A row outside the grid is ignored and the current cell stays, so callers may pass -1 or a row of
// an empty grid.
void TFormMagValid::SetCurrentRow(int row) {
  if (row >= 0 && row < StGList->rowCount()) StGList->setCurrentCell(row, 1);
}

void TFormMagValid::paintRow(int row) {
  // A negative n() marks a deleted act, which stays in the list and is shown in red.
  const bool del = J.StGList[size_t(row)].bl.n() < 0;
  for (int c = 0; c < 7; ++c) {
    auto* it = new QTableWidgetItem(J.CellText(row, c));
    it->setForeground(del ? QColor(Qt::red) : palette().color(QPalette::Text));
    // The table takes ownership of the new item and deletes the one it replaces, so a row can be
    // repainted any number of times.
    StGList->setItem(row, c, it);
  }
}

// The row count is set first, because items can be placed only in existing rows. Call this
// whenever the number or order of the acts may have changed; paintRow is enough for a change
// inside one act.
void TFormMagValid::fillGrid() {
  StGList->setRowCount(static_cast<int>(J.StGList.size()));
  for (int r = 0; r < StGList->rowCount(); ++r) paintRow(r);
}

// Carries the filter controls into J.Filter and loads the journal again. Choosing a manager or a
// status gets here at once, while new dates or a new client wait for "Обновить".
void TFormMagValid::StGListSetData() {
  if (!CBoxDL || !CBoxStatus) return;
  J.Filter.from = dayOf(DTPBegin->date());
  J.Filter.to = dayOf(DTPEnd->date());
  J.Filter.kodDL = CBoxDL->currentIndex() > 0 ? CBoxDL->currentData().toInt() : -1;
  J.Filter.statusItem = std::max(0, CBoxStatus->currentIndex());
  J.Filter.selKl = SelKl > 1000 ? SelKl : -1;
  try {
    J.Load();
  } catch (const std::exception& e) {
    MesError(QString::fromLocal8Bit(e.what()));
  }
  // Refilled after a failed load as well, so that the grid still matches whatever J.StGList then
  // holds.
  fillGrid();
}

void TFormMagValid::showEvent(QShowEvent* e) {
  TFormFundament::showEvent(e);
  // An opener may set SelCodeKl, also through the Qt property, to start on the last act of that
  // client. It is reset after one use, so showing the window again goes to InitInd.
  if (SelCodeKl > 1000) {
    SetCurrentRow(J.LastRowOf(SelCodeKl));
    SelCodeKl = -1;
  } else {
    SetCurrentRow(InitInd);
  }
}

bool TFormMagValid::editCurrent() {
  TFormNewPosRV w(this);
  w.setAttribute(Qt::WA_DeleteOnClose, false);  // it lives on this stack
  return w.exec() == QDialog::Accepted;
}

void TFormMagValid::addEdited(const TTrustRec& act) {
  // The editor works on this shared act, and nothing enters the journal before OK.
  CurrentValidAct() = act;
  if (!editCurrent()) return;
  try {
    if (!J.Add(CurrentValidAct())) return;  // an act of sum 0 is not stored
  } catch (const std::exception& e) {
    MesError(QString::fromLocal8Bit(e.what()));
    return;
  }
  fillGrid();
  // Comes after fillGrid, since SetCurrentRow ignores a row the grid does not have yet.
  SetCurrentRow(J.RowAfterAdd());
}

void TFormMagValid::ButInsClick() {
  if (!globals().FlagCD) addEdited(TValidJournal::NewAct());
}

void TFormMagValid::ButCopyClick() {
  const int r = CurrentRow();
  if (r >= 0 && !globals().FlagCD) addEdited(TValidJournal::CopyOf(J.StGList[size_t(r)].bl));
}

void TFormMagValid::ButMultClick() {
  const int r = CurrentRow();
  if (r < 0 || !klientPicker()) return;
  const TTrustRec copy = TValidJournal::CopyOf(J.StGList[size_t(r)].bl);
  // Emptied first, so that marks from an earlier pick do not receive copies too.
  MarkedKlList().clear();
  const int32_t kod = klientPicker()(3, -1);
  // The returned code only tells whether a choice was made; the clients that get a copy are those
  // in MarkedKlList().
  if (kod <= 1000 || MarkedKlList().empty()) return;
  const std::vector<QString> codes(MarkedKlList().begin(), MarkedKlList().end());
  try {
    J.Multiply(copy, codes);
  } catch (const std::exception& e) {
    MesError(QString::fromLocal8Bit(e.what()));
  }
  // Done after an error too, so the grid again shows what J holds at that point.
  fillGrid();
  SetCurrentRow(J.RowAfterAdd());
}

void TFormMagValid::ButEditClick() {
  const int r = CurrentRow();
  if (r < 0 || globals().FlagCD) return;
  // The editor changes a copy. The row in J stays as it was until J.Edit is given the accepted
  // act, and a false from J.Edit leaves the painted row alone.
  CurrentValidAct() = J.StGList[size_t(r)].bl;
  if (!editCurrent()) return;
  try {
    if (J.Edit(r, CurrentValidAct())) paintRow(r);
  } catch (const std::exception& e) {
    MesError(QString::fromLocal8Bit(e.what()));
  }
}

void TFormMagValid::ButDelClick() {
  const int r = CurrentRow();
  if (r < 0 || globals().FlagCD) return;
  // Only a row with a positive n() asks for confirmation; a row already marked as deleted goes
  // straight to J.Delete.
  if (J.StGList[size_t(r)].bl.n() > 0 && !MesQuestion(QStringLiteral("Удалить запись ?"))) return;
  try {
    // A removed act shifts the rows below it, so the whole grid is filled again. After the default
    // results the list keeps its rows and repainting this one, with its colour, is enough.
    switch (J.Delete(r)) {
      case TValidJournal::DelResult::Removed: fillGrid(); break;
      case TValidJournal::DelResult::Refused:
        MesError(QStringLiteral("Первый акт файла старой версии удалить нельзя"));
        break;
      default: paintRow(r);
    }
  } catch (const std::exception& e) {
    MesError(QString::fromLocal8Bit(e.what()));
  }
}

// Sets the client for the filter without loading; the list changes at the next StGListSetData.
void TFormMagValid::ButKlClick() {
  if (!klientPicker()) return;
  const int32_t gr = SelKl <= 1000 ? -1 : KlientDir().GrupKl(SelKl);
  const int32_t kod = klientPicker()(gr < 0 ? 3 : 2, gr);
  // Only a negative code leaves the filter as it was. A code from 0 to 1000 is accepted and lifts
  // the client filter, because StGListSetData passes such a value on as -1.
  if (kod < 0) return;
  SelKl = kod;
  LabKl->setText(KlientDir().NameKS(kod));
}

void TFormMagValid::SetStatusClick(int32_t status) {
  const QList<QTableWidgetSelectionRange> ranges = StGList->selectedRanges();
  try {
    // Two or more selected rows are changed as a block: rows 4 to 6 give SetStatus(4, 6, status)
    // and a full refill. Otherwise only the current row is changed and repainted.
    if (!ranges.isEmpty() && ranges[0].rowCount() > 1) {
      J.SetStatus(ranges[0].topRow(), ranges[0].bottomRow(), status);
      fillGrid();
    } else if (const int r = CurrentRow(); r >= 0) {
      J.SetStatus(r, status);
      paintRow(r);
    }
  } catch (const std::exception& e) {
    MesError(QString::fromLocal8Bit(e.what()));
  }
}

void TFormMagValid::SortClick(bool descending) {
  // The flag is set before Sort, which takes no argument, and is also what SaveSize stores. All
  // rows are then repainted, since any of them may hold another act.
  J.Descending = descending;
  J.Sort();
  fillGrid();
}

bool TFormMagValid::FindText(const QString& what, bool down, bool matchCase) {
  // Without a current row the search starts just outside the list: at -1 going down, or at 10
  // going up through 10 acts.
  const int cur = CurrentRow() < 0 ? (down ? -1 : static_cast<int>(J.StGList.size())) : CurrentRow();
  const int r = J.Find(what, cur, down, matchCase);
  if (r < 0) return false;
  SetCurrentRow(r);
  return true;
}

void TFormMagValid::MakeRegister() {
  try {
    J.Register(RegisterPath(), CBoxDL->currentText(), CBoxStatus->currentText());
    // The register is read back from the file as CP1251 text, so the page shows the same content
    // that the print button sends.
    QFile f(RegisterPath());
    if (f.open(QIODevice::ReadOnly)) Memo->setPlainText(cp::fromCp1251(f.readAll()));
  } catch (const std::exception& e) {
    MesError(QString::fromLocal8Bit(e.what()));
  }
}

void TFormMagValid::LoadSize() {
  LoadGridSize(this, StGList);
  const bool desc = ReadWinOpt(WinOptSection(this), QStringLiteral("SortMode"), 0) != 0;
  // Checking the item emits toggled, which runs SortClick and sets J.Descending. A saved 0 needs
  // no action, as the item starts unchecked.
  if (desc) MenuSort->setChecked(true);
}

void TFormMagValid::SaveSize() {
  SaveGridSize(this, StGList);
  WriteWinOpt(WinOptSection(this), QStringLiteral("SortMode"), J.Descending ? 1 : 0);
}

bool TFormMagValid::eventFilter(QObject* o, QEvent* e) {
  // End goes to the last row, Home to the first.
  if (o == StGList && e->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(e)->key();
    if ((key == Qt::Key_End || key == Qt::Key_Home) && StGList->rowCount() > 0) {
      SetCurrentRow(key == Qt::Key_End ? StGList->rowCount() - 1 : 0);
      // The key stops here; otherwise the table would handle it itself and move along the row
      // instead of between rows. In an empty grid the key goes on to the base class.
      return true;
    }
  }
  return TFormFundament::eventFilter(o, e);
}

void TFormMagValid::closeEvent(QCloseEvent* e) {
  // With FlagCD set, neither the column widths nor the sort order are written.
  if (!globals().FlagCD) SaveSize();
  TFormFundament::closeEvent(e);
}

}  // namespace lmw
