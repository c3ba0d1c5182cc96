/*
 * Resolves codes to names, cards and groups through one source pointer shared by the whole
 * program. The pointer is neither owned nor locked here, so the source has to be installed before
 * lookups start and has to outlive them. Group questions climb from client to parent by repeated
 * GrupKl calls, with a bound on the steps so that a circle in the data cannot hang them.
 */
#include "model/clients/KlientLookup.h"

#include <algorithm>

#include "model/clients/KlGrupOnce.h"
#include "store/records/RecordsClient.h"

namespace lmw {

namespace {
const KlientSource* g_source = nullptr;
// Group chains are a few levels deep; a longer one is a circle in the data.
constexpr int kMaxGroupDepth = 64;
}  // namespace

void setKlientSource(const KlientSource* source) { g_source = source; }
const KlientSource* klientSource() { return g_source; }

QString NameKl(int32_t code, bool cut) {
  QString s = g_source ? g_source->NameKS(code) : QString();
  if (s.size() > 255) s.truncate(255);
  if (!cut) return s;
  while (!s.isEmpty() && s.back().isSpace()) s.chop(1);
  // Trailing blanks are gone by now, so a run found here is inside or in front: "AB   CD" gives
  // "AB", and a name that begins with three blanks gives an empty text.
  const qsizetype gap = s.indexOf(QLatin1String("   "));
  if (gap >= 0) s.truncate(gap);
  return s;
}

QString DocClientName(int32_t code, const QString& typed) {
  // Trimming serves the test alone; a typed name is returned with its blanks.
  if (code == 1001 && !typed.trimmed().isEmpty()) return typed;
  return NameKl(code, false);
}

bool KlientSource::CardKS(int32_t, Pk&) const { return false; }

void AttrKS(int32_t code, Pk& card) {
  card = Pk{};
  if (g_source) g_source->CardKS(code, card);
}

QString NameOrg(int32_t n) { return g_source ? g_source->NameOrgKS(n) : QString(); }

bool KlientSource::OrgCardKS(int32_t n, Pk& card) const { return CardKS(n + 100, card); }

QString DocOrgName(int32_t orgCode) { return NameOrg(orgCode + 1); }

Pk DocOrgCard(int32_t orgCode) {
  Pk card{};
  if (g_source) g_source->OrgCardKS(orgCode + 1, card);
  return card;
}

int32_t GrupOfKl(int32_t code) {
  if (!g_source) return -1;
  int32_t g = g_source->GrupKl(code);
  // With 1500 under client 1200 and 1200 under group 150, g goes 1200, then 150, and 150 is
  // returned. A -1 from the source also ends the loop and is passed on.
  for (int i = 0; g > 999; ++i) {
    if (i >= kMaxGroupDepth) return -1;
    g = g_source->GrupKl(g);
  }
  return g;
}

bool TestKlGrup(int32_t kod, int32_t cond) {
  if (cond == -1 || kod == cond) return true;
  if (!g_source) return false;
  int32_t g = g_source->GrupKl(kod);
  for (int i = 0; g >= 0 && i < kMaxGroupDepth; ++i) {
    // Compared before the group test below, so cond may also be a parent client: 1500 under 1200
    // matches cond 1200 at the first step.
    if (g == cond) return true;
    if (g <= 999) return false;  // a group: the chain ends here
    g = g_source->GrupKl(g);
  }
  return false;
}

bool TestKSGrupInList(int32_t code, const QString& list) {
  // Separators at both ends make whole codes match: 15 is not found in "115;150". Blanks count
  // too, so "101; 102" does not hold 102.
  const QString hay = QLatin1Char(';') + list + QLatin1Char(';');
  auto inList = [&](int32_t c) { return hay.contains(QLatin1Char(';') + QString::number(c) + QLatin1Char(';')); };
  if (code < 1001) return inList(code);
  const int32_t g = GrupOfKl(code);
  return g >= 0 && inList(g);
}

bool KlGrupOnce::operator()(int32_t kod) const {
  // Answered ahead of the table, so these two cases neither grow it nor ask the source.
  if (cond_ == -1 || kod == cond_) return true;
  return known_.get(kod, [this](int32_t k) { return TestKlGrup(k, cond_); });
}

}  // namespace lmw
