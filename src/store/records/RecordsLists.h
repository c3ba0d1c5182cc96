#pragma once
// Records of the small list files the list editors keep: currency rates,
// per-client and per-goods discounts, discount steps, typical money
// operations (store/RecordsTop.h), code translations between workplaces, legal details of list
// entries and the container kinds.
#include "store/records/RecordFields.h"

namespace lmw {

// Legal details of a list entry that is a legal entity.
struct TRecINN : StoreRecord<414> {
  LMW_STR(LongName, setLongName, 0, 100)
  LMW_STR(StINN, setStINN, 101, 30)
  LMW_STR(StKPP, setStKPP, 132, 30)
  LMW_STR(StAdres, setStAdres, 163, 150)
  static constexpr int kReservedOffset = 314, kReservedSize = 100;
};
static_assert(sizeof(TRecINN) == 414 && 163 + 151 == 314 && 314 + 100 == TRecINN::kSize);

// One kind of returnable container: its name and price.
struct TBoxKind : StoreRecord<262> {
  LMW_STR(Name, setName, 0, 255)
  LMW_R48(Price, setPrice, 256)
};
static_assert(sizeof(TBoxKind) == 262 && 256 + 6 == TBoxKind::kSize);

// Currency rates of one date.
struct TVKurs : StoreRecord<21> {
  LMW_U8(d, setD, 0)
  LMW_U8(m, setM, 1)
  LMW_U8(g, setG, 2)
  LMW_R48(Kurs1, setKurs1, 3)
  LMW_R48(Kurs2, setKurs2, 9)
  LMW_R48(Kurs3, setKurs3, 15)
};
static_assert(sizeof(TVKurs) == 21 && 15 + 6 == TVKurs::kSize);

// A per-client value: discount or markup percent, or deferral days.
struct TSale : StoreRecord<51> {
  LMW_I32(Code, setCode, 0)
  LMW_STR(Name, setName, 4, 40)
  LMW_R48(Sale, setSale, 45)
};
static_assert(sizeof(TSale) == 51 && 45 + 6 == TSale::kSize);

// One step of the discount by document sum.
struct TSysSale : StoreRecord<12> {
  LMW_R48(Sum, setSum, 0)
  LMW_R48(Sale, setSale, 6)
};
static_assert(sizeof(TSysSale) == 12);

// One step of the cumulative discount system.
struct TSysSaleBank : StoreRecord<36> {
  LMW_R48(Sum, setSum, 0)
  LMW_R48(Sale1, setSale1, 6)
  LMW_R48(Sale2, setSale2, 12)
  LMW_R48(Sale3, setSale3, 18)
  LMW_R48(Sale4, setSale4, 24)
  LMW_R48(Sale5, setSale5, 30)
};
static_assert(sizeof(TSysSaleBank) == 36 && 30 + 6 == TSysSaleBank::kSize);

// The discount of one goods item.
struct TTovSale : StoreRecord<59> {
  LMW_R48(NN, setNN, 0)
  LMW_R48(Sum, setSum, 6)
  LMW_R48(Sale, setSale, 12)
  LMW_STR(Name, setName, 18, 40)
};
static_assert(sizeof(TTovSale) == 59 && 18 + 41 == TTovSale::kSize);

// One client code translation between workplaces.
struct TDecodeKl : StoreRecord<12> {
  LMW_I32(WP, setWP, 0)
  LMW_I32(Code, setCode, 4)
  LMW_I32(LCode, setLCode, 8)
};
static_assert(sizeof(TDecodeKl) == 12);

// One goods code translation between workplaces.
struct TDecodeNN : StoreRecord<16> {
  LMW_I32(WP, setWP, 0)
  LMW_R48(Code, setCode, 4)
  LMW_R48(LCode, setLCode, 10)
};
static_assert(sizeof(TDecodeNN) == 16 && 10 + 6 == TDecodeNN::kSize);

// A plan-fact plan ("planfakt.dat", "plfaknac.dat"): the key
// "cluster#chan#team#yyyy#m#branch" as a short string of 255 and the planned
// sum as a 6-byte real.
struct PlanFaktFileRec : StoreRecord<262> {
  LMW_STR(StCode, setStCode, 0, 255)
  LMW_R48(PlanSum, setPlanSum, 256)
};
static_assert(sizeof(PlanFaktFileRec) == 262 && 256 + 6 == PlanFaktFileRec::kSize);

}  // namespace lmw
