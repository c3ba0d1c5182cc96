#pragma once
// "Поиск": the quick goods search of the document editors. The caller hands
// over its goods list and lines, sets the mode and shows the window
// modally; typing more than two characters lists the goods whose bar code,
// name or codes contain the text.
#include <functional>

#include "common/ui/FormFundament.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace lmw {

class TStGCollect;
class TBzElem;

class TFormFastFind : public TFormFundament {
 public:
  explicit TFormFastFind(QWidget* parent = nullptr);

  TStGCollect* StGBaza = nullptr;
  TStGCollect* StGBody = nullptr;
  int CodeC = 0;
  int SelIndex = 0;
  bool FReturn = false;
  double Sale = 0;
  // Mode 1: the cash-mode invoice switches the promotion price on and gives
  // the batch's promotion percent.
  bool UsePromotion = false;
  std::function<double(const TBzElem&)> PromoPercent;

  QLineEdit *EdName = nullptr, *EdCount = nullptr;
  QListWidget* LBResult = nullptr;
  QLabel* LabCount = nullptr;
  QPushButton* BSelect = nullptr;

  void EdNameChange();
  void BSelectClick();

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  void layoutByMode();
};

}  // namespace lmw
