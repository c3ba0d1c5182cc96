/*
 * Declares the norm editor window, which owns its core and overrides the base window's hooks for
 * button states, header display and page changes.
 */
#pragma once
// "Производственные нормы": the norm editor window over the norm core.
#include <memory>

#include "docs/ui/FormDocStandart.h"
#include "production/acts/NormWork.h"

class QLineEdit;

namespace lmw {

class TFormNormWork : public TFormDocStandart {
  Q_OBJECT

 public:
  explicit TFormNormWork(QWidget* parent = nullptr);
  ~TFormNormWork() override;

  TNormWork& Norm() const { return *core_; }
  Q_INVOKABLE void Find(int kod, int num);

  QPushButton* BitBtnProd = nullptr;
  QLabel* LabProd = nullptr;
  QLineEdit* EdPrim = nullptr;

  void ApplyButtonStatus(int status) override;
  void ShowHeader() override;

 protected:
  void PageLeaving(int page) override;
  void PageEntered(int page) override;

 private:
  // Created in the constructor and destroyed with the window, so a reference from Norm() must not
  // outlive it.
  std::unique_ptr<TNormWork> core_;
};

}  // namespace lmw
