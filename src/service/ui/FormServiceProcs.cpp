/*
 * Runs the store's repair and check procedures from dialogs. A child of TFormProcStandart supplies
 * Work; ButtonWorkClick calls it with closing blocked and then shows the lines gathered in Memo.
 * TFormControlBD instead hands the ticked items to a TControlBDCore. In both, a lock wait the
 * operator gives up ends the run without a message, while other standard exceptions go to
 * ShowServiceFailure.
 */
#include "service/ui/FormServiceProcs.h"

#include <QCloseEvent>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

#include "base/messages/MessageCatalog.h"
#include "platform/fs/IoError.h"
#include "service/ServiceStorage.h"
#include "service/StoreChecks.h"
#include "store/lock/FlatStoreLock.h"

namespace lmw {

namespace {

QPlainTextEdit* fixedMemo(QWidget* parent, const char* name) {
  auto* m = new QPlainTextEdit(parent);
  m->setObjectName(QLatin1String(name));
  m->setReadOnly(true);
  m->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  return m;
}

}  // namespace

// The run's set of new files was dropped, so the store is as it was.
void ShowServiceFailure(const std::exception& e) {
  // An IoError brings its own QString text, which is preferred to what(); the latter is read as
  // UTF-8.
  if (const auto* io = dynamic_cast<const fs::IoError*>(&e))
    MesError(io->text());
  else
    MesError(QString::fromUtf8(e.what()));
}

// The widgets become children of w, so the returned pointers hold as long as the window does. The
// run button is left unconnected for the caller to tie to its own procedure.
CheckListParts BuildCheckListWindow(QDialog* w, const QString& title, const QString& label, const QString& runText) {
  w->setWindowTitle(title);
  w->setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
  w->resize(584, 362);
  auto* top = new QVBoxLayout(w);
  auto* panel = new QHBoxLayout;
  auto* left = new QVBoxLayout;
  left->addWidget(new QLabel(label, w));
  CheckListParts p{};
  p.box = new QListWidget(w);
  p.box->setObjectName(QStringLiteral("CLBox"));
  left->addWidget(p.box);
  panel->addLayout(left, 1);
  auto* buttons = new QVBoxLayout;
  p.run = new QPushButton(runText, w);
  p.exit = new QPushButton(QStringLiteral("Выход"), w);
  buttons->addWidget(p.run);
  buttons->addWidget(p.exit);
  buttons->addStretch();
  panel->addLayout(buttons);
  top->addLayout(panel);
  p.memo = fixedMemo(w, "MInfo");
  p.memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  top->addWidget(p.memo, 1);
  QObject::connect(p.exit, &QPushButton::clicked, w, &QDialog::reject);
  return p;
}

TFormProcStandart::TFormProcStandart(QWidget* owner) : QDialog(owner) {
  // The window deletes itself on closing, so it has to be created with new, and no pointer to it
  // may be used afterwards.
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  resize(258, 172);
  auto* top = new QVBoxLayout(this);
  MemoComment = fixedMemo(this, "MemoComment");
  top->addWidget(MemoComment, 1);
  GaugeProc = new QProgressBar(this);
  GaugeProc->setObjectName(QStringLiteral("GaugeProc"));
  GaugeProc->setRange(0, 100);
  GaugeProc->setValue(0);
  top->addWidget(GaugeProc);
  auto* panel = new QHBoxLayout;
  ButtonExit = new QPushButton(QStringLiteral("Выход"), this);
  ButtonWork = new QPushButton(QStringLiteral("Выполнить"), this);
  panel->addWidget(ButtonExit);
  panel->addWidget(ButtonWork);
  top->addLayout(panel);
  StatusBar1 = new QStatusBar(this);
  top->addWidget(StatusBar1);
  connect(ButtonExit, &QPushButton::clicked, this, &QDialog::close);
  connect(ButtonWork, &QPushButton::clicked, this, &TFormProcStandart::ButtonWorkClick);
}

void TFormProcStandart::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  CanClose = true;
  ButtonWork->setFocus();
}

// Work runs inside the click handler, so an ordinary update would wait for the event loop; repaint
// draws the bar at once.
void TFormProcStandart::setGauge(int percent) {
  GaugeProc->setValue(percent);
  GaugeProc->repaint();
}

// CanClose stays false throughout Work, so the window refuses to close even if events are handled
// meanwhile. The lines after the handlers run on success, cancel and failure alike: the memo then
// shows what was gathered before an error, and the exit is open again.
void TFormProcStandart::ButtonWorkClick() {
  CanClose = false;
  ButtonExit->setEnabled(false);
  try {
    Work();
  } catch (const StoreLockCancelled&) {
  } catch (const std::exception& e) {
    ShowServiceFailure(e);
  }
  MemoComment->setPlainText(Memo.join(QLatin1Char('\n')));
  CanClose = true;
  ButtonExit->setEnabled(true);
  ButtonExit->setFocus();
}

void TFormProcStandart::closeEvent(QCloseEvent* e) {
  if (!CanClose) {
    e->ignore();
    return;
  }
  QDialog::closeEvent(e);
}

// Escape calls reject directly, without a close event, so it needs the same guard as closeEvent.
void TFormProcStandart::reject() {
  if (CanClose) QDialog::reject();
}

TFormDelDouble::TFormDelDouble(QWidget* owner) : TFormProcStandart(owner) {
  setWindowTitle(QStringLiteral("Удаление повторяющихся кодов товаров"));
}

void TFormDelDouble::Work() {
  // The goods file of the store is what it repairs: SQL mode keeps none.
  if (!serviceStorage().RepairsStoreFiles()) {
    ShowMessCode(300);
    return;
  }
  setGauge(0);
  // Taken after the mode check, so SQL mode never waits for it; the scope releases it even when
  // the fixer throws.
  FlatStoreLocker lock(FlatLockWrite);
  // The callback brings two numbers, of which the second is the percent for the gauge.
  FixDoubleBatches(Memo, [this](int, int p) { setGauge(p); });
}

TFormProcNulBS::TFormProcNulBS(QWidget* owner) : TFormProcStandart(owner) {
  setWindowTitle(QStringLiteral("Обнуление резерва в начальных остатках"));
  resize(353, 172);
}

void TFormProcNulBS::Work() {
  if (!serviceStorage().RepairsStoreFiles()) {
    ShowMessCode(300);
    return;
  }
  FlatStoreLocker lock(FlatLockWrite);
  ClearOpeningReserve(Memo, [this](int, int p) { setGauge(p); });
}

TFormControlBD::TFormControlBD(QWidget* owner) : TFormFundament(owner) {
  const CheckListParts p = BuildCheckListWindow(this, QStringLiteral("Проверка и восстановление базы данных"),
                                                QStringLiteral("Виды проверок"), QStringLiteral("Выполнить проверки"));
  CLBox = p.box;
  ButRun = p.run;
  ButExit = p.exit;
  MInfo = p.memo;
  // Row i of the list must stay item i of Items(), because ButRunClick copies the ticks to Checked
  // by row number; a sorted list would run the wrong checks.
  for (const char* item : TControlBDCore::Items()) {
    auto* it = new QListWidgetItem(QString::fromUtf8(item), CLBox);
    it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
    // An item shows a check box only once it has a check state, so the unticked state is set
    // explicitly.
    it->setCheckState(Qt::Unchecked);
  }
  connect(ButRun, &QPushButton::clicked, this, &TFormControlBD::ButRunClick);
  FormCreate();
}

void TFormControlBD::ButRunClick() {
  // The core lasts for one click while memo_ belongs to the window, so the lines of a failed run
  // are still there to show.
  TControlBDCore core(memo_);
  for (int i = 0; i < CLBox->count(); ++i) core.Checked[size_t(i)] = CLBox->item(i)->checkState() == Qt::Checked;
  try {
    core.Run();
  } catch (const StoreLockCancelled&) {
  } catch (const std::exception& e) {
    ShowServiceFailure(e);
  }
  // The memo keeps growing over several runs.
  MInfo->setPlainText(memo_.join(QLatin1Char('\n')));
}

}  // namespace lmw
