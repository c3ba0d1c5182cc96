#pragma once
// Transfers, sales and stock by accounting account: the kinds and the
// accounts on the conditions page; the coloured table with its filter and
// export.
#include "reports/framework/ui/FormRepStA.h"
#include "reports/sales/movements/RepSale01.h"

class QCheckBox;
class QListWidget;
class QMenu;

namespace lmw::shell {
class WindowRegistry;
}

namespace lmw::reports {

class TFormRepSale01 : public TFormRepStA {
  Q_OBJECT
 public:
  explicit TFormRepSale01(QWidget* parent = nullptr);
  void Work() override;
  void WorkPrint() override {}
  // The table from the rows with the current accounts, kinds and filter.
  void InVideo();
  void ResetFilter();
  void MenuFilterClick();
  void MenuExportExcelClick();
  TRepSale01Run Rep;
  QCheckBox *CBoxRv = nullptr, *CBoxPr = nullptr, *CBoxOst = nullptr;
  QListWidget* CLBoxSh = nullptr;
  QMenu* PMenu = nullptr;
};

void registerRepSale01Windows(shell::WindowRegistry& r);

}  // namespace lmw::reports
