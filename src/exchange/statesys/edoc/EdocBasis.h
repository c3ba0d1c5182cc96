#pragma once
// The transfer basis the plain transfer document and the correction
// document share: the group contract, the order in the notes, the client
// contract, or none.
#include "exchange/statesys/edoc/EdocWriters.h"

namespace lmw::edoc {

void WriteBasis(XmlNode osn, const TEdocSnapshot& s, const TUpdSettings& set, const TUpdExtra& x,
                const TEdocRun& run);
// What a run looks up by the configuration before it builds.
TUpdExtra LookUpExtra(const TEdocSnapshot& s);

}  // namespace lmw::edoc
