#pragma once
// The smaller report base: a conditions page with the run button, the text
// print view with its print button and the way back, the data-mode popup
// and the run log. No shared conditions, options, exports or copy switch.
//
// A report derives from it, sets its objectName (the component name), adds
// its controls to OptionsBox, sets PrintFN,
// calls FormCreate() at the end of its constructor and implements Work().
#include <QString>

#include "common/ui/FormFundament.h"
#include "reports/framework/ui/RepUi.h"

class QAction;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QToolButton;
class QHBoxLayout;
class QVBoxLayout;

namespace lmw {
class TStGGrid;
}

namespace lmw::reports {

class TFormRepStB : public TFormFundament, public RepViews {
  Q_OBJECT

 public:
  explicit TFormRepStB(QWidget* parent = nullptr);
  ~TFormRepStB() override;

  virtual void Work() = 0;
  virtual QString InfoLog() { return QString(); }

  void FormCreate();
  void FormShow();
  virtual void FormClose() {}

  void ButtonWorkClick();
  void ButtonPrintClick();
  void ButtonNewOptionsClick();
  void InLog(int Flag);

  QPushButton *ButtonHelp = nullptr, *ButtonExit = nullptr;
  QHBoxLayout* PanelRed = nullptr;  // the report's own speed buttons
  TStGGrid* StGRep = nullptr;
  QMenu* PMenuPrintChart = nullptr;

 protected:
  void showEvent(QShowEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;

 private:
  bool closed_ = false;
};

}  // namespace lmw::reports
