#pragma once
// TFormIEZ: orders (sales invoices with the order mark) carried between
// file-mode stores through a folder, with their lines and new numbers.
#include "common/ui/FormFundament.h"

class QLineEdit;
class QPushButton;

namespace lmw::exchange {

struct TOrdersRun;

class TFormIEZ : public TFormFundament {
  Q_OBJECT
 public:
  explicit TFormIEZ(QWidget* parent = nullptr);
  void ButDirClick();
  void ButExportClick();
  void ButImportClick();
  void ButInfoClick();

  QLineEdit *EdDir, *MEDataB, *MEDataE;
  QPushButton *ButDir, *ButInfo, *ButExport, *ButImport;
  QWidget* infoBox = nullptr;

 private:
  // The folder and, with period, the dates into run; false (message, the
  // focus on the edit) when a date is none.
  bool readRun(TOrdersRun& run, bool period);
};

}  // namespace lmw::exchange
