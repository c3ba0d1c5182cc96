/*
 * Declares plain value rows with public fields, made by static factories and free to be changed
 * afterwards. The factories with arguments mostly fill a brace list, which goes by field order, so
 * moving or inserting a field means changing the factory with it. Those that return {} give a row
 * of defaults for the caller to fill.
 */
#pragma once
// Records of the counterparty subsystem and of the queries that serve it:
// debt rows of clients and groups with their overdue percentages, payment
// documents, dates and notes, opening debts, contracts, trade points,
// supplier bonuses, bonus history and client tags.
#include <QString>
#include <cstdint>

#include "base/dates/DateTime.h"
#include "model/clients/DolgInfo.h"

namespace lmw {

// Declared only, as it is used here by reference; code that calls the query factories with a row
// of its own needs the full class.
class QueryRow;


class TRecGrupDolg {
 public:
  // A copy of the debt row, so later changes to the source row do not reach it.
  TDolgInfo Rec;
  // Set by CreateItog; Create01 leaves it false.
  bool FlagItog = false;
  static TRecGrupDolg Create01(const TDolgInfo& NewRec);
  // The total row.
  static TRecGrupDolg CreateItog();
  // The overdue debt; a negative difference gives 0 unless FlagAll.
  double OldSum(bool FlagAll) const;
  // The overdue debt, not below 0, in percent of Rec.SumTov; 0 when SumTov counts as zero.
  double Proc() const;
  // The same overdue debt in percent of Rec.FullDolg.
  double ProcFull() const;
  // Rec.OldDolgAvg in percent of Rec.SumTov; negative when the two differ in sign.
  double ProcAvg() const;
};

class TRecDocMoney {
 public:
  TDateTime Dat = 0;
  int32_t n = 0, CodeKl = 0;
  double Sum = 0, Plata = 0;
  static TRecDocMoney CreateNull() { return {}; }
  static TRecDocMoney Create01(int32_t NewN, TDateTime NewDat, int32_t NewCodeKl, double NewSum, double NewPlata) {
    // The date leads here although the number leads in the arguments, because the list follows the
    // field order.
    return TRecDocMoney{NewDat, NewN, NewCodeKl, NewSum, NewPlata};
  }
};

class TRecDatPay {
 public:
  TDateTime DatPay = 0;
  static TRecDatPay Create01(TDateTime NewDatPay) { return TRecDatPay{NewDatPay}; }
};

class TRecPrimPay {
 public:
  // The limit is kept by Create01, not by the field: a text assigned directly is not cut.
  QString PrimPay;  // 100
  static TRecPrimPay Create01(const QString& NewPrimPay);
};

class TRecBufDolg {
 public:
  double Dolg = 0;  // a 6-byte real
  static TRecBufDolg CreateNew(double NewDolg);
};

class TRecPakt {
 public:
  int32_t ID = 0, ClientID = 0, AgentID = 0, OrgID = 0;
  // CreateNew cuts these three through ShortText, which also turns characters outside the code
  // page into "?".
  QString ClientName, AgentName, PaktNum;  // 255
  TDateTime PaktDat = 0;
  int32_t Flag1 = 0, Flag2 = 0, Flag3 = 0, Flag4 = 0;
  static TRecPakt CreateNew(int32_t NewID, int32_t NewClientID, int32_t NewAgentID, int32_t NewOrgID,
                            const QString& NewClientName, const QString& NewAgentName, const QString& NewPaktNum,
                            TDateTime NewPaktDat, int32_t NewFlag1, int32_t NewFlag2, int32_t NewFlag3,
                            int32_t NewFlag4);
  static TRecPakt CreateNew(const QueryRow& Q);
};

class TRecDogovor {
 public:
  int32_t CodeGr = 0;
  QString NameGr, DogN;
  TDateTime DogDat = 0;
  // Empty texts and zero codes; nothing here limits the length of texts filled in later.
  static TRecDogovor Create01() { return {}; }
};

class TRecInfoTT {
 public:
  int32_t CodeKl = 0, CodeTT = 0;
  QString InfoAdres, InfoKPP, Info01, Info02;  // 255
  static TRecInfoTT CreateNew(int32_t NewCodeKl, int32_t NewCodeTT, const QString& NewInfoAdres,
                              const QString& NewInfoKPP, const QString& NewInfo01, const QString& NewInfo02);
};

class TRecPostBonus {
 public:
  int32_t ID = 0;
  TDateTime Dat = 0;
  int32_t CodeKl = 0;
  QString Info;  // 255
  // Four separate amounts: no method here nets plus against minus or plan against fact.
  double SumPlanPlus = 0, SumPlanMinus = 0, SumFactPlus = 0, SumFactMinus = 0;
  static TRecPostBonus CreateNew(int32_t NewID, TDateTime NewDat, int32_t NewCodeKl, const QString& NewInfo,
                                 double NewSumPlanPlus, double NewSumPlanMinus, double NewSumFactPlus,
                                 double NewSumFactMinus);
  static TRecPostBonus CreateNew(const QueryRow& Q);
};

class TRecInfoBonus {
 public:
  int32_t DocN = 0;
  TDateTime DocDat = 0;
  double SumBonus = 0;
  static TRecInfoBonus Create01() { return {}; }
};

class TRecTreeKl {
 public:
  QString ID, ParentID, Name;
  int32_t KlCode = -1;  // -1: a node without a client
  int32_t Level = 0;
  // Everything is blank but KlCode, which starts at -1, so a node not yet given a client is not
  // taken for code 0.
  static TRecTreeKl Create() { return {}; }
};

class TRecTag {
 public:
  int32_t TagCode = 0, KlCode = 0;
  QString Name;
  static TRecTag CreateNew(int32_t NewTagCode, int32_t NewKlCode, const QString& NewName) {
    // The name is kept whole, unlike the texts that other factories here pass through ShortText.
    return TRecTag{NewTagCode, NewKlCode, NewName};
  }
};

}  // namespace lmw
