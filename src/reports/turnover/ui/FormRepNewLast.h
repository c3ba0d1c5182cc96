/*
 * Declares two statement windows that differ in their base class and each override take() and
 * showEvent() to fix hidden options and reset the starting conditions.
 */
#pragma once
// The windows of new arrivals and last sales, without and with prices.
#include "reports/turnover/NewLast.h"
#include "reports/turnover/ui/FormObVedomDC.h"
#include "reports/turnover/ui/FormObVedomSek.h"

class QComboBox;

namespace lmw::shell {
class WindowRegistry;
}

namespace lmw::reports {

class TFormRepNewLast : public TFormRepObVedomDivSek {
  Q_OBJECT
 public:
  explicit TFormRepNewLast(QWidget* parent = nullptr);
  QComboBox* ComBoxType = nullptr;

 protected:
  void take() override;
  void showEvent(QShowEvent* e) override;
};

class TFormRepNewLastCen : public TFormRepObVedomDivCenDivSek {
  Q_OBJECT
 public:
  explicit TFormRepNewLastCen(QWidget* parent = nullptr);
  QComboBox* ComBoxType = nullptr;

 protected:
  void take() override;
  void showEvent(QShowEvent* e) override;
};

// Adds both windows to the registry under their class names, with factories that create them on
// request.
void registerNewLastWindows(shell::WindowRegistry& r);

}  // namespace lmw::reports
