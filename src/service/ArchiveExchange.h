#pragma once
// The exchange with the archive warehouse: the working database sends its
// directories and the money operations of a period to an exchange folder,
// the archive database takes them in (directories replaced, operations
// appended), and the working money journal has the operations of one
// client, account or group in a period replaced by summary operations
// against the archive account. File rewrites go in place as one set
// (FileSetSwap); the database's archiving is one transaction.
#include <QDate>
#include <QString>
#include <cstdint>
#include <vector>

#include "base/dates/DateTime.h"
#include "model/clients/KlGrupOnce.h"

namespace lmw {

struct TAccountRec;

class TPortalArhCore {
 public:
  QString ArhDir;                  // the exchange folder
  TDateTime datb = 0, date = 0;    // the period, whole days, the end excluded
  int32_t SelKl = -1;              // the client, account or group
  bool Files = true, Balans = true, All = true;  // what the export sends
  bool FilesImp = true, BalansImp = true;        // what the import takes

  // The default period on a day: the whole month before last.
  static void DefaultPeriod(const QDate& today, QDate& begin, QDate& end);

  // The four subfolders made, "#DOC\balans.dat" emptied, and the data of
  // the storage mode sent; under the store's write lock.
  void RunExport();
  enum class Import { Done, NoFolder, OtherVersion };
  // Under the store's write lock; the directories and the operations go in
  // as one set.
  Import RunImport();
  // The archiving of SelKl's operations of the period (the caller asked).
  void RunArchive();

  // The storage sides.
  void ExportFile();
  void ExportSQL();
  void WriteKlientOut();
  void ArhivFile();
  void ArhivSQL();

  // An operation of the period belongs to the archiving when either side
  // lies in SelKl; its matching sides become the archive account.
  bool Belongs(const TAccountRec& r) const;
  TAccountRec Archived(TAccountRec r) const;
  // The merged summaries of archived operations (one per pair of sides,
  // dated the period's last day), those whose amounts are not both zero.
  std::vector<TAccountRec> Summaries(std::vector<TAccountRec> ops) const;

  // A subfolder of the exchange folder ("#DAT"), or a file in it.
  QString sub(const char* folder, const QString& name = {}) const;

 private:
  // SelKl asked once a code: the period's operations of one client come many
  // times. Made anew at each run, and when SelKl has changed since.
  const KlGrupOnce& selected() const;
  mutable KlGrupOnce selected_;
};

}  // namespace lmw
