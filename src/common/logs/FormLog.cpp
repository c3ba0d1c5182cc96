/*
 * Builds a record for each opened window and hands it to commonStorage(), which appends it to a
 * shared file or inserts it in the database.
 */
#include "common/logs/FormLog.h"
#include "common/CommonStorageImpl.h"

#include "base/Globals.h"
#include "db/SqlServices.h"
#include "platform/fs/Path.h"
#include "platform/fs/SharedAppend.h"
#include "platform/sys/Clock.h"

namespace lmw {

TLog MakeFormLogRecord(const QString& caption) {
  TLog r;
  r.SetDT(fromQDateTime(sys::clock().now()));
  r.SetOperCode(globals().CurOperCode);
  r.SetWorkP(globals().WorkPlaceNum);
  r.SetCode(1);
  // The added blanks outnumber the field, so even an empty caption fills it; a longer one is cut.
  r.SetPrim((caption + QString(120, QLatin1Char(' '))).left(TLog::kPrimLen));
  return r;
}

// Only the end is trimmed: "a_b _" gives "a_b", and a text of nothing else gives an empty one.
QString TrimBlanksUnderscores(const QString& s) {
  qsizetype n = s.size();
  while (n > 0 && (s[n - 1] == QLatin1Char(' ') || s[n - 1] == QLatin1Char('_'))) --n;
  return s.left(n);
}

void WriteFormLog(const QString& caption) {
  const Globals& g = globals();
  if (g.FlagCD || !g.FlagStartDone) return;
  try {
    // Built inside the try, so a failure here is swallowed too.
    const TLog r = MakeFormLogRecord(caption);
    commonStorage().appendFormLog(r);
  } catch (...) {
  }
}

void SqlCommonStorage::appendFormLog(const TLog& r) {
  if (SqlServices* s = sqlServices()) s->InsertFLog(r);
}

// Several workstations append here: the file is locked for the one write.
void FileCommonStorage::appendFormLog(const TLog& r) {
  fs::appendShared(fs::joinPath(globals().DirCommon, QStringLiteral("\\flog.dat")),
                   QByteArray(reinterpret_cast<const char*>(r.b.data()), TLog::kSize), TLog::kSize);
}

}  // namespace lmw
