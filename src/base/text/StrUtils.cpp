#include "base/text/StrUtils.h"

#include <QCryptographicHash>
#include <QStringList>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <iterator>

#include "base/text/CodePage.h"
#include "base/Globals.h"
#include "base/TrimCtlView.h"

namespace lmw {

bool ExactDecimal(const char* b, const char* e, double& out) {
  // Exact when the digits make a whole number of at most 2^53 and the point
  // stands at most 22 places from the end: both that number and the power
  // of ten are doubles, and one division rounds their quotient once, to
  // the double nearest the text, as a correct reading does.
  static constexpr double kTens[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                     1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  const bool minus = b < e && *b == '-';
  const char* p = minus ? b + 1 : b;
  uint64_t m = 0;
  int digits = 0, places = -1;
  for (; p < e; ++p) {
    if (*p >= '0' && *p <= '9') {
      if (++digits > 19) return false;
      m = m * 10 + uint64_t(*p - '0');
      if (places >= 0) ++places;
    } else if (*p == '.' && places < 0) {
      places = 0;
    } else {
      return false;
    }
  }
  if (digits == 0 || m > (uint64_t(1) << 53) || places > 22) return false;
  const double v = places > 0 ? double(m) / kTens[places] : double(m);
  out = minus ? -v : v;
  return true;
}

namespace {

constexpr int kShortMax = 255;
constexpr QChar kNbsp(0x00A0);

QString shortStr(QString s) {
  if (s.size() > kShortMax) s.truncate(kShortMax);
  return s;
}

bool isCtl(QChar c) { return c.unicode() <= 32; }

bool isLatinOrCyrLetter(QChar c) {
  const char16_t u = c.unicode();
  return (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= 0x0410 && u <= 0x044F);
}

// The characters an exchange text may keep: digits, letters (with the double
// quote), blank and the marks ( ) , - . /
bool allowedInExport(QChar c) {
  const char16_t u = c.unicode();
  if (u >= '0' && u <= '9') return true;
  if (u == '"' || isLatinOrCyrLetter(c)) return true;
  switch (u) {
    case ' ':
    case '(':
    case ')':
    case ',':
    case '-':
    case '.':
    case '/': return true;
    default: return false;
  }
}

QString cleanStr(const QString& text, QStringView toBlankFirst) {
  QString s = TrimStrMode(text, 3);
  // Each character is told by its code alone (a search of the few marks for
  // every character of every name cost more than the rest): a mark to blank
  // or a character an exchange text may not keep becomes a blank.
  const char16_t* const marks = toBlankFirst.utf16();
  const qsizetype nMarks = toBlankFirst.size();
  for (QChar& c : s) {
    if (!allowedInExport(c) || std::find(marks, marks + nMarks, c.unicode()) != marks + nMarks) c = QLatin1Char(' ');
  }
  return s;
}

QString removeBlanks(QString s) {
  s.remove(QLatin1Char(' '));
  s.remove(kNbsp);
  s.remove(QLatin1Char(' '));
  return s;
}

// A decimal number with a point: optional sign, digits with at most one
// point (at least one digit), optional exponent. Nothing else is accepted.
// The bytes run from a to a + n and are followed by a NUL.
bool parseDecimalBytes(const char* a, qsizetype n, double& out) {
  const char* p = a;
  const char* start = p;
  if (n == 0) return false;
  if (*p == '+' || *p == '-') ++p;
  int digits = 0;
  while (*p >= '0' && *p <= '9') ++p, ++digits;
  if (*p == '.') {
    ++p;
    while (*p >= '0' && *p <= '9') ++p, ++digits;
  }
  if (digits == 0) return false;
  if (*p == 'e' || *p == 'E') {
    ++p;
    if (*p == '+' || *p == '-') ++p;
    if (!(*p >= '0' && *p <= '9')) return false;
    while (*p >= '0' && *p <= '9') ++p;
  }
  if (p != a + n) return false;  // something else follows, or a NUL inside
  if (*start == '+') ++start;
  if (ExactDecimal(start, p, out)) return true;
  // from_chars ignores the process locale (a Russian one would want a comma)
  // and takes no "+".
  double v = 0;
  const auto [end, ec] = std::from_chars(start, p, v, std::chars_format::general);
  if (ec != std::errc() || end != p || !std::isfinite(v)) return false;
  out = v;
  return true;
}

bool parseDecimalPoint(const QString& s, double& out) {
  const QByteArray a = s.toLatin1();
  return s.size() == a.size() && parseDecimalBytes(a.constData(), a.size(), out);
}

}  // namespace

QString TrimCtlLeft(const QString& s) {
  qsizetype i = 0;
  while (i < s.size() && isCtl(s[i])) ++i;
  return s.mid(i);
}

QString TrimCtlRight(const QString& s) {
  qsizetype n = s.size();
  while (n > 0 && isCtl(s[n - 1])) --n;
  return s.left(n);
}

QString TrimCtl(const QString& s) { return TrimCtlRight(TrimCtlLeft(s)); }

QString TrimStrMode(const QString& text, uint32_t mode) {
  QString s = shortStr(text);
  switch (mode) {
    case 0:
    case 3: s = TrimCtl(s); break;
    case 1:
    case 4: s = TrimCtlLeft(s); break;
    case 2:
    case 5: s = TrimCtlRight(s); break;
    default: return s;  // undefined modes leave the text as it is
  }
  if (mode >= 3) {
    qsizetype n = s.size();
    // Read through at(): an index on the text itself would copy a text it
    // still shares with the caller's.
    while (n > 0 && (s.at(n - 1) == QLatin1Char(' ') || s.at(n - 1) == QLatin1Char('_'))) --n;
    s.truncate(n);
  }
  return s;
}

std::string_view TrimCtlCp(std::string_view v) {
  // Each byte one character: a control or blank is a byte up to 32.
  while (!v.empty() && static_cast<unsigned char>(v.front()) <= ' ') v.remove_prefix(1);
  while (!v.empty() && static_cast<unsigned char>(v.back()) <= ' ') v.remove_suffix(1);
  return v;
}

QStringView TrimStrMode5View(QStringView v) {
  // Cut as shortStr cuts, controls and blanks off the end, then blanks and
  // underscores.
  if (v.size() > kShortMax) v.truncate(kShortMax);
  while (!v.empty() && isCtl(v.back())) v.chop(1);
  while (!v.empty() && (v.back() == QLatin1Char(' ') || v.back() == QLatin1Char('_'))) v.chop(1);
  return v;
}

std::string_view TrimStrMode5Cp(std::string_view v) {
  // Controls and blanks off the end, then blanks and underscores.
  while (!v.empty() && static_cast<unsigned char>(v.back()) <= ' ') v.remove_suffix(1);
  while (!v.empty() && (v.back() == ' ' || v.back() == '_')) v.remove_suffix(1);
  return v;
}

std::string_view TrimmedCp(std::string_view v) {
  // The page's characters QString::trimmed takes for space: tab to carriage
  // return, the space and the no-break space.
  const auto space = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r') || c == '\xA0'; };
  while (!v.empty() && space(v.front())) v.remove_prefix(1);
  while (!v.empty() && space(v.back())) v.remove_suffix(1);
  return v;
}

QString DelSpacesStr(const QString& text) {
  QString s = TrimCtl(shortStr(text));
  s.remove(QLatin1Char(' '));
  s.remove(kNbsp);
  return s;
}

QString CharToSpaceStr(const QString& text, QChar ch) {
  QString s = shortStr(text);
  s.replace(ch, QLatin1Char(' '));
  return s;
}

QString CleanStrExport(const QString& text) { return cleanStr(text, u"\"&,;"); }

QString CleanStrHub(const QString& text) { return cleanStr(text, u";"); }

QString BlankSeparators(const QString& text, QChar separator) {
  QString s = text;
  for (QChar& c : s)
    if (c == separator || c == QLatin1Char('\r') || c == QLatin1Char('\n')) c = QLatin1Char(' ');
  return s;
}

QString FieldsEachEnded(const QStringList& fields, QChar separator) {
  QString out;
  for (const QString& f : fields) out += SeparatedFileText(f, separator) + separator;
  return out;
}

QString SeparatedFileText(const QString& text, QChar separator) {
  QString s = BlankSeparators(text, separator);
  if (!s.startsWith(QLatin1Char('"'))) return s;
  return QLatin1Char('"') + s.replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

QString NormDecimalSep(const QString& text) {
  QString s = TrimCtl(shortStr(text));
  const QChar sep = globals().DecimalSeparator;
  for (QChar& c : s)
    if (c == QLatin1Char(',') || c == QLatin1Char('.')) c = sep;
  return s;
}

void FileNameSpaceToUnderline(QString& name) {
  const qsizetype pos = name.indexOf(QStringLiteral(".ZZ"), 0, Qt::CaseInsensitive);
  if (pos < 0) return;
  for (qsizetype i = 0; i < pos; ++i)
    if (name[i] == QLatin1Char(' ')) name[i] = QLatin1Char('_');
}

bool IsAllDigits(const QString& text) {
  for (QChar c : text)
    if (c.unicode() < '0' || c.unicode() > '9') return false;
  return true;
}

bool MatchNameMask(const QString& mask, const QString& name) {
  if (mask.isEmpty()) return true;
  const QString m = mask.toUpper();
  const QString n = name.toUpper();
  if (n.contains(m)) return true;
  const qsizetype star = m.indexOf(QLatin1Char('*'));
  if (star < 0) return false;
  const QString a = m.left(star);
  const QString b = m.mid(star + 1);
  return (a.isEmpty() || n.contains(a)) && (b.isEmpty() || n.contains(b));
}

double StrToFloatDefDot(const QString& text, double def) { return StrToFloatDefDot(QStringView(text), def); }

double StrToFloatDefDot(QStringView text, double def) {
  // Every cell of an export passes here: the characters are taken in one
  // pass into bytes on the stack, without the copies of a text trimmed,
  // cleaned and converted.
  const QStringView t = TrimCtlView(text);
  if (t.isEmpty()) return def;
  char buf[64];
  qsizetype n = 0;
  for (const QChar ch : t) {
    const char16_t c = ch.unicode();
    if (c == u' ' || c == kNbsp.unicode()) continue;
    if (c > 127) return def;  // no number holds it
    if (n == qsizetype(sizeof buf) - 1) {  // longer than any number written out: the slow way
      QString s = removeBlanks(TrimCtl(text.toString()));
      s.replace(QLatin1Char(','), QLatin1Char('.'));
      double v = 0;
      return parseDecimalPoint(s, v) ? v : def;
    }
    buf[n++] = c == u',' ? '.' : char(c);
  }
  buf[n] = 0;
  double v = 0;
  return parseDecimalBytes(buf, n, v) ? v : def;
}

double StrToFloatBeforeBar(const QString& text, double def) {
  const qsizetype bar = text.indexOf(QLatin1Char('|'));
  QString s = TrimCtl(bar < 0 ? text : text.left(bar));
  s.replace(QLatin1Char(','), QLatin1Char('.'));
  double v = 0;
  return parseDecimalPoint(s, v) ? v : def;
}

int32_t StrToIntDefClean(const QString& text, int32_t def) {
  // A sign and digits once the ends' control characters and every blank
  // are dropped, read in one pass without those copies: exports ask it of
  // every cell.
  qsizetype b = 0, e = text.size();
  while (b < e && isCtl(text[b])) ++b;
  while (e > b && isCtl(text[e - 1])) --e;
  char16_t s[12];
  qsizetype n = 0;
  for (qsizetype k = b; k < e; ++k) {
    const char16_t c = text[k].unicode();
    if (c == u' ' || c == kNbsp.unicode()) continue;
    if (n == qsizetype(std::size(s))) return def;  // longer than twelve: no int32
    s[n++] = c;
  }
  const qsizetype first = n > 0 && (s[0] == u'+' || s[0] == u'-') ? 1 : 0;
  if (first == n) return def;
  qlonglong v = 0;
  for (qsizetype i = first; i < n; ++i) {
    if (s[i] < u'0' || s[i] > u'9') return def;
    v = v * 10 + (s[i] - u'0');
  }
  if (s[0] == u'-') v = -v;
  if (v < INT32_MIN || v > INT32_MAX) return def;
  return static_cast<int32_t>(v);
}

QString XmlTagValue(const QString& fragment) {
  const qsizetype close = fragment.indexOf(QStringLiteral("</"));
  if (close < 0) return {};
  const qsizetype start = fragment.indexOf(QLatin1Char('>')) + 1;  // 0 when there is no ">"
  if (close <= start) return {};
  return shortStr(fragment.mid(start, close - start));
}

QStringList CommaTextToList(const QString& text) {
  // The comma-text form of string lists: items end at a comma or a blank
  // (codes up to 32) unless quoted; "" inside quotes is one quote.
  QStringList items;
  const qsizetype nul = text.indexOf(QChar(0));  // the text ends at a NUL, as a short string read does
  const qsizetype n = nul < 0 ? text.size() : nul;
  qsizetype p = 0;
  auto skipBlanks = [&] {
    while (p < n && text[p].unicode() >= 1 && text[p].unicode() <= 32) ++p;
  };
  skipBlanks();
  while (p < n) {
    QString item;
    if (text[p] == QLatin1Char('"')) {
      ++p;
      while (p < n) {
        if (text[p] == QLatin1Char('"')) {
          if (p + 1 < n && text[p + 1] == QLatin1Char('"')) {
            item += QLatin1Char('"');
            p += 2;
            continue;
          }
          ++p;
          break;
        }
        item += text[p++];
      }
    } else {
      const qsizetype b = p;
      while (p < n && text[p].unicode() > 32 && text[p] != QLatin1Char(',')) ++p;
      item = text.mid(b, p - b);
    }
    items.append(item);
    skipBlanks();
    if (p < n && text[p] == QLatin1Char(',')) {
      if (p + 1 == n) items.append(QString());
      ++p;
      skipBlanks();
    }
  }
  return items;
}

QString ListToCommaText(const QStringList& items) {
  // An item holding a blank, a control character, a comma or a quote is
  // quoted with inner quotes doubled; a single empty item is written "".
  if (items.size() == 1 && items[0].isEmpty()) return QStringLiteral("\"\"");
  QStringList out;
  for (const QString& it : items) {
    bool quote = false;
    for (QChar c : it)
      if (c.unicode() <= 32 || c == QLatin1Char(',') || c == QLatin1Char('"')) quote = true;
    out.append(quote
                   ? QLatin1Char('"') + QString(it).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"')
                   : it);
  }
  return out.join(QLatin1Char(','));
}

QString CommaTextValue(const QString& text, const QString& name) {
  for (const QString& it : CommaTextToList(text)) {
    const qsizetype eq = it.indexOf(QLatin1Char('='));
    if (eq < 0) continue;
    if (it.left(eq).compare(name, Qt::CaseInsensitive) == 0) return shortStr(it.mid(eq + 1));
  }
  return {};
}

QString CommaTextSetValue(const QString& text, const QString& name, const QString& value) {
  QStringList items = CommaTextToList(text);
  qsizetype at = -1;
  for (qsizetype i = 0; i < items.size() && at < 0; ++i) {
    const qsizetype eq = items[i].indexOf(QLatin1Char('='));
    if (eq >= 0 && items[i].left(eq).compare(name, Qt::CaseInsensitive) == 0) at = i;
  }
  if (value.isEmpty()) {
    if (at >= 0) items.removeAt(at);
  } else if (at >= 0) {
    items[at] = name + QLatin1Char('=') + value;
  } else {
    items.append(name + QLatin1Char('=') + value);
  }
  return ListToCommaText(items);
}

QString CommaTextValueSN(const QString& text) { return CommaTextValue(text, QStringLiteral("SN")); }

QString KeyOf5Codes(int32_t a, int32_t b, int32_t c, int32_t d, int32_t e) {
  auto f = [](int32_t v) {
    const qlonglong x = v;
    return (x < 0 ? QStringLiteral("-") : QString()) + QStringLiteral("%1").arg(std::llabs(x), 7, 10, QLatin1Char('0'));
  };
  return f(a) + QLatin1Char('=') + f(b) + QLatin1Char('=') + f(c) + QLatin1Char('=') + f(d) + QLatin1Char('=') + f(e);
}

double DivSafe(double a, double b) { return std::fabs(b) <= 1e-12 ? 0.0 : a / b; }

double DegMinSecToDeg(double deg, double min, double sec) { return deg + (min + sec / 60.0) / 60.0; }

QString HashMD5Hex(const QString& text, int32_t n) {
  const QByteArray digest = QCryptographicHash::hash(cp::toCp1251(text), QCryptographicHash::Md5);
  QString hex = QString::fromLatin1(digest.toHex()).toUpper();
  if (n > 0 && n < hex.size()) hex.truncate(n);
  return hex;
}

}  // namespace lmw
