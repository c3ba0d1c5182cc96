/*
 * Computes what a picker handled in a month or a day, and the pay for its weight. Both report
 * classes get their totals from pickerTotals in the storage, limited to the goods groups stored
 * for the picker or passed in. TRepNab2 adds a rate found by the department in the picker's name,
 * reading rates and ticks from files in the common folder. Months and days are half-open ranges.
 */
#include "logistics/RepNab.h"

#include <QDate>
#include <QFile>
#include <QSaveFile>
#include <cmath>
#include <vector>

#include "base/text/CodePage.h"
#include "base/Dates.h"
#include "base/Globals.h"
#include "base/NumberText.h"
#include "db/dm/Options.h"
#include "db/dm/SalesForce.h"
#include "db/QueryWalk.h"
#include "logistics/LogisticsStorageImpl.h"
#include "platform/fs/Path.h"
#include "platform/ini/IniFile.h"
#include "store/NamedLists.h"

namespace lmw {

namespace {

constexpr int kPickerGroups = 3;  // INFO_VAL code of a picker's goods groups

QString commonFile(const char* name) { return fs::joinPath(globals().DirCommon, QString::fromLatin1(name)); }

ini::IniFile ticksIni() { return ini::IniFile(commonFile("\\NabRep.ini")); }

QString whole(double v) { return FmtKolZero(1, 0, QStringLiteral("0"), v); }

}  // namespace

PickerTotals SqlLogisticsStorage::pickerTotals(TDateTime from, TDateTime to, int32_t picker, const QString& groups) {
  PickerTotals t;
  forEachRow(DataModSalesForce().SelectRepNab(from, to, picker, groups), nullptr, [&](fb::Query& q) {
    // A NULL total is read as 0, so a picker without work in the period gets zeros.
    const auto num = [&](const char* c) {
      const QString n = QString::fromLatin1(c);
      return q.isNull(n) ? 0.0 : q.asDouble(n);
    };
    t.lines = num("DCOUNT");
    t.kol = num("ITKOL");
    t.weight = num("ITGRAV");
  });
  return t;
}

QString SqlLogisticsStorage::pickerGroups(int32_t picker) {
  // The picker's code, written as text, is the key under which the groups are stored;
  // setPickerGroups must build it the same way.
  return DataModOptions().SelectInfoValString(kPickerGroups, QString::number(picker));
}

void SqlLogisticsStorage::setPickerGroups(int32_t picker, const QString& groups) {
  DataModOptions().UpdateInfoVal(kPickerGroups, QString::number(picker), groups);
}

// The end is the first day of the next month and is itself excluded: any day of December gives 1
// December to 1 January, with the year carried by addMonths.
void TRepNab::MonthOf(TDateTime day, TDateTime& from, TDateTime& to) {
  const QDate d = toQDate(day);
  const QDate first(d.year(), d.month(), 1);
  from = fromQDate(first);
  to = fromQDate(first.addMonths(1));
}

// Names and codes grow in step, so codes[i] belongs to names[i]. Skipped entries leave gaps, which
// is why a position in the list can't serve as the code.
QStringList TRepNab::PickerNames(std::vector<int>& codes) {
  QStringList names;
  codes.clear();
  const auto& list = namedLists().CarNames;
  for (int c = 1; c <= 200; ++c) {
    const QString name = list[size_t(c - 1)].Name().trimmed();
    // "[М]" in the name marks a car; an entry with a number below 1 or a blank name is left out
    // too.
    if (list[size_t(c - 1)].Nom() < 1 || name.isEmpty() || name.contains(QStringLiteral("[М]"))) continue;
    names << name;
    codes.push_back(c);
  }
  return names;
}

QString TRepNab::Groups(int picker) { return logisticsStorage().pickerGroups(picker); }

void TRepNab::SetGroups(int picker, const QString& groups) { logisticsStorage().setPickerGroups(picker, groups.trimmed()); }

QStringList TRepNab::Column(const QString& name, int picker, const QString& groups, TDateTime month) {
  TDateTime from = 0, to = 0;
  MonthOf(month, from, to);
  const PickerTotals t = logisticsStorage().pickerTotals(from, to, picker, groups.trimmed());
  return {name, whole(t.lines), whole(t.kol), whole(t.weight)};
}

QString TRepNab2::Department(const QString& name) {
  const int i = name.indexOf(QLatin1Char('#'));
  return i < 0 ? QString() : name.left(i);
}

// The first line of the department decides, even if its number doesn't read. Case is ignored, but
// blanks before "=" count, as they do in Department. With "Склад=1.5" the picker "склад#Имя" gets
// 1.5; "1,5" would give 0.
double TRepNab2::Rate(const QStringList& rates, const QString& department) {
  for (const QString& line : rates) {
    const int eq = line.indexOf(QLatin1Char('='));
    if (eq < 0 || line.left(eq).compare(department, Qt::CaseInsensitive) != 0) continue;
    bool ok = false;
    const double r = line.mid(eq + 1).trimmed().toDouble(&ok);  // QString::toDouble takes only the point
    return ok ? r : 0;
  }
  return 0;
}

QStringList TRepNab2::LoadRates() {
  QFile f(commonFile("\\repNabN.txt"));
  if (!f.open(QIODevice::ReadOnly)) return {};
  // Splitting at the line feed leaves a carriage return on each line, and the file's final line
  // break yields an empty last entry. Both are removed; empty lines in the middle stay.
  QStringList lines = cp::fromCp1251(f.readAll()).split(QLatin1Char('\n'));
  for (QString& l : lines)
    if (l.endsWith(QLatin1Char('\r'))) l.chop(1);
  while (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
  return lines;
}

bool TRepNab2::SaveRates(const QStringList& rates) {
  // QSaveFile writes to a temporary file and replaces the old one at commit, so a failed write
  // leaves the previous rates in place.
  QSaveFile f(commonFile("\\repNabN.txt"));
  if (!f.open(QIODevice::WriteOnly)) return false;
  QByteArray bytes;
  for (const QString& l : rates) bytes += cp::toCp1251(l) + "\r\n";
  return f.write(bytes) == bytes.size() && f.commit();
}

bool TRepNab2::Ticked(int picker) {
  return ticksIni().readBool(QStringLiteral("RepNab"), QStringLiteral("Nab") + QString::number(picker), false);
}

// The section and key must match those read by Ticked. All entries go to the file in one call,
// unticked pickers as "0".
void TRepNab2::SaveTicks(const std::vector<std::pair<int, bool>>& ticks) {
  QList<ini::IniFile::Entry> entries;
  for (const auto& [picker, on] : ticks)
    entries.push_back({QStringLiteral("RepNab"), QStringLiteral("Nab") + QString::number(picker),
                       on ? QStringLiteral("1") : QStringLiteral("0")});
  ticksIni().writeStrings(entries);
}

// The month columns follow the chosen month and the day columns follow today, which need not lie
// in that month.
QStringList TRepNab2::Row(const QString& name, int picker, const QStringList& rates, TDateTime month,
                          TDateTime today) {
  TDateTime from = 0, to = 0;
  TRepNab::MonthOf(month, from, to);
  auto& st = logisticsStorage();
  const QString groups = st.pickerGroups(picker).trimmed();
  const double rate = Rate(rates, Department(name));
  const double wm = st.pickerTotals(from, to, picker, groups).weight;
  // The time of day is cut off: 45000.6 becomes 45000, and the range runs to 45001.
  const TDateTime day = std::floor(today);  // from 00:00, for 24 hours
  const double wd = st.pickerTotals(day, day + 1, picker, groups).weight;
  // Pay is taken from the unrounded weight: 10.4 kg at 3 gives 31.2, shown as 31, although the
  // weight cell shows 10.
  return {name, whole(wm), whole(wd), whole(wm * rate), whole(wd * rate)};
}

}  // namespace lmw
