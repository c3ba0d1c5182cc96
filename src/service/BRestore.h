#pragma once
// The check and restore of the current stock: the stock check, and for every
// batch and account whose current stock differs from the documents the
// current figures set to the turnover ones (a card made for a batch that has
// none), with the protocol "BRProt-". In file mode the whole run holds the
// store's write lock and the repaired files are put in place as one set.
#include <QString>
#include <functional>

#include "service/stockmoves/StockMoves.h"

namespace lmw {

class TFormBRestoreCore : public TRepBTestCore {
 public:
  bool FlagAutoRep = false;  // unattended: no question
  bool FlagQ = true;         // ask before repairing
  bool HasRight57 = false;   // the operator may repair
  QString Component = QStringLiteral("FormBRestore");
  TDateTime StartTime = 0;
  // Answers the question before a repair (true: repair); unset: no.
  std::function<bool(const QString&)> Ask;

  // Returns the protocol's path (the check's or the restore's).
  QString Work();
  // The check and, when asked and allowed, the repair; returns the
  // protocol. Work runs it under the store's lock or in one transaction.
  QString CheckAndRepair();
  // The repair of the positions collected in the mode in force; returns the
  // protocol.
  QString Restore();
  // The file-mode repair.
  QString RestoreFile();
  // The SQL repair: each differing quantity set on its batch's account.
  QString RestoreSQL();
  // The SQL repair by one correcting sales invoice per account, dated
  // 1 January: the current stock stays, the documents come to agree with it.
  QString RestoreNklSQL();
  bool ByInvoices = false;  // "Восстановление расходными накладными"
  int Repaired = 0;

 private:
  QString protocolPath() const;
};

}  // namespace lmw
