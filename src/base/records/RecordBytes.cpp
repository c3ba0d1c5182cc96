#include "base/records/RecordBytes.h"

#include <algorithm>

namespace lmw::rec {

QByteArray getShortBytes(const unsigned char* b, int off, int maxLen) {
  int len = b[off];
  if (len > maxLen) len = maxLen;
  return QByteArray(reinterpret_cast<const char*>(b + off + 1), len);
}

QString getShortStr(const unsigned char* b, int off, int maxLen) {
  // Decoded from the record itself, without a copy of its bytes between.
  int len = b[off];
  if (len > maxLen) len = maxLen;
  return cp::fromCp1251(reinterpret_cast<const char*>(b + off + 1), len);
}

void setShortBytes(unsigned char* b, int off, int maxLen, const QByteArray& s) {
  const int len = static_cast<int>(std::min<qsizetype>(s.size(), maxLen));
  b[off] = static_cast<unsigned char>(len);
  std::memcpy(b + off + 1, s.constData(), len);
}

void setShortStr(unsigned char* b, int off, int maxLen, const QString& s) {
  // Every character is one byte here: the text is cut first and converted
  // straight into the record, without a converted copy between.
  const int len = static_cast<int>(std::min<qsizetype>(s.size(), maxLen));
  b[off] = static_cast<unsigned char>(len);
  cp::toCp1251(QStringView(s).first(len), reinterpret_cast<char*>(b + off + 1));
}

}  // namespace lmw::rec
