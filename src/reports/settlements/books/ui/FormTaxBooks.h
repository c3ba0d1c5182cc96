/*
 * Binds each ledger's conditions page to the object that calculates the ledger. The window owns
 * that object as Core, and Work fills it from the controls, runs it and shows its output.
 */
#pragma once
// The windows of the purchase and sales ledgers.
#include "reports/framework/ui/FormRepStandart.h"
#include "reports/settlements/books/TaxBooks.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;

namespace lmw::shell {
// A forward declaration is enough, since the registry is only taken by reference here.
class WindowRegistry;
}

namespace lmw::reports {

class TFormRepBookPok : public TFormRepStandart {
  Q_OBJECT
 public:
  explicit TFormRepBookPok(QWidget* parent = nullptr);
  void Work() override;
  QLineEdit *EdBegin = nullptr, *EdCount = nullptr;
  QListWidget* CLBoxTD = nullptr;
  QCheckBox *CBoxComNDS = nullptr, *CBoxUseBuh = nullptr, *CBoxUsePrNDS = nullptr, *CBoxZero = nullptr;
  QComboBox* ComBoxOrg = nullptr;
  // Lives as long as the window, so it is reused from run to run.
  TBookPok Core;
};

class TFormRepBookProd : public TFormRepStandart {
  Q_OBJECT
 public:
  explicit TFormRepBookProd(QWidget* parent = nullptr);
  void Work() override;
  // Makes EdFirst editable only while CBoxEnum is checked; called on each toggle and once by the
  // constructor.
  void CBoxEnumClick();
  QLineEdit *EdBegin = nullptr, *EdCount = nullptr, *EdFirst = nullptr;
  QListWidget* CLBoxTD = nullptr;
  QCheckBox *CBoxEnum = nullptr, *CBoxDA = nullptr, *CBoxComNDS = nullptr, *CBoxNotDA = nullptr, *CBoxZero = nullptr,
            *CBoxRealNum = nullptr, *CBoxUseMove = nullptr;
  QComboBox *ComBoxOrg = nullptr, *ComBoxMove = nullptr;
  TBookProd Core;
};

// The tax books' and results' windows into the registry.
void registerTaxBookWindows(shell::WindowRegistry& r);

}  // namespace lmw::reports
