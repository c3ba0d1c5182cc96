/*
 * Shows the internal transfers of a date range in an editable grid, and offers a small dialog that
 * assigns up to four pickers to one transfer. The journal window keeps its rows in the core object
 * Mag, while the grid items borrow pointers into Mag.Rows, so the grid has to be emptied before
 * the rows are reloaded and refilled afterwards. A refresh saves the edits, takes over the dates
 * from the two date fields and reads the rows again. A double click opens the document window or,
 * on the picker column, the assignment dialog, after which that row is read anew.
 */
#include "docs/transfers/ui/FormMagVnk.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "base/Dates.h"
#include "base/Globals.h"
#include "base/messages/MessageBox.h"
#include "base/messages/MessageCatalog.h"
#include "base/SmallProcs.h"
#include "common/StGCollect.h"
#include "common/Utilities.h"
#include "docs/transfers/ui/FormVNkl.h"
#include "platform/sys/Clock.h"
#include "shell/WindowRegistry.h"
#include "store/lock/FlatStoreLock.h"

namespace lmw {

// ---- "Ответственные за набор накладной" ----

TFormSelNab::TFormSelNab(QWidget* owner) : TFormFundament(owner) {
  setObjectName(QStringLiteral("FormSelNab"));
  setWindowTitle(QStringLiteral("Ответственные за набор накладной"));
  setFixedSize(350, 270);
  auto* l = new QGridLayout(this);
  auto pickers = TSelNab::Pickers();
  // Sorts by name for the drop-down lists; the stable sort keeps people with equal names in the
  // order Pickers() returned them.
  std::stable_sort(pickers.begin(), pickers.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
  // Holding the addresses of the members lets one loop create the boxes and store them. The order
  // has to match box(), because index k also selects the slot in Nab.Codes.
  QComboBox** boxes[] = {&ComBoxNab1, &ComBoxNab2, &ComBoxNab3, &ComBoxNab4};
  for (int k = 0; k < 4; ++k) {
    auto* c = new QComboBox(this);
    c->setObjectName(QStringLiteral("ComBoxNab%1").arg(k + 1));
    c->setMaxVisibleItems(20);
    // The item data carries the picker code. Entry 0 has code 0, which stands for nobody and is
    // the fallback in FormShow.
    c->addItem(QStringLiteral("(нет)"), 0);
    for (const auto& [code, name] : pickers) c->addItem(name, code);
    c->setCurrentIndex(0);
    *boxes[k] = c;
    l->addWidget(new QLabel(QStringLiteral("%1.").arg(k + 1), this), k, 0);
    l->addWidget(c, k, 1);
  }
  ButSel = new QPushButton(QStringLiteral("Сохранить"), this);
  ButSel->setDefault(true);
  ButNotSel = new QPushButton(QStringLiteral("Выход"), this);
  auto* bar = new QHBoxLayout;
  bar->addWidget(ButSel);
  bar->addWidget(ButNotSel);
  l->addLayout(bar, 4, 0, 1, 2);
  connect(ButSel, &QPushButton::clicked, this, [this] { ButSelClick(); });
  connect(ButNotSel, &QPushButton::clicked, this, [this] { reject(); });
  // The journal creates this dialog on the stack, so Qt must not delete it on close: C++ destroys
  // it at the end of its scope.
  setAttribute(Qt::WA_DeleteOnClose, false);
  FormCreate();
}

QComboBox* TFormSelNab::box(int k) const {
  QComboBox* const boxes[] = {ComBoxNab1, ComBoxNab2, ComBoxNab3, ComBoxNab4};
  return boxes[k];
}

void TFormSelNab::showEvent(QShowEvent* e) {
  TFormFundament::showEvent(e);
  FormShow();
}

// Runs from showEvent, so the document has to be chosen with SetVnk or SetRec before the dialog is
// shown. Showing it again reloads the codes and drops unsaved choices.
void TFormSelNab::FormShow() {
  Nab.Load();
  for (int k = 0; k < 4; ++k) {
    QComboBox* c = box(k);
    // Unless SelDocCode is 1, only the first box can be changed.
    c->setEnabled(Nab.SelDocCode == 1 || k == 0);
    // findData returns -1 for a code that is not in the list; such a code is displayed as entry 0.
    const int at = c->findData(Nab.Codes[static_cast<size_t>(k)]);
    c->setCurrentIndex(at < 0 ? 0 : at);
  }
}

void TFormSelNab::ButSelClick() {
  // Disabled boxes are read as well, so the codes loaded into them go back with the save.
  for (int k = 0; k < 4; ++k) Nab.Codes[static_cast<size_t>(k)] = box(k)->currentData().toInt();
  if (!Nab.Save()) {
    ShowMessage({QStringLiteral("Ошибка !"),
                 QStringLiteral("Ответственные за набор не сохранены: ") + TSelNab::LastError(), MsgIcon::Error});
    return;
  }
  accept();
}

// ---- "Журнал внутренних накладных" ----

std::function<void(QWidget*)>& TFormMagVnk::ShowDocument() {
  // The function lives in a static returned by reference, so assigning to it changes how documents
  // open for later calls too. The default does nothing for a widget that is not a TFormFundament.
  static std::function<void(QWidget*)> show = [](QWidget* w) {
    if (auto* f = dynamic_cast<TFormFundament*>(w)) f->ShowModal();
  };
  return show;
}

TFormMagVnk::TFormMagVnk(QWidget* parent) : TFormEditStandart(parent) {
  setObjectName(QStringLiteral("FormMagVnk"));
  setWindowTitle(ModeCaption(QStringLiteral("Журнал внутренних накладных")));
  const bool nab = TMagVnk::Varnet();
  // Column 9, the picker column, exists only in the Varnet configuration; MenuVideoDocClick relies
  // on that index.
  StGEdit->SetColCount(nab ? 10 : 9);
  const int widths[] = {15, 50, 50, 120, 120, 70, 30, 70, 120, 150};
  for (int c = 0; c < StGEdit->ColCount(); ++c) StGEdit->SetColWidth(c, widths[c]);
  auto* top = new QHBoxLayout;
  DTPBegin = new QDateEdit(this);
  DTPEnd = new QDateEdit(this);
  for (QDateEdit* d : {DTPBegin, DTPEnd}) {
    d->setCalendarPopup(true);
    d->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
  }
  ButRef = new QPushButton(QStringLiteral("Обновить"), this);
  top->addWidget(new QLabel(QStringLiteral("Даты с"), this));
  top->addWidget(DTPBegin);
  top->addWidget(new QLabel(QStringLiteral("по"), this));
  top->addWidget(DTPEnd);
  top->addWidget(ButRef);
  top->addStretch(1);
  // The date bar goes above what the base window has laid out, provided its layout is a vertical
  // box.
  if (auto* vl = qobject_cast<QVBoxLayout*>(layout())) vl->insertLayout(0, top);
  connect(ButRef, &QPushButton::clicked, this, [this] { ButRefClick(); });

  TMagVnk* m = &Mag;
  StGEdit->BindTexts<TZagVnk>([m](const TZagVnk& r, int col, int) -> QString {
    // The row index comes from the distance between the element and the start of Mag.Rows: the
    // third element gives 2. This holds only while grid items point into that vector, which is why
    // fillGrid borrows the rows instead of copying them.
    const auto at = static_cast<size_t>(&r - m->Rows.data());
    return m->CellText(col, at);
  });
  StGEdit->BindColor<TZagVnk>([m](const TZagVnk& r, int) -> TColor {
    const auto at = static_cast<size_t>(&r - m->Rows.data());
    const int c = m->RowColor(at);
    return c == 1 ? QColor(255, 0, 0) : c == 2 ? QColor(0, 128, 0) : TColor();
  });
  StGEdit->OnSelectCell = [this](int acol, int arow) {
    // Whether the cell can be edited depends on its column, so FEdit is renewed before the base
    // handler runs.
    FEdit = TMagVnk::Editable(acol);
    StGEditSelectCell(acol, arow);
  };
  StGEdit->OnDblClick = [this] { MenuVideoDocClick(); };

  PMenu01 = new QMenu(this);
  const auto item = [this](const QString& caption, const QKeySequence& key, auto&& f) {
    QAction* a = PMenu01->addAction(caption);
    a->setShortcut(key);
    a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    // Adding the action to the window as well makes its key work without opening the menu, as long
    // as the focus is in this window or its children.
    addAction(a);
    connect(a, &QAction::triggered, this, [this, f] {
      if (Mag.Rows.empty()) return;
      f();
    });
    return a;
  };
  // Turns a core step function, which maps a row index to a target row index, into a menu handler
  // that moves the cursor there.
  const auto nav = [this](size_t (TMagVnk::*step)(size_t) const) {
    return [this, step] {
      const int r = CurrentRow();
      if (r >= 0) MoveTo((Mag.*step)(static_cast<size_t>(r)));
    };
  };
  MenuPrevDay = item(QStringLiteral("Предыдущий день"), QKeySequence(Qt::Key_F10), nav(&TMagVnk::PrevDay));
  MenuBeginDay = item(QStringLiteral("Начало дня"), QKeySequence(Qt::Key_F11), nav(&TMagVnk::BeginDay));
  MenuNextDay = item(QStringLiteral("Следующий день"), QKeySequence(Qt::Key_F12), nav(&TMagVnk::NextDay));
  PMenu01->addSeparator();
  MenuPrevMonth = item(QStringLiteral("Предыдущий месяц"), QKeySequence(QStringLiteral("Ctrl+F10")),
                       nav(&TMagVnk::PrevMonth));
  MenuBeginMonth = item(QStringLiteral("Начало месяца"), QKeySequence(QStringLiteral("Ctrl+F11")),
                        nav(&TMagVnk::BeginMonth));
  MenuNextMounth = item(QStringLiteral("Следующий месяц"), QKeySequence(QStringLiteral("Ctrl+F12")),
                        nav(&TMagVnk::NextMonth));
  PMenu01->addSeparator();
  MenuReSet = item(QStringLiteral("Восстановить запись"), QKeySequence(QStringLiteral("Alt+Backspace")), [this] {
    Mag.MenuReSet(static_cast<size_t>(CurrentRow()));
    StGEdit->GridRefresh();
  });
  MenuDel = item(QStringLiteral("Удалить документ"), QKeySequence(Qt::Key_Delete), [this] {
    Mag.MenuDel(static_cast<size_t>(CurrentRow()));
    StGEdit->GridRefresh();
  });
  PMenu01->addSeparator();
  MenuVideoDoc = item(QStringLiteral("Показать документ"), QKeySequence(QStringLiteral("Ctrl+V")),
                      [this] { MenuVideoDocClick(); });
  StGEdit->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(StGEdit, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
    PMenu01Popup();
    PMenu01->popup(StGEdit->viewport()->mapToGlobal(p));
  });

  const QStringList heads = Mag.Headers();
  for (int c = 0; c < heads.size(); ++c) StGEdit->SetCells(c, 0, heads[c]);
  // The core chooses the starting range from the current time and the fields copy it. From then on
  // the fields lead: SetData and ButRefClick copy them back into Mag.
  Mag.SetDefaultRange(fromQDateTime(sys::clock().now()));
  DTPBegin->setDate(toQDate(Mag.datb));
  DTPEnd->setDate(toQDate(Mag.date));
  FormCreate();
}

void TFormMagVnk::PMenu01Popup() {
  const int r = CurrentRow();
  MenuDel->setEnabled(r >= 0 && Mag.CanDel(static_cast<size_t>(r)));
}

int TFormMagVnk::CurrentRow() const {
  const int r = StGEdit->SelInd();
  return r >= 0 && r < static_cast<int>(Mag.Rows.size()) ? r : -1;
}

// Mag counts rows from 0 without headings, the grid counts its fixed rows too: with one fixed row,
// index 4 becomes grid row 5.
void TFormMagVnk::MoveTo(size_t row) { StGEdit->SetRow(static_cast<int>(row) + StGEdit->FixedRows()); }

void TFormMagVnk::fillGrid() {
  StGEdit->FreeAll();
  for (size_t i = 0; i < Mag.Rows.size(); ++i)
    StGEdit->AtInsert(static_cast<int>(i), TStGItem::Borrowed(&Mag.Rows[i]));
  StGEdit->GridRefresh();
}

void TFormMagVnk::SetData() {
  Mag.datb = fromQDate(DTPBegin->date());
  Mag.date = fromQDate(DTPEnd->date());
  // Reloading can move or destroy the elements of Mag.Rows, so the items pointing at them are
  // released first.
  StGEdit->FreeAll();
  Mag.SetData();
  fillGrid();
}

void TFormMagVnk::SaveData() { Mag.SaveData(); }

void TFormMagVnk::InGrid(int acol, int arow) {
  // A negative row would turn into a huge index in the conversion to size_t.
  if (arow < 0) return;
  Mag.InGrid(acol, static_cast<size_t>(arow), GEditText());
}

QString TFormMagVnk::StrFind(int ind) {
  return ind >= 0 && ind < static_cast<int>(Mag.Rows.size()) ? QString::number(Mag.Rows[static_cast<size_t>(ind)].Rec.n())
                                                             : QString();
}

void TFormMagVnk::ButRefClick() {
  ListCompres();
  StGEdit->FreeAll();
  try {
    // Saving and reloading happen under one write lock. If either throws, the lock goes out of
    // scope before the message appears, so it is not held while the user reads it.
    FlatStoreLocker lock(FlatLockWrite);
    // Edits are saved before the dates change, while Mag still holds the range they were loaded
    // with. When saving fails, Mag keeps its old dates and rows.
    Mag.SaveData();
    Mag.datb = fromQDate(DTPBegin->date());
    Mag.date = fromQDate(DTPEnd->date());
    Mag.SetData();
  } catch (const std::exception& e) {
    MesError(QString::fromUtf8(e.what()));
  }
  // Runs after a failure too, since the grid was emptied above and has to show whatever Mag.Rows
  // now holds.
  fillGrid();
}

void TFormMagVnk::MenuVideoDocClick() {
  const int r = CurrentRow();
  if (r < 0) return;
  TZagVnk& row = Mag.Rows[static_cast<size_t>(r)];
  if (TMagVnk::Varnet() && StGEdit->Col() == 9) {
    TFormSelNab w(this);
    w.SetVnk(row.Rec.n());
    if (w.ShowModal() == QDialog::Accepted) {
      // Rereads the pickers of this one row, so the other rows and their unsaved edits stay
      // untouched.
      Mag.ReadNab(static_cast<size_t>(r));
      StGEdit->GridRefresh();
    }
    return;
  }
  TFormVNkl* doc = globals().FlagUseFastOpt ? NewFormVNkl07(this) : new TFormVNkl(this);
  doc->Find(3, row.Rec.n());
  // The document is deleted right after this call, so a replacement for ShowDocument must neither
  // delete it nor keep the pointer.
  ShowDocument()(doc);
  delete doc;
}

void registerTransferJournalWindows(shell::WindowRegistry& r) {
  r.add(QStringLiteral("TFormMagVnk"), 14, [](QObject* owner, const QVariantList&) -> QObject* {
    auto* w = new TFormMagVnk(qobject_cast<QWidget*>(owner));
    w->setAttribute(Qt::WA_DeleteOnClose, true);
    return w;
  });
  r.add(QStringLiteral("TFormSelNab"), 14,
        [](QObject* owner, const QVariantList&) -> QObject* { return new TFormSelNab(qobject_cast<QWidget*>(owner)); });
}

}  // namespace lmw
