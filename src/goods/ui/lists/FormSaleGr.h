#pragma once
// "Наценка / скидка": the four markups of every goods group in use, and the
// base price, rounding and markup level the invoice's markup command asks.
// One instance for the run, hidden when closed.
#include <map>
#include <set>

#include "common/ui/FormFundament.h"
#include "goods/SaleGr.h"

class QComboBox;
class QGroupBox;
class QPushButton;
class QTableWidget;
class QTableWidgetItem;

namespace lmw::goods {

class TFormSaleGr : public TFormFundament {
 public:
  explicit TFormSaleGr(QWidget* parent = nullptr);

  // The markup of a group at the chosen level, or level k 1..4; 0 for a
  // group not in the grid.
  double GetGrSale(int g) const;
  double GetGrSaleK(int g, int k) const;
  // Takes a typed markup text of row `row`, column 1..4; a text that is no
  // number in the program's format (decimal point) keeps the old value.
  void SetCellText(int row, int col, const QString& text);
  // "Выполнить": the shared choices from the lists, OK.
  void ButRunClick();
  // Closing: the settings and the edited groups (only they) are saved.
  void FormClose();

  QGroupBox* GBoxCR;
  QComboBox *ComBoxCen, *ComBoxR, *ComBoxNac;
  QPushButton *ButRun, *ButCancel;
  QTableWidget* StGNac;
  std::vector<int> Groups;  // the group of each row
  std::set<int> Changed;

 protected:
  void done(int r) override;

 private:
  void showRow(int row);
  bool filling_ = false;
};

}  // namespace lmw::goods
