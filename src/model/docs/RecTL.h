#pragma once
// A pair of goods lines (name, price, quantity each, two codes and a note)
// read from "name;price;qty;" text lines, and a supplier of the automatic
// mailing of reports over its stored record.
#include <QString>
#include <cstdint>

#include "store/records/RecordFields.h"

namespace lmw {

class TRecTL {
 public:
  QString Name1;
  double Cen1 = 0, Kol1 = 0;
  QString Name2;
  double Cen2 = 0, Kol2 = 0;
  QString Code1, Code2, Info;

  static TRecTL CreateNew();
  // The first or the second side from a line "name;price;qty;". A number
  // that cannot be read stops the parse: the fields before it keep their
  // values, the later ones stay 0. A name holding ";" is read whole when it
  // is written in double quotes (a quote inside doubled), as NameField
  // writes it.
  static TRecTL Create1(const QString& St);
  static TRecTL Create2(const QString& St);
  // The name as the first field of such a line: quoted only when it holds
  // ";", so every other line reads as it always has.
  static QString NameField(const QString& Name);

 private:
  static void Parse(const QString& St, QString& Name, double& Cen, double& Kol);
};

// One supplier of the mailing (pstmail.dat).
struct TRecPstMail : StoreRecord<237> {
  LMW_I32(Code, setCode, 0)
  LMW_STR(Name, setName, 4, 80)
  LMW_STR(PstMail, setPstMail, 85, 50)  // the supplier's e-mail address
  LMW_STR(Reserv, setReserv, 136, 50)
  LMW_I32(R1, setR1, 187)
  LMW_I32(R2, setR2, 191)
  LMW_I32(R3, setR3, 195)
  LMW_I32(R4, setR4, 199)
  LMW_I32(R5, setR5, 203)
  LMW_R48(D1, setD1, 207)
  LMW_R48(D2, setD2, 213)
  LMW_R48(D3, setD3, 219)
  LMW_R48(D4, setD4, 225)
  LMW_R48(D5, setD5, 231)
};
static_assert(sizeof(TRecPstMail) == 237 && 231 + 6 == TRecPstMail::kSize);

class TRecPstMailElem {
 public:
  TRecPstMail Rec;
  bool FDel = false;  // deleted mark
  static TRecPstMailElem CreateNew(const TRecPstMail& NewRec);
};

}  // namespace lmw
