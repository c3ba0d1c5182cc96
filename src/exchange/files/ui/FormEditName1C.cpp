/*
 * Shows an editable grid of goods in which column 1 holds the name and column 2 the name used for
 * the export to 1C. Rows are loaded straight into the grid and saved from it, with a progress
 * window over both. An edit made by typing or by the copy command changes the row's Prim text and
 * sets KeySel, which TestFlagEdit() reports back to the base form. Commands and handlers reach
 * rows through Item(), which gives null when there is no such row.
 */
#include "exchange/files/ui/FormEditName1C.h"

#include <QAction>
#include <QStatusBar>

#include "base/SmallProcs.h"
#include "base/text/StrUtils.h"
#include "common/ui/grids/AltNameGrid.h"
#include "common/ui/windows/FormDuma.h"
#include "exchange/files/accounting/Name1C.h"
#include "model/goods/BzElem.h"

namespace lmw::exchange {

TFormEditName1C::TFormEditName1C(QWidget* parent) : TFormEditStandart(parent) {
  setObjectName(QStringLiteral("FormEditName1C"));
  setWindowTitle(ModeCaption(QStringLiteral("Редактирование наименований (экспорт в 1С)")));
  SetFind.reset();
  SetFind.set(1);
  BindAltNameGrid(StGEdit, [](const TBzElem& e) { return Name1CKey(e); });
  StGEdit->OnSelectCell = [this](int acol, int arow) {
    StGEditSelectCell(acol, arow);
    // Set after the inherited handler, so this value stands. The double click below relies on it
    // to open the editor in column 2 and nowhere else.
    FEdit = acol == 2;  // only the export name is typed into
    showCode();
  };
  StGEdit->OnDblClick = [this] {
    if (FEdit && Item(StGEdit->SelInd())) OpenGEdit(Item(StGEdit->SelInd())->More().Prim, true);
  };
  MenuSaveName = AddWindowAction(this, QStringLiteral("Копировать основное наименование"), QKeySequence(Qt::Key_F5));
  MenuSort = AddWindowAction(this, QStringLiteral("Смена порядка сортировки"), QKeySequence(Qt::CTRL | Qt::Key_S));
  connect(MenuSaveName, &QAction::triggered, this, [this] { MenuSaveNameClick(); });
  connect(MenuSort, &QAction::triggered, this, [this] { MenuSortClick(); });
  resize(780, 520);
  FormCreate();
  StGEdit->SetCells(1, 0, QStringLiteral("               Наименование"));
  StGEdit->SetCells(2, 0, QStringLiteral("        Наименование для 1C"));
}

// Turns an index outside the list, such as -1, into null; callers test for null instead of
// checking ranges themselves.
TBzElem* TFormEditName1C::Item(int i) const {
  return i >= 0 && i < StGEdit->Count() ? StGEdit->As<TBzElem>(i) : nullptr;
}

bool TFormEditName1C::TestFlagEdit(int ind) { return Item(ind) && Item(ind)->KeySel; }

void TFormEditName1C::SetData() {
  TFormDuma duma(this);
  duma.show();
  LoadName1CRows(*StGEdit, [&duma](int p) { duma.SetGProc(p); });
  duma.hide();
}

void TFormEditName1C::SaveData() {
  TFormDuma duma(this);
  duma.show();
  // qMax keeps the maximum at 1 or more, so an empty table does not give the progress window a
  // range of zero.
  SaveName1CRows(*StGEdit, [&duma](int done, int all) { duma.SetGProcInt(done, qMax(1, all), 1, 1); });
  duma.hide();
}

void TFormEditName1C::InGrid(int acol, int arow) {
  TBzElem* e = Item(arow);
  if (acol != 2 || !e) return;
  // The cut comes before the comparison. If 300 characters are typed and the first 250 equal the
  // stored name, the row counts as unchanged and KeySel is not set.
  const QString t = GEditText().left(250);
  if (t == e->More().Prim) return;
  e->EditMore().Prim = t;
  e->KeySel = true;
}

QString TFormEditName1C::StrFind(int ind) { return Item(ind) ? Name1CKey(*Item(ind)) : QString(); }

// Applies the same limit of 250 characters as InGrid(), but does not compare first: the row is
// marked as changed even if the name was already the same.
void TFormEditName1C::MenuSaveNameClick() {
  TBzElem* e = Item(StGEdit->SelInd());
  if (!e) return;
  e->EditMore().Prim = e->b.name().left(250);
  e->KeySel = true;
  StGEdit->GridRefresh();
}

void TFormEditName1C::MenuSortClick() {
  // The flag is flipped before ReInsert(), so the rows go back in under the new order.
  NameSortByCode() = !NameSortByCode();
  StGEdit->ReInsert();
  StGEdit->GridRefresh();
  // The selected position may now hold another item, so the code in the status bar is written
  // again.
  showCode();
}

// With no row selected the previous message stays in the status bar.
void TFormEditName1C::showCode() {
  const TBzElem* e = Item(StGEdit->SelInd());
  if (e) StatusBar->showMessage(QStringLiteral("Код товара - %1 ").arg(qint64(e->b.model())));
}

}  // namespace lmw::exchange
