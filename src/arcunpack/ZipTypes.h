#pragma once
// The library's record types and its routines over names: the notice passed
// to callers, the result codes, the code pages of entry names and paths,
// masks, and the rule that turns an entry name into a path inside the target.
// Strings inside the library are Windows-1251 ("ANSI") bytes, as the callers
// pass them; they become UTF-8 only where they reach the file system.
#include <cstdint>
#include <optional>
#include <string>

namespace arcunpack {

// Result codes of the reading, extraction and driver routines.
enum : int {
  kOk = 0,
  kBadCrc = -1,
  kCannotWrite = -2,
  kInputEnded = -3,
  kDamaged = -4,
  kAborted = -5,
  kUnsupported = -6,
  kEncrypted = -7,
  kBusy = -8,
  kNoDirectory = -9,
  kDirectoryEnd = -10,
  kCannotRead = -11,
  kNotZip = -12,
  kCannotOpen = -14,
  kOverlapping = -15,  // the entry's data lie inside another entry's
  kTooLarge = -16,     // the archive would write more than its bound
  kEmptyArgument = -500,
};

// Notice codes: what a notice callback is told.
enum : int32_t {
  kNoticeStart = -1004,
  kNoticeEntry = -1000,
  kNoticeProgress = -1001,
  kNoticeDone = -1002,
  kNoticeFailed = -1003,
  kNoticeSummary = -1005,
  kNoticeStopped = -100,
};

// Method 9 in a notice marks an entry the caller chose to skip.
constexpr uint16_t kMethodSkipped = 9;
// Paths are held in strings of this many characters at most.
constexpr size_t kMaxPath = 255;
constexpr size_t kMaxName = 259;

struct EntryNotice {
  char name[kMaxName + 1] = {};
  int32_t dateTime = 0;  // MS-DOS: date in the high, time in the low 16 bits
  int64_t uncompressedSize = 0;
  int64_t compressedSize = 0;
  int32_t attributes = 0;
  uint16_t method = 0;
  uint8_t ratio = 0;
  int32_t code = 0;
  uint8_t isFolder = 0;

  void setName(const std::string& s);
};

using NoticeFn = void (*)(int32_t number, EntryNotice* notice);
using OverwriteFn = bool (*)(EntryNotice* notice);

// The percentage saved: 100 - compressed*100/uncompressed.
uint8_t CompressionRatio(int64_t uncompressed, int64_t compressed);

// Whole-name match with "*" and "?", upper-cased; "" and "*.*" match all.
bool MatchesMask(const std::string& mask, const std::string& name);

// One OEM (866) byte as ANSI (1251); characters 1251 lacks become "_".
char OemToAnsi(unsigned char c);
std::string OemToAnsi(const std::string& s);
// UTF-8 text as ANSI; nothing when it is not valid UTF-8 or holds a
// character that 1251 lacks.
std::optional<std::string> Utf8ToAnsi(const std::string& s);
// ANSI text as UTF-8, the form of names on disk.
std::string AnsiToUtf8(const std::string& s);
std::string OsPath(const std::string& ansi);

// An entry name (folders separated by "\") as a relative path inside the
// target folder: leading separators and a drive prefix are dropped, "." and
// empty components vanish; a ".." component or a NUL makes the name
// unusable. A folder entry keeps its trailing "\".
std::optional<std::string> SafeEntryName(const std::string& name);

// The text before the last "\" and the text after it.
std::string FolderPart(const std::string& path);
std::string FilePart(const std::string& path);

}  // namespace arcunpack
