#pragma once
// The XML sets of the manufacturer reports, each written by one call from
// the run: the request set of Corvash (database) and CZU (store files,
// zipped), the Pers exchange document, the Medvyana, Vestali, QLX, KRZK and
// Livmor files; and what the windows send afterwards.
#include <QHash>
#include <QString>

#include "base/dates/DateTime.h"
#include "common/text/TextKeyMap.h"

namespace lmw {
struct Pk;
}

namespace lmw::maker {

struct MakerRun;

// The period of DayCount days (20 when it is not a number) before the
// conditions' end date; no account left out.
void SetDayCountPeriod(MakerRun& run);
// The period of the shared conditions, start to end.
void SetConditionsPeriod(MakerRun& run);
// The client code of a list key, 1001 when it is not a number.
int ClientOfKey(const QString& key);

// The eight request files; CZU packs them into "batch.zip".
void WriteRequestSet(MakerRun& run, bool czu);
// A day's negative incoming quantity counts as outgoing, then a negative
// outgoing one as incoming.
void MoveNegativeMovements(double& in, double& out);
class XmlElem;
// A client's rows of the request format's C.xml and P.xml (the client is
// its own trade point) under their parents, its name as the set gives it:
// the address or "(нет)", an INN of 10 or 12 characters or twelve zeros.
void AddRequestPartyRows(XmlElem clients, XmlElem points, const Pk& k, const QString& id, const QString& name,
                         const QString& today);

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

// The QLX stock and sales documents, each zipped; the run's identifiers.
void WriteQlxSet(MakerRun& run);
// The lasting identifier of an object of a kind (2001 warehouse, 2002
// counterparty, 2003 outlet, 2004 manager, 2005 goods, 2006 sales
// document) in the database's key-value table: made and stored on first
// request, kept for the run. One that cannot be read or stored ends the
// run (std::runtime_error) rather than change on every run.
class QlxGuids {
 public:
  QString Get(int kind, const QString& key);
  // The same as Get(kind, the number's text), found again by the number.
  QString Get(int kind, int32_t n);
  // The kept identifiers of these keys read ahead, a kind named by most
  // of its keys in one statement (SelectInfoValStrings): Get then reads
  // only the ones still to be made.
  void ReadAhead(int kind, const QStringList& keys);
  int reads() const { return reads_; }  // the database reads made so far

 private:
  QHash<QString, QString> cache_;
  QHash<qint64, QString> byNumber_;
  int reads_ = 0;
};
// A sales document's key: its number and its date, so invoices sharing a
// number keep apart.
QString QlxSaleKey(int32_t n, TDateTime T);
// The sales document's bytes for the run's period, not saved.
QByteArray QlxSalesBytes(MakerRun& run, QlxGuids& ids);

// The four KRZK documents; then the folder's XML files by FTP (told, or
// logged when unattended; never raises).
void WriteKrzkSet(MakerRun& run);
void SendKrzkFtp(const MakerRun& run);
// The accounts 0..100 a ";"-separated list names.
QList<int> KrzkAccounts(const QString& selSh);

// Livmor's stock.xml and sale.xml in a folder emptied first (a folder the
// cleaning refuses stops the run before anything is written).
void WriteLivmorSet(MakerRun& run);
struct MakerSettings;
// The catalogue request: a form with "user" posted to the first address; a
// 200 reply is kept, re-laid, as catalog_in.xml. The print lines it gives.
QStringList LivmorCatalogue(const MakerSettings& s);

// The outlet identifiers the Vestali tool left in Output\tt_guid_result.xml.
struct VestaliGuids {
  TextKeyMap<QString> byClient, byGuid;  // a key met again keeps its first value
  QString GetTTGuid(int32_t kod) const;  // empty when none
  int32_t GetKlByGuid(const QString& guid) const;  // -1 when none
};
VestaliGuids LoadTTGuid(const QString& exportDir);
// Input\ost.xml, otgr.xml and newtt.xml (no Input folder: raises before
// anything is written); then the tool is started.
void WriteVestaliSet(MakerRun& run);
void StartVestaliTool(const MakerRun& run);
// "RepVestali.txt" in the temporary folder from the tool's result files,
// mailed to "EMail"; false when the server could not be reached.
QStringList VestaliResultLines(const QString& exportDir);
bool SendVestaliResult(const MakerSettings& s, bool unattended);

}  // namespace lmw::maker
