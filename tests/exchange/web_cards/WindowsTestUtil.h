#pragma once
// The retail-service windows opened from their menu rows through the window
// registry, and their pictures for a person to look at.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QTabWidget>
#include <QWidget>

#include "exchange/web/cards/ui/CardsWindows.h"
#include "shell/WindowRegistry.h"
#include "shell/menu/MainMenuTable.h"

namespace lmw::test {

// The window the menu row names, made by the registry (the shown caption
// the row's).
template <class W>
W* OpenFromMenuRow(shell::WindowRegistry& reg, const char* rowName, QWidget* owner = nullptr) {
  const shell::MenuRow* row = shell::FindMenuRow(QString::fromLatin1(rowName));
  EXPECT_NE(row, nullptr) << rowName;
  if (!row) return nullptr;
  web::registerCardWindows(reg);
  QObject* o = reg.create({QString::fromLatin1(row->cls), row->subsystem, QString::fromUtf16(row->caption), owner, {}});
  W* w = dynamic_cast<W*>(o);
  EXPECT_NE(w, nullptr) << row->cls;
  if (w) w->setAttribute(Qt::WA_DeleteOnClose, false);
  return w;
}

// Pictures of a window's pages (written when LMW_WALK_SHOTS names a folder).
inline void Shots(QWidget* w, QTabWidget* pages, const QString& name) {
  const QString folder = qEnvironmentVariable("LMW_WALK_SHOTS");
  if (folder.isEmpty()) return;
  QDir().mkpath(folder);
  w->show();
  if (!pages) {
    QCoreApplication::processEvents();
    w->grab().save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
    return;
  }
  const int keep = pages->currentIndex();
  for (int i = 0; i < pages->count(); ++i) {
    if (!pages->isTabVisible(i)) continue;
    pages->setCurrentIndex(i);
    QCoreApplication::processEvents();
    w->grab().save(folder + QLatin1Char('/') + name + QLatin1Char('-') + QString::number(i) + QStringLiteral(".png"));
  }
  pages->setCurrentIndex(keep);
}

}  // namespace lmw::test
