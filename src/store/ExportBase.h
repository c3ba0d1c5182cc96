#pragma once
// The export base: an empty store in the export folder into which single
// documents are copied with their lines, to be carried to another store
// without a network.
#include <QString>

#include "store/RecordsDocs.h"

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

}  // namespace lmw
