#pragma once
// One request to a script of the chain's own web server: a multipart form
// posted to "http://" + the exchange server in use + "/" + script, answered
// by an acknowledgement or by a row reply (an XML document of `row`
// elements). Transport errors never escape: they go to the caller's
// protocol and count as a failure, as does any status but 200.
#include <QByteArray>
#include <QHash>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "base/dates/DateTime.h"
#include "platform/net/HttpClient.h"

namespace lmw {
class PlainXml1251;
}
namespace pugi {
class xml_document;
}

namespace lmw::web {

// The failure line of the hub exchange, the CRM and the sales search.
QString ConnectionMessage();

// The value formats of the fields.
QByteArray FieldInt(int64_t v);          // decimal, no grouping
QByteArray FieldDate(TDateTime d);       // "yyyy-mm-dd"
QByteArray FieldDateTime(TDateTime d);   // "yyyy-mm-dd hh:mm:ss"
QByteArray FieldFlag(bool v);            // "1" or "0"
QByteArray FieldReal15(double v);        // fifteen characters, five decimals, a point, blanks in front
QByteArray FieldReal2(double v);         // "##0.00" with a point

// A form of one request; fields go out in the order they are added.
class ServiceForm {
 public:
  ServiceForm& plain(const QByteArray& name, const QByteArray& value);
  ServiceForm& plain(const QByteArray& name, int64_t value) { return plain(name, FieldInt(value)); }
  // A text field in Windows-1251 (names, codes, notes and other free texts).
  ServiceForm& text(const QByteArray& name, const QString& value);
  ServiceForm& file(const QByteArray& name, const QString& fileName, const QByteArray& data);
  ServiceForm& action(const QByteArray& value) { return plain("action", value); }
  const net::Form& form() const { return form_; }

 private:
  net::Form form_;
};

struct PostResult {
  int status = 0;        // 0 when the transport failed
  bool ok = false;       // only a 200 answer
  QString text;          // the reply in its own charset; empty on failure
  QString error;         // the transport's message, if any
};

class RowReply;

// The window's client: one per window for its lifetime, its cookies kept
// between the window's requests.
class ServicePost {
 public:
  using Protocol = std::function<void(const QString&)>;
  ServicePost();
  ~ServicePost();
  // Where the lines of a failed request go: the transport's message, then
  // the connection message.
  void setProtocol(Protocol p) { protocol_ = std::move(p); }
  const Protocol& protocol() const { return protocol_; }
  static QString Url(const QString& script);
  PostResult post(const QString& script, const ServiceForm& form);
  // The same post to a whole address (the hub's upload, the mini edition's
  // server): the windows whose server is not the exchange server.
  PostResult postUrl(const QString& url, const ServiceForm& form);
  // A post answered by a row reply: false on a failed request or a reply
  // that is not XML (its reason in the protocol, no row applied).
  bool postRows(const QString& script, const ServiceForm& form, RowReply& rows);

 private:
  void note(const QString& line) const {
    if (protocol_) protocol_(line);
  }
  // The request: r's status, ok and error, the answer in resp when ok; a
  // failure writes its lines.
  bool send(const QString& url, const ServiceForm& form, PostResult& r, net::Response& resp);
  net::HttpClient http_;
  Protocol protocol_;
  std::unique_ptr<PlainXml1251> scanner_;  // kept from reply to reply
};

// A family's exchange over one window's post: its protocol also takes the
// post's failure lines.
class HubExchange {
 public:
  using Protocol = std::function<void(const QString&)>;
  HubExchange(ServicePost& post, Protocol protocol) : post_(post), protocol_(std::move(protocol)) {
    if (protocol_) post_.setProtocol(protocol_);
  }

 protected:
  void note(const QString& s) const {
    if (protocol_) protocol_(s);
  }
  ServicePost& post_;
  Protocol protocol_;
};

// The read-value conversions of the replies.
int64_t ReadInt(const QString& s);                     // 0 when unreadable
double ReadReal(const QString& s);                     // blanks dropped, "," as the point; 0 when unreadable
TDateTime ReadDate(const QString& s, TDateTime def);   // "yyyy-mm-dd" with an optional "hh:nn:ss"
// The five entities replaced once more, over the whole text, ignoring case;
// the server escapes some names twice.
QString EntityPass(QString s);

// The rows of a reply: every `row` element below the root, at any depth, in
// document order; for each, the text of its first child of a name.
class RowReply {
 public:
  static RowReply parse(const QString& reply);
  // The same of a reply's Windows-1251 bytes, read without a text between.
  // A scanner given keeps its lists for the next reply.
  static RowReply parseCp1251(const QByteArray& reply, PlainXml1251* scanner = nullptr);
  bool blank() const { return blank_; }     // empty after trimming: no rows, no success line
  bool wellFormed() const { return ok_; }   // false: the reply is not XML, no row applies
  size_t size() const { return rowEnds_.size(); }
  bool has(size_t row, const QString& name) const { return find(row, name) != nullptr; }
  QString text(size_t row, const QString& name) const { return value(row, name).trimmed(); }
  QString name(size_t row, const QString& field) const { return EntityPass(text(row, field)); }
  int64_t integer(size_t row, const QString& name) const { return ReadInt(value(row, name)); }
  double real(size_t row, const QString& name) const;
  TDateTime date(size_t row, const QString& name, TDateTime def) const {
    return ReadDate(value(row, name), def);
  }
  QString error() const { return error_; }
  // A field's name as an index among the reply's names (-1 where no row has
  // it): a walk over many rows finds its fields' names once.
  int column(const QString& name) const;
  QString name(size_t row, int column) const;
  // The Windows-1251 bytes name(row, column) decodes, where the reply's own
  // bytes give it as they stand (trimmed, no entity in them); false else.
  bool nameBytes(size_t row, int column, std::string_view& out) const;
  double real(size_t row, int column) const;

 private:
  // A row's fields by the index of their name among the reply's names: a
  // reply of 10,000 rows names its few fields once, not in a table per row.
  // The values stay the parsed document's own UTF-8 texts, or the scanned
  // reply's own bytes, until asked for.
  struct Field {
    int key;
    const char* value;
    int cp1251 = -1;  // from 0: the value is that many bytes of the reply's own page, not ended by a zero
  };
  static RowReply parseUtf8(const QByteArray& utf8);
  // The reply read straight from its bytes where it is of the plain shape
  // (rows of fields with plain texts under the root); false, out untouched,
  // for anything else, which the parser then reads.
  static bool scanPlainCp1251(const QByteArray& reply, PlainXml1251& xml, RowReply& out);
  const Field* find(size_t row, const QString& name) const { return at(row, column(name)); }
  const Field* at(size_t row, int column) const;
  QString value(size_t row, const QString& name) const { return valueAt(row, column(name)); }
  QString valueAt(size_t row, int column) const;
  bool blank_ = true, ok_ = false;
  QString error_;
  std::vector<QString> keys_;
  std::shared_ptr<const void> doc_;  // holds the values' bytes: the parsed document, or the scanned reply
  std::vector<Field> fields_;                      // every row's, row after row
  std::vector<size_t> rowEnds_;                    // where each row's fields end
};

}  // namespace lmw::web
