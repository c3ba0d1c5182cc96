#include "logistics/RepNab.h"

#include <QDate>
#include <vector>

#include "base/Dates.h"
#include "base/NumberText.h"
#include "db/dm/Options.h"
#include "db/dm/SalesForce.h"
#include "db/QueryWalk.h"
#include "logistics/LogisticsStorageImpl.h"
#include "store/NamedLists.h"

namespace lmw {

namespace {

constexpr int kPickerGroups = 3;  // INFO_VAL code of a picker's goods groups

}  // namespace

PickerTotals SqlLogisticsStorage::pickerTotals(TDateTime from, TDateTime to, int32_t picker, const QString& groups) {
  PickerTotals t;
  forEachRow(DataModSalesForce().SelectRepNab(from, to, picker, groups), nullptr, [&](fb::Query& q) {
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
  return DataModOptions().SelectInfoValString(kPickerGroups, QString::number(picker));
}

void SqlLogisticsStorage::setPickerGroups(int32_t picker, const QString& groups) {
  DataModOptions().UpdateInfoVal(kPickerGroups, QString::number(picker), groups);
}

void TRepNab::MonthOf(TDateTime day, TDateTime& from, TDateTime& to) {
  const QDate d = toQDate(day);
  const QDate first(d.year(), d.month(), 1);
  from = fromQDate(first);
  to = fromQDate(first.addMonths(1));
}

QStringList TRepNab::PickerNames(std::vector<int>& codes) {
  QStringList names;
  codes.clear();
  const auto& list = namedLists().CarNames;
  for (int c = 1; c <= 200; ++c) {
    const QString name = list[size_t(c - 1)].Name().trimmed();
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
  const auto whole = [](double v) { return FmtKolZero(1, 0, QStringLiteral("0"), v); };
  return {name, whole(t.lines), whole(t.kol), whole(t.weight)};
}

}  // namespace lmw
