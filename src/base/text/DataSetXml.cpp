#include "base/text/DataSetXml.h"

#include <QFile>
#include <QHash>
#include <QSaveFile>
#include <pugixml.hpp>

#include <algorithm>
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
  // A form padded to eight bytes, so that each is stored with one copy.
  struct Form {
    char text[8];
    unsigned char size;
  };
  static constexpr size_t kLongest = 5;  // "&amp;"; a letter is at most 3 bytes of UTF-8
  std::array<Form, 256> form{};
  std::array<bool, 256> blank{};
  ByteForms() {
    for (int b = 0; b < 256; ++b) {
      const char16_t u = cp::kCp1251ToUnicode[b];
      std::string f;
      appendValue(f, QString(QChar(u)));
      Q_ASSERT(f.size() <= kLongest);
      std::memcpy(form[size_t(b)].text, f.data(), f.size());
      form[size_t(b)].size = static_cast<unsigned char>(f.size());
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
      append(t.empty);
    } else {
      append(t.open);
      for (qsizetype i = 0; i < fieldNames.size(); ++i) {
        append(t.fieldOpen[size_t(i)]);
        if (i < values.size()) {
          value_.clear();
          appendValue(value_, values[i]);
          append(value_);
        }
        append(t.fieldClose[size_t(i)]);
      }
      append(t.close);
    }
    flushIfFull();
  }

  // The rows of a source in the code page: each line (cut at CR, LF or
  // CR LF) that holds more than blanks and control characters is a row,
  // field i its part i between semicolons (a missing part an empty value;
  // a part in quotes, as SeparatedFileText writes one, its text),
  // each byte written in its form. A row's room is made before it is
  // written: its tags and each byte of its line at its longest form.
  void csvRows(const QByteArray& src, const QString& rowName, const QStringList& fieldNames) {
    const Tags t = tags(rowName, fieldNames);
    const ByteForms& bf = byteForms();
    const size_t fields = size_t(fieldNames.size());
    size_t tagBytes = t.open.size() + t.close.size() + t.empty.size() + sizeof ByteForms::Form::text;
    for (size_t i = 0; i < fields; ++i) tagBytes += t.fieldOpen[i].size() + t.fieldClose[i].size();
    const char* p = src.constData();
    const char* const end = p + src.size();
    // The next CR and the next LF at or after p (end where there is none),
    // each searched for again only once p has passed it: a file of either
    // line end alone is searched once over.
    const char* cr = nullptr;
    const char* lf = nullptr;
    auto nextOf = [&](const char*& at, char c) {
      if (!at || at < p) {
        at = static_cast<const char*>(std::memchr(p, c, size_t(end - p)));
        if (!at) at = end;
      }
      return at;
    };
    while (p < end) {
      const char* const eol = std::min(nextOf(cr, '\r'), nextOf(lf, '\n'));
      const char* const lineEnd = eol;
      const char* next = eol;
      if (next < end) next += *next == '\r' && next + 1 < end && next[1] == '\n' ? 2 : 1;
      bool blank = true;
      for (const char* c = p; c < lineEnd && blank; ++c) blank = bf.blank[uchar(*c)];
      if (!blank) {
        reserveMore(tagBytes + size_t(lineEnd - p) * ByteForms::kLongest);
        char* o = buf_.data() + len_;
        if (fields == 0) {
          o = put(o, t.empty);
        } else {
          o = put(o, t.open);
          const char* part = p;  // nullptr once the line's parts are used up
          for (size_t i = 0; i < fields; ++i) {
            o = put(o, t.fieldOpen[i]);
            if (part) {
              const char* partEnd = nullptr;
              if (part < lineEnd && *part == '"' && quotedPart(part, lineEnd, partEnd, quoted_)) {
                o = bytes(bf, o, quoted_.data(), quoted_.data() + quoted_.size());
              } else {
                partEnd = part < lineEnd ? static_cast<const char*>(std::memchr(part, ';', size_t(lineEnd - part)))
                                         : nullptr;
                if (!partEnd) partEnd = lineEnd;
                o = bytes(bf, o, part, partEnd);
              }
              part = partEnd < lineEnd ? partEnd + 1 : nullptr;
            }
            o = put(o, t.fieldClose[i]);
          }
          o = put(o, t.close);
        }
        len_ = size_t(o - buf_.data());
        flushIfFull();
      }
      p = next;
    }
  }

  // The bytes b..e of a value, each in its form, at o, where there is room
  // for each at its longest and a form's padding; where they end.
  static char* bytes(const ByteForms& bf, char* o, const char* b, const char* e) {
    for (const char* c = b; c < e; ++c) {
      const ByteForms::Form& f = bf.form[uchar(*c)];
      std::memcpy(o, f.text, sizeof f.text);
      o += f.size;
    }
    return o;
  }
  static char* put(char* o, const std::string& s) {
    std::memcpy(o, s.data(), s.size());
    return o + s.size();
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
    writeOut();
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
  void line(const QString& s) { append((s.toUtf8() + "\r\n").toStdString()); }
  // buf_ is room, its first len_ bytes the text so far.
  void reserveMore(size_t n) {
    if (len_ + n > buf_.size()) buf_.resize(std::max(buf_.size() * 2, len_ + n));
  }
  void append(const std::string& s) {
    reserveMore(s.size());
    len_ = size_t(put(buf_.data() + len_, s) - buf_.data());
  }
  void flushIfFull() {
    if (len_ < kFlushAt) return;
    writeOut();
  }
  void writeOut() {
    if (file_.write(buf_.data(), qint64(len_)) != qint64(len_)) fail();
    len_ = 0;
  }
  static constexpr size_t kFlushAt = size_t(1) << 20;
  [[noreturn]] void fail() {
    throw TextFileError(QStringLiteral("Не удается записать файл %1: %2").arg(path_, file_.errorString()));
  }

  QSaveFile file_;
  QString path_;
  QHash<QString, QByteArray> names_;
  std::string buf_ = std::string(kFlushAt + (size_t(64) << 10), '\0');
  size_t len_ = 0;
  std::string quoted_;  // a quoted part's value
  std::string value_;   // a value of row()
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
