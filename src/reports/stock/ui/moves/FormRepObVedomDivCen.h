#pragma once
// The window of the turnover sheet with prices: the sheet's conditions page,
// its two price switches splitting the rows by purchase and accounting price.
#include "reports/stock/moves/ObVedomDivCen.h"
#include "reports/stock/ui/moves/FormRepObVedom.h"

namespace lmw::reports {


class TFormRepObVedomDivCen : public TFormRepObVedom {
  Q_OBJECT

 public:
  explicit TFormRepObVedomDivCen(QWidget* parent = nullptr, std::unique_ptr<TObVedomDivCen> core = nullptr,
                                 const QString& name = QStringLiteral("FormRepObVedomDivCen"),
                                 const QString& caption = QStringLiteral("Оборотно-сальдовая ведомость с ценами"),
                                 bool finish = true);
  TObVedomDivCen& dc() { return static_cast<TObVedomDivCen&>(*Ved); }
};

}  // namespace lmw::reports
