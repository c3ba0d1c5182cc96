#pragma once
// The planning of receipts: the journal "Журнал планирования прихода
// товаров" with its list, month table and two pay reports, and the plan
// dialog "Плановый приход товаров", over the cores of PrStep.h.
#include <QPointer>
#include <functional>
#include <vector>
#include <memory>

#include "common/ui/FormFundament.h"
#include "docs/receipts/PrStep.h"

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTabWidget;
class QTimeEdit;
class QWidget;

namespace lmw::shell {
class WindowRegistry;
}

namespace lmw {

class TFormDuma;
class TStGGrid;

class TFormNewPrStep : public TFormFundament {
 public:
  explicit TFormNewPrStep(QWidget* parent = nullptr);
  ~TFormNewPrStep() override;
  TNewPrStep& Core() const { return *core_; }

  QPushButton *ButKl = nullptr, *ButSave = nullptr, *ButNotSave = nullptr;
  QLabel* LabKl = nullptr;
  QLineEdit* EdPrim = nullptr;
  QDateEdit *DTPPlan = nullptr, *DTPPr = nullptr, *DTPClose = nullptr;
  QPushButton *BNowPr = nullptr, *BClearPr = nullptr, *BNowClose = nullptr, *BClearClose = nullptr;
  QDateEdit* DTPStep[4]{};
  QTimeEdit* DTPStepTime[4]{};  // DTPStep10 .. DTPStep40
  QPushButton *BNowStep[4]{}, *BClearStep[4]{};
  TStGGrid* StGWorker = nullptr;

  void ButKlClick();
  void done(int r) override;

 private:
  void ShowValues();
  std::unique_ptr<TNewPrStep> core_;
};

class TFormPrStep : public TFormFundament {
 public:
  explicit TFormPrStep(QWidget* parent = nullptr);
  ~TFormPrStep() override;
  TPrStepJournal& Core() const { return *core_; }

  QTabWidget* PControl = nullptr;
  QWidget *TSMag = nullptr, *TabSheet2 = nullptr, *TSRep1 = nullptr, *TSRep2 = nullptr;
  QDateEdit *DTPBegin = nullptr, *DTPEnd = nullptr, *DTPBeginRep1 = nullptr, *DTPEndRep1 = nullptr,
            *DTPBeginRep2 = nullptr, *DTPEndRep2 = nullptr;
  QPushButton *BRefresh = nullptr, *ButIns = nullptr, *ButDel = nullptr, *ButEdit = nullptr, *ButRef2 = nullptr,
              *ButRunRep1 = nullptr, *ButRunRep2 = nullptr;
  QComboBox *ComBoxKl = nullptr, *ComBoxM = nullptr;
  TStGGrid *StGPrStep = nullptr, *StGMag = nullptr, *StGRep1 = nullptr, *StGRep2 = nullptr;
  QMenu *PMenuExp = nullptr, *PMenuMag = nullptr;

  void SetData();
  void ButInsClick();
  void ButEditClick();
  void ButDelClick();
  void RefreshMonth();
  void MenuNewPlanClick();
  void MenuEditClick();
  void ButRunRep1Click();
  void ButRunRep2Click();
  // The grid of the active page, exported; the file handed over.
  QString MenuExpotExcelClick();
  QString MenuExpotCalcClick();
  TStGGrid* ActiveGrid() const;

 private:
  void takePeriods();
  std::unique_ptr<TPrStepJournal> core_;
  QPointer<TFormDuma> duma_;
};

// The pop-up "Экспорт в Excel" / "Экспорт в OpenOffice.org Calc" of the
// purchasing windows' grids, shown over each grid given.
QMenu* NewGridExportMenu(QWidget* owner, const std::vector<TStGGrid*>& grids, const std::function<void()>& excel,
                         const std::function<void()>& calc);

void registerPrStepWindows(shell::WindowRegistry& registry);

}  // namespace lmw
