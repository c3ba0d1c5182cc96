#pragma once
// The order journal of a watcher window: the records of the last five days
// in time order, duplicate marks, the operator's mark, the block flag, the
// clearing to two months, and what each cell of the grid shows.
#include <QColor>
#include <QString>
#include <cstdint>
#include <vector>

#include "base/dates/DateTime.h"
#include "model/journals/LogRec.h"

namespace lmw::orders {

class OrderJournal {
 public:
  explicit OrderJournal(QString win) : WinName(std::move(win)) {}
  QString WinName;
  std::vector<TLogPPCRec> Items;  // by DT
  int Row = -1;                   // the selected item
  // The logistics window's text colours: purple for status 2, red without
  // an invoice or for status 1, else the window's.
  bool LogisticsColours = false;

  // Since today 00:00 minus 120 hours; the last row selected.
  void LoadJournal(const QDateTime& now);
  // The record appended and the journal as a reload would give it; the last
  // row selected.
  void AddJournalRecord(const TLogPPC& rec, const QDateTime& now);
  // Marks the items that share their UID and client with another, and every
  // item whose UID is "(нет)".
  void MarkDoubles();
  bool MarkDoc();
  bool ClearBlockFlag();
  // The question asked, the records from two months back kept, the journal
  // reloaded (its record numbers change); false when nothing was cleared.
  bool ClearJournal(const QDateTime& now);

  static TDateTime Since(const QDateTime& now);
  static TDateTime ClearCut(const QDateTime& now);
  QString Cell(int col, int row) const;
  QColor TextColor(int row, const QColor& window) const;
  QColor BackColor(int col, int row, const QColor& window) const;
  static QStringList Headings();

 private:
  // Marks rows from `from` on (up to `to`) against the table of the rows
  // before them.
  void markFrom(size_t from);
  void markRange(size_t from, size_t to);
  // Marks a row whose key hashes to hash; the table has room for it.
  void markRow(size_t row, uint64_t hash);
  uint64_t rowHash(size_t row) const;
  // The table made large enough for rows rows, the rows marked kept.
  void roomFor(size_t rows);
  void clearMarks();
  // Puts the rows from `from` on in time order, then among those before
  // them; true when any row moved.
  bool sortByTime(size_t from);
  // (UID, client) to row + 1 in the low half, the key's hash in the high;
  // 0 for a free slot.
  std::vector<uint64_t> markTable_;
  size_t held_ = 0;  // the rows in the table
  // What the last load saw: the file's record count (-1: load anew) and Since.
  qint64 fileRecords_ = -1;
  TDateTime loadedSince_ = 0;
};

}  // namespace lmw::orders
