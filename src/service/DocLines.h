#pragma once
// A document copied into a new pair of files: its lines bp..ep (those that
// lie within the line file) appended to the new line file, and the header
// pointed at them (ep is bp - 1 when none was copied).
#include "store/RecordsDocs.h"
#include "store/TypedFile.h"

namespace lmw {

template <class Head>
void MoveDocLines(Head& h, TypedFile<Prihod_2>& from, qint64 lines, TypedFile<Prihod_2>& to) {
  const int32_t bp = int32_t(to.count());
  for (int64_t i = h.bp(); i <= h.ep(); ++i)
    if (i >= 0 && i < lines) to.append(from.read(i));
  h.setBp(bp);
  h.setEp(int32_t(to.count()) - 1);
}

}  // namespace lmw
