#pragma once
// The ОПТИМУМ member of the sales-force exchange: the export run (the
// "DMT_Set_*.txt" reference, stock, document and debt files, and in SQL
// mode the daily stock report per branch account), the request files, and
// the processing of the answer files into order packages for the handheld
// order intake, each document once.
#include <QString>
#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <iterator>
#include <functional>
#include <map>
#include <memory>
#include <new>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

#include "base/dates/DateTime.h"
#include "base/OrderedWalk.h"
#include "clients/KlCondOnce.h"
#include "exchange/salesforce/shared/SfaSkeleton.h"
#include "model/goods/BzListRec.h"

namespace lmw::sfa {

// The goods of a run by the code's decimal text, the newest card of a code.
// A row stays where it was added (a card is copied once, into its row); an
// index keeps the rows in key order for the walks and the searches.
class GoodsList {
 public:
  using value_type = std::pair<QString, TBzListRec>;
  using iterator = OrderedWalk<GoodsList, value_type>;
  using const_iterator = OrderedWalk<const GoodsList, const value_type>;

  iterator begin() { return {this, 0}; }
  iterator end() { return {this, order_.size()}; }
  const_iterator begin() const { return {this, 0}; }
  const_iterator end() const { return {this, order_.size()}; }
  size_t size() const { return order_.size(); }
  bool empty() const { return order_.empty(); }
  void clear() {
    rows_.clear();
    order_.clear();
  }
  iterator find(const QString& key);
  const_iterator find(const QString& key) const;
  size_t count(const QString& key) const { return find(key) != end() ? 1 : 0; }
  // The row of a key; std::out_of_range when there is none.
  TBzListRec& at(const QString& key);
  const TBzListRec& at(const QString& key) const;
  // The row of a key put in its place; a key present keeps its row (false).
  std::pair<iterator, bool> emplace(const QString& key, TBzListRec row);
  // Rows of cards whose codes the list does not hold yet, added as they
  // come; putInOrder then gives them their places, all at once.
  void appendNew(const Baz& card);
  // Room for n more rows taken now, by the calling thread's heap: rows
  // added on another thread then lie where this thread's heap keeps what
  // it freed for the next run.
  void reserve(size_t n) { rows_.reserve(rows_.size() + n); }
  void putInOrder();

 private:
  // The rows in blocks of 64 taken at once: a row (a goods card) is about a
  // kilobyte, which a deque would allocate alone. A block's room is taken
  // bare and each row made in it as it is added, a card copied straight
  // into its row. A row stays where it was made.
  class Rows {
   public:
    Rows() = default;
    ~Rows() { clear(); }
    Rows(const Rows& o) {
      for (size_t i = 0; i < o.n_; ++i) ::new (slot()) value_type(o[i]), ++n_;
    }
    Rows& operator=(const Rows& o) {
      if (this != &o) *this = Rows(o);
      return *this;
    }
    Rows(Rows&& o) noexcept : blocks_(std::move(o.blocks_)), n_(std::exchange(o.n_, 0)) {}
    Rows& operator=(Rows&& o) noexcept {
      if (this != &o) {
        clear();
        blocks_ = std::move(o.blocks_);
        n_ = std::exchange(o.n_, 0);
      }
      return *this;
    }
    value_type& operator[](size_t i) { return blocks_[i / kBlock].get()[i % kBlock]; }
    const value_type& operator[](size_t i) const { return blocks_[i / kBlock].get()[i % kBlock]; }
    size_t size() const { return n_; }
    void clear() {
      for (size_t i = 0; i < n_; ++i) (*this)[i].~value_type();
      blocks_.clear();
      n_ = 0;
    }
    // Room for n rows in all, taken now (by the thread that calls it), none
    // of it touched.
    void reserve(size_t n) {
      while (blocks_.size() * kBlock < n) blocks_.emplace_back(static_cast<value_type*>(::operator new(kBlockBytes)));
    }
    // A new row at the end made of a key and a card.
    value_type& add(QString key, const Baz& card) {
      value_type* r = ::new (slot()) value_type(std::piecewise_construct, std::forward_as_tuple(std::move(key)),
                                                std::forward_as_tuple(card));
      ++n_;
      return *r;
    }
    // A new empty row at the end.
    value_type& add() {
      value_type* r = ::new (slot()) value_type();
      ++n_;
      return *r;
    }

   private:
    static constexpr size_t kBlock = 64;
    static constexpr size_t kBlockBytes = kBlock * sizeof(value_type);
    struct Bare {
      void operator()(value_type* p) const { ::operator delete(p); }
    };
    // Where the next row goes, a block taken when none has room.
    void* slot() {
      reserve(n_ + 1);
      return &blocks_[n_ / kBlock].get()[n_ % kBlock];
    }
    std::vector<std::unique_ptr<value_type, Bare>> blocks_;
    size_t n_ = 0;
  };
  size_t lowerBound(const QString& key) const;  // a place in order_
  template <class, class>
  friend class lmw::OrderedWalk;
  value_type& walkAt(size_t i) { return rows_[order_[i]]; }
  const value_type& walkAt(size_t i) const { return rows_[order_[i]]; }
  Rows rows_;
  std::vector<uint32_t> order_;  // rows_ in key order
};

// A goods card as the stock step needs it: its code, its group and where
// its stock block starts.
struct GoodsCardBlock {
  double model;
  int32_t s, uk;
};
// Fills list (and toList with the goods of toGroups) from the goods
// batches, newest first: codes above 1000 of the groups set (all when
// empty); a code already present keeps its row. With met, every card read
// (newest first) is added to it too.
void LoadGoodsList(GoodsList& list, const GroupSet& groups, GoodsList* toList = nullptr,
                   const GroupSet& toGroups = GroupSet(), std::vector<GoodsCardBlock>* met = nullptr);
// The stock on each of the accounts of every card a goods walk met (met as
// LoadGoodsList gives it, newest first), in the cards' file order as
// StockOn meets them: fn(model, group, k, kol) for accounts[k]. Only the
// cards' stock blocks are read where the store keeps them (file mode);
// else, and with met null, through StockOn, which gives fn no call for an
// account the store does not keep.
void StockOfCardsMet(const std::vector<int32_t>& accounts, const std::vector<GoodsCardBlock>* met,
                     const std::function<void(double, int32_t, size_t, double)>& fn);
// The package name of a goods code: the cleaned card name, or "Товар с
// кодом N" when the code is not in the list.
QString PackageGoodsName(const GoodsList& list, const QString& code);

// What a run of the ОПТИМУМ window works on: the window's controls as the
// run starts, and the lists it fills.
struct CdcState {
  QString OutBox;                                          // the exchange folder
  std::array<SfaBranch, 3> Branch;                         // accounts, organisations, names
  std::array<QString, 3> Org01Text, Org02Text;             // the entries' texts
  std::vector<std::pair<int, QString>> TickedGoodsGroups;  // list order: code, name
  std::vector<int> TickedClientGroups;                     // list order
  GroupSet SetGr, SetTO;
  QString SetGrK;
  TDateTime DatBegin = 0, DatEnd = 0;  // whole days, [begin, end)
  bool NotName5 = true;
  bool FlagAutoRep = false;
  int DayCount = 30;

  GoodsList ListB, ListTO;
  std::set<QString> ListCodeKl;
  std::set<QString> ListOrder;

  std::function<void(int)> progress;        // the step reached
  std::function<void(const QString&)> log;  // a line of the run's log
  void Log(const QString& s) const {
    if (log) log(s);
  }
};

class CdcExport {
 public:
  explicit CdcExport(CdcState& s) : s_(s) {}
  // The whole run in the set's order; file mode holds the store's write lock
  // for its length. Raises on a file error (the lock released).
  void ExportAll();

  void ExportStores();
  void ExportItemTypes();
  void ExportItemGroups();
  void ExportItems();
  void ExportStock();
  void ExportFirms();
  void ExportAgents();
  void ExportMobFaces();
  void ExportObjectsAttribute();
  void ExportPaymentTypes();
  void ExportPriceLists();
  void ExportPrices();
  void ExportClients();
  void WriteEmptySetFile(const QString& name);
  void ExportDocTypesAndDebts();
  void ExportDocuments();
  // SQL mode: "DMT_Set_ReportStock_<name>.txt" of the account's daily
  // closing stock over the last DayCount days.
  void ExportStockReport(int32_t sh, const QString& branchName);

  // The step names of the run, for the progress window's count.
  static int StepCount() { return 30; }

 private:
  // A sales invoice as the debt and document steps read it, gathered once
  // a run from the store.
  struct Line {
    double nn, kol, czg;
    int s;
  };
  struct Doc {
    int32_t n, kod, org;
    TDateTime date;
    bool f1, f2;
    std::vector<Line> lines;
  };
  const std::vector<Doc>& invoices();
  // The goods list in key order for the steps that walk it: its entries
  // gathered once a run, with what the steps write of each card, anew at
  // each call outside a whole run. The rows lie where the walk of the cards
  // made them, a kilobyte each and out of key order: each step reading
  // them again would wait on each row in turn.
  struct GoodsRef {
    TBzListRec* row;
    size_t codeAt, codeLen;  // the code's 1251 bytes in codeBytes_
    size_t nameAt, nameLen;  // the item's name, cut and cleaned, in nameBytes_
    qint64 code;
    double p_c, pnds;
    int32_t s;
    double ost[3];  // the stock step's counts, then put into the row
  };
  std::vector<GoodsRef>& goods();
  std::string_view codeOf(const GoodsRef& g) const { return {codeBytes_.data() + g.codeAt, g.codeLen}; }
  std::string_view nameOf(const GoodsRef& g) const { return {nameBytes_.data() + g.nameAt, g.nameLen}; }
  std::vector<GoodsRef> goods_;
  std::string codeBytes_, nameBytes_;
  bool goodsKept_ = false;
  void write(const QString& name, const QStringList& lines) const;
  template <class Fn>
  void forClients(bool withDocuments, Fn fn);
  CdcState& s_;
  std::vector<Doc> docs_;
  bool docsRead_ = false;
  // The cards the run's load met, newest first: the stock is then read
  // from their blocks alone (file mode), not from the cards again.
  std::vector<GoodsCardBlock> cards_;
  bool cardsMet_ = false;
  TDateTime debtsFrom_ = 0;  // the debts' first day, as the invoices were read
  // Whether a buyer's top group is among the ticked ones, asked once a
  // buyer while the ticked list stays as it was.
  bool clientTicked(int32_t kod);
  KlCondOnce ticked_ = KlCondOnce::topGroupInList(QString());
  QString tickedFor_;
};

// The request run's files: "DMT_Get_DocumentsEx.txt" and
// "DMT_Get_DocItemsEx.txt" in the exchange folder.
QStringList WriteRequestFiles(const QString& outBox);

// The processing run: the goods list and the registry loaded under the
// read lock, then the answer files turned into packages.
class CdcImport {
 public:
  explicit CdcImport(CdcState& s) : s_(s) {}
  void ProcessIncoming();
  void ImportDocuments();
  QString RegistryPath() const;
  // The item lines the document imports have split: each once a run that
  // takes a document, however many documents the answer has.
  int64_t ItemsLookedAt() const { return itemsLooked_; }

 private:
  CdcState& s_;
  int64_t itemsLooked_ = 0;
};

}  // namespace lmw::sfa
