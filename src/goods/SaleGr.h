#pragma once
// The four markups of each goods group, kept in "\dat\GrSale.txt" (a typed
// file of 46-byte records, record N for group N, 0..200), the lookups the
// invoices and print forms read, and the base-price and rounding choices the
// markup dialogs of the documents share.
#include <QString>
#include <array>
#include <map>

#include "store/records/RecordFields.h"

namespace lmw::goods {

struct TGrSaleRec : StoreRecord<46> {
  LMW_I32(Gr, setGr, 0)
  LMW_R48(Proc1, setProc1, 4)
  LMW_R48(Proc2, setProc2, 10)
  LMW_R48(Proc3, setProc3, 16)
  LMW_R48(Proc4, setProc4, 22)
  LMW_R48(Dop1, setDop1, 28)
  LMW_R48(Dop2, setDop2, 34)
  LMW_R48(Dop3, setDop3, 40)
};

inline constexpr int kGrSaleRecords = 201;
using GrSaleMarkups = std::array<double, 4>;  // 1st .. 4th markup, percent

// The choices of the markup dialogs: base price 0 purchase, 1 accounting,
// 2 retail; rounding 0..5, index i rounding to i - 1 decimals of the rouble.
struct MarkupChoices {
  int BaseCen = 1;
  int Round = 3;
};
MarkupChoices& markupChoices();

// The file with records 0..200, each its number and zero markups.
void CreateGrSaleFile(const QString& path);
// The markups of groups 1..200 (index 0 unused), read under the write lock,
// the file made when missing. Raises on input/output errors (lock released).
std::array<GrSaleMarkups, kGrSaleRecords> LoadGrSale();
// Writes only the given groups, under the write lock, the file made when
// missing: another workstation's edits of other groups stay.
void SaveGrSale(const std::map<int, GrSaleMarkups>& groups);

// The markups of the run: read on first use, changed by the markups window.
struct GrSaleState {
  bool Loaded = false;
  std::array<GrSaleMarkups, kGrSaleRecords> Values{};
  int Level = 0;  // the markup chosen for FindGrSale, 0..3
};
GrSaleState& grSaleState();
// Loads the state when it is not loaded yet (the level from the operator's
// settings); a failed load shows the message and leaves the markups at 0.
void EnsureGrSale();
// The option section of the markups window for the current operator.
QString SaleGrSection();

// Percent of a group in use (0 for a group not in use or outside 1..200).
double FindGrSale(int g);  // at the chosen level
double FindGrSale1(int g);
double FindGrSale2(int g);
double FindGrSale3(int g);
double FindGrSale4(int g);
// Level k 1..4.
double FindGrSaleK(int g, int k);

}  // namespace lmw::goods
