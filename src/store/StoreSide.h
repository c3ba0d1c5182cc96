#pragma once
// The two sides of a storage seam: the store's record files or the database.
namespace lmw {

enum class StoreSide { File, Sql };

}  // namespace lmw
