#pragma once
// The two sides of the storage, for this folder's own files only; both are
// written in KkmStorage.cpp.
#include "kkm/KkmStorage.h"

namespace lmw::kkm {

class FileKkmStorage final : public KkmStorage {
 public:
  bool receiptPrinted(int32_t docNom, const QString& docDat) override;
  void logReceipt(int32_t docNom, const QString& docDat, bool varnetLog, bool tabLog) override;
};

class SqlKkmStorage final : public KkmStorage {
 public:
  bool receiptPrinted(int32_t docNom, const QString& docDat) override;
  void logReceipt(int32_t docNom, const QString& docDat, bool varnetLog, bool tabLog) override;
};

}  // namespace lmw::kkm
