#pragma once
// The outlets report: the client groups of overheads and of salary on the
// conditions page, the printed view and the table.
#include "reports/framework/ui/FormRepStandart.h"
#include "reports/sales/movements/RepTT2005.h"

class QComboBox;

namespace lmw::shell {
class WindowRegistry;
}

namespace lmw::reports {

class TFormRepTT2005 : public TFormRepStandart {
  Q_OBJECT
 public:
  explicit TFormRepTT2005(QWidget* parent = nullptr);
  void Work() override;
  TRecGrupSale* Find(int32_t CodeGr) { return Rep.Find(CodeGr); }
  TRepTT2005 Rep;
  QComboBox *ComBoxGr01 = nullptr, *ComBoxGr02 = nullptr;

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  void fillGroups();
};

void registerRepTT2005Windows(shell::WindowRegistry& r);

}  // namespace lmw::reports
