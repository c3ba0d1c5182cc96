/*
 * Computes balances at a date and the turnover of a period from documents and money records, read
 * either from the data folder's files or by SQL, and prints them through a blank. BalanceFile and
 * BalanceSQL turn each document into signed amounts and pass them to a TBalanceTarget, which
 * decides how rows and groups are kept. The turnover report first takes its parameters and empties
 * its lists in Compute, then the storage side fills them; the stock report gathers a single list.
 * On the file side a document dated on the end date itself is not counted.
 */
#include "reports/analytics/AnalitBlanks.h"

#include "base/Dates.h"
#include "base/Globals.h"
#include "base/messages/MessageBox.h"
#include "clients/InitOst.h"
#include "db/dm/Docs.h"
#include "db/dm/Money.h"
#include "db/dm/Reports.h"
#include "db/QueryWalk.h"
#include "model/clients/KlientCard.h"
#include "print/forms/BlankContext.h"
#include "print/forms/RunBlank.h"
#include "reports/analytics/AnalyticsStorage.h"
#include "reports/analytics/DocWalk.h"
#include "reports/framework/RepConditions.h"
#include "reports/framework/RepCopy.h"
#include "reports/framework/RepStorage.h"
#include "service/InitBaz.h"
#include "store/DocumentWalk.h"
#include "store/FileTable.h"
#include "store/lock/FlatStoreLock.h"
#include "store/records/RecordsMoney.h"
#include "store/TypedFile.h"

namespace lmw::reports {

namespace {

// Used for both file and SQL headers, so the two sides leave out the same documents: n below 1, or
// either of f1 and f2 not set.
template <class Head>
bool analitCounted(const Head& z) {
  return z.n() >= 1 && z.f1() && z.f2();
}

// The result is compared as a plain integer, so the bounds must be packed by the same function.
template <class Head>
int32_t analitPacked(const Head& z) {
  return DMYToPackDate(z.d(), z.m(), z.g());
}

// Line products of a store that keeps currency accounts are converted by the
// header's rate.
bool convertsByRate() {
  const Globals& g = globals();
  return g.FlagUseVal && !g.UseRub;
}

double fullYearDate(uint16_t d, uint16_t m, uint16_t g) { return EncodeDateSafe(d, m, g); }

// The sums of an SQL header's totals.
DocSums sqlSums(const fb::Query& q, bool revaluation) {
  // Blanks the same fields as LineSums, so that both sides fill the columns alike: without
  // ZakCenRep Z is 0, and for a revaluation G is 0 too.
  const bool z = globals().ZakCenRep;
  DocSums s;
  s.C = TDmDocs::FieldsToCen(q);
  s.Z = z ? TDmDocs::FieldsToCz(q) : 0;
  s.G = (!revaluation || z) ? TDmDocs::FieldsToCzg(q) : 0;
  s.S = TDmDocs::FieldsToSum(q);
  return s;
}

void analitTick(const BalanceRun& run, int pos, int max, int stage) {
  if (run.progress) run.progress(pos, max, stage, run.stages);
}

}  // namespace

// Sums kol * kurs times each of the four prices, in long double, and narrows to double once at the
// end. A line with kol 3, kurs 2 and cen 10 adds 60 to C. Without ZakCenRep Z is returned as 0,
// and so is G for a revaluation. An empty list gives zeros.
DocSums LineSums(const std::vector<Prihod_2>& lines, double kurs, bool revaluation) {
  const bool z = globals().ZakCenRep;
  long double c = 0, cz = 0, g = 0, s = 0;
  for (const Prihod_2& t : lines) {
    const long double k = static_cast<long double>(t.kol()) * kurs;
    c += k * t.cen();
    cz += k * t.cz();
    g += k * t.czg();
    s += k * t.sum();
  }
  DocSums r;
  r.C = double(c);
  r.Z = z ? double(cz) : 0;
  r.G = (!revaluation || z) ? double(g) : 0;
  r.S = double(s);
  return r;
}

// ---- balances at a date ----

void BalanceDebts(TBalanceTarget& t, const BalanceRun& run) {
  const std::vector<TInitOstElem>& list = LoadInitOstList(true, run.org);
  const int n = int(list.size());
  // Frees the loaded list on every way out, also when the target or the progress callback throws.
  // The list above is only a reference, so nothing may keep it past this function.
  struct Free {
    ~Free() { FreeInitOstList(); }
  } free;
  for (int i = 0; i < n; ++i) {
    analitTick(run, i, n, run.firstStage);
    const int32_t kod = list[size_t(i)].Rec.Kod();
    const double sum = list[size_t(i)].Rec.SumOstR();
    // A code that already has a row (an earlier entry's group) adds to it:
    // the entry's own debt must not be lost.
    t.addOwn(kod, sum, sum);
    // Only codes above 1000 pass their debt on to groups: 1005 posts to its own row and its
    // groups, 50 to its own row alone.
    if (kod > 1000) t.addGroups(kod, sum, sum);
  }
}

void BalanceStock(TBalanceTarget& t, const BalanceRun& run) {
  // The sums must be calculated before the getters below read them.
  CalcInitSumKS();
  // Covers codes 0 to 100 inclusive, hence 101 steps of progress. A code with both sums zero posts
  // nothing and so gets no row from here.
  for (int32_t n = 0; n <= 100; ++n) {
    analitTick(run, n, 101, run.firstStage + 1);
    const double z = GetInitSumZKS(n), u = GetInitSumUKS(n);
    if (z != 0 || u != 0) t.addOwn(n, z, u);
  }
}

namespace {

// The documents' amounts of a balance, whichever side read them.
struct BalancePost {
  // Signs carry the direction: an amount taken from a code is negative, one given to it is
  // positive. The second argument goes to OstZ and the third to OstR in the targets below. The
  // target is held by reference and must outlive this object.
  TBalanceTarget& t;
  void both(int32_t code, double z, double r) {
    t.addOwn(code, z, r);
    t.addGroups(code, z, r);
  }
  // With Z 100 and C 130, kp and its groups get -100 in both columns, while h gets 100 and 130.
  void receipt(int32_t kp, int32_t h, const DocSums& s) {
    both(kp, -s.Z, -s.Z);
    t.addOwn(h, s.Z, s.C);
  }
  // With Z 100, C 130 and G 120, kod and its groups get 120 in both columns, while h gets -100 and
  // -130.
  void invoice(int32_t kod, int32_t h, const DocSums& s) {
    both(kod, s.G, s.G);
    t.addOwn(h, -s.Z, -s.C);
  }
  // Only differences are posted. With Z 100, G 120, C 130 and S 150, kp and its groups get -20 in
  // both columns and h gets 20 in both. When Z and G are blanked, only h's second column can
  // change.
  void revaluation(int32_t kp, int32_t h, const DocSums& s) {
    both(kp, -(s.G - s.Z), -(s.G - s.Z));
    t.addOwn(h, s.G - s.Z, s.S - s.C);
  }
  // What leaves hi is valued by C and what arrives at hp by G, so the second column's total can
  // change although Z only moves across. No groups are touched.
  void transfer(int32_t hi, int32_t hp, const DocSums& s) {
    t.addOwn(hi, -s.Z, -s.C);
    t.addOwn(hp, s.Z, s.G);
  }
  // A production act writes its materials off the issuing account and takes
  // its product onto the receiving one, each at the act's own prices.
  void act(int32_t hi, int32_t hp, const DocSums& materials, const DocSums& product) {
    t.addOwn(hi, -materials.Z, -materials.C);
    t.addOwn(hp, product.Z, product.C);
  }
  // Each side decides for itself whether it has groups, so a payment between code 50 and code 1005
  // posts groups for 1005 only.
  void money(int32_t kodi, int32_t kodp, double sum) {
    t.addOwn(kodi, -sum, -sum);
    if (kodi > 1000) t.addGroups(kodi, -sum, -sum);
    t.addOwn(kodp, sum, sum);
    if (kodp > 1000) t.addGroups(kodp, sum, sum);
  }
};

}  // namespace

void BalanceFile(TBalanceTarget& t, const BalanceRun& run) {
  BalanceDebts(t, run);
  // The guards give the copy and the lock back on every way out.
  RepCopySwitch copy;
  copy.UseCopy();
  // Taken after the copy is chosen and, being declared later, released before the copy is given
  // back.
  FlatStoreLocker lock(FlatLockRead);
  BalanceStock(t, run);
  const FileTable& ft = fileTable();
  BalancePost post{t};
  const bool rate = convertsByRate();
  // The value 1000 means all organisations.
  auto orgOk = [&](int32_t org) { return run.org == 1000 || run.org == org; };
  // The comparison is strict: this is the balance before the day run.date begins.
  auto take = [&](const auto& z) { return analitCounted(z) && analitPacked(z) < run.date; };
  // Debts and stock have used the first two stages. With firstStage 5 the receipts are 7, invoices
  // 8, revaluations 9, transfers and acts 10 and money 11, so a following balance can start at 12.
  // A new walk with a stage of its own would shift the numbers that the callers pass in.
  int stage = run.firstStage + 2;
  walkDocs<Prihod_1>(ft.pz_a, ft.pt_a, run.progress, stage, run.stages, [&](const Prihod_1& z, auto lines) {
    if (!take(z) || !orgOk(z.org_code())) return;
    post.receipt(z.k_p(), z.h(), LineSums(lines(), rate ? z.kurs() : 1, false));
  });
  walkDocs<Naklad_1>(ft.nz_a, ft.nt_a, run.progress, ++stage, run.stages, [&](const Naklad_1& z, auto lines) {
    if (!take(z) || !orgOk(z.org_code())) return;
    post.invoice(z.kod(), z.h(), LineSums(lines(), rate ? z.kurs() : 1, false));
  });
  walkDocs<Prihod_1>(ft.az_a, ft.at_a, run.progress, ++stage, run.stages, [&](const Prihod_1& z, auto lines) {
    if (!take(z) || !orgOk(z.org_code())) return;
    post.revaluation(z.k_p(), z.h(), LineSums(lines(), rate ? z.kurs() : 1, true));
  });
  walkDocs<Vdok_1>(ft.vz_a, ft.vt_a, run.progress, ++stage, run.stages, [&](const Vdok_1& z, auto lines) {
    if (!take(z)) return;
    post.transfer(z.hi(), z.hp(), LineSums(lines(), rate ? z.kurs() : 1, false));
  });
  // Acts have no organisation, as transfers; they share the transfers' stage.
  walkDocs<Work_1>(ft.wz_a, ft.wt_a, run.progress, stage, run.stages, [&](const Work_1& z, auto lines) {
    if (!take(z)) return;
    const double k = rate ? z.kurs() : 1;
    // The act's product is one line, wrapped in a list so that LineSums values it by the same rule
    // and rate as the materials.
    post.act(z.hi(), z.hp(), LineSums(lines(), k, false), LineSums({z.tl()}, k, false));
  });
  ++stage;
  TypedFile<TAccountRec> money(ft.balans.path);
  money.open();
  const qint64 n = money.count();
  for (qint64 i = 0; i < n; ++i) {
    // Progress is reported on every 256th record, starting with the first.
    if (i % 256 == 0) analitTick(run, int(i), int(n), stage);
    const TAccountRec b = money.read(i);
    if (b.n() < 1 || analitPacked(b) >= run.date || !orgOk(b.org_code())) continue;
    post.money(b.KodI(), b.KodP(), b.Sum());
  }
  money.close();
}

// The database keeps no production acts: the file side alone counts them.
void BalanceSQL(TBalanceTarget& t, const BalanceRun& run) {
  // Takes the document totals ready from the queries instead of summing lines. The date range is
  // the query's work, so the callbacks test only the header. Stage numbers match those of
  // BalanceFile, which lets the turnover report use either.
  BalanceDebts(t, run);
  BalanceStock(t, run);
  auto& dm = DataModReports();
  BalancePost post{t};
  const TDateTime e = run.dateSql;
  analitTick(run, 5, 100, run.firstStage + 2);
  forEachRow(dm.SelectRepPrhSum(0, e, -1, run.org, -1, -1), nullptr, [&](const fb::Query& q) {
    const Prihod_1 z = TDmDocs::FieldsToZagPrh(q);
    if (analitCounted(z)) post.receipt(z.k_p(), z.h(), sqlSums(q, false));
  });
  analitTick(run, 10, 100, run.firstStage + 3);
  forEachRow(dm.SelectRepNklSumNoBuf(0, e, -1, run.org, -1, -1), nullptr, [&](const fb::Query& q) {
    const Naklad_1 z = TDmDocs::FieldsToZagNkl(q);
    if (analitCounted(z)) post.invoice(z.kod(), z.h(), sqlSums(q, false));
  });
  analitTick(run, 20, 100, run.firstStage + 4);
  forEachRow(dm.SelectRepRePrSum(0, e, -1, run.org, -1, -1), nullptr, [&](const fb::Query& q) {
    const Prihod_1 z = TDmDocs::FieldsToZagPrh(q);
    if (analitCounted(z)) post.revaluation(z.k_p(), z.h(), sqlSums(q, true));
  });
  analitTick(run, 30, 100, run.firstStage + 5);
  forEachRow(dm.SelectRepVnkSumNoBuf(0, e, -1, run.org, -1, -1), nullptr, [&](const fb::Query& q) {
    const Vdok_1 z = TDmDocs::FieldsToZagVnk(q);
    if (analitCounted(z)) post.transfer(z.hi(), z.hp(), sqlSums(q, false));
  });
  analitTick(run, 40, 100, run.firstStage + 6);
  forEachRow(dm.SelectRepBalansNoBuf(0, e, run.org, -1, -1), nullptr, [&](const fb::Query& q) {
    TAccountRec b;
    TDmMoney::FieldsToBalans(q, b);
    post.money(b.KodI(), b.KodP(), b.Sum());
  });
}

// ---- the turnover analysis ----

namespace {

// A sorted list's target: the code's row and the whole chain of its groups.
class WalkTarget final : public TBalanceTarget {
 public:
  explicit WalkTarget(TOstAnalitList& l) : l_(l) {}
  void addOwn(int32_t code, double z, double r) override { add(code, z, r); }
  void addGroups(int32_t code, double z, double r) override {
    // At least one group is always posted, and the walk ends with the first code below 1001, which
    // gets the amount too. If GrupKl gives 1200 for 1500 and 0 for 1200, then rows 1200 and 0 are
    // added to. A chain of groups must therefore never lead back into itself, or the loop would
    // not end.
    do {
      code = GrupKl(code);
      add(code, z, r);
    } while (code >= 1001);
  }

 private:
  void add(int32_t code, double z, double r) {
    // The key is the code as decimal text, the same form that FindOst0 and FindOst1 look up. An
    // existing row is kept and added to.
    auto [it, fresh] = l_.try_emplace(QString::number(code), TOstAnalit::CreateNul(code));
    it->second.OstZ += z;
    it->second.OstR += r;
  }
  TOstAnalitList& l_;
};

}  // namespace

namespace {

// One step of a turnover row's group walk. An account's card keeps 0 for
// "no group" (every account of a new store does): its walk goes on to the
// row of the unknown group, not back into account 0's own row.
int32_t walkGroup(int32_t code) {
  const int32_t g = GrupKl(code);
  // With GrupKl giving 0, code 50 goes on to -1, while code 1500 goes on to 0.
  return g == 0 && code <= 1000 ? -1 : g;
}

}  // namespace

// Finds or creates the row. The code is 64-bit because money() passes combined codes; the key is
// made from the full value.
TObAnalit& TAnalitOborot::row(TObAnalitList& l, int64_t code) {
  auto [it, fresh] = l.try_emplace(QString::number(code), TObAnalit::CreateNul(int32_t(code)));
  return it->second;
}

// Calls add with the whole amount for the code's own row, for every group above it and for the
// code below 1001 that ends the chain. An account 50 without a group thus fills rows 50 and -1.
void TAnalitOborot::addWalk(TObAnalitList& l, int32_t code, const std::function<void(TObAnalit&)>& add) {
  add(row(l, code));
  do {
    code = walkGroup(code);
    add(row(l, code));
  } while (code >= 1001);
}

// Unlike row(), the Find methods never create a row: a code that had no movement gives null. The
// pointers do not survive the next Compute, which clears the lists.
TObAnalit* TAnalitOborot::Find(int32_t code) {
  auto it = LstOb.find(QString::number(code));
  return it == LstOb.end() ? nullptr : &it->second;
}
TObAnalit* TAnalitOborot::FindOb2(int32_t code) {
  auto it = LstOb2.find(QString::number(code));
  return it == LstOb2.end() ? nullptr : &it->second;
}
TOstAnalit* TAnalitOborot::FindOst0(int32_t code) {
  auto it = LstOst0.find(QString::number(code));
  return it == LstOst0.end() ? nullptr : &it->second;
}
TOstAnalit* TAnalitOborot::FindOst1(int32_t code) {
  auto it = LstOst1.find(QString::number(code));
  return it == LstOst1.end() ? nullptr : &it->second;
}

// Here the field and not the sign tells the direction: kp and its groups collect in the ObK
// fields, h in the ObD fields. The row of h is not walked up to its groups.
void TAnalitOborot::receipt(int32_t kp, int32_t h, const DocSums& s) {
  addWalk(LstOb, kp, [&](TObAnalit& o) {
    o.ObKZ += s.Z;
    o.ObKR += s.C;
  });
  TObAnalit& a = row(LstOb, h);
  a.ObDZ += s.Z;
  a.ObDR += s.C;
  a.ObDU += s.C;
}

// The list is a parameter because the period's invoices go to LstOb, while WorkAdd2 and its SQL
// twin gather theirs in LstOb2. TovObZ and TovObR are filled on the row of h only.
void TAnalitOborot::invoice(TObAnalitList& l, int32_t kod, int32_t h, const DocSums& s) {
  addWalk(l, kod, [&](TObAnalit& o) {
    o.ObDZ += s.Z;
    o.ObDR += s.G;
    o.ObDU += s.C;
  });
  TObAnalit& a = row(l, h);
  a.ObKZ += s.Z;
  a.ObKR += s.G;
  a.ObKU += s.C;
  a.TovObZ += s.Z;
  a.TovObR += s.G;
}

void TAnalitOborot::revaluation(int32_t kp, int32_t h, const DocSums& s) {
  // A lowered value stays in the same fields as a negative amount: G 90 and Z 100 add -10 to both
  // ObK and ObD fields.
  const double d = s.G - s.Z;
  addWalk(LstOb, kp, [&](TObAnalit& o) {
    o.ObKZ += d;
    o.ObKR += d;
  });
  TObAnalit& a = row(LstOb, h);
  a.ObDZ += d;
  a.ObDR += d;
  a.ObDU += s.S - s.C;
}

void TAnalitOborot::transfer(int32_t hi, const DocSums& s) {
  TObAnalit& a = row(LstOb, hi);
  const double d = s.G - s.C;
  // Only the change of value is kept, always as a positive figure on one of two fields: C 130 and
  // G 150 add 20 to ObDDeltaU, C 150 and G 130 add 20 to ObKDeltaU. Only the row of hi is touched.
  if (d > 0)
    a.ObDDeltaU += d;
  else
    a.ObKDeltaU += s.C - s.G;
}

// Each side counts only where its account is taken, as a receipt's or a
// sale's account side does.
void TAnalitOborot::act(int32_t hi, int32_t hp, const DocSums& materials, const DocSums& product) {
  if (shOk(hi)) {
    TObAnalit& a = row(LstOb, hi);
    a.ObKZ += materials.Z;
    a.ObKR += materials.C;
    a.ObKU += materials.C;
  }
  if (shOk(hp)) {
    TObAnalit& a = row(LstOb, hp);
    a.ObDZ += product.Z;
    a.ObDR += product.C;
    a.ObDU += product.C;
  }
}

void TAnalitOborot::money(int32_t kodi, int32_t kodp, uint8_t codeB, double sum) {
  // Offsets the code so that each CodeB gets rows of its own beside the plain ones: CodeB 3 and
  // code 1005 make the key 301005. The largest CodeB, 255, still leaves the sum within 32 bits,
  // which row() needs when it narrows the code.
  const int64_t kind = int64_t(codeB) * 100000;
  auto side = [&](int32_t code, double TObAnalit::*z, double TObAnalit::*r) {
    // The path is the one addWalk takes, collected first because it is used twice: once for the
    // plain rows and once for the rows offset by kind.
    std::vector<int32_t> walk{code};
    int32_t c = code;
    do {
      c = walkGroup(c);
      walk.push_back(c);
    } while (c >= 1001);
    for (int32_t w : walk) {
      TObAnalit& o = row(LstOb, w);
      o.*z += sum;
      o.*r += sum;
    }
    for (int32_t w : walk) {
      TObAnalit& o = row(LstOb, kind + w);
      o.*z += sum;
      o.*r += sum;
    }
  };
  // The member pointers choose the fields, so one lambda serves both ends: kodi adds to the ObK
  // pair, kodp to the ObD pair.
  side(kodi, &TObAnalit::ObKZ, &TObAnalit::ObKR);
  side(kodp, &TObAnalit::ObDZ, &TObAnalit::ObDR);
}

void TAnalitOborot::WorkAdd() {
  RepCopySwitch copy;
  copy.UseCopy();
  FlatStoreLocker lock(FlatLockRead);
  const FileTable& ft = fileTable();
  const bool rate = convertsByRate();
  // The period includes datb_ and excludes date_, so a document dated on the last bound is left
  // out.
  auto inPeriod = [&](const auto& z) { return analitCounted(z) && analitPacked(z) >= datb_ && analitPacked(z) < date_; };
  walkDocs<Prihod_1>(ft.pz_a, ft.pt_a, progress, 1, 20, [&](const Prihod_1& z, auto lines) {
    if (!inPeriod(z) || !shOk(z.h()) || !orgOk(z.org_code())) return;
    receipt(z.k_p(), z.h(), LineSums(lines(), 1, false));
  });
  walkDocs<Naklad_1>(ft.nz_a, ft.nt_a, progress, 2, 20, [&](const Naklad_1& z, auto lines) {
    if (!inPeriod(z) || !shOk(z.h()) || !orgOk(z.org_code())) return;
    // Counted in the period's walk only; WorkAdd2 reads invoices again and must leave this number
    // alone.
    ++NklCount;
    invoice(LstOb, z.kod(), z.h(), LineSums(lines(), 1, false));
  });
  walkDocs<Prihod_1>(ft.az_a, ft.at_a, progress, 3, 20, [&](const Prihod_1& z, auto lines) {
    if (!inPeriod(z) || !shOk(z.h()) || !orgOk(z.org_code())) return;
    revaluation(z.k_p(), z.h(), LineSums(lines(), 1, true));
  });
  walkDocs<Vdok_1>(ft.vz_a, ft.vt_a, progress, 3, 20, [&](const Vdok_1& z, auto lines) {
    // Either end may be the selected account, and -1 selects all, so shOk on a single account
    // would not do.
    if (!inPeriod(z) || !(SelSh == -1 || SelSh == z.hi() || SelSh == z.hp())) return;
    transfer(z.hi(), LineSums(lines(), rate ? z.kurs() : 1, false));
  });
  // Converted by the rate as transfers are: like them an act moves stock
  // between accounts, and the balances convert it the same way.
  walkDocs<Work_1>(ft.wz_a, ft.wt_a, progress, 3, 20, [&](const Work_1& z, auto lines) {
    // No account test here, because act() checks each of its two sides separately.
    if (!inPeriod(z)) return;
    const double k = rate ? z.kurs() : 1;
    act(z.hi(), z.hp(), LineSums(lines(), k, false), LineSums({z.tl()}, k, false));
  });
  TypedFile<TAccountRec> m(ft.balans.path);
  m.open();
  const qint64 n = m.count();
  for (qint64 i = 0; i < n; ++i) {
    if (progress && i % 256 == 0) progress(int(i), int(n), 4, 20);
    const TAccountRec b = m.read(i);
    if (b.n() < 1 || analitPacked(b) < datb_ || analitPacked(b) >= date_) continue;
    // A payment passes if either side is the selected account, and money() then posts both sides.
    if (!(SelSh == -1 || SelSh == b.KodI() || SelSh == b.KodP()) || !orgOk(b.org_code())) continue;
    money(b.KodI(), b.KodP(), b.CodeB(), b.Sum());
  }
  m.close();
}

void TAnalitOborot::WorkAdd2() {
  // Gathers every invoice dated before the end of the period, with no lower bound, into LstOb2.
  RepCopySwitch copy;
  copy.UseCopy();
  FlatStoreLocker lock(FlatLockRead);
  const FileTable& ft = fileTable();
  walkDocs<Naklad_1>(ft.nz_a, ft.nt_a, progress, 19, 20, [&](const Naklad_1& z, auto lines) {
    if (!analitCounted(z) || analitPacked(z) >= date_ || !shOk(z.h()) || !orgOk(z.org_code())) return;
    invoice(LstOb2, z.kod(), z.h(), LineSums(lines(), 1, false));
  });
}

void TAnalitOborot::balance(TOstAnalitList& l, int32_t packed, TDateTime dateSql, int firstStage, bool sql) {
  // Both forms of the date are handed over because the file side compares packed integers and the
  // SQL side passes a TDateTime to its queries.
  WalkTarget t(l);
  BalanceRun run;
  run.org = SelOrg;
  run.date = packed;
  run.dateSql = dateSql;
  run.firstStage = firstStage;
  run.stages = 20;
  run.progress = progress;
  if (sql)
    BalanceSQL(t, run);
  else
    BalanceFile(t, run);
}

// The opening balance takes what is dated before datb_ and the closing one what is dated before
// date_. On the file side this meets WorkAdd's period exactly: a document dated datb_ is in the
// turnover and not in the opening balance.
void TAnalitOborot::WorkAdd0() { balance(LstOst0, datb_, datbSql_, 5, false); }
void TAnalitOborot::WorkAdd1() { balance(LstOst1, date_, dateSql_, 12, false); }
void TAnalitOborot::WorkAdd0SQL() { balance(LstOst0, datb_, datbSql_, 5, true); }
void TAnalitOborot::WorkAdd1SQL() { balance(LstOst1, date_, dateSql_, 12, true); }

// Production acts are kept in the data folder's files only: the database
// holds none to count.
void TAnalitOborot::WorkAddSQL() {
  auto& dm = DataModReports();
  auto pct = [&](int p) {
    if (progress) progress(p, 100, 1, 1);
  };
  pct(5);
  forEachRow(dm.SelectRepPrhSum(datbSql_, dateSql_, -1, SelOrg, -1, SelSh), nullptr, [&](const fb::Query& q) {
    const Prihod_1 z = TDmDocs::FieldsToZagPrh(q);
    if (analitCounted(z)) receipt(z.k_p(), z.h(), sqlSums(q, false));
  });
  pct(10);
  forEachRow(dm.SelectRepNklSumNoBuf(datbSql_, dateSql_, -1, SelOrg, -1, SelSh), nullptr, [&](const fb::Query& q) {
    const Naklad_1 z = TDmDocs::FieldsToZagNkl(q);
    if (!analitCounted(z)) return;
    ++NklCount;
    invoice(LstOb, z.kod(), z.h(), sqlSums(q, false));
  });
  pct(20);
  forEachRow(dm.SelectRepRePrSum(datbSql_, dateSql_, -1, SelOrg, -1, SelSh), nullptr, [&](const fb::Query& q) {
    const Prihod_1 z = TDmDocs::FieldsToZagPrh(q);
    if (analitCounted(z)) revaluation(z.k_p(), z.h(), sqlSums(q, true));
  });
  pct(30);
  // The account is passed as -1 and tested in the callback, since a transfer counts when either of
  // its two ends is the selected one.
  forEachRow(dm.SelectRepVnkSumNoBuf(datbSql_, dateSql_, -1, SelOrg, -1, -1), nullptr, [&](const fb::Query& q) {
    const Vdok_1 z = TDmDocs::FieldsToZagVnk(q);
    if (analitCounted(z) && (SelSh == -1 || SelSh == z.hi() || SelSh == z.hp())) transfer(z.hi(), sqlSums(q, false));
  });
  pct(40);
  forEachRow(dm.SelectRepBalansNoBuf(datbSql_, dateSql_, SelOrg, -1, -1), nullptr, [&](const fb::Query& q) {
    TAccountRec b;
    TDmMoney::FieldsToBalans(q, b);
    if (SelSh == -1 || SelSh == b.KodI() || SelSh == b.KodP()) money(b.KodI(), b.KodP(), b.CodeB(), b.Sum());
  });
}

void TAnalitOborot::WorkAdd2SQL() {
  if (progress) progress(10, 100, 1, 1);
  // The lower date 0 leaves the start open, as WorkAdd2 does for the files.
  forEachRow(DataModReports().SelectRepNklSumNoBuf(0, dateSql_, -1, SelOrg, -1, SelSh), nullptr,
             [&](const fb::Query& q) {
               const Naklad_1 z = TDmDocs::FieldsToZagNkl(q);
               if (analitCounted(z)) invoice(LstOb2, z.kod(), z.h(), sqlSums(q, false));
             });
}

void TAnalitOborot::Compute() {
  const TParamRec& p = ParamRec();
  // The parameters must be read before the storage side runs, as all the walks filter by these
  // fields. SelOrg is not among them and keeps the value it already has.
  SelSh = p.h;
  datb_ = DMYToPackDate(p.db, p.mb, p.gb);
  date_ = DMYToPackDate(p.de, p.me, p.ge);
  datbSql_ = fullYearDate(p.db, p.mb, p.gb);
  dateSql_ = fullYearDate(p.de, p.me, p.ge);
  // The walks only add to rows, so without clearing a second run would double the figures.
  LstOb.clear();
  LstOb2.clear();
  LstOst0.clear();
  LstOst1.clear();
  NklCount = 0;
  analyticsStorage().Turnover(*this);
}

bool TAnalitOborot::Work(const QString& blank, const QString& outFile) {
  // Checked before Compute, so a missing blank costs no long calculation.
  if (blank.isEmpty()) throw std::runtime_error("Нет бланков отчетов по оборотам (вид 21).");
  Compute();
  // The lists go to the blank by address and must stay unchanged until RunBlank has finished.
  BlankBeginAnalitOborot(ParamRec(), &LstOb, &LstOst0, &LstOst1, &LstOb2, SelOrg, NklCount);
  BlankScope end;
  return RunBlank(blank, outFile, FDocType);
}

template <>
void AnalyticsStorageSide<StoreSide::File>::Turnover(TAnalitOborot& r) {
  // The order follows the progress numbers out of 20: turnover 1 to 4, opening balance 5 to 11,
  // closing balance 12 to 18, all invoices 19.
  r.WorkAdd();
  r.WorkAdd0();
  r.WorkAdd1();
  r.WorkAdd2();
}

template <>
void AnalyticsStorageSide<StoreSide::Sql>::Turnover(TAnalitOborot& r) {
  // "Обычный режим" of the report base reads the data folder's files.
  repStorage().RunTwin([&] { AnalyticsStorageSide<StoreSide::File>().Turnover(r); },
                       [&] {
                         r.WorkAddSQL();
                         r.WorkAdd0SQL();
                         r.WorkAdd1SQL();
                         r.WorkAdd2SQL();
                       });
}

// ---- the stock analysis ----

namespace {

// The plain list's target: one row per code in the order met, the groups
// one level up.
class OneLevelTarget final : public TBalanceTarget {
 public:
  // The index maps a code to its position in the list. Positions are kept and not pointers,
  // because a growing list may move its rows.
  OneLevelTarget(TOstAnalitItems& l, std::unordered_map<int32_t, size_t>& index) : l_(l), index_(index) {}
  void addOwn(int32_t code, double z, double r) override { add(code, z, r); }
  // Adds to the direct group alone and does not climb further, unlike WalkTarget.
  void addGroups(int32_t code, double z, double r) override { add(GrupKl(code), z, r); }

 private:
  void add(int32_t code, double z, double r) {
    // The size is taken before the row is appended, so it is the position the new row will get:
    // with four rows present a new code is given 4.
    auto [it, fresh] = index_.emplace(code, l_.size());
    if (fresh) l_.push_back(TOstAnalit::CreateNul(code));
    TOstAnalit& o = l_[it->second];
    o.OstZ += z;
    o.OstR += r;
  }
  TOstAnalitItems& l_;
  std::unordered_map<int32_t, size_t>& index_;
};

}  // namespace

TOstAnalit* TAnalitOst::Find(int32_t code) {
  auto it = index_.find(code);
  // The pointer leads into the list itself, so it should not be kept while rows are still being
  // added.
  return it == index_.end() ? nullptr : &LstOst[it->second];
}

void TAnalitOst::WorkAdd() {
  const TParamRec& p = ParamRec();
  OneLevelTarget t(LstOst, index_);
  BalanceRun run;
  // All organisations are taken. dateSql stays unset because only the file side is run from here.
  run.org = 1000;
  run.date = DMYToPackDate(p.de, p.me, p.ge);
  run.firstStage = 1;
  run.stages = 8;
  run.progress = progress;
  BalanceFile(t, run);
}

bool TAnalitOst::Work(const QString& blank, const QString& outFile) {
  if (blank.isEmpty()) throw std::runtime_error("Нет бланков отчетов по остаткам (вид 22).");
  // The list and its index must be cleared together, or old positions would point at wrong or
  // absent rows.
  LstOst.clear();
  index_.clear();
  // A storage side that returns false stops the report before the blank is begun.
  if (!analyticsStorage().Stock(*this)) return false;
  BlankBeginAnalitOst(ParamRec(), &LstOst);
  BlankScope end;
  return RunBlank(blank, outFile, FDocType);
}

template <>
bool AnalyticsStorageSide<StoreSide::File>::Stock(TAnalitOst& r) {
  r.WorkAdd();
  return true;
}

}  // namespace lmw::reports
