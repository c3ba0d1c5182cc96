#pragma once
// The ATOL driver 8 register window's work, without the window: the driver
// object made at creation and kept for the program's life, the receipt
// loaded from an invoice or a list of lines, the sale, return, advance and
// credit-payment receipts with their buyer attributes, the shift, report,
// cash and copy operations, and the log "fr_log.txt" of the common folder.
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "base/dates/DateTime.h"
#include "common/StGCollect.h"
#include "kkm/KkmFamily.h"
#include "store/records/RecordsDocs.h"

namespace lmw::kkm {

class TKkm2017Atol {
 public:
  TKkm2017Atol();
  ~TKkm2017Atol();

  // Creates the driver object (FormCreate); a driver that is not there is
  // logged and shown, and every later call fails.
  void FormCreate();
  bool HasDriver() const { return port_ != nullptr; }
  bool Emulated() const { return port_ && port_->emulated(); }
  Atol8Port* port() { return port_.get(); }

  // The receipt and the window's state.
  TStGCollect StGDocLocal;
  double SumItog = 0;
  int32_t SelDocNom = 0;
  QString SelDocDat;
  bool FlagBlockCheck = false, FlagAutoP = false, FlagResultPS1 = false, FlagResultPS2 = false;
  bool FlagVarnetLog = true;
  QString SelTel;

  // The window's fields.
  QString EdNal, EdPayment1, EdPayment2, EdPayment3, EdMoney, EdFIO;
  QString EdNalAvans, EdNotNalAvans, EdNalKredit, EdNotNalKredit;
  bool CBoxPrepayment = false, CBoxINN = true, CBoxPrintCopy = false;
  bool PaymentsEnabled = true;  // EdPayment2, EdPayment3 and their fill buttons
  ElectronInput Electron;
  QString LabINN, LabName, LabInfo;

  QStringList MemoInfo;
  std::function<void(const QString&)> onLog;

  void LoadDoc(int32_t DocNom, bool FlagAuto, bool FlagPP, const TStGCollect* LDoc, int32_t CodeKl,
               const Naklad_1& Zag);
  void LoadDocFromList(int32_t DocNom, bool FlagAuto, bool FlagPP, bool NewFlagVarnetLog, const LineList* LDoc,
                       int32_t CodeKl);

  // The buttons' operations; each catches its own errors. The sale and
  // return give whether the receipt was closed (the window then closes).
  bool SaleButton();
  bool PrintSaleCheck();
  bool PrintReturnCheck();
  void PrintAvans();
  void PrintKredit();
  void CancelCheck();
  void CashIn();
  void CashOut();
  void PrintLastCopy();
  void OpenDay();
  void RepX();
  void RepInfo();
  void RepZ();
  void ShowProperties();

  // The closing rule (FormCloseQuery).
  bool CanClose() const { return KkmCloseQuery(FlagAutoP, FlagResultPS1, FlagResultPS2); }

  void WriteLog(const QString& text);
  QString LogFileName() const;

 private:
  struct Missing {};
  void set(const QString& name, const QVariant& v);
  QVariant get(const QString& name);
  int call(const QString& name);
  void LogResult();
  void attr(int number, const QString& value);
  void buyerAttrs(const QString& address);
  void taxSys();
  void openReceipt(int checkType, int checkMode);
  void loaded(int32_t DocNom, bool FlagAuto, bool FlagPP, const TStGCollect* src, const LineList* list,
              int32_t CodeKl);
  bool taxesKnown(bool ret);
  bool receipt(bool ret);
  void advance(bool kredit);
  // Runs an operation's calls; a missing driver ends them with its message.
  bool run(const std::function<void()>& op);
  void missingMessage();
  bool shiftOp(const std::function<void()>& calls, const QString& failText);
  void report(int type);
  void cash(const QString& method);
  void records();
  std::unique_ptr<Atol8Port> port_;
  KkmSettings settings_;
};

}  // namespace lmw::kkm
