/*
 * Resolves a client once and caches the result, so InGroup needs only a search of the stored
 * chain.
 */
#include "reports/analytics/plans/PlanClients.h"

#include <algorithm>

#include "clients/KlientDir.h"
#include "model/clients/KlientLookup.h"

namespace lmw::reports {

// The reference stays valid while other clients are added, but not after Clear.
const PlanClient& TPlanClients::Of(int32_t kod) {
  auto it = items_.find(kod);
  if (it != items_.end()) return it->second;
  PlanClient c;
  TKlientDir& dir = KlientDir();
  int32_t m4 = 0;
  dir.MCodeKl(kod, c.Mg[0], c.Mg[1], c.Mg[2], m4);
  c.Net = dir.CodeNetKl(kod);
  // The walk of TestKlGrup: up the parents until a group (999 or below).
  const KlientSource* src = klientSource();
  int32_t g = src ? src->GrupKl(kod) : -1;
  // The limit of 64 steps ends a looped parent chain. Without a source g starts at -1, so src is
  // not touched.
  for (int i = 0; g >= 0 && i < 64; ++i) {
    c.Chain.push_back(g);
    if (g <= 999) break;
    g = src->GrupKl(g);
  }
  return items_.emplace(kod, std::move(c)).first->second;
}

bool TPlanClients::InGroup(int32_t kod, int32_t cond) {
  if (cond == -1 || kod == cond) return true;
  const PlanClient& c = Of(kod);
  return std::find(c.Chain.begin(), c.Chain.end(), cond) != c.Chain.end();
}

}  // namespace lmw::reports
