#pragma once
// The sales invoice register's run: the invoices of the report period that
// pass the register's conditions, one row each with its sums, payments and
// powers of attorney, the list print in twelve layouts and the grid. The
// window fills TListNkCond from its controls and calls Work; tests fill it
// directly. QtCore only.
#include <QDate>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <vector>

#include "base/dates/DateTime.h"
#include "clients/KlCondOnce.h"
#include "common/text/TextKeyMap.h"
#include "model/reports/RecReport.h"
#include "reports/framework/RepGrid.h"

namespace lmw {
struct Naklad_1;
struct TParamRec;
struct Prihod_2;
}  // namespace lmw

namespace lmw::reports {

// What the register's window gives a run (its controls' state).
struct TListNkCond {
  // Modes set by the menu item.
  bool FVideoDolg = false, FUseDateP = false, FSaleOnly = false;
  // Document kind and own organisation (the chosen item; -1 none chosen).
  bool CBoxTypeOnly = false;
  int32_t TypeOnlyCode = -1;
  bool CBoxOrgOnly = false;
  int32_t OrgOnlyObject = -1;  // the item's object (organisation + 101)
  QString OrgOnlyText;
  // Edits; a run puts the defaults back into the discount edits and clears
  // an unreadable cell edit, as the window shows them.
  QString EdSek, EdMinProc = QStringLiteral("-100"), EdMaxProc = QStringLiteral("100"), EdCell, EdCarNom, EdPrim,
                 EdLName;
  // Combo objects: 1000 "(все)", 0 "(нет)"; texts for the print.
  int32_t MgObject = 1000, CarObject = 1000, CellObject = 1000;
  QString MgText = QStringLiteral("(все)"), CarText = QStringLiteral("(все)"), CellText = QStringLiteral("(все)");
  int32_t OperCode = -1;
  std::vector<int32_t> GrChecked;  // codes of the ticked goods groups
  bool CBoxVideoPrim = false, CBoxDD = false, CBoxNotF1 = false, CBoxTCh = false, CBoxPath = false, CBoxSF = false,
       CBoxNotPrint = false, CBoxReturn = false, CBoxMark = false, CBoxUseBuh = false, CBoxTR = false, CBoxTK = false,
       CBoxZNDS = false, CBoxRNDS = false, CBoxGrav = false, CBoxEvent = false, CBoxDogN = false, CBoxINN = false,
       CBoxDCount = false, CBoxSortCell = false, CBoxSortKl = false, CBoxCell = false, CBoxSavePath = false;
  // Columns of the print and the grid.
  bool CBoxZC = true, CBoxUC = true, CBoxRC = true, CBoxBC = false, CBoxNac = false, CBoxNacProc = false,
       CBoxDopNac = false, CBoxDopNacProc = false, CBoxType = false, CBoxTimePPC = false, CBoxNomSF = false,
       CBoxAdres = false;
  int RGValRub = 0;      // 0 "суммы в рублях", 1 "суммы в валюте", -1 none chosen
  int ComBoxPrint = 0;   // layout index, -1 none
  QDate DTPic;           // route date; tomorrow when not set
  bool FlagRGT = false;  // only goods groups the operator may work with
  double ProcOfNac = 100;
  QStringList ListSelModel;  // goods codes of the model selection
  QString StSelModel;
};

// The folder the run's export files go to.
QString ListNkExportDir();
// The client condition the register starts from. The reports on suppliers
// leave the workstation's default supplier in the shared condition, and no
// sales invoice goes to a supplier: the register then starts on every
// client. A client chosen elsewhere is kept.
void ListNkStartClient(TParamRec& p);
// The handheld target dialog: caption, proposed name; the chosen file or
// empty when cancelled. Unset, the sends ask the handheld file dialog
// (GetMobFileName); tests set a recording one.
using MobFileNameDialog = std::function<QString(const QString& caption, const QString& name)>;
void SetMobFileNameDialog(MobFileNameDialog d);

// Small procedures of the register.
QString CarListName(int32_t code);
QString DocKindWord(int32_t kind);
int32_t DaysOverdue(int32_t kl, TDateTime payDate);
double InvoiceRateDiscount(const Naklad_1& h);
int32_t BraceNumber(const QString& text);
// The counted cheques of a "n^sum#" text: their count, total and the column
// text (each sum with two decimals and ";"). An entry whose number or sum is
// no number does not count.
struct ChequeList {
  int count = 0;
  double total = 0;
  QString text;
};
ChequeList ParseCheques(const QString& prim3);

// The rows of the principal's debt list, keyed by the invoice number as
// text (so listed in the text order of the numbers): the first row read of a
// number is kept, a later one of the same number is not added; a payment
// counts for the row of its document number when its payer is that row's
// buyer.
struct DebtRowsByNumber {
  TextKeyMap<TRecReport> rows;
  bool add(TRecReport r);  // false when the number is already listed
  void pay(int32_t docNom, int32_t payer, double sum);
  // The debt-list lines of the rows whose debt exceeds 0.009.
  QStringList lines() const;
};

class TListNk {
 public:
  TListNkCond C;
  QString ComponentName = QStringLiteral("FormListNk");
  TDateTime StartTime = 0;  // the run's start, for the stamp line

  // Fields a run fills.
  TDateTime datb = 0, date = 0, datt = 0, db = 0, de = 0;
  bool FVideoBoxL = false;
  int32_t KodProv = 0, KodOrg = -1;
  int32_t SelMCode = 1000, SelCarCode = 1000, SelCellCode = 1000;
  int32_t SelSek = -1;
  int32_t StCount = 0;
  double MinSale = -100, MaxSale = 100;
  QString SelNomStr;
  int32_t SelCell = 0, SelCarNom = 0, SelOperCode = -1;
  bool FVideoPrim = false;
  std::array<uint8_t, 26> GrSet{};

  std::vector<TRecReport> StGRep;  // in the register's order
  QString PrintFN;                 // the print file's name in the temporary folder
  QStringList MemoPrint;           // the print file's lines
  RepGrid StGrid;
  int LineQueries = 0;  // SQL mode: statements of the last run reading lines

  // Steps of Work after the grid, installed by the window (handheld exports).
  std::function<void()> InExportFile, ExportInPathPPCAuto;
  // The progress window: stage (1..3, SQL 0), position 0..100.
  std::function<void(int stage, int percent)> Progress;

  void Work();
  void WorkFile();
  void WorkSQL();
  // The run's conditions read from C (steps 2..9 of the run).
  void ReadConditions();
  // Inserts a row at its place in the register's order.
  void AddRow(TRecReport r);
  // Puts the rows of a run in the register's order.
  void SortRows();
  // Room for as many more rows as the invoices file holds headers: the rows
  // are large, and a list grown by doubling would copy them all and touch
  // twice their memory.
  void ReserveRows(qint64 headers);
  // -1 / 1: a before / after b; never 0.
  int StGRepComp(const TRecReport& a, const TRecReport& b) const;
  void MakeSelNomStr();
  // File mode, under the caller's read lock: the money operations' sums
  // paid against the rows (the invoice number and the split slots).
  void AddFilePayments();

  void Print();
  void VideoGrid();

  // Handheld exports without a run (the window's defaults): the debt list
  // dolg.zz into DirName\FDAT for the buyers passing one of the 25
  // conditions; the one-row placeholder; the principal's variant; the route
  // files of one car; the run's cheques into the dated shared folder.
  void ExportInPPC(const std::array<int32_t, 25>& grk, const QString& dirName, bool flagInitDolg);
  void ExportInPPC(const QString& dirName);
  void ExportInPPC_SQL(const std::array<int32_t, 25>& grk, const QString& dirName, bool flagInitDolg,
                       bool flagTalver);
  void ExportInPathPPC(int32_t indCar, const QString& dirName);
  void RunExportInPathPPCAuto(int32_t pathSh);
  // The seven files of a run in the export folder (exp_nk.txt, exp2_nk.t,
  // exp2_ch.t, exp3_nk.txt, exp4_nk.t, exp5_nk.t, exp6_nk.t).
  void WriteExportFiles();
  // The partner's "|"-separated file of the rows, and its proposed name.
  void WriteBarFile(const QString& path) const;
  QString BarFileName() const;
  // The two sends to a handheld: the staging files move to the work folder,
  // each target is asked for; false when a staging file was missing (the
  // send stops there, after the message).
  bool SendDebtsToPPC();
  bool SendRouteToPPC();
  // The lines of the route files of the current rows.
  QStringList ListLines() const;
  QStringList ChequeLines(bool ok) const;
  // The buyer column width of the prints.
  int LNameWidth() const;

 private:
  bool inGrSet(int g) const { return g >= 0 && g < 208 && (GrSet[size_t(g / 8)] >> (g % 8) & 1); }
  bool grSetEmpty() const;
  bool headerPasses(const Naklad_1& h, bool sql);
  KlCondOnce klPasses_;  // the run's client condition, asked once a client
  // Adds one counted line to the row (file mode converts currency).
  void addLine(TRecReport& r, const Naklad_1& h, const Prihod_2& t, bool sql, bool& marked);
  void fillRowTexts(TRecReport& r, const Naklad_1& h, bool sql);
  QString printPath(const QString& prefix);
  void writePrint(const QString& prefix, const std::function<void()>& body);
  void Print00();
  void Print01();
  void Print02(bool notes);
  void Print03();
  void Print04(bool secondBox);
  void Print06();
  void Print07();
  void Print08();
  void Print09(bool bonus);
};

}  // namespace lmw::reports
