/*
 * Looks up the clusters of goods groups, tests goods models against a filter and opens the windows
 * of a document. VideoDoc takes the window classes that the global switches choose, checks the
 * operator's rights, then gives each window to the opener installed for the kind or makes it
 * through the window registry. Openers sit in one map for the whole process, so a subsystem has to
 * install its own before a document of that kind is opened. Cluster and group codes count from 1,
 * the arrays behind them from 0.
 */
#include "reports/framework/RepSelect.h"

#include <QObject>
#include <cmath>
#include <map>

#include "base/Globals.h"
#include "base/messages/MessageCatalog.h"
#include "model/journals/OperList.h"
#include "shell/WindowRegistry.h"
#include "store/NamedLists.h"

namespace lmw::reports {

// Code 1 reads entry 0 and code 200 entry 199; 0 and 201 return 0 before any lookup.
int ClusterOfGroup(int groupCode) {
  if (groupCode < 1 || groupCode > 200) return 0;
  return namedLists().ClusterOfGrup[static_cast<size_t>(groupCode - 1)];
}

std::vector<ClusterItem> ClusterMenuItems() {
  const NamedLists& nl = namedLists();
  std::vector<ClusterItem> out;
  for (int n = 1; n <= 200; ++n) {
    const TGrupName& e = nl.ClusterNames[static_cast<size_t>(n - 1)];
    // Dropping unused and unnamed entries first spares them the count over all groups below.
    if (!e.inUse() || e.Name().trimmed().isEmpty()) continue;
    int groups = 0;
    for (int32_t c : nl.ClusterOfGrup)
      if (c == n) ++groups;
    if (groups > 1) out.push_back({n, e.Name().trimmed()});
  }
  return out;
}

// From "12;15;" come the text ";12;15;" and the list 12, 15. TestModelInSt needs a separator on
// both sides of a code; only the leading one is added here, so chosen must end with its own.
void ModelFilter::setFromChosen(const QString& chosen) {
  StSelModel = chosen;
  ListSelModel.clear();
  if (chosen.trimmed().isEmpty()) return;
  StSelModel = QStringLiteral(";") + chosen;
  for (const QString& p : chosen.split(QLatin1Char(';')))
    if (!p.trimmed().isEmpty()) ListSelModel << p;
}

// With ";12;15;" a model of 12.7 is cut to 12 and found as ";12;", while 2 is sought as ";2;" and
// does not match inside 12.
bool TestModelInSt(const QString& StSelModel, double model) {
  if (StSelModel.isEmpty()) return true;
  const auto code = static_cast<long long>(std::trunc(model));
  return StSelModel.contains(QStringLiteral(";%1;").arg(code));
}

std::vector<DocWindow> DocWindowsFor(int docType) {
  const Globals& g = globals();
  auto one = [](const char* c, bool modal = true, bool app = false) {
    return std::vector<DocWindow>{{QString::fromLatin1(c), modal, app}};
  };
  switch (docType) {
    case 1: {
      std::vector<DocWindow> w;
      // Both switches may be on, and the document then opens in two windows; TFormPrh is the
      // fallback when neither is.
      if (g.FlagUseFastOpt) w.push_back({QStringLiteral("TFormPrh07"), false, true});
      if (g.FlagUseUkrPr) w.push_back({QStringLiteral("TFormPrhUkr"), false, true});
      if (w.empty()) w.push_back({QStringLiteral("TFormPrh"), true, true});
      return w;
    }
    case 2:
      // The order of these tests is the priority: with OptNkl and UseNal both on, TFormNakl00 is
      // chosen.
      if (g.OptNkl) return one("TFormNakl00");
      if (g.UseOptCen) return one("TFormNaklOpt");
      if (g.FlagUseFastOpt) return one("TFormNakl07");
      if (g.UseNal) return one("TFormNaklNal");
      if (g.UseNal4) return one("TFormNaklNal04");
      if (g.UseNkVal) return one("TFormNaklNal03");
      return one("TFormNakl");
    case 3: return one(g.FlagUseFastOpt ? "TFormVNkl07" : "TFormVNkl");
    case 4: return one("TFormRePr", true, true);
    case 5: return one("TFormAccount");
    case 8: return one("TFormWork");
    default: return {};
  }
}

bool DocKindAllowed(int docType) {
  // Kind to its two extra rights, either of which is enough. The first is not always the kind's
  // own number: kind 5 takes 6 or 46, kind 8 takes 5 or 45.
  static const std::map<int, std::pair<int, int>> rights{{1, {1, 41}}, {2, {2, 42}}, {3, {3, 43}},
                                                         {4, {4, 44}}, {5, {6, 46}}, {8, {5, 45}}};
  if (!globals().FlagVideoS) return true;
  const auto it = rights.find(docType);
  if (it == rights.end()) return true;
  return operList().IsDopRight(it->second.first, false) || operList().IsDopRight(it->second.second, false);
}

namespace {

// A local static is built at the first call, so an opener can be installed even from another
// file's static initialisation.
std::map<int, DocOpener>& openers() {
  static std::map<int, DocOpener> m;
  return m;
}

int subsystemOf(int docType) {
  switch (docType) {
    case 1: return 10;
    case 2: return 7;
    case 3:
    case 4: return 14;
    case 5: return 11;
    case 8: return 38;
    default: return 0;
  }
}

}  // namespace

// A second call for a kind replaces the first opener, and an empty opener brings back the registry
// path.
void SetDocOpener(int docType, DocOpener opener) { openers()[docType] = std::move(opener); }

void VideoDoc(QObject* owner, int docType, int docNom) {
  const std::vector<DocWindow> windows = DocWindowsFor(docType);
  // A kind without windows ends silently before the rights are checked, so message 201 comes up
  // for known kinds only.
  if (windows.empty()) return;
  if (!DocKindAllowed(docType)) {
    ShowMessCode(201);
    return;
  }
  const auto it = openers().find(docType);
  for (const DocWindow& w : windows) {
    if (it != openers().end() && it->second) {
      it->second(owner, w, docNom);
      continue;
    }
    shell::WindowRequest r;
    r.className = w.className;
    r.subsystem = subsystemOf(docType);
    r.owner = w.ownedByApp ? nullptr : owner;
    r.args = {3, docNom};
    QObject* win = shell::windowRegistry().create(r);
    // A window that could not be made is skipped, and the next one of the kind is still tried.
    if (!win) continue;
    // The windows' factories take no arguments: the window finds the
    // document itself before it is shown.
    shell::InvokeWindow(win, "Find", {3, docNom});
    if (w.modal)
      shell::ShowWindowModal(win);
    else
      shell::ShowWindow(win);
  }
}

}  // namespace lmw::reports
