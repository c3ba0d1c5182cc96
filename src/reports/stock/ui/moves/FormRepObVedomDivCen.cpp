/*
 * Puts the priced turnover sheet into the common turnover window, using the caller's core or a
 * fresh one when null, and names the print file after the object.
 */
#include "reports/stock/ui/moves/FormRepObVedomDivCen.h"

#include "reports/stock/moves/ObVedomDivCen.h"

namespace lmw::reports {

TFormRepObVedomDivCen::TFormRepObVedomDivCen(QWidget* parent, std::unique_ptr<TObVedomDivCen> core, const QString& name,
                                             const QString& caption, bool finish)
    : TFormRepObVedom(parent, core ? std::move(core) : std::make_unique<TObVedomDivCen>(), name, caption, finish) {
  PrintFN = QStringLiteral("obved02-") + objectName() + QStringLiteral(".txt");
}

}  // namespace lmw::reports
