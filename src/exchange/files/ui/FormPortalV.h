#pragma once
// TFormPortalV: the exchange with the virtual warehouse; the main
// installation sees the send page, the virtual warehouse the receipt page.
#include "common/ui/FormFundament.h"

class QCheckBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QWidget;

namespace lmw::exchange {

class TFormPortalV : public TFormFundament {
  Q_OBJECT
 public:
  explicit TFormPortalV(QWidget* parent = nullptr);
  void ButDirClick();
  void ButExportClick();
  void ButImportClick();

  QLineEdit *EdMobDir, *EdSelOrg, *EdSelSek;
  QPushButton *ButDir, *ButExport, *ButImport;
  QTabWidget* Pages;
  QWidget *SheetExport, *SheetImport;
  QDateEdit *DTPBegin, *DTPEnd;
  QCheckBox *CBoxNkl, *CBoxPr, *CBoxFile, *CBoxNklImp, *CBoxPrImp, *CBoxFileImp;
  int32_t LastFreeNom = 0;

 private:
  void saveDir();
};

}  // namespace lmw::exchange
