#pragma once
// The alarm windows: the regular buyers due for a purchase and the rises
// of the suppliers' purchase prices.
#include "reports/framework/ui/FormRepStandart.h"
#include "reports/sales/selections/Alarms.h"

namespace lmw::shell {
class WindowRegistry;
}

namespace lmw::reports {

class TFormRepAlarmKl : public TFormRepStandart {
  Q_OBJECT
 public:
  explicit TFormRepAlarmKl(QWidget* parent = nullptr);
  void Work() override;
  // The base's choice; a single client chosen stands for its group.
  void ChooseGroup();
  TRepAlarmKl Rep;

 protected:
  void showEvent(QShowEvent* e) override;
};

class TFormRepAlarmPst : public TFormRepStandart {
  Q_OBJECT
 public:
  explicit TFormRepAlarmPst(QWidget* parent = nullptr);
  void Work() override;
  TRepAlarmPst Rep;
};

void registerAlarmWindows(shell::WindowRegistry& r);

}  // namespace lmw::reports
