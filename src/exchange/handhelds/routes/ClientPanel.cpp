/*
 * Turns the client directory's buffers into sorted lists for a picker and into a text card for one
 * client. Both list functions first have the directory set up its buffer, then walk it by index
 * and copy out what they need, so the results do not depend on the buffer afterwards.
 */
#include "exchange/handhelds/routes/ClientPanel.h"

#include <algorithm>
#include <map>

#include "clients/KlientDir.h"
#include "db/dm/Clients.h"

namespace lmw::reps {

std::vector<std::pair<QString, int32_t>> RouteGroupItems() {
  std::vector<std::pair<QString, int32_t>> l;
  TKlientDir& d = KlientDir();
  d.StGBufGrSetData();
  // Each group named by its two tags: both kinds read once, not two
  // statements a group.
  TDmClients& dm = DataModClients();
  const std::map<int32_t, QString> first = dm.SelectKlTagsOf(1), second = dm.SelectKlTagsOf(2);
  // A group without a tag gets an empty one and the dots stay, as in "..Name / 12 /". The fixed
  // shape lets the sort order groups by first tag, then second tag, then name.
  auto tag = [](const std::map<int32_t, QString>& tags, int32_t code) {
    const auto it = tags.find(code);
    return it == tags.end() ? QString() : it->second;
  };
  for (int i = 0; i < d.StGBufGr.Count(); ++i) {
    const TKlElemOpt* g = d.StGBufGr.As<TKlElemOpt>(i);
    if (!g || g->Kod == -1 || g->Name.trimmed().isEmpty()) continue;
    l.emplace_back(tag(first, g->Kod) + QLatin1Char('.') + tag(second, g->Kod) + QLatin1Char('.') +
                       g->Name.trimmed() + QStringLiteral(" / ") + QString::number(g->Kod) + QStringLiteral(" /"),
                   g->Kod);
  }
  std::stable_sort(l.begin(), l.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  return l;
}

std::vector<PanelClient> PanelClients(bool full, int32_t group, const QString& find) {
  const QString f = find.trimmed().toUpper();
  std::vector<PanelClient> out;
  TKlientDir& d = KlientDir();
  d.StGBufKlSetData();
  for (int i = 0; i < d.StGBufKl.Count(); ++i) {
    const TKlElemOpt* k = d.StGBufKl.As<TKlElemOpt>(i);
    // Codes up to 1000 are client groups, so they are left out of the client list.
    if (!k || k->Kod <= 1000) continue;
    if (!full && k->Gr != group) continue;
    const QString n = k->Name.trimmed();
    if (n.isEmpty()) continue;
    // Both sides are in upper case, so the search ignores case. An empty search text lets every
    // name through.
    if (!f.isEmpty() && !n.toUpper().contains(f)) continue;
    out.push_back({k->Kod, k->Gr, k->Name});
  }
  std::stable_sort(out.begin(), out.end(), [](const PanelClient& a, const PanelClient& b) {
    if (a.Name != b.Name) return a.Name < b.Name;
    return a.Code < b.Code;
  });
  return out;
}

QString ClientCard(int32_t code) {
  TKlientDir& d = KlientDir();
  // Groups share the code space with clients, which is why NameKS below can name both.
  const int32_t gr = d.GrupKl(code);
  return QStringLiteral("Код - ") + QString::number(code) + QLatin1Char('\n') + d.NameKS(code).trimmed() +
         QLatin1Char('\n') + d.AdresKS(code).trimmed() + QStringLiteral("\n\nКод группы - ") + QString::number(gr) +
         QLatin1Char('\n') + d.NameKS(gr).trimmed();
}

}  // namespace lmw::reps
