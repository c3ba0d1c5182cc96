#pragma once
// Carries the data of a file-mode store into the main database: money and
// planned money, opening and current stock, the current documents with
// their totals and the invoices' outlets. Each transfer empties its area
// first where it replaces it, writes through the data module without a
// commit per row and commits in batches. The caller holds the store's read
// lock. Progress, failed rows and renumbered documents go into Memo.
#include <QString>
#include <QStringList>
#include <functional>

namespace lmw {

class TDataMod;
struct Baz;
struct Kcc;

class TStoreTransfer {
 public:
  TStoreTransfer(TDataMod& dm, QStringList& memo) : dm_(dm), memo_(memo) {}

  // The named lists of kinds 1..12 and 14..19, each from its list file,
  // replacing the kind's 200 rows.
  void MoveLists();
  // Own organisations, groups, accounts, then counterparties; the code
  // generators are then levelled with the largest codes.
  void MoveKlient();
  void MoveInitDolg();
  void MoveBalans();
  void MoveBalansFt();
  void MoveInitBaza();
  void MoveBaza();
  // Indices are off while the documents load and on again afterwards,
  // also when the load fails.
  void MoveDoc();
  void SetDocSums();
  void MoveNklTT();
  // Every archive subfolder that holds both files of its kind.
  void MoveArhDoc();
  void MoveLastNN();
  void MoveLastNOrg();
  // The journals: powers of attorney (their trigger off while they load and
  // on again in every case), reconciliations, quantity corrections, the
  // route-sheet archive, gross sales plans, defects and planned receipts.
  void MoveTrust();
  void MoveValid();
  void MoveProtEdC();
  void MovePathArh();
  void MovePlanFakt();
  void MoveReject();
  void MovePrStep();
  // Trusted persons, their short list, vehicles and delivery directions
  // from their text files; a malformed entry is skipped.
  void MoveDL();

  // The bulk indices' state after the last MoveDoc, for the window label.
  QString indexState() const { return indexState_; }

 private:
  void runScript(const QString& sql);
  void start(const QString& first = QStringLiteral("Старт ..."));
  // "Завершено.", after the count of rows the database refused.
  void finish();
  void progress(const QString& tag, qint64 i, qint64 n);
  void moveMoney(bool planned);
  void moveStock(bool opening);
  static QString batchKeyText(const Baz& b);
  void addStock(int32_t id, int32_t h, const Kcc& c);
  void moveTrust(bool valid);
  // Sets a numbering generator past both the record count and the largest
  // number transferred.
  void setGeneratorPast(const char* name, qint64 count, qint64 largest);

  TDataMod& dm_;
  QStringList& memo_;
  int errorsAtStart_ = 0;
  QString indexState_;
};

}  // namespace lmw
