#pragma once
// Dates in their three shapes: the day, month and two-digit year bytes of the
// records, date-times (TDateTime) and packed dates, the 32-bit keys that sort
// documents by date: Y*10000 + M*100 + D with the two-digit year shifted so
// that 01.01.1980 .. 31.12.2079 sort as plain integers (80..99 -> 0..19,
// 0..79 -> 20..99).
#include <QString>
#include <cstdint>

#include "base/dates/DateTime.h"
#include "base/StoreSide.h"

namespace lmw {

// The program's empty date (01.01.2000) and its packed form: the value of
// every failed conversion and of every date field that holds no date.
inline constexpr TDateTime EmptyDate = 36526.0;
inline constexpr int32_t EmptyPackDate = 200101;

// The one way a date-time is built from record bytes. A year of 91..999 gets
// 1900 added, then one of 90 or less 2000; a zero part gives 01.01.0001; any
// other triple that is no calendar date gives EmptyDate. Never throws.
TDateTime EncodeDateSafe(int32_t Day, int32_t Month, int32_t Year);

// Day and month are not validated. Throws std::overflow_error when the key
// does not fit 32 bits (years of about 214000 and more).
int32_t DMYToPackDate(int32_t Day, int32_t Month, int32_t Year);
int32_t DateToPackDate(TDateTime X);
// 0 for the empty date in file mode.
int32_t DateToPackDateNull(TDateTime X);

// How a side keeps "no date" in a packed key: the record files as 0 (and
// the years of 2000 on as 100 and more), the database as the empty packed
// date, which then means the same as 0.
class PackDateStorage {
 public:
  virtual ~PackDateStorage() = default;
  virtual int32_t PackNull(TDateTime X) const = 0;
  virtual bool SameKey(int32_t a, int32_t b) const = 0;
};

template <StoreSide S>
class PackDateStorageSide final : public PackDateStorage {
 public:
  int32_t PackNull(TDateTime X) const override;
  bool SameKey(int32_t a, int32_t b) const override;
};

// The side of the mode in force (asked on each call: the configuration, or
// a test, sets the mode).
const PackDateStorage& packDateStorage();
// EmptyDate for the no-date keys 0, 100101, 200101 and for a broken key.
TDateTime PackDateToDate(int32_t Key);
// "dd.mm.yy"; with Blank, "- " for the no-date keys.
QString PackDateToStr(int32_t Key, bool Blank);
QString PackDateToStrDef(int32_t Key, const QString& Default);
// "dd.MM.yy"; "- " when X is no date.
QString DateToShortStr(TDateTime X);
// Day, month and year texts up to the date separators; an unreadable part
// counts as 31, 12 and 99. Nothing checks that they form a calendar date.
int32_t StrToPackDate(const QString& S);
void StrToDMY(const QString& S, uint8_t& Day, uint8_t& Month, uint8_t& Year);

// True for the keys that mean no date.
inline bool IsEmptyPackDate(int32_t Key) { return Key == 0 || Key == 100101 || Key == 200101; }

}  // namespace lmw
