#pragma once
// The veterinary documents made from posted sales invoices: the query of
// the page and, for the file store, the rule that ties an invoice line to a
// stock entry of the cache.
#include <QString>
#include <cstdint>
#include <span>
#include <vector>

#include "base/dates/DateTime.h"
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

// A stock entry of the cache as a build takes it: the figures the rule
// below reads and a line copies, its working balance, and its place among
// the entries read, by which the caller finds its texts.
struct TCacheEntry {
  int32_t LocalCode = 0, FlagStop = 0, InfoTST = 0, InfoCE = 0;
  double Kol = 0, TovKf = 1, TempOst = 0;
  TDateTime TovProdDat = 0, TovExpDat = 0;
  uint32_t row = 0;
};

// The entries that may serve new documents, each with its working balance
// (volume per local unit), ordered by goods code and then by expiry date,
// the earliest first (entries alike keep their order).
std::vector<TCacheEntry> Candidates(std::vector<TCacheEntry> cache, TDateTime today, int dayCount);
// The entry for one invoice line: of the goods code, the first whose expiry
// date equals the line's and whose balance is enough, else the first whose
// balance is enough; null when none. The caller lowers its balance.
TCacheEntry* PickEntry(std::span<TCacheEntry> candidates, int32_t goodsCode, TDateTime expiry, double qty);
// A line of the document from the invoice line's values and the entry.
TRecMercuryDocItem DocItemOf(int32_t docNom, int32_t goodsCode, const QString& name, const QString& barcode,
                             double kol, const TRecMercuryOst& entry);

}  // namespace lmw::vet
