#pragma once
// Printing a prepared text file (fixed-width lines in Windows-1251) with the
// workstation's font, orientation and duplex settings, in one of three ways:
// the standard way (a text document paginates the lines), the extended way
// (lines drawn one by one with page breaks of their own: "</NP" lines and
// StCount lines a page) and through the report engine, with a preview on
// request. One instance for the run keeps the default font size, style and
// orientation that the printer settings and the print forms change.
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <vector>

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
  // Where a text goes on the sheet and in what size: 10 mm from the
  // sheet's edges (as the report engine's pages), the lines fitted to the
  // width; a text that would fall below 8 points turns the sheet
  // landscape, and one still too wide keeps 8 points and runs to sheets
  // across of `across` characters each (0: the lines whole).
  struct TextLayout {
    QRectF area;  // device pixels from the printable area's corner
    printer::Font font;
    int across = 0;
  };
  TextLayout PlanText(const QStringList& lines, int size, double ppi);
  // Where the sheets across begin in the lines, the text's end last (one
  // sheet: {0, end}); each holds at most `across` characters.
  static std::vector<int> StripCuts(const QStringList& lines, int across);
  // The part of every line that sheet `strip` across shows.
  static QStringList Strip(const QStringList& lines, const std::vector<int>& cuts, int strip);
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
