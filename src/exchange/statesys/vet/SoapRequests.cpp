/*
 * Builds the SOAP requests to the veterinary service as XML trees and turns each into lines of
 * text, one set to send and one to keep. A builder makes a Message with the prefixes it will use,
 * hangs elements under the body in the order they are to be written, and ends with finish.
 * Messages 5, 6 and 7 go through application first, which adds the key, the ids and the date and
 * hands back the data element for the request proper. The tables at the end turn storage,
 * examination and packaging codes into names or service codes.
 */
#include "exchange/statesys/vet/SoapRequests.h"

#include <pugixml.hpp>

#include <cmath>
#include <functional>
#include <sstream>

#include "base/NumberText.h"
#include "exchange/statesys/vet/VetSettings.h"
#include "model/exchange/RecMercuryOst.h"
#include "platform/sys/Clock.h"

namespace lmw::vet {

namespace {

struct Ns {
  const char* prefix;
  const char* path;  // after the schema origin; null for the envelope
};

const char* const kEnvelopeNs = "http://schemas.xmlsoap.org/soap/envelope/";

// Looks up the schema path of a prefix. Several prefixes share one path (v21, v22 and dt, for
// example): they name the same schema, and the message decides which spelling its elements use.
Ns ns(const char* prefix) {
  static const Ns table[] = {
      {"v2", "/schema/cdm/registry/ws-definitions/v2"},
      {"base", "/schema/cdm/base"},
      {"bs", "/schema/cdm/base"},
      {"v21", "/schema/cdm/dictionary/v2"},
      {"v22", "/schema/cdm/dictionary/v2"},
      {"dt", "/schema/cdm/dictionary/v2"},
      {"ws", "/schema/cdm/application/ws-definitions"},
      {"apldef", "/schema/cdm/application/ws-definitions"},
      {"app", "/schema/cdm/application"},
      {"apl", "/schema/cdm/application"},
      {"merc", "/schema/cdm/mercury/g2b/applications/v2"},
      {"vet", "/schema/cdm/mercury/vet-document/v2"},
      {"vd", "/schema/cdm/mercury/vet-document/v2"},
      {"com", "/schema/cdm/argus/common"},
      {"ent", "/schema/cdm/cerberus/enterprise"},
      {"ikar", "/schema/cdm/ikar"},
      {"prod", "/schema/cdm/argus/production"},
      {"shp", "/schema/cdm/argus/shipment"},
  };
  // Compared as std::string because == on two char pointers would compare addresses, not letters.
  for (const Ns& n : table)
    if (std::string(n.prefix) == prefix) return n;
  // Message handles "soapenv" before calling this function, and it appends path to the origin for
  // the others, so a new prefix needs a row in the table first.
  return {prefix, nullptr};
}

std::string u8(const QString& s) { return s.toUtf8().toStdString(); }

// One message: the envelope with its prefixes declared in the given order
// ("soapenv" where it stands in the list), an empty header and the body.
class Message {
 public:
  // Nothing declares prefixes later, so the list must hold each one that the message's elements
  // use; an undeclared prefix would make the XML invalid for a namespace-aware reader.
  explicit Message(std::initializer_list<const char*> prefixes) {
    env_ = doc_.append_child("soapenv:Envelope");
    for (const char* p : prefixes) {
      const std::string attr = std::string("xmlns:") + p;
      if (std::string(p) == "soapenv") {
        env_.append_attribute(attr.c_str()).set_value(kEnvelopeNs);
      } else {
        const std::string uri = std::string(kSchemaOrigin) + ns(p).path;
        env_.append_attribute(attr.c_str()).set_value(uri.c_str());
      }
    }
    env_.append_child("soapenv:Header");
    body_ = env_.append_child("soapenv:Body");
  }
  pugi::xml_node body() const { return body_; }
  // Only remembers the element and its value. The tree itself holds an empty key until finish
  // fills it in.
  void setKey(pugi::xml_node key, const QString& value) {
    key_ = key;
    keyValue_ = value;
  }
  TSoapText finish() {
    TSoapText t;
    // The order matters: the key goes in, the text to send is taken, the key is blanked, and only
    // then is the copy taken. Swapping the last two steps would put the key into the kept copy. A
    // message without a key needs one pass, and both lists are then equal.
    if (key_) key_.text().set(u8(keyValue_).c_str());
    t.lines = lines();
    if (key_) key_.text().set("");
    t.copy = key_ ? lines() : t.lines;
    return t;
  }

 private:
  QStringList lines() const {
    std::ostringstream out;
    // The declaration is left out, and the UTF-8 asked for here matches the decoding on the next
    // line. The output ends with a line break, which split turns into an empty last item; the loop
    // removes it.
    doc_.save(out, "  ", pugi::format_indent | pugi::format_no_declaration, pugi::encoding_utf8);
    QStringList l = QString::fromUtf8(out.str()).split(QLatin1Char('\n'));
    while (!l.isEmpty() && l.back().isEmpty()) l.removeLast();
    return l;
  }
  pugi::xml_document doc_;
  // Handles into doc_, valid only as long as this Message exists.
  pugi::xml_node env_, body_, key_;
  QString keyValue_;
};

pugi::xml_node el(pugi::xml_node parent, const char* name) { return parent.append_child(name); }
// Returns the new element so that a caller can still add attributes, as the product marks do.
pugi::xml_node tx(pugi::xml_node parent, const char* name, const QString& value) {
  pugi::xml_node n = parent.append_child(name);
  n.text().set(u8(value).c_str());
  return n;
}
// Wraps a guid in a named element: with "vd:unit" and "bs:guid" the result is vd:unit holding
// bs:guid. The outer element is returned.
pugi::xml_node guidIn(pugi::xml_node parent, const char* name, const char* guidName, const QString& guid) {
  pugi::xml_node n = el(parent, name);
  tx(n, guidName, guid);
  return n;
}

const char* const kRegionGuid = "b756fe6b-bbd3-44d5-9302-5bfcc740f46e";

// Writes its elements with the "base" prefix, so a message that calls it must declare "base".
void listOptions(pugi::xml_node parent, int count, int offset) {
  pugi::xml_node o = el(parent, "base:listOptions");
  tx(o, "base:count", QString::number(count));
  tx(o, "base:offset", QString::number(offset));
}

// The application around the data of messages 5, 6 and 7.
pugi::xml_node application(Message& m, const char* wsPrefix, const char* appPrefix, const TAppHead& h) {
  // The prefixes are parameters because message 5 writes ws and app where 6 and 7 write apldef and
  // apl, for the same two schemas.
  const std::string ws(wsPrefix), app(appPrefix);
  pugi::xml_node sub = el(m.body(), (ws + ":submitApplicationRequest").c_str());
  // Registers the key for the caller, so builders that use this function must not call setKey
  // again: a second call would replace the element that finish fills and blanks.
  m.setKey(el(sub, (ws + ":apiKey").c_str()), h.apiKey);
  pugi::xml_node a = el(sub, (app + ":application").c_str());
  tx(a, (app + ":serviceId").c_str(), h.serviceId);
  tx(a, (app + ":issuerId").c_str(), h.issuerId);
  tx(a, (app + ":issueDate").c_str(), h.issueDate);
  return el(a, (app + ":data").c_str());
}

QString dateOnly(TDateTime t) { return toQDate(t).toString(QStringLiteral("yyyy-MM-dd")); }

}  // namespace

QString CleanSoapText(const QString& s) {
  QString r = s;
  // Swaps one character for one blank, so the length stays the same: A&B "C" becomes A B, two
  // blanks, C and a last blank. The result may be all blanks, hence the trimming where emptiness
  // matters.
  for (QChar& c : r)
    if (c == QLatin1Char('>') || c == QLatin1Char('<') || c == QLatin1Char('&') || c == QLatin1Char('"') ||
        c == QLatin1Char('\''))
      c = QLatin1Char(' ');
  return r;
}

QString ApplicationDate() {
  return sys::clock().now().toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char('T') +
         sys::clock().now().toString(QStringLiteral("hh:mm:ss"));
}

// A factor of 0 leaves the quantity alone instead of wiping it out: 10 with factor 0.5 gives 5, 10
// with factor 0 gives 10.
double LineVolume(double kol, double kf) { return kf == 0 || kf == 1 ? kol : kol * kf; }

QString Volume3(double v) { return FmtNumPoint(0, 3, v).trimmed(); }

namespace {

// The two searches of the enterprise service: list options, then the item
// with its name, its own search value and the region when asked.
TSoapText searchRequest(const char* request, const char* item, const char* regionParent, const QString& name,
                        int count, int offset, bool region, const std::function<void(pugi::xml_node)>& own) {
  Message m({"soapenv", "v2", "base", "v21"});
  pugi::xml_node r = el(m.body(), request);
  listOptions(r, count, offset);
  pugi::xml_node e = el(r, item);
  tx(e, "base:active", QStringLiteral("true"));
  tx(e, "base:last", QStringLiteral("true"));
  // Written even when the name is empty; the same goes for the caller's own value.
  tx(e, "v21:name", CleanSoapText(name));
  // Called here so that the caller's element lands between the name and the region.
  own(e);
  // Nests regionParent, v21:region and base:guid. The parent differs between the searches:
  // v21:address for an enterprise, v21:juridicalAddress for a business entity.
  if (region) tx(el(el(e, regionParent), "v21:region"), "base:guid", QString::fromLatin1(kRegionGuid));
  return m.finish();
}

}  // namespace

TSoapText EnterpriseListRequest(const QString& name, const QString& number, int count, int offset, bool region) {
  return searchRequest("v2:getRussianEnterpriseListRequest", "v21:enterprise", "v21:address", name, count, offset,
                       region, [&](pugi::xml_node e) {
                         // The lambda runs inside searchRequest, before it returns, so capturing
                         // number by reference is enough.
                         tx(el(e, "v21:numberList"), "v21:enterpriseNumber", CleanSoapText(number));
                       });
}

TSoapText BusinessEntityListRequest(const QString& name, const QString& inn, int count, int offset, bool region) {
  return searchRequest("v2:getBusinessEntityListRequest", "v21:businessEntity", "v21:juridicalAddress", name, count,
                       offset, region, [&](pugi::xml_node e) { tx(e, "v21:inn", CleanSoapText(inn)); });
}

TSoapText EnterpriseByGuidRequest(const QString& guid) {
  Message m({"soapenv", "v2", "base", "v21"});
  tx(el(m.body(), "v2:getEnterpriseByGuidRequest"), "base:guid", guid);
  return m.finish();
}

TSoapText UnitListRequest() {
  Message m({"soapenv", "v2", "base"});
  el(m.body(), "v2:getUnitListRequest");
  return m.finish();
}

TSoapText StockEntryListRequest(const TAppHead& head, const TStockQuery& q) {
  Message m({"soapenv", "ws", "app", "merc", "base", "com", "ent", "ikar", "vet", "prod", "shp", "v22"});
  pugi::xml_node r = el(application(m, "ws", "app", head), "merc:getStockEntryListRequest");
  tx(r, "merc:localTransactionId", QStringLiteral("12"));
  tx(el(r, "merc:initiator"), "vet:login", head.login);
  // One call asks for at most 1000 entries; a longer stock needs further calls with offset 1000,
  // 2000 and so on.
  listOptions(r, 1000, q.offset);
  tx(r, "v22:enterpriseGuid", q.enterpriseGuid);
  // With v21 off, notBlank, newOnly and now have no effect on the message.
  if (q.v21) {
    pugi::xml_node p = el(r, "merc:searchPattern");
    tx(p, "vet:blankFilter", q.notBlank ? QStringLiteral("NOT_BLANK") : QStringLiteral("ALL"));
    if (q.newOnly) {
      pugi::xml_node i = el(p, "vet:receiptDateInterval");
      // Whole days from 30 days back to the coming midnight, so entries received today still fall
      // inside: at 15:00 on 31 October the interval runs from 1 October 00:00:00 to 1 November
      // 00:00:00.
      tx(i, "base:beginDate", dateOnly(q.now - 30) + QStringLiteral("T00:00:00"));
      tx(i, "base:endDate", dateOnly(q.now + 1) + QStringLiteral("T00:00:00"));
    }
  }
  return m.finish();
}

TSoapText OutgoingConsignmentRequest(const TAppHead& head, const TConsignment& c) {
  Message m({"dt", "bs", "merc", "apldef", "apl", "vd", "soapenv"});
  pugi::xml_node r = el(application(m, "apldef", "apl", head), "merc:prepareOutgoingConsignmentRequest");
  tx(r, "merc:localTransactionId", QStringLiteral("100"));
  tx(el(r, "merc:initiator"), "vd:login", head.login);
  pugi::xml_node d = el(r, "merc:delivery");
  tx(d, "vd:deliveryDate", c.deliveryDate);
  pugi::xml_node from = el(d, "vd:consignor");
  guidIn(from, "dt:businessEntity", "bs:guid", c.consignorEntity);
  guidIn(from, "dt:enterprise", "bs:guid", c.consignorSite);
  pugi::xml_node to = el(d, "vd:consignee");
  guidIn(to, "dt:businessEntity", "bs:guid", c.consigneeEntity);
  guidIn(to, "dt:enterprise", "bs:guid", c.consigneeSite);
  for (size_t i = 0; i < c.lines.size(); ++i) {
    const TRecMercuryDocItem& l = c.lines[i];
    pugi::xml_node cn = el(d, "vd:consignment");
    // The ids id0, id1 and so on tie each consignment to its certificate, whose "for" attribute is
    // built from the same index further down. Both loops must walk c.lines in the same order.
    cn.append_attribute("id").set_value(("id" + std::to_string(i)).c_str());
    pugi::xml_node p = el(cn, "vd:productItem");
    // The guid, bar code and name are left out when blank, while dt:code is written for every
    // line, even for 0.
    if (c.useInfoGuid && !l.InfoGUID.trimmed().isEmpty()) tx(p, "bs:guid", l.InfoGUID);
    if (!l.LocalBarCode.trimmed().isEmpty()) tx(p, "dt:globalID", l.LocalBarCode);
    const QString name = CleanSoapText(c.useMercuryName ? l.TovName : l.LocalName);
    if (!name.trimmed().isEmpty()) tx(p, "dt:name", name);
    tx(p, "dt:code", QString::number(l.LocalCode));
    // The volume is scaled by TovKf, but the package quantity below is the unscaled Kol cut to a
    // whole number: Kol 12.7 with factor 0.5 gives volume 6.350 and quantity 12.
    tx(cn, "vd:volume", Volume3(LineVolume(l.Kol, l.TovKf)));
    guidIn(cn, "vd:unit", "bs:guid", l.TovMeraGUID);
    if (c.useInfoPack) {
      pugi::xml_node pk = el(el(cn, "vd:packageList"), "dt:package");
      tx(pk, "dt:level", QStringLiteral("2"));
      tx(el(pk, "dt:packingType"), "dt:globalID", l.InfoPack);
      tx(pk, "dt:quantity", QString::number(static_cast<long long>(std::trunc(l.Kol))));
      if (!l.InfoMark.trimmed().isEmpty()) {
        pugi::xml_node mk = tx(pk, "dt:productMarks", l.InfoMark);
        mk.append_attribute("class").set_value("UNDEFINED");
      }
    }
    guidIn(cn, "vd:sourceStockEntry", "bs:guid", l.TovGUID);
  }
  pugi::xml_node ti = el(d, "vd:transportInfo");
  tx(ti, "vd:transportType", QStringLiteral("1"));
  // Cleaned before trimming, so an entry made up only of quotes turns blank and then empty, and
  // takes the fixed number below. The vehicle number is therefore never sent empty.
  QString vehicle = CleanSoapText(c.vehicle).trimmed();
  if (vehicle.isEmpty()) vehicle = QStringLiteral("а001аа01");
  tx(el(ti, "vd:transportNumber"), "vd:vehicleNumber", vehicle);
  // One storage type covers the whole delivery and comes from the first line; InfoTST of later
  // lines is not used. Without lines, code 0 gives VENTILATED.
  tx(d, "vd:transportStorageType", StorageCode(c.lines.empty() ? 0 : c.lines.front().InfoTST));
  pugi::xml_node forms = el(d, "vd:accompanyingForms");
  // Decides on two elements: the waybill before the certificates and the related document after
  // them, both with the same number and date.
  const bool waybill = !c.waybillNumber.trimmed().isEmpty();
  if (waybill) {
    pugi::xml_node w = el(forms, "vd:waybill");
    tx(w, "vd:issueSeries", QStringLiteral(" "));
    tx(w, "vd:issueNumber", c.waybillNumber);
    tx(w, "vd:issueDate", c.waybillDate);
    tx(w, "vd:type", QStringLiteral("1"));
  }
  for (size_t i = 0; i < c.lines.size(); ++i) {
    pugi::xml_node v = el(forms, "vd:vetCertificate");
    v.append_attribute("for").set_value(("id" + std::to_string(i)).c_str());
    pugi::xml_node a = el(v, "vd:authentication");
    guidIn(a, "vd:purpose", "bs:guid", c.purpose);
    tx(a, "vd:cargoInspected", QStringLiteral("true"));
    // The examination code is the line's own; the purpose and the conditions are the same in every
    // certificate.
    tx(a, "vd:cargoExpertized", ExpertiseCode(c.lines[i].InfoCE));
    tx(a, "vd:locationProsperity", QStringLiteral("Местность благополучна"));
    // Each condition gets a vd:r13nClause of its own, and the whole list is repeated in every
    // certificate.
    for (const QString& cond : c.conditions) guidIn(el(a, "vd:r13nClause"), "vd:condition", "bs:guid", cond);
  }
  if (waybill) {
    pugi::xml_node rd = el(forms, "vd:relatedDocument");
    tx(rd, "vd:issueNumber", c.waybillNumber);
    tx(rd, "vd:issueDate", c.waybillDate);
    tx(rd, "vd:type", QStringLiteral("6"));
    tx(rd, "vd:relationshipType", QStringLiteral("1"));
  }
  return m.finish();
}

TSoapText RegionalizationRequest(const TAppHead& head, const QString& site, const QString& buyerSite,
                                 const std::vector<TRecMercuryDocItem>& lines) {
  Message m({"dt", "bs", "merc", "apldef", "apl", "vd", "soapenv"});
  pugi::xml_node r = el(application(m, "apldef", "apl", head), "merc:checkShipmentRegionalizationRequest");
  tx(r, "merc:localTransactionId", QStringLiteral("100"));
  tx(el(r, "merc:initiator"), "vd:login", head.login);
  for (const TRecMercuryDocItem& l : lines)
    if (!l.SubProductGUID.isEmpty()) guidIn(r, "dt:cargoType", "bs:guid", l.SubProductGUID);
  pugi::xml_node route = el(r, "vd:shipmentRoute");
  int sqn = 1;
  // The order of the pair sets the route: site becomes point 1 and buyerSite point 2.
  for (const QString& g : {site, buyerSite}) {
    pugi::xml_node p = el(route, "vd:routePoint");
    tx(p, "vd:sqnId", QString::number(sqn++));
    guidIn(p, "vd:enterprise", "bs:guid", g);
  }
  return m.finish();
}

TSoapText ReceiveResultRequest(const QString& apiKey, const QString& issuerId, const QString& applicationId) {
  Message m({"soapenv", "ws"});
  pugi::xml_node r = el(m.body(), "ws:receiveApplicationResultRequest");
  // No application element surrounds this request, so the key is registered here directly.
  m.setKey(el(r, "ws:apiKey"), apiKey);
  tx(r, "ws:issuerId", issuerId);
  tx(r, "ws:applicationId", applicationId);
  return m.finish();
}

QString StorageName(int code) {
  // Indexed like the codes in StorageCode, so the two tables must change together: 3 is
  // "Замороженный" here and FROZEN there. A code outside 0 to 3 takes the first entry.
  static const char16_t* names[] = {u"Вентилируемый", u"Охлаждаемый", u"Охлажденный", u"Замороженный"};
  return QString::fromUtf16(names[code >= 0 && code < 4 ? code : 0]);
}
QString StorageCode(int code) {
  static const char* codes[] = {"VENTILATED", "COOLED", "CHILLED", "FROZEN"};
  return QString::fromLatin1(codes[code >= 0 && code < 4 ? code : 0]);
}
QString ExpertiseName(int code) {
  // Runs parallel to the table in ExpertiseCode; a code outside 0 to 2 takes the first entry in
  // both.
  static const char16_t* names[] = {u"Продукция подвергнута ВСЭ в полном объеме",
                                    u"ВСЭ подвергнуто сырьё, из которого произведена продукция", u"Не проводилось"};
  return QString::fromUtf16(names[code >= 0 && code < 3 ? code : 0]);
}
QString ExpertiseCode(int code) {
  static const char* codes[] = {"VSEFULL", "VSERAW", "UNFULFILLED"};
  return QString::fromLatin1(codes[code >= 0 && code < 3 ? code : 0]);
}

const std::vector<TPackKind>& PackKinds() {
  // Built on the first call and kept until the program ends, so the reference and the names in it
  // may be held on to.
  static const std::vector<TPackKind> kinds = {
      {"BQ", u"Бутылка цилиндрическая защищенная (BQ)"},
      {"SW", u"В термоусадочной пленке (SW)"},
      {"BW", u"Коробка для жидкостей (BW)"},
      {"BX", u"Коробка (BX)"},
      {"PL", u"Ведро (PL)"},
      {"PP", u"Штука (PP)"},
      {"PK", u"Упаковка (PK)"},
      {"VP", u"В вакуумной упаковке (VP)"},
      {"GR", u"Сосуд, стеклянный (GR)"},
      {"PA", u"Пакет (PA)"},
      {"CT", u"Коробка, картонная (CT)"},
      {"6P", u"Комбинированная упаковка: стеклянный сосуд (6P)"},
      {"6H", u"Комбинированная упаковка: пластмассовый сосуд (6H)"},
      {"TW", u"Поддон (TW)"},
      {"TN", u"Банка, жестяная (консервная) (TN)"},
  };
  return kinds;
}

QString PackName(const QString& code) {
  // The match is exact and case-sensitive: "BX" finds its name, "bx" gives an empty string.
  for (const TPackKind& k : PackKinds())
    if (code == QLatin1String(k.code)) return QString::fromUtf16(k.name);
  return {};
}

}  // namespace lmw::vet
