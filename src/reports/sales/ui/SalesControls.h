#pragma once
// The condition controls the sales analyses share: a check box that enables
// its controls, the supplier and the excluded-client choices in the client
// directory, and the chart page with its chart.
#include <QString>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <set>

#include "store/NamedLists.h"

class QCheckBox;
class QGridLayout;
class QPushButton;
class QComboBox;
class QLabel;
class QListWidget;
class QTabWidget;
class QWidget;

namespace lmw::chart {
class ChartModel;
class ChartWidget;
}  // namespace lmw::chart

namespace lmw::reports {

// The widget with its object name (the name the options and the tests use).
template <class W>
W* named(W* w, const char* name) {
  w->setObjectName(QString::fromLatin1(name));
  return w;
}

// A check box with its button and label on one row of the grid (columns 0
// to 2), the button and label enabled while the box is checked.
void AddChoiceRow(QGridLayout* grid, int row, QCheckBox*& box, const char* boxName, const char* boxText,
                  QPushButton*& button, const char* buttonName, const char* buttonText, QLabel*& label,
                  const char* labelName);
// Check boxes laid along the rows of a grid: from (row, firstCol), a new row
// after column endCol - 1.
class CheckBoxRows {
 public:
  CheckBoxRows(QGridLayout* grid, QWidget* parent, int row, int firstCol, int endCol)
      : grid_(grid), parent_(parent), row_(row), col_(firstCol), first_(firstCol), end_(endCol) {}
  void add(QCheckBox*& box, const char* name, const char* text);
  int row() const { return row_; }

 private:
  QGridLayout* grid_;
  QWidget* parent_;
  int row_, col_, first_, end_;
};
// A check box in column 0 of a grid's row.
QCheckBox* AddRowCheck(QGridLayout* grid, int row, QWidget* parent, const char* name, const char* text);
// Checking either box unchecks the other.
void UncheckEachOther(QCheckBox* a, QCheckBox* b);
// The widgets are enabled exactly while the box is checked.
void EnableWhileChecked(QCheckBox* box, std::initializer_list<QWidget*> widgets);
// The supplier chosen among the client groups; KodPst and its label.
void ChooseSupplier(int32_t& KodPst, QLabel* label);
// The label of the excluded clients: "Выборка" while several are marked,
// else the name of KodDelKl.
QString ExcludedClientsLabel(int32_t KodDelKl);
// The client to exclude, chosen with the directory marking rows into its
// second selection list.
void ChooseExcludedClient(QWidget* owner, int32_t& KodDelKl, QLabel* label);
// "Кроме выбранного клиента" unchecked: no client and no marked ones left.
void DropExcludedClients(int32_t& KodDelKl, QLabel* label);
// The page "График" of the report's pages, with the chart of the model.
chart::ChartWidget* AddChartPage(QTabWidget* pages, chart::ChartModel& model);
// The same for the chart of one grid row: its arrows ("ButPrev", "ButNext")
// move the row instead of the chart's page, and `shown` runs each time the
// page is entered.
chart::ChartWidget* AddRowChartPage(QTabWidget* pages, chart::ChartModel& model, const char* name,
                                    std::function<void()> prev, std::function<void()> next,
                                    std::function<void()> shown);

// The goods groups in use as checkable items (the group in Qt::UserRole),
// and the checked ones.
void FillGroupList(QListWidget* list);
std::set<int> CheckedGroups(const QListWidget* list);
// The document types in use (the type as item data) when the list is empty.
void FillDocTypes(QComboBox* box);
// "(все)" (1000), "(нет)" (0) and the managers in use, the first chosen.
void FillManagers(QComboBox* box);
// The same over any list of 200 named entries (the sales channels).
void FillAllNoneList(QComboBox* box, const TGrupNameList& list);
// The report's progress (stage, percent; stage -1 hides it) in the
// program's progress window.
std::function<void(int, int)> RunProgress(QWidget* owner);

}  // namespace lmw::reports

namespace lmw::reports {
class TFormRepStandart;
struct RepGrid;
// The end of a run in the window: the printed text, the grid and the chart.
void ShowRunResults(TFormRepStandart& w, const QString& printFN, const RepGrid& grid, chart::ChartWidget* chart);
// Leaving the conditions page for another page runs the report, once.
void RunWhenConditionsLeft(TFormRepStandart& w);

}  // namespace lmw::reports
