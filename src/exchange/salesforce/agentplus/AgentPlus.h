#pragma once
// The Агент+ member of the sales-force exchange: the four XML files of
// "\OUT" (customers, stock, debts, sales), the order files of "\IN" turned
// into order packages in "\AP_zakaz", the representatives' table
// "AgPConf.txt" and the price-list names of "\PRICE".
#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "base/dates/DateTime.h"
#include "exchange/salesforce/optimum/Optimum.h"
#include "exchange/salesforce/shared/SfaSkeleton.h"

namespace lmw::sfa {

// An unpaid sales invoice of the debt list.
struct AgentDebt {
  int32_t DocNom = 0, DocKl = 0;
  TDateTime DocDate = 0;
  double DocSum = 0, MoneySum = 0;
  double DolgSum() const { return DocSum - MoneySum; }
};

// A sales representative's link of the settings table: the client group
// and the money account.
struct AgentMerch {
  int GrCode = 0, ShM = 0;
};

struct AgentState {
  QString MobDir;  // the exchange folder
  int Sh = 0, Org01 = 0;
  GroupSet SetGr;
  QString SetGrK;
  TDateTime DatBegin = 0, DatEnd = 0;  // [begin, end)
  bool FlagAutoRep = false;
  QString WarehCode = QStringLiteral("000097");

  GoodsList ListB;
  std::map<QString, AgentDebt> ListDolg;
  std::set<QString> ListCodeKl;
  std::map<QString, QString> ListDecodeT;   // article -> goods code
  std::map<QString, AgentMerch> ListMerch;  // representative code -> link (kept, not read by the runs)

  std::function<void(int)> progress;
  std::function<void(const QString&)> log;
  void Log(const QString& s) const {
    if (log) log(s);
  }
  QString OutBox() const { return MobDir + QStringLiteral("/OUT"); }
  QString InBox() const { return MobDir + QStringLiteral("/IN"); }
  QString APDir() const { return MobDir + QLatin1Char('/') + QLatin1String(SfaMemberOf(Member::AgentPlus).packageDir); }
};

class AgentExport {
 public:
  explicit AgentExport(AgentState& s);
  ~AgentExport();
  // The run under the store's write lock (released on every way out);
  // raises on a file error.
  void ExportAll();
  void LoadDolgList();
  void ExportTotals();
  void ExportDebts();
  void ExportSales();
  void ExportCustomers();

 private:
  void writeFile(const QString& prefix, const QString& root, const QString& rootEnd, const QStringList& items) const;
  void writeBytes(const QString& prefix, const QByteArray& bytes) const;
  // The goods list's codes as the stock and sales steps read them: each
  // code's article and stock, in the list's order. A whole run makes it
  // from its own walk of the cards (the list's rows are made beside it); a
  // step called alone makes it from the list.
  struct Goods;
  Goods& goods();
  AgentState& s_;
  // The cards the run's goods walk met, newest first, while cardsMet_.
  std::vector<GoodsCardBlock> cards_;
  bool cardsMet_ = false;
  std::unique_ptr<Goods> goods_;
  bool goodsMade_ = false;
};

class AgentImport {
 public:
  explicit AgentImport(AgentState& s) : s_(s) {}
  void ProcessIncoming();
  void OrderFileToPackages(const QString& path);

 private:
  AgentState& s_;
};

// The client code of a KontragKod: the text between its first and second
// "-" ("VRN-1234-TT" gives "1234"), the value unchanged without "-".
QString AgentClientCode(const QString& kontragKod);
// The payment schedule's identifier as a day count (the six of the table),
// any other value unchanged.
QString AgentSchedule(const QString& payShedule);
// An ITEM line of the outgoing files: the attributes escaped.
QString AgentItem(const std::vector<std::pair<QString, QString>>& attrs);

// The representatives of the settings table: each line trimmed and ended
// by ";", part 0 the code, part 1 a client group above 100, part 2 a money
// account of 0 or more (-1 when not a number); other lines are left out.
std::map<QString, AgentMerch> AgentMerchList(const QString& table);

// "\AgPConf.txt" of the COMMON folder (Windows-1251): the representatives'
// table of the settings page; empty when missing or unreadable.
QString LoadAgentConf();
// Writes it whole under the store's write lock; raises on a file error.
void SaveAgentConf(const QString& text);
// The price-list names of "\PRICE\*.prc" of the database folder (created
// when missing), without the extension, in name order.
QStringList PriceListNames();

}  // namespace lmw::sfa
