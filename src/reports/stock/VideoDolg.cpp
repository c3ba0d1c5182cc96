/*
 * Builds a text sheet of goods value and money balance per accounting account. Work clears the
 * sums, has WorkFile or WorkSQL gather them into msum by account and slot, and then calls Print,
 * which lays out the chosen columns, writes the report and keeps its lines in MemoPrint. Both
 * passes begin with initialMoney, since it assigns the money slot that money() then adjusts entry
 * by entry. Print adds to the totals without clearing them, so it relies on Work having done that.
 */
#include "reports/stock/VideoDolg.h"

#include <algorithm>

#include "reports/stock/StockNowText.h"
#include "base/Globals.h"
#include "base/NumberText.h"
#include "clients/InitOst.h"
#include "common/office/ReportFrame.h"
#include "common/Utilities.h"
#include "db/dm/Goods.h"
#include "db/dm/Money.h"
#include "db/dm/Reports.h"
#include "db/QueryWalk.h"
#include "model/clients/KlientLookup.h"
#include "shell/operators/OperRights.h"
#include "store/FileTable.h"
#include "store/lock/FlatStoreLock.h"
#include "store/NamedLists.h"
#include "store/records/RecordsMoney.h"
#include "store/StockRecords.h"
#include "store/TypedFile.h"

namespace lmw::reports {

namespace {

// The slots have room for the accounts 0..100 only: higher numbers (a
// store or a database with more) are left out instead of written past.
bool inRange(int64_t n) { return n >= 0 && n <= 100; }


// Calls on now and off when the scope ends, errors included; if on itself throws, off is not
// called. off is held by reference, so the function passed in must outlive the object.
struct Copy {
  const std::function<void()>& off;
  Copy(const std::function<void()>& on, const std::function<void()>& o) : off(o) {
    if (on) on();
  }
  ~Copy() {
    if (off) off();
  }
};

QString g14(double v) { return FloatToStrGrouped(14, 2, v); }
QString g10(int64_t v) { return FloatToStrGrouped(10, 0, double(v)); }

}  // namespace

// A filter that is switched off lets all goods through; with both on, a card must match both.
bool TVideoDolg::passes(int32_t s, int32_t ps) const {
  return (!CBoxGT || s == SelGr) && (!CBoxPst || ps == SelPst);
}

// Moves sum from account kodI to account kodP. Each end is checked alone: money(3, 150, 200) takes
// 200 from account 3 and adds nothing, as 150 has no slot.
void TVideoDolg::money(int32_t kodI, int32_t kodP, double sum) {
  if (inRange(kodI)) msum[size_t(kodI)][SumDen] -= sum;
  if (inRange(kodP)) msum[size_t(kodP)][SumDen] += sum;
}

// Assigns rather than adds, so it must come before the entries are applied. The guard frees the
// loaded list even if a lookup throws.
void TVideoDolg::initialMoney() {
  LoadInitOstList(true, 1000);
  struct Free {
    ~Free() { FreeInitOstList(); }
  } free;
  const int top = TopNamedAccount();
  for (int n = 0; n <= top; ++n) msum[size_t(n)][SumDen] = FindInitOst(n);
}

void TVideoDolg::Work(bool sql) {
  for (auto& m : msum) m.fill(0);
  for (auto& b : mbox) b.fill(0);
  itog.fill(0);
  itbox.fill(0);
  if (sql)
    WorkSQL();
  else
    WorkFile();
  Print();
}

void TVideoDolg::WorkFile() {
  // Switched before the first read and, being declared first, switched back last, after the window
  // is hidden and the lock released.
  Copy copy(useCopy, unUseCopy);
  initialMoney();
  FlatStoreLocker lock(FlatLockRead);
  ScopedVideo shown(video);
  const Globals& g = globals();
  const int top = TopNamedAccount();
  const double p1 = g.BoxKinds[0].Price, p2 = g.BoxKinds[1].Price, p3 = g.BoxKinds[2].Price;
  {
    TypedFile<Baz> baza(fileTable().baza.path);
    TypedFile<Kcc> kcc(fileTable().b_kcc.path);
    baza.open();
    kcc.open();
    const qint64 n = baza.count();
    // Cards are read in pieces of 1024 to bound memory: 2500 cards take pieces of 1024, 1024 and
    // 452.
    for (qint64 from = 0; from < n; from += 1024)
      for (const Baz& b : baza.readMany(from, std::min<qint64>(1024, n - from))) {
        if (!passes(b.s(), b.ps())) continue;
        // A card's stock lies in consecutive records starting at uk(), one per account, so the
        // position in the block is the account number. The loop also stops at the block's size, in
        // case fewer records came back.
        const std::vector<Kcc> block = kcc.readMany(b.uk(), top + 1);
        for (int a = 0; a <= top && a < int(block.size()); ++a) {
          const Kcc& k = block[size_t(a)];
          const double q = k.kol(), dsc = k.cen();
          // Container value goes into the goods sums unless CBoxTK is set.
          const double t = CBoxTK ? 0 : p1 * k.box1() + p2 * k.box2() + p3 * k.box3();
          auto& m = msum[size_t(a)];
          m[SumZak] += q * b.z_c() + t;
          m[SumUch] += q * b.p_c() + t;
          // The container value is left out here because it would cancel out in the difference of
          // the two sums.
          m[OstNac] += q * (b.p_c() - b.z_c());
          m[SumUch1] += q * b.opt() + t;
          m[SumUch2] += q * b.opt2() + t;
          if (g.FlagProc) {
            // The discount is in hundredths of a percent: with dsc 500 the factor is 0.95, so 10
            // pieces at 100 add 950 before containers.
            m[SumUchSk] += q * b.p_c() * (1 - dsc / 10000) + t;
            m[OstNacSk] += q * (b.p_c() * (1 - dsc / 10000) - b.z_c());
          }
          mbox[size_t(a)][0] += k.box1();
          mbox[size_t(a)][1] += k.box2();
          mbox[size_t(a)][2] += k.box3();
        }
      }
    baza.close();
    kcc.close();
  }
  TypedFile<TAccountRec> bal(fileTable().balans.path);
  bal.open();
  const qint64 n = bal.count();
  // Entries with a negative n() are passed over and leave the balances alone.
  for (qint64 from = 0; from < n; from += 256)
    for (const TAccountRec& r : bal.readMany(from, std::min<qint64>(256, n - from)))
      if (r.n() >= 0) money(r.KodI(), r.KodP(), r.Sum());
  bal.close();
}

void TVideoDolg::WorkSQL() {
  initialMoney();
  ScopedVideo shown(video);
  forEachRow(DataModGoods().SelectBazaKcc(), nullptr, [&](const fb::Query& q) {
    const Baz b = TDmGoods::FieldsToBaz(q);
    const int32_t a = TDmGoods::FieldsToKccH(q);
    // The account comes from the row itself, so it is checked before it indexes msum.
    if (!inRange(a) || !passes(b.s(), b.ps())) return;
    const double k = TDmGoods::FieldsToKccKol(q);
    auto& m = msum[size_t(a)];
    m[SumZak] += k * b.z_c();
    m[SumUch] += k * b.p_c();
    m[OstNac] += (b.p_c() - b.z_c()) * k;
    m[SumUch1] += k * b.opt();
    m[SumUch2] += k * b.opt2();
  });
  forEachRow(DataModReports().SelectRepBalansAllNoBuf(), nullptr, [&](const fb::Query& q) {
    TAccountRec r;
    TDmMoney::FieldsToBalans(q, r);
    money(r.KodI(), r.KodP(), r.Sum());
  });
}

void TVideoDolg::Print() {
  const Globals& g = globals();
  PrintFN = QStringLiteral("dolg-") + ComponentName + QStringLiteral(".txt");
  // Container columns and their totals need both the global setting and the page's option.
  const bool boxes = g.VideoBox && CBoxTK;
  const bool purchase = shell::CurrentOperDopRight(31);
  QStringList out;
  out << LogStampOperator(StartTime) << QString() << QStringLiteral(" Остатки по учетным счетам");
  if (CBoxGT) {
    // Group numbers start at 1 and the array at 0, so group 1 reads element 0; a number outside
    // 1..200 gives an empty name.
    const QString name = SelGr >= 1 && SelGr <= 200 ? namedLists().GrupNames[size_t(SelGr - 1)].Name() : QString();
    out << QStringLiteral(" только товары группы ") + name + QStringLiteral(" /") + QString::number(SelGr) + QLatin1Char('/');
  }
  if (CBoxPst)
    out << QStringLiteral(" только товары поставщика ") + NameKl(SelPst, false) + QStringLiteral(" /") +
               QString::number(SelPst) + QLatin1Char('/');
  // The columns that are on, in their order: slot (or container kind) and title.
  struct Col {
    int slot;
    bool box;
    QString title;
  };
  std::vector<Col> cols;
  if (CBoxZC) cols.push_back({SumZak, false, QStringLiteral("Зак.сумма")});
  if (CBoxUC) cols.push_back({SumUch, false, QStringLiteral("Учетн.сумма")});
  if (CBoxNac) cols.push_back({OstNac, false, QStringLiteral("Ожид.наценка")});
  // The discounted columns appear only under FlagProc, the same flag under which WorkFile fills
  // their slots.
  if (CBoxUC && g.FlagProc) cols.push_back({SumUchSk, false, QStringLiteral("Сумма со ск.")});
  if (CBoxNac && g.FlagProc) cols.push_back({OstNacSk, false, QStringLiteral("Ожид.наценка")});
  if (CBoxOpt) cols.push_back({SumUch1, false, QStringLiteral("Учет1.сумма")});
  if (CBoxOpt2) cols.push_back({SumUch2, false, QStringLiteral("Учет2.сумма")});
  if (CBoxD) cols.push_back({SumDen, false, QStringLiteral("Деньги")});
  if (boxes) {
    cols.push_back({0, true, QStringLiteral("тара Ж20")});
    cols.push_back({1, true, QStringLiteral("тара П20")});
    cols.push_back({2, true, QStringLiteral("тара П30")});
  }
  QString h = QStringLiteral("Учетный счет").rightJustified(19) + QStringLiteral("   ");
  // These widths must equal those of g10 and g14, or titles drift from their figures. The account
  // part takes 22 characters in the heading, the rows and the total line alike.
  for (const Col& c : cols) h += c.title.rightJustified(c.box ? 10 : 14);
  out << QString() << h << QString();
  // Goes to 100 rather than TopNamedAccount(), because the database pass and the money entries may
  // fill slots above that.
  for (int n = 0; n <= 100; ++n) {
    auto& m = msum[size_t(n)];
    auto& bx = mbox[size_t(n)];
    // Decided before the purchase figures are cleared below, so the choice of rows does not depend
    // on the operator's right.
    const bool shown = (CBoxZC && m[SumZak] != 0) || (CBoxUC && m[SumUch] != 0) || (CBoxD && m[SumDen] != 0) ||
                       (CBoxNac && (m[OstNac] != 0 || m[OstNacSk] != 0)) || (CBoxOpt && m[SumUch1] != 0) ||
                       (CBoxOpt2 && m[SumUch2] != 0) || (CBoxTK && (bx[0] != 0 || bx[1] != 0 || bx[2] != 0));
    if (!shown) continue;
    // The markup goes together with the purchase sum, since accounting sum less markup would give
    // it back. Clearing before the totals are added keeps these figures out of the total line too.
    if (!purchase) m[SumZak] = m[OstNac] = m[OstNacSk] = 0;
    QString l = QString::number(n).rightJustified(3) +
                (NameKl(n, false) + QString(15, QLatin1Char(' '))).left(15).rightJustified(19);
    for (const Col& c : cols) l += c.box ? g10(bx[size_t(c.slot)]) : g14(m[size_t(c.slot)]);
    out << l;
    // All eight slots are summed whether or not their columns are on; the total line picks the
    // ones it needs by slot.
    for (int s = 0; s < 8; ++s) itog[size_t(s)] += m[size_t(s)];
    if (boxes)
      for (int s = 0; s < 3; ++s) itbox[size_t(s)] += bx[size_t(s)];
  }
  QString t = QStringLiteral(" Итого :").rightJustified(22);
  for (const Col& c : cols) t += c.box ? g10(itbox[size_t(c.slot)]) : g14(itog[size_t(c.slot)]);
  out << QString() << t << QString() << QString() << QString();
  WriteStockText(PrintFN, out);
  // Set after the write, so a failed write leaves the previous text in place.
  MemoPrint = out;
}

}  // namespace lmw::reports
