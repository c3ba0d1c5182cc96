/*
 * Grid editors for the discount lists, each keeping one kind of record. A constructor sets the
 * columns, the cell texts and the row order, calls SetUpEditing, makes sure the file exists, and
 * calls FormCreate last, when everything it may rely on is in place. A typed value goes from
 * InGrid through TakeNumber into the row's record, and SaveData writes out what Records() returns.
 * Rows are deleted by a mark that can be taken back.
 */
#include "docs/retail/ui/SaleEditors.h"

#include <QAction>
#include <QDialog>
#include <QMenu>
#include <algorithm>

#include "base/Globals.h"
#include "base/messages/MessageBox.h"
#include "base/messages/MessageCatalog.h"
#include "base/NumberText.h"
#include "clients/KlientLookups.h"
#include "docs/retail/SaleFiles.h"
#include "docs/retail/SaleLists.h"
#include "docs/retail/ui/ListBz02.h"
#include "goods/ListBz.h"
#include "model/clients/KlientLookup.h"

namespace lmw {

namespace {
// Formats percentages as well as sums, so both show two decimals.
QString money(double v) { return FmtKolType(10, 2, QStringLiteral("n"), v); }

// A missing list file is made at creation; an error is shown, the editor opens.
void ensureShown(const StoreFile& f) {
  try {
    EnsureSaleFile(f);
  } catch (const std::exception& e) {
    MesError(QString::fromUtf8(e.what()));
  }
}
}  // namespace

// ---- the common part ----

TFormSaleListBase::TFormSaleListBase(QWidget* parent) : TFormEditStandart(parent) {
  PMenu = new QMenu(this);
  // With this policy Qt emits a signal instead of opening a menu itself. The point arrives in
  // viewport coordinates, hence the mapping through viewport(). The menu stays empty until
  // SetUpEditing fills it.
  StGEdit->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(StGEdit, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& p) { PMenu->popup(StGEdit->viewport()->mapToGlobal(p)); });
}

// Call it once per form: a second call would add the menu items again and wrap the key handler
// twice. The numbers in editable are grid columns, where 0 is the mark column.
void TFormSaleListBase::SetUpEditing(const QString& ins, const QString& del, std::initializer_list<int> editable) {
  MenuIns = PMenu->addAction(ins);
  MenuIns->setShortcut(Qt::Key_Insert);
  MenuDel = PMenu->addAction(del);
  MenuDel->setShortcut(Qt::Key_Delete);
  for (QAction* a : {MenuIns, MenuDel}) {
    // The actions are also added to the form, because with this context a shortcut works only
    // while the focus is in a widget that holds the action or in its children. In the menu alone,
    // Insert and Delete would do nothing while it is closed.
    a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(a);
  }
  connect(MenuIns, &QAction::triggered, this, [this] { MenuInsClick(); });
  connect(MenuDel, &QAction::triggered, this, [this] { MenuDelClick(); });
  editable_ = editable;
  // FEdit is set before StGEditSelectCell runs, so that the handler sees the flag of the new cell.
  // An empty editable list leaves it false in every column.
  StGEdit->OnSelectCell = [this](int acol, int arow) {
    FEdit = std::find(editable_.begin(), editable_.end(), acol) != editable_.end();
    StGEditSelectCell(acol, arow);
  };
  // The key that opens the cell editor carries the separator too (the
  // grid's editor converts the keys typed in it).
  StGEdit->OnKeyPress = [this, base = StGEdit->OnKeyPress](QChar ch) {
    // Either separator key is accepted: if the program uses a comma, typing 2.5 gives 2,5. In a
    // column that is not edited the key passes unchanged. The earlier handler was captured before
    // this one replaced it and still gets every key, so it must be set by then.
    if (FEdit && (ch == QLatin1Char(',') || ch == QLatin1Char('.'))) ch = globals().DecimalSeparator;
    return base(ch);
  };
}

void TFormSaleListBase::MenuDelClick() {
  const int i = StGEdit->SelInd();
  // Covers an empty list and no selection.
  if (i < 0 || i >= StGEdit->Count()) return;
  // Flips the mark, so a second Delete on the same row restores it; the row stays in the grid.
  ToggleDel(i);
  StGEdit->SelRowRefresh();
}

bool TFormSaleListBase::CellNumber(double& v) const { return ReadSaleNumber(GEditText().trimmed(), v); }

void TFormSaleListBase::SetTitles(const QStringList& titles) {
  // Row 0 is the heading and column 0 is left without a title, so titles[0] lands in column 1.
  for (int c = 0; c < titles.size(); ++c) StGEdit->SetCells(c + 1, 0, titles[c]);
}

// ---- the scale by document sum ----

TFormEditSale2::TFormEditSale2(QWidget* parent) : TFormSaleRows(parent) {
  setObjectName(QStringLiteral("FormEditSale2"));
  setWindowTitle(QStringLiteral("Редактирование системы скидок"));
  StGEdit->SetColCount(3);
  StGEdit->SetColWidth(0, 30);
  StGEdit->SetColWidth(1, 70);
  StGEdit->SetColWidth(2, 70);
  StGEdit->BindTexts<TSysSaleElem>([](const TSysSaleElem& e, int col, int row) -> QString {
    switch (col) {
      case 0: return SaleMarkText(e.FDel, row);
      case 1: return money(e.Rec.Sum());
      case 2: return money(e.Rec.Sale());
    }
    return {};
  });
  StGEdit->BindCompare<TSysSaleElem>(CompSysSaleRows);
  SetUpEditing(QStringLiteral("Добавить запись"), QStringLiteral("Удалить запись"), {1, 2});
  SetTitles({QStringLiteral("  Сумма"), QStringLiteral("  Скидка(%)")});
  resize(240, 400);
  ensureShown(fileTable().fsyssale);  // made also while the scale lives in the database
  FormCreate();
}

void TFormEditSale2::SetData() { Fill(LoadSysSaleRows()); }

void TFormEditSale2::SaveData() {
  // The rows are not read back here, unlike in the other editors, so the flag is cleared by hand.
  // If saving throws, Changed keeps its value and the edits are not taken for saved.
  SaveSysSaleRows(Records());
  Changed = false;
}

void TFormEditSale2::InGrid(int acol, int arow) {
  if (acol == 1) TakeNumber(arow, true, [](TSysSale& r, double v) { r.setSum(v); });
  if (acol == 2) TakeNumber(arow, false, [](TSysSale& r, double v) { r.setSale(v); });
}

void TFormEditSale2::MenuInsClick() {
  const int n = StGEdit->Count();
  // The last row is passed as the model for the new one; an empty list passes null.
  Add(NewSysSaleRow(n > 0 ? &Item(n - 1)->Rec : nullptr));
  StGEdit->GoToEnd();
}

// ---- the cumulative scale ----

TFormEditSale4::TFormEditSale4(QWidget* parent) : TFormSaleRows(parent) {
  setObjectName(QStringLiteral("FormEditSale4"));
  setWindowTitle(QStringLiteral("Редактирование накопительной системы скидок"));
  StGEdit->SetColCount(7);
  StGEdit->SetColWidth(0, 18);
  for (int c = 1; c <= 6; ++c) StGEdit->SetColWidth(c, 64);
  StGEdit->BindTexts<TSysSaleBankElem>([](const TSysSaleBankElem& e, int col, int row) -> QString {
    switch (col) {
      case 0: return SaleMarkText(e.FDel, row);
      case 1: return money(e.Rec.Sum());
      case 2: return money(e.Rec.Sale1());
      case 3: return money(e.Rec.Sale2());
      case 4: return money(e.Rec.Sale3());
      case 5: return money(e.Rec.Sale4());
      case 6: return money(e.Rec.Sale5());
    }
    return {};
  });
  StGEdit->BindCompare<TSysSaleBankElem>(CompSysSaleBankRows);
  SetUpEditing(QStringLiteral("Добавить запись"), QStringLiteral("Удалить запись"), {1, 2, 3, 4, 5, 6});
  SetTitles({QStringLiteral("  Сумма"), QStringLiteral("  1-я скидка(%)"), QStringLiteral("  2-я скидка(%)"),
             QStringLiteral("  3-я скидка(%)"), QStringLiteral("  4-я скидка(%)"), QStringLiteral("  5-я скидка(%)")});
  resize(460, 400);
  ensureShown(fileTable().fsyssb);
  FormCreate();
}

void TFormEditSale4::SetData() { Fill(ReadSaleFile<TSysSaleBank>(fileTable().fsyssb)); }

void TFormEditSale4::SaveData() {
  WriteSaleFile(fileTable().fsyssb, Records());
  // Reading back makes the grid show what the file now holds. If the write throws, this is skipped
  // and the edited rows remain.
  SetData();
}

void TFormEditSale4::InGrid(int acol, int arow) {
  using Setter = void (TSysSaleBank::*)(double);
  // The order must follow the grid columns, since the setter is found by column number minus one.
  static const Setter set[] = {&TSysSaleBank::setSum,   &TSysSaleBank::setSale1, &TSysSaleBank::setSale2,
                               &TSysSaleBank::setSale3, &TSysSaleBank::setSale4, &TSysSaleBank::setSale5};
  // Protects the table index: column 0 would read before its start and column 7 past its end.
  if (acol < 1 || acol > 6) return;
  // For column 3 this takes set[2], which is setSale2, and passes false; only column 1, the sum,
  // passes true.
  TakeNumber(arow, acol == 1, [f = set[acol - 1]](TSysSaleBank& r, double v) { (r.*f)(v); });
}

void TFormEditSale4::MenuInsClick() {
  const int n = StGEdit->Count();
  Add(NewSysSaleBankRow(n > 0 ? &Item(n - 1)->Rec : nullptr));
  StGEdit->GoToEnd();
}

// ---- the goods discounts ----

TFormEditSale3::TFormEditSale3(QWidget* parent) : TFormSaleRows(parent) {
  setObjectName(QStringLiteral("FormEditSale3"));
  setWindowTitle(QStringLiteral("Редактирование скидки для товаров"));
  StGEdit->SetColCount(4);
  StGEdit->SetColWidth(0, 18);
  StGEdit->SetColWidth(1, 249);
  StGEdit->SetColWidth(2, 64);
  StGEdit->SetColWidth(3, 64);
  StGEdit->BindTexts<TTovSaleElem>([](const TTovSaleElem& e, int col, int row) -> QString {
    switch (col) {
      case 0: return SaleMarkText(e.FDel, row);
      case 1: return TovSaleGoodsText(e.Rec);
      case 2: return money(e.Rec.Sum());
      case 3: return money(e.Rec.Sale());
    }
    return {};
  });
  StGEdit->BindCompare<TTovSaleElem>(CompTovSaleRows);
  // The goods column is left out: an item comes only from the picker and cannot be typed over.
  SetUpEditing(QStringLiteral("Добавить строку"), QStringLiteral("Удалить строку"), {2, 3});
  SetTitles({QStringLiteral("  Товар"), QStringLiteral("  Сумма"), QStringLiteral("  Скидка(%)")});
  resize(440, 400);
  ensureShown(fileTable().ftovsale);
  FormCreate();
}

void TFormEditSale3::SetData() { Fill(ReadSaleFile<TTovSale>(fileTable().ftovsale)); }

void TFormEditSale3::SaveData() {
  // A threshold changed in the grid may have left a row out of its place;
  // the look-ups rely on the file being sorted.
  StGEdit->ReInsert();
  WriteSaleFile(fileTable().ftovsale, Records());
  SetData();
}

void TFormEditSale3::InGrid(int acol, int arow) {
  if (acol == 2) TakeNumber(arow, true, [](TTovSale& r, double v) { r.setSum(v); });
  if (acol == 3) TakeNumber(arow, false, [](TTovSale& r, double v) { r.setSale(v); });
}

void TFormEditSale3::MenuInsClick() {
  // The picker also returns Rejected when the goods list could not be read, and then no row is
  // added.
  if (ShowListBz02(this) == QDialog::Accepted) AddChosenGoods();
}

void TFormEditSale3::AddChosenGoods() {
  // The picker leaves its result in this shared object, so it has to be read before another choice
  // replaces it. There is no search for an existing row here, unlike in TFormEdFS: one item may be
  // added again with another sum.
  const Baz& b = goods::goodsChoice().ChosenBaz;
  Add(NewTovSaleRow(b.model(), b.name()));
}

// ---- the goods without discounts ----

TFormEdFS::TFormEdFS(QWidget* parent) : TFormSaleRows(parent) {
  setObjectName(QStringLiteral("FormEdFS"));
  setWindowTitle(QStringLiteral("Редактирование списока товаров без скидок"));
  StGEdit->SetColCount(2);
  StGEdit->SetColWidth(0, 18);
  StGEdit->SetColWidth(1, 320);
  StGEdit->BindTexts<TTovSaleElem>([](const TTovSaleElem& e, int col, int row) -> QString {
    return col == 0 ? SaleMarkText(e.FDel, row) : TovSaleGoodsText(e.Rec);
  });
  StGEdit->BindCompare<TTovSaleElem>(CompTovSaleRows);
  // No column can be typed in; rows are only added or marked.
  SetUpEditing(QStringLiteral("Добавить товар"), QStringLiteral("Удалить товар"), {});
  SetTitles({QStringLiteral("  Товар")});
  resize(380, 400);
  ensureShown(fileTable().ftovsale);
  FormCreate();
}

// This is the same file that TFormEditSale3 edits, shown without its sum and percentage, so a
// change made in either editor affects both lists.
void TFormEdFS::SetData() { Fill(ReadSaleFile<TTovSale>(fileTable().ftovsale)); }

void TFormEdFS::SaveData() {
  // The order is restored before writing for the same reason as in TFormEditSale3: the file is
  // shared and must stay sorted.
  StGEdit->ReInsert();
  WriteSaleFile(fileTable().ftovsale, Records());
  SetData();
}

void TFormEdFS::MenuInsClick() {
  if (ShowListBz02(this) == QDialog::Accepted) AddChosenGoods();
}

void TFormEdFS::AddChosenGoods() {
  const Baz& b = goods::goodsChoice().ChosenBaz;
  // Keeps an item from being listed twice: the first row whose NN equals the chosen model ends the
  // search, and a new row is added only when none matches.
  for (int i = 0; i < StGEdit->Count(); ++i)
    if (Item(i)->Rec.NN() == b.model()) {
      if (Item(i)->FDel) ToggleDel(i);  // a row marked for deletion comes back
      StGEdit->GridRefresh();
      return;
    }
  Add(NewTovSaleRow(b.model(), b.name()));
}

// ---- clients with a value ----

TFormSaleClients::TFormSaleClients(QWidget* parent) : TFormSaleRows(parent) {
  StGEdit->BindCompare<TSaleElem>(CompSaleNames);
  SetFind.set(2);
}

void TFormSaleClients::TestFile() { ensureShown(ListFile()); }

void TFormSaleClients::SetData() { Fill(ReadSaleFile<TSale>(ListFile())); }

void TFormSaleClients::SaveData() {
  WriteSaleFile(ListFile(), Records());
  SetData();
}

// Searching goes by the client's name, which is the text of column 2, the one set in SetFind.
QString TFormSaleClients::StrFind(int ind) { return Item(ind)->Rec.Name(); }

void TFormSaleClients::MenuInsClick() {
  const auto& pick = klientPicker();
  // Without a registered picker the command does nothing.
  if (pick) AddClient(pick(3, -1));
}

void TFormSaleClients::AddClient(int32_t code) {
  // Codes up to and including 1000 are ignored, so 1000 adds nothing and 1001 adds a row. Zero and
  // negative codes are dropped by the same test.
  if (code <= 1000) return;
  Add(NewSaleRow(code, NameKl(code, false)));
}

TFormEditSale::TFormEditSale(QWidget* parent) : TFormEditSale(parent, Unfinished{}) {
  Finish(QStringLiteral("FormEditSale"), QStringLiteral("Редактирование скидки для клиентов"));
}

// Sets up the grid but does not load it. A virtual call made during construction reaches only the
// class whose constructor is running, so a derived editor should use this constructor and call
// Finish from its own.
TFormEditSale::TFormEditSale(QWidget* parent, Unfinished) : TFormSaleClients(parent) {
  StGEdit->SetColCount(4);
  StGEdit->SetColWidth(0, 50);
  StGEdit->SetColWidth(1, 60);
  StGEdit->SetColWidth(2, 170);
  StGEdit->SetColWidth(3, 60);
  // Captures this because the last column is formatted by the member ValueText, so the binding
  // must not be used after the form is gone.
  StGEdit->BindTexts<TSaleElem>([this](const TSaleElem& e, int col, int row) -> QString {
    switch (col) {
      case 0: return SaleMarkText(e.FDel, row);
      // Right-aligned to seven places: 1234 gets three leading spaces, and a longer code is not
      // cut.
      case 1: return QString::asprintf("%7d", e.Rec.Code());
      case 2: return e.Rec.Name();
      case 3: return ValueText(e.Rec.Sale());
    }
    return {};
  });
  SetUpEditing(QStringLiteral("Добавить клиента"), QStringLiteral("Удалить клиента"), {3});
  resize(380, 400);
}

void TFormEditSale::Finish(const QString& objectName, const QString& caption) {
  setObjectName(objectName);
  setWindowTitle(caption);
  // The file has to exist before FormCreate, which closes the setup as in the other editors.
  TestFile();
  SetTitles({QStringLiteral("  Код"), QStringLiteral("  Наименование"), ValueTitle()});
  FormCreate();
}

QString TFormEditSale::ValueText(double v) const { return FmtKolType(5, 2, QStringLiteral("n"), v); }

void TFormEditSale::InGrid(int acol, int arow) {
  if (acol == 3) TakeNumber(arow, false, [](TSale& r, double v) { r.setSale(v); });
}

}  // namespace lmw
