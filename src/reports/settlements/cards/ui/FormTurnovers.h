#pragma once
// The windows of the turnovers with counterparties: the turnover dynamics,
// the money turnover sheet and the turnovers with clients.
#include "reports/framework/ui/FormRepStB.h"
#include "reports/framework/ui/FormRepStandart.h"
#include "reports/settlements/cards/Klients.h"
#include "reports/settlements/debts/OldDolg.h"
#include "reports/settlements/results/RDinOb.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;

namespace lmw::reports {

class TFormRDinOb : public TFormRepStandart {
  Q_OBJECT
 public:
  explicit TFormRDinOb(QWidget* parent = nullptr);
  void Work() override;
  void BKlClickGr();
  void BShClickSet();
  QComboBox *CBoxType = nullptr, *ComBoxVid = nullptr;
  QCheckBox *CBoxDif = nullptr, *CBoxDifProc = nullptr, *CBoxGr = nullptr;
  TRDinOb Core;
};

class TFormRepOldDolg : public TFormRepStB {
  Q_OBJECT
 public:
  explicit TFormRepOldDolg(QWidget* parent = nullptr);
  void Work() override;
  void BKlClick();
  // The picked date is held on day 1 of its month.
  void DTPicChange();
  QDateEdit* DTPic = nullptr;
  QPushButton* BKl = nullptr;
  QLabel* LabKl = nullptr;
  QLineEdit *EdDay = nullptr, *EdDayAdd = nullptr;
  TOldDolg Core;
};

class TFormRepObVdAc : public TFormRepStandart {
  Q_OBJECT
 public:
  explicit TFormRepObVdAc(QWidget* parent = nullptr);
  void Work() override;
  TObVdAc Core;
};

class TFormRepKlients : public TFormRepStandart {
  Q_OBJECT
 public:
  explicit TFormRepKlients(QWidget* parent = nullptr);
  void Work() override;
  // CBoxPTK … CBoxRD in the order of the columns.
  std::array<QCheckBox*, 8> Boxes{};
  TKlients Core;
};

}  // namespace lmw::reports
