/*
 * Edits goods groups and facets in the grid and carries them into stored documents. On the file
 * route the loaded rows are reduced to one per goods code, and the document pass looks values up
 * by that code. Saving runs the inherited save first and then GrupSaved on the marked rows. DopGr
 * decides together whether three more columns are shown, editable, loaded and stored.
 */
#include "goods/editors/ui/FormEditGrup.h"
#include "goods/GoodsStorage.h"

#include <QAction>

#include "base/Globals.h"
#include "base/messages/MessageCatalog.h"
#include "base/SmallProcs.h"
#include "common/ui/windows/FormDuma.h"
#include "store/lock/FlatStoreLock.h"

namespace lmw::goods {

TFormEditGrup::TFormEditGrup(QWidget* parent)
    : TFormEditAttr(QStringLiteral("FormEditGrup"), QStringLiteral("Редактирование товарных групп"), true, parent) {
  SetWidths({18, 249, 64, 64, 64, 64});
  MenuSort = AddMenu(QStringLiteral("Смена порядка сортировки"), QKeySequence(Qt::CTRL | Qt::Key_S));
  MenuSetAllGrup = AddMenu(QStringLiteral("Проставить значения во все документы"));
  connect(MenuSort, &QAction::triggered, this, [this] { MenuSortClick(); });
  connect(MenuSetAllGrup, &QAction::triggered, this, [this] { MenuSetAllGrupClick(); });
  FormCreate();
}

// The chain's extra groups are kept by the database.
bool TFormEditGrup::DopGr() { return goodsStorage().keepsNetMarks() && globals().ConfigCode == QLatin1String("Varnet"); }

void TFormEditGrup::showEvent(QShowEvent* e) {
  // The constructor makes six columns, 0 to 5; the extra ones are 6 to 8. The count test keeps
  // later showings from setting their widths again.
  if (DopGr() && StGEdit->ColCount() < 9) {
    StGEdit->SetColCount(9);
    for (int c = 6; c <= 8; ++c) StGEdit->SetColWidth(c, 150);
  }
  TFormEditAttr::showEvent(e);
  // This flag changes just the titles of columns 4 and 5 here; the cells behind them are read the
  // same way.
  const bool maker = globals().FlagUseMaxSale;
  QStringList h{QStringLiteral("            Наименование"), QStringLiteral("   ТГ"), QStringLiteral("Новая ТГ"),
                maker ? QStringLiteral(" Производитель") : QStringLiteral(" Фасет"),
                maker ? QStringLiteral("Новый производитель") : QStringLiteral("Новый фасет")};
  if (DopGr()) h << QStringLiteral("Доп.группа 1") << QStringLiteral("Доп.группа 2") << QStringLiteral("Доп.секция");
  SetHeaders(h);
}

QString TFormEditGrup::CodeStatus(const TBzElem& e) const {
  // The code is padded to five digits, so 42 is shown as 00042.
  return QString::asprintf("Код товара - %05d ", AttrCode(e.b));
}

void TFormEditGrup::SetDataFile() {
  TFormEditAttr::SetDataFile();
  KeepFirstRowPerCode(*StGEdit);
}

void TFormEditGrup::SetDataSQL() {
  if (DopGr())
    LoadAttrRowsSqlWithDopGr(*StGEdit);
  else
    TFormEditAttr::SetDataSQL();
}

void TFormEditGrup::InGrid(int acol, int arow) {
  if (arow < 0 || arow >= StGEdit->Count() || !EditableColumn(acol)) return;
  TakeGrupText(*Item(arow), acol, GEditText());
}

void TFormEditGrup::SaveData() {
  // If the inherited save throws, GrupSaved is not reached and the rows stay as edited, still
  // marked.
  TFormEditAttr::SaveData();
  for (int i = 0; i < StGEdit->Count(); ++i)
    if (Item(i)->KeySel) GrupSaved(*Item(i));
}

void TFormEditGrup::MenuSetAllGrupClick() {
  if (!SaveKeepingRows()) return;
  // SaveKeepingRows does not repaint, so the changes GrupSaved made to the rows are drawn before
  // the question appears.
  StGEdit->GridRefresh();
  if (!MesQuestion(QStringLiteral("Проставить текущие значения во все документы ?"))) return;
  TFormDuma duma(this);
  duma.show();
  const StageProgress progress = [&](qint64 pos, qint64 size, int stage, int stages) {
    duma.SetGProcInt(static_cast<int>(pos), static_cast<int>(size), stage, stages);
  };
  // saveAttrRows serves here as the switch between storage modes: the rows are already saved, and
  // the two routes are document passes. SQL mode has a pass of its own, so message 300 is not
  // needed.
  goodsStorage().saveAttrRows(
      [&] {
        Guard([&] {
          const AttrCodeIndex index(*StGEdit, AttrCodeIndex::WholeCode, AttrCodeIndex::FirstRow);
          FlatStoreLocker lock(FlatLockWrite);
          WalkSevenFiles(GrupWriter(index), progress);
        });
      },
      [&] { GrupSqlPasses(*StGEdit, progress); });
  duma.hide();
}

}  // namespace lmw::goods
