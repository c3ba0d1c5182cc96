/*
 * Builds and wires controls for the sales report windows. Some functions create check boxes,
 * choice rows and chart pages, some fill lists from the named lists and read the choice back, and
 * the last ones handle a run's progress, its results and its automatic start. The excluded clients
 * live in a list outside the windows, so their label has to be made from that list and the
 * window's own code together.
 */
#include "reports/sales/ui/SalesControls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <memory>

#include "clients/KlientDir.h"
#include "common/ui/windows/FormFind.h"
#include "model/clients/KlientLookup.h"
#include "platform/chart/ui/ChartWidget.h"
#include "reports/framework/ui/FormRepStandart.h"
#include "reports/stock/ui/stock/StockNowVideo.h"
#include "reports/turnover/ui/FormObVedomDop.h"
#include "store/NamedLists.h"

namespace lmw::reports {

void EnableWhileChecked(QCheckBox* box, std::initializer_list<QWidget*> widgets) {
  // The initializer list's array is gone after the call, so the pointers are copied for the
  // handler. Null entries are allowed and skipped.
  std::vector<QWidget*> ws(widgets);
  auto apply = [ws](bool on) {
    for (QWidget* w : ws)
      if (w) w->setEnabled(on);
  };
  QObject::connect(box, &QCheckBox::toggled, box, apply);
  // toggled fires on changes only, so the starting state is applied by hand.
  apply(box->isChecked());
}

void ChooseSupplier(int32_t& KodPst, QLabel* label) {
  TFindCounterparties* dir = FindCounterparties();
  if (!dir) return;
  const int32_t k = dir->ChooseCode(3);
  // Any negative answer becomes -1, which clears the former supplier. If there is no directory,
  // the code and the label stay untouched.
  KodPst = k < 0 ? -1 : k;
  label->setText(NameKl(KodPst, false));
}

// The marked list takes precedence: while it has entries, KodDelKl does not affect the label.
QString ExcludedClientsLabel(int32_t KodDelKl) {
  return !ExcludedKlList().empty() ? QStringLiteral("Выборка") : NameKl(KodDelKl, false);
}

void ChooseExcludedClient(QWidget* owner, int32_t& KodDelKl, QLabel* label) {
  auto& choose = TFormRepObVedomDop::ChooseExcludedClient();
  // The chooser is a replaceable hook; while it is not set, the call changes nothing.
  if (!choose) return;
  const int32_t k = choose(owner);
  KodDelKl = k < 0 ? -1 : k;
  // Made after the choice, since choosing may have changed the marked list that the label depends
  // on.
  label->setText(ExcludedClientsLabel(KodDelKl));
}

void DropExcludedClients(int32_t& KodDelKl, QLabel* label) {
  ExcludedKlList().clear();
  KodDelKl = -1;
  label->setText(NameKl(-1, false));
}

// The chart widget is given the model's address, so the caller must keep the model alive while the
// page is in use.
chart::ChartWidget* AddChartPage(QTabWidget* pages, chart::ChartModel& model) {
  auto* page = new QWidget(pages);
  page->setObjectName(QStringLiteral("SheetChart"));
  auto* l = new QVBoxLayout(page);
  auto* w = new chart::ChartWidget(&model, page);
  w->setObjectName(QStringLiteral("ChartHit"));
  l->addWidget(w);
  pages->addTab(page, QStringLiteral("График"));
  return w;
}

chart::ChartWidget* AddRowChartPage(QTabWidget* pages, chart::ChartModel& model, const char* name,
                                    std::function<void()> prev, std::function<void()> next,
                                    std::function<void()> shown) {
  chart::ChartWidget* w = AddChartPage(pages, model);
  // Replaces the name "ChartHit" given by AddChartPage, so that several row charts can be told
  // apart.
  w->setObjectName(QString::fromLatin1(name));
  w->setButtonsPage(false);
  w->setPagingButtonsVisible(true);
  w->upButton()->setObjectName(QStringLiteral("ButPrev"));
  w->downButton()->setObjectName(QStringLiteral("ButNext"));
  QObject::connect(w, &chart::ChartWidget::upPressed, w, std::move(prev));
  QObject::connect(w, &chart::ChartWidget::downPressed, w, std::move(next));
  QWidget* page = w->parentWidget();
  QObject::connect(pages, &QTabWidget::currentChanged, w, [pages, page, shown = std::move(shown)](int i) {
    // The page is compared by pointer and not by a stored index, so adding or moving tabs does not
    // break it.
    if (pages->widget(i) == page) shown();
  });
  return w;
}

// Items are appended without clearing the list, so a second call would double them. Group g sits
// at index g - 1, and its number is stored with the item because unused groups leave gaps: with
// only 1 and 5 in use, rows 0 and 1 carry 1 and 5.
void FillGroupList(QListWidget* list) {
  for (int g = 1; g <= 200; ++g) {
    const TGrupName& e = namedLists().GrupNames[size_t(g - 1)];
    if (!e.inUse()) continue;
    auto* it = new QListWidgetItem(e.Name(), list);
    it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
    it->setCheckState(Qt::Unchecked);
    it->setData(Qt::UserRole, g);
  }
}

std::set<int> CheckedGroups(const QListWidget* list) {
  std::set<int> s;
  for (int i = 0; i < list->count(); ++i)
    if (list->item(i)->checkState() == Qt::Checked) s.insert(list->item(i)->data(Qt::UserRole).toInt());
  return s;
}

void FillDocTypes(QComboBox* box) {
  if (box->count() > 0) return;
  for (int t = 1; t <= 200; ++t) {
    const TGrupName& e = namedLists().ProvNames[size_t(t - 1)];
    if (e.inUse()) box->addItem(e.Name(), t);
  }
}

void AddChoiceRow(QGridLayout* grid, int row, QCheckBox*& box, const char* boxName, const char* boxText,
                  QPushButton*& button, const char* buttonName, const char* buttonText, QLabel*& label,
                  const char* labelName) {
  // The grid must already be set on a widget, as that widget becomes the parent of the new
  // controls.
  QWidget* page = grid->parentWidget();
  box = named(new QCheckBox(QString::fromUtf8(boxText), page), boxName);
  button = named(new QPushButton(QString::fromUtf8(buttonText), page), buttonName);
  label = named(new QLabel(QStringLiteral("*****"), page), labelName);
  grid->addWidget(box, row, 0);
  grid->addWidget(button, row, 1);
  grid->addWidget(label, row, 2);
  EnableWhileChecked(box, {button, label});
}

void CheckBoxRows::add(QCheckBox*& box, const char* name, const char* text) {
  box = named(new QCheckBox(QString::fromUtf8(text), parent_), name);
  grid_->addWidget(box, row_, col_);
  // Both assignments belong to the if. With first column 1 and end column 3, the boxes go to
  // columns 1 and 2, then to column 1 of the next row. After a full row, row() therefore already
  // gives the next free one.
  if (++col_ == end_) col_ = first_, ++row_;
}

QCheckBox* AddRowCheck(QGridLayout* grid, int row, QWidget* parent, const char* name, const char* text) {
  auto* c = named(new QCheckBox(QString::fromUtf8(text), parent), name);
  grid->addWidget(c, row, 0);
  return c;
}

// Unchecking sends toggled(false), which the other handler ignores, so the two cannot call each
// other endlessly and both may be off.
void UncheckEachOther(QCheckBox* a, QCheckBox* b) {
  QObject::connect(a, &QCheckBox::toggled, b, [b](bool on) {
    if (on) b->setChecked(false);
  });
  QObject::connect(b, &QCheckBox::toggled, a, [a](bool on) {
    if (on) a->setChecked(false);
  });
}

void FillManagers(QComboBox* box) { FillAllNoneList(box, namedLists().ManagerNames); }

void FillAllNoneList(QComboBox* box, const TGrupNameList& list) {
  // 1000 and 0 lie outside the entry numbers 1 to 200, so they cannot be mistaken for an entry.
  box->addItem(QStringLiteral("(все)"), 1000);
  box->addItem(QStringLiteral("(нет)"), 0);
  for (int i = 1; i <= 200; ++i)
    if (list[size_t(i - 1)].inUse()) box->addItem(list[size_t(i - 1)].Name(), i);
  box->setCurrentIndex(0);
}

std::function<void(int, int)> RunProgress(QWidget* owner) {
  // The hooks are copied into the returned function, which can thus be called after RunProgress
  // has ended. Either hook may be empty.
  const DumaHooks duma = MakeDumaHooks(owner);
  // Shown with the first stage, hidden at the end.
  return [duma](int stage, int percent) {
    if (duma.video) duma.video(stage >= 0);
    if (stage >= 0 && duma.percent) duma.percent(percent);
  };
}

void ShowRunResults(TFormRepStandart& w, const QString& printFN, const RepGrid& grid, chart::ChartWidget* chart) {
  // The order matters: the file name and the grid data are set before the calls that load and show
  // them. Reports without a chart pass null.
  w.PrintFN = printFN;
  w.LoadPrintFile();
  w.StGridData = grid;
  w.ShowStGrid();
  if (chart) chart->refresh();
}

void RunWhenConditionsLeft(TFormRepStandart& w) {
  struct State {
    int last = 0;
    bool running = false;
  };
  // The state is shared with the handler, because it must outlive this call.
  auto st = std::make_shared<State>();
  st->last = w.PCReport->currentIndex();
  QObject::connect(w.PCReport, &QTabWidget::currentChanged, &w, [&w, st](int now) {
    const int was = st->last;
    st->last = now;
    // With the conditions on page 0, a click on page 2 starts the run. If the run itself moves to
    // page 1, that change comes back here and is stopped by running.
    if (st->running || was != w.PCReport->indexOf(w.SheetOptions) || now == was) return;
    st->running = true;
    w.ButtonWorkClick();
    st->running = false;
    // The run may have changed the page, so the page actually open is remembered for the next
    // change.
    st->last = w.PCReport->currentIndex();
  });
}

}  // namespace lmw::reports
