#pragma once
// The journal of user actions: a reason stated before a sensitive change of
// a document or money operation, stored with the document's particulars in
// "reason.dat" of the COMMON folder (table REASON in SQL mode), and the
// reading, filtering and document targets of its journal window.
#include <QString>
#include <QStringList>
#include <vector>

#include "base/dates/DateTime.h"
#include "store/records/RecordsLogs.h"

namespace lmw::shell {

// "приходная накладная" ... for kinds 1..8, else empty.
QString DocTypeStr(int docType);
// "проводка документа" ... for kinds 1..10, else empty.
QString WorkTypeStr(int workType);

// Stamps the record (the current moment, the current operator, the reason
// cut to 100 characters) and stores it. True only when it is stored: a
// database or file error, or a journal lock that cannot be taken, is shown
// to the operator ("Ошибка !") and gives false, so the caller can refuse
// the change instead of going ahead unaudited.
bool RecordReason(TReason& rec, const QString& reason);

// Attempts and pause of the journal lock (about ten seconds in all).
inline constexpr int kJournalLockAttempts = 50;
inline constexpr int kJournalLockPauseMs = 200;

struct InspFilter {
  TDateTime datB = 0, datE = 0;  // [datB, datE) on the record's Date
  int operCode = 0;              // below 1: all
  int docType = 0;               // below 1: all
};
bool ReasonPasses(const TReason& r, const InspFilter& f);

struct InspRows {
  std::vector<TReason> rows;  // in the order read
  int total = 0;              // records of the file; in SQL mode the records of the period
};
// Reads the journal. File errors (a missing journal included) and a lock
// that cannot be taken raise; database errors give an empty list.
InspRows ReadReasons(const InspFilter& f);

// The window a record's document opens in, and the right it needs.
struct InspTarget {
  QString className;
  bool modal = true;
  int subsystem = 0;  // for the placeholder of a window not built yet
};
struct InspOpen {
  std::vector<InspTarget> windows;  // empty: nothing opens
  int right1 = 0, right2 = 0;       // either grants (when operators are separated)
  bool moneyJournal = false;        // created for the number, then Find (number)
};
InspOpen InspDocTarget(int docType);

}  // namespace lmw::shell
