#include "shell/ui/start/FormTitul.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QScreen>

#include "shell/Scheduler.h"

namespace lmw::shell {

namespace {
QLabel* splashLabel(QWidget* parent, const QString& text, int px, const QRect& geometry) {
  auto* l = new QLabel(text, parent);
  QFont f(QStringLiteral("Arial"));
  f.setPixelSize(px);
  f.setBold(true);
  f.setItalic(true);
  l->setFont(f);
  l->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
  l->setGeometry(geometry);
  return l;
}
}  // namespace

TFormTitul::TFormTitul(int w, int h, const QColor& top, const QColor& bottom) : top_(top), bottom_(bottom) {
  setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint);
  setFixedSize(w, h);
  if (const QScreen* s = QGuiApplication::primaryScreen()) move(s->geometry().center() - rect().center());
  timerId_ = scheduler().singleShot(3000, [this] { Timer3000Timer(); });
}

TFormTitul::~TFormTitul() {
  if (timerId_) scheduler().cancel(timerId_);
}

void TFormTitul::Timer3000Timer() { timerId_ = 0; }

void TFormTitul::paintEvent(QPaintEvent*) {
  QPainter p(this);
  QLinearGradient g(0, 0, 0, height());
  g.setColorAt(0, top_);
  g.setColorAt(1, bottom_);
  p.fillRect(rect(), g);
}

TFormTitul2009::TFormTitul2009() : TFormTitul(640, 430, QColor(0x1f, 0x4e, 0x8c), QColor(0x0b, 0x1f, 0x3a)) {
  Label1 = splashLabel(this, QStringLiteral("Лисмар 2024 R3"), 40, QRect(16, 12, 600, 48));
  Label2 = splashLabel(this, QStringLiteral("Складской и финансовый учет"), 27, QRect(16, 340, 600, 34));
  Label3 = splashLabel(this, QStringLiteral("Загрузка программы..."), 27, QRect(16, 380, 600, 34));
}

TFormTitulNG::TFormTitulNG() : TFormTitul(350, 499, QColor(0x0b, 0x5d, 0x2a), QColor(0x8c, 0x0b, 0x0b)) {}

TFormTitulNG1::TFormTitulNG1() : TFormTitul(497, 375, QColor(0x8c, 0x0b, 0x0b), QColor(0x0b, 0x5d, 0x2a)) {}

}  // namespace lmw::shell
