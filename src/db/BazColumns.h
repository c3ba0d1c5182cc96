#pragma once
// The 74 columns of a goods batch (BAZA, and INIT_BAZA with its own prefix)
// and the goods-card fields they carry, in the order every statement that
// names them all lists them; the batch key and the descriptive columns are
// subsets of it.
#include <QStringList>
#include <vector>

#include "db/docs/DocMappers.h"
#include "store/records/RecordsGoods.h"

namespace lmw {

class TDmGoods;
namespace fb {
class Query;
}

// Column names without the "BAZA_" prefix; parameters are "_" + the name.
const std::vector<DocColumn<Baz>>& bazColumns();
// The 18 columns that tell one batch of a goods code from another.
const QStringList& bazKeyColumns();
// The 46 columns that may change on a batch found by its key.
const QStringList& bazDescriptiveColumns();

// The search for a line's batch: every row whose 18 key columns equal the
// parameters, the newest last.
const QString& batchSearchText();
// The insert of a whole batch row into table (BAZA or INIT_BAZA), its id
// the parameter _ID.
QString batchInsertText(const QString& table);
// Binds the ten prices of the batch key as exact decimals, so that a price
// stored from a record matches the same record's price when searched.
void bindKeyPrices(fb::Query& Q, double zc, double pc, double cbut, double opt, double opt2, double opt3, double opt4,
                   double lx, double ly, double lz);
// The six prices a revaluation gives a line, in place of the line's own.
void bindRevaluedPrices(fb::Query& Q, double ZCen, double UCen, double OptCen1, double OptCen2, double OptCen3,
                        double OptCen4);

// A new batch row of table (BAZA or INIT_BAZA, whose columns carry the
// table's name as prefix) with an id from generator; 0 when nothing was
// written.
int32_t insertBatchRow(TDmGoods& dm, const char* method, const QString& table, const QString& generator,
                       const Baz& RecBz, bool FlagCommit);
// The card of the current row, its columns named prefix + column.
Baz bazFromFields(const fb::Query& Q, const QString& prefix);

}  // namespace lmw
