#include "reports/stock/ui/StockReportWindows.h"

#include <QWidget>

#include "reports/stock/ui/FormRepObVedomDivCen.h"
#include "shell/WindowRegistry.h"

namespace lmw::reports {

void registerStockReportWindows(shell::WindowRegistry& r) {
  r.add(QStringLiteral("TFormRepObVedomDivCen"), 20, [](QObject* owner, const QVariantList&) -> QObject* {
    return new TFormRepObVedomDivCen(qobject_cast<QWidget*>(owner));
  });
}

}  // namespace lmw::reports
