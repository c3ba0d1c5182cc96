#pragma once
// EAN-13 codes: the in-store code made from a goods number, the check-digit
// test, and the character text the EAN barcode font draws bars from.
#include <QString>
#include <cstdint>

namespace lmw {

// The font text of an 8- or 13-character code (16 or 14 characters); any
// other length gives the empty text.
QString EanToBarFontText(const QString& code);
// "2", the prefix as at least three digits, zeros and the goods number (12
// characters) and the check digit; empty when that does not fit or is not
// all digits. The number is truncated to an integer first.
QString GenBarCode13(int32_t prefix, double goodsNumber);
QString GenBarCode13Int(int32_t goodsNumber, int32_t prefix);
// 13 characters whose 13th is the check digit of the first 12 digits.
bool TestBarCode13(const QString& code);

}  // namespace lmw
