#pragma once
// The service part of the data module: backup and restore, schema upkeep,
// indices and duplicate batches.
// TDataMod (db/DataMod.h) holds every part; a file that uses only this one
// includes this header and reaches the one module through DataModService().
#include <QDate>
#include <QString>
#include <QStringList>

#include "db/DataModCore.h"

namespace lmw {



class TDmService : public virtual TDataModCore {
 public:
  // Backup and restore through the server's services; errors are raised.
  // The daily copy: one per weekday in the data folder's "BackUpDB".
  void RunSQLCopy();
  void BackUpDB(const QString& FName);
  // Replaces the main database by the backup: restored beside it first and
  // checked, and only then over it.
  void DeleteAndRestoreDB(const QString& FName);
  static QString dailyCopyName(const QDate& day);

  // Schema upkeep at start: the extension step, and the trade-point column
  // of the invoices.
  void TestFormatSQL();

  // ---- Indices and duplicate batches ----
  // The log list L may be null: nothing is logged then.
  // The fixed set of indices a bulk load switches off; errors reach the
  // caller.
  static const QStringList& bulkIndices();
  void AlterIndex(bool FlagOn);
  // Every index of the user tables rebuilt one by one; a failing one is
  // logged and the next still tried.
  void ReActivIndex(QStringList* L);
  // Batches of one goods code that share the whole batch key: listed, and
  // merged (stock gathered per account onto one batch, the emptied ones
  // deleted), each group in one transaction of its own.
  void SelectDbl(QStringList* L);
  void CorrectDbl(QStringList* L);
  // ---- end of indices and duplicate batches ----
};

// This part of the one data module (DataMod()).
TDmService& DataModService();

}  // namespace lmw
