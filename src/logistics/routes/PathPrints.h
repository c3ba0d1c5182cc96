#pragma once
// The archive journal's prints: the text list of the listed sheets
// ("\lpath.txt"), and for one sheet's invoices the waybill, the request and
// the route sheet on the report engine, with their export to PDF files.
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

#include "model/docs/ZagNkl.h"
#include "model/journals/RecordsJournal.h"

namespace lmw::report {
class Report;
}

namespace lmw {

class TMagPath;

// The header of the text print: the filter's dates, the car filter's text
// and the ticked geozones' names.
struct PathPrintHead {
  QString stamp, dateFrom, dateTo, car;
  QStringList geozones;
};
// The lines of "\lpath.txt" over the listed sheets.
QStringList PathListLines(const TMagPath& list, const PathPrintHead& head);
// Writes the lines (Windows-1251, CR LF) into the temporary folder's
// "\lpath.txt"; its path. Raises on a file error.
QString WritePathList(const QStringList& lines);

enum class PathReport { Waybill, Request, Sheet };

class TPathPrints {
 public:
  TRecPath Sheet;                // the sheet of the print list
  std::vector<TZagNkl> Items;    // its invoices as listed
  int32_t OrgClientCode = 1000;  // "(все)"
  int32_t DocType = -1;
  int SelDocInd = 0;

  // The invoices of the sheet of the organisation and type, by date and
  // number; empty in file mode, where the list is not kept.
  void Load(const TRecPath& sheet);
  // The own organisation of the prints: the chosen one, else the
  // workstation's default.
  int32_t OrgNumber() const;
  QString DocValue(const QString& field) const;
  QString ItemValue(int record, const QString& field) const;
  // The report prepared for the selected invoice; nullptr with the reason.
  std::unique_ptr<report::Report> Prepare(PathReport kind, QString* error = nullptr) const;
  // The waybill of invoice `index` as "<folder>\<number>.pdf"; false when
  // it could not be prepared or written.
  bool ExportWaybill(const QString& folder, int index, QString* error = nullptr);
  // Every invoice's waybill; the number written. A blank folder writes
  // nothing.
  int ExportAll(const QString& folder, QString* error = nullptr);
};

}  // namespace lmw
