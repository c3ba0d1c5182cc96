#pragma once
// The SalesWorks member of the sales-force exchange: the dBase tables of
// "\OUT" (payers, outlets, goods, price lists, current and daily stock,
// documents, debts), the orders and payments of "\IN" turned into packages
// for the handheld order intake, the settings beside the profile and the
// two merchandiser files.
#include <QDate>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <set>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "base/dates/DateTime.h"
#include "exchange/salesforce/agentplus/AgentPlus.h"
#include "exchange/salesforce/optimum/Optimum.h"
#include "exchange/salesforce/shared/SfaSkeleton.h"
#include "reports/framework/FlatIndex.h"

namespace lmw::ini {
class IniFile;
}

namespace lmw::sfa {

inline constexpr int kSwPriceSlots = 17;

// What the SalesWorks window keeps besides the skeleton's profile (mobSWE.ini
// section "1").
struct SwProfile {
  QString DefMerchID = QStringLiteral("2800010");
  QString WarehCode = QStringLiteral("VRN-1");
  QString MainPriceID = QStringLiteral("2800000");
  bool MainPriceFlag = true;
  bool ControlCen = false;
  QString EdControlCen;
  std::array<QString, kSwPriceSlots> DopPrice, NameDopPrice;
  QString Import = QStringLiteral("Import"), Export = QStringLiteral("Export");
  SwProfile() { DopPrice.fill(QStringLiteral("(нет)")); }
  static SwProfile Load(const ini::IniFile& ini);
  // The caller holds the store's write lock.
  bool Save(ini::IniFile& ini) const;
};

// A merchandiser's link of "SWConf.txt" (code;group;account;name): the
// client group and the money account; read as the Агент+ table is
// (AgentMerchList: group above 100, account 0 or more, the first line of a
// code kept).
using SwMerch = AgentMerch;
// "SWConf2.txt" (code;client): the client code to its merchandiser.
std::map<QString, QString> SwMerchList2(const QString& text);
// The two files of the COMMON folder (Windows-1251); a missing one reads as
// empty. Save writes the text whole under the store's write lock.
QString LoadSwConf(const QString& name);
void SaveSwConf(const QString& name, const QString& text);

// Goods codes in an index: four codes that differ only in their last two
// bits share a line of four slots, placed by the rest of the code
// (Fibonacci hashing: the product's middle bits). The codes of a store
// mostly come one after another, and a walk of them then meets each line
// once instead of waiting for memory at every code.
struct SwCodeHash {
  size_t operator()(qint64 code) const {
    const uint64_t c = uint64_t(code);
    return size_t((((c >> 2) * 0x9e3779b97f4a7c15ULL) >> 32) << 2 | (c & 3));
  }
};

// The movement of one goods item over the fourteen days of the period (day
// 14 gathers every later day) and its stock at the start.
struct SwArhMove {
  std::array<double, 15> M{};
  double Ost = 0;
  // The stock at the end of day Ind (Ost for Ind below 0).
  double GetKol(int Ind) const;
};

// The movements by goods code: the items in one array in the order their
// codes came, found through an index of the codes (a node each cost an
// allocation and a miss per booked line).
class SwMoveList {
 public:
  using value_type = std::pair<qint64, SwArhMove>;
  using mapped_type = SwArhMove;
  // The code's movement, made empty when new; valid until the next new code.
  SwArhMove& operator[](qint64 code);
  // Starts loading the index's slot of a code looked up soon.
  void prefetch(qint64 code) const { index_.prefetch(code); }
  bool empty() const { return items_.empty(); }
  size_t size() const { return items_.size(); }
  void reserve(size_t n);
  void clear();
  std::vector<value_type>::const_iterator begin() const { return items_.begin(); }
  std::vector<value_type>::const_iterator end() const { return items_.end(); }

 private:
  std::vector<value_type> items_;
  reports::FlatIndex<qint64, uint32_t, SwCodeHash> index_;
};

// A goods item of the tables: what they take of its newest card (the
// texts in Windows-1251 as the card holds them).
struct SwGoods {
  qint64 Code = 0;
  QByteArray Name;   // the card's name
  QByteArray Name5;  // the producer's code, trimmed
  double P_c = 0, Pnds = 0, Mip = 0, Mip2 = 0;
  double OstCount = 0;  // the current stock on the run's account
};

// The goods list in the order of the codes' texts, found by code.
class SwGoodsList {
 public:
  void clear();
  size_t size() const { return items_.size(); }
  bool empty() const { return items_.empty(); }
  std::vector<SwGoods>::iterator begin() { return items_.begin(); }
  std::vector<SwGoods>::iterator end() { return items_.end(); }
  std::vector<SwGoods>::const_iterator begin() const { return items_.begin(); }
  std::vector<SwGoods>::const_iterator end() const { return items_.end(); }
  SwGoods* find(qint64 code);
  const SwGoods* find(qint64 code) const;
  // The item of a code, added at the end when it is new (true); put the
  // list in order once all are added; an item's place in the order it was
  // added is the list's size before it came.
  std::pair<SwGoods*, bool> add(qint64 code);
  // Starts loading the index's slots of a code looked up soon.
  void prefetch(qint64 code) const { index_.prefetch(code); }
  // Room for n items without growing.
  void reserve(size_t n);
  // The places the items had, given their places in the order (placeOf[i]
  // for the item added i-th) where asked for.
  void putInOrder(std::vector<uint32_t>* placeOf = nullptr);
  // Bytes of an item's text kept by the list until it is cleared, given as
  // a QByteArray over them: a goods list's hundred thousand names take a
  // few blocks, not an allocation each. A copy of such a text lives no
  // longer than the list's items.
  QByteArray keepText(std::string_view bytes);
  // The name an order package gives the goods item of a code.
  QString PackageName(qint64 code) const;

 private:
  std::vector<SwGoods> items_;
  std::vector<SwGoods> spare_;  // putInOrder's list of the run before, emptied
  // The blocks of kept texts, the one filled now and the bytes used of it;
  // kept for the next run.
  std::vector<std::unique_ptr<char[]>> texts_;
  size_t textBlock_ = 0, textUsed_ = 0;
  // A code and its item's place: a look-up reads the items only once found.
  reports::FlatIndex<qint64, uint32_t, SwCodeHash> index_;
};

// An unpaid sales invoice of the debt list (number, client, date, sum,
// payments booked), as the Агент+ debts keep it.
using SwDebt = AgentDebt;

struct SwState {
  QString MobDir;  // the exchange folder
  int Sh = 0, Org01 = 0, Org02 = 0;
  GroupSet SetGr;
  QString SetGrK;
  TDateTime DatBegin = 0, DatEnd = 0;  // whole days, [begin, end)
  QString DefMerchID, WarehCode, MainPriceID;
  bool FlagMainPrice = true;
  bool ControlCen = false;
  QString EdControlCen;
  std::array<QString, kSwPriceSlots> DopPrice, NameDopPrice;  // file name shown, SalesWorks code
  bool FlagAutoRep = false;

  SwGoodsList ListB;
  // The opening stock on every account by code, in the order of the codes.
  std::vector<std::pair<qint64, double>> ListInitB;
  std::set<QString> ListCodeKl;
  std::set<QString> ListOrder;
  std::map<QString, SwDebt> ListDolg;  // by the invoice number's text
  std::map<QString, SwMerch> ListMerch;
  std::map<QString, QString> ListMerch2;
  SwMoveList ListMove;  // by the goods code

  std::function<void(int)> progress;        // the step reached (of 20)
  std::function<void(const QString&)> log;  // a line of the run's log
  void Log(const QString& s) const {
    if (log) log(s);
  }
  QString OutBox() const { return MobDir + QStringLiteral("/OUT"); }
  QString InBox() const { return MobDir + QStringLiteral("/IN"); }
  QString SWDir() const { return MobDir + QStringLiteral("/SW_zakaz"); }
  QString SWMoneyDir() const { return MobDir + QStringLiteral("/SW_money"); }

  // The SalesWorks code of a client's sales representative: its own line of
  // "SWConf2.txt", else the first "SWConf.txt" line of its group, else the
  // default code ("0" when that is empty).
  QString MerchandiserOfClient(int32_t kod, int32_t group) const;
  // The price-list file of a slot (0-based) in use: its code is filled and
  // "\Price\<name>.prc" exists; empty otherwise.
  QString PriceSlotFile(int slot) const;
};

// A run's writing of its tables (SwExport.cpp).
struct SwWriting;

class SwExport {
 public:
  explicit SwExport(SwState& s) : s_(s) {}
  // The whole run into "\OUT" in the tables' order, under the store's write
  // lock (released on every way out); raises on a file or database error.
  void ExportAll();

  void LoadGoodsList();
  void LoadDebts();
  void ExportLocalProducts();
  void ExportProductDetails();
  void ExportPriceLists();
  void ExportOutletPriceForms();
  void ExportInitialStock();
  void ExportOutletDebts();
  void ExportDebtDetails();
  void ExportSalesOut();
  void ExportSalesIn();
  void ExportArchiveStock();
  void ExportParComp();
  void ExportOutlets();
  // The debt of a client: its unpaid invoices owing more than 1.00.
  double ClientDebt(int32_t kod) const;

 private:
  // The posted complete sales invoices numbered above 0, read once a run.
  struct Line {
    int32_t nn, s;
    double kol, cz, czg, pnds;
  };
  struct Invoice {
    int32_t n, kod;
    TDateTime date;
    QString prim, prim2;
    std::vector<Line> lines;
  };
  template <class Fn>
  void forSelectedClients(Fn fn);
  // Those dated from debtsFrom on or within the period, read once for the
  // same dates: the lines of the others are not read.
  const std::vector<Invoice>& invoices(TDateTime debtsFrom);
  QString path(const char* table) const;
  // The opening stock's sums by code (gathered apart from the run's state),
  // and the sums booked into the run's state.
  std::vector<std::pair<qint64, double>> openingStock() const;
  void bookOpeningStock(std::vector<std::pair<qint64, double>>&& sums);
  class OpeningStockRun;
  SwState& s_;
  std::vector<Invoice> docs_;
  bool docsRead_ = false;
  TDateTime docsFrom_ = 0, docsBegin_ = 0, docsEnd_ = 0;  // the dates docs_ was read for
  TDateTime debtsFrom_ = std::numeric_limits<double>::infinity();  // LoadDebts' first date (none before it)
  std::map<int32_t, double> debtOf_;
  // The cards LoadGoodsList met, newest first as SwGoods gives them, with
  // their stock blocks: the current stock is then read from the blocks
  // alone (file mode), not from the cards again.
  struct Card {
    double model;
    int32_t s, uk;
    // The goods item of the card's code in ListB, kNoItem where the card
    // was not taken into the list.
    uint32_t item;
  };
  static constexpr uint32_t kNoItem = std::numeric_limits<uint32_t>::max();
  std::vector<Card> cards_;
  bool cardsMet_ = false;
  // ExportAll's, while it runs: the tables' files go to its pipe. Each
  // table of a step called alone is written as it is made.
  SwWriting* writing_ = nullptr;
};

// The processing run: the goods list and the registry loaded under the
// read lock, then the order and payment tables of "\IN" turned into
// packages, each order once.
class SwImport {
 public:
  explicit SwImport(SwState& s) : s_(s) {}
  void ProcessIncoming();
  void ImportOrders(const QString& headPath, const QString& linePath);
  void ImportPayments(const QString& payPath, const QString& invPath);
  QString RegistryPath() const;

 private:
  SwState& s_;
};

// The number of a SalesWorks invoice reference ("RN-20240305-123"): its
// third "-" part, empty when there are fewer than three.
QString SwInvoiceNumber(const QString& invoiceNo);
// A D field as the table class gives it ("dd.mm.yy"), or an invalid date.
QDate SwTableDate(const QString& text);

}  // namespace lmw::sfa
