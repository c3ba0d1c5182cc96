#pragma once
// The income and expense report of the firm Мирвалы: a two-column table of
// the period's income and expenses, balances, outside investments, capital
// accounts and control sum; exports, the print form and the settlement
// card of a line's counterparty.
#include "common/ui/FormFundament.h"
#include "exchange/makers/familyc/MvjReport.h"

class QDateEdit;
class QMenu;
class QPushButton;
class QTabWidget;
class QTableWidget;

namespace lmw::shell {
class WindowRegistry;
}

namespace lmw::maker {

class TFormRepMVJ : public TFormFundament {
  Q_OBJECT

 public:
  explicit TFormRepMVJ(QWidget* parent = nullptr);

  void BuildReport();
  void MenuExportExcelStGClick();
  void MenuExpotCalcStGClick();
  void MenuPrintClick();
  void MunuRepCardClick();

  QTabWidget* PCRep = nullptr;
  QTableWidget* SGRep = nullptr;
  QDateEdit *DTPBegin = nullptr, *DTPEnd = nullptr;
  QPushButton* ButRef = nullptr;
  QMenu* PMenuRep = nullptr;
  MvjReport Rep;
};

void registerFormRepMVJ(shell::WindowRegistry& r);

}  // namespace lmw::maker
