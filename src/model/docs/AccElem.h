#pragma once
// A money operation as the money journals hold it, and a row of the opening
// balances of clients, accounts and groups.
#include <QString>
#include <cstdint>

#include "base/dates/DateTime.h"
#include "store/records/RecordsClient.h"
#include "store/records/RecordsGoods.h"
#include "store/records/RecordsMoney.h"

namespace lmw {

class TAccElem {
 public:
  TAccountRec bl;
  int32_t RAccess = 0;  // the operator's access level to the operation
  QString NOrg;         // the own organisation's name (up to 40)
  TDateTime Dat = 0;
  bool FlagSel = false;

  static TAccElem CreateNew(const TAccountRec& b, int32_t RA);
  bool FlagAvans() const;  // "*AV*" in the marks
  bool FlagOk() const;     // "*Ok*" in the marks
  TDateTime GetDat() const;
};

class TInitOstElem {
 public:
  int32_t Gr = 0;  // the client's group, -1 for accounts, the group itself for a group row
  QString Name;    // the text of the editor's list (up to 255)
  TInitOst Rec;

  static TInitOstElem CreateNew(const TInitOst& NewRec, const QString& NewName);
  static TInitOstElem CreateNewKl(int32_t CodeKl, int32_t GroupKl, const QString& NameKl);
  static TInitOstElem CreateNewSh(int32_t CodeKl, const QString& NameKl);
  static TInitOstElem CreateNewGr(int32_t CodeKl, const QString& NameKl);
  static TInitOstElem CreateNewGrSh();
  static TInitOstElem CreateNewElem(int32_t Kod);
  static TInitOstElem CreateNewKl(const Pk& KlRec);
  static TInitOstElem CreateNewKl(const Pk& KlRec, int32_t CodeKl);
  static TInitOstElem CreateNewSh(const Pk& KlRec);
  static TInitOstElem CreateNewGr(const Pk& KlRec);

 private:
  static TInitOstElem Row(int32_t kod, int32_t gr, const QString& name);
};

}  // namespace lmw
