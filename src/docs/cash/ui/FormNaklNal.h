/*
 * Extends the invoice window TFormNakl with the widgets and actions of cash mode and overrides its
 * button, header and event hooks. The second constructor takes a factory for the core, and derived
 * windows pass their own there, so the same window can run over different cores. Nal() then
 * reaches that core.
 */
#pragma once
// The cash-mode sales invoice window ("Расходные накладные" of the retail
// modification) over the cash-mode core.
#include "docs/cash/NaklNal.h"
#include "docs/invoices/ui/FormNakl.h"

class QToolButton;

namespace lmw {

class TFormNaklNal : public TFormNakl {
 public:
  explicit TFormNaklNal(QWidget* parent = nullptr, const QString& name = QString());
  // A variant over its own cash-mode core (returns).
  TFormNaklNal(QWidget* parent, const QString& name, CoreFactory core);
  // The cast is not checked at run time. A factory given to the constructor must therefore build a
  // TNaklNal or a class derived from it.
  TNaklNal& Nal() const { return static_cast<TNaklNal&>(Nakl()); }

  QCheckBox* CBoxNal = nullptr;
  QLineEdit *MEdDataP = nullptr, *EdDay = nullptr, *EdPrim = nullptr, *EdPrim2 = nullptr, *EdDopN = nullptr,
            *EdNomSF = nullptr, *EdFastFind = nullptr;
  QComboBox *ComBoxOrg = nullptr, *ComBoxCar = nullptr, *ComBoxNab = nullptr;
  QPushButton *BNewNomSF = nullptr, *ButTT = nullptr, *ButCar = nullptr, *ButSendBitrix = nullptr;
  QLabel *LabTT = nullptr, *LabCar = nullptr, *LabSum = nullptr;
  QToolButton *SButListBz = nullptr, *SButGlassCalc = nullptr, *SButPlata = nullptr, *SButDiscount = nullptr,
              *SButDiscountSale = nullptr, *SButReject = nullptr, *SButCheck = nullptr, *SButMark = nullptr;
  QAction *MenuFind = nullptr, *MenuCalc = nullptr, *MenuNaklGlass = nullptr, *MenuNaklGlassRO = nullptr;
  int IndZakaz = -1;

  void ApplyButtonStatus(int status) override;
  void ShowHeader() override;

 protected:
  void showEvent(QShowEvent* e) override;
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  bool filling_ = false;
};

}  // namespace lmw
