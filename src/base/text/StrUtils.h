#pragma once
// Small text procedures of windows, reports, exports and record classes:
// trimming by mode, cleaning texts for exchange files, number texts read with
// a default, name masks, fixed-form keys and the MD5 text of passwords. They
// keep no state and show nothing; results that stand in short strings are cut
// at 255 characters.
#include <QString>
#include <QStringList>
#include <cstdint>
#include <string_view>

namespace lmw {

// Blanks and control characters (codes up to 32) off both ends, the left or
// the right end: the trimming every text procedure of the program means.
QString TrimCtl(const QString& s);
QString TrimCtlLeft(const QString& s);
QString TrimCtlRight(const QString& s);

// Mode 0/3 trims both ends, 1/4 the left, 2/5 the right; 3, 4 and 5 then drop
// trailing blanks and underscores. Other modes give the text unchanged.
QString TrimStrMode(const QString& text, uint32_t mode);
// TrimStrMode(text, 5) as the part of text it keeps: a text shown or written
// for each of tens of thousands of rows needs no text of its own.
QStringView TrimStrMode5View(QStringView text);
// TrimCtl, TrimStrMode(…, 5) and QString::trimmed of a record's field as its
// Windows-1251 bytes: the bytes of the same text, without the text between.
std::string_view TrimCtlCp(std::string_view cp1251);
std::string_view TrimStrMode5Cp(std::string_view cp1251);
std::string_view TrimmedCp(std::string_view cp1251);
QString DelSpacesStr(const QString& text);
QString CharToSpaceStr(const QString& text, QChar ch);
QString CleanStrExport(const QString& text);
QString CleanStrHub(const QString& text);
// A free text as a field of a separated text file: the separator and line
// breaks become blanks (BlankSeparators), and a text that begins with a
// quote is quoted, its quotes doubled, or a csv reader would take the quote
// for its own.
QString BlankSeparators(const QString& text, QChar separator);
QString SeparatedFileText(const QString& text, QChar separator);
// The fields of a line, each as SeparatedFileText writes it and followed by
// the separator.
QString FieldsEachEnded(const QStringList& fields, QChar separator);
QString NormDecimalSep(const QString& text);
void FileNameSpaceToUnderline(QString& name);
bool IsAllDigits(const QString& text);
bool MatchNameMask(const QString& mask, const QString& name);
double StrToFloatDefDot(const QString& text, double def);
double StrToFloatDefDot(QStringView text, double def);
// The bytes b..e of the form [-]digits[.digits] (a digit at least) read as
// the double nearest them where that needs no library call (at most 2^53
// as a whole number, at most 22 places): false, out untouched, otherwise.
bool ExactDecimal(const char* b, const char* e, double& out);
double StrToFloatBeforeBar(const QString& text, double def);
int32_t StrToIntDefClean(const QString& text, int32_t def);
QString XmlTagValue(const QString& fragment);
// The items of a string list's comma text: items end at a comma or a blank
// unless quoted, "" inside quotes is one quote; and the comma text of items.
QStringList CommaTextToList(const QString& text);
QString ListToCommaText(const QStringList& items);
// The value of item Name=Value (names compared without case), empty when
// absent; and the comma text with that item set, or removed for an empty value.
QString CommaTextValue(const QString& text, const QString& name);
QString CommaTextSetValue(const QString& text, const QString& name, const QString& value);
QString CommaTextValueSN(const QString& text);
QString KeyOf5Codes(int32_t a, int32_t b, int32_t c, int32_t d, int32_t e);
inline int32_t BoolToInt(bool b) { return b ? 1 : 0; }
inline bool IntToBool(int32_t i) { return i == 1; }
double DivSafe(double a, double b);
double DegMinSecToDeg(double deg, double min, double sec);
// MD5 of the text's Windows-1251 bytes as 32 upper-case hex digits; N > 0
// keeps the first N.
QString HashMD5Hex(const QString& text, int32_t n);

}  // namespace lmw
