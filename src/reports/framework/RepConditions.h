#pragma once
// The conditions every report shares (the period, the client and the
// account of TParamRec), as the report windows read and write them: date
// texts, the two-digit year, a typed date that is no date, and the report's
// data mode (its SQL variant or its file variant).
#include <QDate>
#include <QString>
#include <optional>

#include "shell/ParamRec.h"

namespace lmw::reports {

// The shared conditions (one record for the program) and the copy taken at
// start; the shell's InitDefaultPeriod fills both.
inline TParamRec& ParamRec() { return CurParamRec(); }
inline TParamRec& ParamRecStart() { return DefaultParamRec(); }
// Fills both at start: the current month, no client, no account.
void InitParamRec();

// The year minus 1900, minus a further 100 when that exceeds 99.
uint16_t TwoDigitYear(int year);
// The date of day, month and two-digit year, through the safe encoder
// (years up to 90 are of this century).
QDate DateOfDMY(int d, int m, int yy);
// "dd.mm.yy" of the shared begin and end dates.
QString BeginDateText(const TParamRec& p);
QString EndDateText(const TParamRec& p);

// A typed "dd.mm.yy" (blanks of the edit mask allowed around it); none when
// it is no valid date of the short Russian format.
std::optional<QDate> ReadRepDate(const QString& text);
// Stores a typed date into the begin (or end) words; a text that is no date
// stores today. True when the text was a date.
bool StoreRepDate(TParamRec& p, bool begin, const QString& text);

// The chosen account and account selection; the account filter the common
// procedures read (InSelKS) follows them.
void SetRepAccount(TParamRec& p, int32_t h, const std::array<uint8_t, 13>& set);
bool HasAccountSet(const TParamRec& p);

// The report's data mode: reports with both variants run the SQL one when
// the storage mode is SQL and this is on. One switch for every report
// window; on at start unless the modification switch IsVirtual is on.
bool RepDataModeSQL();
// Refused (false, nothing changes) for on under IsVirtual.
bool SetRepDataModeSQL(bool on);
// SQL mode and the data mode on.
bool RepRunsSQL();

}  // namespace lmw::reports
