#pragma once
// The veterinary documents made from posted sales invoices: the query of
// the page and, for the file store, the rule that ties an invoice line to a
// stock entry of the cache.
#include <QString>
#include <cstdint>
#include <span>
#include <vector>

#include "base/DateTime.h"
#include "model/exchange/RecMercuryOst.h"

namespace lmw::vet {

struct TDocBuildQuery {
  QString owner, site;  // the firm's business entity and enterprise
  bool byDelivery = false;
  int32_t account = 0;
  int32_t org = 0;      // the invoices' organisation number (code minus 101)
  TDateTime begin = 0, end = 0;  // [begin, end) by date
  int32_t docType = -1;          // -1: every type
  int dayCount = 0;
  TDateTime today = 0;
};

// The entries that may serve new documents, each with its working balance
// (volume per local unit), ordered by goods code and then by expiry date,
// the earliest first.
std::vector<TRecMercuryOst> Candidates(std::vector<TRecMercuryOst> cache, TDateTime today, int dayCount);
// The entry for one invoice line: of the goods code, the first whose expiry
// date equals the line's and whose balance is enough, else the first whose
// balance is enough; null when none. The caller lowers its balance.
TRecMercuryOst* PickEntry(std::span<TRecMercuryOst> candidates, int32_t goodsCode, TDateTime expiry, double qty);
// A line of the document from the invoice line's values and the entry.
TRecMercuryDocItem DocItemOf(int32_t docNom, int32_t goodsCode, const QString& name, const QString& barcode,
                             double kol, const TRecMercuryOst& entry);

}  // namespace lmw::vet
