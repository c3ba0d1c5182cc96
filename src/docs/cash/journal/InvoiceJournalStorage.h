#pragma once

// Where the journal of sales invoices reads its period and writes the few
// header fields it changes: the data folder's record files or the database.

#include <QString>
#include <vector>

#include "base/dates/DateTime.h"

namespace lmw {

struct Naklad_1;
struct Prihod_2;
class TMagNkl;
class TZagNkl;

class InvoiceJournalStorage {
 public:
  virtual ~InvoiceJournalStorage() = default;

  // The journal's rows of its period.
  virtual void Load(TMagNkl& j) = 0;
  // The changed rows: deleted invoices dropped, the edited fields written.
  virtual void SaveRows(TMagNkl& j) = 0;
  // flag5 of every stored header of the invoice.
  virtual void StoreFlag5(const Naklad_1& rec) = 0;
  // The next invoice-factura number of the row's firm into NewNSF, written
  // with the row's edited fields.
  virtual void AssignNSF(TZagNkl& r) = 0;
  // Negates the quantities of the stored invoice; false where the journal
  // cannot (the database keeps its lines as they were posted).
  virtual bool Invert(const Naklad_1& rec) = 0;
  // The cash receipt order's mark (when mark) with the note's suffix, and
  // the invoice's lines when lines is given.
  virtual void MarkPKO(const Naklad_1& rec, bool mark, const QString& suffix, std::vector<Prihod_2>* lines) = 0;
  // The invoice-factura's mark; false when nothing was marked (the store's
  // header marked before).
  virtual bool MarkSF(const Naklad_1& rec, const QString& suffix) = 0;
  // Whether the journal may invert its invoices; where it may not, says so.
  virtual bool InvertAllowed() = 0;
  // The documents' states of the electronic exchange into the rows of the
  // period; false where they are not kept. SbisAllowed says so there.
  virtual bool LoadSbisStatus(std::vector<TZagNkl>& rows, TDateTime datb, TDateTime date) = 0;
  virtual bool SbisAllowed() = 0;
};

// The storage of the configured mode.
InvoiceJournalStorage& invoiceJournalStorage();

}  // namespace lmw
