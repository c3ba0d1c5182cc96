#pragma once
// The receipt editor's variant windows: wholesale ("07"), Ukrainian and the
// return to the supplier.
#include "docs/receipts/ui/FormPrh.h"

namespace lmw::shell {
class WindowRegistry;
}

namespace lmw {

class TPrh07;
class TPrh08;

class TFormPrh07 : public TFormPrh {
 public:
  explicit TFormPrh07(QWidget* parent = nullptr, const CoreMaker& makeCore = nullptr);
};

class TFormPrhUkr : public TFormPrh {
 public:
  explicit TFormPrhUkr(QWidget* parent = nullptr);
};

class TFormPrh08 : public TFormPrh07 {
 public:
  explicit TFormPrh08(QWidget* parent = nullptr);
  TPrh08& Prh08() const;
  QAction* MenuSelectSt = nullptr;
};

void registerPrhVariantWindows(shell::WindowRegistry& registry);

}  // namespace lmw
