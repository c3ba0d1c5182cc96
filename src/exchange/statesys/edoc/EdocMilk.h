#pragma once
// The milk and water transfer document on the shared frame: by barcode and
// count (Code 0) or with the stored codes, into the dated exchange folder or
// the connector's package folder (FlagPaket); FlagAuto keeps the closing
// message back. The path written; empty (the reason told) when the folder
// could not be made or the file saved.
#include "exchange/statesys/edoc/EdocFrame.h"

namespace lmw::edoc {

QString ExpUPDXMLMilk(TNakl& nk, int Code, bool FlagAuto, bool FlagPaket);

}  // namespace lmw::edoc
