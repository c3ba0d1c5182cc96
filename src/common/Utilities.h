#pragma once
// Small shared utilities: the stamp of reports and logs, the workplace part
// of the main window's caption, the operator's handheld folder, the
// discount-card server in use, the help document, prices in roubles and
// kopecks, the two goods marks, and swapping grid rows and columns.
#include <QString>
#include <cstdint>

#include "base/dates/DateTime.h"

class QWidget;

namespace lmw {

class TStGCollect;

// " Firm dd.MM.yy HH:mm:ss (H:mm:ss) #oper"; the elapsed part only when
// Start > 0.
QString LogStampOperator(TDateTime start);
// " /рабочее место N/" or empty; sets WorkPlaceNum.
QString WorkPlaceCaption();
QString GetPPCWorkDir();
QString GetDiscountServer();
// Opens the help document with the desktop's default program; errors ignored.
void ShowHelpFile(QWidget* owner);
QString CenToRubKopStr(bool words, double price);
QString CenToRubStr(bool words, double price);
int32_t MakeSNFlags(bool dk, bool dm);
bool HasSNFlag(int32_t flags, int32_t kind);
QString SNFlagsMark(int32_t flags);
// Exchanges two rows (columns) cell by cell; a cell of the first moves cut
// to 255 characters.
void SwapGridRows(TStGCollect& grid, int a, int b);
// The notices at the end of supplier reports and the price list, appended to
// the open text report (RepTextFile); with n > 0 also the price line of n.
// Output errors are ignored: a notice never stops a report.
void WriteNoticePst(int32_t n);
void SwapGridCols(TStGCollect& grid, int a, int b);

}  // namespace lmw
