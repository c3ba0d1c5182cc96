#pragma once
// The reports part of the data module: the report queries over documents,
// money operations and transfers.
// TDataMod (db/DataMod.h) holds every part; a file that uses only this one
// includes this header and reaches the one module through DataModReports().
#include <QString>
#include <QStringList>
#include <cstdint>
#include <map>
#include <utility>

#include "base/dates/DateTime.h"
#include "db/DataModCore.h"

namespace lmw {

class TlColumnSet;

class TDmReports : public virtual TDataModCore {
 public:
  // ---- Report queries ----
  // Each returns its query object built, not opened (nullptr when building
  // failed); the caller opens it, maps the rows and closes it with commit.
  // Codes at -1 and the organisation 1000 filter nothing; a goods-group set
  // (codes 0..200, bit k of byte k / 8) that is empty adds nothing.
  // The current operator's goods groups, set by the login: all allowed, or
  // the text of the denied ones ("4,9,120") that FlagRightGr excludes.
  bool OperAllGroups = true;
  QString OperDeniedGroups;

  // Sales and receipt lines with their headers, [DatB, DatE).
  fb::Query* SelectRepNklNoBuf(TDateTime DatB, TDateTime DatE, int32_t KodProv, int32_t SelOrg, int32_t SelSek,
                               int32_t KodPst, const QString& SelName, const QString& SelNameNot, const TGrSet& GrSet,
                               const TGrSet& NotGrSet, bool FlagRightGr, bool FlagReturn,
                               const QStringList* ListSelModel, bool FlagSortN, bool FUseDD);
  fb::Query* SelectRepNklMinNoBuf(TDateTime DatB, TDateTime DatE, int32_t KodProv, int32_t SelOrg, int32_t SelSek,
                                  int32_t KodPst, const QString& SelName, const QString& SelNameNot,
                                  const TGrSet& GrSet, const TGrSet& NotGrSet, bool FlagRightGr, bool FlagReturn,
                                  const QStringList* ListSelModel);
  fb::Query* SelectRepPrhNoBuf(TDateTime DatB, TDateTime DatE, int32_t KodProv, int32_t SelOrg, int32_t SelSek,
                               int32_t KodPst, const QString& SelName, const TGrSet& GrSet, const TGrSet& NotGrSet,
                               bool FlagRightGr, bool FlagReturn, const QStringList* ListSelModel);
  // Goods movement: every posted complete line, no date bound.
  fb::Query* SelectRepNklForMoveNoBuf(int32_t NN, int32_t H, int32_t Kod, int32_t SelSek, const TGrSet& GrSet);
  fb::Query* SelectRepNklForMoveDadezNoBuf(int32_t NN, int32_t H, int32_t Kod, int32_t SelSek, const TGrSet& GrSet);
  // DatE -1: no bound.
  fb::Query* SelectRepNklDadezNoBuf(TDateTime DatE);
  fb::Query* SelectRepPrhForMoveNoBuf(int32_t NN, int32_t H, int32_t K_P, int32_t SelSek, const TGrSet& GrSet);
  fb::Query* SelectRepPrhForMoveNoBuf();
  // One document's lines; the overloads with T read in the caller's
  // transaction (QueryLoad100), which they neither connect nor end.
  fb::Query* SelectRepNklTl(int32_t ID, int32_t SelSek, const TGrSet& GrSet, const QStringList* ListSelModel,
                            fb::Transaction& T);
  fb::Query* SelectRepNklTl(int32_t ID, int32_t SelSek, const TGrSet& GrSet);
  // SelectRepNklTl of every invoice whose ID lies in IdB..IdE, in one
  // statement: each invoice's lines in the order its own read gives them,
  // the invoices in no set order. The overload with T as the one above.
  fb::Query* SelectRepNklTlRange(int32_t IdB, int32_t IdE, int32_t SelSek, const TGrSet& GrSet,
                                 const QStringList* ListSelModel, fb::Transaction& T);
  fb::Query* SelectRepNklTlRange(int32_t IdB, int32_t IdE, int32_t SelSek, const TGrSet& GrSet);
  fb::Query* SelectNklSek(int32_t ID, fb::Transaction& T);
  fb::Query* SelectRepPrhTlTrans(int32_t ID, int32_t SelSek, fb::Transaction& T);
  fb::Query* SelectRepPrhTlTrans(int32_t ID, int32_t SelSek, const TGrSet& GrSet, fb::Transaction& T);
  // Every receipt's lines in one statement, in the order of a walk of the
  // receipts (SelectRepPrhAllNoBuf) that reads each one's lines with
  // SelectRepPrhTlTrans: the receipt's ID and the columns Cols.
  fb::Query* SelectRepPrhTlAllTrans(fb::Transaction& T, const TlColumnSet& Cols);
  // The lines of the groups GrSet of every invoice SelectRepNklSumForListNoBuf
  // (DatB, DatE, 0, -1, -1, -1, false, false, false) gives for dates other
  // than 0, and of every receipt SelectRepPrhAllNoBuf(DatB, DatE) gives (in
  // the caller's transaction, as SelectRepPrhTlTrans), in one statement
  // each: the line tables' columns, each document's lines in the order
  // SelectRepNklTl (resp. SelectRepPrhTlTrans) gives them, the documents in
  // no set order.
  fb::Query* SelectRepNklPeriodTlNoBuf(TDateTime DatB, TDateTime DatE, const TGrSet& GrSet);
  fb::Query* SelectRepPrhPeriodTlTrans(TDateTime DatB, TDateTime DatE, const TGrSet& GrSet, fb::Transaction& T);
  fb::Query* SelectRepPrhTl(int32_t ID, int32_t SelSek);
  fb::Query* SelectRepPrhTl(int32_t ID, int32_t SelSek, const TGrSet& GrSet);
  // SelectRepPrhTl (with T: SelectRepPrhTlTrans) of every receipt whose ID
  // lies in IdB..IdE, in one statement: each receipt's lines in the order its
  // own read gives them, the receipts in no set order.
  fb::Query* SelectRepPrhTlRange(int32_t IdB, int32_t IdE, int32_t SelSek);
  fb::Query* SelectRepPrhTlRangeTrans(int32_t IdB, int32_t IdE, int32_t SelSek, fb::Transaction& T);

  // Aggregates. StGrSet and Sh are ";"-lists of codes (bound as text).
  // A date bound of 0 is left out, where the sums say so.
  double SelectRepNklZSum(TDateTime DatB, TDateTime DatE, const QString& StGrSet, double& RSum, const QString& Sh);
  double SelectRepPrhZSum(TDateTime DatB, TDateTime DatE, const QString& StGrSet, double& RSum);
  fb::Query* SelectRepNklZSumSKU(TDateTime DatB, TDateTime DatE, const QString& StGrSet, const QString& Sh);
  fb::Query* SelectRepPrhZSumSKU(TDateTime DatB, TDateTime DatE, const QString& StGrSet);
  fb::Query* SelectRepNklTovOborot(TDateTime DatB, TDateTime DatE);
  fb::Query* SelectRepPrhTovOborot(TDateTime DatB, TDateTime DatE);
  // SelBO: a client-group tag, or "(все)" for every buyer.
  fb::Query* SelectRepNklGrSum(TDateTime DatB, TDateTime DatE, const QString& SelBO);
  fb::Query* SelectRepNklGrSumSelKl(TDateTime DatB, TDateTime DatE, int32_t SelKl);
  fb::Query* SelectRepNklGr(TDateTime DatB, TDateTime DatE, int32_t SelGrKl, const TGrSet& GrSet);
  fb::Query* SelectRepNklNotGr(TDateTime DatB, TDateTime DatE, int32_t SelGrKl, const TGrSet& GrSet);
  fb::Query* SelectRepSaleViro01(int32_t H, int32_t Kod, TDateTime DatB, TDateTime DatE, const TGrSet& GrSet);
  fb::Query* SelectNklAllOborot();
  fb::Query* SelectPrhAllOborot();
  fb::Query* SelectModelPst();
  // On Query20 in Trans20 (started here when it is not): the caller commits.
  fb::Query* SelectOrgPrh(const QString& SelName);
  // Models sold to a client group (-1 every client), unposted invoices too.
  int32_t SelectRepNklSKUCount(TDateTime DatB, TDateTime DatE, int32_t CodeGrKl);

  // Headers with their totals. The Sum family: KodProv -1 and SelOrg 1000
  // are any, DatE always bounds. The ForList family: KodProv 0 and SelOrg -1
  // are any, a date of 0 is no bound.
  fb::Query* SelectRepNklSumNoBuf(TDateTime DatB, TDateTime DatE, int32_t KodProv, int32_t SelOrg, int32_t CodeKl,
                                  int32_t CodeSh);
  // Every line of the invoices SelectRepNklSumNoBuf gives for the same
  // arguments, in one statement: its document, goods, group, quantity and
  // price (ID, NN, S, KOL, CZG; TDmDocs::FieldsToRecTlSale reads them); each
  // document's lines in SelectRepNklTl's order, the documents in no set
  // order.
  fb::Query* SelectRepNklSumTlNoBuf(TDateTime DatB, TDateTime DatE, int32_t KodProv, int32_t SelOrg, int32_t CodeKl,
                                    int32_t CodeSh);
  // SelectNklItog of every invoice SelectRepNklSumNoBuf gives for the same
  // arguments, by invoice id, in one statement: each invoice's lines added in
  // the order SelectNklItog reads them, so the sums are the same to the bit.
  // SelSek above 0 takes only that section's lines; an invoice with no line
  // taken is absent (its totals are 0).
  struct NklItog {
    double ItKol = 0, ItMip2 = 0;
    int32_t ItRowCount = 0;
  };
  std::map<int32_t, NklItog> SelectRepNklSumItog(TDateTime DatB, TDateTime DatE, int32_t KodProv, int32_t SelOrg,
                                                 int32_t CodeKl, int32_t CodeSh, int32_t SelSek);
  fb::Query* SelectRepNklSumDDNoBuf(TDateTime DatB, TDateTime DatE, int32_t KodProv, int32_t SelOrg, int32_t CodeKl,
                                    int32_t CodeSh);
  fb::Query* SelectRepPrhSum(TDateTime DatB, TDateTime DatE, int32_t KodProv, int32_t SelOrg, int32_t CodeKl,
                             int32_t CodeSh);
  // SelectPrhRowCount of every receipt SelectRepPrhSum gives for the same
  // arguments, by receipt id, in one statement; a receipt without lines is
  // absent (its count is 0).
  std::map<int32_t, int32_t> SelectRepPrhSumRowCount(TDateTime DatB, TDateTime DatE, int32_t KodProv, int32_t SelOrg,
                                                     int32_t CodeKl, int32_t CodeSh);
  fb::Query* SelectRepNklSumForListNoBuf(TDateTime DatB, TDateTime DatE, int32_t KodProv, int32_t SelOrg,
                                         int32_t CodeKl, int32_t CodeSh, bool FlagNotF1, bool FUseDateP, bool FUseDD);
  fb::Query* SelectRepNklSumAndBonusForListNoBuf(TDateTime DatB, TDateTime DatE, int32_t KodProv, int32_t SelOrg,
                                                 int32_t CodeKl, int32_t CodeSh, bool FlagNotF1, bool FUseDateP,
                                                 bool FUseDD);
  fb::Query* SelectRepPrhSumForListNoBuf(TDateTime DatB, TDateTime DatE, int32_t KodProv, int32_t SelOrg,
                                         int32_t CodeKl, int32_t CodeSh, bool FlagNotF1, bool FUseDateP, bool FUseDD);

  // Money operations.
  fb::Query* SelectRepBalansNoBuf(TDateTime DatB, TDateTime DatE, int32_t SelOrg, int32_t CodeKl, int32_t CodeSh);
  fb::Query* SelectRepBalansAllNoBuf();
  fb::Query* SelectRepBalansAllNoBuf(TDateTime DatB, TDateTime DatE);
  fb::Query* SelectBalansRec(int32_t SelID);
  fb::Query* SelectBalansAllOborot();
  double SelectBalansPSumNkl(int32_t DocNom, int32_t CodeKl);
  // What each client of codes CodeB..CodeE paid against its opening debt (the
  // document 10000000 + its code, as SelectBalansPSumNkl), by client code, in
  // one statement; a client that paid nothing is absent.
  std::map<int32_t, double> SelectBalansPSumInitDolg(int32_t CodeB, int32_t CodeE);
  // SelectBalansPSumNkl of every document DocB..DocE, by (document, client),
  // in one statement; a pair that paid nothing is absent.
  std::map<std::pair<int32_t, int32_t>, double> SelectBalansPSumNklRange(int32_t DocB, int32_t DocE);
  double SelectBalansPSumPrh(int32_t DocNom, int32_t CodeKl);
  int32_t SelectBalansMaxDocNomI(int32_t CodeSh);
  int32_t SelectBalansMaxDocNomP(int32_t CodeSh);
  // Received by Code minus given by Code, over all time.
  double SelectBalansOborot(int32_t Code);
  // Operations whose comment holds StTest as plain text.
  int32_t TestBalansComent(const QString& StTest);

  // Internal transfers.
  fb::Query* SelectRepVnkAllNoBuf();
  // Every line of every receipt / transfer with its header's columns, for a
  // walk over all of them in one statement instead of one a document.
  fb::Query* SelectRepPrhLinesAllNoBuf();
  fb::Query* SelectRepVnkLinesAllNoBuf();
  fb::Query* SelectRepVnkForMoveNoBuf(int32_t NN, int32_t H, int32_t SelSek, const TGrSet& GrSet);
  fb::Query* SelectRepVnkForMoveNoBuf(int32_t NN, int32_t H, TDateTime DatB, TDateTime DatE, int32_t SelSek,
                                      const TGrSet& GrSet);
  fb::Query* SelectRepVnkForMoveNoBuf();
  fb::Query* SelectRepVnkForMoveNoBuf(TDateTime DatB, TDateTime DatE);
  // SelOrg filters nothing: transfers carry no organisation.
  fb::Query* SelectRepVnkSumNoBuf(TDateTime DatB, TDateTime DatE, int32_t KodProv, int32_t SelOrg, int32_t CodeI,
                                  int32_t CodeP);
  fb::Query* SelectRepVnkSumForMagNoBuf(TDateTime DatB, TDateTime DatE);
  fb::Query* SelectRepVnkSumForMagWithNab(TDateTime DatB, TDateTime DatE);
  // SelectVnkRowCount of every transfer those two give for the same dates,
  // by transfer id, in one statement; a transfer without lines is absent
  // (its count is 0).
  std::map<int32_t, int32_t> SelectRepVnkSumRowCount(TDateTime DatB, TDateTime DatE);
  fb::Query* SelectRepVnkSumCountForMagNoBuf(TDateTime DatB, TDateTime DatE);
  fb::Query* SelectRepVnkTl(int32_t ID);
  fb::Query* SelectRepVnkTlTrans(int32_t ID, fb::Transaction& T);
  // The lines of every transfer on one account (OneAccount: a revaluation
  // act) or of every transfer between two in one statement, in the order of
  // a walk of the transfers (SelectRepVnkAllNoBuf) that reads each one's
  // lines with SelectRepVnkTlTrans: the transfer's ID and the columns Cols.
  fb::Query* SelectRepVnkTlAllTrans(fb::Transaction& T, bool OneAccount, const TlColumnSet& Cols);
  double SelectRepVnkZSum(TDateTime DatB, TDateTime DatE, const QString& StGrSet, double& RSum, const QString& Sh);
  fb::Query* SelectRepVnkZSumSKU(TDateTime DatB, TDateTime DatE, const QString& StGrSet, const QString& Sh);
  fb::Query* SelectRepVnkMinusTovOborot(TDateTime DatB, TDateTime DatE);
  fb::Query* SelectRepVnkPlusTovOborot(TDateTime DatB, TDateTime DatE);
  // nullptr (and a logged error) for an empty set.
  fb::Query* SelectRepVnkGr(int32_t HI, int32_t HP, TDateTime DatB, TDateTime DatE, const TGrSet& GrSet);

  // Revaluation acts.
  fb::Query* SelectRepRePrForMoveNoBuf(int32_t NN, int32_t H, int32_t K_P, int32_t SelSek, const TGrSet& GrSet);
  fb::Query* SelectRepRePrNoBuf(TDateTime DatB, TDateTime DatE);
  fb::Query* SelectRepRePrSum(TDateTime DatB, TDateTime DatE, int32_t KodProv, int32_t SelOrg, int32_t CodeKl,
                              int32_t CodeSh);
  // Posted or not.
  fb::Query* SelectRepRePrSumForMag(TDateTime DatB, TDateTime DatE, int32_t SelOrg);
  fb::Query* SelectRePrAllOborot();

  // ---- The cash-mode invoice's bonuses ----
  // A client's turnover (quantity x price of the lines) of the written and
  // accepted sales invoices dated within [DatB, DatE).
  double SelectNklSumKlPeriod(int32_t CodeKl, TDateTime DatB, TDateTime DatE);
};

// This part of the one data module (DataMod()).
TDmReports& DataModReports();

}  // namespace lmw
