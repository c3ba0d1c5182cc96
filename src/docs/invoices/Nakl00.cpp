/*
 * Runs a sales invoice variant on top of TNakl. The edits of the header page write into zn, and
 * ZagRefresh copies zn back into Texts0 for the window to show. Accept checks the section 5 goods
 * before it posts, lets Sklad post or unpost, and then brings the cash payment into line.
 * SaveClick and WorkClick leave the work to the base class and compare the flags from before and
 * after it to decide on printing. The payment date is what zn stores; the days of deferral are
 * worked out from it and the document date.
 */
#include "docs/invoices/Nakl00.h"

#include <cmath>

#include "base/Dates.h"
#include "base/Globals.h"
#include "db/docs/DocPost.h"
#include "base/messages/MessageBox.h"
#include "base/messages/MessageCatalog.h"
#include "base/NumberText.h"
#include "common/logs/EventLog.h"
#include "common/Signals.h"
#include "common/StGCollect.h"
#include "docs/invoices/Nakl07Print.h"
#include "docs/invoices/NaklPrint.h"
#include "model/clients/KlientLookup.h"
#include "model/docs/NkElem.h"
#include "print/text/TextPrint.h"

namespace lmw {

namespace {
QString nakl00ShortDate(TDateTime t) { return toQDate(t).toString(globals().ShortDateFormat); }
TDateTime nakl00DocDate(const Naklad_1& z) { return EncodeDateSafe(z.d(), z.m(), z.g()); }
// Both dates lose their time of day first, so the result is whole days: a document of 1 March paid
// on 8 March gives "7", and a payment date before the document gives a negative number.
QString daysText(const Naklad_1& z) {
  return QString::number(static_cast<int64_t>(std::trunc(z.ptime()) - std::trunc(nakl00DocDate(z))));
}
}  // namespace

TNakl0::TNakl0(const QString& componentName, TStGCollect* baza, TStGCollect* body)
    : TNakl(componentName, baza, body) {}

// ---- Section 5 ----

bool TNakl0::ControlSek5() const {
  // Comparing neighbours is enough: if no adjacent pair mixes section 5 with another, the whole
  // invoice is of one kind. Sections 5, 5, 3 fail at the last pair; an empty or one-line invoice
  // passes.
  for (int i = 1; i < StGBody().Count(); ++i) {
    const int a = BodyItem(i - 1)->tl.sek(), b = BodyItem(i)->tl.sek();
    if (a != b && (a == 5 || b == 5)) return false;
  }
  return true;
}

bool TNakl0::ControlSek5W() const {
  if (zn.fw()) return true;
  for (int i = 0; i < StGBody().Count(); ++i)
    if (BodyItem(i)->tl.sek() == 5) return false;
  return true;
}

// ---- Expending ----

void TNakl0::Accept() {
  const Globals& g = globals();
  // Both section checks apply only to an invoice not yet posted, so unposting is never held up by
  // them.
  if (!zn.f1() && !ControlSek5()) {
    ShowMessCode(205);
    return;
  }
  if (!zn.f1() && !ControlSek5W()) {
    ShowMessCode(206);
    return;
  }
  try {
    FixDate(zn.d(), zn.m(), zn.g());
    // Sklad turns the posting round, so the old state is kept to tell below whether it really
    // changed.
    const bool was = zn.f1();
    // In SQL mode Sklad posts in the document transaction of SkladSQL.
    Sklad(zn.f1() ? 0 : 1);
    // The payment follows only a real change of posting on a saved cash invoice. Unposting
    // withdraws it without a question; posting asks first when AutoBQ is set, and records it at
    // once otherwise.
    if (g.AutoBl && zn.fnal() && zn.f1() != was && zn.f2()) {
      if (!zn.f1())
        UnAcceptBalans();
      else if (!g.AutoBQ || ShowMessage({QStringLiteral("Вопрос"), QStringLiteral("Провести оплату накладной по кассе ?"),
                                         MsgIcon::Question, MsgButtons::YesNo, MsgResult::Yes}) == MsgResult::Yes)
        AcceptBalans();
    }
  } catch (const std::exception& e) {
    BeepError();
    ShowPostFailure(e);
    LogFEvent(117, zn.n());
  }
}

void TNakl0::SaveClick() {
  const bool was = zn.f1();
  TNakl::SaveClick();
  // Without the test of the old state, each later save of a posted invoice would print it again.
  if (globals().AutoPrint && zn.f2() && zn.f1() && !was) AutoPrint();
}

void TNakl0::WorkClick() {
  const bool was = zn.f1(), wasSaved = zn.f2();
  TNakl::WorkClick();
  // Unlike SaveClick, an invoice that was already saved before the click is not printed here.
  if (globals().AutoPrint && zn.f2() && zn.f1() && !was && !wasSaved) AutoPrint();
}

void TNakl0::AutoPrint() {
  Print();
  if (!(zn.f1() && zn.f2())) ShowMessCode(230);
  TNaklPrint& pr = NaklPrint(*this);
  if (pr.printFile)
    pr.printFile(pr.PrintFilePath(), true);
  else
    print::TextPrint().PrintFile(pr.PrintFilePath(), true);
  ShowMessCode(100);
}

void TNakl0::Print() { NaklPrint(*this).ShowView(VariantTextView(*this, {true})); }

// ---- Header ----

void TNakl0::ZagRefresh() {
  TNakl0Texts& t = Texts0;
  t.EdDopN1 = QString::number(zn.dop_n());
  t.EdDopN2 = QString::number(zn.dop_na());
  t.CBoxNal = zn.fnal();
  t.CBoxW = zn.fw();
  t.EdPrim = zn.prim();
  t.MEdDataP = nakl00ShortDate(zn.ptime());
  t.EdDay = daysText(zn);
  TNakl::ZagRefresh();
}

void TNakl0::ButtonStatus(int Status) {
  if (Status == 0) Texts0.HeaderEnabled = false;
  if (Status == 1) Texts0.HeaderEnabled = true;
  TNakl::ButtonStatus(Status);
}

void TNakl0::InfRefresh() {
  Texts0.LabSum = FmtNumN(10, 2, SummaB_sel());
  if (onZagRefresh) onZagRefresh();
}

void TNakl0::PlClick(bool FVideo) {
  int32_t code = zn.kod();
  // With no chooser connected the code becomes -1, which fails the test below and keeps the
  // current payer. Without FVideo the current payer's own code goes through the same check.
  if (FVideo) code = chooseClient ? chooseClient(-1, 3) : -1;
  if (code > 1000) {
    if (saleLookups().IsKlInBlackList && saleLookups().IsKlInBlackList(code))
      ShowMessCode(217);
    else
      zn.setKod(code);
  }
  // A refused payer leaves the current one's discount and deferral.
  zn.setProc(saleLookups().GetSaleKl ? saleLookups().GetSaleKl(zn.kod()) : 0);
  const int32_t days = saleLookups().GetKredDaysKl ? saleLookups().GetKredDaysKl(zn.kod()) : 0;
  // A term of zero leaves the payment date as it stands; 14 days on a document of 10 May give 24
  // May.
  if (days > 0) zn.setPtime(nakl00DocDate(zn) + days);
  ZagRefresh();
}

void TNakl0::CBoxNalClick(bool checked) { zn.setFnal(checked); }
void TNakl0::CBoxWClick(bool checked) { zn.setFw(checked); }

bool TNakl0::EdDopNExit(int which, const QString& text) {
  bool ok = false;
  const int32_t v = text.trimmed().toInt(&ok);
  if (!ok) return false;
  if (which == 1)
    zn.setDop_n(v);
  else
    zn.setDop_na(v);
  return true;
}

void TNakl0::EdPrimExit(const QString& text) { zn.setPrim(text.left(20)); }

bool TNakl0::MEdDataPExit(const QString& text) {
  QDate d = QDate::fromString(text.trimmed(), globals().ShortDateFormat);
  if (!d.isValid()) return false;
  // Qt reads a two-digit year as 19xx, so "24" arrives as 1924 and becomes 2024, while "50" stays
  // 1950.
  if (d.year() < 1950) d = d.addYears(100);
  zn.setPtime(fromQDate(d));
  Texts0.EdDay = daysText(zn);
  return true;
}

bool TNakl0::EdDayExit(const QString& text) {
  bool ok = false;
  const int32_t days = text.trimmed().toInt(&ok);
  if (!ok) return false;
  // The counterpart of MEdDataPExit: here the days are typed and the date is derived, counted from
  // the document date and not from the previous payment date.
  zn.setPtime(nakl00DocDate(zn) + days);
  Texts0.MEdDataP = nakl00ShortDate(zn.ptime());
  return true;
}

}  // namespace lmw
