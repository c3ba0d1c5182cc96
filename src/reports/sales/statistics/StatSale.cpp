/*
 * Counts the invoices of a period by hour of creation, by operator, by forwarder and by
 * storekeeper, and prints daily averages. Work calls collect, which takes over the conditions,
 * clears the totals and hands the storage a file reader and an SQL reader; both filter documents
 * and pass each one to Count, where all totals are added up. The sections then divide those totals
 * by WDCount, the number of different dates that had a counted document, so they can run only
 * after collect. The purchase variant reuses Count, the heading and the time and operator sections
 * with its own readers.
 */
#include "reports/sales/statistics/StatSale.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "clients/KlCondOnce.h"
#include "base/Dates.h"
#include "base/Globals.h"
#include "base/NumberText.h"
#include "common/Utilities.h"
#include "db/dm/Docs.h"
#include "db/dm/Reports.h"
#include "model/clients/KlientLookup.h"
#include "model/journals/OperList.h"
#include "platform/fb/Query.h"
#include "platform/sys/Clock.h"
#include "reports/framework/RepConditions.h"
#include "reports/framework/RepCopy.h"
#include "reports/framework/RepStorage.h"
#include "reports/sales/SalesText.h"
#include "store/DocumentWalk.h"
#include "store/FileTable.h"
#include "store/NamedLists.h"
#include "store/records/RecordsDocs.h"
#include "store/lock/FlatStoreLock.h"

namespace lmw::reports {

namespace statsale {

using namespace salestext;

// The width n includes both corner signs: 100 gives 98 dashes.
QString statFrame(int n) { return QLatin1Char('+') + QString(n - 2, QLatin1Char('-')) + QLatin1Char('+'); }
// Longer names are cut to 40 characters, which keeps the columns after them in line.
QString statName(const QString& s) { return s.leftJustified(40, QLatin1Char(' '), true); }
QString statFixed(int w, int d, double v) { return num(w, d, v); }

// The hour of a creation time (0..23).
int statHour(double t) {
  const double frac = t - std::floor(t);
  // Rounding to whole milliseconds comes before the division, as a time stored as a day fraction
  // may lie a hair under its hour: 7/24 must give 7, not 6. A time just short of midnight can
  // round up to 86400000, hour 24, and is held at 23.
  const int64_t ms = std::llround(frac * 86400000.0);
  return int(std::clamp<int64_t>(ms / 3600000, 0, 23));
}

// One bit per account, the lowest bit first: account 51 is bit 3 of byte 6. Thirteen bytes hold 0
// to 103, and the range test keeps other numbers from reading past the array.
bool statInSet(const std::array<uint8_t, 13>& set, int a) {
  return a >= 0 && a <= 103 && (set[size_t(a / 8)] & (1u << (a % 8)));
}
bool statEmpty(const std::array<uint8_t, 13>& set) {
  return std::all_of(set.begin(), set.end(), [](uint8_t b) { return b == 0; });
}

}  // namespace statsale

using namespace statsale;

// A set with at least one account decides alone and sh is ignored. With an empty set sh is the
// single account wanted, or -1 for all of them.
bool TStatSale::AccountPasses(int32_t h) const {
  if (statEmpty(h_set)) return sh == -1 || h == sh;
  return statInSet(h_set, h);
}

// Takes one document that has already passed the filters: S is its sum, M its margin, L its number
// of lines, Q the quantity and W the weight. withSums tells whether S and M are to be added to the
// operator's sums; a reader that has no margin passes false.
void TStatSale::Count(const Doc& h, double S, double M, int32_t L, double Q, double W, bool withSums) {
  // Each document is added twice, to its hour and to slot 24, which holds the total of the day.
  for (int slot : {statHour(h.sTime), 24}) {
    ASum[size_t(slot)] += S;
    AKol[size_t(slot)] += 1;
    // The bounds belong to the upper interval, so 200 exactly counts from 200 on. A negative sum
    // enters the count and the sum of the slot but none of the five intervals.
    if (S >= 0 && S < 200) ++AKol0[size_t(slot)];
    else if (S >= 200 && S < 500) ++AKol200[size_t(slot)];
    else if (S >= 500 && S < 1000) ++AKol500[size_t(slot)];
    else if (S >= 1000 && S < 2000) ++AKol1000[size_t(slot)];
    else if (S >= 2000) ++AKol2000[size_t(slot)];
  }
  const int32_t key = DMYToPackDate(h.d, h.m, h.g);
  // Keeps each date once; the length of the list becomes the number of working days. Dates without
  // a counted document are not in it.
  if (std::find(ListWD.begin(), ListWD.end(), key) == ListWD.end()) ListWD.push_back(key);
  if (C.CBoxOper) {
    DocCount[h.oper] += 1;
    DocStCount[h.oper] += L;
    if (withSums) {
      DocSum[h.oper] += S;
      DocSumDelta[h.oper] += M;
    }
    // A sales document with ppcTime 1 is counted again under code 0, on top of its operator. The
    // rows of the operator section can therefore add up to more than the number of invoices.
    if (!purchases_ && h.ppcTime == 1) {
      DocCount[0] += 1;
      DocStCount[0] += L;
    }
  }
  if (C.CBoxCar) {
    // A document naming two forwarders gives its full lines and weight to each, in separate
    // tables. Code 0 stands for none and is skipped.
    if (h.st1 > 0) CarDocCount1[h.st1] += 1, CarDocStCount1[h.st1] += L, CarGravity1[h.st1] += W;
    if (h.st2 > 0) CarDocCount2[h.st2] += 1, CarDocStCount2[h.st2] += L, CarGravity2[h.st2] += W;
  }
  // The storekeeper is read from st1, the same field as the first forwarder, but named from
  // another list when printed.
  if (C.CBoxNab && h.st1 > 0) {
    NabDocCount[h.st1] += 1;
    NabDocStCount[h.st1] += L;
    NabItCount[h.st1] += Q;
    NabGravity[h.st1] += W;
  }
}

// Has to finish before anything is printed, as it sets the period, the account conditions and
// WDCount that the heading and the sections read. Everything that Count adds to is cleared here,
// so a second run does not build on the first.
void TStatSale::collect() {
  const TParamRec& p = ParamRec();
  datb = EncodeDateSafe(p.db, p.mb, p.gb);
  date = EncodeDateSafe(p.de, p.me, p.ge);
  Start = fromQDateTime(sys::clock().now());
  sh = p.h;
  h_set = p.h_set;
  bool ok = false;
  SelSek = C.EdSek.trimmed().toInt(&ok);
  // A blank or non-numeric section means no section condition.
  if (!ok) SelSek = -1;
  SelGrK = C.GrK;
  ASum.fill(0);
  for (auto* a : {&AKol, &AKol0, &AKol200, &AKol500, &AKol1000, &AKol2000}) a->fill(0);
  auto sized = [](auto& v) { v.assign(kCodes, 0); };
  sized(DocCount), sized(DocStCount), sized(DocSum), sized(DocSumDelta);
  sized(CarDocCount1), sized(CarDocStCount1), sized(CarDocCount2), sized(CarDocStCount2), sized(NabDocCount),
      sized(NabDocStCount), sized(CarGravity1), sized(CarGravity2), sized(NabItCount), sized(NabGravity);
  ListWD.clear();
  repStorage().RunTwin([&] { WorkFile(); }, [&] { WorkSQL(); });
  // At least 1, so that an empty period prints zero averages instead of dividing by zero.
  WDCount = ListWD.empty() ? 1 : int32_t(ListWD.size());
}

void TStatSale::Work() {
  ProgressHide hide{progress};
  if (progress) progress(1, 0);
  collect();
  PrintFN = QStringLiteral("stat_sl-") + ComponentName + QStringLiteral(".txt");
  QStringList out;
  heading(out, QStringLiteral(" Статистика продаж за "), true);
  StGrid = RepGrid{};
  // One row to begin with, which the first row written by timeSection fills. Of the ten columns, 0
  // is the narrow fixed one, 1 the label and 2 to 9 the eight figures made by columns.
  StGrid.resize(1, 10);
  StGrid.fixedCols = 1;
  StGrid.widthsPx.assign(10, 80);
  StGrid.setWidth(0, 20);
  StGrid.setWidth(1, 250);
  if (C.CBoxTime)
    timeSection(out, "                накладных     выручки   накладной до 200 руб. до 500 руб. до 1000руб. до 2000руб.            ",
                true);
  if (C.CBoxOper) operSection(out, false);
  if (C.CBoxCar)
    for (int k = 1; k <= 2; ++k) {
      const auto& count = k == 1 ? CarDocCount1 : CarDocCount2;
      const auto& lines = k == 1 ? CarDocStCount1 : CarDocStCount2;
      const auto& weight = k == 1 ? CarGravity1 : CarGravity2;
      out << statFrame(100)
          << QStringLiteral("     Экспедитор(%1)                      Кол-во      Кол-во      Кол-во      Кол-во      Общий").arg(k)
          << QStringLiteral("                                        накладных   товарных    накладных   тов.поз.    вес  ")
          << QStringLiteral("                                                    позиций     в день      в день      (кг) ")
          << statFrame(100);
      // The code is the index in the arrays; codes without a document get no line.
      for (int i = 0; i < kCodes; ++i)
        if (count[size_t(i)] >= 1)
          out << statName(CarNameStr(i)) + right(10, QString::number(count[size_t(i)])) +
                     right(12, QString::number(lines[size_t(i)])) + FmtNumDash(12, 1, double(count[size_t(i)]) / WDCount) +
                     FmtNumDash(12, 1, double(lines[size_t(i)]) / WDCount) + FmtNumDash(12, 1, weight[size_t(i)]);
      out << statFrame(100) << QString() << QString();
    }
  if (C.CBoxNab) {
    // Quantities are printed with the number of decimals set in the options, the weight with one.
    const int dk = globals().DigitsKol;
    out << statFrame(124)
        << QStringLiteral("     Кладовщик                          Кол-во      Кол-во      Общее       Кол-во      Кол-во      Общее      Общий")
        << QStringLiteral("                                        накладных   товарных    кол-во      накладных   тов.поз.    кол-во     вес  ")
        << QStringLiteral("                                                    позиций                 в день      в день      в день     (кг) ")
        << statFrame(124);
    for (int i = 0; i < kCodes; ++i)
      if (NabDocCount[size_t(i)] >= 1)
        // Storekeepers are named from their own list in both storage modes.
        out << statName(NabNameStr(i)) + right(10, QString::number(NabDocCount[size_t(i)])) +
                   right(12, QString::number(NabDocStCount[size_t(i)])) + statFixed(12, dk, NabItCount[size_t(i)]) +
                   FmtNumDash(12, 1, double(NabDocCount[size_t(i)]) / WDCount) +
                   FmtNumDash(12, 1, double(NabDocStCount[size_t(i)]) / WDCount) +
                   FmtNumDash(12, dk, NabItCount[size_t(i)] / WDCount) + FmtNumDash(12, 1, NabGravity[size_t(i)]);
    out << statFrame(124) << QString() << QString();
  }
  WriteTextLines(globals().DirTemp + QLatin1Char('/') + PrintFN, out);
  Text = out;
}

// Reads WDCount, so it comes after collect. Purchases pass false for conditions, having neither a
// section nor a client group to name.
void TStatSale::heading(QStringList& out, const QString& title, bool conditions) const {
  const TParamRec& p = ParamRec();
  out << LogStampOperator(Start) << QString();
  out << title + QString::number(WDCount) + QStringLiteral(" рабочих дней");
  out << QStringLiteral(" с ") + DMYToStr(uint8_t(p.db), uint8_t(p.mb), uint8_t(p.gb)) + QStringLiteral(" по ") +
             DMYToStr(uint8_t(p.de), uint8_t(p.me), uint8_t(p.ge)) + QLatin1Char('.');
  out << QStringLiteral(" учетные счета ");
  if (statEmpty(h_set)) {
    out << QLatin1Char(' ') + NameKl(sh, false) + QLatin1Char('/') + QString::number(sh) + QLatin1Char('/');
  } else {
    // Stops at 103 whatever the settings allow, the highest account the set can hold.
    for (int a = 0; a <= std::min(int(globals().KSMax), 103); ++a)
      if (statInSet(h_set, a)) out << QLatin1Char(' ') + NameKl(a, false) + QLatin1Char('/') + QString::number(a) + QLatin1Char('/');
  }
  if (conditions) {
    if (SelSek != -1) out << QStringLiteral(" только секция ") + QString::number(SelSek);
    if (SelGrK != -1) out << QStringLiteral(" только группа клиентов ") + C.GrKText;
  }
  out << QString();
}

// Writes the hours as text and, when grid is true, the same rows to StGrid. Sales and purchases
// differ only in the third heading line, which the caller passes as UTF-8.
void TStatSale::timeSection(QStringList& out, const char* third, bool grid) {
  out << statFrame(110)
      << QStringLiteral("     Время        Среднее     Средняя     Средняя          Среднее кол-во накладных в интервале              ")
      << QStringLiteral("                   кол-во       сумма       сумма от 0        от 200      от 500      от 1000     от 2000руб.")
      << QString::fromUtf8(third) << statFrame(110);
  auto gridRow = [&]() {
    // Adding one row's worth of empty texts at the end makes room for exactly one row more, so the
    // row count has to rise along with it.
    StGrid.texts += QStringList(StGrid.cols, QString());
    ++StGrid.rows;
    return StGrid.rows - 2;  // the grid starts with one row that the first written row takes
  };
  int written = 0;
  auto put = [&](const QStringList& cells) {
    // The first row goes to row 0, which already exists. For the second, gridRow raises the count
    // from 1 to 2 and returns 0, so the row written is 1: always the last one.
    const int r = written == 0 ? 0 : gridRow() + 1;
    ++written;
    // Shifted by one to leave the fixed column 0 empty.
    for (int c = 0; c < cells.size(); ++c) StGrid.cell(c + 1, r) = cells[c];
  };
  // The eight figures of one slot. With 30 invoices for 15000 in 10 days they begin with 3
  // invoices a day, 1500 a day and 500 an invoice; only the third divides by the number of
  // invoices, the rest by days.
  auto columns = [&](int s, bool forGrid) {
    QStringList cells;
    const double w = WDCount;
    cells << FmtNumDash(12, 1, AKol[size_t(s)] / w);
    cells << (forGrid ? FmtNumDash(12, 2, ASum[size_t(s)] / w) : statFixed(12, 2, ASum[size_t(s)] / w));
    // A slot without invoices has no average sum, so the division is skipped: the print shows a
    // dash and the grid an empty cell.
    if (AKol[size_t(s)] < 1) cells << (forGrid ? QString() : right(12, QStringLiteral("- ")));
    else cells << (forGrid ? FmtNumDash(12, 2, ASum[size_t(s)] / AKol[size_t(s)]) : statFixed(12, 2, ASum[size_t(s)] / AKol[size_t(s)]));
    for (const auto* a : {&AKol0, &AKol200, &AKol500, &AKol1000, &AKol2000}) cells << FmtNumDash(12, 1, (*a)[size_t(s)] / w);
    return cells;
  };
  if (grid)
    put({QStringLiteral("Время"), QStringLiteral("Среднее кол-во накладных"), QStringLiteral("Средняя сумма выручки"),
         QStringLiteral("Средняя сумма накладной"), QStringLiteral("Среднее кол-во накладных в интервале до 200 руб."),
         QStringLiteral("Среднее кол-во накладных в интервале 200-500 руб."),
         QStringLiteral("Среднее кол-во накладных в интервале 500-1000 руб."),
         QStringLiteral("Среднее кол-во накладных в интервале 1000-2000 руб."),
         QStringLiteral("Среднее кол-во накладных в интервале от 2000 руб.")});
  // Only the hours from 6 on have a row. Earlier documents still show in the total row, which
  // reads slot 24 and does not add up the rows above it.
  for (int h = 6; h <= 23; ++h) {
    out << right(2, QString::number(h)) + QStringLiteral(".00 - ") + right(2, QString::number(h + 1)) + QStringLiteral(".00") +
               columns(h, false).join(QString());
    if (grid)
      put(QStringList{QString::number(h) + QStringLiteral(".00 - ") + QString::number(h + 1) + QStringLiteral(".00")} +
          columns(h, true));
  }
  out << QString() << statFrame(110) << right(13, QStringLiteral("Итого   ")) + columns(24, false).join(QString()) << statFrame(110)
      << QString() << QString();
  if (grid) put(QStringList{QStringLiteral("Итого :")} + columns(24, true));
}

void TStatSale::operSection(QStringList& out, bool purchases) const {
  out << statFrame(88);
  if (purchases)
    out << QStringLiteral("     Оператор                           Кол-во      Кол-во      Кол-во      Кол-во ")
        << QStringLiteral("                                        накладных   товаров     накладных   товаров")
        << QStringLiteral("                                                                в день      в день ");
  else
    out << QStringLiteral("     Оператор                           Кол-во      Кол-во      Кол-во      Кол-во  ")
        << QStringLiteral("                                        накладных   товарных    накладных   тов.поз.")
        << QStringLiteral("                                                    позиций     в день      в день  ");
  out << statFrame(88);
  // One configuration gets two more columns, for sales only: the operator's sum and the margin as
  // a percentage of it. They stand beyond the frame and have no heading.
  const bool tarin = !purchases && globals().ConfigCode == QLatin1String("Tarin");
  for (int i = 0; i < kCodes; ++i) {
    if (DocCount[size_t(i)] < 1) continue;
    QString l = statName(operList().StOperName(i)) + right(10, QString::number(DocCount[size_t(i)])) +
                right(12, QString::number(DocStCount[size_t(i)])) + FmtNumDash(12, 1, double(DocCount[size_t(i)]) / WDCount) +
                FmtNumDash(12, 1, double(DocStCount[size_t(i)]) / WDCount);
    if (tarin) {
      // A zero sum would divide by zero. It is also what the SQL reader leaves here, as it passes
      // withSums as false, and then both columns show dashes.
      if (DocSum[size_t(i)] == 0) l += right(12, QStringLiteral("- ")) + right(12, QStringLiteral("- "));
      else l += FmtNumDash(12, 0, DocSum[size_t(i)]) + FmtNumDash(12, 1, 100 * DocSumDelta[size_t(i)] / DocSum[size_t(i)]);
    }
    out << l;
  }
  out << statFrame(88) << QString() << QString();
}

void TStatSale::WorkFile() {
  RepCopySwitch copy;
  copy.UseCopy();
  FlatStoreLocker lock(FlatLockRead);
  HeaderGauge gauge(progress, fileTable().nz_a.path, Naklad_1::kSize);
  const KlCondOnce klPasses = KlCondOnce::group(SelGrK);  // a buyer's invoices come many times
  // The lines are asked for only after the header has passed every condition, and the read lock is
  // held for the whole walk.
  forEachDocument<Naklad_1>(fileTable().nz_a.path, fileTable().nt_a.path, [&](const Naklad_1& h, auto lines) {
    gauge.next();
    const TDateTime d = EncodeDateSafe(h.d(), h.m(), h.g());
    if (!(h.n() >= 1 && h.f1() && h.f2()) || !(datb <= d && d < date)) return;
    if (!klPasses(h.kod()) || !AccountPasses(h.h())) return;
    double S = 0, M = 0, Q = 0, W = 0;
    int32_t L = 0;
    for (const Prihod_2& t : lines()) {
      // With a section chosen, the sums and the line count cover its lines alone, while the
      // invoice itself is counted once whatever lines it has.
      if (SelSek != -1 && t.sek() != SelSek) continue;
      S += t.kol() * t.czg();
      M += t.kol() * (t.czg() - t.cz());
      Q += t.kol();
      // The absolute value is taken line by line, so a returned line adds to the weight carried,
      // though it lowers the sum and the quantity.
      W += std::fabs(t.kol() * t.kmp2());
      ++L;
    }
    Count({h.s_time(), h.d(), h.m(), h.g(), h.oper(), h.st_1(), h.st_2(), h.ppc_time()}, S, M, L, Q, W, true);
  });
}

// The sum comes with the invoice's header row; the line count, quantity and weight come from the
// totals fetched beforehand and are matched by invoice id. No margin is read, hence the 0 and the
// false passed to Count.
void TStatSale::WorkSQL() {
  // Every invoice's line totals in one statement, not one an invoice.
  const std::map<int32_t, TDmReports::NklItog> itog =
      DataModReports().SelectRepNklSumItog(datb, date, -1, 1000, -1, -1, SelSek);
  fb::Query* z = opened(DataModReports().SelectRepNklSumNoBuf(datb, date, -1, 1000, -1, -1));
  if (!z) return;
  if (progress) progress(1, 20);
  const KlCondOnce klPasses = KlCondOnce::group(SelGrK);
  while (!z->eof()) {
    const Naklad_1 h = TDmDocs::FieldsToZagNkl(*z);
    if (klPasses(h.kod()) && AccountPasses(h.h())) {
      const double S = TDmDocs::FieldsToCzg(*z);
      const auto it = itog.find(TDmDocs::FieldsToNklID(*z));
      // An invoice without an entry in the totals is still counted, with an empty record in their
      // place.
      const TDmReports::NklItog t = it == itog.end() ? TDmReports::NklItog{} : it->second;
      Count({h.s_time(), h.d(), h.m(), h.g(), h.oper(), h.st_1(), h.st_2(), h.ppc_time()}, S, 0, t.ItRowCount, t.ItKol,
            t.ItMip2, false);
    }
    // Stands outside the condition: a filtered invoice must be stepped over too, or the loop would
    // not end.
    z->next();
  }
  z->close();
}

// ---- purchases ----

void TStatPok::Work() {
  ProgressHide hide{progress};
  if (progress) progress(1, 0);
  // Switched off before collect, because Count, SelSek and SelGrK all depend on C. The changed
  // conditions stay in C after the run.
  C.CBoxCar = C.CBoxNab = false;
  C.EdSek.clear();
  C.GrK = -1;
  collect();
  PrintFN = QStringLiteral("stat_pk-") + ComponentName + QStringLiteral(".txt");
  QStringList out;
  heading(out, QStringLiteral(" Статистика покупок за "), false);
  // Left empty, as the purchase statistics are text only and timeSection is called without the
  // grid.
  StGrid = RepGrid{};
  if (C.CBoxTime)
    timeSection(out, "                накладных     покупки   накладной до 200 руб. до 500 руб. до 1000руб. до 2000руб.            ",
                false);
  if (C.CBoxOper) {
    operSection(out, true);
    // operSection ends with two blank lines; they are taken off because the two below are added
    // whichever sections were printed.
    out.removeLast();
    out.removeLast();
  }
  out << QString() << QString();
  WriteTextLines(globals().DirTemp + QLatin1Char('/') + PrintFN, out);
  Text = out;
}

void TStatPok::WorkFile() {
  RepCopySwitch copy;
  copy.UseCopy();
  FlatStoreLocker lock(FlatLockRead);
  HeaderGauge gauge(progress, fileTable().pz_a.path, Prihod_1::kSize);
  forEachDocument<Prihod_1>(fileTable().pz_a.path, fileTable().pt_a.path, [&](const Prihod_1& h, auto lines) {
    gauge.next();
    const TDateTime d = EncodeDateSafe(h.d(), h.m(), h.g());
    if (!(h.n() >= 1 && h.f1() && h.f2()) || !(datb <= d && d < date) || !AccountPasses(h.h())) return;
    double S = 0;
    // Receipts are summed at the cen price, where sales use czg.
    for (const Prihod_2& t : lines()) S += t.kol() * t.cen();
    // The line count is the span between the header's two line positions. With forwarders and
    // storekeepers switched off, quantity and weight have no use and are passed as 0.
    Count({h.s_time(), h.d(), h.m(), h.g(), h.oper(), 0, 0, 0}, S, 0, h.ep() - h.bp(), 0, 0, false);
  });
}

void TStatPok::WorkSQL() {
  // Every receipt's line count in one statement, not one a receipt.
  const std::map<int32_t, int32_t> rowCount =
      C.CBoxOper ? DataModReports().SelectRepPrhSumRowCount(datb, date, -1, 1000, -1, -1) : std::map<int32_t, int32_t>{};
  fb::Query* z = opened(DataModReports().SelectRepPrhSum(datb, date, -1, 1000, -1, -1));
  if (!z) return;
  if (progress) progress(1, 10);
  while (!z->eof()) {
    const Prihod_1 h = TDmDocs::FieldsToZagPrh(*z);
    if (AccountPasses(h.h())) {
      const auto it = rowCount.find(z->asInt(QStringLiteral("PZ_ID")));
      // A receipt without an entry, or a map left empty, counts with 0 lines.
      const int32_t L = it == rowCount.end() ? 0 : it->second;
      Count({h.s_time(), h.d(), h.m(), h.g(), h.oper(), 0, 0, 0}, TDmDocs::FieldsToCen(*z), 0, L, 0, 0, false);
    }
    z->next();
  }
  z->close();
}

}  // namespace lmw::reports
