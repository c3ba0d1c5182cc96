#pragma once
// The small named lists held for the whole run (goods groups, managers,
// trade networks, channels, cars, storekeepers, clusters, document types
// ...): 200 entries each, entry N naming code N. Lookups show a code as its
// name ("(нет)" for none, "(все)" for all); common/ui/NamedListFill fills
// combo and check lists from them.
#include <QString>
#include <array>
#include <functional>

#include "store/records/RecordsGoods.h"
#include "store/records/RecordsLists.h"

namespace lmw {

using TGrupNameList = std::array<TGrupName, 200>;          // entries 1..200
using TGrupNameLongList = std::array<TGrupNameLong, 200>;  // entries 1..200
using TRecINNList = std::array<TRecINN, 200>;              // entries 1..200
using TClusterCodes = std::array<int32_t, 200>;            // entries 1..200

// One record of "cluster.dat": the cluster code of one goods group.
struct TClusterCode : StoreRecord<4> {
  LMW_I32(Code, setCode, 0)
};

struct NamedLists {
  TGrupNameList GrupNames, ManagerNames, NetNames, ChanNames, CarNames, NabNames, ClusterNames, ProvNames, SizeNames,
      ColorNames, Art1Names, Art2Names, CellNames, TTNames;
  TClusterCodes ClusterOfGrup{};  // cluster code of goods groups 1..200
  TGrupNameList FacetNames;       // goods facets (grname2.dat)
  TGrupNameList ActNames;         // payment types (actname.dat)
  TGrupNameList SekNames;         // sections (sekname.dat)
  TGrupNameLongList GrupNamesLong;  // long names of the goods groups (grnamel.dat)
  TGrupNameList TeamNames;          // sales teams (team.dat)
  TRecINNList FacetINN;             // legal details of the facets (inn.dat)
};
NamedLists& namedLists();

// A list file holds 201 records: record i is entry i, record 0 is never read.
// The loaders read entries 1..200 under the read lock (records missing at the
// end stay empty), answer how many entries the file held and throw
// std::runtime_error when the file cannot be read.
int LoadGrupNameFile(const QString& path, TGrupNameList& list);
int LoadGrupNameLongFile(const QString& path, TGrupNameLongList& list);
int LoadClusterFile(const QString& path, TClusterCodes& codes);
int LoadINNFile(const QString& path, TRecINNList& list);
// Makes a missing list file under the write lock: entry 1 in use, entries 0
// and 2..200 free, each named by defaultName(i).
void CreateGrupNameFile(const QString& path, const std::function<QString(int)>& defaultName);
// Makes the long-name list from the short goods-group list: records 1..200
// take the entries' code, mark and name; record 0 stays zero.
void CreateGrupNameLongFile(const QString& path, const TGrupNameList& groups);
// "cluster.dat" with records 0..200 all 0; "inn.dat" with records 0..200
// empty.
void CreateClusterFile(const QString& path);
void CreateINNFile(const QString& path);
// The save of an edited list: records 1..200 of the existing file take
// entries 1..200, record 0 is left as it is. The caller holds the write lock.
void SaveGrupNameFile(const QString& path, const TGrupNameList& list);
void SaveGrupNameLongFile(const QString& path, const TGrupNameLongList& list);
void SaveClusterFile(const QString& path, const TClusterCodes& codes);
void SaveINNFile(const QString& path, const TRecINNList& list);

QString GrupNameStr(int32_t code);
QString MagNameStr(int32_t code);
QString NetNameStr(int32_t code);
QString ChanNameStr(int32_t code);
QString CarNameStr(int32_t code);
QString NabNameStr(int32_t code);
QString ClusterNameStr(int32_t code);
QString MagNameOrStr(int32_t code, const QString& def);
// The name of a document type, trimmed; empty outside 1..200.
QString ProvNameStr(int32_t code);
QString ProvNameStr15(int32_t code);
QString ClusterNameOfGrup(int32_t g);
int32_t ClusterGrupCount(int32_t c);
double GrupCoefFromName(int32_t g);

}  // namespace lmw
