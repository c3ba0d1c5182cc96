/*
 * Turns the order files found in watched folders into invoices, with one watcher class for each
 * file layout. ProcessFolder lists a folder's files and hands each to ReadOrderFile, which parses
 * it into TNkElem lines, finds the client and calls InvoiceOrder with a callback that sets the
 * options of the invoice step. A file moves to the day folder only when its InvoiceOrder calls all
 * succeeded; an unreadable one is reported and stays. BeerWatch and LargonWatch fill listBar_
 * before the first file and clear it after the last, so their section lookups work only during
 * that pass.
 */
#include "exchange/orders/members/MemberWatches.h"

#include <QDate>
#include <QHash>
#include <QDir>
#include <algorithm>
#include <limits>
#include <stdexcept>

#include "base/text/CodePage.h"
#include "base/Dates.h"
#include "base/Globals.h"
#include "base/Rounding.h"
#include "base/text/StrUtils.h"
#include "clients/KlientDir.h"
#include "common/logs/MenuLog.h"
#include "exchange/orders/members/MemberXml.h"
#include "model/clients/KlElem.h"
#include "platform/office/WorkbookReader.h"
#include "store/NamedLists.h"

namespace lmw::orders {

namespace {

// Sections 0 to 3 of the lines, each an invoice of its own, in that order.
constexpr int kLastSection = 3;

// The section of a goods group (1..200) by its name.
int groupSek(int group) {
  // Section 0 answers for a group outside the range, so GrupNameStr is asked only for 1 to 200.
  if (group < 1 || group > 200) return 0;
  return NameSekCode(GrupNameStr(group));
}

// A key missing from the list gives section 0, the same as a group out of range, so goods not
// found are invoiced with section 0 instead of being refused.
int sekOf(const BarGroups& list, const QString& key) {
  auto it = list.find(key.trimmed());
  return it == list.end() ? 0 : groupSek(it->second);
}

// The lines split by section, invoice(sek, part) for each section that has
// lines; false when any of them could not be saved.
template <class Invoice>
bool bySection(std::vector<TNkElem> lines, Invoice&& invoice) {
  // Lines all of one section (most orders) go on whole, not copied.
  if (!lines.empty() && lines.front().CodeSek >= 0 && lines.front().CodeSek <= kLastSection &&
      std::all_of(lines.begin(), lines.end(), [&](const TNkElem& l) { return l.CodeSek == lines.front().CodeSek; })) {
    // The section is copied out first because the move on the next line hands the vector over.
    const int sek = lines.front().CodeSek;
    return invoice(sek, std::move(lines));
  }
  // An empty order reaches this loop too: no part is made and the result is true, so the caller
  // treats the file as done.
  bool ok = true;
  for (int sek = 0; sek <= kLastSection; ++sek) {
    std::vector<TNkElem> part;
    for (const TNkElem& l : lines)
      if (l.CodeSek == sek) part.push_back(l);
    // The &= does not short-circuit, so a failed section does not keep the later ones from being
    // tried. Lines of sections 0, 2 and 2 give two calls: section 0 with one line, then section 2
    // with two.
    if (!part.empty()) ok &= invoice(sek, std::move(part));
  }
  return ok;
}


// A required element: its absence stops the reading of the file there.
pugi::xml_node required(const pugi::xml_node& from, const char* name) {
  // The exception reaches the catch of the calling ReadOrderFile, which reports the file and
  // leaves it in the folder. Elements that may be absent are read with XmlFirst instead.
  pugi::xml_node n = XmlFirst(from, name);
  if (!n) throw std::runtime_error(std::string("нет элемента ") + name);
  return n;
}

}  // namespace

// A number that FindWatcherMember does not know throws. A known member without a case of its own
// gets the plain OrderWatch, so a new member needs a case here only if its files need their own
// reading.
std::unique_ptr<OrderWatch> MakeOrderWatch(int number, bool viewOnly) {
  const WatcherMember* m = FindWatcherMember(number);
  if (!m) throw std::invalid_argument("no order watcher " + std::to_string(number));
  switch (number) {
    case 98: return std::make_unique<Xml9x7Watch>(*m, viewOnly);
    case 97: return std::make_unique<DubravWatch>(*m, viewOnly);
    case 96: return std::make_unique<BeerWatch>(*m, viewOnly);
    case 94: return std::make_unique<BasketWatch>(*m, viewOnly);
    case 93: return std::make_unique<PetrolanWatch>(*m, viewOnly);
    case 92: return std::make_unique<LargonWatch>(*m, viewOnly);
    case 91: {
      // Held by its own type first, because the journal's colours are switched on before the
      // object goes out as a plain OrderWatch.
      auto w = std::make_unique<LogisticsWatch>(*m, viewOnly);
      w->Journal.LogisticsColours = true;
      return w;
    }
    default: return std::make_unique<OrderWatch>(*m, viewOnly);
  }
}

// ---- Дубравник ----

int DubravWatch::BarCodeSekCode(const QString& barCode) const { return sekOf(listBar_, barCode); }

// Defined here, where XmlLinesOrder is a complete type, as deleting the object held by order_
// requires.
DubravWatch::~DubravWatch() = default;

void DubravWatch::ReadOrderFile(const QString& path, const QString&) {
  // Made at the first file and reused for the following ones.
  if (!order_) order_ = std::make_unique<XmlLinesOrder>();
  XmlLinesOrder& order = *order_;
  std::vector<TNkElem> lines;
  try {
    // No goods by bar code: every line is of section 0.
    const auto sek = [this](const QString& bar) { return BarCodeSekCode(bar); };
    ReadOrderLines(path, order, listBar_.empty() ? nullptr : std::function<int(const QString&)>(sek), lines);
  } catch (const std::exception& e) {
    ReportUnreadable(path, QString::fromUtf8(e.what()));
    return;
  }
  bool ok = true;
  if (order.root) {
    // Cut before the section suffix is added below, so the suffix itself is never cut off.
    const QString number = order.number.trimmed().left(255);
    const QString shop = order.shop.trimmed();
    const int32_t client = ClientOf(shop);
    // Each section's part gets the order number with its section as a suffix: order 1234 with
    // lines in sections 0 and 2 becomes 1234_0 and 1234_2. The parts share the path and index 0,
    // so the suffix is what tells them apart.
    ok = bySection(std::move(lines), [&](int sek, std::vector<TNkElem> part) {
      return InvoiceOrder(path, 0, std::move(part), client, number + QLatin1Char('_') + QString::number(sek),
                          [](OrderInvoiceStep& s) {
                            s.presetSections = true;
                            s.maxSection = kLastSection;
                          });
    });
  }
  // A part that could not be saved is made at a later cycle: the file stays.
  if (ok) MoveToDayFolder(path);
}

// ---- ХопТорг ----

int BeerWatch::GoodsSekCode(const QString& code) const { return sekOf(listBar_, code); }

void BeerWatch::ProcessFolder(const QString& folder) {
  if (Settings.ItOnly) return;
  const QStringList files = FolderFiles(folder);
  // Leaves before the goods list is asked of the storage, so a cycle over an empty folder costs no
  // such read.
  if (files.isEmpty()) return;
  // Must be filled before the first file, since GoodsSekCode looks in it for each product. It is
  // fetched again at the next pass, so changed goods groups are picked up then.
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
      // An order without its point or UID ends the reading of the whole file, whereas an
      // incomplete product further down is merely skipped.
      const QString point = XmlText(required(docs[i], "PointCode")).trimmed().left(255);
      const QString uid = XmlText(required(docs[i], "UID")).trimmed();
      std::vector<TNkElem> lines;
      if (const pugi::xml_node products = XmlFirst(docs[i], "Products")) {
        for (const pugi::xml_node& p : XmlAll(products, "Product")) {
          const pugi::xml_node code = XmlFirst(p, "ProductCode"), name = XmlFirst(p, "ProductName"),
                               kol = XmlFirst(p, "Quantity"), cen = XmlFirst(p, "Price");
          if (!code || !name || !kol || !cen) continue;
          // The result is not checked for being empty, so a product the map does not translate
          // still makes a line of the order.
          const QString ours = GoodsMap.value(XmlText(code));
          lines.push_back(TNkElem::Create12bm(XmlText(name), ours, OrderFigure(XmlText(kol)),
                                              OrderFigure(XmlText(cen)), GoodsSekCode(ours)));
        }
      }
      if (lines.empty()) continue;
      // The index is the order's place in the file, counting orders skipped for having no lines,
      // so an order keeps its index when the file is read again. Unlike the callers of bySection,
      // this passes the whole order in one call, with lines of different sections together.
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

AccountClient MapAccountClient(const QString& value, int32_t defaultClient) {
  // Reads "account-client" or just "client". "12-345" gives account 12 and client 345; "345" gives
  // client 345 and leaves the account at its default. An empty or unreadable client part falls
  // back to defaultClient, so "12-" is account 12 with the default client. Only the first dash
  // splits the value.
  AccountClient r;
  const int dash = value.indexOf(QLatin1Char('-'));
  bool ok = false;
  const int32_t client = (dash < 0 ? value : value.mid(dash + 1)).trimmed().toInt(&ok);
  r.Client = ok ? client : defaultClient;
  if (dash > 0) {
    // Reusing ok is harmless here, as the client has already been settled from it.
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
      // The date, the parties and the delivery point's name only have to be present, and the date
      // valid, for the order to be accepted; none of them is passed on to the invoice. A failure
      // here stops the file, but the orders before it have already gone to InvoiceOrder.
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
          // The net price and the tax rate must be there although the line is built from the gross
          // price alone.
          required(item, "OrderedUnitNetPrice");
          const double cen = XmlText(required(item, "OrderedUnitGrossPrice")).trimmed().toDouble();
          required(item, "TaxRate");
          // The bar code's row wins over the buyer's code's.
          QString code;
          // The keys are tried in this order and a later find overwrites an earlier one, so
          // swapping them would change which row wins. An empty find changes nothing: with only
          // the buyer's code in the map, its goods code stands.
          for (const QString& key : {buyer, gtin})
            if (const QString v = GoodsMap.value(key); !v.isEmpty()) code = v;
          // Quantity and price pass through a number and come out with two decimals: "2.5" becomes
          // "2.50", and unreadable text becomes "0.00".
          lines.push_back(TNkElem::Create12b_2(name, gtin, buyer, code, QString::number(kol, 'f', 2),
                                               QString::number(cen, 'f', 2)));
        }
      }
      if (lines.empty()) continue;
      // The row for the delivery point may name an account as well as a client; both go to the
      // invoice below.
      const AccountClient ac = MapAccountClient(ClientMap.value(shipTo), globals().DefKodPl);
      // The order number serves twice, as the number given to InvoiceOrder and as the invoice's
      // note.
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
  // Looks at direct children only and returns the first match. A null node has no children, so
  // nested calls such as child(child(p, ...), ...) give a null node when the outer element is
  // absent.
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
      // The settings choose which element names the shop. Whichever it is must be present, or the
      // file is reported as unreadable.
      shop = XmlText(required(root, Settings.FVariant2 ? "DELIVERYPLACE" : "BUYER")).trimmed().left(255);
      for (const pugi::xml_node& p : XmlAll(root, "POSITION")) {
        const pugi::xml_node art = child(p, "PRODUCTIDBUYER"), name = child(child(p, "CHARACTERISTIC"), "DESCRIPTION"),
                             kol = child(p, "ORDEREDQUANTITY"), cen = child(p, "PRICEWITHVAT");
        if (!art || !name || !kol || !cen) continue;
        // The buyer's article goes into the line as it stands, without GoodsMap; the Name8 fill is
        // chosen for these lines below.
        lines.push_back(TNkElem::Create12d(XmlText(name).left(255), XmlText(art).left(255), OrderFigure(XmlText(kol)),
                                           OrderFigure(XmlText(cen)), 0));
      }
    }
  } catch (const std::exception& e) {
    ReportUnreadable(path, QString::fromUtf8(e.what()));
    return;
  }
  // A file that was read but gave no lines keeps this true and is moved without an invoice, so it
  // is not read again each cycle.
  bool ok = true;
  if (!lines.empty())
    ok = InvoiceOrder(path, 0, std::move(lines), ClientOf(shop), QString(), [](OrderInvoiceStep& s) {
      s.presetSections = true;
      s.maxSection = 0;
      s.fill = OrderInvoiceStep::Fill::Name8;
    });
  if (ok) MoveToDayFolder(path);
}

// ---- the workbooks of Петролан and Ларгон ----

namespace {
QString cell(const office::SheetData& sh, int row, int col) {  // 1-based, as the workbook counts
  const office::ReadCell& c = sh.at(row - 1, col - 1);
  // Fifteen significant digits keep a long numeric code whole: a 13-digit bar code stored as a
  // number comes out as its digits, not in exponent form, and so can match a text key of the map.
  return (c.kind == office::ReadCell::Number ? QString::number(c.number, 'g', 15) : c.text).trimmed();
}
}  // namespace

void PetrolanWatch::ProcessFolder(const QString& folder) {
  if (Settings.ItOnly) return;
  for (const QString& f : FolderFiles(folder)) ReadOrderFile(QDir(folder).filePath(f), QString());
}

void PetrolanWatch::ReadOrderFile(const QString& path, const QString&) {
  office::SheetData sh;
  try {
    sh = office::readWorkbookSheet(path, 0);
  } catch (const std::exception& e) {
    ReportUnreadable(path, QString::fromUtf8(e.what()));
    return;
  }
  std::vector<TNkElem> lines;
  QString point;
  // The goods begin at row 11. Rows are counted from 1 here, so the last one is sh.rows itself.
  for (int r = 11; r <= sh.rows; ++r) {
    const QString code = GoodsMap.value(cell(sh, r, 1)), name = cell(sh, r, 6);
    const QString cen = OrderFigure(cell(sh, r, 10)), kol = OrderFigure(cell(sh, r, 11));
    // The point carries down to the rows below until another one is given. It is taken before the
    // row is checked, so a row holding only a point still sets it for the lines that follow.
    if (const QString c = cell(sh, r, 3); !c.isEmpty()) point = c;
    if (code.isEmpty() || name.isEmpty() || cen.isEmpty() || kol.isEmpty()) continue;
    TNkElem e = TNkElem::Create12(name, code, kol, cen);
    // The line carries its point in name2, and the grouping below reads it back from there. Points
    // that agree in what name2 holds therefore fall into one invoice.
    e.tl.setName2(point.left(156));
    lines.push_back(std::move(e));
  }
  // Points in text order, letter case ignored; a point is named as it first
  // stands in the workbook. Each point's lines, in the workbook's order, are
  // sorted out in one walk of the lines, not one walk a point.
  std::vector<QString> points;
  std::vector<std::vector<TNkElem>> parts;
  QHash<QString, size_t> pointOf;  // by the case-folded name
  for (TNkElem& l : lines) {
    const QString p = l.tl.name2();
    QString folded = CaseFoldedKey(p);
    auto at = pointOf.constFind(folded);
    if (at == pointOf.constEnd()) {
      // The index is the size before the push, so the hash entry must be made first; points and
      // parts then grow together and share that index.
      at = pointOf.insert(std::move(folded), points.size());
      points.push_back(p);
      parts.emplace_back();
    }
    parts[*at].push_back(std::move(l));
  }
  pointLinesLooked_ += int64_t(lines.size());
  // Indexes are sorted instead of the names, so points and parts stay matched. Points met as
  // "South", "North" give the order 1, 0: the second part is invoiced first.
  std::vector<size_t> order(points.size());
  for (size_t k = 0; k < order.size(); ++k) order[k] = k;
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    return points[a].compare(points[b], Qt::CaseInsensitive) < 0;
  });
  // One cell of the heading, row 5 column 7, gives the client and account for every point of the
  // workbook.
  const AccountClient ac = MapAccountClient(ClientMap.value(cell(sh, 5, 7)), globals().DefKodPl);
  bool ok = true;
  for (size_t i = 0; i < order.size(); ++i) {
    std::vector<TNkElem> part = std::move(parts[order[i]]);
    const QString note = points[order[i]];
    // The index is the point's place in the sorted order, so an unchanged workbook numbers its
    // points alike at each reading. A failed point does not stop the ones after it.
    ok &= InvoiceOrder(path, int(i), std::move(part), ac.Client, QString(), [&](OrderInvoiceStep& s) {
      s.presetSections = true;
      s.maxSection = 0;
      s.useLocalCodes = true;
      s.matrix = Settings.UseSelPrc;
      s.note2 = note;
      s.account = ac.Account;
    });
  }
  if (ok) MoveToDayFolder(path);
}

// The section is the whole number in braces within the group's name: "Dairy {2}" gives 2. A name
// without a closing brace, with the braces reversed or with something other than a number between
// them gives 0.
int LargonSekCode(const QString& groupName) {
  const int a = groupName.indexOf(QLatin1Char('{'));
  const int b = groupName.indexOf(QLatin1Char('}'));
  if (b < 0 || b < a) return 0;
  bool ok = false;
  const int v = groupName.mid(a + 1, b - a - 1).toInt(&ok);
  return ok ? v : 0;
}

// The shop's code is characters 4 to 6 of the file name: "ab_123_x.xls" gives "123". Renaming a
// file can thus change its client.
QString LargonShop(const QString& path) { return QFileInfo(path).fileName().mid(3, 3); }

int LargonWatch::GoodsSekCode(const QString& code) const {
  // Takes the section from the braces in the group's name, where sekOf asks NameSekCode. Goods not
  // found and groups outside 1 to 200 give 0 here as well.
  auto it = listBar_.find(code.trimmed());
  if (it == listBar_.end() || it->second < 1 || it->second > 200) return 0;
  return LargonSekCode(GrupNameStr(it->second));
}

void LargonWatch::ProcessFolder(const QString& folder) {
  if (Settings.ItOnly) return;
  // The database's sections; the data folder gives none (one invoice a file).
  listBar_ = orderStorage().GoodsByCodeInDatabase();
  for (const QString& f : FolderFiles(folder)) ReadOrderFile(QDir(folder).filePath(f), QString());
  listBar_.clear();
}

void LargonWatch::ReadOrderFile(const QString& path, const QString&) {
  office::SheetData sh;
  try {
    sh = office::readWorkbookSheet(path, 0);
  } catch (const std::exception& e) {
    ReportUnreadable(path, QString::fromUtf8(e.what()));
    return;
  }
  // This configuration has its own column layout, gives lines real sections and warns of codes
  // missing from the map.
  const bool varnet = globals().ConfigCode == QLatin1String("Varnet");
  std::vector<TNkElem> lines;
  QString warning;
  for (int r = 11; r <= sh.rows; ++r) {
    const QString first = cell(sh, r, 2);
    QString code = GoodsMap.value(first);
    // The second key column is a fallback, tried only when the first finds nothing and the
    // settings do not forbid it.
    if (!varnet && code.isEmpty() && !Settings.UseCode) code = GoodsMap.value(cell(sh, r, 3));
    const QString name = cell(sh, r, varnet ? 3 : 5);
    const QString kol = OrderFigure(cell(sh, r, varnet ? 8 : 9)), cen = OrderFigure(cell(sh, r, varnet ? 12 : 13));
    if (varnet && code.isEmpty()) {
      // Only a non-zero whole number counts as a goods code worth a warning, so headings, totals
      // and blank rows lacking a code pass in silence.
      bool isInt = false;
      const qlonglong n = first.toLongLong(&isInt);
      if (isInt && n != 0)
        warning += QStringLiteral("Для кода ") + first + QStringLiteral(" не найдено соответствие\n") +
                   QStringLiteral("Наименование: ") + name + QStringLiteral("\n\n");
    }
    // Comes after the warning, so a row with an unknown code is told of and then left out of the
    // invoice.
    if (code.isEmpty() || name.isEmpty() || kol.isEmpty() || cen.isEmpty()) continue;
    TNkElem e = TNkElem::Create12(name, code, kol, cen);
    // Section 0 on every line lets bySection pass the order on whole, as a single invoice.
    e.CodeSek = varnet ? GoodsSekCode(code) : 0;
    lines.push_back(std::move(e));
  }
  // The warning never holds the unattended cycle: written to the
  // information log and shown without waiting.
  if (!warning.isEmpty()) {
    // The log gets the text flattened to one line, while onWarning, when set, receives it with its
    // line breaks.
    LogInfoLine(QStringLiteral("Ларгон, ") + QFileInfo(path).fileName() + QStringLiteral(": ") +
                QString(warning).replace(QLatin1Char('\n'), QLatin1Char(' ')).simplified());
    if (onWarning) onWarning(warning);
  }
  const int32_t client = ClientOf(LargonShop(path));
  const bool ok = bySection(std::move(lines), [&](int, std::vector<TNkElem> part) {
    return InvoiceOrder(path, 0, std::move(part), client, QString(), [&](OrderInvoiceStep& s) {
      s.presetSections = true;
      s.maxSection = kLastSection;
      s.useLocalCodes = true;
      s.matrix = Settings.UseSelPrc;
    });
  });
  if (ok) MoveToDayFolder(path);
}

void LargonWatch::SortGoodsMap() {
  const QString path = CommonFile(QLatin1String(Member.goodsMap));
  // The map as it stood before sorting is kept beside the file; a second run replaces that copy.
  GoodsMap.save(path + QStringLiteral(".old"));
  GoodsMap.save(path);
  QStringList rows;
  for (const auto& [k, v] : GoodsMap.rows()) rows << k + QLatin1Char('=') + v;
  // Whole rows are compared, not keys, and the "=" takes part: "A1=5" comes before "A=7", because
  // "1" sorts before "=".
  std::stable_sort(rows.begin(), rows.end(),
                   [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
  TextKeyMap sorted;
  for (const QString& r : rows) {
    // Split at the first "=", so a value may hold further ones: "A=5=6" is key A with value "5=6".
    const int eq = r.indexOf(QLatin1Char('='));
    sorted.set(r.left(eq), r.mid(eq + 1));
  }
  sorted.save(path);
  // Read back so that the map in memory has the order of the file.
  GoodsMap.load(path);
}

// The row in from is itself left out, so repeating the search from the last find moves on. With
// five keys and from 2, down tries 3 and 4, up tries 1 and 0. Use -1 to search down from the top;
// a from past the end is clamped when going up. There is no wrap-around, and -1 means not found.
int FindMapKey(const QStringList& keys, int from, const QString& text, bool matchCase, bool down) {
  const Qt::CaseSensitivity cs = matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
  if (down) {
    for (int r = from + 1; r < keys.size(); ++r)
      if (keys[r].contains(text, cs)) return r;
  } else {
    for (int r = std::min(from, int(keys.size())) - 1; r >= 0; --r)
      if (keys[r].contains(text, cs)) return r;
  }
  return -1;
}

// ---- logistics ----

void LogisticsWatch::ProcessFolder(const QString& folder) {
  if (Settings.ItOnly) return;
  for (const QString& f : FolderFiles(folder)) ReadOrderFile(QDir(folder).filePath(f), QString());
}

namespace {
QString attr(const pugi::xml_node& n, const char* name) {
  for (pugi::xml_attribute a = n.first_attribute(); a; a = a.next_attribute())
    if (QString::fromUtf8(a.name()).compare(QString::fromUtf8(name), Qt::CaseInsensitive) == 0)
      return cp::fromCp1251(cp::toCp1251(QString::fromUtf8(a.value())));
  return {};
}
// Tells an absent attribute from an empty one, which attr returns alike.
bool hasAttr(const pugi::xml_node& n, const char* name) {
  for (pugi::xml_attribute a = n.first_attribute(); a; a = a.next_attribute())
    if (QString::fromUtf8(a.name()).compare(QString::fromUtf8(name), Qt::CaseInsensitive) == 0) return true;
  return false;
}
void buyerPrice(Prihod_2& t) {
  // The price is worked back from the line's total: 120 for 10 units gives 12, rounded to DigCen
  // digits. Sum and quantity must be set before the call; with a zero quantity the price is left
  // as it was.
  if (t.kol() != 0) t.setCzg(RoundDig(globals().DigCen, t.sum() / t.kol()));
}
// "series,dd.MM.yyyy-dd.MM.yyyy": the production and sell-by dates.
void seriesDates(Prihod_2& t, const QString& value) {
  // Without a comma there is only a series and no dates to take.
  const int comma = value.indexOf(QLatin1Char(','));
  if (comma < 0) return;
  // Text after a second comma is ignored. The two dates are set independently, so an unreadable
  // one leaves just its own field untouched.
  const QStringList parts = value.mid(comma + 1).section(QLatin1Char(','), 0, 0).split(QLatin1Char('-'));
  auto date = [](const QString& s) { return QDate::fromString(s.trimmed(), QStringLiteral("dd.MM.yyyy")); };
  if (parts.size() > 0)
    if (const QDate d = date(parts[0]); d.isValid()) t.setDt_pr(DateToPackDate(fromQDateTime(QDateTime(d, QTime()))));
  if (parts.size() > 1)
    if (const QDate d = date(parts[1]); d.isValid()) t.setDt_r(DateToPackDate(fromQDateTime(QDateTime(d, QTime()))));
}
}  // namespace

void LogisticsWatch::ReadOrderFile(const QString& path, const QString&) {
  pugi::xml_document doc;
  // Only the loading can make the file unreadable. Past this point nothing is required: absent
  // elements give null nodes, whose attributes read as empty, and the defaults apply.
  try {
    LoadOrderXml(path, doc);
  } catch (const std::exception& e) {
    ReportUnreadable(path, QString::fromUtf8(e.what()));
    return;
  }
  const pugi::xml_node root = XmlRoot(doc);
  const pugi::xml_node head = root ? XmlPath(root, {"Документ", "СвСчФакт"}) : pugi::xml_node();
  const QString number = attr(head, "НомерСчФ");
  const pugi::xml_node ids = head ? XmlPath(head, {"СвПокуп", "ИдСв"}) : pugi::xml_node();
  QString inn = attr(XmlFirst(ids, "СвЮЛУч"), "ИННЮЛ");
  // The number from the second element wins whenever it is not empty; otherwise the first one's is
  // kept.
  if (const QString fl = attr(XmlFirst(ids, "СвИП"), "ИННФЛ"); !fl.isEmpty()) inn = fl;
  // Stands when the file gives no tax number or the directory has no client with it.
  int32_t client = globals().DefKodPl;
  if (!inn.trimmed().isEmpty())
    if (const TKlElemOpt* k = KlientDir().FindKlOfInn(inn.trimmed(), QString())) client = k->Kod;
  std::vector<TNkElem> lines;
  const pugi::xml_node table = root ? XmlPath(root, {"Документ", "ТаблСчФакт"}) : pugi::xml_node();
  for (const pugi::xml_node& g : table ? XmlAll(table, "СведТов") : std::vector<pugi::xml_node>{}) {
    TNkElem e = TNkElem::CreateDef();
    Prihod_2& t = e.tl;
    bool isInt = false;
    const int nom = attr(g, "НомСтр").trimmed().toInt(&isInt);
    t.setNn(isInt ? nom : 0);
    t.setName(attr(g, "НаимТов").left(120));
    t.setCz(StrToFloatDefDot(attr(g, "ЦенаТов"), 0));
    t.setKol(StrToFloatDefDot(attr(g, "КолТов"), 0));
    t.setSum(StrToFloatDefDot(attr(g, "СтТовУчНал"), 0));
    // Needs the quantity and sum set just above; the price from the file stays in cz, the one
    // worked out here goes to czg.
    buyerPrice(t);
    t.setName5(attr(XmlFirst(g, "ДопСведТов"), "КодТов").left(30));
    for (const pugi::xml_node& f : XmlAll(g, "ИнфПолФХЖ2")) {
      // An information field lacking its name or its value is skipped, and names other than the
      // four below are ignored.
      if (!hasAttr(f, "Идентиф") || !hasAttr(f, "Значен")) continue;
      const QString id = attr(f, "Идентиф"), value = attr(f, "Значен");
      if (id == QStringLiteral("Коэффициент")) {
        t.setKmp(StrToFloatDefDot(value, 1));
      } else if (id == QStringLiteral("БазоваяЕдиница")) {
        t.setName7(value.left(10));
      } else if (id == QStringLiteral("КоличествоВБазовыхЕдиницах")) {
        // The quantity now counts base units, so the price is worked out again: 10 packs for 1200
        // gave 120, and 100 base units give 12. An unreadable value keeps the earlier quantity.
        t.setKol(StrToFloatDefDot(value, t.kol()));
        buyerPrice(t);
      } else if (id == QStringLiteral("Серия")) {
        seriesDates(t, value);
      }
    }
    lines.push_back(std::move(e));
  }
  // A document without goods lines needs no invoice and is moved as done.
  bool ok = true;
  if (!lines.empty())
    ok = InvoiceOrder(path, 0, std::move(lines), client, number.left(50), [](OrderInvoiceStep& s) {
      s.presetSections = true;
      s.maxSection = 0;
      s.fill = OrderInvoiceStep::Fill::Logistic;
    });
  if (ok) MoveToDayFolder(path);
}

}  // namespace lmw::orders
