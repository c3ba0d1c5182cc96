/*
 * Turns a list of ordered lines into invoices, one for each section that has lines. Run splits the
 * lines by section, and makeSection prepares an invoice, fills it from the goods list, saves it
 * and writes a journal record. The callbacks tie this to the caller: sectionDone skips a part,
 * linkOrder receives the invoice number and markSectionDone notes a part as finished. A section
 * that finds no goods or cannot be saved is still recorded, and the next sections go on.
 */
#include "exchange/orders/OrderInvoiceStep.h"

#include <array>
#include <memory>

#include "base/dates/DateTime.h"
#include "base/Globals.h"
#include "clients/KlientDir.h"
#include "common/StGCollect.h"
#include "docs/AutoInvoiceOptions.h"
#include "docs/DocFill.h"
#include "docs/cash/NaklNal.h"
#include "exchange/orders/OrderJournal.h"
#include "exchange/orders/OrderWatchers.h"
#include "model/clients/KlientLookup.h"
#include "platform/sys/Clock.h"
#include "store/NamedLists.h"
#include "store/records/RecordsLogs.h"
#include "store/lock/FlatStoreLock.h"

namespace lmw::orders {

void OrderInvoiceStep::AssignSections(std::vector<TNkElem>& lines, const BarGroups& listBar) {
  const TGrupNameLongList& names = namedLists().GrupNamesLong;
  for (TNkElem& l : lines) {
    // The map gives a position counted from 1, so 1 reads names[0]. A bar code that is unknown or
    // outside 1 to 200 leaves the line in the section it came with.
    auto it = listBar.find(l.tl.name6().trimmed());
    if (it == listBar.end() || it->second < 1 || it->second > 200) continue;
    l.tl.setSek(static_cast<uint8_t>(GroupSekCode(names[size_t(it->second - 1)].Name())));
  }
}

std::vector<SectionResult> OrderInvoiceStep::Run(std::vector<TNkElem> lines, int32_t client, const QString& uid,
                                                 const BarGroups& listBar) {
  if (!presetSections) AssignSections(lines, listBar);
  std::vector<SectionResult> out;
  for (int sek = 0; sek <= maxSection; ++sek) {
    std::vector<TNkElem> part;
    // With presetSections the caller's CodeSek decides; otherwise the section just assigned from
    // the bar code does.
    for (const TNkElem& l : lines)
      if ((presetSections ? l.CodeSek : l.tl.sek()) == sek) part.push_back(l);
    if (part.empty()) continue;
    // A skipped section leaves no entry in the result, so the entries must be matched by Section
    // and not by position.
    if (sectionDone && sectionDone(sek)) continue;
    out.push_back(makeSection(sek, part, client, uid));
  }
  return out;
}

namespace {
// The goods lists' order switch ("Смена порядка сортировки") is on for the
// time of a fill, so batches of one bar code are taken in code order, and
// gets its value back on every way out.
struct ByCodeForTheFill {
  // Member initialisers run before the constructor's body, so this keeps the old value before the
  // switch is turned on.
  bool saved = globals().UseCode;
  ByCodeForTheFill() { globals().UseCode = true; }
  ~ByCodeForTheFill() { globals().UseCode = saved; }
};
}  // namespace

SectionResult OrderInvoiceStep::makeSection(int sek, std::vector<TNkElem>& lines, int32_t client,
                                            const QString& uid) {
  ByCodeForTheFill byCode;
  const Globals& g = globals();
  const QDateTime now = sys::clock().now();
  SectionResult res;
  res.Section = sek;
  // Declared before nk, which holds pointers to both, so that they are destroyed after it.
  TStGCollect baza, body;
  TNaklNal nk(QStringLiteral("FormNaklNal"), &baza, &body);
  nk.FlagUseSelectN = false;
  nk.RedNew();
  Naklad_1& z = nk.zn;
  z.setKod(client);
  // A negative account means none was set, and the one from the step values applies; 0 is a valid
  // choice.
  const int sh = account >= 0 ? account : v_.ShCode;
  z.setH(static_cast<int16_t>(sh));
  if (!note.isEmpty()) z.setPrim(note.left(20));
  if (!note2.isEmpty()) z.setPrim2(note2.left(40));
  z.setOrg_code(v_.OrgCode - 101);
  z.setProv(static_cast<uint8_t>(v_.DocType));
  if (v_.UseLastDay) {
    // Dates the invoice tomorrow. Going through a full date carries month and year over: 31
    // December 2024 becomes day 1, month 1, year 25.
    const QDate d = now.addSecs(24 * 3600).date();
    z.setD(uint8_t(d.day()));
    z.setM(uint8_t(d.month()));
    z.setG(uint8_t(d.year() % 100));
  }
  std::array<int32_t, 7> week{};
  int32_t car = 0;
  try {
    car = KlientDir().CarCodeKl(client, week);
  } catch (...) {
    car = 0;  // no directory: no forwarder
  }
  z.setCar_code(static_cast<uint8_t>(car));
  if (car != 0 && v_.AutoCar) {
    z.setN_day(1);
    z.setStatusR(1);
  }
  if (v_.Edi && g.ConfigCode == QLatin1String("Delgor")) {
    bool ok = false;
    const int tt = v_.CodeTT.trimmed().toInt(&ok);
    if (ok && tt > 0) z.setCode_tt(tt);
  }
  if (z.DatR() > 0) {
    // Must follow the setting of the date above. A Wednesday gives 3 and reads week[2]; a zero
    // there keeps the client's general car.
    const int wd = toQDateTime(z.DatR()).date().dayOfWeek();  // Monday 1
    if (wd >= 1 && wd <= 7 && week[size_t(wd - 1)] > 0) z.setCar_code(static_cast<uint8_t>(week[size_t(wd - 1)]));
  }

  // The goods list within the account's stock, as the editor shows it.
  nk.Checks.SelPrc = matrix;
  if (fill == Fill::Default)
    LoadListForLines(nk, lines, useLocalCodes);
  else
    nk.StGBazaSetData();
  QString info;
  double sumZ = 0;
  if (fill == Fill::Name8)
    sumZ = SetOfListName8(nk, lines, info, v_.MinProcExe, client, sh);
  else if (fill == Fill::Logistic)
    sumZ = SetOfListLogistic(nk, lines, info, v_.MinProcExe, client, sh);
  else if (useLocalCodes)
    sumZ = SetOfListCode(nk, lines, info, v_.MinProcExe, client, sh, matrix);
  else
    sumZ = SetOfListBarCode(nk, lines, info, v_.MinProcExe, client, sh);
  nk.BazaToBody();
  int32_t docNom = 0;
  // Nothing could be taken from stock: no invoice is saved, but this is no failure, so the section
  // still counts as done.
  if (nk.StGBody().Count() == 0) {
    info += QStringLiteral(" [Zero]");
    if (linkOrder) linkOrder(0);
  } else {
    bool saved = false;
    QString failure;
    {
      std::unique_ptr<FlatStoreLocker> lock;
      // Held over saving and accepting together and released at the end of this block, before the
      // link and the journal record are written.
      if (orderStorage().LocksStore()) lock = std::make_unique<FlatStoreLocker>(FlatLockWrite);
      // A save that keeps failing must not hold the cycle: three tries.
      docNom = SaveInvoiceTries(nk, kSaveTries, failure);
      saved = docNom > 0;
      if (saved && !(v_.Edi && v_.NotAccept)) nk.AcceptNotQ();
    }
    if (!saved) {
      docNom = 0;
      res.Failed = true;
      // EDI: linked to no invoice, so the order is answered only once the
      // operator marks that link ready, never as if the part were not ordered.
      if (linkOrder) linkOrder(0);
      info += QStringLiteral(" [Ошибка записи: ") + (failure.isEmpty() ? QStringLiteral("не записана") : failure) +
              QStringLiteral("]");
    } else if (linkOrder) {
      linkOrder(nk.zn.n());
    }
  }
  res.DocNom = docNom;
  const double cen = nk.Summa_cen(), czg = nk.Summa_czg();
  // The discount in percent of the full sum: 200 against 180 gives 10. The test avoids a division
  // by zero for an empty invoice.
  const double procSale = cen == 0 ? 0 : (cen - czg) * 100 / cen;
  // A section that failed to save stays unmarked, so a later pass can try it again.
  if (markSectionDone && !res.Failed) markSectionDone(sek);

  TLogPPC r;
  r.setDT(fromQDateTime(now));
  r.setOperCode(g.CurOperCode);
  r.setDocNom(docNom);
  r.setKlCode(client);
  r.setKlName(NameKl(client, false).left(100));
  r.setSumZ(sumZ);
  // Without a saved invoice the document sum is 0, while the sum found by the fill is still
  // recorded.
  r.setSumDoc(docNom > 0 ? czg : 0);
  r.setProcSale(procSale);
  res.Info = (v_.Edi ? QStringLiteral("[EDI] ") : QString()) + info;
  r.setPrim(res.Info.left(250));
  r.setUID(uid.left(50));
  r.setStatus(0);
  r.setOrgCode(v_.OrgCode - 101);
  r.setDT1(v_.DocTime);
  r.setDT2(v_.FileTime);
  journal_.AddJournalRecord(r, now);
  return res;
}

}  // namespace lmw::orders
