/*
 * Turns lists of codes typed as text into bit sets and back, and builds SQL conditions and filter
 * tests from them. Reading goes through one parser and writing through one joiner, each given the
 * range of codes it may touch. The option setters and getters apply these to sets in the shared
 * globals; the MoneyKS list alone stays plain text.
 */
#include "common/CodeSets.h"

#include "base/Globals.h"

namespace lmw {

namespace {

// Trimmed, framed with ";" and every non-digit made ";", so blanks, commas
// and any other marks separate codes.
QString framedCodes(const QString& text) {
  // "5, 12" becomes ";5;;12;". A minus sign is a separator too, so "-5" reads as 5.
  QString s = QLatin1Char(';') + text.trimmed() + QLatin1Char(';');
  for (QChar& c : s)
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) c = QLatin1Char(';');
  return s;
}

template <std::size_t N>
void parseCodes(const QString& text, int from, int to, std::array<uint8_t, N>& set) {
  // The old contents are always replaced, so an empty text empties the set.
  set.fill(0);
  const QString framed = framedCodes(text);
  // The marks on both sides keep 1 from matching inside 12. A code with leading zeros such as
  // "007" is not found, and codes outside the range are dropped.
  for (int k = from; k <= to; ++k)
    if (framed.contains(QLatin1Char(';') + QString::number(k) + QLatin1Char(';'))) includeInSet(set, k);
}

template <std::size_t N>
QString joinCodes(const std::array<uint8_t, N>& set, int from, int to, QChar sep, bool trailing) {
  QString s;
  for (int k = from; k <= to; ++k) {
    if (!inSet(set, k)) continue;
    // Codes 3 and 7 give "3;7;" with trailing set and "3,7" without.
    if (!s.isEmpty() && !trailing) s += sep;
    s += QString::number(k);
    if (trailing) s += sep;
  }
  return s;
}

QString optionText(const Set255& set, int from) {
  QString s = joinCodes(set, from, 255, QLatin1Char(';'), true);
  // Codes from 101 up take four characters each, so at most 64 of them fit.
  if (s.size() > 255) s.truncate(255);
  return s;
}

QString sqlList(const QString& codes) {
  // An empty set gives no text rather than "()", which SQL does not accept.
  return codes.isEmpty() ? QString() : QLatin1Char('(') + codes + QLatin1Char(')');
}

}  // namespace

Set200 StrToSet200(const QString& text) {
  Set200 set;
  parseCodes(text, 0, 200, set);
  return set;
}
QString Set200ToStr(const Set200& set) { return joinCodes(set, 0, 200, QLatin1Char(';'), true); }
QString Set200ToSQLIn(const Set200& set) { return sqlList(joinCodes(set, 0, 200, QLatin1Char(','), false)); }
QString Set100ToSQLIn(const Set100& set) { return sqlList(joinCodes(set, 0, 100, QLatin1Char(','), false)); }

QString SqlInCondition(const QString& column, const Set200& set) {
  const QString list = Set200ToSQLIn(set);
  // Column GR with codes 3 and 7 gives "GR IN (3,7)". An empty set means no condition, not one
  // that matches nothing, so the caller must test for empty text before joining it with AND.
  return list.isEmpty() ? QString() : column + QLatin1String(" IN ") + list;
}
QString SqlInCondition(const QString& column, const Set100& set) {
  const QString list = Set100ToSQLIn(set);
  return list.isEmpty() ? QString() : column + QLatin1String(" IN ") + list;
}

void SetSaleGrFromStr(const QString& s) { parseCodes(s, 101, 255, globals().SetSaleGr); }
QString SetSaleGrToStr() { return optionText(globals().SetSaleGr, 101); }
void SetPrvSekFromStr(const QString& s) { parseCodes(s, 0, 255, globals().SetPrvSek); }
QString SetPrvSekToStr() { return optionText(globals().SetPrvSek, 0); }
void SetSekNCKFromStr(const QString& s) { parseCodes(s, 0, 255, globals().SetSekNCK); }
QString SetSekNCKToStr() { return optionText(globals().SetSekNCK, 0); }
void SetSFFromStr(const QString& s) { parseCodes(s, 0, 255, globals().SetSF); }
QString SetSFToStr() { return optionText(globals().SetSF, 0); }
void SetOrgSFFromStr(const QString& s) { parseCodes(s, 0, 255, globals().SetOrgSF); }
QString SetOrgSFToStr() { return optionText(globals().SetOrgSF, 0); }

void SetMoneyKSList(const QString& s) { globals().MoneyKSList = s; }
QString GetMoneyKSList() { return globals().MoneyKSList; }
bool IsMoneyKS(int32_t code) {
  // The list is searched as stored, without the parser's clean-up, so only ";" separates its
  // codes.
  return (QLatin1Char(';') + globals().MoneyKSList + QLatin1Char(';'))
      .contains(QLatin1Char(';') + QString::number(code) + QLatin1Char(';'));
}

bool MatchKSFilter(int32_t code, int32_t single, const Set100& set) {
  // A set with members overrides the single code, and codes above 103 are refused before the set
  // is looked up.
  if (!isEmptySet(set)) return code <= 103 && inSet(set, code);
  return code == single || single == -1;
}
bool InSelKS(int32_t code) { return MatchKSFilter(code, globals().KSFilterCode, globals().KSFilterSet); }
// Only the second argument can stand for all: (5, -1) matches, (-1, 5) does not.
bool MatchCodeOrAll(int32_t a, int32_t b) { return a == b || b == -1; }

}  // namespace lmw
