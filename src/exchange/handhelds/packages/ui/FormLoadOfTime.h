#pragma once
// "Загрузка КПК по расписанию": seven daily times, each with a set of
// representatives; while started, a time that comes builds the packages of
// its set into their local FTP folders.
#include <array>

#include "common/ui/FormFundament.h"

class QLabel;
class QListWidget;
class QPushButton;
class QTabWidget;
class QTimeEdit;

namespace lmw::reps {

class TFormLoadOfTime : public TFormFundament {
  Q_OBJECT
 public:
  explicit TFormLoadOfTime(QWidget* parent = nullptr);
  ~TFormLoadOfTime() override;

  QTabWidget* PControl = nullptr;
  std::array<QTimeEdit*, 7> DTP{};
  std::array<QListWidget*, 7> CLBoxMg{};
  QLabel* LabInfo = nullptr;
  QPushButton *BStart = nullptr, *BSave = nullptr;

  bool Running() const { return started_; }
  void BStartClick();
  void Timer1Timer();
  void RunLoad(int slot);  // 1..7
  void SaveParams();
  // How many schedules ran (for the log and tests).
  int Runs = 0;

 protected:
  void closeEvent(QCloseEvent* e) override;

 private:
  void startTimer1();
  void stopTimer1();
  int timer_ = 0;
  bool started_ = false;
  std::array<int, 7> lastRun_{{-1, -1, -1, -1, -1, -1, -1}};
};

}  // namespace lmw::reps
