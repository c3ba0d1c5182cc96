#pragma once
// The 74 columns of a goods batch (BAZA, and INIT_BAZA with its own prefix)
// and the goods-card fields they carry, in the order every statement that
// names them all lists them; the batch key and the descriptive columns are
// subsets of it.
#include <QStringList>
#include <vector>

#include "db/DocMappers.h"
#include "store/RecordsGoods.h"

namespace lmw {

// Column names without the "BAZA_" prefix; parameters are "_" + the name.
const std::vector<DocColumn<Baz>>& bazColumns();
// The 18 columns that tell one batch of a goods code from another.
const QStringList& bazKeyColumns();
// The 46 columns that may change on a batch found by its key.
const QStringList& bazDescriptiveColumns();

}  // namespace lmw
