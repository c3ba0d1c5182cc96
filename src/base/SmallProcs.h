#pragma once
// Small procedures many windows and exchanges share: parts of a text split at
// a separator, GUID texts, the storage-mode prefix of captions, clearing the
// check boxes of a window, the container kinds list, the decimals of a
// quantity and the CAdES-BES signature of a text.
#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>

namespace lmw {

// Part N (from 0) of S split at Sep, where line breaks already in S split it
// too and a final separator starts no part; empty when N is out of range.
QString GetDelimPart(const QString& s, int32_t n, const QString& sep);
int32_t CountDelimParts(const QString& s, const QString& sep);
// All the parts at once, for callers that read every one.
QStringList SplitDelimParts(const QString& s, const QString& sep);

// A new random GUID: 36 upper-case characters 8-4-4-4-12, without braces.
QString NewGuidStr();
// "(SQL) " or, in cloud mode, "(Облако) " before the text in SQL mode.
QString ModeCaption(const QString& text);
// A window's own mark of SQL mode before the text in SQL mode, the text alone
// in file mode.
QString SqlCaption(const QString& mark, const QString& text);

struct PackType {
  QString name;
  int32_t code;
};
// The kinds of beverage containers, in display order; one list for the run.
const QList<PackType>& PackTypeList();

// Decimals to print a quantity with: 0 for a whole X, else 2, DigitsKol or
// DigitsWeight. The last two throw std::out_of_range for a setting outside
// 0..255.
uint8_t KolDigits2(double x);
uint8_t KolDigits(double x);
uint8_t KolDigitsW(double x);

}  // namespace lmw
