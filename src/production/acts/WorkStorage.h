#pragma once
// Where acceptance acts and production norms are kept: in the data folder's
// files only. The editors, the pickers and the reports ask these seams;
// workStorage() and normStorage() pick the side from the configuration. The
// database keeps neither: its side answers Available() false, reads nothing
// and refuses every write with message 300.
#include <cstdint>
#include <functional>
#include <vector>

#include "docs/kind/DocKindStorage.h"

namespace lmw {

struct Work_1;
struct Vdok_1;
struct Prihod_2;
class TWork;
class TNormWork;

// What both kinds keep alike: a Work_1 header with its run of lines.
class WorkKindStorage : public DocKindStorage {
 public:
  // False where the documents are not kept: the callers show 300.
  virtual bool Available() const = 0;
  // The header and lines of number nom under the read lock; false when
  // there is none.
  virtual bool Read(int32_t nom, Work_1& z, std::vector<Prihod_2>& lines) = 0;
  // The header at record pos and its lines, under the caller's lock; false
  // when the record is not there.
  virtual bool ReadAt(int32_t pos, Work_1& z, std::vector<Prihod_2>* lines) = 0;
  // f(record, header) for every header, in file order (back: from the last),
  // under the caller's lock; f answers false to stop.
  virtual void ForEachHeader(const std::function<bool(int32_t, const Work_1&)>& f, bool back = false) = 0;
  // How many headers the file holds (for a progress window).
  virtual int32_t HeaderCount() = 0;
  // The lines of a header (records bp + 1 .. ep).
  virtual std::vector<Prihod_2> LinesOf(const Work_1& z) = 0;
  // Rewrites the header at record pos (the lines stay).
  virtual void RewriteHeader(int32_t pos, const Work_1& z) = 0;
};

class WorkStorage : public WorkKindStorage {
 public:
  // Writes the editor's act as a new one.
  virtual void Write(TWork& d) = 0;
  // Replaces the stored act (at record pos) by the editor's.
  virtual void Rewrite(TWork& d, int32_t pos) = 0;
  // Writes under another number: the next (next) or the smallest free one.
  virtual void WriteUnderOther(TWork& d, bool next) = 0;
  // Posts (kod 1) or cancels (kod 0).
  virtual void Post(TWork& d, int kod) = 0;
  // f(header, lines) for every internal transfer of the data folder, in
  // file order (the report of finished goods takes them as products);
  // under the caller's lock.
  virtual void ForEachTransfer(const std::function<void(const Vdok_1&, const std::vector<Prihod_2>&)>& f) = 0;
};

class NormStorage : public WorkKindStorage {
 public:
  virtual void Write(TNormWork& d) = 0;
  virtual void Rewrite(TNormWork& d, int32_t pos) = 0;
  virtual void WriteUnderOther(TNormWork& d, bool next) = 0;
  // Norms move no stock: their status changes instead.
  virtual void Post(TNormWork& d, int kod) = 0;
};

WorkStorage& workStorage();
NormStorage& normStorage();

}  // namespace lmw
