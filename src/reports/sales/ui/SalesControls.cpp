#include "reports/sales/ui/SalesControls.h"

#include <QCheckBox>
#include <QLabel>
#include <QTabWidget>
#include <QVBoxLayout>

#include "clients/KlientDir.h"
#include "common/ui/FormFind.h"
#include "model/clients/KlientLookup.h"
#include "platform/chart/ui/ChartWidget.h"
#include "reports/turnover/ui/FormObVedomDop.h"

namespace lmw::reports {

void EnableWhileChecked(QCheckBox* box, std::initializer_list<QWidget*> widgets) {
  std::vector<QWidget*> ws(widgets);
  auto apply = [ws](bool on) {
    for (QWidget* w : ws)
      if (w) w->setEnabled(on);
  };
  QObject::connect(box, &QCheckBox::toggled, box, apply);
  apply(box->isChecked());
}

void ChooseSupplier(int32_t& KodPst, QLabel* label) {
  TFindCounterparties* dir = FindCounterparties();
  if (!dir) return;
  const int32_t k = dir->ChooseCode(3);
  KodPst = k < 0 ? -1 : k;
  label->setText(NameKl(KodPst, false));
}

QString ExcludedClientsLabel(int32_t KodDelKl) {
  return !ExcludedKlList().empty() ? QStringLiteral("Выборка") : NameKl(KodDelKl, false);
}

void ChooseExcludedClient(QWidget* owner, int32_t& KodDelKl, QLabel* label) {
  auto& choose = TFormRepObVedomDop::ChooseExcludedClient();
  if (!choose) return;
  const int32_t k = choose(owner);
  KodDelKl = k < 0 ? -1 : k;
  label->setText(ExcludedClientsLabel(KodDelKl));
}

void DropExcludedClients(int32_t& KodDelKl, QLabel* label) {
  ExcludedKlList().clear();
  KodDelKl = -1;
  label->setText(NameKl(-1, false));
}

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

}  // namespace lmw::reports
