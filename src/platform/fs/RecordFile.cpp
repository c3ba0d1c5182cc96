#include "platform/fs/RecordFile.h"
#include "platform/fs/WriteSteps.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstring>

namespace lmw::fs {

namespace {
WriteStepHook g_writeStep = nullptr;
void writeStep() {
  if (g_writeStep) g_writeStep();
}
WriteRecorder* g_recorder = nullptr;
FileWatch* g_watch = nullptr;
// Atomic: a walk's kept threads may write files of their own.
std::atomic<quint64> g_changes{0};
void changeBegins() { g_changes.fetch_add(1, std::memory_order_relaxed); }

// A scan that goes on where the window ended reads far ahead; a jump reads
// little, so that looking up single records stays cheap.
constexpr qint64 kWindowBytes = 1024 * 1024;
constexpr qint64 kJumpBytes = 16 * 1024;
// The window's bytes lie at the same offset within a memory page as they
// do within the file's pages. The system's copy out of the file runs up to
// three times slower when its target lies a few bytes past the source's
// offset in a page (the copy's stores then seem to the processor to alias
// its next loads), and a large buffer from malloc starts 16 bytes into a
// page, while a scan by blocks of records often starts its reads on a page.
constexpr size_t kPage = 4096;

bool fullPwrite(int fd, const void* src, size_t len, off_t off) {
  const auto* p = static_cast<const char*>(src);
  while (len > 0) {
    const ssize_t r = ::pwrite(fd, p, len, off);
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) return false;
    p += r;
    len -= static_cast<size_t>(r);
    off += r;
  }
  return true;
}
}  // namespace

RecordFile::~RecordFile() { close(); }

RecordFile::RecordFile(RecordFile&& o) noexcept { *this = std::move(o); }

RecordFile& RecordFile::operator=(RecordFile&& o) noexcept {
  if (this != &o) {
    close();
    path_ = o.path_;
    size_ = o.size_;
    fd_ = o.fd_;
    mode_ = o.mode_;
    watched_ = o.watched_;
    win_ = std::move(o.win_);
    winAt_ = o.winAt_;
    winFirst_ = o.winFirst_;
    winCount_ = o.winCount_;
    o.fd_ = -1;
    o.winCount_ = 0;
  }
  return *this;
}

void RecordFile::bind(const QString& path, int recordSize) {
  close();
  path_ = path;
  size_ = recordSize;
}

void RecordFile::fail(const char* what, int code) const { throw IoError(QString::fromUtf8(what), path_, code); }

bool RecordFile::tryOpen(Mode mode) {
  close();
  const QByteArray p = QFile::encodeName(path_);
  const int fd = ::open(p.constData(), (mode == ReadWrite ? O_RDWR : O_RDONLY) | O_CLOEXEC);
  // A folder is not a missing file: it refuses writing, and it opens for
  // reading, where its size (a block on some file systems, a few bytes on
  // others) would pass for records or for an empty file. Opened for writing
  // it fails with EISDIR, so only a read-only open needs the look.
  if (fd < 0) {
    if (errno == EISDIR) fail("Ошибка открытия файла", EISDIR);
    return false;
  }
  struct stat st;
  if (mode == ReadOnly && ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
    ::close(fd);
    fail("Ошибка открытия файла", EISDIR);
  }
  fd_ = fd;
  mode_ = mode;
  watched_ = g_watch && g_watch->watches(path_, fd);
  return true;
}

void RecordFile::open(Mode mode) {
  if (!tryOpen(mode)) fail("Ошибка открытия файла", errno);
}

void RecordFile::rewrite() {
  close();
  const QByteArray p = QFile::encodeName(path_);
  changeBegins();
  const bool existed = g_recorder && ::access(p.constData(), F_OK) == 0;
  const bool watched = g_watch && g_watch->watches(path_, -1);
  if (watched) g_watch->changing(path_, true);
  const int fd = ::open(p.constData(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) fail("Ошибка создания файла", errno);
  fd_ = fd;
  mode_ = ReadWrite;
  watched_ = watched;
  if (g_recorder) {
    if (!existed) g_recorder->created(path_);
    g_recorder->resized(path_, 0);
  }
}

void RecordFile::close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  winCount_ = 0;
  watched_ = false;
}

void RecordFile::need() const {
  if (fd_ < 0) fail("Файл не открыт", 0);
}

qint64 RecordFile::count() const {
  need();
  struct stat st;
  if (::fstat(fd_, &st) != 0) fail("Ошибка чтения файла", errno);
  return st.st_size / size_;
}

void RecordFile::fill(qint64 n, qint64 want) {
  // Reads up to a window of records from n; fewer at the end of the file.
  // A read that starts a little past the window's end goes on with the scan
  // too: a document's lines follow its own slot in the line file, so a walk
  // over the documents' lines steps over one record between documents, and
  // reading the few records skipped costs less than a read of its own.
  const qint64 end = winFirst_ + winCount_;
  const bool onward = n >= winFirst_ && n <= end + std::max<qint64>(1, kJumpBytes / size_);
  qint64 per = std::max<qint64>(1, (onward ? kWindowBytes : kJumpBytes) / size_);
  // No scan window past the end of the file: a small file (a guard, a
  // counter) is read without a megabyte's buffer. A jump reads little, so
  // the single lookups pay no size check.
  struct stat st;
  if (onward && ::fstat(fd_, &st) == 0) per = std::min<qint64>(per, std::max<qint64>(0, st.st_size / size_ - n));
  const qint64 take = std::max(want, per);
  const size_t len = static_cast<size_t>(take * size_);
  // The window is moved before the read: a read that fails leaves none.
  winCount_ = 0;
  // The buffer keeps its largest size: a walk that takes short jumps
  // between long reads would otherwise zero a megabyte again at each.
  if (win_.size() < len + kPage) win_.resize(len + kPage);
  off_t off = static_cast<off_t>(n) * size_;
  winAt_ = (static_cast<size_t>(off) - reinterpret_cast<uintptr_t>(win_.data())) % kPage;
  auto* p = win_.data() + winAt_;
  size_t done = 0;
  while (done < len) {
    const ssize_t r = ::pread(fd_, p + done, len - done, off + static_cast<off_t>(done));
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) fail("Ошибка чтения файла", errno);
    if (r == 0) break;
    done += static_cast<size_t>(r);
  }
  winFirst_ = n;
  winCount_ = static_cast<qint64>(done) / size_;
  if (watched_) g_watch->read(qint64(done));
}

void RecordFile::read(qint64 n, void* record) { readMany(n, 1, record); }

const unsigned char* RecordFile::view(qint64 n, qint64 cnt) {
  need();
  if (n < 0 || cnt < 0) fail("Чтение за пределами файла", 0);
  if (n < winFirst_ || n + cnt > winFirst_ + winCount_) {
    fill(n, cnt);
    if (winCount_ < cnt) {
      winCount_ = 0;
      fail("Чтение за концом файла", 0);
    }
  }
  return win_.data() + winAt_ + (n - winFirst_) * size_;
}

void RecordFile::readMany(qint64 n, qint64 cnt, void* records) {
  if (cnt == 0) return;
  std::memcpy(records, view(n, cnt), static_cast<size_t>(cnt * size_));
}

void RecordFile::readDirect(qint64 n, qint64 cnt, void* records) {
  need();
  if (n < 0 || cnt < 0) fail("Чтение за пределами файла", 0);
  if (cnt == 0) return;
  // The window may hold some of these records: they are the same bytes, as
  // every write keeps the window true.
  auto* p = static_cast<unsigned char*>(records);
  const size_t len = static_cast<size_t>(cnt * size_);
  const off_t off = static_cast<off_t>(n) * size_;
  size_t done = 0;
  while (done < len) {
    const ssize_t r = ::pread(fd_, p + done, len - done, off + static_cast<off_t>(done));
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) fail("Ошибка чтения файла", errno);
    if (r == 0) fail("Чтение за концом файла", 0);
    done += static_cast<size_t>(r);
  }
  if (watched_) g_watch->read(qint64(done));
}

void RecordFile::write(qint64 n, const void* record) { writeMany(n, 1, record); }

void RecordFile::writeMany(qint64 n, qint64 cnt, const void* records) {
  need();
  if (mode_ != ReadWrite) fail("Файл открыт только для чтения", EBADF);
  if (n < 0) fail("Запись за пределами файла", 0);
  if (n > count()) fail("Запись за концом файла", 0);
  put(n, cnt, records);
}

void RecordFile::writeManyWithin(qint64 length, qint64 n, qint64 cnt, const void* records) {
  need();
  if (mode_ != ReadWrite) fail("Файл открыт только для чтения", EBADF);
  if (n < 0) fail("Запись за пределами файла", 0);
  if (n > length) fail("Запись за концом файла", 0);
  put(n, cnt, records);
}

void RecordFile::put(qint64 n, qint64 cnt, const void* records) {
  writeStep();
  changeBegins();
  if (watched_) g_watch->changing(path_, false);
  if (!fullPwrite(fd_, records, static_cast<size_t>(cnt * size_), static_cast<off_t>(n) * size_))
    fail("Ошибка записи файла", errno);
  if (watched_) g_watch->wrote(fd_, size_, n * size_, static_cast<const unsigned char*>(records), cnt * size_);
  if (g_recorder) g_recorder->wrote(path_, n * size_, static_cast<const char*>(records), cnt * size_);
  // Keep the window true to the file.
  const qint64 a = std::max(n, winFirst_), b = std::min(n + cnt, winFirst_ + winCount_);
  if (a < b)
    std::memcpy(win_.data() + winAt_ + (a - winFirst_) * size_,
                static_cast<const unsigned char*>(records) + (a - n) * size_, static_cast<size_t>((b - a) * size_));
}

qint64 RecordFile::append(const void* record) { return appendMany(record, 1); }

qint64 RecordFile::appendMany(const void* records, qint64 cnt) {
  // The end is where the write goes: one size check, not a second one in
  // writeMany.
  const qint64 n = count();
  if (mode_ != ReadWrite) fail("Файл открыт только для чтения", EBADF);
  put(n, cnt, records);
  return n;
}

void RecordFile::truncate(qint64 records) {
  need();
  writeStep();
  changeBegins();
  if (watched_) g_watch->changing(path_, true);
  if (::ftruncate(fd_, static_cast<off_t>(records) * size_) != 0) fail("Ошибка записи файла", errno);
  winCount_ = 0;
  if (g_recorder) g_recorder->resized(path_, records * size_);
}

void RecordFile::sync() {
  need();
  if (::fsync(fd_) != 0) fail("Ошибка записи файла", errno);
  if (g_recorder) g_recorder->synced(path_);
}

void RecordFile::syncData() {
  need();
  if (::fdatasync(fd_) != 0) fail("Ошибка записи файла", errno);
  if (g_recorder) g_recorder->synced(path_);
}

void RecordFile::startWriteback(qint64 n, qint64 cnt) {
  need();
  // A length of 0 would mean the rest of the file.
  if (cnt <= 0) return;
  // Only a hint: where the system cannot, the sync writes them all.
  (void)::sync_file_range(fd_, static_cast<off_t>(n) * size_, static_cast<off_t>(cnt) * size_, SYNC_FILE_RANGE_WRITE);
}

void RecordFile::reserveSpace(qint64 count) {
  need();
  if (count <= 0) return;
  (void)::fallocate(fd_, FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(count) * size_);
}

void RecordFile::syncEntry() {
  const QString folder = QFileInfo(path_).absolutePath();
  const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) fail("Ошибка записи файла", errno);
  const int r = ::fsync(fd);
  const int code = errno;
  ::close(fd);
  if (r != 0) fail("Ошибка записи файла", code);
  if (g_recorder) g_recorder->syncedFolder(folder);
}

void setWriteStepHook(WriteStepHook hook) { g_writeStep = hook; }
void setWriteRecorder(WriteRecorder* recorder) { g_recorder = recorder; }
void setFileWatch(FileWatch* watch) { g_watch = watch; }
FileWatch* fileWatch() { return g_watch; }
quint64 changesBegun() { return g_changes.load(std::memory_order_relaxed); }
void changingWhole(const QString& path) {
  changeBegins();
  if (g_watch && g_watch->watches(path, -1)) g_watch->changing(path, true);
}

}  // namespace lmw::fs
