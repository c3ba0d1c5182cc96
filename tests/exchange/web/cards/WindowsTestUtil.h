#pragma once
// The retail-service windows opened from their menu rows through the window
// registry, and their pictures for a person to look at.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QTabWidget>
#include <QWidget>

#include "base/Globals.h"
#include "base/messages/MessageBox.h"
#include "db/DataMod.h"
#include "exchange/web/cards/ui/CardsWindows.h"
#include "platform/sys/Clock.h"
#include "shell/WindowRegistry.h"
#include "shell/menu/MainMenuTable.h"
#include "support/SqlFixture.h"
#include "support/StoreFixture.h"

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

// What the retail-service tests stand on: a temporary data folder, the
// manual clock at noon on 10 December 2026, the recorded boxes and a window
// registry of their own; no rights in force.
struct CardsGround {
  StoreFolder folder{10};
  sys::ScopedManualTime time{QDateTime(QDate(2026, 12, 10), QTime(12, 0))};
  ScopedRecordingPresenter boxes;
  shell::WindowRegistry reg;
  CardsGround() { globals().FlagVideoS = false; }
};

class CardsFile : public ::testing::Test, protected CardsGround {};

// The same on the embedded engine, the program's one data module moved onto
// this test's database.
class CardsSql : public SqlFixture, protected CardsGround {
 protected:
  void SetUp() override {
    SqlFixture::SetUp();
    globals().FlagVideoS = false;
    DataMod().DisConnectDB();
  }
  void TearDown() override { DataMod().DisConnectDB(); }
};

}  // namespace lmw::test
