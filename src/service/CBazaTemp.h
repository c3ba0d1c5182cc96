#pragma once
// Stock of every batch on every account as of a date, left in the temporary
// folder's tempbaza.dat / tempb_kc.dat (the layout of the live catalogue and
// stock files) for the windows that show stock at a past date. It reads
// under the caller's store lock, or a read lock of its own; no window is
// shown.
#include <QString>

#include "service/PositionsWriter.h"
#include "service/stockmoves/StockMoves.h"

namespace lmw {

class TFormCBazaTemp : public TRepBTestCore {
 public:
  QString DTxt;          // "dd.mm.yy"
  bool FInsert = false;  // include the documents of that date

  // Fills the two temporary files. The new pair replaces the old one only
  // when complete; a failed run leaves neither (raises on file errors).
  void Work();
  void FastRestoreBazaTemp();
  void ReleaseKept() override;
  size_t KeptBytes() const override;

 private:
  PositionsBuffers out_;  // the result's cards and blocks, kept for the next run
};

}  // namespace lmw
