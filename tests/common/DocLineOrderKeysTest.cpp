#include <gtest/gtest.h>

#include <QString>
#include <algorithm>
#include <vector>

#include "base/Globals.h"
#include "common/DocLineOrder.h"
#include "model/docs/NkElem.h"

using namespace lmw;

namespace {

struct DocLineOrderKeysLine {
  const char* name;
  double nn;
  int s, sek, sn, sizeCode;
  const char* name5;
};

TNkElem docLineOrderKeysElem(const DocLineOrderKeysLine& l) {
  TNkElem e;
  e.tl.setName(QString::fromUtf8(l.name));
  e.tl.setNn(l.nn);
  e.tl.setS(uint8_t(l.s));
  e.tl.setSek(uint8_t(l.sek));
  e.tl.setSn(l.sn);
  e.tl.setSize_code(l.sizeCode);
  e.tl.setName5(QString::fromUtf8(l.name5));
  return e;
}

// The codes of the lines in the order they sort to (equal keys keep their
// order: the order gives -1 both ways for them).
std::vector<int> docLineOrderKeysSorted(const std::vector<DocLineOrderKeysLine>& in) {
  std::vector<TNkElem> v;
  for (const DocLineOrderKeysLine& l : in) v.push_back(docLineOrderKeysElem(l));
  std::stable_sort(v.begin(), v.end(), [](const TNkElem& a, const TNkElem& b) {
    return DocBodyLineOrder(a, b) < 0 && DocBodyLineOrder(b, a) > 0;
  });
  std::vector<int> out;
  for (const TNkElem& e : v) out.push_back(int(e.tl.nn()));
  return out;
}

}  // namespace

// Keys compare as the code page's bytes: "ё" (B8) before "а" (E0) though
// its Unicode value is higher, capitals (C0-DF) before small letters, Latin
// before Cyrillic; a number is zero-padded to its width and a wider one
// sorts by its digits, a negative one with its sign first.
TEST(DocLineOrderKeys, LinesSortByTheSwitchesKeyAsCodePageBytes) {
  // name, code, group, section, own number, size, article
  const std::vector<DocLineOrderKeysLine> lines{
      {"ёж", 1003, 2, 1, 30, 5, "X-бета"},  {"аист", 1002, 1, 2, 10, 40, "альфа"},
      {"Аист", 1001, 2, 1, 20, 5, "Z-альфа"}, {"Zeta", 1000000, 1, 2, 5, 7, ""},
      {"аист", -5, 3, 1, 40, 6, "гамма"}};
  struct Case {
    const char* what;
    void (*set)(Globals&);
    std::vector<int> order;
  };
  const std::vector<Case> cases{
      {"by name", [](Globals&) {}, {1000000, 1003, 1001, 1002, -5}},
      {"by code", [](Globals& g) { g.UseCode = true; }, {-5, 1001, 1002, 1003, 1000000}},
      {"by own number", [](Globals& g) { g.UseSortReal = true; }, {1000000, 1002, 1001, 1003, -5}},
      {"by number as numbers", [](Globals& g) { g.UseSortN = true; }, {1000000, 1002, 1001, 1003, -5}},
      {"by group, then code",
       [](Globals& g) { g.UseSortGrupDoc = g.UseCode = true; },
       {1002, 1000000, 1001, 1003, -5}},
      {"by section first", [](Globals& g) { g.UseSortSek = g.UseCode = true; }, {-5, 1001, 1003, 1002, 1000000}},
      {"by article after its dash", [](Globals& g) { g.UseSpecSort = true; }, {1000000, 1001, 1002, 1003, -5}},
      {"by name and size", [](Globals& g) { g.OptDivSC = true; }, {1000000, 1003, 1001, -5, 1002}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScopedGlobals scoped;
    Globals& g = globals();
    g.UseSortN = g.UseSortReal = g.UseCode = g.UseSpecSort = g.UseSortGrupDoc = g.OptDivSC = g.UseSortSek = false;
    c.set(g);
    EXPECT_EQ(docLineOrderKeysSorted(lines), c.order);
  }
}

// Equal keys are never equal lines: the first asked comes first either way.
TEST(DocLineOrderKeys, EqualKeysGiveMinusOneBothWays) {
  ScopedGlobals scoped;
  const TNkElem a = docLineOrderKeysElem({"Гвоздь", 1001, 1, 1, 0, 0, ""});
  const TNkElem b = docLineOrderKeysElem({"Гвоздь", 1001, 1, 1, 0, 0, ""});
  EXPECT_EQ(DocBodyLineOrder(a, b), -1);
  EXPECT_EQ(DocBodyLineOrder(b, a), -1);
  const TNkElem shorter = docLineOrderKeysElem({"Гвоз", 1001, 1, 1, 0, 0, ""});
  EXPECT_EQ(DocBodyLineOrder(shorter, a), -1);
  EXPECT_EQ(DocBodyLineOrder(a, shorter), 1);
}
