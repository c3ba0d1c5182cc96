#pragma once
// Small helpers the tests share.
#include <QByteArray>
#include <QString>
#include <vector>

namespace lmw::test {

// "81 00 0a" -> bytes; blanks are ignored.
QByteArray hex(const char* text);
// The bytes as "81 00 0A".
QString toHex(const unsigned char* p, int n);
inline QString toHex(const QByteArray& b) {
  return toHex(reinterpret_cast<const unsigned char*>(b.constData()), static_cast<int>(b.size()));
}
// A fixture file beside the tests: tests/<rel>.
QString fixturePath(const QString& rel);
QByteArray readFile(const QString& path);
void writeFile(const QString& path, const QByteArray& data);

}  // namespace lmw::test
