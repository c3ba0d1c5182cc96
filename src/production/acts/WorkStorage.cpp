/*
 * Implements the two storage seams, for acts and for norms, each with a file side and a database
 * side. The file sides share one template that reads headers and lines from a pair of typed files
 * and appends new documents; each adds its own way of rewriting and posting, which it passes on to
 * the editor core. The database sides read nothing and answer writes with a message. Callers reach
 * an implementation only through workStorage() and normStorage(), which look at the configuration
 * on each call.
 */
#include "production/acts/WorkStorage.h"

#include "base/Globals.h"
#include "base/messages/MessageCatalog.h"
#include "docs/kind/DocKindStorageFile.h"
#include "production/NoDocsSide.h"
#include "production/acts/NormWork.h"
#include "production/acts/Work.h"
#include "store/Documents.h"
#include "store/FileTable.h"
#include "store/lock/FlatStoreLock.h"
#include "store/TypedFile.h"

namespace lmw {

namespace {

using WorkFiles = DocFiles<Work_1, &FileTable::wz_a, &FileTable::wt_a>;
using NormFiles = DocFiles<Work_1, &FileTable::wz_norm, &FileTable::wt_norm>;
// The largest number of a file without numbered headers is 0.
struct WorkNumberRules : DocNumberRules {
  static constexpr bool kMaxOfEmptyIsZero = true;
};

// What the acts' and the norms' files answer alike.
template <class Base, class Files>
class FileWorkKind : public FileDocKindStorage<Base, Files, WorkNumberRules> {
 public:
  bool Available() const override { return true; }
  bool Read(int32_t nom, Work_1& z, std::vector<Prihod_2>& lines) override { return this->ReadDocument(nom, z, lines); }
  bool ReadAt(int32_t pos, Work_1& z, std::vector<Prihod_2>* lines) override {
    TypedFile<Work_1> hz(Files::headers());
    // A negative position is refused before the file is touched, and a header file that does not
    // open counts as no record.
    if (pos < 0 || !hz.tryOpen()) return false;
    const bool there = pos < hz.count();
    if (there) z = hz.read(pos);
    hz.close();
    // A null lines pointer asks for the header alone and spares opening the lines file.
    if (there && lines) *lines = LinesOf(z);
    return there;
  }
  void ForEachHeader(const std::function<bool(int32_t, const Work_1&)>& f, bool back) override {
    TypedFile<Work_1> hz(Files::headers());
    if (!hz.tryOpen()) return;
    // All headers are copied into memory and the file is closed before the first call of f. The
    // callback may therefore open files itself, as CollectPP does through LinesOf, but it does not
    // see headers changed during the walk.
    const std::vector<Work_1> all = hz.readMany(0, hz.count());
    hz.close();
    const auto n = static_cast<int32_t>(all.size());
    for (int32_t k = 0; k < n; ++k) {
      // f gets the position in the file in either direction: three headers read backwards arrive
      // as 2, 1, 0.
      const int32_t i = back ? n - 1 - k : k;
      if (!f(i, all[static_cast<size_t>(i)])) return;
    }
  }
  int32_t HeaderCount() override {
    TypedFile<Work_1> hz(Files::headers());
    if (!hz.tryOpen()) return 0;
    const auto n = static_cast<int32_t>(hz.count());
    hz.close();
    return n;
  }
  std::vector<Prihod_2> LinesOf(const Work_1& z) override {
    TypedFile<Prihod_2> tl(Files::lines());
    // Opens the lines file anew for each header; when that fails the document simply has no lines.
    if (!tl.tryOpen()) return {};
    std::vector<Prihod_2> out = ReadDocumentLines(tl, z);
    tl.close();
    return out;
  }
  void RewriteHeader(int32_t pos, const Work_1& z) override {
    TypedFile<Work_1> hz(Files::headers());
    hz.open();
    hz.write(pos, z);
    hz.close();
  }

 protected:
  // Appends the marker line, the lines and the header, stamped with the
  // operator and the time of writing.
  void append(Work_1& z, std::vector<Prihod_2> rows) {
    TypedFile<Work_1> hz(Files::headers());
    TypedFile<Prihod_2> tl(Files::lines());
    // The first document of a kind finds no files yet, so a failed opening leads to creating them.
    if (!hz.tryOpen()) hz.rewrite();
    if (!tl.tryOpen()) tl.rewrite();
    AppendDocument(hz, tl, z, rows);
    hz.close();
    tl.close();
  }
};

class FileWorkStorage final : public FileWorkKind<WorkStorage, WorkFiles> {
 public:
  void Write(TWork& d) override { append(d.zw, d.LineRows()); }
  void Rewrite(TWork& d, int32_t pos) override {
    // The stored act goes first, so that its number is free when WriteHere writes the editor's
    // version under it. The other order would leave two records with one number for a while.
    d.DelNom(pos, d.zw.n());
    d.WriteHere();
  }
  void WriteUnderOther(TWork& d, bool next) override { d.WriteNextFree(next ? d.MaxNom() - 1 : d.FreeNom()); }
  void Post(TWork& d, int kod) override { d.Sklad(kod); }
  void ForEachTransfer(const std::function<void(const Vdok_1&, const std::vector<Prihod_2>&)>& f) override {
    TypedFile<Vdok_1> hz(fileTable().vz_a);
    TypedFile<Prihod_2> tl(fileTable().vt_a);
    if (!hz.tryOpen()) return;
    // Without the lines file f is not called at all, and the header file opened above must be
    // closed on this way out.
    if (!tl.tryOpen()) {
      hz.close();
      return;
    }
    // Transfers numbered below 1 are still handed to f, but with an empty list and without reading
    // their lines; the callback has to filter them, as CollectPP does.
    for (const Vdok_1& z : hz.readMany(0, hz.count())) f(z, z.n() >= 1 ? ReadDocumentLines(tl, z) : std::vector<Prihod_2>{});
    hz.close();
    tl.close();
  }
};

class FileNormStorage final : public FileWorkKind<NormStorage, NormFiles> {
 public:
  void Write(TNormWork& d) override { append(d.zw, d.LineRows()); }
  void Rewrite(TNormWork& d, int32_t pos) override {
    d.DelNom(pos, d.zw.n());
    d.WriteHere();
  }
  void WriteUnderOther(TNormWork& d, bool next) override {
    d.WriteNextFree(next ? d.MaxNom() - 1 : d.FreeNom());
  }
  // The kod is ignored: each call flips the status, so posting twice brings the norm back to where
  // it was.
  void Post(TNormWork& d, int) override { d.ToggleActive(); }
};

// ---- The database keeps neither kind ----

template <class Base, class D>
class SqlWorkKind : public NoDocsSide<Base> {
 public:
  bool Read(int32_t, Work_1&, std::vector<Prihod_2>&) override { return false; }
  bool ReadAt(int32_t, Work_1&, std::vector<Prihod_2>*) override { return false; }
  void ForEachHeader(const std::function<bool(int32_t, const Work_1&)>&, bool) override {}
  int32_t HeaderCount() override { return 0; }
  std::vector<Prihod_2> LinesOf(const Work_1&) override { return {}; }
  void RewriteHeader(int32_t, const Work_1&) override { ShowMessCode(300); }
  void Write(D& d) override {
    // f2 is cleared so that the refused document does not carry a flag the reports demand of a
    // stored one.
    d.zw.setF2(false);
    ShowMessCode(300);
  }
  // Both other ways of writing end in Write, so the user gets the same single refusal.
  void Rewrite(D& d, int32_t) override { Write(d); }
  void WriteUnderOther(D& d, bool) override { Write(d); }
  void Post(D&, int) override { ShowMessCode(300); }
};

class SqlWorkStorage final : public SqlWorkKind<WorkStorage, TWork> {
 public:
  void ForEachTransfer(const std::function<void(const Vdok_1&, const std::vector<Prihod_2>&)>&) override {}
};
class SqlNormStorage final : public SqlWorkKind<NormStorage, TNormWork> {};

}  // namespace

// Both sides are built on the first call and live until the program ends. The flag is read on
// every call, so a switch of configuration takes effect at the next one.
WorkStorage& workStorage() {
  static FileWorkStorage fileOne;
  static SqlWorkStorage sqlOne;
  if (globals().FlagSQL) return sqlOne;
  return fileOne;
}

NormStorage& normStorage() {
  static FileNormStorage fileOne;
  static SqlNormStorage sqlOne;
  if (globals().FlagSQL) return sqlOne;
  return fileOne;
}

}  // namespace lmw
