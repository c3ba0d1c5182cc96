/*
 * Builds two text reports on sales invoices and the payments against them, over a half-open period
 * from datb up to but not including date. Work runs three steps over the shared rows StGRep:
 * WorkFile fills them, Clear drops those the conditions exclude, and Print lays out the rest and
 * writes them to a file. Within WorkFile, SetNk makes the rows and sorts them before SetBalans
 * adds payments by row position. TRealizDay keeps this path and overrides which invoices are read,
 * which rows stay and how they are printed.
 */
#include "reports/settlements/debts/Realiz.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "base/Dates.h"
#include "base/Globals.h"
#include "base/Rounding.h"
#include "clients/KlCondOnce.h"
#include "clients/KlientDir.h"
#include "common/Utilities.h"
#include "model/clients/KlientLookup.h"
#include "reports/framework/RepConditions.h"
#include "reports/framework/RepCopy.h"
#include "reports/framework/RepGrid.h"
#include "reports/settlements/ProgressGuard.h"
#include "reports/settlements/SettlementStorage.h"
#include "shell/operators/OperRights.h"
#include "store/DocumentWalk.h"
#include "store/FileTable.h"
#include "store/records/RecordsMoney.h"
#include "store/TypedFile.h"
#include "store/lock/FlatStoreLock.h"

namespace lmw::reports {

namespace {

QString realizFrame(int n) { return QLatin1Char('+') + QString(n - 2, QLatin1Char('-')) + QLatin1Char('+'); }
QString realizF12(double v) { return QString::asprintf("%12.2f", v); }
// Truncates toward zero, so a payment 9.5 days after the sale counts as 9 days and one half a day
// before it as 0.
int64_t wholeDays(TDateTime from, TDateTime to) { return int64_t(std::trunc(to - from)); }

}  // namespace

// On failure out is left as it was, so the callers choose their own fallback. The text "99,5"
// reads as 99.5; empty text fails.
bool ReadRepNumber(const QString& text, double& out) {
  QString t = text.trimmed();
  t.replace(QLatin1Char(','), QLatin1Char('.'));
  bool ok = false;
  const double v = t.toDouble(&ok);
  if (ok) out = v;
  return ok;
}

bool TRealiz::Work() {
  StGRep.clear();
  return settlementStorage().RunOnStoreFiles([this] {
    WorkFile();
    Clear();
    Print();
  });
}

void TRealiz::WorkFile() {
  const TParamRec& p = ParamRec();
  SelCode = p.k;
  datb = EncodeDateSafe(p.db, p.mb, p.gb);
  date = EncodeDateSafe(p.de, p.me, p.ge);
  RepCopySwitch copy;
  copy.UseCopy();
  // Held until WorkFile returns, so both passes read under one lock, while Clear and Print work
  // from the rows in memory after it is released.
  FlatStoreLocker lock(FlatLockRead);
  ProgressGuard hide{progress};
  if (progress) progress(1, 0);
  SetNk();
  if (progress) progress(2, 50);
  SetBalans();
}

// Either date within the period is enough: an earlier sale whose payment date falls in the period
// is read too.
bool TRealiz::Keeps(TDateTime sale, TDateTime pay) const {
  return (pay >= datb && pay < date) || (sale >= datb && sale < date);
}

// The payment date is ignored here, so the period selects by sale date alone.
bool TRealizDay::Keeps(TDateTime sale, TDateTime) const { return sale >= datb && sale < date; }

void TRealiz::SetNk() {
  const bool r31 = shell::CurrentOperDopRight(31);
  const FileTable& ft = fileTable();
  const KlCondOnce klPasses = KlCondOnce::group(SelCode);  // a buyer's invoices come many times
  forEachDocument<Naklad_1>(ft.nz_a.path, ft.nt_a.path, [&](const Naklad_1& z, auto lines) {
    // The header's tests come before lines() is called, so lines are asked for only for invoices
    // that become rows.
    if (z.n() <= 0 || !z.f2() || !z.f1()) return;
    const TDateTime sale = EncodeDateSafe(z.d(), z.m(), z.g());
    if (!Keeps(sale, z.ptime()) || !klPasses(z.kod())) return;
    long double s = 0, nac = 0;
    for (const Prihod_2& t : lines()) {
      s += static_cast<long double>(t.kol()) * t.czg();
      // The markup over the purchase price: 10 units at czg 12 and cz 9 add 120 to s and 30 to
      // nac.
      nac += static_cast<long double>(t.kol()) * (t.czg() - t.cz());
    }
    // Without right 31 the row's markup is stored as 0, which also makes any reward worked out
    // from it 0.
    StGRep.push_back(TRecRealiz::CreateNul(z.n(), z.kod(), sale, z.ptime(), double(s), r31 ? double(nac) : 0.0));
  });
  // The collection keeps the sale dates in order, equal ones as they came.
  std::stable_sort(StGRep.begin(), StGRep.end(),
                   [](const TRecRealiz& a, const TRecRealiz& b) { return a.DatSale < b.DatSale; });
}

void TRealiz::SetBalans() {
  std::unordered_map<uint64_t, std::vector<uint32_t>> rows;
  // The number fills the upper 32 bits and the client the lower. The casts through uint32_t
  // matter: a negative client code widened directly would set the upper bits and overwrite the
  // number.
  auto key = [](int32_t nom, int32_t kod) { return (uint64_t(uint32_t(nom)) << 32) | uint32_t(kod); };
  // Positions are kept, not pointers, so StGRep must not be sorted or shortened while this map is
  // in use. Rows with the same number and client share one entry, and each of them receives the
  // full payment.
  for (uint32_t i = 0; i < StGRep.size(); ++i) rows[key(StGRep[i].DocNom, StGRep[i].CodeKl)].push_back(i);
  TypedFile<TAccountRec> money(fileTable().balans);
  money.open();
  const qint64 n = money.count();
  for (qint64 i = 0; i < n; i += kWalkChunk)
    for (const TAccountRec& b : money.readMany(i, std::min<qint64>(kWalkChunk, n - i))) {
      if (b.n() <= 0) continue;
      auto it = rows.find(key(b.DNom(), b.KodI()));
      if (it == rows.end()) continue;
      // The payment's date is not tested against the period, so payments made after its end count
      // as well.
      const TDateTime d = EncodeDateSafe(b.d(), b.m(), b.g());
      for (uint32_t r : it->second) {
        TRecRealiz& row = StGRep[r];
        row.SumM = StoreReal48(row.SumM + b.Sum());
        // DatMR ends as the latest payment's date, whatever order the records come in.
        if (d > row.DatMR) row.DatMR = d;
      }
    }
  money.close();
}

void TRealiz::DropRows(const std::function<bool(const TRecRealiz&)>& drop) {
  // In one pass, each kept row moved once into place: erasing the rows one
  // by one moved every later row for each (the period's invoices paid ahead
  // of the few owed ones).
  rowsMoved_ = 0;
  size_t to = 0;
  for (size_t i = 0; i < StGRep.size(); ++i) {
    if (drop(StGRep[i])) continue;
    if (to != i) {
      // The target never passes the row being read, so rows not yet tested are intact. With B
      // dropped from A, B, C, D, A stays put and C and D move, giving a count of 2.
      StGRep[to] = StGRep[i];
      ++rowsMoved_;
    }
    ++to;
  }
  StGRep.resize(to);
}

void TRealiz::Clear() {
  if (!CBoxDolg && !CBoxReal) return;
  DropRows([this](const TRecRealiz& r) {
    // Each box drops rows on its own. The first removes invoices paid to within 0.01, while one
    // overpaid by more stays; the second removes those whose DatM is less than a day from the
    // sale.
    return (CBoxDolg && std::fabs(r.SumSale - r.SumM) <= 0.01) || (CBoxReal && std::fabs(r.DatSale - r.DatM) < 1);
  });
}

void TRealizDay::Clear() {
  bool okMin = false, okMax = false;
  MinDay = EdMin.trimmed().toInt(&okMin);
  MaxDay = EdMax.trimmed().toInt(&okMax);
  // One unreadable edit resets both bounds, so a typed limit is never paired with a default one.
  if (!okMin || !okMax) MinDay = 0, MaxDay = 10;
  if (!ReadRepNumber(EdProcInt, ProcInt)) ProcInt = 99.9;
  // From here ProcInt is the share that may differ, not a percentage: 99 becomes 0.01, so an
  // invoice of 1000 passes when its payments are within 10 of it, over or under. Reading the edit
  // again at each run keeps the conversion from being applied twice.
  ProcInt = (100 - ProcInt) / 100;
  DropRows([this](const TRecRealiz& r) {
    bool keep = std::fabs(r.SumSale - r.SumM) <= ProcInt * r.SumSale;
    if (keep) {
      const int64_t days = wholeDays(r.DatSale, r.DatMR);
      // The upper bound is excluded: with 0 and 10, day 9 is kept and day 10 dropped. Days run to
      // the last payment, DatMR.
      keep = MinDay <= days && days < MaxDay;
    }
    return !keep;
  });
}

QString TRealiz::Title(const QString& caption) const {
  return caption + KlientDir().NameKS(SelCode) + QLatin1Char('/') + QString::number(SelCode) + QLatin1Char('/') +
         QStringLiteral(" с ") + DateToShortStr(datb) + QStringLiteral(" по ") + DateToShortStr(date) + QLatin1Char('.');
}

void TRealiz::Print() {
  KlientCardsKept cards;  // each client's card read once for the run
  PrintFN = QStringLiteral("r_realiz-") + ComponentName + QStringLiteral(".txt");
  QStringList& out = MemoPrint;
  out.clear();
  out << LogStampOperator(0) << QString();
  out << Title(QStringLiteral(" Отчет по расчетам с реализаторами "));
  // The sum of the column widths: 9, five of 12, and 40 for the note with its leading blank.
  constexpr int w = 109;
  out << realizFrame(w);
  out << QStringLiteral("Дата отп.").rightJustified(9) + QStringLiteral("Сумма док.").rightJustified(12) +
             QStringLiteral("Долг").rightJustified(12) + QStringLiteral("Дата оплаты").rightJustified(12) +
             QStringLiteral("Кол-во дней").rightJustified(12) + QStringLiteral("Факт.оплата").rightJustified(12) +
             QStringLiteral("Примечание       ").rightJustified(40);
  out << realizFrame(w);
  TKlientDir& dir = KlientDir();
  double tSale = 0, tDebt = 0;
  for (const TRecRealiz& r : StGRep) {
    const QString note = SelCode > 1000 ? dir.AdresAndTelKS(r.CodeKl)
                                        : dir.NameAndAdresKS(r.CodeKl) + QLatin1Char(' ') + dir.TelKS(r.CodeKl);
    const double debt = StoreReal48(r.SumSale - r.SumM);
    // The day count runs from the sale to DatM, not to the latest payment DatMR shown in the next
    // column.
    out << DateToShortStr(r.DatSale).rightJustified(9) + realizF12(r.SumSale) + realizF12(debt) +
               DateToShortStr(r.DatM).rightJustified(12) + QString::number(wholeDays(r.DatSale, r.DatM)).rightJustified(12) +
               DateToShortStr(r.DatMR).rightJustified(12) + QLatin1Char(' ') + note.left(39).leftJustified(39);
    tSale = StoreReal48(tSale + r.SumSale);
    tDebt = StoreReal48(tDebt + debt);
  }
  out << realizFrame(w);
  out << QString(9, QLatin1Char(' ')) + realizF12(tSale) + realizF12(tDebt);
  out << realizFrame(w) << QString();
  WriteTextLines(globals().DirTemp + QLatin1Char('/') + PrintFN, out);
}

// Uses the ProcOfNac last read by Print. With ProcMoney 1, a markup of 30 and 5 percent, the
// reward is 1.5.
double TRealizDay::Reward(const TRecRealiz& r) const { return StoreReal48(r.ProcMoney() * r.SumNac * ProcOfNac / 100); }

void TRealizDay::Print() {
  // Read before any row is printed because Reward depends on it; unreadable text gives a reward of
  // 0.
  if (!ReadRepNumber(EdProc, ProcOfNac)) ProcOfNac = 0;
  PrintFN = QStringLiteral("r_real_d-") + ComponentName + QStringLiteral(".txt");
  QStringList& out = MemoPrint;
  out.clear();
  out << LogStampOperator(0) << QString();
  out << Title(QStringLiteral(" Отчет по реализаторам "));
  out << QStringLiteral(" Накладные оплаченные в срок от ") + QString::number(MinDay) + QStringLiteral(" до ") +
             QString::number(MaxDay) + QStringLiteral(" дней.");
  if (CBoxNacProc) out << QStringLiteral(" процент от наценки = ") + QString::asprintf("%3.1f", ProcOfNac);
  out << QString();
  const int w = CBoxNacProc ? 97 : 85;
  out << realizFrame(w);
  QString head = QStringLiteral("Дата прод.").rightJustified(10) + QStringLiteral("Покупатель     ").rightJustified(50) +
                 QStringLiteral("Дата оплаты").rightJustified(12) + QStringLiteral("Сумма док.").rightJustified(12);
  if (CBoxNacProc) head += QStringLiteral("% от нац.").rightJustified(12);
  out << head << realizFrame(w);
  double tSale = 0, tReward = 0;
  for (const TRecRealiz& r : StGRep) {
    QString l = DateToShortStr(r.DatSale).rightJustified(10) + QLatin1Char(' ') +
                NameKl(r.CodeKl, false).left(49).leftJustified(49) + DateToShortStr(r.DatMR).rightJustified(12) +
                realizF12(r.SumSale);
    if (CBoxNacProc) l += realizF12(Reward(r));
    out << l;
    tSale = StoreReal48(tSale + r.SumSale);
    tReward = StoreReal48(tReward + Reward(r));
  }
  out << realizFrame(w);
  // The blanks span the date, buyer and payment date columns, 10 + 50 + 12, which puts the total
  // under the invoice sums.
  QString total = QString(72, QLatin1Char(' ')) + realizF12(tSale);
  if (CBoxNacProc) total += realizF12(tReward);
  out << total << realizFrame(w) << QString();
  WriteTextLines(globals().DirTemp + QLatin1Char('/') + PrintFN, out);
}

}  // namespace lmw::reports
