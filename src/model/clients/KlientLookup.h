#pragma once
// The counterparty lookups the rest of the program calls: names and groups of
// accounting accounts (0..100, 500..699), client groups (101..400) and
// clients (from 1001) by code. The counterparty directory keeps the buffers
// and installs itself here as the source when it is created at start; until
// then (and in tests without one) every name is empty and every group -1.
#include <QString>
#include <cstdint>

namespace lmw {

struct Pk;

class KlientSource {
 public:
  virtual ~KlientSource() = default;
  // The name as stored of a client, account, group or own organisation;
  // empty for a code the buffers do not hold.
  virtual QString NameKS(int32_t code) const = 0;
  // The group (or parent client) of a client, the group kept for an account;
  // -1 for any other code and for a code the buffers do not hold.
  virtual int32_t GrupKl(int32_t kod) const = 0;
  // The card of an account, group or client; false (and the card left as
  // it was) for a code the buffers do not hold.
  virtual bool CardKS(int32_t code, Pk& card) const;
  // The name of own organisation n (its card is code n + 100 of the
  // organisations, not of the client groups that share those codes).
  virtual QString NameOrgKS(int32_t n) const { return NameKS(n + 100); }
  // The card of own organisation n (the organisations' card of code
  // n + 100, as for its name); false, the card left as it was, for an
  // organisation the source does not hold.
  virtual bool OrgCardKS(int32_t n, Pk& card) const;
};

// Installs the source (not owned); nullptr: none.
void setKlientSource(const KlientSource* source);
const KlientSource* klientSource();

// The name of a code; with cut the name is right-trimmed and cut before its
// first run of three blanks.
QString NameKl(int32_t code, bool cut);
// The name of a document's counterparty: the one-time buyer (code 1001)
// by the name typed on the document, or by its card where none was typed.
QString DocClientName(int32_t code, const QString& typed);
// The name of own organisation n (stored as the client of code n + 100).
QString NameOrg(int32_t n);
// The own organisation of a document: a document stores org_code counted
// from 0, the organisations are numbered from 1, so a document's org_code k
// names organisation k + 1. Its name, and its card (cleared first; cleared
// for an organisation not on file).
QString DocOrgName(int32_t orgCode);
Pk DocOrgCard(int32_t orgCode);
// The card of a code, cleared first: a code the buffers do not hold gives the
// cleared card.
void AttrKS(int32_t code, Pk& card);
// The client's first real group: GrupKl applied until the result is at most
// 999; -1 when the chain is broken or runs in a circle.
int32_t GrupOfKl(int32_t code);
// True when cond is -1, kod equals cond, or client kod lies in group cond.
bool TestKlGrup(int32_t kod, int32_t cond);
// True when the code (a group or account below 1001), or the group of a
// client code, occurs in the ";"-separated list.
bool TestKSGrupInList(int32_t code, const QString& list);

}  // namespace lmw
