/*
 * Routes the movement card entry of the goods information menu to the modal card, with the row's
 * code as the model.
 */
#include "reports/stock/ui/StockReportHooks.h"

#include "goods/ui/stock/InfoTForm.h"
#include "reports/stock/ui/moves/FormRepMove.h"

namespace lmw::reports {

void installStockReportHooks() {
  goods::infoTMenuHooks().movementCard = [](QWidget*, const QString& text, double code, double mip) {
    ShowRepMoveT(text, code, mip);
  };
}

}  // namespace lmw::reports
