#pragma once
// A stored transfer or revaluation act that is not posted, replaced by the
// editor's new copy under its number: the old one deleted and the new header
// and lines inserted in one transaction, so that any failure keeps the
// stored copy. The new id, or 0 when nothing changed (the reason in the data
// module's lastError(); also 0 when the stored one was posted meanwhile).
#include <cstdint>
#include <vector>

namespace lmw {

class TDataMod;
struct Vdok_1;
struct Prihod_1;
struct Prihod_2;

int32_t ReplaceVnkDoc(TDataMod& dm, int32_t OldNom, Vdok_1& RecZ, const std::vector<Prihod_2>& lines);
int32_t ReplaceRePrDoc(TDataMod& dm, int32_t OldNom, Prihod_1& RecZ, const std::vector<Prihod_2>& lines);

}  // namespace lmw
