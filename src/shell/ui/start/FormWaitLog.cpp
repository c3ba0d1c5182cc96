#include "shell/ui/start/FormWaitLog.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "shell/Scheduler.h"

namespace lmw::shell {

TFormWaitLog::TFormWaitLog(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Ожидание доступа к журналу"));
  LabInfo = new QLabel(QStringLiteral("Журнал занят другим пользователем. Ожидание..."), this);
  ButCancel = new QPushButton(QStringLiteral("Отмена"), this);
  auto* l = new QVBoxLayout(this);
  l->addWidget(LabInfo);
  l->addWidget(ButCancel);
  connect(ButCancel, &QPushButton::clicked, this, [this] { cancelled_ = true; });
}

bool TFormWaitLog::Wait(const std::function<bool()>& attempt) {
  bool acquired = false;
  int timer = 0;
  std::function<void()> tick = [&] {
    timer = 0;
    ++tries_;
    acquired = attempt();
    LabInfo->setText(QStringLiteral("Журнал занят другим пользователем. Попытка %1...").arg(tries_));
    if (!acquired && !cancelled_) timer = scheduler().singleShot(1000, tick);
  };
  show();
  timer = scheduler().singleShot(1000, tick);
  scheduler().runUntil([&] { return acquired || cancelled_ || isHidden(); });
  if (timer) scheduler().cancel(timer);
  hide();
  return acquired;
}

bool CommonBlockWaitWindow::wait(const std::function<bool()>& attempt) {
  TFormWaitLog w(QApplication::activeWindow());
  return w.Wait(attempt);
}

}  // namespace lmw::shell
