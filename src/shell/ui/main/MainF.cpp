#include "shell/ui/main/MainF.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLoggingCategory>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QThread>
#include <QTimer>

#include "base/Globals.h"
#include "base/messages/MessageBox.h"
#include "base/messages/MessageCatalog.h"
#include "platform/net/HttpClient.h"
#include "shell/Config.h"
#include "shell/menu/MainF.h"
#include "shell/Scheduler.h"
#include "shell/SendLog.h"
#include "shell/start/StartJobs.h"
#include "shell/WindowRegistry.h"
#include "store/lock/FlatLockWait.h"
#include "store/lock/FlatStoreLock.h"

namespace lmw::shell {

Q_LOGGING_CATEGORY(lcMainF, "lmw.main")

namespace {
std::function<void(TMainF&)>& buildMenu() {
  static std::function<void(TMainF&)> f;
  return f;
}
std::function<void(TMainF&, const char*)>& menuStep() {
  static std::function<void(TMainF&, const char*)> f;
  return f;
}
std::function<void(FormShowHooks&)>& showHooks() {
  static std::function<void(FormShowHooks&)> f;
  return f;
}
std::function<void(MainFCreateHooks&)>& createHooks() {
  static std::function<void(MainFCreateHooks&)> f;
  return f;
}
constexpr int kTimerBroskMs = 1800000;

// A menu entry of the main menu by its name, whether a submenu or an item.
QAction* menuAction(QMainWindow& w, const char* name) {
  if (auto* m = w.findChild<QMenu*>(QString::fromLatin1(name))) return m->menuAction();
  return w.findChild<QAction*>(QString::fromLatin1(name));
}
}  // namespace

void TMainF::setBuildMainMenu(std::function<void(TMainF&)> build) { buildMenu() = std::move(build); }
void TMainF::setMenuStep(std::function<void(TMainF&, const char*)> step) { menuStep() = std::move(step); }
void TMainF::setFormShowHooks(std::function<void(FormShowHooks&)> fill) { showHooks() = std::move(fill); }
void TMainF::setFormCreateHooks(std::function<void(MainFCreateHooks&)> fill) { createHooks() = std::move(fill); }

TMainF::TMainF(QWidget* parent) : QMainWindow(parent) {
  setObjectName(QStringLiteral("MainF"));
  setWindowTitle(QStringLiteral("Лисмар"));
  setWindowFlags(Qt::Window | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
  menuBar()->setObjectName(QStringLiteral("MainMenu"));
  if (buildMenu()) buildMenu()(*this);
  setCaptionHook([this] { SetCaption(); });
  setFlatStoreLockListener([this] { SetCaption(); });
}

TMainF::~TMainF() {
  if (timerBrosk_) scheduler().cancel(timerBrosk_);
  setCaptionHook({});
  setFlatStoreLockListener({});
}

void TMainF::FormCreate(const QStringList& args) {
  MainFCreateHooks h;
  if (createHooks()) createHooks()(h);
  h.renameListItems = [this] {
    if (QAction* a = menuAction(*this, "MenuEditMg")) a->setText(QStringLiteral("Список профилей деятельности"));
    if (QAction* a = menuAction(*this, "MenuEditCell")) a->setText(QStringLiteral("Список магазинов"));
  };
  h.startTimerBrosk = [this] {
    if (!FlagHide) startTimerBrosk();
  };
  MainFormCreate(args, h);
  SetCaption();
}

void TMainF::startTimerBrosk() {
  timerBrosk_ = scheduler().singleShot(kTimerBroskMs, [this] {
    timerBrosk_ = 0;
    TimerBroskTimer();
    startTimerBrosk();  // ticks until the program ends
  });
}

void TMainF::TimerBroskTimer() {
  TimerBroskHooks h;
  h.sendLog = [] {
    net::HttpClient http;
    SendLogToServer(http, globals().DiscountServer);
  };
  h.sendHub = [this] {
    // One hidden instance for the run, shared with the prepayment journal.
    QObject* hub = windowRegistry().hidden({QStringLiteral("TFormWorkHubServer"), 29, QString(), this, {}});
    SetWindowProperty(hub, "FlagAuto", true);
    InvokeWindow(hub, "SendOstToSrever");
    InvokeWindow(hub, "SendAvansToSrever");
  };
  TimerBroskTick(h);
}

void TMainF::SetCaption() { setWindowTitle(MainCaption({FCopy, flatStoreLockDepth()})); }

void TMainF::ChangeBD() {
  int others = 0;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w != this && w->isVisible() && w->objectName() != QLatin1String("FormFastInfo")) ++others;
  const ChangeBDResult r = shell::ChangeBD(others, FCopy);
  if (r == ChangeBDResult::Refused) return;
  SetCaption();
  for (const char* name : {"MenuOptions", "MenuDocuments", "MenuEdits"})
    if (QAction* a = menuAction(*this, name); a && a->isVisible()) a->setEnabled(r == ChangeBDResult::ToBase);
}

void TMainF::FormShow() {
  FormShowHooks h;
  if (showHooks()) showHooks()(h);
  h.owner = this;
  h.menu = [this](const char* step) {
    if (menuStep()) menuStep()(*this, step);
  };
  if (!h.setCaption) h.setCaption = [this] { SetCaption(); };
  // The main window's own menu and controls, not the window itself: a
  // disabled window disables every window it owns, the kiosk's too.
  h.setMainEnabled = [this](bool on) {
    for (QWidget* c : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
      if (!c->isWindow()) c->setEnabled(on);
  };
  qCInfo(lcMainF, "first show");
  const FormShowResult r = MainFormShow(h);
  finished_ = r.finished;
  // A step whose window a stop signal closed ends the program as the stop does.
  if (r.exitCode) endProgram(stopping_ ? exitCode_ : *r.exitCode);
}

void TMainF::endProgram(int code) {
  exitCode_ = code;
  forceClose_ = true;
  close();
  QCoreApplication::exit(code);
}

void TMainF::CloseOnStop() {
  if (closed_) return;
  stopping_ = true;
  const QPointer<TMainF> self(this);
  for (const QPointer<QWidget>& w : [this] {
         QList<QPointer<QWidget>> open;
         for (QWidget* t : QApplication::topLevelWidgets())
           if (t != this && t->isVisible()) open << t;
         return open;
       }()) {
    if (!w || !w->isVisible()) continue;
    if (!w->close() && w && w->isVisible()) {
      stopping_ = false;  // kept open by its user: the program stays
      return;
    }
    if (!self) return;
  }
  endProgram(exitCode_);
}

void TMainF::EndOnStop() {
  const QPointer<TMainF> self(this);
  CloseOnStop();
  if (self && !closed_) endProgram(exitCode_);
}

namespace {
bool g_stoppedAtStart = false;

// Every box from now on is answered as an unattended run answers it.
void answerUnattended() {
  static JobMessagePresenter unattended;
  setMessagePresenter(&unattended);
}

// Once the operation that waited for the store's lock has run to its end
// (the loops of its windows left), the program closes as a stop closes it.
void closeOnStopOnceUnwound(int level) {
  if (QThread::currentThread()->loopLevel() > level) {
    QTimer::singleShot(50, [level] { closeOnStopOnceUnwound(level); });
    return;
  }
  for (QWidget* t : QApplication::topLevelWidgets())
    if (auto* m = qobject_cast<TMainF*>(t); m && m->isVisible()) {
      m->EndOnStop();
      return;
    }
  QCoreApplication::exit(0);  // no main window (a job, the till): nothing to close first
}
}  // namespace

void StopProgramBySignal(int signo) {
  qCInfo(lcMainF, "stop signal %d", signo);
  if (FlatLockWait::waiting() > 0) {
    // A wait for the store's lock gives up as its confirmed close does: the
    // operation that waited ends cancelled (a document stays saved, not
    // posted). Nobody is asked anything from now on: a stop must end the
    // program within seconds, a shutdown does not wait for an answer.
    answerUnattended();
    const int level = QThread::currentThread()->loopLevel();
    FlatLockWait::stopWaits();
    QTimer::singleShot(0, [level] { closeOnStopOnceUnwound(level > 1 ? level - 1 : level); });
    return;
  }
  for (QWidget* t : QApplication::topLevelWidgets())
    if (auto* m = qobject_cast<TMainF*>(t); m && m->isVisible()) {
      m->CloseOnStop();
      return;
    }
  // Still starting (its questions before the main window shows): nothing
  // is open to keep, so the start's questions are answered as an unattended
  // start answers them, the one on the screen too, and the start ends.
  g_stoppedAtStart = true;
  answerUnattended();
  for (QWidget* t : QApplication::topLevelWidgets())
    if (t->isVisible()) {
      if (auto* box = qobject_cast<QMessageBox*>(t)) qCInfo(lcMainF, "closed at the start: %s", qUtf8Printable(box->text()));
      t->close();
    }
  QCoreApplication::exit(0);
}

bool StoppedAtStart() { return g_stoppedAtStart; }

void TMainF::showEvent(QShowEvent* e) {
  QMainWindow::showEvent(e);
  applyStripSize();
  if (shown_) return;
  shown_ = true;
  // The first show runs once the window is on the screen and the loop runs.
  QTimer::singleShot(0, this, [this] {
    try {
      FormShow();
    } catch (const ProgramEnd& end) {
      endProgram(end.code());
    } catch (const std::exception& ex) {
      // An error the start could not handle ends the program, told.
      MesError(QString::fromUtf8(ex.what()));
      endProgram(1);
    }
  });
}

void TMainF::closeEvent(QCloseEvent* e) {
  if (closed_) return;
  if (!forceClose_ && !MainFormCloseQuery()) {
    e->ignore();
    return;
  }
  closed_ = true;
  if (timerBrosk_) scheduler().cancel(timerBrosk_);
  timerBrosk_ = 0;
  MainFormClose();
  e->accept();
  QCoreApplication::exit(exitCode_);
}

void TMainF::resizeEvent(QResizeEvent* e) {
  QMainWindow::resizeEvent(e);
  applyStripSize();
}

// A strip across the top of the screen: as wide as the screen, 70 pixels
// high at 96 dots per inch and 90 otherwise. Fixed, so no window manager
// resizes it back and forth.
void TMainF::applyStripSize() {
  const QScreen* s = screen();
  if (!s) return;
  const int h = qRound(s->logicalDotsPerInch()) == 96 ? 70 : 90;
  const int w = s->size().width();
  if (minimumSize() != QSize(w, h) || maximumSize() != QSize(w, h)) setFixedSize(w, h);
  if (pos() != s->geometry().topLeft()) move(s->geometry().topLeft());
}

void TMainF::keyPressEvent(QKeyEvent* e) {
  const Globals& g = globals();
  if (e->key() == Qt::Key_Pause && (g.FlagUseFastOpt || g.FlagUseInfoTab)) {
    if (QObject* fi = windowRegistry().current(QStringLiteral("TFormFastInfo")))
      if (auto* w = qobject_cast<QWidget*>(fi)) {
        w->activateWindow();
        w->raise();
        w->setFocus();
      }
    return;
  }
  QMainWindow::keyPressEvent(e);
}

}  // namespace lmw::shell
