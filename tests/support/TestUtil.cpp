/*
 * Converts bytes to and from hex text and handles whole files, throwing when one cannot be opened
 * so a missing file never passes for an empty one.
 */
#include "support/TestUtil.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <stdexcept>

namespace lmw::test {

QByteArray hex(const char* text) {
  QByteArray compact;
  for (const char* p = text; *p; ++p)
    if (*p != ' ' && *p != '\n') compact.append(*p);
  // fromHex skips other non-hex characters silently and pairs digits from the end, so "123" gives
  // 01 23.
  return QByteArray::fromHex(compact);
}

QString toHex(const unsigned char* p, int n) {
  QString s;
  for (int i = 0; i < n; ++i) {
    if (i) s += ' ';
    s += QString::asprintf("%02X", p[i]);
  }
  return s;
}

QString fixturePath(const QString& rel) { return QStringLiteral(LMW_SOURCE_DIR "/tests/") + rel; }

QByteArray readFile(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) throw std::runtime_error("cannot read " + path.toStdString());
  return f.readAll();
}

void writeFile(const QString& path, const QByteArray& data) {
  // Opening for writing creates the file but not its missing parent folders.
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) throw std::runtime_error("cannot write " + path.toStdString());
  f.write(data);
}

}  // namespace lmw::test
