/*
 * Copies, mirrors and replaces files through a temporary file beside the target, and empties or
 * deletes folders through open folder descriptors. Copies and whole-file writes share TempBeside,
 * whose commit puts the finished file in place and whose destructor removes an unfinished one.
 * Deletions first pass IsProtectedFolder, then list a folder and remove its entries relative to
 * the descriptor. Low-level errors are thrown by fail, while a missing source or failed write in a
 * copy is shown in a box and returned as false.
 */
#include "common/FileCopy.h"

#include "platform/fs/IoError.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <vector>

#include "base/UnnamedFile.h"
#include "base/text/CodePage.h"
#include "base/Globals.h"
#include "base/messages/MessageBox.h"
#include "platform/fs/Fd.h"
#include "platform/fs/Path.h"
#include "platform/sys/Clock.h"

namespace lmw {

namespace {

constexpr int kFileCopyBlock = 32768;

// Reads errno for the message, so call it directly after the failed system call, before anything
// else can change errno.
[[noreturn]] void fail(const QString& what, const QString& path) {
  throw FileIoError((what + QLatin1String(": ") + path + QLatin1String(" (") + fs::SystemErrorText(errno) + QLatin1String(")")).toStdString());
}

void errorBox(const QString& text) {
  ShowMessage(MsgRequest{QStringLiteral("Ошибка !"), text, MsgIcon::Error, MsgButtons::Ok, MsgResult::Ok});
}

QByteArray native(const QString& path) { return QFile::encodeName(path); }

mode_t defaultFileMode() {
  // The umask can only be read by setting it, so it is set to 0 and put back at once. This happens
  // on the first call only; a umask of 022 gives mode 0644.
  static const mode_t mode = [] {
    const mode_t m = ::umask(0);
    ::umask(m);
    return static_cast<mode_t>(0666 & ~m);
  }();
  return mode;
}

using fs::Fd;

// A temporary file beside the target that is removed unless committed.
class TempBeside {
 public:
  explicit TempBeside(const QString& target) : target_(target) {
    const QFileInfo fi(target);
    // The name sits in the target's own folder so that the rename stays within one file system,
    // where it is atomic. For b.dat the pattern is .b.dat.XXXXXX, and mkostemp overwrites the X's
    // in tmpl_, which then holds the real name for rename and unlink.
    tmpl_ = native(fi.absolutePath() + QLatin1String("/.") + fi.fileName() + QLatin1String(".XXXXXX"));
    fd_.reset(::mkostemp(tmpl_.data(), O_CLOEXEC));
    if (fd_.get() < 0) fail(QStringLiteral("Не удалось создать файл в папке файла"), target);
  }
  ~TempBeside() {
    if (!committed_) ::unlink(tmpl_.constData());
  }
  int fd() const { return fd_.get(); }
  // Syncs, closes and renames over the target, then syncs the folder.
  void commit() {
    if (::fsync(fd_.get()) != 0) fail(QStringLiteral("Ошибка записи файла"), target_);
    // The descriptor is released before closing so that Fd does not close it a second time, and
    // the result is checked because a write error may show up only at close.
    if (::close(fd_.release()) != 0) fail(QStringLiteral("Ошибка записи файла"), target_);
    if (::rename(tmpl_.constData(), native(target_).constData()) != 0) fail(QStringLiteral("Не удалось заменить файл"), target_);
    // Set only after the rename succeeded: on any earlier throw the destructor still removes the
    // temporary file.
    committed_ = true;
    Fd dir(::open(native(QFileInfo(target_).absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    // The folder sync makes the rename itself durable. Its result is ignored, as the new file is
    // already in place.
    if (dir.get() >= 0) ::fsync(dir.get());
  }

 private:
  QString target_;
  QByteArray tmpl_;
  Fd fd_;
  bool committed_ = false;
};


// Follows links, so a link to a plain file counts as one. On success st describes the file pointed
// to.
bool isRegularFile(const QString& path, struct stat* st) {
  return ::stat(native(path).constData(), st) == 0 && S_ISREG(st->st_mode);
}

bool copyKeepingDate(const QString& src, const QString& dst, const QString& missingText, const QString& shortText) {
  const QString srcPath = fs::resolveNoCase(src);
  struct stat st {};
  if (!isRegularFile(srcPath, &st)) {
    errorBox(missingText + src);
    return false;
  }
  const QString dstPath = fs::resolveNoCase(dst);
  const QFileInfo srcInfo(srcPath), dstInfo(dstPath);
  // Source and target may be one file under two names or through a link. There is nothing to copy
  // then, and the call reports success.
  if (dstInfo.exists() && srcInfo.canonicalFilePath() == dstInfo.canonicalFilePath()) return true;

  Fd in(::open(native(srcPath).constData(), O_RDONLY | O_CLOEXEC));
  if (in.get() < 0) fail(QStringLiteral("Ошибка открытия файла"), srcPath);
  TempBeside out(dstPath);
  std::vector<char> buf(kFileCopyBlock);
  for (;;) {
    const ssize_t r = ::read(in.get(), buf.data(), buf.size());
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) fail(QStringLiteral("Ошибка чтения файла"), srcPath);
    if (r == 0) break;
    if (!writeAllTo(out.fd(), buf.data(), static_cast<size_t>(r))) {
      errorBox(shortText);
      return false;  // the temporary file goes, the old target stays
    }
  }
  ::fchmod(out.fd(), st.st_mode & 07777);
  // Access time first, then modification time, as futimens expects. They are set after the last
  // write, since each write would move the modification time to now.
  const struct timespec times[2] = {st.st_atim, st.st_mtim};
  if (::futimens(out.fd(), times) != 0) fail(QStringLiteral("Не удалось установить время файла"), dstPath);
  out.commit();
  return true;
}

struct Entry {
  QByteArray name;
  struct stat st;
};

// The entries of an open folder, links not followed.
std::vector<Entry> listEntries(int dirfd) {
  std::vector<Entry> out;
  // closedir also closes the descriptor it was given, so the listing works on a duplicate and
  // dirfd stays usable for the caller. The duplicate shares the read position, hence the rewind.
  // The whole list is collected before anything is deleted. If the folder cannot be read, the list
  // is empty.
  const int dupfd = ::dup(dirfd);
  if (dupfd < 0) return out;
  DIR* d = ::fdopendir(dupfd);
  if (!d) {
    ::close(dupfd);
    return out;
  }
  ::rewinddir(d);
  while (dirent* e = ::readdir(d)) {
    if (!std::strcmp(e->d_name, ".") || !std::strcmp(e->d_name, "..")) continue;
    Entry en{QByteArray(e->d_name), {}};
    if (::fstatat(dirfd, e->d_name, &en.st, AT_SYMLINK_NOFOLLOW) == 0) out.push_back(en);
  }
  ::closedir(d);
  return out;
}

// Removes what the open folder holds; with stopOnError the first failure
// ends it, otherwise it goes on with the next entry.
bool removeContents(int dirfd, bool stopOnError);

bool removeEntry(int dirfd, const Entry& e, bool stopOnError) {
  if (S_ISDIR(e.st.st_mode)) {
    // O_NOFOLLOW makes the open fail if the folder was exchanged for a link since it was listed,
    // so the recursion cannot leave the tree.
    Fd sub(::openat(dirfd, e.name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    bool ok = sub.get() >= 0 && removeContents(sub.get(), stopOnError);
    if (!ok && stopOnError) return false;
    sub.reset();
    // Without stopOnError the folder's own removal is tried even after a failure inside it, but
    // the result stays false.
    return ::unlinkat(dirfd, e.name.constData(), AT_REMOVEDIR) == 0 && ok;
  }
  return ::unlinkat(dirfd, e.name.constData(), 0) == 0;
}

bool removeContents(int dirfd, bool stopOnError) {
  bool all = true;
  for (const Entry& e : listEntries(dirfd)) {
    if (!removeEntry(dirfd, e, stopOnError)) {
      all = false;
      if (stopOnError) return false;
    }
  }
  return all;
}

// The absolute clean path, each component resolved as the folder names it
// (a Windows-style name may differ in case from the folder on disk).
QString cleanAbsolute(const QString& dir) {
  // cleanPath also drops a trailing slash. That matters: with one, O_NOFOLLOW would follow a link,
  // and the prefix comparison in IsProtectedFolder would not match.
  return fs::resolveNoCase(QDir::cleanPath(QFileInfo(fs::normalizeSeparators(dir.trimmed())).absoluteFilePath()));
}

// Opens a folder for cleaning: refused when protected, and never through a
// link.
int openForCleaning(const QString& dir) {
  if (IsProtectedFolder(dir)) return -1;
  return ::open(native(cleanAbsolute(dir)).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

// Whole days since the entry was last written; an entry from the future is
// not old at all.
qint64 ageDays(const struct stat& st) {
  const QDateTime written = QDateTime::fromSecsSinceEpoch(st.st_mtim.tv_sec);
  const qint64 secs = written.secsTo(sys::clock().now());
  // Part days are dropped: 36 hours are 129600 s and give 1. As the callers test for more than
  // Days, a limit of 1 spares an entry until 48 hours have passed.
  return secs <= 0 ? 0 : secs / 86400;
}

// Removes the direct entries that dirPred accepts: with files set, first everything that is not a
// folder (links included), then in either case the folders with all they hold. False when the
// folder is refused or cannot be opened, or at the first failed removal; what was deleted before
// that stays deleted.
template <typename Pred>
bool deleteOld(const QString& dir, bool files, Pred dirPred) {
  Fd d(openForCleaning(dir));
  if (d.get() < 0) return false;
  const std::vector<Entry> entries = listEntries(d.get());
  if (files) {
    for (const Entry& e : entries)
      if (!S_ISDIR(e.st.st_mode) && dirPred(e) && !removeEntry(d.get(), e, true)) return false;
  }
  for (const Entry& e : entries)
    if (S_ISDIR(e.st.st_mode) && dirPred(e) && !removeEntry(d.get(), e, true)) return false;
  return true;
}

}  // namespace

bool CopyFileKeepDate(const QString& src, const QString& dst) {
  return copyKeepingDate(src, dst, QStringLiteral("Не найден файл для копирования. "),
                         QStringLiteral("Ошибка копирования файла."));
}

bool MoveFileKeepDate(const QString& src, const QString& dst) {
  const QString srcPath = fs::resolveNoCase(src);
  const QFileInfo s(srcPath), d(fs::resolveNoCase(dst));
  // This test must come before the copy. copyKeepingDate also returns true for one and the same
  // file, and the unlink below would then delete the only copy.
  if (s.exists() && d.exists() && s.canonicalFilePath() == d.canonicalFilePath()) return true;
  if (!copyKeepingDate(src, dst, QStringLiteral("Не найден файл для перемещения."),
                       QStringLiteral("Ошибка перемещения файла.")))
    return false;
  ::unlink(native(srcPath).constData());  // a failed delete is ignored
  return true;
}

// Files that exist only in the target folder are left there. A copy that returns false does not
// stop the run, but a thrown error does.
bool SyncFolderFiles(const QString& srcDir, const QString& dstDir) {
  const QDir src(fs::resolveNoCase(srcDir));
  const QFileInfoList files = src.entryInfoList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
  bool all = true;
  for (const QFileInfo& fi : files) {
    struct stat st {};
    if (!isRegularFile(fi.filePath(), &st)) continue;
    const QString target = fs::joinPath(dstDir, fi.fileName());
    if (fi.fileName().toUpper() == QLatin1String("BLOCKF.DAT")) {
      // The copying process holds the lock file open: the copy gets its
      // fresh form.
      WriteFileReplacing(target, QByteArray(2, '\0'));
      continue;
    }
    struct stat dt {};
    // Times are compared in whole seconds, so a target that keeps no fractions still counts as
    // unchanged.
    if (isRegularFile(target, &dt) && dt.st_size == st.st_size && dt.st_mtim.tv_sec == st.st_mtim.tv_sec) continue;
    if (!CopyFileKeepDate(fi.filePath(), target)) all = false;
  }
  return all;
}

bool CopyFolderFiles(const QString& srcDir, const QString& dstDir) {
  const QDir src(fs::resolveNoCase(srcDir));
  bool all = true;
  for (const QFileInfo& fi : src.entryInfoList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name)) {
    struct stat st {};
    if (!isRegularFile(fi.filePath(), &st)) continue;
    if (!CopyFileKeepDate(fi.filePath(), fs::joinPath(dstDir, fi.fileName()))) all = false;
  }
  return all;
}

bool IsProtectedFolder(const QString& dir) {
  if (dir.trimmed().isEmpty()) return true;
  const QString abs = cleanAbsolute(dir);
  const QString canon = QFileInfo(abs).canonicalFilePath();
  const Globals& g = globals();
  QStringList data;
  for (const QString& f : {g.DirBase, g.DirCommon, g.DirProgram}) {
    if (f.trimmed().isEmpty()) continue;
    // The DAT and FAST subfolders are listed on their own, since a path is refused only when it
    // equals or contains a data folder. With a data folder /srv/base, both /srv and /srv/base/DAT
    // are refused, but /srv/base/old is not.
    data << f << fs::joinPath(f, QStringLiteral("DAT")) << fs::joinPath(f, QStringLiteral("FAST"));
  }
  // The path is checked both as written and with links resolved, against both forms of each data
  // folder, so a link cannot hide one. The resolved form is empty for a path that does not exist
  // and is skipped.
  for (const QString& p : {abs, canon}) {
    if (p.isEmpty()) continue;
    if (p == QLatin1String("/") || p == QDir::homePath()) return true;
    for (const QString& f : data) {
      for (const QString& d : {cleanAbsolute(f), QFileInfo(cleanAbsolute(f)).canonicalFilePath()}) {
        if (d.isEmpty()) continue;
        // The added slash keeps /srv/ba from passing as a parent of /srv/base.
        if (d == p || d.startsWith(p + QLatin1Char('/'))) return true;
      }
    }
  }
  return false;
}

bool ClearFolder(const QString& dir) {
  return deleteOld(dir, true, [](const Entry&) { return true; });
}

bool DelOldTempDirs(const QString& dir, int days) {
  const QString base = cleanAbsolute(dir);
  return deleteOld(dir, false, [&](const Entry& e) {
    // The whole path is searched, not just the name: if the base path itself contains "/temp_",
    // every old subfolder qualifies.
    const QString full = base + QLatin1Char('/') + QFile::decodeName(e.name);
    return ageDays(e.st) > days && full.contains(QLatin1String("/temp_"));
  });
}

// A subfolder is judged by its own time stamp alone and goes with its contents, however new they
// are.
bool DelOldFilesInFolder(const QString& dir, int days) {
  return deleteOld(dir, true, [&](const Entry& e) { return ageDays(e.st) > days; });
}

bool DeleteFolderTree(const QString& dir) {
  // Such endings are refused before cleaning, which would turn /srv/x/.. into /srv and so name a
  // different folder.
  if (dir.endsWith(QLatin1Char('.')) || dir.endsWith(QLatin1Char('\\')) || dir.endsWith(QLatin1Char('/'))) return false;
  if (IsProtectedFolder(dir)) return false;
  const QByteArray path = native(cleanAbsolute(dir));
  struct stat st {};
  if (::lstat(path.constData(), &st) != 0) return false;
  if (!S_ISDIR(st.st_mode)) return ::unlink(path.constData()) == 0;  // a link goes, not its target
  Fd d(::open(path.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  const bool all = d.get() >= 0 && removeContents(d.get(), false);
  d.reset();
  return ::rmdir(path.constData()) == 0 && all;
}

void EnsureBlockFDat() {
  try {
    const QString path = fs::joinPath(globals().DirCommon, QStringLiteral("blockf.dat"));
    // O_EXCL lets the open succeed only when the file is new, so an existing lock file is never
    // touched.
    Fd fd(::open(native(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, defaultFileMode()));
    if (fd.get() >= 0) writeAllTo(fd.get(), "\0\0", 2);
  } catch (...) {
  }
}

// The temporary file starts out private to its owner, so it is given the old target's mode, or the
// default mode when there was no target.
void WriteFileReplacing(const QString& path, const QByteArray& data) {
  const QString target = fs::resolveNoCase(path);
  TempBeside out(target);
  if (!writeAllTo(out.fd(), data.constData(), static_cast<size_t>(data.size())))
    fail(QStringLiteral("Ошибка записи файла"), target);
  struct stat st {};
  ::fchmod(out.fd(), ::stat(native(target).constData(), &st) == 0 ? (st.st_mode & 07777) : defaultFileMode());
  out.commit();
}

QString ReadFirstLine(const QString& path) {
  QFile f(fs::resolveNoCase(path));
  if (!f.open(QIODevice::ReadOnly)) return {};
  // Reads at most 4096 bytes, which bounds the work on a file without line ends. An empty first
  // line gives the same result as a missing file.
  QByteArray line = f.readLine(4096);
  while (line.endsWith('\n') || line.endsWith('\r')) line.chop(1);
  QString s = cp::fromCp1251(line);
  if (s.size() > 255) s.truncate(255);
  return s;
}

QByteArray TextFileBytes(const QStringList& lines) {
  QByteArray out;
  for (const QString& l : lines) out += cp::toCp1251(l) + "\r\n";
  return out;
}

}  // namespace lmw
