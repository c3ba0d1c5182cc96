#pragma once
// The order by minimum stock: the goods whose stock on the chosen accounts
// is below the minimum of their card, with the shortfall, optionally split
// by size; from the data folder or the database, the groups and sizes
// applied alike. QtCore.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <bitset>
#include <functional>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "model/reports/stock/StockRows.h"
#include "reports/framework/CodeSlots.h"
#include "reports/framework/FlatIndex.h"
#include "reports/framework/RepGrid.h"

namespace lmw {
struct Baz;
}

namespace lmw::reports {

class TRepMinKl {
 public:
  QString ComponentName = QStringLiteral("FormRepMinKl");
  std::array<uint8_t, 13> SetSh{};  // empty: every account
  std::bitset<208> SetSelGr;        // empty: every group
  bool Size = false;                // "Разбивка по размерам"
  double StartTime = 0;
  std::vector<TRecMin> StGRep;  // the rows, held in one block
  QString PrintFN;
  QStringList MemoPrint;
  RepGrid StGrid;
  std::function<void(int percent)> progress;
  std::function<void(bool)> video;
  // The parts the file mode reads the cards in at once; 0: as many as their
  // count makes worth it and the machine has cores. The rows are the same.
  int Parts = 0;
  // The cards whose fields the calling thread read in the last file-mode
  // run: those of the pieces it read itself and the cards of size rows;
  // the other parts take out what their cards give the rows.
  qint64 CardsReadHere = 0;
  // The cards of the last file-mode run whose own row was looked up by
  // hash: those whose code is not a whole number in the slots' range.
  qint64 RowsHashed = 0;
  // The print's bytes of the last run encoded from its lines' texts: the
  // rows' names are written from their cards' own Windows-1251 bytes and
  // their figures are ASCII, so only the other lines are encoded.
  qint64 PrintBytesEncoded = 0;

  bool InSetSh(int j) const;
  void Work(bool sql);
  void RunWorkFile();
  void RunWorkSQL();

 private:
  class RowFigures;
  // The grid; its figure cells taken from the print's lines, the rows'
  // from firstRow on.
  void VideoGrid(const RowFigures& figures, const QStringList& lines, qsizetype firstRow);
  // The print's lines, firstRow the place of the rows' first, and the
  // file's bytes of them; names holds each row's name in Windows-1251.
  QStringList PrintLines(const RowFigures& figures, const std::vector<std::string_view>& names, qsizetype& firstRow,
                         QByteArray& bytes);
  // One card with its stock over the admitted accounts.
  // The card's stock q into its rows; with takeMin the card's minimum
  // becomes the rows' (the last card read gives it).
  void add(const Baz& b, double q, bool takeMin = true);
  // The row of b's goods code and size, made on first sight.
  size_t row(const Baz& b, int32_t size);
  // A row while the stock is summed: its name's Windows-1251 bytes in
  // keys_ (its sort key), its composed name in names_ where it has one.
  struct Acc {
    double nn = 0;
    int32_t size = 0;
    int32_t name = -1;
    double ost = 0, minOst = 0;
    uint32_t keyAt = 0, keyLen = 0;
    uint8_t keyFrom = 0;  // the bytes keyAt is in: keyFrom_[keyFrom]
  };
  // What a card gives its rows, taken out by the part that read it; its
  // name's bytes in that piece's names.
  struct Seen {
    uint64_t key;  // the code's bits
    double nn, minKl, q = 0;
    int32_t uk, size;
    uint32_t k;  // a card of a size row: its place among its piece's such cards
    uint32_t slot;  // its code's slot in codeRows_, or none
    uint32_t nameAt;
    uint8_t nameLen;
    bool summed = false;  // whether q is its stock, else its block is read after
  };
  static constexpr uint32_t kNotSized = ~0u;
  // The card c with its stock q; sized is the card itself where it has a
  // size row (for that row's name).
  void add(const Seen& c, uint8_t from, const Baz* sized, double q);
  std::string_view key(const Acc& a) const { return std::string_view(keyFrom_[a.keyFrom]->data() + a.keyAt, a.keyLen); }
  struct RowKey {
    uint64_t nn;  // the code's bits
    int32_t size;
    bool operator==(const RowKey&) const = default;
  };
  struct RowKeyHash {
    size_t operator()(const RowKey& k) const { return spreadBits(k.nn ^ (uint64_t(uint32_t(k.size)) << 47)); }
  };
  std::vector<Acc> rows_;
  std::vector<QString> names_;
  std::string keys_;
  std::vector<const std::string*> keyFrom_;  // keys_, then each part's names
  // The rows by goods code and size, so a card finds its row without a scan.
  FlatIndex<RowKey, size_t, RowKeyHash> rowOf_;
  // The cards' own rows (their place + 1) by whole code, in the file mode.
  CodeSlots<uint32_t>* codeRows_ = nullptr;
};

}  // namespace lmw::reports
