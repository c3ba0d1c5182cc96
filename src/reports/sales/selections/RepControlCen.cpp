/*
 * Finds invoice lines sold below a control price and prints them under their invoices. Work
 * filters the invoices of the period, and GetACen gives the control price of each of their lines,
 * taking stored price levels through DopCen. The lines found are gathered in StGRep and sorted by
 * date and number, an order Print depends on to write each invoice heading once. Print leaves the
 * finished text both in Text and in a file in the temp directory.
 */
#include "reports/sales/selections/RepControlCen.h"

#include <algorithm>
#include <cmath>

#include "clients/KlCondOnce.h"
#include "base/Dates.h"
#include "base/Globals.h"
#include "base/NumberText.h"
#include "base/Rounding.h"
#include "clients/KlientDir.h"
#include "common/CodeSets.h"
#include "common/Utilities.h"
#include "model/clients/KlientLookup.h"
#include "reports/framework/RepConditions.h"
#include "reports/framework/RepCopy.h"
#include "reports/framework/RepGrid.h"
#include "reports/sales/ProgressGuard.h"
#include "reports/sales/SalesRepStorage.h"
#include "reports/sales/SalesText.h"
#include "store/DocumentWalk.h"
#include "store/FileTable.h"
#include "store/lock/FlatStoreLock.h"

namespace lmw::reports {

using namespace salestext;

// Ind from 1 to 7 picks snac and 101 to 107 picks snac2, so 103 reads snac2(3). Other values give
// 0.
double TRepControlCenRun::DopCen(const Prihod_2& t, int Ind) {
  if (Ind >= 101 && Ind <= 107) return t.snac2(Ind - 100);
  if (Ind < 1 || Ind > 7) return 0;
  // With the price rules on, prices 1..3 may be a markup in percent on the
  // purchase or the accounting price, its rule code in price Ind + 3.
  if ((globals().FlagUseVarCen || globals().FlagUseUkrPr) && Ind <= 3) {
    // The rule for price 1 is in price 4, for 2 in 5 and for 3 in 6. Prices are reals, so the code
    // is rounded to an integer before it is compared.
    const int code = int(std::lround(t.snac(Ind + 3)));
    const double v = t.snac(Ind);
    if (code == 0) return v;
    // A purchase price of 200 with a markup of 15 gives 230, rounded to DigCen digits. Rule 2 does
    // the same on the accounting price.
    if (code == 1) return RoundDig(globals().DigCen, t.cz() * (100 + v) / 100);
    if (code == 2) return RoundDig(globals().DigCen, t.cen() * (100 + v) / 100);
    // An unknown rule yields 0, and a line sold at zero or more is not below that, so it stays out
    // of the report.
    return 0;
  }
  return t.snac(Ind);
}

// Control 2 to 8 stands for stored prices 1 to 7, hence the minus 1. Control 9 puts ProcN percent
// on the purchase price: 100 with 12.5 percent gives 112.5.
double TRepControlCenRun::GetACen(const Prihod_2& t) const {
  switch (Control) {
    case 0: return t.cz();
    case 1: return t.cen();
    case 9: return t.cz() * (100 + ProcN) / 100;
    default: return Control >= 2 && Control <= 8 ? DopCen(t, Control - 1) : 0;
  }
}

void TRepControlCenRun::Work() {
  PrintFN = QStringLiteral("cntr_cen-") + ComponentName + QStringLiteral(".txt");
  StGRep.clear();
  Text.clear();
  // The store's files only: refused in SQL mode.
  if (!salesRepStorage().ReadsDataFolder()) return;
  const TParamRec& p = ParamRec();
  datb = EncodeDateSafe(p.db, p.mb, p.gb);
  date = EncodeDateSafe(p.de, p.me, p.ge);
  bool ok = false;
  ProcN = QString(ComBoxNac).replace(globals().DecimalSeparator, QLatin1Char('.')).trimmed().toDouble(&ok);
  if (!ok) ProcN = 0;
  {
    RepCopySwitch copy;
    copy.UseCopy();
    FlatStoreLocker lock(FlatLockRead);
    ProgressHidden hidden{progress};
    const FileTable& ft = fileTable();
    HeaderGauge g(progress, ft.nz_a.path, Naklad_1::kSize, 1, 1);
    const KlCondOnce klPasses = KlCondOnce::group(p.k);  // a buyer's invoices come many times
    forEachDocument<Naklad_1>(ft.nz_a.path, ft.nt_a.path, [&](const Naklad_1& h, auto lines) {
      g.next();
      if (!counts(h)) return;
      datt = EncodeDateSafe(h.d(), h.m(), h.g());
      // The first day of the period is in and the end day is out.
      if (datt < datb || datt >= date || !InSelKS(h.h())) return;
      if (!klPasses(h.kod())) return;
      // A manager code of 1000 skips the test and lets every client through.
      if (MgCode != 1000 && !TestMCodeKl(h.kod(), MgCode)) return;
      for (const Prihod_2& t : lines()) {
        const double a = GetACen(t);
        // The margin keeps rounding noise in reals from passing for a lower price: against a
        // control price of 10, a sale at 9.99 is listed and one at 9.9999999 is not.
        if (t.czg() < a - 0.000001) StGRep.push_back(TRecSelectSale::Create(h, t, a));
      }
    });
  }
  // Lines of one invoice come by goods name, and those of equal name keep the order they were read
  // in.
  std::stable_sort(StGRep.begin(), StGRep.end(), [](const TRecSelectSale& a, const TRecSelectSale& b) {
    if (a.Dat != b.Dat) return a.Dat < b.Dat;
    if (a.N != b.N) return a.N < b.N;
    return a.RecT.name() < b.RecT.name();
  });
  Print();
}

void TRepControlCenRun::Print() {
  const TParamRec& p = ParamRec();
  QStringList out;
  out << LogStampOperator(0) << QString();
  out << QStringLiteral(" Контроль продажных цен с ") + DMYToStr(p.db, p.mb, p.gb) + QStringLiteral(" по ") +
             DMYToStr(p.de, p.me, p.ge) + QLatin1Char('.');
  out << QStringLiteral(" покупатель ") + NameKl(p.k, false) + QStringLiteral(" /") + QString::number(p.k) + QLatin1Char('/');
  out << QStringLiteral(" учетные счета ");
  if (HasAccountSet(p)) {
    // One bit per account, lowest bit first: account 10 is bit 2 of byte 1. The limit of 103 keeps
    // the index within bytes 0 to 12, even if KSMax is larger.
    for (int a = 0; a <= std::min(int(globals().KSMax), 103); ++a)
      if (p.h_set[size_t(a / 8)] >> (a % 8) & 1)
        out << QLatin1Char(' ') + NameKl(a, false) + QLatin1Char('/') + QString::number(a) + QLatin1Char('/');
  } else {
    out << QLatin1Char(' ') + NameKl(p.h, false) + QLatin1Char('/') + QString::number(p.h) + QLatin1Char('/');
  }
  out << QStringLiteral(" менеджер ") + MgName;
  out << QStringLiteral(" условие контроля ") + ControlName;
  if (Control == 9) out << QStringLiteral(" процент наценки ") + num(3, 1, ProcN);
  out << QString() << QString();
  out << right(50, QStringLiteral("Наименование товара    ")) + right(12, QStringLiteral(" Кол-во")) +
             right(12, QStringLiteral("Цена")) + right(12, QStringLiteral("Контр.цена")) + right(12, QStringLiteral("Отклонение"));
  out << QString();
  // Starting values that do not match a real invoice, so the first row gets a heading.
  int32_t lastN = INT32_MIN;
  TDateTime lastDat = -1;
  for (const TRecSelectSale& r : StGRep) {
    // Both number and date are compared, so the same number on another day opens a new heading.
    if (r.N != lastN || r.Dat != lastDat) {
      out << QString();
      out << QStringLiteral("*** Нак. N ") + QString::number(r.N) + QStringLiteral(" от ") + DateToShortStr(r.Dat) +
                 QLatin1Char(' ') + r.NameKl.trimmed() + QLatin1Char('/') + QString::number(r.Kod) +
                 QStringLiteral("/  Оператор ") + QString::number(r.Oper);
      out << QString();
      lastN = r.N, lastDat = r.Dat;
    }
    const Prihod_2& t = r.RecT;
    // The last column is the control price less the sale price, which the test in Work makes
    // positive for each row.
    out << t.name().leftJustified(50, QLatin1Char(' '), true) +
               FmtKolZero(12, globals().DigitsKol, QStringLiteral("- "), t.kol()) + num(12, 2, t.czg()) +
               num(12, 2, r.ACen) + num(12, 2, r.ACen - t.czg());
  }
  out << QString() << QString();
  Text = out;
  WriteTextLines(globals().DirTemp + QLatin1Char('/') + PrintFN, out);
}

}  // namespace lmw::reports
