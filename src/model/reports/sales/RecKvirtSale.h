#pragma once
// Rows of the detailed manufacturer sales reports: one row per sold invoice
// line with the buyer, the sales agent, the goods and the prices or sums, the
// client and group cards read through the counterparty directory.
#include <QString>
#include <cstdint>
#include <map>

#include "base/dates/DateTime.h"
#include "store/records/RecordsClient.h"
#include "store/records/RecordsDocs.h"

namespace lmw {

// The caller's cache of client cards, kept over the lines of one report.
class KlCardCache {
 public:
  const Pk& card(int32_t code);

 private:
  std::map<int32_t, Pk> cards_;
};

class TRecTessorSale {
 public:
  int32_t CodeT = 0;
  TDateTime Dat = 0;
  int32_t DocNom = 0;
  int32_t CodeKl = 0;
  QString NameTA;                                          // up to 100
  QString TypeTA;                                          // 20
  QString NameTT, AdresTT;                                 // 100
  QString TypeTT, KeyTT;                                   // 20
  QString NameT, NameGT;                                   // 100
  QString Name7, Name8, CodeS;                             // 20
  double Mip2 = 0, Kol = 0, ZSum = 0, RSum = 0, USum = 0;  // 6-byte reals

  static TRecTessorSale CreateNew(int32_t NewCodeKl, KlCardCache& L, bool FlagRoot, const Naklad_1& Zag,
                                  const Prihod_2& Rec);
};

class TRecKvirtSale {
 public:
  TDateTime Dat = 0;
  QString NameTT, AdresTT;  // 100
  QString Gorod, TypeTT;    // 20
  QString NameTA, NameTA2;  // 100
  int32_t CodeT = 0;
  QString GrupT, ClusterT;   // 20
  QString NameT;             // 100
  QString Name7;             // 20
  double Mip = 0, Mip2 = 0;  // 6-byte reals
  QString CodePr, CodeDop;   // 30
  int32_t DocNom = 0, CodeTT = 0;
  double UCen = 0, RCen = 0, ZCen = 0, Kol = 0, CenNotNds = 0, ZCenNotNds = 0;
  QString Name5;                   // 20
  QString NameFS;                  // 100
  QString DopGr1, DopGr2, DopGr3;  // 50
  QString BarCode;                 // 30
  QString Inn, Kpp;                // 15
  QString DopCodeCT;               // 100
  QString DopCodeLargon;           // 100: the Largon codes of the goods

  static TRecKvirtSale CreateNew(int32_t CodeKl, TDateTime NewDat, const Prihod_2& Rec, int32_t NewDocNom);
  static TRecKvirtSale CreateNewHalbrin(int32_t CodeKl, TDateTime NewDat, const Prihod_2& Rec);

  // CodeDop holds a group and a subgroup joined by "=".
  QString GetGrupT() const;
  QString GetSubGrupT() const;
  // Markup percent over UCen (6-byte real); 0 when UCen is zero.
  double GetNac() const;

 private:
  void FillLine(const Prihod_2& Rec, const Pk& Kl);
};

}  // namespace lmw
