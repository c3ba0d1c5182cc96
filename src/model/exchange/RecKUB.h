#pragma once
// Records of the exchanges with outside sales-force and distributor systems:
// reference and movement rows of one exchange package, written as lines of
// "^"-separated fields; invoice lines with their headers for another system;
// merchandising links and the monthly movement archive of a third.
#include <QString>
#include <array>
#include <cstdint>

#include "base/dates/DateTime.h"
#include "store/records/RecordsDocs.h"

namespace lmw {

// A reference row (goods item, client, group...) of the package.
class TRecKUB {
 public:
  QString UNIQ_INDEX;      // 100
  QString CODE_TESSOR;     // 20
  QString CODE_US;         // 20
  QString GUID_CUB;        // 36
  QString NAMEDATA_CUB;    // 100
  QString GUID_US;         // 100
  QString NAMEDATA_US;     // 50
  QString REPRESENTATION;  // 200
  static TRecKUB CreateNew(const QString& Code, const QString& NameData);
  // CodeR is the manufacturer's code, padded with zeros to ten characters.
  static TRecKUB CreateNewPlus(const QString& Code, const QString& NameData, const QString& CodeR, const QString& Name);
  // The eight fields, each followed by "^".
  QString GetString() const;
};

// A movement row of the package.
class TRecMotion {
 public:
  QString ID_TERRITORY_SENDER, ID_TERRITORY_RECIPIENT;  // 50
  QString TYPE_MOTION;                                  // 100
  QString DATE;                                         // "yyyymmdd"
  QString UNIQ_INDEX_GOODS;                             // 100
  double QUANTITY = 0;                                  // a 6-byte real
  // Kinds 1..10 name the movement; any other kind reads "???".
  static TRecMotion CreateNew(int32_t Kind, const QString& Sender, const QString& Recipient, TDateTime Dat,
                              double CodeT, double Kol);
  static QString TypeMotionName(int32_t Kind);
  // The key by which rows are merged.
  QString GetID() const;
  // One line of the movements file: the key, then the quantity.
  QString GetString() const;
};

class TRepSelectNkl {
 public:
  Naklad_1 Zag;
  Prihod_2 RecT;
  static TRepSelectNkl CreateNew(const Naklad_1& NewZag, const Prihod_2& NewRecT) {
    return TRepSelectNkl{NewZag, NewRecT};
  }
};

class TRecMerch {
 public:
  int32_t GrCode = 0, ShM = 0;
  static TRecMerch CreateNew(int32_t NewGrCode, int32_t NewShM) { return TRecMerch{NewGrCode, NewShM}; }
};

class TRecMerch2 {
 public:
  QString MerchCode;  // 255
  static TRecMerch2 CreateNew(const QString& NewMerchCode);
};

// Movements of up to fifteen months (0..14) after the opening stock.
class TRecArhMove {
 public:
  static constexpr int kMonths = 15;
  std::array<double, kMonths> M{};
  double Ost = 0;
  static TRecArhMove CreateNew(double NewOst);
  // Throws std::out_of_range for a month outside 0..14.
  static TRecArhMove CreateNew(double NewM, int32_t Ind);
  // The stock after month Ind (months 0..min(Ind, 13)); Ost for Ind below 0.
  double GetKol(int32_t Ind) const;
};

}  // namespace lmw
