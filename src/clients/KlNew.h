#pragma once
// The client work centre: the filtered client list with its search, the
// client card of eight rows edited in place and written back field by
// field, the client's sales invoices with their values and payments, the
// lines of one invoice and the summary of debt and purchases. The window
// TFormKlNew shows them.
#include <QString>
#include <array>
#include <QStringList>
#include <cstdint>
#include <utility>
#include <vector>

#include "base/dates/DateTime.h"
#include "model/clients/KlElem.h"
#include "model/docs/NkElem.h"
#include "store/records/RecordsDocs.h"

#include "store/records/RecordsClient.h"

class QDateTime;

namespace lmw {

// ---- the client list ----
// Clients (from record 1001 in file mode, KLIENT kind 2 in SQL mode) of
// group G and buyer type T, -1 meaning any; ordered by name as bytes,
// blank names last, equal names all kept.
std::vector<TKlElem> LoadKlNewClients(int32_t G, int32_t T);
// The search: the upper-cased text (cut to 255) against each client's
// upper-cased name followed by its code. The first row that holds it; -1
// when none; -2 when the text is blank (nothing to search).
int KlNewFind(const std::vector<TKlElem>& list, const QString& text);
// The first row of a client with that code, -1 when none.
int KlNewRowOfCode(const std::vector<TKlElem>& list, int32_t kod);
// The items of the filters, each with its code: groups ("(все) " -1, then
// "code name" in the directory's group order) and buyer types ("(все)" -1,
// "(нет)" 0, then the named types by their trimmed names).
std::vector<std::pair<QString, int32_t>> KlNewGroupItems();
std::vector<std::pair<QString, int32_t>> KlNewTypeItems();

// ---- the card ----
struct TKlNewCard {
  // Name, full name, address, telephone, e-mail, note 1, note 2.
  std::array<QString, 7> Text;
  int32_t TTCode = 0;  // buyer type 1..200, 0 none
};
// The row titles of the card, rows 1 to 8.
const std::array<QString, 8>& KlNewCardTitles();
TKlNewCard KlNewCardOf(const Pk& kl);
// The name of buyer type code (1..200), else empty.
QString BuyerTypeName(int32_t code);
// Writes the eight card fields of client kod: the record is read again
// under the write lock (SQL mode: in the same transaction as the update)
// and only those fields change, so other workstations' changes to the rest
// stay. False when the client is gone or the write failed.
bool SaveKlNewCard(int32_t kod, const TKlNewCard& card);

// ---- the invoices ----
// One invoice of the client with its value and the payments matched to it.
struct TKlNewDoc {
  Naklad_1 Rec;
  qint64 Pos = 0;  // header record number (file mode)
  double Sum = 0, MSum = 0;
};
// The start of the invoice list for the date filter: 0 every date (ten
// years back), 1 a month, 2 a quarter, 3 half a year, 4 a year.
TDateTime KlNewDateFrom(int filter, const QDateTime& now);
// File mode: every invoice (reserves and orders too) of the client or of
// clients under it dated from datB, valued at its lines (times the rate
// unless "UseRub"), with the money operations naming it. SQL mode: the
// posted, complete invoices of the client dated in [datB, datE) at their
// stored total, with the payments of that period. Newest first, then by
// number.
std::vector<TKlNewDoc> LoadKlNewDocs(int32_t kod, TDateTime datB, TDateTime datE = 0);
QString KlNewStatus(const Naklad_1& h);
// The nine cells of an invoice row (row from 0).
QStringList KlNewDocCells(const TKlNewDoc& d, int row);
// Row colour: 0 none, 1 red (posted, unpaid), 2 yellow (posted, partly paid).
int KlNewDocColour(const TKlNewDoc& d);
// The summary: debt, count and sum of posted invoices of positive value,
// the average; empty when there is none.
QStringList KlNewMemo(const std::vector<TKlNewDoc>& docs, double debt);

// ---- the lines ----
// The lines of one listed invoice in the editors' line order.
std::vector<TNkElem> LoadKlNewDocItems(const TKlNewDoc& d);
// The five cells of a line row (row from 0).
QStringList KlNewLineCells(const TNkElem& e, int row);

}  // namespace lmw
