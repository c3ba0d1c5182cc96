/*
 * Moves a chain's EDI orders between message files, the SQL tables and the invoices. An incoming
 * message is parsed whole, then each order is looked up, stored if new and handed to the invoice
 * step, which reports back the invoice numbers to link. Marking a link ready adds the invoiced
 * quantities to the order lines; writing the responses then sets the order's status to 1 and
 * writing the despatch advices sets it to 2. Ragul() chooses between two parallel sets of database
 * calls and message formats throughout. Failures inside the database module mostly show as a grown
 * error count, which the code compares before and after its calls.
 */
#include "exchange/orders/EdiOrders.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "base/Globals.h"
#include "base/messages/MessageCatalog.h"
#include "db/dm/Docs.h"
#include "db/dm/Journals.h"
#include "db/dm/Trade.h"
#include "exchange/orders/OrderJournal.h"
#include "exchange/orders/OrderStorage.h"
#include "model/clients/KlientLookup.h"
#include "platform/fb/Query.h"
#include "platform/sys/Clock.h"
#include "store/records/RecordsDocs.h"
#include "store/records/RecordsLogs.h"

namespace lmw::orders {

namespace {

// The tables are kept in the database only.
void needSql() {
  // The steps that change data or write files stop here with an exception. The two loaders test
  // the same condition themselves and return an empty list without a message.
  if (!orderStorage().KeepsEdiOrders()) {
    ShowMessCode(300);
    throw std::runtime_error("EDI: только в режиме SQL");
  }
}

// The module keeps its last error until the next one: whether a call
// failed is told by the error count, taken before it.
void checkDm(const char* what, int errorsBefore) {
  // Text left in lastError() by an older failure does not count. With errorsBefore at 3, a count
  // still at 3 passes and a count of 4 throws.
  TDmTrade& dm = DataModTrade();
  if (dm.errorCount() != errorsBefore)
    throw std::runtime_error(std::string(what) + ": " + dm.lastError().toStdString());
}

// withLink must be true only for a query that selects the link's columns. Without it DOC_NOM and
// DOC_STATUS stay as a new record has them, as for the response query, whose rows stand for whole
// orders.
TRecOrder orderOf(const fb::Query& q, bool withLink) {
  TRecOrder o;
  o.ID = q.asInt(QStringLiteral("ID"));
  o.ORDER_NUMBER = q.asText(QStringLiteral("ORDER_NUMBER"));
  o.ORDER_DATE = q.asDateTime(QStringLiteral("ORDER_DATE"));
  o.SELLER_GLN = q.asText(QStringLiteral("SELLER_GLN"));
  o.BUYER_GLN = q.asText(QStringLiteral("BUYER_GLN"));
  o.SHIP_TO = q.asText(QStringLiteral("SHIP_TO"));
  o.SHIP_TO_INFO = q.asText(QStringLiteral("SHIP_TO_INFO"));
  o.ORDER_STATUS = q.asInt(QStringLiteral("ORDER_STATUS"));
  if (withLink) {
    o.DOC_NOM = q.asInt(QStringLiteral("DOC_NOM"));
    o.DOC_STATUS = q.asInt(QStringLiteral("DOC_STATUS"));
  }
  return o;
}

// Midnight at the start of the date, so a period given by two dates takes in its first day from
// the first moment.
TDateTime day(const QDate& d) { return fromQDateTime(QDateTime(d, QTime(0, 0))); }

// Whether a stored order holds the lines read now: goods, quantities and
// prices, in any order.
bool sameLines(const std::vector<TRecOrderItem>& stored, const std::vector<TRecOrderItem>& read) {
  // Numbers are compared as rounded text, so a difference left by storing a double does not count:
  // 10 and 10.0004 both give "10.000". The separator keeps neighbouring codes apart, as "12" with
  // "3" would otherwise equal "1" with "23". Description and seller code are left out, so a change
  // in them alone is no correction.
  auto key = [](const TRecOrderItem& it) {
    return it.GTIN.trimmed() + QLatin1Char('|') + it.BUYER_CODE.trimmed() + QLatin1Char('|') +
           QString::number(it.ORDER_COUNT, 'f', 3) + QLatin1Char('|') + QString::number(it.NETPRICEWITHVAT, 'f', 2);
  };
  // Sorted lists and not sets, so repeated lines count: two equal lines against one of them make
  // the orders differ.
  QStringList a, b;
  for (const TRecOrderItem& it : stored) a << key(it);
  for (const TRecOrderItem& it : read) b << key(it);
  a.sort();
  b.sort();
  return a == b;
}

void writeOut(const QString& path, const QByteArray& bytes) {
  // QSaveFile writes to a temporary file and puts it in place at commit(). When opening, writing
  // or committing fails, no half-written message appears under the final name.
  QSaveFile f(path);
  if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit())
    throw std::runtime_error("Ошибка записи файла " + path.toStdString());
}

// One order's answer files, then its status: when any step fails, the
// order's files already written leave the out box, so what is sent always
// matches a status that moved on, and the next run answers the order once.
template <class Write>
void answerOrder(QStringList& written, int32_t orderId, int32_t status, bool ragul, Write&& write) {
  // The callback must add each path here as soon as its file is written, because this list is what
  // gets removed when a later step fails.
  QStringList mine;
  try {
    write(mine);
    TDmTrade& dm = DataModTrade();
    const int errors = dm.errorCount();
    // The update is judged by the error count only; checkDm turns a failure into an exception,
    // which lands in the catch below and takes the files back.
    ragul ? dm.UpdateOrderStatus_Ragul(orderId, status) : dm.UpdateOrderStatus(orderId, status);
    checkDm("UpdateOrderStatus", errors);
  } catch (...) {
    // The exception goes on to the caller and ends the run. Orders answered earlier keep their
    // files and their new status, and the orders after this one are not touched.
    for (const QString& f : mine) QFile::remove(f);
    throw;
  }
  written << mine;
}

}  // namespace

void EdiOrders::ReadEdiOrder(const QString& path) {
  needSql();
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) throw std::runtime_error("Файл не читается: " + path.toStdString());
  const QByteArray raw = f.readAll();
  // Every required element is checked before anything is stored.
  std::vector<EdiOrder> orders = Ragul() ? std::vector<EdiOrder>{ReadEdiOrderRagul(raw)} : ReadEdiOrder9x7(raw);
  TDmTrade& dm = DataModTrade();
  // Orders are handled one after another, each stored on its own. If the third of three fails, the
  // first two stay stored with their invoices, and reading the message again finds them and goes
  // on to the third.
  for (EdiOrder& o : orders) {
    if (Ragul())
      for (TRecOrderItem& it : o.Items) {
        // The goods map on the buyer's code, then on the bar code as it now stands.
        const QString byCode = goods_.value(it.BUYER_CODE);
        // The two lookups chain. If buyer code "A1" maps to "460" and "460" maps to "461", the
        // line ends with "461"; with no match it keeps the bar code it came with.
        if (!byCode.isEmpty()) it.GTIN = byCode.left(50);
        const QString byBar = goods_.value(it.GTIN);
        if (!byBar.isEmpty()) it.GTIN = byBar.left(50);
        if (local_) {
          // Uses the bar code after the mapping above, so this must stay below it. When both keys
          // have a local code, the one found by bar code wins, as it is assigned last.
          const QString c1 = local_->value(it.BUYER_CODE), c2 = local_->value(it.GTIN);
          if (!c1.isEmpty()) it.SELLER_CODE = c1;
          if (!c2.isEmpty()) it.SELLER_CODE = c2;
        }
        if (memo) memo(it.DESCRIPT + QLatin1Char(' ') + it.GTIN);
      }
    // Taken anew for each order and before its first database call, so one value serves both the
    // lookup and the drawing of the number.
    const int errors = dm.errorCount();
    // A message read again after one of its orders failed: the orders
    // stored then are not stored (nor invoiced) a second time.
    const int32_t stored = Ragul() ? dm.FindOrderID_Ragul(o.Head) : dm.FindOrderID(o.Head);
    // Must come before the result is used: a lookup that failed must not pass for "not stored
    // yet", or the order would be stored and invoiced twice.
    checkDm("FindOrderID", errors);
    if (stored > 0) {
      // The same order again adds nothing; one whose lines changed is a
      // correction the operator must carry into its invoice: told.
      if (!sameLines(LoadEdiItems(stored), o.Items)) tellCorrection(o, stored);
      continue;
    }
    o.Head.ID = dm.GetOrderID();
    checkDm("GetOrderID", errors);
    if (o.Head.ID <= 0) throw std::runtime_error("Нет номера заказа");
    // The lines refer to their header by this number, so it has to be drawn and set before both
    // are stored.
    for (TRecOrderItem& it : o.Items) it.ORDER_ID = o.Head.ID;
    // Header and lines together, or nothing: a failed message is read again whole.
    if (!(Ragul() ? dm.StoreOrder_Ragul(o.Head, o.Items) : dm.StoreOrder(o.Head, o.Items)))
      throw std::runtime_error("StoreOrder: " + dm.lastError().toStdString());
    // Runs only after the order is in the tables, since the invoice step writes its invoice
    // numbers to this order's ID.
    makeInvoices(o);
  }
}

void EdiOrders::tellCorrection(const EdiOrder& o, int32_t stored) {
  QStringList docs;
  // A link numbered 0 stands for a part without an invoice, so there is no document to name.
  for (const EdiLinkRow& r : linksOf(stored, o.Head.ORDER_DATE))
    if (r.Order.DOC_NOM > 0) docs << QString::number(r.Order.DOC_NOM);
  bool ok = false;
  // An unknown delivery point gives an empty string, the conversion fails and the default client
  // is used, the same choice as in makeInvoices.
  int32_t client = clients_.value(o.Head.SHIP_TO).trimmed().toInt(&ok);
  if (!ok) client = globals().DefKodPl;
  const QDateTime now = sys::clock().now();
  TLogPPC r;
  r.setDT(fromQDateTime(now));
  r.setOperCode(globals().CurOperCode);
  // The record has room for one invoice number, so the first goes here and the text names them
  // all: invoices 15 and 16 give 15 here and "(накладная 15, 16)" below.
  r.setDocNom(docs.isEmpty() ? 0 : docs.front().toInt());
  r.setKlCode(client);
  r.setKlName(NameKl(client, false).left(100));
  r.setPrim((QStringLiteral("[EDI] Заказ № ") + o.Head.ORDER_NUMBER.trimmed() + QStringLiteral(" от ") +
             toQDateTime(o.Head.ORDER_DATE).toString(QStringLiteral("dd.MM.yyyy")) +
             QStringLiteral(" прислан снова с другими строками и не принят: он уже записан") +
             (docs.isEmpty() ? QString() : QStringLiteral(" (накладная ") + docs.join(QStringLiteral(", ")) + QLatin1Char(')')) +
             QStringLiteral(". Исправьте накладную вручную."))
                .left(250));
  r.setStatus(1);  // shown in red: the operator's turn
  // The same offset as in the invoice step's own journal records, so both kinds carry the same
  // organisation value.
  r.setOrgCode(Step.OrgCode - 101);
  r.setDT1(Step.DocTime);
  r.setDT2(Step.FileTime);
  journal_.AddJournalRecord(r, now);
}

std::vector<EdiLinkRow> EdiOrders::linksOf(int32_t orderId, TDateTime orderDate) {
  std::vector<EdiLinkRow> out;
  TDmTrade& dm = DataModTrade();
  // The query selects by period and not by order, so the order's whole day is read and filtered by
  // ID. A date of 45000.75 gives the window from 45000 to 45001.
  const TDateTime d = std::trunc(orderDate);
  fb::Query* q = Ragul() ? dm.SelectRepOrderMag_Ragul(d, d + 1) : dm.SelectRepOrderMag(d, d + 1);
  if (!q) return out;
  q->open();
  for (; !q->eof(); q->next())
    if (q->asInt(QStringLiteral("ID")) == orderId) out.push_back({orderOf(*q, true)});
  q->close(true);
  return out;
}

void EdiOrders::makeInvoices(const EdiOrder& o) {
  std::vector<TNkElem> lines;
  // The invoice line takes its numbers as text, with two decimals and a point whatever the system
  // locale: 2.5 becomes "2.50".
  const auto two = [](double v) { return QString::number(v, 'f', 2); };
  for (const TRecOrderItem& it : o.Items)
    lines.push_back(TNkElem::Create12b_2(it.DESCRIPT.left(120), it.GTIN.trimmed().left(30),
                                         it.BUYER_CODE.trimmed().left(24), it.SELLER_CODE, two(it.ORDER_COUNT),
                                         two(it.NETPRICEWITHVAT)));
  bool ok = false;
  int32_t client = clients_.value(o.Head.SHIP_TO).trimmed().toInt(&ok);
  if (!ok) client = globals().DefKodPl;
  // A copy, so the EDI flag and the trade point code set for this run do not stay in the shared
  // Step.
  InvoiceStepValues v = Step;
  v.Edi = true;
  v.CodeTT = S.CodeTT;
  OrderInvoiceStep step(journal_, v);
  // Makes the step load and fill the goods list by local code instead of by bar code.
  if (Ragul() && S.FlagUseCode) step.useLocalCodes = true;
  const int32_t id = o.Head.ID;
  const bool ragul = Ragul();
  // Called once for every section the step makes, with 0 when the section ended without a saved
  // invoice. An order spread over two sections therefore reports two numbers for the same ID.
  step.linkOrder = [id, ragul](int32_t docNom) {
    ragul ? DataModTrade().UpdateOrderDoc_Ragul(id, docNom) : DataModTrade().UpdateOrderDoc(id, docNom);
  };
  step.Run(std::move(lines), client, QString(), ListBar);
}

std::vector<EdiLinkRow> EdiOrders::LoadEdiJournal() {
  std::vector<EdiLinkRow> out;
  if (!orderStorage().KeepsEdiOrders()) return out;
  TDmTrade& dm = DataModTrade();
  fb::Query* q =
      Ragul() ? dm.SelectRepOrderMag_Ragul(day(DatB), day(DatE)) : dm.SelectRepOrderMag(day(DatB), day(DatE));
  if (!q) return out;
  q->open();
  for (; !q->eof(); q->next()) out.push_back({orderOf(*q, true)});
  q->close(true);
  // Order numbers compare as text, so "10" comes before "9" on the same date. The sort is stable,
  // which keeps the links of one order in the sequence the query gave them.
  std::stable_sort(out.begin(), out.end(), [](const EdiLinkRow& a, const EdiLinkRow& b) {
    if (a.Order.ORDER_DATE != b.Order.ORDER_DATE) return a.Order.ORDER_DATE < b.Order.ORDER_DATE;
    return a.Order.ORDER_NUMBER < b.Order.ORDER_NUMBER;
  });
  return out;
}

std::vector<TRecOrderItem> EdiOrders::LoadEdiItems(int32_t orderId) {
  std::vector<TRecOrderItem> out;
  // Empty in file mode, so a caller cannot tell that case from an order without lines; those that
  // must not go on call needSql first.
  if (!orderStorage().KeepsEdiOrders()) return out;
  TDmTrade& dm = DataModTrade();
  fb::Query* q = Ragul() ? dm.SelectRepOrderItems_Ragul(orderId) : dm.SelectRepOrderItems(orderId);
  if (!q) return out;
  q->open();
  for (; !q->eof(); q->next()) {
    TRecOrderItem it;
    it.ORDER_ID = q->asInt(QStringLiteral("ORDER_ID"));
    it.GTIN = q->asText(QStringLiteral("GTIN"));
    it.DESCRIPT = q->asText(QStringLiteral("DESCRIPT"));
    it.BUYER_CODE = q->asText(QStringLiteral("BUYER_CODE"));
    it.SELLER_CODE = q->asText(QStringLiteral("SELLER_CODE"));
    it.ORDER_COUNT = q->asDouble(QStringLiteral("ORDER_COUNT"));
    it.CONFIRM_COUNT = q->asDouble(QStringLiteral("CONFIRM_COUNT"));
    it.NETPRICE = q->asDouble(QStringLiteral("NETPRICE"));
    it.NETAMOUNT = q->asDouble(QStringLiteral("NETAMOUNT"));
    it.NETPRICEWITHVAT = q->asDouble(QStringLiteral("NETPRICEWITHVAT"));
    it.AMOUNT = q->asDouble(QStringLiteral("AMOUNT"));
    it.VATRATE = q->asDouble(QStringLiteral("VATRATE"));
    it.VATAMOUNT = q->asDouble(QStringLiteral("VATAMOUNT"));
    out.push_back(it);
  }
  q->close(true);
  return out;
}

namespace {
std::vector<Prihod_2> invoiceLines(int32_t docNom) {
  std::vector<Prihod_2> out;
  // An empty result covers both an invoice without lines and a query that could not be made.
  fb::Query* q = DataModDocs().SelectNklItems(docNom);
  if (!q) return out;
  q->open();
  for (; !q->eof(); q->next()) out.push_back(TDmDocs::FieldsToRecTl(*q));
  q->close(true);
  return out;
}
}  // namespace

namespace {
// The confirmed quantities and the link's status in one transaction: rolled
// back on any failure, never left open.
template <class Change>
bool inT12(Change&& change) {
  TDmTrade& dm = DataModTrade();
  // Taken before the transaction starts, so an error raised by the start, by the change or by the
  // commit makes the whole step fail.
  const int errors = dm.errorCount();
  dm.StartT12();
  bool ok = false;
  try {
    ok = change(dm);
  } catch (...) {
    // Exceptions end here: the callers learn of a failure only through false.
    ok = false;
  }
  if (ok) {
    dm.CommitT12();
    ok = dm.errorCount() == errors;
  }
  // Also reached after a commit that raised the error count, not only when the change itself
  // failed.
  if (!ok) dm.RollBackT12();
  return ok;
}
}  // namespace

bool EdiOrders::MarkDocReady(const TRecOrder& link) {
  needSql();
  // Order lines and invoice lines are both read before the transaction opens; inside it there are
  // only updates.
  std::vector<TRecOrderItem> items = LoadEdiItems(link.ID);
  const std::vector<Prihod_2> lines = link.DOC_NOM > 0 ? invoiceLines(link.DOC_NOM) : std::vector<Prihod_2>{};
  const bool ragul = Ragul();
  return inT12([&](TDmTrade& dm) {
    for (const Prihod_2& t : lines)
      for (TRecOrderItem& it : items)
        if (it.GTIN == t.name6().trimmed()) {  // the first order line of the bar code
          // The total grows in the loaded record, and each update saves it so far. With 0
          // confirmed and two invoice lines of 4 and 6 for one bar code, 4 is written first and
          // then 10.
          it.CONFIRM_COUNT += t.kol();
          if (!(ragul ? dm.UpdateOrderConfirmCount_Ragul(it) : dm.UpdateOrderConfirmCount(it))) return false;
          break;
        }
    // Last in the transaction, so a link is never ready without its quantities. A link with
    // invoice number 0 has no lines and is simply marked, which lets the operator release a part
    // that got no invoice.
    return ragul ? dm.UpdateOrderDocStatus_Ragul(link.ID, link.DOC_NOM, 1)
                 : dm.UpdateOrderDocStatus(link.ID, link.DOC_NOM, 1);
  });
}

bool EdiOrders::UnmarkDocReady(const TRecOrder& link) {
  needSql();
  // Once the response is written the status is 1 and the confirmed quantities have been announced,
  // so they can no longer be withdrawn.
  if (link.ORDER_STATUS != 0) return false;
  std::vector<TRecOrderItem> items = LoadEdiItems(link.ID);
  const std::vector<Prihod_2> lines = link.DOC_NOM > 0 ? invoiceLines(link.DOC_NOM) : std::vector<Prihod_2>{};
  const bool ragul = Ragul();
  return inT12([&](TDmTrade& dm) {
    for (const Prihod_2& t : lines)
      for (TRecOrderItem& it : items)
        if (it.GTIN == t.name6().trimmed()) {
          it.CONFIRM_COUNT = 0;
          if (!(ragul ? dm.UpdateOrderConfirmCount_Ragul(it) : dm.UpdateOrderConfirmCount(it))) return false;
          break;
        }
    return ragul ? dm.UpdateOrderDocStatus_Ragul(link.ID, link.DOC_NOM, 0)
                 : dm.UpdateOrderDocStatus(link.ID, link.DOC_NOM, 0);
  });
}

bool EdiOrders::SetDocNom(const TRecOrder& link, const QString& text) {
  // Tested before the storage check, so a refusal here shows no message. A link already marked
  // ready keeps its number, because its quantities were confirmed from that invoice.
  if (globals().ConfigCode != QLatin1String("Delgor") || link.DOC_STATUS != 0) return false;
  needSql();
  bool ok = false;
  int32_t n = text.trimmed().toInt(&ok);
  if (!ok) n = link.DOC_NOM;
  TDmTrade& dm = DataModTrade();
  const int errors = dm.errorCount();
  Ragul() ? dm.UpdateOrderDocNom_Ragul(link.ID, n) : dm.UpdateOrderDocNom(link.ID, n);
  // Here a database error gives false, not an exception.
  return dm.errorCount() == errors;
}

QStringList EdiOrders::WriteOrderResponses() {
  needSql();
  QStringList written;
  TDmTrade& dm = DataModTrade();
  fb::Query* q =
      Ragul() ? dm.SelectRepOrderForResp_Ragul(day(DatB), day(DatE)) : dm.SelectRepOrderForResp(day(DatB), day(DatE));
  if (!q) return written;
  std::vector<TRecOrder> ready;
  q->open();
  // An order waits until the two counts agree: 2 and 1 leaves it for a later run, 2 and 2 lets it
  // be answered.
  for (; !q->eof(); q->next())
    if (q->asInt(QStringLiteral("DOC_COUNT")) == q->asInt(QStringLiteral("RSP_DOC_COUNT")))
      ready.push_back(orderOf(*q, false));
  q->close(true);
  const EdiParties p{S.SELLER_GLN, S.BUYER_GLN, S.FlagTest};
  const QDateTime now = sys::clock().now();
  for (const TRecOrder& o : ready) {
    // Needed for the Ragul format too, although its message does not take it, because it keeps the
    // file names apart.
    const QString guid = NewEdiGuid();
    const QByteArray xml = Ragul() ? OrderResponseRagul(p, o, LoadEdiItems(o.ID), now.date())
                                   : OrderResponse9x7(p, o, LoadEdiItems(o.ID), guid, now);
    const QString path =
        QDir(S.MobDir.trimmed() + QStringLiteral("/OutBox"))
            .filePath(QStringLiteral("ORDRSP_") + guid + QLatin1Char('_') + o.ORDER_NUMBER + QStringLiteral(".xml"));
    // The status moves on only once the file is there.
    answerOrder(written, o.ID, 1, Ragul(), [&](QStringList& mine) {
      writeOut(path, xml);
      mine << path;
    });
  }
  return written;
}

QStringList EdiOrders::WriteDespatchAdvices() {
  needSql();
  QStringList written;
  TDmTrade& dm = DataModTrade();
  fb::Query* q = Ragul() ? dm.SelectRepOrderForDesadv_Ragul(day(DatB), day(DatE))
                         : dm.SelectRepOrderForDesadv(day(DatB), day(DatE));
  if (!q) return written;
  // One row per invoice link; links is the order's link count, which the 9x7 advice needs beside
  // the invoice itself.
  struct Row {
    TRecOrder o;
    int links;
  };
  std::vector<Row> rows;  // every row selected before the first status change
  q->open();
  for (; !q->eof(); q->next()) rows.push_back({orderOf(*q, true), q->asInt(QStringLiteral("DOC_COUNT"))});
  q->close(true);
  const EdiParties p{S.SELLER_GLN, S.BUYER_GLN, S.FlagTest};
  const QDateTime now = sys::clock().now();
  // An order of two invoices moves on once both advices are written.
  std::vector<int32_t> orderIds;
  // Lists each order once, in the sequence of the query. An order whose links all have number 0 is
  // not listed, so it gets no advice and its status stays.
  for (const Row& r : rows)
    if (r.o.DOC_NOM > 0 && std::find(orderIds.begin(), orderIds.end(), r.o.ID) == orderIds.end())
      orderIds.push_back(r.o.ID);
  for (const int32_t id : orderIds)
    answerOrder(written, id, 2, Ragul(), [&](QStringList& mine) {
      for (const Row& r : rows) {
        // One pass writes all the advices of this order. With invoices 15 and 16, a failure at 16
        // also removes the file for 15, and the status does not move.
        if (r.o.DOC_NOM <= 0 || r.o.ID != id) continue;
        int32_t org = 0;
        const TDateTime dat = DataModJournals().SelectNklDatAndOrg(r.o.DOC_NOM, org);
        const QString guid = NewEdiGuid();
        QByteArray xml;
        if (Ragul()) {
          // This format is built from the order lines with their confirmed quantities, the other
          // one from the invoice's own lines.
          xml = DespatchAdviceRagul(p, r.o, LoadEdiItems(r.o.ID), r.o.DOC_NOM, toQDateTime(dat).date(), now.date());
        } else {
          DesadvInvoice inv;
          inv.DocNom = r.o.DOC_NOM;
          // Otherwise the date stays invalid, and a zero date is not turned into a real day.
          if (globals().ConfigCode == QLatin1String("Delgor") && dat > 0) inv.DocDate = toQDateTime(dat);
          inv.Lines = invoiceLines(r.o.DOC_NOM);
          xml = DespatchAdvice9x7(p, r.o, r.links, inv, guid, now);
        }
        const QString path = QDir(S.MobDir.trimmed() + QStringLiteral("/OutBox"))
                                 .filePath(QStringLiteral("DESADV_") + guid + QLatin1Char('_') + r.o.ORDER_NUMBER +
                                           QLatin1Char('_') + QString::number(r.o.DOC_NOM) + QStringLiteral(".xml"));
        writeOut(path, xml);
        mine << path;
      }
    });
  return written;
}

}  // namespace lmw::orders
