#pragma once
// The service's deletions in the database, each one write transaction: the
// partial deletion's opening stock and documents, the money operations and
// the opening debts that absorb them, and the archiving of money
// operations. A failure anywhere rolls back everything the call did, so a
// run stopped midway leaves the database as it was.
#include <QString>
#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "base/dates/DateTime.h"

namespace lmw {

class TDataMod;
struct TInitOst;
struct TAccountRec;

namespace dbsurgery {

// Called between the statements of a call (tests stop a run there).
std::function<void()>& stepHook();

// With the two files given, the opening stock becomes their cards and the
// stock records that hold a quantity or a reserve (the old stock kept in
// the _OLD tables); with Limit above 0 the receipts, sales invoices,
// transfers and revaluation acts dated before it go.
bool ReplaceOpeningAndDropDocs(TDataMod& dm, const QString& initBaza, const QString& initKcc, TDateTime Limit,
                               QString& error);

// The money operations before Before copied once into BALANS_OLD, the rows
// Ids deleted, and the opening debts of each organisation of Debts
// replaced by its items.
bool DropMoneyAndSetDebts(TDataMod& dm, TDateTime Before, const std::vector<int32_t>& Ids,
                          const std::map<int32_t, std::vector<TInitOst>>& Debts, QString& error);

// The operations of [DatB, DatE) copied into BALANS_OLD, Inserts added and
// the rows Ids deleted.
bool ArchiveMoney(TDataMod& dm, TDateTime DatB, TDateTime DatE, const std::vector<TAccountRec>& Inserts,
                  const std::vector<int32_t>& Ids, QString& error);

}  // namespace dbsurgery
}  // namespace lmw
