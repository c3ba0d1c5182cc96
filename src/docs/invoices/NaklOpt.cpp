/*
 * Carries the wholesale invoice's header values both ways: refreshes copy them from the record zn
 * into TextsOpt for the window to show, and the edit handlers write the user's input back into zn.
 * The handlers that parse text return false and leave zn as it was when the text does not parse.
 * The organisation is kept in zn, SelOrg and TextsOpt together, so a change has to update all
 * three.
 */
#include "docs/invoices/NaklOpt.h"

#include <set>

#include "base/Dates.h"
#include "base/Globals.h"
#include "base/NumberText.h"
#include "common/StGCollect.h"
#include "model/clients/KlientLookup.h"
#include "model/docs/NkElem.h"

namespace lmw {

TNaklOpt::TNaklOpt(const QString& componentName, TStGCollect* baza, TStGCollect* body)
    : TNakl(componentName, baza, body) {
  // Own organisation N is the card of code N + 100, numbered from 1.
  for (int32_t n = 1; n < 100; ++n) {
    // Stopping at the first blank name keeps OrgNames free of gaps, so index n - 1 is the org_code
    // of organisation n.
    const QString name = NameOrg(n);
    if (name.trimmed().isEmpty()) break;
    OrgNames << name;
  }
  if (OrgNames.isEmpty()) OrgNames << QStringLiteral("*");
}

void TNaklOpt::ZagRefresh() {
  TNaklOptTexts& t = TextsOpt;
  t.MEdDataP = toQDate(zn.ptime()).toString(globals().ShortDateFormat);
  t.EdPrim = zn.prim();
  t.EdDopN1 = QString::number(zn.dop_n());
  t.CBoxW = zn.fw();
  t.OrgIndex = zn.org_code();
  SelOrg = zn.org_code();
  if (OnZagPage) {
    // The set drops repeats and sorts: lines with codes 2, 0, 2 show organisation 1, then 3.
    std::set<int32_t> orgs;
    for (int i = 0; i < StGBody().Count(); ++i) {
      const int32_t o = BodyItem(i)->tl.org_code();
      if (o >= 0 && o <= 255) orgs.insert(o);
    }
    t.OrgPanel.clear();
    for (int32_t o : orgs) t.OrgPanel += QLatin1Char(' ') + NameOrg(o + 1);
  }
  TNakl::ZagRefresh();
}

void TNaklOpt::ButtonStatus(int Status) {
  if (Status == 0) TextsOpt.HeaderEnabled = false;
  if (Status == 1) TextsOpt.HeaderEnabled = true;
  TNakl::ButtonStatus(Status);
}

void TNaklOpt::InfRefresh() {
  TextsOpt.LabSum = FmtNumN(10, 2, SummaB_sel());
  if (onZagRefresh) onZagRefresh();
}

void TNaklOpt::ComBoxOrgChange(int index) {
  if (index < 0) return;
  zn.setOrg_code(index);
  SelOrg = index;
  TextsOpt.OrgIndex = index;
  // With goods chosen by organisation the list is loaded anew for it.
  if (Checks.Org) h = -1;
}

void TNaklOpt::CBoxWClick(bool checked) { zn.setFw(checked); }

bool TNaklOpt::EdDopN1Exit(const QString& text) {
  bool ok = false;
  const int32_t v = text.trimmed().toInt(&ok);
  if (ok) zn.setDop_n(v);
  return ok;
}

void TNaklOpt::EdPrimExit(const QString& text) { zn.setPrim(text.left(20)); }

bool TNaklOpt::MEdDataPExit(const QString& text) {
  QDate d = QDate::fromString(text.trimmed(), globals().ShortDateFormat);
  if (!d.isValid()) return false;
  // Qt reads a two-digit year as 19xx, so 24 arrives as 1924 and becomes 2024, while 50 to 99 stay
  // in the 1900s.
  if (d.year() < 1950) d = d.addYears(100);
  zn.setPtime(fromQDate(d));
  return true;
}

}  // namespace lmw
