#pragma once
// The journal of the invoices handed over to MORVA, and MORVA's stock
// ("goods_in_stock.rest" of the incoming folder) set against the own stock
// of one account, goods by goods, as rows, as rows with one batch a line
// and as a printed text. QtCore.
#include <QString>
#include <QStringList>
#include <vector>

#include "base/DateTime.h"
#include "model/docs/RecTL.h"
#include "store/RecordsDocs.h"
#include "store/RecordsGoods.h"

namespace lmw::outside {

struct TViroJournalRow {
  Naklad_1 h;
  double Sum = 0;        // at document prices
  bool FlagWork = false;  // MORVA has answered
};

struct TOwnBatch {
  Baz b;
  double kol = 0;
};

// The journal of [datb, date), by invoice date then number.
std::vector<TViroJournalRow> RefreshJournal(TDateTime datb, TDateTime date);
QStringList JournalHeaders();
// The cells of a journal row (index from 0).
QStringList JournalCells(const TViroJournalRow& r, int index);

class TViroCompare {
 public:
  enum class Shade { Window, Differs, OneSide };
  QString InfoSt;              // MORVA's "DateExchange"
  std::vector<TRecTL> Rows;    // in grid order
  QString PrintFN = QStringLiteral("TestTl_2022-FormViro.txt");

  // The whole comparison; the printed text written into the temporary
  // folder (raises FileIoError when it cannot be).
  void CompareStock(const QString& inDir, int32_t sh, bool onlyDiffering);
  void LoadOutsideStock(const QString& path);
  void Fold();
  void AddOwnStock(int32_t sh);
  // The same over batches already read.
  void AddOwnBatches(const std::vector<TOwnBatch>& batches);
  static QStringList Headers();
  static QStringList Cells(const TRecTL& r);
  static Shade RowShade(const TRecTL& r);
  QStringList PrintLines(const QDateTime& now) const;
  QString LabInfo1() const;
  QString LabInfo2() const;
  // "Табличный вид 2": each row with its batches one a line below it.
  std::vector<QStringList> SplitTable() const;
};

}  // namespace lmw::outside
