#pragma once
// The archives the КУБ system leaves for each handheld: every subfolder of
// the handheld folder holds them in "Inbox"; each is unpacked by the
// archiver into "Inbox\Temp" and its ";"-separated UTF-8 tables become
// order packages for the handheld intake ("kub_tessor\<subfolder>") and one
// money package of its prepayments ("kub_money").
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

#include "common/text/TextKeyMap.h"

namespace lmw::sfa {

struct KubState;
class KubTables;

// A table of an archive: the column names of its first line (upper case)
// and the records after it.
class KubCsv {
 public:
  // Empty when the file is missing.
  static KubCsv Read(const QString& path);
  bool exists = false;
  // The field of a record by column name; a column not named takes the
  // first position, a missing field is empty.
  QString field(const QStringList& rec, const char* column) const;
  QStringList columns;
  std::vector<QStringList> rows;
};

// A received date: d.m.y or y-m-d (a time after it ignored); tomorrow when
// it reads as neither.
double KubReceivedDate(const QString& text);

class KubImport {
 public:
  KubImport(KubState& s, QString mobDir, QString padDir);
  ~KubImport();
  void ProcessIncoming();

  // The five imports over the tables unpacked into InBox.
  void LoadObjectsReferences();
  void LoadAnnotations();
  void ImportOrders();
  void ImportPayments();
  void ImportEquipmentOrders();

  TextKeyMap<QString> ListDecodeKl, ListDecodeTT, ListAnnotation;
  TextKeyMap<int32_t> ListDecodeT, ListDecodeTO;
  QString InBox, KUBDir, KUBMoneyDir, KUBPadName, ArchiveName;

 private:
  void log(const QString& line);
  int32_t client(const TextKeyMap<QString>& map, const QString& code) const;
  // Goods lines of one order into its package, or nothing when none was
  // found; the package's file name parts checked.
  KubState& S;
  KubTables* T;
  QString mobDir_, padDir_;
};

}  // namespace lmw::sfa
