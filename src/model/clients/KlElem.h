#pragma once
// A counterparty card as the lists hold it: the whole card (TKlElem), the
// compact item of the directory's buffers (TKlElemOpt) and the short item of
// some exchange and report lists (TKlElemMid).
#include <QString>
#include <array>
#include <cstdint>

#include "base/dates/DateTime.h"
#include "store/records/RecordsClient.h"

namespace lmw {

class TKlElemOpt;

class TKlElem {
 public:
  Pk kl;
  bool FSel = false;
  bool FGrup = false;
  static TKlElem Create(const Pk& kl0);
  // A card built from a compact item (its bar code, second note and INN
  // are not carried over).
  static TKlElem Create02(const TKlElemOpt& Elem);
  // The totals row of client lists: code -1, name "Итого :".
  static TKlElem CreateIt();
};

class TKlElemOpt {
 public:
  int32_t Kod = 0, Hh = 0, Gr = 0;
  int32_t MCode = 0, MCode2 = 0, MCode3 = 0, MCode4 = 0, MCode5 = 0;
  int32_t DayOnCred = 0, CodeNet = 0, CodeChan = 0, CodeChan2 = 0;
  double PSale = 0;  // a 6-byte real
  int32_t CarCode = 0;
  std::array<int32_t, 7> CarCodeW{};
  int32_t CellCode = 0, DocType = 0, OrgCode = 0, TTCode = 0;
  TDateTime DogDate = 0;
  QString UID;  // 20
  double gE = 0, gN = 0;
  bool FlagBon = false;
  std::array<bool, 7> FlagDayR{};
  int32_t Right = 0;
  QString Name;  // 100
  bool FGrup = false;
  QString BarCode;  // 50
  QString Prim02;   // 100
  int32_t FlagDoc = 0;
  QString INN;  // 20
  // FGrup only for a group list (FlagSG) and a code of the group range.
  static TKlElemOpt Create(const Pk& kl0, bool FlagSG);
};

class TKlElemMid {
 public:
  int32_t Kod = 0, Gr = 0;
  QString Name, Adress;  // 100
  QString Inn;           // 20
  static TKlElemMid Create(const Pk& kl0);
};

}  // namespace lmw
