#pragma once
// What the print pages of a document editor do around their views: the
// mail files of a view, saving a view, the outside editor, the names and
// folder of the report preview's exports, the export menu's visibility and
// the printing of a print-form view by its kind.
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <vector>

#include "store/records/RecordsDocs.h"

namespace lmw {

// The view by sizes: lines of equal goods (and prices, by `same`) in one
// group with a quantity per size code; [0] holds a code outside 1..200,
// which has no column but still counts.
struct TSizeGroup {
  Prihod_2 tl;
  std::array<double, 201> K{};
};
struct TSizeGroups {
  std::vector<TSizeGroup> groups;
  std::vector<int> sizes;  // the codes whose quantity is not zero, ascending
};
TSizeGroups GroupBySize(const std::vector<const Prihod_2*>& lines,
                        const std::function<bool(const Prihod_2& group, const Prihod_2& line)>& same);

namespace report {
class Report;
enum class ExportFormat;
}  // namespace report

// "Документ.txt" and "Документ.htm" (charset windows-1251) of the temporary
// folder from the view's lines; their paths.
QStringList WriteViewMailFiles(const QStringList& lines);
inline QString ViewMailSubject() { return QStringLiteral("Документ "); }
// The view's lines into a text file (Windows-1251, CR LF); raises on failure.
void SaveViewLines(const QStringList& lines, const QString& path);

// Pieces of the invoices' text views: a number right-aligned in w
// characters with d decimals (wider when longer), a date-time as the views
// write it, the rule line, and the lines built piece by piece.
QString ViewNum(double v, int w, int d);
QString ViewDateTime(double t);
inline QString ViewRule() { return QString(71, QLatin1Char('-')); }
// The rules of a view ("-" and "=" lines of 71) drawn as wide as its table
// (the lines between the first rule and the last), so that they reach
// under the last columns.
void WidenViewRules(QStringList& lines);
// The view's lines as they go on paper: without the document's own marks
// (the creator " #n# " and " * печать-ДА/НЕТ ") in its first lines, and
// without a line they leave empty.
QStringList PaperViewLines(const QStringList& lines);
class TViewText {
 public:
  QString line;
  QStringList lines;
  void put(const QString& s) { line += s; }
  void end() {
    lines << line;
    line.clear();
  }
};

// The outside editor for a file: [System] ExtEditName when it names an
// existing program, else $VISUAL, else $EDITOR, else the desktop's handler;
// started with the file as its one argument, never through a shell.
bool OpenInOutsideEditor(const QString& file);
// The program [System] ExtEditName names when it exists, else empty.
QString ExtEditProgram();

// The preview's export choices in their order, with the format of each
// ("Экспорт в Excel" and "Экспорт в Excel (XML)" write xlsx).
QStringList PreviewExportChoices();
report::ExportFormat PreviewExportFormat(int choice);
// "Накладная_" + number + the format's extension.
QString PreviewExportName(const QString& number, report::ExportFormat f);
// [Dirs] DirExpDoc of the workstation settings, else the export folder.
QString PreviewExportFolder();
// Writes the prepared report to the file the chooser gives for the
// proposed path (empty: cancelled); the Excel choice remembers its folder.
// The written file, or empty.
QString ExportPreview(report::Report& r, int choice, const QString& number,
                      const std::function<QString(const QString& proposed)>& choose);

// The export menu's items by modification and right 51.
struct TExportMenuState {
  bool prepare = false, exportDoc = false, prepare1C = false, export1C = false, separator = false;
};
TExportMenuState ExportMenuState();

// Prints a print-form view by its kind: 4 every existing file of the list,
// other text kinds the ".bln" file; the files handed to print, in order.
QStringList PrintBlankFiles(int docType, const QStringList& listPD, const QString& blnFile);

}  // namespace lmw
