#pragma once
// What the four register windows share: the choice of window by the
// workstation's register model, the settings they read, the receipt's lines
// copied from the caller's document (with the split of a line by its
// marking codes), the total's rounding, the buyer shown on the receipt, the
// text cleaning for the register, the payment check, the electronic-receipt
// address, the print records of a receipt and the closing rule of an
// automatic load. Plain functions and classes: the windows call them, tests
// drive them without a display.
#include <QList>
#include <QStringList>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "base/dates/DateTime.h"
#include "model/docs/NkElem.h"
#include "platform/devices/DriverPort.h"

namespace lmw::kkm {
enum class EmulatedDriver;
}

namespace lmw {
class TStGCollect;
class TDataMod;
class TDataModSQLite;
namespace ini {
class IniFile;
}
}  // namespace lmw

namespace lmw::kkm {

// ---- Choice of window ----
// The window class of a register model (ModelFR 1..4); empty for any other.
QString KkmWindowClass(int modelFR);
// "В настройках программы не указана модель фискольного регистратора."
QString NoModelText();
// The class of globals().ModelFR, or the warning shown and empty.
QString ChooseKkmWindow();

// ---- Settings ----
// Section "KKM" of the workstation file unless stated. The ones the shell
// reads at start are in globals(); these are read where they are used.
struct KkmSettings {
  bool Flag12 = false;
  QString FIO;
  bool PrintKlientINN = true;
  QString CopyEMail;  // the receipt-copy address of the Shtrih-M receipts; none when empty
  QString AtolAdminCode = QStringLiteral("29");     // modes 2 (reports) and opening the shift
  QString AtolSysAdminCode = QStringLiteral("30");  // mode 3 (closing report)
  bool Emulator = false;  // the register emulator instead of a driver, never by default
  QString EmulatorJournal;
  QString SelfEMail;  // "Global.ini" [Mark]
};
KkmSettings ReadKkmSettings();
// The window keys written on hiding an ATOL window.
void WriteKkmCashier(const QString& fio, bool printKlientINN);
// The device options of the settings.
DeviceOptions KkmDeviceOptions(const KkmSettings& s);
// The emulator's tape for the page "Журнал" of the register windows: the
// receipts and reports of its journal file, or, without one, of the
// emulator port of that driver in use. Empty without the emulator.
QStringList EmulatorTape(EmulatedDriver d);

// The settings files; by default the shell's workstation and shared files.
// Tests install their own (not owned; nullptr restores the default).
void setKkmIniFiles(ini::IniFile* workstation, ini::IniFile* global);
// The workstation file in use (the windows' own keys of section "KKM").
ini::IniFile& KkmWorkstationIni();

// ---- Print records and marking codes in the databases ----
struct MarkRow {
  QString GTIN, MarkCode;
  Prihod_2 attrs;  // nn, pst, cen, cz, dt_r, dt_pr (packed), cbut, sek, opt..opt4, org/size/color, Lx..Lz
  int MarkType = 0;
};
class KkmData {
 public:
  virtual ~KkmData() = default;
  virtual std::vector<MarkRow> SelectTobacco(int32_t DocType, TDateTime DocDat, int32_t DocNom);
  virtual void InsertLogPrintCheck(int32_t DocNom);
  virtual QString SelectTabCheckLog(const QString& DocN, const QString& DocDat);
  virtual bool InsertTabCheckLog(const QString& DocN, const QString& DocDat);
  virtual QStringList SelectAkc();  // the excise goods numbers
  // The modules used; by default the program's own.
  TDataMod* dm = nullptr;
  TDataModSQLite* lite = nullptr;

 private:
  TDataMod& mod();
  TDataModSQLite& local();
};
KkmData& kkmData();
void setKkmData(KkmData* d);  // not owned; nullptr restores the default
// Whether the workstation names a discount server (the jewellery trade's
// receipt copy and the log of printed receipts follow it).
bool discountServerSet();

// ---- The receipt ----
using LineList = QList<TNkElem*>;  // the caller's list (a TList of lines)

// Name with trailing blanks and underscores removed.
QString GoodsName(const TNkElem& e);
// Rounded half away from zero to kopecks, and up by 0.01 when that lowered
// it (the Shtrih-M, web and version 10 windows).
double RoundSumUp(double sum);
// RoundDig to kopecks (the version 8 window).
double RoundSumAtol(double sum);

// The buyer's INN and name of a counterparty code (codes up to 1000 are the
// firm's own accounts): empty both when none is to be shown.
void ShowBuyer(int32_t codeKl, QString& labINN, QString& labName);
// Whether the labels hold a buyer; "***" counts as none where asked.
bool BuyerGiven(const QString& label, bool starsAreNone);

QString CleanText(const QString& text);
bool SameGoodsLine(const Prihod_2& a, const Prihod_2& b);

// Marking entries: for each row, the first line of the document with its
// GTIN that passes SameGoodsLine gets an entry; unmatched rows are dropped.
using MarkList = std::vector<std::unique_ptr<TNkElem>>;
void BuildMarkEntries(const std::vector<MarkRow>& rows, const std::vector<const TNkElem*>& lines, MarkList& out);
// The entries of a line: its GTIN, its rowNum (any when the line's is 0).
std::vector<const TNkElem*> EntriesOfLine(const MarkList& marks, const TNkElem& line);
// The line split into one line per code: each but the last kol / N rounded
// to three decimals, the last the rest; each with its code in name2.
std::vector<TNkElem> SplitByCodes(const TNkElem& line, const std::vector<const TNkElem*>& entries);

// A copy of a caller's line with its marking code emptied: the caller's own
// line keeps its second name.
TNkElem CopyLine(const TNkElem& src);

// The receipt grid's columns: row number, name, quantity, price, VAT
// percent and, with withMark, the marking code.
void BindReceiptColumns(TStGCollect& receipt, bool withMark);

// Fills the receipt (freeing what it held) and gives the raw total.
double FillReceipt(TStGCollect& receipt, std::vector<TNkElem> lines);

// Refuses a receipt with a line whose VAT rate the register has no tax
// group for (it would print under the group of the line before): the
// warning names the line and the rate. True when refused.
bool RefuseUnknownVat(const TStGCollect& receipt, const std::function<bool(double pnds)>& known);

// ---- Payment and the electronic receipt ----
// A payment field read with the system's decimal separator; 0 when empty or
// not a number.
double ReadPaymentSys(const QString& text);
// A payment field read with '.' or ','; 0 when empty or not a number.
double ReadPaymentDot(const QString& text);
QString PaymentShortText();  // "Сумма оплаты меньше суммы документа"
// The warning of a short payment; true when refused.
bool RefuseShortPayment(double paid, double sumItog);

struct ElectronInput {
  bool electron = false;
  bool phonePage = false;
  QString mailName, mailDomain, telNum;
};
QString ElectronAddress(const ElectronInput& in);
// False (and the warning shown) when the active page gives no address for an
// electronic receipt.
bool CheckElectron(const ElectronInput& in);
// The buyer's address: the page's or the SelfEMail fallback.
QString BuyerAddress(const ElectronInput& in, const QString& selfEMail);

// ---- Closing of an ATOL window after an automatic load ----
bool KkmCloseQuery(bool flagAutoP, bool ps1, bool ps2);

// A box captioned "Сообщение." with the warning icon.
void KkmWarning(const QString& text);

// Fills a field with the total: two decimals.
QString SumText(double sum);

}  // namespace lmw::kkm
