#pragma once
// The retail sales and stock report: the stock period of the conditions,
// the sales period, the goods groups and the prices; the printed view.
#include "reports/framework/ui/FormRepStandart.h"
#include "reports/sales/structures/RepSORT.h"

class QComboBox;
class QLineEdit;
class QListWidget;

namespace lmw::shell {
class WindowRegistry;
}

namespace lmw::reports {

class TFormRepSORT : public TFormRepStandart {
  Q_OBJECT
 public:
  explicit TFormRepSORT(QWidget* parent = nullptr);
  void Work() override;
  TRepSORTRun Rep;
  QLineEdit *MEDataBS = nullptr, *MEDataES = nullptr;
  QListWidget* CLBoxGr = nullptr;
  QComboBox* ComBoxCen = nullptr;

 protected:
  void showEvent(QShowEvent* e) override;
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  bool shown_ = false;
};

void registerRepSORTWindows(shell::WindowRegistry& r);

}  // namespace lmw::reports
