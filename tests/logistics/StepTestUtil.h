#pragma once
// What the logistics tests share: a time of March 2024, the month they
// work in, and the first header of a number as the store holds it.
#include <QDateTime>
#include <QDir>
#include <QTemporaryDir>
#include <QWidget>

#include "base/Dates.h"
#include "platform/fb/Connection.h"
#include "platform/fb/Query.h"
#include "platform/fb/Transaction.h"
#include "base/Globals.h"
#include "store/FileTable.h"
#include "store/records/RecordsDocs.h"
#include "store/TypedFile.h"

namespace lmw::test {

inline TDateTime at(int day, int hour, int minute = 0) {
  return fromQDateTime(QDateTime(QDate(2024, 3, day), QTime(hour, minute)));
}

// A picture of the window as the screen shows it, for a person to look at
// (written when LMW_WALK_SHOTS names a folder, as the acceptance walk does).
inline void shot(QWidget* w, const QString& name) {
  const QString folder = qEnvironmentVariable("LMW_WALK_SHOTS");
  if (folder.isEmpty()) return;
  QDir().mkpath(folder);
  w->show();
  w->grab().save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
}

// A statement committed on a connection of its own, as another
// workstation's or the administrator's.
template <class Params>
void execSql(const Params& params, const QString& sql) {
  fb::Connection c;
  c.open(params);
  fb::Transaction t(c, fb::TransOptions::write());
  fb::Query u(c, &t);
  u.setSql(sql);
  u.execute();
  t.commit();
}

// The shared folder of a database test's menu clicks, whose log goes
// there.
struct CommonFolder {
  QTemporaryDir tmp;
  CommonFolder() {
    globals().DirCommon = tmp.path();
    AssignFileNames();
  }
};

inline Naklad_1 storedHeader(int32_t n) {
  TypedFile<Naklad_1> f(fileTable().nz_a);
  f.open();
  for (const Naklad_1& z : f.readMany(0, f.count()))
    if (z.n() == n) return z;
  return {};
}

}  // namespace lmw::test
