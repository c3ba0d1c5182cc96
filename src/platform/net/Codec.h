#pragma once
// Digests and transfer encodings over OpenSSL.
#include <QByteArray>
#include <array>
#include <cstddef>

namespace lmw::net {

QByteArray md5(const QByteArray& data);     // 16 raw bytes
QByteArray md5Hex(const QByteArray& data);  // 32 lower-case hex digits
// The MD5 digests of n texts (data[i], len[i] bytes), into digest[i]; eight
// of them go through the rounds at once, in the lanes of vectors, for
// callers that hash many short texts apart.
void md5Many(const char* const* data, const size_t* len, size_t n, std::array<unsigned char, 16>* digest);
QByteArray base64Encode(const QByteArray& data);
// Decodes, ignoring line ends and blanks; false on malformed input.
bool base64Decode(const QByteArray& text, QByteArray& out);
// Base64 in lines of at most lineLength characters, each ended by CR LF.
QByteArray base64Lines(const QByteArray& data, int lineLength = 76);

}  // namespace lmw::net
