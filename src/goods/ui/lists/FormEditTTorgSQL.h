#pragma once
// "Список типов покупателей" in SQL mode: the buyer types with the code of
// their trade-outlet type (INFO_VAL, code 510, keyed by the entry number).
#include <QAction>
#include <vector>

#include "common/ui/FormFundament.h"
#include "model/journals/GrElem.h"

class QPushButton;
class QTableWidget;

namespace lmw::goods {

class TFormEditTTorgSQL : public TFormFundament {
 public:
  explicit TFormEditTTorgSQL(QWidget* parent = nullptr);

  void SetData();
  void SaveData();
  void ChAkt();
  // Column 1 the name (cut to 40), column 2 the code.
  void InGrid(int row, int col, const QString& text);
  void BSaveClick();

  QTableWidget* StGEdit;
  QPushButton *BSave, *BNotSave;
  QAction* MenuAkt;
  std::vector<TGrElem> Rows;
  bool FlagEdit = false;

 protected:
  void closeEvent(QCloseEvent* e) override;

 private:
  void showRow(int r);
  bool filling_ = false;
  bool saved_ = false;
};

}  // namespace lmw::goods
