#pragma once
// The printouts of a sales invoice: the standard text view and the view by
// sizes, the print-form view with its report data sets, the printed mark,
// the print permission, the graphic layouts on the printer, the price-tag
// and label records of its lines and the quality certificates. The window's
// print pages and menus call these; tests drive them without a display.
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "base/dates/DateTime.h"
#include "model/reports/stock/RecScanOstSh.h"
#include "model/RecStr.h"
#include "store/records/RecordsPrices.h"

namespace lmw {

class TNakl;
class TNkElem;
struct Prihod_2;
namespace report {
class Report;
}

class TNaklPrint {
 public:
  explicit TNaklPrint(TNakl& nakl);
  ~TNaklPrint();
  TNakl& nk;

  // ---- Standard view ----
  // The boxes of the print page and of the invoice ("Нац.", "ДПП", "ДН").
  // The copy goes to the buyer: the firm's purchase prices are off until
  // the clerk ticks them.
  bool CBoxZC = false, CBoxUC = false, CBoxRC = true, CBoxNDS = false, CBoxSize = false;
  bool CBoxNac = false, CBoxDPP = false, CBoxLongName = false;
  // Arrival of goods in the departments, keyed "account name-goods name"
  // (filled by the invoice's goods information).
  std::map<QString, TRecScanOstSh> ListItems;
  // The lines merged for printing (LoadLBS).
  std::vector<std::unique_ptr<TNkElem>> LBS;
  void LoadLBS();
  void Print();
  void PrintS();
  // PrintS with [Modific] DivSC, else Print.
  void RebuildStandard();
  QString PrintFilePath() const;
  // Writes a view of the invoice's own layout to the print file and loads
  // it into the page, as the standard view does.
  void ShowView(const QStringList& lines);
  // The view as the page shows it; TooLarge after message 236.
  QStringList MemoDoc;
  bool MemoTooLarge = false;
  // Views larger than this are not loaded into the page (message 236).
  qint64 MemoLimitBytes = 64LL * 1024 * 1024;
  std::function<void()> onPrinted;
  // Asked before a view is built, so the window hands its boxes over.
  std::function<void()> onBeforeView;

  // ---- Print forms ----
  int BlankIndex = 0;
  QString FSourceBlank;
  int32_t FDocType = 0;
  QStringList ListPD;
  // The font size and orientation of each ListPD file.
  std::vector<TRecPrintParam> ListPDParam;
  QStringList MemoBlank;
  std::shared_ptr<report::Report> BlankReport;
  std::function<void()> onBlank;
  QString BlankOutPath() const;
  void PrintBlank();
  // Prints form FName at once, with no preview and no question, from a
  // file of its own in the temporary folder; returns that file.
  QString PrintBlankNotQ(const QString& FName);
  // The form names of the sales invoice register.
  static QStringList BlankNames();
  // The report data sets' values; false: the name is none of theirs.
  bool FRDataSetZGetValue(const QString& VarName, QVariant& Value) const;
  bool FRDataSetTGetValue(int RecNo, const QString& VarName, QVariant& Value) const;
  bool FRDataSetTempTGetValue(int RecNo, const QString& VarName, QVariant& Value) const;
  bool LineValue(const Prihod_2& t, int RecNo, const QString& VarName, QVariant& Value) const;
  // The lines in the order of the "#" marks of their groups' long names.
  std::vector<TNkElem*> ListBodyTemp;
  void SortBodyTemp();

  // ---- Print button, printed mark, VAT-invoice rule ----
  bool TestSF() const;
  void SetPrintFlag();
  bool GetFPrint() const;
  // Message 234 when printing is not allowed yet; true when it may go on.
  bool PrintPermitted();
  // The print button of the standard view.
  void BitBtnPrinterClick();
  // Prints the standard file through the text print window.
  std::function<void(const QString& file, bool question)> printFile;

  // ---- On the printer ----
  // A variant editor's own layout in place of the three columns.
  std::function<void()> printToPrinter;
  void PrintToPrinter();
  void PrintToPrinterRet();
  // The three-column layout of the fast wholesale invoice: thirty rows a
  // sheet, sections 1 to 30 only, titles by the document type, packages in
  // the section copies, no bonus figures.
  void PrintToPrinterFast();
  void PrintToPrinter2();
  // The section lists of the three-column layout: section (1..30, and 31
  // for the lines also issued by the special section) → (line index, the
  // quantity that copy shows).
  struct TSekRow {
    int line;
    double kol;
  };
  std::map<int, std::vector<TSekRow>> SectionLists(bool ret) const;
  // Used sections past the 19th that the last PrintToPrinter left out.
  std::vector<int> SkippedSections;

  // ---- Price tags, labels, certificates ----
  TListCen ListCenOf(const Prihod_2& t, bool label) const;
  void MenuInsCenClick(int row);
  void MenuInsCenAllClick();
  // The list made anew from every line (the window then opens the tag window).
  void MenuPrintCenAllClick();
  std::vector<TListCen> LabelRecords(int row) const;  // row -1: every line
  // Writes QMF.txt of the temporary folder and returns its path.
  QString MenuPrintQMFClick();
  static QString QMFLine(const QString& templ, double kol, const QString& client, int32_t n, int lineNo,
                         const QString& date);

 private:
  void loadMemo(const QString& path, QStringList& into);
};

// The invoice's print part, made with the invoice.
TNaklPrint& NaklPrint(TNakl& n);

// [Politic] TrueSF of the shared settings: "org,type;" pairs that get a VAT invoice.
QString GlobalIniTrueSF();

}  // namespace lmw
