#pragma once
// "Оформление заказов Ozon и WB": the marketplace order list of a period,
// the loads of the marketplaces' files, the processing of new shipments into
// invoices and the settings with the article map.
#include <QString>
#include <utility>
#include <vector>

#include "common/ui/FormFundament.h"
#include "model/exchange/RecWorker.h"

class QComboBox;
class QDateEdit;
class QLineEdit;
class QMenu;
class QPushButton;
class QTableWidget;
class QTabWidget;

namespace lmw::orders {

class TFormOzon : public TFormFundament {
 public:
  explicit TFormOzon(QWidget* parent = nullptr);

  void LoadOrderList();
  void LoadOzonFileClick();
  void LoadWbFileClick();
  void LoadWbStickersClick();
  void ProcessNewOrders();
  void ButSaveClick();
  void SortArticleMapClick();
  void ToggleSkip();
  void DeleteOrderLine();
  void OpenInvoice();
  // The list's cells of a line (columns 0 to 8).
  static QStringList Cells(const TRecOzon& r);

  std::vector<TRecOzon> List;
  QTabWidget* PC = nullptr;
  QDateEdit *DTPBegin = nullptr, *DTPEnd = nullptr;
  QTableWidget* StGList = nullptr;
  QTableWidget* ValEdArt = nullptr;
  QComboBox *ComBoxSh = nullptr, *ComBoxDocType = nullptr, *ComBoxOrg = nullptr;
  QLineEdit *EdKlCode = nullptr, *EdKlCodeWB = nullptr, *EdDatWB = nullptr, *EdNumWB = nullptr, *EdNameWB = nullptr,
            *EdArtWB = nullptr, *EdKolWB = nullptr, *EdDatSum = nullptr, *EdSticWB = nullptr;
  QPushButton *ButLoadOfFile = nullptr, *ButLoadOfFileWB = nullptr, *ButLoadSticWB = nullptr, *ButRef = nullptr,
              *ButRun = nullptr, *ButSave = nullptr, *ButRunSort = nullptr;
  QMenu* PMenu = nullptr;

 private:
  void showList();
  void loadMap();
  int selected() const;
  std::vector<std::pair<QString, QString>> mapOnScreen() const;
};

}  // namespace lmw::orders
