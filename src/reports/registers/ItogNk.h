#pragma once
// The consolidated sales invoice: several stored sales invoices merged into
// one printable invoice for one buyer. The lines of the chosen invoices are
// read (the invoice files, the database or the archive of consolidated
// invoices), optionally summed by goods, kept in print order, printed
// through a print blank or the report templates with QR codes, and a chosen
// set can be archived under a new archive number. QtCore only: the window
// wraps this object, tests drive it directly.
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <vector>

#include "model/docs/NkElem.h"
#include "model/docs/ZagNkl.h"
#include "store/records/RecordsDocs.h"

namespace lmw {
struct StoreFile;
}

namespace lmw::reports {

// Summing of equal goods (CBoxDopWork).
enum ItogNkMerge {
  MergeNone = 0,        // every line kept
  MergeSamePrice = 1,   // same goods, group, section and sale price
  MergeAnyPrice = 2,    // same goods, group and section
  MergeByRealDate = 3,  // same goods, group, section and realisation date
};

// Numbers of "105;107;" (any non-digit separates). Unlike the text it was
// modelled on, a last number without a separator counts too.
std::vector<int32_t> ParseDocNumbers(const QString& text);

// What the print blanks of the sales invoices offer (installed by the
// printing subsystem): the names of the blanks of kind 2 and the run of one
// blank over a consolidated invoice into a text file; the run's status.
class ItogNkBlanks {
 public:
  virtual ~ItogNkBlanks() = default;
  virtual QStringList BlankNames() = 0;
  virtual int RunItogBlank(int blankIndex, const Naklad_1& zag, const std::vector<TZagNkl>& listNk, int arhNom,
                           const std::vector<TNkElem>& lines, const QString& outFile) = 0;
};
void SetItogNkBlanks(ItogNkBlanks* b);  // not owned; nullptr: none
ItogNkBlanks* itogNkBlanks();

// The container types (code, name) the goods' boxes are of.
struct PackType {
  int32_t code = 0;
  QString name;
};

class TItogNk {
 public:
  // Conditions.
  std::vector<int32_t> ANom;
  int DopWork = MergeNone;
  bool DatSale = false;      // lines take their invoice's date as sale date
  bool FlagSortBox = false;  // lines by their note (the container name), then name
  int32_t SelKl = 1001;
  QString BuyerName;
  int ArhNom = 0;
  std::vector<PackType> BoxTypes;
  // Results.
  Naklad_1 Zag;
  std::vector<TZagNkl> ListNk;
  std::vector<TNkElem> Lines;  // in print order

  void ParseDocNumbers(const QString& text) { ANom = reports::ParseDocNumbers(text); }
  bool IsSelectedNumber(int32_t n) const;
  void ClearLines();

  // One line read with the header of its invoice, summed or inserted.
  // fromFiles: the file and archive loaders (currency lines in roubles).
  void Treat(Prihod_2 line, const Naklad_1& hdr, bool fromFiles);
  // 1 when a goes after b; never 0, so equal lines keep their reading order.
  int Compare(const TNkElem& a, const TNkElem& b) const;

  // The loaders. File loaders hold the store's read lock for the pass;
  // input/output errors reach the caller after the files are closed and the
  // lock released.
  void LoadInvoicesFile();
  void LoadArchive();
  // The database; true when some invoice was delivered already.
  bool LoadInvoicesSQL();
  // What a run loads: the archive (archive given), else the database in SQL
  // mode with the report's data mode on, else the files. Then the buyer goes
  // into the header.
  bool Load(bool fromArchive);

  // Archives the invoices of ANom under a new number (the archive's header
  // count); returns it.
  int SaveToArchive();

  QString PackTypeName(int32_t code) const;

  // Totals of the lines.
  double TotalKol() const;
  double TotalPackages() const;
  double TotalWeight() const;
  std::pair<double, double> TotalsByPackType(int32_t code) const;  // quantity, packages

  // The QR codes' texts.
  QString QrText(const QString& prefix) const;  // prefix + "/qr-nkl.php?doc=" + numbers each with ";"

  // The values of the report templates' data sets.
  QVariant ValueZ(const QString& field) const;
  QVariant ValueT(int record, const QString& field) const;

 private:
  QVariant cardValue(const QString& field) const;  // the buyer's and own organisation's cards
  void loadFiles(const StoreFile& headers, const StoreFile& lines, bool archive);
};

// The hosts the QR codes point to: the program's document server (a setting
// of Global.ini [QR] DocServer) and the local map server ("Server" of
// [MapServer] in mob.ini); each with a default.
QString QrDocServerHost();
QString QrMapServer();

}  // namespace lmw::reports
