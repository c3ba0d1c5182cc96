#include "exchange/orders/members/MemberWatches.h"

#include <QDate>
#include <QDir>
#include <limits>
#include <stdexcept>

#include "base/Globals.h"
#include "exchange/orders/members/MemberXml.h"
#include "store/NamedLists.h"

namespace lmw::orders {

namespace {

// Sections 0 to 3 of the lines, each an invoice of its own, in that order.
constexpr int kLastSection = 3;

// The section of a goods group (1..200) by its name.
int groupSek(int group) {
  if (group < 1 || group > 200) return 0;
  return NameSekCode(GrupNameStr(group));
}

int sekOf(const BarGroups& list, const QString& key) {
  auto it = list.find(key.trimmed());
  return it == list.end() ? 0 : groupSek(it->second);
}

QString numberText(QString s) { return s.replace(QLatin1Char(','), QLatin1Char('.')); }

// A required element: its absence stops the reading of the file there.
pugi::xml_node required(const pugi::xml_node& from, const char* name) {
  pugi::xml_node n = XmlFirst(from, name);
  if (!n) throw std::runtime_error(std::string("нет элемента ") + name);
  return n;
}

}  // namespace

std::unique_ptr<OrderWatch> MakeOrderWatch(int number, bool viewOnly) {
  const WatcherMember* m = FindWatcherMember(number);
  if (!m) throw std::invalid_argument("no order watcher " + std::to_string(number));
  switch (number) {
    case 98: return std::make_unique<Xml9x7Watch>(*m, viewOnly);
    case 97: return std::make_unique<DubravWatch>(*m, viewOnly);
    case 96: return std::make_unique<BeerWatch>(*m, viewOnly);
    case 94: return std::make_unique<BasketWatch>(*m, viewOnly);
    default: return std::make_unique<OrderWatch>(*m, viewOnly);
  }
}

// ---- Дубравник ----

int DubravWatch::BarCodeSekCode(const QString& barCode) const { return sekOf(listBar_, barCode); }

void DubravWatch::ReadOrderFile(const QString& path, const QString&) {
  pugi::xml_document doc;
  try {
    LoadOrderXml(path, doc);
  } catch (const std::exception& e) {
    ReportUnreadable(path, QString::fromUtf8(e.what()));
    return;
  }
  bool ok = true;
  if (const pugi::xml_node root = XmlRoot(doc)) {
    const QString number = XmlText(XmlPath(root, {"Invoice-Header", "Номер"})).trimmed().left(255);
    const QString shop = XmlText(XmlPath(root, {"Invoice-Parties", "Unit", "ПодразделениеКод"})).trimmed();
    std::vector<TNkElem> lines;
    if (const pugi::xml_node list = XmlFirst(root, "Invoice-Lines")) {
      for (const pugi::xml_node& line : XmlAll(list, "Line")) {
        const pugi::xml_node item = XmlFirst(line, "Line-Item");
        const pugi::xml_node bar = XmlFirst(item, "ШК"), name = XmlFirst(item, "НоменклатураНаименование"),
                             kol = XmlFirst(item, "Количество"), cen = XmlFirst(item, "Цена");
        if (!item || !bar || !name || !kol || !cen) continue;
        const QString code = XmlText(bar);
        lines.push_back(TNkElem::Create12d(XmlText(name), code, numberText(XmlText(kol)), numberText(XmlText(cen)),
                                           BarCodeSekCode(code)));
      }
    }
    const int32_t client = ClientOf(shop);
    for (int sek = 0; sek <= kLastSection; ++sek) {
      std::vector<TNkElem> part;
      for (const TNkElem& l : lines)
        if (l.CodeSek == sek) part.push_back(l);
      if (part.empty()) continue;
      ok &= InvoiceOrder(path, 0, std::move(part), client, number + QLatin1Char('_') + QString::number(sek),
                         [](OrderInvoiceStep& s) {
                           s.presetSections = true;
                           s.maxSection = kLastSection;
                         });
    }
  }
  // A part that could not be saved is made at a later cycle: the file stays.
  if (ok) MoveToDayFolder(path);
}

// ---- ХопТорг ----

int BeerWatch::GoodsSekCode(const QString& code) const { return sekOf(listBar_, code); }

void BeerWatch::ProcessFolder(const QString& folder) {
  if (Settings.ItOnly) return;
  const QStringList files = FolderFiles(folder);
  if (files.isEmpty()) return;
  listBar_ = orderStorage().GoodsByCode();
  for (const QString& f : files) ReadOrderFile(QDir(folder).filePath(f), QString());
  listBar_.clear();
}

void BeerWatch::ReadOrderFile(const QString& path, const QString&) {
  pugi::xml_document doc;
  bool ok = true;
  try {
    LoadOrderXml(path, doc);
    const pugi::xml_node root = XmlRoot(doc);
    const std::vector<pugi::xml_node> docs = root ? XmlAll(root, "Doc") : std::vector<pugi::xml_node>{};
    for (size_t i = 0; i < docs.size(); ++i) {
      const QString point = XmlText(required(docs[i], "PointCode")).trimmed().left(255);
      const QString uid = XmlText(required(docs[i], "UID")).trimmed();
      std::vector<TNkElem> lines;
      if (const pugi::xml_node products = XmlFirst(docs[i], "Products")) {
        for (const pugi::xml_node& p : XmlAll(products, "Product")) {
          const pugi::xml_node code = XmlFirst(p, "ProductCode"), name = XmlFirst(p, "ProductName"),
                               kol = XmlFirst(p, "Quantity"), cen = XmlFirst(p, "Price");
          if (!code || !name || !kol || !cen) continue;
          const QString ours = GoodsMap.value(XmlText(code));
          lines.push_back(TNkElem::Create12bm(XmlText(name), ours, numberText(XmlText(kol)),
                                              numberText(XmlText(cen)), GoodsSekCode(ours)));
        }
      }
      if (lines.empty()) continue;
      ok &= InvoiceOrder(path, int(i), std::move(lines), ClientOf(point), uid, [this](OrderInvoiceStep& s) {
        s.presetSections = true;
        s.maxSection = kLastSection;
        s.useLocalCodes = true;
        s.matrix = Settings.UseSelPrc;
      });
    }
  } catch (const std::exception& e) {
    // The orders before the failing one are made (and never made again);
    // the file stays and is told in the journal once.
    ReportUnreadable(path, QString::fromUtf8(e.what()));
    return;
  }
  if (ok) MoveToDayFolder(path);
}

// ---- Didozeri ----

AccountClient BasketClient(const QString& value, int32_t defaultClient) {
  AccountClient r;
  const int dash = value.indexOf(QLatin1Char('-'));
  bool ok = false;
  const int32_t client = (dash < 0 ? value : value.mid(dash + 1)).trimmed().toInt(&ok);
  r.Client = ok ? client : defaultClient;
  if (dash > 0) {
    const int account = value.left(dash).trimmed().toInt(&ok);
    // The header keeps the account in 16 bits.
    if (ok && account >= 0 && account <= std::numeric_limits<int16_t>::max()) r.Account = account;
  }
  return r;
}

void BasketWatch::ProcessFolder(const QString& folder) {
  if (Settings.ItOnly) return;
  for (const QString& f : FolderFiles(folder)) ReadOrderFile(QDir(folder).filePath(f), QString());
}

void BasketWatch::ReadOrderFile(const QString& path, const QString&) {
  pugi::xml_document doc;
  bool ok = true;
  try {
    LoadOrderXml(path, doc);
    const pugi::xml_node root = XmlRoot(doc);
    if (!root) throw std::runtime_error("нет корневого элемента");
    const std::vector<pugi::xml_node> orders = XmlAll(root, "Order-Header");
    for (size_t i = 0; i < orders.size(); ++i) {
      const pugi::xml_node& h = orders[i];
      const QString number = XmlText(XmlFirst(h, "OrderNumber")).trimmed().left(50);
      const QDate date = QDate::fromString(XmlText(required(h, "OrderDate")).trimmed(), QStringLiteral("yyyy-MM-dd"));
      if (!date.isValid()) throw std::runtime_error("дата заказа не в виде гггг-ММ-дд");
      const pugi::xml_node parties = required(h, "Order-Parties");
      for (const char* who : {"Seller", "Buyer"}) {
        const pugi::xml_node p = required(parties, who);
        required(p, "ILN");
        required(p, "Name");
      }
      const pugi::xml_node point = required(h, "DeliveryPoint");
      const QString shipTo = XmlText(required(point, "ILN")).trimmed().left(50);
      required(point, "Name");
      std::vector<TNkElem> lines;
      if (const pugi::xml_node list = XmlFirst(h, "Order-Lines")) {
        for (const pugi::xml_node& item : XmlAll(list, "Line-Item")) {
          const QString buyer = XmlText(required(item, "BuyerItemCode")).trimmed();
          const QString gtin = XmlText(required(item, "SupplierItemCode")).trimmed().left(50);
          const QString name = XmlText(required(item, "ItemDescription"));
          const double kol = XmlText(required(item, "OrderedQuantity")).trimmed().toDouble();
          required(item, "OrderedUnitNetPrice");
          const double cen = XmlText(required(item, "OrderedUnitGrossPrice")).trimmed().toDouble();
          required(item, "TaxRate");
          // The bar code's row wins over the buyer's code's.
          QString code;
          for (const QString& key : {buyer, gtin})
            if (const QString v = GoodsMap.value(key); !v.isEmpty()) code = v;
          lines.push_back(TNkElem::Create12b_2(name, gtin, buyer, code, QString::number(kol, 'f', 2),
                                               QString::number(cen, 'f', 2)));
        }
      }
      if (lines.empty()) continue;
      const AccountClient ac = BasketClient(ClientMap.value(shipTo), globals().DefKodPl);
      ok &= InvoiceOrder(path, int(i), std::move(lines), ac.Client, number, [&](OrderInvoiceStep& s) {
        s.presetSections = true;
        s.maxSection = 0;
        s.useLocalCodes = true;
        s.matrix = Settings.UseSelPrc;
        s.note = number;
        s.account = ac.Account;
      });
    }
  } catch (const std::exception& e) {
    ReportUnreadable(path, QString::fromUtf8(e.what()));
    return;
  }
  if (ok) MoveToDayFolder(path);
}

// ---- 9x7 in XML ----

namespace {
// A direct child of that name, letter case ignored.
pugi::xml_node child(const pugi::xml_node& n, const char* name) {
  for (pugi::xml_node c = n.first_child(); c; c = c.next_sibling())
    if (c.type() == pugi::node_element && QString::fromUtf8(c.name()).compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
      return c;
  return {};
}
}  // namespace

void Xml9x7Watch::ProcessFolder(const QString& folder) {
  if (Settings.ItOnly) return;
  for (const QString& f : FolderFiles(folder)) ReadOrderFile(QDir(folder).filePath(f), QString());
}

void Xml9x7Watch::ReadOrderFile(const QString& path, const QString&) {
  pugi::xml_document doc;
  std::vector<TNkElem> lines;
  QString shop;
  try {
    LoadOrderXml(path, doc);
    if (const pugi::xml_node root = XmlRoot(doc)) {
      shop = XmlText(required(root, Settings.FVariant2 ? "DELIVERYPLACE" : "BUYER")).trimmed().left(255);
      for (const pugi::xml_node& p : XmlAll(root, "POSITION")) {
        const pugi::xml_node art = child(p, "PRODUCTIDBUYER"), name = child(child(p, "CHARACTERISTIC"), "DESCRIPTION"),
                             kol = child(p, "ORDEREDQUANTITY"), cen = child(p, "PRICEWITHVAT");
        if (!art || !name || !kol || !cen) continue;
        lines.push_back(TNkElem::Create12d(XmlText(name).left(255), XmlText(art).left(255), numberText(XmlText(kol)),
                                           numberText(XmlText(cen)), 0));
      }
    }
  } catch (const std::exception& e) {
    ReportUnreadable(path, QString::fromUtf8(e.what()));
    return;
  }
  bool ok = true;
  if (!lines.empty())
    ok = InvoiceOrder(path, 0, std::move(lines), ClientOf(shop), QString(), [](OrderInvoiceStep& s) {
      s.presetSections = true;
      s.maxSection = 0;
      s.fill = OrderInvoiceStep::Fill::Name8;
    });
  if (ok) MoveToDayFolder(path);
}

}  // namespace lmw::orders
