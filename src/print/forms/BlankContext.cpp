/*
 * Keeps the one current document in a static record and takes it through begin, add and end. A
 * begin operation stores the header or parameters and the kind, and makes the line list if the
 * kind has one. Add operations append only while their list exists, and end operations release the
 * lists and set the kind back to none. Headers keep their old values after an end, so the kind,
 * not the header, tells whether a document is current. Pointers taken from callers are borrowed
 * and must stay valid while the document is in use.
 */
#include "print/forms/BlankContext.h"

#include "base/Globals.h"
#include "model/clients/KlientCard.h"
#include "model/clients/KlientLookup.h"
#include "platform/fs/Path.h"
#include "platform/ini/IniFile.h"

namespace lmw {

TBlankContext::TBlankContext() = default;
TBlankContext::~TBlankContext() = default;

// The first list that exists decides, even if it is empty; BlankTl comes before the other two.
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

// Releases whichever of the three lists exists, so the end operations need not know which one
// their kind used.
void freeLines() {
  BlankContext().BlankTl.reset();
  BlankContext().BlankTlPrice.reset();
  BlankContext().BlankTlPriceSet.reset();
}

// The begin operations of kinds 1-5 and 7-9 end the document still open.
void beginDocument(uint8_t kind) {
  // Must come before the new kind is stored, because BlankEndCurrent chooses what to release by
  // the old one. With price (5) stored over an open invoice (2), BlankZagDop and BlankTlDop would
  // stay, and the new kind would be reset to none.
  BlankEndCurrent();
  BlankContext().BlankShopInfo = nullptr;
  BlankContext().BlankDocKind = kind;
}

void beginWithLines(uint8_t kind) {
  beginDocument(kind);
  BlankContext().BlankTl = std::make_unique<std::vector<TNkElem>>();
}

}  // namespace

void BlankBeginNkl(const Naklad_1& header, const TShopInfo* shopInfo) {
  beginWithLines(kBlankNkl);
  BlankContext().BlankNkl = header;
  // Starts as the main header; BlankAddZagNkl then replaces it, so it holds the header added last.
  BlankContext().BlankNklDop = header;
  BlankContext().BlankZagDop = std::make_unique<std::vector<TZagNkl>>();
  BlankContext().BlankTlDop = std::make_unique<std::vector<TNkElem>>();
  // Set after beginWithLines, which clears it. The map is not copied and must live until the
  // document ends.
  BlankContext().BlankShopInfo = shopInfo;
  const Pk card = AttrKS(header.h());
  // Trimmed before the test, so a name of blanks counts as missing and NameKl supplies one.
  QString name = card.DopName().trimmed();
  if (name.isEmpty()) name = NameKl(header.h(), false).trimmed();
  BlankContext().BlankKlName = name;
}

// Shares BlankNkl with the ordinary invoice but makes no BlankZagDop or BlankTlDop, the lists that
// additional headers and lines need.
void BlankBeginNklFood(const Naklad_1& header) {
  beginWithLines(kBlankNklFood);
  BlankContext().BlankNkl = header;
}

void BlankBeginPrh(const Prihod_1& header) {
  beginWithLines(kBlankPrh);
  BlankContext().BlankPrh = header;
}

// Uses the same header field as BlankBeginPrh; only the kind tells the two documents apart.
void BlankBeginRePr(const Prihod_1& header) {
  beginWithLines(kBlankRePr);
  BlankContext().BlankPrh = header;
}

void BlankBeginVNkl(const Vdok_1& header) {
  beginWithLines(kBlankVnk);
  BlankContext().BlankVnk = header;
}

void BlankBeginWork(const Work_1& header) {
  beginWithLines(kBlankWork);
  BlankContext().BlankWork = header;
}

void BlankBeginPrice(const QString& title, bool grNac, int32_t dopCen, double kurs1, double kurs2, double kurs3) {
  beginDocument(kBlankPrice);
  // The replacements are optional: a missing file is an empty one.
  BlankContext().BlankViroIni = std::make_unique<ini::IniFile>(fs::joinPath(globals().DirCommon, QStringLiteral("replace_viro.ini")));
  // A title over 255 characters loses its tail.
  BlankContext().BlankPriceTitle = title.left(255);
  BlankContext().BlankKurs[0] = kurs1;
  BlankContext().BlankKurs[1] = kurs2;
  BlankContext().BlankKurs[2] = kurs3;
  BlankContext().BlankGrNac = grNac;
  BlankContext().BlankDopCen = dopCen;
  BlankContext().BlankTlPrice = std::make_unique<std::vector<TPriceElem>>();
}

void BlankContextBeginAc(const TAccountRec& rec) {
  beginDocument(kBlankAcc);
  BlankContext().BlankAcc = rec;
}

// Does not end an open document, so the caller has to do that first. Once the kind is overwritten,
// BlankEndCurrent goes by the new one and leaves the earlier lists in place.
void BlankBeginAnalitOborot(const TParamRec& param, const void* lstOb, const void* lstOst0, const void* lstOst1,
                            const void* lstOb2, int32_t org, int32_t nklCount) {
  BlankContext().BlankParam = param;
  BlankContext().BlankOb = lstOb;
  BlankContext().BlankOst0 = lstOst0;
  BlankContext().BlankOst1 = lstOst1;
  BlankContext().BlankOb2 = lstOb2;
  BlankContext().BlankOrg = org;
  BlankContext().BlankNklCount = nklCount;
  BlankContext().BlankShopInfo = nullptr;
  BlankContext().BlankDocKind = kBlankAnalitOborot;
}

void BlankBeginAnalitOst(const TParamRec& param, const void* items) {
  BlankContext().BlankParam = param;
  BlankContext().BlankOrg = 1000;
  BlankContext().BlankOstItems = items;
  BlankContext().BlankShopInfo = nullptr;
  BlankContext().BlankDocKind = kBlankAnalitOst;
}

void BlankBeginPriceSet() {
  BlankContext().BlankTlPriceSet = std::make_unique<std::vector<TPriceRec>>();
  BlankContext().BlankShopInfo = nullptr;
  BlankContext().BlankDocKind = kBlankPriceSet;
}

void BlankAddTl(const Prihod_2& line) {
  if (BlankContext().BlankTl) BlankContext().BlankTl->push_back(TNkElem::Create02(line));
}

// Without the list neither the list nor BlankNklDop changes.
void BlankAddZagNkl(const Naklad_1& header) {
  if (!BlankContext().BlankZagDop) return;
  BlankContext().BlankNklDop = header;
  BlankContext().BlankZagDop->push_back(TZagNkl::CreateNew(header));
}

void BlankAddTlDop(const Prihod_2& line) {
  if (BlankContext().BlankTlDop) BlankContext().BlankTlDop->push_back(TNkElem::Create02(line));
}

void BlankAddPriceElem(const TListPrice& rec) {
  if (BlankContext().BlankTlPrice) BlankContext().BlankTlPrice->push_back(TPriceElem::CreateNew(rec, QString()));
}

void BlankAddPriceRec(const TPrice& rec) {
  if (BlankContext().BlankTlPriceSet) BlankContext().BlankTlPriceSet->push_back(TPriceRec::Create01(rec));
}

// Fills the same list as BlankAddPriceRec, so rows with and without a given weight share one
// numbering.
void BlankAddPriceRecEx(const TPrice& rec, double weight) {
  if (BlankContext().BlankTlPriceSet) BlankContext().BlankTlPriceSet->push_back(TPriceRec::Create03(rec, weight));
}

// Besides the lines it releases what BlankBeginNkl alone sets up: the additional headers and
// lines, the shop scan and the client name.
void BlankEndNkl() {
  freeLines();
  BlankContext().BlankTlDop.reset();
  BlankContext().BlankZagDop.reset();
  BlankContext().BlankShopInfo = nullptr;
  BlankContext().BlankKlName.clear();
  BlankContext().BlankDocKind = kBlankNone;
}

namespace {
void endLines() {
  freeLines();
  BlankContext().BlankDocKind = kBlankNone;
}
}  // namespace

void BlankEndNklFood() { endLines(); }
void BlankEndPrh() { endLines(); }
void BlankEndRePr() { endLines(); }
void BlankEndVNkl() { endLines(); }
void BlankEndWork() { endLines(); }
void BlankEndPriceSet() { endLines(); }

// The replacements loaded by BlankBeginPrice live exactly as long as the price document.
void BlankEndPrice() {
  endLines();
  BlankContext().BlankViroIni.reset();
}

void BlankContextEndAc() { BlankContext().BlankDocKind = kBlankNone; }
void BlankEndAnalitOborot() { BlankContext().BlankDocKind = kBlankNone; }
void BlankEndAnalitOst() { BlankContext().BlankDocKind = kBlankNone; }

// With no document open this does nothing, so a BlankScope may follow an explicit end.
void BlankEndCurrent() {
  switch (BlankContext().BlankDocKind) {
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

// The list is borrowed and no end operation forgets it; call BlankClearItogNk before the list is
// destroyed.
void BlankSetItogNk(const std::vector<TZagNkl>* list, int32_t arhNom) {
  BlankContext().BlankItogList = list;
  BlankContext().BlankArhNom = arhNom;
}

void BlankClearItogNk() {
  BlankContext().BlankItogList = nullptr;
  BlankContext().BlankArhNom = 0;
}

}  // namespace lmw
