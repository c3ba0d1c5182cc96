/*
 * Runs one grid window for six kinds of markups, extra prices and percents, where the kind decides
 * the title, the headers, the widths and the card field behind a column. StNacCellOf translates a
 * column into that field for both drawing and typing, and values are changed directly in the row's
 * card record. The bulk command takes its figures from a replaceable dialog function, applies them
 * to the current column and redraws the grid.
 */
#include "goods/editors/ui/FormEditStNac.h"

#include <QAction>
#include <QMenu>

#include "base/Globals.h"
#include "docs/ui/DocDialogsUi.h"
#include "model/journals/OperList.h"

namespace lmw::goods {

// Returns a reference to one function object shared by all these windows, so assigning to it
// replaces the dialog everywhere. The default writes `out` only after the dialog is accepted.
StNacSaleDialog& stNacSaleDialog() {
  static StNacSaleDialog d = [](QWidget* owner, bool dopCen, TSaleValues& out) {
    TFormSale w(owner);
    if (dopCen) w.SetDopCen();
    if (w.exec() != QDialog::Accepted) return false;
    out = saleValues();
    return true;
  };
  return d;
}

namespace {

QString captionOf(StNacKind k) {
  switch (k) {
    case StNacKind::StNac:
      return globals().VideoAddCen ? QStringLiteral("Редактирование дополнительных цен")
                                   : QStringLiteral("Редактирование стандартной наценки");
    case StNacKind::StNac04:
    case StNacKind::StNac05: return QStringLiteral("Редактирование дополнительных цен");
    case StNacKind::Polit: return QStringLiteral("Редактирование учетной политики");
    case StNacKind::MaxSale: return QStringLiteral("Редактирование максимальной скидки");
    case StNacKind::DutySale: return QStringLiteral("Редактирование обязательной скидки");
  }
  return {};
}

const char* objectNameOf(StNacKind k) {
  switch (k) {
    case StNacKind::StNac: return "FormEditStNac";
    case StNacKind::StNac04: return "FormEditStNac04";
    case StNacKind::StNac05: return "FormEditStNac05";
    case StNacKind::Polit: return "FormEditPolit";
    case StNacKind::MaxSale: return "FormEditMaxSale";
    case StNacKind::DutySale: return "FormEditDutySale";
  }
  return "";
}

// The list starts at column 1, so the name and 14 prices of StNac05 cover columns 1 to 15, and the
// name and 7 groups of StNac cover columns 1 to 8. A new kind needs its headers here and a
// matching StNacColumnCount.
QStringList headersOf(StNacKind k) {
  const QString name = QStringLiteral("       Наименование");
  QStringList h{name};
  switch (k) {
    case StNacKind::StNac:
      for (int i = 1; i <= 7; ++i)
        h << (globals().VideoAddCen ? QStringLiteral(" цн.%1") : QStringLiteral(" гр.%1")).arg(i);
      break;
    case StNacKind::StNac05:
      for (int i = 1; i <= 14; ++i) h << QStringLiteral(" цн.%1").arg(i);
      break;
    case StNacKind::StNac04: h << QStringLiteral("Доп.цена"); break;
    case StNacKind::Polit: h << QStringLiteral(" %"); break;
    case StNacKind::MaxSale: h << QStringLiteral("Макс.% скидки"); break;
    case StNacKind::DutySale: h << QStringLiteral("Обяз.% скидки"); break;
  }
  return h;
}

}  // namespace

TFormEditStNac::TFormEditStNac(StNacKind kind, QWidget* parent)
    : TFormEditAttr(QString::fromLatin1(objectNameOf(kind)), captionOf(kind), false, parent), Kind(kind) {
  const bool discount = kind == StNacKind::MaxSale || kind == StNacKind::DutySale;
  QList<int> widths{18, discount ? 363 : 229};
  // Column 0 is the marker and column 1 the name; a count of 9 therefore adds seven widths of 45,
  // for columns 2 to 8.
  for (int c = 2; c < StNacColumnCount(kind); ++c) widths << 45;
  SetWidths(widths);
  MenuSort = AddMenu(QStringLiteral("Смена порядка сортировки"), QKeySequence(Qt::CTRL | Qt::Key_S));
  MenuSB01 = PMenu->addSeparator();
  MenuSale = AddMenu(QStringLiteral("Скидка/наценка в текущей колонке"));
  connect(MenuSort, &QAction::triggered, this, [this] { MenuSortClick(); });
  connect(MenuSale, &QAction::triggered, this, [this] { MenuSaleClick(); });
  connect(PMenu, &QMenu::aboutToShow, this, [this] { PMenu007Popup(); });
  // Sets the visibility once now; aboutToShow repeats it before the menu opens, so later changes
  // of the settings are picked up.
  PMenu007Popup();
  FormCreate();
}

void TFormEditStNac::showEvent(QShowEvent* e) {
  TFormEditAttr::showEvent(e);
  SetHeaders(headersOf(Kind));
}

// A zero index means that the column has no number of this kind, and the cell stays empty.
QString TFormEditStNac::CellText(const TBzElem& e, int col) const {
  const StNacCell c = StNacCellOf(Kind, col);
  return c.index ? AttrFmt82(StNacValue(e.b, c)) : QString();
}

// The row is marked when TakeStNacNumber reports true; nothing here clears the mark again.
void TFormEditStNac::InGrid(int acol, int arow) {
  if (arow < 0 || arow >= StGEdit->Count()) return;
  if (TakeStNacNumber(Item(arow)->b, StNacCellOf(Kind, acol), GEditText())) Item(arow)->KeySel = true;
}

void TFormEditStNac::PMenu007Popup() {
  const bool on = globals().VideoAddCen || globals().UseRub;
  MenuSB01->setVisible(on);
  MenuSale->setVisible(on);
}

void TFormEditStNac::MenuSaleClick() {
  TSaleValues v;
  if (!stNacSaleDialog() || !stNacSaleDialog()(this, Kind != StNacKind::StNac04, v)) return;
  // The access right is asked for only while FlagVideoS is on; with it off, purchase is true at
  // once.
  const bool purchase = !globals().FlagVideoS || operList().IsDopRight(31, false);
  StNacBulk(*StGEdit, Kind, StGEdit->Col(), v, purchase);
  StGEdit->GridRefresh();
}

}  // namespace lmw::goods
