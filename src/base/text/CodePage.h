#pragma once
// Conversions between QString and the two Cyrillic single-byte code pages of
// the data files: Windows-1251 (record files, ini files, most exchanges) and
// DOS 866 (the operator file, a few imports). Characters a page cannot hold
// become "?".
#include <QByteArray>
#include <QString>
#include <QStringView>

namespace lmw::cp {

extern const char16_t kCp1251ToUnicode[256];
extern const char16_t kCp866ToUnicode[256];

QString fromCp1251(const char* data, qsizetype len);
inline QString fromCp1251(const QByteArray& b) { return fromCp1251(b.constData(), b.size()); }
// The same into out, in the room it has where that is its own.
void fromCp1251Into(QString& out, const char* data, qsizetype len);
// The same into out, which holds len units (a caller's own room).
void fromCp1251Into(char16_t* out, const char* data, qsizetype len);
QByteArray toCp1251(const QString& s);
// Whether s is the text of the Windows-1251 bytes: a field read again need
// not be decoded where it holds what it held.
bool sameAsCp1251(QStringView s, const char* data, qsizetype len);
// The same bytes written to out, one per character of s (out holds s.size()).
void toCp1251(QStringView s, char* out);
char toCp1251(QChar c);  // one character; '?' when the page has none

QString fromCp866(const char* data, qsizetype len);
inline QString fromCp866(const QByteArray& b) { return fromCp866(b.constData(), b.size()); }
QByteArray toCp866(const QString& s);

}  // namespace lmw::cp
