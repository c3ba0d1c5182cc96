#pragma once
// The month files of the plan journals ("yyyy-mm.dat" of fixed records in
// the journal's folder, the previous save kept as "yyyy-mm.old") and the
// safe save they share with the goods-group filters.
#include <QByteArray>
#include <QString>
#include <cstring>
#include <vector>

#include "base/dates/DateTime.h"

namespace lmw::reports {

// The first day n months on.
TDateTime PlanAddMonths(TDateTime d, int n);

// The month's file and its copy: dir + "/2024-03.dat" and ".old".
QString PlanMonthFile(const QString& dir, TDateTime month);
QString PlanOldFile(const QString& path);
// The whole file read under the store's read lock; a missing file is made
// empty first (under the write lock), its folder too.
QByteArray ReadPlanBytes(const QString& path);
// Writes the bytes under the store's write lock to a temporary name, keeps
// the previous file as ".old" and puts the new one in place; a failed save
// leaves the file as it was and throws.
void SavePlanBytes(const QString& path, const QByteArray& bytes);

// The records of a plan file (a cut record at the end is not read).
template <class R>
std::vector<R> PlanRecords(const QByteArray& bytes) {
  std::vector<R> out(size_t(bytes.size() / R::kSize));
  for (size_t i = 0; i < out.size(); ++i) std::memcpy(out[i].data(), bytes.constData() + i * R::kSize, R::kSize);
  return out;
}
template <class R>
void AppendRecord(QByteArray& bytes, const R& r) {
  bytes.append(reinterpret_cast<const char*>(r.data()), R::kSize);
}

}  // namespace lmw::reports
