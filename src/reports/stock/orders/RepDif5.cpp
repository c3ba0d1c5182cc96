// Report (5): the shortage protocol of the database, the end day excluded,
// with the goods' current prices where the protocol has none.
#include <QString>
#include <algorithm>
#include <cmath>

#include "base/text/CodePage.h"
#include "base/Dates.h"
#include "base/Globals.h"
#include "base/NumberText.h"
#include "clients/KlCondOnce.h"
#include "clients/KlientDir.h"
#include "common/office/ReportFrame.h"
#include "common/Utilities.h"
#include "db/dm/Journals.h"
#include "db/TableRecords.h"
#include "model/clients/KlientLookup.h"
#include "platform/fb/Query.h"
#include "reports/framework/RepConditions.h"
#include "reports/stock/RepTextOut.h"
#include "reports/stock/orders/DifRows.h"
#include "reports/stock/orders/RepDif.h"

namespace lmw::reports {

using namespace difText;

// Filters the protocol records one by one and gathers those that pass under a key of goods, buyer
// and account. The result lands in Rows3, which Print5 and VideoGrid5 read. Ticked groups choose a
// different query, but both queries get the same period.
void TRepDif::readSql() {
  const TParamRec& p = ParamRec();
  fb::Query* q = SetGr.empty() ? DataModJournals().SelectProtDif(datb, date) : DataModJournals().SelectProtDifGr(datb, date);
  if (!q) return;  // a failed query gives no rows
  q->open();
  const KlCondOnce klPasses(p.k, p.k_set);
  DifRows<TReportDifCenPlus> gathered;
  for (; !q->eof(); q->next()) {
    TProtDifCenPlus2 x = TDmJournals::FieldsToProtDif(*q);
    // A record without a goods code gets a substitute made from its ID, so ID 57 becomes 1000057.
    // That lifts it over the limit in the next test and keeps records with different IDs in
    // separate rows. With the flag off the code stays 0 and the record is dropped.
    if (CBoxNotCode && x.NN == 0) x.NN = q->asInt(QStringLiteral("ID")) + 1000000;
    if (x.NN <= 1000) continue;
    // The comparison turns the filter round: with CBoxNotSh off a record that does not match is
    // skipped, with it on a record that matches is skipped.
    if (MatchKSFilter(x.CodeSh, sh, h_set) == CBoxNotSh) continue;
    if (!klPasses(x.CodeKl)) continue;
    // Groups from 208 up are dropped only when some group is ticked; with SetGr empty they pass.
    if (!SetGr.empty() && (x.Gr >= 208 || !SetGr.count(x.Gr))) continue;
    // Totals by goods keep buyers and accounts together.
    TReportDifCenPlus& r = gathered.rowOf(x.NN, CBoxItogT ? 0 : x.CodeKl, CBoxItogT ? 0 : x.CodeSh,
                                          [&] { return TReportDifCenPlus::CreateNul(x); });
    // The quantity is added here for the first record of a key as well as for later ones. With
    // CBoxItogT on, goods 1500 for buyers 10 and 20 share the key 1500, 0, 0 and so one row.
    r.Rec.setKol(r.Rec.Kol() + x.Kol);
  }
  q->close(true);
  gathered.into(Rows3);
  rowsLooked_ += gathered.looked();
}

// Writes Rows3 in the order it has, so the rows must have been read before. The totals grow in the
// same loop that prints the rows.
void TRepDif::Print5() {
  const TParamRec& p = ParamRec();
  PrintFN = QStringLiteral("repdif5-") + ComponentName + QStringLiteral(".txt");
  RepTextOut out(PrintFN);
  TextReportFile& f = out.f;
  f.writeLine(LogStampOperator(0));
  f.writeLine();
  f.writeLine(QStringLiteral(" Отчет по невыполненным заказам ") + QStringLiteral(" за период с ") +
              DateToShortStr(datb) + QStringLiteral(" по ") + DateToShortStr(date));
  if (CBoxNotSh) f.writeLine(QStringLiteral(" кроме выбранных учетных счетов"));
  PrnKSSet(sh, h_set);
  PrnKlSel(p.k, p.k_set);
  f.writeLine();
  PrnFrameLine(120);
  f.writeLine(QStringLiteral("Дата   ").rightJustified(11) + QStringLiteral("Код   ").rightJustified(8) +
              QStringLiteral("Наименование       ").rightJustified(100) + QStringLiteral("Кол-во").rightJustified(12) +
              QStringLiteral("Зак.цена").rightJustified(12) + QStringLiteral("Учет.цена").rightJustified(12));
  PrnFrameLine(120);
  long double tk = 0, tz = 0, tr = 0, lost = 0;
  for (const auto& r : Rows3) {
    const TProtDifCenPlus& x = r.Rec;
    QString l = DateToShortStr(x.D()).rightJustified(10) + QLatin1Char(' ') + code7(x.NN()) + QLatin1Char(' ') +
                pad(x.Name(), 100) + kf(x.Kol()) + kf(x.ZCen()) + kf(x.RCen());
    // A row totalled by goods may join several buyers and accounts, so it names neither.
    if (!CBoxItogT)
      l += QLatin1Char(' ') + pad(NameKl(x.CodeKl(), false), 40) + QLatin1Char(' ') + pad(NameKl(x.CodeSh(), false), 40);
    f.writeLine(l);
    tk += x.Kol();
    tz += static_cast<long double>(x.Kol()) * x.ZCen();
    tr += static_cast<long double>(x.Kol()) * x.RCen();
    // Lost profit counts only rows with both prices, while tr - tz, printed beside it, counts all
    // rows. Take 2 pieces at 10 and 12, and 3 pieces at 0 and 5: the first figure is 4, the second
    // 39 - 20 = 19.
    if (x.ZCen() > 0 && x.RCen() > 0) lost += (static_cast<long double>(x.RCen()) - x.ZCen()) * x.Kol();
  }
  PrnFrameLine(120);
  // The width 119 is that of date, code and name with their spaces (10 + 1 + 7 + 1 + 100), which
  // puts the total under the quantities.
  f.writeLine(QStringLiteral(" Итого : ").rightJustified(119) + kf(double(tk)) + FmtNumDash(12, 2, double(tz)) +
              FmtNumDash(12, 2, double(tr)));
  f.writeLine();
  f.writeLine(QStringLiteral(" Упущенная прибыль : ") + FmtNumDash(12, 2, double(lost)) + QStringLiteral(" / ") +
              FmtNumDash(12, 2, double(tr - tz)));
  PrnFrameLine(120);
  f.writeLine();
}

// The table has a heading row, one row per item of Rows3 and a total in row n + 1, hence n + 2
// rows. With no items the total directly follows the heading.
void TRepDif::VideoGrid5() {
  const int n = int(Rows3.size());
  StGrid.clear();
  StGrid.resize(n + 2, 9);
  StGrid.fixedRows = 1;
  StGrid.fixedCols = 1;
  const char* head[] = {"", "Дата", "Код", "Наименование", "Кол-во", "Зак.цена", "Учет.цена", "Покупатель",
                        "Учетный счет"};
  const int w[] = {20, 70, 50, 400, 50, 50, 50, 150, 150};
  for (int c = 0; c < 9; ++c) {
    StGrid.cell(c, 0) = QString::fromUtf8(head[c]);
    StGrid.setWidth(c, w[c]);
  }
  long double tk = 0;
  int row = 0;
  for (const auto& r : Rows3) {
    const TProtDifCenPlus& x = r.Rec;
    ++row;
    StGrid.cell(1, row) = DateToShortStr(x.D());
    StGrid.cell(2, row) = code7(x.NN());
    StGrid.cell(3, row) = x.Name();
    StGrid.cell(4, row) = kf(x.Kol());
    StGrid.cell(5, row) = kf(x.ZCen());
    StGrid.cell(6, row) = kf(x.RCen());
    // Columns 7 and 8 keep their headings but stay empty when the rows are totalled by goods.
    if (!CBoxItogT) {
      StGrid.cell(7, row) = NameKl(x.CodeKl(), false);
      StGrid.cell(8, row) = NameKl(x.CodeSh(), false);
    }
    tk += x.Kol();
  }
  StGrid.cell(3, n + 1) = QStringLiteral("   Итого");
  StGrid.cell(4, n + 1) = kf(double(tk));
}

}  // namespace lmw::reports
