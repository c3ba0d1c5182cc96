#pragma once
// A picture of a window as the screen shows it, for a person to look at
// (written when LMW_WALK_SHOTS names a folder, as the acceptance walk does).
#include <QCoreApplication>
#include <QDir>
#include <QPixmap>
#include <QWidget>

namespace lmw::test {

inline void windowShot(QWidget* w, const QString& name) {
  const QString folder = qEnvironmentVariable("LMW_WALK_SHOTS");
  if (folder.isEmpty()) return;
  QDir().mkpath(folder);
  QCoreApplication::processEvents();
  w->grab().save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
}

}  // namespace lmw::test
