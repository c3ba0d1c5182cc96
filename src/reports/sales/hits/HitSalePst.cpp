/*
 * Gathers the sales by the supplier code that each goods line carries and prints them as text,
 * chart and grid. RunWorkFile walks the invoices in the store's files, while RunWorkSQL reads the
 * rows of a database query. Both put a document through SupplierDocPasses, note the goods item
 * with recordItem, add the sums to the supplier's row with addToRow and end with countItems. Print
 * then reads the finished rows of StGRep, so it has to follow a collection.
 */
#include "reports/sales/hits/HitSalePst.h"

#include "base/Dates.h"
#include "base/Globals.h"
#include "base/NumberText.h"
#include "clients/KlientDir.h"
#include "common/AccessChecks.h"
#include "common/CodeSets.h"
#include "common/Utilities.h"
#include "db/dm/Docs.h"
#include "db/dm/Reports.h"
#include "model/clients/KlientLookup.h"
#include "model/journals/OperList.h"
#include "platform/fb/Query.h"
#include "reports/framework/RepConditions.h"
#include "reports/framework/RepCopy.h"
#include "reports/sales/hits/HitSaleKl.h"
#include "reports/sales/SalesText.h"
#include "store/DocumentWalk.h"
#include "store/FileTable.h"
#include "store/lock/FlatStoreLock.h"

namespace lmw::reports {

using namespace salestext;

THitSalePst::THitSalePst() { ComponentName = QStringLiteral("FormHitSalePst"); }

// Judges a document by its header alone: h is matched as the account and kod as the client. The
// right to the account is asked for only when UserRep is set, and a SelMCode of 1000 switches the
// last test off.
bool THitSalePst::SupplierDocPasses(int32_t h, int32_t kod) const {
  if (globals().UserRep && !operList().IsAccessR(KlientDir().RightKl(h), h, false)) return false;
  // The client or client group chosen, without the marked list.
  if (!MatchKSFilter(h, sh, h_set) || !TestAccessKl(kod) || !groupPasses_(kod)) return false;
  if (excluded_(kod)) return false;
  return SelMCode == 1000 || TestMCodeKl(kod, SelMCode);
}

void THitSalePst::recordItem(const Prihod_2& t) {
  // The plus sign keeps the two numbers apart: code 1 with supplier 23 gives "1+23" and code 12
  // with supplier 3 gives "12+3", which would both be "123" without it.
  const QString key = QString::number(qint64(t.nn())) + QLatin1Char('+') + QString::number(t.pst());
  // A new key is a new goods item of its supplier: counted as it comes, not
  // by walking the keys for every row.
  if (LPos.add(key, 0).second) ++itemsOf_[t.pst()];
}

void THitSalePst::addToRow(int32_t pst, long double q, long double w, long double r, long double n) {
  // Finds the supplier's row by code. The name is looked up on every call, also when the row is
  // already there.
  TRepHitSaleKl& row = rowOf(pst, NameKl(pst, false));
  row.NSum += double(n);
  row.RSum += double(r);
  row.Mip2 += double(w);
  row.Kol += double(q);
}

void THitSalePst::countItems() {
  // Without the option the rows keep their TovPosCount untouched, though the keys were still
  // gathered during the run.
  if (CBoxTPosCount)
    for (const auto& r : StGRep) {
      // The lookup uses find, so a supplier without counted items gets 0 and the map does not
      // grow.
      const auto it = itemsOf_.find(r->Kod);
      r->TovPosCount = it == itemsOf_.end() ? 0 : it->second;
    }
  freeKeys();
}

void THitSalePst::RunWorkFile() {
  // LPos and itemsOf_ have to be emptied together: a key left over from an earlier run would keep
  // its item from being counted again.
  KeysFreed keys(*this);
  RepCopySwitch copy;
  copy.UseCopy();
  // The read lock is held to the end of the method, so the header and line files are walked under
  // one lock. Being declared after the copy switch, it is also released before it.
  FlatStoreLocker lock(FlatLockRead);
  HeaderGauge gauge(progress, fileTable().nz_a.path, Naklad_1::kSize, 1, 2);
  CurrencyTable table(C.RGValRub, globals().UseRub);
  forEachDocument<Naklad_1>(fileTable().nz_a.path, fileTable().nt_a.path, [&](const Naklad_1& h, auto lines) {
    // The gauge moves before any test, so that skipped documents count towards the progress too.
    gauge.next();
    if (!counts(h)) return;
    const TDateTime d = EncodeDateSafe(h.d(), h.m(), h.g());
    // The period includes datb and excludes date: with 1 March and 1 April, an invoice of 31 March
    // is taken and one of 1 April is not.
    if (!(datb <= d && d < date) || !SupplierDocPasses(h.h(), h.kod())) return;
    // The table gets the header before it is asked for the sums of that invoice's lines.
    table.invoice(h);
    for (const Prihod_2& t : lines()) {
      const int32_t s = t.s();
      // An empty SetSelGr lets every permitted group through. SetNotSelGr is tested last, so a
      // group standing in both sets is left out.
      if (!IsGrupRight(s) || (!SetSelGr.empty() && !SetSelGr.count(s)) || SetNotSelGr.count(s)) continue;
      const RatedLineSums l = table.line(t);
      const long double q = t.kol(), n = purchase_ ? l.markup : 0;
      // Noted before the test for an empty line, so a line with no quantity and no sums still
      // counts as a goods item of its supplier.
      recordItem(t);
      // In the files a line of nothing makes no supplier row.
      if (zero(n) && zero(l.sale) && zero(q)) continue;
      addToRow(t.pst(), q, q * t.kmp2(), l.sale, n);
    }
  });
  if (progress) progress(1, 50);
  countItems();
}

void THitSalePst::RunWorkSQL() {
  KeysFreed keys(*this);
  // Only the period, the goods groups and the chosen models narrow the query by values of this
  // report; an empty model list is passed as null. The account and client conditions are checked
  // on each row below.
  fb::Query* z = opened(DataModReports().SelectRepNklNoBuf(datb, date, -1, 1000, -1, -1, QString(), QString(),
                                                    groupBits(SetSelGr), groupBits(SetNotSelGr), true, false,
                                                    C.ListSelModel.isEmpty() ? nullptr : &C.ListSelModel, false, false));
  if (!z) return;
  if (progress) progress(1, 30);
  while (!z->eof()) {
    // Every row carries the invoice header along with the goods line, so the header is rebuilt and
    // tested for each line and not once per document.
    const Naklad_1 h = TDmDocs::FieldsToZagNkl(*z);
    if (SupplierDocPasses(h.h(), h.kod())) {
      const Prihod_2 t = TDmDocs::FieldsToRecTlDadez(*z);
      // The sums are worked out here from the prices: a quantity of 3 with czg 12 and cz 10 gives
      // a sale of 36 and, when purchase_ is set, a markup of 6.
      const long double q = t.kol();
      recordItem(t);
      // The database makes the supplier's row even of a line of nothing.
      addToRow(t.pst(), q, q * t.kmp2(), q * t.czg(), purchase_ ? q * (t.czg() - t.cz()) : 0);
    }
    // Stands outside the condition, since a rejected row must be stepped over too or the loop
    // would never end.
    z->next();
  }
  z->close();
  countItems();
}

void THitSalePst::Print() {
  const TParamRec& p = ParamRec();
  PrintFN = prefix() + ComponentName + QStringLiteral(".txt");
  QStringList out;
  out << LogStampOperator(Start) << QString();
  out << title() + QStringLiteral(" с ") + DMYToStr(uint8_t(p.db), uint8_t(p.mb), uint8_t(p.gb)) +
             QStringLiteral(" по ") + DMYToStr(uint8_t(p.de), uint8_t(p.me), uint8_t(p.ge)) + QLatin1Char('.');
  out << (C.RGValRub == 0 ? QStringLiteral(" суммы в рублях") : QStringLiteral(" суммы в валюте"));
  accountLines(out);
  out << QStringLiteral(" менеджер ") + C.MgText;
  if (!SetSelGr.empty()) groupLines(out, u" только товары из групп", SetSelGr);
  if (!SetNotSelGr.empty()) groupLines(out, u" кроме товаров из групп", SetNotSelGr);
  if (!C.StSelModel.isEmpty()) out << QStringLiteral(" выборка по отдельным товарам ");
  if (C.CBoxSelKl2) excludedLine(out);
  out << QString() << QString();
  // The widths of the heading repeat those of the rows: 5 for the code and a blank, 30 for the
  // name, then 12, 12, 10 and 12, and 12 more for the item count. A change to one needs the same
  // change in the other and in the totals line.
  QString head = QStringLiteral("  Код ") + right(30, QStringLiteral("Наименование      ")) +
                 right(12, QStringLiteral(" Розн.сумма")) + right(12, QStringLiteral("Наценка")) +
                 right(10, QStringLiteral("% наценки")) + right(12, QStringLiteral("Количество"));
  if (CBoxTPosCount) head += right(12, QStringLiteral("Кол-во поз."));
  out << head << QString();
  long double r = 0, n = 0, k = 0;
  for (const auto& row : StGRep) {
    // The name is padded or cut to exactly 30 characters, so a long one cannot push the sums out
    // of their columns.
    QString line = right(5, QString::number(row->Kod)) + QLatin1Char(' ') +
                   row->Name.leftJustified(30, QLatin1Char(' '), true) + num(12, 2, row->RSum) +
                   num(12, 2, row->NSum) + num(10, 2, row->ProcNac()) + q(12, row->Kol);
    if (CBoxTPosCount) line += right(12, QString::number(row->TovPosCount));
    out << line;
    r += row->RSum, n += row->NSum, k += row->Kol;
  }
  // The 36 blanks cover code, space and name (5 + 1 + 30), and the 10 blanks cover the percentage,
  // which is not totalled.
  out << QString()
      << QString(36, QLatin1Char(' ')) + num(12, 2, r) + num(12, 2, n) + QString(10, QLatin1Char(' ')) +
             q(12, double(k))
      << QString() << QString();
  Text = out;
  WriteTextLines(globals().DirTemp + QLatin1Char('/') + PrintFN, out);
  InChart();
  // A table that cannot be filled stays as far as it got.
  try {
    VideoGrid();
  } catch (const std::exception&) {
  }
}

void THitSalePst::VideoGrid() {
  // The item count is the last entry of the heading, width and value arrays, so taking 7 columns
  // for 8 is enough to drop it.
  const int n = int(StGRep.size()), cols = CBoxTPosCount ? 8 : 7;
  StGrid.clear();
  StGrid.resize(n + 1, cols);
  StGrid.fixedCols = 1;
  // The heading row is fixed only when there are rows below it.
  StGrid.fixedRows = n > 0 ? 1 : 0;
  const char* heads[] = {"", "Код", "Наименование", "Розн.сумма", "Наценка", "% наценки", "Количество", "Кол-во поз."};
  const int widths[] = {20, 50, 200, 90, 90, 90, 90, 90};
  for (int c = 0; c < cols; ++c) {
    StGrid.cell(c, 0) = QString::fromUtf8(heads[c]);
    StGrid.widthsPx.push_back(widths[c]);
  }
  for (int i = 0; i < n; ++i) {
    const TRepHitSaleKl& r = *StGRep[size_t(i)];
    const QString v[] = {QString::number(i + 1),          QString::number(r.Kod),
                         r.Name,                          FmtNumPoint(10, 2, r.RSum),
                         FmtNumPoint(10, 2, r.NSum),      FmtNumPoint(10, 1, r.ProcNac()),
                         FmtKolType(10, 2, QStringLiteral("f"), r.Kol),
                         FmtKolType(10, 0, QStringLiteral("f"), r.TovPosCount)};
    for (int c = 0; c < cols; ++c) StGrid.cell(c, i + 1) = v[c];
  }
}

}  // namespace lmw::reports
