#pragma once
// "Калькулятор для стекла": glass pieces by kind, count, length and width,
// their area by kind, and the calculation string its callers keep. One
// window serves the program; closing only hides it.
#include <QString>

#include "common/ui/FormFundament.h"

class QAction;
class QPushButton;

namespace lmw {

class TStGGrid;

class TFormGlassCalc : public TFormFundament {
  Q_OBJECT
  Q_PROPERTY(double ResultIt MEMBER ResultIt)
  Q_PROPERTY(QString ResultSt MEMBER ResultSt)
 public:
  explicit TFormGlassCalc(QWidget* parent = nullptr);

  // The pieces rebuilt from ResultSt, then Calc.
  Q_INVOKABLE void SetInit();
  // ResultIt, ResultSt and the totals by kind from the pieces.
  void Calc();
  // The typed text into field col of piece row; a text that does not
  // convert keeps the old value.
  void SetCell(int col, int row, const QString& text);
  void MenuInsClick();
  void MenuDelClick();
  void ButClearClick();

  double ResultIt = 0;
  QString ResultSt;
  TStGGrid* StGItems;
  TStGGrid* StGSum;
  QAction *MenuIns, *MenuDel, *MenuRed;
  QPushButton *ButExport, *ButClear, *ButClose;

 protected:
  void closeEvent(QCloseEvent* e) override;
};

}  // namespace lmw
