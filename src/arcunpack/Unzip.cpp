/*
 * Reads a zip archive's directory into memory, walks it with a cursor and extracts or lists the
 * entries that match a mask. ExtractMatching checks the declared sizes against a byte budget,
 * looks for overlapping entries, then calls ExtractEntry for one after another. ExtractEntry sets
 * up an Extraction, lets the decoder for the method run on it and compares the CRC; the decoder
 * pulls input through refill and pushes output through writeBlock. Hooks, busy mark and output
 * limit are shared by the whole process, and the pump hook can lead back into these functions
 * while an extraction is running.
 */
#include "arcunpack/Unzip.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <sys/statvfs.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <memory>

#include "arcunpack/Decompress.h"

namespace arcunpack {

namespace {

struct State {
  Hooks hooks;
  bool busy = false;
  // False until the first pump, while lastPump holds no real tick; ExtractEntry then takes a set
  // busy mark as current.
  bool pumped = false;
  uint32_t lastPump = 0;
  int64_t limit = kDefaultOutputLimit;
};
// Plain data: the library's load constructor resets it before any C++
// initializer of the library has run.
State g;

// Built on first use, so the string it holds does not depend on the order in which initializers
// run.
LastFailure& last() {
  static LastFailure f;
  return f;
}

uint32_t ticks() {
  if (g.hooks.ticks) return g.hooks.ticks();
  timespec ts{};
  ::clock_gettime(CLOCK_MONOTONIC, &ts);
  // Milliseconds cut to 32 bits, so the value wraps after about 49.7 days.
  return uint32_t(uint64_t(ts.tv_sec) * 1000u + uint64_t(ts.tv_nsec) / 1000000u);
}

// The CRC-32 of the zip application note (reflected polynomial EDB88320).
// Beside the byte table, seven derived ones take eight bytes a round.
struct CrcTable {
  uint32_t t[8][256];
  CrcTable() {
    for (uint32_t i = 0; i < 256; ++i) {
      uint32_t c = i;
      for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[0][i] = c;
    }
    // t[k][i] is the effect of byte i followed by k zero bytes, which lets UpdateCrc32 look up
    // eight bytes independently and combine them with xor.
    for (int k = 1; k < 8; ++k)
      for (uint32_t i = 0; i < 256; ++i) t[k][i] = (t[k - 1][i] >> 8) ^ t[0][t[k - 1][i] & 0xFF];
  }
};
const CrcTable kCrc;

uint16_t le16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }
uint32_t le32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }
bool isSig(const uint8_t* p, uint8_t a, uint8_t b) { return p[0] == 'P' && p[1] == 'K' && p[2] == a && p[3] == b; }

// Reads exactly n bytes or fails; a file that ends early counts as failure. pread leaves the file
// position alone, so this can be mixed with the seeks and sequential reads of an extraction.
bool readAt(int fd, int64_t off, void* buf, size_t n) {
  size_t got = 0;
  while (got < n) {
    const ssize_t r = ::pread(fd, static_cast<char*>(buf) + got, n - got, off_t(off + int64_t(got)));
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) return false;
    got += size_t(r);
  }
  return true;
}

// Owns one descriptor and closes it on scope exit. release() gives it up, either to a cursor or to
// a caller that wants to see the result of close.
class Fd {
 public:
  explicit Fd(int fd = -1) : fd_(fd) {}
  ~Fd() { reset(); }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }
  void reset(int fd = -1) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = fd;
  }
  int release() {
    const int f = fd_;
    fd_ = -1;
    return f;
  }

 private:
  int fd_;
};

// The busy mark for one extraction, cleared however it ends.
class BusyMark {
 public:
  BusyMark() { g.busy = true; }
  ~BusyMark() { g.busy = false; }
  BusyMark(const BusyMark&) = delete;
  BusyMark& operator=(const BusyMark&) = delete;
};

bool isFolderPath(const std::string& p) { return !p.empty() && (p.back() == '\\' || p.back() == '/'); }

bool isDirectory(const std::string& os) {
  struct stat st{};
  return ::stat(os.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Creates the folders of an OS path one component after another, from the
// root (or the current folder), stopping at the first that cannot be made.
void makeFolders(const std::string& os) {
  size_t pos = 0;
  while (pos <= os.size()) {
    size_t next = os.find('/', pos);
    if (next == std::string::npos) next = os.size();
    // Skips the empty component before a leading slash. For "/a/b" the folders made are "/a" and
    // then "/a/b".
    if (next > 0) {
      const std::string prefix = os.substr(0, next);
      // A folder that already exists is fine; a file of that name ends the walk. Nothing is
      // returned, so the caller learns of it when opening its output fails.
      if (::mkdir(prefix.c_str(), 0777) != 0 && !(errno == EEXIST && isDirectory(prefix))) return;
    }
    pos = next + 1;
  }
}

std::string osFolderOf(const std::string& os) {
  const size_t p = os.rfind('/');
  return p == std::string::npos ? std::string() : os.substr(0, p);
}

mode_t defaultMode() {
  // The umask can only be read by setting it, so it is zero for a moment and then restored. A mask
  // of 022 gives mode 0644.
  const mode_t m = ::umask(0);
  ::umask(m);
  return 0666 & ~m;
}

void setLocalTime(const std::string& os, uint32_t dosDateTime) {
  const uint32_t d = dosDateTime >> 16, t = dosDateTime & 0xFFFF;
  std::tm tm{};
  // The DOS year counts from 1980 and tm_year from 1900, hence 80. Seconds are kept in steps of
  // two, so 29 stands for 58.
  tm.tm_year = int((d >> 9) & 0x7F) + 80;
  tm.tm_mon = int((d >> 5) & 15) - 1;
  tm.tm_mday = int(d & 31);
  tm.tm_hour = int(t >> 11);
  tm.tm_min = int((t >> 5) & 63);
  tm.tm_sec = int(t & 31) * 2;
  // Lets mktime decide whether daylight saving applied at that local time.
  tm.tm_isdst = -1;
  const time_t when = std::mktime(&tm);
  if (when == time_t(-1)) return;
  timespec times[2];
  times[0].tv_sec = 0;
  // Leaves the access time as it is; only the modification time is set.
  times[0].tv_nsec = UTIME_OMIT;
  times[1].tv_sec = when;
  times[1].tv_nsec = 0;
  ::utimensat(AT_FDCWD, os.c_str(), times, AT_SYMLINK_NOFOLLOW);
}

bool validUtf8(const std::string& s) {
  for (size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    // The lead byte gives the length: 0xC3>>5 is 6, so two bytes. A stray continuation byte gives
    // 0 and fails. Only the byte pattern is checked, not the code point; plain ASCII passes.
    const size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (n == 0 || i + n > s.size()) return false;
    for (size_t k = 1; k < n; ++k)
      if ((static_cast<unsigned char>(s[i + k]) >> 6) != 2) return false;
    i += n;
  }
  return true;
}

// Reads the entry at the cursor position (see OpenDirectory).
int readEntry(DirectoryCursor& c) {
  const size_t end = c.buffer.size() - 4;  // the end record's signature follows the directory
  const uint8_t* b = c.buffer.data();
  if (c.pos <= end && isSig(b + c.pos, 5, 6)) return kDirectoryEnd;
  // A record that is cut off or has another signature ends the listing just as the end record
  // does.
  if (c.pos + 46 > end || !isSig(b + c.pos, 1, 2)) return kDirectoryEnd;
  const uint8_t* h = b + c.pos;
  const size_t nameLen = le16(h + 28), extraLen = le16(h + 30), commentLen = le16(h + 32);
  if (c.pos + 46 + nameLen + extraLen + commentLen > end) return kDirectoryEnd;
  DirectoryEntry& e = c.entry;
  const uint8_t host = h[5];
  const uint16_t flags = le16(h + 8);
  e.method = le16(h + 10);
  e.dateTime = int32_t(le32(h + 12));
  e.crc = le32(h + 16);
  e.compressedSize = le32(h + 20);
  e.uncompressedSize = le32(h + 24);
  // Only host 0 keeps DOS attributes in this byte; for others 0 is used, so ExtractMatching does
  // not make their files read-only.
  e.attributes = host == 0 ? h[38] : 0;
  // Offsets in the directory do not count bytes in front of the archive; shift makes this a real
  // file offset.
  e.localHeader = int64_t(le32(h + 42)) + c.shift;
  const std::string raw(reinterpret_cast<const char*>(h + 46), nameLen);
  e.nameUsable = true;
  if ((flags & 0x800) || (host == 3 && validUtf8(raw))) {
    auto ansi = Utf8ToAnsi(raw);
    e.nameUsable = bool(ansi);
    // A name that cannot be converted is kept raw for notices, and ExtractMatching fails the entry
    // instead of writing under it.
    e.name = ansi ? *ansi : raw;
  } else {
    // No UTF-8 flag and no UTF-8 text: an OEM name, even from a Unix host
    // (Info-ZIP stores the bytes it was given).
    e.name = OemToAnsi(raw);
  }
  for (char& ch : e.name)
    if (ch == '/') ch = '\\';
  if (e.name.size() > kMaxName) e.name.resize(kMaxName);
  // Advances by the lengths in the record, not by the size of the converted and possibly shortened
  // name.
  c.pos += 46 + nameLen + extraLen + commentLen;
  return kOk;
}

// Leaves isFolder alone; callers set it after this call because they judge it from different
// paths.
void fillNotice(EntryNotice& n, const DirectoryEntry& e, int32_t code) {
  n.setName(e.name);
  n.dateTime = e.dateTime;
  n.uncompressedSize = e.uncompressedSize;
  n.compressedSize = e.compressedSize;
  n.attributes = e.attributes;
  n.method = e.method;
  n.ratio = CompressionRatio(e.uncompressedSize, e.compressedSize);
  n.code = code;
}

// The -1 values mark fields that have no meaning for a whole archive. The notice is reused after
// entries, so isFolder has to be cleared too.
void summary(EntryNotice& n, const std::string& archive, const Totals& t) {
  n.setName(archive);
  n.attributes = -1;
  n.method = 0;
  n.dateTime = -1;
  n.uncompressedSize = t.uncompressed;
  n.compressedSize = t.compressed;
  n.ratio = CompressionRatio(t.uncompressed, t.compressed);
  n.code = kNoticeSummary;
  n.isFolder = 0;
}

}  // namespace

// Works on the raw register: Extraction starts it at all ones and ExtractEntry inverts it at the
// end. Data may be split into blocks anywhere with the same result.
uint32_t UpdateCrc32(uint32_t reg, const uint8_t* p, size_t n) {
  const auto& t = kCrc.t;
  for (; n >= 8; n -= 8, p += 8) {
    const uint32_t a = reg ^ le32(p), b = le32(p + 4);
    // The first byte has seven more after it in the round and so uses t[7]; the eighth uses t[0].
    reg = t[7][a & 0xFF] ^ t[6][(a >> 8) & 0xFF] ^ t[5][(a >> 16) & 0xFF] ^ t[4][a >> 24] ^ t[3][b & 0xFF] ^
          t[2][(b >> 8) & 0xFF] ^ t[1][(b >> 16) & 0xFF] ^ t[0][b >> 24];
  }
  while (n--) reg = t[0][(reg ^ *p++) & 0xFF] ^ (reg >> 8);
  return reg;
}

void SetHooks(const Hooks& h) { g.hooks = h; }
void ResetState() { g = State{}; }

void Extraction::pumpAndProgress() {
  if (g.hooks.pump) g.hooks.pump();
  // The tick is taken after the pump returns. ExtractEntry judges by it whether a busy mark is
  // stale.
  g.lastPump = ticks();
  g.pumped = true;
  if (compressedSize <= 0) return;
  // 4096 of 10000 bytes read give 40. The cap is needed because up to two bytes past the data are
  // read as well.
  int64_t pct = bytesRead * 100 / compressedSize;
  if (pct > 100) pct = 100;
  // The abort key is asked for only when the percentage changes, so at most about a hundred times
  // per entry.
  if (int(pct) == lastPercent) return;
  lastPercent = int(pct);
  if (abortKey && g.hooks.keyDown && g.hooks.keyDown(abortKey)) abort = true;
}

bool Extraction::refill() {
  if (abort) return false;
  // For a compressed size of 5000 the blocks requested are 4096 and then 906 bytes; the next call
  // ends here.
  if (bytesRead >= compressedSize + 2) {
    endOfInput = true;
    return false;
  }
  pumpAndProgress();
  // The pump may have set the abort flag just now, so it is tested again before reading.
  if (abort) return false;
  // The decoders may look two bytes past their data, no further: a stream
  // that does not end where its size says runs out of input.
  const int64_t allowed = compressedSize + 2 - bytesRead;
  const size_t want = allowed < int64_t(kInputSize) ? size_t(allowed) : kInputSize;
  ssize_t r;
  do {
    r = ::read(in, input, want);
  } while (r < 0 && errno == EINTR);
  if (r <= 0) {
    endOfInput = true;
    return false;
  }
  bytesRead += r;
  // The block replaces the whole buffer, so refill may be called only when inPos has reached
  // inEnd.
  inPos = 0;
  inEnd = size_t(r);
  return true;
}

bool Extraction::writeBlock(const uint8_t* p, size_t n) {
  // An entry never writes more than it says it holds, nor an archive more
  // than its bound: a small archive cannot fill the disk.
  if (outLimit >= 0 && written + int64_t(n) > outLimit) {
    overrun = kDamaged;
    return false;
  }
  // Checked before any byte goes out, so a refused block leaves the budget and the file untouched.
  if (budget && int64_t(n) > *budget) {
    overrun = kTooLarge;
    return false;
  }
  // The counter belongs to the caller and is shared by the entries of one run, so what one entry
  // writes leaves less for the next.
  if (budget) *budget -= int64_t(n);
  written += int64_t(n);
  crc = UpdateCrc32(crc, p, n);
  // write may take only part of the block, so the loop goes on from where it stopped.
  size_t done = 0;
  while (done < n) {
    const ssize_t r = ::write(out, p + done, n - done);
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) return false;
    done += size_t(r);
  }
  if (callback && notice) {
    notice->code = kNoticeProgress;
    callback(lastPercent, notice);
  }
  return true;
}

bool Extraction::flushWindow() {
  const bool ok = writeBlock(window.data(), winPos);
  // Only the position goes back to the start. The bytes stay, because later matches still copy
  // from them.
  winPos = 0;
  return ok;
}

ProbeResult ProbeArchive(const std::string& path) {
  const std::string os = OsPath(path);
  if (isDirectory(os)) return {};
  Fd fd(::open(os.c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.get() < 0) return {};
  uint8_t sig[4];
  if (!readAt(fd.get(), 0, sig, 4)) return {};
  if (isSig(sig, 3, 4)) return {true, 0};
  struct stat st{};
  if (::fstat(fd.get(), &st) != 0 || st.st_size < 5) return {};
  // Three quarters of the file are searched, or of its first 262143 bytes if it is longer:
  // 262143-65535=196608 at most.
  const int64_t len = st.st_size < 262143 ? int64_t(st.st_size) : 262143;
  const size_t n = size_t(len - len / 4);
  std::vector<uint8_t> buf(n);
  if (!readAt(fd.get(), 0, buf.data(), n)) return {};
  // Offset 0 was ruled out above, so a hit here has bytes in front of it and its offset is
  // returned with it.
  for (size_t i = 0; i + 5 <= n; ++i)
    if (isSig(buf.data() + i, 3, 4)) return {i > 0, int64_t(i)};
  return {};
}

// On success the cursor owns the descriptor and already holds the first entry, so callers loop
// with do and while around NextDirectoryEntry. On failure it is left closed.
int OpenDirectory(const std::string& path, DirectoryCursor& c) {
  CloseDirectory(c);
  const std::string os = OsPath(path);
  // Opening a folder for reading succeeds on POSIX systems, so folders have to be refused by hand.
  if (isDirectory(os)) return kCannotRead;
  Fd fd(::open(os.c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.get() < 0) return kCannotRead;
  struct stat st{};
  if (::fstat(fd.get(), &st) != 0 || st.st_size == 0) return kCannotRead;
  const int64_t size = st.st_size;
  // The end record, searched backward in windows that overlap by its size.
  constexpr int64_t kWin = 4096, kEnd = 22;
  std::vector<uint8_t> win(size_t(size < kWin ? size : kWin));
  int64_t winEnd = size, endPos = -1;
  for (;;) {
    const int64_t winStart = winEnd - int64_t(win.size()) < 0 ? 0 : winEnd - int64_t(win.size());
    const size_t n = size_t(winEnd - winStart);
    if (!readAt(fd.get(), winStart, win.data(), n)) return kCannotRead;
    // Runs backward so that the record nearest the end of the file wins. A window shorter than 22
    // bytes skips the loop.
    for (int64_t i = int64_t(n) - kEnd; i >= 0; --i) {
      if (isSig(win.data() + i, 5, 6)) {
        endPos = winStart + i;
        break;
      }
    }
    if (endPos >= 0 || winStart == 0) break;
    // In a file of 10000 bytes the first window is 5904 to 10000 and the next 1830 to 5926. A
    // record starting at 5903 is cut by the first and lies whole in the second.
    winEnd -= kWin - kEnd;
  }
  if (endPos < 0) return kCannotRead;
  // A directory record takes at least 46 bytes, so with less in front of the end record there
  // cannot be one.
  if (endPos < 46) return kNoDirectory;
  uint8_t rec[kEnd];
  if (!readAt(fd.get(), endPos, rec, kEnd)) return kCannotRead;
  const int64_t stored = le32(rec + 16), dirSize = le32(rec + 12);
  // Bytes in front of the archive (a program stub): where the directory
  // really starts against where the end record says it does.
  int64_t shift = 0;
  uint8_t sig[4];
  // The stored offset wins if a directory record is found there. Otherwise the directory is looked
  // for right before the end record: end at 6200, size 200 and stored offset 5000 give a shift of
  // 1000.
  if (!(stored + 4 <= size && readAt(fd.get(), stored, sig, 4) && isSig(sig, 1, 2)) && dirSize <= endPos &&
      endPos - dirSize > stored && readAt(fd.get(), endPos - dirSize, sig, 4) && isSig(sig, 1, 2))
    shift = endPos - dirSize - stored;
  const int64_t offset = stored + shift;
  if (offset > endPos) return kCannotRead;
  // The directory would start where the end record does, so the archive is empty.
  if (offset == endPos) return kNoDirectory;
  try {
    // Takes in the 4 signature bytes of the end record, which readEntry subtracts from the size
    // and tests for.
    c.buffer.resize(size_t(endPos + 4 - offset));
  } catch (const std::bad_alloc&) {
    return kCannotRead;
  }
  if (!readAt(fd.get(), offset, c.buffer.data(), c.buffer.size())) {
    c.buffer.clear();
    return kCannotRead;
  }
  c.fd = fd.release();
  c.pos = 0;
  c.shift = shift;
  const int r = readEntry(c);
  if (r) CloseDirectory(c);
  return r;
}

// Closes the cursor when the entries run out, and on a closed cursor returns kDirectoryEnd again,
// so an extra call does no harm.
int NextDirectoryEntry(DirectoryCursor& c) {
  if (!c.isOpen()) return kDirectoryEnd;
  const int r = readEntry(c);
  if (r) CloseDirectory(c);
  return r;
}

// Can be called repeatedly: the descriptor becomes -1 and the buffer gives its memory back.
void CloseDirectory(DirectoryCursor& c) {
  if (c.fd >= 0) ::close(c.fd);
  c.fd = -1;
  c.buffer.clear();
  c.buffer.shrink_to_fit();
  c.pos = 0;
}

Totals ArchiveTotals(const std::string& path) {
  Totals t;
  if (!ProbeArchive(path).isZip) {
    struct stat st{};
    // A file that is not a zip counts with its own size on both sides, giving callers a total
    // anyway; one that cannot be examined gives zeros.
    if (::stat(OsPath(path).c_str(), &st) == 0) t.uncompressed = t.compressed = st.st_size;
    return t;
  }
  DirectoryCursor c;
  if (OpenDirectory(path, c) != kOk) return t;
  do {
    t.uncompressed += c.entry.uncompressedSize;
    t.compressed += c.entry.compressedSize;
  } while (NextDirectoryEntry(c) == kOk);
  return t;
}

void SetOutputLimit(int64_t bytes) { g.limit = bytes > 0 ? bytes : kDefaultOutputLimit; }

int64_t OutputBound(const std::string& target) {
  // The free space of the file system the target folder is on, or will be
  // on: its nearest existing folder.
  std::string os = OsPath(target);
  while (!os.empty() && os.back() == '/') os.pop_back();
  struct statvfs fs {};
  for (;;) {
    // For "/a/b/c" this tries the path itself, then "/a/b", "/a" and finally "/". A relative path
    // that runs out of slashes falls back to the current folder.
    if (::statvfs(os.empty() ? "/" : os.c_str(), &fs) == 0) break;
    const size_t p = os.rfind('/');
    if (p == std::string::npos) {
      if (::statvfs(".", &fs) != 0) return g.limit;
      break;
    }
    os.resize(p);
  }
  // f_bavail counts the blocks open to ordinary users, which can be fewer than all the free ones.
  const int64_t free = int64_t(fs.f_bavail) * int64_t(fs.f_frsize);
  return std::min(g.limit, free);
}

const LastFailure& LastExtractFailure() { return last(); }

// Extracts the entry whose local header is at the given offset. Checks on the header, method and
// encryption come before the output is opened, so an entry refused there does not truncate an
// existing file. After that, a failure removes the partial output.
int ExtractEntry(const std::string& archive, const std::string& output, int64_t localHeader, int abortKey,
                 EntryNotice* notice, NoticeFn callback, const ExtractBounds& bounds) {
  if (g.busy) {
    const uint32_t now = ticks();
    // The distance is taken both ways, so a nested pump's later tick does not turn into a huge
    // age. Beyond 30000 ticks without a pump the mark counts as stale and this extraction goes
    // ahead.
    const uint32_t age = now >= g.lastPump ? now - g.lastPump : g.lastPump - now;
    if (!g.pumped || age <= 30000) return kBusy;
  }
  BusyMark busy;
  auto x = std::make_unique<Extraction>();
  Fd in(::open(OsPath(archive).c_str(), O_RDONLY | O_CLOEXEC));
  if (in.get() < 0) return kCannotOpen;
  if (localHeader < 0 || ::lseek(in.get(), off_t(localHeader), SEEK_SET) < 0) return kInputEnded;
  uint8_t h[30];
  if (!readAt(in.get(), localHeader, h, 30) || !isSig(h, 3, 4)) return kDamaged;
  const uint16_t flags = le16(h + 6), method = le16(h + 8);
  const uint32_t dateTime = le32(h + 10);
  uint32_t expected = le32(h + 14);
  x->flags = flags;
  // Bit 3: the local header leaves the sizes and CRC to a descriptor after
  // the data; the directory has them, and a stored entry cannot be read
  // without them.
  const bool fromDirectory = (flags & 8) && bounds.central;
  if (fromDirectory) {
    x->compressedSize = bounds.central->compressedSize;
    x->uncompressedSize = bounds.central->uncompressedSize;
    expected = bounds.central->crc;
    x->outLimit = x->uncompressedSize;
  } else if (flags & 8) {
    // The sizes are unknown, so the input limit is set far out and outLimit stays at -1; the
    // decoder finds the end from the data itself.
    x->compressedSize = x->uncompressedSize = 0x7FFFFFFF;
  } else {
    x->compressedSize = le32(h + 18);
    x->uncompressedSize = le32(h + 22);
    x->outLimit = x->uncompressedSize;
  }
  x->budget = bounds.budget;
  if (method != 0 && method != 1 && method != 6 && method != 8) return kUnsupported;
  if (flags & 1) return kEncrypted;
  // The name and extra lengths come from the local header, since its extra field can differ from
  // the directory's. A name of 8 bytes and no extra put the data 38 bytes after the header.
  const int64_t data = localHeader + 30 + le16(h + 26) + le16(h + 28);
  // The decoders read sequentially from here, so the position must be set after the last seek.
  if (::lseek(in.get(), off_t(data), SEEK_SET) < 0) return kInputEnded;

  const std::string os = OsPath(output);
  const bool folder = isFolderPath(output);
  // O_NOFOLLOW makes the open fail when the last component is a symbolic link, so data does not go
  // to the link's target.
  constexpr int kCreate = O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC;
  Fd out(folder ? -1 : ::open(os.c_str(), kCreate, 0666));
  // The folders are made only when the first open fails, which spares the mkdir calls when they
  // exist already.
  if (out.get() < 0) {
    makeFolders(folder ? os : osFolderOf(os));
    if (folder) return kOk;
    out.reset(::open(os.c_str(), kCreate, 0666));
    if (out.get() < 0) return kCannotWrite;
  }
  x->in = in.get();
  x->out = out.get();
  x->abortKey = abortKey;
  x->notice = notice;
  x->callback = callback;
  // Gives the busy mark a fresh tick before decoding starts.
  x->pumpAndProgress();
  int r;
  switch (method) {
    case 0: r = CopyStored(*x); break;
    case 1: r = ExpandShrunk(*x); break;
    case 6: r = ExpandImploded(*x); break;
    default: r = Inflate(*x); break;
  }
  // The decoders know only that a write failed; overrun holds the reason when the writer stopped
  // at a limit.
  if (r != kOk && x->overrun) r = x->overrun;
  const uint32_t crc = ~x->crc;
  if (r == kOk && (flags & 8) && !fromDirectory) {
    // The data descriptor, with or without its signature.
    x->alignToByte();
    // Read in two halves because bits() takes at most 16 at a time.
    uint32_t lo, hi;
    if (x->bits(16, lo) && x->bits(16, hi)) {
      expected = lo | hi << 16;
      // The signature is optional. A first word equal to it is skipped, unless the CRC of the data
      // happens to be that very value.
      if (expected == 0x08074B50u && crc != expected) {
        if (x->bits(16, lo) && x->bits(16, hi))
          expected = lo | hi << 16;
        else
          r = x->inputFailure();
      }
    } else {
      r = x->inputFailure();
    }
  }
  // Closed by hand because a delayed write error may only show up now; release() keeps the
  // destructor from closing the descriptor a second time.
  const bool closed = ::close(out.release()) == 0;
  if (r == kOk && !closed) r = kCannotWrite;
  if (r != kOk) {
    ::unlink(os.c_str());
    return r;
  }
  if (crc != expected) {
    ::unlink(os.c_str());
    return kBadCrc;
  }
  // Done after the close, since later writes would change the time again.
  setLocalTime(os, dateTime);
  return kOk;
}

// Calls back with 0 for each matching entry, then once more with the count and the totals of those
// entries. With no match the count is 0 and the summary still comes.
int ListMatching(const std::string& archive, const std::string& mask, NoticeFn callback) {
  if (archive.empty() || !callback) return kEmptyArgument;
  if (!ProbeArchive(archive).isZip) return kNotZip;
  DirectoryCursor c;
  if (OpenDirectory(archive, c) != kOk) return kNoDirectory;
  EntryNotice n;
  Totals t;
  int count = 0;
  do {
    if (!MatchesMask(mask, c.entry.name)) continue;
    t.uncompressed += c.entry.uncompressedSize;
    t.compressed += c.entry.compressedSize;
    fillNotice(n, c.entry, kNoticeProgress);
    n.isFolder = isFolderPath(c.entry.name);
    callback(0, &n);
    ++count;
  } while (NextDirectoryEntry(c) == kOk);
  CloseDirectory(c);
  summary(n, archive, t);
  callback(count, &n);
  return count;
}

namespace {

// The entries whose local header and data begin inside those of an entry
// before them in the file (one stretch of data named by many records, or
// records nested in one another): by directory position. Spans run from the
// local header over its name, extra field and the directory's compressed
// size.
std::vector<bool> overlappingEntries(const std::string& archive) {
  struct Span {
    int64_t start, end;
    size_t index;
  };
  std::vector<Span> spans;
  DirectoryCursor c;
  // An empty result marks nothing, and ExtractMatching compares the index with the size before
  // using it.
  if (OpenDirectory(archive, c) != kOk) return {};
  do {
    uint8_t h[30];
    const int64_t at = c.entry.localHeader;
    int64_t end = at + 30 + c.entry.compressedSize;
    if (readAt(c.fd, at, h, 30) && isSig(h, 3, 4)) end += le16(h + 26) + le16(h + 28);
    spans.push_back({at, end, spans.size()});
  } while (NextDirectoryEntry(c) == kOk);
  CloseDirectory(c);
  std::vector<bool> out(spans.size(), false);
  // Stable, so of several records naming the same start the first in the directory stays unmarked.
  std::stable_sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) { return a.start < b.start; });
  int64_t reached = -1;
  for (const Span& sp : spans) {
    // Compares with the furthest end so far, not just the previous one: with spans 0-100, 10-20
    // and 50-60 the third is caught as well. A span starting exactly at that end is not
    // overlapping.
    if (sp.start < reached) out[sp.index] = true;
    reached = std::max(reached, sp.end);
  }
  return out;
}

// The first failure of one extraction, published when it returns: an
// extraction started from the caller's pump meanwhile publishes its own
// first, and this one's replaces it.
class FailureNote {
 public:
  FailureNote() = default;
  // Publishes even when nothing failed, so a clean run replaces the failure of an earlier one.
  ~FailureNote() { last() = first_; }
  FailureNote(const FailureNote&) = delete;
  FailureNote& operator=(const FailureNote&) = delete;
  void operator()(int code, const std::string& name) {
    if (first_.code == 0) first_ = {code, name};
  }

 private:
  LastFailure first_;
};

}  // namespace

// Returns the number of entries written or skipped by choice, or the code that stopped the run.
// Trouble with a single entry is noted and the loop goes on.
int ExtractMatching(const std::string& archive, const std::string& target, const std::string& mask,
                    NoticeFn callback, OverwriteFn overwrite) {
  // Declared before the first return so that each way out publishes its result.
  FailureNote noteFailure;
  if (archive.empty() || target.empty()) return kEmptyArgument;
  const std::string folder = isFolderPath(target) ? target : target + '\\';
  if (!ProbeArchive(archive).isZip) {
    noteFailure(kNotZip, archive);
    return kNotZip;
  }
  DirectoryCursor c;
  EntryNotice n;
  if (OpenDirectory(archive, c) != kOk) {
    noteFailure(kNoDirectory, archive);
    return kNoDirectory;
  }
  auto tell = [&](int32_t number) {
    if (callback) callback(number, &n);
  };
  const std::vector<bool> overlapping = overlappingEntries(archive);
  // What the directory says the entries hold must fit the bound before
  // anything is written; what they really write is held to it as they go.
  int64_t budget = OutputBound(folder);
  {
    int64_t declared = 0;
    DirectoryCursor d;
    if (OpenDirectory(archive, d) == kOk) {
      do
        if (MatchesMask(mask, d.entry.name)) declared += d.entry.uncompressedSize;
      while (NextDirectoryEntry(d) == kOk);
    }
    CloseDirectory(d);
    // The sum covers matching entries only, so a small selection from a large archive can still
    // pass.
    if (declared > budget) {
      CloseDirectory(c);
      summary(n, archive, ArchiveTotals(archive));
      n.code = kTooLarge;
      tell(kNoticeStopped);
      noteFailure(kTooLarge, archive);
      return kTooLarge;
    }
  }
  if (callback) {
    summary(n, archive, ArchiveTotals(archive));
    n.code = kNoticeStart;
    callback(0, &n);
  }
  Totals t;
  int count = 0;
  size_t index = 0;
  const mode_t mode = defaultMode();
  do {
    const DirectoryEntry& e = c.entry;
    // Counted before the mask is applied, because the overlap marks are kept by directory
    // position.
    const size_t at = index++;
    if (!MatchesMask(mask, e.name)) continue;
    t.uncompressed += e.uncompressedSize;
    t.compressed += e.compressedSize;
    // A name is only ever a path inside the target folder.
    const auto safe = SafeEntryName(e.name);
    // Such an entry gets no notice; it shows up only in the recorded failure.
    if (!safe) {
      noteFailure(kCannotWrite, e.name);
      continue;
    }
    const std::string out = folder + *safe;
    fillNotice(n, e, kNoticeEntry);
    n.isFolder = isFolderPath(out);
    tell(0);
    int r;
    const std::string os = OsPath(out);
    struct stat st{};
    // lstat sees a symbolic link itself, so even a dangling link counts as existing and the caller
    // is asked.
    const bool exists = ::lstat(os.c_str(), &st) == 0;
    if (at < overlapping.size() && overlapping[at]) {
      r = kOverlapping;
    } else if (!e.nameUsable || out.size() > kMaxPath) {
      r = kCannotWrite;
    } else if (overwrite && exists && !overwrite(&n)) {
      n.method = kMethodSkipped;
      n.code = kNoticeProgress;
      tell(0);
      ++count;
      continue;
    } else {
      // A read-only file could not be opened for writing. The regular-file test matters because
      // chmod follows links.
      if (exists && S_ISREG(st.st_mode)) ::chmod(os.c_str(), mode);
      ExtractBounds bounds;
      bounds.central = &e;
      bounds.budget = &budget;
      r = ExtractEntry(archive, out, e.localHeader, 27, &n, callback, bounds);
    }
    if (r == kOk) {
      // Attribute bit 0 means read-only and takes away the write bits: 0644 becomes 0444.
      if (!n.isFolder) ::chmod(os.c_str(), (e.attributes & 1) ? mode & ~mode_t(0222) : mode);
      ++count;
      n.code = kNoticeDone;
      tell(0);
      continue;
    }
    noteFailure(r, e.name);
    n.code = kNoticeFailed;
    // The first group concerns one entry and lets the loop go on. The second ends the run, with
    // the reason in the notice's code and kNoticeStopped as the number.
    switch (r) {
      case kBadCrc:
      case kCannotWrite:
      case kUnsupported:
      case kEncrypted:
      case kOverlapping: tell(r); break;
      case kInputEnded:
      case kDamaged:
      case kAborted:
      case kBusy:
      case kNoDirectory:
      case kCannotRead:
      case kCannotOpen:
      case kTooLarge:
        n.code = r;
        tell(kNoticeStopped);
        CloseDirectory(c);
        return r;
      default:
        break;
    }
  } while (NextDirectoryEntry(c) == kOk);
  CloseDirectory(c);
  summary(n, archive, t);
  tell(count);
  return count;
}

}  // namespace arcunpack
