#pragma once
// Progress windows of long operations run on the main thread: TFormDuma, a
// percentage gauge whose caption shows the elapsed time; TFormDuma2, a bold
// please-wait text; TFormDuma3, an endless bar moved once a second. Each is
// shown (not modally), updated from the operation's loop and hidden.
#include <QDialog>
#include <QElapsedTimer>
#include <functional>

class QLabel;
class QProgressBar;
class QTimer;

namespace lmw {

// Milliseconds of a monotonic clock: elapsed times do not jump when the
// wall clock is set. Tests install their own.
using MonotonicMs = std::function<qint64()>;
void SetDumaMonotonic(MonotonicMs source);  // empty: the system's
qint64 DumaMonotonicNow();
// "H:mm:ss" of a span of milliseconds.
QString ElapsedText(qint64 ms);
// The percentage of position Pos of MaxPos within stage Pos2 of MaxPos2.
int DumaPercent(int pos, int maxPos, int pos2, int maxPos2);

class TFormDuma : public QDialog {
 public:
  explicit TFormDuma(QWidget* parent = nullptr);
  void SetGProc(int newProc);
  void SetGProcInt(int pos, int maxPos, int pos2, int maxPos2);
  int Progress() const { return progress_; }
  QProgressBar* GaugeDuma = nullptr;

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  void Show(int proc);
  int progress_ = 0;
  qint64 beginTime_ = 0;
};

class TFormDuma2 : public QDialog {
 public:
  explicit TFormDuma2(QWidget* parent = nullptr);
  void SetLab(const QString& newLab);
  QLabel* Label1 = nullptr;

 protected:
  void showEvent(QShowEvent* e) override;
};

class TFormDuma3 : public QDialog {
 public:
  explicit TFormDuma3(QWidget* parent = nullptr);
  void TimerDumaTimer();
  void SetInfo();
  QTimer* TimerDuma = nullptr;
  QProgressBar* ProgBar = nullptr;
  int Ind = 0;

 protected:
  void showEvent(QShowEvent* e) override;
  void hideEvent(QHideEvent* e) override;

 private:
  qint64 beginTime_ = 0;
};

}  // namespace lmw
