/*
 * These windows each pair a set of condition controls with the calculation object that makes the
 * report. The controls start null and are created in the constructors, while the calculation
 * object exists from the start. Windows meant to be extended hold it by unique_ptr, so that a
 * derived window can replace it and keep the inherited Work; the others hold it by value.
 */
#pragma once
// The windows of the buyers' debts invoice by invoice.
#include "reports/framework/ui/FormRepStandart.h"
#include "reports/settlements/debts/DolgNk.h"
#include "reports/settlements/debts/DolgPokup.h"
#include "reports/settlements/debts/Purchaser.h"
#include "reports/settlements/debts/Realiz.h"

class QCheckBox;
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
  // A pointer because TFormRepDolgNk2 puts a TDolgNk2 here. It must not be left null: Work
  // dereferences it unchecked.
  std::unique_ptr<TDolgNk> Core = std::make_unique<TDolgNk>();

 protected:
  void showEvent(QShowEvent* e) override;
};

// Differs from its base in the calculation object, the titles and the hidden EdDay; loading and
// running are inherited.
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

class TFormRepRealiz : public TFormRepStandart {
  Q_OBJECT
 public:
  explicit TFormRepRealiz(QWidget* parent = nullptr);
  void Work() override;
  QCheckBox *CBoxReal = nullptr, *CBoxDolg = nullptr;
  std::unique_ptr<TRealiz> Core = std::make_unique<TRealiz>();

 protected:
  // Called by Work between setting the common conditions and the run; empty here since this window
  // has no others.
  virtual void handConditions() {}
};

class TFormRepRealizDay : public TFormRepRealiz {
  Q_OBJECT
 public:
  explicit TFormRepRealizDay(QWidget* parent = nullptr);
  // Leaving an edit parses it into its field; on a text that is no number
  // the edit gets the focus back and the field keeps its value.
  void EdMinExit();
  void EdMaxExit();
  void EdProcExit();
  void EdProcIntExit();
  void CBoxNacProcClick();
  QLineEdit *EdMin = nullptr, *EdMax = nullptr, *EdProcInt = nullptr, *EdProc = nullptr;
  QCheckBox* CBoxNacProc = nullptr;
  // The cast is unchecked and holds only because the constructor stores a TRealizDay in Core.
  // Storing another type there later would make each call undefined behaviour.
  TRealizDay& Day() { return static_cast<TRealizDay&>(*Core); }

 protected:
  void handConditions() override;
};

class TFormRepPurchaser : public TFormRepStandart {
  Q_OBJECT
 public:
  explicit TFormRepPurchaser(QWidget* parent = nullptr);
  void Work() override;
  QListWidget* CLBoxTD = nullptr;
  QCheckBox *CBoxZSum = nullptr, *CBoxNac = nullptr, *CBoxNacAll = nullptr, *CBoxDolg = nullptr, *CBoxDolgIt = nullptr,
            *CBoxProblem = nullptr, *CBoxNacSale = nullptr;
  QComboBox* ComBoxOrg = nullptr;
  TPurchaser Core;
};

// The buyers' debt and turnover windows in the registry.
void registerBuyerSettlementWindows(shell::WindowRegistry& r);

}  // namespace lmw::reports
