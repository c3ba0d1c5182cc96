/*
 * Runs the journal of outgoing invoices, where the operator sets processing steps on rows, opens
 * invoices and starts the commands for debts, routes and reports. One constructor builds what a
 * descendant shares: the period, the refresh, the grid and the step menu. The other adds
 * conditions, columns and commands and sets full_, which shared methods test before they use what
 * only the full journal has. The grid borrows its items from Core.Rows, and its callbacks find a
 * row's index from its address there. Changes go through Core, and afterStore then reloads or
 * repaints.
 */
#include "logistics/ui/journal/FormNStep.h"

#include <QAction>
#include <algorithm>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>
#include <functional>

#include "base/Globals.h"
#include "base/messages/MessageCatalog.h"
#include "clients/KlientLookups.h"
#include "common/PleaseWait.h"
#include "common/ui/windows/FormDuma.h"
#include "common/ui/grids/StGGrid.h"
#include "logistics/ListDolg.h"
#include "logistics/NStepReport.h"
#include "logistics/ui/journal/FormListDolg.h"
#include "logistics/ui/journal/FormNStepReport.h"
#include "base/messages/FileDialog.h"
#include "common/Utilities.h"
#include "platform/fs/Path.h"
#include "platform/ini/IniFile.h"
#include "platform/report/Report.h"
#include "platform/report/ui/PreviewWidget.h"
#include "logistics/ui/PeriodRow.h"
#include "docs/transfers/ui/FormMagVnk.h"
#include "platform/sys/Clock.h"
#include "shell/menu/EditorChoice.h"
#include "shell/WindowRegistry.h"

namespace lmw {

namespace {

// Read anew at each call, so colours and steps that depend on the time use the moment of the
// repaint or the click.
TDateTime nowTime() { return fromQDateTime(sys::clock().now()); }

}  // namespace

TFormNStep::TFormNStep(QWidget* parent, TNStep& core, const QString& noneCaption) : TFormEditStandart(parent), Core(core) {
  QHBoxLayout* top = periodRow(this, DTPBegin, DTPEnd);
  ButRef = new QPushButton(QStringLiteral("Обновить"), this);
  top->addWidget(ButRef);
  top->addStretch();
  if (auto* vl = qobject_cast<QVBoxLayout*>(layout())) vl->insertLayout(0, top);
  // Another name for the base's grid: the editing of the base and the journal work on the same
  // widget.
  StGNCar = StGEdit;
  // The range is set in Core first and copied to the date fields, so both start out equal.
  Core.SetDefaultRange(nowTime());
  DTPBegin->setDate(toQDate(Core.datb));
  DTPEnd->setDate(toQDate(Core.date));
  connect(ButRef, &QPushButton::clicked, this, [this] { ButRefClick(); });
  // The double click of the shared part opens the invoice; buildJournal replaces this handler in
  // the full journal.
  StGNCar->OnDblClick = [this] { MenuVideoDocClick(); };
  buildPopup(noneCaption);
}

// Own is not constructed yet when it is passed here, but only a reference to it is taken. It is
// declared before Core, so it is ready when the body of the shared constructor starts to use it.
TFormNStep::TFormNStep(QWidget* parent) : TFormNStep(parent, Own, QStringLiteral("(нет)")) {
  full_ = true;
  setObjectName(QStringLiteral("FormNStep"));
  setWindowTitle(QStringLiteral("Журнал обработки расходных накладных"));
  buildJournal();
  // Every change is stored as it is made: there is nothing to save.
  BSave->hide();
  BNotSave->hide();
  resize(1200, 600);
  FormCreate();
}

// Each step item carries its code as the action's data. Codes without a name are skipped, so a
// position in StepItems is not a step code. The item of code 0 is added first in every journal,
// and buildJournal relies on it as the place to insert commands before.
void TFormNStep::buildPopup(const QString& noneCaption) {
  PMenuNCar = new QMenu(this);
  QAction* none = PMenuNCar->addAction(noneCaption);
  none->setData(0);
  StepItems.push_back(none);
  for (int code = 1; code <= 200; ++code) {
    const QString name = TNStep::NameOf(code);
    if (name.isEmpty()) continue;
    QAction* a = PMenuNCar->addAction(name);
    a->setData(code);
    StepItems.push_back(a);
  }
  for (QAction* a : StepItems) connect(a, &QAction::triggered, this, [this, a] { StepClick(a->data().toInt()); });
  StGNCar->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(StGNCar, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
    // The step items depend on the current column, so their visibility is settled just before the
    // menu opens. A descendant shows them all.
    if (full_) PMenuNCarPopup();
    PMenuNCar->popup(StGNCar->viewport()->mapToGlobal(p));
  });
}

// Runs after the shared constructor, because it needs the base's layout, the date fields and the
// first step item.
void TFormNStep::buildJournal() {
  // Yesterday and today.
  const TDateTime today = std::trunc(nowTime());
  // This replaces the default range in the fields: on the 10th they show the 9th and the 11th.
  // Core gets these dates at the next refresh.
  DTPBegin->setDate(toQDate(today - 1));
  DTPEnd->setDate(toQDate(today + 1));

  auto* cond = new QHBoxLayout;
  ComBoxCar = new QComboBox(this);
  // The code for all lies outside the step codes 1 to 200, and 0 is no named step either, so
  // neither fixed choice can clash with the items added below.
  ComBoxCar->addItem(QStringLiteral("(все)"), 1000);
  ComBoxCar->addItem(QStringLiteral("(нет)"), 0);
  for (int code = 1; code <= 200; ++code) {
    const QString name = TNStep::NameOf(code);
    // Only steps whose name has this mark are offered; a code without a name fails the same test.
    if (name.contains(QStringLiteral("[М]"))) ComBoxCar->addItem(name, code);
  }
  ComBoxGr = new QComboBox(this);
  ComBoxGr->addItem(QStringLiteral("(все) "), -1);
  // Code -1 is already taken by the item for all groups, so it is left out here together with
  // blank names.
  for (const auto& [text, code] : NewGrItems())
    if (code != -1 && !text.trimmed().isEmpty()) ComBoxGr->addItem(text, code);
  // The account is chosen from the accounts' list; the workstation's
  // warehouse account first.
  auto* shBox = new QComboBox(this);
  shBox->addItem(QStringLiteral("(все)"), -1);
  for (const auto& [text, code] : LoadShCombo()) shBox->addItem(text, code);
  // findData gives -1 when the workstation's account is not in the list; the choice then falls on
  // item 0, all accounts.
  const int shAt = shBox->findData(globals().DefShSkl);
  shBox->setCurrentIndex(shAt >= 0 ? shAt : 0);
  LabSh = new QLabel(QStringLiteral("Учетный счет"), this);
  EdSelSek = new QLineEdit(this);
  EdSelSek->setMaximumWidth(50);
  cond->addWidget(new QLabel(QStringLiteral("Экспедитор"), this));
  cond->addWidget(ComBoxCar);
  cond->addWidget(new QLabel(QStringLiteral("Группа клиентов"), this));
  cond->addWidget(ComBoxGr);
  cond->addWidget(LabSh);
  cond->addWidget(shBox);
  cond->addWidget(new QLabel(QStringLiteral("Только секция"), this));
  cond->addWidget(EdSelSek);
  cond->addStretch();
  auto* flags = new QHBoxLayout;
  CBoxDatR = new QCheckBox(QStringLiteral("Использовать даты доставки"), this);
  CBoxAuto = new QCheckBox(QStringLiteral("автоматическое обновление"), this);
  CBoxAlarm = new QCheckBox(QStringLiteral("только \"проблемные\" док-ты"), this);
  CBoxDelay = new QCheckBox(QStringLiteral("задержка показа на 15 минут"), this);
  CBoxDelay->setChecked(true);
  for (QCheckBox* c : {CBoxDatR, CBoxAuto, CBoxAlarm, CBoxDelay}) flags->addWidget(c);
  flags->addStretch();
  // The period row is at position 0, so the conditions and the flags go right under it. SBar is
  // made only if the layout is a vertical box, which is why the selection handler tests it for
  // null.
  if (auto* vl = qobject_cast<QVBoxLayout*>(layout())) {
    vl->insertLayout(1, cond);
    vl->insertLayout(2, flags);
    SBar = new QLabel(this);
    vl->addWidget(SBar);
  }
  // The activated signal comes only from the operator's choice, so an index set by code starts no
  // reload.
  connect(ComBoxCar, &QComboBox::activated, this, [this] { RefreshMag(); });
  connect(ComBoxGr, &QComboBox::activated, this, [this] { RefreshMag(); });
  // The account box is a local variable that readConditions cannot reach, so its choice is written
  // to Core here.
  connect(shBox, &QComboBox::activated, this, [this, shBox] {
    Core.SelSh = shBox->currentData().toInt();
    RefreshMag();
  });
  // Setting the index above sends no activated signal, so the first value is copied by hand.
  Core.SelSh = shBox->currentData().toInt();
  // These two reload at once. The delivery dates, automatic refresh and section fields have no
  // handler and take effect at the next refresh.
  for (QCheckBox* c : {CBoxAlarm, CBoxDelay}) connect(c, &QCheckBox::clicked, this, [this] { RefreshMag(); });

  StGNCar->SetColCount(20);
  StGNCar->SetDefaultRowHeight(15);
  // Headers and Widths must each have at least 20 entries, as both are indexed up to 19.
  const QStringList heads = TNStep::Headers();
  for (int c = 0; c < 20; ++c) {
    StGNCar->SetColWidth(c, TNStep::Widths()[c]);
    StGNCar->SetCells(c, 0, heads[c]);
  }
  TNStep* m = &Core;
  // r has to be the element of Core.Rows itself, since its index comes from its address.
  StGNCar->BindTexts<TRecNCar>([m](const TRecNCar& r, int col, int) -> QString {
    return m->CellText(col, static_cast<size_t>(&r - m->Rows.data()));
  });
  StGNCar->BindColor<TRecNCar>([m](const TRecNCar& r, int) -> TColor {
    const QColor c = m->TextColor(static_cast<size_t>(&r - m->Rows.data()), nowTime());
    return c.isValid() ? TColor(c) : TColor();
  });
  StGNCar->BindColorBk<TRecNCar>([m](const TRecNCar& r, int col) -> TColor {
    const QColor c = m->BackColor(col, static_cast<size_t>(&r - m->Rows.data()), nowTime());
    return c.isValid() ? TColor(c) : TColor();
  });
  StGNCar->OnSelectCell = [this](int acol, int arow) {
    // Set before the base handler runs, so that it meets the right answer on whether this column
    // can be edited.
    FEdit = Core.Editable(acol);
    StGEditSelectCell(acol, arow);
    // arow counts the fixed rows as well: with one fixed row, grid row 3 is Rows[2], and the
    // heading gives -1 and is passed over.
    const int i = arow - StGNCar->FixedRows();
    if (SBar && i >= 0 && i < static_cast<int>(Core.Rows.size())) SBar->setText(Core.GroupText(size_t(i)));
  };
  StGNCar->OnDblClick = [this] { StGNCarDblClick(); };

  // The commands before the step items.
  QAction* first = StepItems.front();
  // Each command is inserted before the first step item, so the commands stand above the steps in
  // the order of the calls below.
  const auto command = [&](const QString& caption, const QKeySequence& key, std::function<void()> run) {
    auto* a = new QAction(caption, this);
    if (!key.isEmpty()) a->setShortcut(key);
    PMenuNCar->insertAction(first, a);
    connect(a, &QAction::triggered, this, std::move(run));
    return a;
  };
  MenuVideoDoc = command(QStringLiteral("Показать документ"), QKeySequence(QStringLiteral("Ctrl+V")),
                         [this] { MenuVideoDocClick(); });
  MenuFind = command(QStringLiteral("Поиск"), QKeySequence(QStringLiteral("Ctrl+F")), [this] {
    bool ok = false;
    const QString text = QInputDialog::getText(this, QStringLiteral("Поиск"), QStringLiteral("Найти:"), QLineEdit::Normal,
                                               QString(), &ok);
    if (ok && !text.isEmpty()) MenuFindText(text);
  });
  PMenuNCar->insertSeparator(first);
  MenuPlusAll = command(QStringLiteral("Маршрутный лист +"), {}, [this] { MenuPlusAllClick(); });
  MenuMinusAll = command(QStringLiteral("Маршрутный лист -"), {}, [this] { MenuMinusAllClick(); });
  PMenuNCar->insertSeparator(first);
  MenuDelStatusD = command(QStringLiteral("Удалить флаг доставки для накладной"), {}, [this] { MenuDelStatusDClick(); });
  PMenuNCar->insertSeparator(first);
  MenuDolg = command(QStringLiteral("Долги клиента"), {}, [this] { MenuDolgClick(); });
  MenuPrintTrust = command(QStringLiteral("Печать доверенности"), {}, [this] { MenuPrintTrustClick(); });
  MenuSetNab12 = command(QStringLiteral("Проставить наборщиков для {1} и {2}"), {}, [this] { MenuSetNab12Click(); });
  MenuPPC = command(QStringLiteral("Ввод времени доставки с КПК"), {}, [this] { InsertPPCFromFile(); });
  MenuReport = command(QStringLiteral("Итоговый отчет"), {}, [this] { MenuReportClick(); });
  PMenuNCar->insertSeparator(first);
  // Actions with a key are also added to the window, so that Ctrl+V and Ctrl+F work while the menu
  // is closed.
  for (QAction* a : PMenuNCar->actions())
    if (!a->shortcut().isEmpty()) addAction(a);
}

// Gives the base the invoice number of a row as text, or an empty string for an index outside the
// rows.
QString TFormNStep::StrFind(int ind) {
  return ind >= 0 && ind < static_cast<int>(Core.Rows.size()) ? QString::number(Core.Rows[static_cast<size_t>(ind)].Rec.n())
                                                              : QString();
}

// The selection is checked against Core.Rows, so a caller may use each result other than -1 as an
// index without a further test.
int TFormNStep::CurrentRow() const {
  const int r = StGNCar->SelInd();
  return r >= 0 && r < static_cast<int>(Core.Rows.size()) ? r : -1;
}

void TFormNStep::readConditions() {
  // In a descendant the condition widgets are null, so nothing below may run there.
  if (!full_) return;
  Core.SelCarCode = ComBoxCar->currentData().toInt();
  Core.SelGr = ComBoxGr->currentData().toInt();
  bool ok = false;
  // Text that is not a whole number, an empty field included, gives -1: " 12 " becomes 12, "12a"
  // becomes -1.
  const int sek = EdSelSek->text().trimmed().toInt(&ok);
  Core.SelSek = ok ? sek : -1;
  Core.UseDatR = CBoxDatR->isChecked();
  Core.AutoRefresh = CBoxAuto->isChecked();
  Core.OnlyAlarm = CBoxAlarm->isChecked();
  Core.Delay = CBoxDelay->isChecked();
}

// Copies the period and the conditions into Core, loads the rows and fills the grid again. Every
// reload passes through here, RefreshMag and SetData included.
void TFormNStep::ButRefClick() {
  Core.datb = fromQDate(DTPBegin->date());
  Core.date = fromQDate(DTPEnd->date());
  readConditions();
  // The items point into Core.Rows, which Load fills again, so the grid lets go of them first.
  StGNCar->FreeAll();
  QString failure;
  {
    // The progress window and the core's hook go on every way out.
    TFormDuma duma(this);
    duma.show();
    // The hook refers to the progress window in this block, and the total is kept at 1 or more.
    Core.Progress = [&duma](qint64 pos, qint64 max) {
      duma.SetGProcInt(int(pos), int(std::max<qint64>(max, 1)), 1, 1);
    };
    // Destroyed before the progress window, being declared after it, so the core never keeps a
    // hook to a window that is gone.
    struct Unhook {
      TNStep& core;
      ~Unhook() { core.Progress = nullptr; }
    } unhook{Core};
    try {
      Core.Load();
    } catch (const std::exception& e) {
      failure = QString::fromUtf8(e.what());
    }
  }
  // Shown only after the progress window has closed. The rows Core holds after a failure are still
  // put into the grid.
  if (!failure.isEmpty()) MesError(failure);
  for (size_t i = 0; i < Core.Rows.size(); ++i)
    StGNCar->AtInsert(static_cast<int>(i), TStGItem::Borrowed(&Core.Rows[i]));
  StGNCar->GridRefresh();
}

// Ends each change of a single row. With automatic refresh the whole journal is loaded again, so
// indexes and references taken earlier may no longer fit; callers therefore make this their last
// step.
void TFormNStep::afterStore(int row) {
  (void)row;
  if (full_ && Core.AutoRefresh)
    RefreshMag();
  else
    StGNCar->GridRefresh();
}

void TFormNStep::MenuVideoDocClick() {
  const int r = CurrentRow();
  if (r < 0) return;
  // The number is copied out of the row, so it does not depend on the rows while the editor is
  // open.
  const int32_t n = Core.Rows[static_cast<size_t>(r)].Rec.n();
  const QString cls = shell::SaleInvoiceEditorClass();
  QObject* w = shell::windowRegistry().create({cls, shell::SaleInvoiceEditorSubsystem(cls), QString(), this, {3, n}});
  if (!w) return;
  shell::InvokeWindow(w, "Find", {3, n});
  shell::ShowWindowModal(w);
  // The invoice may have been changed in the editor; without automatic refresh the row stays as it
  // was loaded.
  if (full_ && Core.AutoRefresh) RefreshMag();
}

void TFormNStep::StepClick(int code) {
  const int r = CurrentRow();
  if (r < 0) return;
  Core.StepCommand(static_cast<size_t>(r), StGNCar->Col(), code, nowTime());
  afterStore(r);
}

void TFormNStep::InGrid(int acol, int arow) {
  // Without this test the cast below would turn a negative row into a huge index.
  if (arow < 0) return;
  Core.InGrid(static_cast<size_t>(arow), acol, GEditText());
  afterStore(arow);
}

void TFormNStep::PMenuNCarPopup() {
  // The command shows only in this configuration and when Core works in SqlMode. The pointer is
  // null in a descendant.
  if (MenuSetNab12) MenuSetNab12->setVisible(globals().ConfigCode == QLatin1String("Varnet") && Core.SqlMode);
  const int col = StGNCar->Col();
  for (QAction* a : StepItems) a->setVisible(Core.StepItemVisible(col, a->text(), a->data().toInt()));
}

// In SqlMode columns 9 and 10 open the pickers dialog. Elsewhere the core decides: true means the
// invoice is to be opened, false that the click ended in the core and the grid has to follow.
void TFormNStep::StGNCarDblClick() {
  const int r = CurrentRow();
  if (r < 0) return;
  const int col = StGNCar->Col();
  if (Core.SqlMode && (col == 9 || col == 10)) {
    MenuSelNabClick(r);
    return;
  }
  if (Core.DblClick(static_cast<size_t>(r), col, nowTime()))
    MenuVideoDocClick();
  else
    afterStore(r);
}

// Searches the current column, starting from the current row or from -1 when there is none. A
// negative result leaves the selection where it is.
void TFormNStep::MenuFindText(const QString& text) {
  const int at = Core.Find(StGNCar->Col(), text, CurrentRow(), true, false);
  if (at >= 0) StGNCar->GoToInd(at);
}

void TFormNStep::MenuPlusAllClick() {
  if (!MesQuestion(QStringLiteral("Добавить все накладные в маршрутный лист ?"))) return;
  // Only a repaint follows the route commands, even with automatic refresh on.
  Core.SetRouteAll(true);
  StGNCar->GridRefresh();
}

void TFormNStep::MenuMinusAllClick() {
  if (!MesQuestion(QStringLiteral("Удалить все накладные из маршрутного листа ?"))) return;
  Core.SetRouteAll(false);
  StGNCar->GridRefresh();
}

void TFormNStep::MenuDelStatusDClick() {
  const int r = CurrentRow();
  if (r < 0) return;
  if (!MesQuestionWarn(QStringLiteral("Удалить флаг доставки для накладной ?"))) return;
  // The record in memory is changed first; SaveRec then gets the row and the name of the field to
  // store.
  Core.Rows[size_t(r)].Rec.setStatusD(0);
  Core.SaveRec(size_t(r), QStringLiteral("StatusD"));
  afterStore(r);
}

void TFormNStep::MenuDolgClick() {
  const int r = CurrentRow();
  if (r < 0) return;
  // A reference into Core.Rows, so it must not be used after afterStore, which may load the rows
  // again.
  TRecNCar& row = Core.Rows[size_t(r)];
  TFormListDolg w(this, row.Rec.kod(), row.Rec.prim3());
  // Leaving the dialog other than by OK keeps the row's cheque list as it was.
  if (shell::ShowWindowModal(&w) != QDialog::Accepted) return;
  QStringList leftOut;
  row.Rec.setPrim3(TListDolg::FitCheques(w.Cheques(), &leftOut));
  Core.SaveRec(size_t(r), QStringLiteral("prim3"));
  // A list longer than the field keeps whole entries; the operator learns
  // which invoices did not fit.
  if (!leftOut.isEmpty())
    MesInfo(QStringLiteral("В список чеков не вошли накладные: ") + leftOut.join(QStringLiteral(", ")));
  afterStore(r);
}

void TFormNStep::MenuPrintTrustClick() {
  const int r = CurrentRow();
  if (r < 0) return;
  QString error;
  // No report comes back in two cases: with an error text, which is shown, or without one, and
  // then the command ends silently.
  std::unique_ptr<report::Report> rep = PrepareTrust(Core.Rows[size_t(r)], &error);
  if (!rep) {
    if (!error.isEmpty()) MesError(error);
    return;
  }
  // The preview gets a plain pointer; rep keeps the ownership and frees the report when this
  // method returns.
  report::showPreviewDialog(this, rep.get(), QStringLiteral("Доверенность"));
}

void TFormNStep::InsertPPCFromFile() {
  const Globals& g = globals();
  // The start folder is kept for each workplace: workplace 3 on a network reads EdMobDir3, a
  // machine without one reads EdMobDir0. If the key is missing, the dialog starts with the bare
  // file name.
  const QString start =
      ini::IniFile(fs::joinPath(g.DirCommon, QStringLiteral("\\mob.ini")))
          .readString(QStringLiteral("Def"),
                      QStringLiteral("EdMobDir") + QString::number(g.FlagNetWork ? g.WorkPlaceNum : 0), QString());
  const QString file =
      AskOpenFileName(this, QStringLiteral("Загрузка заказа с КПК"),
                      start.isEmpty() ? QStringLiteral("list.zz") : fs::joinPath(start, QStringLiteral("\\list.zz")),
                      FilterOfPairs(QStringLiteral("Время доставки|list.zz")));
  if (file.isEmpty()) return;
  // The box exists only in the full journal, hence the test for null.
  if (CBoxAuto) CBoxAuto->setChecked(false);
  const QString work = g.UseOnOff ? g.DirTemp : GetPPCWorkDir();
  try {
    Core.InsertPPCFromFile(file, work, true);
  } catch (const std::exception& e) {
    MesError(QString::fromUtf8(e.what()));
  }
  // The repaint follows a failure too, since some rows may have been changed before it.
  StGNCar->GridRefresh();
}

void TFormNStep::MenuReportClick() {
  // The report works on the rows as they are loaded now, with the journal's period and conditions
  // already applied.
  TFormNStepReport w(this, Core);
  shell::ShowWindowModal(&w);
}

// r must be a valid index; StGNCarDblClick has checked it. The dialog gets the row's record, and
// only after OK is the core told that the pickers of this row were chosen.
void TFormNStep::MenuSelNabClick(int r) {
  TRecNCar& row = Core.Rows[size_t(r)];
  TFormSelNab w(this);
  w.SetRec(row.Rec);
  if (shell::ShowWindowModal(&w) != QDialog::Accepted) return;
  Core.PickersChosen(size_t(r));
  afterStore(r);
}

void TFormNStep::MenuSetNab12Click() {
  const ini::IniFile ini(fs::joinPath(globals().DirCommon, QStringLiteral("Global.ini")));
  {
    PleaseWait wait;
    // A code missing from Global.ini is passed as -1.
    Core.SetNab12(ini.readInteger(QStringLiteral("MagStep"), QStringLiteral("NabCode1"), -1),
                  ini.readInteger(QStringLiteral("MagStep"), QStringLiteral("NabCode2"), -1), nowTime());
  }
  // The wait notice ends with the block above, before the reload shows its own progress window.
  RefreshMag();
}

}  // namespace lmw
