#pragma once
// What the two register windows of the ATOL registers of generation 10
// share, without the windows: the receipt loaded from an invoice or a list
// of lines (zero lines left out, lines split by their marking codes, the
// currency step of an invoice), the sale and return receipts of the JSON
// tasks with their payment check and marking check, the advance and
// credit-payment receipts and the shift, report, cash and copy tasks. How a
// task reaches the register (the web server or the driver) is the
// subclass's; a receipt counts as printed only when the register confirms it.
#include <QString>
#include <QStringList>
#include <functional>

#include "base/dates/DateTime.h"
#include "common/StGCollect.h"
#include "kkm/AtolJson.h"
#include "kkm/KkmFamily.h"
#include "store/records/RecordsDocs.h"

namespace lmw::kkm {

class TKkmAtol10 {
 public:
  TKkmAtol10();
  virtual ~TKkmAtol10();

  TStGCollect StGDocLocal;
  double SumItog = 0;
  int32_t SelDocNom = 0;
  QString SelDocDat;
  bool FlagBlockCheck = false, FlagAutoP = false, FlagResultPS1 = false, FlagResultPS2 = false;
  bool FlagVarnetLog = true;
  QString SelTel;
  MarkList ListMark;

  // The window's fields.
  QString EdNal, EdPayment1, EdPayment2, EdPayment3, EdMoney, EdFIO, EdNum;
  QString EdNalAvans, EdNotNalAvans, EdNalKredit, EdNotNalKredit;
  bool CBoxPrepayment = false, CBoxINN = true, CBoxPrintCopy = false, CBoxNotVat = false;
  bool CBoxNotAutoTestKM = false;
  bool PaymentsEnabled = true;
  ElectronInput Electron;
  QString LabINN, LabName, LabInfo;
  QString ComBoxID;  // the text of the register choice

  QStringList MemoInfo;
  std::function<void(const QString&)> onLog;
  void Log(const QString& text);

  void LoadDoc(int32_t DocNom, bool FlagAuto, bool FlagPP, const TStGCollect* LDoc, int32_t CodeKl,
               const Naklad_1& Zag);
  void LoadDocFromList(int32_t DocNom, TDateTime DocDat, bool FlagAuto, bool FlagPP, bool NewFlagVarnetLog,
                       const LineList* LDoc, int32_t CodeKl);

  // The buttons; the sale and return give whether the window closes.
  bool SaleButton();
  bool ReturnButton();
  bool PrintCheck(bool ret);
  void PrintAvans();
  void PrintKredit();
  void CashIn();
  void CashOut();
  void OpenDay();
  void RepZ();
  void RepX();
  void RepInfo();
  void LastCopy();
  void PrintDoc();
  bool CanClose() const;

  // The state of a new window (FormCreate).
  void ResetState();
  // The imc texts of the marking entries, in list order.
  QStringList MarkImcs() const;

 protected:
  struct Sent {
    bool confirmed = false;  // the register confirmed the task
    QString why;             // why not, for the log
  };
  // Hands one task to the register.
  virtual Sent SendLines(const QStringList& lines, const QString& type) = 0;
  virtual Sent SendText(const QString& text, const QString& type) = 0;
  // The separate marking check before a receipt.
  virtual void MarksCheck() = 0;
  virtual void BeforeReceipt() {}
  virtual void DayLog(const QString&) {}
  virtual bool MeasurementUnit() const { return true; }
  // After a receipt the register did not confirm: the subclass may complete it later.
  virtual void Unconfirmed(bool) {}
  // The receipt is on record (FlagResultPS2, the print records).
  void Confirmed(bool ret);
  bool useMarks() const;
  QString BuyerVatin() const;
  QString BuyerNameText() const;

 private:
  void load(int32_t DocNom, TDateTime date, bool FlagAuto, bool FlagPP, const std::vector<const TNkElem*>& from,
            bool haveLines, bool invoice, const Naklad_1* Zag);
  void advance(bool kredit);
  void cash(const QString& type);
};

}  // namespace lmw::kkm
