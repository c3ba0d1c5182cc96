#include "service/FastSnapshots.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

#include "base/Globals.h"
#include "model/reports/stock/RecTest.h"
#include "platform/fs/IoError.h"
#include "platform/fs/Path.h"
#include "platform/ini/IniFile.h"
#include "platform/sys/Clock.h"
#include "service/PositionsWriter.h"
#include "service/ServiceStorageSides.h"
#include "service/stockmoves/StockMoves.h"
#include "store/lock/FlatStoreLock.h"

namespace lmw {

namespace {

QString fastFolder() { return fs::joinPath(globals().DirBase, QStringLiteral("\\FAST")); }

// A snapshot card: the batch's identity and names from the position, one
// unit per pack, everything else empty.
Baz snapshotCard(const TRecTest& r) {
  Baz b = BatchCard(r);
  b.setName(r.name.left(120));
  b.setMip(1);
  return b;
}

void snapshotUpdate(Baz& b, const TRecTest& r, const TRecTest&) { b.setS(r.s); }

// The base date of the snapshots: Global.ini [System] DatDadezRep
// ("dd.mm.yyyy"), by default 1 February of the current year.
TDateTime fastBaseSetting() {
  const QDate today = sys::clock().today();
  const QString text = ini::IniFile(fs::joinPath(globals().DirCommon, QStringLiteral("Global.ini")))
                           .readString(QStringLiteral("System"), QStringLiteral("DatDadezRep"), QString());
  const QDate d = QDate::fromString(text.trimmed(), QStringLiteral("dd.MM.yyyy"));
  return fromQDate(d.isValid() ? d : QDate(today.year(), 2, 1));
}

}  // namespace

QString FastFileName(int kind, TDateTime d) {
  const QDate q = toQDate(d);
  return fs::joinPath(fastFolder(), q.toString(QStringLiteral("yyyyMM")) +
                                        (kind == 1 ? QStringLiteral("_1.dat") : QStringLiteral("_2.dat")));
}

QString FastDateFixName() { return fs::joinPath(fastFolder(), QStringLiteral("DateFix.dat")); }

TDateTime GetFastBaseDate(TDateTime d) {
  const QDate q = toQDate(d);
  const QDate first(q.year(), q.month(), 1);
  return fromQDate(q.day() < 8 ? first.addMonths(-1) : first);
}

void TDadezRun::Work(TDateTime NewBeginDate, TDateTime NewEndDate) {
  BeginDate = NewBeginDate;
  EndDate = NewEndDate;
  // Reserves are collected from the reserving invoices only when the build
  // starts from the opening balances: a snapshot built from the month
  // before takes that month's reserve over, which already holds them, so
  // that no invoice reserves twice.
  FSetRez = BeginDate <= 0;
  SnapshotBaza = BeginDate > 0 ? FastFileName(1, BeginDate) : QString();
  SnapshotKcc = BeginDate > 0 ? FastFileName(2, BeginDate) : QString();
  struct Reset {
    TDadezRun& r;
    ~Reset() { r.reset(); }
  } resetAtEnd{*this};
  CollectForFast();
  FastRestoreInit();
}

void TDadezRun::CollectForFast() {
  CollectUnordered();
  Sort();
  SortForFast();
}

void TDadezRun::CollectUnordered() {
  serviceStorage().SnapshotMoves(*this, BeginDate);
  Clear();
}

void TDadezRun::FastRestoreInit() {
  const QString bz = FastFileName(1, EndDate), kc = FastFileName(2, EndDate);
  QDir().mkpath(fastFolder());
  // Written under side names and moved into place whole: a half-written pair
  // would stand in for the opening balances of every report of the month.
  WritePositionFiles(*this, ordered(), bz, kc, CardFields{snapshotCard, snapshotUpdate});
  QFile fix(FastDateFixName());
  if (!fix.open(QIODevice::WriteOnly | QIODevice::Truncate))
    throw fs::IoError(QStringLiteral("Ошибка записи файла"), fix.fileName(), 0);
  const double v = EndDate;
  if (fix.write(reinterpret_cast<const char*>(&v), sizeof v) != sizeof v)
    throw fs::IoError(QStringLiteral("Ошибка записи файла"), fix.fileName(), 0);
  fix.close();
}

bool PurgeFastSnapshots() {
  QFile fix(FastDateFixName());
  double cut = 0;
  if (!fix.open(QIODevice::ReadOnly) || fix.read(reinterpret_cast<char*>(&cut), sizeof cut) != sizeof cut)
    throw fs::IoError(QStringLiteral("Ошибка чтения файла"), fix.fileName(), 0);
  fix.close();
  bool found = false;
  const QDir dir(fastFolder());
  for (const QString& name : dir.entryList({QStringLiteral("*.dat")}, QDir::Files | QDir::Hidden | QDir::System)) {
    if (name.isEmpty() || !name.at(0).isDigit()) continue;
    bool okY = false, okM = false;
    const int y = name.mid(0, 4).toInt(&okY), m = name.mid(4, 2).toInt(&okM);
    const QDate start = okY && okM ? QDate(y, m, 1) : QDate();
    if (!start.isValid()) continue;  // no month in the name: kept
    if (fromQDate(start) > cut) {
      found = true;
      QFile::remove(dir.filePath(name));  // one that cannot go stays; the purge goes on
    }
  }
  return found;
}

void BuildFastSnapshot(TDateTime d) {
  TDadezRun run;
  const TDateTime base = fastBaseSetting();
  if (d > base)
    run.Work(fromQDate(toQDate(d).addMonths(-1)), d);
  else
    run.Work(0, d);
}

void BuildMissingFastSnapshots() {
  const QDate base = toQDate(fastBaseSetting());
  const TDateTime limit = GetFastBaseDate(fromQDateTime(sys::clock().now()));
  for (int i = 0;; ++i) {
    const TDateTime step = fromQDate(base.addMonths(i));
    if (i > 0 && step > limit) break;
    if (!QFile::exists(FastFileName(1, step)) || !QFile::exists(FastFileName(2, step))) BuildFastSnapshot(step);
    if (step > limit) break;
  }
}

void UpdateFastSnapshots() {
  bool stale = PurgeFastSnapshots();
  if (!stale) {
    const TDateTime want = GetFastBaseDate(fromQDateTime(sys::clock().now()));
    stale = !QFile::exists(FastFileName(1, want)) || !QFile::exists(FastFileName(2, want));
  }
  if (!stale) return;
  if (flatStoreLockHeld()) {
    // The caller's lock becomes the write lock; the caller's release frees it.
    UnlockFlatStore();
    LockFlatStore(FlatLockWrite);
    BuildMissingFastSnapshots();
  } else {
    FlatStoreLocker lock(FlatLockWrite);
    BuildMissingFastSnapshots();
  }
}

TDateTime GetDatDadezRep(TDateTime datb) {
  if (!globals().DadezRep) return 0;
  UpdateFastSnapshots();
  if (datb < fastBaseSetting()) return 0;
  const QDate q = toQDate(datb);
  const TDateTime first = fromQDate(QDate(q.year(), q.month(), 1));
  return std::min(first, GetFastBaseDate(fromQDateTime(sys::clock().now())));
}

void SqlServiceStorage::SnapshotMoves(StockMoves& m, TDateTime& beginDate) {
  beginDate = 0;  // the database's opening stock and every document before the end
  m.SetOst();
  m.SetPrSQL();
  m.Clear();
  m.SetDkSQL();
  m.Clear();
  m.SetNkSQL();
  m.Clear();
  m.SetRePrSQL();
}

void FileServiceStorage::SnapshotMoves(StockMoves& m, TDateTime&) {
  const StockMoves::ScansBeside scans(m, false);  // the opening stock, read at once in parts
  m.SetOst();
  m.SetPr();
  m.Clear();
  m.SetDk();
  m.Clear();
  m.SetNk();
  m.Clear();
  m.SetWork();
  m.Clear();
  m.SetRePr();
}

}  // namespace lmw
