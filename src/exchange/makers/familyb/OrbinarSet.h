#pragma once
// The Орбинар report from the database: "report.xml" (the distributor and
// the period, the sales of clients with an INN merged by invoice, goods and
// day, the clients and outlets, the agents and each goods item's stock on
// each of the 45 days), zipped by the 7-Zip archiver and mailed.
#include <QHash>
#include <QPair>
#include <QString>
#include <cstdint>
#include <vector>

#include "model/reports/sales/RecMarvik.h"

namespace lmw::maker {

struct MakerRun;

// The day rows (in key order) of goods with one manufacturer's code made
// one, as they come: a later row of the same Name5 and day adds its
// quantities to the first one, in their order, and is never kept. Days
// firstDay .. firstDay + span - 1 find their pair in a table of names by
// days (the rows are a few weeks of days), others in a hash.
class RestsByName5 {
 public:
  RestsByName5(int64_t firstDay, int64_t span);
  // Row r under the name name5: the kept row when r is the first of its
  // pair (a copy of r with that Name5, for the caller to finish; valid until
  // the next add), nullptr when it merged into an earlier one.
  TRecMarvik* add(const TRecMarvik& r, const QString& name5);
  // The kept rows in the order their pairs first came.
  std::vector<TRecMarvik> take() { return std::move(rows_); }
  // Room for n kept rows (at most the rows that will come).
  void reserve(size_t n) { rows_.reserve(n); }

 private:
  // The slot of row r's pair: its kept row's number + 1, 0 none yet.
  size_t& slot(const QString& name5, double dat);
  int64_t firstDay_, span_;
  std::vector<TRecMarvik> rows_;
  QHash<QString, uint32_t> names_;
  QString lastName_;  // the name of the row before and its number
  uint32_t lastNumber_ = 0;
  bool hasLast_ = false;
  std::vector<size_t> table_;  // span_ slots a name
  QHash<QPair<uint32_t, qint64>, size_t> far_;
};

void WriteOrbinarSet(MakerRun& run);
// Zips "report.xml" into a fresh "report.zip" (the archiver awaited and
// checked) and mails it to "SendMail"; a failure goes to run.sendError.
void SendOrbinarMail(MakerRun& run);

}  // namespace lmw::maker
