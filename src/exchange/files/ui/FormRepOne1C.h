#pragma once
// TFormRepOne1C and TFormRepOne1Cv2: the consolidated sales invoice of a
// period for the accounting program (variant 1 merges goods, variant 2
// takes whole invoices and lists them on its grid page, where a double
// click prints a fiscal receipt for one of them).
#include "exchange/files/accounting/One1C.h"
#include "reports/framework/ui/FormRepStandart.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace lmw::exchange {

class TFormRepOne1C : public reports::TFormRepStandart {
  Q_OBJECT

 public:
  // variant 1 or 2.
  explicit TFormRepOne1C(int variant, QWidget* parent = nullptr);

  void Work() override;
  void ButDir2Click();
  void LoadSettings();
  void SaveSettings();
  // Variant 2: the invoice of the grid's current row to the register window.
  void FiscalDocSel();
  // The section of RepConf.ini: "One1C" or "One1Cv2".
  QString Section() const;

  int variant;
  QLineEdit *EdExpDir, *EdNotKl, *EdProc = nullptr, *EdSum, *EdNotName;
  QPushButton* ButDir2;
  QComboBox *ComBoxTOnly, *ComBoxOrg, *ComBoxNDS = nullptr;
  QCheckBox *CBoxDadez = nullptr, *CBoxNulNDS = nullptr;
  TOne1CResult last;  // the last run's collection
};

}  // namespace lmw::exchange
