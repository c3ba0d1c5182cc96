#pragma once
// The line tools of the cash-mode invoice: the quantity change of the
// current line, the accepted invoice into the defects journal, and the
// lines handed to the picking control by barcodes.
#include <functional>
#include <vector>

#include "store/records/RecordsDocs.h"

namespace lmw {

class TNaklNal;

// The quantity dialog edits the copy of the line (and may record the
// change); true on OK.
using EditCountDialog = std::function<bool(Prihod_2& line, const Naklad_1& header)>;
// Only in edit mode with a line at row. A new quantity of 0 removes the
// line, another one replaces it. True when the lines changed; then
// StatusText holds the invoice's sum for the status bar.
bool EditCount(TNaklNal& nk, int row, const EditCountDialog& dialog, QString& StatusText);
// An accepted invoice (document kind 0) into the defects journal; false when
// not accepted, declined or not written.
bool AddReject(TNaklNal& nk);
// Copies of the lines in their order, for the picking control.
std::vector<Prihod_2> ControlBarCodeLines(const TNaklNal& nk);

}  // namespace lmw
