#pragma once
// The forming of route sheets: the posted invoices of a delivery period
// not yet delivered, split into those on no route and those on the chosen
// car, put on cars and taken off with their route fields stored at once.
#include <QString>
#include <QStringList>
#include <map>
#include <vector>

#include "base/dates/DateTime.h"
#include "logistics/routes/PathArchive.h"
#include "model/docs/RecNCar.h"
#include "model/reports/RepItogList.h"

namespace lmw {

class TRouteForming {
 public:
  // The loaded invoices by number: the first loaded of a number stays.
  std::map<int32_t, TRecNCar> ListDoc;
  std::vector<TRecNCar*> Free, Car;
  int32_t SelSh = -1, SelCar = -1;
  int32_t SelProv = -1;  // the document type of the load, -1 all
  bool UseDatR = true;
  TDateTime BDat = 0, EDat = 0;

  // The cars: entries of the forwarders list named "[М]" (code, name).
  static std::vector<std::pair<int32_t, QString>> Cars();
  static QString CarName(int32_t code);
  // The sales teams in use (code, name).
  static std::vector<std::pair<int32_t, QString>> Teams();

  void Load(TDateTime from, TDateTime to);
  void RefreshLists();
  // The period date the lists are ordered and loaded by.
  TDateTime PeriodDate(const TRecNCar& r) const;

  // Puts the invoice on SelCar (nothing without a car); the old car goes
  // into ICar1.
  bool PutOnCar(TRecNCar& r);
  void TakeOff(TRecNCar& r);
  // Marks each invoice of the car delivered (the lists stay until a load).
  void CloseCar();
  // A typed delivery date ("dd.MM.yy"): false and nothing stored when it
  // is not a date.
  bool EditDatR(TRecNCar& r, const QString& text);
  // Stores the route fields of the invoice (all six, or the one named),
  // nothing else of its header. False when it was not stored.
  static bool WriteRouteFields(TRecNCar& r, const QString& field = QString());

  // "Кол-во документов …", "Вес …", "Объем …", "Кол-во клиентов … (…)".
  QStringList Totals() const;
  // The cells of a list (car: the car list), with the weight column of the
  // window without a map and the address column when asked.
  static QStringList Headers(bool car, bool weight, bool address);
  QString CellText(bool car, bool weight, bool address, int col, size_t row) const;
  // The car list's invoices for a route sheet.
  std::vector<RouteInvoice> CarInvoices() const;
  // The car list's numbers for a consolidated invoice, each followed by
  // ";" (only the marked ones when asked).
  QString ConsolidatedNumbers(bool markedOnly) const;

  // The car report: a row per car of the invoices on a route, by car code,
  // with its trip cost read from the car's name and its share of the value.
  std::vector<TRepOfCar> BuildCarReport() const;
  // The cost between the first "{" and the first "}" of a car's name;
  // false when there is none or it is no number.
  static bool TripCostOfName(const QString& name, double& cost);
  static QStringList CarReportHeaders();
  static QString CarReportCell(const TRepOfCar& r, int col, const QString& dateText);

  // The client's point: the loaded invoices take it at once, the storage
  // keeps it in the client's card. False when the card was not stored.
  bool SetClientCoords(int32_t kod, double n, double e);
  // The latitude and longitude of a KML file, read in the program's number
  // format; false when it holds none or they are no numbers.
  static bool KmlCoords(const QString& path, double& n, double& e);
};

}  // namespace lmw
