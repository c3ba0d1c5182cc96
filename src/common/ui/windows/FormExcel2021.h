#pragma once
// The spreadsheet window: a hidden window that holds one workbook in memory,
// takes cells, arrays, formats, comments, borders, widths, heights, page
// breaks and margins on its active sheet, and when it closes hands the
// workbook (as .xlsx) to the desktop's spreadsheet program, or saves a copy.
// It also converts a workbook (xlsx, xls, ods) into the CSV file the order
// imports read.
#include <QVariant>
#include <QWidget>
#include <memory>
#include <vector>

namespace lmw {

namespace office {
class Workbook;
class Sheet;
}  // namespace office

using VariantTable = std::vector<std::vector<QVariant>>;  // rows of cells

class TFormExcel2021 : public QWidget {
  Q_OBJECT
 public:
  explicit TFormExcel2021(QWidget* owner = nullptr);
  ~TFormExcel2021() override;

  void FormCreate();
  void FormClose();

  void OpenNew(int32_t V = 0);
  void OpenOld(int32_t V, const QString& FName);
  void SaveAs(const QString& FName);
  void InsertArray(const VariantTable& FData, int32_t RowDelta);
  void SetWith(int32_t C, double W);
  void SetWithInch(int32_t C, double W);
  void SetHeight(int32_t R, double H);
  void TypeCell(int32_t Row, int32_t Col, const QString& St);
  void TypeCell(int32_t Row, int32_t Col, const QString& St, int32_t B);
  void TypeCell(int32_t Row, int32_t Col, const QString& St, int32_t Size, int32_t B);
  void TypePrim(int32_t Row, int32_t Col, const QString& St);
  void CellInterior(int32_t Row, int32_t Col);
  void CellVA(int32_t Row, int32_t Col);
  void CellFormat(int32_t Row, int32_t Col, int32_t Size, int32_t B);
  void PageBreakBefore(int32_t Row);
  void SetPageParam(double L, double R, double T, double B, double H, double F);
  void TypeGrid(int32_t Top, int32_t Left, int32_t Bottom, int32_t Right);
  void VideoOn();
  QString ConvertToCSV(const QString& FName);
  void Test();

  bool FlagOpen = false;
  // The workbook and its active sheet while one is open.
  std::unique_ptr<office::Workbook> EA;
  office::Sheet* Sheet = nullptr;
  // The file the workbook was handed over as, once the window closed.
  QString HandedOver;

 protected:
  void closeEvent(QCloseEvent* e) override;

 private:
  bool ready() const { return FlagOpen && EA && Sheet; }
  QString title_;
};

}  // namespace lmw
