// The XML files of the invoice on screen: the EDI invoice document, written
// line by line, and the Kanta packet, built as a tree and written in
// Windows-1251.
#include <QDir>
#include <cmath>
#include <pugixml.hpp>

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

QString escaped(const QString& s) {
  QString out = s;
  out.replace(QLatin1Char('&'), QStringLiteral("&amp;"));
  out.replace(QLatin1Char('<'), QStringLiteral("&lt;"));
  out.replace(QLatin1Char('>'), QStringLiteral("&gt;"));
  return out;
}

// A text inside CDATA; a "]]>" in it closes one section and opens the next,
// so the text reads back whole.
QString cdata(const QString& s) {
  QString body = s;
  body.replace(QStringLiteral("]]>"), QStringLiteral("]]]]><![CDATA[>"));
  return QStringLiteral("<![CDATA[") + body + QStringLiteral("]]>");
}

class EdiWriter {
 public:
  void open(int depth, const char* name) { line(depth, QLatin1Char('<') + QLatin1String(name) + QLatin1Char('>')); }
  void close(int depth, const char* name) { line(depth, QStringLiteral("</") + QLatin1String(name) + QLatin1Char('>')); }
  // The value as written: escaped text, or a CDATA section made by cdata().
  void value(int depth, const char* name, const QString& written) {
    line(depth, QLatin1Char('<') + QLatin1String(name) + QLatin1Char('>') + written + QStringLiteral("</") +
                    QLatin1String(name) + QLatin1Char('>'));
  }
  void text(int depth, const char* name, const QString& v) { value(depth, name, escaped(v)); }
  QByteArray bytes;

 private:
  void line(int depth, const QString& s) {
    bytes += QByteArray(4 * depth, ' ');
    bytes += s.toUtf8();
    bytes += "\r\n";
  }
};

void party(EdiWriter& w, const char* name, const QString& iln, const QString& inn, const QString& kpp,
           const QString& fullName, const QString& adress) {
  w.open(2, name);
  w.text(3, "ILN", TrimCtl(iln));
  w.text(3, "TaxID", TrimCtl(inn));
  w.text(3, "UtilizationRegisterNumber", TrimCtl(kpp));
  w.value(3, "Name", cdata(fullName));
  w.value(3, "StreetAndNumber", cdata(adress));
  w.value(3, "CityName", cdata(QString()));
  w.close(2, name);
}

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
    w.text(4, "SupplierItemCode", FmtNumPoint(5, 0, std::trunc(t.nn())));
    w.value(4, "ItemDescription", cdata(TrimStrMode(t.name(), 5)));
    w.text(4, "InvoiceQuantity", FmtNumPoint(5, 3, t.kol()));
    w.text(4, "UnitOfMeasure", MeraIsoStr(t.name7()));
    w.text(4, "InvoiceUnitNetPrice", FmtNumPoint(4, 2, real48(p)));
    w.text(4, "CountryOfOriginCode", CountryIsoStr(t.name3()));
    w.text(4, "TaxRate", FmtNumPoint(2, 0, t.pnds()));
    w.text(4, "TaxAmount", FmtNumPoint(4, 2, vat));
    w.text(4, "NetAmount", FmtNumPoint(4, 2, net));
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
  w.text(2, "TotalNetAmount", FmtNumPoint(4, 2, net10 + netOther));
  w.text(2, "TotalTaxAmount", FmtNumPoint(4, 2, vat10 + vatOther));
  w.open(2, "Tax-Summary");
  const struct {
    const char* rate;
    double vat, net;
  } sums[] = {{"10", vat10, net10}, {"20", vatOther, netOther}};
  for (const auto& s : sums) {
    w.open(3, "Tax-Summary-Line");
    w.text(4, "TaxRate", QLatin1String(s.rate));
    w.text(4, "TaxAmount", FmtNumPoint(4, 2, s.vat));
    w.text(4, "TaxableAmount", FmtNumPoint(4, 2, s.net));
    w.close(3, "Tax-Summary-Line");
  }
  w.close(2, "Tax-Summary");
  w.close(1, "Invoice-Summary");
  w.close(0, "Document-Invoice");
  return w.bytes;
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
  auto child = [&u8](pugi::xml_node parent, const char* name, const QString& v) {
    parent.append_child(name).text().set(u8(v).constData());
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
