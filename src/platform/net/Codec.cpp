#include "platform/net/Codec.h"

#include <openssl/evp.h>

namespace lmw::net {

QByteArray md5(const QByteArray& data) {
  unsigned char out[EVP_MAX_MD_SIZE];
  unsigned int n = 0;
  EVP_Digest(data.constData(), static_cast<size_t>(data.size()), out, &n, EVP_md5(), nullptr);
  return QByteArray(reinterpret_cast<const char*>(out), static_cast<qsizetype>(n));
}

QByteArray md5Hex(const QByteArray& data) { return md5(data).toHex(); }

QByteArray base64Encode(const QByteArray& data) {
  QByteArray out(4 * ((data.size() + 2) / 3) + 1, Qt::Uninitialized);
  const int n =
      EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                      reinterpret_cast<const unsigned char*>(data.constData()), static_cast<int>(data.size()));
  out.truncate(n);
  return out;
}

bool base64Decode(const QByteArray& text, QByteArray& out) {
  QByteArray clean;
  clean.reserve(text.size());
  for (char c : text)
    if (c != '\r' && c != '\n' && c != ' ' && c != '\t') clean += c;
  if (clean.size() % 4 != 0) return false;
  QByteArray buf(clean.size() / 4 * 3 + 1, Qt::Uninitialized);
  const int n =
      EVP_DecodeBlock(reinterpret_cast<unsigned char*>(buf.data()),
                      reinterpret_cast<const unsigned char*>(clean.constData()), static_cast<int>(clean.size()));
  if (n < 0) return false;
  int pad = 0;  // EVP_DecodeBlock counts the padding as zero bytes
  if (clean.endsWith("=="))
    pad = 2;
  else if (clean.endsWith('='))
    pad = 1;
  buf.truncate(n - pad);
  out = buf;
  return true;
}

QByteArray base64Lines(const QByteArray& data, int lineLength) {
  const QByteArray b = base64Encode(data);
  QByteArray out;
  out.reserve(b.size() + b.size() / lineLength * 2 + 2);
  for (qsizetype i = 0; i < b.size(); i += lineLength) {
    out += b.mid(i, lineLength);
    out += "\r\n";
  }
  return out;
}

}  // namespace lmw::net
