// The XML files of the invoice on screen: the EDI invoice document, written
// line by line, and the Kanta packet, built as a tree and written in
// Windows-1251.
#include <QDir>
#include <QStringEncoder>
#include <cmath>
#include <pugixml.hpp>
#include <string>
#include <string_view>

#include "base/Dates.h"
#include "base/DateTime.h"
#include "base/MessageCatalog.h"
#include "base/NumberText.h"
#include "base/Real48.h"
#include "base/StrUtils.h"
#include "base/money/Vat.h"
#include "base/text/TextConv.h"
#include "clients/KlientDir.h"
#include "common/Dictionaries.h"
#include "common/StGCollect.h"
#include "common/text/Xml1251.h"
#include "docs/invoices/Nakl.h"
#include "exchange/files/invoice/InvoiceExports.h"
#include "exchange/files/invoice/InvoiceTexts.h"
#include "model/clients/KlientLookup.h"
#include "model/docs/NkElem.h"
#include "platform/ini/IniFile.h"
#include "shell/Config.h"
#include "store/RecordsClient.h"

namespace lmw {

namespace {

// A value kept as the records keep it: through the 6-byte real.
double real48(double x) {
  unsigned char b[6];
  doubleToReal48(x, b);
  return real48ToDouble(b);
}

// The EDI document's lines written as UTF-8 straight into one kept text:
// four spaces a level, "\r\n" after each line; a value's "&", "<" and ">"
// escaped; a CDATA text with a "]]>" in it closing one section and opening
// the next, so the text reads back whole.
class EdiWriter {
 public:
  EdiWriter() { out_.reserve(1 << 20); }
  void open(int depth, std::string_view name) {
    indent(depth);
    out_ += '<';
    out_ += name;
    out_ += ">\r\n";
  }
  void close(int depth, std::string_view name) {
    indent(depth);
    out_ += "</";
    out_ += name;
    out_ += ">\r\n";
  }
  void text(int depth, std::string_view name, QStringView v) {
    start(depth, name);
    // The runs between the characters escaped go in whole.
    const std::string_view s = utf8(v);
    size_t from = 0;
    for (size_t i = 0; i < s.size(); ++i) {
      const char c = s[i];
      const char* escaped = c == '&' ? "&amp;" : c == '<' ? "&lt;" : c == '>' ? "&gt;" : nullptr;
      if (!escaped) continue;
      out_.append(s.data() + from, i - from);
      out_ += escaped;
      from = i + 1;
    }
    out_.append(s.data() + from, s.size() - from);
    end(name);
  }
  void cdata(int depth, std::string_view name, QStringView v) {
    start(depth, name);
    out_ += "<![CDATA[";
    const std::string_view body = utf8(v);
    size_t from = 0;
    for (size_t at; (at = body.find("]]>", from)) != std::string_view::npos; from = at + 3) {
      out_ += body.substr(from, at - from);
      out_ += "]]]]><![CDATA[>";
    }
    out_ += body.substr(from);
    out_ += "]]>";
    end(name);
  }
  // FmtNumPoint(w, d, x) as the value.
  void number(int depth, std::string_view name, int w, int d, double x) {
    char n[48];
    const int len = NumPointInto(n, d, x);
    if (len < 0) return text(depth, name, FmtNumPoint(w, d, x));
    start(depth, name);
    if (len < w) out_.append(size_t(w - len), ' ');
    out_.append(n, size_t(len));
    end(name);
  }
  QByteArray bytes() const { return QByteArray(out_.data(), qsizetype(out_.size())); }

 private:
  void indent(int depth) { out_.append(size_t(4 * depth), ' '); }
  void start(int depth, std::string_view name) {
    indent(depth);
    out_ += '<';
    out_ += name;
    out_ += '>';
  }
  void end(std::string_view name) {
    out_ += "</";
    out_ += name;
    out_ += ">\r\n";
  }
  std::string_view utf8(QStringView v) {
    scratch_.resize(size_t(enc_.requiredSpace(v.size())));
    char* const b = scratch_.data();
    return std::string_view(b, size_t(enc_.appendToBuffer(b, v) - b));
  }
  std::string out_, scratch_;
  QStringEncoder enc_{QStringConverter::Utf8};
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

// A dictionary's code of a text, kept for the text it was last asked for.
class LastCode {
 public:
  explicit LastCode(QString (*lookup)(const QString&)) : lookup_(lookup) {}
  const QString& operator()(const QString& text) {
    if (!known_ || text != text_) {
      text_ = text;
      code_ = lookup_(text);
      known_ = true;
    }
    return code_;
  }

 private:
  QString (*lookup_)(const QString&);
  QString text_, code_;
  bool known_ = false;
};

QString isoDate(const Naklad_1& z) {
  return toQDate(EncodeDateSafe(z.d(), z.m(), z.g())).toString(QStringLiteral("yyyy-MM-dd"));
}

}  // namespace

QByteArray InvoiceEdiBytes(const TNakl& nk) {
  const Naklad_1& z = nk.zn;
  Pk kl, gr;
  AttrKS(z.kod(), kl);
  AttrKS(GrupOfKl(z.kod()), gr);
  const Pk org = KlientDir().AttrOrg(z.org_code() + 1);
  const QString date = isoDate(z);
  EdiWriter w;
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
  double net10 = 0, vat10 = 0, netOther = 0, vatOther = 0;
  // An invoice's lines mostly share their unit and their country: a text's
  // code is looked up again only where it differs from the line before.
  LastCode mera(MeraIsoStr), country(CountryIsoStr);
  const TStGCollect& body = nk.StGBody();
  for (int i = 0; i < body.Count(); ++i) {
    const Prihod_2& t = body.As<TNkElem>(i)->tl;
    const double p = SumWithoutNDS(false, t.czg(), t.pnds());
    const double v = SumNDSInSum(false, t.czg(), t.pnds());
    const double net = real48(p * t.kol()), vat = real48(v * t.kol());
    w.open(2, "Line");
    w.open(3, "Line-Item");
    w.text(4, "LineNumber", QString::number(i + 1));
    w.text(4, "EAN", TrimCtl(t.name6()));
    w.number(4, "SupplierItemCode", 5, 0, std::trunc(t.nn()));
    w.cdata(4, "ItemDescription", TrimStrMode(t.name(), 5));
    w.number(4, "InvoiceQuantity", 5, 3, t.kol());
    w.text(4, "UnitOfMeasure", mera(t.name7()));
    w.number(4, "InvoiceUnitNetPrice", 4, 2, real48(p));
    w.text(4, "CountryOfOriginCode", country(t.name3()));
    w.number(4, "TaxRate", 2, 0, t.pnds());
    w.number(4, "TaxAmount", 4, 2, vat);
    w.number(4, "NetAmount", 4, 2, net);
    w.text(4, "CustomsDeclarationNumber", TrimCtl(t.name4()));
    w.close(3, "Line-Item");
    w.close(2, "Line");
    if (t.pnds() == 10) {
      net10 = real48(net10 + net);
      vat10 = real48(vat10 + vat);
    } else {
      netOther = real48(netOther + net);
      vatOther = real48(vatOther + vat);
    }
  }
  w.close(1, "Invoice-Lines");
  w.open(1, "Invoice-Summary");
  w.text(2, "TotalLines", QString::number(body.Count()));
  w.number(2, "TotalNetAmount", 4, 2, net10 + netOther);
  w.number(2, "TotalTaxAmount", 4, 2, vat10 + vatOther);
  w.open(2, "Tax-Summary");
  const struct {
    const char* rate;
    double vat, net;
  } sums[] = {{"10", vat10, net10}, {"20", vatOther, netOther}};
  for (const auto& s : sums) {
    w.open(3, "Tax-Summary-Line");
    w.text(4, "TaxRate", QString::fromLatin1(s.rate));
    w.number(4, "TaxAmount", 4, 2, s.vat);
    w.number(4, "TaxableAmount", 4, 2, s.net);
    w.close(3, "Tax-Summary-Line");
  }
  w.close(2, "Tax-Summary");
  w.close(1, "Invoice-Summary");
  w.close(0, "Document-Invoice");
  return w.bytes();
}

void ExportToEDI(TNakl& nk) {
  const QString folder = AskInvoiceExportFolder(QStringLiteral("DirEDI"));
  if (folder.isEmpty()) return;
  WriteFileWhole(QDir(folder).filePath(QString::number(nk.zn.n()) + QStringLiteral(".xml")), InvoiceEdiBytes(nk));
  ShowMessCode(214);
}

TKantaPacket InvoiceKantaPacket(const TNakl& nk) {
  const Naklad_1& z = nk.zn;
  Pk kl;
  AttrKS(z.kod(), kl);
  const Pk org = KlientDir().AttrOrg(z.org_code() + 1);
  const QString prim3 = TrimCtl(kl.Prim3());
  TKantaPacket k;
  k.prefix = prim3.left(7);
  k.dep = TrimCtl(prim3.mid(8, 10));
  k.name = k.prefix + QLatin1Char('_') + QString::number(z.n()) + QStringLiteral(".xml");
  const QString date = toQDate(EncodeDateSafe(z.d(), z.m(), z.g())).toString(QStringLiteral("dd.MM.yyyy"));
  auto u8 = [](const QString& s) { return s.toUtf8(); };
  pugi::xml_document doc;
  pugi::xml_node root = doc.append_child("PACKET");
  root.append_attribute("TYPE") = "12";
  root.append_attribute("NAME") = u8(QStringLiteral("Электронная накладная")).constData();
  root.append_attribute("ID") = u8(QString::number(z.n())).constData();
  root.append_attribute("FROM") = u8(TrimCtl(org.name())).constData();
  pugi::xml_node supply = root.append_child("SUPPLY");
  // The values go through one kept buffer: the tree copies each.
  std::string buf;
  QStringEncoder enc(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
  auto child = [&](pugi::xml_node parent, const char* name, const QString& v) {
    buf.resize(size_t(enc.requiredSpace(v.size())) + 1);
    char* const b = buf.data();
    *enc.appendToBuffer(b, v) = '\0';
    parent.append_child(name).text().set(b);
  };
  child(supply, "INVOICE_NUM", QString::number(z.n()));
  child(supply, "FACTURA_NUM", QString::number(z.dop_sf_n() >= 1 ? z.dop_sf_n() : z.n()));
  child(supply, "INVOICE_DATE", date);
  if (!k.dep.isEmpty()) child(supply, "DEP_ID", k.dep);
  const QString order = TrimCtl(z.prim());
  if (!order.isEmpty()) child(supply, "ORDER_ID", order);
  child(supply, "PAYDATE", date);
  pugi::xml_node items = supply.append_child("ITEMS");
  const TStGCollect& body = nk.StGBody();
  for (int i = 0; i < body.Count(); ++i) {
    const Prihod_2& t = body.As<TNkElem>(i)->tl;
    pugi::xml_node item = items.append_child("ITEM");
    child(item, "CODE", QString::number(static_cast<qint64>(std::trunc(t.nn()))));
    child(item, "NAME", TrimStrMode(t.name(), 5));
    child(item, "QTTY", QString::number(static_cast<qint64>(std::trunc(t.kol()))));
    child(item, "SPRICE", FmtNumPoint(6, 4, SumWithoutNDSRound2(t.czg(), t.pnds())));
    child(item, "NDS", FmtNumPoint(1, 0, t.pnds()));
    child(item, "SNDSSUM", FmtNumPoint(4, 2, SumNDSRound2(t.kol() * t.czg(), t.pnds())));
    child(item, "VENDORBARCODE", t.name6().left(12));
  }
  k.bytes = Xml1251Bytes(doc, {"  ", "\r\n"});
  return k;
}

void ExportToKanta(TNakl& nk) {
  const TKantaPacket k = InvoiceKantaPacket(nk);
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
  WriteFileWhole(QDir(folder).filePath(k.name), k.bytes);
  ShowMessCode(214);
}

}  // namespace lmw
