/*
 * Declares the bonus plan form and a variant of it with a filter tab. Both work on the Core
 * member, and the variant differs through the protected constructor's flag and the two virtual
 * methods. The child widgets belong to Qt's parent tree, so the raw pointers here are not deleted
 * by hand.
 */
#pragma once
// "Журнал планирования бонусов" (1 by sales, 2 by payments) and the journal
// with extra conditions (3).
#include "common/ui/FormFundament.h"
#include "reports/analytics/plans/RevPlan.h"

class QAction;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTabWidget;
class QTableWidget;

namespace lmw::reports {

class GrupFilterTab;

class TFormRevPlan : public TFormFundament {
  Q_OBJECT
 public:
  explicit TFormRevPlan(QWidget* parent = nullptr) : TFormRevPlan(parent, false) {}
  Q_INVOKABLE virtual void SelectMag(int Code);
  // Extra product groups for the record editor, as name and code pairs; the base form adds none.
  virtual std::vector<std::pair<QString, int32_t>> ListF() const { return {}; }
  void LoadPlan();
  bool SavePlan();
  void VideoListPlan();
  void RunRepSale();
  void InsPlan();
  void CopyPlanRec();
  void EditPlan();
  void DelPlan();
  void DividePlan(bool divide);
  void CopyPlanClick();
  void LoadSalesPlanClick();
  void DrawGrid();

  TRevPlan Core;
  // Text format passed to Core.CellText: "n" on screen, "f" while an export is running.
  QString StD = QStringLiteral("n");
  QTabWidget* PageC = nullptr;
  QDateEdit *DTPSel = nullptr, *DTPOld = nullptr;
  QComboBox *ComBoxMg = nullptr, *ComBoxGr = nullptr;
  QLineEdit* EdKl = nullptr;
  QCheckBox *CBoxOldSale = nullptr, *CBoxNotPlan = nullptr, *CBoxMoney = nullptr;
  QPushButton *ButKl = nullptr, *ButRefPlan = nullptr, *ButRefFakt = nullptr, *ButSavePlan = nullptr,
              *ButCopyPlan = nullptr, *ButIns = nullptr, *ButEdit = nullptr, *ButCopy = nullptr, *ButDel = nullptr;
  QTableWidget* StGMag = nullptr;
  QLabel* LabInfo = nullptr;
  QMenu* PopupMag = nullptr;
  QAction* MenuLoadSPlan = nullptr;

 protected:
  TFormRevPlan(QWidget* parent, bool dop);
  void showEvent(QShowEvent* e) override;
  void closeEvent(QCloseEvent* e) override;

 private:
  bool runEditor(TRecRevPlan& r);
  QString selectedKey() const;
  // True while DrawGrid fills the table, so that itemChanged is not taken for a user's edit.
  bool drawing_ = false;
  bool loaded_ = false;
  // Title without the mode text; SelectMag appends to a copy, so repeated calls do not pile up
  // endings.
  QString caption_;
};

class TFormRevPlanDop : public TFormRevPlan {
  Q_OBJECT
 public:
  explicit TFormRevPlanDop(QWidget* parent = nullptr);
  void SelectMag(int Code) override;
  std::vector<std::pair<QString, int32_t>> ListF() const override { return Core.Filters.ListF(); }
  void AddBonusClientsClick();
  GrupFilterTab* FilterTab = nullptr;
  QAction* MenuAddBonus = nullptr;
};

}  // namespace lmw::reports
