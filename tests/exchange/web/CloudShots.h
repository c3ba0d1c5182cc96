#pragma once
// A picture of a window as a person would see it, when LMW_WALK_SHOTS names
// a folder (the tests run under a real display for it).
#include <QCoreApplication>
#include <QString>
#include <QWidget>

namespace lmw::test {

inline void cloudShot(QWidget* w, const char* name) {
  const QString shots = qEnvironmentVariable("LMW_WALK_SHOTS");
  if (shots.isEmpty()) return;
  w->show();
  QCoreApplication::processEvents();
  w->grab().save(shots + QLatin1Char('/') + QString::fromLatin1(name) + QStringLiteral(".png"));
}

}  // namespace lmw::test
