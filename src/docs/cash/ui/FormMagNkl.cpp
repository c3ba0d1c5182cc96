/*
 * Runs the sales journal window as a view over the core object Mag, which holds the rows and does
 * the journal's work. The constructor builds the filter row, the grid bindings and the context
 * menu. Filters then travel from the widgets into Mag through readFilters, Mag.SetData loads the
 * rows, and fillGrid hangs them on the grid. The grid items point straight into Mag.Rows, so the
 * grid is emptied before a load and filled again after it. Menu commands take the row index from
 * CurrentRow and hand it to Mag, mostly followed by a repaint.
 */
#include "docs/cash/ui/FormMagNkl.h"
#include "docs/cash/journal/InvoiceJournalStorage.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

#include "base/Globals.h"
#include "base/messages/MessageBox.h"
#include "base/messages/MessageCatalog.h"
#include "base/SmallProcs.h"
#include "clients/KlientDir.h"
#include "clients/KlientLookups.h"
#include "clients/ui/KlientCombos.h"
#include "common/ui/grids/GridExport.h"
#include "common/ui/fields/NamedListFill.h"
#include "model/clients/KlientLookup.h"
#include "platform/sys/Clock.h"
#include "print/graphic/GrafPrint.h"
#include "docs/invoices/NaklPrint.h"
#include "docs/cash/ui/FormNaklNal.h"
#include "docs/cash/journal/MagNklM.h"
#include <QFileInfo>
#include "shell/menu/EditorChoice.h"
#include "shell/ParamRec.h"
#include "shell/WindowRegistry.h"
#include "store/lock/FlatStoreLock.h"
#include "store/NamedLists.h"

namespace lmw {

TFormMagNkl::TFormMagNkl(QWidget* parent) : TFormEditStandart(parent) {
  setObjectName(QStringLiteral("FormMagNkl"));
  setWindowTitle(ModeCaption(QStringLiteral("Журнал расходных накладных")));
  const Globals& g = globals();
  StGEdit->SetColCount(Mag.ColCount());
  // One width for each of the columns 0 to 18. The loop below is bounded by the grid's column
  // count, so the table must be extended whenever Mag.ColCount() grows beyond 19.
  const int widths[] = {15, 50, 50, 120, 120, 70, 60, 30, 50, 120, 50, 50, 50, 120, 50, 50, 70, 70, 70};
  for (int c = 0; c < StGEdit->ColCount(); ++c) StGEdit->SetColWidth(c, widths[c]);

  auto* top = new QHBoxLayout;
  ComBoxOrg = new QComboBox(this);
  // The "all" item of this combo carries 1000, not the -1 of the other two, and readFilters passes
  // it on to Mag.SelOrg unchanged. Code 0 is a real organisation here.
  ComBoxOrg->addItem(QStringLiteral("(все)"), 1000);
  for (int32_t n = 0; n < 100; ++n) {
    const QString name = NameOrg(n);
    // The first blank name ends the list. With names at 0, 1 and 3 but none at 2, only 0 and 1 are
    // offered.
    if (name.trimmed().isEmpty()) break;
    ComBoxOrg->addItem(name, n);
  }
  DTPBegin = new QDateEdit(this);
  DTPEnd = new QDateEdit(this);
  for (QDateEdit* d : {DTPBegin, DTPEnd}) {
    d->setCalendarPopup(true);
    d->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
  }
  ComBoxSh = new QComboBox(this);
  ComBoxSh->addItem(QStringLiteral("(все)"), -1);
  LoadShCombo(ComBoxSh);
  ComBoxType = new QComboBox(this);
  ComBoxType->addItem(QStringLiteral("(все)"), -1);
  {
    // The types are filled into a throwaway combo and copied behind the "(все)" item, which
    // therefore keeps index 0. readFilters depends on that position.
    QComboBox types;
    FillComboGrup(&types, namedLists().ProvNames, QString());
    for (int i = 0; i < types.count(); ++i) ComBoxType->addItem(types.itemText(i), types.itemData(i));
  }
  for (QComboBox* b : {ComBoxOrg, ComBoxSh, ComBoxType}) b->setCurrentIndex(0);
  ButKl = new QPushButton(QStringLiteral("Клиент"), this);
  LabKl = new QLabel(this);
  ButRef = new QPushButton(QStringLiteral("Обновить"), this);
  CBoxMark = new QCheckBox(QStringLiteral("только документы с маркировкой или ЭДО+"), this);
  CBoxMark->setVisible(g.UseMark);
  LabInfo = new QLabel(this);
  top->addWidget(new QLabel(QStringLiteral("Организация"), this));
  top->addWidget(ComBoxOrg);
  top->addWidget(new QLabel(QStringLiteral("Даты с"), this));
  top->addWidget(DTPBegin);
  top->addWidget(new QLabel(QStringLiteral("по"), this));
  top->addWidget(DTPEnd);
  top->addWidget(new QLabel(QStringLiteral("Учетный счет"), this));
  top->addWidget(ComBoxSh);
  top->addWidget(new QLabel(QStringLiteral("Тип док-та"), this));
  top->addWidget(ComBoxType);
  top->addWidget(ButKl);
  top->addWidget(LabKl, 1);
  top->addWidget(ButRef);
  top->addWidget(CBoxMark);
  top->addWidget(LabInfo);
  // The filter row goes in as item 0, above the grid. TFormMagNklMark looks it up at that index to
  // add its own button, so nothing else may be inserted before it.
  if (auto* vl = qobject_cast<QVBoxLayout*>(layout())) vl->insertLayout(0, top);
  connect(ButRef, &QPushButton::clicked, this, [this] { ButRefClick(); });
  connect(ButKl, &QPushButton::clicked, this, [this] { ButKlClick(); });
  // The clicked signal comes from the user only, so setting the box from code does not start a
  // save and reload.
  connect(CBoxMark, &QCheckBox::clicked, this, [this] { ButRefClick(); });

  TMagNkl* m = &Mag;
  // The callbacks get a row but no index, so the index is worked out from its address: &Rows[3]
  // minus Rows.data() gives 3. This holds only while the grid shows elements of Mag.Rows itself; a
  // copied row would give a meaningless index.
  StGEdit->BindTexts<TZagNkl>([m](const TZagNkl& r, int col, int) -> QString {
    return m->CellText(col, static_cast<size_t>(&r - m->Rows.data()));
  });
  StGEdit->BindColor<TZagNkl>([m](const TZagNkl& r, int col) -> TColor {
    const QColor c = m->TextColor(col, static_cast<size_t>(&r - m->Rows.data()));
    // An invalid QColor means that Mag has no colour for the cell, and the default TColor is
    // returned in its place.
    return c.isValid() ? TColor(c) : TColor();
  });
  StGEdit->BindColorBk<TZagNkl>([m](const TZagNkl& r, int col) -> TColor {
    const QColor c = m->BackColor(col, static_cast<size_t>(&r - m->Rows.data()));
    return c.isValid() ? TColor(c) : TColor();
  });
  // FEdit is set for the new column before StGEditSelectCell runs, so the handler already sees
  // whether that cell may be edited.
  StGEdit->OnSelectCell = [this](int acol, int arow) {
    FEdit = TMagNkl::Editable(acol);
    StGEditSelectCell(acol, arow);
  };
  StGEdit->OnDblClick = [this] {
    const int r = CurrentRow();
    // Column 18 toggles the mark when UseMark is on. A double click anywhere else, or with the
    // setting off, opens the document.
    if (r >= 0 && globals().UseMark && StGEdit->Col() == 18) {
      Mag.ToggleMark(static_cast<size_t>(r));
      StGEdit->GridRefresh();
      return;
    }
    MenuVideoDocClick();
  };

  PMenu01 = new QMenu(this);
  // Builds one menu command. With a key, the action is also added to the form itself, so the
  // shortcut works while the focus is anywhere in the window and the menu is closed. The returned
  // action lets the caller hide it or keep it.
  const auto item = [this](QMenu* menu, const QString& caption, const QKeySequence& key, auto&& f) {
    QAction* a = menu->addAction(caption);
    if (!key.isEmpty()) {
      a->setShortcut(key);
      a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
      addAction(a);
    }
    connect(a, &QAction::triggered, this, [this, f] {
      // No command made by this helper runs on an empty journal. Commands that need a row still
      // check CurrentRow, because a filled journal can be without a selection.
      if (Mag.Rows.empty()) return;
      f();
    });
    return a;
  };
  // Wraps one of Mag's navigation steps, which takes a row index and returns the index to go to.
  // The step is const, so it only computes the target, and MoveTo does the move.
  const auto nav = [this](size_t (TMagNkl::*step)(size_t) const) {
    return [this, step] {
      const int r = CurrentRow();
      if (r >= 0) MoveTo((Mag.*step)(static_cast<size_t>(r)));
    };
  };
  // Wraps a Mag method that changes one row. Without a current row nothing is called; otherwise
  // the grid is repainted, since it reads its texts and colours from Mag.
  const auto onRow = [this](void (TMagNkl::*f)(size_t)) {
    return [this, f] {
      const int r = CurrentRow();
      if (r < 0) return;
      (Mag.*f)(static_cast<size_t>(r));
      StGEdit->GridRefresh();
    };
  };
  item(PMenu01, QStringLiteral("Предыдущий день"), QKeySequence(Qt::Key_F10), nav(&TMagNkl::PrevDay));
  item(PMenu01, QStringLiteral("Начало дня"), QKeySequence(Qt::Key_F11), nav(&TMagNkl::BeginDay));
  item(PMenu01, QStringLiteral("Следующий день"), QKeySequence(Qt::Key_F12), nav(&TMagNkl::NextDay));
  PMenu01->addSeparator();
  item(PMenu01, QStringLiteral("Предыдущий месяц"), QKeySequence(QStringLiteral("Ctrl+F10")), nav(&TMagNkl::PrevMonth));
  item(PMenu01, QStringLiteral("Начало месяца"), QKeySequence(QStringLiteral("Ctrl+F11")), nav(&TMagNkl::BeginMonth));
  item(PMenu01, QStringLiteral("Следующий месяц"), QKeySequence(QStringLiteral("Ctrl+F12")), nav(&TMagNkl::NextMonth));
  PMenu01->addSeparator();
  item(PMenu01, QStringLiteral("Восстановить запись"), QKeySequence(QStringLiteral("Alt+Backspace")),
       onRow(&TMagNkl::MenuReSet));
  MenuDel = item(PMenu01, QStringLiteral("Удалить документ"), QKeySequence(Qt::Key_Delete), onRow(&TMagNkl::MenuDel));
  item(PMenu01, QStringLiteral("Очистить ячейку"), QKeySequence(QStringLiteral("Shift+Del")), [this] {
    const int r = CurrentRow();
    if (r < 0) return;
    // The grid column is translated first, because a derived journal may show its columns in
    // another order than Mag numbers them.
    Mag.ClearCell(JournalColOf(StGEdit->Col()), static_cast<size_t>(r));
    StGEdit->GridRefresh();
  });
  MenuInvert = item(PMenu01, QStringLiteral("Инвертировать документ"), QKeySequence(), [this] { MenuInvertClick(); });
  MenuInvert->setVisible(g.FlagMaster);
  // Made without the helper above, because it is a checkable switch: it reacts to toggled and can
  // also be set while the journal is empty.
  MenuProblem = PMenu01->addAction(QStringLiteral("Выделить проблемные документы "));
  MenuProblem->setCheckable(true);
  MenuProblem->setVisible(g.SoftBlock);
  connect(MenuProblem, &QAction::toggled, this, [this](bool on) {
    Mag.ShowProblem = on;
    StGEdit->GridRefresh();
  });
  PMenu01->addSeparator();
  item(PMenu01, QStringLiteral("Присвоить номер счет-фактуры"), QKeySequence(QStringLiteral("Ctrl+N")),
       onRow(&TMagNkl::AssignNSF));
  QMenu* colors = PMenu01->addMenu(QStringLiteral("Присвоить цвет"));
  const QString names[] = {QStringLiteral("Без цвета"), QStringLiteral("Красный"), QStringLiteral("Желтый"),
                           QStringLiteral("Зеленый")};
  // The position in the list is the colour number given to SetColor: "Без цвета" passes 0 and
  // "Зеленый" passes 3.
  for (int c = 0; c < 4; ++c)
    item(colors, names[c], QKeySequence(), [this, c] {
      const int r = CurrentRow();
      if (r < 0) return;
      Mag.SetColor(static_cast<size_t>(r), c);
      StGEdit->GridRefresh();
    });
  PMenu01->addSeparator();
  const bool dop = g.DopPrintForm;
  // The first flag of PrintDoc says whether VAT is included, the second whether to print. With the
  // second one false the document only gets the mark.
  item(PMenu01, QStringLiteral("Печать ПКО"), QKeySequence(), [this] { PrintDoc(true, true); })->setVisible(dop);
  item(PMenu01, QStringLiteral("Печать ПКО (без НДС)"), QKeySequence(), [this] { PrintDoc(false, true); })
      ->setVisible(dop);
  item(PMenu01, QStringLiteral("Отметка о печати ПКО"), QKeySequence(), [this] { PrintDoc(false, false); })
      ->setVisible(dop);
  item(PMenu01, QStringLiteral("Печать счет-фактуры"), QKeySequence(), [this] { PrintSf(true); })->setVisible(dop);
  item(PMenu01, QStringLiteral("Отметка о печати счет-фактуры"), QKeySequence(), [this] { PrintSf(false); });
  const bool tarin = g.ConfigCode == QStringLiteral("Tarin");
  item(PMenu01, QStringLiteral("Отправить все документы с маркировкой (молоко и вода/коды маркировки) в ЭДО "),
       QKeySequence(), [this] { ExpMark(1); })
      ->setVisible(tarin);
  item(PMenu01, QStringLiteral("Отправить все документы с маркировкой (молоко и вода/объёмно-сортовой учет) в ЭДО "),
       QKeySequence(), [this] { ExpMark(0); })
      ->setVisible(tarin);
  PMenu01->addSeparator();
  item(PMenu01, QStringLiteral("Показать документ"), QKeySequence(QStringLiteral("Ctrl+V")),
       [this] { MenuVideoDocClick(); });
  item(PMenu01, QStringLiteral("Экспорт в Excel"), QKeySequence(), [this] { ExportStGToExcel(StGEdit, this); });
  item(PMenu01, QStringLiteral("Экспорт в OpenOffice.Calc"), QKeySequence(),
       [this] { ExportStGToCalc(StGEdit, this); });
  item(PMenu01, QStringLiteral("Поиск"), QKeySequence(QStringLiteral("Ctrl+F")), [this] { MenuFindClick(); });
  StGEdit->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(StGEdit, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
    const int r = CurrentRow();
    // CanDel is asked about the row that is current when the menu opens; without a row the item is
    // disabled.
    MenuDel->setEnabled(r >= 0 && Mag.CanDel(static_cast<size_t>(r)));
    // For a scroll area the requested position is in viewport coordinates, so it is mapped through
    // the viewport and not through the grid widget.
    PMenu01->popup(StGEdit->viewport()->mapToGlobal(p));
  });

  const QStringList heads = Mag.Headers();
  for (int c = 0; c < heads.size(); ++c) StGEdit->SetCells(c, 0, heads[c]);
  // The client condition shared with the directory and the reports starts
  // from its current client, without a chosen list.
  TParamRec& cond = CurParamRec();
  cond.k_set.clear();
  // Only codes above 1000 count as a client: 1001 becomes the filter, while 1000 or less turns
  // into -1, no client chosen.
  Mag.SelKl = cond.k > 1000 ? cond.k : -1;
  Mag.SelList.clear();
  LabKl->setText(Mag.SelKl > 1000 ? NameKl(Mag.SelKl, false) : QString());
  // Mag picks the default period from the program's clock, and the dates are then copied into the
  // two fields. The copy is needed because readFilters takes the period from the fields and
  // overwrites Mag's values.
  Mag.SetDefaultRange(fromQDateTime(sys::clock().now()));
  DTPBegin->setDate(toQDate(Mag.datb));
  DTPEnd->setDate(toQDate(Mag.date));
  // Called when the filters, bindings and headers are in place. Virtual calls made while this
  // constructor runs reach the versions of TFormMagNkl, even when a derived journal is being
  // built.
  FormCreate();
}

// Index of the selected row in Mag.Rows, or -1 when nothing is selected or the selection lies
// beyond the loaded rows. Callers must test for -1 before casting to size_t.
int TFormMagNkl::CurrentRow() const {
  const int r = StGEdit->SelInd();
  return r >= 0 && r < static_cast<int>(Mag.Rows.size()) ? r : -1;
}

// Turns a journal index into a grid row by skipping the fixed heading rows: with one fixed row,
// index 0 is grid row 1.
void TFormMagNkl::MoveTo(size_t row) { StGEdit->SetRow(static_cast<int>(row) + StGEdit->FixedRows()); }

// Rebuilds the grid with one item per journal row, in the same order, so a grid index equals an
// index in Mag.Rows. The items only borrow the rows; anything that reallocates or replaces the
// vector must be followed by another fill.
void TFormMagNkl::fillGrid() {
  StGEdit->FreeAll();
  for (size_t i = 0; i < Mag.Rows.size(); ++i)
    StGEdit->AtInsert(static_cast<int>(i), TStGItem::Borrowed(&Mag.Rows[i]));
  StGEdit->GridRefresh();
  LabInfo->setText(Mag.Info);
}

// Copies the filter widgets into Mag without loading anything. The client filter is not read here,
// because ButKlClick and the constructor set it directly.
void TFormMagNkl::readFilters() {
  Mag.datb = fromQDate(DTPBegin->date());
  Mag.date = fromQDate(DTPEnd->date());
  Mag.SelOrg = ComBoxOrg->currentData().toInt();
  Mag.SelSh = ComBoxSh->currentData().isValid() ? ComBoxSh->currentData().toInt() : -1;
  Mag.SelType = ComBoxType->currentData().isValid() ? ComBoxType->currentData().toInt() : -1;
  // Index 0 is the "all" entry and always gives -1, whatever data the item carries.
  if (ComBoxSh->currentIndex() == 0) Mag.SelSh = -1;
  if (ComBoxType->currentIndex() == 0) Mag.SelType = -1;
  Mag.OnlyMark = CBoxMark->isChecked();
}

void TFormMagNkl::SetData() {
  readFilters();
  // The grid lets go of its items before Mag.SetData replaces the rows they point to.
  StGEdit->FreeAll();
  Mag.SetData();
  if (globals().ConfigCode == QStringLiteral("Varnet")) LoadSbisStatus();
  fillGrid();
}

void TFormMagNkl::SaveData() { Mag.SaveData(); }

// Passes the text of the cell editor to Mag. The row is already a journal index, so no heading
// rows are subtracted, and a negative one is ignored.
void TFormMagNkl::InGrid(int acol, int arow) {
  if (arow < 0) return;
  Mag.InGrid(acol, static_cast<size_t>(arow), GEditText());
}

// Gives the document number of a row as the text to search by, or an empty string for an index
// outside the journal.
QString TFormMagNkl::StrFind(int ind) {
  return ind >= 0 && ind < static_cast<int>(Mag.Rows.size()) ? QString::number(Mag.Rows[static_cast<size_t>(ind)].Rec.n())
                                                             : QString();
}

// Saves the edits and reloads the journal with the current filters. The grid is filled even after
// an error, from the rows Mag holds at that moment.
void TFormMagNkl::ButRefClick() {
  ListCompres();
  StGEdit->FreeAll();
  try {
    // One write lock covers both the save and the load. Saving comes first, since the load would
    // discard unsaved edits, and it also runs before readFilters, while Mag still has the filters
    // those rows were loaded with.
    FlatStoreLocker lock(FlatLockWrite);
    Mag.SaveData();
    readFilters();
    Mag.SetData();
    if (globals().ConfigCode == QStringLiteral("Varnet")) LoadSbisStatus();
  } catch (const std::exception& e) {
    MesError(QString::fromUtf8(e.what()));
  }
  fillGrid();
}

void TFormMagNkl::ButKlClick() {
  if (!klientPicker()) return;
  // With a client already chosen the picker opens in mode 2 on that client's group; without one,
  // or when the group is negative, it opens in mode 3. A negative result leaves the filter as it
  // was.
  const int32_t gr = Mag.SelKl <= 1000 ? -1 : KlientDir().GrupKl(Mag.SelKl);
  const int32_t kod = klientPicker()(gr < 0 ? 3 : 2, gr);
  if (kod < 0) return;
  Mag.SelKl = kod;
  TParamRec& cond = CurParamRec();
  cond.k = kod;
  // The list is read from the shared condition after the picker has returned. If it is not empty,
  // the label shows "Выборка" in place of a client's name.
  Mag.SelList = cond.k_set;
  LabKl->setText(Mag.SelList.isEmpty() ? NameKl(kod, false) : QStringLiteral("Выборка"));
  ButRefClick();
}

void TFormMagNkl::MenuVideoDocClick() {
  const int r = CurrentRow();
  if (r < 0) return;
  const int32_t n = Mag.Rows[static_cast<size_t>(r)].Rec.n();
  const QString cls = shell::SaleInvoiceEditorClass();
  // The editor class is chosen at run time, so the window is reached only through the registry and
  // by method name. The pair {3, n} identifies the document, both when the window is created and
  // in the "Find" call.
  QObject* w = shell::windowRegistry().create({cls, shell::SaleInvoiceEditorSubsystem(cls), QString(), this, {3, n}});
  if (!w) return;
  shell::InvokeWindow(w, "Find", {3, n});
  shell::ShowWindowModal(w);
}

void TFormMagNkl::MenuInvertClick() {
  const int r = CurrentRow();
  if (r < 0) return;
  if (!invoiceJournalStorage().InvertAllowed()) return;
  const TZagNkl& row = Mag.Rows[static_cast<size_t>(r)];
  // A row with f1 or f3 set is turned away before the question is asked.
  if (row.Rec.f1() || row.Rec.f3()) return;
  // The preset answer is No, unlike the print questions, which go through ask and preset Yes.
  if (ShowMessage({QStringLiteral("Вопрос"), QStringLiteral("Инвертировать документ ?"), MsgIcon::Question,
                   MsgButtons::YesNo, MsgResult::No}) != MsgResult::Yes)
    return;
  if (Mag.Invert(static_cast<size_t>(r)))
    ShowMessage({QStringLiteral("Вопрос"), QStringLiteral("Инверсия завершена !"), MsgIcon::Information});
}

namespace {

// Shows the modal search dialog, preset from the answer passed in. The answer is written only
// after "Найти далее"; a cancelled dialog leaves it untouched.
bool findDialog(QWidget* owner, TFindAnswer& a) {
  QDialog d(owner);
  d.setWindowTitle(QStringLiteral("Поиск"));
  auto* l = new QVBoxLayout(&d);
  auto* edit = new QLineEdit(a.Text, &d);
  auto* matchCase = new QCheckBox(QStringLiteral("С учетом регистра"), &d);
  auto* up = new QRadioButton(QStringLiteral("Вверх"), &d);
  auto* down = new QRadioButton(QStringLiteral("Вниз"), &d);
  down->setChecked(a.Down);
  up->setChecked(!a.Down);
  matchCase->setChecked(a.MatchCase);
  auto* buttons = new QDialogButtonBox(&d);
  buttons->addButton(QStringLiteral("Найти далее"), QDialogButtonBox::AcceptRole);
  buttons->addButton(QStringLiteral("Отмена"), QDialogButtonBox::RejectRole);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &d, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &d, &QDialog::reject);
  auto* dir = new QHBoxLayout;
  dir->addWidget(up);
  dir->addWidget(down);
  l->addWidget(new QLabel(QStringLiteral("Образец:"), &d));
  l->addWidget(edit);
  l->addWidget(matchCase);
  l->addLayout(dir);
  l->addWidget(buttons);
  if (d.exec() != QDialog::Accepted) return false;
  a.Text = edit->text();
  a.Down = down->isChecked();
  a.MatchCase = matchCase->isChecked();
  return true;
}

}  // namespace

// Returns a reference to the one stored function, so assigning to the result replaces the dialog
// for every later search. An empty function switches the search off.
std::function<bool(QWidget*, TFindAnswer&)>& magFindDialog() {
  static std::function<bool(QWidget*, TFindAnswer&)> f = findDialog;
  return f;
}

void TFormMagNkl::MenuFindClick() {
  // The last pattern and options are offered again.
  static TFindAnswer last;
  TFindAnswer a = last;
  // A cancelled dialog or an empty pattern ends here, before the remembered answer is updated.
  if (!magFindDialog() || !magFindDialog()(this, a) || a.Text.isEmpty()) return;
  last = a;
  const int r = CurrentRow();
  // The search starts at the current row, or at row 0 without one, and looks in the current grid
  // column. FindRow is virtual because the columns differ between journals; a negative result
  // leaves the selection where it is.
  const int at = FindRow(r < 0 ? 0 : static_cast<size_t>(r), StGEdit->Col(), a.Text, a.Down, a.MatchCase);
  if (at >= 0) MoveTo(static_cast<size_t>(at));
}

namespace {
// Asks a yes/no question with Yes preset and returns true only for an explicit Yes result.
bool ask(const QString& text) {
  return ShowMessage({QStringLiteral("Вопрос"), text, MsgIcon::Question, MsgButtons::YesNo, MsgResult::Yes}) ==
         MsgResult::Yes;
}
}  // namespace

// Marks the cash receipt order of the current row and then prints it if asked. The mark comes
// first, so when marking throws, the message is shown and nothing is printed.
void TFormMagNkl::PrintDoc(bool withNds, bool print) {
  const int r = CurrentRow();
  if (r < 0) return;
  if (!ask(print ? QStringLiteral("Начать печать ПКО ?") : QStringLiteral("Проставить отметку о печати ПКО ?"))) return;
  double s10 = 0, s18 = 0, s20 = 0;
  try {
    // The three sums start at zero, go through MarkPKO and are then handed on to PrintPKO for the
    // printed lines.
    Mag.MarkPKO(static_cast<size_t>(r), withNds, !print, s10, s18, s20);
  } catch (const std::exception& e) {
    MesError(QString::fromUtf8(e.what()));
    return;
  }
  StGEdit->GridRefresh();
  if (print) PrintPKO(Mag, static_cast<size_t>(r), s10, s18, s20);
}

// Marks the invoice first and prints afterwards. Printing needs a successful mark, the print flag
// and an existing form file; when one of them is missing, the command ends with the marking alone.
void TFormMagNkl::PrintSf(bool print) {
  const int r = CurrentRow();
  if (r < 0) return;
  if (!ask(print ? QStringLiteral("Начать печать счет-фактуры ?")
                 : QStringLiteral("Проставить отметку о печати счет-фактуры ?")))
    return;
  bool marked = false;
  try {
    marked = Mag.MarkSF(static_cast<size_t>(r));
  } catch (const std::exception& e) {
    MesError(QString::fromUtf8(e.what()));
    return;
  }
  StGEdit->GridRefresh();
  const QString form = globals().FileOfSF;
  if (!marked || !print || form.isEmpty() || !QFileInfo::exists(form)) return;
  // The invoice window is built but not shown. It serves to load the document into an invoice core
  // that NaklPrint can print from.
  TFormNaklNal w(this);
  w.Nal().Find(3, Mag.Rows[static_cast<size_t>(r)].Rec.n());
  NaklPrint(w.Nal()).PrintBlankNotQ(form);
}

void TFormMagNkl::ExpMark(int code) {
  // The rows are counted beforehand so that the question can name their number; with none to send,
  // no question appears.
  const size_t count = EdiMarkRows(Mag).size();
  if (count == 0) return;
  const QString how = code == 1 ? QStringLiteral("с использованием кодов маркировки ?")
                                : QStringLiteral("с использованием объёмно-сортового учета ?");
  if (!MesQuestionWarn(QStringLiteral("Отправить ") + QString::number(count) +
                       QStringLiteral(" документов в папку обмена ЭДО ") + how))
    return;
  const TEdiSendResult res = SendEdiMark(Mag, code);
  ShowMessage({QStringLiteral("Сообщение"), res.Message(),
               res.Failed == 0 ? MsgIcon::Information : MsgIcon::Warning});
}

void PrintPKO(const TMagNkl& mag, size_t row, double s10, double s18, double s20) {
  // The date is taken once, so both halves of the sheet carry the same day even when printing
  // around midnight.
  const TDateTime today = fromQDateTime(sys::clock().now());
  const QStringList left = mag.PkoReceiptLines(row, s10, s18, s20, today);
  const QStringList right = mag.PkoRegistrationLines(row, s10, s18, s20, today);
  // An empty receipt half cancels the whole print, whatever the right half holds.
  if (left.isEmpty()) return;
  print::TGrafPrint gp;
  if (!gp.BeginPrint()) return;
  gp.PrintLine(0, 0, 0, 70);
  gp.PrintLine(100, 0, 100, 70);
  for (int i = 0; i < left.size(); ++i) gp.PrintText(5, i * 5, left[i], 9);
  for (int i = 0; i < right.size(); ++i) gp.PrintText(105, i * 5, right[i], 9);
  gp.EndPrint();
}

}  // namespace lmw
