/*
 * Edits three barcodes, two pack values and a marking number for a goods item, and can push the
 * barcodes into stored documents. Typing, pasting, generating and file loading work on the grid
 * rows; the store is reached through the inherited save. Two commands update the documents: the
 * menu one saves, asks and then locks again for its pass, while the button asks first and holds
 * one lock over both save and pass.
 */
#include "goods/editors/ui/FormEditName6.h"
#include "goods/GoodsStorage.h"

#include <QAction>
#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>

#include "base/Ean13.h"
#include "base/Globals.h"
#include "base/messages/MessageCatalog.h"
#include "base/NumberText.h"
#include "common/ui/windows/FormDuma.h"
#include "common/ui/grids/GridExport.h"
#include "store/lock/FlatStoreLock.h"

namespace lmw::goods {

TFormEditName6::TFormEditName6(QWidget* parent)
    : TFormEditAttr(QStringLiteral("FormEditName6"), QStringLiteral("Редактирование штрих-кодов"), true, parent) {
  SetWidths({18, 240, 150, 50, 150, 50, 150, 50});
  MenuSavePrim = AddMenu(QStringLiteral("Запомнить штрих-код"), QKeySequence(Qt::CTRL | Qt::Key_Insert));
  MenuInsPrim = AddMenu(QStringLiteral("Вставить штрих-код"), QKeySequence(Qt::SHIFT | Qt::Key_Insert));
  MenuEdit = AddMenu(QStringLiteral("Редактирование"), QKeySequence(Qt::Key_F2));
  AddSeparator();
  MenuSort = AddMenu(QStringLiteral("Смена порядка сортировки"), QKeySequence(Qt::CTRL | Qt::Key_S));
  AddSeparator();
  MenuSetCode = AddMenu(QStringLiteral("Проставить коды на пустые места"));
  AddSeparator();
  MenuSaveToFile = AddMenu(QStringLiteral("Сохранить в файле"));
  MenuLoadOfFile = AddMenu(QStringLiteral("Загрузить из файла "));
  MenuLoadOfFile2 = AddMenu(QStringLiteral("Загрузить из файла (только на пустые места)"));
  MenuLoadOfFile3 = AddMenu(QStringLiteral("Загрузить из файла (замена с вопросом)"));
  AddSeparator();
  MenuExpExcel = AddMenu(QStringLiteral("Экспорт в Excel"));
  MenuExpCalc = AddMenu(QStringLiteral("Экспорт в Calc"));
  AddSeparator();
  MenuGenerateBarCode = AddMenu(QStringLiteral("Создать штрих-код"));
  MenuGenerateAllBarCode = AddMenu(QStringLiteral("Создать все штрих-коды"));
  MenuTestBarCode = AddMenu(QStringLiteral("Проверить штрих-код"), QKeySequence(Qt::Key_F12));
  AddSeparator();
  MenuSetAll = AddMenu(QStringLiteral("Проставить значения во все документы"));
  connect(MenuSavePrim, &QAction::triggered, this, [this] { MenuSavePrimClick(); });
  connect(MenuInsPrim, &QAction::triggered, this, [this] { MenuInsPrimClick(); });
  connect(MenuEdit, &QAction::triggered, this, [this] { MenuEditClick(); });
  connect(MenuSort, &QAction::triggered, this, [this] { MenuSortClick(); });
  connect(MenuSetCode, &QAction::triggered, this, [this] { MenuSetCodeClick(); });
  connect(MenuSaveToFile, &QAction::triggered, this, [this] { MenuSaveToFileClick(); });
  // The three load commands share one handler and differ only in how a barcode that is already
  // present is treated.
  connect(MenuLoadOfFile, &QAction::triggered, this, [this] { LoadOfFile(BarCodeLoad::Replace); });
  connect(MenuLoadOfFile2, &QAction::triggered, this, [this] { LoadOfFile(BarCodeLoad::OnlyEmpty); });
  connect(MenuLoadOfFile3, &QAction::triggered, this, [this] { LoadOfFile(BarCodeLoad::AskReplace); });
  connect(MenuExpExcel, &QAction::triggered, this, [this] { MenuExpExcelClick(); });
  connect(MenuExpCalc, &QAction::triggered, this, [this] { MenuExpCalcClick(); });
  connect(MenuGenerateBarCode, &QAction::triggered, this, [this] { MenuGenerateBarCodeClick(); });
  connect(MenuGenerateAllBarCode, &QAction::triggered, this, [this] { MenuGenerateAllBarCodeClick(); });
  connect(MenuTestBarCode, &QAction::triggered, this, [this] { MenuTestBarCodeClick(); });
  connect(MenuSetAll, &QAction::triggered, this, [this] { MenuSetAllClick(); });
  ButSetToDoc = new QPushButton(QStringLiteral("Поставить штрих-коды во всех документах"), Panel1);
  ButSetToDoc->setMinimumWidth(250);
  // Without this, Enter in a dialog could press the button and start the command over the
  // documents.
  ButSetToDoc->setAutoDefault(false);
  // Index 1 puts the button second in the panel's row. With another kind of layout the button
  // remains a plain child of the panel.
  if (auto* row = qobject_cast<QHBoxLayout*>(Panel1->layout())) row->insertWidget(1, ButSetToDoc);
  connect(ButSetToDoc, &QPushButton::clicked, this, [this] { ButSetToDocClick(); });
  resize(904, 412 + 41);
  FormCreate();
}

void TFormEditName6::showEvent(QShowEvent* e) {
  TFormEditAttr::showEvent(e);
  SetHeaders({QStringLiteral("     Наименование"), QStringLiteral(" Штрих-код"), QStringLiteral(" Упак.1"),
              QStringLiteral(" Штрих-код (упак.1)"), QStringLiteral(" Упак.2"), QStringLiteral(" Штрих-код (упак.2)"),
              QStringLiteral(" Маркировка")});
}

QString TFormEditName6::CellText(const TBzElem& e, int col) const {
  // The column numbers here must agree with InGrid and with the headers: 2, 4 and 6 are barcodes,
  // 3 and 5 pack values, 7 the marking.
  switch (col) {
    case 2: return e.b.name6();
    case 3: return FmtKolType(7, globals().MPDigit, QStringLiteral("f"), e.b.mip61());
    case 4: return e.b.name61();
    case 5: return FmtKolType(7, globals().MPDigit, QStringLiteral("f"), e.b.mip62());
    case 6: return e.b.name62();
    case 7: return QString::number(e.b.art3());
    default: return {};
  }
}

void TFormEditName6::InGrid(int acol, int arow) {
  if (arow < 0 || arow >= StGEdit->Count()) return;
  TBzElem* e = Item(arow);
  const QString t = GEditText();
  switch (acol) {
    case 2:
    case 4:
    case 6: {
      const QString old = acol == 2 ? e->b.name6() : acol == 4 ? e->b.name61() : e->b.name62();
      // Leaving a cell unchanged must not mark the row. The comparison uses the whole text and the
      // cut follows: 35 typed characters are stored as the first 30.
      if (t == old) return;
      e->KeySel = true;
      if (acol == 2) e->b.setName6(t.left(30));
      if (acol == 4) e->b.setName61(t.left(30));
      if (acol == 6) e->b.setName62(t.left(30));
      return;
    }
    case 3:
    case 5: {
      double v = 0;
      // Unreadable text leaves both value and mark alone. A readable number marks the row even
      // when it equals the old one.
      if (!AttrReadNumber(t, v)) return;
      if (acol == 3)
        e->b.setMip61(v);
      else
        e->b.setMip62(v);
      e->KeySel = true;
      return;
    }
    case 7: {
      int32_t v = e->b.art3();
      // A failed read puts the stored value back into v, so bad text keeps the old number; the row
      // is marked all the same.
      if (!ReadWholeNumber(t.trimmed(), v)) v = e->b.art3();
      // The range is tested before the cast to eight bits, where 256 would turn into 0 and -1 into
      // 255.
      if (v < 0 || v > 255) {
        MesError(QStringLiteral("Ошибка проверки диапазона: %1 (допустимо от 0 до 255)").arg(v));
        return;
      }
      e->b.setArt3(static_cast<uint8_t>(v));
      e->KeySel = true;
      return;
    }
    default: return;
  }
}

void TFormEditName6::MenuSavePrimClick() {
  const TBzElem* e = Current();
  const int c = StGEdit->Col();
  // Copying from another column leaves the buffer as it was, so an earlier barcode can still be
  // pasted.
  if (!e || (c != 2 && c != 4 && c != 6)) return;
  BufName = BarCodeOfColumn(e->b, c);
}

void TFormEditName6::MenuInsPrimClick() {
  TBzElem* e = Current();
  const int c = StGEdit->Col();
  if (!e || (c != 2 && c != 4 && c != 6)) return;
  // One buffer serves the three barcode columns, so a code copied from column 2 can go into column
  // 4. An equal value does not mark the row; an empty buffer counts as a value and clears a filled
  // cell.
  if (BarCodeOfColumn(e->b, c) != BufName) {
    const QString v = BufName.left(30);
    if (c == 2) e->b.setName6(v);
    if (c == 4) e->b.setName61(v);
    if (c == 6) e->b.setName62(v);
    e->KeySel = true;
  }
  StGEdit->SelRowRefresh();
}

// From the name column editing moves on to the main barcode. Elsewhere the current column is kept,
// and EditColumn opens nothing if that column is not editable.
void TFormEditName6::MenuEditClick() { EditColumn(StGEdit->Col() == 1 ? 2 : StGEdit->Col()); }

void TFormEditName6::MenuSetCodeClick() {
  SetCodesOnEmptyBarCodes(*StGEdit);
  StGEdit->GridRefresh();
}

void TFormEditName6::MenuSaveToFileClick() {
  const QString path = SaveFile(QStringLiteral("Штрих_коды.txt"));
  if (path.isEmpty()) return;
  Guard([&] { SaveBarCodeFile(*StGEdit, path); });
}

void TFormEditName6::LoadOfFile(BarCodeLoad mode) {
  const QString path = OpenFile();
  if (path.isEmpty()) return;
  // Guard repaints after the load, so rows filled before an error are visible too.
  Guard([&] { LoadBarCodeFile(*StGEdit, path, mode); });
}

void TFormEditName6::MenuExpExcelClick() { ExportStGToExcel(StGEdit, this); }
void TFormEditName6::MenuExpCalcClick() { ExportStGToCalc(StGEdit, this); }

void TFormEditName6::MenuGenerateBarCodeClick() {
  // The row is repainted only when GenerateRowBarCode reports success; on an empty grid nothing is
  // called.
  if (TBzElem* e = Current(); e && GenerateRowBarCode(*e)) StGEdit->SelRowRefresh();
}

void TFormEditName6::MenuGenerateAllBarCodeClick() {
  GenerateAllBarCodes(*StGEdit);
  StGEdit->GridRefresh();
}

void TFormEditName6::MenuTestBarCodeClick() {
  const TBzElem* e = Current();
  if (!e) return;
  // Tests the value held in the grid, saved or not, and leaves the row unmarked.
  if (TestBarCode13(BarCodeOfColumn(e->b, StGEdit->Col())))
    MesInfo(QStringLiteral("Штрих-код корректный."));
  else
    MesError(QStringLiteral("Штрих-код не соответствует стандарту EAN13 !"));
}

void TFormEditName6::MenuSetAllClick() {
  // Any store lock taken for the save has been released by the time the question is shown, so the
  // store is not held while the user decides. The pass below takes its own.
  if (!SaveAndAskForDocs()) return;
  TFormDuma duma(this);
  duma.show();
  Guard([&] {
    // The lock belongs to the inner function, so an exception releases it before Guard shows the
    // error box.
    FlatStoreLocker lock(FlatLockWrite);
    WalkSevenFiles(Name6Writer(*StGEdit), [&](qint64 pos, qint64 size, int stage, int stages) {
      duma.SetGProcInt(static_cast<int>(pos), static_cast<int>(size), stage, stages);
    });
  });
  duma.hide();
}

void TFormEditName6::ButSetToDocClick() {
  if (!MesQuestionWarn(QStringLiteral("Поставить штрих-коды во всех документах ?"))) return;
  if (!goodsStorage().setsValuesInDocuments()) {
    ShowMessCode(300);
    return;
  }
  TFormDuma duma(this);
  Guard([&] {
    FlatStoreLocker lock(FlatLockWrite);
    // SaveData is called directly because the lock is already held here. If it throws, Guard
    // reports the error and the documents are not touched, so they do not get barcodes the
    // catalogue failed to store.
    SaveData();
    // Shown only now, because SaveData has a progress window of its own. The hide after Guard also
    // covers the case where this point was not reached.
    duma.show();
    SetBarCodesInDocs(*StGEdit, [&](qint64 pos, qint64 size, int stage, int stages) {
      duma.SetGProcInt(static_cast<int>(pos), static_cast<int>(size), stage, stages);
    });
  });
  duma.hide();
}

}  // namespace lmw::goods
