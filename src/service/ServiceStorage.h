#pragma once
// What the service procedures do differently in the two storage modes: the
// opening stock collection, the passes that gather the stock moves, the
// restore of the current stock, and the repairs of the store's own files.
// The file side works over the store, the SQL side over the data module;
// serviceStorage() gives the one of the mode the configuration chose.
#include <QString>
#include <array>
#include <cstdint>
#include <vector>

#include "base/dates/DateTime.h"

namespace lmw {

class TInitBazCollect;
class StockMoves;
class TRepBTestCore;
class TFormBRestoreCore;
class TSelDelDocCore;
class TDelBDCore;
class FileSetSwap;
class TPortalArhCore;
struct Baz;

class ServiceStorage {
 public:
  virtual ~ServiceStorage() = default;

  // The opening stock collection: its files opened (file mode), its cards
  // loaded, and the figures it answers (fig: TInitBazCollect's kinds).
  virtual void OpenOpening(TInitBazCollect& c, TDateTime D) = 0;
  virtual void LoadOpening(TInitBazCollect& c) = 0;
  virtual double OpeningFigure(TInitBazCollect& c, int fig, int32_t Pst, int32_t Sek, double Model, int32_t H,
                               int32_t Size) = 0;
  virtual void OpeningKolSum(TInitBazCollect& c, int32_t Pst, int32_t H, double Model, double& Kol, double& SumZ,
                             double& SumU) = 0;
  virtual double OpeningKol(TInitBazCollect& c, int32_t Pst, int32_t H, double Model, double CenZ, double CenU,
                            int32_t DtPr, int32_t Sek) = 0;
  virtual void OpeningRecSums(TInitBazCollect& c, const Baz& b, int32_t hh, double Kol, double& SumZ,
                              double& SumU) = 0;
  virtual double OpeningCardKol(TInitBazCollect& c, int32_t uk, int32_t ID, int32_t hh) = 0;
  // The opening values of each account (and its containers in file mode).
  virtual void OpeningTotals(int ks, std::array<double, 101>& z, std::array<double, 101>& u,
                             std::array<std::array<int32_t, 101>, 3>& box) = 0;
  // The database keeps no containers.
  virtual bool KeepsBoxes() const = 0;

  // The stock moves' passes: the opening stock, and the documents up to the
  // end date for the monthly snapshot, the temporary base and the check of
  // the current stock.
  virtual void OpeningStock(StockMoves& m) = 0;
  virtual void SnapshotMoves(StockMoves& m, TDateTime& beginDate) = 0;
  virtual void TempBaseMoves(StockMoves& m) = 0;
  virtual void RunStockCheck(TRepBTestCore& m) = 0;
  virtual void StockCheckPasses(TRepBTestCore& m) = 0;
  // A packed date as the batch identity compares it. Every date but the
  // empty one comes back as it is: the stock moves call this for that one
  // alone.
  virtual int32_t IdentityDate(int32_t packed) const = 0;

  // The restore of the current stock: the check and the repair in one run
  // (the store's write lock, or one database transaction), and the repair.
  virtual QString RestoreRun(TFormBRestoreCore& c) = 0;
  virtual QString Restore(TFormBRestoreCore& c) = 0;
  // The restore's protocol shows the reserve and the containers, and the
  // restore by invoices is offered.
  virtual bool RestoreKeepsReserveAndBoxes() const = 0;
  virtual bool RestoresByInvoices() const = 0;

  // The repairs of the store's files (double batches, the opening reserve,
  // the test documents, the counterparties' codes and cards).
  virtual bool RepairsStoreFiles() const = 0;
  // The number of counterparty cards past the first thousand.
  virtual int64_t CounterpartyCount() = 0;

  // The partial deletion once the new opening stock stands in the set's
  // side files (empty names: it is not recomputed): the store's opening
  // debts and documents go into the set, or the database's opening stock
  // and documents change in one transaction; then the set is committed.
  virtual void PartialDelete(TSelDelDocCore& c, FileSetSwap& set, const QString& initBaza,
                             const QString& initKcc) = 0;
  // The money operations dated before D deleted, their amounts moved into
  // the opening debts (the database: those of each own organisation orgs
  // and then the firm's).
  virtual void DeleteMoney(TDelBDCore& c, TDateTime D, const std::vector<int32_t>& orgs) = 0;
  // The exchange with the archive warehouse: what the export sends, and
  // the archiving of money operations.
  virtual void ExportArchive(TPortalArhCore& c) = 0;
  virtual void ArchiveMoney(TPortalArhCore& c) = 0;
};

// The storage of the mode in force (picked at each call: the configuration,
// or a test, sets the mode).
ServiceStorage& serviceStorage();

}  // namespace lmw
