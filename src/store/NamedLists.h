#pragma once
// The small named lists held for the whole run (goods groups, managers,
// trade networks, channels, cars, storekeepers, clusters, document types
// ...): 200 entries each, entry N naming code N. Lookups show a code as its
// name ("(нет)" for none, "(все)" for all); common/ui/NamedListFill fills
// combo and check lists from them.
#include <QString>
#include <array>

#include "store/RecordsGoods.h"

namespace lmw {

using TGrupNameList = std::array<TGrupName, 200>;          // entries 1..200
using TGrupNameLongList = std::array<TGrupNameLong, 200>;  // entries 1..200

struct NamedLists {
  TGrupNameList GrupNames, ManagerNames, NetNames, ChanNames, CarNames, NabNames, ClusterNames, ProvNames, SizeNames,
      ColorNames, Art1Names, Art2Names, CellNames, TTNames;
  std::array<int32_t, 200> ClusterOfGrup{};  // cluster code of goods groups 1..200
  TGrupNameList FacetNames;                  // goods facets (grname2.dat)
};
NamedLists& namedLists();

// Reads a list file of the store (up to 200 records; missing ones stay
// empty). Throws std::runtime_error when the file cannot be read.
void LoadGrupNameFile(const QString& path, TGrupNameList& list);

QString GrupNameStr(int32_t code);
QString MagNameStr(int32_t code);
QString NetNameStr(int32_t code);
QString ChanNameStr(int32_t code);
QString CarNameStr(int32_t code);
QString NabNameStr(int32_t code);
QString ClusterNameStr(int32_t code);
QString MagNameOrStr(int32_t code, const QString& def);
QString ProvNameStr15(int32_t code);
QString ClusterNameOfGrup(int32_t g);
int32_t ClusterGrupCount(int32_t c);
double GrupCoefFromName(int32_t g);

}  // namespace lmw
