#pragma once
// What the spreadsheet and file commands of print forms act on: the Excel
// workbook (through the window layer's spreadsheet window), the Calc
// document and the command text file. All three outlive a run: a blank may
// open a workbook that a later blank fills and closes.
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

namespace lmw {

class TOpenOfficeCalc;

// The Excel workbook as the commands use it.
class BlankExcel {
 public:
  virtual ~BlankExcel() = default;
  virtual void OpenNew(int32_t v) = 0;
  virtual void TypeCell(int32_t row, int32_t col, const QString& st, int32_t size, int32_t b) = 0;
  virtual void SetWith(int32_t c, double w) = 0;
  virtual void VideoOn() = 0;
  virtual void TypeGrid(int32_t top, int32_t left, int32_t bottom, int32_t right) = 0;
  virtual void CellInterior(int32_t row, int32_t col) = 0;
  virtual void CellFormat(int32_t row, int32_t col, int32_t size, int32_t b) = 0;
  virtual void SetPageParam(double l, double r, double t, double b, double h, double f) = 0;
  virtual void PageBreakBefore(int32_t row) = 0;
  virtual void SetHeight(int32_t r, double h) = 0;
  virtual void CellVA(int32_t row, int32_t col) = 0;
  // Closes the workbook: it is handed to the operator.
  virtual void Close() = 0;
};

// Makes the Excel workbook object (the window layer installs it). Unset:
// ОТКРЫТЬ_EXCEL opens nothing and the Excel commands do nothing.
void setBlankExcelFactory(std::function<std::unique_ptr<BlankExcel>()> f);

// The open objects, null when none (tests look at them).
BlankExcel* BlankExcelOpen();
TOpenOfficeCalc* BlankCalcOpen();
// Closes whatever the commands left open (the end of the program, tests).
void BlankCloseCommandObjects();

}  // namespace lmw
