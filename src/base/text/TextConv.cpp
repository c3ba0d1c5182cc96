#include "base/text/TextConv.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QSaveFile>
#include <array>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <optional>
#include <system_error>

#include "base/UnnamedFile.h"
#include "base/text/CodePage.h"
#include "base/SmallProcs.h"
#include "base/text/StrUtils.h"
#include "platform/sys/Fd.h"
#include "platform/sys/KeptThreads.h"

namespace lmw {

namespace {

// The character of the other page for one a page lacks: the letter without
// its mark, a quote, a dash, a line of a frame; '?' where there is none,
// never another letter.
char16_t nearestChar(char16_t u) {
  if (u >= 0x2500 && u <= 0x257F) {  // frames: lines and their joints
    if (u == 0x2500 || u == 0x2550) return u'-';
    if (u == 0x2502 || u == 0x2551) return u'|';
    return u'+';
  }
  static constexpr char16_t kPairs[][2] = {
      {u'Ѓ', u'Г'}, {u'Ґ', u'Г'}, {u'ѓ', u'г'}, {u'ґ', u'г'}, {u'Ќ', u'К'}, {u'ќ', u'к'}, {u'Ў', u'У'},
      {u'ў', u'у'}, {u'Ё', u'Е'}, {u'Є', u'Е'}, {u'ё', u'е'}, {u'є', u'е'}, {u'І', u'I'}, {u'Ї', u'I'},
      {u'і', u'i'}, {u'ї', u'i'}, {u'Ј', u'J'}, {u'ј', u'j'}, {u'Ѕ', u'S'}, {u'ѕ', u's'}, {u'«', u'"'},
      {u'»', u'"'}, {u'„', u'"'}, {u'“', u'"'}, {u'”', u'"'}, {u'‚', u'\''}, {u'‘', u'\''}, {u'’', u'\''},
      {u'‹', u'<'}, {u'›', u'>'}, {u'–', u'-'}, {u'—', u'-'}, {0x00AD, u'-'}, {u'¬', u'-'}, {u'…', u'.'},
      {u'•', u'·'}, {u'∙', u'·'}, {u'†', u'+'}, {u'‡', u'+'}, {u'±', u'+'}, {u'‰', u'%'}, {u'¦', u'|'},
      {u'№', u'N'}, {0x00A0, u' '}};
  for (const auto& p : kPairs)
    if (p[0] == u) return p[1];
  return u'?';
}

// Byte to byte from one page to the other; ASCII stays.
struct Recode {
  std::array<char, 256> to{};
  Recode(const char16_t* from, QByteArray (*encode)(const QString&)) {
    for (int b = 0; b < 256; ++b) {
      const char16_t u = from[b];
      char c = encode(QString(QChar(u))).at(0);
      if (c == '?' && u != u'?') c = encode(QString(QChar(nearestChar(u)))).at(0);
      to[static_cast<size_t>(b)] = b < 0x80 ? static_cast<char>(b) : c;
    }
  }
  QByteArray operator()(const QByteArray& text) const {
    QByteArray r = text;
    for (char& ch : r) ch = to[static_cast<unsigned char>(ch)];
    return r;
  }
};

const Recode& winToDos() {
  static const Recode r(cp::kCp1251ToUnicode, [](const QString& s) { return cp::toCp866(s); });
  return r;
}
const Recode& dosToWin() {
  static const Recode r(cp::kCp866ToUnicode, [](const QString& s) { return cp::toCp1251(s); });
  return r;
}

}  // namespace

QByteArray WinToDos(const QByteArray& text) { return winToDos()(text); }

QByteArray DosToWin(const QByteArray& text) { return dosToWin()(text); }

QByteArray DosToWinStored(const QByteArray& text) {
  QByteArray r = DosToWin(text);
  for (qsizetype i = 0; i < text.size(); ++i) {
    const auto b = static_cast<unsigned char>(text[i]);
    if (b >= 0xB0 && b <= 0xBF) r[i] = text[i];
  }
  return r;
}

void RecodeName30(QByteArray& text, int32_t mode) {
  if (mode == 1)
    text = DosToWin(text).left(30);
  else if (mode == 2)
    text = WinToDos(text).left(30);
}

QString GetSemicolonField(const QString& line, int32_t n) {
  if (n < 1) return {};
  qsizetype start = 0;
  for (int32_t k = 1;; ++k) {
    const qsizetype semi = line.indexOf(QLatin1Char(';'), start);
    if (semi < 0) return {};
    if (k == n) return TrimCtl(line.mid(start, semi - start));
    start = semi + 1;
  }
}

QByteArray ReadFileWhole(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly))
    throw TextFileError(QStringLiteral("Не удается открыть файл %1: %2").arg(path, f.errorString()));
  QByteArray data = f.readAll();
  if (f.error() != QFileDevice::NoError)
    throw TextFileError(QStringLiteral("Ошибка чтения файла %1: %2").arg(path, f.errorString()));
  return data;
}

QStringList ReadLinesCp1251(const QString& path) {
  // An empty separator splits at the line ends only.
  return SplitDelimParts(cp::fromCp1251(ReadFileWhole(path)), QString());
}

namespace {

[[noreturn]] void writeFailed(const QString& path, int code) {
  throw TextFileError(
      QStringLiteral("Не удается записать файл %1: %2").arg(path, QString::fromLocal8Bit(std::strerror(code))));
}

enum class Direct { Done, Elsewhere };

// The replacement QSaveFile makes, by the calls it needs: the target's
// mode read once, the bytes written and synced into an unnamed file of its
// folder, which then takes the file's name (a new file's at once, an old
// one's through a temporary name renamed over it). A reader sees the old
// file or the new one whole, never a half-written one, nor a temporary
// one while the bytes are written. A link, a file of another kind, one
// that is not writable or a file system without unnamed files is left to
// QSaveFile (Elsewhere), which resolves and reports those.
// A replaced file this large is held open over its rename and let go on
// a kept thread: freeing its pages takes a while (a small one is freed at
// its rename as cheaply as handed on).
constexpr off_t kHeldFrom = 256 * 1024;

struct Replacement {
  sys::Fd f;
  QByteArray to;
  bool there = false;
  bool large = false;  // the old file, as its look before the write found it
};

// The unnamed file that is to replace path, open with the old file's
// permissions; Elsewhere where QSaveFile must save it.
Direct openReplacement(const QString& path, Replacement& r) {
  static const uid_t self = ::geteuid();
  r.to = QFile::encodeName(path);
  struct stat st {};
  if (::lstat(r.to.constData(), &st) == 0) {
    if (!S_ISREG(st.st_mode)) return Direct::Elsewhere;
    const bool writable = self == 0 || (st.st_uid == self && (st.st_mode & S_IWUSR));
    if (!writable && ::access(r.to.constData(), W_OK) != 0) return Direct::Elsewhere;
    r.there = true;
    r.large = st.st_size >= kHeldFrom;
  } else if (errno != ENOENT) {
    return Direct::Elsewhere;
  }
  const qsizetype slash = r.to.lastIndexOf('/');
  const QByteArray dir = slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : r.to.left(slash);
  r.f.reset(openUnnamedIn(dir));
  if (r.f.get() < 0) {
    if (noUnnamedFiles(errno)) return Direct::Elsewhere;
    writeFailed(path, errno);
  }
  // An old file keeps its permissions, as QSaveFile keeps them.
  if (r.there && ::fchmod(r.f.get(), st.st_mode & 07777) != 0) writeFailed(path, errno);
  return Direct::Done;
}

// The file at path opened to be held over its replacement where it is a
// regular file of kHeldFrom bytes or more; else -1.
int heldOver(const QByteArray& path) {
  const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return -1;
  struct stat st {};
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size >= kHeldFrom) return fd;
  ::close(fd);
  return -1;
}

// A replaced file's last descriptor closed on a kept thread, after the one
// handed before is closed (here, where its thread has not begun it): at
// most one such file is held at a time.
void releaseBeside(int fd) {
  static std::mutex m;
  static std::optional<sys::Beside>* last = new std::optional<sys::Beside>();
  const std::lock_guard g(m);
  if (*last) {
    (*last)->doHereIfNotBegun();
    last->reset();
  }
  try {
    last->emplace([fd] { ::close(fd); });
  } catch (const std::system_error&) {
    ::close(fd);  // no thread to be had: closed here
  }
}

// from renamed over to, an old file at to that is large (not looked at
// where oldMayBeLarge is false) held open over the rename and let go on a
// kept thread: its pages go back to the system at its last close, beside the
// caller. 0, or the rename's errno.
int renameLettingOldGoBeside(const QByteArray& from, const QByteArray& to, bool oldMayBeLarge) {
  sys::Fd old(oldMayBeLarge ? heldOver(to) : -1);
  if (::rename(from.constData(), to.constData()) != 0) return errno;
  if (old.get() >= 0) releaseBeside(old.release());
  return 0;
}

// The written file synced, then given the name; Elsewhere where the
// system has no way to link it.
Direct placeReplacement(const QString& path, Replacement& r) {
  if (::fdatasync(r.f.get()) != 0) writeFailed(path, errno);
  if (!r.there) {
    const int code = linkUnnamedAs(r.f.get(), r.to);
    if (code == 0) return Direct::Done;
    if (code == kNoProcLink) return Direct::Elsewhere;
    if (code != EEXIST) writeFailed(path, code);
  }
  // A name of this process (two that meet on a folder's name, as two
  // stations may, take the next number).
  static const QByteArray pid = QByteArray::number(::getpid());
  static std::atomic<unsigned> g_serial{0};
  for (int tries = 0;; ++tries) {
    const QByteArray side = r.to + '.' + pid + '-' + QByteArray::number(++g_serial) + ".new";
    if (const int code = linkUnnamedAs(r.f.get(), side); code != 0) {
      if (code == EEXIST && tries < 16) continue;
      if (code == kNoProcLink) return Direct::Elsewhere;
      writeFailed(path, code);
    }
    // A small old file is not opened: the look before the write told its size.
    if (const int code = renameLettingOldGoBeside(side, r.to, r.large); code != 0) {
      ::unlink(side.constData());
      writeFailed(path, code);
    }
    return Direct::Done;
  }
}

Direct replaceDirect(const QString& path, const QByteArray& data) {
  Replacement r;
  if (openReplacement(path, r) == Direct::Elsewhere) return Direct::Elsewhere;
  if (!writeAllTo(r.f.get(), data.constData(), size_t(data.size()))) writeFailed(path, errno);
  return placeReplacement(path, r);
}

bool savedDirect(const QString& path) { return !path.isEmpty() && !path.startsWith(QLatin1Char(':')); }

}  // namespace

void WriteFileWhole(const QString& path, const QByteArray& data) {
  if (savedDirect(path) && replaceDirect(path, data) == Direct::Done) return;
  QSaveFile f(path);
  if (!f.open(QIODevice::WriteOnly) || f.write(data) != data.size())
    throw TextFileError(QStringLiteral("Не удается записать файл %1: %2").arg(path, f.errorString()));
  sys::Fd old(savedDirect(path) ? heldOver(QFile::encodeName(path)) : -1);
  if (!f.commit()) throw TextFileError(QStringLiteral("Не удается записать файл %1: %2").arg(path, f.errorString()));
  if (old.get() >= 0) releaseBeside(old.release());
}

struct FileWrittenWhole::Stream {
  QString path;
  Replacement r;
  bool direct = false;
  QByteArray whole;  // the general save's bytes
};

FileWrittenWhole::FileWrittenWhole(const QString& path) : s_(std::make_unique<Stream>()) {
  s_->path = path;
  // The file is written by its descriptor before it is linked through
  // /proc: where there is none, its bytes could not be named once written.
  static const bool linkable = ::access("/proc/self/fd", F_OK) == 0;
  s_->direct = linkable && savedDirect(path) && openReplacement(path, s_->r) == Direct::Done;
}

FileWrittenWhole::~FileWrittenWhole() = default;

void FileWrittenWhole::hand(QByteArray& block) {
  Stream& s = *s_;
  if (!s.direct) {
    s.whole += block;
    block.resize(0);
    return;
  }
  // Written here, while the block's bytes are in this core's cache: handed
  // to another thread while the next was made, they were written no sooner.
  if (!block.isEmpty() && !writeAllTo(s.r.f.get(), block.constData(), size_t(block.size()))) writeFailed(s.path, errno);
  block.resize(0);  // keeps its room
}

void FileWrittenWhole::commit(QByteArray& last) {
  Stream& s = *s_;
  hand(last);
  if (!s.direct) return WriteFileWhole(s.path, s.whole);
  if (placeReplacement(s.path, s.r) == Direct::Elsewhere) writeFailed(s.path, ENOENT);
}

namespace {

QByteArray utf8Lines(const QStringList& lines) {
  QByteArray out;
  for (const QString& l : lines) {
    out += TUTF8EncodingNoBOM::GetBytes(l);
    out += "\r\n";
  }
  return out;
}

}  // namespace

void ConvertFileToUtf8(const QString& path) {
  const QStringList lines = ReadLinesCp1251(path);
  const QString tmp = path + QStringLiteral("utf");
  WriteFileWhole(tmp, utf8Lines(lines));
  if (!QFile::remove(path)) return;  // both files stay when the old one is held
  if (!QFile::rename(tmp, path))
    throw TextFileError(QStringLiteral("Не удается переименовать файл %1 в %2").arg(tmp, path));
}

void SaveLinesUtf8NoBom(const QStringList& lines, const QString& path) { WriteFileWhole(path, utf8Lines(lines)); }

}  // namespace lmw
