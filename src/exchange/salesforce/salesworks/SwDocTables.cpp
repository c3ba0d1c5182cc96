// The document tables of the SalesWorks export: the period's sales and
// receipts, a head and the lines of each, booked into the daily moves.
#include <algorithm>
#include <cmath>
#include <map>
#include <span>

#include "base/NumberText.h"
#include "exchange/salesforce/salesworks/SalesWorks.h"
#include "exchange/salesforce/salesworks/SwTable.h"
#include "exchange/salesforce/shared/SalesForceStorage.h"
#include "model/clients/KlientLookup.h"

namespace lmw::sfa {

namespace {

// The line tables of the sales and the receipts: the receipts' table has
// the first eight fields of the sales'.
constexpr SwFld kSwLineFields[] = {{"VAT", 'N', 5, 2},          {"LocalCode", 'C', 20, 0}, {"Price", 'N', 15, 8},
                                   {"Qty", 'N', 14, 3},         {"Invoice_No", 'C', 58, 0}, {"Lot_id", 'C', 20, 0},
                                   {"DTLM", 'C', 14, 0},        {"Status", 'N', 11, 0},    {"Order_No", 'N', 20, 0},
                                   {"AccPrice", 'N', 15, 8}};
// The receipts' rows end at Status, so Order_No and AccPrice are cut off. A field inserted before
// Status in the shared list would shift the values of both exports.
constexpr size_t kSwInLineFields = 8;

// The day of a document date within the period; 14 gathers every later day.
int swDayIndex(TDateTime begin, TDateTime d) {
  const int i = int(std::floor(datePart(d) - datePart(begin)));
  return std::clamp(i, 0, 14);
}

}  // namespace

// Writes the lines of an invoice first and its heads after, since only the netted lines tell
// whether it holds a sale, a return or both.
void SwExport::ExportSalesOut() {
  SwTable h(writing_, path("SALOUTH.DBF"), {{"Merch_ID", 'C', 11, 0},
                                {"Date", 'D', 8, 0},
                                {"Ol_Code", 'C', 25, 0},
                                {"Order_No", 'C', 100, 0},
                                {"Invoice_No", 'C', 58, 0},
                                {"Status", 'N', 11, 0},
                                {"DateTo", 'D', 8, 0},
                                {"Param1", 'N', 11, 0},
                                {"VatCalcMod", 'N', 11, 0},
                                {"PrintCheck", 'L', 1, 0},
                                {"PrintOrder", 'L', 1, 0},
                                {"DTLM", 'C', 14, 0},
                                {"PrnChkOnly", 'L', 1, 0},
                                {"Doc_Type", 'N', 2, 0},
                                {"WAREH_CODE", 'C', 20, 0}});
  SwTable l(writing_, path("SALOUTLD.DBF"), std::span<const SwFld>(kSwLineFields));
  const bool byNotes = salesForceStorage().SwDocTypeByNotes();
  const QString dtlm = swStamp();
  // The semicolons at both ends let a code match only as a whole: with "12;45" the search for
  // ";4;" finds nothing, while ";45;" is found.
  const QString except = QLatin1Char(';') + s_.EdControlCen.trimmed() + QLatin1Char(';');
  struct Entry {
    Line line;
    // The net quantity of the key; line.kol stays that of the first line met.
    double kol;
  };
  std::map<QString, Entry> work;
  for (const Invoice& v : invoices(debtsFrom_)) {
    // The list also holds invoices taken for the debts, from debtsFrom_ on, so the period is
    // checked again here. Its end is exclusive.
    if (v.date < s_.DatBegin || v.date >= s_.DatEnd) continue;
    const int day = swDayIndex(s_.DatBegin, v.date);
    const QString kod = QString::number(v.kod);
    const QString merch = s_.MerchandiserOfClient(v.kod, GrupOfKl(v.kod));
    const bool control = s_.ControlCen && !except.contains(QLatin1Char(';') + kod + QLatin1Char(';'));
    work.clear();
    for (const Line& t : v.lines) {
      Line x = t;
      // The price is raised before the key is made: with cz 10, a line at 9.5 becomes 10 and nets
      // with a line already at 10.
      if (control && x.czg < x.cz) x.czg = x.cz;
      if (!GroupPasses(s_.SetGr, x.s)) continue;
      // Lines of one goods item at one price net: a sale against a return.
      auto [it, fresh] = work.try_emplace(QString::number(x.nn) + QLatin1Char('=') + FmtNumPoint(15, 8, x.czg),
                                          Entry{x, 0});
      // Lines of 5 and -2 leave one row of 3. VAT and cz are those of the first line under the
      // key.
      it->second.kol += x.kol;
    }
    const QString date = swDay8(v.date), n = QString::number(v.n);
    const QString saleNo = QStringLiteral("RN-") + date + QStringLiteral("-2-") + n;
    const QString backNo = QStringLiteral("RN-") + date + QStringLiteral("-4-") + n;
    bool sale = false, back = false;
    for (const auto& [key, e] : work) {
      // Only values equal in every row belong in this block; the fields that vary are set below
      // for each row.
      if (l.startLike()) {
        l.setLike(6, kSwZero);
        l.setLike(7, dtlm);
        l.setLike(8, kSwTwo);
        l.setLike(9, QString());
      }
      l.setLike(1, swNum(e.line.pnds, 2));
      l.setLike(2, SwDigits(e.line.nn));
      l.setLike(3, swNum(e.line.czg, 8));
      l.setLike(4, swNum(e.kol, 3));
      // A net of zero still gives a row, and it goes under the sale's number.
      l.setLike(5, e.kol >= 0 ? saleNo : backNo);
      l.setLike(10, swNum(e.line.cz, 8));
      l.keepLike();
      // A sale lowers the day's move and a return, being negative, raises it: a net of -2 adds 2.
      s_.ListMove[e.line.nn].M[size_t(day)] -= e.kol;
      (e.kol >= 0 ? sale : back) = true;
    }
    QString type = kSwTwo;
    if (byNotes) {
      const QString a = v.prim.trimmed().toUpper(), b = v.prim2.trimmed().toUpper();
      if (a == QLatin1String("N+1") || b == QLatin1String("N+1")) type = QStringLiteral("9");
      // Checked last, so it wins when one note says N+1 and the other SALE.
      if (a == QLatin1String("SALE") || b == QLatin1String("SALE")) type = QStringLiteral("3");
    }
    // A head for the sales, another for the returns, alike but for the number and the type.
    auto head = [&](const QString& no, const QString& docType) {
      h.row({merch, date, kod, QString(), no, kSwTwo, date, QStringLiteral("1"), QStringLiteral("1"), kSwFalse, kSwFalse,
             dtlm, kSwFalse, docType, s_.WarehCode});
    };
    if (sale) head(saleNo, type);
    if (back) head(backNo, QStringLiteral("4"));
    // The client is noted even when the group filter left the invoice without rows or heads.
    s_.ListCodeKl.insert(kod);
  }
  h.close();
  l.close();
}

// Unlike the sales, receipt lines aren't netted: each passing line is a row of its own, and its
// own sign picks the document.
void SwExport::ExportSalesIn() {
  SwTable h(writing_, path("SALINH.DBF"), {{"Date", 'D', 8, 0},
                               {"Invoice_No", 'C', 58, 0},
                               {"Status", 'N', 11, 0},
                               {"VatCalcMod", 'N', 11, 0},
                               {"DTLM", 'C', 14, 0},
                               {"Doc_Type", 'N', 2, 0},
                               {"WAREH_CODE", 'C', 20, 0},
                               {"Custdoc_No", 'C', 58, 0}});
  SwTable l(writing_, path("SALINLD.DBF"), std::span<const SwFld>(kSwLineFields).first(kSwInLineFields));
  const QString dtlm = swStamp();
  salesForceStorage().SwReceipts(s_.DatBegin, s_.DatEnd, [&](const SwReceipt& r) {
    if (!r.done || r.n <= 0 || r.date < s_.DatBegin || r.date >= s_.DatEnd) return;
    const int day = swDayIndex(s_.DatBegin, r.date);
    const QString date = swDay8(r.date), n = QString::number(r.n);
    const QString inNo = QStringLiteral("PN-") + date + QStringLiteral("-1-") + n;
    const QString backNo = QStringLiteral("PN-") + date + QStringLiteral("-4-") + n;
    bool in = false, back = false;
    for (const SwReceiptLine& t : r.lines) {
      if (!GroupPasses(s_.SetGr, t.s)) continue;
      const QString c = QString::number(t.nn);
      // The values follow the first eight line fields by position, with cz as the price.
      l.row({swNum(t.pnds, 2), c, swNum(t.cz, 8), swNum(t.kol, 3), t.kol >= 0 ? inNo : backNo, kSwZero, dtlm, kSwTwo});
      // Receipts add to the same moves the sales subtract from: 10 received and 4 sold on one day
      // leave 6.
      s_.ListMove[t.nn].M[size_t(day)] += t.kol;
      (t.kol >= 0 ? in : back) = true;
    }
    auto head = [&](const QString& no, const QString& docType) {
      h.row({date, no, kSwTwo, QStringLiteral("1"), dtlm, docType, s_.WarehCode, QString()});
    };
    // A receipt with lines of both signs gets two heads; one with no passing lines gets none.
    if (in) head(inNo, QStringLiteral("1"));
    if (back) head(backNo, QStringLiteral("4"));
  });
  h.close();
  l.close();
}

}  // namespace lmw::sfa
