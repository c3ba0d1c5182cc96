#pragma once
// The ATOL driver 10 register window: the shared frame, the choice of the
// register's saved driver settings with their save button, the driver's own
// settings dialog, "отдельная проверка КМ" and the status menu of the
// operation log; the settings are read once at creation.
#include "kkm/Kkm2023Atol.h"
#include "kkm/ui/FormKkmAtol10.h"

class QMenu;
class QAction;

namespace lmw::kkm {

class TFormKKM2023Atol : public FormKkmAtol10 {
  Q_OBJECT
 public:
  explicit TFormKKM2023Atol(QWidget* parent = nullptr);
  ~TFormKKM2023Atol() override;
  TKkm2023Atol& work() { return w_; }

  QToolButton* ButSaveParam;
  QPushButton* ButOptions;
  QMenu* PMenu;
  QAction *MenuGetDeviceInfo, *MenuGetDeviceStatus, *MenuGetFnInfo, *MenuOfdExchangeStatus, *MenuVideoShift,
      *MenuTestShift;

 protected:
  void hideEvent(QHideEvent* e) override;

 private:
  TKkm2023Atol& w_;
};

}  // namespace lmw::kkm
