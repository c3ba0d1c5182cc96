#pragma once
// The warehouse stock window of the data folder (account, section and sale
// date; the print and the table with its search and colours), the zero and
// single stock window on the same conditions, and the negative stock list.
#include <memory>

#include "reports/framework/ui/FormRepStB.h"
#include "reports/stock/OstNil.h"
#include "reports/stock/OstBatch.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QTableWidget;

namespace lmw::reports {

class TFormRepOstSpec : public TFormRepStB {
  Q_OBJECT

 public:
  explicit TFormRepOstSpec(QWidget* parent = nullptr, std::unique_ptr<TRepOstSpec> rep = nullptr);
  ~TFormRepOstSpec() override;

  void Work() override;
  QString InfoLog() override;
  void ButtonShClick();
  // Typed keys of the table's search, and moving to another column.
  void StGridKeyPress(QChar ch, bool backspace);
  void StGridSelectCell(int col, int row);

  QPushButton* ButtonSh = nullptr;
  QLabel* LabSh = nullptr;
  QGroupBox *GroupSek = nullptr, *GroupDat = nullptr;
  QLineEdit *EdSelSek = nullptr, *MEDatSale = nullptr;
  QWidget* SheetGrid = nullptr;
  QTableWidget* StGrid = nullptr;
  std::unique_ptr<TRepOstSpec> Rep;
  GridFind StFind;

 protected:
  // The conditions into the report before its run.
  virtual void ReadConditions();
  // The report's table into the grid, cells painted by their marks.
  void ShowGrid();
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  int findCol_ = -1;
};

class TFormRepOstNil : public TFormRepOstSpec {
  Q_OBJECT

 public:
  explicit TFormRepOstNil(QWidget* parent = nullptr);
  void Work() override;
  QComboBox* ComBoxVid = nullptr;
  TRepOstNil& Nil() { return static_cast<TRepOstNil&>(*Rep); }
};

class TFormRepNegativ : public TFormRepStB {
  Q_OBJECT

 public:
  explicit TFormRepNegativ(QWidget* parent = nullptr);
  void Work() override;
  TRepNegativ Rep;
};

}  // namespace lmw::reports
