/*
 * Puts a spreadsheet window behind print forms: installBlankExcel() registers a factory, and each
 * object it makes passes its commands unchanged to a TFormExcel2021 of its own. The same function
 * arranges for command objects to be closed when the application is about to quit.
 */
#include "print/ui/BlankExcelWindow.h"

#include <QCoreApplication>

#include "common/ui/windows/FormExcel2021.h"
#include "print/forms/BlankCommands.h"

namespace lmw::print {

namespace {

class ExcelWindow : public BlankExcel {
 public:
  ExcelWindow() { w_.FormCreate(); }
  void OpenNew(int32_t v) override { w_.OpenNew(v); }
  void TypeCell(int32_t row, int32_t col, const QString& st, int32_t size, int32_t b) override {
    w_.TypeCell(row, col, st, size, b);
  }
  void SetWith(int32_t c, double w) override { w_.SetWith(c, w); }
  void VideoOn() override { w_.VideoOn(); }
  void TypeGrid(int32_t top, int32_t left, int32_t bottom, int32_t right) override {
    w_.TypeGrid(top, left, bottom, right);
  }
  void CellInterior(int32_t row, int32_t col) override { w_.CellInterior(row, col); }
  void CellFormat(int32_t row, int32_t col, int32_t size, int32_t b) override { w_.CellFormat(row, col, size, b); }
  void SetPageParam(double l, double r, double t, double b, double h, double f) override {
    w_.SetPageParam(l, r, t, b, h, f);
  }
  void PageBreakBefore(int32_t row) override { w_.PageBreakBefore(row); }
  void SetHeight(int32_t r, double h) override { w_.SetHeight(r, h); }
  void CellVA(int32_t row, int32_t col) override { w_.CellVA(row, col); }
  void Close() override { w_.FormClose(); }

 private:
  TFormExcel2021 w_;
};

}  // namespace

void installBlankExcel() {
  setBlankExcelFactory([] { return std::make_unique<ExcelWindow>(); });
  // A workbook a blank left open is handed over before the windows go.
  static bool connected = false;
  // Without an application object nothing is connected and the flag stays false, so a later call
  // can still connect. Once connected, further calls only set the factory again, and the handler
  // stays single.
  if (auto* app = QCoreApplication::instance(); app && !connected) {
    QObject::connect(app, &QCoreApplication::aboutToQuit, app, [] { BlankCloseCommandObjects(); });
    connected = true;
  }
}

}  // namespace lmw::print
