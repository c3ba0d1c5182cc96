/*
 * Builds a client's or group's settlement card limited to chosen accounts. Work reads the
 * conditions, has the storage fill the rows, sorts them and prints. On the file side the storage
 * calls back into WorkFile, which folds what came before the period into the opening debt SumB and
 * turns the rest into StGRep rows; on the SQL side it refuses, and Work stops before printing. A
 * positive SumB is a debt to the client, so receipts raise it and sales lower it.
 */
#include "reports/settlements/cards/MoveKS.h"

#include <algorithm>

#include "base/Dates.h"
#include "base/Globals.h"
#include "base/messages/MessageCatalog.h"
#include "base/NumberText.h"
#include "base/Rounding.h"
#include "clients/InitOst.h"
#include "clients/KlCondOnce.h"
#include "common/CodeSets.h"
#include "common/Utilities.h"
#include "model/clients/KlientLookup.h"
#include "reports/framework/RepConditions.h"
#include "reports/framework/RepCopy.h"
#include "reports/framework/RepGrid.h"
#include "reports/settlements/cards/AccountWalk.h"
#include "reports/settlements/SettlementStorage.h"
#include "store/DocumentWalk.h"
#include "store/FileTable.h"
#include "store/records/RecordsMoney.h"
#include "store/TypedFile.h"
#include "store/lock/FlatStoreLock.h"

namespace lmw::reports {

bool TMoveKS::StGRepCompXE(const TMovA& a, const TMovA& b) {
  if (a.dt != b.dt) return a.dt < b.dt;
  if (a.NDoc != b.NDoc) return a.NDoc < b.NDoc;
  return a.KDoc < b.KDoc;
}

// Money of direction 1 comes from the client and is income, direction 2 goes to the client and is
// expense. A revaluation is income by its difference: 120 less 100 gives 20, and a price cut gives
// a negative income. Other kinds leave both flags false and so show no amount.
CardCells TMoveKS::Cells(const TMovA& r) {
  CardCells c;
  switch (r.KDoc) {
    case TMovA::KReceipt: c.in = r.Sum2, c.hasIn = true; break;
    case TMovA::KSale: c.out = r.Sum3, c.hasOut = true; break;
    case TMovA::KRevaluation: c.in = StoreReal48(r.Sum3 - r.Sum2), c.hasIn = true; break;
    case TMovA::KMoney:
      if (r.KodPI == 1) c.in = r.Sum1, c.hasIn = true;
      if (r.KodPI == 2) c.out = r.Sum1, c.hasOut = true;
      break;
    default: break;
  }
  return c;
}

bool TMoveKS::Work() {
  StGRep.clear();
  const TParamRec& p = ParamRec();
  datb = DMYToPackDate(p.db, p.mb, p.gb);
  date = DMYToPackDate(p.de, p.me, p.ge);
  Kl = p.k, Sh = p.h;
  // Destroyed on either return, so a refusal by the storage ends the progress display as well.
  HideProgressOnExit hide{progress};
  if (!settlementStorage().ReadMoveKS(*this)) return false;
  std::stable_sort(StGRep.begin(), StGRep.end(), StGRepCompXE);
  Print();
  return true;
}

template <>
bool SettlementStorageSide<StoreSide::File>::ReadMoveKS(TMoveKS& r) {
  r.WorkFile();
  return true;
}
// The database keeps none of the files this card reads.
template <>
bool SettlementStorageSide<StoreSide::Sql>::ReadMoveKS(TMoveKS&) {
  ShowMessCode(300);
  return false;
}

void TMoveKS::WorkFile() {
  RepCopySwitch copy;
  copy.UseCopy();
  // The initial debt is taken with its sign turned, since on this card a positive figure is owed
  // to the client. The passes below then add what happened before the period.
  SumB = -GetInitDolgKS(Kl, 1000, true);
  FlatStoreLocker lock(FlatLockRead);
  const TParamRec& p = ParamRec();
  const FileTable& ft = fileTable();
  const bool rub = globals().UseRub;
  auto accountOk = [&p](int32_t h) { return MatchKSFilter(h, p.h, p.h_set); };
  const KlCondOnce klPasses = KlCondOnce::group(Kl);  // the client's documents come many times
  // The factor is 1 when UseRub is set, otherwise the document's own rate.
  auto rate = [rub](double kurs) { return rub ? 1.0 : kurs; };
  auto packed = [](const auto& z) { return DMYToPackDate(z.d(), z.m(), z.g()); };
  auto accepted = [](const auto& z) { return z.n() > 0 && z.f1() && z.f2(); };
  // Stages 1 to 4 show 0, 25, 50 and 75 percent.
  auto stage = [this](int k) {
    if (progress) progress(k, (k - 1) * 25);
  };
  // One pass of documents: the line value, its sign in the opening debt, the
  // document row and the line row.
  auto pass = [&](const QString& zf, const QString& tf, auto tag, auto clientOf, auto lineValue, double sign, auto docRow,
                  auto lineRow) {
    using Head = typename decltype(tag)::type;
    forEachDocument<Head>(zf, tf, [&](const Head& z, auto lines) {
      if (!accepted(z) || !klPasses(clientOf(z)) || !accountOk(z.h())) return;
      const int32_t d = packed(z);
      if (d >= date) return;
      const double k = rate(z.kurs());
      // From here a document goes one of three ways: before the period it only moves the opening
      // debt, within it CBoxTov gives a row for each line, and otherwise the whole document makes
      // one row.
      if (d < datb) {
        long double s = 0;
        for (const Prihod_2& t : lines()) s += lineValue(t) * k;
        // The sign is applied once to the document's total: a sale of 200 with sign -1 takes a
        // debt of 500 to 300.
        SumB = StoreReal48(SumB + sign * double(s));
      } else if (CBoxTov) {
        // A document without lines leaves no row in this mode, while the mode below still gives it
        // a row with zero sums.
        for (const Prihod_2& t : lines()) StGRep.push_back(lineRow(t, z, k));
      } else {
        // Sums build up in long double and are rounded only when handed to the row, so line
        // rounding does not pile up.
        long double kol = 0, cen = 0, cz = 0, czg = 0, sum = 0;
        int32_t b1 = 0, b2 = 0, b3 = 0;
        for (const Prihod_2& t : lines()) {
          kol += t.kol();
          cen += t.kol() * t.cen() * k, cz += t.kol() * t.cz() * k, czg += t.kol() * t.czg() * k;
          sum += t.kol() * t.sum() * k;
          b1 += t.box1(), b2 += t.box2(), b3 += t.box3();
        }
        StGRep.push_back(docRow(z, StoreReal48(double(cen)), StoreReal48(double(cz)), StoreReal48(double(czg)),
                                StoreReal48(double(sum)), StoreReal48(double(kol)), b1, b2, b3));
      }
    });
  };
  // The tags carry nothing but a header type. A generic lambda cannot deduce it from two file
  // paths, so pass takes a tag and reads its type member.
  struct PrhTag {
    using type = Prihod_1;
  };
  struct NklTag {
    using type = Naklad_1;
  };
  auto kp = [](const Prihod_1& z) { return z.k_p(); };
  stage(1);
  pass(ft.pz_a.path, ft.pt_a.path, PrhTag{}, kp, [](const Prihod_2& t) { return t.kol() * t.cz(); }, 1,
       [](const Prihod_1& z, double cen, double cz, double czg, double sum, double kol, int32_t b1, int32_t b2, int32_t b3) {
         return TMovA::Create01k(z, cen, cz, czg, sum, kol, b1, b2, b3);
       },
       [](const Prihod_2& t, const Prihod_1& z, double k) { return TMovA::Create01Str(t, z, t.cz() * k); });
  stage(2);
  // A sale counts at czg and lowers the debt to the client, hence the sign of -1.
  pass(ft.nz_a.path, ft.nt_a.path, NklTag{}, [](const Naklad_1& z) { return z.kod(); },
       [](const Prihod_2& t) { return t.kol() * t.czg(); }, -1,
       [](const Naklad_1& z, double cen, double cz, double czg, double sum, double kol, int32_t b1, int32_t b2, int32_t b3) {
         return TMovA::Create03k(z, cen, cz, czg, sum, kol, b1, b2, b3, false);
       },
       [](const Prihod_2& t, const Naklad_1& z, double k) { return TMovA::Create03Str(t, z, t.czg() * k, false); });
  stage(3);
  // The line value is already the price difference, so the sign stays 1: 10 pieces going from 5 to
  // 7 raise the debt by 20.
  pass(ft.az_a.path, ft.at_a.path, PrhTag{}, kp, [](const Prihod_2& t) { return t.kol() * t.czg() - t.kol() * t.cz(); }, 1,
       [](const Prihod_1& z, double cen, double cz, double czg, double sum, double kol, int32_t b1, int32_t b2, int32_t b3) {
         return TMovA::Create04k(z, cen, cz, czg, sum, kol, b1, b2, b3);
       },
       [](const Prihod_2& t, const Prihod_1& z, double k) { return TMovA::Create04Str(t, z, t.cz() * k, t.czg() * k); });
  stage(4);
  TypedFile<TAccountRec> money(ft.balans);
  money.open();
  const qint64 n = money.count();
  for (qint64 i = 0; i < n; i += kWalkChunk) {
    for (const TAccountRec& b : money.readMany(i, std::min<qint64>(kWalkChunk, n - i))) {
      if (b.n() < 0) continue;
      const int32_t d = packed(b);
      if (d >= date) continue;
      // One side must be the client and the other an allowed account. When both directions hold,
      // the two changes to the opening debt cancel out, and within the period the operation gives
      // two rows.
      const bool byClient = klPasses(b.KodI()) && accountOk(b.KodP());
      const bool toClient = klPasses(b.KodP()) && accountOk(b.KodI());
      if (d < datb) {
        // Money is taken as stored, with no rate applied.
        if (byClient) SumB = StoreReal48(SumB + b.Sum());
        if (toClient) SumB = StoreReal48(SumB - b.Sum());
        continue;
      }
      if (byClient) StGRep.push_back(TMovA::Create05(b, 1, 0, 0));
      if (toClient) StGRep.push_back(TMovA::Create05(b, 2, 0, 0));
    }
  }
  money.close();
}

void TMoveKS::Print() {
  PrintFN = QStringLiteral("karta70-") + ComponentName + QStringLiteral(".txt");
  QStringList out;
  out << LogStampOperator(0) << QString();
  out << QStringLiteral(" Карточка расчетов с ") + NameKl(Kl, false) + QStringLiteral(" /") + QString::number(Kl) +
             QLatin1Char('/');
  out << QStringLiteral(" по учетному счету ") + NameKl(Sh, false) + QStringLiteral(" /") + QString::number(Sh) +
             QLatin1Char('/');
  out << CardPeriodLine();
  if (globals().FlagUseVal) out << QStringLiteral(" суммы в рублях");
  out << QString();
  // The shared card table does the layout; this method supplies the headings, the opening debt and
  // Cells, which decides the column of a row's amount.
  CardTable t;
  t.lastHead = QStringLiteral("|    Расход    |    Приход    | Долг клиенту |");
  t.openLabel = QStringLiteral("Долг клиенту на начало периода ");
  t.closeLabel = QStringLiteral("Обороты за период и долг клиенту на конец периода ");
  t.cells = Cells;
  PrintCardTable(out, StGRep, SumB, t);
  WriteTextLines(globals().DirTemp + QLatin1Char('/') + PrintFN, out);
  MemoPrint = out;
}

}  // namespace lmw::reports
