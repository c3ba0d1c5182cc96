/*
 * Picks the window that belongs to the workstation's register model and loads a receipt into it.
 * windowOfModel() finds or creates the window, and qobject_cast then selects the load call that
 * this window class understands. The two Load functions stop there and return the window, while
 * PrintTillReceipt goes on to set the payment on the core and print without showing anything.
 */
#include "kkm/ui/KkmCallers.h"

#include "base/Dates.h"
#include "base/Globals.h"
#include "kkm/ui/FormKKM2017.h"
#include "kkm/ui/FormKKM2017Atol.h"
#include "kkm/ui/FormKKM2019AtolWeb.h"
#include "kkm/ui/FormKKM2023Atol.h"
#include "kkm/ui/FormKkmAtol10.h"
#include "shell/WindowRegistry.h"

namespace lmw::kkm {

namespace {
// An empty class name means that no model was chosen, and the result is null. Otherwise an
// existing window is reused before a new one is requested.
QObject* windowOfModel() {
  const QString cls = ChooseKkmWindow();
  if (cls.isEmpty()) return nullptr;
  shell::WindowRegistry& r = shell::windowRegistry();
  if (QObject* w = r.current(cls)) return w;
  shell::WindowRequest req;
  req.className = cls;
  req.subsystem = 13;
  return r.create(req);
}
}  // namespace

// qobject_cast gives null both for a null window and for another class, so without a window no
// load runs and null is returned. The TFormKKM2017 branch takes the document date but not the
// automatic flag.
QObject* LoadInvoiceReceipt(const Naklad_1& zn, const TStGCollect* lines, bool automatic) {
  QObject* w = windowOfModel();
  if (auto* s = qobject_cast<TFormKKM2017*>(w)) s->LoadDoc2022(zn.n(), EncodeDateSafe(zn.d(), zn.m(), zn.g()), zn.kod(), lines);
  if (auto* a = qobject_cast<TFormKKM2017Atol*>(w)) a->LoadDoc(zn.n(), automatic, zn.f4(), lines, zn.kod(), zn);
  if (auto* t = qobject_cast<FormKkmAtol10*>(w)) t->LoadDoc(zn.n(), automatic, zn.f4(), lines, zn.kod(), zn);
  return w;
}

// For the version 10 windows flagPP rules out automatic loading: with flagPP true the flag is
// false even under "Varnet". docDat reaches these windows alone.
QObject* LoadListReceipt(int32_t docNom, const LineList* lines, bool flagPP, bool newFlagVarnetLog, int32_t codeKl,
                         TDateTime docDat) {
  QObject* w = windowOfModel();
  if (auto* s = qobject_cast<TFormKKM2017*>(w)) s->LoadDocFromList(docNom, lines);
  // The version 8 window is loaded without the automatic flag by every list caller.
  if (auto* a = qobject_cast<TFormKKM2017Atol*>(w)) a->LoadDocFromList(docNom, false, flagPP, newFlagVarnetLog, lines, codeKl);
  // The version 10 windows load a money document's lines automatically under "Varnet".
  if (auto* t = qobject_cast<FormKkmAtol10*>(w))
    t->LoadDocFromList(docNom, docDat, !flagPP && globals().ConfigCode == QLatin1String("Varnet"), flagPP,
                       newFlagVarnetLog, lines, codeKl);
  return w;
}

bool PrintTillReceipt(int32_t docNom, const TStGCollect& lines, double cash) {
  QObject* w = windowOfModel();
  if (!w) return false;
  LineList list;
  // The list is a local that stays alive through both the load and the print below.
  for (int i = 0; i < lines.Count(); ++i) list.append(lines.As<TNkElem>(i));
  const QString nal = SumText(cash);
  if (auto* s = qobject_cast<TFormKKM2017*>(w)) {
    s->LoadDocFromList(docNom, &list);
    TKkm2017& k = s->work();
    // Payments are set after the load, so loading cannot overwrite them, and directly on the core,
    // because no button handler runs to copy them from the widgets. The other kinds are cleared
    // since the reused window may still hold those of an earlier receipt.
    k.EdNal = nal;
    k.EdCard.clear();
    k.EdCred.clear();
    k.EdAvans.clear();
    k.PrintCheck(false);
    return k.CheckClosed;
  }
  if (auto* a = qobject_cast<TFormKKM2017Atol*>(w)) {
    a->LoadDocFromList(docNom, false, false, true, &list, 0);
    TKkm2017Atol& k = a->work();
    k.EdNal = nal;
    k.EdPayment1.clear();
    k.EdPayment2.clear();
    k.EdPayment3.clear();
    k.Electron = {};
    return k.PrintSaleCheck();
  }
  TKkmAtol10* k = nullptr;
  if (auto* web = qobject_cast<TFormKKM2019AtolWeb*>(w)) {
    web->work().ReadShowSettings();  // the server and register the window reads on showing
    k = &web->work();
  }
  if (auto* d10 = qobject_cast<TFormKKM2023Atol*>(w)) k = &d10->work();
  if (!k) return false;
  // A non-null k proves that w is one of the two version 10 windows, which makes the static_cast
  // valid. Loading through the window also runs push().
  static_cast<FormKkmAtol10*>(w)->LoadDocFromList(docNom, 0, false, false, true, &list, 0);
  k->EdNal = nal;
  k->EdPayment1.clear();
  k->EdPayment2.clear();
  k->EdPayment3.clear();
  k->Electron = {};
  return k->PrintCheck(false);
}

}  // namespace lmw::kkm
