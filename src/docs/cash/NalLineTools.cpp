/*
 * Changes the quantity of an invoice line, records an accepted invoice in the defects journal and
 * copies out its lines. The quantity dialog works on copies, so a cancel leaves the invoice as it
 * was; the journal takes its lines from the same copying function as the picking control.
 */
#include "docs/cash/NalLineTools.h"

#include "base/Dates.h"
#include "common/StGCollect.h"
#include "docs/cash/NaklNal.h"
#include "docs/transfers/RejectJournal.h"
#include "model/docs/NkElem.h"

namespace lmw {

bool EditCount(TNaklNal& nk, int row, const EditCountDialog& dialog, QString& StatusText) {
  if (!nk.FEdit || nk.StGBody().Count() == 0 || row < 0 || row >= nk.StGBody().Count() || !dialog) return false;
  TNkElem& l = *nk.BodyItem(row);
  Prihod_2 line = l.tl;
  const Naklad_1 header = nk.zn;
  // An unchanged quantity counts as no change. Just the quantity is taken back, so other edits to
  // the copy are lost.
  if (!dialog(line, header) || line.kol() == l.tl.kol()) return false;
  if (line.kol() == 0) {
    nk.StGBody().AtDelete(row);
    nk.StGBody().GridRefresh();
  } else {
    l.tl.setKol(line.kol());
    nk.StGBody().SelRowRefresh();
  }
  StatusText = nk.StatusBarText();
  return true;
}

bool AddReject(TNaklNal& nk) {
  if (!nk.zn.f1()) return false;
  TRejectDoc d;
  d.DocT = 0;
  d.DocNom = nk.zn.n();
  d.DocDat = EncodeDateSafe(nk.zn.d(), nk.zn.m(), nk.zn.g());
  d.KlCode = nk.zn.kod();
  d.Lines = ControlBarCodeLines(nk);
  return AddDocToRejectJournal(d);
}

std::vector<Prihod_2> ControlBarCodeLines(const TNaklNal& nk) {
  std::vector<Prihod_2> out;
  for (int i = 0; i < nk.StGBody().Count(); ++i) out.push_back(TNkElem::Create02(nk.BodyItem(i)->tl).tl);
  return out;
}

}  // namespace lmw
