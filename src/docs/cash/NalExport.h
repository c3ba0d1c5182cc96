#pragma once
// Exports of a cash-mode invoice's lines: the DBF table for the buyer's
// accounting, the spreadsheets (Excel members as .xlsx, the Calc member as
// .ods), the return text file another database loads, and the visibility
// of the tax XML items with the hooks their writers install.
#include <QByteArray>
#include <QString>
#include <functional>

class QObject;

namespace lmw {

class TNakl;
namespace office {
class Workbook;
}

// ---- DBF for the buyer's accounting ----
// The file name of a buyer's INN: only letters and digits of it go into the
// name, anything else becomes "_", so a card's INN never leaves the folder.
QString NalDbfFileName(const QString& inn);
// lmw.ini [Dirs] DirDBDF_SB; default the configuration's export folder.
QString DirDBDF_SB();
void SetDirDBDF_SB(const QString& folder);
// Writes the table into the folder and returns its path; message 214 after.
QString ExportDBF_SB(TNakl& nk, const QString& folder);

// ---- Spreadsheets ----
// lmw.ini [ExportSet]: the options of "Экспорт в Excel с настройками".
struct TExportSet {
  bool SetCen = true, SetBarCode = true, SetDopCode = true, SetPostCode = true;
};
TExportSet ReadExportSet();
// Inverts one option ("SetCen", "SetBarCode", "SetDopCode", "SetPostCode")
// and stores it at once; the new state.
bool ToggleExportSet(const QString& key);

enum class NalSheetKind {
  Plain,      // "Экспорт в Excel"
  BarCode,    // "Экспорт в Excel со штрих-кодами"
  Groups,     // "Экспорт в Excel по товарным группам"
  Calc,       // "Экспорт в OpenOffice.org Calc" (widths in 1/100 mm, no bold)
  Special,    // "Экспорт в Excel с настройками"
  DopCodes,   // "Экспорт в Excel по дополнительным кодам" (lines by their additional code)
};
// The workbook of a member, as the spreadsheet would hold it.
office::Workbook NalSheet(const TNakl& nk, NalSheetKind kind, const TExportSet& set);
// Writes the member's file into the temporary folder, hands it to the
// desktop's spreadsheet program and returns it.
QString NalExportSheet(const TNakl& nk, NalSheetKind kind);

// ---- Return text file ----
QString NalReturnFileName(const TNakl& nk);  // "Накладная номер N.txt"
QByteArray NalReturnText(const TNakl& nk);
// Writes the file (raising the file error when it cannot) and shows the
// closing message.
void MenuExpRetP2(const TNakl& nk, const QString& path);

// ---- Tax XML items ----
struct TNalXmlItems {
  bool upd = false, options = false, europa = false, tobacco = false, milk = false, paket = false;
};
// Reads Global.ini [UPD] FlagUseUPD into the program's flag and says which
// items the submenu shows.
TNalXmlItems NalXmlItems();
// The e-document writers install these; until then an item says the
// writer is not in this build.
struct NalXmlHooks {
  std::function<void(TNakl&)> ExpUPDXML, ExpUPDXMLEuropa;
  std::function<void(TNakl&, int Code, int FlagAuto, int FlagPaket)> ExpUPDXMLMilk;
  std::function<void(TNakl&, int, int)> ExpUKDXMLMilk;
  std::function<void(TNakl&, int PackCode)> ExpUPDXMLTobacco;
  std::function<void(QObject* owner, bool europa)> options;  // the settings windows, owned by the invoice window
};
NalXmlHooks& nalXmlHooks();
// Tells the operator that the writer of an item is missing; false then.
bool NalXmlAvailable(bool installed);

}  // namespace lmw
