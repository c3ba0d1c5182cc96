#include "base/text/DataSetXml.h"

#include <QFile>
#include <QHash>
#include <QSaveFile>
#include <pugixml.hpp>

#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "base/text/CodePage.h"
#include "base/Globals.h"
#include "base/messages/MessageCatalog.h"
#include "base/SmallProcs.h"
#include "base/text/StrUtils.h"

namespace lmw {

namespace {

bool nameStartChar(char32_t c) {
  return (c >= 'A' && c <= 'Z') || c == '_' || (c >= 'a' && c <= 'z') || (c >= 0xC0 && c <= 0xD6) ||
         (c >= 0xD8 && c <= 0xF6) || (c >= 0xF8 && c <= 0x2FF) || (c >= 0x370 && c <= 0x37D) ||
         (c >= 0x37F && c <= 0x1FFF) || (c >= 0x200C && c <= 0x200D) || (c >= 0x2070 && c <= 0x218F) ||
         (c >= 0x2C00 && c <= 0x2FEF) || (c >= 0x3001 && c <= 0xD7FF) || (c >= 0xF900 && c <= 0xFDCF) ||
         (c >= 0xFDF0 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0xEFFFF);
}
bool nameChar(char32_t c) {
  return nameStartChar(c) || c == '-' || c == '.' || (c >= '0' && c <= '9') || c == 0xB7 ||
         (c >= 0x300 && c <= 0x36F) || (c >= 0x203F && c <= 0x2040);
}
bool isHex(char32_t c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
}  // namespace

// The names of rows and fields come from files and callers ("Row 1", "B<"):
// each character that cannot stand in an XML name becomes _xHHHH_ (its code,
// eight digits beyond the 16-bit range), and an underscore that would read
// as such an escape is escaped itself: the rule .NET data sets use, so the
// partners' readers and ours turn the names back.
QString XmlDataSetName(const QString& name) {
  if (name.isEmpty()) return QStringLiteral("_");
  // The usual name, a letter and then letters and digits, needs no escape.
  bool plain = true;
  for (qsizetype i = 0; i < name.size() && plain; ++i) {
    const char16_t c = name[i].unicode();
    plain = (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (i > 0 && c >= u'0' && c <= u'9');
  }
  if (plain) return name;
  const QList<uint> codes = name.toUcs4();
  const qsizetype n = codes.size();
  QString out;
  for (qsizetype i = 0; i < n; ++i) {
    const char32_t c = codes[i];
    bool escape = i == 0 ? !nameStartChar(c) : !nameChar(c);
    if (c == '_' && i + 6 < n && codes[i + 1] == 'x' && isHex(codes[i + 2]) && isHex(codes[i + 3]) &&
        isHex(codes[i + 4]) && isHex(codes[i + 5]) && codes[i + 6] == '_')
      escape = true;
    if (escape)
      out += QStringLiteral("_x") + QString::number(c, 16).toUpper().rightJustified(c > 0xFFFF ? 8 : 4, '0') + '_';
    else
      out += QString::fromUcs4(&c, 1);
  }
  return out;
}

namespace {

// What a value's character becomes in the file: control characters have no
// place in XML 1.0, not even as references, and become blanks (a tab
// stays); the markup characters are escaped as the XML library escapes a
// text (&, <, >; quotes stay).
void appendEscaped(std::string& out, const QByteArray& utf8) {
  const char* p = utf8.constData();
  const char* const end = p + utf8.size();
  while (p < end) {
    const char* q = p;
    while (q < end && *q != '&' && *q != '<' && *q != '>') ++q;
    out.append(p, size_t(q - p));
    if (q == end) break;
    out.append(*q == '&' ? "&amp;" : *q == '<' ? "&lt;" : "&gt;");
    p = q + 1;
  }
}

void appendValue(std::string& out, QString v) {
  for (QChar& c : v)
    if (c.unicode() < 0x20 && c != QLatin1Char('\t')) c = QLatin1Char(' ');
  appendEscaped(out, v.toUtf8());
}

// Each byte of the code page as it stands in a value in the file (the
// rule above over its character, in UTF-8), and whether it goes across as
// itself; and whether it is a blank or control character (a line of only
// these is no row).
struct ByteForms {
  std::array<std::string, 256> form;
  std::array<bool, 256> same{}, blank{};
  ByteForms() {
    for (int b = 0; b < 256; ++b) {
      const char16_t u = cp::kCp1251ToUnicode[b];
      appendValue(form[size_t(b)], QString(QChar(u)));
      same[size_t(b)] = form[size_t(b)].size() == 1 && uchar(form[size_t(b)][0]) == b;
      blank[size_t(b)] = u <= 32;
    }
  }
};

const ByteForms& byteForms() {
  static const ByteForms f;
  return f;
}

// Writes the document into a file that replaces the old one only when it
// is complete: each row a block of its fields, indented by two blanks a
// level, an empty field as an open and a close tag, CR LF line ends. The
// text is gathered in one buffer and written a megabyte at a time.
class DataSetWriter {
 public:
  explicit DataSetWriter(const QString& path) : file_(path), path_(path) {
    if (!file_.open(QIODevice::WriteOnly)) fail();
    line(QStringLiteral("<?xml version=\"1.0\" standalone=\"yes\"?>"));
    line(QStringLiteral("<NewDataSet xmlns=\"%1\">").arg(escapeAttr(globals().XmlDataSetNamespace)));
  }

  void row(const QString& rowName, const QStringList& fieldNames, const QStringList& values) {
    const Tags t = tags(rowName, fieldNames);
    if (fieldNames.isEmpty()) {
      buf_ += t.empty;
    } else {
      buf_ += t.open;
      for (qsizetype i = 0; i < fieldNames.size(); ++i) {
        buf_ += t.fieldOpen[size_t(i)];
        if (i < values.size()) appendValue(buf_, values[i]);
        buf_ += t.fieldClose[size_t(i)];
      }
      buf_ += t.close;
    }
    flushIfFull();
  }

  // The rows of a source in the code page: each line (cut at CR, LF or
  // CR LF) that holds more than blanks and control characters is a row,
  // field i its part i between semicolons (a missing part an empty value;
  // a part in quotes, as SeparatedFileText writes one, its text),
  // each byte written in its form, runs of bytes that go across as
  // themselves copied whole.
  void csvRows(const QByteArray& src, const QString& rowName, const QStringList& fieldNames) {
    const Tags t = tags(rowName, fieldNames);
    const ByteForms& bf = byteForms();
    const size_t fields = size_t(fieldNames.size());
    const char* p = src.constData();
    const char* const end = p + src.size();
    while (p < end) {
      const char* eol = p;
      while (eol < end && *eol != '\r' && *eol != '\n') ++eol;
      const char* const lineEnd = eol;
      const char* next = eol;
      if (next < end) next += *next == '\r' && next + 1 < end && next[1] == '\n' ? 2 : 1;
      bool blank = true;
      for (const char* c = p; c < lineEnd && blank; ++c) blank = bf.blank[uchar(*c)];
      if (!blank) {
        if (fields == 0) {
          buf_ += t.empty;
        } else {
          buf_ += t.open;
          const char* part = p;  // nullptr once the line's parts are used up
          for (size_t i = 0; i < fields; ++i) {
            buf_ += t.fieldOpen[i];
            if (part) {
              const char* partEnd = nullptr;
              if (part < lineEnd && *part == '"' && quotedPart(part, lineEnd, partEnd, quoted_)) {
                bytes(bf, quoted_.data(), quoted_.data() + quoted_.size());
              } else {
                partEnd = static_cast<const char*>(std::memchr(part, ';', size_t(lineEnd - part)));
                if (!partEnd) partEnd = lineEnd;
                bytes(bf, part, partEnd);
              }
              part = partEnd < lineEnd ? partEnd + 1 : nullptr;
            }
            buf_ += t.fieldClose[i];
          }
          buf_ += t.close;
        }
        flushIfFull();
      }
      p = next;
    }
  }

  // The bytes b..e of a value, each in its form, runs of bytes that go
  // across as themselves copied whole.
  void bytes(const ByteForms& bf, const char* b, const char* e) {
    for (const char* c = b; c < e;) {
      const char* run = c;
      while (run < e && bf.same[uchar(*run)]) ++run;
      buf_.append(c, size_t(run - c));
      if (run == e) break;
      buf_ += bf.form[uchar(*run)];
      c = run + 1;
    }
  }
  // A part that opens with a quote, as the separated-file writers quote a
  // text beginning with one: up to the quote that is followed by ";" or the
  // line's end, "" inside standing for one quote. False (the part taken as
  // it stands) when no such closing quote ends the part.
  static bool quotedPart(const char* part, const char* lineEnd, const char*& partEnd, std::string& out) {
    out.clear();
    for (const char* c = part + 1; c < lineEnd; ++c) {
      if (*c != '"') {
        out += *c;
      } else if (c + 1 < lineEnd && c[1] == '"') {
        out += '"';
        ++c;
      } else if (c + 1 == lineEnd || c[1] == ';') {
        partEnd = c + 1;
        return true;
      } else {
        return false;
      }
    }
    return false;
  }

  void finish() {
    line(QStringLiteral("</NewDataSet>"));
    put(buf_);
    buf_.clear();
    if (!file_.commit()) fail();
  }

 private:
  // A row's tags with their indents and line ends, made once per source.
  struct Tags {
    std::string open, close, empty;
    std::vector<std::string> fieldOpen, fieldClose;
  };
  Tags tags(const QString& rowName, const QStringList& fieldNames) {
    Tags t;
    const std::string r = elementName(rowName).toStdString();
    t.open = "  <" + r + ">\r\n";
    t.close = "  </" + r + ">\r\n";
    t.empty = "  <" + r + "></" + r + ">\r\n";
    for (const QString& f : fieldNames) {
      const std::string n = elementName(f).toStdString();
      t.fieldOpen.push_back("    <" + n + ">");
      t.fieldClose.push_back("</" + n + ">\r\n");
    }
    return t;
  }
  // Every row repeats the same few names: each is escaped once per file.
  const QByteArray& elementName(const QString& name) {
    auto it = names_.constFind(name);
    if (it == names_.constEnd()) it = names_.insert(name, XmlDataSetName(name).toUtf8());
    return *it;
  }
  static QString escapeAttr(QString s) {
    s.replace(QLatin1Char('&'), QStringLiteral("&amp;"));
    s.replace(QLatin1Char('<'), QStringLiteral("&lt;"));
    s.replace(QLatin1Char('"'), QStringLiteral("&quot;"));
    return s;
  }
  void line(const QString& s) { buf_ += (s.toUtf8() + "\r\n").toStdString(); }
  void flushIfFull() {
    if (buf_.size() < (size_t(1) << 20)) return;
    put(buf_);
    buf_.clear();
  }
  void put(const std::string& b) {
    if (file_.write(b.data(), qint64(b.size())) != qint64(b.size())) fail();
  }
  [[noreturn]] void fail() {
    throw TextFileError(QStringLiteral("Не удается записать файл %1: %2").arg(path_, file_.errorString()));
  }

  QSaveFile file_;
  QString path_;
  QHash<QString, QByteArray> names_;
  std::string buf_;
  std::string quoted_;  // a quoted part's value
};

void csvRows(DataSetWriter& w, const QString& srcFile, const QString& rowName, const QStringList& fieldNames) {
  w.csvRows(ReadFileWhole(srcFile), rowName, fieldNames);
}

}  // namespace

void CsvToXmlDataSet(const QString& srcFile, const QString& xmlFile, const QString& rowName,
                     const QStringList& fieldNames, bool showMsg) {
  DataSetWriter w(xmlFile);
  csvRows(w, srcFile, rowName, fieldNames);
  w.finish();
  if (showMsg) ShowMessCode(92);
}

void CsvToXmlDataSet2(const QString& srcFile1, const QString& srcFile2, const QString& xmlFile, const QString& rowName1,
                      const QString& rowName2, const QStringList& fieldNames1, const QStringList& fieldNames2,
                      bool showMsg) {
  DataSetWriter w(xmlFile);
  csvRows(w, srcFile1, rowName1, fieldNames1);
  csvRows(w, srcFile2, rowName2, fieldNames2);
  w.finish();
  if (showMsg) ShowMessCode(92);
}

void CsvHeadToXmlDataSet(const QString& srcFile, const QString& xmlFile) {
  const QStringList lines = ReadLinesCp1251(srcFile);
  const QString rowName = lines.value(0);
  QStringList fieldNames;
  for (int32_t j = 1;; ++j) {
    const QString name = GetSemicolonField(lines.value(1), j);
    if (name.isEmpty()) break;
    fieldNames.append(name);
  }
  DataSetWriter w(xmlFile);
  for (qsizetype i = 2; i < lines.size(); ++i) {
    if (TrimCtl(lines[i]).isEmpty()) continue;
    QStringList values;
    for (qsizetype j = 0; j < fieldNames.size(); ++j)
      values.append(GetSemicolonField(lines[i], static_cast<int32_t>(j + 1)));
    w.row(rowName, fieldNames, values);
  }
  w.finish();
  ShowMessCode(92);
}

namespace {

// A value's UTF-8 bytes as the code page's, a line end made a blank, onto
// out. A value in ASCII (most are: numbers, codes, dates) is the same bytes
// in the page; any other is decoded whole, so that broken bytes and a mark
// of byte order take the decoding's own rules.
void appendCp1251(std::string& out, const char* v) {
  const size_t at = out.size();
  const auto* p = reinterpret_cast<const unsigned char*>(v);
  while (*p != 0 && *p < 0x80) ++p;
  if (*p == 0) {
    out.append(v, size_t(reinterpret_cast<const char*>(p) - v));
  } else {
    const QString s = QString::fromUtf8(v);
    out.resize(at + size_t(s.size()));
    cp::toCp1251(QStringView(s), out.data() + at);
  }
  // Only a line end itself is these bytes in the page.
  for (size_t i = at; i < out.size(); ++i)
    if (out[i] == '\r' || out[i] == '\n') out[i] = ' ';
}

}  // namespace

void XmlDataSetToCsvTables(const QString& xmlFile, const std::vector<XmlCsvTable>& tables, bool showMsg) {
  QFile in(xmlFile);
  if (!in.open(QIODevice::ReadOnly))
    throw TextFileError(QStringLiteral("Не удается открыть файл %1: %2").arg(xmlFile, in.errorString()));
  const QByteArray data = in.readAll();
  in.close();
  pugi::xml_document doc;
  const pugi::xml_parse_result parsed =
      doc.load_buffer(data.constData(), static_cast<size_t>(data.size()), pugi::parse_default | pugi::parse_ws_pcdata);
  if (!parsed)
    throw TextFileError(QStringLiteral("Файл %1 не является документом XML: %2 (позиция %3)")
                            .arg(xmlFile, QString::fromUtf8(parsed.description()))
                            .arg(parsed.offset));
  std::string out;
  out.reserve(size_t(data.size()));
  std::vector<const char*> values;
  // The field the element at each place of the last row was: rows mostly
  // repeat their fields in one order, and a name compared is cheaper than
  // one looked up.
  std::vector<size_t> lastAt;
  for (const XmlCsvTable& t : tables) {
    const QByteArray row = XmlDataSetName(t.rowName).toUtf8();
    // Each field's name, and for each name the first field of it and the
    // next field of the same name: a row's elements are walked once, and each
    // field takes the first element of its name, as a lookup by name would.
    QList<QByteArray> fields;
    for (const QString& f : t.fieldNames) fields.append(XmlDataSetName(f).toUtf8());
    std::unordered_map<std::string_view, size_t> firstOf;
    std::vector<size_t> sameName(size_t(fields.size()), SIZE_MAX);
    for (size_t i = size_t(fields.size()); i-- > 0;) {
      const std::string_view name(fields[qsizetype(i)].constData(), size_t(fields[qsizetype(i)].size()));
      const auto [it, fresh] = firstOf.try_emplace(name, i);
      if (!fresh) {
        sameName[i] = it->second;
        it->second = i;
      }
    }
    out.clear();
    lastAt.clear();
    constexpr size_t kNone = SIZE_MAX;
    for (pugi::xml_node r : doc.document_element().children(row.constData())) {
      values.assign(size_t(fields.size()), nullptr);
      size_t place = 0;
      for (pugi::xml_node c = r.first_child(); c; c = c.next_sibling(), ++place) {
        const char* name = c.name();
        if (place == lastAt.size()) lastAt.push_back(kNone);
        size_t first = lastAt[place];
        if (first == kNone || std::strcmp(name, fields[qsizetype(first)].constData()) != 0) {
          const auto it = firstOf.find(std::string_view(name));
          first = it == firstOf.end() ? kNone : it->second;
          lastAt[place] = first;
        }
        if (first == kNone || values[first]) continue;
        const char* v = c.text().get();
        for (size_t i = first; i != SIZE_MAX; i = sameName[i]) values[i] = v;
      }
      // One row is one line: a line break inside a value would split it.
      // A value in ASCII (most are: numbers, codes, dates) is the same
      // bytes in the code page.
      for (const char* v : values) {
        if (v) appendCp1251(out, v);
        out += ';';
      }
      out += "\r\n";
    }
    WriteFileWhole(t.csvFile, QByteArray::fromRawData(out.data(), qsizetype(out.size())));
    if (showMsg) ShowMessCode(93);
  }
}

void XmlDataSetToCsv(const QString& csvFile, const QString& xmlFile, const QString& rowName,
                     const QStringList& fieldNames, bool showMsg) {
  XmlDataSetToCsvTables(xmlFile, {{csvFile, rowName, fieldNames}}, showMsg);
}

}  // namespace lmw
