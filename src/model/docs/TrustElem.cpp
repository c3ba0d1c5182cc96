/*
 * Builds the elements behind several document windows: trust records, the persons' list with its
 * text form, new advances, and rows of statements and document lists. ParseFileDL and FileDLLines
 * are two halves of one format and must change together. Names are looked up and cut when an
 * element is made, so they do not follow later changes of the codes.
 */
#include "model/docs/TrustElem.h"

#include <QDate>

#include "base/Globals.h"
#include "base/Rounding.h"
#include "base/SmallProcs.h"
#include "base/text/StrUtils.h"
#include "model/clients/KlientLookup.h"
#include "model/ShortText.h"
#include "platform/sys/Clock.h"

namespace lmw {

TTrustElem TTrustElem::CreateNew(const TTrustRec& b, int32_t RA) {
  TTrustElem e;
  e.bl = b;
  e.RAccess = RA;
  e.OrgName = ShortText(DocOrgName(b.OrgCode()), 40);
  return e;
}

TRecDL TRecDL::CreateNew(int32_t NewCode, const QString& NewName, const QString& NewDName, const QString& NewPas1,
                         const QString& NewPas2, const QString& NewPas3, const QString& NewDopCode) {
  // The braces fill the fields in declaration order; two swapped texts would still compile.
  return TRecDL{NewCode,
                ShortText(NewName, 50),
                ShortText(NewDName, 50),
                ShortText(NewPas1, 50),
                ShortText(NewPas2, 50),
                ShortText(NewPas3, 50),
                ShortText(NewDopCode, 20)};
}

std::vector<TRecDL> ParseFileDL(const QStringList& lines) {
  std::vector<TRecDL> out;
  // Blocks are found by position, eight lines each, and an incomplete tail is ignored: of 20
  // lines, the blocks at 0 and 8 are read and the last four are not.
  for (qsizetype i = 0; i + 8 <= lines.size(); i += 8) {
    bool ok = false;
    const int32_t code = lines[i].trimmed().toInt(&ok);
    // The code may have blanks around it, but the closing line must be exactly "###". A block that
    // fails is skipped whole and reading goes on eight lines further.
    if (!ok || lines[i + 7] != QLatin1String("###")) continue;
    out.push_back(
        TRecDL::CreateNew(code, lines[i + 1], lines[i + 2], lines[i + 3], lines[i + 4], lines[i + 5], lines[i + 6]));
  }
  return out;
}

QStringList FileDLLines(const std::vector<TRecDL>& persons) {
  QStringList out;
  // Writes the order ParseFileDL expects: the code, six texts, then the marker.
  for (const TRecDL& p : persons)
    out << QString::number(p.Code) << p.Name << p.DName << p.Pas1 << p.Pas2 << p.Pas3 << p.DopCode
        << QStringLiteral("###");
  return out;
}

TAvansElem TAvansElem::CreateNew() {
  TAvansElem e;
  TRecAvans& r = e.Rec;
  // The clock is read once, so the document date, the time stamps and the date a month ahead agree
  // even when the call runs across midnight.
  const QDateTime now = sys::clock().now();
  const TDateTime nowDT = fromQDateTime(now);
  r.setInd(-1);
  r.setID(NewGuidStr());
  r.setSCode(TrimCtl(globals().DiscountShopCode));
  r.setFlagDel(false);
  r.setDocDat(datePart(nowDT));
  r.setDatPrint(nowDT);
  r.setDatCheck(nowDT);
  r.setDatStatus(nowDT);
  r.setOperCode(globals().CurOperCode);
  r.setKol(1);
  // One calendar month on; a day the next month lacks becomes its last day.
  r.setDatPost(fromQDate(now.date().addMonths(1)));
  return e;
}

TRecVedSh TRecVedSh::Create01(int32_t Code, double SumP, double SumR) {
  TRecVedSh r;
  // -1 and -2 stand for the balances at the start and end of the period, and codes from 0 up are
  // clients. Any other negative code leaves the name empty but still keeps the sums.
  r.Code = Code;
  if (Code == -1)
    r.Name = QStringLiteral(" Остаток на начало периода");
  else if (Code == -2)
    r.Name = QStringLiteral(" Остаток на конец периода");
  else if (Code >= 0)
    r.Name = ShortText(TrimCtl(NameKl(Code, false)), 100);
  r.SumP = StoreReal48(SumP);
  r.SumR = StoreReal48(SumR);
  return r;
}

TRecVedShItem TRecVedShItem::Create01(TDateTime Dat, double SumP, double SumR) {
  return TRecVedShItem{Dat, StoreReal48(SumP), StoreReal48(SumR)};
}

TRecListDoc TRecListDoc::CreateNew(int32_t NewCodeT, int32_t NewCodeK, int32_t NewDocN, TDateTime NewDatD,
                                   TDateTime NewDatE, double NewSumDoc, double NewSumNDS) {
  // Both sums are stored as given, without the StoreReal48 step that the statement rows above
  // apply.
  return TRecListDoc{NewCodeT,  NewCodeK, ShortText(NameKl(NewCodeK, false), 120), NewDocN, NewDatD, NewDatE,
                     NewSumDoc, NewSumNDS};
}

}  // namespace lmw
