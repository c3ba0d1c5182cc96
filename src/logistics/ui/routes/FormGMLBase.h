#pragma once
// What both route-sheet forming windows show and do: the free invoices and
// those of the chosen car, put on cars and taken off, the delivery
// completed, the delivery date typed, a car's colour, the car report page,
// the route sheet and consolidated invoice prints, the client's point from
// a KML file, an invoice opened in its editor, and a car's route saved into
// an archive. The window with a map adds the map around it.
#include <QColor>
#include <functional>

#include "common/ui/FormFundament.h"
#include "logistics/routes/RouteForming.h"
#include "logistics/routes/RouteMap.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QMenu;
class QPushButton;
class QTabWidget;
class QTableWidget;
class QVBoxLayout;
class QWidget;

namespace lmw {

class TFormGMLBase : public TFormFundament {
 public:
  // weight: the weight column of the window without a map.
  TFormGMLBase(QWidget* parent, bool weight);
  TRouteForming Core;
  bool Weight = false;
  bool Tarin = false;  // the customer's address column
  QTabWidget* Pages;
  QVBoxLayout *RoutesLayout, *SetupLayout;
  QTableWidget *StGFree, *StGCar, *StGRep;
  QComboBox* ComBoxCar;
  QComboBox* ComBoxDocT = nullptr;  // the window without a map only
  QPushButton *ButAdd, *ButDel, *ButColor, *BRefresh, *ButRep, *ButSh;
  QCheckBox *CBoxFree, *CBoxCar, *CBoxAll;
  QDateEdit *DTPBegin, *DTPEnd;
  QCheckBox *CBoxDatR, *CBoxBeginOnly;
  QLabel* LabTot[4];
  QLabel* LabSh;
  QMenu *FreeMenu, *CarMenu, *RepMenu;
  TCarColors Colors;
  std::vector<TRepOfCar> RepRows;

  // The route sheet window on the work record; tests answer in its place.
  std::function<bool(TRecPath&)> SheetDialog;

  // The two lists' columns for Weight and Tarin.
  void SetListHeaders();
  void Load();
  void Redraw();
  void CarChanged();
  // The account whose invoices the next load takes, chosen in the directory.
  void ButShClick();
  virtual void AddClick();
  void DelClick();
  void CloseCarClick();
  // One of the four archives (0 main, 1..3 branches), after its question.
  void SaveRouteSheet(int32_t fcode);
  void ButColorClick();
  void ButRepClick();
  void ExportReport(bool calc);
  // The route sheet of the chosen car through the sales-invoice register.
  void PrintRouteSheet(bool byCell);
  // The consolidated invoice of the car list's invoices (marked only).
  void PrintConsolidated(bool markedOnly);
  void MarkForConsolidated();
  // The point of the current row's client (car list or free list) from a
  // KML file.
  void LoadKmlClick(bool carList);
  void OpenInvoice(const TRecNCar& r);

  // A Windows colour value (0x00BBGGRR) and back.
  static QColor WinColor(int32_t v);
  static int32_t ToWinColor(const QColor& c);

  // The text colour of a list row.
  virtual QColor RowColor(bool car, const TRecNCar& r) const;
  // The markers after every refresh (none without a map).
  virtual void DrawMarkers() {}

 protected:
  bool drawing_ = false;
  void setColorButton();
};

}  // namespace lmw
