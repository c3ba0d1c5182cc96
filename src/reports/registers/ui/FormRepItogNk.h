#pragma once
// "Объединенная расходная накладная": several sales invoices merged into one
// printable invoice for one buyer, printed through a print blank or the
// report templates with QR codes, kept in the archive of consolidated
// invoices on request. The work is done by TItogNk.
#include <QPointer>
#include <memory>

#include "reports/framework/ui/FormRepStB.h"
#include "reports/registers/ItogNk.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QToolButton;

namespace lmw::report {
class Report;
class PreviewWidget;
}  // namespace lmw::report

namespace lmw::shell {
class WindowRegistry;
}

namespace lmw::reports {

class TFormRepItogNk : public TFormRepStB {
  Q_OBJECT

 public:
  explicit TFormRepItogNk(QWidget* parent = nullptr);
  ~TFormRepItogNk() override;

  void Work() override;
  void FormClose() override;

  void ButSaveClick();
  void ButKlClick();
  void CBoxDatSaleClick();
  void CBoxArhClick();
  void SButEditClick();
  void SButSaveClick();
  // The QR prints: the report of layout v prepared and shown in the preview.
  void PrintWithQR(int v);
  void PrintByBlank();
  void LoadItogNkOptions();
  void SaveItogNkOptions();

  QLineEdit *EdNom = nullptr, *EdArhNom = nullptr;
  QComboBox *CBoxBlank = nullptr, *CBoxDopWork = nullptr;
  QCheckBox *CBoxDatSale = nullptr, *CBoxArh = nullptr;
  QPushButton *ButKl = nullptr, *ButSave = nullptr, *ButPrintQR = nullptr, *ButPrintQR2 = nullptr;
  QLabel* LabKl = nullptr;
  QToolButton *SButEdit = nullptr, *SButSave = nullptr;
  int FDocType = 0;

  TItogNk Nk;
  // The last QR print and its preview (a window of its own).
  std::unique_ptr<report::Report> QrReport;
  QPointer<QWidget> QrPreview;

 private:
  void takeConditions();
};

// The windows of the report families, opened by their menu items.
void registerReportWindows(shell::WindowRegistry& r);

}  // namespace lmw::reports
