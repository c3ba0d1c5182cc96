#pragma once
// The windows of the settlement sheet with clients and of the settlements
// with buyers.
#include "reports/framework/ui/FormRepStandart.h"
#include "reports/settlements/cards/RepKlVed.h"
#include "reports/settlements/cards/RepVedKl.h"

class QCheckBox;
class QComboBox;

namespace lmw::shell {
class WindowRegistry;
}

namespace lmw::reports {

class TFormRepVedKl : public TFormRepStandart {
  Q_OBJECT
 public:
  explicit TFormRepVedKl(QWidget* parent = nullptr);
  void Work() override;
  int GetHelpIndex() override { return Core.GetHelpIndex(); }
  QComboBox *ComBoxMg = nullptr, *ComBoxCell = nullptr, *ComBoxOrg = nullptr;
  TRepVedKl Core;
};

class TFormRepKlVed : public TFormRepStandart {
  Q_OBJECT
 public:
  explicit TFormRepKlVed(QWidget* parent = nullptr);
  void Work() override;
  QComboBox* ComBoxMg = nullptr;
  QCheckBox *CBoxVNil = nullptr, *CBoxCell = nullptr;
  TRepKlVed Core;

 protected:
  void showEvent(QShowEvent* e) override;
};

// The settlement windows in the registry.
void registerSettlementWindows(shell::WindowRegistry& r);

}  // namespace lmw::reports
