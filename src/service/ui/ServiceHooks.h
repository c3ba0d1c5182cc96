#pragma once
// What the documents, the goods lists and the directory ask of the service:
// the stock as of a date and the service password of the day.

namespace lmw {

void installServiceHooks();

}  // namespace lmw
