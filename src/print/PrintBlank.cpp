/*
 * Runs a print form over the current document and sends the resulting text files to the printer.
 * PrintBlankNkl first builds the current document and then goes through PrintDocBlank, which tells
 * a package from a single blank. The backend at the end lets the common layer reach the same form
 * runner and text printing.
 */
#include "print/PrintBlank.h"

#include "base/Globals.h"
#include "platform/fs/IoError.h"
#include "platform/fs/Path.h"
#include "print/forms/BlankPackage.h"
#include "print/forms/BlankRegister.h"
#include "print/forms/RunBlank.h"
#include "print/text/TextPrint.h"

namespace lmw {

namespace {

// A package prints every file it produced with the size and orientation the
// file's blank left; afterwards the defaults are what the last blank left,
// as after a single blank.
BlankPrinted printPackage(const QString& package, bool flagQ) {
  int32_t status = 0;
  const auto files = RunBlankPackage(package, fs::joinPath(globals().DirTemp, QStringLiteral("package.log")), status);
  BlankEndCurrent();
  print::TFormPrint& tp = print::TextPrint();
  // Read after the run, so these are the values the blanks left, not those from before the
  // package.
  const int size = tp.DefSize;
  const printer::Orientation orient = tp.DefOrient;
  bool printed = false;
  for (const auto& [file, param] : files) {
    tp.DefSize = param.Size;
    tp.DefOrient = param.Orient == QLatin1String("L") ? printer::Orientation::Landscape : printer::Orientation::Portrait;
    try {
      // PrintFile stands first in the condition so that it runs for every file; with the operands
      // swapped, the first success would skip the rest. One printed file is enough for Printed.
      printed = tp.PrintFile(file, flagQ) || printed;
    } catch (...) {
      tp.DefSize = size;
      tp.DefOrient = orient;
      throw;
    }
  }
  tp.DefSize = size;
  tp.DefOrient = orient;
  return printed ? BlankPrinted::Printed : BlankPrinted::NotPrinted;
}

}  // namespace

BlankPrinted PrintDocBlank(const QString& blank, const QString& outFile, bool flagQ) {
  // Covers the ways out that do not reach BlankEndCurrent below, such as a form that fails to run.
  BlankScope scope;
  if (print::BlankKindOfFile(blank) == print::BlankFileKind::Package) return printPackage(blank, flagQ);
  int32_t status = 0;
  if (!RunBlank(blank, outFile, status)) return BlankPrinted::NotPrinted;
  BlankEndCurrent();
  if (status == 1) return BlankPrinted::Html;
  return print::TextPrint().PrintFile(outFile, flagQ) ? BlankPrinted::Printed : BlankPrinted::NotPrinted;
}

BlankPrinted PrintBlankNkl(const QString& blank, const Naklad_1& header, const std::vector<Prihod_2>& lines,
                           bool flagQ, const std::vector<BlankSourceDoc>& sources, const TShopInfo* shopInfo,
                           const QString& outFile) {
  // The order matters: the calls that add lines name no document, so each source header goes in
  // just before its own lines.
  BlankBeginNkl(header, shopInfo);
  for (const Prihod_2& l : lines) BlankAddTl(l);
  for (const BlankSourceDoc& d : sources) {
    BlankAddZagNkl(d.header);
    for (const Prihod_2& l : d.lines) BlankAddTlDop(l);
  }
  const QString out = outFile.isEmpty() ? fs::joinPath(globals().DirTemp, QStringLiteral("blank.txt")) : outFile;
  return PrintDocBlank(blank, out, flagQ);
}

namespace {

class Backend : public PrintFormsBackend {
 public:
  std::function<bool()> showSettings;
  void BlankBeginAc(const TAccountRec& rec) override { BlankContextBeginAc(rec); }
  void BlankEndAc() override { BlankContextEndAc(); }
  bool RunBlank(const QString& blank, const QString& outFile) override {
    int32_t status = 0;
    return lmw::RunBlank(blank, outFile, status);
  }
  void PrintFile(const QString& fileName, int mode) override { print::TextPrint().PrintFile(fileName, mode == 1); }
  bool ShowPrinterSettings() override { return showSettings ? showSettings() : true; }
};

}  // namespace

void installPrintForms(std::function<bool()> showSettings) {
  // Static, so the pointer handed over outlives this call; installing again only replaces the
  // dialog function.
  static Backend b;
  b.showSettings = std::move(showSettings);
  setPrintFormsBackend(&b);
}

}  // namespace lmw
