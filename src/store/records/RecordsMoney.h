#pragma once
// One money operation (balans.dat, balansft.dat): n() is the record's own
// position for a live operation and minus its position for a deleted one.
#include "store/records/RecordFields.h"

namespace lmw {

struct TAccountRec : StoreRecord<739> {
  static constexpr int kSplitSlots = 51;

  LMW_I16(n_, setN_, 0)
  LMW_U8(d, setD, 2)
  LMW_U8(m, setM, 3)
  LMW_U8(g, setG, 4)
  LMW_I16(_KodI, set_KodI, 5)
  LMW_I16(_KodP, set_KodP, 7)
  LMW_STR(NameI, setNameI, 9, 30)
  LMW_STR(NameP, setNameP, 40, 30)
  LMW_STR(Coment, setComent, 71, 100)
  LMW_R48(Sum, setSum, 172)
  LMW_U16(_DocNom, set_DocNom, 178)
  LMW_U8(DocKod, setDocKod, 180)
  LMW_I32(DNom, setDNom, 181)
  LMW_R48(SumB, setSumB, 185)
  LMW_U8(CodeB, setCodeB, 191)
  LMW_I32(n, setN, 192)
  LMW_I32(DocNom, setDocNom, 196)
  LMW_U8(oper, setOper, 200)
  LMW_F64(s_time, setS_time, 201)
  LMW_I32_ARRAY(DNomAr, setDNomAr, 209, 0, kSplitSlots)
  LMW_R48_ARRAY(SumAr, setSumAr, 413, 0, kSplitSlots)
  LMW_U8(org_code, setOrg_code, 719)
  LMW_STR(Coment2, setComent2, 720, 10)
  LMW_I32(KodI, setKodI, 731)
  LMW_I32(KodP, setKodP, 735)

  // No split: every slot -1 with a zero amount.
  void clearSplit() {
    for (int i = 0; i < kSplitSlots; ++i) {
      setDNomAr(i, -1);
      setSumAr(i, 0.0);
    }
  }
  bool isLive() const { return n() > 0; }
  // The split slots that name a document (a number of 1 or more), bit k for
  // slot k: walks over many operations test all 51 at once, not one by one.
  uint64_t usedSplitSlots() const;
};
static_assert(sizeof(TAccountRec) == 739 && 735 + 4 == TAccountRec::kSize && 413 + 51 * 6 == 719 &&
              209 + 51 * 4 == 413);

// Kind of goods document a money operation pays (DocKod).
inline constexpr uint8_t kAccDocSalesInvoice = 2;

}  // namespace lmw
