#pragma once
// The chart of an analysis window on Qt Charts: draws a ChartModel (the
// page of points it shows, its title, legend and marks), tells the model the
// point clicked and shows the hint it gives, pages with the up and down
// buttons in its lower right corner (up: the next page), and prints the
// chart through the current printer in landscape or portrait.
#include <QChartView>
#include <QImage>
#include <QSize>
#include <functional>
#include <memory>
#include <vector>

#include "platform/chart/ChartModel.h"
#include "platform/printer/Printer.h"

class QAction;
class QMenu;
class QToolButton;

namespace lmw::chart {

class ChartWidget : public QChartView {
  Q_OBJECT
 public:
  // Draws model, which must outlive the widget; without one the widget keeps
  // its own. The widget takes the model's change callback.
  explicit ChartWidget(ChartModel* model = nullptr, QWidget* parent = nullptr);
  ~ChartWidget() override;

  ChartModel& model() { return *model_; }
  // Rebuilds the drawing from the model now; changes of the model are
  // otherwise drawn once control returns to the event loop.
  void refresh();

  // The paging buttons (hidden by default). By default they move the
  // chart's page; a window that moves its grid's row with them (the goods
  // dynamics) turns that off and listens to upPressed and downPressed.
  void setPagingButtonsVisible(bool on);
  void setButtonsPage(bool on) { buttonsPage_ = on; }
  QToolButton* upButton() const { return up_; }
  QToolButton* downButton() const { return down_; }
  // The page moves of the buttons: undo a zoom, then move within the
  // model's bounds.
  void nextPage();
  void previousPage();

  // The chart's popup menu: the two print items, and the pie and bar items
  // once setPieBarSwitch names the two series. Windows add their own items.
  QMenu* menu() const { return menu_; }
  QAction* printLandscapeAction() const { return printH_; }
  QAction* printPortraitAction() const { return printV_; }
  void setPieBarSwitch(int pie, int bars);
  QAction* pieAction() const { return pie_; }
  QAction* barsAction() const { return bars_; }

  // Prints the chart as one page of the current printer; false when the
  // job did not start or failed.
  bool print(printer::Orientation o);

  // What a click on a drawn point does (the window's series and point
  // index); tests call it for the click.
  void clickPoint(int series, int index);

 signals:
  void pointClicked(int series, int index);
  void upPressed();
  void downPressed();

 protected:
  void resizeEvent(QResizeEvent* e) override;
  void contextMenuEvent(QContextMenuEvent* e) override;

 private:
  void scheduleRefresh();
  void placeButtons();

  std::unique_ptr<ChartModel> own_;
  ChartModel* model_ = nullptr;
  uint64_t drawn_ = ~uint64_t{0};
  bool pending_ = false;
  bool buttonsPage_ = true;
  QToolButton* up_ = nullptr;
  QToolButton* down_ = nullptr;
  QMenu* menu_ = nullptr;
  QAction* printH_ = nullptr;
  QAction* printV_ = nullptr;
  QAction* pie_ = nullptr;
  QAction* bars_ = nullptr;
  int pieSeries_ = -1, barSeries_ = -1;
};

// A new Qt chart of the model's current page. onClick, when given, is
// connected to the clicks on its points.
QChart* buildChart(const ChartModel& model, const std::function<void(int series, int index)>& onClick = {});
// The chart drawn into an image of that size (shots, pictures of reports).
QImage renderChart(const ChartModel& model, const QSize& size);
// Prints the model's chart as one page of the current printer, the job
// titled after the chart.
bool printChart(const ChartModel& model, printer::Orientation o);

}  // namespace lmw::chart
