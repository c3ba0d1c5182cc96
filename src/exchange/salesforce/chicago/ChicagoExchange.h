#pragma once
// The exchange with the outside sales-force system "ST-Чикаго" through a
// folder both sides reach: references and registers out (references.xml,
// registers.xml), the peer's preorders and cash receipts in as order and
// payment files of the handheld format (zz, zz_money) with duplicate
// control, confirmations and the file log, and the client documents of a
// period out (client\documents<stamp>.xml). The data folder's files only:
// the menu refuses the window in SQL mode.
//
// The window (ui/FormPortalC) hands its boxes' state to this object and
// calls the runs; everything here works without a display.
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "base/dates/DateTime.h"
#include "common/CodeSets.h"
#include "common/text/TextKeyMap.h"
#include "model/goods/BzElem.h"
#include "model/reports/RepDolgNk.h"
#include "store/records/RecordsPrices.h"

namespace lmw::salesforce {

class XmlLineWriter;

// The twelve sections of the export, in the order of their box.
enum ChicagoSection {
  RegFirms, RegBuyers, RegStores, RegEmployees, RegSkuGroups, RegSkus, RegUnits, RegCurrencies, RegVatRates,
  RegPriceTypes, RegRests, RegDebts, RegCount
};
QStringList ChicagoSectionCaptions();

class ChicagoExchange {
 public:
  ChicagoExchange();

  // ---- The profile "mobC.ini", section "1" and "Repl" ----
  struct Profile {
    int32_t Sh = 0, ShMoney = 0;
    QString MobDir;
    Set200 SetGr{};
    QString SetGrK;
    QStringList DopPrice;  // "NameDopPrice1".., trimmed, without gaps
    QStringList Repl;      // "key=value" lines of [Repl]
  };
  // Keys absent give the workstation's default accounts.
  Profile LoadProfile() const;
  // Writes section "1" (all hundred price-list keys blanked, then the list)
  // under the store's write lock; false when the file could not be written.
  bool SaveProfile(const Profile& p);
  // Erases [Repl] and writes the memo's "key=value" lines (the first "="
  // splits), under the store's write lock.
  bool SaveRepl(const QStringList& memoLines);

  // ---- The run's state, set by the window before each run ----
  QString DestDir;
  int IndM = 1;
  Set200 SetGr{};
  int32_t Sh = 0;
  QString SetGrK;
  bool FlagAllReg = true;
  std::array<bool, RegCount> Reg{};  // the checked sections
  QStringList ListDopPrice;           // the profile's price lists
  QStringList ReplMemo;               // the replacement memo's lines
  // The documents run.
  TDateTime DatBegin = 0, DatEnd = 0;  // start included, end excluded
  bool CBoxNkl = false, CBoxRet = false, CBoxPr = false, CBoxSelKl = false;

  // ---- The export (references.xml, registers.xml) ----
  // Under the read lock: goods, debts and price rows, both files, message
  // 92. The lock is given back when a step fails (the error passes on).
  void WorkExport();
  void LoadBaza();
  void LoadDolg();
  void LoadDopPrice();
  void WriteReferences();
  void WriteRegisters();
  std::vector<TBzElem> ListB;
  std::vector<TRecDolg> ListD;
  TextKeyMap<TPrice> ListDPI;

  // ---- The peer's files ----
  // The unprocessed files of the peer listed in filelog.xml.
  QStringList LoadNewInfo() const;
  // The preorders of vururar\<name>.xml into zz\*.zz order files, repeats
  // moved to zz_double; then the confirmation.
  void LoadPreorders(const QString& name);
  // The cash receipts of the same file into zz_money\<name>_dolg.zz, repeats
  // left out; then the confirmation.
  void LoadCashOrders(const QString& name);
  // Marks the file taken in the file log and, when the pass read documents,
  // writes confirmation\confirmation<stamp>.xml and its log entry.
  void WriteConfirmation(const QString& name);
  void AddConfirmationLog(const QString& stamp);
  void AddFileLogClient(const QString& stamp);
  QStringList ListUID, ListPdaDocNum, ListPdaRouteCode, ListCrDate;
  // The log of the passes, newest line first; onMemo sees each line.
  QStringList MemoInf;
  std::function<void(const QString&)> onMemo;
  // The suffix of an order file's name, 0..9999 (seeded once per window).
  std::function<int()> random;

  // ---- The client documents ----
  // client\documents<stamp>.xml of the period; the file log's client entry.
  // The read lock is given back when it fails. The file's path.
  QString WriteDocuments();
  // A client's or supplier's representative code: its group, or the
  // replacement memo's value for it.
  QString EmployeeCode(int32_t kod) const;

  // Paths of the exchange folder.
  QString destPath(const QString& name) const;
  static QString commonPath(const QString& name);
  static QString priceFolder();

 private:
  void memo(const QString& line);
  void resetDocLists();
  void listDoc(const QString& inner, const QString& pdaNum, const QString& route, const QString& crDate);
  void writeSkus(XmlLineWriter& w) const;
};

}  // namespace lmw::salesforce
