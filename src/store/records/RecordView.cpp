#include "store/records/RecordView.h"

#include <algorithm>
#include <memory>

#include "platform/fs/MappedFile.h"
#include "store/lock/FlatStoreLock.h"

namespace lmw {

void viewRecordBytes(fs::RecordFile& f, size_t recordSize, bool keepEarlier,
                     const std::function<bool(const unsigned char*, size_t, size_t, size_t)>& fn) {
  const size_t n = size_t(std::max<qint64>(f.count(), 0));
  if (n == 0) return;
  // Parts of a quarter megabyte stay in the core's cache while fn takes them.
  const size_t part = std::max<size_t>(1, (size_t(1) << 18) / recordSize);
  // Under the store's lock (the file cannot shrink then) the walk looks at
  // the records where the page cache holds them, through the mapping kept
  // for the file (fs::mapKept): made once, it costs no copy and no page
  // tables at each walk.
  if (flatStoreLockHeld()) {
    if (const auto map = fs::mapKept(f.path(), n * recordSize)) {
      for (size_t at = 0; at < n; at += part)
        if (!fn(map->data() + at * recordSize, at, at + std::min(part, n - at), n)) break;
      return;
    }
  }
  // Room left unset: every byte is read into it before it is looked at.
  const size_t room = keepEarlier ? n : std::min(part, n);
  const std::unique_ptr<unsigned char[]> bytes(new unsigned char[room * recordSize]);
  for (size_t at = 0; at < n; at += part) {
    const size_t m = std::min(part, n - at);
    unsigned char* into = keepEarlier ? bytes.get() + at * recordSize : bytes.get();
    f.readDirect(qint64(at), qint64(m), into);
    if (!fn(into, at, at + m, n)) break;
  }
}

}  // namespace lmw
