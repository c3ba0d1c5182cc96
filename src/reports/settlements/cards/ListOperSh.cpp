/*
 * Lists the operations that touched one accounting account in a period, as a text file and as a
 * screen grid. Work takes the period and the account from the report conditions and has the
 * storage walk that account; take filters what comes back and appends rows to StGRep. Print and
 * VideoGrid both read the finished StGRep and get their amounts from Cells, so they show the same
 * figures and must run after the walk.
 */
#include "reports/settlements/cards/ListOperSh.h"

#include "base/Dates.h"
#include "base/Globals.h"
#include "base/NumberText.h"
#include "base/SmallProcs.h"
#include "base/Rounding.h"
#include "clients/KlCondOnce.h"
#include "common/CodeSets.h"
#include "common/Utilities.h"
#include "model/clients/KlientLookup.h"
#include "reports/framework/RepConditions.h"
#include "reports/settlements/cards/AccountCard.h"
#include "reports/settlements/cards/AccountWalk.h"
#include "reports/settlements/SettlementStorage.h"
#include "store/records/RecordsDocs.h"
#include "store/records/RecordsMoney.h"

namespace lmw::reports {

// The same columns as the account card.
CardCells TRepListOperSh::Cells(const TMovA& r) { return TMoveSh::Cells(r); }

// Compares with A, B and E, so Work sets them before the walk. Documents with a client (kinds 1, 3
// and 4) are taken only when no other account is asked for, internal ones (2 and 8) only when no
// client is, and money (5) must meet both filters. Other kinds are ignored.
void TRepListOperSh::take(const AccountDoc& d, const KlCondOnce& klPasses) {
  if (d.dat < B || d.dat >= E) return;
  const DocSums& s = d.s;
  // Tells which side the account is on: 0 for both, 1 for hi, otherwise 2. With A = 1500, a
  // document with hi 1500 and hp 1600 gives 1.
  auto side = [this](int32_t hi, int32_t hp) -> uint8_t {
    if (hi == A && hp == A) return 0;
    return hi == A ? 1 : 2;
  };
  switch (d.kind) {
    case 1:
      if (FSh == -1 && klPasses(d.prh->k_p()))
        StGRep.push_back(TMovA::Create01s(*d.prh, s.cen, s.cz, s.czg, 0, s.kol, s.b1, s.b2, s.b3));
      return;
    case 2: {
      const Vdok_1& v = *d.vnk;
      // It is enough that either side matches the other-account filter.
      if (FKl != -1 || !(MatchCodeOrAll(v.hi(), FSh) || MatchCodeOrAll(v.hp(), FSh))) return;
      StGRep.push_back(TMovA::Create02(v, s.cen, s.cz, s.czg, 0, s.kol, side(v.hi(), v.hp()), s.b1, s.b2, s.b3));
      return;
    }
    case 8: {
      const Work_1& w = *d.work;
      if (FKl != -1 || !(MatchCodeOrAll(w.hi(), FSh) || MatchCodeOrAll(w.hp(), FSh))) return;
      // An act without a product brings nothing in.
      const double cz = w.tl().kol() > 0 ? s.cz : 0;
      StGRep.push_back(TMovA::Create08(w, s.cen, cz, s.czg, 0, s.kol, side(w.hi(), w.hp()), s.b1, s.b2, s.b3));
      return;
    }
    case 3:
      if (FSh == -1 && klPasses(d.nkl->kod()))
        StGRep.push_back(TMovA::Create03s(*d.nkl, s.cen, s.cz, s.czg, 0, s.kol, s.b1, s.b2, s.b3, false));
      return;
    case 4:
      if (FSh == -1 && klPasses(d.prh->k_p()))
        StGRep.push_back(TMovA::Create04s(*d.prh, s.cen, s.cz, s.czg, s.sum, s.kol, s.b1, s.b2, s.b3));
      return;
    case 5: {
      const TAccountRec& b = *d.money;
      // The other party of a payment may be a client or an account, so it is held against both
      // filters.
      auto passes = [&](int32_t other) { return klPasses(other) && MatchCodeOrAll(other, FSh); };
      // Both tests can hold: an operation from the account to itself gives two rows, one for each
      // direction.
      if (b.KodI() == A && passes(b.KodP())) StGRep.push_back(TMovA::Create05(b, 1, 0, 0));
      if (b.KodP() == A && passes(b.KodI())) StGRep.push_back(TMovA::Create05(b, 2, 0, 0));
      return;
    }
    default: return;
  }
}

void TRepListOperSh::Work() {
  StGRep.clear();
  AccountPeriod(B, E);
  A = ParamRec().h;
  {
    // The inner block destroys hide before Print and VideoGrid start.
    HideProgressOnExit hide{progress};
    AccountScan q;
    q.Sh = A, q.SelOrg = 1000, q.from = B, q.to = E, q.progress = progress;
    const KlCondOnce klPasses = KlCondOnce::group(FKl);  // a client's documents come many times
    // The walk appends rows as it reads; they are not sorted afterwards, so both views keep the
    // reading order.
    settlementStorage().WalkAccount(q, [&](const AccountDoc& d) { take(d, klPasses); });
  }
  Print();
  VideoGrid();
}

void TRepListOperSh::Print() {
  PrintFN = QStringLiteral("karta27-") + ComponentName + QStringLiteral(".txt");
  const QString b12(12, QLatin1Char(' ')), sep = QStringLiteral(" | ");
  auto named = [](const QString& head, int32_t code) {
    return head + NameKl(code, false) + QStringLiteral(" /") + QString::number(code) + QLatin1Char('/');
  };
  QStringList out;
  out << LogStampOperator(StartTime) << QString();
  out << named(QStringLiteral(" Список операций по учетному счету "), A);
  out << CardPeriodLine();
  out << named(QStringLiteral(" Фильтр по клиентам "), FKl);
  out << named(QStringLiteral(" Фильтр по учетным счетам "), FSh) << QString();
  out << CardFrame(95);
  out << QStringLiteral("|  Дата  |                         Операция                     ") +
             QStringLiteral("|    Расход    |    Приход    |");
  out << CardFrame(95);
  double sumOut = 0, sumIn = 0;
  for (const TMovA& r : StGRep) {
    const CardCells c = Cells(r);
    // A side without an amount adds nothing to its total and prints as 12 blanks, which keeps the
    // columns in line.
    if (c.hasOut) sumOut = StoreReal48(sumOut + c.out);
    if (c.hasIn) sumIn = StoreReal48(sumIn + c.in);
    // Padded or cut to exactly 54 characters; a longer text loses its end rather than pushing the
    // amounts out of the frame.
    const QString text = CardInfoCell(r).leftJustified(54, QLatin1Char(' '), true);
    out << QLatin1Char('|') + DMYToStr(r.d, r.m, r.g) + QLatin1Char('|') + text + QStringLiteral("| ") +
               (c.hasOut ? CardNum12(c.out) : b12) + sep + (c.hasIn ? CardNum12(c.in) : b12) + sep;
  }
  out << CardFrame(95);
  out << QStringLiteral("| ") + QStringLiteral("Обороты за период ").rightJustified(61) + sep + CardNum12(sumOut) + sep +
             CardNum12(sumIn) + sep;
  out << CardFrame(95) << QString() << QString();
  WriteTextLines(globals().DirTemp + QLatin1Char('/') + PrintFN, out);
  MemoPrint = out;
}

void TRepListOperSh::VideoGrid() {
  StGrid.clear();
  StGrid.resize(int(StGRep.size()) + 1, 5);
  // An empty list leaves the heading as the only row, and then no row is marked as fixed.
  StGrid.fixedRows = StGRep.empty() ? 0 : 1;
  StGrid.fixedCols = 2;
  const char* heads[] = {"Дата", "Номер", "Операция", "Расход", "Приход"};
  StGrid.widthsPx = {70, 50, 250, 70, 70};
  for (int c = 0; c < 5; ++c) StGrid.cell(c, 0) = QString::fromUtf8(heads[c]);
  for (size_t i = 0; i < StGRep.size(); ++i) {
    const TMovA& r = StGRep[i];
    // Row 0 holds the headings, so record i stands in row i + 1.
    const int row = int(i) + 1;
    const CardCells c = Cells(r);
    StGrid.cell(0, row) = DMYToStr(r.d, r.m, r.g);
    StGrid.cell(1, row) = CardDocCell(r.NDoc, r.KDoc);
    StGrid.cell(2, row) = CardInfoCell(r);
    // A missing side leaves the cell empty, which differs from an amount of zero.
    if (c.hasOut) StGrid.cell(3, row) = FmtNumDash(10, 2, c.out);
    if (c.hasIn) StGrid.cell(4, row) = FmtNumDash(10, 2, c.in);
  }
}

}  // namespace lmw::reports
