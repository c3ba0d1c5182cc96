#pragma once
// "Статистика по наборщикам (2)" (database only).
#include <QStringList>

#include "common/ui/FormFundament.h"

class QDateEdit;
class QListWidget;
class QPushButton;
class QTableWidget;

namespace lmw {

class TFormRepNab2 : public TFormFundament {
 public:
  explicit TFormRepNab2(QWidget* parent = nullptr);
  QTableWidget* SGRep;
  QPushButton* ButRef;
  QDateEdit* DTPSel;
  QListWidget* CLBoxNab;  // the pickers, ticked as last shown
  QTableWidget* ValEdit;  // department, rate per kilogram
  // Stores the rates, reads them back and builds the grid.
  void ButRefClick();

 private:
  QStringList rates() const;
  void showRates(const QStringList& lines);
  void BuildRep();
};

}  // namespace lmw
