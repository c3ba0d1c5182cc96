/*
 * Collects quantity corrections from the flat file or the database and lays them out as a
 * fixed-width text or a grid. Run is the entry: the storage hands over one record at a time, Keep
 * filters it, and the kept rows are sorted. Text and Grid then take those rows with the same
 * column switches. The storage narrows by period (the database also by pickers' groups), while
 * forwarder, picker, reason and section are tested in Keep, alike for both storages.
 */
#include "logistics/RepEditCount.h"

#include <QDate>
#include <QDateTime>
#include <algorithm>

#include "base/Globals.h"
#include "base/NumberText.h"
#include "common/Utilities.h"
#include "db/dm/Journals.h"
#include "db/QueryWalk.h"
#include "logistics/LogisticsStorageImpl.h"
#include "store/FileTable.h"
#include "store/lock/FlatStoreLock.h"
#include "store/NamedLists.h"
#include "store/TypedFile.h"

namespace lmw {

namespace {

QString shortDate(TDateTime d) { return toQDate(d).toString(QStringLiteral("dd.MM.yy")); }
QString dateTime(TDateTime d) { return toQDateTime(d).toString(QStringLiteral("dd.MM.yy hh:mm:ss")); }
// The last argument cuts a longer text, so the result is w characters wide whatever comes in and
// the columns after it stay aligned.
QString fit(const QString& s, int w) { return s.leftJustified(w, QLatin1Char(' '), true); }

}  // namespace

// The picker switch and the groups have no effect in the file storage, hence the unnamed
// parameters. The callback runs inside the walk, while the file is open and the read lock is held.
void FileLogisticsStorage::forEachEditCount(TDateTime from, TDateTime to, bool, const QString&,
                                            const std::function<void(const TRecEditCount&)>& f) {
  FlatStoreLocker lock(FlatLockRead);
  TypedFile<TRecEditCount> t(fileTable().fprotedc);
  if (!t.tryOpen()) return;  // no correction made yet
  t.forEach(0, t.count(), [&](const TRecEditCount& r, qint64) {
    // Half-open period: a record at exactly "to" belongs to the next one, so adjoining periods
    // never count it twice.
    if (r.D() >= from && r.D() < to) f(r);
  });
  t.close();
}

void SqlLogisticsStorage::forEachEditCount(TDateTime from, TDateTime to, bool byPickers, const QString& groups,
                                           const std::function<void(const TRecEditCount&)>& f) {
  auto& dm = DataModJournals();
  // The groups count only together with byPickers; without it the query takes the period alone.
  fb::Query* q = byPickers ? dm.SelectFProtEdC(from, to, groups) : dm.SelectFProtEdC(from, to);
  forEachRow(q, nullptr, [&](fb::Query& r) { f(TRREditCount::Create(TDmJournals::FieldsToRecEditCount(r)).R); });
}

// A record's TCode is the index into this list, counted from 0: code 2 reads "отказ". Moving or
// inserting an entry would relabel the corrections already stored.
const QStringList& TRepEditCount::Reasons() {
  static const QStringList r{QStringLiteral("пересорт склад"),         QStringLiteral("недовложение в упаковке"),
                             QStringLiteral("отказ"),                  QStringLiteral("брак"),
                             QStringLiteral("пересорт накладная"),     QStringLiteral("недовложение по складу"),
                             QStringLiteral("недостача склада"),       QStringLiteral("маленький срок реализации")};
  return r;
}

QString TRepEditCount::NameOf(int32_t code) {
  // Codes count from 1 and the array from 0, so 200 reads entry 199; the range test must come
  // before the index.
  return code >= 1 && code <= 200 ? namedLists().CarNames[size_t(code - 1)].Name() : QString();
}

// The conditions are joined by "and", and each has its own value for "no restriction": 1000, an
// empty list or -1. A car or picker of 0 is a real condition and passes just the records whose
// code is 0.
bool TRepEditCount::Keep(const TRecEditCount& r, const EditCountFilter& f) {
  return (f.car == 1000 || f.car == r.Code2()) && (f.picker == 1000 || f.picker == r.Code1()) &&
         (f.reasons.empty() || std::find(f.reasons.begin(), f.reasons.end(), r.TCode()) != f.reasons.end()) &&
         (f.sek == -1 || f.sek == r.CodeSek());
}

// Rows are copied into the result during the walk and sorted after it, so the sort needs nothing
// from the storage.
std::vector<TRREditCount> TRepEditCount::Run(const EditCountFilter& f) {
  std::vector<TRREditCount> rows;
  logisticsStorage().forEachEditCount(f.from, f.to, f.byPickers, f.groups.trimmed(), [&](const TRecEditCount& r) {
    if (Keep(r, f)) rows.push_back(TRREditCount::Create(r));
  });
  // Equal keys keep their order of reading: no row is lost.
  std::stable_sort(rows.begin(), rows.end(), [&](const TRREditCount& a, const TRREditCount& b) {
    return f.byEditD ? a.R.EditD() < b.R.EditD() : a.R.DocNom() < b.R.DocNom();
  });
  return rows;
}

// Each optional column adds the same width to the head, to the rows and to the totals line: 20
// characters, or 5 for the section. Change all three together.
QStringList TRepEditCount::Text(const std::vector<TRREditCount>& rows, const EditCountColumns& c, TDateTime now) {
  const int digKol = globals().DigitsKol, digCen = globals().DigCen;
  QStringList out{LogStampOperator(now), QString()};
  QString head = QStringLiteral("Дата").rightJustified(8) + QStringLiteral("Номер").rightJustified(10);
  if (c.editD) head += QStringLiteral("Дата исправления").rightJustified(20);
  if (c.nab) head += QStringLiteral("Набор").rightJustified(20);
  if (c.car) head += QStringLiteral("Экспедитор").rightJustified(20);
  if (c.sek) head += QStringLiteral("Сек.").rightJustified(5);
  head += QStringLiteral("Наименование товара").rightJustified(60) + QStringLiteral("Кол-во").rightJustified(10) +
          QStringLiteral("Цена").rightJustified(10) + QStringLiteral("Сумма").rightJustified(10);
  out << head << QString();
  double total = 0;
  for (const TRREditCount& e : rows) {
    const TRecEditCount& r = e.R;
    // 8 for the date, 9 for the number and a blank make 18, the width of the first two headings (8
    // + 10).
    QString l = shortDate(r.D()) + QString::number(r.DocNom()).rightJustified(9) + QLatin1Char(' ');
    if (c.editD) l += fit(dateTime(r.EditD()), 20);
    if (c.nab) l += fit(NameOf(r.Code1()), 20);
    if (c.car) l += fit(NameOf(r.Code2()), 20);
    if (c.sek) l += QString::number(r.CodeSek()).rightJustified(4) + QLatin1Char(' ');
    const double sum = r.Kol() * r.Cen();
    // The products are added unrounded, so the total may differ slightly from the sum of the
    // printed figures.
    total += sum;
    // value() returns an empty string for a code outside the list, where an index would be out of
    // range.
    l += fit(r.Name(), 60) + FmtKolZero(10, digKol, QStringLiteral("- "), r.Kol()) + FmtNumDash(10, digCen, r.Cen()) +
         FmtNumDash(10, digKol, sum) + QLatin1Char(' ') + Reasons().value(r.TCode());
    out << l;
  }
  // The fixed columns take 18 + 60 + 3 x 10 = 108 characters. The caption gets 88 and the figure
  // 20, so the total ends under the sum column; with the section shown it is 93 + 20 = 113.
  const int w = 88 + (c.editD ? 20 : 0) + (c.nab ? 20 : 0) + (c.car ? 20 : 0) + (c.sek ? 5 : 0);
  out << QString() << QStringLiteral(" Итого : ").rightJustified(w) + FmtNumDash(20, digCen, total) << QString()
      << QString();
  return out;
}

// The lambda adds a title and its width together, so both lists have equal length. The order must
// follow the cells in Grid.
QStringList TRepEditCount::GridTitles(const EditCountColumns& c, std::vector<int>* widths) {
  QStringList t;
  std::vector<int> w;
  const auto add = [&](const char* title, int px) {
    t << QString::fromUtf8(title);
    w.push_back(px);
  };
  add("N", 20);
  add("Дата", 50);
  add("Номер", 50);
  if (c.editD) add("Дата исправления", 70);
  if (c.nab) add("Набор", 70);
  if (c.car) add("Экспедитор", 70);
  if (c.sek) add("Секция", 50);
  add("Наименование товара", 150);
  for (const char* s : {"Кол-во", "Цена", "Сумма", "Причина"}) add(s, 70);
  if (widths) *widths = w;
  return t;
}

std::vector<QStringList> TRepEditCount::Grid(const std::vector<TRREditCount>& rows, const EditCountColumns& c) {
  const int digKol = globals().DigitsKol, digCen = globals().DigCen;
  std::vector<QStringList> g{GridTitles(c)};
  int n = 0;
  for (const TRREditCount& e : rows) {
    const TRecEditCount& r = e.R;
    QStringList l{QString::asprintf("%3d", ++n), shortDate(r.D()), QString::number(r.DocNom())};
    if (c.editD) l << dateTime(r.EditD());
    if (c.nab) l << NameOf(r.Code1());
    if (c.car) l << NameOf(r.Code2());
    if (c.sek) l << QString::number(r.CodeSek());
    // Blanks and underscores are stripped from the end in any mix, so "abc_ _" becomes "abc";
    // underscores inside the name stay.
    QString name = r.Name();
    while (!name.isEmpty() && (name.endsWith(QLatin1Char(' ')) || name.endsWith(QLatin1Char('_')))) name.chop(1);
    // The formatters pad to a width meant for the text report; a grid cell needs the bare number.
    l << name.trimmed() << FmtKolZero(10, digKol, QStringLiteral("- "), r.Kol()).trimmed()
      << FmtNumDash(10, digCen, r.Cen()).trimmed() << FmtNumDash(10, digCen, r.Kol() * r.Cen()).trimmed()
      << Reasons().value(r.TCode());
    g.push_back(l);
  }
  return g;
}

}  // namespace lmw
