#pragma once
// The stock analysis by arrival date: the goods in stock now with their
// stock in total and per account name, the date each goods last arrived
// from a supplier and each account entry last received it by transfer
// (archived documents included); cells coloured by the age of the dates.
// Both storage modes. QtCore.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/dates/DateTime.h"
#include "model/reports/stock/StockNowRows.h"
#include "reports/framework/RepGrid.h"
#include "reports/framework/FlatIndex.h"
#include "reports/stock/KeptMemory.h"
#include "reports/stock/OstSh.h"

namespace lmw::reports {

// The entries of the analysis by (name number, key number): each key's
// entries chained in the order they came. A card's lookups read its key's
// few entries, made together, where a table of every entry (hundreds of
// thousands) missed the cache at each of them. reset() keeps the memory.
class ScanEntryChains {
 public:
  TRecScanOstSh* find(uint32_t sh, uint32_t id) const {
    if (id >= heads_.size()) return nullptr;
    for (uint32_t n = heads_[id]; n != kNone; n = nodes_[n].next)
      if (nodes_[n].sh == sh) return nodes_[n].e;
    return nullptr;
  }
  void add(uint32_t sh, uint32_t id, TRecScanOstSh* e) {
    if (id >= heads_.size()) heads_.resize(size_t(id) + 1, kNone);
    nodes_.push_back({sh, heads_[id], e});
    heads_[id] = uint32_t(nodes_.size() - 1);
  }
  // f(sh, entry) for each entry of key id.
  template <class F>
  void forEach(uint32_t id, F f) const {
    if (id >= heads_.size()) return;
    for (uint32_t n = heads_[id]; n != kNone; n = nodes_[n].next) f(nodes_[n].sh, nodes_[n].e);
  }
  void reset() {
    heads_.clear();
    nodes_.clear();
  }
  void release() {
    std::vector<uint32_t>().swap(heads_);
    std::vector<Node>().swap(nodes_);
  }
  size_t keptBytes() const { return heads_.capacity() * sizeof(uint32_t) + nodes_.capacity() * sizeof(Node); }

 private:
  static constexpr uint32_t kNone = 0xffffffffu;
  struct Node {
    uint32_t sh, next;
    TRecScanOstSh* e;
  };
  std::vector<uint32_t> heads_;
  std::vector<Node> nodes_;
};

class TRepScanOst {
 public:
  QString ComponentName = QStringLiteral("FormScanOst");
  QString EdName;
  QStringList SelSh;  // the ticked account names, in list order
  bool CBoxColor = false, CBoxName = false, CBoxSumZ = false, CBoxSumR = false, CBoxDat = false, CBoxProc = false;
  int Day1 = 30, Day2 = 60, Day3 = 90;
  TDateTime SelDat = 0;
  ShNames ShName;

  std::vector<TRecScanOst> StGRep;                // goods rows by name, the total last
  // The account entries, one per account name and row key, in the order
  // they were made; Entry finds one. Their memory stays for the next run.
  KeptItems<TRecScanOstSh> ListItems;
  const TRecScanOstSh* Entry(const QString& shop, const QString& rowKey) const;
  QStringList ListSh;                             // names with a column group, sorted
  int FixCol = 4, TabCol = 1;
  std::array<QString, 4> SInd;
  std::function<void(int percent)> progress;
  std::function<void(bool)> video;

  // The account list of the window: each distinct name once, at its lowest
  // account.
  static QStringList ShItems(const ShNames& names);
  // Thresholds per operator: SQL mode OPTIONS, file mode "options.ini".
  QString DaysSection() const;
  void LoadDays(bool sql);
  void SaveDays(bool sql) const;
  // An edit's text as a threshold; def when it is no whole number.
  static int ReadDay(const QString& text, int def);

  void Work(bool sql);
  // What the object keeps from its runs for the next one, in bytes (rows,
  // entries, indexes, sort keys), and giving it all back.
  size_t KeptBytes() const;
  void ReleaseKept();

  int ColCount() const { return int(ListSh.size()) * TabCol + FixCol; }
  int RowCount() const { return int(StGRep.size()) + 1; }
  QString Heading(int col) const;
  // The text and background of a cell; row counts the list's rows from 0.
  QString AsString(int col, int row) const;
  // 0 for the window's colour, else 0xRRGGBB.
  uint32_t AsColorBk(int col, int row) const;
  // The list as shown, heading row first.
  RepGrid Grid() const;
  // "Отчет (текст с разделителями).csv": every cell trimmed and a TAB, each
  // row ending in a blank and CR LF, Windows-1251.
  QByteArray CsvText() const;
  static bool StGRepCompXE(const TRecScanOst& a, const TRecScanOst& b);

 private:
  QString key(double model, const QString& name) const;
  QString key(const Baz& b) const;
  QString key(const Prihod_2& l) const;
  bool selected(int n) const;
  void workFile();
  void workSQL();
  void receipt(TDateTime d, const Prihod_2& t);
  void transfer(TDateTime d, int32_t hi, int32_t hp, int id);
  // The number of a line's row key, -1 when no card has it.
  int lineId(const Prihod_2& l) const;
  int lineId(double model, const QString& name) const;
  int codeId(double model) const;
  void card(const Baz& b, const std::vector<double>& kol);
  TDateTime cardDate(const Baz& b);
  std::unordered_map<int32_t, TDateTime> dates_;
  bool noDates_ = false;
  void plan();
  const TRecScanOstSh* entry(int col, int row) const;
  uint32_t band(TDateTime d) const;
  QString selText_;
  QString filter_;
  // The indexes: a number per row key and per distinct account name, the
  // key's row while collecting (or -1) and the entries by (name, key).
  int keyId(const QString& key);
  // The card's key number: by its key text when rows are keyed by name,
  // else by its code alone.
  int cardId(const Baz& b, const QString& key);
  bool byName_ = false;  // the keying of the last Work
  std::unordered_map<QString, int> keyIds_;
  // The numbers by goods code when rows are keyed by code (keyIds_ then
  // stays empty): the lines of the documents find their row without a key
  // text.
  FlatIndex<int64_t, int, SpreadHash> codeIds_;
  std::vector<int> rowOfKey_;
  std::vector<int> shId_;
  std::unordered_map<QString, int> nameIds_;
  ScanEntryChains entries_;
  // A card's entries by name number while the card is booked (else null).
  std::vector<TRecScanOstSh*> cardEntries_;
  // One receipt's line codes and rows, keyed by code.
  std::vector<qint64> lineCodes_;
  std::vector<int> lineRows_;
  std::vector<char> listed_;  // by name number: the name is in ListSh
  std::vector<std::array<double, 3>> totalsById_;
  // The account totals of Kol, SumZ, SumR by name, and over all entries.
  std::unordered_map<QString, std::array<double, 3>> totals_;
  std::array<double, 3> grand_{};
  void sortRows();
  // The sort's keys (the names' bytes in sortNames_) and the sorted rows,
  // kept for the next run.
  std::vector<std::pair<std::pair<size_t, size_t>, size_t>> sortKeys_;
  std::string sortNames_;
  std::vector<TRecScanOst> sorted_;
};

}  // namespace lmw::reports
