#pragma once
// The plan windows' grids: texts from the core, headings, widths, the
// two exports of the popup menu.
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class QCheckBox;
class QComboBox;
class QDate;
class QDateEdit;
class QHBoxLayout;
class QLineEdit;
class QMenu;
class QPushButton;
class QTableWidget;
class QVBoxLayout;
class QWidget;

namespace lmw::reports {

QTableWidget* NewPlanGrid(const QStringList& heads, const std::vector<int>& widths, QWidget* parent = nullptr);
// Rows × the grid's columns from text(row, col); editable(row, col) cells
// can be typed in.
void FillPlanGrid(QTableWidget* grid, int rows, const std::function<QString(int, int)>& text,
                  const std::function<bool(int, int)>& editable = {});
// "Экспорт в Excel", "Экспорт в OpenOffice.org Calc"; before/after: the
// Calc export shows the numbers without thousands separators.
void AddPlanExports(QMenu* menu, QTableWidget* grid, QWidget* owner, const std::function<void(bool calc)>& before = {},
                    const std::function<void()>& after = {});

// The progress window of a pass, fed by the core's callback for its scope.
class PlanProgressWindow {
 public:
  PlanProgressWindow(QWidget* owner, std::function<void(int, int)>& progress);
  ~PlanProgressWindow();
  PlanProgressWindow(const PlanProgressWindow&) = delete;
  PlanProgressWindow& operator=(const PlanProgressWindow&) = delete;

 private:
  QWidget* duma_;
  std::function<void(int, int)>& progress_;
};

// The same for a pass that reports a percentage.
class PercentProgressWindow {
 public:
  PercentProgressWindow(QWidget* owner, std::function<void(int)>& progress);
  ~PercentProgressWindow();
  PercentProgressWindow(const PercentProgressWindow&) = delete;
  PercentProgressWindow& operator=(const PercentProgressWindow&) = delete;

 private:
  QWidget* duma_;
  std::function<void(int)>& progress_;
};

// A month picker ("MMMM yyyy").
QDateEdit* NewPlanMonthEdit(const QDate& d);

// The conditions and buttons atop a plan journal's grid: month, manager,
// goods group, client; the month of the sales and the unplanned sales;
// "Обновить план" .. "Удалить". row2 adds a journal's own controls to the
// second row before (head) or after (tail) the shared ones.
struct PlanJournalTop {
  QDateEdit *DTPSel = nullptr, *DTPOld = nullptr;
  QComboBox *ComBoxMg = nullptr, *ComBoxGr = nullptr;
  QLineEdit* EdKl = nullptr;
  QCheckBox *CBoxOldSale = nullptr, *CBoxNotPlan = nullptr;
  QPushButton *ButKl = nullptr, *ButRefPlan = nullptr, *ButRefFakt = nullptr, *ButSavePlan = nullptr,
              *ButCopyPlan = nullptr, *ButIns = nullptr, *ButEdit = nullptr, *ButCopy = nullptr, *ButDel = nullptr;
};
PlanJournalTop AddPlanJournalTop(QVBoxLayout* page, const QDate& today,
                                 const std::function<void(QHBoxLayout*)>& row2Head,
                                 const std::function<void(QHBoxLayout*)>& row2Tail);
// The rows of the grid's selection (the current row when none), ascending.
std::vector<int> SelectedPlanRows(const QTableWidget* grid);
// "Удалить текущую запись ?" for one row, "Удалить выбранные записи ?" for more.
bool AskDeletePlans(int count);

}  // namespace lmw::reports
