#pragma once
// Items of the document journals that keep their entries in record files
// (powers of attorney, merge log, defects, orders, prepayments), each holding
// its stored record whole so the journal writes it back unchanged, and the
// rows of a few registers built from documents.
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

#include "base/dates/DateTime.h"
#include "model/journals/RecordsJournal.h"

namespace lmw {

class TTrustElem {
 public:
  TTrustRec bl;
  int32_t RAccess = 0;
  QString OrgName;  // 40
  static TTrustElem CreateNew(const TTrustRec& b, int32_t RA);
};

// A trusted person of the powers of attorney.
class TRecDL {
 public:
  int32_t Code = 0;
  QString Name, DName, Pas1, Pas2, Pas3;  // 50
  QString DopCode;                        // 20
  static TRecDL CreateNew(int32_t NewCode, const QString& NewName, const QString& NewDName, const QString& NewPas1,
                          const QString& NewPas2, const QString& NewPas3, const QString& NewDopCode);
};

// The text form of the trusted persons (filedl.dat): per person eight lines,
// the code, Name, DName, Pas1, Pas2, Pas3, DopCode and "###". A group whose
// eighth line is not "###" or whose code is no whole number is skipped.
std::vector<TRecDL> ParseFileDL(const QStringList& lines);
QStringList FileDLLines(const std::vector<TRecDL>& persons);

class TLogUnitRec {
 public:
  TLogUnit Rec;
  static TLogUnitRec Create01(const TLogUnit& NewRec) { return TLogUnitRec{NewRec}; }
};

class TRejectElem {
 public:
  TRecReject Rec;
  static TRejectElem Create01(const TRecReject& NewRec) { return TRejectElem{NewRec}; }
};

class TZakazElem {
 public:
  TRecZakaz Rec;
  static TZakazElem Create01(const TRecZakaz& NewRec) { return TZakazElem{NewRec}; }
};

class TAvansElem {
 public:
  TRecAvans Rec;
  static TAvansElem Create01(const TRecAvans& NewRec) { return TAvansElem{NewRec}; }
  // A new entry: a fresh GUID, this shop, today, the operator logged in and
  // the payment due a calendar month on.
  static TAvansElem CreateNew();
};

// A row of the money statement by shop; codes -1 and -2 are the opening and
// closing balance rows.
class TRecVedSh {
 public:
  int32_t Code = 0;
  QString Name;               // 100
  double SumP = 0, SumR = 0;  // 6-byte reals
  static TRecVedSh Create01(int32_t Code, double SumP, double SumR);
};

class TRecVedShItem {
 public:
  TDateTime Dat = 0;
  double SumP = 0, SumR = 0;
  static TRecVedShItem Create01(TDateTime Dat, double SumP, double SumR);
};

class TRecListDoc {
 public:
  int32_t CodeT = 0, CodeK = 0;
  QString NameK;  // 120
  int32_t DocN = 0;
  TDateTime DatD = 0, DatE = 0;
  double SumDoc = 0, SumNDS = 0;
  static TRecListDoc CreateNew(int32_t NewCodeT, int32_t NewCodeK, int32_t NewDocN, TDateTime NewDatD,
                               TDateTime NewDatE, double NewSumDoc, double NewSumNDS);
};

class TRecSbisStatus {
 public:
  int32_t DocN = 0;
  TDateTime DocDat = 0, DatEvent = 0;
  QString NameEvent;
  int32_t CodeStatus = 0;
  QString NameStatus;
  static TRecSbisStatus Create01() { return {}; }
};

class TRecCarDrive {
 public:
  int32_t ID = 0;
  QString DriveName, OrgName, CarName, CarNum, CarInfo, OrgInfo;  // 255
  int32_t FlagDel = 0;
  static TRecCarDrive Create01() { return {}; }
};

}  // namespace lmw
