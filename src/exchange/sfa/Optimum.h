#pragma once
// The ОПТИМУМ member of the sales-force exchange: the export run (the
// "DMT_Set_*.txt" reference, stock, document and debt files, and in SQL
// mode the daily stock report per branch account), the request files, and
// the processing of the answer files into order packages for the handheld
// order intake, each document once.
#include <QString>
#include <array>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "base/DateTime.h"
#include "exchange/sfa/SfaSkeleton.h"
#include "model/goods/BzListRec.h"

namespace lmw::sfa {

// The goods of a run by the code's decimal text, the newest card of a code.
using GoodsList = std::map<QString, TBzListRec>;

// Fills list (and toList with the goods of toGroups) from the goods
// batches, newest first: codes above 1000 of the groups set (all when
// empty); a code already present keeps its row.
void LoadGoodsList(GoodsList& list, const GroupSet& groups, GoodsList* toList = nullptr,
                   const GroupSet& toGroups = GroupSet());
// The rows of a list by the goods code, for lookups code by code.
std::unordered_map<qint64, TBzListRec*> IndexByCode(GoodsList& list);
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
  // gathered once a run (a map's walk waits on each node in turn), anew at
  // each call outside a whole run.
  struct GoodsRef {
    TBzListRec* row;
    size_t codeAt, codeLen;  // the code's 1251 bytes in codeBytes_
  };
  const std::vector<GoodsRef>& goods();
  std::string_view codeOf(const GoodsRef& g) const { return {codeBytes_.data() + g.codeAt, g.codeLen}; }
  std::vector<GoodsRef> goods_;
  std::string codeBytes_;
  bool goodsKept_ = false;
  void write(const QString& name, const QStringList& lines) const;
  template <class Fn>
  void forClients(bool withDocuments, Fn fn);
  CdcState& s_;
  std::vector<Doc> docs_;
  bool docsRead_ = false;
  TDateTime debtsFrom_ = 0;  // the debts' first day, as the invoices were read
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

 private:
  CdcState& s_;
};

}  // namespace lmw::sfa
