/*
 * Writes and reads XML as plain text lines, without an XML parser. XmlLineWriter gathers finished
 * lines in one byte buffer, and Save puts that buffer into a file in one go. For reading, the
 * caller splits the bytes with SplitFileLines, passes a line through ReadXmlLine and asks
 * GetTagName and GetTagValue for the element on it. The parsing functions give 0 for text they
 * cannot read instead of raising an error.
 */
#include "exchange/salesforce/chicago/ChicagoXmlLines.h"

#include <QList>
#include <cmath>

#include "base/text/CodePage.h"
#include "base/Globals.h"
#include "common/FileCopy.h"

namespace lmw::salesforce {

namespace {

// The writer's methods all end here, so the encoding and the line end are decided in one place.
void appendLine(QByteArray& out, const QString& text) {
  out += text.toUtf8();
  out += "\r\n";
}

// Level 3 gives 12 blanks; a negative level is treated as 0.
QString indent(int level) { return QString(level > 0 ? level * 4 : 0, QLatin1Char(' ')); }

}  // namespace

void XmlLineWriter::WriteXmlText(const QString& text) { appendLine(bytes_, text); }

void XmlLineWriter::WriteTagOpen(const QString& tag, int level) {
  appendLine(bytes_, indent(level) + QLatin1Char('<') + tag + QLatin1Char('>'));
}

void XmlLineWriter::WriteTagClose(const QString& tag, int level) {
  appendLine(bytes_, indent(level) + QStringLiteral("</") + tag + QLatin1Char('>'));
}

void XmlLineWriter::WriteTagValue(const QString& tag, const QString& value, int level) {
  appendLine(bytes_, indent(level) + QLatin1Char('<') + tag + QLatin1Char('>') + value + QStringLiteral("</") + tag +
                         QLatin1Char('>'));
}

void XmlLineWriter::WriteTagValueEscaped(const QString& tag, const QString& value, int level) {
  WriteTagValue(tag, XmlEscapeValue(value), level);
}

void XmlLineWriter::WriteTagValues(int level, std::initializer_list<std::pair<const char*, QString>> values) {
  for (const auto& [tag, value] : values) WriteTagValue(QString::fromLatin1(tag), value, level);
}

void XmlLineWriter::WriteDeclaration() { WriteXmlText(QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\" ?>")); }

// The buffer is kept after saving, so a writer that is used again needs clear() first.
void XmlLineWriter::Save(const QString& path) const { WriteFileReplacing(path, bytes_); }

void WriteUnitsTable(XmlLineWriter& w) {
  w.WriteTagOpen(QStringLiteral("units"), 1);
  w.WriteTagOpen(QStringLiteral("unit"), 2);
  w.WriteTagValues(3, {{"code", QStringLiteral("1")},
                       {"name", QStringLiteral("Штука")},
                       {"deleted", QStringLiteral("0")},
                       {"shortname", QStringLiteral("шт.")}});
  w.WriteTagClose(QStringLiteral("unit"), 2);
  w.WriteTagClose(QStringLiteral("units"), 1);
}

void WriteCurrenciesTable(XmlLineWriter& w) {
  const QString rub = QStringLiteral("Рубль");
  w.WriteTagOpen(QStringLiteral("currencies"), 1);
  w.WriteTagOpen(QStringLiteral("currency"), 2);
  w.WriteTagValues(3, {{"code", rub},
                       {"name", rub},
                       {"deleted", QStringLiteral("0")},
                       {"currencycode", QStringLiteral("810")},
                       {"notation", QStringLiteral("Руб.")},
                       {"isbasecurrency", QStringLiteral("1")},
                       {"rate", QStringLiteral("1")}});
  w.WriteTagClose(QStringLiteral("currency"), 2);
  w.WriteTagClose(QStringLiteral("currencies"), 1);
}

void WriteVatRatesTable(XmlLineWriter& w, const QString& itemTag) {
  w.WriteTagOpen(QStringLiteral("VATRates"), 1);
  const std::pair<const char*, const char*> rates[] = {{"Без НДС", "0"}, {"НДС10", "10"}, {"НДС20", "20"}, {"НДС18", "18"}};
  // The codes follow the order of the array: 1 for "Без НДС", 2 for "НДС10", 3 for "НДС20" and 4
  // for "НДС18". A new rate belongs at the end, since one put in between would shift the codes
  // after it.
  int code = 1;
  for (const auto& [name, rate] : rates) {
    w.WriteTagOpen(itemTag, 2);
    w.WriteTagValues(3, {{"code", QString::number(code++)},
                         {"name", QString::fromUtf8(name)},
                         {"deleted", QStringLiteral("0")},
                         {"rate", QString::fromLatin1(rate)}});
    w.WriteTagClose(itemTag, 2);
  }
  w.WriteTagClose(QStringLiteral("VATRates"), 1);
}

QString XmlEscapeValue(const QString& value) { return value.toHtmlEscaped(); }

QString ReadXmlLine(const QByteArray& rawLine) {
  // The cut counts the indentation and the tags too. An element whose closing tag falls beyond 255
  // characters is no longer complete on its line, so GetTagName gives an empty name and the
  // element is skipped.
  QByteArray b = rawLine;
  while (b.endsWith('\n') || b.endsWith('\r')) b.chop(1);
  // The readers keep a short string of the single-byte page.
  return cp::fromCp1251(cp::toCp1251(QString::fromUtf8(b).left(255)));
}

QList<QByteArray> SplitFileLines(const QByteArray& bytes) {
  QList<QByteArray> out = bytes.split('\n');
  // A file ending in a line feed would otherwise give one extra empty line: "a\nb\n" becomes two
  // lines, not three. Empty input gives an empty list, and blank lines inside the file are kept.
  if (!out.isEmpty() && out.back().isEmpty()) out.removeLast();
  for (QByteArray& l : out)
    if (l.endsWith('\r')) l.chop(1);
  return out;
}

QString GetTagName(const QString& line) {
  const qsizetype a = line.indexOf(QLatin1Char('<'));
  const qsizetype b = line.indexOf(QLatin1Char('>'));
  // The second test also covers a missing ">", where b is -1.
  if (a < 0 || b <= a) return {};
  const QString name = line.mid(a + 1, b - a - 1);
  // A lone "<item>" has no closing tag on its line and gives an empty name. So does a lone
  // "</item>", because the name would be "/item". A tag with attributes is not recognised either,
  // as its closing tag does not repeat them.
  if (!line.contains(QStringLiteral("</") + name + QLatin1Char('>'))) return {};
  return name;
}

QString GetTagValue(const QString& line) {
  const qsizetype a = line.indexOf(QLatin1Char('>'));
  const qsizetype b = line.indexOf(QStringLiteral("</"));
  // For "<a></a>" the positions are 2 and 3, which passes the test and gives an empty value.
  if (a < 0 || b <= a) return {};
  return line.mid(a + 1, b - a - 1);
}

TDateTime StrToDateVururar(const QString& text) {
  const QString s = text.trimmed();
  const QStringList parts = s.split(QLatin1Char(' '), Qt::SkipEmptyParts);
  if (parts.isEmpty() || parts.size() > 2) return 0;
  const QStringList ymd = parts[0].split(QLatin1Char('-'));
  if (ymd.size() != 3) return 0;
  bool ok1 = false, ok2 = false, ok3 = false;
  const int y = ymd[0].toInt(&ok1), m = ymd[1].toInt(&ok2), d = ymd[2].toInt(&ok3);
  if (!ok1 || !ok2 || !ok3) return 0;
  const QDate date(y, m, d);
  // Rejects dates that parse as numbers but do not exist, such as 2024-02-30.
  if (!date.isValid()) return 0;
  QTime time(0, 0);
  if (parts.size() == 2) {
    const QStringList hms = parts[1].split(QLatin1Char(':'));
    // "10:15" is accepted, with the seconds left at 0.
    if (hms.size() < 2 || hms.size() > 3) return 0;
    int v[3] = {0, 0, 0};
    for (qsizetype i = 0; i < hms.size(); ++i) {
      bool ok = false;
      v[i] = hms[i].toInt(&ok);
      if (!ok) return 0;
    }
    time = QTime(v[0], v[1], v[2]);
    if (!time.isValid()) return 0;
  }
  return fromQDateTime(QDateTime(date, time));
}

double StrToFloatVururar(const QString& text) {
  QString s = text.trimmed();
  const qsizetype comma = s.indexOf(QLatin1Char(','));
  // "1234,50" gives 1234.5. Only the first comma is replaced, so "1,234,50" is no number and gives
  // 0.
  if (comma >= 0) s[comma] = QLatin1Char('.');
  bool ok = false;
  const double v = s.toDouble(&ok);
  return ok && std::isfinite(v) ? v : 0;
}

QString DateTimeText(TDateTime t) {
  const Globals& g = globals();
  const QDateTime dt = toQDateTime(t);
  if (!dt.isValid()) return {};
  QString out = dt.date().toString(g.ShortDateFormat);
  // Midnight is taken to mean that no time was given, so a date read without a time is written
  // back without one.
  if (dt.time() != QTime(0, 0)) out += QLatin1Char(' ') + dt.time().toString(g.LongTimeFormat);
  return out;
}

QString ShortDateText(TDateTime t) { return toQDate(t).toString(globals().ShortDateFormat); }

QString FileStamp(TDateTime t) { return toQDateTime(t).toString(QStringLiteral("yyyyMMddHHmmss")); }

}  // namespace lmw::salesforce
