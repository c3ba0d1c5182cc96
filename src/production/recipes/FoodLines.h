#pragma once
// The lines of an invoice by recipe: each finished product sold is a
// product line followed by the raw material lines its newest saved norm
// asks for, allotted batch by batch from the goods list of the invoice's
// account. The goods list's stock (b.kl) is lowered by what the lines take,
// so it always shows what is still free.
#include <cstdint>

class QString;

namespace lmw {

class TStGCollect;
class TNkElem;
struct Prihod_2;

// A product line: its code truncated is its own group (tvUID).
bool IsFoodStr(const Prihod_2& tl);
// Groups by product code; the product line first, then its raw materials by
// name; never equal.
int CompareFoodLines(const TNkElem& a, const TNkElem& b);

class TFoodLines {
 public:
  // baza holds TBzElem items, body TNkElem items (sorted by CompareFoodLines
  // when the caller binds it).
  TFoodLines(TStGCollect& baza, TStGCollect& body) : baza_(baza), body_(body) {}

  // Adds product code sold at cen in quantity kol with its raw materials.
  // False, with nothing changed, when the product is in the document
  // already, has no batch in the goods list, or a raw material is short
  // (which the operator is told).
  bool AddFood(double code, double cen, double kol);
  // Removes the product's group and gives its raw materials back.
  void DeleteFood(int32_t nn);
  // Every product expanded again against the current goods list; a product
  // that can no longer be made drops out.
  void RefBaza();
  // A product's quantity changed: 0 or less leaves it out; a quantity that
  // cannot be made puts the old one back.
  void SetFoodKol(int32_t nn, double kol);
  // The sum over the product lines of quantity by selling price.
  double SumFood() const;

 private:
  TStGCollect& baza_;
  TStGCollect& body_;
};

}  // namespace lmw
