/*
 * Builds one row per outlet and fills it by walking the store's files, one kind of document after
 * another. Work makes the rows from the account directory and indexes them by group, adds the
 * opening sums, receipts, transfers, production acts, sales and money operations, then calls Print
 * and VideoGrid, which both read StGRep. The walks reach a row through outletOfAccount, so the
 * rows and rowOfGroup_ must be complete before the first sum is booked and must not move
 * afterwards.
 */
#include "reports/sales/movements/RepTT2005.h"

#include <QFileInfo>
#include <algorithm>
#include <array>

#include "base/Dates.h"
#include "base/Globals.h"
#include "base/NumberText.h"
#include "clients/KlientDir.h"
#include "common/Utilities.h"
#include "model/clients/KlientLookup.h"
#include "reports/framework/RepConditions.h"
#include "reports/framework/RepCopy.h"
#include "reports/sales/ProgressGuard.h"
#include "reports/sales/SalesRepStorage.h"
#include "reports/sales/SalesText.h"
#include "service/InitBaz.h"
#include "store/DocumentWalk.h"
#include "store/FileTable.h"
#include "store/records/RecordsMoney.h"
#include "store/TypedFile.h"
#include "store/lock/FlatStoreLock.h"

namespace lmw::reports {

using namespace salestext;

namespace {
constexpr int kLastAccount = 100;
}

// A linear search, used while the rows are still being made and rowOfGroup_ is empty. The pointer
// is good until StGRep next grows or is cleared.
TRecGrupSale* TRepTT2005::Find(int32_t CodeGr) {
  for (TRecGrupSale& r : StGRep)
    if (r.CodeGr == CodeGr) return &r;
  return nullptr;
}

// The outlet of an account: its group's row, none for an account without
// a group (or of a group none of accounts 0..100 has).
TRecGrupSale* TRepTT2005::outletOfAccount(int32_t a) {
  const int32_t g = KlientDir().GrupKl(a);
  // A group above the highest outlet's group lies past the end of the table; one within it that
  // has no outlet holds -1.
  if (g <= 0 || size_t(g) >= rowOfGroup_.size() || rowOfGroup_[size_t(g)] < 0) return nullptr;
  return &StGRep[size_t(rowOfGroup_[size_t(g)])];
}

void TRepTT2005::Work() {
  // Set before the early return below, so PrintFN has its name even after a refused run:
  // rtt2005-FormRepTT2005.txt with the default ComponentName.
  PrintFN = QStringLiteral("rtt2005-") + ComponentName + QStringLiteral(".txt");
  StGRep.clear();
  rowOfGroup_.clear();
  Text.clear();
  Grid.clear();
  // The store's files only: refused in SQL mode.
  if (!salesRepStorage().ReadsDataFolder()) return;
  TParamRec& p = ParamRec();
  // The period includes datb and leaves out date: a document dated datb belongs to it, one dated
  // date enters no sum.
  datb = EncodeDateSafe(p.db, p.mb, p.gb);
  date = EncodeDateSafe(p.de, p.me, p.ge);
  SetRepAccount(p, -1, {});
  // One outlet per positive group, named after its lowest account; by name,
  // a later outlet of an equal name after the earlier.
  TKlientDir& dir = KlientDir();
  for (int32_t a = 0; a <= kLastAccount; ++a) {
    const int32_t g = dir.GrupKl(a);
    // Accounts come in rising order, so the first one met names the outlet and later ones of its
    // group are skipped: accounts 3 and 7 of group 5 give one row, named after 3.
    if (g <= 0 || Find(g)) continue;
    TRecGrupSale r = TRecGrupSale::Create(NameKl(a, false), g);
    auto at = std::upper_bound(StGRep.begin(), StGRep.end(), r,
                               [](const TRecGrupSale& x, const TRecGrupSale& y) { return x.NameGr < y.NameGr; });
    StGRep.insert(at, r);
  }
  // Indexed after the last insert, since an insert shifts the rows behind it. Outlets of groups 5
  // and 2, in that order, give six slots: slot 5 holds 0, slot 2 holds 1, the rest -1.
  for (size_t i = 0; i < StGRep.size(); ++i) {
    const size_t g = size_t(StGRep[i].CodeGr);
    if (rowOfGroup_.size() <= g) rowOfGroup_.resize(g + 1, -1);
    rowOfGroup_[g] = int32_t(i);
  }
  {
    RepCopySwitch copy;
    copy.UseCopy();
    // Held to the end of this block, so the lock is let go before Print writes its file.
    FlatStoreLocker lock(FlatLockRead);
    ProgressHidden hidden{progress};
    const FileTable& ft = fileTable();
    if (progress) progress(1, 0);
    CalcInitSumKS();
    for (int32_t a = 0; a <= std::min<int32_t>(globals().KSMax, kLastAccount); ++a) {
      TRecGrupSale* r = outletOfAccount(a);
      if (!r) continue;
      const double z = GetInitSumZKS(a), u = GetInitSumUKS(a);
      // The opening sums go to both ends, as the closing stock is the opening one plus what the
      // documents move.
      r->ZSumB += z, r->ZSumE += z;
      r->RSumB += u, r->RSumE += u;
    }
    // Documents before datb shift the opening and the closing stock alike, those of the period
    // just the closing one. Outgoing goods come as negative sums: 4 pieces with cz 10 and cen 13
    // give z -40 and u -52.
    auto stock = [&](TRecGrupSale& r, bool before, double z, double u) {
      if (before) r.ZSumB += z, r.RSumB += u;
      r.ZSumE += z;
      r.RSumE += u;
    };
    auto dayOf = [](const auto& h) { return EncodeDateSafe(h.d(), h.m(), h.g()); };
    HeaderGauge g2(progress, ft.pz_a.path, Prihod_1::kSize, 2, 8);
    forEachDocument<Prihod_1>(ft.pz_a.path, ft.pt_a.path, [&](const Prihod_1& h, auto lines) {
      // Called ahead of the tests, so that skipped documents move the gauge too.
      g2.next();
      if (!counts(h)) return;
      const TDateTime d = dayOf(h);
      TRecGrupSale* r = outletOfAccount(h.h());
      if (d >= date || !r) return;
      for (const Prihod_2& t : lines()) stock(*r, d < datb, t.kol() * t.cz(), t.kol() * t.cen());
    });
    HeaderGauge g3(progress, ft.vz_a.path, Vdok_1::kSize, 3, 8);
    forEachDocument<Vdok_1>(ft.vz_a.path, ft.vt_a.path, [&](const Vdok_1& h, auto lines) {
      g3.next();
      if (!counts(h)) return;
      const TDateTime d = dayOf(h);
      TRecGrupSale *to = outletOfAccount(h.hp()), *from = outletOfAccount(h.hi());
      if (d >= date || (!to && !from)) return;
      // The receiver is booked at czg, the sender at cen: 3 pieces with czg 12 and cen 10 give +36
      // and -30. Within one outlet the purchase sums cancel out and the other sum keeps the
      // difference, +6.
      for (const Prihod_2& t : lines()) {
        if (to) stock(*to, d < datb, t.kol() * t.cz(), t.kol() * t.czg());
        if (from) stock(*from, d < datb, -t.kol() * t.cz(), -t.kol() * t.cen());
      }
    });
    HeaderGauge g4(progress, ft.wz_a.path, Work_1::kSize, 4, 8);
    // A store that never made a production act has none of its files.
    if (QFileInfo::exists(ft.wz_a.path))
      forEachDocument<Work_1>(ft.wz_a.path, ft.wt_a.path, [&](const Work_1& h, auto lines) {
        g4.next();
        if (!counts(h)) return;
        const TDateTime d = dayOf(h);
        if (d >= date) return;
        // The header holds one goods line of its own, which is added to hp, while the act's lines
        // are taken off hi. If one side has no outlet, the other is still booked.
        if (TRecGrupSale* to = outletOfAccount(h.hp())) {
          const Prihod_2 t = h.tl();
          stock(*to, d < datb, t.kol() * t.cz(), t.kol() * t.cen());
        }
        if (TRecGrupSale* from = outletOfAccount(h.hi()))
          for (const Prihod_2& t : lines()) stock(*from, d < datb, -t.kol() * t.cz(), -t.kol() * t.cen());
      });
    HeaderGauge g5(progress, ft.nz_a.path, Naklad_1::kSize, 5, 8);
    forEachDocument<Naklad_1>(ft.nz_a.path, ft.nt_a.path, [&](const Naklad_1& h, auto lines) {
      g5.next();
      if (!counts(h)) return;
      const TDateTime d = dayOf(h);
      TRecGrupSale* r = outletOfAccount(h.h());
      if (d >= date || !r) return;
      for (const Prihod_2& t : lines()) {
        // A sale of the period is counted at czg but leaves the stock at cen: 2 pieces with cz 10,
        // czg 15 and cen 14 give sales of 20 and 30 and take 20 and 28 off the closing stock. An
        // earlier sale adds no sales and lowers both stocks.
        if (d >= datb) {
          r->ZSumS += t.kol() * t.cz();
          r->RSumS += t.kol() * t.czg();
        } else {
          r->ZSumB -= t.kol() * t.cz();
          r->RSumB -= t.kol() * t.cen();
        }
        r->ZSumE -= t.kol() * t.cz();
        r->RSumE -= t.kol() * t.cen();
      }
    });
    HeaderGauge g6(progress, ft.balans.path, TAccountRec::kSize, 6, 8);
    // A store that never had a money operation has no money file.
    if (QFileInfo::exists(ft.balans.path)) {
      TypedFile<TAccountRec> money(ft.balans);
      money.open();
      const qint64 n = money.count();
      for (qint64 i = 0; i < n; i += kWalkChunk) {
        // The last read is cut to the records that are left, so it does not run past the count.
        for (const TAccountRec& b : money.readMany(i, std::min<qint64>(kWalkChunk, n - i))) {
          g6.next();
          if (b.n() <= 0) continue;
          const TDateTime d = dayOf(b);
          TRecGrupSale* r = outletOfAccount(b.KodI());
          if (d < datb || d >= date || !r) continue;
          r->SumMoney += b.Sum();
          const int32_t g = dir.GrupKl(b.KodP());
          // Two separate tests: with the same group in Gr01 and Gr02 a payment enters both parts.
          if (g == Gr01) r->SumMoney01 += b.Sum();
          if (g == Gr02) r->SumMoney02 += b.Sum();
        }
      }
      money.close();
    }
  }
  Print();
  VideoGrid();
}

void TRepTT2005::Print() {
  const TParamRec& p = ParamRec();
  QStringList out;
  out << LogStampOperator(0) << QString();
  out << QStringLiteral(" Отчет торговых точек ") + QStringLiteral(" с ") + DMYToStr(p.db, p.mb, p.gb) +
             QStringLiteral(" по ") + DMYToStr(p.de, p.me, p.ge) + QLatin1Char('.');
  out << QString();
  const QString frame(127, QLatin1Char('-'));
  out << frame;
  QString head = right(30, QStringLiteral("Наименование"));
  for (const char16_t* h : {u"Выручка", u"Прод.(з.ц.)", u"Прод.(р.ц.)", u"Прод.(нац.)", u"Ост.(з.ц.)", u"Ост.(р.ц.)",
                            u"Расходы", u"Зарплата"})
    head += right(12, QString::fromUtf16(h));
  out << head << frame;
  std::array<double, 8> tot{};
  for (const TRecGrupSale& r : StGRep) {
    const std::array<double, 8> v{r.SumMoney, r.ZSumS, r.RSumS, r.SumDelta(), r.ZSumE, r.RSumE, r.SumMoney01, r.SumMoney02};
    // Two places for the code, a space and 27 for the name fill the 30 of the heading; a longer
    // name is cut.
    QString line = right(2, QString::number(r.CodeGr)) + QLatin1Char(' ') + r.NameGr.left(27).leftJustified(27);
    for (size_t i = 0; i < v.size(); ++i) {
      line += num(12, 2, v[i]);
      tot[i] += v[i];
    }
    out << line;
  }
  // Replaces what the loop gathered, so the total markup is the difference of the two sales totals
  // printed before it.
  tot[3] = tot[2] - tot[1];
  out << frame;
  QString total = right(30, QStringLiteral("Итого  "));
  for (double v : tot) total += num(12, 2, v);
  out << total << frame << QString() << QString();
  Text = out;
  WriteTextLines(globals().DirTemp + QLatin1Char('/') + PrintFN, out);
}

void TRepTT2005::VideoGrid() {
  Grid.clear();
  // One row more than there are outlets, for the headings in row 0; cell takes the column first,
  // then the row.
  Grid.resize(int(StGRep.size()) + 1, 9);
  Grid.fixedRows = StGRep.empty() ? 0 : 1;
  Grid.widthsPx = {150, 70, 70, 70, 70, 70, 70, 70, 70};
  const char16_t* heads[9] = {u"Наименование",       u"Выручка",           u"Продажа(зак.цены)",
                              u"Продажа(розн.цены)", u"Продажа(наценка)",  u"Остаток(зак.цены)",
                              u"Остаток(розн.цены)", u"Расходы",           u"Зарплата"};
  for (int c = 0; c < 9; ++c) Grid.cell(c, 0) = QString::fromUtf16(heads[c]);
  for (size_t i = 0; i < StGRep.size(); ++i) {
    const TRecGrupSale& r = StGRep[i];
    const int row = int(i) + 1;
    Grid.cell(0, row) = QString::number(r.CodeGr) + QLatin1Char(' ') + r.NameGr;
    const double v[8] = {r.SumMoney, r.ZSumS, r.RSumS, r.SumDelta(), r.ZSumE, r.RSumE, r.SumMoney01, r.SumMoney02};
    for (int c = 0; c < 8; ++c) Grid.cell(c + 1, row) = num(10, 2, v[c]);
  }
}

}  // namespace lmw::reports
