#pragma once
// The stock check report "Проверка соответствия текущих и оборотных
// остатков", the base of the check and restore window.
#include <memory>

#include "reports/framework/ui/FormRepStB.h"

namespace lmw {

class TRepBTestCore;

class TFormRepBTest : public reports::TFormRepStB {
  Q_OBJECT
 public:
  explicit TFormRepBTest(QWidget* owner = nullptr) : TFormRepBTest(owner, true) {}
  ~TFormRepBTest() override;
  // The check: every document whatever its date, reserves included, into
  // the "BTest-" protocol shown in the print view.
  void Work() override;

 protected:
  // A derived window finishes its own creation (FormCreate) once its
  // caption is set.
  TFormRepBTest(QWidget* owner, bool create);
  // The protocol's name follows the window's component name.
  void setComponent(const QString& name);

 private:
  // The check's positions, whose memory a second check reuses; given back
  // with the window.
  std::unique_ptr<TRepBTestCore> core_;
};

}  // namespace lmw
