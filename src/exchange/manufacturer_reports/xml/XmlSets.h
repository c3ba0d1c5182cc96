#pragma once
// The XML sets of the manufacturer reports, each written by one call from
// the run: the request set of Corvash (database) and CZU (store files,
// zipped), the Pers exchange document, the Medvyana, Vestali, QLX, KRZK and
// Livmor files; and what the windows send afterwards.
#include <QString>

namespace lmw {
struct Pk;
}

namespace lmw::maker {

struct MakerRun;

// The eight request files; CZU packs them into "batch.zip".
void WriteRequestSet(MakerRun& run, bool czu);
// A day's negative incoming quantity counts as outgoing, then a negative
// outgoing one as incoming.
void MoveNegativeMovements(double& in, double& out);

// The Pers exchange document "<ID>_<yyyymmdd>.xml" (blocks 2 to 8 from the
// database only).
void WritePersSet(MakerRun& run);
// A counterparty's address, INN and KPP as the Pers document writes them.
struct PersParty {
  QString address, inn, kpp;
};
PersParty PersPartyOf(const Pk& card);

// The four Medvyana files and their mail (after every run; a failure is
// told, or logged when unattended, and ends the run normally).
void WriteMedvyanaSet(MakerRun& run);
void SendMedvyanaMail(const MakerRun& run);
// The packages of a line: kol / kmp toward zero, 1 for none or no size.
int MedvyanaPackages(double kol, double kmp);

}  // namespace lmw::maker
