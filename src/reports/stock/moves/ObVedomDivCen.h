#pragma once
// The goods turnover sheet with prices: one row per goods item and price
// pair, so that stock held or moved at different prices shows on separate
// rows. The purchase-price switch splits the rows by purchase price, the
// accounting-price switch by accounting price; with neither there is one
// row per goods code. A sale or a transfer at another price and a
// revaluation move the quantity from one price row to the other; values are
// never accumulated, each is a row price times a quantity when shown. QtCore.
#include <functional>
#include <unordered_map>
#include <vector>

#include "reports/framework/FlatIndex.h"
#include "reports/stock/moves/ObVedom.h"

namespace lmw::reports {

class TObVedomDivCen : public TObVedom {
 public:
  TObVedomDivCen();

  void SetData(const Prihod_2& zt, int8_t OperKod, int8_t DocKod) override;
  void SetOst() override;
  void Clear() override;
  void Print() override;
  void VideoGrid() override;

  // Operations of the family after the base's.
  virtual bool GetFlagUseSek() { return false; }
  // The first row of the code whose prices equal the given ones where the
  // switches split by them; -1 when none.
  virtual int FindDC(uint8_t sek, double nn, double zcen, double rcen);

  TRepObVedDC& RowDC(int i) { return static_cast<TRepObVedDC&>(*StGRep[size_t(i)]); }
  static double Closing(const TRepObVedDC& r) { return r.ok + r.pk - r.rk + r.dk; }

  // How a statement of the family lays its rows out in the text and the
  // grid: the lead columns, the name width, whether the group of moves
  // between price rows is shown, the rate prices and values are divided by,
  // and the rows shown (all when empty).
  struct DCView {
    bool sek = false, code = false;
    int nameWidth = 30;
    bool reval = true;
    double vk = 1;
    int headerGap = 2;        // empty lines after the header lines
    int gridDkWidth = 10;     // the width of the grid's move quantity
    int gridFixedCols = 3;
    std::function<bool(const TRepObVedDC&)> shown;
  };

 protected:
  // Adds a row and indexes it under its code; its index.
  int AddRowDC(std::unique_ptr<TRepObVedDC> row);
  // The opening balance's questions: the row of a card (-1 none), the row a
  // card makes, and what of the card's stock the row takes (a negative
  // price, date or section: any).
  struct CardFilter {
    double cenZ, cenU;
    int32_t dt, sek;
  };
  virtual int FindCard(const Baz& b, double zcen);
  virtual std::unique_ptr<TRepObVedDC> CardRow(const Baz& b);
  virtual CardFilter cardFilter(const Baz& b);
  // The row of a key, made from the line when missing; a statement with
  // rows of its own kind makes and finds them itself.
  virtual int RowOf(const Prihod_2& zt, double zcen, double rcen, bool withSek, uint8_t sek);
  // False where RowOf finds rows by more than the index's key: the rows
  // the look-ahead found by key are then not the line's.
  bool rowsByKey_ = true;
  // A row's key as indexed: its place in StGRep, code, section and prices.
  struct KeyDC {
    int idx;
    uint8_t sek;
    double nn, zcen, rcen;
  };
  // The rows of a code in collection order.
  const std::vector<KeyDC>* RowsOfCode(double nn);
  // The title lines of the sheet: stamp, account, period and, for a
  // supplier run, the supplier.
  QStringList TitleDC() const;
  // The header lines, the rows, the totals and the closing empty lines.
  void AppendBodyDC(QStringList& out, const DCView& v);
  // The grid of the rows with all prices and values.
  void GridDC(const DCView& v) { GridDC(StGrid, v); }
  void GridDC(RepGrid& g, const DCView& v) const;
  // The body of text's view after out's lines, written and loaded, and the
  // grid of grid's view. The grid is made on a kept thread beside the text
  // (both only read the rows) and taken only once the text is written: a
  // text that fails leaves the last grid, and what the grid raised is
  // raised after the text, as when it was made after it.
  void PrintBesideGridDC(QStringList& out, const DCView& text, const DCView& grid);
  void prefetchRows(int i) const;
  // The rows released in their order, their memory asked for a few ahead.
  void freeRows();
  // The rows moved or dropped: the index is made again at its next use
  // (many sheets only print after it).
  void reindex() {
    clearIndex();
    indexStale_ = true;
  }
  void ResetRows() override {
    TObVedom::ResetRows();
    clearIndex();
  }

 private:
  // A row's lookup key as FindDC compares it: the code's bits and, where
  // the switches split by them, the section and the two prices' bits (a
  // zero of either sign as +0, since the comparison takes them as equal).
  struct RowKeyDC {
    uint64_t nn = 0, zc = 0, rc = 0;
    uint32_t sek = 0;
    bool operator==(const RowKeyDC&) const = default;
  };
  struct RowKeyHash {
    size_t operator()(const RowKeyDC& k) const { return spreadBits(k.nn ^ spreadBits(k.zc ^ spreadBits(k.rc + k.sek))); }
  };
  // The switches the keys were made under: a lookup under others indexes
  // the rows again.
  struct KeyFlags {
    bool sek = false, zc = false, rc = false;
    bool operator==(const KeyFlags&) const = default;
  };
  KeyFlags keyFlags() { return {GetFlagUseSek(), CBoxZC, CBoxRC}; }
  // False for a key no row can match (a price or code that is no number).
  static bool keyOf(const KeyFlags& f, uint8_t sek, double nn, double zcen, double rcen, RowKeyDC& k);
  // The first row of each key: one probe of one table finds a line's row
  // (the rows of a code in a list of their own cost three waits on memory).
  FlatIndex<RowKeyDC, int, RowKeyHash> byKey_;
  KeyFlags keyFlags_;
  // The rows of each code in their order, with their keys at hand, kept
  // only once a statement asks for them (RowsOfCode).
  CodeGroups<KeyDC> byCode_;
  bool byCodeKept_ = false;
  // A later line's rows (of a document of DocKod's kind) asked for early:
  // their index slots, or with row the rows' figures; at gets the rows
  // found for the line's first and second key (-1 where none).
  void aheadLine(const Prihod_2& zt, int8_t DocKod, bool row, int* at);
  // The rows found for the next line, handed to its SetData.
  struct NearRows {
    const Prihod_2* line = nullptr;
    int8_t kod = 0;
    int at[2] = {-1, -1};
    uint64_t lineNo = 0;  // the walk's count at that line's turn
  } near_;
  bool indexStale_ = false;
  // The index made fresh under the current switches (the rows found ahead
  // dropped when it had to be made again).
  void syncIndex();
  void indexRow(int i);
  void freshIndex();
  // The index goes with the rows it points at: between runs its memory
  // serves the texts and the grid.
  void clearIndex() {
    byKey_.clear();
    byCode_.clear();
    byCodeKept_ = false;
    indexStale_ = false;
    near_.line = nullptr;
  }
};

}  // namespace lmw::reports
