#include "kkm/ui/KkmCallers.h"

#include "base/Dates.h"
#include "base/Globals.h"
#include "kkm/ui/FormKKM2017.h"
#include "kkm/ui/FormKKM2017Atol.h"
#include "kkm/ui/FormKkmAtol10.h"
#include "shell/WindowRegistry.h"

namespace lmw::kkm {

namespace {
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

QObject* LoadInvoiceReceipt(const Naklad_1& zn, const TStGCollect* lines, bool automatic) {
  QObject* w = windowOfModel();
  if (auto* s = qobject_cast<TFormKKM2017*>(w)) s->LoadDoc2022(zn.n(), EncodeDateSafe(zn.d(), zn.m(), zn.g()), zn.kod(), lines);
  if (auto* a = qobject_cast<TFormKKM2017Atol*>(w)) a->LoadDoc(zn.n(), automatic, zn.f4(), lines, zn.kod(), zn);
  if (auto* t = qobject_cast<FormKkmAtol10*>(w)) t->LoadDoc(zn.n(), automatic, zn.f4(), lines, zn.kod(), zn);
  return w;
}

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

}  // namespace lmw::kkm
