#pragma once
// The label windows: barcode labels on label paper ("Печать этикеток"),
// notes and labels on A4 ("Печать примечаний/этикеток (бумага A4)"), report
// labels with a barcode ("Печать этикеток со штрих-кодами") and the editor
// of user price-tag layouts ("Настройка ценников").
#include <QLabel>
#include <functional>
#include <memory>
#include <vector>

#include "common/ui/FormFundament.h"
#include "model/goods/BzListRec.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace lmw {
class TStGGrid;
}
namespace lmw::report {
class Report;
}

namespace lmw::print {

// The tag list grid of the label windows: number (marked ">"), name, price.
void SetupTagGrid(TStGGrid* g, int nameWidth, int priceWidth, int priceWidthChars, bool withSale,
                  const std::function<double(const TListCenElem&)>& price);
void FillTagGrid(TStGGrid* g, std::vector<TListCenElem> items);
std::vector<TListCenElem> TagGridItems(TStGGrid* g);

class TFormPrintBarCode : public TFormFundament {
 public:
  explicit TFormPrintBarCode(QWidget* parent = nullptr);
  std::vector<TListCenElem> ListCen;  // filled by the caller
  QComboBox *ComBoxSize, *ComBoxType;
  QLineEdit* EdCount;
  QLabel *LabInfo1, *LabInfo2;
  QPushButton *ButPrintAll, *ButExit;
  void CountLabels();
  bool PrintLabels();

 protected:
  void showEvent(QShowEvent* e) override;
};

class TFormPrintPrim : public TFormFundament {
 public:
  explicit TFormPrintPrim(QWidget* parent = nullptr);
  TStGGrid* StGListCen;
  QPushButton *ButPrint, *ButPrintAll, *ButPrintSel, *ButExit;
  QLineEdit *EdSX, *EdSY;
  QComboBox *ComBoxF, *ComBoxFCode, *ComBoxVid;
  bool FPrintProgres = false;
  int CenCount = 1;
  std::function<int()> AskCount;
  bool DrawItToPrint();
  bool DrawItAllToPrint();
  bool DrawItSelToPrint();

 protected:
  void showEvent(QShowEvent* e) override;
  void done(int r) override;

 private:
  bool run(const std::vector<int>& items);
  bool shown_ = false;
};

class TFormPrintStic : public TFormFundament {
 public:
  explicit TFormPrintStic(QWidget* parent = nullptr);
  ~TFormPrintStic() override;
  TStGGrid* StGListCen;
  QComboBox *ComBoxType, *ComBoxZoom;
  QPushButton *ButPrintAll, *ButExit;
  // Prepares the report of the list; false when it could not be.
  bool Prepare();
  std::unique_ptr<report::Report> FRRep02;
  void ButPrintAllClick();

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  bool shown_ = false;
};

class TFormVDCen : public TFormFundament {
 public:
  explicit TFormVDCen(QWidget* parent = nullptr);
  QComboBox* ComBoxName;
  QLineEdit *EdCenSizeX, *EdCenSizeY, *EdSizeX, *EdSizeY, *EdLeft, *EdTop;
  QComboBox *ComBoxElem, *ComBoxSizeF, *ComBoxStyleF, *ComBoxAlignF, *ComBoxWrapF;
  QPushButton *ButColor, *ButSave, *ButLoad;
  QCheckBox* CBoxVideo;
  QLabel* Image;
  int OldIndex = 0;
  int ColorF = 0;
  QString Dir;  // the layouts' folder
  void LoadList();
  bool TestFile();
  void LoadOfFile();
  // False (and a message) when a value is wrong: nothing is written then.
  bool SaveInFile();
  void VideoPrev();
  QString FileName() const;
};

// Opens the barcode-label window for the tags (the invoice, receipt and
// goods information windows call it).
void OpenPrintBarCode(QWidget* owner, const std::vector<TListCen>& tags);

}  // namespace lmw::print
