#pragma once
// The journal of the invoices handed over to MORVA, and MORVA's stock
// ("goods_in_stock.rest" of the incoming folder) set against the own stock
// of one account, goods by goods, as rows, as rows with one batch a line
// and as a printed text. QtCore.
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

#include "base/dates/DateTime.h"
#include "model/docs/RecTL.h"
#include "store/records/RecordsDocs.h"
#include "store/records/RecordsGoods.h"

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

// "Табличный вид 2": each row of the comparison with its batches one a line
// below it, under the headers. Only where each line comes from is kept; its
// cells are made when asked for, from the rows it was made of (so it holds
// while those rows stay as they are).
class TSplitTable {
 public:
  class Row {
   public:
    QString operator[](int c) const;
    QString value(int c) const { return c >= 0 && c < 8 ? (*this)[c] : QString(); }

   private:
    friend class TSplitTable;
    const TRecTL* r = nullptr;  // none: the headers
    qsizetype from = -1;       // a batch: where its text begins in Info
    qsizetype len = 0;         // ... and how long it is
    bool split = false;        // a row whose batches follow it
  };
  explicit TSplitTable(const std::vector<TRecTL>& rows);
  size_t size() const { return lines_.size() + 1; }
  Row operator[](size_t i) const;
  std::vector<QStringList> toLists() const;
  operator std::vector<QStringList>() const { return toLists(); }

 private:
  struct Line {
    uint32_t row;
    int32_t from, len;  // from < 0: the row itself (-2 when its batches follow)
  };
  const std::vector<TRecTL>* rows_;
  std::vector<Line> lines_;
};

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
  static QString Cell(const TRecTL& r, int c);  // c from 0, as Cells
  static Shade RowShade(const TRecTL& r);
  QStringList PrintLines(const QDateTime& now) const;
  QString LabInfo1() const;
  QString LabInfo2() const;
  TSplitTable SplitTable() const { return TSplitTable(Rows); }
};

}  // namespace lmw::outside
