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

TBlankContext& BlankContextC() { return BlankContext(); }

void freeLines() {
  BlankContextC().BlankTl.reset();
  BlankContextC().BlankTlPrice.reset();
  BlankContextC().BlankTlPriceSet.reset();
}

// The begin operations of kinds 1-5 and 7-9 end the document still open.
void beginDocument(uint8_t kind) {
  BlankEndCurrent();
  BlankContextC().BlankShopInfo = nullptr;
  BlankContextC().BlankDocKind = kind;
}

void beginWithLines(uint8_t kind) {
  beginDocument(kind);
  BlankContextC().BlankTl = std::make_unique<std::vector<TNkElem>>();
}

}  // namespace

void BlankBeginNkl(const Naklad_1& header, const TShopInfo* shopInfo) {
  beginWithLines(kBlankNkl);
  BlankContextC().BlankNkl = header;
  BlankContextC().BlankNklDop = header;
  BlankContextC().BlankZagDop = std::make_unique<std::vector<TZagNkl>>();
  BlankContextC().BlankTlDop = std::make_unique<std::vector<TNkElem>>();
  BlankContextC().BlankShopInfo = shopInfo;
  const Pk card = AttrKS(header.h());
  QString name = card.DopName().trimmed();
  if (name.isEmpty()) name = NameKl(header.h(), false).trimmed();
  BlankContextC().BlankKlName = name;
}

void BlankBeginNklFood(const Naklad_1& header) {
  beginWithLines(kBlankNklFood);
  BlankContextC().BlankNkl = header;
}

void BlankBeginPrh(const Prihod_1& header) {
  beginWithLines(kBlankPrh);
  BlankContextC().BlankPrh = header;
}

void BlankBeginRePr(const Prihod_1& header) {
  beginWithLines(kBlankRePr);
  BlankContextC().BlankPrh = header;
}

void BlankBeginVNkl(const Vdok_1& header) {
  beginWithLines(kBlankVnk);
  BlankContextC().BlankVnk = header;
}

void BlankBeginWork(const Work_1& header) {
  beginWithLines(kBlankWork);
  BlankContextC().BlankWork = header;
}

void BlankBeginPrice(const QString& title, bool grNac, int32_t dopCen, double kurs1, double kurs2, double kurs3) {
  beginDocument(kBlankPrice);
  // The replacements are optional: a missing file is an empty one.
  BlankContextC().BlankViroIni = std::make_unique<ini::IniFile>(fs::joinPath(globals().DirCommon, QStringLiteral("replace_viro.ini")));
  BlankContextC().BlankPriceTitle = title.left(255);
  BlankContextC().BlankKurs[0] = kurs1;
  BlankContextC().BlankKurs[1] = kurs2;
  BlankContextC().BlankKurs[2] = kurs3;
  BlankContextC().BlankGrNac = grNac;
  BlankContextC().BlankDopCen = dopCen;
  BlankContextC().BlankTlPrice = std::make_unique<std::vector<TPriceElem>>();
}

void BlankContextBeginAc(const TAccountRec& rec) {
  beginDocument(kBlankAcc);
  BlankContextC().BlankAcc = rec;
}

void BlankBeginAnalitOborot(const TParamRec& param, const void* lstOb, const void* lstOst0, const void* lstOst1,
                            const void* lstOb2, int32_t org, int32_t nklCount) {
  BlankContextC().BlankParam = param;
  BlankContextC().BlankOb = lstOb;
  BlankContextC().BlankOst0 = lstOst0;
  BlankContextC().BlankOst1 = lstOst1;
  BlankContextC().BlankOb2 = lstOb2;
  BlankContextC().BlankOrg = org;
  BlankContextC().BlankNklCount = nklCount;
  BlankContextC().BlankShopInfo = nullptr;
  BlankContextC().BlankDocKind = kBlankAnalitOborot;
}

void BlankBeginAnalitOst(const TParamRec& param, const void* items) {
  BlankContextC().BlankParam = param;
  BlankContextC().BlankOrg = 1000;
  BlankContextC().BlankOstItems = items;
  BlankContextC().BlankShopInfo = nullptr;
  BlankContextC().BlankDocKind = kBlankAnalitOst;
}

void BlankBeginPriceSet() {
  BlankContextC().BlankTlPriceSet = std::make_unique<std::vector<TPriceRec>>();
  BlankContextC().BlankShopInfo = nullptr;
  BlankContextC().BlankDocKind = kBlankPriceSet;
}

void BlankAddTl(const Prihod_2& line) {
  if (BlankContextC().BlankTl) BlankContextC().BlankTl->push_back(TNkElem::Create02(line));
}

void BlankAddZagNkl(const Naklad_1& header) {
  if (!BlankContextC().BlankZagDop) return;
  BlankContextC().BlankNklDop = header;
  BlankContextC().BlankZagDop->push_back(TZagNkl::CreateNew(header));
}

void BlankAddTlDop(const Prihod_2& line) {
  if (BlankContextC().BlankTlDop) BlankContextC().BlankTlDop->push_back(TNkElem::Create02(line));
}

void BlankAddPriceElem(const TListPrice& rec) {
  if (BlankContextC().BlankTlPrice) BlankContextC().BlankTlPrice->push_back(TPriceElem::CreateNew(rec, QString()));
}

void BlankAddPriceRec(const TPrice& rec) {
  if (BlankContextC().BlankTlPriceSet) BlankContextC().BlankTlPriceSet->push_back(TPriceRec::Create01(rec));
}

void BlankAddPriceRecEx(const TPrice& rec, double weight) {
  if (BlankContextC().BlankTlPriceSet) BlankContextC().BlankTlPriceSet->push_back(TPriceRec::Create03(rec, weight));
}

void BlankEndNkl() {
  freeLines();
  BlankContextC().BlankTlDop.reset();
  BlankContextC().BlankZagDop.reset();
  BlankContextC().BlankShopInfo = nullptr;
  BlankContextC().BlankKlName.clear();
  BlankContextC().BlankDocKind = kBlankNone;
}

namespace {
void endLines() {
  freeLines();
  BlankContextC().BlankDocKind = kBlankNone;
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
  BlankContextC().BlankViroIni.reset();
}

void BlankContextEndAc() { BlankContextC().BlankDocKind = kBlankNone; }
void BlankEndAnalitOborot() { BlankContextC().BlankDocKind = kBlankNone; }
void BlankEndAnalitOst() { BlankContextC().BlankDocKind = kBlankNone; }

void BlankEndCurrent() {
  switch (BlankContextC().BlankDocKind) {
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
  BlankContextC().BlankItogList = list;
  BlankContextC().BlankArhNom = arhNom;
}

void BlankClearItogNk() {
  BlankContextC().BlankItogList = nullptr;
  BlankContextC().BlankArhNom = 0;
}

}  // namespace lmw
