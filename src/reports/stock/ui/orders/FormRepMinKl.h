#pragma once
// "Заказ по минимальному остатку": accounts and goods groups to choose, the
// size breakdown, the table of shortfalls with an incremental name search.
#include "reports/framework/ui/FormRepStandart.h"
#include "reports/stock/OstBatch.h"
#include "reports/stock/orders/ZakMin.h"

class QCheckBox;
class QGroupBox;
class QListWidget;

namespace lmw::reports {

class TFormRepMinKl : public TFormRepStandart {
  Q_OBJECT

 public:
  explicit TFormRepMinKl(QWidget* parent = nullptr);
  void Work() override;
  // A key typed in the table; true when taken.
  bool StGridKeyPress(QChar ch, bool backspace);
  void StGridSelectCell(int acol, int arow);

  TRepMinKl Rep;
  QListWidget *CLBoxSh = nullptr, *CLBoxSelGr = nullptr;
  QGroupBox* GBoxS = nullptr;
  QCheckBox* CBoxSize = nullptr;
  QString StFind;

 protected:
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  int lastCol_ = 0;
  void clearFind();
};

}  // namespace lmw::reports
