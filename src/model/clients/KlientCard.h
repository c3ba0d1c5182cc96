#pragma once
// Lookups of the counterparty directory by the whole card: the card itself,
// a client's group, full name and manager's name. They read the source
// installed in KlientLookup; without one every card is cleared.
#include <QString>
#include <cstdint>

#include "store/records/RecordsClient.h"

namespace lmw {

// The card of a client, group or account; cleared for an unknown code.
Pk AttrKS(int32_t code);
// The group (or parent client) of a code; -1 without a source.
int32_t GrupKl(int32_t kod);
// The full name of a client or group as stored.
QString FullNameKS(int32_t code);
// The name of the client's first manager (1..200), else Default.
QString MNameKl(int32_t code, const QString& Default);

}  // namespace lmw
