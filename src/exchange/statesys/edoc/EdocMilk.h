#pragma once
// The milk and water transfer document on the shared frame: by barcode and
// count (Code 0) or with the stored codes, into the dated exchange folder or
// the connector's package folder (FlagPaket); FlagAuto keeps the closing
// message back. The path written; empty (the reason told) when the folder
// could not be made or the file saved.
#include <vector>

#include "exchange/statesys/edoc/EdocWriters.h"

namespace lmw::edoc {

QString ExpUPDXMLMilk(TNakl& nk, int Code, bool FlagAuto, bool FlagPaket);
// The document: Code 1 lists the marking list's codes of the milk (art3 2)
// and water (3) lines, Code 0 their barcode and count.
QString BuildUpdMilk(const TEdocSnapshot& s, const TUpdSettings& set, const TUpdExtra& x,
                     const std::vector<TNkElem>& codes, int Code, const TEdocRun& run, pugi::xml_document& doc);

}  // namespace lmw::edoc
