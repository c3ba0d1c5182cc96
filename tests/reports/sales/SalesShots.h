#pragma once
// A picture of a window's current page for a person to look at, written
// when LMW_SALES_SHOTS names a folder.
#include <QDir>
#include <QString>
#include <QTabWidget>
#include <QWidget>

namespace lmw::test {

inline void SalesShot(QWidget* w, QTabWidget* pages, const QString& name) {
  const QByteArray folder = qgetenv("LMW_SALES_SHOTS");
  if (folder.isEmpty() || !w) return;
  QDir().mkpath(QString::fromLocal8Bit(folder));
  w->resize(900, 620);
  for (int i = 0; pages && i < pages->count(); ++i) {
    if (!pages->isTabVisible(i)) continue;
    pages->setCurrentIndex(i);
    w->grab().save(QString::fromLocal8Bit(folder) + QLatin1Char('/') + name + QLatin1Char('-') + QString::number(i) +
                   QStringLiteral(".png"));
  }
}

}  // namespace lmw::test
