#pragma once
// Digests and transfer encodings over OpenSSL.
#include <QByteArray>

namespace lmw::net {

QByteArray md5(const QByteArray& data);     // 16 raw bytes
QByteArray md5Hex(const QByteArray& data);  // 32 lower-case hex digits
QByteArray base64Encode(const QByteArray& data);
// Decodes, ignoring line ends and blanks; false on malformed input.
bool base64Decode(const QByteArray& text, QByteArray& out);
// Base64 in lines of at most lineLength characters, each ended by CR LF.
QByteArray base64Lines(const QByteArray& data, int lineLength = 76);

}  // namespace lmw::net
