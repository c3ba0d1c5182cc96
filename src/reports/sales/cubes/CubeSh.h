#pragma once
// The sales structure by accounting accounts: one row per goods item sold
// in a period, one column group per account name that sold it (quantity,
// latest transfer into the account, sums at three prices, serial numbers),
// the goods item's rating and stock over all accounts in front and its
// totals behind, the accounts' totals in the last row. QtCore.
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "base/dates/DateTime.h"
#include "common/text/TextKeyMap.h"
#include "model/reports/sales/RecCubeSh.h"
#include "reports/framework/RepGrid.h"

namespace lmw {
struct Prihod_2;
}

namespace lmw::reports {

class TRepCubeSh {
 public:
  struct Cond {
    QString EdName;
    bool CBoxName = false, CBoxSumZ = false, CBoxSumR = false, CBoxSumU = false, CBoxDat = false, CBoxSN = false;
    QStringList CheckedSh;  // the ticked account names of CLBoxSh, in list order
  } C;

  std::array<QString, 101> ShName;  // account names by code 0..100
  QString FName;
  TDateTime datb = 0, date = 0;
  TextKeyMap<int> ListSh;  // account names with sales (the column groups)
  // The goods rows: the right-trimmed name and its row, sorted by the name
  // once the sales pass ends.
  std::vector<std::pair<QString, std::unique_ptr<TRecCubeSh>>> ListT;
  std::vector<std::unique_ptr<TRecCubeSh>> StGRep;  // the sales cells
  RepGrid StGrid;
  std::function<void(int stage, int percent)> progress;

  // The account names and the sorted list of distinct ones for CLBoxSh
  // (the storage decides where the names come from).
  void FillShNames();
  QStringList ShListItems() const;
  // The name of an account code; empty outside 0..100.
  QString ShNameOf(int32_t h) const;

  void Work();
  void SetNkFile();
  void SetNkSQL();
  void PrintGrid();

  TRecCubeSh* Find(const Prihod_2& tl, const QString& FindNameSh, bool FlagAdd);
  TRecCubeSh* Find(const QString& SelNN, const QString& FindNameSh);
  double FindG(const QString& NN, const QString& FindNameSh, TDateTime& D, double& Sum1, double& Sum2, double& Sum3,
               QString& InfoS) const;
  // A sum over the goods item NN (empty: every item) and the account named
  // *FindNameSh (nullptr: every account; an unnamed account is one too).
  double FindSum(const QString& NN, const QString* FindNameSh, int Code) const;
  bool AccountPasses(const QString& name) const;

 private:
  void addSale(const Prihod_2& t, const QString& nameSh, TDateTime d);
  void transferLine(const QString& key, const QString& nameSh, TDateTime d, bool sql);
  void readTransferFiles(const QString& zPath, const QString& tPath);
  void takeRating();
  void addStock(const QString& key, double q, double zc, double pc);
  TRecCubeSh* goodsRow(const QString& key);
  QString filter_;
  TextKeyMap<TRecCubeSh*> ListItems;  // "account-goods key" to its cell
  std::unordered_map<QString, size_t> rowAt_;  // goods key to its first row
};

// The two sides of the account names: trimmed additional name, else name,
// from the directory; from the database, written back into its tables.
void LoadCubeShNamesFile(std::array<QString, 101>& names);
void LoadCubeShNamesSQL(std::array<QString, 101>& names);

}  // namespace lmw::reports
