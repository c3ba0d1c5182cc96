/*
 * Builds two cards of one account's movements, one at accounting prices and one at a choice of two
 * prices. In both, Work sets the period and the account, forms the opening balance, then has
 * WalkAccount hand each document to take, which adds those dated before datb to the opening and
 * keeps later ones as rows. The rows are sorted by date and printed with a running balance; the
 * first card also fills a grid from them. Print and VideoGrid use the rows and opening sums that
 * Work leaves in the object, so they come after it.
 */
#include "reports/settlements/cards/AccountCard.h"

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <string>

#include "base/Dates.h"
#include "base/Globals.h"
#include "base/NumberText.h"
#include "base/SmallProcs.h"
#include "base/Rounding.h"
#include "clients/InitOst.h"
#include "common/Utilities.h"
#include "model/clients/KlientLookup.h"
#include "platform/sys/KeptThreads.h"
#include "reports/framework/RepConditions.h"
#include "reports/framework/RepGrid.h"
#include "reports/settlements/cards/AccountWalk.h"
#include "reports/settlements/SettlementStorage.h"
#include "service/InitBaz.h"
#include "store/records/RecordsDocs.h"
#include "store/records/RecordsMoney.h"

namespace lmw::reports {

namespace {

// A sum goes through StoreReal48 as soon as it is made, so a balance depends on the order of its
// additions. Print and grid show equal balances because both add row by row in this way.
double cardAdd(double a, double b) { return StoreReal48(a + b); }

// The percentage of a transfer taken off its values with "PROC" on.
double cardProcFactor(const Vdok_1& v) { return globals().FlagProc ? 1 - v.p() / 100 : 1; }

// 0 when the account stands at both ends, 1 when it is hi, 2 otherwise. The function doesn't check
// that hp is the account, so 2 is right only because WalkAccount has dropped documents with
// neither end. With sh 7: hi 7 and hp 3 give 1, hi 3 and hp 7 give 2.
uint8_t cardSideOf(int32_t hi, int32_t hp, int32_t sh) {
  if (hi == sh && hp == sh) return 0;
  return hi == sh ? 1 : 2;
}

QString cardAccountLine(const QString& head, int32_t sh) {
  return head + NameKl(sh, false) + QStringLiteral(" /") + QString::number(sh) + QLatin1Char('/');
}

}  // namespace

// ---- the card at accounting prices ----

CardCells TMoveSh::Cells(const TMovA& r) {
  CardCells c;
  auto out = [&c](double v) { c.out = v, c.hasOut = true; };
  auto in = [&c](double v) { c.in = v, c.hasIn = true; };
  switch (r.KDoc) {
    case TMovA::KReceipt: in(r.Sum1); break;
    case TMovA::KTransfer:
    case TMovA::KAcceptance: {
      // What comes in is Sum3 for a transfer and Sum2 for an acceptance act. KodPI 1 books Sum1
      // out, 2 books this value in, and any other value books just the difference: Sum1 100
      // against 130 gives 30 in, 130 against 100 gives 30 out. Equal values give 0 in, so the row
      // still counts as known and prints its balance.
      const double other = r.KDoc == TMovA::KTransfer ? r.Sum3 : r.Sum2;
      if (r.KodPI == 1)
        out(r.Sum1);
      else if (r.KodPI == 2)
        in(other);
      else if (StoreReal48(r.Sum1 - other) > 0)
        out(StoreReal48(r.Sum1 - other));
      else
        in(StoreReal48(other - r.Sum1));
      break;
    }
    case TMovA::KSale: out(r.Sum1); break;
    // A revaluation stays in the Приход column even when the value falls: Sum1 100 and Sum4 80
    // give -20 in, which lowers the balance by 20.
    case TMovA::KRevaluation: in(StoreReal48(r.Sum4 - r.Sum1)); break;
    // Money with another KodPI fills neither side, so its row leaves the balance as it was.
    case TMovA::KMoney:
      if (r.KodPI == 1) out(r.Sum1);
      if (r.KodPI == 2) in(r.Sum1);
      break;
    default: break;
  }
  return c;
}

void TMoveSh::take(const AccountDoc& d) {
  // The end of the period is excluded: a document dated exactly date is dropped, one dated exactly
  // datb becomes a row.
  if (d.dat >= date) return;
  const bool before = d.dat < datb;
  const DocSums& s = d.s;
  // Asked for receipts, sales invoices and money, since the file walk hands over every
  // organisation's documents.
  auto orgOk = [this](int32_t org) { return SelOrg == 1000 || org == SelOrg; };
  switch (d.kind) {
    case 1:
      if (!orgOk(d.prh->org_code())) return;
      if (before)
        SumB = cardAdd(SumB, s.cen);
      else
        StGRep.push_back(TMovA::Create01s(*d.prh, s.cen, s.cz, s.czg, 0, s.kol, s.b1, s.b2, s.b3));
      return;
    case 2: {
      const uint8_t side = cardSideOf(d.vnk->hi(), d.vnk->hp(), Sh);
      if (before) {
        // The database's opening takes the transfers whole.
        const double k = UseSQL ? 1 : cardProcFactor(*d.vnk);
        // Both values are scaled and rounded before they are subtracted. With k 0.9, cen 200 and
        // czg 260 become 180 and 234, so the opening moves by 54 with the account at both ends, by
        // -180 when it issues and by 234 when it receives.
        const double cen = StoreReal48(s.cen * k), czg = StoreReal48(s.czg * k);
        SumB = cardAdd(SumB, side == 0 ? czg - cen : side == 1 ? -cen : czg);
      } else {
        StGRep.push_back(TMovA::Create02(*d.vnk, s.cen, s.cz, s.czg, 0, s.kol, side, s.b1, s.b2, s.b3));
      }
      return;
    }
    case 8: {
      const uint8_t side = cardSideOf(d.work->hi(), d.work->hp(), Sh);
      if (before) {
        // An act without a product only writes its materials off.
        const double cz = d.work->tl().kol() > 0 ? s.cz : 0;
        // With cen 500 and cz 540, an act within the account adds 40; without a product cz counts
        // as 0 and the same act takes 500 off.
        SumB = cardAdd(SumB, side == 0 ? cz - s.cen : side == 1 ? -s.cen : cz);
      } else {
        StGRep.push_back(TMovA::Create08(*d.work, s.cen, s.cz, s.czg, 0, s.kol, side, s.b1, s.b2, s.b3));
      }
      return;
    }
    case 3:
      if (!orgOk(d.nkl->org_code())) return;
      if (before)
        SumB = cardAdd(SumB, -s.cen);
      else
        StGRep.push_back(TMovA::Create03s(*d.nkl, s.cen, s.cz, s.czg, 0, s.kol, s.b1, s.b2, s.b3, false));
      return;
    case 4:
      // The files keep revaluation acts of every organisation; the database
      // filters them by its query.
      if (before)
        SumB = cardAdd(SumB, s.sum - s.cen);
      else
        StGRep.push_back(TMovA::Create04s(*d.prh, s.cen, s.cz, s.czg, s.sum, s.kol, s.b1, s.b2, s.b3));
      return;
    case 5: {
      const TAccountRec& b = *d.money;
      if (!orgOk(b.org_code())) return;
      // Both directions are tried because one operation can have the account at both ends. It then
      // gives two rows, the outgoing one first, or adds -50 and 50 to the opening for a sum of 50.
      for (uint8_t dir : {uint8_t(1), uint8_t(2)}) {
        if ((dir == 1 ? b.KodI() : b.KodP()) != Sh) continue;
        if (before)
          SumB = cardAdd(SumB, dir == 1 ? -b.Sum() : b.Sum());
        else
          StGRep.push_back(TMovA::Create05(b, dir, 0, 0));
      }
      return;
    }
    default: return;
  }
}

void TMoveSh::Work() {
  // Rows of an earlier run go first, since take appends. The period and Sh must also be set before
  // the walk, as take compares each document with them.
  StGRep.clear();
  AccountPeriod(datb, date);
  Sh = ParamRec().h;
  {
    // The inner scope ends with the walk, so the progress is hidden before the sort and the print
    // begin, and also when the walk throws.
    HideProgressOnExit hide{progress};
    // Assigned, not added, so a second run starts afresh. The opening has to begin here, before
    // the walk, because take goes on adding to SumB.
    SumB = GetInitDolgKS(Sh, SelOrg, true);
    CalcInitSumKS();
    SumB = cardAdd(SumB, GetInitSumUKS(Sh));
    AccountScan q;
    // from is 0 although the card starts at datb: the earlier documents are needed for the
    // opening, and a database run from datb would leave them out.
    q.Sh = Sh, q.SelOrg = SelOrg, q.from = 0, q.to = date, q.progress = progress;
    settlementStorage(UseSQL ? StoreSide::Sql : StoreSide::File).WalkAccount(q, [this](const AccountDoc& d) { take(d); });
  }
  // The rows' order is sorted and each row moved once: a row is large.
  std::vector<uint32_t> order(StGRep.size());
  std::iota(order.begin(), order.end(), 0u);
  // The walk delivers kind after kind, not by date. The sort has to be stable to keep a date's
  // rows in the order read: dates 5, 3, 5, 3 give the order 1, 3, 0, 2.
  std::stable_sort(order.begin(), order.end(), [this](uint32_t a, uint32_t b) { return StGRepCompXE(StGRep[a], StGRep[b]); });
  std::vector<TMovA> sorted;
  sorted.reserve(StGRep.size());
  for (uint32_t i : order) sorted.push_back(std::move(StGRep[i]));
  StGRep = std::move(sorted);
  // The grid is made on a kept thread beside the print (both only read the
  // rows), and taken only once the print is written: a print that fails
  // leaves the last grid, as when the grid was made after it.
  RepGrid grid;
  {
    // The task fills grid by reference, so beside is declared in an inner scope and is gone before
    // grid is.
    sys::Beside beside = sys::Beside::orHere([&] { fillGrid(grid); });
    Print();
    // The fill must be finished before the grid is moved into StGrid.
    beside.join();
  }
  StGrid = std::move(grid);
}

void TMoveSh::Print() {
  PrintFN = QStringLiteral("karta2-") + ComponentName + QStringLiteral(".txt");
  QStringList out;
  out << LogStampOperator(StartTime) << QString();
  out << cardAccountLine(QStringLiteral(" Карточка расчетов по учетному счету "), Sh);
  out << CardPeriodLine();
  out << QStringLiteral(" организация ") + OrgText << QString();
  CardTable t;
  t.lastHead = QStringLiteral("|    Расход    |    Приход    |    Остаток   |");
  t.openLabel = QStringLiteral("Остаток на начало периода ");
  t.closeLabel = QStringLiteral("Обороты за период и остаток на конец периода ");
  t.cells = Cells;
  // Besides adding the lines, this call writes each row's running balance into its SumEnd.
  PrintCardTable(out, StGRep, SumB, t);
  WriteTextLines(globals().DirTemp + QLatin1Char('/') + PrintFN, out);
  MemoPrint = out;
}

// Refills the grid from the rows already held; nothing is read from the storage again.
void TMoveSh::VideoGrid() { fillGrid(StGrid); }

void TMoveSh::fillGrid(RepGrid& g) const {
  g.clear();
  // One row more than the movements, for the headings. With no movements the headings are the sole
  // row, and that row is then not fixed.
  g.resize(int(StGRep.size()) + 1, 6);
  g.fixedRows = StGRep.empty() ? 0 : 1;
  g.fixedCols = 2;
  const char* heads[] = {"Дата", "Номер", "Операция", "Расход", "Приход", "Остаток"};
  g.widthsPx = {70, 50, 250, 70, 70, 70};
  // cell takes the column first, then the row.
  for (int c = 0; c < 6; ++c) g.cell(c, 0) = QString::fromUtf8(heads[c]);
  // The grid runs its own balance from SumB and must not use SumEnd, which the print may be
  // writing into the same rows at that moment.
  double bal = SumB;
  CardDateText dateText;
  // A row's cells are texts of shared blocks, not one allocation each.
  RepCellTexts texts;
  auto dash = [&texts](double v) {
    char16_t b[96];
    // A negative length means no text was put in the buffer, and FmtNumDash makes the text
    // instead.
    const int n = NumDashInto(b, 10, 2, v);
    return n < 0 ? FmtNumDash(10, 2, v) : texts.text(QStringView(b, n));
  };
  std::u16string info;
  for (size_t i = 0; i < StGRep.size(); ++i) {
    const TMovA& r = StGRep[i];
    const int row = int(i) + 1;
    const CardCells c = Cells(r);
    g.cell(0, row) = dateText(r.d, r.m, r.g);
    g.cell(1, row) = CardDocCell(r.NDoc, r.KDoc);
    const QStringView comment = QStringView(r.Comment).trimmed(), name = QStringView(r.Name).trimmed();
    // assign restarts the buffer for each row. The separator is added even when comment or name is
    // empty.
    info.assign(comment.utf16(), size_t(comment.size())).append(u" // ").append(name.utf16(), size_t(name.size()));
    g.cell(2, row) = texts.text(QStringView(info.data(), qsizetype(info.size())));
    if (c.hasOut) {
      g.cell(3, row) = dash(c.out);
      bal = cardAdd(bal, -c.out);
    }
    if (c.hasIn) {
      g.cell(4, row) = dash(c.in);
      bal = cardAdd(bal, c.in);
    }
    // Written for every row: one with neither side repeats the balance here, while the print
    // leaves its cells blank.
    g.cell(5, row) = dash(bal);
  }
}

// ---- the card with a choice of price ----

void TRepMoveSh2::move(TDateTime dat, int32_t nom, const QString& comment, double u1, double z1, double u2, double z2) {
  // In each pair u is the accounting and z the purchase value; 1 comes in, 2 goes out. An earlier
  // receipt of 120 and 100 raises SumBU by 120 and SumBZ by 100. Both prices are kept throughout,
  // so a change of RGCen needs a new Print but no new Work.
  if (dat < datb) {
    SumBU = cardAdd(SumBU, u1 - u2);
    SumBZ = cardAdd(SumBZ, z1 - z2);
  } else {
    StGRep.push_back(TRepMoveSh::CreateNew(dat, nom, comment, u1, z1, u2, z2));
  }
}

void TRepMoveSh2::take(const AccountDoc& d) {
  // move tests just the start of the period, so documents past its end have to be stopped here.
  if (d.dat >= date) return;
  const bool before = d.dat < datb;
  const DocSums& s = d.s;
  // Line values with the containers at their prices (the database's totals
  // have none).
  const double box = s.box;
  const double u = cardAdd(s.cen, box), z = cardAdd(s.cz, box);
  switch (d.kind) {
    case 1:
      move(d.dat, d.prh->n(), QStringLiteral("пр.нк. от ") + NameKl(d.prh->k_p(), false), u, z, 0, 0);
      return;
    case 2: {
      const Vdok_1& v = *d.vnk;
      // The percentage comes off transfers that go into the opening; rows within the period keep
      // their whole values.
      const double k = before && globals().FlagProc ? 1 - v.p() / 100 : 1;
      const double issue = StoreReal48(u * k), receive = StoreReal48(cardAdd(s.czg, box) * k);
      // A transfer within the account changes its accounting value alone: 200 issued and 260
      // received give 60 in, the reverse 60 out, with the purchase value at 0 both times.
      if (v.hi() == Sh && v.hp() == Sh) {
        const QString text = QStringLiteral("внутренний акт переоценки");
        if (issue < receive)
          move(d.dat, v.n(), text, StoreReal48(receive - issue), 0, 0, 0);
        else
          move(d.dat, v.n(), text, 0, 0, StoreReal48(issue - receive), 0);
      } else if (v.hi() == Sh) {
        move(d.dat, v.n(), QStringLiteral("внутр.нк. ") + NameKl(v.hp(), false), 0, 0, issue, z);
      } else {
        move(d.dat, v.n(), QStringLiteral("внутр.нк. ") + NameKl(v.hi(), false), receive, z, 0, 0);
      }
      return;
    }
    case 8: {
      const Work_1& w = *d.work;
      const QString text = QStringLiteral("п/с.акт. ") + NameKl(w.hp(), false);
      // Two separate tests, not a choice: an act within the account gives one row for the
      // materials going out and another for the product coming in.
      if (w.hi() == Sh) move(d.dat, w.n(), text, 0, 0, u, z);
      if (w.hp() == Sh) {
        // The product comes in at its own line's values.
        const Prihod_2 tl = w.tl();
        move(d.dat, w.n(), text, StoreReal48(tl.kol() * tl.cen()), StoreReal48(tl.kol() * tl.cz()), 0, 0);
      }
      return;
    }
    case 3:
      move(d.dat, d.nkl->n(), QStringLiteral("расх.нк. ") + NameKl(d.nkl->kod(), false), 0, 0, u, z);
      return;
    case 4: {
      const double newU = cardAdd(s.sum, box), newZ = cardAdd(s.czg, box);
      const QString text = QStringLiteral("акт переоценки по пост. ") + NameKl(d.prh->k_p(), false);
      // The accounting value alone picks the side, and the purchase difference follows it,
      // negative if need be. From 100 to 120 with purchase 90 to 80, the row has 20 and -10 in,
      // and both balances still come out right.
      if (newU > u)
        move(d.dat, d.prh->n(), text, StoreReal48(newU - u), StoreReal48(newZ - z), 0, 0);
      else
        move(d.dat, d.prh->n(), text, 0, 0, StoreReal48(u - newU), StoreReal48(z - newZ));
      return;
    }
    case 5: {
      const TAccountRec& b = *d.money;
      // Money has no price, so the same amount moves both balances.
      const double a = b.Sum();
      if (b.KodI() == Sh) move(d.dat, b.n(), QStringLiteral("расход денег ") + NameKl(b.KodP(), false), 0, 0, a, a);
      if (b.KodP() == Sh) move(d.dat, b.n(), QStringLiteral("приход денег от ") + NameKl(b.KodI(), false), a, a, 0, 0);
      return;
    }
    default: return;
  }
}

void TRepMoveSh2::Work() {
  StGRep.clear();
  AccountPeriod(datb, date);
  Sh = ParamRec().h;
  {
    HideProgressOnExit hide{progress};
    // The opening debt starts both balances alike; they part below, where each gets its own
    // initial sum.
    SumBU = SumBZ = GetInitDolgKS(Sh, 1000, true);
    CalcInitSumKS();
    SumBU = cardAdd(SumBU, GetInitSumUKS(Sh));
    SumBZ = cardAdd(SumBZ, GetInitSumZKS(Sh));
    AccountScan q;
    q.Sh = Sh, q.SelOrg = 1000, q.from = 0, q.to = date, q.progress = progress;
    settlementStorage(UseSQL ? StoreSide::Sql : StoreSide::File).WalkAccount(q, [this](const AccountDoc& d) { take(d); });
  }
  // Stable for the same reason as in the other card: a date's rows stay in the order read.
  std::stable_sort(StGRep.begin(), StGRep.end(), StGRepCompXE);
  Print();
}

void TRepMoveSh2::Print() {
  PrintFN = QStringLiteral("karta2a-") + ComponentName + QStringLiteral(".txt");
  auto amt = [](double v) { return FloatToStrGrouped(12, 2, v); };
  const QString b12(12, QLatin1Char(' '));
  // The columns are 8, 6, 40 and three of 12, which with seven bars make 97. The opening and
  // totals labels span the first three columns and the two bars between them: 8 + 1 + 6 + 1 + 40 =
  // 56.
  const QString frame = CardFrame(97);
  // Any RGCen other than 1 prints accounting prices.
  const bool z = RGCen == 1;
  QStringList out;
  out << LogStampOperator(0) << QString();
  out << cardAccountLine(QStringLiteral(" Карточка расчетов по учетному счету "), Sh);
  out << CardPeriodLine() << QString();
  out << frame;
  out << QStringLiteral("|  Дата  | Номер|                Операция                ") +
             QStringLiteral("|    Расход  |    Приход  |   Остаток  |");
  out << frame;
  double bal = z ? SumBZ : SumBU, sumOut = 0, sumIn = 0;
  out << QLatin1Char('|') + QStringLiteral("Остаток на начало периода ").rightJustified(56) + QLatin1Char('|') + b12 +
             QLatin1Char('|') + b12 + QLatin1Char('|') + amt(bal) + QLatin1Char('|');
  out << frame;
  for (const TRepMoveSh& r : StGRep) {
    const double o = z ? r.SumZ2 : r.SumU2, i = z ? r.SumZ1 : r.SumU1;
    bal = cardAdd(bal, i - o);
    sumOut = cardAdd(sumOut, o), sumIn = cardAdd(sumIn, i);
    // Comment goes out as it stands, so it must already be 40 characters long for the bars to line
    // up. A zero amount prints as blanks.
    out << QLatin1Char('|') + toQDate(r.Dat).toString(QStringLiteral("dd.MM.yy")) + QLatin1Char('|') +
               QString::number(r.Nom).rightJustified(6) + QLatin1Char('|') + r.Comment + QLatin1Char('|') +
               (o != 0 ? amt(o) : b12) + QLatin1Char('|') + (i != 0 ? amt(i) : b12) + QLatin1Char('|') + amt(bal) +
               QLatin1Char('|');
  }
  out << frame;
  out << QLatin1Char('|') + QStringLiteral("Обороты за период и остаток на конец периода ").rightJustified(56) +
             QLatin1Char('|') + amt(sumOut) + QLatin1Char('|') + amt(sumIn) + QLatin1Char('|') + amt(bal) +
             QLatin1Char('|');
  out << frame << QString();
  WriteTextLines(globals().DirTemp + QLatin1Char('/') + PrintFN, out);
  MemoPrint = out;
}

}  // namespace lmw::reports
