#pragma once
// "Выбор параметров печати": the printer, font size and style, paper and the
// printing switches of text printing. The switches are stored at each click.
#include "common/ui/FormFundament.h"

class QCheckBox;
class QComboBox;
class QPushButton;

namespace lmw::shell {
class WindowRegistry;
}

namespace lmw::print {

class TFormSetPrn : public TFormFundament {
  Q_OBJECT
 public:
  explicit TFormSetPrn(QWidget* parent = nullptr);

  QComboBox* cbPrinters = nullptr;
  QComboBox* cbFonts = nullptr;
  QComboBox* CBoxPaper = nullptr;
  QCheckBox *CBoxBold = nullptr, *CBoxItalic = nullptr, *CBoxUnderLine = nullptr;
  QCheckBox *CBoxStandPrint = nullptr, *CBoxDuplexV = nullptr, *CBoxDuplexH = nullptr;
  QCheckBox *CBoxFRPrint = nullptr, *CBoxFRPrev = nullptr;
  QPushButton *btClose = nullptr, *BSystemDialog = nullptr;

  void FormShow();

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  void FillPrinterAndFont();
  void SetBoxes();
  void cbPrintersChange(int index);
  void cbFontsChange(const QString& text);
  void StyleClick();
  void BSystemDialogClick();
  bool filling_ = false;
};

// "Параметры печати (системные)": the system's printer dialog over the current
// printer; on a machine without printers it says where printing goes.
void RunSystemPrinterSetup(QWidget* owner);

}  // namespace lmw::print

namespace lmw {
// The printing windows in the registry, and the printing subsystem behind
// the common print procedures (the settings window shown modally).
void registerPrintWindows(shell::WindowRegistry& r);
}  // namespace lmw
