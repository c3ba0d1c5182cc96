/*
 * Keeps the goods-group filters in memory, reads and writes them as four-line records, and answers
 * whether a group passes a filter. Each filter holds its groups twice, as the text that is stored
 * and as the sets that TestFilter consults, and BuildSets derives the second from the first. Load
 * does this itself; after changing the texts in Items, the caller has to run BuildSets.
 */
#include "reports/analytics/plans/GrupFilter.h"

#include <algorithm>
#include <stdexcept>

#include "base/text/CodePage.h"
#include "common/CodeSets.h"
#include "reports/analytics/plans/PlanFiles.h"
#include "store/NamedLists.h"

namespace lmw::reports {

QString TGrupFilters::Load(const QString& path) {
  Items.clear();
  const QByteArray bytes = ReadPlanBytes(path);
  QStringList lines = cp::fromCp1251(bytes).split(QLatin1Char('\n'));
  for (QString& l : lines)
    if (l.endsWith(QLatin1Char('\r'))) l.chop(1);
  // Only the one empty piece after the final line end is dropped. A last filter with no exclusions
  // ends in an empty line that must stay, or its record would have three lines.
  if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
  QString fault;
  for (int i = 0; i < lines.size() && fault.isEmpty(); i += 4) {
    bool ok = false;
    const int32_t code = lines[i].trimmed().toInt(&ok);
    if (!ok)
      fault = QStringLiteral("строка %1: код фильтра «%2» не число").arg(i + 1).arg(lines[i]);
    else if (i + 3 >= lines.size())
      fault = QStringLiteral("строка %1: файл кончается внутри фильтра %2").arg(i + 1).arg(code);
    else
      Items.push_back(TRecGrupFilter::CreateNew(code, lines[i + 1].left(50), lines[i + 2], lines[i + 3]));
  }
  BuildSets();
  return fault;
}

void TGrupFilters::Save(const QString& path) const {
  QString text;
  for (const TRecGrupFilter& f : Items)
    text += QString::number(f.Code) + QStringLiteral("\r\n") + f.Name.left(50) + QStringLiteral("\r\n") + f.StGrup +
            QStringLiteral("\r\n") + f.StNotGrup + QStringLiteral("\r\n");
  SavePlanBytes(path, cp::toCp1251(text));
}

// Gaps are not filled: codes 10000 and 10004 give 10005.
int32_t TGrupFilters::NextCode() const {
  int32_t code = kFirstCode;
  for (const TRecGrupFilter& f : Items) code = std::max(code, f.Code + 1);
  return code;
}

// The reference holds only until Items next grows or is reloaded.
TRecGrupFilter& TGrupFilters::Add() {
  const int32_t code = NextCode();
  Items.push_back(TRecGrupFilter::CreateNew(code, QStringLiteral("Новый фильтр ") + QString::number(code), QString(),
                                            QString()));
  return Items.back();
}

const TRecGrupFilter* TGrupFilters::Find(int32_t code) const {
  for (const TRecGrupFilter& f : Items)
    if (f.Code == code) return &f;
  return nullptr;
}

void TGrupFilters::BuildSets() {
  for (TRecGrupFilter& f : Items) {
    f.SetGrup = StrToSet200(f.StGrup);
    f.SetNotGrup = StrToSet200(f.StNotGrup);
  }
}

// Exclusion wins: with "3;12;" included and "12;" excluded, group 3 passes and 12 does not.
bool TGrupFilters::TestFilter(int32_t code, int32_t group) const {
  if (code < kFirstCode || group < 0 || group > 207) return false;
  const TRecGrupFilter* f = Find(code);
  return f && inSet(f->SetGrup, group) && !inSet(f->SetNotGrup, group);
}

std::vector<std::pair<QString, int32_t>> TGrupFilters::ListF() const {
  std::vector<std::pair<QString, int32_t>> out;
  for (const TRecGrupFilter& f : Items) out.emplace_back(f.Name, f.Code);
  return out;
}

// One code space serves three kinds: 1 to 200 a goods group, 1000 everything, 10000 and up a
// filter. Other codes give an empty name.
QString TGrupFilters::GrupName(int32_t code) const {
  if (code >= 1 && code <= 200) return GrupNameStr(code);
  if (code == 1000) return QStringLiteral("(все)");
  if (const TRecGrupFilter* f = Find(code); f && code >= kFirstCode) return f->Name;
  return QString();
}

}  // namespace lmw::reports
