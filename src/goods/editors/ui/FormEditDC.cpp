/*
 * Edits the price fields of goods, where a grid column maps either to a mode, which is cycled, or
 * to a price, which is typed. Both kinds of edit change the grid row and set KeySel, and the
 * inherited save then stores the marked rows. The month's invoices are rewritten from the grid as
 * it stands, with no save beforehand, so unsaved edits take part. Commands over the whole
 * catalogue pass a rights check first.
 */
#include "goods/editors/ui/FormEditDC.h"
#include "goods/GoodsStorage.h"

#include <QAction>
#include <QKeyEvent>
#include <QMenu>

#include "base/Globals.h"
#include "base/messages/MessageCatalog.h"
#include "common/ui/windows/FormDuma.h"
#include "model/journals/OperList.h"
#include "platform/sys/Clock.h"

namespace lmw::goods {

namespace {
// With the rights switch off every operator may.
bool isAdmin(bool message) { return !globals().FlagVideoS || operList().IsRight(kAdminRight, message); }
}  // namespace

TFormEditDC::TFormEditDC(QWidget* parent)
    : TFormEditAttr(QStringLiteral("FormEditDC"), QStringLiteral("Дополнительные цены"), true, parent) {
  SetWidths({18, 240, 60, 40, 60, 40, 60, 40, 64, 64, 64});
  MenuSort = AddMenu(QStringLiteral("Смена порядка сортировки"), QKeySequence(Qt::CTRL | Qt::Key_S));
  AddSeparator();
  MenuServ1 = AddMenu(QStringLiteral("Проставить цены в накладные текущего месяца"));
  MenuServ2 = AddMenu(QStringLiteral("Сделать все цены фиксированными"));
  AddSeparator();
  LoadOfFile = AddMenu(QStringLiteral("Загрузить из файла"));
  LoadOfFile2 = AddMenu(QStringLiteral("Загрузить из файла (только на пустые места)"));
  connect(MenuSort, &QAction::triggered, this, [this] { MenuSortClick(); });
  connect(MenuServ1, &QAction::triggered, this, [this] { MenuServ1Click(); });
  connect(MenuServ2, &QAction::triggered, this, [this] { MenuServ2Click(); });
  connect(LoadOfFile, &QAction::triggered, this, [this] { LoadOfFileClick(false); });
  connect(LoadOfFile2, &QAction::triggered, this, [this] { LoadOfFileClick(true); });
  connect(PMenu, &QMenu::aboutToShow, this, [this] { PMenuDCPopup(); });
  // The handler already installed is copied before it is replaced, so a double click outside the
  // mode columns keeps its usual effect.
  const auto baseDbl = StGEdit->OnDblClick;
  StGEdit->OnDblClick = [this, baseDbl] {
    if (DCModeElement(StGEdit->Col()))
      CycleMode();
    else if (baseDbl)
      baseDbl();
  };
  const auto baseKey = StGEdit->OnKeyDown;
  StGEdit->OnKeyDown = [this, baseKey](QKeyEvent* e) {
    // The earlier handler sees the key first, Space included. On a mode column its result is
    // ignored and the key is reported as used.
    const bool used = baseKey && baseKey(e);
    if (e->key() == Qt::Key_Space && DCModeElement(StGEdit->Col())) {
      CycleMode();
      return true;
    }
    return used;
  };
  FormCreate();
}

void TFormEditDC::showEvent(QShowEvent* e) {
  TFormEditAttr::showEvent(e);
  SetHeaders({QStringLiteral("       Наименование"), QStringLiteral(" цн.1"), QString(), QStringLiteral(" цн.2"),
              QString(), QStringLiteral(" цн.3"), QString(), QStringLiteral(" цн.8"), QStringLiteral(" цн.9"),
              QStringLiteral(" цн.10")});
}

QString TFormEditDC::CellText(const TBzElem& e, int col) const {
  // The mode mapping is tried first; a column that is neither mode nor price has index 0 and shows
  // an empty text.
  if (const int m = DCModeElement(col)) return DCModeText(e.b.snac(m));
  const StNacCell c = DCPriceCell(col);
  return c.index ? AttrFmt82(StNacValue(e.b, c)) : QString();
}

void TFormEditDC::InGrid(int acol, int arow) {
  if (arow < 0 || arow >= StGEdit->Count()) return;
  // The row is marked only when TakeStNacNumber accepts the text, so refused input does not by
  // itself cause a save.
  if (TakeStNacNumber(Item(arow)->b, DCPriceCell(acol), GEditText())) Item(arow)->KeySel = true;
}

void TFormEditDC::CycleMode() {
  TBzElem* e = Current();
  // Zero means the current column holds no mode. Together with the null row of an empty grid, this
  // makes the command do nothing.
  const int m = DCModeElement(StGEdit->Col());
  if (!e || !m) return;
  e->b.setSnac(m, DCNextMode(e->b.snac(m)));
  e->KeySel = true;
  StGEdit->SelRowRefresh();
}

void TFormEditDC::PMenuDCPopup() {
  // Asks without a message, since opening a menu should not raise one. The commands repeat the
  // check with the message on, as they can also be called directly.
  const bool admin = isAdmin(false);
  MenuServ1->setEnabled(admin);
  MenuServ2->setEnabled(admin);
}

void TFormEditDC::MenuServ2Click() {
  if (!isAdmin(true)) return;
  if (!MesQuestion(QStringLiteral("Сделать все цены фиксированными ?"))) return;
  DCSetAllFixed(*StGEdit);
  StGEdit->GridRefresh();
}

void TFormEditDC::MenuServ1Click() {
  // The storage is checked before rights and confirmation, so nobody is asked to confirm a pass
  // that cannot run.
  if (!goodsStorage().setsValuesInDocuments()) {
    ShowMessCode(300);
    return;
  }
  if (!isAdmin(true)) return;
  if (!MesQuestion(QStringLiteral("Проставить цены в накладные текущего месяца ?"))) return;
  TFormDuma duma(this);
  duma.show();
  // Guard handles the errors of the pass, so control returns here and the progress window is
  // hidden after a failure as well.
  Guard([&] {
    DCRewriteMonthInvoices(*StGEdit, sys::clock().today(), [&](qint64 pos, qint64 size, int, int) {
      duma.SetGProcInt(static_cast<int>(pos), static_cast<int>(size), 1, 1);
    });
  });
  duma.hide();
}

void TFormEditDC::LoadOfFileClick(bool onlyEmpty) {
  const QString path = OpenFile();
  if (path.isEmpty()) return;
  Guard([&] { DCLoadFile(*StGEdit, path, onlyEmpty); });
}

void TFormEditDC::SaveItemSql(const TBzElem& row) { UpdateAttrDC(AttrCode(row.b), row.b); }

}  // namespace lmw::goods
