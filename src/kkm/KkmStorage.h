#pragma once
// Where the register windows keep the log of printed receipts: the main
// database (the "Varnet" chain's log) or, in the files' mode, the discount
// server's local check log. Both sides are in KkmStorage.cpp.
#include <QString>
#include <cstdint>

namespace lmw::kkm {

class KkmStorage {
 public:
  virtual ~KkmStorage() = default;
  // The receipt of the document was printed already (its second print is blocked).
  virtual bool receiptPrinted(int32_t docNom, const QString& docDat) = 0;
  // The receipt printed: varnetLog asks for the chain's log, tabLog for the
  // discount server's.
  virtual void logReceipt(int32_t docNom, const QString& docDat, bool varnetLog, bool tabLog) = 0;
};

KkmStorage& kkmStorage();

}  // namespace lmw::kkm
