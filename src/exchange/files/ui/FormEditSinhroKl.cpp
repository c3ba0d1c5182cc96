/*
 * Edits a table that maps old client codes to new ones, one record per grid row. SetData() fills
 * the grid, InGrid() takes a typed new code into the record, and SaveData() passes all the records
 * on. Deleting is a mark that can be taken back until the save: MenuDelClick() flips KeyDel,
 * column 0 shows it, and TestFlagEdit() answers false for such a row.
 */
#include "exchange/files/ui/FormEditSinhroKl.h"

#include <QAction>
#include <QMenu>
#include <memory>

#include "common/ui/windows/FormDuma.h"
#include "exchange/files/workplace/Workplace.h"

namespace lmw::exchange {

namespace {
// Right-aligns numbers to five places: 42 becomes three spaces and "42". Longer numbers are not
// cut.
QString n5(int32_t v) { return QString::number(v).rightJustified(5); }
}  // namespace

TFormEditSinhroKl::TFormEditSinhroKl(QWidget* parent) : TFormEditStandart(parent) {
  setObjectName(QStringLiteral("FormEditSinhroKl"));
  setWindowTitle(QStringLiteral("Таблица переноса клиентов"));
  SetFind.reset();
  SetFind.set(3);
  StGEdit->SetColCount(5);
  const char16_t* heads[] = {u"NN", u"Раб.м.", u"Ст.код", u"Нов.код", u"Наименование"};
  const int widths[] = {50, 60, 70, 70, 300};
  for (int c = 0; c < 5; ++c) {
    StGEdit->SetColWidth(c, widths[c]);
    StGEdit->SetCells(c, 0, QString::fromUtf16(heads[c]));
  }
  StGEdit->BindTexts<TDecodeKlElem>([](const TDecodeKlElem& e, int col, int) -> QString {
    switch (col) {
      // A marked row shows the deletion word in place of its number, so the mark needs no column
      // of its own.
      case 0: return e.KeyDel ? QStringLiteral("Удал.") : n5(e.Ind);
      case 1: return n5(e.WP);
      case 2: return n5(e.Code);
      case 3: return n5(e.LCode);
      case 4: return e.NameNew;
    }
    return {};
  });
  StGEdit->OnSelectCell = [this](int acol, int arow) {
    StGEditSelectCell(acol, arow);
    // Column 3, the new code, is the one that opens for editing; InGrid() checks the same column
    // number.
    FEdit = acol == 3;
  };
  StGEdit->OnDblClick = [this] {
    if (FEdit && Item(StGEdit->SelInd())) OpenGEdit(QString::number(Item(StGEdit->SelInd())->LCode), true);
  };
  // Typing searches but never starts editing.
  StGEdit->OnKeyPress = [this](QChar ch) {
    FormKeyPress(ch);
    return false;
  };
  PMenu = new QMenu(this);
  MenuDel = PMenu->addAction(QStringLiteral("Удалить/отменить"));
  MenuDel->setShortcut(Qt::Key_Delete);
  MenuDel->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  // The action also has to belong to the form itself: its shortcut works while focus is in the
  // form or its children, and in the popup menu alone the Delete key would not reach it.
  addAction(MenuDel);
  StGEdit->setContextMenuPolicy(Qt::CustomContextMenu);
  // For a scrolling widget the point arrives in viewport coordinates, hence the mapping through
  // viewport().
  connect(StGEdit, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& p) { PMenu->popup(StGEdit->viewport()->mapToGlobal(p)); });
  connect(MenuDel, &QAction::triggered, this, [this] { MenuDelClick(); });
  resize(640, 480);
  FormCreate();
}

TDecodeKlElem* TFormEditSinhroKl::Item(int i) const {
  return i >= 0 && i < StGEdit->Count() ? StGEdit->As<TDecodeKlElem>(i) : nullptr;
}

bool TFormEditSinhroKl::TestFlagEdit(int ind) { return Item(ind) && !Item(ind)->KeyDel; }

void TFormEditSinhroKl::SetData() {
  TFormDuma duma(this);
  duma.show();
  // The records are read in full before the grid is emptied, so a load that throws leaves the old
  // rows in place.
  std::vector<TDecodeKlElem> rows = LoadDecodeKl([&duma](int p) { duma.SetGProc(p); });
  duma.hide();
  StGEdit->FreeAll();
  for (size_t i = 0; i < rows.size(); ++i)
    StGEdit->AtInsert(int(i), std::make_unique<TDecodeKlElem>(std::move(rows[i])));
}

void TFormEditSinhroKl::SaveData() {
  // The pointers are borrowed from the grid and serve just for this call. Rows marked for deletion
  // are passed along too, so SaveDecodeKl() has to look at KeyDel.
  std::vector<const TDecodeKlElem*> rows;
  for (int i = 0; i < StGEdit->Count(); ++i) rows.push_back(Item(i));
  SaveDecodeKl(rows);
}

void TFormEditSinhroKl::InGrid(int acol, int arow) {
  TDecodeKlElem* e = Item(arow);
  if (acol != 3 || !e) return;
  bool ok = false;
  // Spaces around the number are allowed: " 17 " gives 17. Empty text, "17a" or a number too large
  // for int leaves ok false.
  const int32_t v = GEditText().trimmed().toInt(&ok);
  if (ok) e->LCode = v;  // no integer: the code stays
}

QString TFormEditSinhroKl::StrFind(int ind) { return Item(ind) ? QString::number(Item(ind)->LCode) : QString(); }

void TFormEditSinhroKl::MenuDelClick() {
  TDecodeKlElem* e = Item(StGEdit->SelInd());
  if (!e) return;
  // A second press takes the mark back, and the record keeps its data meanwhile.
  e->KeyDel = !e->KeyDel;
  StGEdit->GridRefresh();
}

}  // namespace lmw::exchange
