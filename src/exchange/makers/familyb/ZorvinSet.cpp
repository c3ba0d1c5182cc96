/*
 * Builds an XML exchange set from the database: a documents file with invoices, returns and
 * receipts, then the references, then the registers of stock, with a log entry for the documents
 * and a grid of the goods sold. A Writer carries the state between the steps, and its run() fixes
 * their order. The price list is loaded first, because references and registers are written from
 * it. The documents come before the references, since they collect the codes of the parties that
 * the references describe. A query that cannot be made throws and ends the run at that step.
 */
#include "exchange/makers/familyb/ZorvinSet.h"

#include <QDate>
#include <QDir>
#include <array>
#include <cmath>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <unordered_map>
#include <vector>

#include "base/Dates.h"
#include "base/Globals.h"
#include "base/NumberText.h"
#include "base/text/StrUtils.h"
#include "clients/KlientDir.h"
#include "common/text/TextKeyMap.h"
#include "db/QueryWalk.h"
#include "db/dm/Clients.h"
#include "db/dm/Docs.h"
#include "db/dm/Goods.h"
#include "db/dm/Journals.h"
#include "db/dm/Options.h"
#include "db/dm/Reports.h"
#include "exchange/makers/engine/MakerRun.h"
#include "exchange/salesforce/chicago/ChicagoFileLog.h"
#include "exchange/salesforce/chicago/ChicagoXmlLines.h"
#include "model/clients/KlElem.h"
#include "platform/fs/Path.h"
#include "platform/sys/Clock.h"
#include "shell/ParamRec.h"
#include "store/NamedLists.h"
#include "store/records/RecordsClient.h"
#include "store/records/RecordsDocs.h"
#include "store/records/RecordsGoods.h"

namespace lmw::maker {

// Cuts at the first dash: "5-12" gives "5" and "12", and "3-4-5" gives "3" and "4-5". A blank text
// or one without a dash gives "2" and "9". The parts are not trimmed or checked for digits, so
// "-7" gives an empty first part.
std::pair<QString, QString> ZorvinTypeCodes(const QString& stored) {
  const qsizetype dash = stored.indexOf(QLatin1Char('-'));
  if (stored.trimmed().isEmpty() || dash < 0) return {QStringLiteral("2"), QStringLiteral("9")};
  return {stored.left(dash), stored.mid(dash + 1)};
}

namespace zorvin_set {
namespace {

using salesforce::XmlLineWriter;

// One goods code: its first card, the largest accounting price, the
// quantity over every batch and account.
struct Sku {
  // A copy of the first card met; later cards of the code change its price alone, and that
  // upwards.
  Baz b;
  double KolSel = 0;
};

// A sold goods item of an invoice, for the grid.
struct GridRow {
  // The number, the goods code and the day identify the row.
  int32_t DocNom = 0, CodeT = 0;
  TDateTime DocDat = 0;
  QString NameT;
  // Mip2 comes from the line that opened the row. The quantity and the sum are signed: returns
  // lower them.
  double Mip2 = 0, KolSale = 0, SumSale = 0;
};

// An invoice's header with its lines, which arrive from a second query and are matched by id. T is
// the header's day, month and year as one date, used for the period test and in the output.
struct Doc {
  Naklad_1 z;
  TDateTime T = 0;
  int32_t id = 0;
  std::vector<Prihod_2> lines;
};

QString n2(double x) { return FmtNumPoint(1, 2, x); }
// Cuts the fraction off towards zero; here it serves goods codes, not quantities.
QString whole(double x) { return QString::number(static_cast<qint64>(std::trunc(x))); }
QString num(int32_t x) { return QString::number(x); }
// Turns a null query into an exception with the database's last error, so callers can pass the
// result straight on without a test of their own.
fb::Query* need(fb::Query* q) {
  if (!q) throw std::runtime_error((QStringLiteral("Ошибка базы данных: ") + DataModReports().lastError()).toStdString());
  return q;
}

// Holds the state of one run. It keeps a reference to the MakerRun, which has to outlive it, and
// its private steps expect run() to have set the folder, the moment and the period.
class Writer {
 public:
  explicit Writer(MakerRun& run) : run_(run) {}
  void run();

 private:
  void codes();
  void loadPrice();
  void runReport();
  void addDocum(const QString& stamp);
  void references();
  void registers();
  QString employee(int32_t code);
  void save(XmlLineWriter& w, const QString& name) { w.Save(QDir(dir_).absoluteFilePath(name)); }

  MakerRun& run_;
  // The resolved export folder; every path of the set is built from it.
  QString dir_;
  // Read from the clock once, so the documents' file name, the log entry and the stock's date all
  // speak of one moment.
  TDateTime now_ = 0;
  // Indexed by the type's number, 1 to 200, with place 0 unused. dt_ has the part before the dash,
  // bt_ the part after it.
  std::array<QString, 201> bt_, dt_;
  std::vector<Sku> skus_;
  std::unordered_map<int32_t, size_t> skuIndex_;  // code to its place in skus_
  // The codes, as decimal text, of the invoices' buyers and the receipts' suppliers. runReport
  // fills it and references reads it.
  TextKeyMap<bool> listK_;
  // Answers of employee() by client code, the "-1" ones included.
  std::map<int32_t, QString> employees_;
  std::optional<std::set<int32_t>> clients_;  // the clients' codes, once asked
};

// Fills both type tables from the stored options. A number without a stored value keeps an empty
// text here, which ZorvinTypeCodes turns into the default pair, so no place from 1 to 200 is left
// unset.
void Writer::codes() {
  // The 200 entries read together rather than a statement each.
  QStringList keys;
  for (int n = 1; n <= 200; ++n) keys << QString::number(n);
  std::array<QString, 201> stored;
  DataModOptions().SelectInfoValStrings(510, keys, [&](const QString& key, const QString& value) {
    stored[size_t(key.toInt())] = value;
  });
  for (int n = 1; n <= 200; ++n) {
    const auto [d, b] = ZorvinTypeCodes(stored[size_t(n)]);
    dt_[size_t(n)] = d;
    bt_[size_t(n)] = b;
  }
}

// The first card of each code in the order the codes first come, found by
// an index rather than a search of the list.
void Writer::loadPrice() {
  forEachRow(need(DataModGoods().SelectBazaFromRepWithCount(-1, {}, false)), nullptr, [&](const fb::Query& q) {
    Baz b = TDmGoods::FieldsToBaz(q);
    const double kol = TDmGoods::FieldsToBazaKol(q);
    // The fraction is cut on the card itself, so the code written later is the same as the key in
    // the index.
    b.setModel(std::trunc(b.model()));
    // Tested before the index is touched, so goods outside the chosen groups leave no trace in
    // skus_.
    if (!GroupPasses(run_.GrSet, b.s())) return;
    const int32_t code = static_cast<int32_t>(b.model());
    // The proposed place is the next free one and is ignored when the code is already known; fresh
    // tells the two cases apart.
    auto [it, fresh] = skuIndex_.try_emplace(code, skus_.size());
    if (fresh) skus_.push_back({b, 0});
    // Taken again for each row, after a possible push_back, since growth of the vector would
    // invalidate an older reference.
    Sku& s = skus_[it->second];
    s.KolSel += kol;
    // Cards of one code with prices 10, 12 and 11 and quantities 5, 3 and 2 end as one item with
    // price 12 and quantity 10.
    if (b.p_c() > s.b.p_c()) s.b.setP_c(b.p_c());
  });
}

// Gives a client's group code as its employee. Codes below 1001 and codes the database does not
// list get "-1". Each other code is looked up once and then answered from employees_, as a client
// may stand on many documents.
QString Writer::employee(int32_t code) {
  if (code < 1001) return QStringLiteral("-1");
  auto it = employees_.find(code);
  if (it != employees_.end()) return it->second;
  // The clients' codes are read once, at the first, not one statement a code.
  if (!clients_) clients_ = DataModClients().SelectKlCodes(2);
  const QString e = clients_->count(code) ? QString::number(KlientDir().GrupKl(code)) : QStringLiteral("-1");
  employees_[code] = e;
  return e;
}

// Reads the period's invoices and receipts, writes them to one file in three sections, announces
// the file in the log and fills the grid. On the way it notes in listK_ the parties that
// references has to describe.
void Writer::runReport() {
  // The folder must exist before the documents' file is saved in it.
  QDir().mkpath(QDir(dir_).absoluteFilePath(QStringLiteral("client")));
  const QString stamp = salesforce::FileStamp(now_);
  TDmReports& dm = DataModReports();
  const auto groups = GroupBytes(run_.GrSet);
  std::vector<Doc> docs;
  forEachRow(need(dm.SelectRepNklSumForListNoBuf(run_.datb, run_.date, 0, -1, -1, -1, false, false, false)), nullptr,
             [&](const fb::Query& q) {
               Doc d;
               d.z = TDmDocs::FieldsToZagNkl(q);
               d.T = EncodeDateSafe(d.z.d(), d.z.m(), d.z.g());
               d.id = TDmDocs::FieldsToNklID(q);
               // The period includes its start and excludes its end; headers with a number of 0 or
               // less are dropped.
               if (d.z.n() > 0 && d.T >= run_.datb && d.T < run_.date) docs.push_back(std::move(d));
             });
  {
    // The lines of all the period's invoices in one statement, not one an
    // invoice; each invoice's come in its own read's order.
    std::unordered_map<int32_t, std::vector<Prihod_2>> lines;
    // Lines are gathered by invoice ID first, so their order among different invoices does not
    // matter.
    forEachRow(need(dm.SelectRepNklPeriodTlNoBuf(run_.datb, run_.date, groups)), nullptr, [&](const fb::Query& q) {
      lines[q.asInt(QStringLiteral("ID"))].push_back(TDmDocs::FieldsToRecTl(q));
    });
    // An invoice without lines keeps an empty list and is passed over by the tests on totals in
    // both sections.
    for (Doc& d : docs)
      if (auto it = lines.find(d.id); it != lines.end()) d.lines = std::move(it->second);
  }

  // The grid's rows by number, goods and day: invoices that share a number
  // on two days stay apart.
  TextKeyMap<GridRow> grid;
  auto toGrid = [&](const Doc& d, const Prihod_2& t) {
    const int32_t code = static_cast<int32_t>(std::trunc(t.nn()));
    // Goods 1234 of invoice 15 get the key "15=1234=" followed by the day. The separators keep
    // neighbouring numbers from running together.
    const QString key = num(d.z.n()) + QLatin1Char('=') + num(code) + QLatin1Char('=') +
                        toQDate(d.T).toString(QStringLiteral("yyyyMMdd"));
    GridRow* r = grid.value(key);
    // The first line of a key opens the row with zero sums, and the additions below then count
    // that line once.
    if (!r) r = &grid.add(key, GridRow{d.z.n(), code, d.T, t.name(), t.kmp2(), 0, 0}).first->second;
    // Returns are negative here: 10 sold and 4 returned under one key leave 6.
    r->KolSale += t.kol();
    r->SumSale += t.kol() * t.czg();
  };
  // Writes a document's opening, from its own tag to the open "body". The caller adds the items
  // and closes both tags. It is called after the test on the total, so a buyer enters listK_ just
  // for documents that are written.
  auto head = [&](XmlLineWriter& w, const Doc& d, const char* tag, bool invoice) {
    const QString n = num(d.z.n()), kod = num(d.z.kod());
    listK_.add(kod, true);
    w.WriteTagOpen(QString::fromLatin1(tag), 2);
    // The invoice number fills the outer code and all three number fields, and the buyer's code
    // fills the buy point, buyer and counteragent. The firm's code is the organisation's plus 101,
    // so organisation 0 becomes 101.
    w.WriteTagValues(3, {{"outercode", n},
                         {"date", salesforce::ShortDateText(d.T)},
                         {"docno", n},
                         {"printdocnum", n},
                         {"prndocnum", n},
                         {"deleted", QStringLiteral("0")},
                         {"firmcode", num(d.z.org_code() + 101)},
                         {"employeecode", employee(d.z.kod())},
                         {"comment", QString()},
                         {"storecode", QStringLiteral("0")},
                         {"buypointcode", kod},
                         {"buyercode", kod},
                         {"counteragentcode", kod},
                         {"currencycode", QStringLiteral("Рубль")},
                         {"bw", QStringLiteral("0")},
                         {"paytypecode", QStringLiteral("1")}});
    // These three fields belong to invoices; returns go without them.
    if (invoice)
      w.WriteTagValues(3, {{"discountRate", QStringLiteral("0")},
                           {"usevatrate", QStringLiteral("1")},
                           {"includevat", QStringLiteral("1")}});
    w.WriteTagOpen(QStringLiteral("body"), 3);
  };
  // The tax contained in a price that already includes it: at 20 percent a price of 120 holds 120
  // * 20 / 120 = 20, and 3 pieces hold 60. The quantity's sign carries over to the result.
  auto vat = [](const Prihod_2& t) { return t.czg() * t.pnds() / (100 + t.pnds()) * t.kol(); };

  XmlLineWriter w;
  w.WriteDeclaration();
  w.WriteTagOpen(QStringLiteral("documents"), 0);
  w.WriteTagOpen(QStringLiteral("invoices"), 1);
  // Takes the positive lines of each invoice. A document that mixes sales and returns shows up in
  // this section and in the next, each time with its own lines.
  for (const Doc& d : docs) {
    double total = 0;
    for (const Prihod_2& t : d.lines)
      if (t.kol() > 0) total += t.kol();
    // The test stands before head(), so that no document is opened without items.
    if (!(total > 0)) continue;
    head(w, d, "invoice", true);
    for (const Prihod_2& t : d.lines) {
      if (!(t.kol() > 0)) continue;
      w.WriteTagOpen(QStringLiteral("item"), 4);
      w.WriteTagValues(5, {{"SKUcode", whole(t.nn())},
                           {"unitcode", QStringLiteral("1")},
                           {"unitfactor", QStringLiteral("1")},
                           {"quantity", n2(t.kol())},
                           {"priceDiscount", n2(t.cen())},
                           {"price", n2(t.czg())},
                           {"pricetypecode", QStringLiteral("базовый")},
                           {"discountRate", QStringLiteral("0")},
                           {"discountAmount", QStringLiteral("0")},
                           {"amount", n2(t.kol() * t.czg())},
                           {"VATRate", FmtNumPoint(1, 0, t.pnds())},
                           {"VATAmount", n2(vat(t))}});
      w.WriteTagClose(QStringLiteral("item"), 4);
      // The same lines feed the grid, so it covers what the file says of invoices and returns.
      toGrid(d, t);
    }
    w.WriteTagClose(QStringLiteral("body"), 3);
    w.WriteTagClose(QStringLiteral("invoice"), 2);
  }
  w.WriteTagClose(QStringLiteral("invoices"), 1);
  w.WriteTagOpen(QStringLiteral("skusReturns"), 1);
  // The second pass over the same invoices takes the negative lines.
  for (const Doc& d : docs) {
    double total = 0;
    for (const Prihod_2& t : d.lines)
      if (t.kol() < 0) total += t.kol();
    if (!(total < 0)) continue;
    head(w, d, "skusReturn", false);
    for (const Prihod_2& t : d.lines) {
      if (!(t.kol() < 0)) continue;
      w.WriteTagOpen(QStringLiteral("item"), 4);
      // The section itself says these are returns, so figures are written without a sign: -2 at
      // 50.00 gives a quantity of 2.00 and an amount of 100.00.
      w.WriteTagValues(5, {{"SKUcode", whole(t.nn())},
                           {"unitcode", QStringLiteral("1")},
                           {"unitfactor", QStringLiteral("1")},
                           {"quantity", n2(std::fabs(t.kol()))},
                           {"price", n2(t.czg())},
                           {"amount", n2(std::fabs(t.kol() * t.czg()))},
                           {"VATAmount", n2(std::fabs(vat(t)))},
                           {"Overdue", QStringLiteral("0")}});
      w.WriteTagClose(QStringLiteral("item"), 4);
      // The grid receives the line with its sign, unlike the file.
      toGrid(d, t);
    }
    w.WriteTagClose(QStringLiteral("body"), 3);
    w.WriteTagClose(QStringLiteral("skusReturn"), 2);
  }
  w.WriteTagClose(QStringLiteral("skusReturns"), 1);

  w.WriteTagOpen(QStringLiteral("skusreceipts"), 1);
  {
    // The headers' query is walked by hand rather than by forEachRow, because its transaction is
    // needed for the lines' query while it is open.
    fb::Query* z = need(DataModJournals().SelectRepPrhAllNoBuf(run_.datb, run_.date));
    struct Receipt {
      Prihod_1 z;
      TDateTime T;
      std::vector<Prihod_2> lines;
    };
    std::vector<Receipt> receipts;
    // The lines of all the period's receipts in one statement of the
    // headers' transaction, not one a receipt.
    std::unordered_map<int32_t, std::vector<Prihod_2>> lines;
    try {
      // Opened before the lines are asked for: the next step depends on its transaction.
      z->open();
      if (z->transaction())
        walkRows(need(dm.SelectRepPrhPeriodTlTrans(run_.datb, run_.date, groups, *z->transaction())), false,
                 [&](fb::Query& q) { lines[q.asInt(QStringLiteral("ID"))].push_back(TDmDocs::FieldsToRecTlDadez(q)); });
      for (; !z->eof(); z->next()) {
        const Prihod_1 h = TDmDocs::FieldsToZagPrh(*z);
        const TDateTime T = EncodeDateSafe(h.d(), h.m(), h.g());
        // Keeps receipts with a positive number, with f2 set and dated inside the period, whose
        // end is excluded.
        if (h.n() <= 0 || !h.f2() || T < run_.datb || T >= run_.date || !z->transaction()) continue;
        Receipt r{h, T, {}};
        // The lines are moved out of the map, not copied; a receipt without lines stays empty and
        // is skipped when the section is written.
        if (auto it = lines.find(z->asInt(QStringLiteral("PZ_ID"))); it != lines.end()) r.lines = std::move(it->second);
        receipts.push_back(std::move(r));
      }
      z->close(true);
    } catch (...) {
      // The query is closed on this path too before the exception goes on, so a failed walk does
      // not leave it open.
      z->close(false);
      throw;
    }
    // Writing starts once the query is closed; it needs the gathered receipts alone.
    for (const Receipt& r : receipts) {
      // The value of all lines decides, negative ones included: 5 at 10.00 and -2 at 10.00 make
      // 30.00, and both lines are then written. Receipts worth 0 or less are skipped.
      double total = 0;
      for (const Prihod_2& t : r.lines) total += t.kol() * t.cz();
      if (!(total > 0)) continue;
      const QString n = num(r.z.n());
      // Suppliers join the same list as buyers, so references can describe them if the clients'
      // list has them.
      listK_.add(num(r.z.k_p()), true);
      w.WriteTagOpen(QStringLiteral("skusreceipt"), 2);
      w.WriteTagValues(3, {{"outercode", n},
                           {"date", salesforce::ShortDateText(r.T)},
                           {"docno", n},
                           {"printdocnum", n},
                           {"prndocnum", n},
                           {"deleted", QStringLiteral("0")},
                           {"employeecode", employee(r.z.k_p())},
                           {"storecode", QStringLiteral("0")},
                           {"ownjuridicalpersoncode", num(r.z.org_code() + 101)}});
      w.WriteTagOpen(QStringLiteral("body"), 3);
      for (const Prihod_2& t : r.lines) {
        w.WriteTagOpen(QStringLiteral("item"), 4);
        w.WriteTagValues(5, {{"SKUcode", whole(t.nn())},
                             {"unitcode", QStringLiteral("1")},
                             {"unitfactor", QStringLiteral("1")},
                             {"quantity", n2(t.kol())},
                             {"price", n2(t.cz())}});
        w.WriteTagClose(QStringLiteral("item"), 4);
      }
      w.WriteTagClose(QStringLiteral("body"), 3);
      w.WriteTagClose(QStringLiteral("skusreceipt"), 2);
    }
  }
  w.WriteTagClose(QStringLiteral("skusreceipts"), 1);
  w.WriteTagClose(QStringLiteral("documents"), 0);
  const QString docName = QStringLiteral("client/documents") + stamp + QStringLiteral(".xml");
  // Saved before it is announced, so the log does not name a file that could not be written.
  save(w, docName);
  run_.written << fs::resolveNoCase(QDir(dir_).absoluteFilePath(docName));
  addDocum(stamp);

  reports::RepGrid& g = run_.grid;
  g.clear();
  const QStringList heads = {QStringLiteral("Номер документа"), QStringLiteral("Дата документа"),
                             QStringLiteral("Внешний код товара"), QStringLiteral("Номенклатура"),
                             QStringLiteral("Количество"), QStringLiteral("Нетто"), QStringLiteral("Сумма с НДС")};
  // Pointers into the grid map, which no longer changes from here on. Rows whose sales and returns
  // cancel out are left out.
  std::vector<const GridRow*> rows;
  for (const auto& [key, r] : grid)
    if (r.KolSale != 0) rows.push_back(&r);
  // One row more than the data, for the headings.
  g.resize(int(rows.size()) + 1, 7);
  g.fixedRows = 1;
  g.widthsPx = {50, 80, 70, 150, 80, 80, 80};
  for (int c = 0; c < 7; ++c) g.cell(c, 0) = heads[c];
  int line = 1;
  for (const GridRow* r : rows) {
    // The net weight follows the signed quantity: 0.5 a piece and 12 pieces give 6.000.
    const QStringList cells = {num(r->DocNom), toQDate(r->DocDat).toString(QStringLiteral("dd.MM.yyyy")),
                               num(r->CodeT), r->NameT, n2(r->KolSale), FmtNumPoint(1, 3, r->Mip2 * r->KolSale),
                               n2(r->SumSale)};
    for (int c = 0; c < 7; ++c) g.cell(c, line) = cells[c];
    ++line;
  }
}

// The announcement goes in as the last entry of "client"; the log is
// replaced by renaming its new copy over it, so a failed step keeps it.
void Writer::addDocum(const QString& stamp) {
  // The log lies in the export folder itself, beside "client", and is created first if needed. The
  // entry carries the stamp that is also in the documents' file name, which ties the two together.
  const QString log = QDir(dir_).absoluteFilePath(QStringLiteral("filelog.xml"));
  salesforce::EnsureFileLog(log, 0);
  salesforce::AppendLogEntry(log, QStringLiteral("client"), salesforce::LogEntryLine(QStringLiteral("documents"), stamp), 1,
                             false);
  run_.written << fs::resolveNoCase(log);
}

// Writes the tables that the codes in the documents point to: firms, buyers, buy points, the
// store, employees, goods and their groups, units and prices. It needs skus_, listK_ and both type
// tables filled beforehand.
void Writer::references() {
  TDmClients& dc = DataModClients();
  std::map<QString, TKlElem> firms, clients;
  dc.SelectListKlient(4, firms);
  dc.SelectListKlient(2, clients);
  // The maps keep decimal codes in text order, as the lists walk them.
  std::vector<const Pk*> buyers;
  // The map's keys and listK_ both hold plain decimal text, so they can be compared directly. A
  // party with a blank name is not described. The pointers lead into clients, which lives to the
  // end of the method.
  for (const auto& [key, e] : clients)
    if (listK_.contains(key) && !e.kl.name().trimmed().isEmpty()) buyers.push_back(&e.kl);
  auto clean = [](const QString& s) { return CleanStrExport(s); };
  const NamedLists& lists = namedLists();

  XmlLineWriter w;
  w.WriteDeclaration();
  w.WriteTagOpen(QStringLiteral("references"), 0);
  w.WriteTagOpen(QStringLiteral("firms"), 1);
  // Each firm is written twice under one code, here and among the own juridical persons below;
  // ownjuridicalpersoncode links the two.
  for (const auto& [key, e] : firms) {
    const QString kod = num(e.kl.kod());
    w.WriteTagOpen(QStringLiteral("firm"), 2);
    w.WriteTagValues(3, {{"code", kod}, {"name", clean(e.kl.name())}, {"deleted", QStringLiteral("0")}});
    // The account goes in as stored, through the writer's escaping, and does not pass through
    // clean.
    w.WriteTagValueEscaped(QStringLiteral("bankaccount"), e.kl.rs(), 3);
    w.WriteTagValue(QStringLiteral("ownjuridicalpersoncode"), kod, 3);
    w.WriteTagClose(QStringLiteral("firm"), 2);
  }
  w.WriteTagClose(QStringLiteral("firms"), 1);
  w.WriteTagOpen(QStringLiteral("ownjuridicalpersons"), 1);
  for (const auto& [key, e] : firms) {
    w.WriteTagOpen(QStringLiteral("ownjuridicalperson"), 2);
    w.WriteTagValues(3, {{"code", num(e.kl.kod())},
                         {"name", clean(e.kl.name())},
                         {"deleted", QStringLiteral("0")},
                         {"address", clean(e.kl.adress())},
                         {"postindex", QString()},
                         {"phone", clean(e.kl.tel())},
                         {"juridicalname", clean(e.kl.name())}});
    w.WriteTagValueEscaped(QStringLiteral("INN"), e.kl.inn(), 3);
    w.WriteTagValues(3, {{"INNNumber", QString()}, {"VATStatus", QString()}});
    w.WriteTagClose(QStringLiteral("ownjuridicalperson"), 2);
  }
  w.WriteTagClose(QStringLiteral("ownjuridicalpersons"), 1);
  w.WriteTagOpen(QStringLiteral("buyers"), 1);
  // The same buyers fill three tables, buyers, counteragents and buy points, under one code. That
  // fits the documents, which put this code in all three fields.
  for (const Pk* p : buyers) {
    const QString kod = num(p->kod());
    w.WriteTagOpen(QStringLiteral("buyer"), 2);
    // The leading dot is part of the name here and among the counteragents; the buy points' names
    // have none.
    w.WriteTagValues(3, {{"code", kod},
                         {"producercode", QString()},
                         {"name", QLatin1Char('.') + clean(p->name())},
                         {"deleted", QStringLiteral("0")},
                         {"address", clean(p->adress())},
                         {"postindex", QString()},
                         {"phone", clean(p->tel())},
                         {"contactperson", QString()},
                         {"pricetypecode", QStringLiteral("базовый")},
                         {"creditlimit", QString()},
                         {"creditdeadline", QString()}});
    w.WriteTagOpen(QStringLiteral("counteragents"), 3);
    w.WriteTagOpen(QStringLiteral("counteragent"), 4);
    w.WriteTagValue(QStringLiteral("counteragentcode"), kod, 5);
    w.WriteTagClose(QStringLiteral("counteragent"), 4);
    w.WriteTagClose(QStringLiteral("counteragents"), 3);
    w.WriteTagClose(QStringLiteral("buyer"), 2);
  }
  w.WriteTagClose(QStringLiteral("buyers"), 1);
  w.WriteTagOpen(QStringLiteral("counteragents"), 1);
  for (const Pk* p : buyers) {
    w.WriteTagOpen(QStringLiteral("counteragent"), 2);
    w.WriteTagValues(3, {{"code", num(p->kod())},
                         {"producercode", QString()},
                         {"name", QLatin1Char('.') + clean(p->name())},
                         {"deleted", QStringLiteral("0")},
                         {"address", clean(p->adress())},
                         {"postindex", QString()},
                         {"phone", clean(p->tel())},
                         {"type", QStringLiteral("0")},
                         {"juridicalname", clean(p->name())}});
    w.WriteTagValueEscaped(QStringLiteral("INN"), p->inn(), 3);
    w.WriteTagValues(3, {{"INNNumber", QString()}, {"VATStatus", QStringLiteral("F")}, {"bankaccount", QString()}});
    w.WriteTagClose(QStringLiteral("counteragent"), 2);
  }
  w.WriteTagClose(QStringLiteral("counteragents"), 1);
  w.WriteTagOpen(QStringLiteral("buypoints"), 1);
  for (const Pk* p : buyers) {
    const QString kod = num(p->kod());
    const int tt = p->TTCode();
    // Both tables are read at tt only inside 1 to 200; outside that range the buy point gets "9"
    // and "2", the pair ZorvinTypeCodes gives for an unset type.
    const bool typed = tt >= 1 && tt <= 200;
    const int net = p->CodeNet();
    // A buy point of a network bears the network's name, any other its own. The list counts from
    // 0, so network 1 is NetNames[0].
    const QString name = net >= 1 && net <= 200 ? clean(lists.NetNames[size_t(net - 1)].Name()) : clean(p->name());
    w.WriteTagOpen(QStringLiteral("buypoint"), 2);
    w.WriteTagValues(3, {{"code", kod},
                         {"producercode", kod},
                         {"buypointtypecode", typed ? bt_[size_t(tt)] : QStringLiteral("9")},
                         {"distrchannelcode", typed ? dt_[size_t(tt)] : QStringLiteral("2")},
                         {"name", name},
                         {"deleted", QStringLiteral("0")},
                         {"buyercode", kod},
                         {"address", clean(p->adress())},
                         {"postindex", QString()},
                         {"phone", clean(p->tel())},
                         {"juridicalname", clean(p->name())},
                         {"pricetypecode", QStringLiteral("базовый")},
                         {"creditlimit", QString()},
                         {"creditdeadline", QString()}});
    w.WriteTagClose(QStringLiteral("buypoint"), 2);
  }
  w.WriteTagClose(QStringLiteral("buypoints"), 1);
  w.WriteTagOpen(QStringLiteral("stores"), 1);
  // The one store has the code 0, which the documents and the stock register use as their store
  // code.
  w.WriteTagOpen(QStringLiteral("store"), 2);
  w.WriteTagValue(QStringLiteral("code"), QStringLiteral("0"), 3);
  w.WriteTagValueEscaped(QStringLiteral("name"), KlientDir().NameKS(0), 3);
  w.WriteTagValues(3, {{"deleted", QStringLiteral("0")}, {"storetype", QStringLiteral("2")}});
  w.WriteTagClose(QStringLiteral("store"), 2);
  w.WriteTagClose(QStringLiteral("stores"), 1);
  w.WriteTagOpen(QStringLiteral("employees"), 1);
  // Every group code, a code without a group with an empty name; the
  // groups' names read together, not a statement a code.
  const std::map<int32_t, QString> groupNames = dc.SelectKlNames(3);
  for (int code = 101; code <= 255; ++code) {
    const auto named = groupNames.find(code);
    w.WriteTagOpen(QStringLiteral("employee"), 2);
    w.WriteTagValues(3, {{"code", num(code)},
                         {"name", clean(named == groupNames.end() ? QString() : named->second)},
                         {"deleted", QStringLiteral("0")},
                         {"firstname", QString()},
                         {"lastname", QString()}});
    w.WriteTagClose(QStringLiteral("employee"), 2);
  }
  // Managers follow in the same table. The "M-" prefix keeps their codes apart from the groups':
  // manager 105 is "M-105", group 105 is "105". Places with no positive Nom are unused and
  // skipped.
  for (int k = 1; k <= 200; ++k) {
    const TGrupName& m = lists.ManagerNames[size_t(k - 1)];
    if (m.Nom() <= 0) continue;
    w.WriteTagOpen(QStringLiteral("employee"), 2);
    w.WriteTagValues(3, {{"code", QStringLiteral("M-") + num(m.Kod())},
                         {"name", clean(m.Name())},
                         {"deleted", QStringLiteral("0")},
                         {"firstname", QString()},
                         {"lastname", QString()}});
    w.WriteTagClose(QStringLiteral("employee"), 2);
  }
  w.WriteTagClose(QStringLiteral("employees"), 1);
  w.WriteTagOpen(QStringLiteral("SKUgroups"), 1);
  for (int g = 1; g <= 200; ++g) {
    const TGrupName& e = lists.GrupNames[size_t(g - 1)];
    // An empty selection lets every used group through; otherwise just the chosen ones are
    // written. The code is the place in the list, counted from 1, and the goods below name it as
    // their parentcode.
    if (e.Nom() <= 0 || (run_.GrSet.any() && !GroupPasses(run_.GrSet, g))) continue;
    w.WriteTagOpen(QStringLiteral("SKUgroup"), 2);
    w.WriteTagValues(3, {{"code", num(g)},
                         {"name", clean(e.Name())},
                         {"deleted", QStringLiteral("0")},
                         {"parentcode", QString()}});
    w.WriteTagClose(QStringLiteral("SKUgroup"), 2);
  }
  w.WriteTagClose(QStringLiteral("SKUgroups"), 1);
  w.WriteTagOpen(QStringLiteral("SKUs"), 1);
  // One entry for each code, in the order loadPrice met them. The code is written as in the
  // documents' SKUcode.
  for (const Sku& s : skus_) {
    const QString name = clean(TrimStrMode(s.b.name(), 5));
    w.WriteTagOpen(QStringLiteral("SKU"), 2);
    w.WriteTagValues(3, {{"code", whole(s.b.model())},
                         {"name", name},
                         {"deleted", QStringLiteral("0")},
                         {"article", clean(s.b.name5())},
                         {"shortname", name},
                         {"parentcode", num(s.b.s())},
                         {"SKUType", QStringLiteral("30")},
                         {"baseunitcode", QStringLiteral("1")},
                         {"activeunitcode", QStringLiteral("1")},
                         {"weight", FmtNumPoint(4, 3, s.b.mip2())},
                         {"VATRateCode", QStringLiteral("4")},
                         {"countrycode", QString()},
                         {"GTD", QString()}});
    w.WriteTagOpen(QStringLiteral("units"), 3);
    w.WriteTagOpen(QStringLiteral("unit"), 4);
    w.WriteTagValues(5, {{"code", QStringLiteral("1")}, {"rate", QStringLiteral("1")}, {"barcode", QString()}});
    w.WriteTagClose(QStringLiteral("unit"), 4);
    w.WriteTagClose(QStringLiteral("units"), 3);
    w.WriteTagOpen(QStringLiteral("prices"), 3);
    // The three payment types carry the same price, the largest found among the code's cards. The
    // documents refer to type "1".
    for (const char* pay : {"1", "2", "3"}) {
      w.WriteTagOpen(QStringLiteral("price"), 4);
      w.WriteTagValues(5, {{"pricetypecode", QStringLiteral("базовый")},
                           {"paytypecode", QString::fromLatin1(pay)},
                           {"unitcode", QStringLiteral("1")},
                           {"price", FmtNumPoint(2, 2, s.b.p_c())}});
      w.WriteTagClose(QStringLiteral("price"), 4);
    }
    w.WriteTagClose(QStringLiteral("prices"), 3);
    w.WriteTagClose(QStringLiteral("SKU"), 2);
  }
  w.WriteTagClose(QStringLiteral("SKUs"), 1);
  salesforce::WriteUnitsTable(w);
  salesforce::WriteCurrenciesTable(w);
  salesforce::WriteVatRatesTable(w, QStringLiteral("vatrate"));
  // The single price type, whose code the documents, buyers, buy points and prices above repeat; a
  // change of the text has to be made in all of them.
  w.WriteTagOpen(QStringLiteral("pricetypes"), 1);
  w.WriteTagOpen(QStringLiteral("pricetype"), 2);
  w.WriteTagValues(3, {{"code", QStringLiteral("базовый")},
                       {"name", QStringLiteral("Базовый")},
                       {"deleted", QStringLiteral("0")},
                       {"basecode", QStringLiteral("0")},
                       {"rate", QStringLiteral("0")},
                       {"currencycode", QStringLiteral("Рубль")}});
  w.WriteTagClose(QStringLiteral("pricetype"), 2);
  w.WriteTagClose(QStringLiteral("pricetypes"), 1);
  w.WriteTagClose(QStringLiteral("references"), 0);
  save(w, QStringLiteral("references.xml"));
  run_.written << fs::resolveNoCase(QDir(dir_).absoluteFilePath(QStringLiteral("references.xml")));
}

// No step of the run loads debts: "debts" stays empty.
void Writer::registers() {
  XmlLineWriter w;
  w.WriteDeclaration();
  w.WriteTagOpen(QStringLiteral("registers"), 0);
  w.WriteTagOpen(QStringLiteral("rests"), 1);
  // The stock is dated by the run's moment, not by the end of the report's period.
  const QString period = salesforce::ShortDateText(now_);
  // Codes with a quantity of 0 are written too. The figure is the sum over all cards of the code,
  // under one firm and one store.
  for (const Sku& s : skus_) {
    w.WriteTagOpen(QStringLiteral("SKU"), 2);
    w.WriteTagValues(3, {{"skucode", whole(s.b.model())},
                         {"storecode", QStringLiteral("0")},
                         {"firmcode", QStringLiteral("101")},
                         {"period", period},
                         {"quantity", FmtKolType(1, 2, QStringLiteral("f"), s.KolSel)}});
    w.WriteTagClose(QStringLiteral("SKU"), 2);
  }
  w.WriteTagClose(QStringLiteral("rests"), 1);
  w.WriteTagOpen(QStringLiteral("debts"), 1);
  w.WriteTagClose(QStringLiteral("debts"), 1);
  w.WriteTagClose(QStringLiteral("registers"), 0);
  save(w, QStringLiteral("registers.xml"));
  run_.written << fs::resolveNoCase(QDir(dir_).absoluteFilePath(QStringLiteral("registers.xml")));
}

// Sets the period, the moment and the folder, then runs the steps. Each of these is read by a
// later step, so they have to be set first.
void Writer::run() {
  const TParamRec& p = CurParamRec();
  run_.datb = EncodeDateSafe(p.db, p.mb, p.gb);
  run_.date = ConditionsEndDate();
  now_ = fromQDateTime(sys::clock().now());
  dir_ = fs::resolveNoCase(run_.ExpDir());
  auto stage = [&](int pct) {
    // The progress callback is optional and is tested before each call.
    if (run_.progress) run_.progress(pct, 100, 1, 1);
  };
  // Can stand anywhere before references, the one step that reads the type tables.
  codes();
  stage(10);
  // Fills skus_ for references and registers; either would write empty goods tables without it.
  loadPrice();
  stage(20);
  // Has to precede references, which would find listK_ empty and describe no buyer.
  runReport();
  stage(30);
  references();
  stage(40);
  registers();
  stage(50);
}

}  // namespace
}  // namespace zorvin_set

void WriteZorvinSet(MakerRun& run) {
  // The Writer lives for this call alone, so a second run starts with empty lists and caches. An
  // exception from a step passes through to the caller, and files saved by earlier steps are not
  // removed here.
  zorvin_set::Writer w(run);
  w.run();
}

}  // namespace lmw::maker
