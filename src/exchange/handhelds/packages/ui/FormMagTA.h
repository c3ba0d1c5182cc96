#pragma once
// "Журнал торгового представителя": the visit plan of a client group for a
// month, marked by double-click, a week copied, sent to and read back from
// a handheld. On the database the grid stays empty.
#include <vector>

#include "common/ui/FormFundament.h"
#include "exchange/handhelds/packages/VisitPlan.h"

class QComboBox;
class QMenu;
class QAction;
class QTableWidget;

namespace lmw::reps {

class TFormMagTA : public TFormFundament {
  Q_OBJECT
 public:
  explicit TFormMagTA(QWidget* parent = nullptr);

  TMagTA Core;
  std::vector<int> Shown;  // the items of the grid's rows
  QComboBox *ComBoxMg = nullptr, *ComBoxKl = nullptr, *ComBoxM = nullptr;
  QTableWidget* StGMag = nullptr;
  QMenu* PMenu = nullptr;
  QAction *MenuSavePPC = nullptr, *MenuLoadArhPPC = nullptr, *MenuLoadArh = nullptr, *MenuExpExcel = nullptr,
          *MenuCopy = nullptr, *MenuPaste = nullptr;

  void ShowGrid();
  void StGMagDblClick(int row, int col);
  int Month() const;
  int32_t Group() const;
  void ImportFromDialog(const QString& keyBase);
  void PMenuPopup();
};

}  // namespace lmw::reps
