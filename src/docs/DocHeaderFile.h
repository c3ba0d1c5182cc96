#pragma once
// The numbering rules of a document kind's header file in file mode, shared
// by the document editors: finding a header by number (its placeholder line
// confirming it), the last, largest and smallest free numbers, and the
// negation that retires a rewritten header. The caller holds the store's
// lock where its operation needs one.
#include <algorithm>
#include <vector>

#include "store/records/RecordView.h"
#include "store/records/RecordsDocs.h"
#include "store/TypedFile.h"

namespace lmw {

// Numbers of the free-number table: 1 .. kDocMaxNumber.
constexpr int32_t kDocMaxNumber = 500000;

// Whether header z is the document numbered nom: its placeholder line
// confirms it, a broken one hides it.
// The one line is read alone: through the file's read-ahead window, a line
// near the start of the file reads a megabyte of the lines after it.
template <class H>
bool DocHeaderConfirmed(const H& z, TypedFile<Prihod_2>& tl, int32_t nom) {
  const int32_t bp = z.bp();
  if (z.n() != nom || bp < 0 || bp >= tl.count()) return false;
  Prihod_2 line;
  tl.file().readDirect(bp, 1, line.data());
  return line.nn() == -1;
}

// The record of the first header numbered nom whose placeholder line is in
// place, or -1 (also for 0 and a missing file). With seen: whether any
// header carries the number, confirmed or not.
template <class H>
int32_t FindDocHeader(const StoreFile& headers, const StoreFile& lines, int32_t nom, bool* seen = nullptr) {
  TypedFile<H> hz(headers);
  TypedFile<Prihod_2> tl(lines);
  int32_t at = -1;
  bool found = false;
  if (nom != 0 && hz.tryOpen() && tl.tryOpen()) {
    // The file is walked whole for a number not in it, as a new document's
    // is: nothing copied out of the parts but the header found.
    viewRecords<H>(hz, false, [&](const H* part, size_t from, size_t to, size_t) {
      for (size_t j = 0; j < to - from; ++j) {
        if (part[j].n() != nom) continue;
        found = true;
        const H z = part[j];
        if (DocHeaderConfirmed(z, tl, nom)) at = static_cast<int32_t>(from + j);
        return false;
      }
      return true;
    });
  }
  hz.close();
  tl.close();
  if (seen) *seen = found;
  return at;
}

// Record at when it is the confirmed header numbered nom, else -1.
template <class H>
int32_t DocHeaderAt(const StoreFile& headers, const StoreFile& lines, qint64 at, int32_t nom) {
  TypedFile<H> hz(headers);
  TypedFile<Prihod_2> tl(lines);
  int32_t r = -1;
  if (nom != 0 && at >= 0 && hz.tryOpen() && tl.tryOpen() && at < hz.count())
    if (DocHeaderConfirmed(hz.read(at), tl, nom)) r = static_cast<int32_t>(at);
  hz.close();
  tl.close();
  return r;
}

// The last header's number + 1; 1 for an empty file or a result below 1.
template <class H>
int32_t LastDocNumber(const StoreFile& headers) {
  TypedFile<H> hz(headers);
  if (!hz.tryOpen()) return 1;
  const qint64 count = hz.count();
  int32_t r = 1;
  if (count > 0) r = std::max<int32_t>(1, hz.read(count - 1).n() + 1);
  hz.close();
  return r;
}

// The largest number + 1; 1 for an empty file.
template <class H>
int32_t MaxDocNumber(const StoreFile& headers) {
  TypedFile<H> hz(headers);
  if (!hz.tryOpen()) return 1;
  int32_t mx = 0;
  for (const H& z : hz.readMany(0, hz.count())) mx = std::max(mx, z.n());
  hz.close();
  return mx + 1;
}

// The smallest number of 1 .. kDocMaxNumber not in use; -1 when all are.
template <class H>
int32_t FreeDocNumber(const StoreFile& headers) {
  std::vector<char> used(kDocMaxNumber + 1, 0);
  TypedFile<H> hz(headers);
  if (hz.tryOpen()) {
    for (const H& z : hz.readMany(0, hz.count()))
      if (z.n() >= 1 && z.n() <= kDocMaxNumber) used[static_cast<size_t>(z.n())] = 1;
    hz.close();
  }
  for (int32_t i = 1; i <= kDocMaxNumber; ++i)
    if (!used[static_cast<size_t>(i)]) return i;
  return -1;
}

// Negates the number of the header at record at.
template <class H>
void NegateDocHeader(const StoreFile& headers, int32_t at) {
  TypedFile<H> hz(headers);
  hz.open();
  H z = hz.read(at);
  z.setN(-z.n());
  hz.write(at, z);
  hz.close();
}

}  // namespace lmw
