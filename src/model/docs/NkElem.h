#pragma once
// One line of a goods document held in memory: the stored line record whole,
// plus the working marks of the windows that build and process lines.
#include <QString>
#include <cstdint>
#include <optional>
#include <string_view>

#include "store/records/RecordsDocs.h"
#include "store/records/RecordsGoods.h"

namespace lmw {

struct TPrice;
struct GoodsIdentity;

// The part of an article after its first "-" (at most 30 characters), or the
// whole article when it holds none: the sort key of articles like AB-12.
inline QString ArticleAfterDash(const QString& a) {
  const qsizetype dash = a.indexOf(QLatin1Char('-'));
  return dash < 0 ? a : a.mid(dash + 1).left(30);
}

class TNkElem {
 public:
  Prihod_2 tl;
  int32_t c1 = 0, c2 = 0, c3 = 0, c4 = 0, c5 = 0;  // marks of the window that builds the lines
  QString DopSek;                                  // extra section text (up to 255)
  int32_t CodeDoc = 0;
  int32_t CodeSek = 0;                // section of a retail-chain order line
  const TNkElem* RecPrime = nullptr;  // matching line of the primary document; not owned

  // From a goods card.
  static TNkElem CreateBz(const Baz& bz, double Kol, int32_t Box1, int32_t Box2, int32_t Box3);
  static TNkElem Create01(const Baz& bz, double Kol, double Czg, int32_t Box1, int32_t Box2, int32_t Box3,
                          const QString& Prim);
  static TNkElem Create01(const Baz& bz, double Kol, double Czg, const QString& Prim);
  static TNkElem Create01c(const Baz& bz, double Sum, double Czg);
  static TNkElem Create04(const Baz& bz, double Kol, double Czg, int32_t Box1, int32_t Box2, int32_t Box3,
                          uint8_t SekN);
  static TNkElem Create04Plus(const Baz& bz, double Kol, double Czg, int32_t Box1, int32_t Box2, int32_t Box3,
                              uint8_t SekN, double Opt2N);
  static TNkElem Create05(const Baz& bz, double Kol, double Czg, double Sum, double OptN, double Opt2N, double Opt3N,
                          double Opt4N, int32_t Box1, int32_t Box2, int32_t Box3);
  static TNkElem Create06(const Baz& bz, double Kol, double Czg, double Sum, int32_t Box1, int32_t Box2, int32_t Box3);
  // From a stored line: the record whole; Create08 without quantity and sum.
  static TNkElem Create02(const Prihod_2& t);
  static TNkElem Create08(const Prihod_2& t);
  // An empty line with the defaults of a new line, for loaders that fill it.
  static TNkElem CreateDef();

  // From one row of an import. A row that cannot be read still gives a line,
  // marked: nn is -10 (-20 when only the goods code failed), or the text the
  // goods are looked up by is empty.
  static TNkElem Create07(const QString& St);
  static TNkElem Create09(const QString& St);
  static TNkElem Create10(const QString& St);
  static TNkElem Create14(const QString& St);
  static TNkElem Create16(const QString& St);
  static TNkElem Create17(const QString& St);
  static TNkElem Create11(const QString& Name, const QString& Code, const QString& Kol);
  static TNkElem Create12(const QString& Name, const QString& Code, const QString& Kol, const QString& Cen);
  static TNkElem Create12bm(const QString& Name, const QString& Code, const QString& Kol, const QString& Cen,
                            int32_t NewCodeSek);
  static TNkElem Create11b(const QString& Name, const QString& Code, const QString& Kol);
  static TNkElem Create12b(const QString& Name, const QString& Code, const QString& Kol, const QString& Cen);
  static TNkElem Create12b_2(const QString& Name, const QString& BarCode, const QString& BuyerCode, const QString& Code,
                             const QString& Kol, const QString& Cen);
  static TNkElem Create12d(const QString& Name, const QString& Code, const QString& Kol, const QString& Cen,
                           int32_t NewCodeSek);
  // Create12d of cp1251 bytes into E, a new item, where both figures are
  // plain (a sign, up to fifteen digits, one "." or ","; a "," read as the
  // point, as the order watchers hand their figures to Create12d): its
  // record byte for byte without decoding a text. False, E left as it was,
  // for any other figure, which Create12d takes from the texts.
  static bool Create12dBytes(TNkElem& E, std::string_view Name, std::string_view Code, std::string_view Kol,
                             std::string_view Cen, int32_t NewCodeSek);
  static TNkElem Create11s(const QString& Name, const QString& Code, const QString& Kol);
  static TNkElem Create12s(const QString& Name, const QString& Code, const QString& Kol, const QString& Cen);
  static TNkElem Create15(const TPrice& R);

  double DopCen(int32_t Ind) const;
  double RubCen(double K) const;
  QString SpecName5() const;
  QString GetSN() const;
  QString GetUIN() const;
  void SetSN(const QString& St);
  void SetUIN(const QString& St);

  // The fields the goods identity comparisons take.
  GoodsIdentity Identity() const;

 private:
  // Name, quantity and the goods code read as a number (nn -10 on failure),
  // or an identifier text (emptied on failure); then the price when given.
  static TNkElem CreateByCode(const QString& Name, const QString& Code, const QString& Kol,
                              const std::optional<QString>& Cen);
  static TNkElem CreateByText(const QString& Name, const QString& Code, const QString& Kol,
                              const std::optional<QString>& Cen, void (Prihod_2::*setId)(const QString&));
};

// The goes over a document's lines that only clear or count their marks
// c1..c5 (a long document's checks go over thousands of lines each time),
// made by this thread so far: the tests that keep a check's goes few.
void NoteLineMarksGo();
uint64_t LineMarksGoes();

}  // namespace lmw
