#pragma once
// The glue every document editor has alike, written once over its kind's
// traits K: numbering (asked of the kind's storage seam), the autosave copy,
// the goods-list filter section and the refusal to export where the storage
// does not export. D is the editor; K gives
//   Header, head(D&)                  the header record and where D keeps it
//   storage()                         the kind's DocKindStorage
//   read(nom, Header&, lines)         a stored document, as its storage reads
//                                     it (for LoadStored)
//   autoSaveHeader(), autoSaveLines() the temporary folder's file entries
//                                     (DocAutoSaveFiles)
//   kPerWindowHeader, kPerWindowLines name prefixes of one pair per window,
//                                     or nullptr for the entries themselves
//   kReplaceWhole                     the copy is written aside and renamed
//   afterAutoSaveRead(D&)             what a restored copy resets
//                                     (the last three: DocKindDefaults)
//   kFilterSection                    the section of "filter.ini"
//   exportToBase(const Header&)       the export into the central base
// The members are defined in docs/DocKindImpl.h, which the editor's own
// .cpp includes, beside its traits, and instantiates once; other files see
// only the declarations.
#include <QString>

#include "docs/DocStandart.h"

namespace lmw {

template <class D, class K>
class TDocKind : public TDocStandart {
 public:
  using TDocStandart::TDocStandart;

  int32_t OptiFind(int32_t nom, int32_t& nom_z) override;
  int32_t LastNom() override;
  int32_t MaxNom() override;
  int32_t FreeNom() override;
  void DelNom(int32_t ns, int32_t DocNom) override;

  void AutoSave() override;
  void DelTempFile() override;
  void TestAutoSave() override;
  QString AutoSaveHeaderPath() const;
  QString AutoSaveLinesPath() const;

  // Puts stored document nom in the editor, the goods list emptied; false
  // (the editor unchanged) when there is none. (A template, so that a kind
  // whose traits give no read() is instantiated without it.)
  template <class = void>
  bool LoadStored(int32_t nom);

  void LoadFilter() override;
  void SaveFilter() override;
  void DocExport() override;
};

}  // namespace lmw
