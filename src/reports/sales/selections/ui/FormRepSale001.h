#pragma once
// The sales report (1): suppliers, the order, the optional columns and the
// goods groups on the conditions page; the table.
#include "reports/framework/ui/FormRepStandart.h"
#include "reports/sales/selections/RepSale001.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;

namespace lmw::shell {
class WindowRegistry;
}

namespace lmw::reports {

class TFormRepSale001 : public TFormRepStandart {
  Q_OBJECT
 public:
  explicit TFormRepSale001(QWidget* parent = nullptr);
  void Work() override;
  void ButSelKlClick();
  TRepSale001Run Rep;
  QPushButton* ButSelKl = nullptr;
  QLabel* LabSelKl = nullptr;
  QComboBox* ComBoxSort = nullptr;
  QCheckBox *CBoxMP = nullptr, *CBoxZC = nullptr, *CBoxUC = nullptr, *CBoxRC = nullptr, *CBoxDocN = nullptr,
            *CBoxCodePr = nullptr, *CBoxBarCode = nullptr;
  QListWidget* CLBoxGr = nullptr;
};

void registerRepSale001Windows(shell::WindowRegistry& r);

}  // namespace lmw::reports
