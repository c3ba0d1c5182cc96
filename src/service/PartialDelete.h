#pragma once
// The partial deletion of the file-mode store: the opening stock becomes
// the stock as of a date (the documents before it booked onto it), the
// firm's opening debts absorb the posted documents before it, and the
// documents dated before it are removed. The opening stock, the debts and
// the document files go into place as one set (FileSetSwap), the replaced
// opening stock kept as "initbaza.old" and "initb_kc.old" in the temporary
// folder. The caller holds the store's write lock.
#include <QStringList>

#include "service/stockmoves/StockMoves.h"

namespace lmw {

class TSelDelDocCore : public TDadezRun {
 public:
  // Documents dated before it are booked and deleted.
  TDateTime EndDat = -1;
  bool Restore = true;  // the opening stock recomputed
  bool Del = true;      // the documents deleted
  // The window's name in the protocol's file name "SelDelD-" + name + ".txt".
  QString Component = QStringLiteral("FormSelDelDoc");

  // The run; returns the protocol's path. Raises on an unreadable limit.
  QString Work02();
};

}  // namespace lmw
