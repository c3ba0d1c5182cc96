#pragma once
// Per-client terms: "Условия доставки" (delivery terms), "Скидки для
// покупателя " (discount limits by goods group) and "Номер и дата договора"
// (contract numbers by goods group).
#include <map>
#include <vector>

#include "common/ui/FormFundament.h"
#include "model/clients/RecGrupDolg.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace lmw {

class TFormDelivery : public TFormFundament {
 public:
  TFormDelivery(QWidget* owner, int32_t KlCode);
  void ButSaveDeliveryClick();
  int32_t SelKlCode;
  QComboBox* CBoxType;
  QLineEdit *EdSum, *EdProc;
  QTableWidget* StGNac;
  QPushButton* ButSaveDelivery;

 private:
  void cellChanged(int row, int col);
  std::vector<int32_t> groups_;  // goods group of each row
  std::map<int32_t, double> proc_;
  bool filling_ = false;
};

class TFormListProcSale : public TFormFundament {
 public:
  TFormListProcSale(QWidget* owner, int32_t KlCode);
  int32_t SelCodeKl;
  QLabel* LabHead;
  QTableWidget* StGList;

 private:
  void showRow(int row);
  void cellChanged(int row, int col);
  struct Row {
    int32_t gr = 0;
    bool active = false;
    QString name;
    double proc = 0;
  };
  std::vector<Row> rows_;
  bool filling_ = false;
};

class TFormDogovor : public TFormFundament {
 public:
  TFormDogovor(QWidget* owner, int32_t KlCode);
  void BSaveClick();
  void MenuCopyClick();
  void MenuPasteClick();
  void MenuDelClick();
  int32_t SelCodeKl;
  QTableWidget* StGEdit;
  QPushButton *BSave, *BNotSave;
  std::vector<TRecDogovor> Rows;

 private:
  void showRow(int row);
  void cellChanged(int row, int col);
  int copy_ = -1;
  bool filling_ = false;
};

}  // namespace lmw
