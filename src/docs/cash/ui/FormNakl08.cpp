/*
 * Adapts the TFormNakl07 window to customer returns: a factory gives the base a TNakl08 core, and
 * the grid texts, printing and number prompt are then redirected to that core.
 */
#include "docs/cash/ui/FormNakl08.h"

#include <QLabel>
#include <QLineEdit>

#include "base/SmallProcs.h"
#include "common/ui/grids/StGGrid.h"
#include "docs/invoices/NaklPrint.h"
#include "docs/cash/ui/FormNaklRet.h"

namespace lmw {

namespace {
// Ret() casts the core to TNakl08 without a check, so this factory must keep creating that type.
std::unique_ptr<TNakl> makeRet(const QString& name, TStGCollect* baza, TStGCollect* body) {
  return std::make_unique<TNakl08>(name, baza, body);
}
}  // namespace

TFormNakl08::TFormNakl08(QWidget* parent) : TFormNakl07(parent, QString(), makeRet) {
  setWindowTitle(ModeCaption(QStringLiteral("Накладные на возврат от покупателя")));
  TNakl08* ret = &Ret();
  StGBaza->AsStringXE = [ret](TStGCollect*, int c, int r) { return ret->StGBazaAsString08(c, r); };
  NaklPrint(*ret).printToPrinter = [ret] { ret->PrintToPrinter(); };
  // A return has no payment term.
  EdDay->setVisible(false);
  LabDay->setVisible(false);
  ret->askNumber = [this] {
    TFormDNumRN d(this);
    return d.Ask();
  };
}

}  // namespace lmw
