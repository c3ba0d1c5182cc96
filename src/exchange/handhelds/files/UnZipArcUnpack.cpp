/*
 * Checks and converts both paths, loads the unpacking library, gives it the callbacks and the size
 * limit, runs it on one archive and turns a non-zero result code into a message box. While the
 * extraction runs, the library can call back into this code: one callback processes waiting
 * events, another reports the Esc flag that those events may have changed. The flag and the folder
 * override are kept for the whole process.
 */
#include "exchange/handhelds/files/UnZipArcUnpack.h"

#include <dlfcn.h>

#include <QCoreApplication>
#include <QFile>

#include "base/text/CodePage.h"
#include "base/Globals.h"
#include "base/messages/MessageBox.h"
#include "platform/fs/Path.h"
#include "platform/ini/IniFile.h"
#include "platform/sys/Clock.h"

namespace lmw::handheld {

namespace {

// The library's exports (src/arcunpack/ArcUnpack.h; both sides are built
// from this checkout).
using UnZipFn = void (*)(const unsigned char*, const unsigned char*, unsigned char, unsigned char);
using PumpFn = void (*)();
using KeyDownFn = int (*)(int);
using TicksFn = uint32_t (*)();
using SetHooksFn = void (*)(PumpFn, KeyDownFn, TicksFn);
using LastResultFn = int (*)(unsigned char*);
using SetLimitFn = void (*)(int64_t);

constexpr int kVkEscape = 27;

QString& folderOverride() {
  static QString dir;
  return dir;
}

bool& escHeld() {
  static bool held = false;
  return held;
}

// Without this the key events would wait in the queue until the extraction ended, and Esc could
// not stop it. Other waiting events of the program are handled inside the call too.
void pump() { QCoreApplication::processEvents(); }
int keyDown(int vk) { return vk == kVkEscape && escHeld() ? 1 : 0; }
uint32_t ticks() { return uint32_t(sys::clock().now().toMSecsSinceEpoch()); }

void errorBox(const QString& text) {
  MsgRequest r;
  r.caption = QStringLiteral("Ошибка.");
  r.text = text;
  ShowMessage(r);
}

// A length-prefixed Windows-1251 string; false when the text does not fit
// in 255 characters of that code page (a cut path could name another
// folder or another archive to delete).
bool toPascal(const QString& s, QByteArray& out) {
  // One length byte can hold no more than 255: "abc" is passed as the byte 3 followed by the three
  // letters.
  if (s.size() > 255) return false;
  out = QByteArray(1, char(s.size()));
  for (const QChar c : s) {
    const char b = cp::toCp1251(c);
    // A "?" that was not one in the text marks a character the code page lacks. A NUL character is
    // refused as well.
    if (c.unicode() == 0 || (b == '?' && c != QLatin1Char('?'))) return false;
    out += b;
  }
  return true;
}

// Why an archive did not come out whole, by the library's codes.
QString failureReason(int code, int64_t limitMb) {
  switch (code) {
    case -1: return QStringLiteral("не сходится контрольная сумма");
    case -2: return QStringLiteral("файл не удалось записать");
    case -3:
    case -4:
    case -10: return QStringLiteral("архив поврежден");
    case -5: return QStringLiteral("распаковка прервана");
    case -6: return QStringLiteral("метод сжатия не поддерживается");
    case -7: return QStringLiteral("файл зашифрован");
    case -8: return QStringLiteral("распаковка занята другим архивом");
    case -15: return QStringLiteral("данные записи лежат внутри данных другой записи");
    case -16:
      return QStringLiteral("распакованное заняло бы больше %1 МБ или больше свободного места на диске").arg(limitMb);
    default: return QStringLiteral("архив не удалось прочитать");
  }
}

}  // namespace

int64_t UnpackLimitMb() {
  const ini::IniFile ini(fs::joinPath(globals().DirCommon, QStringLiteral("Global.ini")));
  const int mb = ini.readInteger(QStringLiteral("System"), QStringLiteral("UnpackLimitMB"), 1024);
  // A zero or negative setting also gives 1024, so the limit passed on is at least 1 MB.
  return mb > 0 ? mb : 1024;
}

QString ArcUnpackFolder() {
  return folderOverride().isEmpty() ? QCoreApplication::applicationDirPath() : folderOverride();
}

void SetArcUnpackFolder(const QString& dir) { folderOverride() = dir; }

void SetEscHeld(bool held) { escHeld() = held; }
bool EscHeld() { return escHeld(); }

bool UnZipArcUnpack(const QString& archivePath, const QString& targetFolder, bool keepFolders, bool deleteArchive) {
  QByteArray archive, target;
  if (!toPascal(archivePath, archive) || !toPascal(targetFolder, target)) {
    errorBox(QStringLiteral("Ошибка при работе с ArcUnpack.DLL"));
    return false;
  }
  bool whole = false;
  // Only the program's own folder, by full path: dlopen searches nothing then.
  const QString folder = ArcUnpackFolder();
  void* lib = nullptr;
  // A relative folder is not tried at all and ends like a missing library.
  if (folder.startsWith(QLatin1Char('/')))
    lib = dlopen(QFile::encodeName(folder + QStringLiteral("/libArcUnpack.so")).constData(), RTLD_NOW | RTLD_LOCAL);
  if (!lib) errorBox(QStringLiteral("Не найдена библиотека ArcUnpack.DLL"));
  const auto unzip = lib ? reinterpret_cast<UnZipFn>(dlsym(lib, "UnZip")) : nullptr;
  if (unzip) {
    // The hooks and the limit must be set before the unzip call, which does the whole extraction
    // before it returns. Either export may be absent, and its step is then skipped.
    if (const auto setHooks = reinterpret_cast<SetHooksFn>(dlsym(lib, "ArcUnpackSetHooks")))
      setHooks(pump, keyDown, ticks);
    const int64_t limitMb = UnpackLimitMb();
    // Megabytes to bytes in 64 bits: 1024 << 20 is 1073741824.
    if (const auto setLimit = reinterpret_cast<SetLimitFn>(dlsym(lib, "ArcUnpackSetLimit"))) setLimit(limitMb << 20);
    unzip(reinterpret_cast<const unsigned char*>(archive.constData()),
          reinterpret_cast<const unsigned char*>(target.constData()), keepFolders ? 1 : 0, deleteArchive ? 1 : 0);
    const auto lastResult = reinterpret_cast<LastResultFn>(dlsym(lib, "ArcUnpackLastResult"));
    // Byte 0 receives the length of the entry's name and the characters follow, so 256 bytes hold
    // the longest possible one.
    unsigned char entry[256] = {};
    const int code = lastResult ? lastResult(entry) : 0;
    whole = code == 0;
    if (!whole) {
      // The archive stays where it was, for the next run once the cause is gone.
      const QString name = cp::fromCp1251(QByteArray(reinterpret_cast<const char*>(entry + 1), entry[0]));
      QString text = QStringLiteral("Архив «%1» распакован не полностью").arg(archivePath);
      // The entry is named only when it differs from the archive, which the text already names.
      if (!name.isEmpty() && name != archivePath) text += QStringLiteral(": «%1»").arg(name);
      errorBox(text + QStringLiteral(" — ") + failureReason(code, limitMb) + QStringLiteral(". Архив оставлен."));
    }
  } else {
    errorBox(QStringLiteral("Ошибка при работе с ArcUnpack.DLL"));
  }
  // The function pointers taken from the library are invalid after this; the code and the entry
  // name are already in local variables.
  if (lib) dlclose(lib);
  return whole;
}

}  // namespace lmw::handheld
