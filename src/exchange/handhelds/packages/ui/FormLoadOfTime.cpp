/*
 * Edits seven load times, each with its set of representative codes, and once started checks the
 * clock about once a second to run the slots that are due. The widgets hold the working copy of
 * the schedule: the constructor fills them from LoadAutoLoad and SaveParams writes them back.
 * Control goes from the timer through Timer1Timer to RunLoad, which hands the codes of one slot to
 * RunLoadSlot. Slots count from 0 in the arrays but from 1 in the tab titles and in RunLoad.
 */
#include "exchange/handhelds/packages/ui/FormLoadOfTime.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTimeEdit>
#include <QVBoxLayout>
#include <cstdlib>

#include "exchange/handhelds/packages/AutoLoad.h"
#include "exchange/handhelds/packages/HandheldProfile.h"
#include "exchange/handhelds/packages/ProfTPLists.h"
#include "platform/sys/Clock.h"
#include "shell/Scheduler.h"

namespace lmw::reps {

TFormLoadOfTime::TFormLoadOfTime(QWidget* parent) : TFormFundament(parent) {
  setObjectName(QStringLiteral("FormLoadOfTime"));
  setWindowTitle(QStringLiteral("Загрузка КПК по расписанию"));
  auto* root = new QVBoxLayout(this);
  PControl = new QTabWidget(this);
  root->addWidget(PControl, 1);
  const AutoLoadSchedule s = LoadAutoLoad();
  const ChoiceList reps = RepresentativeItems();
  for (int i = 0; i < 7; ++i) {
    auto* page = new QWidget;
    auto* v = new QVBoxLayout(page);
    DTP[size_t(i)] = new QTimeEdit(page);
    DTP[size_t(i)]->setObjectName(QStringLiteral("DTP%1").arg(i + 1, 2, 10, QLatin1Char('0')));
    DTP[size_t(i)]->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    // Times are stored as seconds from midnight: 36000 is shown as 10:00:00.
    DTP[size_t(i)]->setTime(QTime(0, 0).addSecs(s.Time[size_t(i)]));
    v->addWidget(DTP[size_t(i)]);
    auto* list = new QListWidget(page);
    list->setObjectName(QStringLiteral("CLBoxMg%1").arg(i + 1));
    // Sorting moves the rows, so a row number says nothing about the representative. The code
    // travels in UserRole, and SaveParams reads it from there.
    list->setSortingEnabled(true);
    for (const auto& [name, code] : reps) {
      auto* it = new QListWidgetItem(name);
      it->setData(Qt::UserRole, code);
      it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
      it->setCheckState(inSet(s.SetMg[size_t(i)], code) ? Qt::Checked : Qt::Unchecked);
      list->addItem(it);
    }
    CLBoxMg[size_t(i)] = list;
    v->addWidget(list, 1);
    PControl->addTab(page, QStringLiteral("Загрузка %1").arg(i + 1));
  }
  auto* bottom = new QHBoxLayout;
  LabInfo = new QLabel(QStringLiteral("Таймер не запущен"), this);
  LabInfo->setObjectName(QStringLiteral("LabInfo"));
  BStart = new QPushButton(QStringLiteral("Старт"), this);
  BSave = new QPushButton(QStringLiteral("Сохранить параметры"), this);
  bottom->addWidget(LabInfo, 1);
  bottom->addWidget(BStart);
  bottom->addWidget(BSave);
  root->addLayout(bottom);
  connect(BStart, &QPushButton::clicked, this, &TFormLoadOfTime::BStartClick);
  // Saved as on closing, so the button does what it says.
  connect(BSave, &QPushButton::clicked, this, &TFormLoadOfTime::SaveParams);
  resize(680, 460);
  FormCreate();
}

// The pending shot's lambda holds this, so it must be cancelled before the form goes.
TFormLoadOfTime::~TFormLoadOfTime() { stopTimer1(); }

void TFormLoadOfTime::startTimer1() {
  // A shot fires once and is armed again after its tick has finished, so a long load delays the
  // next tick. A timer_ of 0 means no shot is pending. If it is not 0 after the tick, the form was
  // stopped and started meanwhile, and arming again would leave two chains ticking.
  timer_ = shell::scheduler().singleShot(1000, [this] {
    timer_ = 0;
    Timer1Timer();
    // A run stops the timer and starts it again; the button may have
    // stopped it meanwhile.
    if (started_ && timer_ == 0) startTimer1();
  });
}

void TFormLoadOfTime::stopTimer1() {
  if (timer_ != 0) shell::scheduler().cancel(timer_);
  timer_ = 0;
}

void TFormLoadOfTime::BStartClick() {
  if (started_) {
    started_ = false;
    stopTimer1();
    BStart->setText(QStringLiteral("Старт"));
  } else {
    started_ = true;
    BStart->setText(QStringLiteral("Стоп"));
    startTimer1();
  }
}

void TFormLoadOfTime::Timer1Timer() {
  const QTime now = sys::clock().now().time();
  LabInfo->setText(now.toString(QStringLiteral("HH:mm:ss")));
  const int secs = now.msecsSinceStartOfDay() / 1000;
  for (int i = 0; i < 7; ++i) {
    if (!ScheduleDue(DTP[size_t(i)]->time().msecsSinceStartOfDay() / 1000, secs)) continue;
    // A schedule that ran waits for its next day: the next tick within
    // the same two seconds leaves it.
    if (lastRun_[size_t(i)] >= 0 && std::abs(lastRun_[size_t(i)] - secs) < 3) continue;
    lastRun_[size_t(i)] = secs;
    stopTimer1();
    RunLoad(i + 1);
  }
}

// Rebuilds the whole schedule from the widgets, starting from a fresh record, so a code unticked
// on the form drops out of its slot.
void TFormLoadOfTime::SaveParams() {
  AutoLoadSchedule s;
  for (int i = 0; i < 7; ++i) {
    s.Time[size_t(i)] = DTP[size_t(i)]->time().msecsSinceStartOfDay() / 1000;
    for (int j = 0; j < CLBoxMg[size_t(i)]->count(); ++j) {
      const QListWidgetItem* it = CLBoxMg[size_t(i)]->item(j);
      if (it->checkState() == Qt::Checked) includeInSet(s.SetMg[size_t(i)], it->data(Qt::UserRole).toInt());
    }
  }
  SaveAutoLoad(s);
}

void TFormLoadOfTime::RunLoad(int slot) {
  // Saved first and then read back, so the run uses the times and ticks now on the form even if
  // they were not saved before.
  SaveParams();
  ++Runs;
  RunLoadSlot(LoadAutoLoad().SetMg[size_t(slot - 1)]);
}

void TFormLoadOfTime::closeEvent(QCloseEvent* e) {
  stopTimer1();
  SaveParams();
  TFormFundament::closeEvent(e);
}

}  // namespace lmw::reps
