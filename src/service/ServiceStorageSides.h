/*
 * Declares the file and the SQL implementation of one interface, so that a service procedure calls
 * serviceStorage() and needs no test of the mode itself. Neither class has data members: the state
 * of a run lives in the collector or form object passed in. Both override the same set of methods,
 * so a new pure virtual in the interface needs a body on each side before either can be created.
 */
#pragma once
// The two sides of the service's storage. Each method sits in the file of
// its topic (InitBaz.cpp, BRestore.cpp, ...) beside the code it uses.
#include "service/ServiceStorage.h"

namespace lmw {

class FileServiceStorage final : public ServiceStorage {
 public:
  void OpenOpening(TInitBazCollect& c, TDateTime D) override;
  void LoadOpening(TInitBazCollect& c) override;
  double OpeningFigure(TInitBazCollect& c, int fig, int32_t Pst, int32_t Sek, double Model, int32_t H, int32_t Size) override;
  void OpeningKolSum(TInitBazCollect& c, int32_t Pst, int32_t H, double Model, double& Kol, double& SumZ, double& SumU) override;
  double OpeningKol(TInitBazCollect& c, int32_t Pst, int32_t H, double Model, double CenZ, double CenU, int32_t DtPr, int32_t Sek) override;
  void OpeningRecSums(TInitBazCollect& c, const Baz& b, int32_t hh, double Kol, double& SumZ, double& SumU) override;
  double OpeningCardKol(TInitBazCollect& c, int32_t uk, int32_t ID, int32_t hh) override;
  void OpeningTotals(int ks, std::array<double, 101>& z, std::array<double, 101>& u, std::array<std::array<int32_t, 101>, 3>& box) override;
  bool KeepsBoxes() const override;
  // Reads the opening cards with the non-empty records of their stock blocks; when several cards
  // share a batch, the first one that made a position stands for it.
  void OpeningStock(StockMoves& m) override;
  void SnapshotMoves(StockMoves& m, TDateTime& beginDate) override;
  void TempBaseMoves(StockMoves& m) override;
  void RunStockCheck(TRepBTestCore& m) override;
  // Takes no lock itself, so the caller must hold the store's; RunStockCheck takes the read lock
  // around it.
  void StockCheckPasses(TRepBTestCore& m) override;
  // Gives the date back unchanged, the empty one included.
  int32_t IdentityDate(int32_t packed) const override;
  QString RestoreRun(TFormBRestoreCore& c) override;
  QString Restore(TFormBRestoreCore& c) override;
  bool RestoreKeepsReserveAndBoxes() const override;
  bool RestoresByInvoices() const override;
  bool RepairsStoreFiles() const override;
  int64_t CounterpartyCount() override;
  void PartialDelete(TSelDelDocCore& c, FileSetSwap& set, const QString& initBaza, const QString& initKcc) override;
  void DeleteMoney(TDelBDCore& c, TDateTime D, const std::vector<int32_t>& orgs) override;
  void ExportArchive(TPortalArhCore& c) override;
  void ArchiveMoney(TPortalArhCore& c) override;
};

class SqlServiceStorage final : public ServiceStorage {
 public:
  void OpenOpening(TInitBazCollect& c, TDateTime D) override;
  void LoadOpening(TInitBazCollect& c) override;
  double OpeningFigure(TInitBazCollect& c, int fig, int32_t Pst, int32_t Sek, double Model, int32_t H, int32_t Size) override;
  void OpeningKolSum(TInitBazCollect& c, int32_t Pst, int32_t H, double Model, double& Kol, double& SumZ, double& SumU) override;
  double OpeningKol(TInitBazCollect& c, int32_t Pst, int32_t H, double Model, double CenZ, double CenU, int32_t DtPr, int32_t Sek) override;
  void OpeningRecSums(TInitBazCollect& c, const Baz& b, int32_t hh, double Kol, double& SumZ, double& SumU) override;
  double OpeningCardKol(TInitBazCollect& c, int32_t uk, int32_t ID, int32_t hh) override;
  void OpeningTotals(int ks, std::array<double, 101>& z, std::array<double, 101>& u, std::array<std::array<int32_t, 101>, 3>& box) override;
  bool KeepsBoxes() const override;
  // Skips rows with no quantity and rows whose batch already has a position on that account, so of
  // duplicates the first counts.
  void OpeningStock(StockMoves& m) override;
  void SnapshotMoves(StockMoves& m, TDateTime& beginDate) override;
  void TempBaseMoves(StockMoves& m) override;
  void RunStockCheck(TRepBTestCore& m) override;
  // Uses the transaction in m.Snapshot when there is one, otherwise starts its own for the run.
  void StockCheckPasses(TRepBTestCore& m) override;
  // Turns the empty date into 0, so a batch with an unknown date and one with none compare equal.
  int32_t IdentityDate(int32_t packed) const override;
  QString RestoreRun(TFormBRestoreCore& c) override;
  QString Restore(TFormBRestoreCore& c) override;
  bool RestoreKeepsReserveAndBoxes() const override;
  bool RestoresByInvoices() const override;
  bool RepairsStoreFiles() const override;
  int64_t CounterpartyCount() override;
  void PartialDelete(TSelDelDocCore& c, FileSetSwap& set, const QString& initBaza, const QString& initKcc) override;
  void DeleteMoney(TDelBDCore& c, TDateTime D, const std::vector<int32_t>& orgs) override;
  void ExportArchive(TPortalArhCore& c) override;
  void ArchiveMoney(TPortalArhCore& c) override;
};

}  // namespace lmw
