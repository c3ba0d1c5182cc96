#pragma once
// "Маршруты торговых представителей": the field force's workplace on the
// database. The client panel on the left; tabs for a representative's day
// route (with the development points), the monitor of all representatives,
// the GPS month, the client links and the plan by goods cluster.
#include <QColor>
#include <vector>

#include "common/ui/FormFundament.h"
#include "exchange/handhelds/routes/ClientPanel.h"
#include "exchange/handhelds/routes/ClusterPlan.h"
#include "exchange/handhelds/routes/RepMonitor.h"
#include "exchange/handhelds/routes/RouteBook.h"

class QCalendarWidget;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;
class QWidget;

namespace lmw::reps {

class TFormMagTP2018 : public TFormFundament {
  Q_OBJECT
 public:
  explicit TFormMagTP2018(QWidget* parent = nullptr);

  // Window state.
  TDateTime SelDat = 0, SelDatMon = 0;
  QString SelDir, SelDirLink, SelDirPlan, SelMM;
  std::vector<FieldRep> Reps;
  RouteBook Route;
  RepMonitor Monitor;
  LinkBook Links;
  std::vector<TElemWorkTP> LinkRows[2];
  ClusterPlan Plan;
  std::vector<PanelClient> Clients;

  // Client panel.
  QWidget* PanelListKl = nullptr;
  QComboBox* ComBoxKl = nullptr;
  QCheckBox* CBoxFull = nullptr;
  QLineEdit* EdFind = nullptr;
  QTableWidget* StGListKl = nullptr;
  QPlainTextEdit* MemoInfo = nullptr;
  QTabWidget* PControl = nullptr;
  QWidget *TSPath = nullptr, *TSMonitor = nullptr, *TSGPS = nullptr, *TSLink = nullptr, *TSPlan = nullptr;
  // Route tab.
  QComboBox* ComBoxM = nullptr;
  QCalendarWidget* MCalendar = nullptr;
  QLabel *LabDir = nullptr, *LabStat = nullptr;
  QPushButton *ButAdd = nullptr, *ButDel = nullptr, *ButCopy = nullptr, *ButPaste = nullptr, *ButDelPath = nullptr,
              *ButStat = nullptr, *ButMap = nullptr, *ButDelNull = nullptr, *ButProgresAKB = nullptr,
              *ButDelProgres = nullptr, *ButVideoProgres = nullptr;
  QComboBox* ComBoxRadius = nullptr;
  QTableWidget* StGPath = nullptr;
  // Monitor tab.
  QCalendarWidget* MCalendarMon = nullptr;
  QPushButton *ButMapCom = nullptr, *ButSend = nullptr;
  QLineEdit *EdTitle = nullptr, *EdMes = nullptr;
  QTableWidget* StGMonitor = nullptr;
  // GPS month tab.
  QDateEdit* DTPSelGPS = nullptr;
  QTableWidget* StGWeekRep = nullptr;
  // Links tab.
  QComboBox* ComBoxMLink = nullptr;
  QLabel* LabDirLink = nullptr;
  QPushButton *ButAddLink = nullptr, *ButAddGrLink = nullptr, *ButDelLink = nullptr;
  QTabWidget* PCLink = nullptr;
  QTableWidget *StGLink = nullptr, *StGLink2 = nullptr;
  // Plan tab.
  QComboBox* ComBoxMPlan = nullptr;
  QLabel* LabDirPlan = nullptr;
  QDateEdit* DTPSelPlan = nullptr;
  QListWidget* ListBoxClaster = nullptr;
  QPushButton *ButAddPlan = nullptr, *ButDelPlan = nullptr, *ButCopyPlan = nullptr;
  QTableWidget* StGPlan = nullptr;

  void LoadListKl();
  void LoadPath();
  void MCalendarClick();
  void VideoStatPath();
  void ShowMap();
  void LoadMonitor();
  void LoadWeekGPS();
  void LoadLink();
  void LoadLink2();
  void LoadPlan();
  void PControlChange();
  // The selected client of the panel (0 for none).
  int32_t SelectedClient() const;
  // The development points.
  void AddProgresAKB();
  void VideoProgresAKB();
  int Radius() const;

 private:
  void showLinks(int day);
  void addLink(bool group);
  bool busy_ = false;
};

QColor RgbColour(const Rgb& c);

}  // namespace lmw::reps
