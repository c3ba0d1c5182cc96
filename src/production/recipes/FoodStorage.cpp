/*
 * Provides the two sides behind foodStorage(): one appends invoices to the header and line files,
 * the other refuses to keep them. The file side hands numbering, replacing and posting back to the
 * editor object, whose own methods do the work. The refusing side leaves the editor's marks so
 * that no payment step follows.
 */
#include "production/recipes/FoodStorage.h"

#include "base/Globals.h"
#include "base/messages/MessageCatalog.h"
#include "docs/kind/DocKindStorageFile.h"
#include "production/recipes/NklFood.h"
#include "production/NoDocsSide.h"
#include "store/Documents.h"
#include "store/FileTable.h"
#include "store/TypedFile.h"

namespace lmw {

namespace {

using FoodFiles = DocFiles<Naklad_1, &FileTable::nz_food, &FileTable::nt_food>;
// The largest number of an empty file is 0.
struct FoodNumberRules : DocNumberRules {
  static constexpr bool kMaxOfEmptyIsZero = true;
};

class FileFoodStorage final : public FileDocKindStorage<FoodStorage, FoodFiles, FoodNumberRules> {
 public:
  bool Available() const override { return true; }
  bool Read(int32_t nom, Naklad_1& z, std::vector<Prihod_2>& lines) override { return ReadDocument(nom, z, lines); }
  bool Write(Naklad_1& z, std::vector<Prihod_2> lines) override {
    TypedFile<Naklad_1> hz(FoodFiles::headers());
    TypedFile<Prihod_2> tl(FoodFiles::lines());
    // A file that does not open is started anew, so the first invoice can be written into an empty
    // data folder.
    if (!hz.tryOpen()) hz.rewrite();
    if (!tl.tryOpen()) tl.rewrite();
    AppendDocument(hz, tl, z, lines);
    hz.close();
    tl.close();
    return true;
  }
  // The header goes by reference, so the positions and stamps set while appending stay in the
  // editor's zn.
  void Write(TNklFood& d) override { Write(d.zn, d.LineRows()); }
  void Rewrite(TNklFood& d, int32_t pos) override {
    d.DelNom(pos, d.zn.n());
    d.WriteHere();
  }
  void WriteUnderOther(TNklFood& d, bool next) override { d.WriteNextFree(next ? d.MaxNom() - 1 : d.FreeNom()); }
  void Post(TNklFood& d, int kod) override { d.Sklad(kod); }
};

class SqlFoodStorage final : public NoDocsSide<FoodStorage> {
 public:
  bool Read(int32_t, Naklad_1&, std::vector<Prihod_2>&) override { return false; }
  bool Write(Naklad_1&, std::vector<Prihod_2>) override {
    ShowMessCode(300);
    return false;
  }
  void Write(TNklFood& d) override {
    // Accept tests f2 before its cash step, so clearing it keeps an unsaved invoice out of the
    // cash records.
    d.zn.setF2(false);
    ShowMessCode(300);
  }
  void Rewrite(TNklFood& d, int32_t) override { Write(d); }
  void WriteUnderOther(TNklFood& d, bool) override { Write(d); }
  void Post(TNklFood&, int) override { ShowMessCode(300); }
};

}  // namespace

FoodStorage& foodStorage() {
  // Both sides are built once and live until exit; the flag is read at each call, so callers
  // should not keep the reference across a change of mode.
  static FileFoodStorage fileOne;
  static SqlFoodStorage sqlOne;
  if (globals().FlagSQL) return sqlOne;
  return fileOne;
}

}  // namespace lmw
