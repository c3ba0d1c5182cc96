#pragma once
// "Спецификация для сетей": the goods of one price-list file against the
// clients of one client group; a mark says the goods are in the client's
// assortment list (tab_price_net of DopInfKl.db), written at once.
#include <QStringList>
#include <vector>

#include "common/ui/FormFundament.h"
#include "goods/NamePRF.h"
#include "store/records/RecordsPrices.h"

class QCheckBox;
class QComboBox;
class QTableWidget;

namespace lmw::goods {

class TFormMagNet : public TFormFundament {
 public:
  explicit TFormMagNet(QWidget* parent = nullptr);

  struct Client {
    int32_t code;
    QString name;
  };
  // Reads the chosen group's clients and the chosen price file.
  void Load();
  // A double click on a client cell: the mark flips.
  void CellDblClick(int row, int col);
  QString CellText(int row, int col);

  QComboBox *ComBoxKl, *ComBoxPrice;
  QCheckBox* CBoxFix;
  QTableWidget* StGMag;
  QTableWidget* StGFix;  // the goods columns while "Фиксировать колонку товаров" is ticked
  std::vector<Client> ListKl;
  std::vector<TPrice> Rows;
  TPriceNetTable MyDB;

 private:
  void draw();
  void applyFix();
};

}  // namespace lmw::goods
