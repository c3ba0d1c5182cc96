#include "reports/stock/orders/ZakMin.h"

#include <QDate>
#include <QByteArray>
#include <QFileInfo>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <memory>
#include <optional>
#include <string_view>
#include <system_error>
#include <thread>
#include <utility>

#include "base/ByteOrder.h"
#include "base/text/CellTexts.h"
#include "base/text/CodePage.h"
#include "base/Dates.h"
#include "base/Globals.h"
#include "base/KeyBits.h"
#include "base/records/Real48.h"
#include "base/NumberText.h"
#include "common/GoodsNames.h"
#include "common/Utilities.h"
#include "db/dm/Goods.h"
#include "db/QueryWalk.h"
#include "platform/sys/Clock.h"
#include "platform/sys/Cores.h"
#include "platform/sys/KeptThreads.h"
#include "reports/stock/StockNowText.h"
#include "store/DocumentWalk.h"
#include "store/FileTable.h"
#include "store/lock/FlatStoreLock.h"
#include "store/NamedLists.h"

namespace lmw::reports {

namespace {

// The cards a part reads at the least and a round at the most: fewer would
// cost more in the threads' start than their reads; more, memory kept.
// Past four parts the reads wait on memory, not cores.
constexpr qint64 kMinCardsPerPart = 4096;
constexpr qint64 kMinPartsAtMost = 4;
// A round is read in pieces of about this many cards, each taken by the
// next part free: a part whose thread waits for a core, or loses it
// midway, holds up the round by its piece alone.
constexpr qint64 kCardsPerPiece = 1024;
// A piece is read in chunks of cards and their stock blocks of about this
// many bytes: within a core's own cache, and few enough reads.
constexpr qint64 kChunkBytes = 256 << 10;

}  // namespace

bool TRepMinKl::InSetSh(int j) const {
  const bool any = std::any_of(SetSh.begin(), SetSh.end(), [](uint8_t b) { return b != 0; });
  return !any || (j >= 0 && j <= 103 && (SetSh[size_t(j / 8)] >> (j % 8)) & 1);
}

size_t TRepMinKl::row(const Baz& b, int32_t size) {
  // -0 and +0 are one code, as a comparison of the reals takes them.
  const double nn = b.model() + 0.0;
  const auto [at, isNew] = rowOf_.emplace(RowKey{realKeyBits(b.model()), size}, rows_.size());
  if (!isNew) return *at;
  Acc a;
  a.nn = nn;
  a.size = size;
  a.minOst = b.min_kl();
  a.keyAt = uint32_t(keys_.size());
  if (size == 0) {
    // The card's own name, cut to the row's 80 characters: its bytes are
    // the row's sort key, and the name is decoded only for a row kept.
    const std::string_view name = b.nameView().substr(0, 80);
    keys_.append(name);
    a.keyLen = uint32_t(name.size());
  } else {
    a.name = int32_t(names_.size());
    names_.push_back(TovNameOfBaz(b).left(80));
    const QByteArray key = cp::toCp1251(names_.back());
    keys_.append(key.constData(), size_t(key.size()));
    a.keyLen = uint32_t(key.size());
  }
  rows_.push_back(a);
  return rows_.size() - 1;
}

void TRepMinKl::add(const Baz& b, double q, bool takeMin) {
  if (SetSelGr.any() && (b.s() > 207 || !SetSelGr.test(size_t(b.s())))) return;
  {
    Acc& t = rows_[row(b, 0)];
    t.ost += q;
    if (takeMin) t.minOst = b.min_kl();
  }
  // A card without a size has only its total row; counting it again as a
  // size row would double its stock.
  if (Size && b.size_code() != 0) {
    Acc& s = rows_[row(b, b.size_code())];
    s.ost += q;
    if (takeMin) s.minOst = b.min_kl();
  }
}

void TRepMinKl::add(const Seen& c, uint8_t from, const Baz* sized, double q) {
  // A whole code's row is found by its slot (told by the part that read
  // the card), others' by hash; a row made takes the card's stock at once.
  // The caller merges every card: this stays a few look-ups and one store.
  uint32_t at = uint32_t(rows_.size());
  bool isNew = true;
  if (c.slot != CodeSlots<uint32_t>::kNoSlot) {
    if (const uint32_t r = codeRows_->at(c.slot)) at = r - 1, isNew = false;
    else codeRows_->set(double(c.slot), at + 1);
  } else {
    ++RowsHashed;
    const auto [to, made] = rowOf_.emplace(RowKey{c.key, 0}, size_t(at));
    at = uint32_t(*to);
    isNew = made;
  }
  if (isNew) {
    Acc& t = rows_.emplace_back();
    t.nn = c.nn;
    t.ost += q;
    t.minOst = c.minKl;
    t.keyFrom = from;
    t.keyAt = c.nameAt;
    t.keyLen = c.nameLen;
  } else {
    Acc& t = rows_[at];
    t.ost += q;
    t.minOst = c.minKl;
  }
  if (sized) {
    ++CardsReadHere;  // the size row's key and name are the card's own
    Acc& s = rows_[row(*sized, c.size)];
    s.ost += q;
    s.minOst = c.minKl;
  }
}

void TRepMinKl::RunWorkFile() {
  FlatStoreLocker lock(FlatLockRead);
  const FileTable& ft = fileTable();
  const int top = globals().KSMax;
  // The places of the admitted accounts' records in a stock block, in
  // account order: found once, not asked again for each card's block.
  std::vector<uint32_t> admitted;
  for (int j = 0; j <= top; ++j)
    if (InSetSh(j)) admitted.push_back(uint32_t(j) * uint32_t(Kcc::kSize));
  // A card's stock block summed over the admitted accounts in account
  // order. A zero exponent is the value +0, which leaves the sum as it is
  // (it starts at +0 and never becomes -0): only the records that hold
  // stock are decoded.
  const auto blockStock = [&](const unsigned char* block) {
    double q = 0;
    for (const uint32_t at : admitted) {
      const unsigned char* r = block + at;
      if (r[0] != 0) q += real48ToDouble(r);
    }
    return q;
  };
  // Room for a row of each card (and its size row) made once: grown by
  // doubling, the index and the rows would take fresh pages at each run.
  // The cards' own rows are found by their codes' slots, kept from run to
  // run; only size rows and codes that are not whole go by the index.
  const size_t cards = size_t(std::max<qint64>(0, QFileInfo(ft.baza.path).size() / Baz::kSize));
  const size_t want = Size ? 2 * cards : cards;
  thread_local CodeSlots<uint32_t> codeRowsHere;
  codeRows_ = &codeRowsHere;
  codeRowsHere.clear();  // a run that raised may have left its rows
  RowsHashed = 0;
  rowOf_.reserve(Size ? cards : 0);
  rows_.reserve(want);
  keys_.reserve(cards * 24);
  // The cards are read in parts at once, a round of them at a time in
  // pieces, each piece its own cards only and, where their stock blocks
  // follow one another within the stock file (as a folder the program
  // keeps lays them), those blocks too, each summed over the admitted accounts in
  // account order; the cards are then taken in the file's order, as one
  // walk takes them. Blocks laid otherwise are read in that order through
  // the stock file's window. The first record of the goods file is not a
  // goods card, but its block must lie within the stock file as every
  // card's. The buffers are kept for the next run.
  TypedFile<Baz> baza(ft.baza.path);
  baza.open();
  RecordSpan<Kcc> kcc(ft.b_kcc.path, SpanMode::Read);
  const qint64 n = baza.count(), stockRecords = kcc.count(), per = top + 1;
  const int parts = Parts > 0 ? Parts
                              : sys::partsOnCores(std::min(kMinPartsAtMost, (n + kMinCardsPerPart - 1) / kMinCardsPerPart));
  // Room for records, not cleared first: they are read over.
  struct Room {
    std::unique_ptr<unsigned char[]> bytes;
    size_t size = 0;
    unsigned char* at(size_t n) {
      if (size < n) {
        bytes = std::make_unique_for_overwrite<unsigned char[]>(n);
        size = n;
      }
      return bytes.get();
    }
  };
  struct Piece {
    std::vector<Seen> seen;  // the piece's admitted cards of the round
    std::vector<Baz> sized;  // the cards of size rows, for their names
    std::string names;       // their names' bytes, for the whole run
  };
  // The pieces of a round: at least one a part, and a piece a
  // kCardsPerPiece cards or so (the first round has the most).
  const auto piecesOf = [parts](qint64 cards) {
    return int(std::max<qint64>(parts, (cards + kCardsPerPiece - 1) / kCardsPerPiece));
  };
  const int mostPieces = piecesOf(std::min(n, qint64(parts) * kMinCardsPerPart));
  thread_local std::vector<Piece> piecesHere;
  std::vector<Piece>& work = piecesHere;  // the caller's, in every part
  work.resize(size_t(mostPieces));
  // The rows' names lie in the pieces' own name bytes: keys_ is source 0,
  // piece i's names source i + 1.
  keyFrom_.assign(1, &keys_);
  for (Piece& w : work) {
    w.names.clear();
    keyFrom_.push_back(&w.names);
  }
  // A piece is read a chunk of cards and of their blocks at a time, into
  // room its part's thread keeps: the chunk stays in that core's cache
  // while what the rows take of it is taken out.
  const qint64 cardsPerChunk = std::max<qint64>(1, kChunkBytes / (Baz::kSize + per * Kcc::kSize));
  // Each part's own files, for this run only.
  struct Files {
    std::optional<TypedFile<Baz>> baza;
    std::optional<TypedFile<Kcc>> kcc;
  };
  std::vector<Files> files(static_cast<size_t>(parts));
  const QString bazaPath = ft.baza.path, kccPath = ft.b_kcc.path;
  const bool groups = SetSelGr.any();
  const std::thread::id caller = std::this_thread::get_id();
  CardsReadHere = 0;
  std::vector<qint64> from(size_t(mostPieces) + 1);
  for (qint64 round = 0; round < n; round += qint64(parts) * kMinCardsPerPart) {
    const qint64 inRound = std::min(n - round, qint64(parts) * kMinCardsPerPart);
    const int pieces = piecesOf(inRound);
    for (int i = 0; i <= pieces; ++i) from[size_t(i)] = round + inRound * i / pieces;
    sys::InPieces(parts, size_t(pieces), [&](int p, size_t i) {
      Piece& w = work[i];
      Files& own = files[size_t(p)];
      w.seen.clear();
      w.sized.clear();
      const qint64 first = from[i], count = from[i + 1] - first;
      if (count <= 0) return;
      TypedFile<Baz>* f = &baza;
      if (p > 0) {
        if (!own.baza) own.baza.emplace(bazaPath).open();
        f = &*own.baza;
      }
      if (std::this_thread::get_id() == caller) CardsReadHere += count;
      w.seen.reserve(size_t(count));
      thread_local Room cardRoom, blockRoom;
      for (qint64 c0 = 0; c0 < count; c0 += cardsPerChunk) {
        const qint64 inChunk = std::min(cardsPerChunk, count - c0);
        unsigned char* bytes = cardRoom.at(size_t(inChunk) * Baz::kSize);
        f->file().readDirect(first + c0, inChunk, bytes);
        const auto* cards = reinterpret_cast<const Baz*>(bytes);
        // Where the chunk's stock blocks follow one another within the
        // stock file (as a folder the program keeps lays them), they are
        // read here too and each summed over the admitted accounts in
        // account order; blocks laid otherwise are left to the caller.
        const qint64 uk = cards[0].uk();
        bool inOrder = uk >= 0 && uk + inChunk * per <= stockRecords;
        const size_t chunkFrom = w.seen.size();
        for (qint64 k = 0; k < inChunk; ++k) {
          const Baz& b = cards[k];
          inOrder = inOrder && b.uk() == uk + k * per;
          if (first + c0 + k == 0) continue;
          if (groups && (b.s() > 207 || !SetSelGr.test(size_t(b.s())))) continue;
          const std::string_view name = b.nameView().substr(0, 80);
          Seen c;
          c.key = realKeyBits(b.model());
          c.nn = b.model() + 0.0;
          c.slot = CodeSlots<uint32_t>::slotOf(c.nn);
          c.minKl = b.min_kl();
          c.uk = b.uk();
          c.size = b.size_code();
          c.k = kNotSized;
          if (Size && c.size != 0) {
            c.k = uint32_t(w.sized.size());
            w.sized.push_back(b);
          }
          c.nameAt = uint32_t(w.names.size());
          c.nameLen = uint8_t(name.size());
          w.names.append(name);
          w.seen.push_back(c);
        }
        if (!inOrder) continue;
        if (!own.kcc) own.kcc.emplace(kccPath).open();
        unsigned char* stock = blockRoom.at(size_t(inChunk * per) * Kcc::kSize);
        own.kcc->file().readDirect(uk, inChunk * per, stock);
        for (size_t j = chunkFrom; j < w.seen.size(); ++j) {
          Seen& c = w.seen[j];
          c.q = blockStock(stock + size_t(c.uk - uk) * Kcc::kSize);
          c.summed = true;
        }
      }
    });
    for (int i = 0; i < pieces; ++i) {
      const Piece& w = work[size_t(i)];
      for (const Seen& c : w.seen)
        add(c, uint8_t(i + 1), c.k == kNotSized ? nullptr : &w.sized[c.k],
            c.summed ? c.q : blockStock(kcc.view(c.uk, per)));
    }
  }
}

void TRepMinKl::RunWorkSQL() {
  if (progress) progress(10);
  // The database keeps no stock rows for accounts a batch never held, so
  // the rows of the goods and their minimums come from the whole stock
  // first, as the data folder lists every card; the chosen accounts then
  // add their stock only (a card missing there would otherwise not be the
  // last one read).
  forEachRow(DataModGoods().SelectBazaFromRepWithCount(-1, KccSet{}, false), nullptr,
             [&](const fb::Query& q) { add(TDmGoods::FieldsToBaz(q), 0); });
  forEachRow(DataModGoods().SelectBazaFromRepWithCount(-1, SetSh, false), nullptr,
             [&](const fb::Query& q) { add(TDmGoods::FieldsToBaz(q), TDmGoods::FieldsToBazaKol(q), false); });
}

// The three figures of each row (stock, minimum, shortfall) as
// FmtKolZero(0, d, "- ", x) writes them, made once for both the grid and
// the print: all the texts in one buffer, each after a field's worth of
// blanks (so a figure right-justified to its field is one copy of a fixed
// size), each figure's place and length (-1 where the exact formatter gives
// none and the general one is asked at its width); and the same texts in
// the print's bytes.
class TRepMinKl::RowFigures {
 public:
  static constexpr int kField = 12;  // the print's field of a figure
  RowFigures(const std::vector<TRecMin>& rows, int d) : d_(d) {
    grow(rows.size() * 3 * (kField + 4) + kField, 0);
    at_.reserve(rows.size() * 3);
    values_.reserve(rows.size() * 3);
    len_.reserve(rows.size() * 3);
    size_t used = 0;
    for (const auto& p : rows)
      for (const double v : {p.Ost, p.MinOst, p.MinOst - p.Ost}) {
        if (room_ < used + kField + 160) grow(std::max(room_ * 2, used + kField + 160), used);
        std::fill_n(text_.get() + used, kField, u' ');
        used += kField;
        const int n = figureInto(text_.get() + used, v);
        at_.push_back(uint32_t(used));
        len_.push_back(n);
        values_.push_back(v);
        if (n > 0) used += size_t(n);
      }
    // The texts in the print's bytes, in one pass over them all.
    bytes_ = std::make_unique_for_overwrite<char[]>(std::max<size_t>(used, 1));
    cp::toCp1251(QStringView(text_.get(), qsizetype(used)), bytes_.get());
  }
  // Whether row r's figures all have their texts here.
  bool exact(size_t r) const { return len_[r * 3] >= 0 && len_[r * 3 + 1] >= 0 && len_[r * 3 + 2] >= 0; }
  bool exact(size_t r, int k) const { return len_[r * 3 + size_t(k)] >= 0; }
  // The length of figure k of row r's text (exact).
  int length(size_t r, int k) const { return len_[r * 3 + size_t(k)]; }
  // Figure k of row r as FmtKolZero(w, ...) gives it, by the general path.
  QString general(size_t r, int k, int w) const {
    return FmtKolZero(w, d_, QStringLiteral("- "), values_[r * 3 + size_t(k)]);
  }
  // Figure k of row r (exact) right-justified to w (at most kField) at p,
  // or the whole of it where it is wider; its length (room for w or 160
  // units at p).
  int put(size_t r, int k, char16_t* p, int w) const { return putFrom(text_.get(), r, k, p, w); }
  // The same in the print's bytes.
  int putBytes(size_t r, int k, char* p, int w) const { return putFrom(bytes_.get(), r, k, p, w); }

 private:
  template <class Unit>
  int putFrom(const Unit* texts, size_t r, int k, Unit* p, int w) const {
    const size_t i = r * 3 + size_t(k);
    const int n = len_[i];
    const Unit* t = texts + at_[i];
    if (n > w) {
      std::memcpy(p, t, sizeof(Unit) * size_t(n));
      return n;
    }
    // The blanks before the text fill the field.
    if (w == kField) std::memcpy(p, t - (kField - n), sizeof(Unit) * kField);
    else std::memcpy(p, t - (w - n), sizeof(Unit) * size_t(w));
    return w;
  }
  // Zero is the dash.
  int figureInto(char16_t* out, double v) const { return KolZeroInto(out, 0, d_, u"- ", v); }
  // The buffer of the texts at n units, its first `keep` kept; not cleared.
  void grow(size_t n, size_t keep) {
    auto t = std::make_unique_for_overwrite<char16_t[]>(n);
    if (keep > 0) std::copy_n(text_.get(), keep, t.get());
    text_ = std::move(t);
    room_ = n;
  }
  int d_;
  std::unique_ptr<char16_t[]> text_;
  std::unique_ptr<char[]> bytes_;
  size_t room_ = 0;
  std::vector<uint32_t> at_;
  std::vector<int> len_;
  std::vector<double> values_;
};

void TRepMinKl::Work(bool sql) {
  StGRep.clear();
  rows_.clear();
  names_.clear();
  keys_.clear();
  rowOf_.reset();
  keyFrom_.assign(1, &keys_);
  {
    ScopedVideo shown(video);
    if (sql) RunWorkSQL();
    else RunWorkFile();
  }
  // The rows short of their minimum, ordered by their names' Windows-1251
  // bytes; only those get a row object and a decoded name.
  std::vector<uint32_t> kept;
  for (size_t i = 0; i < rows_.size(); ++i) {
    const Acc& a = rows_[i];
    if (a.minOst > 0 && a.minOst - a.ost > 0) kept.push_back(uint32_t(i));
  }
  const auto keyOf = [&](uint32_t i) { return key(rows_[i]); };
  StGRep.reserve(kept.size());
  // Each row's name in its Windows-1251 bytes (its key), for the print.
  std::vector<std::string_view> printNames;
  printNames.reserve(kept.size());
  // The names decoded into texts that share blocks, one allocation for many.
  RepCellTexts nameTexts;
  const auto decoded = [&](const Acc& a) {
    return nameTexts.text1251(key(a));
  };
  for (const uint32_t k : OrderByBytes(kept.size(), [&](size_t x) { return keyOf(kept[x]); })) {
    const Acc& a = rows_[kept[k]];
    TRecMin& r = StGRep.emplace_back();
    r.NN = a.nn;
    r.SizeCode = a.size;
    r.Name = a.name >= 0 ? names_[size_t(a.name)] : decoded(a);
    r.Ost = a.ost;
    r.MinOst = a.minOst;
    printNames.push_back(key(a));
  }
  rows_.clear();
  names_.clear();
  const RowFigures figures(StGRep, globals().DigitsKol);
  // The print's lines are made first: the grid's figure cells are the ends
  // of their fields, sharing the lines' blocks, made beside the print's
  // write. Where its thread has not begun by the write's end, the grid is
  // made here.
  qsizetype firstRow = 0;
  // The print's bytes in room the thread keeps: a print's worth of fresh
  // heap each run cost more than its writing.
  thread_local QByteArray bytesHere;
  QByteArray& bytes = bytesHere;
  const QStringList lines = PrintLines(figures, printNames, firstRow, bytes);
  std::optional<sys::Beside> grid;
  try {
    grid.emplace([&] { VideoGrid(figures, lines, firstRow); });
  } catch (const std::system_error&) {
    // No thread to be had: the grid is made here after the print.
  }
  PrintFN = QStringLiteral("zminkl-") + ComponentName + QStringLiteral(".txt");
  WriteStockBytes(PrintFN, bytes);
  MemoPrint = lines;
  if (!grid) {
    VideoGrid(figures, lines, firstRow);
    return;
  }
  grid->doHereIfNotBegun();
  grid->join();
}

void TRepMinKl::VideoGrid(const RowFigures& figures, const QStringList& lines, qsizetype firstRow) {
  StGrid.clear();
  StGrid.resize(int(StGRep.size()) + 1, 4);
  StGrid.fixedRows = StGRep.empty() ? 0 : 1;
  StGrid.widthsPx = {250, 64, 64, 64};
  StGrid.cell(0, 0) = QStringLiteral("   Наименование");
  StGrid.cell(1, 0) = QStringLiteral("Остаток");
  StGrid.cell(2, 0) = QStringLiteral("Мин.ост.");
  StGrid.cell(3, 0) = QStringLiteral("Разница");
  // The figures' texts share blocks: one allocation for many cells.
  RepCellTexts cells;
  char16_t t[160];
  // The rows' cells, four a row, row by row: taken once, not looked up
  // (and the list asked whether it is shared) a cell at a time.
  QString* cell = StGrid.texts.data() + StGrid.cols;
  for (size_t i = 0; i < StGRep.size(); ++i, cell += StGrid.cols) {
    cell[0] = StGRep[i].Name;
    if (figures.exact(i)) {
      // A figure right-justified to 10 is the last 10 units of its field
      // of 12 in the print's line (or the whole figure where it is wider),
      // so the cell shares the line's block: no text made.
      qsizetype from[3], size[3], end = 50;
      for (int k = 0; k < 3; ++k) {
        const int n = figures.length(i, k);
        end += std::max(12, n);
        size[k] = std::max(10, n);
        from[k] = end - size[k];
      }
      if (SharedParts(lines[firstRow + qsizetype(i)], from, size, 3, cell + 1)) continue;
    }
    for (int k = 0; k < 3; ++k) {
      if (!figures.exact(i, k)) {
        cell[k + 1] = figures.general(i, k, 10);
        continue;
      }
      cell[k + 1] = cells.text(QStringView(t, figures.put(i, k, t, 10)));
    }
  }
}

QStringList TRepMinKl::PrintLines(const RowFigures& figures, const std::vector<std::string_view>& names,
                                  qsizetype& firstRow, QByteArray& bytes) {
  QStringList out;
  out << LogStampOperator(StartTime) << QString()
      << QStringLiteral(" Заказ по минимальному остатку ") + DateToShortStr(fromQDate(sys::clock().today()));
  if (SetSelGr.any()) {
    out << QStringLiteral(" только товары из групп");
    for (int i = 1; i <= 200; ++i)
      if (SetSelGr.test(size_t(i)) && namedLists().GrupNames[size_t(i - 1)].Nom() > 0)
        out << QStringLiteral("  ") + namedLists().GrupNames[size_t(i - 1)].Name() + QStringLiteral(" /") +
                   QString::number(i) + QLatin1Char('/');
  }
  out << QString()
      << QStringLiteral("Наименование          ").rightJustified(50) + QStringLiteral("Остаток").rightJustified(12) +
             QStringLiteral("Мин.ост.").rightJustified(12) + QStringLiteral("Разница").rightJustified(12);
  firstRow = out.size();
  // The file's bytes (Windows-1251, CR LF) made beside the lines: a row's
  // name is its card's own bytes, its figures ASCII; the other lines are
  // encoded. Room is made for the widest line before each is written.
  constexpr qsizetype kWidest = 50 + 3 * 160 + 2;
  qsizetype used = 0;
  const auto room = [&](qsizetype n) {
    if (bytes.size() < used + n) bytes.resize(std::max(2 * bytes.size(), used + n));
    return bytes.data() + used;
  };
  PrintBytesEncoded = 0;
  const auto encoded = [&](const QString& l) {
    char* p = room(l.size() + 2);
    cp::toCp1251(QStringView(l), p);
    p[l.size()] = '\r';
    p[l.size() + 1] = '\n';
    used += l.size() + 2;
    PrintBytesEncoded += l.size();
  };
  qsizetype headBytes = 0;
  for (const QString& l : out) headBytes += l.size() + 2;
  bytes.resize(std::max(bytes.size(), headBytes + qsizetype(StGRep.size()) * (50 + 3 * 12 + 2) + 4 + kWidest));
  for (const QString& l : out) encoded(l);
  // The rows' lines and the two empty ones after them are made in place.
  out.resize(firstRow + qsizetype(StGRep.size()) + 2);
  QString* row = out.data() + firstRow;
  // A line: the name cut or padded to 50, then the three figures at 12; the
  // lines share blocks as the grid's cells do. The name is laid on blanks,
  // the figures' fields then written after it whole.
  RepCellTexts lines;
  static const std::u16string kBlanks(50, u' ');
  char16_t line[50 + 3 * 160];
  for (size_t i = 0; i < StGRep.size(); ++i) {
    const QString& name = StGRep[i].Name;
    if (!figures.exact(i)) {
      row[i] = name.leftJustified(50, QLatin1Char(' '), true) + figures.general(i, 0, 12) + figures.general(i, 1, 12) +
               figures.general(i, 2, 12);
      encoded(row[i]);
      continue;
    }
    std::memcpy(line, kBlanks.data(), sizeof(char16_t) * kBlanks.size());
    std::memcpy(line, name.constData(), sizeof(char16_t) * size_t(std::min<qsizetype>(name.size(), 50)));
    // The name's bytes are those its text was decoded from (the page maps
    // each byte to a unit of its own and back).
    char* b = room(kWidest);
    std::memset(b, ' ', 50);
    const std::string_view nb = names[i].substr(0, 50);
    std::memcpy(b, nb.data(), nb.size());
    int at = 50;
    for (int k = 0; k < 3; ++k) {
      figures.putBytes(i, k, b + at, RowFigures::kField);
      at += figures.put(i, k, line + at, RowFigures::kField);
    }
    b[at] = '\r';
    b[at + 1] = '\n';
    used += at + 2;
    row[i] = lines.text(QStringView(line, at));
  }
  encoded(row[StGRep.size()]);
  encoded(row[StGRep.size() + 1]);
  bytes.resize(used);
  return out;
}

}  // namespace lmw::reports
