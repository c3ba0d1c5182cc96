#pragma once
// One row of the settlement cards: a document or a document line in the
// movement of money and goods between the firm and a client or on one
// account, with its date key, fixed-width texts of the printed card and the
// value of its returnable containers.
#include <QString>
#include <cstdint>

#include "store/records/RecordsDocs.h"
#include "store/records/RecordsMoney.h"

namespace lmw {

class TMovA {
 public:
  static constexpr int kTextWidth = 54;     // Name and Comment
  static constexpr int kCommentWidth = 46;  // GetComment

  // Kinds of document.
  enum : uint8_t { KReceipt = 1, KTransfer = 2, KSale = 3, KRevaluation = 4, KMoney = 5, KAcceptance = 8 };

  int32_t dt = 0;  // packed date, the sort key
  uint8_t d = 0, m = 0, g = 0;
  double Sum1 = 0, Sum2 = 0, Sum3 = 0, Sum4 = 0;
  double Kol = 0;
  double ValK = 0;
  double SumBox = 0;
  double SumEnd = 0;  // running balance, filled by the card window
  double Plata = 0;   // paid against the row, filled by the card window
  int32_t CodeKl = 0;
  int32_t Box1 = 0, Box2 = 0, Box3 = 0;
  uint8_t KDoc = 0;
  uint8_t KodPI = 0;
  int32_t NDoc = 0;
  int32_t KName = 0;
  QString Name;     // padded to 54 characters
  QString Comment;  // padded to 54 characters
  int32_t DopNom1 = 0, DopNom2 = 0;
  int32_t NomSF = 0;

  static TMovA Create01k(const Prihod_1& h, double Sum1, double Sum2, double Sum3, double Sum4, double Kol,
                         int32_t Box1, int32_t Box2, int32_t Box3);
  static TMovA Create01s(const Prihod_1& h, double Sum1, double Sum2, double Sum3, double Sum4, double Kol,
                         int32_t Box1, int32_t Box2, int32_t Box3);
  static TMovA Create01Str(const Prihod_2& t, const Prihod_1& h, double Cen);
  static TMovA Create02(const Vdok_1& v, double Sum1, double Sum2, double Sum3, double Sum4, double Kol, uint8_t KodPI,
                        int32_t Box1, int32_t Box2, int32_t Box3);
  static TMovA Create03k(const Naklad_1& n, double Sum1, double Sum2, double Sum3, double Sum4, double Kol,
                         int32_t Box1, int32_t Box2, int32_t Box3, bool FlagSF);
  static TMovA Create03s(const Naklad_1& n, double Sum1, double Sum2, double Sum3, double Sum4, double Kol,
                         int32_t Box1, int32_t Box2, int32_t Box3, bool FlagSF);
  static TMovA Create03Str(const Prihod_2& t, const Naklad_1& n, double Cen, bool FlagSF);
  static TMovA Create04k(const Prihod_1& h, double Sum1, double Sum2, double Sum3, double Sum4, double Kol,
                         int32_t Box1, int32_t Box2, int32_t Box3);
  static TMovA Create04s(const Prihod_1& h, double Sum1, double Sum2, double Sum3, double Sum4, double Kol,
                         int32_t Box1, int32_t Box2, int32_t Box3);
  static TMovA Create04Str(const Prihod_2& t, const Prihod_1& h, double CenOld, double CenNew);
  static TMovA Create05(const TAccountRec& a, uint8_t KodPI, double A, double B);
  static TMovA Create08(const Work_1& w, double Sum1, double Sum2, double Sum3, double Sum4, double Kol, uint8_t KodPI,
                        int32_t Box1, int32_t Box2, int32_t Box3);

  QString GetComment(bool FlagSF) const;
  double GetSum1() const;  // debit
  double GetSum2() const;  // credit
  bool TestPlata() const;

 private:
  void SetDate(uint8_t day, uint8_t month, uint8_t year, int32_t number);
  void SetSums(double s1, double s2, double s3, double s4, double kol, int32_t b1, int32_t b2, int32_t b3);
  // Sales-invoice texts: comment of the client and account forms.
  QString SaleComment(const Naklad_1& n, const QString& kol, bool FlagSF, bool withClient) const;
};

// The text followed by blanks and cut to W characters.
QString PadCut(const QString& s, int W);
// Pads or cuts a text that is the caller's to give up, in its own buffer.
QString PadCut(QString&& s, int W);

}  // namespace lmw
