/*
 * Carries out the numbered spreadsheet, text-file and print commands of a form on one process-wide
 * set of objects. BlankFileCommand unpacks the argument record and passes the values to the object
 * its code belongs to. Opening commands fill the set, closing commands empty it, and commands for
 * an object that is not open do nothing. BlankCloseCommandObjects empties the set in one go.
 */
#include "print/forms/BlankCommands.h"

#include <QFile>

#include "common/office/OpenOfficeCalc.h"
#include "print/forms/BlankInternal.h"
#include "print/text/TextPrint.h"

namespace lmw {

namespace {

struct CommandObjects {
  std::function<std::unique_ptr<BlankExcel>()> excelFactory;
  std::unique_ptr<BlankExcel> excel;
  std::unique_ptr<TOpenOfficeCalc> calc;
  std::unique_ptr<QFile> file;
};
CommandObjects& objs() {
  static CommandObjects o;
  return o;
}

}  // namespace

void setBlankExcelFactory(std::function<std::unique_ptr<BlankExcel>()> f) { objs().excelFactory = std::move(f); }
BlankExcel* BlankExcelOpen() { return objs().excel.get(); }
TOpenOfficeCalc* BlankCalcOpen() { return objs().calc.get(); }

// The workbook and the Calc document are told to close before their objects are destroyed. Empty
// slots are skipped, so a repeated call does nothing. The factory stays installed, so code 20 can
// open a workbook again.
void BlankCloseCommandObjects() {
  CommandObjects& o = objs();
  if (o.excel) o.excel->Close();
  o.excel.reset();
  if (o.calc) o.calc->Disconnect();
  o.calc.reset();
  o.file.reset();
}

namespace blank {

void BlankFileCommand(int code, const TBlankArgs& a) {
  CommandObjects& o = objs();
  const auto n = [&a](int i) { return whole(a[size_t(i)].num); };
  const auto x = [&a](int i) { return a[size_t(i)].num; };
  const auto s = [&a](int i) { return str(a[size_t(i)]); };
  // The workbook cases below use o.excel without a test, so this line must cover each of their
  // codes. With no workbook, code 25 returns here, while 33 passes because it works on the file.
  if (code >= 21 && code <= 42 && code != 31 && code != 32 && code != 33 && code != 34 && !o.excel) return;
  switch (code) {
    case 20:
      // With a workbook already open the command keeps it and ignores its argument.
      if (!o.excel && o.excelFactory) {
        o.excel = o.excelFactory();
        if (o.excel) o.excel->OpenNew(n(0));
      }
      return;
    case 21: o.excel->TypeCell(n(0), n(1), s(2), n(3), n(4)); return;
    case 22: o.excel->SetWith(n(0), x(1)); return;
    case 23: o.excel->VideoOn(); return;
    case 24:
      o.excel->Close();
      o.excel.reset();
      return;
    case 25: o.excel->TypeGrid(n(0), n(1), n(2), n(3)); return;
    case 26: o.excel->CellInterior(n(0), n(1)); return;
    case 27: o.excel->CellFormat(n(0), n(1), n(2), n(3)); return;
    case 28: o.excel->SetPageParam(x(0), x(1), x(2), x(3), x(4), x(5)); return;
    case 29: return;
    case 30: o.excel->PageBreakBefore(n(0)); return;
    case 41: o.excel->SetHeight(n(0), x(1)); return;
    case 42: o.excel->CellVA(n(0), n(1)); return;
    case 31: {
      auto f = std::make_unique<QFile>(s(0));
      // A failed open also drops the earlier file, so later lines are discarded instead of landing
      // in the wrong file.
      if (f->open(QIODevice::WriteOnly | QIODevice::Truncate)) o.file = std::move(f);
      else o.file.reset();
      return;
    }
    case 32:
      // The argument's Windows-1251 bytes are written as they are, with no recoding.
      if (o.file) o.file->write(a[0].str + "\r\n");
      return;
    case 33:
      o.file.reset();
      return;
    case 34: print::TextPrint().PrintFileToPrinter(s(0), s(1), n(2), n(3)); return;
    case 50: {
      // A second open keeps using the document already open.
      if (o.calc) return;
      auto c = std::make_unique<TOpenOfficeCalc>();
      // The document is kept only if both steps succeed; otherwise codes 51 to 62 find no document
      // and return.
      if (c->Connect() && c->CreateDocument()) o.calc = std::move(c);
      return;
    }
    default: break;
  }
  if (code < 51 || code > 62 || !o.calc) return;
  switch (code) {
    case 51: o.calc->SetCellText(n(0), n(1), s(2), n(3), 0); return;
    // Scaled before the cut to a whole number: 2.5 becomes 2500, where cutting first would give
    // 2000.
    case 52: o.calc->ColumnWidth(n(0), whole(x(1) * 1000)); return;
    case 54:
      o.calc->Disconnect();
      o.calc.reset();
      return;
    case 55: o.calc->SetBorders(n(0), n(1), n(2), n(3)); return;
    case 62: o.calc->CellVA(n(0), n(1)); return;
    default: return;  // accepted and inert
  }
}

}  // namespace blank

}  // namespace lmw
