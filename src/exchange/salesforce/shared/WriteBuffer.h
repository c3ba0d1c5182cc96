#pragma once
// A byte buffer written in place, its room left unset: made once and passed
// round between the maker of a file's bytes and the jobs that write them,
// instead of being made (and zeroed) for each chunk.
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>
#include <utility>

namespace lmw::sfa {

struct WriteBuffer {
  std::unique_ptr<char[]> bytes;
  size_t room = 0;
  WriteBuffer() = default;
  // A buffer moved from is empty, its room with it.
  WriteBuffer(WriteBuffer&& o) noexcept : bytes(std::move(o.bytes)), room(std::exchange(o.room, 0)) {}
  WriteBuffer& operator=(WriteBuffer&& o) noexcept {
    bytes = std::move(o.bytes);
    room = std::exchange(o.room, 0);
    return *this;
  }
  // Room for n more bytes after the first used ones, which are kept; where
  // they go. A buffer grows to at least least bytes.
  char* at(size_t used, size_t n, size_t least) {
    if (room < used + n) {
      const size_t more = std::max({used + n, 2 * room, least});
      std::unique_ptr<char[]> b(new char[more]);
      if (used) std::memcpy(b.get(), bytes.get(), used);
      bytes = std::move(b);
      room = more;
    }
    return bytes.get() + used;
  }
};

}  // namespace lmw::sfa
