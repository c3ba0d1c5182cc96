/*
 * Chooses by FlagSQL where printed receipts are recorded: the file variant uses the check log and
 * only with a discount server set, the SQL variant writes its print log only for one
 * configuration.
 */
#include "kkm/KkmStorage.h"

#include "base/Globals.h"
#include "kkm/KkmFamily.h"
#include "kkm/KkmStorageImpl.h"

namespace lmw::kkm {


KkmStorage& kkmStorage() {
  static FileKkmStorage fileOne;
  static SqlKkmStorage sqlOne;
  return globals().FlagSQL ? static_cast<KkmStorage&>(sqlOne) : fileOne;
}

bool FileKkmStorage::receiptPrinted(int32_t docNom, const QString& docDat) {
  return discountServerSet() && !kkmData().SelectTabCheckLog(QString::number(docNom), docDat).isEmpty();
}

// Under SQL no receipt is ever reported as printed, even after logReceipt.
bool SqlKkmStorage::receiptPrinted(int32_t, const QString&) { return false; }

void FileKkmStorage::logReceipt(int32_t docNom, const QString& docDat, bool, bool tabLog) {
  if (tabLog && discountServerSet()) kkmData().InsertTabCheckLog(QString::number(docNom), docDat);
}

void SqlKkmStorage::logReceipt(int32_t docNom, const QString&, bool varnetLog, bool) {
  if (globals().ConfigCode == QLatin1String("Varnet") && varnetLog) kkmData().InsertLogPrintCheck(docNom);
}

}  // namespace lmw::kkm
