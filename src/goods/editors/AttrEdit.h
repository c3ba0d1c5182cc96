#pragma once
// The shared rules of the goods attribute editors: one grid row per goods
// batch (or per code in SQL mode), its order and search text, the load of the
// catalogue, the save of the marked rows into every stored batch, and the
// passes that copy an attribute of the catalogue into the stored documents.
// Every editor calls these with its own fields; nothing here knows a window.
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "model/goods/BzElem.h"

namespace lmw {
class TStGCollect;
}

namespace lmw::goods {

// Whole part of a goods code, as it is shown and passed to the data module.
int32_t AttrCode(double model);
inline int32_t AttrCode(const Baz& b) { return AttrCode(b.model()); }

// The row's text for sorting and searching: the name, or with UseCode the
// code as "%05d " followed by the name.
QString AttrSortKey(const TBzElem& e);
// 0 when the two cards are one goods batch (SameBz); otherwise 1 when the
// first key is greater in Windows-1251 byte order and -1 else, so different
// goods with one name never count as equal and a new row goes after them.
int AttrCompare(const TBzElem& key1, const TBzElem& key2);
// The same with the keys given.
int AttrCompareKeys(const TBzElem& e1, const TBzElem& e2, const QString& key1, const QString& key2);
// Binds AttrCompare as the collection's order.
void BindAttrCompare(TStGCollect& g);

using AttrProgress = std::function<void(qint64 pos, qint64 max)>;

// The goods file under the lock in force: every card with a code above 1000,
// cards equal by SameBz making one row (the first in the file), Nom = the
// record position; rows in AttrCompare order, file order among equal keys.
// Input/output errors raise fs::IoError.
void LoadAttrRowsFile(TStGCollect& g, const AttrProgress& progress = {});
// The database: one row per goods code, its newest batch, names trimmed.
void LoadAttrRowsSql(TStGCollect& g);
// The same with the names as stored, and with the chain's extra groups.
void LoadAttrRowsSqlAsStored(TStGCollect& g);
void LoadAttrRowsSqlWithDopGr(TStGCollect& g);
// One attribute of every batch of a goods code in the database.
void UpdateAttrString(const QString& field, int32_t code, const QString& value);
void UpdateAttrDouble(const QString& field, int32_t code, double value);
void UpdateAttrDate(const QString& field, int32_t code, double value);
void UpdateAttrDC(int32_t code, const Baz& value);

// How a stored card is matched to a marked row when saving.
enum class AttrMatch {
  ByModel,     // every batch whose code equals the row's exactly
  BySameBz,    // only the batches with the row's batch data
  ByBatchKey,  // the batch of the row's code, supplier and receipt date
};
// Copies the editor's fields from the row into the card read from the file.
using AttrCopy = std::function<void(const TBzElem& row, Baz& rec)>;
// Re-reads every record of the goods file (under the caller's write lock);
// each marked row that matches, in grid order, gives the record its fields
// and the record is written back. Records no row matches are not written.
// `marked` tells the rows to save; by default those with KeySel.
void SaveAttrRowsFile(const TStGCollect& g, AttrMatch match, const AttrCopy& copy, const AttrProgress& progress = {},
                      const std::function<bool(const TBzElem&)>& marked = {});

// The rows of a grid by goods code. Whole codes of a compact range are kept
// in a table indexed by the code itself: the passes look up every record of
// several files, a million lines and more.
class AttrCodeIndex {
 public:
  enum Key { ExactModel, WholeCode };
  enum Keep { FirstRow, LastRow };
  AttrCodeIndex(const TStGCollect& g, Key key, Keep keep);
  // The grid index of the code's row; -1 when none.
  int FindRow(double code) const;
  const TBzElem* Find(double code) const;

 private:
  struct Hash {
    size_t operator()(double v) const noexcept;
  };
  const TStGCollect* g_;
  Key key_;
  double lo_ = 0;
  std::vector<int32_t> dense_;
  std::unordered_map<double, int32_t, Hash> sparse_;
};

// One attribute written into stored records by goods code: into a document
// line (also the product line of a production act) and into a goods card.
// Each answers whether the record changed and must be written back.
struct DocAttrWriter {
  std::function<bool(double code, Prihod_2& line)> line;
  std::function<bool(double code, Baz& card)> card;
};
// A text attribute taken from the grid row that the index finds for a code
// (a blank value writes nothing), written through the records' own setters.
// The texts are encoded once here, not once per record of the walk.
DocAttrWriter TextAttrWriter(std::shared_ptr<const AttrCodeIndex> index, const std::vector<QString>& values,
                             void (Prihod_2::*setLine)(const QString&), void (Baz::*setCard)(const QString&));
// Stage (1-based) of stages, position of size within it.
using StageProgress = std::function<void(qint64 pos, qint64 size, int stage, int stages)>;
// The seven-file walk: the lines of sales invoices, receipts, transfers,
// revaluation acts and production acts, the production act headers through
// their line tl, the opening-stock cards. Every record is read once; only
// records the writer changed are written back.
void WalkSevenFiles(const DocAttrWriter& w, const StageProgress& progress = {});
// The same files with the goods file before the opening-stock cards.
void WalkEightFiles(const DocAttrWriter& w, const StageProgress& progress = {});

// The text files the editors exchange, one goods item a line: the integer
// code and ";"-closed fields. `apply` runs for every line in order; a line
// whose first field is not an integer ends the load with AttrFileError after
// the lines before it were applied.
class AttrFileError : public std::runtime_error {
 public:
  explicit AttrFileError(const QString& text);
  QString text() const { return text_; }

 private:
  QString text_;
};
void ReadAttrFile(const QString& path, const std::function<void(int32_t code, const QString& line)>& apply);

// The items of a grid by their whole goods code, in grid order, made once
// for a file of codes: each line of the file looks at its own code's items,
// not at the whole grid.
class AttrRowsByCode {
 public:
  explicit AttrRowsByCode(const TStGCollect& g);
  // The items with the given whole goods code, in grid order.
  const std::vector<TBzElem*>& Of(int32_t code) const;

 private:
  std::unordered_map<int32_t, std::vector<TBzElem*>> at_;
};
// The items that AttrRowsByCode::Of gave, in this process.
long long AttrRowsLookedAt();

// A typed number in the workstation's settings, "," and "." both read as the
// decimal separator; false for a text that is no number.
bool AttrReadNumber(const QString& text, double& out);
// "%:8.2n": two decimals, thousands grouped, right-aligned in 8.
QString AttrFmt82(double v);
// The marker column.
inline QString AttrMarker(const TBzElem& e) { return e.KeySel ? QStringLiteral(" > ") : QStringLiteral("   "); }

}  // namespace lmw::goods
