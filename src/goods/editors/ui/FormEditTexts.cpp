/*
 * Edits text attributes of the goods card, with names, VAT rates and certificate dates handled by
 * windows of their own. In the text windows a field description gives the getter, the setter, the
 * width and the database key, and typed or pasted text goes through SetText, which changes the
 * row's card record and marks it with KeySel. The name window differs: it keeps the new name in
 * Prim and leaves the loaded one in the record for comparison. Bulk commands and file loads work
 * on the whole grid in memory, and marked rows reach the database through the SaveItemSql methods,
 * addressed by goods code.
 */
#include "goods/editors/ui/FormEditTexts.h"
#include "goods/GoodsStorage.h"

#include <QAction>
#include <QMenu>

#include "base/Dates.h"
#include "base/Globals.h"
#include "base/NumberText.h"
#include "common/AccessChecks.h"
#include "common/ui/windows/FormDuma.h"
#include "model/clients/KlientLookup.h"

namespace lmw::goods {

namespace {
const QString kFormEditTextsName = QStringLiteral("            Наименование");
}  // namespace

// ---- one text field ----

TFormEditTextAttr::TFormEditTextAttr(const QString& objName, const QString& caption, Field f, QWidget* parent)
    : TFormEditAttr(objName, caption, true, parent), F(f) {}

// Creates and connects the three shared commands. A window that wants another action behind one of
// them has to drop the connection made here first, as TFormEditPrim does with MenuEdit.
void TFormEditTextAttr::AddCopyMenus(const QString& save, const QString& ins, const QString& edit) {
  MenuSavePrim = AddMenu(save, QKeySequence(Qt::CTRL | Qt::Key_Insert));
  MenuInsPrim = AddMenu(ins, QKeySequence(Qt::SHIFT | Qt::Key_Insert));
  MenuEdit = AddMenu(edit, QKeySequence(Qt::Key_F2));
  connect(MenuSavePrim, &QAction::triggered, this, [this] { MenuSavePrimClick(); });
  connect(MenuInsPrim, &QAction::triggered, this, [this] { MenuInsPrimClick(); });
  connect(MenuEdit, &QAction::triggered, this, [this] { MenuEditClick(); });
}

void TFormEditTextAttr::AddSortMenu() {
  MenuSort = AddMenu(QStringLiteral("Смена порядка сортировки"), QKeySequence(Qt::CTRL | Qt::Key_S));
  connect(MenuSort, &QAction::triggered, this, [this] { MenuSortClick(); });
}

// The one place where the text field is changed and marked together. Equal text returns false and
// leaves the row unmarked; other text is cut to the field width, so 35 characters typed into a
// 30-character field keep the first 30.
bool TFormEditTextAttr::SetText(TBzElem& e, const QString& t) {
  if (t == F.get(e.b)) return false;
  F.set(e.b, t.left(F.width));
  e.KeySel = true;
  return true;
}

// Takes column 2 and ignores the others, so a derived window with more editable columns must
// handle those before passing the call on. The old text is overwritten in the record, and typing
// it again does not take the mark away.
void TFormEditTextAttr::InGrid(int acol, int arow) {
  if (acol == 2 && arow >= 0 && arow < StGEdit->Count()) SetText(*Item(arow), GEditText());
}

void TFormEditTextAttr::MenuSavePrimClick() {
  if (const TBzElem* e = Current()) BufName = F.get(e->b);
}

void TFormEditTextAttr::MenuInsPrimClick() {
  if (TBzElem* e = Current()) SetText(*e, BufName);
  StGEdit->SelRowRefresh();
}

// Writes the text back from the record, where SetText has already cut it to the width.
void TFormEditTextAttr::SaveItemSql(const TBzElem& row) {
  UpdateAttrString(QString::fromLatin1(F.key), AttrCode(row.b), F.get(row.b));
}

// ---- customs numbers and countries ----

TFormEditNote30::TFormEditNote30(const QString& objName, const QString& caption, Field f, const QString& head,
                                 QWidget* parent)
    : TFormEditTextAttr(objName, caption, f, parent), Head(head) {
  SetWidths({18, 245, 245});
  AddCopyMenus(QStringLiteral("Запомнить примечание"), QStringLiteral("Вставить примечание"),
               QStringLiteral("Редактировать"));
  AddSeparator();
  AddSortMenu();
  // The object is still a TFormEditNote30 while this runs, so virtual calls made from here cannot
  // reach overrides in the customs number and country windows. What those windows need at creation
  // has to arrive through the constructor arguments.
  FormCreate();
}

void TFormEditNote30::showEvent(QShowEvent* e) {
  TFormEditTextAttr::showEvent(e);
  SetHeaders({kFormEditTextsName, Head});
}

TFormEditGTD::TFormEditGTD(QWidget* parent)
    : TFormEditNote30(
          QStringLiteral("FormEditGTD"), QStringLiteral("Редактирование номера ГТД"),
          {[](const Baz& b) { return b.name4(); }, [](Baz& b, const QString& t) { b.setName4(t); }, 30, "name4"},
          QStringLiteral("               Номер ГТД"), parent) {}

TFormEditN3::TFormEditN3(QWidget* parent)
    : TFormEditNote30(
          QStringLiteral("FormEditN3"), QStringLiteral("Редактирование страны происхождения"),
          {[](const Baz& b) { return b.name3(); }, [](Baz& b, const QString& t) { b.setName3(t); }, 30, "name3"},
          QStringLiteral("Страна происхождения"), parent) {}

// Pads the code to five digits: 42 is shown as 00042, while a longer code is printed in full.
QString TFormEditN3::CodeStatus(const TBzElem& e) const {
  return QString::asprintf("Код товара - %05d ", AttrCode(e.b));
}

// ---- additional codes ----

TFormEditName8::TFormEditName8(QWidget* parent)
    : TFormEditTextAttr(
          QStringLiteral("FormEditName8"), QStringLiteral("Редактирование дополнительных кодов товара"),
          {[](const Baz& b) { return b.name8(); }, [](Baz& b, const QString& t) { b.setName8(t); }, 24, "name8"},
          parent) {
  SetWidths({18, 245, 245});
  AddCopyMenus(QStringLiteral("Запомнить штрих-код"), QStringLiteral("Вставить штрих-код"),
               QStringLiteral("Редактирование"));
  AddSeparator();
  AddSortMenu();
  AddSeparator();
  MenuSetCode = AddMenu(QStringLiteral("Проставить коды на пустые места"));
  AddSeparator();
  MenuSaveToFile = AddMenu(QStringLiteral("Сохранить в файле"));
  MenuLoadOfFile = AddMenu(QStringLiteral("Загрузить из файла "));
  connect(MenuSetCode, &QAction::triggered, this, [this] { MenuSetCodeClick(); });
  connect(MenuSaveToFile, &QAction::triggered, this, [this] { MenuSaveToFileClick(); });
  connect(MenuLoadOfFile, &QAction::triggered, this, [this] { MenuLoadOfFileClick(); });
  FormCreate();
}

void TFormEditName8::showEvent(QShowEvent* e) {
  TFormEditTextAttr::showEvent(e);
  SetHeaders({kFormEditTextsName, QStringLiteral("    Дополнительный код товара")});
}

// Replaces the general version in order to trim the value sent to the database; the text in the
// row itself keeps its spaces.
void TFormEditName8::SaveItemSql(const TBzElem& row) {
  UpdateAttrString(QStringLiteral("name8"), AttrCode(row.b), row.b.name8().trimmed());
}

// Passes a getter and a setter for name8, so that the shared filling routine works on this field.
// Any number of rows can change, hence the redraw of the whole grid.
void TFormEditName8::MenuSetCodeClick() {
  SetCodesOnEmpty(
      *StGEdit, [](const Baz& b) { return b.name8(); }, [](Baz& b, const QString& t) { b.setName8(t); });
  StGEdit->GridRefresh();
}

void TFormEditName8::MenuSaveToFileClick() {
  const QString path = SaveFile(QStringLiteral("Коды у покупателя.txt"));
  if (path.isEmpty()) return;
  Guard([&] { SaveAttrCodeFile(*StGEdit, path, [](const Baz& b) { return b.name8(); }); });
}

// An empty path means that no file was chosen, and the list is left alone.
void TFormEditName8::MenuLoadOfFileClick() {
  const QString path = OpenFile();
  if (path.isEmpty()) return;
  Guard([&] { Name8LoadFile(*StGEdit, path); });
}

// ---- names ----

TFormEditName::TFormEditName(QWidget* parent)
    : TFormEditAttr(QStringLiteral("FormEditName"), QStringLiteral("Редактирование наименований"), true, parent) {
  SetWidths({18, 249, 235});
  MenuSaveName = AddMenu(QStringLiteral("Запомнить наименование"), QKeySequence(Qt::CTRL | Qt::Key_Insert));
  MenuInsName = AddMenu(QStringLiteral("Вставить наименование"), QKeySequence(Qt::SHIFT | Qt::Key_Insert));
  AddSeparator();
  MenuSort = AddMenu(QStringLiteral("Смена порядка сортировки"), QKeySequence(Qt::CTRL | Qt::Key_S));
  AddSeparator();
  LoadOfFile = AddMenu(QStringLiteral("Загрузить из файла"));
  connect(MenuSaveName, &QAction::triggered, this, [this] { MenuSaveNameClick(); });
  connect(MenuInsName, &QAction::triggered, this, [this] { MenuInsNameClick(); });
  connect(MenuSort, &QAction::triggered, this, [this] { MenuSortClick(); });
  connect(LoadOfFile, &QAction::triggered, this, [this] { LoadOfFileClick(); });
  FormCreate();
}

void TFormEditName::showEvent(QShowEvent* e) {
  TFormEditAttr::showEvent(e);
  SetHeaders({kFormEditTextsName, QStringLiteral("      Новое наименование")});
}

// Hands both readers to the storage object, one for the store's files and one for SQL, and then
// prepares the second copy of the name that the rest of this window works on.
void TFormEditName::SetData() {
  // The name as stored, underscores and all: the new name replaces it whole.
  goodsStorage().loadAttrRows([this] { LoadAttrRowsFile(*StGEdit); }, [this] { LoadAttrRowsSqlAsStored(*StGEdit); });
  // Prim must start equal to the stored name: InGrid and MenuInsNameClick compare with it to tell
  // a real change from an untouched row.
  for (int i = 0; i < StGEdit->Count(); ++i) Item(i)->EditMore().Prim = Item(i)->b.name();
}

// Typed text is compared with the pending name in Prim, not with the stored one, so a second edit
// of the same row is judged against the first. PaddedName brings the text into its kept form
// before the row is marked.
void TFormEditName::InGrid(int acol, int arow) {
  if (acol != 2 || arow < 0 || arow >= StGEdit->Count()) return;
  TBzElem* e = Item(arow);
  const QString t = GEditText();
  if (t == e->More().Prim) return;
  e->EditMore().Prim = PaddedName(t);
  e->KeySel = true;
}

void TFormEditName::MenuSaveNameClick() {
  if (const TBzElem* e = Current()) BufName = e->More().Prim;
}

// The buffer was filled from another row's Prim, so it is cut to 250 characters but not passed
// through PaddedName.
void TFormEditName::MenuInsNameClick() {
  TBzElem* e = Current();
  if (e && e->More().Prim != BufName) {
    e->EditMore().Prim = BufName.left(250);
    e->KeySel = true;
  }
  StGEdit->SelRowRefresh();
}

void TFormEditName::LoadOfFileClick() {
  const QString path = OpenFile();
  if (path.isEmpty()) return;
  Guard([&] { NameLoadFile(*StGEdit, path); });
}

// The new name comes from Prim, because the record still holds the name as it was loaded.
void TFormEditName::SaveItemSql(const TBzElem& row) {
  UpdateAttrString(QStringLiteral("name"), AttrCode(row.b), row.More().Prim);
}

// ---- VAT rates ----

TFormEdNDS::TFormEdNDS(QWidget* parent)
    : TFormEditAttr(QStringLiteral("FormEdNDS"), QStringLiteral("Редактирование ставок НДС"), true, parent) {
  SetWidths({18, 364, 64, 64});
  MenuSort = AddMenu(QStringLiteral("Смена порядка сортировки"), QKeySequence(Qt::CTRL | Qt::Key_S));
  AddSeparator();
  MenuSetPr = AddMenu(QStringLiteral("Проставить приходный НДС"));
  MenuNDS18 = AddMenu(QStringLiteral("Сменить НДС 18% на 20%"));
  connect(MenuSort, &QAction::triggered, this, [this] { MenuSortClick(); });
  connect(MenuSetPr, &QAction::triggered, this, [this] { MenuSetPrClick(); });
  connect(MenuNDS18, &QAction::triggered, this, [this] { MenuNDS18Click(); });
  FormCreate();
}

// The incoming rate has a column only when one of two settings is on. The column count is set
// before the width and the headers, which refer to column 3.
void TFormEdNDS::showEvent(QShowEvent* e) {
  TFormEditAttr::showEvent(e);
  const bool incoming = globals().UseDopNal || globals().FlagUseMaxSale;
  StGEdit->SetColCount(incoming ? 4 : 3);
  if (incoming) StGEdit->SetColWidth(3, 64);
  QStringList h{QStringLiteral("       Наименование"), QStringLiteral("НДС")};
  if (incoming) h << QStringLiteral("НДС(прих.)");
  SetHeaders(h);
}

QString TFormEdNDS::CellText(const TBzElem& e, int col) const {
  if (col == 2) return AttrFmt82(e.b.pnds());
  if (col == 3) return AttrFmt82(e.b.ppnds());
  return {};
}

// Unreadable text and an unchanged rate leave the row unmarked. The choice between the rates is
// column 2 or anything else that EditableColumn admits, so a further editable column would need
// its own branch here and below.
void TFormEdNDS::InGrid(int acol, int arow) {
  if (arow < 0 || arow >= StGEdit->Count() || !EditableColumn(acol)) return;
  Baz& b = Item(arow)->b;
  double v = 0;
  if (!AttrReadNumber(GEditText(), v)) return;
  const double old = acol == 2 ? b.pnds() : b.ppnds();
  if (v == old) return;
  if (acol == 2)
    b.setPnds(v);
  else
    b.setPpnds(v);
  Item(arow)->KeySel = true;
}

void TFormEdNDS::MenuSetPrClick() {
  NdsSetIncoming(*StGEdit);
  StGEdit->GridRefresh();
}

// The rule for which rows change lies in NdsSwitch18To20; the grid only has to be redrawn
// afterwards, as several rows may differ.
void TFormEdNDS::MenuNDS18Click() {
  NdsSwitch18To20(*StGEdit);
  StGEdit->GridRefresh();
}

// ---- notes and certificate dates ----

TFormEditPrim::TFormEditPrim(QWidget* parent)
    : TFormEditTextAttr(
          QStringLiteral("FormEditPrim"), QStringLiteral("Редактирование примечаний (сертификатов)"),
          {[](const Baz& b) { return b.name2(); }, [](Baz& b, const QString& t) { b.setName2(t); }, 156, "name2"},
          parent) {
  SetWidths({18, 245, 245});
  AddCopyMenus(QStringLiteral("Запомнить примечание"), QStringLiteral("Вставить примечание"),
               QStringLiteral("Редактирование"));
  // AddCopyMenus has already tied this action to MenuEditClick. Without the disconnect one press
  // of F2 would run both handlers. It has to stand after AddCopyMenus and before the new connect,
  // since it removes all connections of this signal to the window.
  disconnect(MenuEdit, &QAction::triggered, this, nullptr);
  connect(MenuEdit, &QAction::triggered, this, [this] { MenuEditPrimClick(); });
  AddSeparator();
  AddSortMenu();
  MenuSpecSort = AddMenu(QStringLiteral("Сортировка по кодам производителя"));
  MenuSpecSort->setCheckable(true);
  AddSeparator();
  MenuExpTxt = AddMenu(QStringLiteral("Экспорт в текстовый файл"));
  MenuImport = AddMenu(QStringLiteral("Импорт по кодам производителя"));
  connect(MenuSpecSort, &QAction::triggered, this, [this] { MenuSpecSortClick(); });
  connect(MenuExpTxt, &QAction::triggered, this, [this] { MenuExpTxtClick(); });
  connect(MenuImport, &QAction::triggered, this, [this] { MenuImportClick(); });
  connect(PMenu, &QMenu::aboutToShow, this, [this] { PopMenuEditPrimPopup(); });
  // The check mark is read at each comparison, so MenuSpecSort must exist before rows are
  // compared. Both keys of a pair are built with the same setting, which keeps the order
  // consistent while it does not change.
  StGEdit->BindCompare<TBzElem>([this](const TBzElem& a, const TBzElem& b) {
    const bool maker = MenuSpecSort->isChecked();
    return AttrCompareKeys(a, b, PrimSortKey(a, maker, true), PrimSortKey(b, maker, true));
  });
  StGEdit->BindColorBk<TBzElem>(
      [](const TBzElem& e, int) { return IsSrokGodnWarnPrim(e.b) ? TColor(0x00, 0xFF, 0xFF) : TColor(); });
  PopMenuEditPrimPopup();
  FormCreate();
}

// The date and supplier columns appear together under FlagUseFastOpt: 5 columns with 4 headers, or
// 3 columns with 2, the marker column having none.
void TFormEditPrim::showEvent(QShowEvent* e) {
  TFormEditTextAttr::showEvent(e);
  QStringList h{kFormEditTextsName, QStringLiteral("              Примечание")};
  if (globals().FlagUseFastOpt) {
    StGEdit->SetColCount(5);
    StGEdit->SetColWidth(4, 150);
    h << QStringLiteral("Дата серт.") << QStringLiteral("Поставщик");
  } else {
    StGEdit->SetColCount(3);
  }
  SetHeaders(h);
}

// Follows the same check mark as the comparison, so the row key and the sort order switch
// together.
QString TFormEditPrim::RowKey(const TBzElem& e) const { return PrimSortKey(e, MenuSpecSort->isChecked(), false); }

// A certificate date of zero means that none is set, and it is shown as an empty cell instead of
// the zero day of the calendar.
QString TFormEditPrim::CellText(const TBzElem& e, int col) const {
  switch (col) {
    case 2: return e.b.name2();
    case 3: return e.b.dsert() > 0 ? DateToShortStr(e.b.dsert()) : QString();
    case 4: return NameKl(e.b.ps(), false);
  }
  return {};
}

// Column 3 is a date and is handled here; the rest goes to the text version, which accepts column
// 2. A date that cannot be read, or one equal to the stored date, changes nothing and does not
// mark the row.
void TFormEditPrim::InGrid(int acol, int arow) {
  if (arow < 0 || arow >= StGEdit->Count()) return;
  if (acol != 3) {
    TFormEditTextAttr::InGrid(acol, arow);
    return;
  }
  TBzElem* e = Item(arow);
  TDateTime d = 0;
  if (!EditableColumn(3) || !ReadCertDate(GEditText(), d) || d == e->b.dsert()) return;
  e->b.setDsert(d);
  e->KeySel = true;
}

// Editing starts in the current column if that is the note or an editable date, and in the note
// otherwise. From the supplier in column 4, for example, F2 opens column 2.
void TFormEditPrim::MenuEditPrimClick() {
  const int col = StGEdit->Col();
  EditColumn(col == 2 || (col == 3 && EditableColumn(3)) ? col : 2);
}

// Toggling the check mark changes the comparison but moves no rows by itself; ReInsert puts them
// in again under the new order. The redraw and ShowCode then bring the display in line with it.
void TFormEditPrim::MenuSpecSortClick() {
  StGEdit->ReInsert();
  StGEdit->GridRefresh();
  ShowCode();
}

void TFormEditPrim::MenuExpTxtClick() {
  const QString path = SaveFile(QStringLiteral("Список примечаний.txt"));
  if (path.isEmpty()) return;
  TFormDuma duma(this);
  duma.show();
  // The hide call stands outside the guarded lambda, after the export has ended, so the wait
  // window stays up for the whole of the writing.
  Guard([&] { PrimExportFile(*StGEdit, path); });
  duma.hide();
}

void TFormEditPrim::MenuImportClick() {
  const QString path = OpenFile();
  if (path.isEmpty()) return;
  Guard([&] { PrimImportFile(*StGEdit, path); });
}

// Whether notes can be imported depends on the storage in use, so this is asked again each time
// the menu opens.
void TFormEditPrim::PopMenuEditPrimPopup() { MenuImport->setVisible(goodsStorage().importsNotes()); }

// A row can be marked for its note or for its date with the same KeySel, which does not tell them
// apart, so both fields are copied.
void TFormEditPrim::CopyFields(const TBzElem& row, Baz& rec) const {
  rec.setName2(row.b.name2());
  rec.setDsert(row.b.dsert());
}

// For the same reason both updates are sent, even if just one of the values was edited.
void TFormEditPrim::SaveItemSql(const TBzElem& row) {
  const int32_t code = AttrCode(row.b);
  UpdateAttrString(QStringLiteral("name2"), code, row.b.name2());
  UpdateAttrDate(QStringLiteral("dsert"), code, row.b.dsert());
}

}  // namespace lmw::goods
