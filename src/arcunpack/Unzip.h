#pragma once
// Reading a zip archive: finding it, walking its central directory,
// extracting one entry to a file, and the two driver routines that list and
// extract the entries matching a mask. Paths are ANSI (1251) strings.
#include <cstdint>
#include <string>
#include <vector>

#include "arcunpack/ZipTypes.h"

namespace arcunpack {

// What the caller lends the library: its message pump, the state of a key
// (virtual-key code, non-zero while held) and a millisecond tick count.
// Without a pump nothing is pumped; without the key nothing aborts; without
// ticks the library reads the monotonic clock.
struct Hooks {
  void (*pump)() = nullptr;
  int (*keyDown)(int vk) = nullptr;
  uint32_t (*ticks)() = nullptr;
};
void SetHooks(const Hooks& h);
// Clears the library's state: no hooks, not busy, no pump recorded.
void ResetState();

struct ProbeResult {
  bool isZip = false;
  int64_t firstHeader = -1;
};
ProbeResult ProbeArchive(const std::string& path);

struct DirectoryEntry {
  int32_t dateTime = 0;
  uint32_t crc = 0;
  int64_t uncompressedSize = 0;
  int64_t compressedSize = 0;
  int64_t localHeader = 0;  // where the entry's local header lies in the file
  std::string name;         // ANSI, "\" between folders, at most 259 characters
  bool nameUsable = true;   // false: a UTF-8 name with characters 1251 lacks
  uint16_t method = 0;
  uint8_t attributes = 0;
};

struct DirectoryCursor {
  int fd = -1;
  std::vector<uint8_t> buffer;  // the directory and the end record's signature
  size_t pos = 0;
  int64_t shift = 0;  // bytes in front of the archive (a program stub)
  DirectoryEntry entry;
  bool isOpen() const { return fd >= 0; }
};

int OpenDirectory(const std::string& path, DirectoryCursor& cursor);
int NextDirectoryEntry(DirectoryCursor& cursor);
void CloseDirectory(DirectoryCursor& cursor);

struct Totals {
  int64_t uncompressed = 0;
  int64_t compressed = 0;
};
Totals ArchiveTotals(const std::string& path);

// What the directory tells the extraction of one entry: its sizes and CRC
// (an entry written to a stream has them after its data, not in its local
// header), and the bytes its archive may still write, lowered as it writes.
struct ExtractBounds {
  const DirectoryEntry* central = nullptr;
  int64_t* budget = nullptr;
};

// Extracts the entry whose local header lies at the offset to the output
// path (a folder entry when it ends in "\"). A non-zero key aborts the
// extraction while held. Progress notices go to the callback, when given.
// Without the directory's record, an entry with a data descriptor is read
// to the end of its compressed stream (a stored one cannot be read).
int ExtractEntry(const std::string& archive, const std::string& output, int64_t localHeader, int abortKey,
                 EntryNotice* notice = nullptr, NoticeFn callback = nullptr, const ExtractBounds& bounds = {});

// The most bytes one archive may write: the limit set (1 GB unless set;
// 0 restores that), and never more than the free space of the target's file
// system.
constexpr int64_t kDefaultOutputLimit = int64_t(1) << 30;
void SetOutputLimit(int64_t bytes);
int64_t OutputBound(const std::string& target);

// What the last ExtractMatching came to: 0 when it extracted every entry
// it was asked for, else the code of its first failure and the entry (or
// the archive) it concerned.
struct LastFailure {
  int code = 0;
  std::string name;
};
const LastFailure& LastExtractFailure();

int ListMatching(const std::string& archive, const std::string& mask, NoticeFn callback);
int ExtractMatching(const std::string& archive, const std::string& target, const std::string& mask,
                    NoticeFn callback, OverwriteFn overwrite);

}  // namespace arcunpack
