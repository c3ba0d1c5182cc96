/*
 * Edits numbers of the goods card by keeping the new number beside the stored one, so typing
 * leaves the row's card record alone. InGrid parses the text into CenSel, CellText draws both
 * numbers, and the result leaves through CopyFields into a card or through SaveItemSql into the
 * database. The one-number windows are settings over a common frame: a getter, a setter, a field
 * key and a count of decimals. The weights window adds a second pair, RCenSel with FlagInfo, and
 * the numbering window fills CenSel on loading because it stores all its rows.
 */
#include "goods/editors/ui/FormEditNums.h"

#include <QAction>
#include <QMenu>
#include <cmath>

#include "base/Globals.h"
#include "base/messages/MessageCatalog.h"
#include "base/NumberText.h"
#include "base/text/TextConv.h"
#include "common/ui/windows/FormDuma.h"
#include "goods/editors/GroupAttrs.h"
#include "store/lock/FlatStoreLock.h"

namespace lmw::goods {

namespace {
const QString kName = QStringLiteral("            Наименование");

QString fmtKol(int digits, double v) { return FmtKolType(9, digits, QStringLiteral("f"), v); }
}  // namespace

// ---- the common frame ----

TFormEditNewNum::TFormEditNewNum(const QString& objName, const QString& caption, Field f, const QList<int>& widths,
                                 const QStringList& heads, QWidget* parent)
    : TFormEditAttr(objName, caption, true, parent), F(f), Heads(heads) {
  SetWidths(widths);
}

void TFormEditNewNum::showEvent(QShowEvent* e) {
  TFormEditAttr::showEvent(e);
  SetHeaders(Heads);
}

void TFormEditNewNum::AddSortMenu() {
  MenuSort = AddMenu(QStringLiteral("Смена порядка сортировки"), QKeySequence(Qt::CTRL | Qt::Key_S));
  connect(MenuSort, &QAction::triggered, this, [this] { MenuSortClick(); });
}

// The mark follows the comparison and not the fact of typing. With 5 stored, typing 7 marks the
// row and typing 5 again clears the mark. Text that ReadNew rejects leaves CenSel alone, and the
// mark is then worked out from the old value.
void TFormEditNewNum::InGrid(int acol, int arow) {
  if (acol != 3 || arow < 0 || arow >= StGEdit->Count()) return;
  TBzElem* e = Item(arow);
  double v = 0;
  if (ReadNew(GEditText(), v)) e->CenSel = v;
  e->KeySel = e->CenSel != F.get(e->b);
}

// The rows are thinned after loading because the number belongs to a goods code: SaveItemSql
// addresses it by AttrCode, so two rows with one code would compete for the same value.
void TFormEditNewNum::SetDataFile() {
  TFormEditAttr::SetDataFile();
  KeepFirstRowPerCode(*StGEdit);
}

// The new number stays blank until the row is marked, so an equal or untouched CenSel is not shown
// as a change.
QString TFormEditNewNum::CellText(const TBzElem& e, int col) const {
  if (col == 2) return Fmt(F.get(e.b));
  if (col == 3 && e.KeySel) return Fmt(e.CenSel);
  return {};
}

// The decimals are asked for at each call, so a changed setting takes effect at the next drawing.
// The pointer is called unchecked: a field with a null digits, as in TFormEditMD, must come with
// its own Fmt.
QString TFormEditNewNum::Fmt(double v) const { return fmtKol(F.digits(), v); }

void TFormEditNewNum::SaveItemSql(const TBzElem& row) {
  UpdateAttrDouble(QString::fromLatin1(F.key), AttrCode(row.b), row.CenSel);
}

// ---- minimum consignments ----

TFormEditMP::TFormEditMP(QWidget* parent)
    : TFormEditNewNum(QStringLiteral("FormEditMP"), QStringLiteral("Редактирование минимальных партий"),
                      {[](const Baz& b) { return b.mip(); }, [](Baz& b, double v) { b.setMip(v); }, "mip",
                       [] { return globals().MPDigit; }},
                      {18, 248, 56, 56}, {kName, QStringLiteral("   МП"), QStringLiteral("Новая МП")}, parent) {
  AddSortMenu();
  FormCreate();
}

// ---- volumes ----

TFormEditVol::TFormEditVol(QWidget* parent)
    : TFormEditNewNum(
          QStringLiteral("FormEditVol"), QStringLiteral("Редактирование объема единицы товара"),
          {[](const Baz& b) { return b.vol(); }, [](Baz& b, double v) { b.setVol(v); }, "vol", [] { return 6; }},
          {18, 377, 64, 64}, {kName, QStringLiteral("Объем"), QStringLiteral("Новый объем")}, parent) {
  AddSortMenu();
  AddSeparator();
  MenuSetAllDoc = AddMenu(QStringLiteral("Проставить значения во все документы"));
  connect(MenuSetAllDoc, &QAction::triggered, this, [this] { MenuSetAllDocClick(); });
  FormCreate();
}

// Saves first, then carries the volumes into the stored documents; a false answer from
// SaveAndAskForDocs ends the command before any document is opened.
void TFormEditVol::MenuSetAllDocClick() {
  // In SQL mode the documents are not in the store's files: the save stands
  // and the pass is refused, as for the other attributes.
  if (!SaveAndAskForDocs()) return;
  TFormDuma2 wait(this);
  wait.show();
  Guard([&] {
    // The index is built from the grid before the write lock is taken, which keeps the locked
    // stretch down to the walk itself. The lock object lives inside the lambda and is gone before
    // the wait window is hidden.
    const AttrCodeIndex index(*StGEdit, AttrCodeIndex::ExactModel, AttrCodeIndex::FirstRow);
    FlatStoreLocker lock(FlatLockWrite);
    WalkSevenFiles(VolWriter(index));
  });
  wait.hide();
}

// ---- minimum stock ----

TFormEditMinKl::TFormEditMinKl(QWidget* parent)
    : TFormEditNewNum(QStringLiteral("FormEditMinKl"), QStringLiteral("Редактирование минимального остатка"),
                      {[](const Baz& b) { return b.min_kl(); }, [](Baz& b, double v) { b.setMin_kl(v); }, "min_kl",
                       [] { return globals().DigitsKol; }},
                      {18, 377, 64, 64}, {kName, QStringLiteral("Мин. кол-во"), QStringLiteral("Новое мин. кол-во")},
                      parent) {
  AddSortMenu();
  FormCreate();
}

// ---- universal codes ----

TFormEditMD::TFormEditMD(QWidget* parent)
    : TFormEditNewNum(QStringLiteral("FormEditMD"), QString(),
                      {[](const Baz& b) { return static_cast<double>(b.tvUID()); },
                       [](Baz& b, double v) { b.setTvUID(AttrCode(v)); }, "tvuid", nullptr},
                      {18, 249, 64, 64}, {kName, QStringLiteral("     Koд "), QStringLiteral("Новый код")}, parent) {
  setWindowTitle(QStringLiteral("Редактирование универсальных кодов товаров"));
  MenuSave = AddMenu(QStringLiteral("Запомнить код"), QKeySequence(Qt::CTRL | Qt::Key_Insert));
  MenuIns = AddMenu(QStringLiteral("Вставить код"), QKeySequence(Qt::SHIFT | Qt::Key_Insert));
  MenuSet = AddMenu(QStringLiteral("Установить код"), QKeySequence(Qt::Key_F12));
  AddSeparator();
  AddSortMenu();
  connect(MenuSave, &QAction::triggered, this, [this] { MenuSaveClick(); });
  connect(MenuIns, &QAction::triggered, this, [this] { MenuInsClick(); });
  connect(MenuSet, &QAction::triggered, this, [this] { MenuSetClick(); });
  FormCreate();
}

// The text passes through a 32-bit integer, so the accepted code is whole and a double holds it
// exactly. On failure v is not touched and the caller keeps the previous code.
bool TFormEditMD::ReadNew(const QString& text, double& v) const {
  int32_t n = 0;
  if (!ReadWholeNumber(text.trimmed(), n)) return false;
  v = n;
  return true;
}

void TFormEditMD::MenuSaveClick() {
  if (const TBzElem* e = Current()) BufMD = AttrCode(e->CenSel);
}

void TFormEditMD::MenuInsClick() {
  TBzElem* e = Current();
  if (!e) return;
  if (e->b.tvUID() != BufMD) {
    e->CenSel = BufMD;
    e->KeySel = true;
  }
  StGEdit->SelRowRefresh();
}

// Proposes the row's own goods code as its universal code: goods code 123 gives the new code 123.
// The row is marked without a comparison, even when the stored code already equals it.
void TFormEditMD::MenuSetClick() {
  TBzElem* e = Current();
  if (!e) return;
  e->CenSel = AttrCode(e->b);
  e->KeySel = true;
  StGEdit->SelRowRefresh();
}

// ---- unit weights ----

TFormEditMP2::TFormEditMP2(QWidget* parent)
    : TFormEditAttr(QStringLiteral("FormEditMP2"), QStringLiteral("Редактирование веса единицы товара"), true, parent) {
  SetWidths({18, 270, 64, 64, 64, 64});
  MenuSort = AddMenu(QStringLiteral("Смена порядка сортировки"), QKeySequence(Qt::CTRL | Qt::Key_S));
  AddSeparator();
  MenuSetVB = AddMenu(QStringLiteral("Перенести вес нетто в вес брутто по всем товарам"));
  connect(MenuSort, &QAction::triggered, this, [this] { MenuSortClick(); });
  connect(MenuSetVB, &QAction::triggered, this, [this] { MenuSetVBClick(); });
  FormCreate();
}

// The same two stored fields serve three purposes, chosen by the global settings each time the
// window is shown. Column 0 holds the marker and has no header in the list, so 6 columns go with 5
// headers and 4 columns with 3. The narrow forms leave out the second pair.
void TFormEditMP2::showEvent(QShowEvent* e) {
  TFormEditAttr::showEvent(e);
  const Globals& g = globals();
  QStringList h{kName, QStringLiteral("Вес(нетто)"), QStringLiteral("Новый вес(нетто)"), QStringLiteral("Вес(брутто)"),
                QStringLiteral("Новый вес(брутто)")};
  int cols = 6;
  if (g.UsePV) {
    h = {kName, QStringLiteral("% выхода ГП"), QStringLiteral("Новый % выхода ГП")};
    setWindowTitle(QStringLiteral("Редактирование % выхода ГП"));
    cols = 4;
  }
  // Tested after UsePV on purpose of order: when both settings are on, this block replaces the
  // headers and the title set above.
  if (g.Mip2) {
    h = {kName, QStringLiteral("МП 2"), QStringLiteral("Новая МП 2")};
    setWindowTitle(QStringLiteral("Редактирование 2-й минимальной партии"));
    cols = 4;
  }
  StGEdit->SetColCount(cols);
  SetHeaders(h);
}

// Asks TestFlagEdit for each row, so a change in the second number alone also counts as an unsaved
// edit.
bool TFormEditMP2::IsEdit() {
  for (int i = 0; i < StGEdit->Count(); ++i)
    if (TestFlagEdit(i)) return true;
  return false;
}

QString TFormEditMP2::Marker(const TBzElem& e) const {
  return e.KeySel || e.FlagInfo ? QStringLiteral(" > ") : QStringLiteral("   ");
}

QString TFormEditMP2::CellText(const TBzElem& e, int col) const {
  const int d = globals().DigitsKol;
  switch (col) {
    case 2: return fmtKol(d, e.b.mip2());
    case 3: return e.KeySel ? fmtKol(d, e.CenSel) : QString();
    case 4: return fmtKol(d, e.b.vb());
    case 5: return e.FlagInfo ? fmtKol(d, e.RCenSel) : QString();
  }
  return {};
}

void TFormEditMP2::SetDataFile() {
  TFormEditAttr::SetDataFile();
  KeepFirstRowPerCode(*StGEdit);
}

// Columns 3 and 5 are judged separately, each against its own stored value. Typing the stored
// gross weight back clears FlagInfo but leaves a pending net weight marked.
void TFormEditMP2::InGrid(int acol, int arow) {
  if (arow < 0 || arow >= StGEdit->Count()) return;
  TBzElem* e = Item(arow);
  double v = 0;
  const bool read = AttrReadNumber(GEditText(), v);
  if (acol == 3) {
    if (read) e->CenSel = v;
    e->KeySel = e->CenSel != e->b.mip2();
  } else if (acol == 5) {
    if (read) e->RCenSel = v;
    e->FlagInfo = e->RCenSel != e->b.vb();
  }
}

void TFormEditMP2::MenuSetVBClick() {
  if (!MesQuestionWarn(QStringLiteral("Перенести вес нетто в вес брутто по всем товарам ?"))) return;
  for (int i = 0; i < StGEdit->Count(); ++i) {
    TBzElem* e = Item(i);
    // Rows without a positive net weight are passed over, so a zero does not wipe out a gross
    // weight that is already known. A row with net 0.35 gets a new gross of 0.35.
    if (!(e->b.mip2() > 0)) continue;
    e->RCenSel = e->b.mip2();
    e->FlagInfo = true;
  }
  StGEdit->GridRefresh();
}

// The two flags are tested one by one, because a row marked for one weight must leave the other
// weight of the record as it is.
void TFormEditMP2::CopyFields(const TBzElem& row, Baz& rec) const {
  if (row.KeySel) rec.setMip2(row.CenSel);
  if (row.FlagInfo) rec.setVb(row.RCenSel);
}

// Sends up to two updates for a row, one for each marked number, under the same goods code.
void TFormEditMP2::SaveItemSql(const TBzElem& row) {
  if (row.KeySel) UpdateAttrDouble(QStringLiteral("mip2"), AttrCode(row.b), row.CenSel);
  if (row.FlagInfo) UpdateAttrDouble(QStringLiteral("vb"), AttrCode(row.b), row.RCenSel);
}

// ---- sequence numbers ----

TFormEditSN::TFormEditSN(QWidget* parent)
    : TFormEditAttr(QStringLiteral("FormEditSN"), QStringLiteral("Редактирование порядкового номера товара"), false,
                    parent) {
  SetWidths({18, 249, 64, 64});
  StGEdit->setContextMenuPolicy(Qt::NoContextMenu);
  FormCreate();
}

void TFormEditSN::showEvent(QShowEvent* e) {
  TFormEditAttr::showEvent(e);
  SetHeaders({kName, QStringLiteral("   N"), QStringLiteral("Новый N")});
}

// Loads the rows itself instead of calling the inherited SetDataFile. CenSel has to be filled for
// all rows left after the thinning: RowMarked is true for each of them, so a row without its
// number would be stored with whatever CenSel held.
void TFormEditSN::SetDataFile() {
  LoadAttrRowsFile(*StGEdit);
  KeepFirstRowPerCode(*StGEdit);
  for (int i = 0; i < StGEdit->Count(); ++i) Item(i)->CenSel = Item(i)->b.sn();
}

// Unlike the other windows, the new number is shown on untouched rows too, since renumbering can
// change them.
QString TFormEditSN::CellText(const TBzElem& e, int col) const {
  if (col == 2) return QString::asprintf("%9d", e.b.sn());
  if (col == 3) return FormatFixed(9, 0, e.CenSel, DefaultFormatSettings(), true);
  return {};
}

// SnTake works on the whole list, as one typed number can shift others, so the whole grid is
// redrawn and not just the edited row.
void TFormEditSN::InGrid(int acol, int arow) {
  if (acol != 3 || arow < 0 || arow >= StGEdit->Count()) return;
  SnTake(*StGEdit, arow, GEditText());
  StGEdit->GridRefresh();
}

// CenSel is a double while the card keeps an integer; lround goes to the nearest whole number,
// where a plain cast would cut 6.9999 down to 6.
void TFormEditSN::CopyFields(const TBzElem& row, Baz& rec) const {
  rec.setSn(static_cast<int32_t>(std::lround(row.CenSel)));
}

}  // namespace lmw::goods
