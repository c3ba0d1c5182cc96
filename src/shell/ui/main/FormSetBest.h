#pragma once
// The setup of the operator's favourites menu: the commands of the reports,
// analyses and management menus on the left, the chosen ones in their order
// on the right.
#include "common/ui/FormFundament.h"
#include "shell/menu/Favourites.h"

class QListWidget;
class QPushButton;

namespace lmw::shell {

class TFormSetBest : public TFormFundament {
 public:
  explicit TFormSetBest(QWidget* parent = nullptr);
  void FormShow();
  void IncludeBtnClick() { moveSelected(SrcList, DstList); }
  void ExcludeBtnClick() { moveSelected(DstList, SrcList); }
  void IncAllBtnClick() { moveAll(SrcList, DstList); }
  void ExcAllBtnClick() { moveAll(DstList, SrcList); }
  void SBUpClick() { shiftFirstSelected(-1); }
  void SBDownClick() { shiftFirstSelected(1); }
  void SetButtons();
  void OKBtnClick();

  QListWidget* SrcList = nullptr;  // "Основное меню"
  QListWidget* DstList = nullptr;  // "Избранное"
  QPushButton *IncludeBtn = nullptr, *IncAllBtn = nullptr, *ExcludeBtn = nullptr, *ExcAllBtn = nullptr,
              *SBUp = nullptr, *SBDown = nullptr, *OKBtn = nullptr, *CancelBtn = nullptr, *HelpBtn = nullptr;

 private:
  void moveSelected(QListWidget* from, QListWidget* to);
  void moveAll(QListWidget* from, QListWidget* to);
  void shiftFirstSelected(int step);
};

}  // namespace lmw::shell
