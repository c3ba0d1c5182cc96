#pragma once
// The two sides of a storage seam: the record files of the store and the
// SQL database. A family's seam is declared once and defined per side.
namespace lmw {

enum class StoreSide { File, Sql };

}  // namespace lmw
