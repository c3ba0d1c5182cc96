#pragma once
// The distribution windows: by account name, and by brand word and account
// as a cross table, with the brand dialog. No conditions page: the search
// text, the period, the run button and the grid with its two exports.
#include "common/ui/FormFundament.h"
#include "reports/stock/OstSh.h"

class QCheckBox;
class QDateEdit;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class QTableWidget;

namespace lmw::reports {

class TFormRepOstShBase : public TFormFundament {
  Q_OBJECT

 public:
  explicit TFormRepOstShBase(QWidget* parent);
  virtual void ButRunClick() = 0;
  // The exports of the grid as shown; the files written.
  QString MenuExportExcelStGClick(const QString& file = QString());
  QString MenuExpotCalcStGClick();

  QLineEdit* EdFind = nullptr;
  QDateEdit *DTPBegin = nullptr, *DTPEnd = nullptr;
  QPushButton* ButRun = nullptr;
  QTableWidget* StGInfo = nullptr;
  QMenu* PMenuStG = nullptr;
  ShNames ShName;

 protected:
  void finish();
  void show(const RepGrid& g);
  OstShPasses passes();
  RepGrid grid_;
};

class TFormRepOstSh : public TFormRepOstShBase {
  Q_OBJECT

 public:
  explicit TFormRepOstSh(QWidget* parent = nullptr);
  void ButRunClick() override;
  TRepOstSh Rep;
};

class TFormRepOstShBrand : public TFormRepOstShBase {
  Q_OBJECT

 public:
  explicit TFormRepOstShBrand(QWidget* parent = nullptr);
  void ButRunClick() override;
  void ButSelectClick();
  QCheckBox *CBoxOst = nullptr, *CBoxSale = nullptr;
  QPushButton* ButSelect = nullptr;
  TRepOstShBrand Rep;
};

class TFormSelectBrand : public TFormFundament {
  Q_OBJECT

 public:
  explicit TFormSelectBrand(QWidget* parent = nullptr);
  void ButSelectClick();
  QListWidget* CLBoxBrand = nullptr;
  QPushButton *ButSelect = nullptr, *ButExit = nullptr;
  SelectBrand Sel;
};

}  // namespace lmw::reports
