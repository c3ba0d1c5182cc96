/*
 * Declares the windows that gather conditions for the buyers' debt reports and hand them to a Core
 * object in Work(). TFormRepDolgNk2 reuses the whole of TFormRepDolgNk and differs in what its
 * constructor sets up, while TFormRepDolgPokup stands apart with its own conditions.
 */
#pragma once
// The windows of the buyers' debts invoice by invoice.
#include "reports/framework/ui/FormRepStandart.h"
#include "reports/settlements/DolgNk.h"
#include "reports/settlements/DolgPokup.h"

class QComboBox;
class QLineEdit;
class QListWidget;

namespace lmw::shell {
class WindowRegistry;
}

namespace lmw::reports {

class TFormRepDolgNk : public TFormRepStandart {
  Q_OBJECT
 public:
  explicit TFormRepDolgNk(QWidget* parent = nullptr);
  void Work() override;
  QLineEdit* EdDay = nullptr;
  QComboBox* ComBoxMg = nullptr;
  // Held by pointer so that a derived constructor can put another report in its place. It must not
  // be null when Work() runs, as it is used there without a test.
  std::unique_ptr<TDolgNk> Core = std::make_unique<TDolgNk>();

 protected:
  void showEvent(QShowEvent* e) override;
};

class TFormRepDolgNk2 : public TFormRepDolgNk {
  Q_OBJECT
 public:
  explicit TFormRepDolgNk2(QWidget* parent = nullptr);
};

class TFormRepDolgPokup : public TFormRepStandart {
  Q_OBJECT
 public:
  explicit TFormRepDolgPokup(QWidget* parent = nullptr);
  void Work() override;
  QComboBox *ComBoxOrg = nullptr, *ComBoxMg = nullptr;
  QListWidget* CLBoxTD = nullptr;
  TDolgPokup Core;
};

// The buyers' debt and turnover windows in the registry.
void registerBuyerSettlementWindows(shell::WindowRegistry& r);

}  // namespace lmw::reports
