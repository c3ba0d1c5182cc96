// Paying a posted receipt and planning its payment: the payment dialog's
// answers made a money record of the journal, and a planned payment edited
// in the money operation window.

#include <QDate>
#include <cmath>

#include "base/Globals.h"
#include "base/messages/MessageBox.h"
#include "base/messages/MessageCatalog.h"
#include "db/dm/Money.h"
#include "docs/receipts/Prh.h"
#include "docs/receipts/PrhParts.h"
#include "docs/receipts/ReceiptStorage.h"
#include "model/clients/KlientLookup.h"
#include "platform/sys/Clock.h"
#include "shell/operators/OperRights.h"
#include "store/records/RecordsMoney.h"

namespace lmw {

// ---- Payment ----

void TPrh::PlataPrh() { payment(false); }
void TPrh::PlanPlataPrh() { payment(true); }

// Payment and plan share this path: the rights are checked, the storage's Pay calls fill to make
// the money record, and the outcome is shown. A receipt that is not posted is left without a
// message.
void TPrh::payment(bool plan) {
  if (!zp.f1()) return;
  // A plan is money to be paid: both journals' rights.
  if (!shell::AskDeed(shell::Deed::WriteMoney) || (plan && !shell::AskDeed(shell::Deed::PlanMoney))) return;
  const Globals& g = globals();
  const double S = Summa_cz();
  // The configured working date is used if it is a real date; otherwise, as with WorkYear 0, the
  // clock's today.
  const QDate wd = [&g] {
    const QDate d(g.WorkYear, g.WorkMonth, g.WorkDay);
    return g.WorkYear > 0 && d.isValid() ? d : sys::clock().today();
  }();
  const QString prefix =
      plan ? QStringLiteral("планирование оплаты приходной накладной ") : QStringLiteral("оплата приходной накладной ");
  auto fill = [&](double P, TAccountRec& r) {
    TPrhPayRequest q;
    q.plan = plan;
    q.S = S;
    q.P = P;
    q.account = g.DefShMoney;
    // The header keeps a short year: 24 means 2024.
    const QDate docDate(zp.g() + 2000, zp.m(), zp.d());
    if (plan) {
      q.date = toQDateTime(datePart(zp.ptime())).date();
      q.codeB = 1;
    } else {
      q.date = wd;
      // Code 1 when the payment falls on the receipt's own day, 2 otherwise. Date, account and
      // code are only proposals: the record below is filled from q after the dialog has had it.
      q.codeB = wd == docDate ? 1 : 2;
    }
    if (!payDialog || !payDialog(q)) return false;
    r = TAccountRec();
    r.clearSplit();
    r.setD(static_cast<uint8_t>(q.date.day()));
    r.setM(static_cast<uint8_t>(q.date.month()));
    r.setG(prh::shortYear(q.date.year()));
    r.setKodI(q.account);
    r.setNameI(NameKl(q.account, false).left(30));
    r.setKodP(zp.k_p());
    r.setNameP(NameKl(zp.k_p(), false).left(30));
    r.setSum(q.Sum);
    r.setSumB(q.SumB);
    r.setCodeB(q.codeB);
    r.setDocKod(1);
    r.setDNom(zp.n());
    r.setDocNom(0);
    r.setOper(static_cast<uint8_t>(g.CurOperCode));
    r.setS_time(prh::now());
    r.setOrg_code(static_cast<uint8_t>(zp.org_code()));
    // The cut at 100 covers prefix and note together, so the longer prefix of a plan leaves less
    // room for the note.
    r.setComent((prefix + q.note).left(100));
    r.setComent2(QString());
    r.clearSplit();
    // A zero sum is no payment and gives false, just like a missing or refused dialog; a negative
    // sum passes.
    return std::fabs(r.Sum()) > 1e-12;
  };
  QString after;
  if (!receiptStorage().Pay(*this, plan, S, fill, after)) return;
  // Text left in after replaces the success message with a warning.
  if (!after.isEmpty()) {
    prh::warn(after);
    return;
  }
  if (plan)
    ShowMessage({QStringLiteral("Сообщение !"), QStringLiteral("Оплата накладной запланирована."), MsgIcon::Information});
  else
    ShowMessCode(28);
}

// The planned payment of a fully planned receipt, edited in the money
// operation window; only a change of what the plan says is written.
void TPrh::changePlan() {
  if (!MesQuestionWarn(QStringLiteral("Оплата данной накладной была запланирована раннее! Изменить план ?"))) return;
  TDmMoney& dm = DataModMoney();
  TAccountRec r;
  dm.SelectBalansFtDocPlanPayRec(zp.n(), zp.k_p(), r);
  if (r.n() <= 0 || !editPlan) return;
  // The untouched r is kept to compare with once the window closes.
  TAccountRec edited = r;
  if (!editPlan(edited)) return;
  // A field absent from this comparison is not saved when it alone changes, so any further field
  // the window lets the user edit belongs here too.
  const bool changed = edited.d() != r.d() || edited.m() != r.m() || edited.g() != r.g() || edited.Sum() != r.Sum() ||
                       edited.KodI() != r.KodI() || edited.KodP() != r.KodP() || edited.Coment() != r.Coment() ||
                       edited.Coment2() != r.Coment2() || edited.DNom() != r.DNom() || edited.SumB() != r.SumB() ||
                       edited.CodeB() != r.CodeB();
  if (changed) dm.UpdateBalansFtFromID(edited, true);
}

}  // namespace lmw
