/*
 * Declares a common base that owns the controls and the calculation object, and six thin windows
 * over it. Each window gives the base a CubeKind in its constructor and a report code through
 * CubeReportCode, which the base's SetFlagL3 reads. Only the first adds a command of its own, and
 * only the last replaces SetFlagL3.
 */
#pragma once
// The windows of the six cross-tab sales analyses.
#include <memory>

#include "reports/dashboards/Cube.h"
#include "reports/framework/ui/FormRepStandart.h"

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QListWidget;

namespace lmw::reports {

class TFormRepCubeBase : public TFormRepStandart {
  Q_OBJECT
 public:
  // The kind decides both the calculation and the set of controls, and is fixed for the window's
  // life.
  TFormRepCubeBase(QWidget* parent, CubeKind kind, const char* objectName, const QString& caption);
  ~TFormRepCubeBase() override;
  void Work() override;
  void SetFlagL3() override;
  void ButtonWorkClickCube();

  QGroupBox* GroupBoxSelGr = nullptr;
  QListWidget* CLBoxSelGr = nullptr;
  // Null in the first window; Work then uses fixed codes instead.
  QComboBox *ComBoxMg = nullptr, *ComBoxCell = nullptr;
  QCheckBox *CBoxAdres = nullptr, *CBoxMgName = nullptr, *CBoxGrupName = nullptr, *CBoxPrim1 = nullptr,
            *CBoxTT = nullptr, *CBoxCluster = nullptr, *CBoxFakt = nullptr, *CBoxGrupM = nullptr;
  // Created for the CubeKind::KlTov window only, null in the others.
  QCheckBox *CBoxCount = nullptr, *CBoxMP = nullptr, *CBoxSum = nullptr, *CBoxDocCount = nullptr, *CBoxMP2 = nullptr,
            *CBoxSumCol = nullptr, *CBoxSumIt = nullptr;
  // Owned by the window and created before any control, so it is there throughout the derived
  // constructors.
  std::unique_ptr<TRepCube> Rep;

 protected:
  // The report code the goods-selection tree counts the run under.
  virtual int CubeReportCode() const = 0;
  // Copies the grid held by Rep and draws it, without a new calculation.
  void ShowCube();
};

// 2.3.1: goods groups by buyer groups, one group opened into its goods.
class TFormRepCube : public TFormRepCubeBase {
  Q_OBJECT
 public:
  explicit TFormRepCube(QWidget* parent = nullptr);
  // Runs the base's report, then puts the menu caption back to opening a group.
  void Work() override;
  void MenuExpClick();
  QAction* MenuExp = nullptr;

 protected:
  int CubeReportCode() const override { return 13; }
};

class TFormRepCube2 : public TFormRepCubeBase {
  Q_OBJECT
 public:
  explicit TFormRepCube2(QWidget* parent = nullptr);

 protected:
  int CubeReportCode() const override { return 14; }
};

class TFormRepCube3 : public TFormRepCubeBase {
  Q_OBJECT
 public:
  explicit TFormRepCube3(QWidget* parent = nullptr);

 protected:
  int CubeReportCode() const override { return 15; }
};

class TFormRepCube4 : public TFormRepCubeBase {
  Q_OBJECT
 public:
  explicit TFormRepCube4(QWidget* parent = nullptr);

 protected:
  int CubeReportCode() const override { return 16; }
};

class TFormRepCube5 : public TFormRepCubeBase {
  Q_OBJECT
 public:
  explicit TFormRepCube5(QWidget* parent = nullptr);

 protected:
  int CubeReportCode() const override { return 17; }
};

class TFormRepCube6 : public TFormRepCubeBase {
  Q_OBJECT
 public:
  explicit TFormRepCube6(QWidget* parent = nullptr);
  // The facets keep the base's selection tree: no cluster popup, no code.
  void SetFlagL3() override;

 protected:
  // The pure virtual needs a body, but this window's SetFlagL3 bypasses the base method that asks
  // for the code.
  int CubeReportCode() const override { return -1; }
};

}  // namespace lmw::reports
