/*
 * Declares a sales plan journal window and a second journal derived from it that overrides the
 * plan directory and the base caption. The plan data and its filters sit in Core, a member of the
 * window, while the widgets are reached through pointers that stay null until they are built.
 * Since the two journals differ through virtual methods, setup is kept apart from construction:
 * the constructor takes a start flag, and Start is a step of its own.
 */
#pragma once
// "Журнал планирования продаж N 1" and "N 2": the month's sales plans with
// their fact, the report by manager and goods group, the dynamics of plans
// and sales, and the goods-group filters.
#include "common/ui/FormFundament.h"
#include "reports/analytics/plans/SalePlan.h"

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

class TFormSalePlan : public TFormFundament {
  Q_OBJECT
 public:
  // The plain journal has no subclass part to wait for, so it passes true. While a base
  // constructor runs, virtual calls reach only the base versions, so setup done there for a
  // subclass would use this class's GetPlanDir and BaseCaption.
  explicit TFormSalePlan(QWidget* parent = nullptr) : TFormSalePlan(parent, true) {}
  virtual QString GetPlanDir() const;
  virtual QString BaseCaption() const { return QStringLiteral("Журнал планирования продаж N 1"); }
  std::vector<std::pair<QString, int32_t>> ListF() const { return Core.Filters.ListF(); }
  // Q_INVOKABLE makes this callable by name through the meta-object, so a changed name or
  // parameter type breaks such callers without a compile error.
  Q_INVOKABLE void SetWriteMode(bool NewFlag, int NewH, const QString& NewBN);
  void LoadPlan();
  bool SavePlan();
  void VideoListPlan();
  void RefreshFakt();
  void InsPlan();
  void CopyPlanRec();
  void EditPlan();
  void DelPlan();
  void DividePlan(bool divide);
  void CopyPlanClick();
  void BuildRep();
  void BuildRepDinam();
  void DrawRep();
  void DrawDinam();
  // The window's setup once the subclass is complete.
  void Start();

  TSalePlan Core;
  bool FlagWriteMode = true;
  int BlockH = -1;
  QString BN;
  QString StD = QStringLiteral("n");

  QTabWidget* PageC = nullptr;
  QDateEdit *DTPSel = nullptr, *DTPOld = nullptr, *DTPBegin = nullptr;
  QComboBox *ComBoxMg = nullptr, *ComBoxGr = nullptr, *ComBoxKlM = nullptr, *ComBoxMainCen = nullptr;
  QComboBox *ComBoxMg2 = nullptr, *ComBoxGr2 = nullptr, *ComBoxMg3 = nullptr, *ComBoxGr3 = nullptr,
            *ComBoxMCount = nullptr;
  QLineEdit* EdKl = nullptr;
  QCheckBox *CBoxOldSale = nullptr, *CBoxNotPlan = nullptr, *CBoxNotMg = nullptr, *CBoxNotMg3 = nullptr;
  QPushButton *ButKl = nullptr, *ButRefPlan = nullptr, *ButRefFakt = nullptr, *ButSavePlan = nullptr,
              *ButCopyPlan = nullptr, *ButIns = nullptr, *ButEdit = nullptr, *ButCopy = nullptr, *ButDel = nullptr,
              *ButRepRef = nullptr, *ButRepRef3 = nullptr;
  QTableWidget *StGMag = nullptr, *StGRep = nullptr, *StGRepDinam = nullptr;
  QLabel* LabInfo = nullptr;
  QMenu* PopupMag = nullptr;
  QAction *MenuIns = nullptr, *MenuEdit = nullptr, *MenuCopy = nullptr, *MenuDel = nullptr, *MenuDiv1 = nullptr,
          *MenuDiv2 = nullptr, *MenuSortGr = nullptr, *MenuSortNet = nullptr;
  GrupFilterTab* FilterTab = nullptr;

 protected:
  // Protected, so the start flag can be chosen only by this class and its subclasses.
  TFormSalePlan(QWidget* parent, bool start);
  void closeEvent(QCloseEvent* e) override;

 private:
  void drawJournal();
  void fillGroups(QComboBox* box) const;
  bool runEditor(TRecSPlan& r);
  QString selectedKey() const;
  bool drawing_ = false;
  bool started_ = false;
};

class TFormSalePlan2 : public TFormSalePlan {
  Q_OBJECT
 public:
  explicit TFormSalePlan2(QWidget* parent = nullptr);
  QString GetPlanDir() const override;
  QString BaseCaption() const override { return QStringLiteral("Журнал планирования продаж N 2"); }
};

}  // namespace lmw::reports
