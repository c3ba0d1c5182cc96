/*
 * Builds the lists of transfers between accounts, either for a giving and a receiving selection or
 * for one account seen from both sides. A run starts with startRun, which drops the previous
 * result and turns the conditions into fields; readFile or readSQL then fills StGRep and the
 * totals. Both readers share headerPasses, direction and addTotals, so a change there affects both
 * sources. The sort, writeText and VideoGrid come last, since they only arrange and format what
 * the readers left. TListVd1 reuses this path with its own header filter and heading and without
 * VAT.
 */
#include "reports/registers/ListVd.h"

#include <algorithm>

#include "base/money/BaseNds.h"
#include "base/Dates.h"
#include "base/Globals.h"
#include "base/NumberText.h"
#include "base/money/Vat.h"
#include "clients/KlientDir.h"
#include "common/Utilities.h"
#include "db/dm/Docs.h"
#include "db/dm/Reports.h"
#include "platform/fb/Query.h"
#include "platform/sys/Clock.h"
#include "reports/framework/RepConditions.h"
#include "reports/framework/RepCopy.h"
#include "reports/framework/RepStorage.h"
#include "reports/registers/RegisterFiles.h"
#include "reports/registers/RegisterRows.h"
#include "shell/operators/OperRights.h"
#include "store/FileTable.h"
#include "store/lock/FlatStoreLock.h"
#include "store/NamedLists.h"
#include "store/records/RecordsDocs.h"

namespace lmw::reports {

using namespace regfiles;

namespace {

// The percent set here is what addTotals and writeText turn into the discount factor, so it must
// be in the row before either uses it.
void listVdFillHead(TRecReport& r, const Vdok_1& h) {
  FillRowHead(r, h.d(), h.m(), h.g(), h.n(), h.hi(), h.hp());
  r.proc = h.p();
  r.comment = h.prim().left(100);
  r.doc_type = h.prov();
}

// The direction of a transfer against account a: 1 into it (or no account),
// -1 out of it, 0 inside it, 2 on neither side.
int direction(int32_t a, int32_t hi, int32_t hp) {
  // For account 5, a transfer from 5 to 7 gives -1, from 7 to 5 gives 1, from 5 to 5 gives 0 and
  // from 7 to 8 gives 2.
  if (a == -1) return 1;
  if (a == hi && a != hp) return -1;
  if (a == hp && a != hi) return 1;
  if (a == hp && a == hi) return 0;
  return 2;
}

// The cell brings its own left bar, and a column switched off is filled with blanks of the same
// width, so the columns after it stay in line.
QString sum12(bool on, double x) { return QStringLiteral("|") + (on ? money(12, x) : blanks(12)); }

}  // namespace

// addTotals only ever adds to these fields, so without the reset a second run on the same object
// would continue the sums of the first.
void TListVd::clearTotals() {
  b_sump = b_sumi = db_sum = zb_sum = 0;
  b_sum1p = b_sum1i = db_sum1 = zb_sum1 = 0;
  b_sum2p = b_sum2i = db_sum2 = zb_sum2 = 0;
  b_sump_p = b_sumi_p = b_sum1p_p = b_sum1i_p = b_sum2p_p = b_sum2i_p = 0;
  ItSumZNDS10 = ItSumZNDS20 = ItSumRNDS10 = ItSumRNDS20 = b_sumb = 0;
}

// Has to run before either reader: the period, type and section filters and the text's filter
// lines all depend on the fields set here.
void TListVd::startRun() {
  StGRep.clear();
  // Only a zero start time is taken from the clock; one that is already set is kept and goes into
  // the stamp of the print.
  if (StartTime == 0) StartTime = fromQDateTime(sys::clock().now());
  const TParamRec& p = ParamRec();
  // The period is held in two forms: packed integers that readFile compares with the document
  // dates, and date-times that readSQL passes to the query.
  datb = DMYToPackDate(p.db, p.mb, p.gb);
  date = DMYToPackDate(p.de, p.me, p.ge);
  db = EncodeDateSafe(p.db, p.mb, p.gb);
  de = EncodeDateSafe(p.de, p.me, p.ge);
  // Zero means all types, and a ticked filter with no type chosen (-1) ends as zero too.
  KodProv = C.CBoxTypeOnly && C.TypeOnlyCode >= 0 ? C.TypeOnlyCode : 0;
  bool ok = false;
  // Empty or non-numeric text makes toInt fail and selects all sections (-1); " 12 " selects
  // section 12.
  SelSek = C.EdSek.trimmed().toInt(&ok);
  if (!ok) SelSek = -1;
  FVideoPrim = C.CBoxVideoPrim;
  clearTotals();
}

void TListVd::Work() {
  startRun();
  const QDate d = toQDate(db);
  // The base VAT rate of the first day must be in place before reading, because readFile compares
  // each line's rate with it and writeText prints its text in the column heads.
  if (d.isValid()) SetBaseNdsOfDate(d.year(), d.month(), d.day());
  repStorage().RunTwin([&] { WorkFile(); }, [&] { WorkSQL(); });
  SortByDateAndNumber(StGRep);
  QStringList heading{QStringLiteral(" Список внутренних накладных на учетный счет ")};
  heading << selectionLines(sh1, h_set_1) << QStringLiteral(" с учетного счета ") << selectionLines(sh2, h_set_2);
  writeText(QStringLiteral("report3-"), heading, true);
  VideoGrid();
}

// sh1 is the account the direction is judged against; when it is -1, each transfer counts as
// received.
void TListVd::WorkFile() { readFile(sh1, false); }
void TListVd::WorkSQL() { readSQL(sh1, false); }

bool TListVd::headerPasses(const Vdok_1& h) const {
  // The receiving selection is matched with hp and the giving one with hi.
  if (!MatchKSFilter(h.hi(), sh2, h_set_2) || !MatchKSFilter(h.hp(), sh1, h_set_1)) return false;
  if (KodProv != 0 && h.prov() != KodProv) return false;
  // The note is searched as a case-sensitive substring; an empty condition lets every note
  // through.
  return C.EdPrim.isEmpty() || h.prim().contains(C.EdPrim);
}

// The sign of each sum picks its part: positive goes to the received totals, the rest to the given
// ones, which stay negative. Rows of 100 and -40 give a total of 60, received 100 and given -40.
void TListVd::addTotals(const TRecReport& r, bool vat) {
  // A document percent of 5 gives k = 0.95, so a sum of 200 enters the totals less percent as 190.
  const double k = 1 - r.proc / 100;
  b_sump += r.sump;
  b_sumi += r.sumi;
  zb_sum += r.zsum;
  db_sum += r.dsum;
  b_sumi_p += r.sumi * k;
  b_sump_p += r.sump * k;
  (r.sump > 0 ? b_sum1p : b_sum2p) += r.sump;
  (r.sumi > 0 ? b_sum1i : b_sum2i) += r.sumi;
  (r.zsum > 0 ? zb_sum1 : zb_sum2) += r.zsum;
  (r.dsum > 0 ? db_sum1 : db_sum2) += r.dsum;
  (r.sumi > 0 ? b_sum1i_p : b_sum2i_p) += r.sumi * k;
  (r.sump > 0 ? b_sum1p_p : b_sum2p_p) += r.sump * k;
  b_sumb += r.sumb;
  if (vat) {
    ItSumZNDS10 += r.SumZNDS10;
    ItSumZNDS20 += r.SumZNDS20;
    ItSumRNDS10 += r.SumRNDS10;
    ItSumRNDS20 += r.SumRNDS20;
  }
}

void TListVd::readFile(int32_t a, bool inOne) {
  RepCopySwitch copy;
  copy.UseCopy();
  // Locals are destroyed in reverse order, so the file objects opened below go before the lock is
  // released, and the copy switch goes after it.
  FlatStoreLocker lock(FlatLockRead);
  ProgressHide hide{Progress};
  // Right 31 decides whether purchase prices count: without it z reaches neither the purchase sum
  // nor its VAT.
  const bool r31 = shell::CurrentOperDopRight(31);
  const auto& box = globals().BoxKinds;
  const double rate = BaseNds().Rate;
  OpenFile<Vdok_1> vz(fileTable().vz_a);
  OpenFile<Prihod_2> vt(fileTable().vt_a);
  const qint64 n = vz.file.count();
  for (qint64 i = 0; i < n; ++i) {
    if (Progress && i % 256 == 0) Progress(1, int(i * 100 / std::max<qint64>(n, 1)));
    const Vdok_1 h = vz.file.read(i);
    if (h.n() <= 0 || !h.f2() || !h.f1()) continue;
    const int32_t dt = DMYToPackDate(h.d(), h.m(), h.g());
    // The end day is excluded: a period from the 1st to the 8th takes documents up to the 7th.
    if (dt < datb || dt >= date) continue;
    if (!headerPasses(h)) continue;
    TRecReport r;
    listVdFillHead(r, h);
    const int dir = direction(a, h.hi(), h.hp());
    int counted = 0;
    // The lines of a document are records bp + 1 to ep: with bp 10 and ep 13 these are 11, 12 and
    // 13.
    if (h.ep() > h.bp())
      for (const Prihod_2& t : vt.file.readMany(h.bp() + 1, h.ep() - h.bp())) {
        // A line belongs to the chosen section when either of its two section fields matches.
        if (SelSek != -1 && t.sek() != SelSek && t.sek_n() != SelSek) continue;
        ++counted;
        const double q = t.kol();
        double z = q * t.cz();
        // Once an account is chosen, a transfer inside one account has no purchase sum here; the
        // zero also removes its purchase VAT below.
        if (!inOne && h.hi() == h.hp() && (sh1 != -1 || sh2 != -1)) z = 0;
        // Ten units at 12.50 add 125 when received and -125 when given; directions 0 and 2 add
        // nothing.
        if (dir == 1 || dir == -1) {
          r.sump += dir * q * t.czg();
          r.sumi += dir * q * t.cen();
          if (r31) r.zsum += dir * z;
        }
        // The revaluation carries no direction sign: ten units at prices 12 and 11 add 10 whether
        // they were received or given.
        if (dir != 2) r.dsum += q * (t.czg() - t.cen());
        // With CBoxTK off the containers get no columns of their own, and their value joins the
        // money sums instead.
        if (!C.CBoxTK) {
          const double b = t.box1() * box[0].Price + t.box2() * box[1].Price + t.box3() * box[2].Price;
          r.sumi += b;
          r.sump += b;
          r.zsum += b;
        }
        if (!inOne) {
          // A line at exactly the base rate goes to the fields ending in 20, whatever that rate
          // is; a line at any other rate goes to those ending in 10.
          if (t.pnds() == rate) {
            if (r31) r.SumZNDS20 += SumNDSInSum(false, z, t.pnds());
            r.SumRNDS20 += SumNDSInSum(false, q * t.czg(), t.pnds());
          } else {
            if (r31) r.SumZNDS10 += SumNDSInSum(false, z, t.pnds());
            r.SumRNDS10 += SumNDSInSum(false, q * t.czg(), t.pnds());
          }
        }
        r.box1 += t.box1();
        r.box2 += t.box2();
        r.box3 += t.box3();
        r.sumb += q * t.cbut();
      }
    // A document without lines, or with none in the chosen section, gives no row.
    if (counted == 0) continue;
    // Roubles are obtained with the document's own rate: 100 at a rate of 30 becomes 3000. This
    // precedes addTotals, so that the totals are in the same money as the rows.
    if (C.RGValRub == 0) {
      r.sump *= h.kurs();
      r.sumi *= h.kurs();
      r.zsum *= h.kurs();
      r.dsum *= h.kurs();
    }
    // The totals must take the row before std::move gives its contents away.
    addTotals(r, !inOne);
    StGRep.push_back(std::move(r));
  }
}

void TListVd::readSQL(int32_t a, bool inOne) {
  ProgressHide hide{Progress};
  if (Progress) Progress(0, inOne ? 10 : 30);
  const bool r31 = shell::CurrentOperDopRight(31);
  // The query receives the period and -1 for its other arguments; accounts, type and note are
  // checked on each fetched record by headerPasses.
  fb::Query* q = DataModReports().SelectRepVnkSumNoBuf(db, de, -1, -1, -1, -1);
  if (!q) return;
  QueryCloser closer{q};
  try {
    q->open();
    for (; !q->eof(); q->next()) {
      const Vdok_1 h = TDmDocs::FieldsToZagVnk(*q);
      if (!headerPasses(h)) continue;
      TRecReport r;
      listVdFillHead(r, h);
      // These are used as sums of the whole document, with no quantity to multiply by. Containers
      // and VAT are not filled on this path, hence the false passed to addTotals.
      const double czg = TDmDocs::FieldsToCzg(*q), cen = TDmDocs::FieldsToCen(*q), cz = TDmDocs::FieldsToCz(*q);
      const int dir = direction(a, h.hi(), h.hp());
      if (!inOne) {
        // Between two accounts a transfer inside one is listed whole.
        const int s = dir == -1 ? -1 : (dir == 2 ? 0 : 1);
        r.sump = s * czg;
        r.sumi = s * cen;
        if (r31) r.zsum = cz;
        r.dsum = czg - cen;
      } else {
        if (dir == 1 || dir == -1) {
          r.sump = dir * czg;
          r.sumi = dir * cen;
          if (r31) r.zsum = dir * cz;
        }
        if (dir != 2) r.dsum = czg - cen;
      }
      addTotals(r, false);
      StGRep.push_back(std::move(r));
    }
  } catch (const std::exception& e) {
    // The error is logged and goes no further; rows and totals added before it stay.
    qWarning("transfer register: %s", e.what());
  }
}

QStringList TListVd::selectionLines(int32_t code, const Set100& set) const {
  QStringList out;
  // A set with no bit on means that no set was chosen, and the single code is named instead.
  if (std::all_of(set.begin(), set.end(), [](uint8_t b) { return b == 0; })) {
    out << KlientDir().NameKS(code) + QStringLiteral(" /") + QString::number(code) + QLatin1Char('/');
    return out;
  }
  // Code k is bit k % 8 of byte k / 8, so code 13 is bit 5 of byte 1; 104 codes take 13 bytes.
  for (int k = 0; k < 104; ++k)
    if (set[size_t(k / 8)] >> (k % 8) & 1)
      out << QStringLiteral("  ") + KlientDir().NameKS(k) + QLatin1Char('/') + QString::number(k) + QLatin1Char('/');
  return out;
}

QStringList TListVd::filterLines() const {
  const TParamRec& p = ParamRec();
  QStringList out;
  out << QStringLiteral(" с ") + DMYToStr(p.db, p.mb, p.gb) + QStringLiteral(" по ") + DMYToStr(p.de, p.me, p.ge) +
             QLatin1Char('.');
  out << (C.RGValRub == 1 ? QStringLiteral(" суммы в валюте") : QStringLiteral(" суммы в рублях"));
  // Type codes start at 1 and the name table at 0, so code 3 reads entry 2; the upper bound keeps
  // the index within 0 to 199.
  if (KodProv != 0 && KodProv <= 200)
    out << QStringLiteral(" только документы типа ") + namedLists().ProvNames[size_t(KodProv - 1)].Name() +
               QLatin1Char('/') + QString::number(KodProv) + QLatin1Char('/');
  if (!C.EdPrim.isEmpty()) out << QStringLiteral(" только документы с примечанием ") + C.EdPrim;
  if (SelSek != -1) out << QStringLiteral(" только секция номер ") + QString::number(SelSek);
  out << QString();
  return out;
}

void TListVd::writeText(const QString& prefix, const QStringList& heading, bool vat) {
  const Globals& g = globals();
  const bool box = g.VideoBox && C.CBoxTK, disc = g.FlagProc;  // "Использование % скидки"
  const bool znds = vat && C.CBoxZNDS, rnds = vat && C.CBoxRNDS;
  const QString bar = QStringLiteral("|"), rate = BaseNds().Text;
  // The name differs by variant, as in report3-FormListVd.txt and rep31-FormListVd1.txt, so one
  // print does not overwrite the other.
  PrintFN = prefix + ComponentName + QStringLiteral(".txt");
  // The fixed columns take 7 + 9 + 25 + 25 + 4 * 13 = 118 places. Each optional block adds its
  // cells with their bars, such as 5 + 1 + 5 + 1 + 5 + 2 = 19 for the containers; a column changed
  // below needs its width changed here.
  int W = 118;
  for (auto [on, w] : {std::pair{box, 19}, {disc, 26}, {znds, 22}, {rnds, 22}, {FVideoPrim, 26}, {C.CBoxBC, 13},
                       {C.CBoxType, 16}})
    if (on) W += w;
  QStringList t;
  t << LogStampOperator(StartTime) << heading << filterLines();
  QString head = QStringLiteral("|Номер|  Дата  |        Получил         |        Сдал            | Сумма пл.  "
                                "| Сумма сд.  | Сум.переоц.| Зак.сумма  |");
  if (C.CBoxBC) head += QStringLiteral("  Бух.сумма |");
  if (box) head += QStringLiteral("   тЖ   тПл   тКг |");
  if (disc) head += QStringLiteral(" Сум.пл.- % | Сум.сд.- % |");
  if (znds) head += QStringLiteral("Зак.НДС 10|Зак.НДС ") + rate + bar;
  if (rnds) head += QStringLiteral(" Пр.НДС 10| Пр.НДС ") + rate + bar;
  if (FVideoPrim) head += QStringLiteral("     Примечание          |");
  if (C.CBoxType) head += QStringLiteral("   Тип док-та  |");
  t << frame(W) << head << frame(W);
  // The revaluation is a difference of two prices, so it is shown only when both price columns are
  // on. The lambda adds the closing bar, and callers must not put one before it.
  auto sums = [&](double p, double i, double d, double z) {
    return sum12(C.CBoxRC, p) + sum12(C.CBoxUC, i) + sum12(C.CBoxRC && C.CBoxUC, d) + sum12(C.CBoxZC, z) + bar;
  };
  for (const TRecReport& r : StGRep) {
    const double k = 1 - r.proc / 100;
    QString s = bar + num(5, r.n) + bar + DMYToStr(r.d, r.m, r.g) + bar + right(r.pst.left(17), 18) +
                QLatin1Char(' ') + num(4, r.pk) + QLatin1Char(' ') + bar + right(r.ist.left(17), 18) +
                QLatin1Char(' ') + num(4, r.ik) + QLatin1Char(' ') + sums(r.sump, r.sumi, r.dsum, r.zsum);
    if (C.CBoxBC) s += money(12, r.sumb) + bar;
    if (box)
      s += num(5, r.box1) + QLatin1Char(' ') + num(5, r.box2) + QLatin1Char(' ') + num(5, r.box3) +
           QStringLiteral(" |");
    if (disc) s += money(12, r.sump * k) + bar + money(12, r.sumi * k) + bar;
    if (znds) s += money(10, r.SumZNDS10) + bar + money(10, r.SumZNDS20) + bar;
    if (rnds) s += money(10, r.SumRNDS10) + bar + money(10, r.SumRNDS20) + bar;
    if (FVideoPrim) s += padCut(r.comment, 25) + bar;
    if (C.CBoxType) s += ProvNameStr15(r.doc_type) + bar;
    t << s;
  }
  t << frame(W);
  // pp and ip are the sums less percent; first marks the overall line, the only one with
  // accounting-books and VAT totals.
  struct Total {
    QString label;
    double p, i, d, z, pp, ip;
    bool first;
  };
  const Total totals[] = {
      {QStringLiteral("Итого "), b_sump, b_sumi, db_sum, zb_sum, b_sump_p, b_sumi_p, true},
      {QStringLiteral("В том числе получил "), b_sum1p, b_sum1i, db_sum1, zb_sum1, b_sum1p_p, b_sum1i_p, false},
      {QStringLiteral("В том числе сдал "), b_sum2p, b_sum2i, db_sum2, zb_sum2, b_sum2p_p, b_sum2i_p, false},
  };
  for (const Total& x : totals) {
    // The label's 64 places and the bar before it match the 65 that a row uses ahead of its sums.
    QString s = bar + right(x.label, 64) + sums(x.p, x.i, x.d, x.z);
    if (C.CBoxBC) s += (x.first ? money(12, b_sumb) : blanks(12)) + bar;
    // Containers are not totalled; the 19 places are left blank up to the closing bar.
    if (box) s += right(bar, 19);
    if (disc) s += money(12, x.pp) + bar + money(12, x.ip) + bar;
    if (x.first && znds) s += money(10, ItSumZNDS10) + bar + money(10, ItSumZNDS20) + bar;
    if (x.first && rnds) s += money(10, ItSumRNDS10) + bar + money(10, ItSumRNDS20) + bar;
    t << s;
  }
  t << frame(W) << QString() << QString();
  WriteTextLines(g.DirTemp + QLatin1Char('/') + PrintFN, t);
  MemoPrint = t;
}

void TListVd::VideoGrid() {
  const bool box = globals().VideoBox && C.CBoxTK;
  const int cols = box ? 11 : 8;
  StGrid.clear();
  // Row 0 holds the heads, so row i of StGRep is shown in grid row i + 1.
  StGrid.resize(int(StGRep.size()) + 1, cols);
  StGrid.fixedRows = StGRep.empty() ? 0 : 1;
  StGrid.widthsPx = {40, 50, 150, 150, 70, 70, 70, 70};
  const char16_t* heads[] = {u"Номер", u"Дата", u"Получил", u"Сдал", u"Сумма пл.", u"Сумма сд.", u"Сум.переоц.",
                             u"Зак.сумма", u"тара 1", u"тара 2", u"тара 3"};
  // The widths must grow together with the column count, from 8 to 11.
  if (box) StGrid.widthsPx.insert(StGrid.widthsPx.end(), {40, 40, 40});
  for (int c = 0; c < cols; ++c) StGrid.cell(c, 0) = QString::fromUtf16(heads[c]);
  for (size_t i = 0; i < StGRep.size(); ++i) {
    const TRecReport& r = StGRep[i];
    const int y = int(i) + 1;
    StGrid.cell(0, y) = QString::asprintf("%5d", r.n);
    StGrid.cell(1, y) = DMYToStr(r.d, r.m, r.g);
    StGrid.cell(2, y) = QString::asprintf("%4d ", r.pk) + r.pst;
    StGrid.cell(3, y) = QString::asprintf("%4d ", r.ik) + r.ist;
    StGrid.cell(4, y) = QString::asprintf("%10.2f", r.sump);
    StGrid.cell(5, y) = QString::asprintf("%10.2f", r.sumi);
    StGrid.cell(6, y) = QString::asprintf("%10.2f", r.dsum);
    StGrid.cell(7, y) = QString::asprintf("%10.2f", r.zsum);
    if (box) {
      StGrid.cell(8, y) = QString::asprintf("%5d", r.box1);
      StGrid.cell(9, y) = QString::asprintf("%5d", r.box2);
      StGrid.cell(10, y) = QString::asprintf("%5d", r.box3);
    }
  }
}

// ---- one account ----

bool TListVd1::headerPasses(const Vdok_1& h) const {
  // The account may stand on either side here, unlike in the base filter; the readers reach this
  // version through the virtual call.
  if (!(sh2 == -1 || h.hi() == sh2 || h.hp() == sh2)) return false;
  if (KodProv != 0 && h.prov() != KodProv) return false;
  return C.EdPrim.isEmpty() || h.prim().contains(C.EdPrim);
}

void TListVd1::Work() {
  // The base VAT rate is not set in this variant, because the one-account reading and print leave
  // VAT out.
  startRun();
  repStorage().RunTwin([&] { WorkFile(); }, [&] { WorkSQL(); });
  SortByDateAndNumber(StGRep);
  writeText(QStringLiteral("rep31-"),
            {QStringLiteral(" Список внутренних накладных ") + QStringLiteral(" по учетному счету ") +
             KlientDir().NameKS(sh2) + QStringLiteral(" /") + QString::number(sh2) + QLatin1Char('/')},
            false);
  VideoGrid();
}

// The direction is judged against the account the reports remember.
void TListVd1::WorkFile() { readFile(ParamRec().h, true); }
// sh2 still selects the documents, while ParamRec().h gives the sign. If the two differ, a
// transfer may touch neither side of the remembered account (direction 2) and then has no price
// sums.
void TListVd1::WorkSQL() { readSQL(ParamRec().h, true); }

}  // namespace lmw::reports
