/*
 * Drives three progress windows for work that runs on the main thread and reports from inside its
 * own loop. Elapsed times are differences of DumaMonotonicNow readings: showEvent takes the
 * starting one and later updates subtract it for the caption. The percentage gauge repaints only
 * when its value changes, while the endless bar lives on a timer, so it moves only if the loop
 * calls SetInfo, which lets pending events run.
 */
#include "common/ui/windows/FormDuma.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>

#include "base/records/Real48.h"
#include "platform/sys/Clock.h"

namespace lmw {

namespace {
MonotonicMs g_mono;
const QString kFormDumaCaption = QStringLiteral("Процесс обработки данных");
const QString kWait = QStringLiteral("Я думаю ! Подождите, пожалуйста !");

// Progress windows have no border icons.
void plainWindow(QDialog* w, int width, int height) {
  w->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  w->setFixedSize(width, height);
  w->setModal(false);
}

// The store's 6-byte real keeps the intermediate values.
double asReal48(double v) {
  unsigned char b[6];
  doubleToReal48(v, b);
  return real48ToDouble(b);
}
}  // namespace

void SetDumaMonotonic(MonotonicMs source) { g_mono = std::move(source); }

// The fallback timer starts on the first call, which therefore returns about 0. Only differences
// between two readings mean anything, and both must come from the same source.
qint64 DumaMonotonicNow() {
  if (g_mono) return g_mono();
  static QElapsedTimer t = [] {
    QElapsedTimer e;
    e.start();
    return e;
  }();
  return t.elapsed();
}

// The sign is dropped and hours wrap after a day: 90061000 ms is 90061 s, or 25 h 1 min 1 s, and
// shows as "1:01:01".
QString ElapsedText(qint64 ms) {
  const qint64 s = std::llabs(ms) / 1000;
  return QStringLiteral("%1:%2:%3")
      .arg(s / 3600 % 24)
      .arg(s / 60 % 60, 2, 10, QLatin1Char('0'))
      .arg(s % 60, 2, 10, QLatin1Char('0'));
}

// Stages count from 1, and each takes an equal share k of the 100 percent. With pos 5 of 10 in
// stage 2 of 4, k is 25, the finished stage gives 25 and the current one 12.5; 37.5 rounds to 38,
// whereas 12.5 in stage 1 gives 12. A maxPos below 1 yields 0 whatever the stage.
int DumaPercent(int pos, int maxPos, int pos2, int maxPos2) {
  const double k = asReal48(maxPos2 < 1 ? 100.0 : 100.0 / maxPos2);
  const double p = maxPos >= 1 ? asReal48(k * (pos2 - 1) + asReal48(k * pos / maxPos)) : 0.0;
  return static_cast<int>(std::nearbyint(p));  // halves to the even neighbour
}

TFormDuma::TFormDuma(QWidget* parent) : QDialog(parent) {
  setWindowTitle(kFormDumaCaption);
  plainWindow(this, 313, 32);
  auto* lay = new QVBoxLayout(this);
  lay->setContentsMargins(0, 0, 0, 0);
  GaugeDuma = new QProgressBar(this);
  GaugeDuma->setRange(0, 100);
  GaugeDuma->setValue(0);
  lay->addWidget(GaugeDuma);
}

void TFormDuma::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  SetGProc(0);
  beginTime_ = DumaMonotonicNow();
}

void TFormDuma::Show(int proc) {
  progress_ = proc;
  // QProgressBar ignores a value outside its range, so without the clamp 105 would leave the bar
  // where it was instead of full. progress_ keeps the unclamped number.
  GaugeDuma->setValue(std::clamp(proc, 0, 100));
  setWindowTitle(kFormDumaCaption + QStringLiteral(" - ") + ElapsedText(DumaMonotonicNow() - beginTime_));
}

// Loops may call this for each item: an unchanged percentage costs nothing, but the time in the
// caption then stands still too.
void TFormDuma::SetGProc(int newProc) {
  if (newProc != progress_) Show(newProc);
}

void TFormDuma::SetGProcInt(int pos, int maxPos, int pos2, int maxPos2) {
  SetGProc(DumaPercent(pos, maxPos, pos2, maxPos2));
}

TFormDuma2::TFormDuma2(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Процесс обработки даных"));
  plainWindow(this, 334, 42);
  auto* lay = new QVBoxLayout(this);
  Label1 = new QLabel(QStringLiteral("Я думаю !   Подождите, пожалуйста !"), this);
  QFont f = Label1->font();
  f.setBold(true);
  Label1->setFont(f);
  Label1->setAlignment(Qt::AlignCenter);
  lay->addWidget(Label1);
}

void TFormDuma2::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  Label1->setText(kWait);
  sys::sleeper().sleepMs(500);  // the text gets a moment on screen before the work starts
}

void TFormDuma2::SetLab(const QString& newLab) { Label1->setText(newLab); }

TFormDuma3::TFormDuma3(QWidget* parent) : QDialog(parent) {
  setWindowTitle(kFormDumaCaption);
  plainWindow(this, 334, 32);
  setCursor(Qt::WaitCursor);
  auto* lay = new QVBoxLayout(this);
  lay->setContentsMargins(0, 0, 0, 0);
  ProgBar = new QProgressBar(this);
  ProgBar->setRange(0, 100);
  ProgBar->setTextVisible(false);
  ProgBar->setStyleSheet(QStringLiteral("QProgressBar{background:white} QProgressBar::chunk{background:green}"));
  lay->addWidget(ProgBar);
  TimerDuma = new QTimer(this);
  TimerDuma->setInterval(1000);
  connect(TimerDuma, &QTimer::timeout, this, [this] { TimerDumaTimer(); });
}

void TFormDuma3::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  TimerDuma->start();
  beginTime_ = DumaMonotonicNow();
  ProgBar->setValue(0);
  Ind = 0;
}

void TFormDuma3::hideEvent(QHideEvent* e) {
  TimerDuma->stop();
  QDialog::hideEvent(e);
}

void TFormDuma3::TimerDumaTimer() {
  setWindowTitle(kFormDumaCaption + QStringLiteral(" - ") + ElapsedText(DumaMonotonicNow() - beginTime_));
  // Wraps from 99 to 0, so one sweep takes 100 ticks of a second each.
  ProgBar->setValue((ProgBar->value() + 1) % 100);
}

// Call once per item. On each 10000th call pending events are handled, which is when TimerDuma can
// fire and the window repaint. Other handlers may run then as well, so the calling loop must
// tolerate re-entry.
void TFormDuma3::SetInfo() {
  ++Ind;
  if (Ind % 10000 == 0) {
    sys::sleeper().sleepMs(1);
    QApplication::processEvents();
  }
}

}  // namespace lmw
