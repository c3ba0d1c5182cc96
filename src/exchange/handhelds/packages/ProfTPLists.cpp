/*
 * Builds lists of shown text and integer code from the representatives, the client directory, the
 * trusted persons, the blank register, the price folder and the goods groups. Each call builds its
 * list anew. The client and account lists first have the shared client directory fill the matching
 * buffer and then walk it. Representatives and trusted persons are sorted by name; the others keep
 * the order in which their source gives them.
 */
#include "exchange/handhelds/packages/ProfTPLists.h"

#include <QDir>
#include <algorithm>

#include "base/Globals.h"
#include "clients/KlientDir.h"
#include "docs/trust/TrustedPersons.h"
#include "exchange/handhelds/packages/HandheldProfile.h"
#include "model/clients/KlElem.h"
#include "platform/fs/Path.h"
#include "print/forms/BlankRegister.h"
#include "store/NamedLists.h"

namespace lmw::reps {

namespace {

// Case is ignored, and the stable sort leaves entries whose names compare equal in the order they
// came.
void byName(ChoiceList& l) {
  std::stable_sort(l.begin(), l.end(),
                   [](const auto& a, const auto& b) { return QString::compare(a.first, b.first, Qt::CaseInsensitive) < 0; });
}

}  // namespace

ChoiceList RepresentativeItems() {
  ChoiceList l;
  for (const Representative& r : Representatives()) l.emplace_back(r.Name, r.Kod);
  byName(l);
  return l;
}

ChoiceList ClientGroupItems() {
  ChoiceList l;
  TKlientDir& d = KlientDir();
  d.StGBufGrSetData();
  for (int i = 0; i < d.StGBufGr.Count(); ++i) {
    const TKlElemOpt* g = d.StGBufGr.As<TKlElemOpt>(i);
    // Code -1 and nameless groups are not offered; the code is put before the name, so groups of
    // the same name can be told apart.
    if (!g || g->Kod == -1 || g->Name.trimmed().isEmpty()) continue;
    l.emplace_back(QString::number(g->Kod) + QLatin1Char(' ') + g->Name.trimmed(), g->Kod);
  }
  // Client nodes follow the groups in the same list, and the pair carries nothing that tells a
  // node's code from a group's.
  if (globals().UseTreeK) {
    d.StGBufKlSetData();
    for (int i = 0; i < d.StGBufKl.Count(); ++i) {
      const TKlElemOpt* k = d.StGBufKl.As<TKlElemOpt>(i);
      if (k && k->FGrup) l.emplace_back(QString::number(k->Kod) + QLatin1Char(' ') + k->Name.trimmed(), k->Kod);
    }
  }
  return l;
}

ChoiceList AccountItems() {
  ChoiceList l;
  TKlientDir& d = KlientDir();
  d.StGBufShSetData();
  for (int i = 0; i < d.StGBufSh.Count(); ++i) {
    const TKlElemOpt* s = d.StGBufSh.As<TKlElemOpt>(i);
    if (!s || s->Name.trimmed().isEmpty()) continue;
    l.emplace_back(QString::number(s->Kod) + QLatin1Char(' ') + s->Name.trimmed(), s->Kod);
  }
  return l;
}

ChoiceList TrustedItems() {
  ChoiceList l;
  try {
    TTrustedPersons p;
    p.LoadDL();
    for (const auto& [name, code] : p.ListDL()) l.emplace_back(name, code);
  } catch (...) {
    // Without the persons' file the list keeps "(нет)" alone.
  }
  // Appended last but moved to the front by the sort, as "(" orders before letters and digits. It
  // stands outside the try so that the choice exists even when loading fails.
  l.emplace_back(QStringLiteral("(нет)"), 0);
  byName(l);
  return l;
}

ChoiceList PriceBlankItems() {
  ChoiceList l;
  try {
    int i = 0;
    // The code is the entry's place, from 0, in what LoadBlankEntries(5) returns, so it holds only
    // while that order is unchanged.
    for (const print::TBlankRec& e : print::LoadBlankEntries(5)) l.emplace_back(e.BRec.BName.trimmed(), i++);
  } catch (...) {
  }
  return l;
}

ChoiceList PriceSetItems() {
  ChoiceList l = {{QStringLiteral("(нет)"), -1}};
  const QString dir = fs::joinPath(globals().DirBase, QStringLiteral("PRICE"));
  QDir().mkpath(dir);
  // Each file carries code 0, so only the text tells them apart; cutting four characters turns
  // "opt.prc" into "opt".
  for (const QString& f : QDir(dir).entryList({QStringLiteral("*.prc"), QStringLiteral("*.PRC")}, QDir::Files))
    l.emplace_back(f.left(f.size() - 4), 0);
  return l;
}

ChoiceList PriceKindItems() {
  // The fixed choices have negative codes, which keeps them clear of the additional prices
  // numbered from 1.
  ChoiceList l = {{QStringLiteral("(нет)"), -1}, {QStringLiteral("закуп.цены"), -2}, {QStringLiteral("учет.цены"), -3}};
  if (globals().FlagUseVarCen)
    for (int i = 1; i <= 3; ++i) l.emplace_back(QStringLiteral("доп.цена %1").arg(i), i);
  if (globals().VideoAddCen)
    for (int i = 1; i <= 14; ++i) l.emplace_back(QStringLiteral("доп.цена %1").arg(i), i);
  return l;
}

ChoiceList GoodsGroupItems() {
  ChoiceList l;
  const TGrupNameList& g = namedLists().GrupNames;
  // Codes run from 1 while the array starts at 0: group 1 is slot 0 and group 200 is slot 199.
  // Unused slots are skipped without renumbering the rest.
  for (int i = 1; i <= 200; ++i)
    if (g[size_t(i - 1)].inUse()) l.emplace_back(g[size_t(i - 1)].Name().trimmed(), i);
  return l;
}

}  // namespace lmw::reps
