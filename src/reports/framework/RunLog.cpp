/*
 * Builds the journal records of report runs and appends them through the storage side in force, to
 * the database or to a shared file. The free WriteRunLog skips the write under FlagCD and swallows
 * errors, so a failed entry does not stop the report.
 */
#include "reports/framework/RunLog.h"

#include "base/Globals.h"
#include "db/dm/Options.h"
#include "store/records/RecordsClient.h"
#include "model/clients/KlientLookup.h"
#include "platform/fs/SharedAppend.h"
#include "platform/sys/Clock.h"
#include "reports/framework/RepConditions.h"
#include "reports/framework/RepStorageSides.h"
#include "store/FileTable.h"

namespace lmw::reports {

TLogRep MakeRunLogRecord(const QString& caption, const QString& info, int action) {
  const Globals& g = globals();
  TLogRep r;
  r.setDT(fromQDateTime(sys::clock().now()));
  r.setOperCode(g.CurOperCode);
  r.setWorkP(g.WorkPlaceNum);
  r.setCode(1);
  // The padding makes the field exactly 50 characters: a caption of 10 is followed by 40 blanks.
  // The info below is cut to 100 but not padded.
  r.setPrim((caption + QString(120, QLatin1Char(' '))).left(255).left(50));
  r.setFWork(action);
  r.setInfo(info.left(255).left(100));
  return r;
}

// MakeRunLogRecord keeps only the first 100 characters of an info text, so long names push out the
// end of this one first.
QString BaseInfoLogText(const TParamRec& p) {
  const QString s = QStringLiteral("Д = ") + BeginDateText(p) + QStringLiteral("-") + EndDateText(p) +
                    QStringLiteral(" К = ") + NameKl(p.k, false) + QStringLiteral("/") + QString::number(p.k) +
                    QStringLiteral("/") + QStringLiteral(" C = ") + NameKl(p.h, false) + QStringLiteral("/") +
                    QString::number(p.h) + QStringLiteral("/");
  return s.left(255);
}

void WriteRunLog(const TLogRep& rec) {
  const Globals& g = globals();
  if (g.FlagCD) return;
  try {
    repStorage().WriteRunLog(rec);
  } catch (...) {
  }
}

void SqlRepStorage::WriteRunLog(const TLogRep& rec) { DataModOptions().InsertFLogRep(rec); }

// Several workstations append here: the whole file is locked for the moment
// of the write, and a torn last record of a failed writer is overwritten
// rather than shifting every later record.
void FileRepStorage::WriteRunLog(const TLogRep& rec) {
  // The record goes out as its raw bytes, so its layout in memory is the file's format.
  fs::appendShared(fileTable().flogrep.path, QByteArray(reinterpret_cast<const char*>(rec.data()), TLogRep::kSize),
                   TLogRep::kSize);
}

}  // namespace lmw::reports
