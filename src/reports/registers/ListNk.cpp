/*
 * Builds a register of sales invoices, one row of totals for each invoice that meets the
 * conditions. Work turns the operator's settings into fields, fills the rows from the files or the
 * database, then prints, shows and exports them. Both ways of reading share headerPasses for the
 * choice, addLine for the sums and fillRowTexts for the rest of the row. Rows are gathered
 * unsorted and ordered once; only then are payments and trust records joined to them, because
 * those joins remember row places.
 */
#include "reports/registers/ListNk.h"
#include "reports/registers/RegisterFiles.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <map>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "base/money/BaseNds.h"
#include "base/Dates.h"
#include "base/Globals.h"
#include "base/Rounding.h"
#include "base/money/Vat.h"
#include "clients/KlientDir.h"
#include "common/AccessChecks.h"
#include "common/CodeSets.h"
#include "db/docs/IdRanges.h"
#include "db/dm/Docs.h"
#include "db/dm/Journals.h"
#include "db/dm/Money.h"
#include "db/dm/Reports.h"
#include "model/clients/KlElem.h"
#include "model/clients/KlientLookup.h"
#include "model/journals/OperList.h"
#include "model/journals/RecordsJournal.h"
#include "platform/fb/Query.h"
#include "platform/fs/FileOps.h"
#include "platform/sys/Clock.h"
#include "platform/sys/LargeBlocks.h"
#include "store/records/RecordSpan.h"
#include "reports/framework/RepConditions.h"
#include "reports/framework/RepCopy.h"
#include "reports/framework/RepStorage.h"
#include "reports/framework/FlatIndex.h"
#include "shell/Kurs.h"
#include "shell/operators/OperRights.h"
#include "store/FileTable.h"
#include "store/lock/FlatStoreLock.h"
#include "store/NamedLists.h"
#include "store/records/RecordsDocs.h"
#include "store/records/RecordsMoney.h"
#include "store/TypedFile.h"

namespace lmw::reports {

using regfiles::OpenFile;
using regfiles::QueryCloser;
using regfiles::padCut;

namespace {

// Codes count from 1; anything outside 1..200 gives an empty name.
QString listName(const TGrupNameList& l, int32_t code) {
  if (code < 1 || code > 200) return {};
  return l[size_t(code - 1)].Name();
}

int toInt(const QString& s, bool* ok) { return s.trimmed().toInt(ok); }

// Takes a comma or a point as the decimal sign. When the text is no number x keeps its value, so a
// default set beforehand stands.
bool readNumber(const QString& s, double& x) {
  QString t = s.trimmed();
  t.replace(QLatin1Char(','), QLatin1Char('.'));
  bool ok = false;
  const double v = t.toDouble(&ok);
  if (ok) x = v;
  return ok;
}



// The basic VAT rate of a period starting at db.
void SetBaseNDS(TDateTime db) {
  const QDate d = toQDate(db);
  // A date that is not valid leaves the rate as it was.
  if (d.isValid()) SetBaseNdsOfDate(d.year(), d.month(), d.day());
}

QString cellNameOf(int32_t kl) {
  const int32_t c = KlientDir().CellCodeKl(kl);
  return c >= 1 && c <= 200 ? listName(namedLists().CellNames, c) : QString();
}

// Gives "(A1) Name" for a buyer with a cell named A1, and the bare name for one without.
QString cellAndName(int32_t kl) {
  const QString cell = cellNameOf(kl);
  const QString name = NameKl(kl, false);
  return cell.isEmpty() ? name : QLatin1Char('(') + cell.trimmed() + QStringLiteral(") ") + name;
}


}  // namespace

QString CarListName(int32_t code) { return listName(namedLists().CarNames, code); }

QString DocKindWord(int32_t kind) {
  if (kind == 1) return QStringLiteral("возврат");
  if (kind == 2) return QStringLiteral("корешок");
  // Seven blanks, the length of both words, keep the column's width.
  return QString(7, QLatin1Char(' '));
}

// Whole calendar days since payDate less the buyer's credit days. Ten days gone with 7 of credit
// give 3; five days gone give 0, not -2.
int32_t DaysOverdue(int32_t kl, TDateTime payDate) {
  const double today = std::floor(fromQDateTime(sys::clock().now()));
  const int32_t days = static_cast<int32_t>(std::floor(today - std::floor(payDate))) - KlientDir().DayOnCredKl(kl);
  return std::max(days, 0);
}

// How far the invoice's rate lies below the current one, in percent: 90 against 100 gives 10, and
// a higher rate gives a negative number. Without a current rate the answer is 0.
double InvoiceRateDiscount(const Naklad_1& h) {
  const double R = globals().CurKurs;
  if (R == 0) return 0;
  return (R - h.kurs()) * 100 / R;
}

// Reads the number between the first pair of braces, so "Milk {3}" gives 3. Missing braces or no
// number between them give 0.
int32_t BraceNumber(const QString& text) {
  const qsizetype a = text.indexOf(QLatin1Char('{')), b = text.indexOf(QLatin1Char('}'));
  if (a < 0 || b < 0) return 0;
  bool ok = false;
  const int v = text.mid(a + 1, b - a - 1).trimmed().toInt(&ok);
  return ok ? v : 0;
}

// Entries are split by "#", number and sum by "^". "12^150,50#13^20" gives a count of 2, a total
// of 170.5 and the text "150.50;20.00;".
ChequeList ParseCheques(const QString& prim3) {
  ChequeList out;
  for (const QString& e : prim3.split(QLatin1Char('#'), Qt::SkipEmptyParts)) {
    const qsizetype c = e.indexOf(QLatin1Char('^'));
    if (c < 0) continue;
    bool okN = false, okS = false;
    const int n = e.left(c).trimmed().toInt(&okN);
    QString st = e.mid(c + 1).trimmed();
    st.replace(QLatin1Char(','), QLatin1Char('.'));
    const double s = st.toDouble(&okS);
    // Written as !(s > 0) so that a sum that is not a number is turned away along with zero and
    // negative ones.
    if (!okN || !okS || n < 1 || !(s > 0)) continue;  // no number or no sum: not a cheque
    ++out.count;
    out.total += s;
    out.text += QString::number(s, 'f', 2) + QLatin1Char(';');
  }
  return out;
}

// ---- the run ----

bool TListNk::grSetEmpty() const {
  // No bit set means that no goods group was chosen, which the callers take as no condition.
  return std::all_of(GrSet.begin(), GrSet.end(), [](uint8_t b) { return b == 0; });
}

// Turns the form's texts and choices into the fields the walks test. Unreadable input falls back
// to a value that switches its condition off or sets its default, and some of the form texts are
// corrected to match.
void TListNk::ReadConditions() {
  const TParamRec& p = ParamRec();
  datb = db = EncodeDateSafe(p.db, p.mb, p.gb);
  date = de = EncodeDateSafe(p.de, p.me, p.ge);
  SetBaseNDS(db);
  KodProv = C.CBoxTypeOnly && C.TypeOnlyCode >= 0 ? C.TypeOnlyCode : 0;
  // Organisations are listed from 101, so object 101 stands for code 0. As 0 is a real code here,
  // -1 means no condition.
  KodOrg = C.CBoxOrgOnly && C.OrgOnlyObject >= 0 ? C.OrgOnlyObject - 101 : -1;
  bool ok = false;
  SelSek = toInt(C.EdSek, &ok);
  if (!ok) SelSek = -1;
  FVideoPrim = C.CBoxVideoPrim;
  MinSale = -100;
  MaxSale = 100;
  if (globals().SaleVK) {
    // The limit itself still holds the default, because readNumber left it alone; the text is put
    // right to agree with it.
    if (!readNumber(C.EdMinProc, MinSale)) C.EdMinProc = QStringLiteral("-100");
    if (!readNumber(C.EdMaxProc, MaxSale)) C.EdMaxProc = QStringLiteral("100");
  }
  SelMCode = C.MgObject;
  SelCarCode = C.CarObject;
  SelCellCode = C.CellObject;
  GrSet.fill(0);
  // One bit a group: group 10 is bit 2 of byte 1. The limit of 208 keeps the byte index within
  // 0..25.
  for (int32_t g : C.GrChecked)
    if (g >= 0 && g < 208) GrSet[size_t(g / 8)] |= uint8_t(1u << (g % 8));
  SelCell = 0;
  if (!C.EdCell.isEmpty()) {
    SelCell = toInt(C.EdCell, &ok);
    if (!ok) {
      // The text must be emptied too, since headerPasses looks at the text to decide whether the
      // cell is a condition at all.
      C.EdCell.clear();
      SelCell = 0;
    }
  }
  SelCarNom = toInt(C.EdCarNom, &ok);
  if (!ok) SelCarNom = 0;
  SelOperCode = C.OperCode;
  klPasses_ = KlCondOnce(p.k, p.k_set);  // the condition and the marks as they are now
}

// Runs the register from start to end. The order matters: the conditions before the reading, the
// rows complete before anything prints or exports them, and the list of numbers last.
void TListNk::Work() {
  KlientCardsKept cards;  // each client's card read once for the run
  SelNomStr.clear();
  StGRep.clear();
  // A start time that is already set is kept.
  if (StartTime == 0) StartTime = fromQDateTime(sys::clock().now());
  ReadConditions();
  repStorage().RunTwin([&] { WorkFile(); }, [&] { WorkSQL(); });
  Print();
  VideoGrid();
  WriteExportFiles();
  if (InExportFile) InExportFile();
  if (C.CBoxSavePath && ExportInPathPPCAuto) ExportInPathPPCAuto();
  MakeSelNomStr();
}

void TListNk::MakeSelNomStr() {
  SelNomStr.clear();
  for (const TRecReport& r : StGRep) {
    // With debts shown, an invoice whose payments match its sum to within 0.009 is left out. A
    // difference of 0.01 either way keeps it in, so overpaid invoices stay.
    if (C.FVideoDolg && std::fabs(r.sump - r.plata) <= 0.009) continue;
    SelNomStr += QString::number(r.n) + QLatin1Char(';');
  }
}

// The first setting that is on picks the leading keys; ties go on to the date and then to the
// number.
int TListNk::StGRepComp(const TRecReport& a, const TRecReport& b) const {
  auto cmp = [](auto x, auto y) { return x < y ? -1 : (y < x ? 1 : 0); };
  auto cmpText = [](const QString& x, const QString& y) {
    const int c = QString::compare(x, y);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
  };
  int c = 0;
  if (C.CBoxSortCell) {
    c = cmp(a.CellCode, b.CellCode);
    if (c == 0) c = cmpText(a.pst, b.pst);
  } else if (C.FUseDateP) {
    if (C.CBoxSortKl) {
      // The cell's name is put before the buyer's, so buyers group by cell and run by name within
      // it.
      c = C.CBoxCell ? cmpText(a.cell_name + a.pst, b.cell_name + b.pst) : cmpText(a.pst, b.pst);
    }
    if (c == 0) c = cmp(a.pdate, b.pdate);
    if (c == 0) c = cmp(a.n, b.n);
  } else if (C.CBoxSortKl) {
    c = C.CBoxCell ? cmpText(a.cell_name + a.pst, b.cell_name + b.pst) : cmpText(a.pst, b.pst);
  } else if (C.CBoxPath) {
    c = cmp(a.car_nom, b.car_nom);
  }
  if (c == 0) c = cmp(a.dt, b.dt);
  if (c == 0) c = cmp(a.n, b.n);
  // The callers test only for a result below 0. A tie is therefore "not before" in both
  // directions, which is what the sort and the search need.
  return c == 0 ? 1 : c;  // never equal: every invoice keeps its row
}

void TListNk::SortRows() {
  // Stable: rows the order does not tell apart keep their reading order, as
  // each new row goes after the equal ones.
  // The order is found on the rows' places and the rows moved once each: a
  // row is large, and a sort of the rows moves each many times.
  std::vector<uint32_t> order(StGRep.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = uint32_t(i);
  std::stable_sort(order.begin(), order.end(),
                   [this](uint32_t x, uint32_t y) { return StGRepComp(StGRep[x], StGRep[y]) < 0; });
  // Moved along the cycles of the order, where they lie: place k takes the
  // row order[k], and a place done is marked as its own.
  for (size_t start = 0; start < order.size(); ++start) {
    // With order {2, 0, 1} row 0 is set aside, place 0 takes row 2, place 2 takes row 1, and place
    // 1 gets the row set aside.
    if (order[start] == start) continue;
    TRecReport keep = std::move(StGRep[start]);
    size_t at = start;
    for (;;) {
      const size_t from = order[at];
      order[at] = uint32_t(at);
      if (from == start) {
        StGRep[at] = std::move(keep);
        break;
      }
      StGRep[at] = std::move(StGRep[from]);
      at = from;
    }
  }
}

// The header count is the upper bound of new rows, as an invoice gives one row at most. With the
// room taken beforehand the rows are not moved while the list grows.
void TListNk::ReserveRows(qint64 headers) {
  if (headers <= 0) return;
  const size_t want = StGRep.size() + size_t(headers);
  if (want <= StGRep.capacity()) return;
  StGRep.reserve(want);
  // A large list's rows lie on huge pages: a fault every 2 MB, not every 4 KB.
  sys::adviseHugePages(StGRep.data(), StGRep.capacity() * sizeof(TRecReport));
}

// Puts one row into a list that is already in order, after the rows equal to it. On an unsorted
// list the search would give no meaningful place.
void TListNk::AddRow(TRecReport r) {
  auto it = std::upper_bound(StGRep.begin(), StGRep.end(), r,
                             [this](const TRecReport& x, const TRecReport& y) { return StGRepComp(x, y) < 0; });
  StGRep.insert(it, std::move(r));
}

// Decides from the header and the buyer's card alone, before any line is summed. It also leaves
// the date it tested in datt. With sql set, the number and flag tests and the test of the
// operator's access are passed over here.
bool TListNk::headerPasses(const Naklad_1& h, bool sql) {
  const Globals& g = globals();
  if (!sql) {
    if (h.n() < 1 || !h.f2()) return false;
    if (C.CBoxNotF1 ? (h.f1() || h.f3() || h.f4()) : !h.f1()) return false;
  }
  datt = C.FUseDateP ? h.ptime() : C.CBoxDD ? h.DatR() : EncodeDateSafe(h.d(), h.m(), h.g());
  // The time of day is dropped, so only the calendar date counts.
  if (C.FUseDateP || C.CBoxDD) datt = std::floor(datt);
  // The start of the period belongs to it, the end does not.
  if (datt < datb || datt >= date) return false;
  if (!sql && g.UserRep && !operList().IsAccessR(KlientDir().RightKl(h.h()), h.h(), false)) return false;
  if (!InSelKS(h.h())) return false;
  if (!klPasses_(h.kod())) return false;
  if (KodProv != 0 && KodProv != h.prov()) return false;
  if (KodOrg != -1 && KodOrg != h.org_code()) return false;
  if (!C.EdPrim.isEmpty() && !h.prim().contains(C.EdPrim, Qt::CaseSensitive)) return false;
  if (!C.EdCell.isEmpty() && h.CellCode() != SelCell) return false;
  // In these tests 1000 is the value that switches the condition off; for the operator below it is
  // -1.
  if (SelMCode != 1000 && !TestMCodeKl(h.kod(), SelMCode)) return false;
  if (SelCarCode != 1000 && SelCarCode != h.car_code()) return false;
  if (SelOperCode != -1 && SelOperCode != h.FirstOper()) return false;
  if (sql && SelCarNom != 0 && SelCarNom != h.car_nom()) return false;
  if (SelCellCode != 1000 && SelCellCode != KlientDir().CellCodeKl(h.kod())) return false;
  if (C.CBoxTCh && h.flag5() != 2) return false;
  // The route list takes only invoices with a number in the day that are not yet delivered.
  if (C.CBoxPath && !(h.n_day() >= 1 && h.StatusD() == 0)) return false;
  if (C.CBoxSF && h.dop_sf_n() < 1) return false;
  if (C.CBoxNotPrint && h.fprint()) return false;
  return true;
}

// Adds one line to the row of its invoice. Money is converted by the price currency chosen for the
// register, while quantities, volume, weight and boxes are added whatever the currency. In the
// database mode the prices are used as they come.
void TListNk::addLine(TRecReport& r, const Naklad_1& h, const Prihod_2& t, bool sql, bool& marked) {
  const Globals& g = globals();
  // Without this right the purchase sums and the markup stay at 0 in the row.
  const bool r31 = shell::CurrentOperDopRight(31);
  const double q = t.kol();
  // The purchase price the sums take, as the line's field would hold it.
  double cz = t.cz();
  if (!sql) {
    if (C.CBoxUseBuh) cz = t.cbut();
    // Starts from t.cz() again, so this setting wins over the one before it. A price of 200 with 5
    // percent becomes 210.
    if (C.CBoxTR) cz = StoreReal48(cz * (1 + t.snac(7) / 100));
  }
  // The factor of the money sums and the markup of the line.
  double f = 1, nacLine = q * (t.czg() - cz);
  bool money = true;
  if (!sql) {
    const double k = h.kurs();
    const bool rub = C.RGValRub == 0, cur = C.RGValRub == 1;
    if (!rub && !cur) {
      // Neither currency was chosen: the money fields stay at 0 and only the quantities are
      // counted.
      money = false;
    } else if (rub && !g.UseRub) {
      f = k;
      // The markup takes the purchase price at the rate of the purchase date, the sums take the
      // invoice's rate. For 2 pieces sold at 12 and bought at 10, rates 90 and 80, the markup is 2
      // * (1080 - 800) = 560, while the sums are 2160 and 1800. So the markup is not simply their
      // difference.
      nacLine = q * (t.czg() * k - cz * shell::GetKursOfDateCode(t.dt_pr()));
    } else if (cur && g.UseRub) {
      f = k != 0 ? 1 / k : 0;  // a rate of 0 adds nothing
      nacLine = k != 0 ? q * (t.czg() - cz) / k : 0;
    } else if (cur && !g.UseRub) {
      // The sums stay in currency with a factor of 1. The markup is worked out in roubles first
      // and brought back at the rate of the invoice's date, or set to 0 when there is no rate.
      const double R = shell::GetKursOfDate(h.d(), h.m(), h.g());
      nacLine = R != 0 ? q * (t.czg() * k - cz * shell::GetKursOfDateCode(t.dt_pr())) / R : 0;
    }
  }
  if (money) {
    const double si = q * t.cen() * f, sp = q * t.czg() * f, sz = q * cz * f;
    r.sumi += si;
    r.sump += sp;
    if (r31) r.zsum += sz;
    const double pnsp = t.pnsp(), pnds = t.pnds();
    // Both taxes are contained in the price, and the VAT is taken from what is left after the
    // sales tax. Of 126 with 5 and 20 percent the sales tax is 6, and of the remaining 120 the VAT
    // is 20.
    r.sum_nsp += sp * pnsp / (pnsp + 100);
    r.sum_nds += sp * (1 - pnsp / (pnsp + 100)) * pnds / (pnds + 100);
    // The line's rate is compared with the period's basic rate set in ReadConditions. Every other
    // rate, 0 included, goes to the second pair of fields.
    if (pnds == BaseNds().Rate) {
      r.SumRNDS20 += SumNDSInSum(false, sp, pnds);
      if (r31) r.SumZNDS20 += SumNDSInSum(false, sz, pnds);
    } else {
      r.SumRNDS10 += SumNDSInSum(false, sp, pnds);
      if (r31) r.SumZNDS10 += SumNDSInSum(false, sz, pnds);
    }
    if (r31) r.nac += nacLine;
  }
  r.sumb += q * t.cbut();
  r.sum_vol += q * t.vol();
  r.sum_grav += q * t.kmp2();
  // A pack size below 1 counts each piece as a box and keeps the division away from zero.
  r.sum_box += t.kmp() >= 1 ? q / t.kmp() : q;
  if (!sql) {
    // The price of the containers is added to the sums unless the setting takes them out.
    if (!C.CBoxTK) {
      const auto& b = g.BoxKinds;
      const double box = t.box1() * b[0].Price + t.box2() * b[1].Price + t.box3() * b[2].Price;
      r.sumi += box;
      r.sump += box;
      if (r31) r.zsum += box;
    }
    r.box1 += t.box1();
    r.box2 += t.box2();
    r.box3 += t.box3();
    // One such line is enough for the whole invoice; later lines do not take the mark back.
    if (t.art3() >= 1 && t.art3() <= 3) marked = true;
  }
}

// Fills the part of the row that comes from the header and the cards. It is called after the
// filters on the sums, so the lookups are spared for invoices that drop out.
void TListNk::fillRowTexts(TRecReport& r, const Naklad_1& h, bool sql) {
  r.dt = C.CBoxDD ? DateToPackDate(h.DatR()) : DMYToPackDate(h.d(), h.m(), h.g());
  r.n = h.n();
  r.d = h.d();
  r.m = h.m();
  r.g = h.g();
  r.ik = h.h();
  r.pk = h.kod();
  r.ist = KlientDir().NameKS(h.h()).left(55);
  QString pst;
  // Buyer 1001 takes the name written in the invoice; other buyers are named from the directory.
  if (h.kod() == 1001)
    pst = h.pl();
  else if (C.CBoxPath)
    pst = cellAndName(h.kod());
  else
    pst = NameKl(h.kod(), false);
  // The name fills 50 places and the code the next five, so the codes stand in one column and
  // buyers of the same name still sort apart.
  r.pst = (padCut(pst, 50) + QString::asprintf("%5d", h.kod())).left(55);
  r.comment = (h.prim().trimmed() + QLatin1Char(' ') + h.prim2().trimmed()).left(100);
  r.pdate = h.ptime();
  r.doc_type = h.prov();
  r.day_n = h.dop_day_n();
  r.box_count = h.box_count();
  r.car_nom = h.car_nom();
  r.car_code = h.car_code();
  r.org_code = h.org_code();
  r.cell_name = cellNameOf(h.kod()).left(6);
  r.TimePPC = h.ppc_time();
  r.Prim1 = h.prim();
  r.Prim2 = h.prov() >= 1 && h.prov() <= 200 ? listName(namedLists().ProvNames, h.prov()) : QStringLiteral(" ");
  r.Prim3 = h.prim3();
  r.ICar1 = h.ICar1();
  r.CellCode = h.CellCode();
  r.NomSF = h.dop_sf_n();
  // Phone and team come from the card of the buyer's group, not from the buyer's own.
  if (C.CBoxPath) {
    const int32_t gr = KlientDir().GrupKl(h.kod());
    r.Tel = KlientDir().TelKS(gr).left(15);
    Pk card;
    AttrKS(gr, card);
    r.Team = card.okkod02().trimmed().left(10);
  }
  if (!sql) {
    r.RealTime = h.LastTime();
    r.OperKod = h.LastOper();
  }
}

// The file walk: sums and filters the invoices, sorts the rows, then adds payments and trust
// records where the settings ask for them. The read lock is held to the end, so the later passes
// see the same state of the store.
void TListNk::WorkFile() {
  RepCopySwitch copy;
  copy.UseCopy();
  struct Hide {
    std::function<void(int, int)>& p;
    // Sends the closing progress call on every way out, an exception included. The callback is
    // held by reference and may be empty.
    ~Hide() {
      if (p) p(0, -1);
    }
  } hide{Progress};
  FlatStoreLocker lock(FlatLockRead);
  const Globals& g = globals();
  {
    // Both files looked at where they lie (under the read lock): a line's
    // sums read a few of its fields, and a copy of each invoice's lines
    // cost more than the walk.
    const qint64 n = RecordSpan<Naklad_1>(fileTable().nz_a).count();
    ReserveRows(n);
    qint64 i = 0;
    forEachDocumentInPlace<Naklad_1>(fileTable().nz_a.path, fileTable().nt_a.path, [&](const Naklad_1& h, auto lines) {
      if (Progress && (i % 256 == 0)) Progress(1, int(i * 100 / std::max<qint64>(n, 1)));
      ++i;
      if (!headerPasses(h, false)) return;
      TRecReport r;
      StCount = 0;
      bool marked = false;
      const LinesInPlace ls = lines();
      for (qint64 j = 0; j < ls.size(); ++j) {
        // The fields the sums read, of the line a few ahead.
        const Prihod_2* ahead = &ls[j];
        prefetchFields(ahead, LinesInPlace::kAhead, 25, 31);
        prefetchFields(ahead, LinesInPlace::kAhead, 242, 369);
        prefetchFields(ahead, LinesInPlace::kAhead, 431, 494);
        const Prihod_2& t = ls[j];
        if (SelSek != -1 && SelSek != t.sek()) continue;
        if (!grSetEmpty() && !inGrSet(t.s())) continue;
        if (C.FlagRGT && !IsGrupRight(t.s())) continue;
        ++StCount;
        addLine(r, h, t, false, marked);
      }
      // An invoice of which no line met the section and group conditions gives no row.
      if (StCount < 1) return;
      if (g.SaleVK) {
        const double disc = InvoiceRateDiscount(h);
        // The lower limit is left out and the upper one belongs to the range: from 0 to 10, a
        // discount of 0 fails and one of 10 passes.
        if (!(MinSale < disc && disc <= MaxSale)) return;
      }
      // Returns are known by a negative sum, so this test has to wait until the lines are added
      // up.
      if (C.CBoxReturn && !(r.sump < 0)) return;
      if (g.UseMark && C.CBoxMark && !marked) return;
      fillRowTexts(r, h, false);
      StGRep.push_back(std::move(r));
    }, LineReads::Mapped);
  }
  // Must come before the passes below, because they hold rows by their place and a later sort
  // would send the sums to the wrong invoices.
  SortRows();
  // Rows by (buyer, number) and by number for the two passes below.
  if (C.FVideoDolg) AddFilePayments();
  std::multimap<int32_t, size_t> byNumber;
  for (size_t i = 0; i < StGRep.size(); ++i) byNumber.emplace(StGRep[i].n, i);
  if (C.CBoxDCount && fs::exists(fileTable().trust.path)) {
    OpenFile<TTrustRec> tr(fileTable().trust);
    const qint64 n = tr.file.count();
    for (qint64 i = 0; i < n; ++i) {
      if (Progress && (i % 256 == 0)) Progress(3, int(i * 100 / std::max<qint64>(n, 1)));
      const TTrustRec t = tr.file.read(i);
      if (t.n() < 1) continue;
      auto [b, e] = byNumber.equal_range(t.DocNom());
      for (auto it = b; it != e; ++it) {
        ++StGRep[it->second].DCount;
        // The count grows with every record of the invoice, but the status is that of the last one
        // read.
        StGRep[it->second].Status = t.Status();
      }
    }
  }
}

namespace {

// The rows by (buyer, number): an open table of each key's last row, the
// rows of one key chained from it.
class RowsByKey {
 public:
  explicit RowsByKey(const std::vector<TRecReport>& rows) : heads_(rows.size()), next_(rows.size(), kNone) {
    for (size_t i = 0; i < rows.size(); ++i) {
      // Rows 0 and 3 of one key end with the head at 3, next_[3] at 0 and next_[0] at the end
      // mark. The head is used before the next emplace, which might move the table.
      uint32_t& head = *heads_.emplace(key(rows[i].pk, rows[i].n), kNone).first;
      next_[i] = head;
      head = uint32_t(i);
    }
  }
  // f(row) for every row of the buyer and number.
  template <class F>
  void each(int32_t kl, int32_t n, F f) const {
    const uint32_t* head = heads_.find(key(kl, n));
    // A key without rows starts at the end mark, so the loop does nothing.
    for (uint32_t i = head ? *head : kNone; i != kNone; i = next_[i]) f(i);
  }

 private:
  static constexpr uint32_t kNone = UINT32_MAX;
  // The buyer fills the upper half and the number the lower. Going through uint32_t keeps a
  // negative number from spreading its sign into the buyer's half.
  static uint64_t key(int32_t kl, int32_t n) { return uint64_t(uint32_t(kl)) << 32 | uint32_t(n); }
  FlatIndex<uint64_t, uint32_t, SpreadHash> heads_;
  std::vector<uint32_t> next_;
};

}  // namespace

// Adds the payments of the balance file to the rows of the same buyer and invoice number. The rows
// must already be in their final order and stay unchanged while byBuyer is in use.
void TListNk::AddFilePayments() {
  const RowsByKey byBuyer(StGRep);
  RecordSpan<TAccountRec> bal(fileTable().balans);
  const qint64 n = bal.count();
  constexpr qint64 kChunk = 1024;  // operations between two progress calls
  for (qint64 from = 0; from < n; from += kChunk) {
    if (Progress) Progress(2, int(from * 100 / std::max<qint64>(n, 1)));
    // The operations where they lie: only the payment's fields are read.
    const qint64 cnt = std::min(kChunk, n - from);
    const auto* recs = reinterpret_cast<const TAccountRec*>(bal.view(from, cnt));
    for (qint64 j = 0; j < cnt; ++j) {
      // The fields read lie at 172..413 and 731..735 of each operation.
      prefetchFields(recs + j, 8, 172, 413);
      prefetchFields(recs + j, 8, 731, 735);
      const TAccountRec& a = recs[j];
      if (a.n() < 1) continue;
      const int32_t kl = a.KodI();
      // An operation can pay the invoice it names itself and those in its split slots; both kinds
      // are added to the paid sum.
      byBuyer.each(kl, a.DNom(), [&](uint32_t i) { StGRep[i].plata += a.Sum(); });
      // The slots that name an invoice (rows are numbered from 1), in order.
      for (uint64_t named = a.usedSplitSlots(); named; named &= named - 1) {
        const int k = std::countr_zero(named);
        byBuyer.each(kl, a.DNomAr(k), [&](uint32_t i) { StGRep[i].plata += a.SumAr(k); });
      }
    }
  }
}

// The database walk: reads the headers, filters them and sums their lines by blocks, sorts the
// rows, then adds payments and trust records. Without a query for the headers it ends with no
// rows.
void TListNk::WorkSQL() {
  struct Hide {
    std::function<void(int, int)>& p;
    ~Hide() {
      if (p) p(0, -1);
    }
  } hide{Progress};
  LineQueries = 0;
  if (Progress) Progress(0, 20);
  const bool r31 = shell::CurrentOperDopRight(31);
  // The query's ready totals will do only when no section or group narrows the lines and no column
  // needs VAT or weight.
  const bool shortcut = SelSek == -1 && grSetEmpty() && !C.CBoxZNDS && !C.CBoxRNDS && !C.CBoxGrav;
  TDmReports& dm = DataModReports();
  fb::Query* q = C.CBoxEvent ? dm.SelectRepNklSumAndBonusForListNoBuf(db, de, KodProv, KodOrg, -1, -1, C.CBoxNotF1,
                                                                       C.FUseDateP, C.CBoxDD)
                             : dm.SelectRepNklSumForListNoBuf(db, de, KodProv, KodOrg, -1, -1, C.CBoxNotF1,
                                                              C.FUseDateP, C.CBoxDD);
  if (!q) return;
  // The headers are read whole first: the directory's lookups and the line
  // queries below use the data module's statements too.
  struct Head {
    Naklad_1 h;
    int32_t id = 0;
    double cen = 0, czg = 0, cz = 0, pack = 0, sumEvent = 0;
    QString infoEvent;
  };
  std::vector<Head> heads;
  try {
    QueryCloser closer{q};
    q->open();
    // The queries may differ in their columns, so the optional ones are looked up once before the
    // loop.
    const bool totals = q->hasField(QStringLiteral("DOCS_CEN"));
    const bool pack = q->hasField(QStringLiteral("PACK_COUNT"));
    const bool ev = q->hasField(QStringLiteral("SUM_EVENT")), info = q->hasField(QStringLiteral("INFO_EVENT"));
    for (; !q->eof(); q->next()) {
      Head x;
      x.h = TDmDocs::FieldsToZagNkl(*q);
      x.id = q->asInt(QStringLiteral("NZ_ID"));
      if (totals) {
        x.cen = TDmDocs::FieldsToCen(*q);
        x.czg = TDmDocs::FieldsToCzg(*q);
        x.cz = TDmDocs::FieldsToCz(*q);
      }
      if (pack && !q->isNull(QStringLiteral("PACK_COUNT"))) x.pack = q->asDouble(QStringLiteral("PACK_COUNT"));
      if (ev && !q->isNull(QStringLiteral("SUM_EVENT"))) x.sumEvent = q->asDouble(QStringLiteral("SUM_EVENT"));
      if (info && !q->isNull(QStringLiteral("INFO_EVENT")))
        x.infoEvent = q->asText(QStringLiteral("INFO_EVENT")).left(50);
      heads.push_back(std::move(x));
    }
  } catch (const std::exception& e) {
    qWarning("register: %s", e.what());  // what was read is listed
  }
  std::map<QString, TKlElem> cache;  // the buyers' cards read in this run
  TDataModCore::TGrSet gs{};
  std::copy(GrSet.begin(), GrSet.end(), gs.begin());
  // A choice of goods also forces the walk over the lines, since the ready totals cover the whole
  // invoice.
  const bool byLines = !shortcut || !C.ListSelModel.isEmpty();
  const bool inTrans = !C.ListSelModel.isEmpty() && q->transaction();
  // The lines and goods groups of a block of invoices come in a statement or
  // a few over their IDs' ranges, not one an invoice; only a block's lines
  // are held, however long the period, in lists kept from block to block.
  constexpr size_t kBlock = 256;
  std::vector<std::vector<Prihod_2>> lines(kBlock);
  std::unordered_map<int32_t, size_t> slotOf;  // an invoice's list: its place in the block
  std::map<int32_t, TDataModCore::TGrSet> groups;
  std::vector<char> passes;
  for (size_t from = 0; from < heads.size(); from += kBlock) {
    const size_t to = std::min(heads.size(), from + kBlock);
    std::vector<int32_t> ids;
    // The header's verdict is kept here, as both the line reading and the row building of the
    // block need it.
    passes.assign(to - from, 0);
    for (size_t i = from; i < to; ++i)
      if ((passes[i - from] = headerPasses(heads[i].h, true))) ids.push_back(heads[i].id);
    const std::vector<std::pair<int32_t, int32_t>> ranges = idRanges(ids);
    if (byLines) {
      slotOf.clear();
      for (size_t i = from; i < to; ++i) {
        // Clearing keeps the memory, so later blocks reuse it.
        lines[i - from].clear();
        if (passes[i - from]) slotOf.emplace(heads[i].id, i - from);
      }
      for (const auto& [lo, hi] : ranges) {
        ++LineQueries;
        try {
          fb::Query* lq = inTrans ? dm.SelectRepNklTlRange(lo, hi, SelSek, gs, &C.ListSelModel, *q->transaction())
                                  : dm.SelectRepNklTlRange(lo, hi, SelSek, gs);
          if (!lq) continue;
          QueryCloser lc{lq};
          for (lq->open(); !lq->eof(); lq->next()) {
            // Only invoices that passed have a place in slotOf, so lines of another invoice that
            // come with a range are dropped.
            const auto it = slotOf.find(lq->asInt(QStringLiteral("ID")));
            if (it != slotOf.end()) lines[it->second].push_back(TDmDocs::FieldsToRecTl(*lq));
          }
        } catch (const std::exception& e) {
          qWarning("register: %s", e.what());  // what was read is listed
        }
      }
    }
    groups.clear();
    if (C.CBoxPath)
      for (const auto& [lo, hi] : ranges) groups.merge(DataModDocs().SelectNklGrSetRange(lo, hi));
    for (size_t i = from; i < to; ++i) {
      if (!passes[i - from]) continue;
      const Head& x = heads[i];
      const Naklad_1& h = x.h;
      TRecReport r;
      StCount = 0;
      bool marked = false;
      if (!byLines) {
        r.sumi = x.cen;
        r.sump = x.czg;
        if (r31) {
          r.zsum = x.cz;
          r.nac = r.sump - r.zsum;
        }
        r.sum_box = x.pack;
        // Stands for the lines that were not read, so that the test for an empty invoice lets the
        // row through.
        StCount = 1;
      } else {
        for (const Prihod_2& t : lines[i - from]) {
          ++StCount;
          addLine(r, h, t, true, marked);
        }
      }
      if (StCount < 1) continue;
      if (C.CBoxReturn && !(r.sump < 0)) continue;
      fillRowTexts(r, h, true);
      if (C.CBoxDogN || C.CBoxINN) {
        const Pk card = KlientDir().AttrKS(h.kod(), cache);
        r.DopInfo1 = card.okkod01().left(50);
        r.DopInfo2 = (card.DogNum().trimmed() + QLatin1Char(' ') + card.tel().trimmed()).left(50);
        r.DopInfo3 = card.inn().left(15);
      }
      if (C.CBoxEvent) {
        r.SumEvent = x.sumEvent;
        r.InfoEvent = x.infoEvent;
      }
      if (C.CBoxPath) {
        const auto g = groups.find(x.id);
        const TDataModCore::TGrSet set = g != groups.end() ? g->second : TDataModCore::TGrSet{};
        // The first group of the invoice whose name carries a number of 1 or more in braces clears
        // the flag, and the search stops there.
        for (int gr = 1; gr <= 200; ++gr)
          if ((set[size_t(gr / 8)] >> (gr % 8) & 1) && BraceNumber(GrupNameStr(gr)) >= 1) {
            r.FlagControlBox = false;
            break;
          }
      }
      StGRep.push_back(std::move(r));
    }
  }
  // As in the file walk, the rows are put in order before the maps below store their places.
  SortRows();
  if (Progress) Progress(0, 30);
  if (C.FVideoDolg) {
    std::multimap<std::pair<int32_t, int32_t>, size_t> byBuyer;
    for (size_t i = 0; i < StGRep.size(); ++i) byBuyer.emplace(std::make_pair(StGRep[i].pk, StGRep[i].n), i);
    if (fb::Query* b = dm.SelectRepBalansAllNoBuf()) {
      QueryCloser bc{b};
      // An error here leaves the rows with the payments added up to that point.
      try {
        b->open();
        for (; !b->eof(); b->next()) {
          TAccountRec a;
          TDmMoney::FieldsToBalans(*b, a);
          auto [x, y] = byBuyer.equal_range({a.KodI(), a.DNom()});
          for (auto it = x; it != y; ++it) StGRep[it->second].plata += a.Sum();
        }
      } catch (const std::exception&) {
      }
    }
  }
  if (C.CBoxDCount) {
    std::multimap<int32_t, size_t> byNumber;
    for (size_t i = 0; i < StGRep.size(); ++i) byNumber.emplace(StGRep[i].n, i);
    if (fb::Query* t = DataModJournals().SelectFTrust()) {
      QueryCloser tc{t};
      // Here too an error keeps the rows and the counts reached so far.
      try {
        t->open();
        for (; !t->eof(); t->next()) {
          const TTrustRec tr = TDmJournals::FieldsToTrust(*t);
          auto [x, y] = byNumber.equal_range(tr.DocNom());
          for (auto it = x; it != y; ++it) {
            ++StGRep[it->second].DCount;
            StGRep[it->second].Status = tr.Status();
          }
        }
      } catch (const std::exception&) {
      }
    }
  }
}

// A width outside 15..50, or text that is no number, gives 25; so 14 and 51 both become 25.
int TListNk::LNameWidth() const {
  bool ok = false;
  const int v = C.EdLName.trimmed().toInt(&ok);
  return ok && v >= 15 && v <= 50 ? v : 25;
}

// Also stores the bare file name in PrintFN, so each call changes which print file the object
// remembers.
QString TListNk::printPath(const QString& prefix) {
  PrintFN = prefix + ComponentName + QStringLiteral(".txt");
  return globals().DirTemp + QLatin1Char('/') + PrintFN;
}

void ListNkStartClient(TParamRec& p) {
  // A starting condition that is only the default buyer becomes -1. Marked buyers, another buyer
  // or a code up to 1000 are left as they are.
  if (p.k_set.isEmpty() && p.k > 1000 && p.k == globals().DefKodPst) p.k = -1;
}

}  // namespace lmw::reports
