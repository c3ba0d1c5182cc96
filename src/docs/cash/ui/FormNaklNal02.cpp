/*
 * Builds the invoice window with a showcase price and registers the three variant windows by name.
 * The constructor puts its own core under the inherited window, retitles the grids, takes their
 * cell texts from that core and points two menu commands at MenuSaleClick. That method asks for
 * permission and for the markup, lets the core apply it and redraws the grids.
 */
#include "docs/cash/ui/FormNaklNal02.h"

#include <QAction>
#include <QComboBox>
#include <QMenu>

#include "common/ui/grids/StGGrid.h"
#include "docs/DocDialogs.h"
#include "docs/ui/DocDialogsUi.h"
#include "docs/cash/ui/FormNaklNal04.h"
#include "shell/WindowRegistry.h"
#include "shell/operators/OperRights.h"

namespace lmw {

TFormNaklNal02::TFormNaklNal02(QWidget* parent, const QString& name)
    : TFormNaklNal(parent, name, [](const QString& n, TStGCollect* baza, TStGCollect* body) -> std::unique_ptr<TNakl> {
        // Nal02() casts the core to TNaklNal02 without a check, so the factory has to build
        // exactly this type or one derived from it.
        return std::make_unique<TNaklNal02>(n, baza, body);
      }) {
  setWindowTitle(QStringLiteral("Расходная накладная на реализацию"));
  TNaklNal02& nk = Nal02();
  SetupNalPriceColumn(*this, QStringLiteral("витрины"), QStringLiteral("Цена витрины"));
  StGBaza->AsStringXE = [&nk](TStGCollect*, int c, int r) { return nk.StGBazaAsString02(c, r); };
  StGBody->AsStringXE = [&nk](TStGCollect*, int c, int r) { return nk.StGBodyAsString02(c, r); };
  // The two markup commands also reach the showcase price.
  for (QAction* a : PMSale->actions()) {
    const bool all = a->text() == QStringLiteral("Скидка/наценка выбранных товаров");
    if (!all && a->text() != QStringLiteral("Скидка/наценка в текущей строке")) continue;
    // Drops every receiver of the inherited command first. Without this the old handler would run
    // next to the new one, and one click would start two markups.
    disconnect(a, &QAction::triggered, nullptr, nullptr);
    connect(a, &QAction::triggered, this, [this, all] { MenuSaleClick(all); });
  }
  RefreshGrids();
}

void TFormNaklNal02::MenuSaleClick(bool all) {
  TNaklNal02& nk = Nal02();
  const int col = StGBaza->Col();
  // The markup works on the price column under the cursor, 8 or 12. With the cursor in column 3,
  // say, the command ends here, before any permission is asked.
  if (col != 8 && col != 12) return;
  if (!shell::AskDeed(shell::Deed::ChangePrice)) return;
  TFormSale w(this);
  // The dialog lives on the stack, so Qt must not delete it when it closes.
  w.setAttribute(Qt::WA_DeleteOnClose, false);
  w.RGCen->addItem(QStringLiteral("цена витрины"));
  if (w.ShowModal() != QDialog::Accepted) {
    nk.InfRefresh();
    return;
  }
  // The entered values come from saleValues(), not from the dialog object, so they are read only
  // after it was accepted.
  const TSaleValues& v = saleValues();
  if (all)
    nk.MenuSaleAllClick02(col, v.Proc, v.Base, v.Round);
  else
    nk.MenuSaleOnlyClick02(nk.StGBaza().SelInd(), col, v.Proc, v.Base, v.Round);
  RefreshGrids();
}

void registerNalVariantWindows(shell::WindowRegistry& r) {
  auto opened = [](TFormNaklNal* w, const QVariantList& args) -> QObject* {
    // A positive first argument is looked up in the core before the window is handed over. No
    // arguments, a zero or text that is not a number (toInt gives 0) open the window without a
    // search.
    if (!args.isEmpty() && args.front().toInt() > 0) {
      w->Nal().Find(3, args.front().toInt());
      w->RefreshGrids();
    }
    return w;
  };
  r.add(QStringLiteral("TFormNaklNal04"), 12, [opened](QObject* owner, const QVariantList& args) -> QObject* {
    // An owner that is not a widget casts to null, and the window then opens without a parent.
    return opened(new TFormNaklNal04(qobject_cast<QWidget*>(owner)), args);
  });
  r.add(QStringLiteral("TFormNaklNal03"), 12, [opened](QObject* owner, const QVariantList& args) -> QObject* {
    return opened(new TFormNaklNal03(qobject_cast<QWidget*>(owner)), args);
  });
  r.add(QStringLiteral("TFormNaklNal02"), 12, [opened](QObject* owner, const QVariantList& args) -> QObject* {
    return opened(new TFormNaklNal02(qobject_cast<QWidget*>(owner)), args);
  });
}

}  // namespace lmw
