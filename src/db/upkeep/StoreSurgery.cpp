/*
 * Carries out deletions and replacements in the database that take effect as a whole or not at
 * all. Each public call hands its work to inOneTransaction, which first commits what was pending,
 * runs the body, checks the data module's error count and only then commits TransW. Plain
 * statements go through run on the shared QuerySave, and step calls the hook between them. Opening
 * goods and money rows are copied into the _OLD tables before they are deleted, so that order has
 * to stay.
 */
#include "db/upkeep/StoreSurgery.h"

#include <cmath>
#include <stdexcept>

#include "base/Globals.h"
#include "db/DataMod.h"
#include "platform/fs/RecordFile.h"
#include "store/records/RecordsGoods.h"
#include "store/records/RecordsMoney.h"

namespace lmw::dbsurgery {

namespace {

// An exception from the hook rises through the body like a failed statement and takes the whole
// transaction with it. With no hook set, nothing happens.
void step() {
  if (stepHook()) stepHook()();
}

// Any parameter in sql must be set by bind, which runs after the text is in place and before the
// execution.
void run(TDataMod& dm, const QString& sql, const std::function<void(fb::Query&)>& bind = {}) {
  TDataModCore::resetQuery(dm.QuerySave);
  dm.QuerySave.addLine(sql);
  if (bind) bind(dm.QuerySave);
  dm.QuerySave.execute();
  step();
}

// The data module's writers swallow their errors: one that failed inside
// the transaction is raised here so that the whole transaction goes.
void checkNoNewError(TDataMod& dm, int before) {
  if (dm.errorCount() != before) throw std::runtime_error(dm.lastError().toStdString());
}

// Turns a failure of the body into false plus the text in error, which is cleared at the start.
// The failure is also noted in dm under the name given in method.
bool inOneTransaction(TDataMod& dm, const char* method, QString& error, const std::function<void()>& body) {
  // What an earlier writer left uncommitted is its own, committed first so
  // that a rollback below undoes this call alone.
  dm.CommitW();
  error.clear();
  try {
    dm.ConnectDB();
    const int before = dm.errorCount();
    body();
    // A last look before the commit, for writer errors the body did not check itself.
    checkNoNewError(dm, before);
    dm.TransW.commit();
    return true;
  } catch (const std::exception& e) {
    error = QString::fromUtf8(e.what());
    dm.noteError(method, e);
    if (dm.TransW.active()) dm.RollBackW();
    return false;
  }
}

}  // namespace

// One hook for the whole process, returned by reference so that a caller can set or clear it.
std::function<void()>& stepHook() {
  static std::function<void()> hook;
  return hook;
}

// Either half can be left out: an empty initBaza keeps the opening stock, and a Limit of zero or
// less keeps the documents.
bool ReplaceOpeningAndDropDocs(TDataMod& dm, const QString& initBaza, const QString& initKcc, TDateTime Limit,
                               QString& error) {
  return inOneTransaction(dm, "ReplaceOpeningAndDropDocs", error, [&] {
    if (!initBaza.isEmpty()) {
      for (const char* sql : {"DELETE FROM INIT_BAZA_OLD ;", "INSERT INTO INIT_BAZA_OLD SELECT * FROM INIT_BAZA ;",
                              "INSERT INTO INIT_KCC_OLD SELECT * FROM INIT_KCC ;", "DELETE FROM INIT_BAZA ;"})
        run(dm, QLatin1String(sql));
      fs::RecordFile goods(initBaza, Baz::kSize);
      fs::RecordFile stock(initKcc, Kcc::kSize);
      goods.open(fs::RecordFile::ReadOnly);
      stock.open(fs::RecordFile::ReadOnly);
      // KSMax is the last slot and not the number of slots, so the loop below includes it.
      const int32_t lastSlot = globals().KSMax;
      const int before = dm.errorCount();
      for (qint64 i = 0; i < goods.count(); ++i) {
        Baz b;
        goods.read(i, b.data());
        const int32_t id = dm.InsertInitBaza(b, false);
        if (id <= 0) throw std::runtime_error("the opening goods could not be stored");
        for (int32_t k = 0; k <= lastSlot; ++k) {
          Kcc kc;
          // The stock of a card is a run of KSMax + 1 records beginning at uk(), one per account.
          // With uk() 300 and KSMax 99, account 5 is record 305.
          stock.read(static_cast<qint64>(b.uk()) + k, kc.data());
          if (std::abs(kc.kol()) > 1e-12 || std::abs(kc.r_kol()) > 1e-12) dm.InsertInitKcc(id, k, kc, false);
        }
        checkNoNewError(dm, before);
        // Gives the hook a turn at cards 0, 100, 200 and so on, not at each one.
        if (i % 100 == 0) step();
      }
    }
    if (Limit > 0) {
      // Lines go with their headers (the keys cascade).
      for (const auto& [table, prefix] : {std::pair{"PZ", "PZ_"}, {"NZ", "NZ_"}, {"VZ", "VZ_"}, {"AZ", "PZ_"}})
        run(dm, QStringLiteral("DELETE FROM %1 WHERE %2DAT < :_DAT ;").arg(QLatin1String(table), QLatin1String(prefix)),
            [&](fb::Query& q) { q.setTimestamp(QStringLiteral("_DAT"), Limit); });
    }
  });
}

bool DropMoneyAndSetDebts(TDataMod& dm, TDateTime Before, const std::vector<int32_t>& Ids,
                          const std::map<int32_t, std::vector<TInitOst>>& Debts, QString& error) {
  return inOneTransaction(dm, "DropMoneyAndSetDebts", error, [&] {
    run(dm, QStringLiteral("INSERT INTO BALANS_OLD SELECT * FROM BALANS WHERE (BALANS_DAT < :_DATE) ;"),
        [&](fb::Query& q) { q.setDate(QStringLiteral("_DATE"), Before); });
    const int before = dm.errorCount();
    // The old debts of an organisation go before its new ones are added. An organisation with an
    // empty list thus ends with none, and one that is not in Debts keeps what it has.
    for (const auto& [org, items] : Debts) {
      dm.DeleteInitDolg(org, false);
      for (const TInitOst& r : items) dm.InsertInitDolg(org, r, false);
      checkNoNewError(dm, before);
      step();
    }
    for (int32_t id : Ids) run(dm, QStringLiteral("DELETE FROM BALANS WHERE (BALANS_ID = %1) ;").arg(id));
  });
}

// DatE itself is outside the range, so neighbouring periods can share a boundary date without
// copying a row twice.
bool ArchiveMoney(TDataMod& dm, TDateTime DatB, TDateTime DatE, const std::vector<TAccountRec>& Inserts,
                  const std::vector<int32_t>& Ids, QString& error) {
  return inOneTransaction(dm, "ArchiveMoney", error, [&] {
    run(dm, QStringLiteral("INSERT INTO BALANS_OLD SELECT * FROM BALANS WHERE (BALANS_DAT >= :_DATB)AND(BALANS_DAT < :_DATE) ;"),
        [&](fb::Query& q) {
          q.setDate(QStringLiteral("_DATB"), DatB);
          q.setDate(QStringLiteral("_DATE"), DatE);
        });
    const int before = dm.errorCount();
    for (const TAccountRec& r : Inserts) {
      // The summary rows stand in for the ones deleted below, so one that was not stored stops the
      // call before any row is lost.
      if (dm.InsertBalans(r, false) <= 0) throw std::runtime_error("the summary operation could not be stored");
      checkNoNewError(dm, before);
      step();
    }
    for (int32_t id : Ids) run(dm, QStringLiteral("DELETE FROM BALANS WHERE (BALANS_ID = %1) ;").arg(id));
  });
}

}  // namespace lmw::dbsurgery
