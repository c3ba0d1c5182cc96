/*
 * Hands the fuzzer's raw bytes to the targets, either as a file in the shared temporary folder or
 * as decoded text.
 */
#include "FuzzInput.h"

#include <QFile>
#include <QStringDecoder>

#include "base/text/CodePage.h"

namespace lmw::fuzz {

QString inputFile(const uint8_t* data, size_t size, const QString& name) {
  const QString path = folder().filePath(name);
  QFile f(path);
  // The same name is written on every run, so truncating drops the tail of a longer earlier input.
  if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
    f.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
  return path;
}

QString inputText(const uint8_t* data, size_t size) {
  const QByteArray b(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  // Building s does the decoding, so hasError() below has a meaning only after this line.
  QString s = utf8(b);
  return utf8.hasError() ? cp::fromCp1251(b) : s;
}

}  // namespace lmw::fuzz
