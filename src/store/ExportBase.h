#pragma once
// The export base: an empty store in the export folder into which single
// documents are copied with their lines, to be carried to another store
// without a network.
#include <QString>

#include "base/StoreSide.h"
#include "store/records/RecordsDocs.h"

namespace lmw {

// The export folder (workstation setting ExpDir; the data folder's EXPORT).
QString exportFolder();

// Prepares the export base: empty document and money files, a copy of the
// counterparty cards, the workplace number, the format version and the code
// transfer tables. An existing export base loses its documents.
void InitExportBase();

// Copies one document with its placeholder and lines into the export base.
void ExportNklToBase(const Naklad_1& Header);
void ExportPrhToBase(const Prihod_1& Header);
void ExportVnkToBase(const Vdok_1& Header);
void ExportRePrToBase(const Prihod_1& Header);
void ExportWorkToBase(const Work_1& Header);

// Whether the side can make an export base: a copy of the data folder's
// files; the database side keeps none and the commands refuse.
class ExportBaseStorage {
 public:
  virtual ~ExportBaseStorage() = default;
  virtual bool KeepsExportBase() const = 0;
};

template <StoreSide S>
class ExportBaseStorageSide final : public ExportBaseStorage {
 public:
  bool KeepsExportBase() const override { return S == StoreSide::File; }
};

// The side of the mode in force (asked on each call).
ExportBaseStorage& exportBaseStorage();

}  // namespace lmw
