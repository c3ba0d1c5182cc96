/*
 * Prints receipts, advances, cash movements and shift reports on a Shtrih-M register through the
 * shared driver object. A document is loaded first: its lines go into StGDocLocal, its total into
 * SumItog and its buyer into LabINN and LabName, and PrintCheck later works from that state and
 * the payment fields. Driver calls report through a result code that most steps only log, while
 * exceptions end in guarded, which logs and shows them. The driver keeps its properties between
 * calls, so each operation sets the ones it needs before calling a method.
 */
#include "kkm/Kkm2017.h"

#include <cmath>

#include "base/dates/FormatSettings.h"
#include "base/Globals.h"
#include "base/messages/MessageCatalog.h"
#include "base/NumberText.h"
#include "base/Rounding.h"
#include "kkm/Driver.h"
#include "kkm/MarkLayout.h"

namespace lmw::kkm {

namespace {

bool isTarin() { return globals().ConfigCode == QLatin1String("Tarin"); }
QString kkm2017Money(double x) { return FormatFixed(0, 2, x, FmtSetPoint()); }
bool kkm2017Near(double a, double b) { return std::fabs(a - b) < 0.1; }

// The tax group of a VAT rate; 0 for a rate the register has no group for.
int taxGroup(double pnds) {
  // 18 and 20 share one group, and the tolerance of 0.1 absorbs floating-point noise in the stored
  // rate.
  if (kkm2017Near(pnds, 20) || kkm2017Near(pnds, 18)) return 1;
  if (kkm2017Near(pnds, 10)) return 2;
  if (kkm2017Near(pnds, 0)) return 4;
  // PrintCheck hands this test to RefuseUnknownVat, so a line with group 0 is caught before the
  // register is used.
  return 0;
}

}  // namespace

// The number of characters kept of a printed name, by the driver's UModel; a model not listed gets
// 40.
int LineWidth(int UModel) {
  switch (UModel) {
    case 0: case 1: case 4: case 8: return 36;
    case 2: return 24;
    case 3: return 20;
    case 6: return 32;
    case 7: case 14: return 50;
    case 9: return 48;
    default: return 40;
  }
}

// The one place where a code gets its sending form, so that the check and the sale in PrintCheck
// use identical text.
QString MarkForSending(const QString& code, int art3) { return MarkWithSeparators(code, art3); }

// The codes are used directly as indexes, so the order of each list must follow the numbers in its
// texts. A code outside its list adds no line. For 1, 0, 4, 0 and status 15 the result is the
// heading, one line from each list and "KMServerCheckingStatus 15", six lines in all.
QStringList MarkCheckLines(int localResult, int localError, int markingType2, int serverError, int serverStatus) {
  static const QStringList results = {
      QStringLiteral("0 – проверка не проводилась, (для симметричной криптографической системы)"),
      QStringLiteral("1 – код маркировки проверен, достоверный"),
      QStringLiteral("2 – код маркировки проверен, недостоверный"),
      QStringLiteral("3 – проверка не проводилась, (криптографическая система асимметричная, но в ФН-М нет ключа с "
                     "идентификатором КПКИЗ.ид)")};
  static const QStringList errors = {
      QStringLiteral("0 – КМ проверен в ФН"), QStringLiteral("1 – КМ данного типа не подлежит проверки в ФН"),
      QStringLiteral("2 – ФН не содержит ключ проверки кода проверки этого КМ"),
      QStringLiteral("3 – Проверка невозможна, так как отсутствуют идентификаторы применения GS1 91 и / или 92 или их "
                     "формат неверный"),
      QStringLiteral("4 –Внутренняя ошибка в ФН при проверке этого КМ")};
  static const QStringList types = {
      QStringLiteral("0 – Тип кода маркировки не идентифицирован (код маркировки отсутствует, не может быть прочитан "
                     "или может быть прочитан, но не может быть распознан)"),
      QStringLiteral("1 – Короткий код маркировки"),
      QStringLiteral("2 – Код маркировки со значением кода проверки длиной 88 символов, подлежащим проверке в ФН"),
      QStringLiteral("3 – Код маркировки со значением кода проверки длиной 44 символа, не подлежащим проверке в ФН"),
      QStringLiteral("4 – Код маркировки со значением кода проверки длиной 44 символа, подлежащим проверке в ФН"),
      QStringLiteral("5 – Код маркировки со значением кода проверки длиной 4 символа, не подлежащим проверке в ФН")};
  static const QStringList server = {
      QStringLiteral("0 – Статус успешно изменен"),
      QStringLiteral("1 – КИЗ отсутствует в базе Серверы СКЗКМ или КИЗ отсутствует в базе ИСМ"),
      QStringLiteral("2 – Не корректен формат КИЗ"),
      QStringLiteral("3 – Криптографическая проверка КПКИЗ дала отрицательный результат"),
      QStringLiteral("4 – КИЗ имеет в базе Серверы СКЗКМ статус не совместимый с запрашиваемым изменением. Например, "
                     "запрошено изменение статуса «Выбыл в розничной сети» в то время, как товар уже был продан."),
      QStringLiteral("5 – В списке вложения обнаружены ошибки")};
  QStringList out{QStringLiteral("Локальная проверка")};
  // The bounds check keeps an unexpected code from the driver from reading past the list.
  auto pick = [&](const QStringList& list, int v) {
    if (v >= 0 && v < list.size()) out.append(list[v]);
  };
  pick(results, localResult);
  pick(errors, localError);
  pick(types, markingType2);
  pick(server, serverError);
  out.append(QStringLiteral("KMServerCheckingStatus ") + QString::number(serverStatus));
  return out;
}

TKkm2017::TKkm2017() {
  BindReceiptColumns(StGDocLocal, true);
  // Lines split by marking codes stand out.
  StGDocLocal.BindColorBk<TNkElem>([](const TNkElem& e, int) { return e.c1 > 0 ? TColor(255, 159, 122) : TColor(); });
}

TDriver& TKkm2017::drv() { return Driver(); }

// May create the driver. A failure to do so is answered with false, so the question can be asked
// where no driver is installed.
bool TKkm2017::Emulated() {
  try {
    return Driver().emulated();
  } catch (const std::exception&) {
    return false;
  }
}

void TKkm2017::log(const QString& line) {
  MemoInfo.append(line);
  if (onLog) onLog(line);
}

// Logs only a failure and does not interrupt the caller. It reads the code of the latest driver
// call, so it has to follow directly the call named in op.
void TKkm2017::LogDriverError(const QString& op) {
  TDriver& d = drv();
  const int code = d.ResultCode();
  if (code != 0) log(QStringLiteral("[%1] [%2]  %3").arg(code).arg(op, d.ResultCodeDescription()));
}

// Logs the latest result, success included. Obtaining the driver may throw, so it is called inside
// guarded.
void TKkm2017::LogResult() {
  TDriver& d = drv();
  log(QStringLiteral("[%1] %2").arg(d.ResultCode()).arg(d.ResultCodeDescription()));
}

// The order of the handlers matters: EAbort and EDriverCreate are both std::exception, and a
// general handler placed first would show a message for the silent abort. The caller gets no sign
// of a failure and continues after the call.
void TKkm2017::guarded(const std::function<void()>& op) {
  try {
    op();
  } catch (const EAbort&) {
  } catch (const EDriverCreate& e) {
    log(e.text());
    MesError(e.text());
  } catch (const std::exception& e) {
    const QString t = QString::fromStdString(e.what());
    log(t);
    MesError(t);
  }
}

void TKkm2017::setBuyerNone() {
  LabINN = QStringLiteral("***");
  LabName = QStringLiteral("***");
}

// ---- Loading ----

void TKkm2017::LoadDoc2022(int32_t DocNom, TDateTime DocDat, int32_t CodeKl, const TStGCollect* LDoc) {
  // The previous document is dropped before anything else, so a null LDoc leaves an empty receipt
  // with a total of 0.
  ListMark.clear();
  StGDocLocal.FreeAll();
  SumItog = 0;
  std::vector<TNkElem> lines;
  if (LDoc) {
    const bool tarin = isTarin();
    if (tarin) {
      std::vector<const TNkElem*> src;
      for (int i = 0; i < LDoc->Count(); ++i) src.push_back(LDoc->As<TNkElem>(i));
      // Entries are gathered for the whole document at once, and each line then picks its own from
      // ListMark. Under another ConfigCode no codes are looked up and lines are copied as they
      // are.
      BuildMarkEntries(kkmData().SelectTobacco(0, DocDat, DocNom), src, ListMark);
    }
    for (int i = 0; i < LDoc->Count(); ++i) {
      const TNkElem& line = *LDoc->As<TNkElem>(i);
      const auto entries = tarin ? EntriesOfLine(ListMark, line) : std::vector<const TNkElem*>{};
      const int n = static_cast<int>(entries.size());
      double p = line.tl.mip61();
      // A pack size of 0 counts as 1, which keeps the division below valid.
      if (p == 0) p = 1;
      const int art3 = line.tl.art3();
      // True when there is exactly one code per pack: a quantity of 20 with packs of 10 needs 2
      // codes. The loop then makes two lines of quantity 1 at ten times the price, so 20 by 50
      // becomes 2 by 500, still 1000.
      if (n >= 1 && n == static_cast<int>(std::trunc(line.tl.kol() / p)) && p != 1 && art3 != 2 && art3 != 3) {
        // Sold by packs: one receipt line per pack code.
        const QString packName = (GoodsName(line) + QStringLiteral(" (упак. ") +
                                  QString::number(static_cast<qint64>(std::trunc(p))) + QStringLiteral(" шт.)"))
                                     .left(120);
        for (const TNkElem* e : entries) {
          TNkElem c = CopyLine(line);
          c.tl.setKol(1);
          c.tl.setCzg(line.tl.czg() * p);
          c.tl.setName2(e->tl.name2());
          c.tl.setName(packName);
          // A value above 0 is what the background colour bound in the constructor looks for.
          c.c1 = n;
          lines.push_back(c);
        }
      } else if (n >= 1) {
        // Codes that do not match the packs one to one are divided by SplitByCodes instead.
        for (TNkElem& c : SplitByCodes(line, entries)) lines.push_back(c);
      } else {
        lines.push_back(CopyLine(line));
      }
    }
    // The lines are moved into the grid and must not be used afterwards. The total kept here is
    // what PrintCheck holds the payments against.
    SumItog = RoundSumUp(FillReceipt(StGDocLocal, std::move(lines)));
    LabInfo = QStringLiteral("Сумма документа ") + FormatFixed(0, globals().DigCen, SumItog, DefaultFormatSettings());
  }
  StGDocLocal.GridRefresh();
  SelDocNom = DocNom;
  ShowBuyer(CodeKl, LabINN, LabName);
  // A blank field gets the same placeholder that setBuyerNone writes.
  if (LabINN.isEmpty()) LabINN = QStringLiteral("***");
  if (LabName.isEmpty()) LabName = QStringLiteral("***");
}

void TKkm2017::LoadDocFromList(int32_t DocNom, const LineList* LDoc) {
  StGDocLocal.FreeAll();
  SumItog = 0;
  if (LDoc) {
    std::vector<TNkElem> lines;
    // Lines are rebuilt from their tl part alone, one for one, with no lookup or splitting by
    // marking codes.
    for (const TNkElem* e : *LDoc) lines.push_back(TNkElem::Create02(e->tl));
    SumItog = RoundSumUp(FillReceipt(StGDocLocal, std::move(lines)));
    LabInfo = QStringLiteral("Сумма документа ") + FormatFixed(0, globals().DigCen, SumItog, DefaultFormatSettings());
  }
  StGDocLocal.GridRefresh();
  SelDocNom = DocNom;
  // A money document's receipt carries no buyer of an invoice loaded before.
  setBuyerNone();
}

// ---- Receipts ----

void TKkm2017::itemFlags(int tax1) {
  // Writes the flags out in full, zeros included, so that nothing set for an earlier item carries
  // over. It has to run before FNOperation, which takes the item from these properties.
  TDriver& d = drv();
  d.set(QStringLiteral("TaxValueEnabled"), false);
  d.set(QStringLiteral("Summ1Enabled"), false);
  d.set(QStringLiteral("MeasureUnit"), 0);
  d.set(QStringLiteral("DivisionalQuantity"), false);
  d.set(QStringLiteral("Tax1"), tax1);
  d.set(QStringLiteral("Tax2"), 0);
  d.set(QStringLiteral("Tax3"), 0);
  d.set(QStringLiteral("Tax4"), 0);
  d.set(QStringLiteral("UseWareCode"), false);
  d.set(QStringLiteral("WareCode"), 0);
}

// Fills all sixteen payment slots: EdNal in 1, EdCard in 2, EdAvans in 14, EdCred in 15 and zero
// elsewhere. Slot 1 in particular may still hold the sum of a cash movement, since cash() uses the
// same property. Signs are dropped because CheckType gives the direction.
void TKkm2017::sendPayments() {
  TDriver& d = drv();
  d.set(QStringLiteral("Summ1"), std::fabs(ReadPaymentSys(EdNal)));
  d.set(QStringLiteral("Summ2"), std::fabs(ReadPaymentSys(EdCard)));
  for (int k = 3; k <= 13; ++k) d.set(QStringLiteral("Summ%1").arg(k), 0.0);
  d.set(QStringLiteral("Summ14"), std::fabs(ReadPaymentSys(EdAvans)));
  d.set(QStringLiteral("Summ15"), std::fabs(ReadPaymentSys(EdCred)));
  d.set(QStringLiteral("Summ16"), 0.0);
}

// Unlike sendPayments, this keeps the signs of the entered sums.
double TKkm2017::PaymentSum() const {
  return ReadPaymentSys(EdNal) + ReadPaymentSys(EdCard) + ReadPaymentSys(EdCred) + ReadPaymentSys(EdAvans);
}

void TKkm2017::PrintCheck(bool ret) {
  // Stays false through refusals, exceptions and a failed close; only a successful FNCloseCheckEx
  // sets it.
  CheckClosed = false;
  if (RefuseShortPayment(PaymentSum(), SumItog)) return;
  if (RefuseUnknownVat(StGDocLocal, [](double pnds) { return taxGroup(pnds) != 0; })) return;
  guarded([&] {
    TDriver& d = drv();
    const bool tarin = isTarin();
    d.call(QStringLiteral("Connect"));
    d.set(QStringLiteral("LogOn"), true);
    d.call(QStringLiteral("GetECRStatus"));
    LogDriverError(QStringLiteral("GetECRStatus"));
    const int mode = d.get(QStringLiteral("ECRMode")).toInt();
    // Mode 4 calls for a session to be opened, mode 8 for a receipt left open to be cancelled;
    // either is done before OpenCheck.
    if (mode == 4) {
      d.call(QStringLiteral("OpenSession"));
      LogDriverError(QStringLiteral("OpenSession"));
    } else if (mode == 8) {
      d.call(QStringLiteral("SysAdminCancelCheck"));
      LogDriverError(QStringLiteral("SysAdminCancelCheck"));
    }
    // Codes are checked and accepted before the receipt is opened. The answers go to the log and
    // do not end the loop.
    if (tarin && !CBoxNotMark) {
      for (int i = 0; i < StGDocLocal.Count(); ++i) {
        const TNkElem& e = *StGDocLocal.As<TNkElem>(i);
        const QString code = e.tl.name2().trimmed();
        if (code.isEmpty()) continue;
        // Checked as it is then sold: with its separators.
        d.set(QStringLiteral("BarCode"), MarkForSending(e.tl.name2(), e.tl.art3()));
        d.set(QStringLiteral("ItemStatus"), 1);
        d.set(QStringLiteral("TLVDataHex"), QString());
        d.call(QStringLiteral("FNCheckItemBarcode"));
        LogDriverError(QStringLiteral("FNCheckItemBarcode"));
        log(QStringLiteral("Результаты проверки ") + code + QLatin1Char(' ') + GoodsName(e));
        for (const QString& l :
             MarkCheckLines(d.get(QStringLiteral("CheckItemLocalResult")).toInt(),
                            d.get(QStringLiteral("CheckItemLocalError")).toInt(),
                            d.get(QStringLiteral("MarkingType2")).toInt(), d.get(QStringLiteral("KMServerErrorCode")).toInt(),
                            d.get(QStringLiteral("KMServerCheckingStatus")).toInt()))
          log(l);
        d.call(QStringLiteral("FNAcceptMarkingCode"));
        LogDriverError(QStringLiteral("FNAcceptMarkingCode"));
      }
    }
    // 2 is a return and 0 a sale; prices and quantities themselves are sent as positive values for
    // both.
    d.set(QStringLiteral("CheckType"), ret ? 2 : 0);
    d.call(QStringLiteral("OpenCheck"));
    LogResult();
    const QString name = CleanText(LabName);
    // CleanText can leave nothing of a name, hence the extra test on the cleaned text besides
    // those on the labels.
    if (CBoxINN && BuyerGiven(LabName, true) && BuyerGiven(LabINN, true) && !name.trimmed().isEmpty()) {
      // Tag 1256 is the container and has to be begun first; the buyer's name (1227) and INN
      // (1228) are added to it, and FNSendSTLVTag sends them together. TagNumber serves all three,
      // so it is set anew before each call.
      d.set(QStringLiteral("TagNumber"), 1256);
      d.call(QStringLiteral("FNBeginSTLVTag"));
      d.set(QStringLiteral("TagNumber"), 1227);
      d.set(QStringLiteral("TagType"), 7);
      d.set(QStringLiteral("TagValueStr"), name);
      d.call(QStringLiteral("FNAddTag"));
      d.set(QStringLiteral("TagNumber"), 1228);
      d.set(QStringLiteral("TagType"), 7);
      d.set(QStringLiteral("TagValueStr"), LabINN.trimmed());
      d.call(QStringLiteral("FNAddTag"));
      d.call(QStringLiteral("FNSendSTLVTag"));
    }
    const QString copyMail = ReadKkmSettings().CopyEMail;
    if (!copyMail.isEmpty()) {
      d.set(QStringLiteral("CustomerEmail"), copyMail);
      d.call(QStringLiteral("FNSendCustomerEmail"));
    }
    // Read here, after the connection is made, because the driver supplies the model.
    const int width = LineWidth(d.get(QStringLiteral("UModel")).toInt());
    double sum = 0;
    for (int i = 0; i < StGDocLocal.Count(); ++i) {
      const TNkElem& e = *StGDocLocal.As<TNkElem>(i);
      const double price = RoundDig(2, e.tl.czg());
      const double qty = std::fabs(e.tl.kol());
      d.set(QStringLiteral("Price"), price);
      d.set(QStringLiteral("Quantity"), qty);
      d.set(QStringLiteral("Department"), 1);
      // This running sum is only for the log line below. It adds unrounded products, so 3 by 10.10
      // and 0.5 by 4.00 give 32.30.
      sum += qty * price;
      d.set(QStringLiteral("PaymentTypeSign"), 4);
      d.set(QStringLiteral("PaymentItemSign"), 1);
      itemFlags(taxGroup(e.tl.pnds()));
      // The name is cut to the paper width only for printing; the log gets it in full.
      d.set(QStringLiteral("StringForPrinting"), GoodsName(e).left(width));
      d.call(QStringLiteral("FNOperation"));
      LogDriverError(QStringLiteral("FNOperation"));
      const QString code = e.tl.name2().trimmed();
      // The barcode follows FNOperation because it belongs to the item just registered. The
      // conditions are those of the checking loop above, so a code sent here has been through
      // FNCheckItemBarcode.
      if (tarin && !code.isEmpty() && !CBoxNotMark) {
        d.set(QStringLiteral("PaymentItemSign"), 2);
        d.set(QStringLiteral("BarCode"), MarkForSending(e.tl.name2(), e.tl.art3()));
        d.call(QStringLiteral("FNSendItemBarcode"));
        LogDriverError(QStringLiteral("FNSendItemBarcode"));
      }
      log(GoodsName(e) + QStringLiteral(" [%1] %2").arg(d.ResultCode()).arg(d.ResultCodeDescription()));
    }
    sendPayments();
    d.set(QStringLiteral("DiscountOnCheck"), 0.0);
    d.set(QStringLiteral("RoundingSumm"), 0);
    d.set(QStringLiteral("StringForPrinting"), QStringLiteral("***"));
    log(QStringLiteral("Сумма чека ") + kkm2017Money(sum) +
        QStringLiteral("   [%1] %2").arg(d.ResultCode()).arg(d.ResultCodeDescription()));
    // The payment sums and the printed text must be set by now, as closing uses them. On failure
    // the result is logged before the warning appears.
    if (d.call(QStringLiteral("FNCloseCheckEx")) != 0) {
      LogResult();
      KkmWarning(QStringLiteral("Ошибка закрытия чека"));
    } else {
      CheckClosed = true;
      log(QStringLiteral("Сдача ") + d.AmountToStr(d.get(QStringLiteral("Change")).toDouble()));
    }
  });
}

// Registers the whole payment as a single item of quantity 1: 100 in cash and 200.50 by card
// become one item priced 300.50. The document lines are not used, only the payment fields and the
// direction.
void TKkm2017::PrintAvans(bool ret) {
  const double paid = PaymentSum();
  if (paid <= 0) {
    KkmWarning(QStringLiteral("Сумма аванса меньше нуля"));
    return;
  }
  guarded([&] {
    TDriver& d = drv();
    d.call(QStringLiteral("Connect"));
    d.set(QStringLiteral("LogOn"), true);
    d.set(QStringLiteral("CheckType"), ret ? 2 : 0);
    d.call(QStringLiteral("OpenCheck"));
    log(QStringLiteral("Открытие чека [%1] %2").arg(d.ResultCode()).arg(d.ResultCodeDescription()));
    d.set(QStringLiteral("Price"), RoundDig(2, paid));
    d.set(QStringLiteral("Quantity"), 1.0);
    d.set(QStringLiteral("Department"), 1);
    d.set(QStringLiteral("PaymentTypeSign"), 3);
    d.set(QStringLiteral("PaymentItemSign"), 10);
    // An advance goes under tax group 1, whatever the rates of the loaded lines.
    itemFlags(1);
    d.set(QStringLiteral("StringForPrinting"),
          QStringLiteral("Аванс").left(LineWidth(d.get(QStringLiteral("UModel")).toInt())));
    d.call(QStringLiteral("FNOperation"));
    log(QStringLiteral("Добавление позиции [%1] %2").arg(d.ResultCode()).arg(d.ResultCodeDescription()));
    sendPayments();
    d.set(QStringLiteral("StringForPrinting"), QStringLiteral("***"));
    d.set(QStringLiteral("RoundingSumm"), 0);
    // FNCloseCheckEx returns its result directly; the change is read only after a successful
    // close.
    if (d.call(QStringLiteral("FNCloseCheckEx")) != 0) {
      log(QStringLiteral("Закрытие чека [%1] %2").arg(d.ResultCode()).arg(d.ResultCodeDescription()));
      KkmWarning(QStringLiteral("Ошибка закрытия чека"));
    } else {
      log(QStringLiteral("Сдача ") + d.AmountToStr(d.get(QStringLiteral("Change")).toDouble()));
    }
  });
}

// ---- Other operations: the call's own failure is caught, the result logged ----


namespace {
// Calls a method; false when it failed or could not be called.
bool tryCall(const QString& name) {
  // Driver() is inside the try, so a driver that cannot be created also gives false. The callers
  // then run LogResult under guarded, where creation is tried again and its error reaches the
  // user.
  try {
    return Driver().call(name) == 0;
  } catch (const std::exception&) {
    return false;
  }
}
}  // namespace

void TKkm2017::CancelCheck() {
  guarded([&] {
    const bool ok = tryCall(QStringLiteral("CancelCheck"));
    // Reset only after a successful cancel.
    if (ok) drv().set(QStringLiteral("OperationBlockFirstString"), 0);
    LogResult();
  });
}

// The outcome of the call is ignored here because LogResult records the code, success or failure.
void TKkm2017::RepeatCheck() {
  tryCall(QStringLiteral("RepeatDocument"));
  guarded([&] { LogResult(); });
}

void TKkm2017::cash(const QString& method) {
  double x = 0;
  // The amount is read with the user's own decimal separator. Text that is not a number leaves the
  // register uncalled.
  if (TryStrToFloat(EdMoney.trimmed(), DefaultFormatSettings(), x)) {
    try {
      // Summ1 has to be set before the call, since the driver takes the amount from it and not
      // from an argument.
      drv().set(QStringLiteral("Summ1"), RoundDigitsDbl(4, x));
    } catch (const std::exception&) {
    }
    tryCall(method);
  }
  guarded([&] { LogResult(); });
}

// Cash in and cash out differ only in the driver method; the sum comes from EdMoney in both.
void TKkm2017::CashIn() { cash(QStringLiteral("CashIncome")); }
void TKkm2017::CashOut() { cash(QStringLiteral("CashOutcome")); }

// The warning tells the user that the session did not open, and the log line after it gives the
// driver's code and description.
void TKkm2017::OpenDay() {
  if (!tryCall(QStringLiteral("OpenSession"))) KkmWarning(QStringLiteral("Ошибка открытиа смены"));
  guarded([&] { LogResult(); });
}

// The report without clearing leaves the shift open; RepZ is the one that closes it.
void TKkm2017::RepX() {
  if (!tryCall(QStringLiteral("PrintReportWithoutCleaning"))) KkmWarning(QStringLiteral("Ошибка запроса отчета"));
  guarded([&] { LogResult(); });
}

// Ends the shift, which cannot be undone, and asks for no confirmation here.
void TKkm2017::RepZ() {
  if (!tryCall(QStringLiteral("PrintReportWithCleaning"))) KkmWarning(QStringLiteral("Ошибка закрытия смены"));
  guarded([&] { LogResult(); });
}

}  // namespace lmw::kkm
