#pragma once
// The goods distribution report: how the present stock of each goods code
// lies over the ticked accounts, with the total, the stock in minimum lots
// or the first transfer date into each account, and the sales rating; the
// text, the table and the table's search by section. QtCore.
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "model/reports/stock/StockRows.h"
#include "reports/stock/moves/CodeMap.h"
#include "store/records/RecordsDocs.h"
#include "store/records/RecordsGoods.h"
#include "reports/framework/RepGrid.h"

namespace lmw::reports {

class TRepTDisRun {
 public:
  // The model's row, named whole: the stock moves' cards declare a class of
  // the same name in this namespace, which a file including both headers
  // would take here instead, and so lay out this class otherwise.
  using TRepDistrib = lmw::TRepDistrib;
  bool CBoxSize = false, CBoxDat = false, CBoxMP = false, CBoxMPM = false, CBoxGrup = false, CBoxSek = false,
       CBoxRez = false, CBoxFullOst = false, CBoxName = false;
  QString EdSelSek, EdName;
  std::set<int> GrSet;
  // The ticked accounts in list order: number and list text.
  std::vector<std::pair<int32_t, QString>> ArrayIN;
  std::array<QString, 101> ShName;
  QString ComponentName = QStringLiteral("FormRepTDis");
  QString PrintFN;
  RepGrid StGrid;
  std::vector<std::unique_ptr<TRepDistrib>> StGRep;
  std::function<void(int stage, int percent)> progress;

  void Work();
  void WorkFile();
  void WorkSQL();
  double SumSelSh(const TRepDistrib& r) const;
  void sortRows();
  void Prune();
  void JoinByName();
  void LoadRatings();
  void Print();
  void VideoGrid();
  // The row order key: section and group as three digits when sorted by them, then the name.
  QByteArray Key(const TRepDistrib& r) const;
  // The stock records the file mode's runs have looked at so far, over the
  // process: of each card taken, the ticked accounts' (every account's for
  // the full total).
  static long long stockRecordsLookedAt();

 private:
  bool passes(const Baz& b) const;
  TRepDistrib& row(const Baz& b, int32_t size, bool sizeName);
  void transferLine(const Vdok_1& h, const Prihod_2& t, TDateTime d);
  bool movesBetweenPlaces(int32_t hi, int32_t hp) const;
  // mapped: the lines looked at through the file's kept mapping.
  void readTransfers(const QString& z, const QString& t, bool mapped);
  struct RowKey {
    double nn;
    int32_t sek, size;
    bool operator==(const RowKey& o) const { return nn == o.nn && sek == o.sek && size == o.size; }
  };
  RowKey key(double nn, int32_t sek, int32_t size) const { return {nn == 0 ? 0.0 : nn, CBoxSek ? sek : -1, size}; }
  int32_t selSek_ = -1;
  QString name_;
  // The rows with their keys (a key has one row), each code's chained from
  // the code's latest: one list for the run, where a list of its own for
  // each code took an allocation a row.
  struct Indexed {
    RowKey key;
    TRepDistrib* row;
    int next;  // the code's row made before, or -1
  };
  std::vector<Indexed> indexed_;
  CodeMap<int> latestOfCode_{-1};
  TRepDistrib* findRow(const RowKey& k) const;
  void indexRow(const RowKey& k, TRepDistrib* r);
  void clearIndex() {
    indexed_.clear();
    latestOfCode_.clear();
  }
  // The order keys of StGRep while it is built, one after another in one
  // run of bytes: a text of its own took an allocation a row.
  std::string keyBytes_;
  std::vector<size_t> keyEnds_;
  void appendKey(const TRepDistrib& r, std::string& out) const;
  void clearKeys() {
    keyBytes_.clear();
    keyEnds_.clear();
  }
};

// The search over the first column of the table: the typed text, the row
// found. Characters outside the allowed set empty the text.
struct TDisSearch {
  QString StFind, text;
  // Returns the row found (table row, from 1) or -1 with the failed-search signal given.
  int key(const RepGrid& g, QChar c, bool backspace);
};

}  // namespace lmw::reports
