#pragma once
// The defects journal: records of defective goods of sales and transfer
// documents ("mreject.dat" or REJECT), their filters, sums, classification,
// splitting and deletion marks, the employees in charge ("filedl2.dat" or
// FILEDL2), and the printed list "reject.txt".
#include <QString>
#include <QStringList>
#include <set>
#include <vector>

#include "base/dates/DateTime.h"
#include "model/journals/RecordsJournal.h"
#include "model/docs/TrustElem.h"
#include "store/records/RecordsDocs.h"

namespace lmw {

class KlCondOnce;

class TRejectJournal {
 public:
  TDateTime DatB = 0, DatE = 0;  // the first day included, the second not
  std::set<int> GrSet;           // ticked goods groups; empty: all
  int ArticleFilter = 0;         // 0 "(все)", else the article code 1..3
  int ReasonFilter = 0;          // 0 "(все)", else the reason code 1..2
  int StatusFilter = 0;          // 0 "(все)", 1 "исполнено", 2 "ожидает исполнения"
  int32_t EmplFilter = -10;      // -10: every employee
  int32_t SelKl = -1;            // -1: every client
  QString SelKlList;
  int32_t NotKl = -1;            // -1: none left out
  QString NotKlList;
  QString Branch = QStringLiteral("(все)");
  bool DopInfo = false;  // the last earlier sale and the sale term (SQL mode)

  std::vector<TRecReject> Items;  // by date, number and name
  double SumAll = 0, SumDone = 0, SumWait = 0;
  std::vector<TRecDL> Employees;  // Code and Name

  // Creates the record file and the employees file when missing.
  static void EnsureFiles();
  // This month from the 10th on, else the previous month too.
  void SetDefaultPeriod(TDateTime today);
  void Load();
  // Stores a listed record: SQL by its id, file mode only over the same
  // document's record at its place. False when nothing was written.
  bool SaveSelRec(size_t row);
  // Splits `text` units off the record into a new one; refused (false)
  // unless the quantity is above 0 and below the record's.
  bool DivPosition(size_t row, const QString& text);
  // Marks the record deleted, stores it and reloads.
  bool DeleteRec(size_t row);
  void ToggleStatus(size_t row);
  void SetReason(size_t row, int code);
  void SetArticle(size_t row, int code);
  void SetEmployee(size_t row, int32_t code, const QString& name);
  void SetNote(size_t row, const QString& text);

  QString CellText(size_t row, int col) const;
  static QStringList Headers();
  QStringList SumTexts() const;

  void LoadListDL();
  void SaveListDL();
  // A new employee (not stored until SaveListDL): the next code from 30000.
  TRecDL& AddDL();
  // The named employees in the order of the filter list.
  std::vector<TRecDL> NamedEmployees() const;

  // Writes "reject.txt" of the temporary folder; the lines written.
  QStringList MakeListText(const QString& articleText, const QString& reasonText) const;
  static QString ListTextPath();

  static QString ReasonText(int code, bool printed);
  static QString ArticleText(int code, bool printed);
  static QString StatusText(int code, bool printed);

  // The two sides of each storage step, as the storage picks them.
  void LoadFile();
  void LoadSQL();
  bool StoreFile(TRecReject& r);
  bool StoreSQL(TRecReject& r);
  bool SplitFile(TRecReject& r, TRecReject& copy, double q);
  bool SplitSQL(TRecReject& r, TRecReject& copy, double q);
  void LoadListDLFile();
  void LoadListDLSQL();
  void SaveListDLFile();
  void SaveListDLSQL();

 private:
  // sel and notKl: the client conditions, asked once a client a load.
  bool keep(const TRecReject& r, const KlCondOnce& sel, const KlCondOnce& notKl) const;
  void add(const TRecReject& r);
};

// A document entered into the journal: one record per line (the quantity
// without its sign), of the document's kind (0 sales invoice, 1 transfer).
struct TRejectDoc {
  int32_t DocT = 0, DocNom = 0, KlCode = 0;
  TDateTime DocDat = 0;
  std::vector<Prihod_2> Lines;
};
// Asks first; an earlier entry of the document is marked deleted when the
// replace question is answered Yes. The record file is made when missing in
// both modes (the journal window reads it). Message 90 after writing; false
// when nothing was written.
bool AddDocToRejectJournal(const TRejectDoc& doc);

// The employee file's text: three lines per employee (code, name, "###").
std::vector<TRecDL> ParseFileDL2(const QStringList& lines);
QStringList FileDL2Lines(const std::vector<TRecDL>& list);

}  // namespace lmw
