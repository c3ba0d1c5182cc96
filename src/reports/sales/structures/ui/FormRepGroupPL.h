/*
 * Holds a profit-and-loss report object together with the table, settings editor and menus that
 * work on it. Clicks come in through the public methods, while filling the table and answering its
 * cell edits stay private to the window.
 */
#pragma once
// The window of the month's profit and loss by goods-group columns.
#include <memory>

#include "common/ui/FormFundament.h"
#include "reports/sales/structures/GroupPL.h"

class QAction;
class QComboBox;
class QDateEdit;
class QMenu;
class QPushButton;
class QTabWidget;
class QTableWidget;

namespace lmw::shell {
class WindowRegistry;
}

namespace lmw::reports {

class SettingLinesEdit;

class TFormRepGroupPL : public TFormFundament {
  Q_OBJECT
 public:
  explicit TFormRepGroupPL(QWidget* owner = nullptr);
  ~TFormRepGroupPL() override;
  void ButRefClick();
  void BSaveClick();
  void ButSortClick();
  void MenuExportExcelStGClick();
  void MenuExpotCalcStGClick();
  void MenuFixColClick();
  // Static, so the path of the settings file can be had without creating a window.
  static QString SettingsFile() { return CommonSettingsPath(QStringLiteral("repGrPL.txt")); }

  QDateEdit* DTPSel = nullptr;
  QComboBox* ComBoxBO = nullptr;
  QPushButton* ButRef = nullptr;
  QTabWidget* PageC = nullptr;
  QTableWidget* SGRep = nullptr;
  SettingLinesEdit* ValEdit = nullptr;
  QPushButton* BSave = nullptr;
  QPushButton* ButSort = nullptr;
  QMenu* PMenuStG = nullptr;
  QAction* MenuFixCol = nullptr;
  // Owned by the window and freed with it; the widgets above are plain pointers that stay null
  // until they are set.
  std::unique_ptr<TRepGroupPL> Rep;

 private:
  void showCells();
  void cellChanged(int row, int col);
  bool filling_ = false;
};

// The profit-and-loss and stock-by-sums windows in the registry.
void registerGroupLineWindows(shell::WindowRegistry& r);

}  // namespace lmw::reports
