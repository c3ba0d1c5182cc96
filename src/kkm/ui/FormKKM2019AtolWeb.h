#pragma once
// The ATOL web-server register window: the shared frame, the register
// identifiers of the server's device list, "Результат последней операции",
// the boxes "без проверки КМ" and "без тега 2108 (ФФД < 1.2)", the
// invoice's phone button; the settings read on show and written on hide.
#include "kkm/Kkm2019AtolWeb.h"
#include "kkm/ui/FormKkmAtol10.h"

namespace lmw::kkm {

class TFormKKM2019AtolWeb : public FormKkmAtol10 {
  Q_OBJECT
 public:
  explicit TFormKKM2019AtolWeb(QWidget* parent = nullptr);
  ~TFormKKM2019AtolWeb() override;
  TKkm2019AtolWeb& work() { return w_; }

  QPushButton* ButGetResult;
  QCheckBox* CBoxNot2108;

 protected:
  void showEvent(QShowEvent* e) override;
  void hideEvent(QHideEvent* e) override;

 private:
  void pullOwn();
  TKkm2019AtolWeb& w_;
};

}  // namespace lmw::kkm
