#pragma once
// Printing a prepared text file (fixed-width lines in Windows-1251) with the
// workstation's font, orientation and duplex settings, in one of three ways:
// the standard way (a text document paginates the lines), the extended way
// (lines drawn one by one with page breaks of their own: "</NP" lines and
// StCount lines a page) and through the report engine, with a preview on
// request. One instance for the run keeps the default font size, style and
// orientation that the printer settings and the print forms change.
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

#include "platform/printer/Canvas.h"
#include "platform/printer/Printer.h"

namespace lmw::report {
class Report;
}

namespace lmw::print {

inline constexpr const char* kTitleStandard = "Лисмар : стандартная печать.";
inline constexpr const char* kTitleExtended = "Лисмар : расширенная печать.";
inline constexpr const char* kTitleExtra = "Лисмар : дополнительная печать.";

struct FontStyle {
  bool bold = false, italic = false, underline = false;
  bool operator==(const FontStyle&) const = default;
};

class TFormPrint {
 public:
  TFormPrint();
  // The defaults from the settings (PrintFontSize, PrintLand).
  void FormCreate();

  // Prints the file; with FlagQ and the PrintQ setting on, asks first. False
  // when nothing was printed (the operator said no, the report engine could
  // not prepare, the job failed). A file that cannot be read raises
  // FileIoError; the defaults stay as they were.
  bool PrintFile(const QString& FName, bool FlagQ);
  // Prints on the printer named PName ("name" of "name on port") with that
  // size and orientation (1 landscape), then makes the previous printer
  // current again. Never raises.
  void PrintFileToPrinter(const QString& FName, const QString& PName, int FSize, int POrient);
  QString SetFountSize(int NewSize);
  QString SetPaperOrient(int NewOrient);
  // The duplex of the settings into the current printer's next job.
  void SetDuplex();
  void FRDSetGetValue(const QString& VarName, QVariant& Value) const;

  int DefSize = 10;
  printer::Orientation DefOrient = printer::Orientation::Portrait;
  FontStyle DefStyle;

  // Shows a prepared report's preview (the window layer installs it); none:
  // the report prints at once.
  std::function<void(report::Report&)> showPreview;

 private:
  printer::Font PrintFont(int size) const;
  // The print font at `size`, made smaller where the widest line would not
  // fit `width` device pixels.
  printer::Font FittingFont(const QStringList& lines, int size, double width, double ppi) const;
  bool PrintStandard(const QStringList& lines, int size, const QString& title);
  bool PrintExtended(const QStringList& lines);
  bool PrintReport(const QStringList& lines);

  QStringList L;
};

TFormPrint& TextPrint();

// The lines of a text file in Windows-1251; raises FileIoError.
QStringList ReadTextLines(const QString& FName);

}  // namespace lmw::print
