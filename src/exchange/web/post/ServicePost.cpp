#include "exchange/web/post/ServicePost.h"

#include <pugixml.hpp>

#include <QDateTime>
#include <QStringDecoder>
#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>

#include "base/text/CodePage.h"
#include "common/Utilities.h"
#include "common/text/PlainXml1251.h"
#include "common/text/Xml1251.h"

namespace lmw::web {

QString ConnectionMessage() {
  return QStringLiteral("Ошибка соединения с сервером. Проверьте наличие соединения с интернет.");
}

QByteArray FieldInt(int64_t v) { return QByteArray::number(static_cast<qlonglong>(v)); }
QByteArray FieldDate(TDateTime d) { return toQDate(d).toString(QStringLiteral("yyyy-MM-dd")).toLatin1(); }
QByteArray FieldDateTime(TDateTime d) {
  return toQDateTime(d).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toLatin1();
}
QByteArray FieldFlag(bool v) { return v ? "1" : "0"; }
QByteArray FieldReal15(double v) { return QByteArray::number(v, 'f', 5).rightJustified(15, ' '); }
QByteArray FieldReal2(double v) { return QByteArray::number(v, 'f', 2); }

ServiceForm& ServiceForm::plain(const QByteArray& name, const QByteArray& value) {
  form_.add(name, value);
  return *this;
}
ServiceForm& ServiceForm::text(const QByteArray& name, const QString& value) {
  form_.addText(name, value, "windows-1251");
  return *this;
}
ServiceForm& ServiceForm::file(const QByteArray& name, const QString& fileName, const QByteArray& data) {
  form_.addFile(name, fileName, data, "application/octet-stream");
  return *this;
}

ServicePost::ServicePost() {
  http_.setHeader("Accept", "text/html, */*");
  http_.setUserAgent("Mozilla/3.0 (compatible; Indy Library)");
}

ServicePost::~ServicePost() = default;

QString ServicePost::Url(const QString& script) {
  return QStringLiteral("http://") + GetDiscountServer() + QLatin1Char('/') + script;
}

namespace {
bool isCp1251(const QByteArray& charset) {
  const QByteArray cs = charset.toLower();
  return cs.isEmpty() || cs == "windows-1251" || cs == "cp1251";
}
QString decodeBody(const QByteArray& body, const QByteArray& charset) {
  if (isCp1251(charset)) return cp::fromCp1251(body);
  QStringDecoder dec(charset.toLower().constData());
  if (!dec.isValid()) return cp::fromCp1251(body);
  return dec.decode(body);
}
}  // namespace

PostResult ServicePost::post(const QString& script, const ServiceForm& form) { return postUrl(Url(script), form); }

bool ServicePost::send(const QString& url, const ServiceForm& form, PostResult& r, net::Response& resp) {
  try {
    resp = http_.post(url, form.form());
    r.status = resp.status;
    r.ok = resp.status == 200;
  } catch (const net::HttpError& e) {
    r.error = e.text();
    note(r.error);
  }
  if (!r.ok) note(ConnectionMessage());
  return r.ok;
}

PostResult ServicePost::postUrl(const QString& url, const ServiceForm& form) {
  PostResult r;
  net::Response resp;
  if (send(url, form, r, resp)) r.text = decodeBody(resp.body, resp.charset);  // a failed answer's body is not read
  return r;
}

bool ServicePost::postRows(const QString& script, const ServiceForm& form, RowReply& rows) {
  PostResult r;
  net::Response resp;
  if (!send(Url(script), form, r, resp)) return false;
  if (!scanner_) scanner_ = std::make_unique<PlainXml1251>();
  rows = isCp1251(resp.charset) ? RowReply::parseCp1251(resp.body, scanner_.get())
                                : RowReply::parse(decodeBody(resp.body, resp.charset));
  if (!rows.blank() && !rows.wellFormed()) {
    note(rows.error());
    return false;
  }
  return true;
}

int64_t ReadInt(const QString& s) {
  bool ok = false;
  const qlonglong v = s.trimmed().toLongLong(&ok);
  return ok ? v : 0;
}

namespace {
// A figure as the server mostly writes it: an optional minus, digits and at
// most one point with digits after it, nothing around. Read straight from
// its characters, the same double as the text's toDouble gives (both round
// correctly); anything else, and zero (whose sign the general way decides),
// answers false and goes the general way.
template <class Ch>
bool plainFigure(const Ch* p, qsizetype n, double& out) {
  if (n == 0 || n > 40) return false;
  if (n <= 15) {
    // Digits alone (most counts and prices) read in one pass.
    int64_t k = 0;
    qsizetype j = 0;
    for (; j < n; ++j) {
      const auto d = static_cast<unsigned>(p[j] - Ch('0'));
      if (d > 9) break;
      k = k * 10 + d;
    }
    if (j == n) {
      if (k == 0) return false;
      out = double(k);
      return true;
    }
  }
  char buf[48];
  qsizetype i = 0, digits = 0;
  if (p[0] == Ch('-')) buf[i++] = '-';
  bool point = false;
  qsizetype afterPoint = 0;
  for (; i < n; ++i) {
    const auto c = p[i];
    if (c >= Ch('0') && c <= Ch('9')) {
      ++digits;
      if (point) ++afterPoint;
    } else if (c == Ch('.') && !point) {
      point = true;
    } else {
      return false;
    }
    buf[i] = char(c);
  }
  if (digits == 0 || (point && afterPoint == 0) || (p[0] == Ch('-') && (n < 2 || p[1] == Ch('.')))) return false;
  if (!point && digits <= 15) {
    // A whole figure (most counts and prices): its value is exact in a
    // double, as from_chars would give it.
    int64_t k = 0;
    for (qsizetype j = p[0] == Ch('-') ? 1 : 0; j < n; ++j) k = k * 10 + (p[j] - Ch('0'));
    if (k == 0) return false;
    out = p[0] == Ch('-') ? -double(k) : double(k);
    return true;
  }
  double v = 0;
  const auto [end, ec] = std::from_chars(buf, buf + n, v);
  if (ec != std::errc() || end != buf + n || v == 0) return false;
  out = v;
  return true;
}
}  // namespace

double ReadReal(const QString& s) {
  bool ok = false;
  // Most figures come plain: read where they lie.
  const QStringView v = QStringView(s).trimmed();
  double d = 0;
  if (plainFigure(v.utf16(), v.size(), d)) return d;
  if (std::none_of(v.begin(), v.end(), [](QChar c) { return c == u' ' || c == u'\u00A0' || c == u','; })) {
    d = v.toDouble(&ok);
    return ok ? d : 0;
  }
  QString t = s.trimmed();
  t.remove(QLatin1Char(' '));
  t.remove(QChar(0x00A0));
  t.replace(QLatin1Char(','), QLatin1Char('.'));
  d = t.toDouble(&ok);
  return ok ? d : 0;
}

TDateTime ReadDate(const QString& s, TDateTime def) {
  const QString t = s.trimmed();
  const QDateTime dt = QDateTime::fromString(t, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
  if (dt.isValid()) return fromQDateTime(dt);
  const QDate d = QDate::fromString(t.left(10), QStringLiteral("yyyy-MM-dd"));
  return d.isValid() && (t.size() == 10) ? fromQDate(d) : def;
}

QString EntityPass(QString s) {
  if (!s.contains(QLatin1Char('&'))) return s;  // every entity starts so
  static const std::pair<const char*, const char*> kEntities[] = {
      {"&amp;", "&"}, {"&lt;", "<"}, {"&gt;", ">"}, {"&apos;", "'"}, {"&quot;", "\""}};
  for (const auto& [from, to] : kEntities)
    s.replace(QLatin1String(from), QLatin1String(to), Qt::CaseInsensitive);
  return s;
}

int RowReply::column(const QString& name) const {
  const auto k = std::find(keys_.begin(), keys_.end(), name);
  return k == keys_.end() ? -1 : int(k - keys_.begin());
}

const RowReply::Field* RowReply::at(size_t row, int column) const {
  if (column < 0) return nullptr;
  const size_t from = row == 0 ? 0 : rowEnds_[row - 1];
  // A row has a name once: where rows give their fields in the order first
  // met, the field is at the place of its name.
  if (from + size_t(column) < rowEnds_[row] && fields_[from + size_t(column)].key == column)
    return &fields_[from + size_t(column)];
  for (size_t i = from; i < rowEnds_[row]; ++i)
    if (fields_[i].key == column) return &fields_[i];
  return nullptr;
}

QString RowReply::valueAt(size_t row, int column) const {
  const Field* f = at(row, column);
  if (!f) return QString();
  return f->cp1251 >= 0 ? cp::fromCp1251(f->value, f->cp1251) : QString::fromUtf8(f->value);
}

double RowReply::real(size_t row, const QString& name) const { return real(row, column(name)); }

double RowReply::real(size_t row, int column) const {
  const Field* f = at(row, column);
  if (!f) return ReadReal(QString());
  double d = 0;
  // No text made for a plain figure; its bytes are ASCII in either page.
  if (plainFigure(f->value, f->cp1251 >= 0 ? qsizetype(f->cp1251) : qsizetype(std::strlen(f->value)), d)) return d;
  return ReadReal(valueAt(row, column));
}

RowReply RowReply::parse(const QString& reply) {
  if (reply.trimmed().isEmpty()) return RowReply();
  return parseUtf8(reply.toUtf8());
}

namespace {
// Whether each Windows-1251 byte's character is a blank, as a text's
// trimming takes it.
const std::array<bool, 256>& blank1251() {
  static const std::array<bool, 256> t = [] {
    std::array<bool, 256> b{};
    for (int c = 0; c < 256; ++c) b[size_t(c)] = QChar(cp::kCp1251ToUnicode[c]).isSpace();
    return b;
  }();
  return t;
}
}  // namespace

bool RowReply::nameBytes(size_t row, int column, std::string_view& out) const {
  const Field* f = at(row, column);
  if (!f || f->cp1251 <= 0) return false;
  // A byte is a character in this page: trimmed as bytes, and with no
  // entity in them the name is their text.
  const auto& blank = blank1251();
  const auto* b = reinterpret_cast<const unsigned char*>(f->value);
  const unsigned char* e = b + f->cp1251;
  while (b < e && blank[*b]) ++b;
  while (e > b && blank[e[-1]]) --e;
  if (e == b || std::memchr(b, '&', size_t(e - b))) return false;
  out = std::string_view(reinterpret_cast<const char*>(b), size_t(e - b));
  return true;
}

QString RowReply::name(size_t row, int column) const {
  if (std::string_view b; nameBytes(row, column, b)) return cp::fromCp1251(b.data(), qsizetype(b.size()));
  return EntityPass(valueAt(row, column).trimmed());
}

RowReply RowReply::parseCp1251(const QByteArray& reply, PlainXml1251* scanner) {
  // A reply of blanks alone is none, as its text would be.
  const auto& blank = blank1251();
  const auto* b = reinterpret_cast<const unsigned char*>(reply.constData());
  if (std::all_of(b, b + reply.size(), [&blank](unsigned char c) { return blank[c]; })) return RowReply();
  RowReply out;
  PlainXml1251 own;
  if (scanPlainCp1251(reply, scanner ? *scanner : own, out)) return out;
  return parseUtf8(Cp1251AsUtf8(reply));
}

// The plain shape (see PlainXml1251) with names of ASCII alone, walked as
// the parser's tree is walked: rows at any depth below the root, each row's
// elements its fields, a field's text its value (none for blanks alone or
// for elements), a row's first field of a name giving its value. The values
// stay the reply's bytes. Anything else answers false.
bool RowReply::scanPlainCp1251(const QByteArray& reply, PlainXml1251& xml, RowReply& out) {
  auto held = std::make_shared<const QByteArray>(reply);  // the bytes the values lie in
  if (!xml.scan(held->constData(), size_t(held->size()))) return false;
  const std::vector<std::string_view>& names = xml.names();
  // An upper-half byte in a name is a character of the page: such names the
  // parser's way reads.
  for (const std::string_view n : names)
    if (std::any_of(n.begin(), n.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; })) return false;
  const auto rowName = std::find(names.begin(), names.end(), std::string_view("row"));
  const uint32_t row = rowName == names.end() ? ~0u : uint32_t(rowName - names.begin());
  RowReply r;
  r.blank_ = false;
  r.ok_ = true;
  std::vector<int> keyOf(names.size(), -1);  // each name's key, once met as a field
  // Every field is an element: room for them all made at once and written
  // in place, the list cut to the fields at the end.
  r.fields_.resize(xml.elements().size());
  Field* const fields = r.fields_.data();
  size_t nf = 0;
  const std::vector<PlainXml1251::Element>& el = xml.elements();
  static const char kNone[] = "";
  // The root is none of the rows; below it, a row's descendants are not
  // looked into for rows.
  for (uint32_t i = 1; i < el.size();) {
    if (el[i].name != row) {
      ++i;
      continue;
    }
    const size_t from = nf;
    uint64_t seen = 0;  // the names this row has had: the first 64 by bits
    for (uint32_t c = i + 1; c < el[i].end; c = el[c].end) {
      const PlainXml1251::Element& f = el[c];
      int& key = keyOf[f.name];
      if (key < 0) {
        key = int(r.keys_.size());
        r.keys_.push_back(QString::fromLatin1(names[f.name].data(), qsizetype(names[f.name].size())));
      }
      if (key < 64 ? (seen >> key & 1) != 0
                   : std::any_of(fields + from, fields + nf,
                                 [&](const Field& x) { return x.key == key; }))
        continue;
      if (key < 64) seen |= uint64_t(1) << key;
      fields[nf++] = {key, f.text ? f.text : kNone, int(f.textLen)};
    }
    if (r.rowEnds_.empty()) {
      // The rest is taken to be rows like the first: room for them at once.
      r.rowEnds_.reserve((el.size() - i) / (el[i].end - i) + 1);
    }
    r.rowEnds_.push_back(nf);
    i = el[i].end;
  }
  r.fields_.resize(nf);
  r.doc_ = std::move(held);
  out = std::move(r);
  return true;
}

RowReply RowReply::parseUtf8(const QByteArray& utf8) {
  RowReply out;
  out.blank_ = false;
  auto doc = std::make_shared<pugi::xml_document>();
  const pugi::xml_parse_result res = doc->load_buffer(utf8.constData(), static_cast<size_t>(utf8.size()),
                                                      pugi::parse_default, pugi::encoding_utf8);
  if (!res) {
    out.error_ = QString::fromUtf8(res.description());
    return out;
  }
  out.ok_ = true;
  const pugi::xml_node root = doc->document_element();
  std::vector<std::pair<std::string, int>> names;  // the reply's names as bytes, with their key
  // Rows at any depth below the root, in document order.
  for (pugi::xml_node n = root.first_child(); n && n != root;) {
    if (n.type() == pugi::node_element && std::string_view(n.name()) == "row") {
      const size_t from = out.fields_.size();
      size_t next = 0;  // rows mostly name their fields in one order: the one after the last is tried first
      for (pugi::xml_node c = n.first_child(); c; c = c.next_sibling()) {
        if (c.type() != pugi::node_element) continue;
        const std::string_view name(c.name());
        auto k = next < names.size() && names[next].first == name ? names.begin() + std::ptrdiff_t(next) : names.end();
        if (k == names.end())
          k = std::find_if(names.begin(), names.end(), [&](const auto& e) { return e.first == name; });
        next = size_t(k - names.begin()) + 1;
        int key;
        if (k != names.end()) {
          key = k->second;
        } else {
          // Bytes that read as a text already met (a broken sequence) are
          // that text's name.
          const QString text = QString::fromUtf8(name.data(), qsizetype(name.size()));
          const auto t = std::find(out.keys_.begin(), out.keys_.end(), text);
          key = int(t - out.keys_.begin());
          if (t == out.keys_.end()) out.keys_.push_back(text);
          names.emplace_back(std::string(name), key);
        }
        // The first child of a name gives the row its value.
        if (std::none_of(out.fields_.begin() + std::ptrdiff_t(from), out.fields_.end(),
                         [&](const Field& f) { return f.key == key; }))
          out.fields_.push_back({key, c.child_value()});
      }
      out.rowEnds_.push_back(out.fields_.size());
    } else if (n.first_child()) {
      n = n.first_child();
      continue;
    }
    while (n && n != root && !n.next_sibling()) n = n.parent();
    if (n && n != root) n = n.next_sibling();
  }
  out.doc_ = std::move(doc);
  return out;
}

}  // namespace lmw::web
