/*
 * Declares a window whose conditions, result tables and settings list are kept as public pointers,
 * next to the computing object in Rep. The click handlers are public too, so other code can drive
 * the window as a user would, while the steps that fill the lists, read the accounts and show each
 * result stay private.
 */
#pragma once
// The window of sales and stock by sums for lines of goods groups.
#include <memory>

#include "common/ui/FormFundament.h"
#include "reports/sales/structures/SaleOstSum.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class QTabWidget;
class QTableWidget;

namespace lmw::reports {

class SettingLinesEdit;

class TFormRepSaleOstSum : public TFormFundament {
  Q_OBJECT
 public:
  explicit TFormRepSaleOstSum(QWidget* owner = nullptr);
  ~TFormRepSaleOstSum() override;
  void ButRefClick();
  void BSaveClick();
  void ButPrepareClick();
  void SGRepDblClick(int row);
  void MenuMoveTClick();
  // Static, so the path can be had without a window.
  static QString SettingsFile() { return CommonSettingsPath(QStringLiteral("repSalOst.txt")); }

  // This pointer and the control pointers below are null until the window's code sets them.
  QLineEdit* EdDayCount = nullptr;
  QLabel* LabInfo1 = nullptr;
  QListWidget* CLBoxBO = nullptr;
  QCheckBox* CBoxFlagMove = nullptr;
  QComboBox* ComBoxPost = nullptr;
  QPushButton* ButRef = nullptr;
  QTabWidget* PageC = nullptr;
  QTableWidget* SGRep = nullptr;
  QTableWidget* StGRepDetal = nullptr;
  QTableWidget* StGRepDynam = nullptr;
  SettingLinesEdit* ValEdit = nullptr;
  QLineEdit* EdSh = nullptr;
  QPushButton* BSave = nullptr;
  QCheckBox* CBoxBegin = nullptr;
  QDateEdit* DTPBegin = nullptr;
  QCheckBox* CBoxEnd = nullptr;
  QDateEdit* DTPEnd = nullptr;
  QCheckBox* CBoxInit = nullptr;
  QPushButton* ButPrepare = nullptr;
  QMenu* PMenuRep = nullptr;
  QMenu* PMenuDetal = nullptr;
  QMenu* PMenuDynam = nullptr;
  // The window owns the core; a pointer taken from here must not be used after the window is gone.
  std::unique_ptr<TRepSaleOstSum> Rep;

 private:
  void fillAccounts();
  void fillProducers();
  void takeAccounts();
  void showSummary();
  void showDetail();
  void showDynamics();
  void planEdited(int row, int col);
  bool filling_ = false;
};

}  // namespace lmw::reports
