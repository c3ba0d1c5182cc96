/*
 * Works an ATOL register by setting, reading and calling named driver members on one port object,
 * with the window's fields and flags kept beside it. FormCreate makes the port; a load then fills
 * the receipt lines, their sum and the printed-before flag, which the sale and return read along
 * with the payment texts. Receipts, cash, cancel and copy operations run inside run(), and shift
 * and report operations inside shiftOp(); these turn a missing driver or a stopped sequence into
 * log lines and messages. Receipts log most driver results and carry on, while the other
 * operations stop at the first nonzero return code.
 */
#include "kkm/Kkm2017Atol.h"
#include "kkm/KkmStorage.h"

#include <cmath>

#include "base/text/CodePage.h"
#include "base/Dates.h"
#include "base/dates/FormatSettings.h"
#include "base/Globals.h"
#include "base/messages/MessageBox.h"
#include "base/messages/MessageCatalog.h"
#include "base/NumberText.h"
#include "base/Rounding.h"
#include "base/money/Vat.h"
#include "db/DataModSQLite.h"
#include "platform/fs/Path.h"
#include "platform/fs/SharedAppend.h"
#include "platform/sys/Clock.h"

namespace lmw::kkm {

namespace {

// VAT rates are doubles, so they are matched with a tolerance: 19.95 counts as 20, while 18 and 20
// stay well apart.
bool near(double a, double b) { return std::fabs(a - b) < 0.1; }
QString money(double x) { return FormatFixed(0, 2, x, FmtSetPoint()); }

// A failing call that ends the operation's calls.
struct Stop {};

const QString kNoDriver = QStringLiteral("Не удалось создать объект общего драйвера ККМ");

}  // namespace

// port_ stays null until FormCreate, so an operation started before it ends with the no-driver
// message.
TKkm2017Atol::TKkm2017Atol() { BindReceiptColumns(StGDocLocal, false); }
TKkm2017Atol::~TKkm2017Atol() = default;

QString TKkm2017Atol::LogFileName() const { return fs::joinPath(globals().DirCommon, QStringLiteral("fr_log.txt")); }

// The line goes to memory, then to the callback, then to the file, so the operator still sees it
// when the file part is skipped or fails. Only the file copy carries the time.
void TKkm2017Atol::WriteLog(const QString& text) {
  MemoInfo.append(text);
  if (onLog) onLog(text);
  if (globals().DirCommon.isEmpty()) return;
  const QString line = sys::clock().now().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + QLatin1Char(' ') + text;
  try {
    fs::appendShared(LogFileName(), cp::toCp1251(line + QStringLiteral("\r\n")));
  } catch (const std::exception&) {
    // The log is a help to the operator: a file that cannot be written stops nothing.
  }
}

// Missing is not a std::exception, so a handler for std::exception does not catch it; callers need
// a handler of its own, as run and shiftOp have. No result comes back from here: the callers read
// ResultCode when they want one.
void TKkm2017Atol::set(const QString& name, const QVariant& v) {
  if (!port_) throw Missing{};
  port_->set(name, v);
}
QVariant TKkm2017Atol::get(const QString& name) {
  if (!port_) throw Missing{};
  return port_->get(name);
}
// Gives back the driver's return code, with zero taken as success by must() and by the CloseCheck
// tests. A caller that drops the code goes on to its next step.
int TKkm2017Atol::call(const QString& name) {
  if (!port_) throw Missing{};
  return port_->call(name);
}

// Reads the result the driver holds at this moment, so it belongs right after the call it reports
// on. It needs the port too and throws Missing without one.
void TKkm2017Atol::LogResult() {
  WriteLog(QStringLiteral("[%1] %2").arg(get(QStringLiteral("ResultCode")).toInt()).arg(get(QStringLiteral("ResultDescription")).toString()));
}

void TKkm2017Atol::missingMessage() {
  WriteLog(kNoDriver);
  MesError(kNoDriver + QLatin1Char('!'));
}

// True means only that op reached its end, not that the register accepted every call. A Stop ends
// op without a message, since it is a deliberate early exit.
bool TKkm2017Atol::run(const std::function<void()>& op) {
  try {
    op();
    return true;
  } catch (const Missing&) {
    missingMessage();
  } catch (const Stop&) {
  } catch (const std::exception& e) {
    WriteLog(QString::fromStdString(e.what()));
    MesError(QString::fromStdString(e.what()));
  }
  return false;
}

void TKkm2017Atol::FormCreate() {
  settings_ = ReadKkmSettings();
  try {
    // Without the driver port_ stays null and creation continues, so the window's state is still
    // set up below.
    port_ = CreateAtol8Port(KkmDeviceOptions(settings_));
  } catch (const DriverNotInstalled& e) {
    WriteLog(kNoDriver + QStringLiteral(": ") + e.text());
    MsgRequest r;
    r.caption = QStringLiteral("Ошибка");
    r.text = kNoDriver + QLatin1Char('!');
    r.icon = MsgIcon::Error;
    ShowMessage(r);
  }
  if (port_) {
    if (port_->emulated()) WriteLog(QStringLiteral("Подключен эмулятор регистратора (эмулятор): чеки не фискальные"));
    set(QStringLiteral("ApplicationHandle"), 0);
    LogResult();
    WriteLog(QStringLiteral("Количество логических устройств ") + get(QStringLiteral("DeviceCount")).toString());
    WriteLog(QStringLiteral("CurrentDeviceIndex ") + get(QStringLiteral("CurrentDeviceIndex")).toString());
    WriteLog(QStringLiteral("DeviceEnabled ") + get(QStringLiteral("DeviceEnabled")).toString());
    WriteLog(QStringLiteral("Включение устройства"));
    LogResult();
    set(QStringLiteral("DeviceEnabled"), true);
    WriteLog(QStringLiteral("DeviceEnabled ") + get(QStringLiteral("DeviceEnabled")).toString());
    LogResult();
    LogResult();
    // A nonzero code here is only logged: the port is kept, and openReceipt enables the device
    // again before each receipt.
    if (get(QStringLiteral("ResultCode")).toInt() != 0) WriteLog(QStringLiteral("Ошибка в FormCreate"));
  }
  SelDocNom = 0;
  SelDocDat.clear();
  FlagBlockCheck = FlagAutoP = FlagResultPS1 = FlagResultPS2 = false;
  FlagVarnetLog = true;
  Electron = ElectronInput{};
  CBoxPrintCopy = false;
  SelTel.clear();
}

// ---- Loading ----

void TKkm2017Atol::loaded(int32_t DocNom, bool FlagAuto, bool FlagPP, const TStGCollect* src, const LineList* list,
                          int32_t CodeKl) {
  // Common part of both loads. The callers set SelDocDat first, because the printed-before query
  // at the end looks the receipt up by number and date.
  StGDocLocal.FreeAll();
  SumItog = 0;
  FlagAutoP = FlagAuto;
  CBoxPrepayment = FlagPP;
  CBoxPrintCopy = false;
  // A prepayment drops the texts of the last two payment fields and disables them, so a credit sum
  // left from the former document cannot reach the receipt.
  PaymentsEnabled = !CBoxPrepayment;
  if (CBoxPrepayment) {
    EdPayment2.clear();
    EdPayment3.clear();
  }
  // Both kinds of source become one list of pointers. The source lines are only read; the receipt
  // gets new elements built from their tl part.
  std::vector<const TNkElem*> from;
  if (src)
    for (int i = 0; i < src->Count(); ++i) from.push_back(src->As<TNkElem>(i));
  if (list) from.assign(list->begin(), list->end());
  if (src || list) {
    std::vector<TNkElem> lines;
    for (const TNkElem* e : from) {
      lines.push_back(TNkElem::Create02(e->tl));
      if (discountServerSet() && !e->GetUIN().isEmpty()) CBoxPrintCopy = true;  // jewellery: a copy for the file
    }
    // The sum is rounded once, for the whole receipt, and receipt() later compares the payments
    // with this value.
    SumItog = RoundSumAtol(FillReceipt(StGDocLocal, std::move(lines)));
    LabInfo = QStringLiteral("Сумма документа ") + FormatFixed(0, globals().DigCen, SumItog, DefaultFormatSettings());
  }
  StGDocLocal.GridRefresh();
  SelDocNom = DocNom;
  ShowBuyer(CodeKl, LabINN, LabName);
  // Cleared before the query, so that if the query throws, the former document's block does not
  // stay on this one.
  FlagBlockCheck = false;
  FlagBlockCheck = kkmStorage().receiptPrinted(SelDocNom, SelDocDat);
}

void TKkm2017Atol::LoadDoc(int32_t DocNom, bool FlagAuto, bool FlagPP, const TStGCollect* LDoc, int32_t CodeKl,
                           const Naklad_1& Zag) {
  FlagVarnetLog = true;
  // Kept as text, since the same string goes to receiptPrinted on loading and to logReceipt after
  // a sale.
  SelDocDat = TDataModSQLite::QuoteLocalDate(EncodeDateSafe(Zag.d(), Zag.m(), Zag.g()));
  loaded(DocNom, FlagAuto, FlagPP, LDoc, nullptr, CodeKl);
}

void TKkm2017Atol::LoadDocFromList(int32_t DocNom, bool FlagAuto, bool FlagPP, bool NewFlagVarnetLog,
                                   const LineList* LDoc, int32_t CodeKl) {
  FlagVarnetLog = NewFlagVarnetLog;
  // A list brings no document date, so the former one is cleared and the storage is asked with an
  // empty date.
  SelDocDat.clear();
  loaded(DocNom, FlagAuto, FlagPP, nullptr, LDoc, CodeKl);
}

// ---- Receipts ----

void TKkm2017Atol::attr(int number, const QString& value) {
  set(QStringLiteral("AttrNumber"), number);
  set(QStringLiteral("AttrValue"), value);
  // Sends the number and value set just before, so both must be in place first. The return code is
  // not used: a refused attribute does not end the receipt.
  call(QStringLiteral("WriteAttribute"));
}

void TKkm2017Atol::taxSys() {
  if (!globals().UseAtolTaxSys) return;
  // Each code is a power of two by index: index 0 sends 1, index 3 sends 8.
  static const int codes[] = {1, 2, 4, 8, 16, 32};
  const int i = globals().TaxSysIndex;
  set(QStringLiteral("AttrNumber"), 1055);
  // An index outside the table sends the general system.
  set(QStringLiteral("AttrValue"), i >= 0 && i <= 5 ? codes[i] : 1);
  call(QStringLiteral("WriteAttribute"));
}

void TKkm2017Atol::buyerAttrs(const QString& address) {
  const QString fio = EdFIO.trimmed();
  attr(1008, address);
  if (!fio.isEmpty()) attr(1021, fio);
  // The name decides for both attributes: with a blank name, or with CBoxINN off, the INN is not
  // sent either.
  if (!LabName.trimmed().isEmpty() && CBoxINN) {
    attr(1227, LabName.trimmed());
    attr(1228, LabINN.trimmed());
  }
}

// The order matters: the device is enabled and the mode chosen before the document starts, and the
// type and mode of the receipt are set before OpenCheck uses them. Return codes are logged, not
// tested, so only an exception ends the sequence here.
void TKkm2017Atol::openReceipt(int checkType, int checkMode) {
  set(QStringLiteral("DeviceEnabled"), true);
  set(QStringLiteral("Mode"), 1);
  call(QStringLiteral("SetMode"));
  LogResult();
  call(QStringLiteral("NewDocument"));
  LogResult();
  set(QStringLiteral("CheckType"), checkType);
  set(QStringLiteral("CheckMode"), checkMode);
  const QString fio = EdFIO.trimmed();
  if (!fio.isEmpty()) attr(1021, fio);
  call(QStringLiteral("OpenCheck"));
  LogResult();
}

// Refuses the receipt before anything is sent if a line has a rate the item loop cannot map to a
// TaxTypeNumber. On a sale with UseAtol_not_nds that loop knows 20, 10 and 0 only, so 18 is
// refused there; returns accept it whatever the setting.
bool TKkm2017Atol::taxesKnown(bool ret) {
  const bool notNds = !ret && globals().UseAtol_not_nds;
  return !RefuseUnknownVat(StGDocLocal, [notNds](double p) {
    if (near(p, 20) || near(p, 10) || near(p, 0)) return true;
    return near(p, 18) && !notNds;
  });
}

// Payment, address and tax checks come before the first driver call, so a refused receipt leaves
// the register untouched. The answer is whether CloseCheck succeeded, not whether run() reached
// its end.
bool TKkm2017Atol::receipt(bool ret) {
  const double paid = ReadPaymentDot(EdNal) + ReadPaymentDot(EdPayment1) + ReadPaymentDot(EdPayment2) +
                      ReadPaymentDot(EdPayment3);
  if (RefuseShortPayment(paid, SumItog)) return false;
  if (!CheckElectron(Electron)) return false;
  if (!taxesKnown(ret)) return false;
  const QString address = BuyerAddress(Electron, settings_.SelfEMail);
  const Globals& g = globals();
  bool closed = false;
  run([&] {
    // A return differs from a sale by the type passed here; quantities and payments are sent
    // without their sign in both.
    openReceipt(ret ? 2 : 1, Electron.electron ? 0 : 1);
    if (!ret) taxSys();
    buyerAttrs(address);
    // Decided once for the whole receipt: any nonzero sum in EdPayment3 gives every line payment
    // mode 5 instead of 4, unless the prepayment mode, 2, overrides both.
    const bool credit = ReadPaymentDot(EdPayment3) != 0;
    for (int i = 0; i < StGDocLocal.Count(); ++i) {
      const TNkElem& e = *StGDocLocal.As<TNkElem>(i);
      call(QStringLiteral("BeginItem"));
      set(QStringLiteral("Name"), GoodsName(e));
      set(QStringLiteral("PointPosition"), 2);
      const double price = RoundDig(2, e.tl.czg());
      // With rounding on, price 33.33 and quantity 1.2344 become 33.33 × 1.234 = 41.12922, sent as
      // 41.13. Otherwise the quantity goes unrounded, and the sum is the product of the two values
      // read back from the driver, with no rounding here.
      if (g.UseAtol_round) {
        const double qty = RoundDig(3, std::fabs(e.tl.kol()));
        set(QStringLiteral("Price"), price);
        set(QStringLiteral("Quantity"), qty);
        set(QStringLiteral("Summ"), RoundDig(2, price * qty));
      } else {
        set(QStringLiteral("Price"), price);
        set(QStringLiteral("Quantity"), std::fabs(e.tl.kol()));
        set(QStringLiteral("Summ"), get(QStringLiteral("Quantity")).toDouble() * get(QStringLiteral("Price")).toDouble());
      }
      set(QStringLiteral("Department"), 1);
      set(QStringLiteral("Destination"), 1);
      const double p = e.tl.pnds();
      // A return does not look at UseAtol_not_nds: it sends a tax sum and types 3 or 2. A sale
      // with that setting sends only types 6 or 5, without a tax sum.
      if (ret) {
        set(QStringLiteral("TaxSumm"), SumNDSInSum(false, std::fabs(e.tl.kol()) * price, p));
        if (near(p, 20) || near(p, 18)) set(QStringLiteral("TaxTypeNumber"), 3);
        if (near(p, 10)) set(QStringLiteral("TaxTypeNumber"), 2);
      } else if (g.UseAtol_not_nds) {
        if (near(p, 20)) set(QStringLiteral("TaxTypeNumber"), 6);
        if (near(p, 10)) set(QStringLiteral("TaxTypeNumber"), 5);
      } else {
        set(QStringLiteral("TaxSumm"), RoundDig(2, SumNDSInSum(false, get(QStringLiteral("Summ")).toDouble(), p)));
        if (near(p, 20) || near(p, 18)) set(QStringLiteral("TaxTypeNumber"), 3);
        if (near(p, 10)) set(QStringLiteral("TaxTypeNumber"), 2);
      }
      // The zero rate is common to all three branches above, none of which sets a type for it.
      if (near(p, 0)) set(QStringLiteral("TaxTypeNumber"), g.UseAtol_tax_4 ? 4 : 1);
      set(QStringLiteral("ItemType"), CBoxPrepayment ? 10 : 1);
      set(QStringLiteral("PaymentMode"), CBoxPrepayment ? 2 : (credit ? 5 : 4));
      set(QStringLiteral("EnableCheckSumm"), false);
      call(QStringLiteral("EndItem"));
      LogResult();
    }
    const QString fields[] = {EdNal, EdPayment1, EdPayment2, EdPayment3};
    // The index is both the place in fields and the TypeClose sent, so the array's order must not
    // change: EdPayment2 is paid as type 2. Empty sums are skipped.
    for (int k = 0; k < 4; ++k) {
      const double s = ReadPaymentDot(fields[k]);
      if (s == 0) continue;
      set(QStringLiteral("TypeClose"), k);
      set(QStringLiteral("Summ"), std::fabs(s));
      call(QStringLiteral("Payment"));
    }
    const double rem = get(QStringLiteral("Remainder")).toDouble(), change = get(QStringLiteral("Change")).toDouble();
    WriteLog((ret ? QStringLiteral("Результат оплаты чека возврата. [") : QStringLiteral("Результат оплаты чека. [")) +
             QStringLiteral("%1] %2").arg(get(QStringLiteral("ResultCode")).toInt()).arg(get(QStringLiteral("ResultDescription")).toString()) +
             QStringLiteral(" Остаток / сдача ") + money(rem) + QStringLiteral(" / ") + money(change));
    // Marks that closing was attempted; FlagResultPS2 follows only on success. CanClose passes
    // both to the closing rule, so they must be set around CloseCheck in this order.
    FlagResultPS1 = true;
    if (call(QStringLiteral("CloseCheck")) == 0) {
      FlagResultPS2 = true;
      // Set before records(), so if writing the record throws, the error is shown but the receipt
      // still counts as closed.
      closed = true;
      if (!ret) records();
    } else {
      LogResult();
      if (ret) {
        WriteLog(QStringLiteral("Ошибка закрытия чека возврата"));
        KkmWarning(QStringLiteral("Ошибка закрытия чека возврата"));
      } else {
        KkmWarning(QStringLiteral("Ошибка закрытия чека"));
      }
    }
  });
  return closed;
}

void TKkm2017Atol::records() {
  kkmStorage().logReceipt(SelDocNom, SelDocDat, FlagVarnetLog, true);
}

bool TKkm2017Atol::PrintSaleCheck() { return receipt(false); }
bool TKkm2017Atol::PrintReturnCheck() { return receipt(true); }

bool TKkm2017Atol::SaleButton() {
  // The block on a second printing is tested only here; PrintSaleCheck and PrintReturnCheck called
  // directly do not look at it.
  if (FlagBlockCheck) {
    MsgRequest r;
    r.caption = QStringLiteral("Сообщение.");
    r.text = QStringLiteral("Повторная печать чека запрещена !");
    r.icon = MsgIcon::Information;
    ShowMessage(r);
    return false;
  }
  if (!PrintSaleCheck()) return false;
  // A copy that fails does not change the answer, since the sale receipt is already closed.
  if (CBoxPrintCopy) PrintLastCopy();
  return true;
}

// Sends one item whose price is the sum of both payments, so goods and money match by
// construction: 300 and 200 give an item of 500, paid with 300 as type 0 and 200 as type 1. The
// loaded receipt and SumItog play no part.
void TKkm2017Atol::advance(bool kredit) {
  const double cash = RoundDig(2, ReadPaymentDot(kredit ? EdNalKredit : EdNalAvans));
  const double other = RoundDig(2, ReadPaymentDot(kredit ? EdNotNalKredit : EdNotNalAvans));
  // The parts are rounded first, so 0.004 in a field counts as nothing and is refused here.
  if (cash + other <= 0) {
    // A receipt of nothing would still be a fiscal document.
    const QString t = kredit ? QStringLiteral("Сумма оплаты кредита меньше или равна нулю")
                             : QStringLiteral("Сумма аванса меньше или равна нулю");
    WriteLog(t);
    KkmWarning(t);
    return;
  }
  const QString address = ElectronAddress(Electron);
  run([&] {
    openReceipt(1, 1);
    taxSys();
    buyerAttrs(address);
    call(QStringLiteral("BeginItem"));
    set(QStringLiteral("Name"), kredit ? QStringLiteral("Оплата кредита") : QStringLiteral("Аванс"));
    set(QStringLiteral("PointPosition"), 2);
    set(QStringLiteral("Price"), cash + other);
    set(QStringLiteral("Quantity"), 1);
    set(QStringLiteral("Summ"), get(QStringLiteral("Quantity")).toDouble() * get(QStringLiteral("Price")).toDouble());
    set(QStringLiteral("Department"), 1);
    set(QStringLiteral("Destination"), 1);
    set(QStringLiteral("TaxTypeNumber"), globals().CodeAvansNDS);
    set(QStringLiteral("TaxSumm"), 0);
    set(QStringLiteral("ItemType"), 10);
    set(QStringLiteral("PaymentMode"), kredit ? 7 : 3);
    set(QStringLiteral("EnableCheckSumm"), false);
    call(QStringLiteral("EndItem"));
    LogResult();
    const double pays[] = {cash, other};
    for (int k = 0; k < 2; ++k) {
      if (pays[k] == 0) continue;
      set(QStringLiteral("TypeClose"), k);
      set(QStringLiteral("Summ"), std::fabs(pays[k]));
      call(QStringLiteral("Payment"));
    }
    WriteLog(QStringLiteral("Результат оплаты чека. [%1] %2")
                 .arg(get(QStringLiteral("ResultCode")).toInt())
                 .arg(get(QStringLiteral("ResultDescription")).toString()) +
             QStringLiteral(" Остаток / сдача ") + money(get(QStringLiteral("Remainder")).toDouble()) +
             QStringLiteral(" / ") + money(get(QStringLiteral("Change")).toDouble()));
    FlagResultPS1 = true;
    if (call(QStringLiteral("CloseCheck")) != 0) {
      LogResult();
      KkmWarning(QStringLiteral("Ошибка закрытия чека"));
    }
  });
}

void TKkm2017Atol::PrintAvans() { advance(false); }
void TKkm2017Atol::PrintKredit() { advance(true); }

// ---- Other operations: a failing call ends the calls; the result is logged ----

namespace {
// Turns a nonzero driver code into Stop, which skips the rest of the sequence.
void must(int rc) {
  if (rc != 0) throw Stop{};
}
}  // namespace

void TKkm2017Atol::CancelCheck() {
  run([&] {
    // Stop is caught inside the operation so that LogResult still runs and records the failing
    // call's result; left to run(), it would end the operation with nothing logged. A missing
    // driver passes on to run().
    try {
      must(call(QStringLiteral("CancelCheck")));
    } catch (const Stop&) {
    }
    LogResult();
  });
}

void TKkm2017Atol::cash(const QString& method) {
  run([&] {
    try {
      set(QStringLiteral("Mode"), 1);
      must(call(QStringLiteral("SetMode")));
      LogResult();
      double x = 0;
      // Text that is not a number leaves before the sum is set, so the cash call is not made. The
      // text is read with the default format settings, unlike the receipt payments, which go
      // through ReadPaymentDot.
      if (!TryStrToFloat(EdMoney.trimmed(), DefaultFormatSettings(), x)) throw Stop{};
      set(QStringLiteral("Summ"), x);
      must(call(method));
    } catch (const Stop&) {
    }
    LogResult();
  });
}

void TKkm2017Atol::CashIn() { cash(QStringLiteral("CashIncome")); }
void TKkm2017Atol::CashOut() { cash(QStringLiteral("CashOutCome")); }

void TKkm2017Atol::PrintLastCopy() {
  run([&] {
    try {
      set(QStringLiteral("Mode"), 1);
      must(call(QStringLiteral("SetMode")));
      LogResult();
      must(call(QStringLiteral("PrintLastCheckCopy")));
    } catch (const Stop&) {
    }
    LogResult();
  });
}

// Catches Stop and Missing itself, so that the operation's own failure text is shown first,
// followed by the driver's result or the no-driver message. A missing driver therefore gives two
// messages. The answer is true only if every call went through.
bool TKkm2017Atol::shiftOp(const std::function<void()>& calls, const QString& failText) {
  bool failed = false, missing = false;
  try {
    calls();
  } catch (const Stop&) {
    failed = true;
  } catch (const Missing&) {
    failed = missing = true;
  }
  if (failed) KkmWarning(failText);
  if (missing)
    missingMessage();
  else
    run([&] { LogResult(); });
  return !failed;
}

void TKkm2017Atol::OpenDay() {
  shiftOp([&] {
    set(QStringLiteral("Password"), settings_.AtolAdminCode);
    set(QStringLiteral("Caption"), QStringLiteral("Смена открыта."));
    set(QStringLiteral("Mode"), 1);
    must(call(QStringLiteral("SetMode")));
    must(call(QStringLiteral("NewDocument")));
    // Reached only when the mode was set and the document started, as each earlier step must
    // return zero.
    must(call(QStringLiteral("OpenSession")));
  }, QStringLiteral("Ошибка открытиа смены"));
}

// The mode is entered before the report type is set, and a refused mode means no report is
// requested.
void TKkm2017Atol::report(int type) {
  shiftOp([&] {
    set(QStringLiteral("Password"), settings_.AtolAdminCode);
    set(QStringLiteral("Mode"), 2);
    must(call(QStringLiteral("SetMode")));
    LogResult();
    set(QStringLiteral("ReportType"), type);
    must(call(QStringLiteral("Report")));
  }, QStringLiteral("Ошибка запроса отчета"));
}

void TKkm2017Atol::RepX() { report(2); }
void TKkm2017Atol::RepInfo() { report(42); }

// Uses another password and mode than report(), and leaves the mode with ResetMode at the end. A
// failing ResetMode also brings the failure text, even though Report itself returned zero by then.
void TKkm2017Atol::RepZ() {
  shiftOp([&] {
    set(QStringLiteral("Password"), settings_.AtolSysAdminCode);
    set(QStringLiteral("Mode"), 3);
    must(call(QStringLiteral("SetMode")));
    LogResult();
    set(QStringLiteral("ReportType"), 1);
    must(call(QStringLiteral("Report")));
    LogResult();
    must(call(QStringLiteral("ResetMode")));
  }, QStringLiteral("Ошибка закрытия смены"));
}

// Does nothing without a driver, where the other operations show a message.
void TKkm2017Atol::ShowProperties() {
  if (port_) port_->call(QStringLiteral("ShowProperties"));
}

}  // namespace lmw::kkm
