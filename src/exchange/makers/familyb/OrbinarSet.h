#pragma once
// The Орбинар report from the database: "report.xml" (the distributor and
// the period, the sales of clients with an INN merged by invoice, goods and
// day, the clients and outlets, the agents and each goods item's stock on
// each of the 45 days), zipped by the 7-Zip archiver and mailed.
#include <vector>

#include "model/reports/sales/RecMarvik.h"

namespace lmw::maker {

struct MakerRun;

// The day rows (in key order) of goods with one manufacturer's code made
// one: a later row of the same Name5 and day adds its quantities to the
// earlier one and goes. Grouped by (Name5, day), not pair by pair.
void MergeRestsByName5(std::vector<TRecMarvik>& rows);

void WriteOrbinarSet(MakerRun& run);
// Zips "report.xml" into a fresh "report.zip" (the archiver awaited and
// checked) and mails it to "SendMail"; a failure goes to run.sendError.
void SendOrbinarMail(MakerRun& run);

}  // namespace lmw::maker
