#pragma once
// The route-sheet archive: the sheets saved from the forming windows and
// the archive journal, and the work record a forming window fills for the
// route sheet window.
#include <QString>
#include <cstdint>
#include <vector>

#include "model/journals/RecordsJournal.h"

namespace lmw {

// The names of the fixed tables: geozones 0..4 and car types 0..4; a code
// outside them has no name.
QString GeozoneName(int32_t code);
QString CarTypeName(int32_t code);

// One invoice of a car's list as the forming window holds it.
struct RouteInvoice {
  int32_t n = 0;
  double sum = 0, sumZ = 0, weight = 0, volume = 0;
};

// The shared work record of a new sheet.
class TRouteSheetWork {
 public:
  TRecPath Rec;
  // A new sheet of today for the car in the archive fcode: geozone 1, all
  // else empty, the operator and now stamped.
  void Reset(int32_t car, int32_t fcode);
  // Every invoice counts in the sums; the first 250 are listed.
  void Add(const RouteInvoice& inv);
  void Fill(int32_t car, int32_t fcode, const std::vector<RouteInvoice>& invoices);
  int Listed() const { return listed_; }

 private:
  int listed_ = 0;
};

// Whether the operator's code fits a sheet (0..255); the message otherwise.
bool OperFitsSheet(QString& err);
// Stamps the operator and now.
void StampSheet(TRecPath& rec);
// A new sheet of the work record stored in the archive (the database says
// when it did not store it).
bool SaveNewSheet(TRecPath& rec, QString& err);
// The invoice numbers of a sheet, in slot order.
std::vector<int32_t> SheetInvoices(const TRecPath& rec);

}  // namespace lmw
