#pragma once
// "Список торговых точек": the outlets with their filters, the editors of
// the shown outlet, its linked clients, the geocoder's coordinates and the
// map pages; "Адрес", the address register's picker; "Список торговых
// округов", the editor of the 200 trade districts.
#include <memory>
#include <vector>

#include "common/ui/grids/FormEditStandart.h"
#include "common/ui/FormFundament.h"
#include "exchange/handhelds/routes/OutletBook.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTableWidget;
class QAction;

namespace lmw::net {
class HttpClient;
}

namespace lmw::reps {

class TFormListTorgT : public TFormFundament {
  Q_OBJECT
 public:
  explicit TFormListTorgT(QWidget* parent = nullptr);
  ~TFormListTorgT() override;

  int SelInd = -1;
  std::vector<TRecTorgT> Items;
  std::vector<PanelClient> LinkItems;

  QLineEdit* EdFind = nullptr;
  QComboBox *ComBoxDistrictF = nullptr, *ComBoxTypeF = nullptr, *ComBoxGrK = nullptr, *ComBoxMg = nullptr;
  QPushButton *ButAddF = nullptr, *ButDelF = nullptr;
  QTableWidget *StGListKl = nullptr, *StGLink = nullptr;
  QLineEdit *EditName = nullptr, *EditAdres = nullptr, *EditBild = nullptr, *EditSubBild = nullptr,
            *EditApart = nullptr, *EditPrim = nullptr, *EdLat = nullptr, *EdLon = nullptr;
  QComboBox *ComBoxType = nullptr, *ComBoxDistrict = nullptr;
  QCheckBox* CBoxDay[7] = {};
  QPushButton *ButAdres = nullptr, *ButSaveRec = nullptr, *ButGetGPS = nullptr, *ButVideoGPS = nullptr,
              *ButVideoListGPS = nullptr, *ButFindLink = nullptr, *ButDelLink = nullptr;
  std::unique_ptr<net::HttpClient> IdHTTPReq;

  void LoadListTT();
  void VideoRecTT(int index);
  void SaveRecTT();
  void AddTT();
  void DelTT();
  void LoadLinkTT();
  void AddLinkTT();
  void DelLinkTT();
  void RequestGPS();
  OutletFilter Filter() const;
};

class TFormEditAdrObj : public TFormFundament {
  Q_OBJECT
 public:
  explicit TFormEditAdrObj(QWidget* parent = nullptr);
  QLineEdit *EdFind = nullptr, *EdAdres = nullptr;
  QCheckBox* CBoxReg = nullptr;
  QListWidget* LBoxFind = nullptr;
  QPushButton* ButSave = nullptr;
  void FindAdr();
  // The picked address ("" when the dialog closed otherwise).
  static QString& Result();
};

class TFormEditDistrict : public TFormEditStandart {
  Q_OBJECT
 public:
  explicit TFormEditDistrict(QWidget* parent = nullptr);
  bool UseBlock() override;
  void SetData() override;
  void SaveData() override;
  void InGrid(int acol, int arow) override;
  QString StrFind(int) override { return {}; }
  void ChAkt();
  QAction* MenuAkt = nullptr;
  DistrictList Rows{};

 protected:
  void showEvent(QShowEvent* e) override;
};

}  // namespace lmw::reps
