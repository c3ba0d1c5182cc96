#pragma once
// Records of the work with the state veterinary certification service and of
// the alcohol turnover declaration: the service's stock entries, links of its
// enterprises to own clients, incoming documents and their lines, own sales
// lines to certify and alcohol sale rows. GUIDs are the service's
// identifiers in text form.
#include <QString>
#include <cstdint>

#include "base/dates/DateTime.h"

namespace lmw {

class TRecMercuryOst {
 public:
  QString TovGUID, TovName, TovMeraGUID, TovMeraName;
  TDateTime TovProdDat = 0, TovExpDat = 0;
  double TovKf = 1, Kol = 0, TempOst = 0;
  int32_t LocalCode = 0;
  QString LocalName;
  TDateTime LocalDatR = 0;
  int32_t InfoTST = 0, InfoCE = 0;
  QString InfoMark, InfoPack, InfoGUID, SubProductGUID;
  int32_t FlagStop = 0;
  QString TovNameOrigin, ProducerGUID, ProducerName, LocalPrim;
  // InfoCE is 1 for the configurations that send it with every certificate.
  static TRecMercuryOst Create01();
  QString GetTovName(bool FUseOrigin) const;
};

class TRecMercuryKl {
 public:
  QString ItemsGUID, ItemsName, ItemsAdres, OwnerGUID, OwnerAdres;
  int32_t LocalCode = -1;  // -1: no own client linked
  QString LocalName;
  static TRecMercuryKl Create01() { return {}; }
};

class TRecMercuryDoc {
 public:
  TDateTime DocDat = 0, DocDatR = 0;
  int32_t DocNom = 0, LocalKlCode = 0, LocalOrgCode = 0, LocalShCode = 0;
  QString NameKl, KlGUID, OwnerGUID, ReqID, ReqStatus, ReqRegionID;
  static TRecMercuryDoc Create01() { return {}; }
};

class TRecMercuryDocItem {
 public:
  int32_t DocNom = 0;
  QString TovGUID, TovName, TovMeraGUID;
  TDateTime TovProdDat = 0, TovExpDat = 0;
  double TovKf = 1, Kol = 0;
  int32_t LocalCode = 0;
  QString LocalName, LocalBarCode;
  TDateTime LocalDatR = 0;
  QString DocGUID;
  int32_t InfoTST = 0, InfoCE = 0;
  QString InfoMark, InfoPack = QStringLiteral("PP"), InfoGUID, SubProductGUID;
  static TRecMercuryDocItem Create01() { return {}; }
};

class TRecDocNL {
 public:
  int32_t DocN = 0;
  TDateTime Dat = 0;
  int32_t CodeKl = 0;
  QString NameKl;
  int32_t CodeT = 0;
  QString NameT;
  double Kol = 0;
  static TRecDocNL Create01() { return {}; }
};

class TRecAlc {
 public:
  QString Code;
  int32_t CodePr = 0, CodeKl = 0;
  TDateTime Dat = 0;
  int32_t DocNom = 0;
  double Vol = 0;
  static TRecAlc Create(const QString& NewCode, int32_t NewCodePr, int32_t NewCodeKl, TDateTime NewDat,
                        int32_t NewDocNom, double NewVol);
};

}  // namespace lmw
