#include "exchange/web/post/ServicePost.h"

#include <pugixml.hpp>

#include <QDateTime>
#include <QStringDecoder>
#include <algorithm>
#include <string>
#include <string_view>
#include <utility>

#include "base/CodePage.h"
#include "common/Utilities.h"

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

QString ServicePost::Url(const QString& script) {
  return QStringLiteral("http://") + GetDiscountServer() + QLatin1Char('/') + script;
}

namespace {
QString decodeBody(const QByteArray& body, const QByteArray& charset) {
  const QByteArray cs = charset.toLower();
  if (cs.isEmpty() || cs == "windows-1251" || cs == "cp1251") return cp::fromCp1251(body);
  QStringDecoder dec(cs.constData());
  if (!dec.isValid()) return cp::fromCp1251(body);
  return dec.decode(body);
}
}  // namespace

PostResult ServicePost::post(const QString& script, const ServiceForm& form) { return postUrl(Url(script), form); }

PostResult ServicePost::postUrl(const QString& url, const ServiceForm& form) {
  PostResult r;
  try {
    const net::Response resp = http_.post(url, form.form());
    r.status = resp.status;
    r.ok = resp.status == 200;
    if (r.ok) r.text = decodeBody(resp.body, resp.charset);  // a failed answer's body is not read
  } catch (const net::HttpError& e) {
    r.error = e.text();
    note(r.error);
  }
  if (!r.ok) note(ConnectionMessage());
  return r;
}

bool ServicePost::postRows(const QString& script, const ServiceForm& form, RowReply& rows) {
  const PostResult r = post(script, form);
  if (!r.ok) return false;
  rows = RowReply::parse(r.text);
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

double ReadReal(const QString& s) {
  bool ok = false;
  // Most figures come plain: read where they lie.
  const QStringView v = QStringView(s).trimmed();
  if (std::none_of(v.begin(), v.end(), [](QChar c) { return c == u' ' || c == u'\u00A0' || c == u','; })) {
    const double d = v.toDouble(&ok);
    return ok ? d : 0;
  }
  QString t = s.trimmed();
  t.remove(QLatin1Char(' '));
  t.remove(QChar(0x00A0));
  t.replace(QLatin1Char(','), QLatin1Char('.'));
  const double d = t.toDouble(&ok);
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

const QString* RowReply::find(size_t row, const QString& name) const {
  const auto k = std::find(keys_.begin(), keys_.end(), name);
  if (k == keys_.end()) return nullptr;
  const int key = int(k - keys_.begin());
  for (const Field& f : rows_[row])
    if (f.key == key) return &f.value;
  return nullptr;
}

RowReply RowReply::parse(const QString& reply) {
  RowReply out;
  if (reply.trimmed().isEmpty()) return out;
  out.blank_ = false;
  const QByteArray utf8 = reply.toUtf8();
  pugi::xml_document doc;
  const pugi::xml_parse_result res = doc.load_buffer(utf8.constData(), static_cast<size_t>(utf8.size()),
                                                     pugi::parse_default, pugi::encoding_utf8);
  if (!res) {
    out.error_ = QString::fromUtf8(res.description());
    return out;
  }
  out.ok_ = true;
  const pugi::xml_node root = doc.document_element();
  std::vector<std::pair<std::string, int>> names;  // the reply's names as bytes, with their key
  // Rows at any depth below the root, in document order.
  for (pugi::xml_node n = root.first_child(); n && n != root;) {
    if (n.type() == pugi::node_element && std::string_view(n.name()) == "row") {
      std::vector<Field> row;
      for (pugi::xml_node c = n.first_child(); c; c = c.next_sibling()) {
        if (c.type() != pugi::node_element) continue;
        const std::string_view name(c.name());
        const auto k = std::find_if(names.begin(), names.end(), [&](const auto& e) { return e.first == name; });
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
        if (std::none_of(row.begin(), row.end(), [&](const Field& f) { return f.key == key; }))
          row.push_back({key, QString::fromUtf8(c.child_value())});
      }
      out.rows_.push_back(std::move(row));
    } else if (n.first_child()) {
      n = n.first_child();
      continue;
    }
    while (n && n != root && !n.next_sibling()) n = n.parent();
    if (n && n != root) n = n.next_sibling();
  }
  return out;
}

}  // namespace lmw::web
