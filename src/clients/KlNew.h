#pragma once
// The client card of the client work centre: eight rows edited in place
// and written back field by field.
#include <QString>
#include <array>
#include <QStringList>
#include <cstdint>
#include <vector>

#include "base/DateTime.h"
#include "store/RecordsDocs.h"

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

// One invoice of the client with its value and the payments matched to it.
struct TKlNewDoc {
  Naklad_1 Rec;
  qint64 Pos = 0;  // header record number
  double Sum = 0, MSum = 0;
};
// File mode: every invoice (reserves and orders too) of the client or of
// clients under it dated from datB, valued at its lines (times the rate
// unless "UseRub"), with the money operations naming it; newest first.
std::vector<TKlNewDoc> LoadKlNewDocs(int32_t kod, TDateTime datB);
QString KlNewStatus(const Naklad_1& h);
// The summary: debt, count and sum of posted invoices of positive value,
// the average; empty when there is none.
QStringList KlNewMemo(const std::vector<TKlNewDoc>& docs, double debt);

}  // namespace lmw
