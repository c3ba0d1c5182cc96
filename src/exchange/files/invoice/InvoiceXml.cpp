// The XML files of the invoice on screen: the EDI invoice document, written
// line by line, and the Kanta packet, written straight in Windows-1251 as
// its tree prints.
#include <QDir>
#include <QStringEncoder>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "base/text/CodePage.h"
#include "base/Dates.h"
#include "base/dates/DateTime.h"
#include "base/messages/MessageCatalog.h"
#include "base/NumberText.h"
#include "base/text/SmallPoint.h"
#include "base/Rounding.h"
#include "base/text/StrUtils.h"
#include "base/money/Vat.h"
#include "base/text/ShortCopy.h"
#include "base/text/TextConv.h"
#include "clients/KlientDir.h"
#include "common/Dictionaries.h"
#include "common/StGCollect.h"
#include "common/text/Xml1251Writer.h"
#include "docs/invoices/Nakl.h"
#include "exchange/files/invoice/InvoiceExports.h"
#include "exchange/files/invoice/InvoiceTexts.h"
#include "model/clients/KlientLookup.h"
#include "model/docs/NkElem.h"
#include "platform/ini/IniFile.h"
#include "shell/Config.h"
#include "store/records/RecordsClient.h"

namespace lmw {

namespace {

// The EDI document's lines written as UTF-8 straight into one kept text:
// four spaces a level, "\r\n" after each line; a value's "&", "<" and ">"
// escaped; a CDATA text with a "]]>" in it closing one section and opening
// the next, so the text reads back whole.
class EdiWriter {
 public:
  // A line's fixed runs are 678 bytes, its values mostly under 120: room
  // for them at once, where a room too small would be grown by a copy of
  // all the bytes before.
  // Where to is given, the writer's bytes go to it a block at a time
  // (handIfFull) and it needs room for a block only.
  EdiWriter(size_t lines, FileWrittenWhole* to) : to_(to) {
    grow(to ? std::min(kRoom + lines * 800, kRoom + size_t(FileWrittenWhole::kBlock)) : kRoom + lines * 800 + kLineMost);
  }
  // The bytes so far handed to the file once they make a block.
  void handIfFull() {
    if (!to_ || size_ < size_t(FileWrittenWhole::kBlock)) return;
    out_.truncate(qsizetype(size_));
    to_->hand(out_);
    size_ = cap_ = 0;
    grow(kRoom + size_t(FileWrittenWhole::kBlock));
  }
  [[gnu::always_inline]] void open(int depth, std::string_view name) { lineEnd(tag(depth, name, '<', 3)); }
  [[gnu::always_inline]] void close(int depth, std::string_view name) {
    char* p = tag(depth, name, '/', 3);
    lineEnd(p);
  }
  void text(int depth, std::string_view name, QStringView v) { escaped(depth, name, utf8(v)); }
  void cdata(int depth, std::string_view name, QStringView v) { cdataUtf8(depth, name, utf8(v)); }
  // FmtNumPoint(w, d, x) as the value.
  [[gnu::always_inline]] void number(int depth, std::string_view name, int w, int d, double x) {
    char* p = start(depth, name, 160 + name.size() + 5);
    const int len = smallpoint::Into(p, w, d, x);
    if (len < 0) return text(depth, name, FmtNumPoint(w, d, x));
    end(p + len, name);
  }
  // The values of a line's checked way: a text escaped; bytes already
  // escaped; a record's field with a "]]>" in it, its sections restarted.
  void textValue(QStringView v) { size_ = size_t(escape(utf8(v), 0) - base_); }
  void plainValue(std::string_view v) {
    std::memcpy(room(v.size()), v.data(), v.size());
    size_ += v.size();
  }
  void cdataCpValue(std::string_view cp1251) {
    const std::string_view body = utf8(cp1251);
    char* p = room(9 + body.size() * 5 + 3);
    size_ = size_t(cdataInto(p, body) - base_);
  }
  // A goods line's bytes: room for the most a line takes made once
  // (lineStart), then each run and value written on from where the last
  // ended, with no check of its own; lineDone keeps where the line ended.
  // The rare values that may take more (an escaped field, a section
  // restarted, a long code, a figure past 160 bytes) go the checked way and
  // make that room again.
  char* lineStart() { return room(kLineMost); }
  void lineDone(char* p) { size_ = size_t(p - base_); }
  template <size_t N>
  [[gnu::always_inline]] static char* fixedAt(char* p, const char (&s)[N]) {
    std::memcpy(p, s, N - 1);
    return p + N - 1;
  }
  [[gnu::always_inline]] static char* wholeAt(char* p, int64_t v) { return smallpoint::WholeInto(p, v); }
  [[gnu::always_inline]] char* numberAt(char* p, int w, int d, double x) {
    const int len = smallpoint::Into(p, w, d, x);
    return len >= 0 ? p + len : longNumberAt(p, w, d, x);
  }
  // FmtNumPoint(w, 0, x) of a code (a whole number below 2^50, w up to 16):
  // its digits after the blanks that right-align them, with no rounding to
  // decide and no call for the padding.
  [[gnu::always_inline]] char* codeAt(char* p, int w, double x) {
    if (!(std::fabs(x) < 1125899906842624.0) || x != std::trunc(x)) return numberAt(p, w, 0, x);
    char t[24];
    const auto len = int(smallpoint::WholeInto(t, static_cast<int64_t>(x)) - t);
    const int pad = len < w ? w - len : 0;
    std::memset(p, ' ', 16);
    std::memcpy(p + pad, t, 24);
    return p + pad + len;
  }
  // A record's field (kFieldMost bytes at most) made UTF-8 in its place.
  [[gnu::always_inline]] char* cpAt(char* p, std::string_view cp1251) {
    char* const e = Cp1251AsUtf8Into(p, cp1251.data(), cp1251.size());
    if (std::find_if(p, e, [](char c) { return c == '&' || c == '<' || c == '>'; }) == e) return e;
    return escapedAt(p, e);
  }
  [[gnu::always_inline]] char* cdataCpAt(char* p, std::string_view cp1251) {
    // "]]>" is ASCII, which UTF-8 writes as the page does and never inside a
    // longer character: a field without it goes in as one section, made
    // UTF-8 in its place.
    if (cp1251.find("]]>") == std::string_view::npos)
      return copy(Cp1251AsUtf8Into(copy(p, "<![CDATA[", 9), cp1251.data(), cp1251.size()), "]]>", 3);
    lineDone(p);
    cdataCpValue(cp1251);
    return lineStart();
  }
  // Bytes already escaped.
  [[gnu::always_inline]] char* plainAt(char* p, std::string_view v) {
    if (v.size() <= kFieldMost) {
      std::memcpy(p, v.data(), v.size());
      return p + v.size();
    }
    lineDone(p);
    plainValue(v);
    return lineStart();
  }
  char* textAt(char* p, QStringView v) {
    lineDone(p);
    textValue(v);
    return lineStart();
  }
  [[gnu::noinline]] char* longNumberAt(char* p, int w, int d, double x) { return textAt(p, FmtNumPoint(w, d, x)); }
  // The UTF-8 bytes [p, e) written again escaped.
  [[gnu::noinline]] char* escapedAt(char* p, char* e) {
    lineDone(p);
    scratch_.assign(p, e);
    size_ = size_t(escape(scratch_, 0) - base_);
    return lineStart();
  }

  // The document's bytes; the writer is spent.
  QByteArray bytes() {
    out_.truncate(qsizetype(size_));
    base_ = nullptr;
    size_ = cap_ = 0;
    return std::move(out_);
  }

 private:
  // Room for n more bytes, and a block's copy over.
  [[gnu::always_inline]] char* room(size_t n) {
    if (cap_ - size_ < n + 16) grow(n + 16);
    return base_ + size_;
  }
  void grow(size_t n) {
    out_.resize(qsizetype(std::max(size_ + n, cap_ * 2)));
    base_ = out_.data();
    cap_ = size_t(out_.size());
  }
  [[gnu::always_inline]] static char* copy(char* d, const char* s, size_t n) {
    CopyShortBytes(d, s, n);
    return d + n;
  }
  // The indent, "<" (and "/" for an end tag) and the name, with room for
  // more bytes after.
  [[gnu::always_inline]] char* tag(int depth, std::string_view name, char kind, size_t more) {
    static const std::string kSpaces(64, ' ');
    const size_t ind = 4 * size_t(depth);
    char* p = room(ind + 2 + name.size() + more);
    if (ind <= kSpaces.size())
      p = copy(p, kSpaces.data(), ind);
    else
      p = static_cast<char*>(std::memset(p, ' ', ind)) + ind;
    *p++ = '<';
    if (kind == '/') *p++ = '/';
    return copy(p, name.data(), name.size());
  }
  [[gnu::always_inline]] void lineEnd(char* p) {
    std::memcpy(p, ">\r\n", 3);
    size_ = size_t(p + 3 - base_);
  }
  // A value's start tag with room for more bytes; where the value goes.
  [[gnu::always_inline]] char* start(int depth, std::string_view name, size_t more) {
    char* p = tag(depth, name, '<', 1 + more);
    *p++ = '>';
    return p;
  }
  // The end tag after the value ending at p (room made by its start).
  [[gnu::always_inline]] void end(char* p, std::string_view name) {
    *p++ = '<';
    *p++ = '/';
    lineEnd(copy(p, name.data(), name.size()));
  }
  // s escaped at the end of the buffer, with room for more bytes after.
  char* escape(std::string_view s, size_t more) {
    char* p = room(s.size() * 5 + more);
    for (const char c : s) {
      if (c == '&') {
        std::memcpy(p, "&amp;", 5);
        p += 5;
      } else if (c == '<') {
        std::memcpy(p, "&lt;", 4);
        p += 4;
      } else if (c == '>') {
        std::memcpy(p, "&gt;", 4);
        p += 4;
      } else {
        *p++ = c;
      }
    }
    return p;
  }
  void escaped(int depth, std::string_view name, std::string_view s) {
    size_ = size_t(start(depth, name, 0) - base_);
    end(escape(s, name.size() + 5), name);
  }
  void cdataUtf8(int depth, std::string_view name, std::string_view body) {
    // The sections' pieces: at most the body and a restart per "]]>".
    end(cdataInto(start(depth, name, 9 + body.size() * 5 + 3 + name.size() + 5), body), name);
  }
  // The sections of body at p (room made); where they end.
  static char* cdataInto(char* p, std::string_view body) {
    p = copy(p, "<![CDATA[", 9);
    size_t from = 0;
    for (size_t at; (at = body.find("]]>", from)) != std::string_view::npos; from = at + 3) {
      p = copy(p, body.data() + from, at - from);
      p = copy(p, "]]]]><![CDATA[>", 15);
    }
    p = copy(p, body.data() + from, body.size() - from);
    return copy(p, "]]>", 3);
  }
  std::string_view utf8(QStringView v) {
    scratch_.resize(size_t(enc_.requiredSpace(v.size())));
    char* const b = scratch_.data();
    return std::string_view(b, size_t(enc_.appendToBuffer(b, v) - b));
  }
  std::string_view utf8(std::string_view cp1251) {
    scratch_.resize(cp1251.size() * 3 + 4);
    char* const b = scratch_.data();
    return std::string_view(b, size_t(Cp1251AsUtf8Into(b, cp1251.data(), cp1251.size()) - b));
  }
  static constexpr size_t kRoom = 8192;
  // A record's field at most (its length is one byte), and a goods line at
  // most: its fixed runs (678 bytes), a whole number, five figures of 160,
  // two fields as UTF-8 (3 bytes a byte), the name in its section and two
  // codes of a field's length, with room over for the blocks copied.
  static constexpr size_t kFieldMost = 255;
  static constexpr size_t kLineMost =
      678 + 24 + 5 * 160 + 2 * (3 * kFieldMost + 4) + (9 + 3 * kFieldMost + 3) + 2 * kFieldMost + 64;
  FileWrittenWhole* to_;
  QByteArray out_;
  char* base_ = nullptr;
  size_t size_ = 0, cap_ = 0;
  std::string scratch_;
  // Each value on its own: a stateful encoder would keep a lone high
  // surrogate ending one value and pair it with the next value's start.
  QStringEncoder enc_{QStringConverter::Utf8, QStringConverter::Flag::Stateless};
};

void party(EdiWriter& w, const char* name, const QString& iln, const QString& inn, const QString& kpp,
           const QString& fullName, const QString& adress) {
  w.open(2, name);
  w.text(3, "ILN", TrimCtl(iln));
  w.text(3, "TaxID", TrimCtl(inn));
  w.text(3, "UtilizationRegisterNumber", TrimCtl(kpp));
  w.cdata(3, "Name", fullName);
  w.cdata(3, "StreetAndNumber", adress);
  w.cdata(3, "CityName", QString());
  w.close(2, name);
}

// A dictionary's code of a field, kept for the field's bytes it was last
// asked for.
class LastCode {
 public:
  explicit LastCode(QString (*lookup)(const QString&)) : lookup_(lookup) {}
  const QString& operator()(std::string_view field) {
    if (!known_ || field != field_) {
      field_.assign(field);
      code_ = lookup_(cp::fromCp1251(field.data(), qsizetype(field.size())));
      known_ = true;
      ascii_ = std::all_of(code_.cbegin(), code_.cend(), [](QChar c) { return c.unicode() < 0x80; });
      bytes_.clear();
      if (ascii_)
        for (const QChar c : code_) {
          const char b = char(c.unicode());
          bytes_ += b == '&' ? "&amp;" : b == '<' ? "&lt;" : b == '>' ? "&gt;" : std::string_view(&b, 1);
        }
    }
    return code_;
  }
  // The code as a text of the field: an ASCII code (the dictionaries' are)
  // as its bytes, which are its UTF-8, escaped once when looked up.
  [[gnu::always_inline]] char* writeAt(EdiWriter& w, char* p, std::string_view field) {
    const QString& code = (*this)(field);
    return ascii_ ? w.plainAt(p, bytes_) : w.textAt(p, code);
  }

 private:
  QString (*lookup_)(const QString&);
  std::string field_;
  QString code_;
  std::string bytes_;
  bool known_ = false, ascii_ = false;
};

QString isoDate(const Naklad_1& z) {
  return toQDate(EncodeDateSafe(z.d(), z.m(), z.g())).toString(QStringLiteral("yyyy-MM-dd"));
}

}  // namespace

namespace {

// The EDI document's bytes; where to is given, each block of them is handed
// to it as it is made, and the rest returned.
QByteArray ediBytes(const TNakl& nk, FileWrittenWhole* to) {
  const Naklad_1& z = nk.zn;
  Pk kl, gr;
  AttrKS(z.kod(), kl);
  AttrKS(GrupOfKl(z.kod()), gr);
  const Pk org = DocOrgCard(z.org_code());
  const QString date = isoDate(z);
  EdiWriter w(size_t(nk.StGBody().Count()), to);
  w.open(0, "Document-Invoice");
  w.open(1, "Invoice-Header");
  w.text(2, "InvoiceNumber", QString::number(z.n()));
  w.text(2, "InvoiceDate", date);
  w.text(2, "InvoiceCurrency", QStringLiteral("RUB"));
  w.text(2, "DocumentFunctionCode", QStringLiteral("O"));
  w.open(2, "Order");
  w.text(3, "BuyerOrderNumber", TrimCtl(z.prim()));
  w.close(2, "Order");
  w.open(2, "Delivery");
  w.text(3, "DeliveryLocationNumber", TrimCtl(kl.barcode()));
  w.text(3, "DeliveryDate", date);
  w.text(3, "ReceivingAdviceNumber", QString());
  w.close(2, "Delivery");
  w.close(1, "Invoice-Header");
  w.open(1, "Invoice-Parties");
  party(w, "Buyer", gr.barcode(), kl.DopInn(), kl.DopKpp(), kl.DopName(), kl.DopAdres());
  party(w, "Seller", org.barcode(), org.inn(), org.kpp(), org.FullName(), org.adress());
  party(w, "DeliveryPoint", kl.barcode(), kl.inn(), kl.kpp(), kl.FullName(), kl.adress());
  party(w, "Consignor", org.barcode(), org.inn(), org.kpp(), org.FullName(), org.adress());
  w.close(1, "Invoice-Parties");
  w.open(1, "Invoice-Lines");
  // The sums of each rate the lines carry: a 0 % or 18 % line is summed
  // under its own rate, not under 20.
  struct RateSums {
    double net = 0, vat = 0;
  };
  std::map<double, RateSums> byRate;
  byRate[10], byRate[20];
  // An invoice's lines mostly share their unit and their country: a text's
  // code is looked up again only where it differs from the line before.
  LastCode mera(MeraIsoStr), country(CountryIsoStr);
  VatRate split(20);
  const TStGCollect& body = nk.StGBody();
  for (int i = 0; i < body.Count(); ++i) {
    w.handIfFull();
    const Prihod_2& t = body.As<TNkElem>(i)->tl;
    const double kol = t.kol(), rate = t.pnds();
    split.use(rate);
    const double p = split.sumWithout(t.czg());  // SumWithoutNDS(false, czg, rate)
    const double v = split.ndsOfWithout(p);      // NDSOfSumWithout(false, p, rate)
    const double net = StoreReal48(p * kol), vat = StoreReal48(v * kol);
    // Every line has the same elements at the same depths: the bytes
    // between two values are one fixed run.
    char* o = w.lineStart();
    o = w.fixedAt(o, "        <Line>\r\n            <Line-Item>\r\n                <LineNumber>");
    o = w.wholeAt(o, i + 1);
    o = w.fixedAt(o, "</LineNumber>\r\n                <EAN>");
    o = w.cpAt(o, TrimCtlCp(t.name6View()));
    o = w.fixedAt(o, "</EAN>\r\n                <SupplierItemCode>");
    o = w.codeAt(o, 5, std::trunc(t.nn()));
    o = w.fixedAt(o, "</SupplierItemCode>\r\n                <ItemDescription>");
    o = w.cdataCpAt(o, TrimStrMode5Cp(t.nameView()));
    o = w.fixedAt(o, "</ItemDescription>\r\n                <InvoiceQuantity>");
    o = w.numberAt(o, 5, 3, kol);
    o = w.fixedAt(o, "</InvoiceQuantity>\r\n                <UnitOfMeasure>");
    o = mera.writeAt(w, o, t.name7View());
    o = w.fixedAt(o, "</UnitOfMeasure>\r\n                <InvoiceUnitNetPrice>");
    o = w.numberAt(o, 4, 2, StoreReal48(p));
    o = w.fixedAt(o, "</InvoiceUnitNetPrice>\r\n                <CountryOfOriginCode>");
    o = country.writeAt(w, o, t.name3View());
    o = w.fixedAt(o, "</CountryOfOriginCode>\r\n                <TaxRate>");
    o = w.numberAt(o, 2, 0, rate);
    o = w.fixedAt(o, "</TaxRate>\r\n                <TaxAmount>");
    o = w.numberAt(o, 4, 2, vat);
    o = w.fixedAt(o, "</TaxAmount>\r\n                <NetAmount>");
    o = w.numberAt(o, 4, 2, net);
    o = w.fixedAt(o, "</NetAmount>\r\n                <CustomsDeclarationNumber>");
    o = w.cpAt(o, TrimCtlCp(t.name4View()));
    o = w.fixedAt(o, "</CustomsDeclarationNumber>\r\n            </Line-Item>\r\n        </Line>\r\n");
    w.lineDone(o);
    RateSums& r = byRate[rate];
    r.net = StoreReal48(r.net + net);
    r.vat = StoreReal48(r.vat + vat);
  }
  w.close(1, "Invoice-Lines");
  w.open(1, "Invoice-Summary");
  w.text(2, "TotalLines", QString::number(body.Count()));
  double totalNet = 0, totalVat = 0;
  for (const auto& [rate, r] : byRate) totalNet += r.net, totalVat += r.vat;
  w.number(2, "TotalNetAmount", 4, 2, totalNet);
  w.number(2, "TotalTaxAmount", 4, 2, totalVat);
  w.open(2, "Tax-Summary");
  // The lines of 10 and 20 first, always there, then each other rate met.
  std::vector<double> order{10, 20};
  for (const auto& [rate, r] : byRate)
    if (rate != 10 && rate != 20) order.push_back(rate);
  for (double rate : order) {
    const RateSums& r = byRate[rate];
    w.open(3, "Tax-Summary-Line");
    w.text(4, "TaxRate", FmtNumPoint(1, 0, rate));
    w.number(4, "TaxAmount", 4, 2, r.vat);
    w.number(4, "TaxableAmount", 4, 2, r.net);
    w.close(3, "Tax-Summary-Line");
  }
  w.close(2, "Tax-Summary");
  w.close(1, "Invoice-Summary");
  w.close(0, "Document-Invoice");
  return w.bytes();
}

}  // namespace

QByteArray InvoiceEdiBytes(const TNakl& nk) { return ediBytes(nk, nullptr); }

void SaveInvoiceEdi(const TNakl& nk, const QString& path) {
  FileWrittenWhole::save(path, [&](FileWrittenWhole* file) { return ediBytes(nk, file); });
}

void ExportToEDI(TNakl& nk) {
  const QString folder = AskInvoiceExportFolder(QStringLiteral("DirEDI"));
  if (folder.isEmpty()) return;
  SaveInvoiceEdi(nk, QDir(folder).filePath(QString::number(nk.zn.n()) + QStringLiteral(".xml")));
  ShowMessCode(214);
}

namespace {

// The packet's name and department, from the buyer's card (its bytes left
// to kantaBytes).
TKantaPacket kantaNamed(const TNakl& nk) {
  const Naklad_1& z = nk.zn;
  Pk kl;
  AttrKS(z.kod(), kl);
  const QString prim3 = TrimCtl(kl.Prim3());
  TKantaPacket k;
  k.prefix = prim3.left(7);
  k.dep = TrimCtl(prim3.mid(8, 10));
  k.name = k.prefix + QLatin1Char('_') + QString::number(z.n()) + QStringLiteral(".xml");
  return k;
}

// The packet's bytes; where to is given, each block of them is handed to
// it as it is made, and the rest returned.
QByteArray kantaBytes(const TNakl& nk, const TKantaPacket& k, FileWrittenWhole* to) {
  const Naklad_1& z = nk.zn;
  const Pk org = DocOrgCard(z.org_code());
  const QString date = toQDate(EncodeDateSafe(z.d(), z.m(), z.g())).toString(QStringLiteral("dd.MM.yyyy"));
  // Written as pugixml writes such a tree (its escapes of the values as
  // they are), straight into the file's bytes.
  constexpr XmlOddChars kAsIs = XmlOddChars::AsPugixml;
  const TStGCollect& body = nk.StGBody();
  Xml1251Writer w({"  ", "\r\n"});
  const size_t all = 4096 + size_t(body.Count()) * 320;
  w.reserve(to ? std::min(all, size_t(FileWrittenWhole::kBlock) + 8192) : all);
  w.open("PACKET");
  w.attr("TYPE", u"12", kAsIs);
  w.attr("NAME", u"Электронная накладная", kAsIs);
  w.attrInt("ID", z.n());
  w.attr("FROM", TrimCtl(org.name()), kAsIs);
  w.open("SUPPLY");
  auto child = [&](const char* name, QStringView v) {
    w.open(name);
    w.text(v, kAsIs);
    w.close();
  };
  child("INVOICE_NUM", QString::number(z.n()));
  child("FACTURA_NUM", QString::number(z.dop_sf_n() >= 1 ? z.dop_sf_n() : z.n()));
  child("INVOICE_DATE", date);
  if (!k.dep.isEmpty()) child("DEP_ID", k.dep);
  const QString order = TrimCtl(z.prim());
  if (!order.isEmpty()) child("ORDER_ID", order);
  child("PAYDATE", date);
  w.open("ITEMS");
  // Every item has the same leaves: their tags made once, as pieces.
  const Xml1251Writer::Pieces item = w.pieces([](Xml1251Writer& x) {
    x.open("ITEM");
    for (const char* leaf : {"CODE", "NAME", "QTTY", "SPRICE", "NDS", "SNDSSUM", "VENDORBARCODE"}) {
      x.open(leaf);
      x.textPlain(Xml1251Writer::hole(), 1);
      x.close();
    }
    x.close();
  });
  VatRate vat(20);
  for (int i = 0; i < body.Count(); ++i) {
    const Prihod_2& t = body.As<TNkElem>(i)->tl;
    w.beginPieces();
    w.piece(item, 0);
    w.holeInt(static_cast<qint64>(std::trunc(t.nn())));
    w.piece(item, 1);
    w.holeBytes(TrimStrMode5Cp(t.nameView()), false, kAsIs);  // TrimStrMode(name, 5)
    w.piece(item, 2);
    // Each figure decoded from its record bytes once.
    const double kol = t.kol(), czg = t.czg(), pnds = t.pnds();
    w.holeInt(static_cast<qint64>(std::trunc(kol)));
    w.piece(item, 3);
    vat.use(pnds);
    w.holeNumber(6, 4, vat.withoutRound2(czg), false);  // SumWithoutNDSRound2(czg, pnds)
    w.piece(item, 4);
    w.holeNumber(1, 0, pnds, false);
    w.piece(item, 5);
    w.holeNumber(4, 2, vat.ndsRound2(kol * czg), false);  // SumNDSRound2(kol * czg, pnds)
    w.piece(item, 6);
    w.holeBytes(t.name6View().substr(0, 12), false, kAsIs);  // a character a byte
    w.piece(item, 7);
    w.endPieces(item);
    if (to && w.size() >= size_t(FileWrittenWhole::kBlock)) w.handTo(*to);
  }
  return w.finish();
}

}  // namespace

TKantaPacket InvoiceKantaPacket(const TNakl& nk) {
  TKantaPacket k = kantaNamed(nk);
  k.bytes = kantaBytes(nk, k, nullptr);
  return k;
}

void SaveInvoiceKanta(const TNakl& nk, const QString& path) {
  const TKantaPacket k = kantaNamed(nk);
  FileWrittenWhole::save(path, [&](FileWrittenWhole* file) { return kantaBytes(nk, k, file); });
}

void ExportToKanta(TNakl& nk) {
  const TKantaPacket k = kantaNamed(nk);
  // The prefix comes from the client card: a path in it must not lead the
  // file out of the folder.
  if (!SafeNamePart(k.prefix)) {
    MesError(QStringLiteral("Код клиента для имени файла содержит недопустимые символы (\"/\", \"\\\" или \"..\"): ") +
             k.prefix + QStringLiteral(". Файл не записан."));
    return;
  }
  QString folder = GlobalIni().readString(QStringLiteral("Kanta"), QStringLiteral("Dir"), QString()).trimmed();
  if (folder.isEmpty()) folder = AskInvoiceExportFolder(QStringLiteral("DirKanta"));
  if (folder.isEmpty()) return;
  FileWrittenWhole::save(QDir(folder).filePath(k.name), [&](FileWrittenWhole* file) { return kantaBytes(nk, k, file); });
  ShowMessCode(214);
}

}  // namespace lmw
