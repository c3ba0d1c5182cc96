#include "exchange/handheld/UnZipArcUnpack.h"

#include <dlfcn.h>

#include <QCoreApplication>
#include <QFile>

#include "base/CodePage.h"
#include "base/MessageBox.h"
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

constexpr int kVkEscape = 27;

QString& folderOverride() {
  static QString dir;
  return dir;
}

bool& escHeld() {
  static bool held = false;
  return held;
}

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
  if (s.size() > 255) return false;
  out = QByteArray(1, char(s.size()));
  for (const QChar c : s) {
    const char b = cp::toCp1251(c);
    if (c.unicode() == 0 || (b == '?' && c != QLatin1Char('?'))) return false;
    out += b;
  }
  return true;
}

}  // namespace

QString ArcUnpackFolder() {
  return folderOverride().isEmpty() ? QCoreApplication::applicationDirPath() : folderOverride();
}

void SetArcUnpackFolder(const QString& dir) { folderOverride() = dir; }

void SetEscHeld(bool held) { escHeld() = held; }
bool EscHeld() { return escHeld(); }

void UnZipArcUnpack(const QString& archivePath, const QString& targetFolder, bool keepFolders, bool deleteArchive) {
  QByteArray archive, target;
  if (!toPascal(archivePath, archive) || !toPascal(targetFolder, target)) {
    errorBox(QStringLiteral("Ошибка при работе с ArcUnpack.DLL"));
    return;
  }
  // Only the program's own folder, by full path: dlopen searches nothing then.
  const QString folder = ArcUnpackFolder();
  void* lib = nullptr;
  if (folder.startsWith(QLatin1Char('/')))
    lib = dlopen(QFile::encodeName(folder + QStringLiteral("/libArcUnpack.so")).constData(), RTLD_NOW | RTLD_LOCAL);
  if (!lib) errorBox(QStringLiteral("Не найдена библиотека ArcUnpack.DLL"));
  const auto unzip = lib ? reinterpret_cast<UnZipFn>(dlsym(lib, "UnZip")) : nullptr;
  if (unzip) {
    if (const auto setHooks = reinterpret_cast<SetHooksFn>(dlsym(lib, "ArcUnpackSetHooks")))
      setHooks(pump, keyDown, ticks);
    unzip(reinterpret_cast<const unsigned char*>(archive.constData()),
          reinterpret_cast<const unsigned char*>(target.constData()), keepFolders ? 1 : 0, deleteArchive ? 1 : 0);
  } else {
    errorBox(QStringLiteral("Ошибка при работе с ArcUnpack.DLL"));
  }
  if (lib) dlclose(lib);
}

}  // namespace lmw::handheld
