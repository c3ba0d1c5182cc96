#pragma once
// Sets of small codes (accounts, goods groups, sections, document types,
// organisations): bit sets in memory (bit k of byte k/8 is code k), "n;m;"
// texts in the ini files and option tables, "(n,m)" lists in SQL conditions.
#include <QString>
#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>

namespace lmw {

using Set100 = std::array<uint8_t, 13>;  // accounts 0..103
using Set200 = std::array<uint8_t, 26>;  // codes 0..200 (room for 0..207)
using Set255 = std::array<uint8_t, 32>;  // codes 0..255

inline bool inCodeBits(const uint8_t* s, std::size_t bytes, int k) {
  return k >= 0 && static_cast<std::size_t>(k) < bytes * 8 && ((s[k / 8] >> (k % 8)) & 1) != 0;
}
inline void includeCodeBit(uint8_t* s, std::size_t bytes, int k) {
  if (k >= 0 && static_cast<std::size_t>(k) < bytes * 8) s[k / 8] = uint8_t(s[k / 8] | (1u << (k % 8)));
}
template <std::size_t N>
bool inSet(const std::array<uint8_t, N>& s, int k) {
  return inCodeBits(s.data(), N, k);
}
template <std::size_t N>
void includeInSet(std::array<uint8_t, N>& s, int k) {
  includeCodeBit(s.data(), N, k);
}
template <std::size_t N>
bool isEmptySet(const std::array<uint8_t, N>& s) {
  for (uint8_t b : s)
    if (b) return false;
  return true;
}
// A set holding the given codes: codeSetOf<Set100>({2, 5}).
template <typename SetT>
SetT codeSetOf(std::initializer_list<int> codes) {
  SetT s{};
  for (int c : codes) includeInSet(s, c);
  return s;
}

Set200 StrToSet200(const QString& text);
QString Set200ToStr(const Set200& set);
// "(3,17,120)"; an empty set gives the empty text, since "()" is no valid
// SQL: callers build the condition with SqlInCondition or test the set first.
QString Set200ToSQLIn(const Set200& set);
QString Set100ToSQLIn(const Set100& set);
// "COLUMN IN (3,17)" for a set that has codes; empty text (no condition at
// all) for an empty set.
QString SqlInCondition(const QString& column, const Set200& set);
QString SqlInCondition(const QString& column, const Set100& set);

// The firm-wide option sets of the global settings.
void SetSaleGrFromStr(const QString& s);  // 101..255
QString SetSaleGrToStr();
void SetPrvSekFromStr(const QString& s);  // 0..255
QString SetPrvSekToStr();
void SetSekNCKFromStr(const QString& s);
QString SetSekNCKToStr();
void SetSFFromStr(const QString& s);
QString SetSFToStr();
void SetOrgSFFromStr(const QString& s);
QString SetOrgSFToStr();

void SetMoneyKSList(const QString& s);
QString GetMoneyKSList();
bool IsMoneyKS(int32_t code);

// The report account filter of the global settings.
bool InSelKS(int32_t code);
bool MatchKSFilter(int32_t code, int32_t single, const Set100& set);
bool MatchCodeOrAll(int32_t a, int32_t b);

}  // namespace lmw
