#pragma once
// The SQL side of what every kind's storage answers: every new number is
// one above the highest stored; a header is read and deleted by its number.
// Table names the data module's selectors (DocKindTable); where FindsInFiles,
// the record search still looks in the kind's files (Files), as it always
// did.
#include <cstdlib>
#include <vector>

#include "db/DataMod.h"
#include "db/QueryWalk.h"
#include "docs/DocHeaderFile.h"
#include "platform/fb/Query.h"

namespace lmw {

// A kind's selectors of the data module: the highest number, the header,
// its lines (ItemsCommit: their read ends the transaction) and the deletion.
template <auto SelectMaxNom, auto Select, auto SelectItems, auto Delete, bool ItemsCommit = false>
struct DocKindTable {
  static constexpr auto kSelectMaxNom = SelectMaxNom;
  static constexpr auto kSelect = Select;
  static constexpr auto kSelectItems = SelectItems;
  static constexpr auto kDelete = Delete;
  static constexpr bool kItemsCommit = ItemsCommit;
};

template <class Base, class Files, class Table, bool FindsInFiles = true>
class SqlDocKindStorage : public Base {
 public:
  using H = typename Files::Header;
  int32_t OptiFind(int32_t nom) override {
    if constexpr (FindsInFiles)
      return FindDocHeader<H>(Files::headers(), Files::lines(), nom);
    else
      return -1;
  }
  int32_t LastNom() override { return (DataMod().*Table::kSelectMaxNom)() + 1; }
  int32_t MaxNom() override { return LastNom(); }
  int32_t FreeNom() override { return LastNom(); }
  void DelNom(int32_t, int32_t nom) override { (DataMod().*Table::kDelete)(std::abs(nom)); }
  void Stored(int32_t nom, bool& found, bool& posted, int32_t& pos) override {
    H r;
    (DataMod().*Table::kSelect)(nom, r);
    found = r.n() > 0;
    posted = found && r.f1();
    pos = -1;
  }
  bool ExportsToBase() const override { return false; }
  bool LockForWrite() override { return false; }

 protected:
  // The header and lines of number nom; false when there is none.
  bool ReadDocument(int32_t nom, H& z, std::vector<Prihod_2>& lines) {
    TDataMod& dm = DataMod();
    H r;
    (dm.*Table::kSelect)(nom, r);
    if (r.n() <= 0) return false;
    z = r;
    walkRows((dm.*Table::kSelectItems)(z.n()), Table::kItemsCommit,
             [&](fb::Query& q) { lines.push_back(TDataMod::FieldsToRecTl(q)); });
    return true;
  }
};

}  // namespace lmw
