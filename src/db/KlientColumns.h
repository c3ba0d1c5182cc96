#pragma once
// The 77 columns of a counterparty card after KLIENT_TYPE_ID, named without
// "KLIENT_", in table order; the parameters are spelled like the columns.
#include <vector>

#include "db/docs/DocMappers.h"
#include "store/records/RecordsClient.h"

namespace lmw {

const std::vector<DocColumn<Pk>>& klientColumns();

}  // namespace lmw
