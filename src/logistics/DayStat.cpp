/*
 * Builds a delivery statistics table with a row for each date and route and a closing total.
 * SetWeek() sets the period, RunDayStat() loads the documents through the storage and groups them
 * into Rows, and the grid functions then turn Rows into headings, widths, texts and colours by
 * column number. CellText() also reads the period end to recognise the total row, so the dates
 * must stay as they were when RunDayStat() ran.
 */
#include "logistics/DayStat.h"

#include <QDate>
#include <QLocale>
#include <algorithm>
#include <cmath>

#include "base/Dates.h"
#include "db/dm/Journals.h"
#include "db/QueryWalk.h"
#include "logistics/LogisticsStorageImpl.h"

namespace lmw {

namespace {

// Pickers whose picked count is the packages rather than the boxes.
bool countsPackages(int32_t picker) { return picker == 19 || picker == 64 || picker == 200; }

// Sums the counters and leaves the date, route and picker of the target alone, so a grouped row
// keeps those of its first document.
void add(TRecDayStat& to, const TRecDayStat& x) {
  to.ItDoc += x.ItDoc;
  to.ItDocSelect += x.ItDocSelect;
  to.ItPos += x.ItPos;
  to.ItPosSelect += x.ItPosSelect;
  to.ItBox += x.ItBox;
  to.ItBoxSelect += x.ItBoxSelect;
  to.ItWeight += x.ItWeight;
  to.ItWeightSelect += x.ItWeightSelect;
  to.PackCount += x.PackCount;
}

}  // namespace

// File storage has no such statistics; the false makes RunDayStat() fail with Rows empty.
bool FileLogisticsStorage::loadDayStat(TDateTime, TDateTime, int32_t, std::vector<DayStatDoc>&) { return false; }

// Appends to docs without clearing it. NULL weights and package counts become 0, while the sign of
// the box count is kept for the caller to deal with.
bool SqlLogisticsStorage::loadDayStat(TDateTime from, TDateTime to, int32_t sh, std::vector<DayStatDoc>& docs) {
  forEachRow(DataModJournals().SelectRepNklDayStat(from, to, sh), nullptr, [&](fb::Query& q) {
    DayStatDoc d;
    d.datR = q.asDateTime(QStringLiteral("NZ_DATR"));
    d.car = q.asInt(QStringLiteral("NZ_CAR_CODE"));
    d.carName = q.asText(QStringLiteral("LIST_NAME")).trimmed();
    d.boxes = q.asInt(QStringLiteral("NZ_BOX_COUNT"));
    d.picker = q.asInt(QStringLiteral("NZ_ST_1"));
    d.lines = q.asInt(QStringLiteral("POS_COUNT"));
    d.weight = q.isNull(QStringLiteral("WEIGHT")) ? 0 : q.asDouble(QStringLiteral("WEIGHT"));
    d.packs = q.isNull(QStringLiteral("PACK_COUNT")) ? 0 : q.asDouble(QStringLiteral("PACK_COUNT"));
    docs.push_back(d);
  });
  return true;
}

// dayOfWeek() runs from 1 for Monday to 7 for Sunday, so datb is the Monday of the current week: a
// Wednesday gives 1 - 3 = -2 days, a Sunday 1 - 7 = -6. date is the Monday after it.
void TDayStat::SetWeek(TDateTime today) {
  const QDate d = toQDate(today);
  datb = fromQDate(d.addDays(1 - d.dayOfWeek()));
  date = datb + 7;
}

bool TDayStat::RunDayStat() {
  Rows.clear();
  std::vector<DayStatDoc> docs;
  if (!logisticsStorage().loadDayStat(std::trunc(datb), std::trunc(date), SelSh, docs)) return false;
  TRecDayStat total;
  total.NamePath = QStringLiteral("Итого");
  total.Dat = std::trunc(date) + 1;  // sorts last and shows no date
  for (const DayStatDoc& d : docs) {
    TRecDayStat x;
    x.Dat = std::trunc(d.datR);
    x.CodePath = d.car;
    x.NamePath = d.carName;
    x.ItDoc = 1;
    x.ItPos = d.lines;
    x.ItBox = std::abs(d.boxes);
    x.ItWeight = std::fabs(d.weight);
    x.Step1 = d.picker;
    // A nonzero box count of either sign marks the document as picked. With 12 lines and -3 boxes
    // it adds 12 lines and 3 boxes to both the totals and the picked figures; with 0 boxes its
    // lines and weight enter the totals alone.
    if (x.ItBox > 0) {  // picked
      x.ItDocSelect = x.ItDoc;
      x.ItPosSelect = x.ItPos;
      x.ItBoxSelect = x.ItBox;
      x.ItWeightSelect = x.ItWeight;
      // For 3 boxes and 10 packages, picker 64 gives 10 and picker 5 gives 3.
      x.PackCount = countsPackages(x.Step1) ? d.packs : x.ItBox;
    }
    add(total, x);
    // Dates were truncated to whole days, so comparing them exactly is enough to find the group.
    // The route is matched by code, not by name.
    const auto same = std::find_if(Rows.begin(), Rows.end(),
                                   [&](const TRecDayStat& r) { return r.Dat == x.Dat && r.CodePath == x.CodePath; });
    if (same != Rows.end())
      add(*same, x);
    else
      Rows.push_back(x);
  }
  // Routes with the same date and name but different codes stay in the order in which they were
  // first met.
  std::stable_sort(Rows.begin(), Rows.end(), [](const TRecDayStat& a, const TRecDayStat& b) {
    if (a.Dat != b.Dat) return a.Dat < b.Dat;
    return a.NamePath < b.NamePath;
  });
  // Added after the sort, so the total stays last whatever the rows contain. With no documents it
  // is the sole row.
  Rows.push_back(total);
  return true;
}

QString TDayStat::Header(int col) {
  static const char* const heads[] = {"",
                                      "Дата доставки",
                                      "День недели",
                                      "Направление",
                                      "Набранные накладные",
                                      "Ненабранные накладные",
                                      "Всего накладные",
                                      "Набранные позиции",
                                      "Ненабранные позиции",
                                      "Всего позиции",
                                      "Набранный вес",
                                      "Ненабранный  вес",
                                      "Всего вес",
                                      "Набранное кол-во коробов"};
  // The bound 14 must match the length of heads, and the order of heads must match the cases in
  // CellText().
  return col >= 0 && col < 14 ? QString::fromUtf8(heads[col]) : QString();
}

int TDayStat::Width(int col) {
  static const int w[] = {30, 80, 60, 150};
  return col >= 0 && col < 4 ? w[col] : 70;
}

QString TDayStat::CellText(int col, size_t row) const {
  if (row >= Rows.size()) return {};
  const TRecDayStat& r = Rows[row];
  // The total row carries the day after the period end, so it fails this test and its date and
  // weekday stay blank. A document dated on the end day itself still shows them.
  const bool dated = !(r.Dat > std::trunc(date));
  const auto whole = [](double v) { return QString::number(static_cast<long long>(std::trunc(v))); };
  switch (col) {
    case 1: return dated ? DateToShortStr(r.Dat) : QString();
    case 2: return dated ? QLocale(QLocale::Russian).toString(toQDate(r.Dat), QStringLiteral("ddd")) : QString();
    case 3: return r.NamePath;
    case 4: return QString::number(r.ItDocSelect);
    case 5: return QString::number(r.ItDoc - r.ItDocSelect);
    case 6: return QString::number(r.ItDoc);
    case 7: return QString::number(r.ItPosSelect);
    case 8: return QString::number(r.ItPos - r.ItPosSelect);
    case 9: return QString::number(r.ItPos);
    case 10: return whole(r.ItWeightSelect);
    // Truncates both weights before subtracting so that the displayed columns add up. For 10.2 in
    // total and 4.9 picked it shows 10 - 4 = 6, and 4 + 6 = 10; truncating the difference 5.3
    // would show 5.
    case 11: return QString::number(static_cast<long long>(std::trunc(r.ItWeight)) - static_cast<long long>(std::trunc(r.ItWeightSelect)));
    case 12: return whole(r.ItWeight);
    case 13: return whole(r.PackCount);
    default: return {};
  }
}

// Shades the three "Всего" columns. For the others it returns an invalid QColor, meaning no colour
// of their own.
QColor TDayStat::BackColor(int col) {
  return col == 6 || col == 9 || col == 12 ? QColor(0xC0, 0xC0, 0xC0) : QColor();
}

}  // namespace lmw
