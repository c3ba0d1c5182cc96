#pragma once
// The window of the goods turnover sheet and the base of its family's
// windows: the conditions page with the three print switches, the run on
// "Показать печатный вид" and on leaving the conditions page, the text and
// the grid. A statement of the family passes its own core.
#include <memory>

#include "reports/framework/ui/FormRepStandart.h"
#include "reports/stock/moves/ObVedom.h"

class QCheckBox;

namespace lmw::reports {

class TFormRepObVedom : public TFormRepStandart {
  Q_OBJECT

 public:
  explicit TFormRepObVedom(QWidget* parent = nullptr, std::unique_ptr<TObVedom> core = nullptr,
                           const QString& name = QStringLiteral("FormRepObVedom"),
                           const QString& caption = QStringLiteral("Оборотно-сальдовая ведомость без цен"),
                           bool finish = true);
  void Work() override;
  int GetHelpIndex() override { return Ved->GetHelpIndex(); }

  QCheckBox *CBoxZC = nullptr, *CBoxRC = nullptr, *CBoxDopKol = nullptr;
  std::unique_ptr<TObVedom> Ved;
  // Whether the statement shows its grid page.
  bool GridPage = true;

 protected:
  // The window's conditions into the core before a run.
  virtual void take();
  // The end of the creation: the operator's conditions restored and the
  // caption marked by the storage mode. A subclass that adds controls
  // passes finish = false and calls it after them.
  void finishCreate();
  // The core's text and grid into the pages; a hidden grid page stays hidden.
  void showResults();

 private:
  int lastPage_ = 0;
};

}  // namespace lmw::reports
