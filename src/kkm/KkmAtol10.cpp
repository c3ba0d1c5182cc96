/*
 * Holds the part of a register window that does not depend on how tasks reach the register: it
 * loads a document into receipt lines, checks payments and buyer data, builds the tasks and
 * records the outcome. Derived classes supply the transport through SendLines and SendText, and
 * may hook in before a receipt, for mark checks and for unconfirmed receipts. A document is loaded
 * first; loading sets the number, total, lines and marks that PrintCheck and Confirmed later rely
 * on. Only a confirmed receipt is logged in storage.
 */
#include "kkm/KkmAtol10.h"
#include "kkm/KkmStorage.h"

#include <cmath>

#include "base/text/CodePage.h"
#include "base/Dates.h"
#include "base/dates/FormatSettings.h"
#include "base/Globals.h"
#include "base/messages/MessageBox.h"
#include "base/NumberText.h"
#include "base/Rounding.h"
#include "db/DataModSQLite.h"

namespace lmw::kkm {


TKkmAtol10::TKkmAtol10() {
  ListMark.reserve(2048);
  const QStringList titles = {QStringLiteral("№"), QStringLiteral("Наименование"), QStringLiteral("Кол-во"),
                              QStringLiteral("Цена"), QStringLiteral("НДС"), QStringLiteral("Код маркировки"),
                              QStringLiteral("Base64")};
  StGDocLocal.SetColCount(static_cast<int>(titles.size()));
  StGDocLocal.SetFixedCols(0);
  for (int c = 0; c < titles.size(); ++c) StGDocLocal.SetCells(c, 0, titles[c]);
  // The case numbers follow the order of the titles above, so a column added there needs its case
  // here.
  StGDocLocal.BindTexts<TNkElem>([](const TNkElem& e, int col, int row) -> QString {
    const Globals& g = globals();
    switch (col) {
      case 0: return QString::number(row + 1);
      case 1: return GoodsName(e);
      case 2: return FmtKolType(11, g.DigitsKol, QStringLiteral("f"), e.tl.kol());
      case 3: return FmtKolType(11, g.DigCen, QStringLiteral("f"), e.tl.czg());
      case 4: return FmtKolType(2, 0, QStringLiteral("f"), e.tl.pnds());
      case 5: return e.tl.name2();
      // The last column encodes the CP1251 bytes of the code, so the Base64 text differs from one
      // made from UTF-8 wherever the code holds non-ASCII characters.
      default: return QString::fromLatin1(cp::toCp1251(e.tl.name2()).toBase64());
    }
  });
}
TKkmAtol10::~TKkmAtol10() = default;

// Clears the document identity, flags, payments and marks. The receipt lines and SumItog are left
// alone, as load empties those itself.
void TKkmAtol10::ResetState() {
  SelDocNom = 0;
  SelDocDat.clear();
  SelTel.clear();
  FlagBlockCheck = FlagAutoP = FlagResultPS1 = FlagResultPS2 = false;
  FlagVarnetLog = true;
  Electron = ElectronInput{};
  EdNal.clear();
  EdPayment1.clear();
  EdPayment2.clear();
  EdPayment3.clear();
  CBoxPrintCopy = false;
  ListMark.clear();
}

void TKkmAtol10::Log(const QString& text) {
  MemoInfo.append(text);
  if (onLog) onLog(text);
}

bool TKkmAtol10::useMarks() const { return globals().UseMarkNal; }

// ---- Loading ----

void TKkmAtol10::load(int32_t DocNom, TDateTime date, bool FlagAuto, bool FlagPP,
                      const std::vector<const TNkElem*>& from, bool haveLines, bool invoice, const Naklad_1* Zag) {
  ListMark.clear();
  StGDocLocal.FreeAll();
  SumItog = 0;
  FlagAutoP = FlagAuto;
  CBoxPrepayment = FlagPP;
  CBoxPrintCopy = false;
  PaymentsEnabled = !CBoxPrepayment;
  if (CBoxPrepayment) {
    // With a prepayment the second and third payment fields are emptied, because PrintCheck adds
    // up all four fields whether or not they can be edited.
    EdPayment2.clear();
    EdPayment3.clear();
  }
  // A missing list leaves an empty receipt with a zero total, whereas an empty list still goes
  // through the filling step and updates the label.
  if (haveLines) {
    const bool marks = useMarks();
    if (marks) BuildMarkEntries(kkmData().SelectTobacco(0, date, DocNom), from, ListMark);
    std::vector<TNkElem> lines;
    for (const TNkElem* e : from) {
      // Lines of zero quantity do not reach the receipt, although BuildMarkEntries above was given
      // them too.
      if (e->tl.kol() == 0) continue;
      const auto entries = marks ? EntriesOfLine(ListMark, *e) : std::vector<const TNkElem*>{};
      // A line with marking codes is split into pieces by its codes; one without codes is copied
      // whole. In both cases the receipt works on copies, so the price change below leaves the
      // source document untouched.
      if (!entries.empty()) {
        for (TNkElem& c : SplitByCodes(*e, entries)) lines.push_back(c);
      } else {
        lines.push_back(CopyLine(*e));
        // Jewellery goes with a copy of the receipt for the file.
        if (!marks && discountServerSet() && !e->GetUIN().isEmpty()) CBoxPrintCopy = true;
      }
    }
    if (invoice && Zag && globals().FlagUseVal) {
      // Prices of a currency invoice go to the register in roubles.
      for (TNkElem& l : lines) l.tl.setCzg(RoundDig(2, l.tl.czg() * Zag->kurs()));
    }
    SumItog = RoundSumUp(FillReceipt(StGDocLocal, std::move(lines)));
    LabInfo = QStringLiteral("Сумма документа ") + FormatFixed(0, globals().DigCen, SumItog, DefaultFormatSettings());
  }
  StGDocLocal.GridRefresh();
  SelDocNom = DocNom;
}

void TKkmAtol10::LoadDoc(int32_t DocNom, bool FlagAuto, bool FlagPP, const TStGCollect* LDoc, int32_t CodeKl,
                         const Naklad_1& Zag) {
  FlagVarnetLog = true;
  const TDateTime date = EncodeDateSafe(Zag.d(), Zag.m(), Zag.g());
  // The quoted date and the number set by load form the key under which receipts are looked up
  // here and logged in Confirmed.
  SelDocDat = TDataModSQLite::QuoteLocalDate(date);
  std::vector<const TNkElem*> from;
  if (LDoc)
    for (int i = 0; i < LDoc->Count(); ++i) from.push_back(LDoc->As<TNkElem>(i));
  load(DocNom, date, FlagAuto, FlagPP, from, LDoc != nullptr, true, &Zag);
  ShowBuyer(CodeKl, LabINN, LabName);
  SelTel = Zag.prim3().trimmed();
  // Cleared before the query, so an exception in it does not leave the block of the previous
  // document in force. The query must follow load, which sets SelDocNom.
  FlagBlockCheck = false;
  FlagBlockCheck = kkmStorage().receiptPrinted(SelDocNom, SelDocDat);
}

void TKkmAtol10::LoadDocFromList(int32_t DocNom, TDateTime DocDat, bool FlagAuto, bool FlagPP, bool NewFlagVarnetLog,
                                 const LineList* LDoc, int32_t CodeKl) {
  FlagVarnetLog = NewFlagVarnetLog;
  // This source has no stored document date. Confirmed passes the empty text on, and the
  // printed-receipt lookup is not made, so reprinting is not blocked.
  SelDocDat.clear();
  std::vector<const TNkElem*> from;
  if (LDoc) from.assign(LDoc->begin(), LDoc->end());
  load(DocNom, DocDat, FlagAuto, FlagPP, from, LDoc != nullptr, false, nullptr);
  ShowBuyer(CodeKl, LabINN, LabName);
  FlagBlockCheck = false;
}

// ---- Receipts ----

QString TKkmAtol10::BuyerVatin() const {
  // The taxpayer number is printed when the operator's option is on and the buyer's value counts
  // as given; otherwise the empty result leaves it out.
  return CBoxINN && BuyerGiven(LabINN, true) ? LabINN.trimmed() : QString();
}
QString TKkmAtol10::BuyerNameText() const {
  return CBoxINN && BuyerGiven(LabName, true) ? CleanText(LabName.trimmed()) : QString();
}

// Follows the order of ListMark. Callers that match answers to codes by index depend on it.
QStringList TKkmAtol10::MarkImcs() const {
  QStringList out;
  for (const auto& m : ListMark) out << AtolImc(m->tl.name2(), m->c5);
  return out;
}

// Reached directly from PrintCheck or later from a delayed confirmation. Both result flags are set
// for CanClose, and the sale flag in the log is the inverse of ret.
void TKkmAtol10::Confirmed(bool ret) {
  FlagResultPS1 = true;
  FlagResultPS2 = true;
  kkmStorage().logReceipt(SelDocNom, SelDocDat, FlagVarnetLog, !ret);
}

bool TKkmAtol10::PrintCheck(bool ret) {
  // Runs before the checks, so a shift can be opened even when the receipt is then refused for a
  // short payment.
  BeforeReceipt();
  const Globals& g = globals();
  AtolReceipt r;
  if (g.ConfigCode == QLatin1String("Varnet")) r.excise = kkmData().SelectAkc();
  const double pays[4] = {RoundDig(2, ReadPaymentDot(EdPayment1)), RoundDig(2, ReadPaymentDot(EdPayment2)),
                          RoundDig(2, ReadPaymentDot(EdPayment3)), RoundDig(2, ReadPaymentDot(EdNal))};
  // Each amount is rounded to kopecks before adding. For a total of 150.00, payments of 100.00 and
  // 49.99 are refused; more than the total is accepted.
  if (pays[0] + pays[1] + pays[2] + pays[3] < SumItog) {
    DayLog(PaymentShortText());
    KkmWarning(PaymentShortText());
    return false;
  }
  // This just records the reason in the day log; CheckElectron below decides whether the receipt
  // may go on.
  if (Electron.electron && ElectronAddress(Electron).isEmpty()) {
    DayLog(Electron.phonePage ? QStringLiteral("Для электронного чека требуется указать корректный телефон")
                              : QStringLiteral("Для электронного чека требуется указать корректный адрес электронной почты"));
  }
  if (!CheckElectron(Electron)) return false;
  const bool marks = useMarks() && !ListMark.empty();
  // Marks are checked one way or the other: as separate tasks before the receipt, or within it
  // through validateMarkingCodes. CBoxNotAutoTestKM picks the first.
  if (marks && CBoxNotAutoTestKM) MarksCheck();
  r.ret = ret;
  r.electronically = Electron.electron;
  if (g.UseAtolTaxSys) r.taxation = AtolTaxationType(g.TaxSysIndex);
  r.fio = EdFIO;
  r.emailOrPhone = BuyerAddress(Electron, ReadKkmSettings().SelfEMail);
  r.vatin = BuyerVatin();
  r.buyerName = BuyerNameText();
  r.measurementUnit = MeasurementUnit();
  r.prepayment = CBoxPrepayment;
  r.useMarkNal = useMarks();
  r.validateMarkingCodes = marks && !CBoxNotAutoTestKM;
  r.notVat = CBoxNotVat;
  r.tax4 = g.UseAtol_tax_4;
  for (int k = 0; k < 4; ++k) r.payments[k] = pays[k];
  std::vector<const TNkElem*> lines;
  // The pointers borrow the grid's elements, so the grid must not be reloaded until the task text
  // is built.
  for (int i = 0; i < StGDocLocal.Count(); ++i) lines.push_back(StGDocLocal.As<TNkElem>(i));
  // The type is "sell" for returns as well; r.ret is what tells them apart in the task itself.
  const Sent s = SendLines(ReceiptTaskLines(r, lines), QStringLiteral("sell"));
  if (s.confirmed) {
    Confirmed(ret);
    return true;
  }
  // Not confirmed: the operator may still leave after the close question.
  FlagResultPS1 = true;
  Log(QStringLiteral("Чек не подтвержден регистратором: ") + s.why);
  DayLog(QStringLiteral("Чек не подтвержден регистратором: ") + s.why);
  Unconfirmed(ret);
  return false;
}

namespace {
QString totalText(double sum) { return FmtKolType(1, globals().DigCen, QStringLiteral("f"), sum); }
}  // namespace

bool TKkmAtol10::SaleButton() {
  // Set by LoadDoc when storage already holds a receipt for the document. Returns do not consult
  // it.
  if (FlagBlockCheck) {
    MsgRequest m;
    m.caption = QStringLiteral("Сообщение.");
    m.text = QStringLiteral("Повторная печать чека запрещена !");
    m.icon = MsgIcon::Information;
    ShowMessage(m);
    return false;
  }
  DayLog(QStringLiteral("Печать чека | Продажа | ") + totalText(SumItog) + QStringLiteral(" | Кол-во КМ = ") +
         QString::number(ListMark.size()) + QStringLiteral(" | ") + BuyerVatin() + QStringLiteral(" | ") +
         BuyerNameText());
  if (!PrintCheck(false)) return false;
  // The copy follows a confirmed sale, and its own outcome does not change the result returned to
  // the caller.
  if (CBoxPrintCopy) SendText(PlainTask(QStringLiteral("printLastReceiptCopy")), QStringLiteral("printLastReceiptCopy"));
  return true;
}

bool TKkmAtol10::ReturnButton() {
  DayLog(QStringLiteral("Печать чека | Возврат | ") + totalText(SumItog) + QStringLiteral("| Кол-во КМ = ") +
         QString::number(ListMark.size()) + QStringLiteral(" | ") + BuyerVatin() + QStringLiteral(" | ") +
         BuyerNameText());
  return PrintCheck(true);
}

// Advance and credit differ just in the input fields and the kredit flag. The outcome of the task
// is dropped: neither Confirmed nor Unconfirmed is called, so document state stays as it was.
void TKkmAtol10::advance(bool kredit) {
  AtolAdvance a;
  a.kredit = kredit;
  a.cash = ReadPaymentDot(kredit ? EdNalKredit : EdNalAvans);
  a.nonCash = ReadPaymentDot(kredit ? EdNotNalKredit : EdNotNalAvans);
  const Globals& g = globals();
  if (g.UseAtolTaxSys) a.taxation = AtolTaxationType(g.TaxSysIndex);
  a.fio = EdFIO;
  // A copy is switched to the e-mail page, so the address is read as an e-mail without changing
  // what the operator selected.
  ElectronInput mail = Electron;
  mail.phonePage = false;
  a.email = ElectronAddress(mail);
  a.vatin = BuyerVatin();
  a.buyerName = BuyerNameText();
  a.measurementUnit = MeasurementUnit();
  a.codeAvansNds = g.CodeAvansNDS;
  const QStringList lines = AdvanceTaskLines(a);
  // No lines means there is nothing to register, and no task is sent.
  if (lines.isEmpty()) return;
  SendLines(lines, QStringLiteral("sell"));
}

void TKkmAtol10::PrintAvans() { advance(false); }
void TKkmAtol10::PrintKredit() { advance(true); }

void TKkmAtol10::cash(const QString& type) {
  const double s = ReadPaymentDot(EdMoney);
  // Written as a negation so that NaN stops here as well as zero.
  if (!(std::fabs(s) > 0)) return;
  SendText(CashTask(type, EdFIO, s), type);
}

void TKkmAtol10::CashIn() { cash(QStringLiteral("cashIn")); }
void TKkmAtol10::CashOut() { cash(QStringLiteral("cashOut")); }
void TKkmAtol10::OpenDay() { SendText(OperatorTask(QStringLiteral("openShift"), EdFIO), QStringLiteral("openShift")); }
void TKkmAtol10::RepZ() { SendText(OperatorTask(QStringLiteral("closeShift"), EdFIO), QStringLiteral("closeShift")); }
void TKkmAtol10::RepX() { SendText(OperatorTask(QStringLiteral("reportX"), EdFIO), QStringLiteral("reportX")); }
void TKkmAtol10::RepInfo() {
  SendText(OperatorTask(QStringLiteral("reportOfdExchangeStatus"), EdFIO), QStringLiteral("reportOfdExchangeStatus"));
}
void TKkmAtol10::LastCopy() {
  SendText(PlainTask(QStringLiteral("printLastReceiptCopy")), QStringLiteral("printLastReceiptCopy"));
}

void TKkmAtol10::PrintDoc() {
  bool ok = false;
  const int n = EdNum.trimmed().toInt(&ok);
  // The whole text must be a positive number: "12a", "0" and an empty field all lead to the
  // warning.
  if (!ok || n <= 0) {
    KkmWarning(QStringLiteral("Требуется указать номер документа !"));
    return;
  }
  SendText(PrintFnDocumentTask(n), QStringLiteral("printFnDocument"));
}

// One configuration may close at any time; elsewhere the automatic flag and the two result flags
// set by PrintCheck and Confirmed decide.
bool TKkmAtol10::CanClose() const {
  if (globals().ConfigCode == QLatin1String("Varnet")) return true;
  return KkmCloseQuery(FlagAutoP, FlagResultPS1, FlagResultPS2);
}

}  // namespace lmw::kkm
