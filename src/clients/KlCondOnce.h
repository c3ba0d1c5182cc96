#pragma once
// A client condition (TestKlCondList) asked once a code in a run: the
// report walks ask it of every document and money operation, and each
// asking climbs the client's groups and looks for it among the marks. The
// same memo holds the narrower askings of a line or a header: a group alone
// (TestKlGrup), "not in the excluded" (TestKlListNot), and the sales-force
// exchanges' list of chosen groups. QtCore.
#include <QString>
#include <cstdint>

#include "model/clients/KlGrupOnce.h"

namespace lmw {

// The groups, the list and the marks as they stand when a code is first
// asked: make one a run, so that a later run sees what changed since. Codes
// from 0 to kKeptCodes are kept (the table grows to the highest asked);
// others are asked each time. No condition (-1 and no list) passes every
// code without a table, and with nothing excluded no code is excluded. One
// thread's: a walk in parts asks it on the calling thread only.
class KlCondOnce {
 public:
  static constexpr int32_t kKeptCodes = KlCodeTable::kKeptCodes;
  KlCondOnce() = default;
  // codes: the table's room at first (the client file's records, say).
  KlCondOnce(int32_t cond, QString list, size_t codes = 0);
  // TestKlGrup(kod, cond): the code is cond or lies in group cond.
  static KlCondOnce group(int32_t cond, size_t codes = 0);
  // TestKlListNot(kod, cond): the code is cond, lies in it, or is excluded
  // (itself or its group) by the list of ExcludedKlList.
  static KlCondOnce notInList(int32_t cond, size_t codes = 0);
  // The ";"-separated list of groups holds: TestGrupInList(kod, list), the
  // client's own group;
  static KlCondOnce groupInList(QString list, size_t codes = 0);
  // TestTopGrupInList(kod, list), a code below 1001 itself, a client its
  // first real group;
  static KlCondOnce topGroupInList(QString list, size_t codes = 0);
  // TestKSGrupInList(GrupKl(kod), list), the code's own group, or the first
  // real group of the parent client it names.
  static KlCondOnce ownGroupInList(QString list, size_t codes = 0);
  bool operator()(int32_t kod) const;
  // Every code below codes asked now, and the table closed: from here on the
  // memo is only read (a code past it is asked each time, nothing kept), so
  // that the threads of a walk in parts may ask it too.
  void askAll(int32_t codes);

 private:
  enum class Ask : int8_t { CondList, Group, NotInList, GroupInList, TopGroupInList, OwnGroupInList };
  KlCondOnce(Ask ask, int32_t cond, bool fixed, size_t codes);
  KlCondOnce(Ask ask, QString list, size_t codes);
  bool ask(int32_t kod) const;
  Ask ask_ = Ask::CondList;
  int32_t cond_ = -1;
  QString list_;
  int8_t fixed_ = 1;  // the answer for every code, or -1: asked a code at a time
  KlCodeTable known_;
};

}  // namespace lmw
