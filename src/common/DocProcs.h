#pragma once
// Procedures on the store's document and money records for one caller or a
// few: the next goods number, line profits in the base currency, the price
// level of a line, the links of a money operation, the profit share of a
// client's payments, the money notice and the client-group limits file.
#include <QIODevice>
#include <cstdint>
#include <functional>
#include <stdexcept>

#include "base/dates/DateTime.h"
#include "store/GoodsNumber.h"
#include "store/records/RecordsDocs.h"
#include "store/records/RecordsLogs.h"
#include "store/records/RecordsMoney.h"

namespace lmw {

// The currency rates of the rate window, which installs them at start.
struct KursRates {
  std::function<double(uint8_t day, uint8_t month, uint8_t year2)> ofDate;
  std::function<double(int32_t packDate)> ofDateCode;
};
KursRates& kursRates();

// Records that a sales invoice line broke the markup control. SQL mode: the
// warnings table; file mode: the entry is appended to fwarn.dat, which the
// caller has opened (append mode) and closes. Output errors are raised.
TWarn WarnOfLine(const Naklad_1& header, const Prihod_2& line, double proc);
void InsertWarnProc(const Naklad_1& header, const Prihod_2& line, double proc, QIODevice& fwarn);

// The profit of a line in the base currency; a rate of 0 or no rates raise
// std::domain_error.
double ProfitTlKurs(const Naklad_1& header, const Prihod_2& line);

// The lowest of the 14 price levels (snac 1..7, then snac2 1..7) that is not
// below the line's price, and the line's discount from it in percent; -1
// and 0 when every level is below the price.
int32_t FindTlPriceStep(const Prihod_2& line, double& percent);

// All links of the money operation cleared: numbers -1, sums 0.
void ClearAccDivA(TAccountRec& rec);

// The profit contained in a client's payments from dateFrom up to, not
// including, dateTo (for the print-form scripts). Client -1 means all
// clients, a group code its members; org 1000 means all organisations.
// Always 0 in SQL mode.
double KlPaidProfitFile(int32_t client, int32_t org, TDateTime dateFrom, TDateTime dateTo);

// Prints the notice of a money operation through the print form named by
// FileSend into DirTemp\ASend.bln. False when it was not printed.
bool PrintAccountNotice(const TAccountRec& rec);

// GrLimit.dat of the data folder: 393-byte records 0..300 of client-group
// limits; byte 262 of record N blocks client group N.
inline constexpr int kGrLimitRecord = 393;
inline constexpr int kGrLimitBlockOffset = 262;
inline constexpr int kGrLimitRecords = 301;
// Creates the file, or extends it, to 301 records (not on read-only media).
void InitGrLimitDat();
// The block flag of group N (above 100, within the file); false on any error.
bool GrLimitBlockFlag(int32_t n, bool useLock);

// Once: when DirFdir holds "acctop.top" (77-byte records) and no
// "atopn.top", writes every old record into "atopn.top" in the new form
// (organisation 0, document type 1). The old file stays.
void ConvertAccTopFile();

}  // namespace lmw
