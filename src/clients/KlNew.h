#pragma once
// The client card of the client work centre: eight rows edited in place
// and written back field by field.
#include <QString>
#include <array>
#include <cstdint>

#include "store/RecordsClient.h"

namespace lmw {

struct TKlNewCard {
  // Name, full name, address, telephone, e-mail, note 1, note 2.
  std::array<QString, 7> Text;
  int32_t TTCode = 0;  // buyer type 1..200, 0 none
};

TKlNewCard KlNewCardOf(const Pk& kl);
// Writes the eight card fields of client kod: the record is read again
// under the write lock (SQL mode: fresh from KLIENT) and only those fields
// change, so other workstations' changes to the rest stay. False when the
// client is gone or the write failed.
bool SaveKlNewCard(int32_t kod, const TKlNewCard& card);

}  // namespace lmw
