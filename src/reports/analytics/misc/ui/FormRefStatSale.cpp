#include "reports/analytics/misc/ui/FormRefStatSale.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "reports/analytics/misc/RefStatSale.h"

namespace lmw::reports {

TFormRefStatSale::TFormRefStatSale(QWidget* parent) : TFormFundament(parent) {
  setObjectName(QStringLiteral("FormRefStatSale"));
  setWindowTitle(QStringLiteral("Обновление статистики продаж"));
  auto* top = new QVBoxLayout(this);
  LabInfo = new QLabel(QStringLiteral("***"), this);
  LabInfo->setObjectName(QStringLiteral("LabInfo"));
  top->addWidget(LabInfo);
  auto* bar = new QHBoxLayout;
  ButRun = new QPushButton(QStringLiteral("Запустить"), this);
  ButRun->setObjectName(QStringLiteral("ButRun"));
  bar->addStretch();
  bar->addWidget(ButRun);
  top->addLayout(bar);
  connect(ButRun, &QPushButton::clicked, this, &TFormRefStatSale::RunWork);
  resize(420, 120);
  FormCreate();
}

void TFormRefStatSale::RunWork() {
  LabInfo->setText(QStringLiteral("Процесс запущен"));
  ButRun->setEnabled(false);
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  const bool ok = RebuildSalesStatistics();
  // A failed rebuild leaves the old table and says so; the unattended run
  // exits with a failure.
  exitCode_ = ok ? 0 : 1;
  LabInfo->setText(ok ? QStringLiteral("Процесс завершен")
                      : QStringLiteral("Статистика продаж не обновлена: ошибка базы данных"));
  ButRun->setEnabled(true);
}

}  // namespace lmw::reports
