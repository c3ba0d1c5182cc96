#pragma once
// A window's picture for a look under Xvfb: saved when LMW_WALK_SHOTS names
// a folder, nothing otherwise.
#include <QCoreApplication>
#include <QDir>
#include <QWidget>

namespace lmw::test {

inline void fieldShot(QWidget* w, const QString& name) {
  const QString folder = qEnvironmentVariable("LMW_WALK_SHOTS");
  if (folder.isEmpty()) return;
  QDir().mkpath(folder);
  QCoreApplication::processEvents();
  w->grab().save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
}

}  // namespace lmw::test
