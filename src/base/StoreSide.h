#pragma once
// The two storage modes a family's storage seam has a side for: the store's
// record files, or the database through the data module.
namespace lmw {

enum class StoreSide { File, Sql };

}  // namespace lmw
