/*
 * Holds the file formats of the exchange: the saved settings, the outgoing JSON files, the
 * incoming orders and the order file in XML. The outgoing side builds lists of text lines from
 * plain records and leaves the saving to WriteJsonLines, so content and storage stay apart. The
 * incoming side parses JSON into records and reports unreadable files as exceptions that name the
 * path. The functions keep no state between calls; the settings file is the one thing that they
 * both read and write.
 */
#include "exchange/makers/familyc/principals/TalverFiles.h"

#include <pugixml.hpp>

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "base/Globals.h"
#include "base/NumberText.h"
#include "base/text/StrUtils.h"
#include "platform/ini/IniFile.h"
#include "store/lock/FlatStoreLock.h"

namespace lmw::maker::talver {

namespace {

const QString kSection = QStringLiteral("Talver");

// Adds the quotes only. The caller has to escape or clean the text first, or a quote inside it
// would end the JSON string early.
QString q(const QString& s) { return QLatin1Char('"') + s + QLatin1Char('"'); }

// One key line: indentation, the quoted key, ": ", the value, the ending.
QString keyLine(int indent, const char* key, const QString& value, const char* end) {
  return QString(indent, QLatin1Char(' ')) + QLatin1Char('"') + QLatin1String(key) + QStringLiteral("\": ") + value +
         QLatin1String(end);
}

QString stamp(const QDateTime& now) { return now.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")); }

// A name or address as the files write it: trailing blanks and underscores
// gone, then cleaned of marks.
QString cleaned(const QString& s) { return CleanStrExport(TrimStrMode(s, 5)); }
// A blank value becomes "(нет)", so the field is not left empty in the file.
QString orNone(const QString& s) { return s.trimmed().isEmpty() ? QStringLiteral("(нет)") : s; }

}  // namespace

QString TalverIniPath() { return globals().DirCommon + QStringLiteral("/Talver.ini"); }

// Each key has its own default, so a missing file or key still gives a usable profile: document
// type 1, the default organisation of the program, and accounts 0, 10, 15 and 21.
TalverProfile LoadTalverProfile() {
  ini::IniFile f(TalverIniPath());
  TalverProfile p;
  const int32_t org = globals().DefOrgCode;
  p.MobDir = f.readString(kSection, QStringLiteral("MobDir"), QString());
  // The goods groups become a set here, while the client groups stay text because the client
  // filter takes the list in that form.
  p.SetGr = StrToSet200(f.readString(kSection, QStringLiteral("SetGr"), QString()));
  p.SetGrK = f.readString(kSection, QStringLiteral("SetGrK"), QString());
  p.SetSh = f.readString(kSection, QStringLiteral("SetSh"), QStringLiteral("0;10;15;21;"));
  p.Code01 = f.readString(kSection, QStringLiteral("Code01"), QString());
  p.DocType01 = f.readInteger(kSection, QStringLiteral("DocType01"), 1);
  p.OrgCode01 = f.readInteger(kSection, QStringLiteral("OrgCode01"), org);
  p.Code02 = f.readString(kSection, QStringLiteral("Code02"), QString());
  p.DocType02 = f.readInteger(kSection, QStringLiteral("DocType02"), 1);
  p.OrgCode02 = f.readInteger(kSection, QStringLiteral("OrgCode02"), org);
  return p;
}

// Gathers all the entries first and writes them in one call. A failed write is thrown to the
// caller, so it cannot pass for a saved profile.
void SaveTalverProfile(const TalverProfile& p) {
  const QList<ini::IniFile::Entry> e{
      {kSection, QStringLiteral("MobDir"), p.MobDir},
      {kSection, QStringLiteral("SetGr"), Set200ToStr(p.SetGr)},
      {kSection, QStringLiteral("SetGrK"), p.SetGrK},
      {kSection, QStringLiteral("Code01"), p.Code01.trimmed()},
      {kSection, QStringLiteral("DocType01"), QString::number(p.DocType01)},
      {kSection, QStringLiteral("OrgCode01"), QString::number(p.OrgCode01)},
      {kSection, QStringLiteral("Code02"), p.Code02.trimmed()},
      {kSection, QStringLiteral("DocType02"), QString::number(p.DocType02)},
      {kSection, QStringLiteral("OrgCode02"), QString::number(p.OrgCode02)},
  };
  // The COMMON folder is shared by every workstation.
  FlatStoreLockerIfFree lock(2);
  // Created after the lock and destroyed before it, so the whole write falls within the lock's
  // lifetime.
  ini::IniFile f(TalverIniPath());
  if (!f.writeStrings(e))
    throw std::runtime_error(QStringLiteral("Не удалось записать файл настроек %1; прежние настройки сохранены.")
                                 .arg(TalverIniPath())
                                 .toStdString());
}

// Quotes and backslashes get a backslash, and characters below 0x20 become numeric escapes, since
// JSON forbids them raw inside a string. Everything else, Cyrillic included, passes unchanged.
QString JsonEscaped(const QString& s) {
  QString out;
  out.reserve(s.size());
  for (QChar c : s) {
    const char16_t u = c.unicode();
    if (u == '"' || u == '\\') {
      out += QLatin1Char('\\');
      out += c;
    } else if (u < 0x20) {
      out += QStringLiteral("\\u%1").arg(int(u), 4, 16, QLatin1Char('0'));
    } else {
      out += c;
    }
  }
  return out;
}

// Every line ends in CR LF, the last one too. The XML order file is built with this as well, so a
// change here reaches both formats.
QByteArray JsonLinesBytes(const QStringList& lines) {
  QByteArray b;
  for (const QString& l : lines) b += l.toUtf8() + "\r\n";
  return b;
}

// QSaveFile writes to a temporary file and puts it in place on commit. If any step fails, the
// previous file stays whole and the caller gets an exception.
void WriteJsonLines(const QString& path, const QStringList& lines) {
  const QByteArray b = JsonLinesBytes(lines);
  QSaveFile f(path);
  if (!f.open(QIODevice::WriteOnly) || f.write(b) != b.size() || !f.commit())
    throw std::runtime_error(QStringLiteral("Не удалось записать файл %1").arg(path).toStdString());
}

// Builds the array by hand, with the separating comma on a line of its own. Goods without a
// barcode are passed over, and the count goes to written when that pointer is given.
QStringList RemainsLines(const std::vector<TalverStock>& stock, const QDateTime& now, int* written) {
  QStringList l{QStringLiteral("[")};
  int n = 0;
  for (const TalverStock& s : stock) {
    const QString bc = s.barcode.trimmed();
    if (bc.isEmpty()) continue;
    // The comma is tied to entries written, not to the position in the list. With three goods of
    // which the first has no barcode, n ends at 2 and there is one comma.
    if (n++) l << QStringLiteral("  , ");
    l << QStringLiteral("  {") << keyLine(4, "ReleveDate", q(stamp(now)), ",")
      << keyLine(4, "Barcode", q(JsonEscaped(bc)), ",") << keyLine(4, "Quant", FmtNumPoint(1, 0, s.quant), ",")
      << keyLine(4, "WareHouse", q(QString::number(s.account)), "") << QStringLiteral("  } ");
  }
  l << QStringLiteral("]");
  if (written) *written = n;
  return l;
}

// Follows the same pattern as RemainsLines, with one entry per item that has a barcode and a price
// of two decimals.
QStringList PricesLines(const std::vector<TalverPrice>& prices, const QDateTime& now, int* written) {
  QStringList l{QStringLiteral("[")};
  int n = 0;
  for (const TalverPrice& p : prices) {
    if (p.barcode.trimmed().isEmpty()) continue;
    if (n++) l << QStringLiteral("  , ");
    l << QStringLiteral("  {") << keyLine(4, "ReleveDate", q(stamp(now)), ",")
      << keyLine(4, "Barcode", q(JsonEscaped(p.barcode)), ",")
      << keyLine(4, "PriceName", q(QStringLiteral("основной")), ",")
      << keyLine(4, "Price", FmtNumPoint(1, 2, p.price), "") << QStringLiteral("  } ");
  }
  l << QStringLiteral("]");
  if (written) *written = n;
  return l;
}

// No client is left out here, so a simple first flag is enough to place the commas.
QStringList ClientLines(const std::vector<TalverClient>& clients) {
  QStringList l{QStringLiteral("[")};
  bool first = true;
  for (const TalverClient& c : clients) {
    if (!first) l << QStringLiteral("  , ");
    first = false;
    QString inn = c.inn.trimmed();
    // Only the length is tested, not the digits. A number of 9 characters is replaced by twelve
    // zeros.
    if (inn.size() != 10 && inn.size() != 12) inn = QStringLiteral("000000000000");
    // The blank test comes before the cleaning. The one result is used for both the actual and the
    // legal address.
    const QString addr = q(cleaned(orNone(c.adress)));
    l << QStringLiteral("  { ") << keyLine(4, "Name", q(cleaned(c.name)), ", ")
      << keyLine(4, "INN", q(JsonEscaped(inn)), ", ") << keyLine(4, "KPP", q(JsonEscaped(c.kpp)), ", ")
      << keyLine(4, "PropertyForm", q(QStringLiteral("ИП")), ", ") << keyLine(4, "FactAddress", addr, ", ")
      << keyLine(4, "UrAddress", addr, ", ") << keyLine(4, "Phone", q(cleaned(orNone(c.tel))), ", ")
      << keyLine(4, "ClientCode", q(QString::number(c.code)), ", ")
      << keyLine(4, "ContractLimit", QStringLiteral("0"), ", ")
      << keyLine(4, "ContractDelay", QStringLiteral("0"), ", ") << keyLine(4, "Cashless", QStringLiteral("true"), " ")
      << QStringLiteral("  } ");
  }
  l << QStringLiteral("]");
  return l;
}

// Takes identifier and amount as text, so that the amount reaches the JSON file exactly as it was
// exported.
std::vector<TalverDebt> ReadDebtList(const QString& path) {
  std::vector<TalverDebt> out;
  // No file means no debts, while a file that exists but cannot be parsed is an error. The two
  // must stay distinct, or a damaged list would look like an empty one.
  if (!QFileInfo::exists(path)) return out;
  pugi::xml_document doc;
  const pugi::xml_parse_result r = doc.load_file(QFile::encodeName(path).constData());
  if (!r)
    throw std::runtime_error(
        QStringLiteral("Список долгов %1 не прочитан: %2").arg(path, QString::fromUtf8(r.description())).toStdString());
  // Finds the elements at any depth. A missing child gives an empty string, because pugixml
  // returns empty text for an absent node.
  for (const pugi::xpath_node& n : doc.select_nodes("//Dolg"))
    out.push_back({QString::fromUtf8(n.node().child("Prim02").text().get()),
                   QString::fromUtf8(n.node().child("DolgSum").text().get())});
  return out;
}

// The amount is written without quotes and is not checked here, so it must already be a valid JSON
// number with a decimal point.
QStringList DebitLines(const std::vector<TalverDebt>& debts) {
  QStringList l{QStringLiteral("[")};
  bool first = true;
  for (const TalverDebt& d : debts) {
    if (!first) l << QStringLiteral("  , ");
    first = false;
    // The amount comes as the register wrote it ("%4.2f").
    l << QStringLiteral("  { ") << keyLine(4, "DocGUID", q(JsonEscaped(d.guid)), ", ")
      << keyLine(4, "Payment", d.sum, "") << QStringLiteral("  } ");
  }
  l << QStringLiteral("]");
  return l;
}

// Accepts 10 or 12 characters after trimming, the two lengths of a Russian taxpayer number;
// anything else becomes twelve zeros.
QString SaleInn(const QString& inn) {
  const QString t = inn.trimmed();
  return t.size() == 10 || t.size() == 12 ? t : QStringLiteral("000000000000");
}

// Anything but exactly 9 characters becomes nine zeros, an empty value included.
QString SaleKpp(const QString& kpp) {
  const QString t = kpp.trimmed();
  return t.size() == 9 ? t : QStringLiteral("000000000");
}

// Thirteen characters is the lower bound only. An 8-digit barcode becomes thirteen zeros, while a
// longer one is kept whole.
QString SaleBarcode(const QString& name6) {
  const QString t = name6.trimmed();
  return t.size() < 13 ? QStringLiteral("0000000000000") : t;
}

// Unlike the other files, this one is an object with a "sales" array in it. The tax numbers and
// barcode are expected in their final form, since BuildSales has already put them through the Sale
// functions.
QStringList SalesLines(const std::vector<TalverSale>& sales) {
  QStringList l{QStringLiteral("{ \"sales\": [")};
  bool first = true;
  const QString none = q(QString());
  for (const TalverSale& s : sales) {
    if (!first) l << QStringLiteral("  , ");
    first = false;
    const QString name = q(CleanStrExport(s.clientName)), gr = q(QString::number(s.grKod));
    // The sale has only a date, so a fixed time of one second past midnight completes it. The
    // count loses its fraction: 2.9 is written as 2. The client name and the group code each fill
    // two keys.
    l << QStringLiteral("  { ")
      << keyLine(6, "sale_date", q(s.date.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral("T00:00:01Z")), ", ")
      << keyLine(6, "doc_num", q(QString::number(s.docNum)), ", ") << keyLine(6, "client_name", name, ", ")
      << keyLine(6, "inn", q(JsonEscaped(s.inn)), ", ") << keyLine(6, "barcode", q(JsonEscaped(s.barcode)), ", ")
      << keyLine(6, "nomenclature", q(CleanStrExport(TrimStrMode(s.nomenclature, 5))), ", ")
      << keyLine(6, "count", QString::number(qint64(s.count)), ", ")
      << keyLine(6, "mesure_unit", q(QStringLiteral("шт")), ", ")
      << keyLine(6, "price", FmtNumPoint(1, 2, s.price), ", ")
      << keyLine(6, "buy_price", FmtNumPoint(1, 2, s.buyPrice), ", ")
      << keyLine(6, "sale_price", FmtNumPoint(1, 2, s.salePrice), ", ")
      << keyLine(6, "partner_code", q(QStringLiteral("ХЗ")), ", ") << keyLine(6, "city", none, ", ")
      << keyLine(6, "street", none, ", ") << keyLine(6, "home", none, ", ")
      << keyLine(6, "article", q(QString::number(s.article)), ", ")
      << keyLine(6, "zip", q(QStringLiteral("394000")), ", ") << keyLine(6, "contry", q(QStringLiteral("Россия")), ", ")
      << keyLine(6, "region", none, ", ") << keyLine(6, "district", none, ", ")
      << keyLine(6, "address", q(CleanStrExport(s.adress)), ", ") << keyLine(6, "kpp", q(JsonEscaped(s.kpp)), ", ")
      << keyLine(6, "legal_entity_name", name, ", ") << keyLine(6, "sales_rep_code", gr, ", ")
      << keyLine(6, "sales_rep_fio", gr, ", ");
    // These keys have no data behind them but are still written, each with an empty string and a
    // comma after it.
    for (const char* k : {"region_manager", "terretory_manager", "mte_manager", "superviser_of_distrib", "merch_agency",
                          "superviser_of_merch", "merch", "delivery_type", "saling_format", "outlet_type",
                          "network_name", "subnetwork_name", "pos_count"})
      l << keyLine(6, k, none, ", ");
    // Kept out of the loop because it is the last key of the entry and must not be followed by a
    // comma. A new key belongs above it.
    l << keyLine(6, "trading_floor_avably", none, " ") << QStringLiteral("  } ");
  }
  l << QStringLiteral("] }");
  return l;
}

namespace {

using nlohmann::json;

// Gives both kinds of failure, a file that cannot be opened and text that is not JSON, the same
// exception type with the path in the message.
json parseFile(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly))
    throw std::runtime_error(QStringLiteral("Файл %1 не найден").arg(path).toStdString());
  try {
    return json::parse(f.readAll().toStdString());
  } catch (const json::exception& e) {
    throw std::runtime_error(
        QStringLiteral("Файл %1 не прочитан: %2").arg(path, QString::fromUtf8(e.what())).toStdString());
  }
}

// A value read as text: a string as it is, a number as its digits.
QString text(const json& o, const char* key) {
  // A missing key and an explicit null both give an empty string. Values that are neither text nor
  // integers are taken in their JSON form, so 1.5 becomes "1.5" and true becomes "true".
  const auto it = o.find(key);
  if (it == o.end() || it->is_null()) return {};
  if (it->is_string()) return QString::fromStdString(it->get<std::string>());
  if (it->is_number_integer()) return QString::number(it->get<long long>());
  return QString::fromStdString(it->dump());
}

// Accepts numbers given as text, with a point: "12.50" is read as 12.5, but "12,50" throws. A
// missing or null value counts as 0.
double number(const json& o, const char* key) {
  const auto it = o.find(key);
  if (it == o.end() || it->is_null()) return 0;
  if (it->is_number()) return it->get<double>();
  if (it->is_string()) {
    bool ok = false;
    const double v = QString::fromStdString(it->get<std::string>()).trimmed().toDouble(&ok);
    if (ok) return v;
  }
  throw std::runtime_error(QStringLiteral("Значение %1 не число").arg(QString::fromLatin1(key)).toStdString());
}

}  // namespace

// Strict about the list and its orders, lenient about the goods. Since everything is read before
// anything is returned, one bad number rejects the whole file and no order of it is processed.
std::vector<TalverOrder> ReadTalverOrders(const QString& path) {
  const json doc = parseFile(path);
  if (!doc.is_array()) throw std::runtime_error(QStringLiteral("Файл %1: нет списка заказов").arg(path).toStdString());
  std::vector<TalverOrder> out;
  for (const json& o : doc) {
    if (!o.is_object()) throw std::runtime_error(QStringLiteral("Файл %1: заказ не объект").arg(path).toStdString());
    TalverOrder r{text(o, "DocGUID"),
                  text(o, "ClientName"),
                  text(o, "ClientCode"),
                  text(o, "DeliveryDate"),
                  text(o, "WareHouse"),
                  text(o, "Organisation"),
                  {}};
    // An order without a goods list is kept with no goods; ProcessOrders later passes over it
    // because it yields no lines.
    const auto g = o.find("Goods");
    if (g != o.end() && g->is_array())
      for (const json& x : *g) {
        if (!x.is_object()) continue;
        // The count is cut to a whole number, so 2.7 becomes 2.
        r.Goods.push_back({text(x, "GoodName"), text(x, "Barcode"), int32_t(number(x, "Count")), number(x, "Price")});
      }
    out.push_back(std::move(r));
  }
  return out;
}

// A well-formed answer without the key gives an empty token and not an exception, so callers must
// test for empty as well as catch.
QString ReadAccessToken(const QString& path) {
  const json doc = parseFile(path);
  if (!doc.is_object()) throw std::runtime_error(QStringLiteral("Файл %1: нет токена").arg(path).toStdString());
  return text(doc, "access_token");
}

// Lets a name be used as a single path component. Separators and the names "." and ".." would lead
// to another folder, and a zero character would cut the path short. Dots inside a name, as in
// "a..b", are allowed.
bool IsPlainName(const QString& s) {
  if (s.isEmpty() || s == QLatin1String(".") || s == QLatin1String("..")) return false;
  for (QChar c : s)
    if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.unicode() == 0) return false;
  return true;
}

// Only the first ten characters are read, so a time after the date is ignored. If they do not form
// a valid date, the day 24 hours from now is used.
QDate DeliveryDateOf(const QString& text, const QDateTime& now) {
  const QDate d = QDate::fromString(text.left(10), QStringLiteral("yyyy-MM-dd"));
  return d.isValid() ? d : now.addSecs(24 * 3600).date();
}

namespace {

// A value kept on its element's line: the intake reads the file line by line.
QString xmlText(const QString& s) {
  // The order of the replacements matters. Escaping comes first; done last, it would turn the
  // ampersand of "&#13;" into "&amp;" and the line break would be lost.
  return s.toHtmlEscaped()
      .replace(QLatin1Char('\r'), QStringLiteral("&#13;"))
      .replace(QLatin1Char('\n'), QStringLiteral("&#10;"));
}

// Only the value is escaped. The name goes in as it stands and must be a valid tag name.
QString element(const char* name, const QString& value) {
  const QString n = QLatin1String(name);
  return QStringLiteral("    <") + n + QLatin1Char('>') + xmlText(value) + QStringLiteral("</") + n + QLatin1Char('>');
}

}  // namespace

// Writes one Baza block per item, then a single Info block with the data of the whole order.
QByteArray OrderFileBytes(const std::vector<TalverOrderLine>& lines, const TalverOrder& o, const QDate& dateD,
                          int32_t orgNumber, int32_t docType) {
  QStringList l{QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"), QStringLiteral("<NewDataSet>")};
  const QString zero = QStringLiteral("0"), mark = QStringLiteral("_");
  for (const TalverOrderLine& x : lines) {
    // The item name fills both name fields, the price has two decimals and the quantity none.
    // Fields that the order has no data for get a fixed "0", "1" or "_".
    l << QStringLiteral("  <Baza>") << element("Name", x.name) << element("OstKol", zero)
      << element("Cen", FmtKolType(1, 2, QStringLiteral("f"), x.price))
      << element("Kol", FmtKolType(1, 0, QStringLiteral("f"), x.count)) << element("Code", QString::number(x.code))
      << element("Sale", zero) << element("Mip", QStringLiteral("1")) << element("OnSet", mark) << element("Grup", mark)
      << element("LongName", x.name) << element("OnSetCount", zero) << element("ProcNDS", zero)
      << element("LastKol", zero) << element("Factory", mark) << element("Country", mark) << element("Decl", mark)
      << element("SProc", zero) << QStringLiteral("  </Baza>");
  }
  // The order's identifier is written twice, in Prim and in DopInfo08. The client code,
  // organisation number, document type and warehouse each have a numbered field, and the unused
  // ones stay as empty elements.
  l << QStringLiteral("  <Info>") << element("DateD", dateD.toString(QStringLiteral("dd.MM.yyyy")))
    << element("Prim", o.DocGUID) << element("DopInfo01", {}) << element("DopInfo02", o.ClientCode)
    << element("DopInfo03", {}) << element("DopInfo04", QString::number(orgNumber)) << element("DopInfo05", {})
    << element("DopInfo06", QString::number(docType)) << element("DopInfo07", {}) << element("DopInfo08", o.DocGUID)
    << element("DopInfo09", {}) << element("DopInfo10", o.WareHouse) << element("ZNom", zero) << element("InSum", {})
    << element("StartTime", {}) << element("GPSInfo", {}) << element("ReturnCode", zero) << element("EventCode", {})
    << QStringLiteral("  </Info>") << QStringLiteral("</NewDataSet>");
  return JsonLinesBytes(l);
}

}  // namespace lmw::maker::talver
