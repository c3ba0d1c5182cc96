#pragma once
// The virtual warehouse exchange: the main installation sends its reference
// files and the complete sales invoices and receipts of a period into an
// exchange folder ("#DAT", "#COMMON", "#DOC", "#DB"); the virtual
// warehouse takes them over into its own store with new numbers.
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

#include "base/dates/DateTime.h"

namespace lmw::exchange {

struct TVirtualRun {
  QString VirtDir;
  TDateTime datb = 0, date = 0;  // start inclusive, end exclusive
  bool Nkl = false, Pr = false, File = false;
  QString SelOrg, SelSek;  // ";"-separated numbers; empty: every one
  int32_t LastFreeNom = 0;

  // The reference files of the table, in its order, and whether the
  // virtual warehouse takes each over; "dat" for the data folder's "\dat",
  // else the common folder.
  struct RefFile {
    const char* name;
    bool dat;
    bool received;
  };
  static const std::vector<RefFile>& RefFiles();

  // The send; false when the folder is blank.
  bool Export();
  // The receipt; false (nothing done, no message) when the folder is blank
  // or one of its four subfolders is missing.
  bool Import();
  // The store's part of the send (under the caller's lock).
  void ExportFileSide();
  // Sales invoices or receipts of the period appended to the "#DOC" files
  // from the store (receipts under the selections).
  void ExportStoreDocs(bool receipts);
};

// The receipt passes the organisation and section selections.
bool VirtualReceiptSelected(const QString& selOrg, const QString& selSek, int32_t orgCode,
                            const std::vector<uint8_t>& sections);

}  // namespace lmw::exchange
