/*
 * Keeps the journal of goods to be sold by a date as a sorted list in memory and turns its entries
 * into grid text. Load takes the entries from the storage, adds the cluster name to each and
 * places it with Insert, which relies on Less. NewEntry prepares an entry with an id and dates,
 * but nothing is saved until Store. Store and Remove act on the storage alone and leave Rows as
 * they were, so Load has to run again to show their effect.
 */
#include "reports/analytics/misc/DaysM.h"

#include <QDate>
#include <algorithm>
#include <cmath>
#include <map>

#include "base/text/CodePage.h"
#include "base/Dates.h"
#include "base/dates/FormatSettings.h"
#include "base/Globals.h"
#include "base/NumberText.h"
#include "db/dm/Clients.h"
#include "db/dm/Journals.h"
#include "db/QueryWalk.h"
#include "platform/sys/Clock.h"
#include "reports/analytics/AnalyticsStorage.h"
#include "store/NamedLists.h"
#include "store/records/RecordsClient.h"

namespace lmw::reports {

namespace {
// The place in this array is the column number, shared with kWidths and the cases of CellText; a
// column moved in one has to move in all three.
const char* const kHeads[TDaysMJournal::ColCount] = {
    "",           "Кластер",         "Наименование",       "Дата добавления", "Дата реализации", "Проблемное кол-во",
    "Текущий ост.", "Продажа за 30 дней", "Кол-во дней", "Закуп.цена",     "Закуп.сумма",     "Команда/примечание"};
const int kWidths[TDaysMJournal::ColCount] = {40, 120, 300, 80, 80, 80, 80, 80, 80, 80, 80, 200};

QString journalDate(TDateTime t) { return FormatDateTimeSettings(globals().ShortDateFormat, t, DefaultFormatSettings()); }
QString qty(double x) { return FmtKolType(1, globals().DigitsKol, QStringLiteral("f"), x).trimmed(); }
QString money(double x) { return FmtNumDash(1, globals().DigCen, x).trimmed(); }
}  // namespace

QString TDaysMJournal::Heading(int col) { return col >= 0 && col < ColCount ? QString::fromUtf8(kHeads[col]) : QString(); }
int TDaysMJournal::Width(int col) { return col >= 0 && col < ColCount ? kWidths[col] : 80; }

QString TDaysMJournal::CellText(const TRecDaysM& r, int row, int col) {
  switch (col) {
    case 0:
      return QString::number(row + 1);
    case 1:
      return r.CName;
    case 2:
      return r.NameT + QStringLiteral(" [") + QString::number(r.CodeT) + QLatin1Char(']');
    case 3:
      return journalDate(r.DatIns);
    case 4:
      return journalDate(r.DatReal);
    case 5:
      return qty(r.Kol);
    case 6:
      return qty(r.OstKol);
    case 7:
      return qty(r.SaleKol);
    case 8:
      // Rounded to whole days with halves away from zero: 2.5 shows as 3.
      return QString::number(std::llround(r.SaleDay()));
    case 9:
      return money(r.CenZ);
    case 10:
      // The sum is worked out for display and not held in the entry: 3 pieces at 10.50 give 31.50.
      return money(r.Kol * r.CenZ);
    case 11:
      return r.Prim;
    default:
      return {};
  }
}

bool TDaysMJournal::Less(const TRecDaysM& a, const TRecDaysM& b) {
  // Comparing code page bytes gives another order than comparing QString: "ё" is 0xB8 and comes
  // before "а" at 0xE0, while in Unicode it follows "я". Capitals come before small letters.
  const QByteArray ca = cp::toCp1251(a.CName), cb = cp::toCp1251(b.CName);
  if (ca != cb) return ca < cb;
  const QByteArray na = cp::toCp1251(a.NameT), nb = cp::toCp1251(b.NameT);
  if (na != nb) return na < nb;
  return a.DatIns < b.DatIns;
}

// The binary search needs Rows already sorted by Less, so changing the cluster, name or date added
// of an entry in place would break later inserts.
void TDaysMJournal::Insert(const TRecDaysM& r) {
  // Before the first entry that is not smaller: an equal one goes first.
  auto it = std::lower_bound(Rows.begin(), Rows.end(), r, Less);
  Rows.insert(it, r);
}

bool TDaysMJournal::Load() {
  std::vector<TRecDaysM> rows;
  // Read into a local vector first, so a refusal leaves the shown entries untouched.
  if (!analyticsStorage().LoadDaysM(rows)) return false;
  Rows.clear();
  for (TRecDaysM& r : rows) {
    // The cluster name is the first thing Less compares, so it has to be set before Insert.
    r.CName = ClusterNameOfGrup(r.CodeGr);
    // As an equal entry goes in front, entries alike in cluster, name and date added end up in the
    // reverse of the order read.
    Insert(r);
  }
  return true;
}

bool TDaysMJournal::NewEntry(TRecDaysM& r) {
  // The caller's entry is reset before the id is asked for, so its former contents are gone even
  // when this returns false.
  r = TRecDaysM::Create01();
  r.CodeGr = 0;
  if (!analyticsStorage().NextUniverID(r.ID)) return false;
  // Both dates come from one reading of the clock, so they cannot fall on different days around
  // midnight.
  r.DatReal = r.DatIns = fromQDate(sys::clock().now().date());
  return true;
}

bool TDaysMJournal::Store(const TRecDaysM& r) { return analyticsStorage().UpdateDaysM(r); }
bool TDaysMJournal::Remove(const TRecDaysM& r) { return analyticsStorage().DeleteDaysM(r); }

QStringList TDaysMJournal::NoteSuggestions() {
  QStringList out;
  // The result is not checked: a refusal just leaves the list with whatever was put in it,
  // possibly nothing.
  analyticsStorage().GroupNotes(out);
  return out;
}

template <>
bool AnalyticsStorageSide<StoreSide::Sql>::LoadDaysM(std::vector<TRecDaysM>& rows) {
  forEachRow(DataModJournals().SelectDaysM(), nullptr, [&](const fb::Query& q) {
    TRecDaysM r = TRecDaysM::Create01();
    r.ID = q.asInt(QStringLiteral("ID"));
    r.CodeT = q.asInt(QStringLiteral("CODE_T"));
    r.NameT = q.asText(QStringLiteral("NAME_T")).left(255);
    // The whole part of a date is the day, so floor drops the time: 45000.75 becomes 45000. Less
    // then compares days, and entries added on one day tie.
    r.DatReal = std::floor(q.asDateTime(QStringLiteral("REAL_DAT")));
    r.DatIns = std::floor(q.asDateTime(QStringLiteral("INS_DAT")));
    r.Kol = q.asDouble(QStringLiteral("KOL"));
    r.Prim = q.asText(QStringLiteral("PRIM")).left(255);
    // The computed values: zero when the query gives none.
    r.OstKol = q.asDouble(QStringLiteral("OST_KOL"));
    r.SaleKol = q.asDouble(QStringLiteral("SALE_KOL"));
    r.CenZ = q.asDouble(QStringLiteral("ZCEN"));
    // Load turns this code into the cluster name; the query's row supplies no name itself.
    r.CodeGr = q.asInt(QStringLiteral("CODE_GR"));
    rows.push_back(r);
  });
  return true;
}
template <>
bool AnalyticsStorageSide<StoreSide::Sql>::UpdateDaysM(const TRecDaysM& r) {
  return DataModJournals().UpdateDaysM(r);
}
template <>
bool AnalyticsStorageSide<StoreSide::Sql>::DeleteDaysM(const TRecDaysM& r) {
  return DataModJournals().DeleteDaysM(r);
}
template <>
bool AnalyticsStorageSide<StoreSide::Sql>::NextUniverID(int32_t& id) {
  id = DataModCore().GetUniverID();
  return true;
}
template <>
bool AnalyticsStorageSide<StoreSide::Sql>::GroupNotes(QStringList& notes) {
  // The groups' notes in one statement, not two a code, each as the
  // directory's read of the group's card gives it.
  const std::map<int32_t, QString> cards = DataModClients().SelectKlOkkod02s(3);
  // Walking the codes upwards gives the notes in code order. Texts are compared after trimming and
  // with regard to case, so " A" and "A" are offered once, "A" and "a" both.
  for (int32_t code = 101; code <= 450; ++code) {
    const auto it = cards.find(code);
    if (it == cards.end()) continue;
    const QString t = it->second.trimmed();
    if (!t.isEmpty() && !notes.contains(t)) notes << t;
  }
  return true;
}

}  // namespace lmw::reports
