#pragma once
// The file side of what every kind's storage answers, over its header and
// line files: Files names them (DocFiles), Rules gives the kind's few
// differences of numbering (DocNumberRules and what a kind changes of it).
#include <vector>

#include "base/messages/MessageCatalog.h"
#include "docs/DocHeaderFile.h"
#include "store/Documents.h"
#include "store/FileTable.h"
#include "store/lock/FlatStoreLock.h"

namespace lmw {

// A kind's header type and its two files of the file table.
template <class H, StoreFile FileTable::*HeaderFile, StoreFile FileTable::*LineFile>
struct DocFiles {
  using Header = H;
  static const StoreFile& headers() { return fileTable().*HeaderFile; }
  static const StoreFile& lines() { return fileTable().*LineFile; }
};

// The numbering most kinds have: a new document follows the last written
// header, the largest number of an empty file is 1, and an exhausted number
// space is told (message 232) and gives 1.
struct DocNumberRules {
  static bool lastIsFree() { return false; }
  static constexpr bool kMaxOfEmptyIsZero = false;
  static constexpr bool kFreeNomTells = true;
};

// The largest number + 1; 0 when no header carries a number of 0 or more.
template <class H>
int32_t MaxDocNumberOrZero(const StoreFile& headers) {
  TypedFile<H> hz(headers);
  if (!hz.tryOpen()) return 0;
  int32_t mx = -1;
  for (const H& z : hz.readMany(0, hz.count())) mx = std::max(mx, z.n());
  hz.close();
  return mx < 0 ? 0 : mx + 1;
}

// Base is the kind's storage interface (a DocKindStorage).
template <class Base, class Files, class Rules = DocNumberRules>
class FileDocKindStorage : public Base {
 public:
  using H = typename Files::Header;
  int32_t OptiFind(int32_t nom) override { return FindDocHeader<H>(Files::headers(), Files::lines(), nom); }
  int32_t LastNom() override {
    FlatStoreLockerIfFree lock(FlatLockRead);
    if (Rules::lastIsFree()) return FreeNom();
    return LastDocNumber<H>(Files::headers());
  }
  int32_t MaxNom() override {
    return Rules::kMaxOfEmptyIsZero ? MaxDocNumberOrZero<H>(Files::headers()) : MaxDocNumber<H>(Files::headers());
  }
  int32_t FreeNom() override {
    const int32_t n = FreeDocNumber<H>(Files::headers());
    if (n > 0 || !Rules::kFreeNomTells) return n;
    ShowMessCode(232);
    return 1;
  }
  void DelNom(int32_t pos, int32_t) override { NegateDocHeader<H>(Files::headers(), pos); }
  void Stored(int32_t nom, bool& found, bool& posted, int32_t& pos) override {
    pos = OptiFind(nom);
    found = pos >= 0;
    posted = false;
    if (found) {
      TypedFile<H> hz(Files::headers());
      hz.open();
      posted = hz.read(pos).f1();
      hz.close();
    }
  }
  bool ExportsToBase() const override { return true; }
  bool LockForWrite() override {
    LockFlatStore(FlatLockWrite);
    return true;
  }

 protected:
  // The header and lines of number nom under the read lock; false when
  // there is none.
  bool ReadDocument(int32_t nom, H& z, std::vector<Prihod_2>& lines) {
    FlatStoreLockerIfFree lock(FlatLockRead);
    const int32_t pos = OptiFind(nom);
    if (pos < 0) return false;
    TypedFile<H> hz(Files::headers());
    TypedFile<Prihod_2> tl(Files::lines());
    hz.open();
    tl.open();
    z = hz.read(pos);
    lines = ReadDocumentLines(tl, z);
    hz.close();
    tl.close();
    return true;
  }
};

}  // namespace lmw
