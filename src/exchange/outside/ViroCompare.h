#pragma once
// The journal of the invoices handed over to MORVA, and MORVA's stock
// ("goods_in_stock.rest" of the incoming folder) set against the own stock
// of one account, goods by goods, as rows, as rows with one batch a line
// and as a printed text. QtCore.
#include <QString>
#include <QStringList>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "base/IndexedIterator.h"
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

// One row of the comparison: its quantities and where its five texts lie in
// the rows' text block (UTF-16), so that tens of thousands of rows are a few
// words each and their texts one block, not five strings a row. The own
// batches' names and codes lie in a second block, made beside the file's
// reading (kOwn marks a text there).
struct TViroRow {
  struct Text {
    static constexpr uint32_t kOwn = uint32_t(1) << 31;
    uint32_t from = 0, len = 0;
  };
  Text Code1, Name1, Info, Code2, Name2;
  double Kol1 = 0, Kol2 = 0;
  // Code1 as the whole number Fold read it as (or the row was made with, for
  // Fold to take); kNotWhole where it read none or has not looked (or the
  // code is that very number, read again).
  static constexpr int64_t kNotWhole = INT64_MIN;
  int64_t Whole1 = kNotWhole;
};

// Whole-number codes to rows, as Fold leaves them (see ViroCompare.cpp).
struct ViroCodeIndex;
// Own batches made ready to meet the rows (see ViroCompare.cpp).
struct ReadyBatches;

// The comparison's rows in grid order. Read as TRecTL, a row's texts made
// when it is asked for; the window's and the print's cells are made from
// the block.
class TViroRows {
 public:
  using const_iterator = IndexedIterator<TViroRows, TRecTL>;
  size_t size() const { return rows_.size(); }
  bool empty() const { return rows_.empty(); }
  TRecTL operator[](size_t i) const;
  const_iterator begin() const { return {this, 0}; }
  const_iterator end() const { return {this, rows_.size()}; }
  const TViroRow& row(size_t i) const { return rows_[i]; }
  QStringView text(TViroRow::Text t) const {
    const QChar* const in = t.from & TViroRow::Text::kOwn ? own_.get() : texts_.constData();
    return QStringView(in + (t.from & ~TViroRow::Text::kOwn), qsizetype(t.len));
  }
  // Cell c (from 0) of row i, as TViroCompare::Cell of the row.
  QString cell(size_t i, int c) const;
  void push_back(const TRecTL& r);
  void clear() {
    rows_.clear();
    texts_.clear();
    own_.reset();
    codes_.index.reset();
  }

 private:
  friend class TViroCompare;
  friend class TSplitTable;
  // The rows' whole codes Fold indexed, for the own batches to meet them
  // without a second index; dropped by any other change of the rows (and
  // not copied with them).
  struct KeptCodes {
    std::shared_ptr<ViroCodeIndex> index;
    KeptCodes() = default;
    KeptCodes(const KeptCodes&) {}
    KeptCodes& operator=(const KeptCodes&) {
      index.reset();
      return *this;
    }
    KeptCodes(KeptCodes&&) = default;
    KeptCodes& operator=(KeptCodes&&) = default;
  };
  std::vector<TViroRow> rows_;
  QString texts_;
  std::shared_ptr<const QChar[]> own_;  // the own batches' texts, as they were made
  KeptCodes codes_;
};

// "Табличный вид 2": each row of the comparison with its batches one a line
// below it, under the headers. Only where each row's lines begin is kept (a
// window shows a few lines of tens of thousands); a line's cells, and where
// a batch's text lies in its row's note, are found when asked for, from the
// rows it was made of (so it holds while those rows stay as they are).
class TSplitTable {
 public:
  class Row {
   public:
    QString operator[](int c) const;
    QString value(int c) const { return c >= 0 && c < 8 ? (*this)[c] : QString(); }

   private:
    friend class TSplitTable;
    const TViroRows* rows = nullptr;  // none: the headers
    size_t i = 0;                     // the row
    qsizetype from = -1;       // a batch: where its text begins in Info
    qsizetype len = 0;         // ... and how long it is
    bool split = false;        // a row whose batches follow it
  };
  explicit TSplitTable(const TViroRows& rows);
  size_t size() const { return lines_ + 1; }
  Row operator[](size_t i) const;
  std::vector<QStringList> toLists() const;
  operator std::vector<QStringList>() const { return toLists(); }

 private:
  const TViroRows* rows_;
  std::unique_ptr<uint32_t[]> first_;  // each row's first line (the headers not counted)
  size_t rowCount_ = 0, lines_ = 0;
};

class TViroCompare {
 public:
  enum class Shade { Window, Differs, OneSide };
  QString InfoSt;              // MORVA's "DateExchange"
  TViroRows Rows;              // in grid order
  QString PrintFN = QStringLiteral("TestTl_2022-FormViro.txt");

  // The whole comparison; the printed text written into the temporary
  // folder (raises FileIoError when it cannot be).
  void CompareStock(const QString& inDir, int32_t sh, bool onlyDiffering);
  void LoadOutsideStock(const QString& path);
  void Fold();
  void AddOwnStock(int32_t sh);
  // The same over batches already read.
  void AddOwnBatches(const std::vector<TOwnBatch>& batches);
  // LoadOutsideStock, Fold and AddOwnBatches in turn, the batches' own part
  // done beside the file's.
  void CompareFile(const QString& path, const std::vector<TOwnBatch>& batches);
  static QStringList Headers();
  static QStringList Cells(const TRecTL& r);
  static QString Cell(const TRecTL& r, int c);  // c from 0, as Cells
  static Shade RowShade(const TRecTL& r);
  static Shade RowShade(const TViroRow& r);
  QStringList PrintLines(const QDateTime& now) const;
  QString LabInfo1() const;
  QString LabInfo2() const;
  TSplitTable SplitTable() const { return TSplitTable(Rows); }
  // The file's rows made so far on threads other than their comparison's
  // (a long file's rows are made in pieces, on kept threads too).
  static long long RowsMadeBeside();
  // The units of the file's names copied so far from the name made before
  // each (the start they share), rather than read from its bytes again.
  static long long NameUnitsCopied();
  // The parts (the caller's and the kept threads') that made a piece of
  // the rows last made in pieces, by any comparison.
  static int PartsLastRowsWereMadeOn();
  // The rows Fold has read so far for the bounds of their codes (it reads
  // none where the rows were made with them).
  static long long RowsReadForCodeBounds();
  // The rows walked so far by the fold that moves rows up over those of a
  // code met before (it walks none where the rows were made with their
  // codes read and no code repeats).
  static long long RowsFoldedInFull();

 private:
  // The least and greatest whole code of rows and how many codes are not
  // one whole number, each row's Whole1 read (see ViroCompare.cpp).
  struct CodeBounds;
  // LoadOutsideStock with room for spare rows more; where bounds is given,
  // it is filled with the rows' bounds, each row's Whole1 read as it is
  // made, and true returned (false where it could not be: the rows already
  // there, or none read).
  bool LoadRows(const QString& path, size_t spare, CodeBounds* bounds = nullptr);
  // Fold of rows whose bounds were read as they were made, else read here.
  void Fold(CodeBounds* made);
  // Fold of rows made with their codes read where no code repeats: true,
  // and nothing moved; false where one does (the rows left as they were).
  bool FoldUnrepeated(CodeBounds& made);
  // (Its texts' block taken for the rows' own where they have none yet.)
  void AddReady(ReadyBatches& ready);
};

}  // namespace lmw::outside
