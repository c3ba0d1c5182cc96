#pragma once
// The wait window of the store lock: retries every second (later every 2 to
// 3 s), shows how long it has waited and who holds the lock. Closing it by
// hand, once confirmed, gives up the wait and the operation that asked for
// the lock is cancelled.
#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QTimer;

namespace lmw {

class FlatLockWait;

class TFBlock : public QDialog {
  Q_OBJECT
 public:
  explicit TFBlock(FlatLockWait& wait, QWidget* parent = nullptr);
  ~TFBlock() override;

  bool cancelled() const { return cancelled_; }
  QLabel* Label1 = nullptr;
  QLabel* LabT = nullptr;
  QPlainTextEdit* MemoInfo = nullptr;
  QTimer* TimerW = nullptr;
  QTimer* TimerInfo = nullptr;

 public slots:
  void TimerWTimer();
  void TimerInfoTimer();
  void reject() override;  // Esc closes like the window's close request

 protected:
  void showEvent(QShowEvent* e) override;
  void closeEvent(QCloseEvent* e) override;

 private:
  void giveUp();  // the wait given up: the operation is cancelled
  FlatLockWait& wait_;
  bool cancelled_ = false;
};

}  // namespace lmw
