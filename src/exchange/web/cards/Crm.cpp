/*
 * Turns CRM requests and sales searches into forms posted through ServicePost, reads the replies
 * row by row into records, and gives those records' texts for grids and reports. For the CRM list
 * the server narrows by dates and shop, while kind and search text are filtered here after the
 * reply arrives. No state is kept between calls, so an insert or delete shows up only after
 * another CrmSelect. FindSales does not check its text itself; FindSaleRefusal is there to be
 * asked first.
 */
#include "exchange/web/cards/Crm.h"

#include <QDate>
#include <algorithm>
#include <cmath>

#include "base/Globals.h"
#include "base/NumberText.h"
#include "base/text/StrUtils.h"
#include "common/text/Pcre.h"
#include "exchange/web/post/ServicePost.h"
#include "platform/sys/Clock.h"

namespace lmw::web {

namespace {
const QString kCrmScript = QStringLiteral("save-crm.php");
QString crmDay(TDateTime t) { return toQDate(t).toString(QStringLiteral("dd.MM.yyyy")); }
// The floor drops the time of day (45000.75 becomes 45000), so it compares equal to the whole-day
// dates stored in the records.
TDateTime crmToday() { return std::floor(fromQDateTime(sys::clock().now())); }
}  // namespace

// CrmSelect also uses this list as the set of known kinds, so a changed spelling here stops stored
// records from passing the kind filter.
QStringList CrmKinds() {
  return {QStringLiteral("примерка"), QStringLiteral("залог"), QStringLiteral("продажа"), QStringLiteral("звонок")};
}

// ok is set as soon as the post succeeds, before parsing. A blank reply therefore returns ok with
// no rows, replyRows 0 and no protocol line, which differs from a failed request.
TCrmList CrmSelect(ServicePost& post, const TCrmQuery& q, const std::function<void(const QString&)>& protocol) {
  TCrmList out;
  const Globals& g = globals();
  ServiceForm f;
  f.action("select").plain("begin_dat", FieldDate(q.from)).plain("end_dat", FieldDate(q.to));
  // At the central workplace an empty shop or kCrmAllShops sends no shop field at all, leaving the
  // request unrestricted by shop. Elsewhere the shop's own code is sent and q.shop is ignored.
  if (g.DiscountRoot) {
    const QString s = q.shop.trimmed();
    if (!s.isEmpty() && s != kCrmAllShops) f.text("shop", s);
  } else {
    f.text("shop", g.DiscountShopCode);
  }
  const PostResult r = post.post(kCrmScript, f);
  if (!r.ok) return out;
  out.ok = true;
  const RowReply rows = RowReply::parse(r.text);
  if (rows.blank()) return out;
  // Both sides are upper-cased, so case does not matter. As the fields are joined, a match may
  // span two of them: goods "Ring" with note "5" is found by "g5".
  const QString find = q.find.trimmed().toUpper();
  const QStringList kinds = CrmKinds();
  const TDateTime today = crmToday();
  for (size_t i = 0; i < rows.size(); ++i) {
    TRecCRM c;
    c.ID = int32_t(rows.integer(i, QStringLiteral("ID")));
    c.Shop = rows.text(i, QStringLiteral("shop"));
    // Whole days matter to the sort below: with times left in, ID would no longer decide the order
    // within a day.
    c.Dat = std::floor(rows.date(i, QStringLiteral("dat"), today));
    c.TovName = rows.text(i, QStringLiteral("tov_name"));
    c.Work = rows.text(i, QStringLiteral("work"));
    c.Prim = rows.text(i, QStringLiteral("prim"));
    c.FIO = rows.text(i, QStringLiteral("fio"));
    c.Tel = rows.text(i, QStringLiteral("tel"));
    c.DepoSum = StrToFloatDefDot(rows.text(i, QStringLiteral("depo_sum")), 0);
    c.DepoDat = std::floor(rows.date(i, QStringLiteral("depo_dat"), today));
    // Collected before the filters, so a shop stays in the list even when none of its records
    // pass.
    if (!c.Shop.isEmpty() && !out.shops.contains(c.Shop)) out.shops << c.Shop;
    // With no kinds ticked everything passes, including records whose kind is unknown to CrmKinds.
    // Once one is ticked, the record's kind must be both known and ticked.
    const bool kindOk = q.kinds.isEmpty() || (kinds.contains(c.Work) && q.kinds.contains(c.Work));
    // The fields joined without separators, as the search has always looked.
    const bool findOk = find.isEmpty() || (c.TovName + c.Prim + c.FIO + c.Tel).toUpper().contains(find);
    if (kindOk && findOk) out.rows.push_back(c);
  }
  // Counts the reply before filtering, as does the protocol line, so it can exceed the number of
  // rows returned.
  out.replyRows = rows.size();
  if (protocol) protocol(QStringLiteral("Данные успешно получены. Кол-во записей = ") + QString::number(rows.size()));
  // Newest day first, and within a day the greater ID first.
  std::stable_sort(out.rows.begin(), out.rows.end(), [](const TRecCRM& a, const TRecCRM& b) {
    if (a.Dat != b.Dat) return a.Dat > b.Dat;
    return a.ID > b.ID;
  });
  return out;
}

// The record is not changed and no new ID comes back. Passing the same record with ID 0 again
// sends another "null" insert, so its number has to be fetched with CrmSelect before it can be
// replaced.
bool CrmInsert(ServicePost& post, const TRecCRM& r) {
  ServiceForm f;
  f.action("insert")
      .plain("ID", r.ID == 0 ? QByteArray("null") : FieldInt(r.ID))
      .text("shop", r.Shop.trimmed())
      .plain("dat", FieldDate(r.Dat))
      .text("tov_name", r.TovName.trimmed())
      .text("work", r.Work.trimmed())
      .text("prim", r.Prim.trimmed())
      .text("fio", r.FIO.trimmed())
      .text("tel", r.Tel.trimmed())
      .plain("depo_sum", FmtNumPoint(4, 2, r.DepoSum).toLatin1())
      .plain("depo_dat", FieldDate(r.DepoDat));
  return post.post(kCrmScript, f).ok;
}

// An empty result can also be a successful reply without text, so it does not prove failure by
// itself.
QString CrmDelete(ServicePost& post, int32_t id) {
  ServiceForm f;
  f.action("delete").plain("ID", id);
  const PostResult r = post.post(kCrmScript, f);
  return r.ok ? r.text : QString();
}

QString CrmCell(const TRecCRM& r, int col, int row) {
  switch (col) {
    case 0: return QLatin1Char(' ') + QString::number(row + 1);
    case 1: return r.Shop;
    case 2: return crmDay(r.Dat);
    case 3: return r.TovName;
    case 4: return r.Work;
    case 5: return r.Prim;
    case 6: return FmtKolZero(10, 2, QString(), r.DepoSum);
    case 7: return crmDay(r.DepoDat);
    case 8: return r.FIO;
    case 9: return r.Tel;
    default: return QString();
  }
}

// Names are matched exactly, case included, and an unknown one gives an empty text. Dates differ
// from the grid's: 5 March 2024 is "05.03.2024" in CrmCell but "03.05.24" here.
QString CrmReportValue(const TRecCRM& r, const QString& v, int row) {
  // The report's dates in its display format "mm.dd.yy".
  const auto day = [](TDateTime t) { return toQDate(t).toString(QStringLiteral("MM.dd.yy")); };
  if (v == QLatin1String("Line")) return QString::number(row + 1);
  if (v == QLatin1String("ID")) return QString::number(r.ID);
  if (v == QLatin1String("Shop")) return r.Shop;
  if (v == QLatin1String("Dat")) return day(r.Dat);
  if (v == QLatin1String("TovName")) return r.TovName;
  if (v == QLatin1String("Work")) return r.Work;
  if (v == QLatin1String("Prim")) return r.Prim;
  if (v == QLatin1String("FIO")) return r.FIO;
  if (v == QLatin1String("Tel")) return r.Tel;
  // No deposit prints as blank, not as a zero.
  if (v == QLatin1String("DepoSum")) return r.DepoSum == 0 ? QString() : FmtKolType(2, 2, QStringLiteral("n"), r.DepoSum);
  if (v == QLatin1String("DepoDat")) return day(r.DepoDat);
  return QString();
}

// ---- The sales search ----

QString FindSaleRefusal(const QString& text) {
  // Trimmed as in FindSales, so the text checked is the text sent. " 12 " is refused as two
  // characters, "abc" for lacking a digit, and "ab1" passes.
  const QString t = text.trimmed();
  if (t.size() < 3) return QStringLiteral("В строке поиска требуется указать не меньше 3-x символов.");
  if (!PcreMatches(QStringLiteral("[0-9]"), t)) return QStringLiteral("В строке поиска должна быть хотя бы одна цифра.");
  return QString();
}

TFindSaleResult FindSales(ServicePost& post, TDateTime from, TDateTime to, const QString& text) {
  TFindSaleResult out;
  ServiceForm f;
  f.action("select_find")
      .plain("begin_dat", FieldDate(std::floor(from)))
      .plain("end_dat", FieldDate(std::floor(to)))
      .text("find", text.trimmed());
  const PostResult r = post.post(QStringLiteral("find-sale.php"), f);
  // Copied before the success check, because blank stays true on failure too; status is what tells
  // a failed request from an empty answer.
  out.status = r.status;
  if (!r.ok) return out;
  const RowReply rows = RowReply::parse(r.text);
  out.blank = rows.blank();
  const TDateTime today = crmToday();
  for (size_t i = 0; i < rows.size(); ++i) {
    TNklLogElem e = TNklLogElem::Create02();
    TNklLog& l = e.Rec;
    l.setDat(std::floor(rows.date(i, QStringLiteral("dat"), today)));
    l.setDocNom(int32_t(rows.integer(i, QStringLiteral("docnom"))));
    l.setCardNom(int32_t(rows.integer(i, QStringLiteral("cardnom"))));
    l.setCardProc(int32_t(rows.integer(i, QStringLiteral("cardproc"))));
    // Longer texts are cut without notice: the shop code at 10 characters, the note and name at
    // 120.
    l.setCodeTT(rows.text(i, QStringLiteral("codett")).left(10));
    l.setPrim(rows.text(i, QStringLiteral("prim")).left(120));
    l.setNameT(rows.name(i, QStringLiteral("namet")).left(120));
    l.setCount(double(rows.integer(i, QStringLiteral("count"))));
    l.setRCen(StrToFloatDefDot(rows.text(i, QStringLiteral("rcen")), 0));
    l.setUCen(StrToFloatDefDot(rows.text(i, QStringLiteral("ucen")), 0));
    // From here on the fields are not read from the reply; they get fixed values so that each
    // found sale is a fully set record.
    l.setWorkCode(1);
    l.setKlCode(1001);
    l.setKlName(QString());
    l.setCode1(QString());
    l.setCode2(QString());
    l.setUID(QString());
    l.setCardType(0);
    l.setDatWork(0);
    l.setFlagLoad(false);
    // Rows with a zero or negative quantity are dropped, so rows may be empty while blank is
    // false.
    if (l.Count() > 0) out.rows.push_back(e);
  }
  return out;
}

QString FindSaleCell(const TNklLogElem& e, int col, int row) {
  const TNklLog& r = e.Rec;
  switch (col) {
    case 0: return QString::number(row + 1);
    case 1: return crmDay(r.Dat());
    case 2: return r.CodeTT();
    case 3: return r.NameT();
    case 4: return FmtKolType(1, 2, QStringLiteral("f"), r.Count());
    case 5: return FmtKolType(1, 2, QStringLiteral("n"), r.RCen());
    // Shown only when it differs from RCen: 1500 and 1500 leave the cell empty, 1500 and 1200 show
    // the 1200.
    case 6: return r.UCen() == r.RCen() ? QString() : FmtKolType(1, 2, QStringLiteral("n"), r.UCen());
    case 7: return e.GetSN();
    // Numbers below 1 mean no card and leave the cell empty.
    case 8: return r.CardNom() < 1 ? QString() : QString::number(r.CardNom());
    default: return QString();
  }
}

}  // namespace lmw::web
