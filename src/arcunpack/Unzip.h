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

// Extracts the entry whose local header lies at the offset to the output
// path (a folder entry when it ends in "\"). A non-zero key aborts the
// extraction while held. Progress notices go to the callback, when given.
int ExtractEntry(const std::string& archive, const std::string& output, int64_t localHeader, int abortKey,
                 EntryNotice* notice = nullptr, NoticeFn callback = nullptr);

int ListMatching(const std::string& archive, const std::string& mask, NoticeFn callback);
int ExtractMatching(const std::string& archive, const std::string& target, const std::string& mask,
                    NoticeFn callback, OverwriteFn overwrite);

}  // namespace arcunpack
