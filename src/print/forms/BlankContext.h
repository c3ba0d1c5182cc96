#pragma once
// The one document that print forms read: the window that prints makes its
// document current with the begin operation of its kind, adds the lines,
// runs the form and ends the context (BlankScope does the ending). Lines are
// addressed 0 .. count-1 in the order they were added.
#include <QString>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "model/docs/NkElem.h"
#include "model/goods/PriceElem.h"
#include "model/reports/stock/RecScanOstSh.h"
#include "model/docs/ZagNkl.h"
#include "model/goods/BzListRec.h"
#include "shell/ParamRec.h"
#include "common/office/PrintForms.h"
#include "store/records/RecordsDocs.h"
#include "store/records/RecordsMoney.h"
#include "store/records/RecordsPrices.h"

namespace lmw {

namespace ini {
class IniFile;
}

enum BlankKind : uint8_t {
  kBlankNone = 0,
  kBlankPrh = 1,
  kBlankNkl = 2,
  kBlankVnk = 3,
  kBlankRePr = 4,
  kBlankPrice = 5,
  kBlankReserved = 6,
  kBlankAcc = 7,
  kBlankWork = 8,
  kBlankNklFood = 9,
  kBlankAnalitOborot = 21,
  kBlankAnalitOst = 22,
  kBlankPriceSet = 23,
};

// The shops' scan of a sales invoice, keyed "account name-goods name".
using TShopInfo = std::map<QString, TRecScanOstSh>;

struct TBlankContext {
  uint8_t BlankDocKind = kBlankNone;
  Naklad_1 BlankNkl, BlankNklDop;
  Prihod_1 BlankPrh;
  Vdok_1 BlankVnk;
  Work_1 BlankWork;
  TAccountRec BlankAcc;
  // Line items; absent (null) outside the kinds that hold lines. One of the
  // three is the list, by kind: document lines, price-list items, price-set rows.
  std::unique_ptr<std::vector<TNkElem>> BlankTl;
  std::unique_ptr<std::vector<TPriceElem>> BlankTlPrice;
  std::unique_ptr<std::vector<TPriceRec>> BlankTlPriceSet;
  std::unique_ptr<std::vector<TZagNkl>> BlankZagDop;
  std::unique_ptr<std::vector<TNkElem>> BlankTlDop;
  const TShopInfo* BlankShopInfo = nullptr;  // the caller's
  QString BlankKlName;
  TParamRec BlankParam;
  // The analyses' lists belong to the calling report; their values are read
  // by the analysis names.
  const void* BlankOb = nullptr;
  const void* BlankOst0 = nullptr;
  const void* BlankOst1 = nullptr;
  const void* BlankOb2 = nullptr;
  const void* BlankOstItems = nullptr;
  int32_t BlankOrg = 0, BlankNklCount = 0;
  QString BlankPriceTitle;
  double BlankKurs[3] = {0, 0, 0};
  bool BlankGrNac = false;
  int32_t BlankDopCen = 0;
  std::unique_ptr<ini::IniFile> BlankViroIni;
  const std::vector<TZagNkl>* BlankItogList = nullptr;  // the caller's
  int32_t BlankArhNom = 0;

  TBlankContext();
  ~TBlankContext();
  // The number of line items of the current list; 0 when there is none.
  int LineCount() const;
};

TBlankContext& BlankContext();

void BlankBeginNkl(const Naklad_1& header, const TShopInfo* shopInfo);
void BlankBeginNklFood(const Naklad_1& header);
void BlankBeginPrh(const Prihod_1& header);
void BlankBeginRePr(const Prihod_1& header);
void BlankBeginVNkl(const Vdok_1& header);
void BlankBeginWork(const Work_1& header);
void BlankBeginPrice(const QString& title, bool grNac, int32_t dopCen, double kurs1, double kurs2, double kurs3);
// Kind 7; callers use BlankBeginAc and BlankEndAc of the common layer,
// which reach these.
void BlankContextBeginAc(const TAccountRec& rec);
void BlankBeginAnalitOborot(const TParamRec& param, const void* lstOb, const void* lstOst0, const void* lstOst1,
                            const void* lstOb2, int32_t org, int32_t nklCount);
void BlankBeginAnalitOst(const TParamRec& param, const void* items);
void BlankBeginPriceSet();

void BlankAddTl(const Prihod_2& line);
void BlankAddZagNkl(const Naklad_1& header);
void BlankAddTlDop(const Prihod_2& line);
void BlankAddPriceElem(const TListPrice& rec);
void BlankAddPriceRec(const TPrice& rec);
void BlankAddPriceRecEx(const TPrice& rec, double weight);

void BlankEndNkl();
void BlankEndNklFood();
void BlankEndPrh();
void BlankEndRePr();
void BlankEndVNkl();
void BlankEndWork();
void BlankEndPrice();
void BlankEndPriceSet();
void BlankContextEndAc();
void BlankEndAnalitOborot();
void BlankEndAnalitOst();
void BlankEndCurrent();

void BlankSetItogNk(const std::vector<TZagNkl>* list, int32_t arhNom);
void BlankClearItogNk();

// Ends the current document when it goes out of scope, however the print
// that began it leaves.
class BlankScope {
 public:
  BlankScope() = default;
  ~BlankScope() { BlankEndCurrent(); }
  BlankScope(const BlankScope&) = delete;
  BlankScope& operator=(const BlankScope&) = delete;
};

}  // namespace lmw
