/*
 * Joins a day's posted invoices that share client and h() into new documents, and reports on what
 * was joined. Run holds the flat store's write lock from the scan to the last record: it reads the
 * heads once, picks candidates, then appends goods lines, the joined head and log records. The
 * sources stay in the file with f1 cleared. Report takes nothing from Run's memory and rebuilds a
 * day from the log, so it relies on the old number 0 that Run writes for a created document.
 */
#include "docs/cash/variants/NaklMerge.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <cmath>
#include <map>
#include <vector>

#include "base/text/CodePage.h"
#include "base/Dates.h"
#include "base/Globals.h"
#include "common/text/TextKeyMap.h"
#include "model/clients/KlientLookup.h"
#include "model/journals/RecordsJournal.h"
#include "platform/fs/Path.h"
#include "platform/sys/Clock.h"
#include "store/FileTable.h"
#include "store/lock/FlatStoreLock.h"
#include "store/records/RecordsDocs.h"
#include "store/TypedFile.h"

namespace lmw {

namespace {

QString dateTimeText(const QDateTime& t) { return t.toString(QStringLiteral("dd.MM.yyyy H:mm:ss")); }
QString naklMergeDateText(TDateTime d) { return toQDate(d).toString(QStringLiteral("dd.MM.yyyy")); }

TDateTime docDay(const Naklad_1& z) { return EncodeDateSafe(z.d(), z.m(), 2000 + z.g()); }

// Creates an empty log when it cannot be opened, so that the later open() calls find a file. It
// may write, so both callers hold the write lock around it.
void ensureLog() {
  TypedFile<TLogUnit> log(fileTable().flogunit);
  if (!log.tryOpen()) {
    log.rewrite();
  }
  log.close();
}

// Text files for the operator in the Windows code page with CR LF.
void naklMergeWriteText(const QString& path, const QStringList& lines) {
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return;
  f.write(cp::toCp1251(lines.join(QStringLiteral("\r\n"))));
}

// pos is the head's record index in nz_a, needed to write it back in place. z is a working copy
// whose f1 also tells the grouping loop whether the invoice is still free.
struct Candidate {
  Naklad_1 z;
  qint64 pos;
  QString name;
};

// An oldNom of 0 marks a created document, any other value a cancelled one; Report tells its rows
// apart by this.
TLogUnit logEntry(TDateTime day, int32_t oldNom, int32_t newNom, int32_t kod, const QString& name) {
  TLogUnit u;
  u.setDT(day);
  u.setOperCode(globals().CurOperCode);
  u.setOldDocNom(oldNom);
  u.setNewDocNom(newNom);
  u.setKlCode(kod);
  u.setKlName(name.left(100));
  return u;
}

}  // namespace

bool TNaklMerge::Run(TDateTime dayIn) {
  const QDateTime now = sys::clock().now();
  const TDateTime day = std::trunc(dayIn), today = std::trunc(fromQDateTime(now));
  if (day < today) return false;
  {
    FlatStoreLocker lock(FlatLockWrite);
    ensureLog();
    MemoInf << QStringLiteral("Начало сканирования ") + dateTimeText(now) << QStringLiteral("Дата ") + naklMergeDateText(day);
    TypedFile<Naklad_1> hz(fileTable().nz_a);
    TypedFile<Prihod_2> tl(fileTable().nt_a);
    TypedFile<TLogUnit> log(fileTable().flogunit);
    hz.open();
    tl.open();
    log.open();
    const std::vector<Naklad_1> heads = hz.readMany(0, hz.count());
    int32_t k = 1;
    std::vector<Candidate> cand;
    std::map<int32_t, QString> names;
    for (size_t i = 0; i < heads.size(); ++i) {
      const Naklad_1& z = heads[i];
      // Taken before the filter, so k is the highest number among all heads, other days and
      // unposted ones included. With 57 as the highest, the first joined invoice gets 58.
      k = std::max(k, z.n());
      if (!z.f1() || docDay(z) != day) continue;
      auto it = names.find(z.kod());
      if (it == names.end()) it = names.emplace(z.kod(), NameKl(z.kod(), false)).first;
      cand.push_back({z, static_cast<qint64>(i), it->second});
    }
    MemoInf << QStringLiteral("Найдено документов ") + QString::number(cand.size());
    const auto copyLines = [&](const Naklad_1& z, qint64 from) {
      // The end is fixed before the first append; otherwise the loop could run on into the records
      // it adds itself.
      const qint64 last = std::min<qint64>(z.ep(), tl.count() - 1);
      for (qint64 p = from; p <= last; ++p) tl.append(tl.read(p));
    };
    // Clears f1 both on disk and in the candidate, which keeps the invoice out of later groups.
    // The log gets k + 1 because k grows only once the group is complete, so every source of a
    // group names the same new number.
    const auto cancel = [&](Candidate& c) {
      c.z.setF1(false);
      hz.write(c.pos, c.z);
      MemoInf << QStringLiteral("отмена ") + QString::number(c.z.n());
      log.append(logEntry(day, c.z.n(), k + 1, c.z.kod(), c.name));
    };
    for (size_t s = 0; s + 1 < cand.size(); ++s) {
      int j = 1;
      Naklad_1 fresh;
      for (size_t d = s + 1; d < cand.size(); ++d) {
        Candidate& a = cand[s];
        Candidate& b = cand[d];
        if (b.z.kod() != a.z.kod() || b.z.h() != a.z.h() || !a.z.f1() || !b.z.f1()) continue;
        // The new head starts only at the first match, so an invoice without a partner writes
        // nothing. It is copied before the source is cancelled and therefore keeps f1 set, and bp
        // is taken before any line is appended.
        if (j == 1) {
          fresh = a.z;
          fresh.setBp(static_cast<int32_t>(tl.count()));
          copyLines(a.z, a.z.bp());
        }
        ++j;
        // Later sources are copied from bp() + 1, the first one from bp(), so only one leading
        // record enters the new range. With 500 records in the file, sources 100 to 103 and 200 to
        // 202 give 4 + 2 records, from 500 to 505.
        copyLines(b.z, b.z.bp() + 1);
        cancel(b);
      }
      if (j > 1) {
        // The group's first invoice is cancelled last, since the inner loop requires its f1 to be
        // set for each comparison.
        cancel(cand[s]);
        fresh.setEp(static_cast<int32_t>(tl.count() - 1));
        ++k;
        fresh.setN(k);
        hz.append(fresh);
        MemoInf << QStringLiteral("создание ") + QString::number(k);
        log.append(logEntry(day, 0, k, cand[s].z.kod(), cand[s].name));
      }
    }
    hz.close();
    tl.close();
    log.close();
    MemoInf << QStringLiteral("Завершение сканирования ") + dateTimeText(sys::clock().now());
  }
  const QString base = globals().DirProgram.isEmpty() ? globals().DirBase : globals().DirProgram;
  const QString dir = fs::joinPath(base, QStringLiteral("ProtUnit"));
  QDir().mkpath(dir);
  // The time is written with "~" because Windows file names cannot hold a colon.
  MemoFile = dir + QStringLiteral("/log ") + now.toString(QStringLiteral("dd-MM-yyyy HH~mm~ss")) + QStringLiteral(".txt");
  naklMergeWriteText(MemoFile, MemoInf);
  return true;
}

QString TNaklMerge::ReportPath() { return fs::joinPath(globals().DirTemp, QStringLiteral("RepUnit.txt")); }

QStringList TNaklMerge::Report(TDateTime dayIn) {
  const TDateTime day = std::trunc(dayIn);
  {
    FlatStoreLocker lock(FlatLockWrite);
    ensureLog();
  }
  // Sorted as text, as the log's keys always were; a repeated key counts once.
  TextKeyMap<TLogUnit> entries;
  {
    FlatStoreLocker lock(FlatLockRead);
    TypedFile<TLogUnit> log(fileTable().flogunit);
    log.open();
    for (const TLogUnit& u : log.readMany(0, log.count())) {
      if (std::trunc(u.DT()) != day) continue;
      // The old number comes last, so "5=58=0" sorts ahead of "5=58=10" and the created document
      // precedes its sources.
      const QString key = QString::number(u.KlCode()) + QLatin1Char('=') + QString::number(u.NewDocNom()) +
                          QLatin1Char('=') + QString::number(u.OldDocNom());
      entries.add(key, u);
    }
    log.close();
  }
  QStringList out;
  out << dateTimeText(sys::clock().now()) + QStringLiteral(" * ") + QString::number(globals().CurOperCode) << QString()
      << QStringLiteral("Отчет по объединению накладных за ") + naklMergeDateText(day) << QString()
      << QStringLiteral("Нов.ном.").rightJustified(8) + QStringLiteral("Наименование покупателя   ").rightJustified(51) +
             QStringLiteral(" Старые номера");
  QString cur;
  bool open = false;
  for (const auto& [key, u] : entries) {
    // A created document flushes the previous row and starts a new one; the cancelled numbers are
    // then added to it. The last row is written after the loop.
    if (u.OldDocNom() == 0) {
      out << cur;
      cur = QString::number(u.NewDocNom()).rightJustified(8) + QLatin1Char(' ') +
            (u.KlName() + QString(50, QLatin1Char('_'))).left(50);
      open = true;
    } else {
      cur += QString::number(u.OldDocNom()).rightJustified(8);
    }
  }
  out << (open ? cur : QString());
  naklMergeWriteText(ReportPath(), out);
  return out;
}

}  // namespace lmw
