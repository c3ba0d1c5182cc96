/*
 * Hands out invoices to warehouse pickers, records what they finished and rates their work. The
 * database half turns query rows into plain records and writes claims, end times and box counts;
 * the board half holds the rules and reaches the data through logisticsStorage(). Load has to run
 * first, as the excluded forwarders, the special buyers and the picker list steer the later
 * choices. A picker's name carries his stage, GetNewDoc claims the first open invoice for it, and
 * the picking is closed by SaveBoxCount or by a scan. A scan takes two calls: DecodeScan keeps the
 * selection in the board, RecordScan stores and clears it.
 */
#include "logistics/PickBoard.h"

#include <algorithm>
#include <exception>
#include <map>

#include "base/Dates.h"
#include "base/Globals.h"
#include "db/QueryWalk.h"
#include "db/dm/Docs.h"
#include "db/dm/SalesForce.h"
#include "db/dm/Trade.h"
#include "logistics/LogisticsStorageImpl.h"
#include "model/clients/KlientLookup.h"
#include "platform/fb/Query.h"
#include "platform/fs/Path.h"
#include "platform/ini/IniFile.h"
#include "store/NamedLists.h"
#include "store/records/RecordsDocs.h"

namespace lmw {

namespace {

constexpr int32_t kSaleInvoice = 1;  // NABOR's kind of a sales invoice

// Blank or unreadable text counts as 0, which the callers take as "nothing entered".
int32_t intOf(const QString& text) {
  bool ok = false;
  const int32_t v = text.trimmed().toInt(&ok);
  return ok ? v : 0;
}

}  // namespace

// ---- the database side ----

void SqlLogisticsStorage::pickCandidates(const PickQuery& p, std::vector<PickCandidate>& rows) {
  rows.clear();
  try {
    forEachRow(DataModSalesForce().SelectNklForNab(p.from, p.to, p.sh, p.notCar[0], p.notCar[1], p.notCar[2],
                                                   p.notCar[3], p.notCar[4], p.delay),
               nullptr, [&](fb::Query& q) {
                 // Null columns are read as 0, so an invoice with no picking record has nabNom and
                 // nabCode 0, the state Take looks for.
                 const auto i = [&](const char* c) {
                   const QString n = QString::fromLatin1(c);
                   return q.isNull(n) ? 0 : q.asInt(n);
                 };
                 const auto t = [&](const char* c) {
                   const QString n = QString::fromLatin1(c);
                   return q.isNull(n) ? TDateTime(0) : q.asDateTime(n);
                 };
                 PickCandidate r;
                 r.n = i("NZ_N");
                 r.kod = i("NZ_KOD");
                 r.nabNom = i("NABNOM");
                 r.nabCode = i("NABCODE");
                 r.boxCount = i("NZ_BOX_COUNT");
                 r.carCode = i("NZ_CAR_CODE");
                 r.rcount = i("RCOUNT");
                 // Zones are numbered from 1 in the query and from 0 in the array: stage 3 is
                 // found in zone[2].
                 r.zone[0] = i("RCOUNT_1");
                 r.zone[1] = i("RCOUNT_2");
                 r.zone[2] = i("RCOUNT_3");
                 r.zone[3] = i("RCOUNT_4");
                 r.dat = t("NZ_DAT");
                 r.datR = t("NZ_DATR");
                 r.begin = t("BEGIN_TIME");
                 r.end = t("END_TIME");
                 r.printTime = t("NZ_LASTPRINTTIME");
                 r.fprint = i("NZ_FPRINT") == 1;
                 rows.push_back(r);
               });
  } catch (const std::exception&) {
    rows.clear();  // the board shows nothing rather than a part
  }
}

bool SqlLogisticsStorage::claimPick(int32_t doc, int32_t stage, int32_t picker) {
  // Only a result of exactly 1 counts as a claim; anything else sends Take on to the next invoice.
  return DataModSalesForce().ClaimNabor(doc, stage, picker, kSaleInvoice) == 1;
}

void SqlLogisticsStorage::finishPick(int32_t doc, int32_t picker) {
  DataModSalesForce().UpdateNaborEndTime(doc, picker, kSaleInvoice);
}

void SqlLogisticsStorage::addBoxes(int32_t doc, int32_t boxes) { DataModSalesForce().UpdateNklBoxCountPlus(doc, boxes); }

void SqlLogisticsStorage::setOneBox(int32_t doc) { DataModSalesForce().UpdateNklBoxCountNom(doc); }

void SqlLogisticsStorage::pickReport(TDateTime from, TDateTime to, std::vector<PickRepRow>& rows) {
  rows.clear();
  try {
    forEachRow(DataModSalesForce().SelectNabRep(from, to), nullptr, [&](fb::Query& q) {
      const auto i = [&](const char* c) {
        const QString n = QString::fromLatin1(c);
        return q.isNull(n) ? 0 : q.asInt(n);
      };
      PickRepRow r;
      r.docNom = i("DOCNOM");
      r.nabNom = i("NABNOM");
      r.nabCode = i("NABCODE");
      r.rcount = i("RCOUNT");
      r.kol = q.isNull(QStringLiteral("KOL")) ? 0 : q.asDouble(QStringLiteral("KOL"));
      rows.push_back(r);
    });
  } catch (const std::exception&) {
    rows.clear();
  }
}

QString SqlLogisticsStorage::pickersOf(int32_t doc) { return DataModSalesForce().SelectStNab(doc); }

void SqlLogisticsStorage::loadInvoice(int32_t doc, Naklad_1& head, std::vector<Prihod_2>& lines) {
  // Head and lines are emptied first, so nothing of a previously loaded invoice remains.
  head = Naklad_1();
  lines.clear();
  TDmDocs& dm = DataModDocs();
  dm.SelectNkl(doc, head);
  try {
    forEachRow(dm.SelectNklItems(doc), nullptr, [&](fb::Query& q) { lines.push_back(TDmDocs::FieldsToRecTl(q)); });
  } catch (const std::exception&) {
  }
}

int32_t SqlLogisticsStorage::serialOf(int32_t nn, TDateTime dat, TDateTime datPr) {
  return DataModTrade().SelectSerial(nn, dat, datPr);
}

bool SqlLogisticsStorage::markPrinted(int32_t doc, TDateTime at) {
  TDmDocs& dm = DataModDocs();
  // One reading covers both updates: an error in either of them makes the result false.
  const int before = dm.errorCount();
  dm.UpdateNklLong(QStringLiteral("fprint"), doc, 1);
  dm.UpdateNklDate(QStringLiteral("LastPrintTime"), doc, at);
  return dm.errorCount() == before;
}

// ---- the board ----

void TPickBoard::Load() {
  // The order of the two does not matter: neither uses what the other loads.
  LoadSettings();
  LoadPickers();
}

void TPickBoard::LoadSettings() {
  const ini::IniFile ini(fs::joinPath(globals().DirCommon, QStringLiteral("Global.ini")));
  const QString dash = QStringLiteral("DashBC-1"), ozon = QStringLiteral("Ozon");
  SelSh = ini.readInteger(dash, QStringLiteral("SelSh"), 0);
  const int defaults[5] = {70, -17, 18, 71, 74};
  // The keys count from 1 and the array from 0: without an entry, NotCarCode3 becomes 18.
  for (int i = 0; i < 5; ++i)
    NotCarCode[size_t(i)] = ini.readInteger(dash, QStringLiteral("NotCarCode%1").arg(i + 1), defaults[i]);
  CarCodeSelf = ini.readInteger(dash, QStringLiteral("CarCodeSelf"), 17);
  // The three marketplace buyers fall back to the default buyer, so with no settings all of them
  // share one code.
  const int32_t buyer = globals().DefKodPl;
  KlCodeOzon = ini.readInteger(ozon, QStringLiteral("KlCode"), buyer);
  KlCodeWB = ini.readInteger(ozon, QStringLiteral("KlCodeWB"), buyer);
  KlCodeYandex = ini.readInteger(ozon, QStringLiteral("KlCodeYandex"), buyer);
}

// A picker is an entry of the forwarders' list with "#" in its name. His code is the place in the
// list, counted from 1, and not the entry's Nom.
void TPickBoard::LoadPickers() {
  Pickers.clear();
  const auto& list = namedLists().CarNames;
  for (int c = 1; c <= 200; ++c) {
    const TGrupName& e = list[size_t(c - 1)];
    if (e.Nom() < 1 || !e.Name().contains(QLatin1Char('#'))) continue;
    Pickers.push_back({c, e.Name().trimmed()});
  }
}

// The stage is the number before "#": a name with "3#" gives 3. Larger stages are tried first, so
// they win if a name holds several, and 0 means that the name has no stage.
int TPickBoard::StageOfName(const QString& name) {
  for (int s : {99, 98, 4, 3, 2, 1})
    if (name.contains(QString::number(s) + QLatin1Char('#'))) return s;
  return 0;
}

QString TPickBoard::PickerNameOfCode(int32_t code) const {
  for (const PickPicker& p : Pickers)
    if (p.Kod == code) return p.Name;
  return {};
}

// The order of the tests decides. A marketplace buyer's invoice is open to stage 99 only, even if
// it is for self-pickup; other self-pickup goes to stage 98 only; the rest is open to stages 1 to
// 4 that have lines in their zone.
bool TPickBoard::OpenFor(int stage, const PickCandidate& r) const {
  if (r.kod == KlCodeOzon || r.kod == KlCodeWB || r.kod == KlCodeYandex) return stage == 99;
  if (r.carCode == CarCodeSelf) return stage == 98;
  // The range is tested before the array is read, since stage 98 or 99 would index far past its
  // four zones.
  return stage >= 1 && stage <= 4 && r.zone[stage - 1] >= 1;
}

namespace {

PickQuery queryOf(const TPickBoard& b, TDateTime from, TDateTime to, bool delay) {
  PickQuery q;
  // Times of day are dropped, so the period is given in whole days.
  q.from = datePart(from);
  q.to = datePart(to);
  q.sh = b.SelSh;
  for (int i = 0; i < 5; ++i) q.notCar[i] = b.NotCarCode[size_t(i)];
  q.delay = delay;
  return q;
}

}  // namespace

int32_t TPickBoard::GetNewDoc(const PickPicker& picker, TDateTime from, TDateTime to, bool delay) const {
  // Tested here as well as in Take, so that a picker without a stage costs no query.
  if (StageOfName(picker.Name) == 0 || picker.Kod < 1) return 0;
  return Take(picker, Candidates(from, to, delay));
}

std::vector<PickCandidate> TPickBoard::Candidates(TDateTime from, TDateTime to, bool delay) const {
  std::vector<PickCandidate> rows;
  logisticsStorage().pickCandidates(queryOf(*this, from, to, delay), rows);
  return rows;
}

// Claims the first suitable invoice in the order of rows and gives its number, or 0 when there is
// none. Nothing is changed in the list itself, so the claim in the storage is what decides.
int32_t TPickBoard::Take(const PickPicker& picker, const std::vector<PickCandidate>& rows) const {
  const int stage = StageOfName(picker.Name);
  if (stage == 0 || picker.Kod < 1) return 0;
  LogisticsStorage& st = logisticsStorage();
  for (const PickCandidate& r : rows) {
    // Passed over are invoices of another stage's work, those already with a picker, and those
    // whose picking record belongs to another stage: for stage 2 a nabNom of 0 or 2 is fine, 3 is
    // not.
    if (!OpenFor(stage, r) || r.nabCode != 0 || (r.nabNom != 0 && r.nabNom != stage)) continue;
    // Another workstation may have taken the stage since the list was read:
    // then this one goes on to the next invoice.
    if (st.claimPick(r.n, stage, picker.Kod)) return r.n;
  }
  return 0;
}

// Lists the picker's invoices of the period, finished ones included, with the latest begun on top.
std::vector<TRecDocNkl> TPickBoard::ListDoc(int32_t picker, TDateTime from, TDateTime to) const {
  std::vector<PickCandidate> rows;
  logisticsStorage().pickCandidates(queryOf(*this, from, to, false), rows);
  std::vector<TRecDocNkl> out;
  for (const PickCandidate& r : rows) {
    // Unclaimed invoices have nabCode 0, so without the second test a picker code of 0 would list
    // all of them.
    if (r.nabCode != picker || picker < 1) continue;
    TRecDocNkl d;
    d.DocNom = r.n;
    d.CodeKl = r.kod;
    d.NabCode = r.nabCode;
    d.DocDat = r.dat;
    d.DocDatR = r.datR;
    d.NameKl = NameKl(r.kod, false);
    d.BoxCount = r.boxCount;
    d.BeginTime = r.begin;
    d.EndTime = r.end;
    d.FlagPrint = r.fprint;
    d.PrintTime = r.printTime;
    out.push_back(d);
  }
  std::stable_sort(out.begin(), out.end(),
                   [](const TRecDocNkl& a, const TRecDocNkl& b) { return a.BeginTime > b.BeginTime; });
  return out;
}

void TPickBoard::SaveBoxCount(int32_t doc, int32_t picker, const QString& boxes) {
  LogisticsStorage& st = logisticsStorage();
  const int32_t n = intOf(boxes);
  // The count is added to the invoice's boxes, since several pickers may work on one invoice. With
  // 0 or unreadable text nothing is added, but the picking is still closed.
  if (n != 0) st.addBoxes(doc, n);
  st.finishPick(doc, picker);
}

// Reads two kinds of input: a list of invoices after "=", or a label with the picker in characters
// 1 to 3 and the invoice in 4 to 11, counted from 0. "200500001234" gives picker 5 and invoice
// 1234. Nothing is stored here; RecordScan does that.
bool TPickBoard::DecodeScan(const QString& text, QString& label) {
  const int eq = text.indexOf(QLatin1Char('='));
  if (eq >= 0) {
    QString list = text.mid(eq + 1).trimmed();
    // On the Russian keyboard layout "ж" and "Ж" sit on the key of ";" and ":", so a list typed or
    // scanned in that layout still splits: "12ж15" becomes "12,15".
    for (const QChar c : {QChar(u'Ж'), QChar(u'ж'), QChar(u':'), QChar(u';')}) list.replace(c, QLatin1Char(','));
    SelDocSt = list;
    label = QStringLiteral("Документы ") + SelDocSt;
    return true;
  }
  SelDocNomBC = intOf(text.mid(4, 8));
  SelNabCodeBC = intOf(text.mid(1, 3));
  // Without an invoice number there is nothing to select: the label is emptied, and the input
  // still counts as handled.
  if (SelDocNomBC <= 0) {
    label.clear();
    return true;
  }
  const QString head = QStringLiteral("Документ ") + QString::number(SelDocNomBC);
  // Codes 1 to 199 are pickers, 0 and 777 have fixed captions. Any other code, such as 300, gives
  // false and leaves the label as it was.
  if (SelNabCodeBC >= 1 && SelNabCodeBC <= 199)
    label = head + QStringLiteral(" (") + PickerNameOfCode(SelNabCodeBC) + QLatin1Char(')');
  else if (SelNabCodeBC == 0)
    label = head + QStringLiteral(" (Пиво)");
  else if (SelNabCodeBC == 777)
    label = head + QStringLiteral(" (Опт)");
  else
    return false;
  return true;
}

void TPickBoard::RecordScan(const QString& boxes) {
  LogisticsStorage& st = logisticsStorage();
  const int32_t n = intOf(boxes);
  if (SelDocNomBC > 0) {
    if (n != 0) st.addBoxes(SelDocNomBC, n);
    // Codes 0 and 777 stand for no picker of the list, so they add boxes but close no picking.
    if (SelNabCodeBC >= 1 && SelNabCodeBC <= 199) st.finishPick(SelDocNomBC, SelNabCodeBC);
    SelNabCodeBC = SelDocNomBC = 0;
    // Emptying the list here also keeps the block below from running, so one call stores either a
    // single invoice or a list.
    SelDocSt.clear();
  }
  // For a list the entered number of boxes is not used: each invoice gets setOneBox.
  if (!SelDocSt.isEmpty()) {
    for (const QString& part : SelDocSt.split(QLatin1Char(','))) {
      bool ok = false;
      const int32_t doc = part.trimmed().toInt(&ok);
      // Parts that are not a positive number are skipped: "12,,x,15" stores 12 and 15.
      if (ok && doc > 0) st.setOneBox(doc);
    }
    SelNabCodeBC = SelDocNomBC = 0;
    SelDocSt.clear();
  }
}

// Sums the stages per picker, then compares each picker with the average of his zone.
std::vector<TRecNabRep> TPickBoard::Report(TDateTime from, TDateTime to) const {
  std::vector<PickRepRow> rows;
  logisticsStorage().pickReport(datePart(from), datePart(to), rows);
  std::vector<TRecNabRep> out;
  // Maps a picker's code to his place in out. A place stays valid when push_back moves the
  // elements; a pointer would not.
  std::map<int32_t, size_t> of;
  struct Zone {
    double stages = 0, lines = 0, kol = 0, pickers = 0;
  } zones[5];
  const auto& names = namedLists().CarNames;
  for (const PickRepRow& r : rows) {
    // Only stages 1 to 4 are rated. The test also keeps Sek within zones, whose element 0 stays
    // unused.
    if (r.nabCode < 1 || r.nabNom < 1 || r.nabNom > 4) continue;
    auto it = of.find(r.nabCode);
    if (it == of.end()) {
      TRecNabRep p;
      p.Sek = r.nabNom;
      p.NabCode = r.nabCode;
      // The list has 200 names; a code above that stays in the report without a name.
      if (r.nabCode <= 200) p.NabName = names[size_t(r.nabCode - 1)].Name().trimmed();
      it = of.emplace(r.nabCode, out.size()).first;
      out.push_back(p);
    }
    TRecNabRep& p = out[it->second];
    p.DCount += 1;
    p.RCount += r.rcount;
    p.KolCount += r.kol;
    // The zone of the picker's first row counts, not the row's own.
    Zone& z = zones[p.Sek];
    z.stages += 1;
    z.lines += r.rcount;
    z.kol += r.kol;
  }
  // Needs the finished list: each picker counts once, in the zone of his first row.
  for (const TRecNabRep& p : out) zones[p.Sek].pickers += 1;
  for (TRecNabRep& p : out) {
    const Zone& z = zones[p.Sek];
    if (z.pickers <= 0) continue;
    // Each ratio is the picker's amount over the zone's average for one picker. With two pickers
    // at 30 and 10 stages the average is 20, which gives 1.5 and 0.5. A zone total of 0 is left
    // out to avoid dividing by zero.
    if (z.stages > 0) p.KTU_D = p.DCount / (z.stages / z.pickers);
    if (z.lines > 0) p.KTU_R = p.RCount / (z.lines / z.pickers);
    if (z.kol > 0) p.KTU_K = p.KolCount / (z.kol / z.pickers);
  }
  // The code comes last to settle equal names, as std::sort does not keep the order of equal
  // elements.
  std::sort(out.begin(), out.end(), [](const TRecNabRep& a, const TRecNabRep& b) {
    if (a.Sek != b.Sek) return a.Sek < b.Sek;
    if (a.NabName != b.NabName) return a.NabName < b.NabName;
    return a.NabCode < b.NabCode;
  });
  return out;
}

// The tests run from the general state to the finer one: not begun gives 0, a finished picking has
// its colour whether printed or not, and only then does the print matter.
uint32_t PickRowColor(const TRecDocNkl& r) {
  if (r.BeginTime <= 0) return 0;
  if (r.EndTime > 0) return 0x00FF7F;
  // A print made before the picking began does not count.
  if (r.FlagPrint && r.PrintTime > r.BeginTime) return 0x00FFFF;
  return 0xFFFF00;
}

uint32_t PickRepColor(const TRecNabRep& r) {
  if (r.KTU_K < 0.9) return 0xFF6347;
  if (r.KTU_K > 1.1) return 0x00FF7F;
  return 0;
}

}  // namespace lmw
