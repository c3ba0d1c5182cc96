#pragma once
// How the selling windows print a receipt: the window of the workstation's
// register model, loaded as the caller table of the register windows says.
// The caller shows the window it gets (modally) or, with none, prints
// nothing: the model was not set and the operator has been told.
#include <cstdint>

#include "kkm/KkmFamily.h"
#include "store/records/RecordsDocs.h"

class QObject;

namespace lmw::kkm {

// The cash-sale invoice on screen: by its receipt button (automatic false)
// or after saving with AutoPrintCheck (automatic true).
QObject* LoadInvoiceReceipt(const Naklad_1& zn, const TStGCollect* lines, bool automatic);
// A money document's, an advance's or the accounting export's lines.
// docDat is the date the marking codes of the version 10 windows are read for.
QObject* LoadListReceipt(int32_t docNom, const LineList* lines, bool flagPP, bool newFlagVarnetLog, int32_t codeKl,
                         TDateTime docDat = 0);

// The shop till's receipt: the sale's lines as a sale receipt of the
// workstation's register paid in cash `cash`, printed by the register
// window's own work (its log shows it). True only when the register closed
// the receipt; otherwise the operator has been told why.
bool PrintTillReceipt(int32_t docNom, const TStGCollect& lines, double cash);

}  // namespace lmw::kkm
