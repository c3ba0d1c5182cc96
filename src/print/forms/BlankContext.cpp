#include "print/forms/BlankContext.h"

#include "base/Globals.h"
#include "model/clients/KlientCard.h"
#include "model/clients/KlientLookup.h"
#include "platform/fs/Path.h"
#include "platform/ini/IniFile.h"

namespace lmw {

TBlankContext::TBlankContext() = default;
TBlankContext::~TBlankContext() = default;

int TBlankContext::LineCount() const {
  if (BlankTl) return static_cast<int>(BlankTl->size());
  if (BlankTlPrice) return static_cast<int>(BlankTlPrice->size());
  if (BlankTlPriceSet) return static_cast<int>(BlankTlPriceSet->size());
  return 0;
}

TBlankContext& BlankContext() {
  static TBlankContext c;
  return c;
}

namespace {

TBlankContext& C() { return BlankContext(); }

void freeLines() {
  C().BlankTl.reset();
  C().BlankTlPrice.reset();
  C().BlankTlPriceSet.reset();
}

// The begin operations of kinds 1-5 and 7-9 end the document still open.
void beginDocument(uint8_t kind) {
  BlankEndCurrent();
  C().BlankShopInfo = nullptr;
  C().BlankDocKind = kind;
}

void beginWithLines(uint8_t kind) {
  beginDocument(kind);
  C().BlankTl = std::make_unique<std::vector<TNkElem>>();
}

}  // namespace

void BlankBeginNkl(const Naklad_1& header, const TShopInfo* shopInfo) {
  beginWithLines(kBlankNkl);
  C().BlankNkl = header;
  C().BlankNklDop = header;
  C().BlankZagDop = std::make_unique<std::vector<TZagNkl>>();
  C().BlankTlDop = std::make_unique<std::vector<TNkElem>>();
  C().BlankShopInfo = shopInfo;
  const Pk card = AttrKS(header.h());
  QString name = card.DopName().trimmed();
  if (name.isEmpty()) name = NameKl(header.h(), false).trimmed();
  C().BlankKlName = name;
}

void BlankBeginNklFood(const Naklad_1& header) {
  beginWithLines(kBlankNklFood);
  C().BlankNkl = header;
}

void BlankBeginPrh(const Prihod_1& header) {
  beginWithLines(kBlankPrh);
  C().BlankPrh = header;
}

void BlankBeginRePr(const Prihod_1& header) {
  beginWithLines(kBlankRePr);
  C().BlankPrh = header;
}

void BlankBeginVNkl(const Vdok_1& header) {
  beginWithLines(kBlankVnk);
  C().BlankVnk = header;
}

void BlankBeginWork(const Work_1& header) {
  beginWithLines(kBlankWork);
  C().BlankWork = header;
}

void BlankBeginPrice(const QString& title, bool grNac, int32_t dopCen, double kurs1, double kurs2, double kurs3) {
  beginDocument(kBlankPrice);
  // The replacements are optional: a missing file is an empty one.
  C().BlankViroIni = std::make_unique<ini::IniFile>(fs::joinPath(globals().DirCommon, QStringLiteral("replace_viro.ini")));
  C().BlankPriceTitle = title.left(255);
  C().BlankKurs[0] = kurs1;
  C().BlankKurs[1] = kurs2;
  C().BlankKurs[2] = kurs3;
  C().BlankGrNac = grNac;
  C().BlankDopCen = dopCen;
  C().BlankTlPrice = std::make_unique<std::vector<TPriceElem>>();
}

void BlankContextBeginAc(const TAccountRec& rec) {
  beginDocument(kBlankAcc);
  C().BlankAcc = rec;
}

void BlankBeginAnalitOborot(const TParamRec& param, const void* lstOb, const void* lstOst0, const void* lstOst1,
                            const void* lstOb2, int32_t org, int32_t nklCount) {
  C().BlankParam = param;
  C().BlankOb = lstOb;
  C().BlankOst0 = lstOst0;
  C().BlankOst1 = lstOst1;
  C().BlankOb2 = lstOb2;
  C().BlankOrg = org;
  C().BlankNklCount = nklCount;
  C().BlankShopInfo = nullptr;
  C().BlankDocKind = kBlankAnalitOborot;
}

void BlankBeginAnalitOst(const TParamRec& param, const void* items) {
  C().BlankParam = param;
  C().BlankOrg = 1000;
  C().BlankOstItems = items;
  C().BlankShopInfo = nullptr;
  C().BlankDocKind = kBlankAnalitOst;
}

void BlankBeginPriceSet() {
  C().BlankTlPriceSet = std::make_unique<std::vector<TPriceRec>>();
  C().BlankShopInfo = nullptr;
  C().BlankDocKind = kBlankPriceSet;
}

void BlankAddTl(const Prihod_2& line) {
  if (C().BlankTl) C().BlankTl->push_back(TNkElem::Create02(line));
}

void BlankAddZagNkl(const Naklad_1& header) {
  if (!C().BlankZagDop) return;
  C().BlankNklDop = header;
  C().BlankZagDop->push_back(TZagNkl::CreateNew(header));
}

void BlankAddTlDop(const Prihod_2& line) {
  if (C().BlankTlDop) C().BlankTlDop->push_back(TNkElem::Create02(line));
}

void BlankAddPriceElem(const TListPrice& rec) {
  if (C().BlankTlPrice) C().BlankTlPrice->push_back(TPriceElem::CreateNew(rec, QString()));
}

void BlankAddPriceRec(const TPrice& rec) {
  if (C().BlankTlPriceSet) C().BlankTlPriceSet->push_back(TPriceRec::Create01(rec));
}

void BlankAddPriceRecEx(const TPrice& rec, double weight) {
  if (C().BlankTlPriceSet) C().BlankTlPriceSet->push_back(TPriceRec::Create03(rec, weight));
}

void BlankEndNkl() {
  freeLines();
  C().BlankTlDop.reset();
  C().BlankZagDop.reset();
  C().BlankShopInfo = nullptr;
  C().BlankKlName.clear();
  C().BlankDocKind = kBlankNone;
}

namespace {
void endLines() {
  freeLines();
  C().BlankDocKind = kBlankNone;
}
}  // namespace

void BlankEndNklFood() { endLines(); }
void BlankEndPrh() { endLines(); }
void BlankEndRePr() { endLines(); }
void BlankEndVNkl() { endLines(); }
void BlankEndWork() { endLines(); }
void BlankEndPriceSet() { endLines(); }

void BlankEndPrice() {
  endLines();
  C().BlankViroIni.reset();
}

void BlankContextEndAc() { C().BlankDocKind = kBlankNone; }
void BlankEndAnalitOborot() { C().BlankDocKind = kBlankNone; }
void BlankEndAnalitOst() { C().BlankDocKind = kBlankNone; }

void BlankEndCurrent() {
  switch (C().BlankDocKind) {
    case kBlankPrh: BlankEndPrh(); break;
    case kBlankNkl: BlankEndNkl(); break;
    case kBlankVnk: BlankEndVNkl(); break;
    case kBlankRePr: BlankEndRePr(); break;
    case kBlankPrice: BlankEndPrice(); break;
    case kBlankReserved: endLines(); break;
    case kBlankAcc: BlankContextEndAc(); break;
    case kBlankWork: BlankEndWork(); break;
    case kBlankNklFood: BlankEndNklFood(); break;
    case kBlankAnalitOborot: BlankEndAnalitOborot(); break;
    case kBlankAnalitOst: BlankEndAnalitOst(); break;
    case kBlankPriceSet: BlankEndPriceSet(); break;
    default: break;
  }
}

void BlankSetItogNk(const std::vector<TZagNkl>* list, int32_t arhNom) {
  C().BlankItogList = list;
  C().BlankArhNom = arhNom;
}

void BlankClearItogNk() {
  C().BlankItogList = nullptr;
  C().BlankArhNom = 0;
}

}  // namespace lmw
