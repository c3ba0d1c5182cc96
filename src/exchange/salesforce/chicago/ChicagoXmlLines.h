#pragma once
// The line-written XML of the sales-force exchanges: one element a line,
// four blanks a level, UTF-8 without a byte-order mark, CR LF. Values go out
// as they are (the exporters clean names first); a value that was not
// cleaned goes through WriteTagValueEscaped so the peer's parser still takes
// the file. The readers see a value only where the opening tag, the value and
// the closing tag stand on one line, as the peer writes them.
//
// Used by the ST-Чикаго exchange and by the manufacturer reports that write
// the same shape of files (references, registers, documents).
#include <QByteArray>
#include <QString>
#include <initializer_list>
#include <utility>

#include "base/dates/DateTime.h"

namespace lmw::salesforce {

// A file built in memory line by line and written whole at the end, so a
// reader never meets half of it.
class XmlLineWriter {
 public:
  // The text as one line.
  void WriteXmlText(const QString& text);
  // level × 4 blanks, then <tag>, </tag> or <tag>value</tag>.
  void WriteTagOpen(const QString& tag, int level);
  void WriteTagClose(const QString& tag, int level);
  void WriteTagValue(const QString& tag, const QString& value, int level);
  // As WriteTagValue with "&", "<", ">" and double quotes of the value escaped.
  void WriteTagValueEscaped(const QString& tag, const QString& value, int level);
  // One WriteTagValue a pair, in order, at one level.
  void WriteTagValues(int level, std::initializer_list<std::pair<const char*, QString>> values);
  // <?xml version="1.0" encoding="utf-8" ?>
  void WriteDeclaration();

  const QByteArray& bytes() const { return bytes_; }
  void clear() { bytes_.clear(); }
  // Writes the file through a temporary name and a rename; throws
  // FileIoError (the old file stays) when it cannot.
  void Save(const QString& path) const;

 private:
  QByteArray bytes_;
};

// The fixed tables of a references file at level 1: the one unit
// ("Штука"), the one currency (the rouble) and the four VAT rates, each
// rate an element named itemTag.
void WriteUnitsTable(XmlLineWriter& w);
void WriteCurrenciesTable(XmlLineWriter& w);
void WriteVatRatesTable(XmlLineWriter& w, const QString& itemTag);

// "&", "<", ">" and the double quote as entity references; the rest unchanged.
QString XmlEscapeValue(const QString& value);

// One line of a UTF-8 file (its end stripped), decoded and cut to 255
// characters of the Windows-1251 page (others become "?").
QString ReadXmlLine(const QByteArray& rawLine);
// The lines of a file's bytes, split at LF (a CR before it dropped).
QList<QByteArray> SplitFileLines(const QByteArray& bytes);

// The text between the first "<" and the first ">", when the line also
// holds "</" + that text + ">"; else empty.
QString GetTagName(const QString& line);
// The text between the first ">" and the first "</".
QString GetTagValue(const QString& line);

// "yyyy-MM-dd HH:mm:ss" (the time may be left out); 0 when the text does
// not parse.
TDateTime StrToDateVururar(const QString& text);
// The first "," read as the decimal point; 0 when the text is no number.
double StrToFloatVururar(const QString& text);

// The short date and, unless it is midnight, a blank and the long time of
// the program's format settings.
QString DateTimeText(TDateTime t);
// The date in the program's short date format ("dd.MM.yy").
QString ShortDateText(TDateTime t);
// The moment as fourteen digits "yyyyMMddhhmmss".
QString FileStamp(TDateTime t);

}  // namespace lmw::salesforce
