#include "common/ui/FormFundament.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTableView>
#include <QTextEdit>
#include <QTimer>
#include <algorithm>
#include <pthread.h>

#include "base/Globals.h"
#include "common/StGCollectBlock.h"
#include "common/logs/FormLog.h"
#include "common/ui/grids/GridFit.h"
#include "platform/sys/HeapPolicy.h"

namespace lmw {

namespace {
const QSize kLeastSize(350, 209);
QPointer<QWidget> g_mainWindow;
QPointer<QWidget> g_fastInfo;

// The give-back after the last window closed. A window opened again soon
// (a list closed and opened to see it anew) takes the blocks its last
// opening freed, without a page fault for each; once no window has opened
// for this long, the free pages go back to the system.
constexpr int kGiveBackAfterMs = 60000;
QTimer* giveBackTimer() {
  static QPointer<QTimer> t;
  if (!t && qApp) {
    t = new QTimer(qApp);
    t->setSingleShot(true);
    t->setInterval(kGiveBackAfterMs);
    QObject::connect(t, &QTimer::timeout, [] { TFormFundament::GiveBackIdleMemory(); });
  }
  return t;
}
// Whether the object lies in the calling thread's stack.
bool OnThisThreadsStack(const void* p) {
  pthread_attr_t attr;
  if (pthread_getattr_np(pthread_self(), &attr) != 0) return false;
  void* low = nullptr;
  size_t size = 0;
  const bool got = pthread_attr_getstack(&attr, &low, &size) == 0;
  pthread_attr_destroy(&attr);
  const auto* at = static_cast<const char*>(p);
  const auto* from = static_cast<const char*>(low);
  return got && at >= from && at < from + size;
}
}  // namespace

TFormFundament::TFormFundament(QWidget* parent) : QDialog(parent) {
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  resize(kLeastSize);
  // The size above is the least; a window that gives none of its own grows
  // to show its list when first shown.
  setAttribute(Qt::WA_Resized, false);
  // The form sees keys before its controls.
  qApp->installEventFilter(this);
  // Its grids show their texts whole.
  InstallGridFit();
  // What the last window freed is this one's to reuse.
  if (QTimer* t = giveBackTimer()) t->stop();
}

int TFormFundament::exec() {
  // A window its caller holds on the stack is the caller's to end: the
  // modal run must not free it as it frees a window made with new.
  if (OnThisThreadsStack(this)) setAttribute(Qt::WA_DeleteOnClose, false);
  return QDialog::exec();
}

TFormFundament::~TFormFundament() {
  qApp->removeEventFilter(this);
  // What its runs left free in the heap goes back to the system a while
  // after, unless a window opens meanwhile and takes it.
  if (QTimer* t = giveBackTimer()) t->start();
}

bool TFormFundament::GiveBackPending() {
  const QTimer* t = giveBackTimer();
  return t && t->isActive();
}

void TFormFundament::GiveBackIdleMemory() {
  if (QTimer* t = giveBackTimer()) t->stop();
  StGBlockDropSpare();
  sys::DropIdleSpares();
  sys::GiveBackFreedMemory(size_t(16) << 20);
}

void TFormFundament::SetMainWindow(QWidget* w) { g_mainWindow = w; }
QWidget* TFormFundament::MainWindow() { return g_mainWindow; }
void TFormFundament::SetFastInfoWindow(QWidget* w) { g_fastInfo = w; }

void TFormFundament::FormCreate() { WriteFormLog(windowTitle()); }

int TFormFundament::MaxFormHeight() {
  const QScreen* s = QGuiApplication::primaryScreen();
  const int screenH = s ? s->geometry().height() : 768;
  const int mainH = g_mainWindow ? g_mainWindow->height() : 0;
  return screenH - mainH - 25;
}

void TFormFundament::FormResize() {
  if (y() <= 0 && g_mainWindow && g_mainWindow != this) move(x(), g_mainWindow->height());
}

void TFormFundament::showEvent(QShowEvent* e) {
  const int maxH = MaxFormHeight();
  if (maxH > 0) setMaximumHeight(maxH);
  // A least size the window was given never squeezes its layout below what
  // its captions need (within the screen).
  if (QLayout* l = layout(); l && minimumSize() != QSize(0, 0)) {
    QSize least = minimumSize().expandedTo(l->totalMinimumSize());
    if (const QScreen* s = screen()) least = least.boundedTo(s->availableGeometry().size());
    if (maxH > 0) least.setHeight(std::min(least.height(), maxH));
    if (least != minimumSize()) setMinimumSize(least);
  }
  QDialog::showEvent(e);
  if (!shownOnce_) {
    shownOnce_ = true;
    if (!testAttribute(Qt::WA_Resized)) {
      // Qt gave it the size its layout asks for: never less than the base's.
      resize(size().expandedTo(kLeastSize));
      QTableView* list = nullptr;
      for (QTableView* v : findChildren<QTableView*>())
        if (v->isVisible() && (!list || v->width() * v->height() > list->width() * list->height())) list = v;
      if (list) SizeWindowToGrid(this, list, 12, maxH);
    }
  }
  FormResize();
}

void TFormFundament::resizeEvent(QResizeEvent* e) {
  QDialog::resizeEvent(e);
  FormResize();
}

bool TFormFundament::FormKeyDown(int key) {
  if (key == Qt::Key_Pause) {
    if ((globals().FlagUseFastOpt || globals().FlagUseInfoTab) && g_fastInfo) {
      g_fastInfo->activateWindow();
      g_fastInfo->setFocus();
      return true;
    }
    return false;
  }
  if (key != Qt::Key_Up && key != Qt::Key_Down) return false;
  QWidget* f = focusWidget();
  if (!f || !(qobject_cast<QLineEdit*>(f) || qobject_cast<QTextEdit*>(f) || qobject_cast<QPlainTextEdit*>(f)))
    return false;
  return focusNextPrevChild(key == Qt::Key_Down);
}

bool TFormFundament::eventFilter(QObject* watched, QEvent* e) {
  if (e->type() == QEvent::KeyPress && watched->isWidgetType()) {
    auto* w = static_cast<QWidget*>(watched);
    // Once per key: only while it is at the focused control, not as it
    // travels up to the parents.
    if (w->window() == this && w == QApplication::focusWidget())
      FormKeyDown(static_cast<QKeyEvent*>(e)->key());  // the key is not consumed
  }
  return QDialog::eventFilter(watched, e);
}

QAction* TFormFundament::MenuAction(const QString& caption) const {
  for (QAction* a : findChildren<QAction*>())
    if (a->text() == caption) return a;
  return nullptr;
}

}  // namespace lmw
