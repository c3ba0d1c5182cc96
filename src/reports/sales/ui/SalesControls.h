#pragma once
// The condition controls the sales analyses share: a check box that enables
// its controls, the supplier and the excluded-client choices in the client
// directory, and the chart page with its chart.
#include <QString>
#include <cstdint>
#include <initializer_list>

class QCheckBox;
class QLabel;
class QTabWidget;
class QWidget;

namespace lmw::chart {
class ChartModel;
class ChartWidget;
}  // namespace lmw::chart

namespace lmw::reports {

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

}  // namespace lmw::reports
