#pragma once
// What both report bases share on screen: the print view loaded from the
// print file, the data-mode popup of the run button, the print of the text
// file and the mail window over the print text.
#include <QString>
#include <cstdint>
#include <functional>
#include <QStringList>

class QMenu;
class QAction;
class QPlainTextEdit;
class QVBoxLayout;
class QPushButton;
class QTabWidget;
class QWidget;

namespace lmw {
class TFormFundament;
}

namespace lmw::reports {

// The print file of a report: PrintFN in the temporary folder.
QString PrintFilePath(const QString& printFN);
// Loads the Windows-1251 print file into the view (empty when missing).
void LoadPrintView(QPlainTextEdit* memo, const QString& path);
// The view's lines.
QStringList PrintViewLines(const QPlainTextEdit* memo);
// The print view's font: the video font of the settings, fixed-pitch.
void ApplyVideoFont(QPlainTextEdit* memo);
// The settlement card of a client, modal and owned by the window; the
// shared conditions' client is the code while it runs.
void ShowMoveKlCard(QWidget* owner, int32_t code);

// "Режим SQL" / "Обычный режим" as radio items of one popup; the popup
// checks the current mode when it opens.
struct DataModeMenu {
  QMenu* PMenuMode = nullptr;
  QAction* MenuModeSQL = nullptr;
  QAction* MenuModeFile = nullptr;
};
DataModeMenu MakeDataModeMenu(QWidget* owner);

// What both report bases show alike: the page control with the conditions
// page (its run button with the data-mode popup) and the page "Печатный вид"
// (the read-only print view, the print button with the printer settings on
// its right click, the way back), and the print file.
struct RepViews {
  QTabWidget* PCReport = nullptr;
  QWidget *SheetOptions = nullptr, *SheetPrint = nullptr;
  QVBoxLayout* OptionsBox = nullptr;  // the report's own conditions go here
  QPushButton *ButtonWork = nullptr, *ButtonPrint = nullptr, *ButtonNewOptions = nullptr;
  QPlainTextEdit* MemoPrint = nullptr;
  QMenu* PMenuMode = nullptr;
  QAction *MenuModeSQL = nullptr, *MenuModeFile = nullptr;
  QString PrintFN;  // the print file's name in the temporary folder
  double StartTime = 0;

  // Ends the conditions layout with the report's box and the run button,
  // adds the conditions page and the print page to PCReport.
  void addRunAndPrintPages(QWidget* owner, QVBoxLayout* conditions);
  QString PrintPath() const;
  void LoadPrintFile();
  // The run: the run button takes the focus, StartTime, work, the run record
  // through log, the print page. An exception of work is shown and ends the
  // run before the record and the page change; false then.
  bool runReport(const std::function<void()>& work, const std::function<void(int)>& log);
};

// Esc closes a report window, Up and Down move between its fields; true
// when the key was taken.
bool RepWindowKey(TFormFundament* w, int key);

// Prints the text file through the text printing (its confirmation
// included); a missing printing subsystem is told to the operator.
void PrintTextFile(const QString& path);
// The printer settings dialog.
void ShowPrinterSettings();
// The text editor window over the file (created empty when missing), modal.
void EditTextFile(QWidget* owner, const QString& path);
// The mail window with the two files of the print text; caption as the
// report name, no recipient.
void MailPrintText(QWidget* owner, const QStringList& lines, const QString& caption);
// Saves the lines to a file the operator chooses; false when cancelled.
bool SaveLinesAs(QWidget* owner, const QStringList& lines, const QString& proposedName);

}  // namespace lmw::reports
