/*
 * Loads journals and directories of a file-mode store into the database, record by record through
 * the data module. The typed files mostly share one path: start announces the area, the file is
 * opened and counted, its records are read by index and handed on, and finish closes the report.
 * Rows are committed at intervals and once more after the loop, so a transfer that breaks off
 * keeps the batches already committed. Two of the transfers also gather the largest number they
 * read, because their numbering generator has to be moved past it once the rows are in.
 */
#include "db/upkeep/StoreTransfer.h"

#include <QDate>
#include <algorithm>
#include <cmath>

#include "base/dates/DateTime.h"
#include "base/text/TextLines.h"
#include "db/DataMod.h"
#include "db/TableRecords.h"
#include "model/exchange/ElemPath.h"
#include "model/journals/ElemWorkTA.h"
#include "model/journals/RecordsJournal.h"
#include "model/reports/RepItogList.h"
#include "model/docs/TrustElem.h"
#include "store/FileTable.h"
#include "store/records/RecordFields.h"
#include "store/records/RecordsLists.h"
#include "store/TypedFile.h"

namespace lmw {

namespace {

// Tested as i % kBatch == 0, which also holds for i = 0: a file of 2500 records commits after
// records 0, 1000 and 2000, and the commit behind the loop takes the remaining 499.
constexpr int kBatch = 1000;

// Powers of attorney older than this were never kept in the database.
TDateTime trustFrom() { return fromQDate(QDate(2013, 4, 1)); }

// A moment that has a text form: within 01.01.0001 .. 31.12.9999.
bool hasText(TDateTime t) { return std::isfinite(t) && t >= -693593.0 && t < 2958466.0; }

}  // namespace

void TStoreTransfer::setGeneratorPast(const char* name, qint64 count, qint64 largest) {
  // Either bound can win: 10 records with a largest number of 57 give 58, 100 records with a
  // largest number of 40 give 101. An empty file gives 1.
  const qint64 v = std::max(count + 1, largest + 1);
  runScript(QStringLiteral("SET GENERATOR %1 TO %2 ;").arg(QLatin1String(name)).arg(v));
}

// One body serves both journals, as their records have the same layout. The flag picks the file,
// the insert and the preparation: FVALID is emptied, FTRUST has its trigger switched off.
void TStoreTransfer::moveTrust(bool valid) {
  start(valid ? QStringLiteral("Старт ... FVALID") : QStringLiteral("Старт ... FTRUST"));
  if (valid)
    runScript(QStringLiteral("DELETE FROM FVALID ;"));
  else
    runScript(QStringLiteral("ALTER TRIGGER FTRUST_NEW INACTIVE ;"));
  qint64 n = 0, largest = 0;
  // Opening the file belongs inside the try as well: the trigger's state is stored in the
  // database, so an error that bypassed the handler would leave it off for later sessions too.
  try {
    TypedFile<TTrustRec> f(valid ? fileTable().valid : fileTable().trust);
    f.open();
    n = f.count();
    const TDateTime from = trustFrom();
    for (qint64 i = 0; i < n; ++i) {
      const TTrustRec r = f.read(i);
      // A record passed over here still counts in n, and so in the lower bound of the generator.
      if (r.n() >= 0 && r.dat() >= from) {
        if (valid)
          dm_.InsertFValid(r);
        else
          dm_.InsertFTrust(r);
        largest = std::max<qint64>(largest, r.n());
      }
      // Stands outside the filter, so the progress moves on through long runs of skipped records.
      if (i % kBatch == 0) {
        dm_.CommitW();
        progress(valid ? QStringLiteral(" Valid ") : QStringLiteral(" Trust "), i, n);
      }
    }
    f.close();
    dm_.CommitW();
  } catch (...) {
    // The editors of SQL mode number new powers of attorney through it.
    if (!valid) runScript(QStringLiteral("ALTER TRIGGER FTRUST_NEW ACTIVE ;"));
    // Passed on to the caller; neither the generator nor the closing report is reached after a
    // failed load.
    throw;
  }
  if (!valid) {
    runScript(QStringLiteral("ALTER TRIGGER FTRUST_NEW ACTIVE ;"));
    setGeneratorPast("FTRUST_GEN", n, largest);
  }
  finish();
}

void TStoreTransfer::MoveTrust() { moveTrust(false); }
void TStoreTransfer::MoveValid() { moveTrust(true); }

void TStoreTransfer::MoveProtEdC() {
  start(QStringLiteral("Старт ... FPROTEDC"));
  TypedFile<TRecEditCount> f(fileTable().fprotedc);
  f.open();
  const qint64 n = f.count();
  for (qint64 i = 0; i < n; ++i) {
    const TRecEditCount r = f.read(i);
    TRecEditCountSQL s;
    s.D = r.D();
    s.DocNom = r.DocNom();
    s.Code1 = r.Code1();
    s.Code2 = r.Code2();
    s.TCode = r.TCode();
    // Longer names lose their tail beyond 120 characters.
    s.Name = r.Name().left(120);
    s.Kol = r.Kol();
    s.Cen = r.Cen();
    s.CodeSek = r.CodeSek();
    // A moment that is not finite or lies outside the years 1 to 9999 becomes 0, so the rest of
    // the record is still loaded.
    s.EditD = hasText(r.EditD()) ? r.EditD() : 0;
    s.NN = 0;
    s.Gr = 1;
    dm_.InsertFProtEdC(s);
    if (i % kBatch == 0) {
      dm_.CommitW();
      progress(QStringLiteral(" FProtEdC "), i, n);
    }
  }
  f.close();
  dm_.CommitW();
  finish();
}

void TStoreTransfer::MovePathArh() {
  start(QStringLiteral("Старт ... PathArh"));
  TypedFile<TRecPath> f(fileTable().patharh2);
  f.open();
  const qint64 n = f.count();
  for (qint64 i = 0; i < n; ++i) {
    const TRecPath r = f.read(i);
    if (r.Ind() >= 0) dm_.InsertPathArh(r);
    if (i % kBatch == 0) {
      dm_.CommitW();
      progress(QStringLiteral(" PathArh "), i, n);
    }
  }
  f.close();
  dm_.CommitW();
  finish();
}

void TStoreTransfer::MovePlanFakt() {
  start(QStringLiteral("Старт ... PLFAK - 1"));
  runScript(QStringLiteral("DELETE FROM PLFAK ;"));
  // Both files fill the same table and differ by the code given with each row, 1 or 2. The DELETE
  // therefore runs once before the first load; inside this lambda it would wipe the rows of code
  // 1. Each file is one batch with a single commit.
  auto load = [&](const StoreFile& file, int32_t code) {
    TypedFile<PlanFaktFileRec> f(file);
    f.open();
    const qint64 n = f.count();
    for (qint64 i = 0; i < n; ++i) {
      const PlanFaktFileRec r = f.read(i);
      dm_.InsertPlanFakt(TRecPF{r.StCode(), r.PlanSum()}, code);
    }
    f.close();
    dm_.CommitW();
  };
  load(fileTable().planfakt, 1);
  memo_.append(QStringLiteral("Старт ... PLFAK - 2"));
  load(fileTable().plfaknac, 2);
  finish();
}

void TStoreTransfer::MoveReject() {
  start(QStringLiteral("Старт ... REJECT"));
  TypedFile<TRecReject> f(fileTable().mreject);
  f.open();
  const qint64 n = f.count();
  qint64 largest = 0;
  for (qint64 i = 0; i < n; ++i) {
    const TRecReject r = f.read(i);
    dm_.UpdateReject(r);
    largest = std::max<qint64>(largest, r.Ind());
    if (i % kBatch == 0) {
      dm_.CommitW();
      progress(QStringLiteral(" Reject "), i, n);
    }
  }
  f.close();
  dm_.CommitW();
  setGeneratorPast("REJECT_GEN", n, largest);
  finish();
}

void TStoreTransfer::MovePrStep() {
  start(QStringLiteral("Старт ... PRSTEP"));
  TypedFile<TRecPrStep> f(fileTable().prstep);
  f.open();
  const qint64 n = f.count();
  for (qint64 i = 0; i < n; ++i) {
    TRecPrStep r = f.read(i);
    if (!r.FlagDel()) {
      // Cleared on the copy in memory only; the file keeps its number.
      r.setInd(0);  // the database numbers the plans itself
      dm_.UpdatePrStep(r);
    }
    if (i % kBatch == 0) {
      dm_.CommitW();
      progress(QStringLiteral(" PrStep "), i, n);
    }
  }
  f.close();
  dm_.CommitW();
  finish();
}

void TStoreTransfer::MoveDL() {
  start(QStringLiteral("Старт ... FileDL"));
  const FileTable& ft = fileTable();
  // The result of toInt alone is not enough, since it is 0 for unreadable text as well as for a
  // real code 0.
  auto codeOf = [](const QString& s, int32_t& code) {
    bool ok = false;
    code = s.trimmed().toInt(&ok);
    return ok;
  };
  QStringList lines;
  // Entries of eight lines ending in "###"; a bad one is skipped whole.
  if (ReadTextLines(ft.filedl.path, lines))
    for (const TRecDL& p : ParseFileDL(lines)) dm_.UpdateFileDL(p);
  memo_.append(QStringLiteral("Старт ... FileDL2"));
  if (ReadTextLines(ft.filedl2.path, lines)) {
    for (qsizetype i = 0; i + 3 <= lines.size(); i += 3) {
      int32_t code = 0;
      if (lines[i + 2] != QLatin1String("###") || !codeOf(lines[i], code)) continue;
      dm_.UpdateFileDL2(TRecDL::CreateNew(code, lines[i + 1], QString(), QString(), QString(), QString(), QString()));
    }
  }
  memo_.append(QStringLiteral("Старт ... FCar"));
  if (ReadTextLines(ft.car.path, lines))
    for (const QString& l : lines) dm_.UpdateCar(TRecTrend::Create01(l));
  memo_.append(QStringLiteral("Старт ... FTrend"));
  if (ReadTextLines(ft.trend.path, lines))
    for (const QString& l : lines) dm_.UpdateTrend(TRecTrend::Create01(l));
  finish();
}

}  // namespace lmw
