#pragma once
// What the SQL work window does, without its widgets: the run pattern of a
// transfer (warning, backup, confirmation, the store's read lock), the
// schema steps, the index upkeep, the database information and the
// duplicate-batch check. Questions go to the window through Ask; progress
// goes into Memo, which the window shows.
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "db/Schema.h"
#include "platform/fb/Connection.h"

namespace lmw {

class TDataMod;
class TStoreTransfer;

class TSqlWork {
 public:
  // A Yes/No question; warn true for the destructive warning (No as
  // default). True for Yes.
  using Ask = std::function<bool(const QString& text, bool warn)>;
  // Which data a transfer destroys before it fills its area.
  enum class Warn { None, Lists, Clients, Money, Documents };

  TSqlWork(TDataMod& dm, Ask ask);
  // On the program's data module.
  explicit TSqlWork(Ask ask);
  // Rolls back the test transactions.
  ~TSqlWork();

  // The window's own connection, on the data module's settings.
  fb::Connection DataBase;
  QStringList Memo;
  QString LabInd = QStringLiteral("***");

  static QString warnText(Warn w);
  // Runs a transfer through the pattern: the destructive warning (unless
  // None), the backup (when asked), "Продолжить операцию ?", then the
  // transfer under the store's read lock, released on every path. False
  // when an answer stopped it. Errors of the transfer reach the caller.
  bool RunTransfer(Warn warn, bool backup, const std::function<void()>& transfer);
  // One transfer of the store through the run pattern; the index label
  // follows what the transfer left.
  bool Transfer(Warn warn, bool backup, void (TStoreTransfer::*op)());
  // The backup before a transfer, into the data folder's "DB"; the name
  // made is returned.
  QString BackUpBeforeMove();
  static QString backupName(const QString& dataDir, const QDateTime& at);

  bool RunStep(SchemaStep step);
  void IndexOff();
  void IndexOn();
  void IndexRebuild();
  void Info();
  // The duplicate batches listed, or merged when correct is set.
  void DblControl(bool correct);
  // The store against the database: money and planned money, with full
  // also the four kinds of current documents, and the current stock. Runs
  // under the store's read lock.
  void TotalControl(bool FlagFull);
  // The stock cells of one goods code side by side, store then database
  // (under the store's read lock); and of every goods code of the
  // database, both dates packed as the store keeps them.
  void ShowModelCompare(int32_t code);
  void ShowAllModelsCompare();
  // The stock test of every goods code of the database.
  void ControlOstAll(bool errorsOnly);
  // Reads every sales invoice with its lines; a failing one is listed.
  void TestNklRead();

  // The transaction test: two no-wait transactions of this window that
  // try to hold the row "test1" of BLOCKNAME. n is 1 or 2.
  void StartTest(int n);
  void FinishTest(int n);
  void RollBackTest(int n);

  // The data module the work runs on, for the merges and transfers the
  // window starts.
  TDataMod& DataModule() { return dm_; }

 private:
  void attach();
  std::vector<int32_t> distinctModels();
  struct TestTrans;
  TestTrans& test(int n);
  std::unique_ptr<TestTrans> tests_[2];
  TDataMod& dm_;
  Ask ask_;
};

}  // namespace lmw
