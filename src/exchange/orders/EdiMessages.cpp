/*
 * Reads order messages of two EDI dialects into EdiOrder values and builds the order responses and
 * despatch advices that answer them. The 9x7 reader looks up direct children by exact name, while
 * the Ragul one searches all descendants and ignores letter case. Both throw when a required
 * element or a valid order date is missing, so a caller gets a complete result or none. The
 * builders take numbers, dates and GUIDs from their arguments and return UTF-8 bytes; they store
 * and send nothing.
 */
#include "exchange/orders/EdiMessages.h"

#include <QUuid>
#include <pugixml.hpp>
#include <sstream>
#include <stdexcept>

#include "base/dates/DateTime.h"
#include "common/text/Xml1251.h"
#include "store/records/RecordsDocs.h"

namespace lmw::orders {

namespace {

// Only builds the exception, naming the element; the caller throws it.
std::runtime_error missing(const char* what) {
  return std::runtime_error(std::string("В сообщении нет элемента ") + what);
}

// An absent node gives an empty string, which is how optional elements pass through without a
// check.
QString text(const pugi::xml_node& n) { return QString::fromUtf8(n.text().get()); }

// Empty or non-numeric text becomes 0 instead of an error. The decimal sign must be a point:
// "12.5" gives 12.5, "12,5" gives 0.
double num(const QString& s) {
  bool ok = false;
  const double v = s.trimmed().toDouble(&ok);
  return ok ? v : 0;
}

// Looks at direct children only, with exact letter case, and throws when there is none. An element
// that is present but empty is accepted.
pugi::xml_node need(const pugi::xml_node& parent, const char* name) {
  pugi::xml_node n = parent.child(name);
  if (!n) throw missing(name);
  return n;
}

// The bytes are written as UTF-8 to agree with the encoding that newDoc declares; change both
// together.
QByteArray save(const pugi::xml_document& doc) {
  std::ostringstream out;
  doc.save(out, "  ", pugi::format_default, pugi::encoding_utf8);
  return QByteArray::fromStdString(out.str());
}

pugi::xml_document newDoc() {
  pugi::xml_document doc;
  // pugixml adds a default declaration only when the document has none, so this one is written
  // once and carries the encoding.
  pugi::xml_node decl = doc.append_child(pugi::node_declaration);
  decl.append_attribute("version") = "1.0";
  decl.append_attribute("encoding") = "UTF-8";
  return doc;
}

// An empty value still writes the element. pugixml escapes characters such as & and < on saving,
// so values are passed in raw.
void add(pugi::xml_node parent, const char* name, const QString& value) {
  parent.append_child(name).text().set(value.toUtf8().constData());
}

// Always a decimal point and exactly dec digits: 12.5 with dec 2 gives "12.50".
QString fixed(double v, int dec) { return QString::number(v, 'f', dec); }
QString dateText(TDateTime t) { return toQDateTime(t).date().toString(QStringLiteral("yyyy-MM-dd")); }
// The quoted T is a literal letter in the format; no time zone is written.
QString dateTimeText(const QDateTime& t) { return t.toString(QStringLiteral("yyyy-MM-dd'T'hh:mm:ss")); }

// Creates the root and its header and returns the root, so the caller appends the document body
// after the header. The seller is the sender, since these messages go from us to the buyer.
pugi::xml_node envelope(pugi::xml_document& doc, const EdiParties& p, const char* type, const QString& guid,
                        const QDateTime& now) {
  pugi::xml_node m = doc.append_child("eDIMessage");
  m.append_attribute("id") = guid.toUtf8().constData();
  pugi::xml_node h = m.append_child("interchangeHeader");
  add(h, "sender", p.SellerGln.trimmed());
  add(h, "recipient", p.BuyerGln.trimmed());
  add(h, "documentType", QLatin1String(type));
  // The element is present only in test mode; otherwise it is left out, not written as 0.
  if (p.Test) add(h, "isTest", QStringLiteral("1"));
  add(h, "creationDateTime", dateTimeText(now));
  return m;
}

void parties(pugi::xml_node n, const EdiParties& p) {
  pugi::xml_node s = n.append_child("seller");
  add(s, "gln", p.SellerGln.trimmed());
  // additionalInfo is written empty for both parties.
  s.append_child("additionalInfo");
  pugi::xml_node b = n.append_child("buyer");
  add(b, "gln", p.BuyerGln.trimmed());
  b.append_child("additionalInfo");
}

// Рагули: the first descendant of that name, letter case ignored.
pugi::xml_node below(const pugi::xml_node& from, const char* name) {
  // An empty start gives an empty result, so lookups can be chained.
  if (!from) return {};
  const QString want = QLatin1String(name);
  pugi::xml_node found;
  struct Walker : pugi::xml_tree_walker {
    QString want;
    pugi::xml_node* out;
    // The walk goes depth first in document order, and returning false ends it at the first match.
    // The starting node itself is not visited, so a node never matches its own name.
    bool for_each(pugi::xml_node& n) override {
      if (n.type() == pugi::node_element && QString::fromUtf8(n.name()).compare(want, Qt::CaseInsensitive) == 0) {
        *out = n;
        return false;
      }
      return true;
    }
  } w;
  w.want = want;
  w.out = &found;
  // traverse is not a const method, hence the cast; the walker changes nothing in the tree.
  const_cast<pugi::xml_node&>(from).traverse(w);
  return found;
}

// Each name is searched anywhere below the node found for the previous one, so levels in between
// may be skipped. Only the first match of each step is followed: if it lacks the next name, a
// later node of the same name is not tried. With required false a missing step gives an empty
// node, which then reads as "" or 0.
pugi::xml_node path(const pugi::xml_node& root, std::initializer_list<const char*> names, bool required = true) {
  pugi::xml_node n = root;
  for (const char* nm : names) {
    n = below(n, nm);
    if (!n) {
      if (required) throw missing(nm);
      return {};
    }
  }
  return n;
}

}  // namespace

QString NewEdiGuid() { return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper(); }

// Exactly zero is written as a dash and a space; 3 becomes "3.00".
QString EdiQuantity(double v) { return v == 0 ? QStringLiteral("- ") : fixed(v, 2); }

std::vector<EdiOrder> ReadEdiOrder9x7(const QByteArray& raw) {
  const QByteArray utf8 = XmlAsUtf8(raw);
  pugi::xml_document doc;
  if (!doc.load_buffer(utf8.constData(), size_t(utf8.size()))) throw std::runtime_error("Файл не читается как XML");
  std::vector<EdiOrder> out;
  // Every order is checked whole before anything of the message is stored.
  for (pugi::xml_node o : doc.document_element().children("order")) {
    // One message may hold several orders. A root without "order" children gives an empty list,
    // not an error.
    EdiOrder e;
    TRecOrder& h = e.Head;
    // A missing number attribute reads as empty text and passes, unlike the date below. Texts are
    // cut to a fixed length here and in the fields that follow.
    h.ORDER_NUMBER = QString::fromUtf8(o.attribute("number").value()).left(50);
    // The whole attribute must match the format; a time part or surrounding spaces make the date
    // invalid and the message fails.
    const QDate d = QDate::fromString(QString::fromUtf8(o.attribute("date").value()), QStringLiteral("yyyy-MM-dd"));
    if (!d.isValid()) throw std::runtime_error("Неверная дата заказа");
    h.ORDER_DATE = fromQDateTime(QDateTime(d, QTime(0, 0)));
    pugi::xml_node seller = need(o, "seller"), buyer = need(o, "buyer");
    h.SELLER_GLN = text(need(seller, "gln")).left(50);
    h.SELLER_INFO = text(seller.child("additionalInfo")).left(255);
    h.BUYER_GLN = text(need(buyer, "gln")).left(50);
    h.BUYER_INFO = text(buyer.child("additionalInfo")).left(255);
    pugi::xml_node ship = need(need(o, "deliveryInfo"), "shipTo");
    h.SHIP_TO = text(need(ship, "gln")).left(50);
    // The organization element is required, but its name may be absent and then reads as empty.
    h.SHIP_TO_INFO = text(need(ship, "organization").child("name")).left(255);
    // lineItems must exist but may be empty, which gives an order without items.
    for (pugi::xml_node li : need(o, "lineItems").children("lineItem")) {
      TRecOrderItem it;
      it.GTIN = text(need(li, "gtin")).left(50);
      it.DESCRIPT = text(need(li, "description")).left(255);
      it.BUYER_CODE = text(need(li, "internalBuyerCode")).left(255);
      it.ORDER_COUNT = num(text(need(li, "requestedQuantity")));
      it.NETPRICE = num(text(need(li, "netPrice")));
      // The three amounts (net, total and VAT) are optional and read as 0 when absent; quantity,
      // prices and rate must be present.
      it.NETAMOUNT = num(text(li.child("netAmount")));
      it.NETPRICEWITHVAT = num(text(need(li, "netPriceWithVAT")));
      it.AMOUNT = num(text(li.child("amount")));
      it.VATRATE = num(text(need(li, "vATRate")));
      it.VATAMOUNT = num(text(li.child("vATAmount")));
      e.Items.push_back(it);
    }
    // A throw in a later order discards those already collected, because the list is returned only
    // at the end.
    out.push_back(std::move(e));
  }
  return out;
}

QByteArray OrderResponse9x7(const EdiParties& p, const TRecOrder& o, const std::vector<TRecOrderItem>& items,
                            const QString& guid, const QDateTime& now) {
  pugi::xml_document doc = newDoc();
  pugi::xml_node m = envelope(doc, p, "ORDRSP", guid, now);
  pugi::xml_node r = m.append_child("orderResponse");
  r.append_attribute("number") = QString::number(o.ID).toUtf8().constData();
  r.append_attribute("date") = now.date().toString(QStringLiteral("yyyy-MM-dd")).toUtf8().constData();
  // Added now to keep its place among the attributes; its value is known only after the lines and
  // is set through this handle at the end.
  pugi::xml_attribute status = r.append_attribute("status");
  pugi::xml_node origin = r.append_child("originOrder");
  origin.append_attribute("number") = o.ORDER_NUMBER.toUtf8().constData();
  origin.append_attribute("date") = dateText(o.ORDER_DATE).toUtf8().constData();
  parties(r, p);
  r.append_child("deliveryInfo");
  r.append_child("packages");
  pugi::xml_node lines = r.append_child("lineItems");
  bool changed = false;
  for (const TRecOrderItem& it : items) {
    pugi::xml_node li = lines.append_child("lineItem");
    // Equality is tested first, so 0 ordered and 0 confirmed counts as Accepted. For 10 ordered:
    // 10 confirmed is Accepted, 0 is Rejected, and 7 or 12 is Changed.
    const char* st = it.CONFIRM_COUNT == it.ORDER_COUNT ? "Accepted" : it.CONFIRM_COUNT <= 0 ? "Rejected" : "Changed";
    li.append_attribute("status") = st;
    add(li, "gtin", it.GTIN);
    add(li, "description", it.DESCRIPT);
    add(li, "internalBuyerCode", it.BUYER_CODE);
    // A rejected line also makes the whole response "Changed", even if every line was rejected.
    if (QLatin1String(st) != QLatin1String("Accepted")) changed = true;
    // Accepted and rejected lines end here, with only their status and identification; quantities
    // and prices follow for changed ones.
    if (QLatin1String(st) != QLatin1String("Changed")) continue;
    add(li, "orderedQuantity", EdiQuantity(it.ORDER_COUNT));
    pugi::xml_node c = li.append_child("confirmedQuantity");
    c.append_attribute("unitOfMeasure") = "PCE";
    c.text().set(EdiQuantity(it.CONFIRM_COUNT).toUtf8().constData());
    add(li, "netPrice", fixed(it.NETPRICE, 2));
    // Amounts follow the confirmed quantity, not the ordered one. With prices 100 net and 120 with
    // VAT and 7 confirmed: net 700.00, total 840.00, VAT 140.00.
    add(li, "netAmount", fixed(it.NETPRICE * it.CONFIRM_COUNT, 2));
    add(li, "netPriceWithVAT", fixed(it.NETPRICEWITHVAT, 2));
    add(li, "amount", fixed(it.NETPRICEWITHVAT * it.CONFIRM_COUNT, 2));
    add(li, "vATRate", fixed(it.VATRATE, 2));
    add(li, "vATAmount", fixed((it.NETPRICEWITHVAT - it.NETPRICE) * it.CONFIRM_COUNT, 2));
  }
  status.set_value(changed ? "Changed" : "Accepted");
  return save(doc);
}

QByteArray DespatchAdvice9x7(const EdiParties& p, const TRecOrder& o, int linkCount, const DesadvInvoice& inv,
                             const QString& guid, const QDateTime& now) {
  pugi::xml_document doc = newDoc();
  pugi::xml_node m = envelope(doc, p, "DESADV", guid, now);
  pugi::xml_node r = m.append_child("despatchAdvice");
  // The document number is the invoice's, while the date is the day of sending; the invoice's own
  // date goes out as the estimated delivery time.
  r.append_attribute("number") = QString::number(inv.DocNom).toUtf8().constData();
  r.append_attribute("date") = now.date().toString(QStringLiteral("yyyy-MM-dd")).toUtf8().constData();
  pugi::xml_node origin = r.append_child("originOrder");
  origin.append_attribute("number") = o.ORDER_NUMBER.toUtf8().constData();
  origin.append_attribute("date") = dateText(o.ORDER_DATE).toUtf8().constData();
  parties(r, p);
  pugi::xml_node di = r.append_child("deliveryInfo");
  // More than one link marks the delivery as partial here and adds the multipleMessage block with
  // the count below.
  if (linkCount > 1) di.append_child("deliveryTerms").append_attribute("partialDelivery") = "true";
  // An invalid date leaves the element out.
  if (inv.DocDate.isValid()) add(di, "estimatedDeliveryDateTime", dateTimeText(inv.DocDate));
  if (linkCount > 1) {
    pugi::xml_node mm = r.append_child("multipleMessage");
    add(mm, "lastMessage", QStringLiteral("No"));
    add(mm, "quantityOfMessages", QString::number(linkCount));
  }
  r.append_child("packages");
  pugi::xml_node lines = r.append_child("lineItems");
  for (const Prihod_2& t : inv.Lines) {
    pugi::xml_node li = lines.append_child("lineItem");
    // Trailing spaces and underscores are cut in any mix: "Name _ _" becomes "Name", and a name
    // made only of them becomes empty.
    QString name = t.name();
    while (!name.isEmpty() && (name.endsWith(QLatin1Char(' ')) || name.endsWith(QLatin1Char('_')))) name.chop(1);
    // czg() includes VAT, so the net price is taken back out of it. The value stays unrounded and
    // each amount is rounded only when written: price 100 at 20% gives net 83.33, and for 3 pieces
    // net 250.00 (not 249.99), VAT 50.00 and total 300.00.
    const double net = t.czg() * 100 / (100 + t.pnds());
    add(li, "gtin", t.name6().trimmed());
    add(li, "description", name);
    add(li, "internalSupplierCode", QString::number(qint64(t.nn())));
    pugi::xml_node q = li.append_child("despatchedQuantity");
    q.append_attribute("unitOfMeasure") = "PCE";
    q.text().set(EdiQuantity(t.kol()).toUtf8().constData());
    add(li, "netPrice", fixed(net, 2));
    add(li, "netAmount", fixed(net * t.kol(), 2));
    add(li, "netPriceWithVAT", fixed(t.czg(), 2));
    add(li, "amount", fixed(t.czg() * t.kol(), 2));
    add(li, "vATRate", fixed(t.pnds(), 2));
    add(li, "vATAmount", fixed(net * t.pnds() / 100 * t.kol(), 2));
  }
  return save(doc);
}

// Reads exactly one order per message, unlike the 9x7 reader. All lookups start at the root, so
// the wrapping levels around the named elements do not matter.
EdiOrder ReadEdiOrderRagul(const QByteArray& raw) {
  const QByteArray utf8 = XmlAsUtf8(raw);
  pugi::xml_document doc;
  if (!doc.load_buffer(utf8.constData(), size_t(utf8.size()))) throw std::runtime_error("Файл не читается как XML");
  const pugi::xml_node root = doc.document_element();
  EdiOrder e;
  TRecOrder& h = e.Head;
  h.ORDER_NUMBER = text(path(root, {"Order-Header", "OrderNumber"})).left(50);
  // Trimmed first, so spaces or line breaks around the date are accepted; anything else beyond the
  // format is an error.
  const QDate d = QDate::fromString(text(path(root, {"Order-Header", "OrderDate"})).trimmed(),
                                    QStringLiteral("yyyy-MM-dd"));
  if (!d.isValid()) throw std::runtime_error("Неверная дата заказа");
  h.ORDER_DATE = fromQDateTime(QDateTime(d, QTime(0, 0)));
  h.SELLER_GLN = text(path(root, {"Order-Parties", "Seller", "ILN"})).left(50);
  h.SELLER_INFO = text(path(root, {"Order-Parties", "Seller", "Name"})).left(255);
  h.BUYER_GLN = text(path(root, {"Order-Parties", "Buyer", "ILN"})).left(50);
  h.BUYER_INFO = text(path(root, {"Order-Parties", "Buyer", "Name"})).left(255);
  // Searched from the root without naming its parent: the first DeliveryPoint in document order is
  // taken, wherever it stands.
  h.SHIP_TO = text(path(root, {"DeliveryPoint", "ILN"})).left(50);
  h.SHIP_TO_INFO = text(path(root, {"DeliveryPoint", "Name"})).left(255);
  const pugi::xml_node lines = path(root, {"Order-Lines"});
  // Every "Line" below the lines, in document order.
  std::vector<pugi::xml_node> found;
  struct Walker : pugi::xml_tree_walker {
    std::vector<pugi::xml_node>* out;
    bool for_each(pugi::xml_node& n) override {
      // The name must be "Line" as a whole, so "Line-Item" is not collected. Returning true keeps
      // the walk going through all lines.
      if (n.type() == pugi::node_element && QString::fromUtf8(n.name()).compare(QLatin1String("Line"), Qt::CaseInsensitive) == 0)
        out->push_back(n);
      return true;
    }
  } w;
  w.out = &found;
  const_cast<pugi::xml_node&>(lines).traverse(w);
  for (const pugi::xml_node& l : found) {
    // Every collected line needs a Line-Item; one without it fails the whole order.
    const pugi::xml_node li = path(l, {"Line-Item"});
    TRecOrderItem it;
    it.GTIN = text(path(li, {"EAN"})).left(50);
    it.DESCRIPT = text(path(li, {"ItemDescription"})).left(255);
    it.BUYER_CODE = text(path(li, {"BuyerItemCode"})).left(255);
    it.ORDER_COUNT = num(text(path(li, {"OrderedQuantity"})));
    it.NETPRICE = num(text(path(li, {"OrderedUnitNetPrice"})));
    // false makes the element optional: an absent amount becomes an empty node, then empty text,
    // then 0.
    it.NETAMOUNT = num(text(path(li, {"OrderedNetAmount"}, false)));
    it.NETPRICEWITHVAT = num(text(path(li, {"OrderedUnitGrossPrice"})));
    it.AMOUNT = num(text(path(li, {"OrderedGrossAmount"}, false)));
    it.VATRATE = num(text(path(li, {"TaxRate"})));
    it.VATAMOUNT = num(text(path(li, {"OrderedTaxAmount"}, false)));
    e.Items.push_back(it);
  }
  return e;
}

namespace {

// partiesName is the only difference between the response and the despatch advice here. The seller
// is also the sender and the buyer the receiver.
void ragulParties(pugi::xml_node root, const char* partiesName, const EdiParties& p, const TRecOrder& o) {
  pugi::xml_node dp = root.append_child("Document-Parties");
  add(dp.append_child("Sender"), "ILN", p.SellerGln.trimmed());
  add(dp.append_child("Receiver"), "ILN", p.BuyerGln.trimmed());
  pugi::xml_node op = root.append_child(partiesName);
  add(op.append_child("Buyer"), "ILN", p.BuyerGln.trimmed());
  add(op.append_child("Seller"), "ILN", p.SellerGln.trimmed());
  add(op.append_child("DeliveryPoint"), "ILN", o.BUYER_GLN);
}

// Computed from the confirmed quantity with four decimals. Prices 10.5555 and 12.6666 with 3
// confirmed give net 31.6665, tax 6.3333 and gross 37.9998.
void ragulAmounts(pugi::xml_node li, const TRecOrderItem& it) {
  add(li, "TaxRate", fixed(it.VATRATE, 2));
  add(li, "NetAmount", fixed(it.NETPRICE * it.CONFIRM_COUNT, 4));
  add(li, "TaxAmount", fixed((it.NETPRICEWITHVAT - it.NETPRICE) * it.CONFIRM_COUNT, 4));
  add(li, "GrossAmount", fixed(it.NETPRICEWITHVAT * it.CONFIRM_COUNT, 4));
}

// Writes the fields that open a line in both documents. The caller then adds the confirmed
// quantity and the prices under that document's own names, and ragulAmounts closes the line.
void ragulLineHead(pugi::xml_node li, int n, const TRecOrderItem& it) {
  add(li, "LineNumber", QString::number(n));
  add(li, "EAN", it.GTIN);
  add(li, "BuyerItemCode", it.BUYER_CODE);
  add(li, "ItemDescription", it.DESCRIPT);
  add(li, "OrderedQuantity", fixed(it.ORDER_COUNT, 3));
}

}  // namespace

// Keeps every item, including those with nothing confirmed, so the buyer sees a line for each item
// passed in.
QByteArray OrderResponseRagul(const EdiParties& p, const TRecOrder& o, const std::vector<TRecOrderItem>& items,
                              const QDate& today) {
  pugi::xml_document doc = newDoc();
  pugi::xml_node root = doc.append_child("Document-OrderResponse");
  pugi::xml_node h = root.append_child("OrderResponse-Header");
  add(h, "OrderResponseNumber", QString::number(o.ID));
  add(h, "OrderResponseDate", today.toString(QStringLiteral("yyyy-MM-dd")));
  add(h, "DocumentFunctionCode", QStringLiteral("9"));
  pugi::xml_node ord = h.append_child("Order");
  add(ord, "BuyerOrderNumber", o.ORDER_NUMBER);
  add(ord, "BuyerOrderDate", dateText(o.ORDER_DATE));
  ragulParties(root, "OrderResponse-Parties", p, o);
  pugi::xml_node lines = root.append_child("OrderResponse-Lines");
  // The totals add up unrounded products and are rounded once in the summary, so they can differ
  // in the last digit from the sum of the written lines.
  double qty = 0, net = 0, tax = 0, gross = 0;
  int n = 0;
  for (const TRecOrderItem& it : items) {
    pugi::xml_node li = lines.append_child("Line").append_child("Line-Item");
    // The counter is raised before use, so lines are numbered from 1 and n ends as the line total
    // for the summary.
    ragulLineHead(li, ++n, it);
    add(li, "AllocatedDelivered", fixed(it.CONFIRM_COUNT, 3));
    add(li, "OrderedUnitNetPrice", fixed(it.NETPRICE, 4));
    add(li, "OrderedUnitGrossPrice", fixed(it.NETPRICEWITHVAT, 4));
    ragulAmounts(li, it);
    qty += it.CONFIRM_COUNT;
    net += it.NETPRICE * it.CONFIRM_COUNT;
    tax += (it.NETPRICEWITHVAT - it.NETPRICE) * it.CONFIRM_COUNT;
    gross += it.NETPRICEWITHVAT * it.CONFIRM_COUNT;
  }
  pugi::xml_node s = root.append_child("OrderResponse-Summary");
  add(s, "TotalLines", QString::number(n));
  add(s, "TotalAmount", fixed(qty, 3));
  add(s, "TotalNetAmount", fixed(net, 4));
  add(s, "TotalTaxAmount", fixed(tax, 4));
  add(s, "TotalGrossAmount", fixed(gross, 4));
  return save(doc);
}

// Takes its lines from the order items and their confirmed counts, where the 9x7 advice takes them
// from the invoice.
QByteArray DespatchAdviceRagul(const EdiParties& p, const TRecOrder& o, const std::vector<TRecOrderItem>& items,
                               int32_t docNom, const QDate& docDate, const QDate& today) {
  pugi::xml_document doc = newDoc();
  pugi::xml_node root = doc.append_child("Document-DespatchAdvice");
  pugi::xml_node h = root.append_child("DespatchAdvice-Header");
  add(h, "DespatchAdviceNumber", QString::number(docNom));
  add(h, "DespatchAdviceDate", today.toString(QStringLiteral("yyyy-MM-dd")));
  // An invalid docDate gives empty text, and the element is still written.
  add(h, "EstimatedDeliveryDate", docDate.toString(QStringLiteral("yyyy-MM-dd")));
  add(h, "BuyerOrderNumber", o.ORDER_NUMBER);
  add(h, "BuyerOrderDate", dateText(o.ORDER_DATE));
  add(h, "DocumentFunctionCode", QStringLiteral("9"));
  ragulParties(root, "DespatchAdvice-Parties", p, o);
  // All lines go into a single packing sequence.
  pugi::xml_node seq = root.append_child("DespatchAdvice-Consignment").append_child("Packing-Sequence");
  double qty = 0, gross = 0;
  int n = 0;
  for (const TRecOrderItem& it : items) {
    if (it.CONFIRM_COUNT <= 0) continue;
    pugi::xml_node li = seq.append_child("Line").append_child("Line-Item");
    ragulLineHead(li, ++n, it);
    add(li, "QuantityDespatched", fixed(it.CONFIRM_COUNT, 3));
    add(li, "UnitNetPrice", fixed(it.NETPRICE, 4));
    add(li, "UnitGrossPrice", fixed(it.NETPRICEWITHVAT, 4));
    ragulAmounts(li, it);
    qty += it.CONFIRM_COUNT;
    gross += it.NETPRICEWITHVAT * it.CONFIRM_COUNT;
  }
  // This summary carries quantity and gross only; net and tax appear just on the lines.
  pugi::xml_node s = root.append_child("DespatchAdvice-Summary");
  add(s, "TotalLines", QString::number(n));
  add(s, "TotalGoodsDespatchedAmount", fixed(qty, 3));
  add(s, "TotalGrossAmount", fixed(gross, 4));
  return save(doc);
}

}  // namespace lmw::orders
