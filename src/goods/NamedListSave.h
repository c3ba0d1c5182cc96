#pragma once
// Writes one program-wide list back where the start-up loaders read it: the
// LIST rows of its number in SQL mode, records 1..200 of its files otherwise
// (the goods groups also their long names and clusters, the facets their
// legal details; in SQL mode the legal details are not kept). In file mode
// the caller holds the store's write lock.
#include "store/NamedLists.h"

namespace lmw::goods {

// False when the database refused the save (the data module has reported it).
bool SaveNamedList(TGrupNameList NamedLists::*table);

}  // namespace lmw::goods
