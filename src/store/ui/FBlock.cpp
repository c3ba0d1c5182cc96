#include "store/ui/FBlock.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTimer>
#include <QVBoxLayout>

#include "base/messages/MessageBox.h"
#include "store/lock/FlatLockWait.h"

namespace lmw {

TFBlock::TFBlock(FlatLockWait& wait, QWidget* parent) : QDialog(parent), wait_(wait) {
  setWindowTitle(QStringLiteral("Ожидание доступа к базе данных"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  setModal(true);
  resize(334, 122);
  auto* lay = new QVBoxLayout(this);
  Label1 = new QLabel(QStringLiteral("Время ожидания"), this);
  LabT = new QLabel(QStringLiteral("*****"), this);
  MemoInfo = new QPlainTextEdit(this);
  MemoInfo->setReadOnly(true);
  MemoInfo->setLineWrapMode(QPlainTextEdit::NoWrap);
  MemoInfo->setFixedHeight(84);
  lay->addWidget(Label1);
  lay->addWidget(LabT);
  lay->addWidget(MemoInfo);
  TimerW = new QTimer(this);
  TimerW->setInterval(FlatLockWait::kRetryMs);
  TimerInfo = new QTimer(this);
  TimerInfo->setInterval(FlatLockWait::kHoldersMs);
  connect(TimerW, &QTimer::timeout, this, &TFBlock::TimerWTimer);
  connect(TimerInfo, &QTimer::timeout, this, &TFBlock::TimerInfoTimer);
  TimerW->start();
  TimerInfo->start();
  wait_.start();
  wait_.onStop = [this] { giveUp(); };
}

TFBlock::~TFBlock() { wait_.onStop = nullptr; }

void TFBlock::giveUp() {
  if (!TimerW->isActive()) return;
  cancelled_ = true;
  TimerW->stop();
  TimerInfo->stop();
  QDialog::reject();
}

void TFBlock::showEvent(QShowEvent* e) {
  wait_.start();
  QDialog::showEvent(e);
}

void TFBlock::TimerWTimer() {
  const bool ok = wait_.tick();
  LabT->setText(wait_.status());
  TimerW->setInterval(wait_.intervalMs());
  if (ok) {
    TimerW->stop();
    TimerInfo->stop();
    accept();
  }
}

void TFBlock::TimerInfoTimer() { MemoInfo->setPlainText(wait_.holders().join(QLatin1Char('\n'))); }

void TFBlock::reject() { close(); }

void TFBlock::closeEvent(QCloseEvent* e) {
  if (TimerW->isActive() && !FlatLockWait::waitsStopped()) {
    const MsgResult r = ShowMessage({QStringLiteral("Вопрос"),
                                     QStringLiteral("Прервать ожидание доступа к базе данных? "
                                                    "Операция, которая его ждёт, будет отменена."),
                                     MsgIcon::Warning, MsgButtons::YesNo, MsgResult::No});
    if (r != MsgResult::Yes) {
      e->ignore();
      return;
    }
  }
  giveUp();  // a stopped program's wait gives up without the question
  e->accept();
}

}  // namespace lmw
