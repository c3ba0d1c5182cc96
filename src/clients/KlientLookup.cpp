/*
 * Keeps the directory's cards in two maps shared by the whole process, one by card code and one by
 * organisation number, and answers name and group lookups from them without touching storage.
 */
#include "clients/KlientLookup.h"

#include "common/StrUtils.h"

namespace lmw {

void TKlientBuffers::Clear() {
  cards_.clear();
  orgs_.clear();
}

void TKlientBuffers::PutCard(const Pk& card) { cards_.insert_or_assign(card.kod(), card); }
void TKlientBuffers::PutOrg(int32_t N, const Pk& card) { orgs_.insert_or_assign(N, card); }

// The pointer leads into the map: Clear invalidates it, and a later PutCard for the same code
// changes the card behind it.
const Pk* TKlientBuffers::Card(int32_t code) const {
  const auto it = cards_.find(code);
  return it == cards_.end() ? nullptr : &it->second;
}

const Pk* TKlientBuffers::Org(int32_t N) const {
  const auto it = orgs_.find(N);
  return it == orgs_.end() ? nullptr : &it->second;
}

TKlientBuffers& klientBuffers() {
  static TKlientBuffers buffers;
  return buffers;
}

QString NameKS(int32_t Code) {
  if (const Pk* p = klientBuffers().Card(Code)) return p->name();
  // Organisations are stored by number, so code 105 falls back to organisation 5, but only when no
  // card has code 105.
  if (const Pk* p = klientBuffers().Org(Code - 100)) return p->name();
  return {};
}

QString NameKl(int32_t Code, bool Cut) {
  QString s = NameKS(Code);
  if (!Cut) return s;
  s = TrimCtlRight(s);
  // A name stored as "Alpha   north" is cut to "Alpha"; single and double blanks stay.
  const qsizetype run = s.indexOf(QStringLiteral("   "));
  return run < 0 ? s : s.left(run);
}

QString NameOrg(int32_t N) {
  const Pk* p = klientBuffers().Org(N);
  return p ? p->name() : QString();
}

int32_t GrupKl(int32_t Kod) {
  // Codes 101..499 and 700..1000 get -1 without a lookup, even when a group card with that code is
  // held.
  const bool client = Kod >= 1001;
  const bool account = (Kod >= 0 && Kod <= 100) || (Kod >= 500 && Kod <= 699);
  if (!client && !account) return -1;
  const Pk* p = klientBuffers().Card(Kod);
  return p ? p->GrKod() : -1;
}

}  // namespace lmw
