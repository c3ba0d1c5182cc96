#pragma once
// Sales and stock by goods party: the conditions (period, account, one
// document type) and the printed view; leaving the conditions page runs the
// report. The base of the sales report by goods and prices, which brings its
// own reader through the constructor.
#include <memory>

#include "reports/framework/ui/FormRepStandart.h"
#include "reports/sales/movements/RepMoveT.h"

class QCheckBox;
class QComboBox;

namespace lmw::shell {
class WindowRegistry;
}

namespace lmw::reports {

class TFormRepMoveT : public TFormRepStandart {
  Q_OBJECT
 public:
  explicit TFormRepMoveT(QWidget* parent = nullptr, std::unique_ptr<TRepMoveT> rep = nullptr);
  ~TFormRepMoveT() override;
  void Work() override;
  void CBoxTypeOnlyClick();

  std::unique_ptr<TRepMoveT> Rep;
  QCheckBox* CBoxTypeOnly = nullptr;
  QComboBox* ComBoxTOnly = nullptr;

 protected:
  // KodProv and its name from the type controls.
  void TakeDocType();
};

void registerRepMoveTWindows(shell::WindowRegistry& r);

}  // namespace lmw::reports
