/*
 * Lists the sold lines of a period whose markup percent lies in the chosen band, as a text file
 * and as a table. Work reads the typed bounds, SetNk fills StGRep from the store's files under a
 * read lock, and Print and VideoGrid then render the same rows after the lock is released. All
 * three take the sale price through price, so the band, the sums and both outputs agree on rouble
 * or currency prices. StGRep is emptied at the end, which leaves StGrid and the text file as the
 * results.
 */
#include "reports/sales/selections/RepSaleNac.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "base/Dates.h"
#include "base/dates/FormatSettings.h"
#include "base/Globals.h"
#include "base/NumberText.h"
#include "base/money/Vat.h"
#include "clients/KlCondOnce.h"
#include "clients/KlientDir.h"
#include "common/CodeSets.h"
#include "common/Utilities.h"
#include "common/office/ReportFrame.h"
#include "model/clients/KlientLookup.h"
#include "reports/framework/RepConditions.h"
#include "reports/framework/RepCopy.h"
#include "reports/sales/AccountLines.h"
#include "reports/sales/ProgressGuard.h"
#include "reports/sales/SalesRepStorage.h"
#include "reports/sales/SalesText.h"
#include "shell/Kurs.h"
#include "store/DocumentWalk.h"
#include "store/FileTable.h"
#include "store/lock/FlatStoreLock.h"

namespace lmw::reports {

using namespace salestext;

// Currency prices apply only when FlagUseVal is on and UseRub is off.
bool TRepSaleNacRun::currency() const { return globals().FlagUseVal && !globals().UseRub; }

double TRepSaleNacRun::price(const TRepSaleNac& r) const { return currency() ? r.RealCen : r.Cen; }

void TRepSaleNacRun::Work() {
  PrintFN = QStringLiteral("movesale-") + ComponentName + QStringLiteral(".txt");
  StGRep.clear();
  // Without a data folder to read, the run ends here with no rows and writes neither text nor
  // table.
  if (!salesRepStorage().ReadsDataFolder()) return;
  const TFormatSettings fs = DefaultFormatSettings();
  // Each bound falls back on its own, and the typed text is replaced along with the number: "5"
  // with an empty upper bound gives 5 to 100.
  if (!TryStrToFloat(EdMin.trimmed(), fs, ProcMin)) EdMin = QStringLiteral("0"), ProcMin = 0;
  if (!TryStrToFloat(EdMax.trimmed(), fs, ProcMax)) EdMax = QStringLiteral("100"), ProcMax = 100;
  bool ok = false;
  // Only a whole number is accepted; anything else counts as 0. The rate matters only when
  // CBoxComNDS is on.
  ComNDS = EdNDS.trimmed().toInt(&ok);
  if (!ok) ComNDS = 0;
  {
    // This block limits the lock to the reading; the output below needs only StGRep.
    RepCopySwitch copy;
    copy.UseCopy();
    FlatStoreLocker lock(FlatLockRead);
    ProgressHidden hidden{progress};
    SetNk();
  }
  ProgressHidden hidden{progress};
  Print();
  VideoGrid();
  StGRep.clear();
}

// Rows are filtered before they are stored, so Print and VideoGrid need no band test of their own.
void TRepSaleNacRun::SetNk() {
  const TParamRec& p = ParamRec();
  const TDateTime datb = EncodeDateSafe(p.db, p.mb, p.gb), date = EncodeDateSafe(p.de, p.me, p.ge);
  // Item 101 means organisation code 0 and item 103 code 2; zero or a negative item admits every
  // organisation.
  const int32_t org = OrgItem > 0 ? OrgItem - 101 : -1;
  HeaderGauge gauge(progress, fileTable().nz_a.path, Naklad_1::kSize, 1, 3);
  const KlCondOnce klPasses = KlCondOnce::group(p.k);  // a buyer's invoices come many times
  forEachDocument<Naklad_1>(fileTable().nz_a.path, fileTable().nt_a.path, [&](const Naklad_1& h, auto lines) {
    gauge.next();
    const TDateTime datt = EncodeDateSafe(h.d(), h.m(), h.g());
    if (h.n() <= 0 || !h.f1() || !h.f2() || !(datb <= datt && datt < date)) return;
    if ((org != -1 && org != h.org_code()) || (TypeCode != -1 && TypeCode != h.prov())) return;
    if (!klPasses(h.kod()) || !MatchKSFilter(h.h(), p.h, p.h_set)) return;
    // The rate is fetched once per invoice and only after the header has passed, so a zero rate on
    // the date of a refused invoice does not stop the run.
    double r1 = 1;
    if (currency()) {
      r1 = shell::GetKursOfDate(h.d(), h.m(), h.g());
      // A zero rate would divide every price into infinity: the run stops.
      if (r1 == 0)
        throw std::runtime_error(QStringLiteral("Накладная №%1 от %2: курс на дату накладной равен 0, "
                                                "цены в валюте не пересчитать.")
                                     .arg(h.n())
                                     .arg(DateToShortStr(datt))
                                     .toStdString());
    }
    for (const Prihod_2& t : lines()) {
      // The common rate, when chosen, replaces the line's own rate for every line.
      const double pnds = CBoxComNDS ? ComNDS : t.pnds();
      double cz = t.cz(), czg = t.czg();
      // Both prices lose the tax before the percent is computed, so the band is applied to net
      // prices.
      if (CBoxNotNDS) cz = SumWithoutNDS(false, cz, pnds), czg = SumWithoutNDS(false, czg, pnds);
      TRepSaleNac r;
      r.NN = t.nn();
      r.Kol = t.kol();
      r.Cen = czg;
      r.ZCen = cz;
      r.RealCen = czg;
      r.Name = t.name().left(50);
      r.Dat = datt;
      r.DocNom = h.n();
      r.CodeKl = h.kod();
      // The document's rate is multiplied in and the rate of its date divided out: 120 at 90 with
      // a date rate of 100 gives 108.
      if (currency()) r.RealCen = czg * h.kurs() / r1;
      // A zero purchase price gives 0 percent instead of a division, so such a line appears only
      // when the band contains 0. A purchase price of 80 and a sale price of 100 give 25.
      r.Proc = cz == 0 ? 0 : (price(r) - cz) * 100 / cz;
      // The lower bound is included, the upper one is not.
      if (!(ProcMin <= r.Proc && r.Proc < ProcMax)) continue;
      r.CodePst = t.pst();
      StGRep.push_back(std::move(r));
    }
  });
  // Names in character-code order; equal rows keep the order they came in.
  std::stable_sort(StGRep.begin(), StGRep.end(), [&](const TRepSaleNac& a, const TRepSaleNac& b) {
    // By document, the date goes first, then the number, and the name only orders the lines within
    // one document.
    if (ByDocument) {
      if (a.Dat != b.Dat) return a.Dat < b.Dat;
      if (a.DocNom != b.DocNom) return a.DocNom < b.DocNom;
    }
    return a.Name < b.Name;
  });
}

// Writes the rows in the order SetNk left them.
void TRepSaleNacRun::Print() {
  const TParamRec& p = ParamRec();
  const int D = globals().DigCen;
  QStringList out;
  out << LogStampOperator(0) << QString();
  out << QStringLiteral(" Отчет о продажах и наценке ") + QStringLiteral(" с ") +
             DateToShortStr(EncodeDateSafe(p.db, p.mb, p.gb)) + QStringLiteral(" по ") +
             DateToShortStr(EncodeDateSafe(p.de, p.me, p.ge)) + QLatin1Char('.');
  accountHeadLines(out, QStringLiteral(" по учетному счету "), p.h, p.h_set, KlientDir().NameKS(p.h));
  out << QStringLiteral(" на клиента ") + KlientDir().NameKS(p.k) + QStringLiteral(" /") + QString::number(p.k) +
             QStringLiteral("/.");
  out << QStringLiteral(" наценка от ") + num(3, 1, ProcMin) + QStringLiteral("% до ") + num(3, 1, ProcMax) +
             QLatin1Char('%');
  out << QStringLiteral(" организация ") + OrgText << QStringLiteral(" тип документа ") + TypeText;
  out << QString() << QString();
  // Each optional column takes 25 characters, a space and a 24-character name, so with both the
  // frame is 169 wide.
  const int W = 119 + (CBoxKl ? 25 : 0) + (CBoxPst ? 25 : 0);
  // The frame line of the printed reports: "+", dashes, "+".
  const QString frame = QLatin1Char('+') + QString(W - 2, QLatin1Char('-')) + QLatin1Char('+');
  out << frame;
  QString head = right(31, QStringLiteral("Наименование товара   ")) + right(12, QStringLiteral("Дата док-та")) +
                 right(10, QStringLiteral("N док-та|")) + right(11, QStringLiteral("Кол-во")) +
                 right(11, QStringLiteral("Зак.цена")) + right(12, QStringLiteral("Прод.цена")) +
                 right(11, QStringLiteral("Наценка")) + right(9, QStringLiteral("%")) +
                 right(11, QStringLiteral("Прод.сумма")) + QLatin1Char('|');
  if (CBoxKl) head += right(25, QStringLiteral("Покупатель"));
  if (CBoxPst) head += right(25, QStringLiteral("Поставщик"));
  out << head << frame;
  double markup = 0, sum = 0;
  for (const TRepSaleNac& r : StGRep) {
    const double c = price(r);
    // Quantities within 1e-9 of a whole number print without decimals, others with two: 3 prints
    // as 3, 2.5 as 2.50.
    const bool whole = std::fabs(r.Kol - std::round(r.Kol)) < 1e-9;
    QString l = QLatin1Char(' ') + r.Name.left(30).leftJustified(30) + QLatin1Char(' ') +
                DateToShortStr(r.Dat).rightJustified(11) + QLatin1Char(' ') + QString::number(r.DocNom).rightJustified(8) +
                QLatin1Char('|') + QLatin1Char(' ') + num(10, whole ? 0 : 2, r.Kol) + QLatin1Char(' ') + num(10, D, r.ZCen) +
                QLatin1Char(' ') + num(11, D, c) + QLatin1Char(' ') + num(10, D, c - r.ZCen) + QLatin1Char(' ') +
                num(8, D, r.Proc) + QLatin1Char(' ') + num(10, D, r.Kol * c);
    // The last argument cuts a long name to 24 characters, which keeps the frame straight.
    if (CBoxKl) l += QLatin1Char(' ') + NameKl(r.CodeKl, false).leftJustified(24, QLatin1Char(' '), true);
    if (CBoxPst) l += QLatin1Char(' ') + NameKl(r.CodePst, false).leftJustified(24, QLatin1Char(' '), true);
    out << l;
    // Returns have a negative quantity and reduce both totals. Four units bought at 80 and sold at
    // 100 add 80 to the markup and 400 to the sum.
    markup += r.Kol * (c - r.ZCen);
    sum += r.Kol * c;
  }
  out << frame;
  // The paddings put the totals under their columns: 53 + 34 + 11 ends at 98, the end of the
  // markup column, and 9 + 11 more ends at 118, the end of the sum column.
  out << right(53, QStringLiteral("Итого |")) + QString(34, QLatin1Char(' ')) + num(11, D, markup) +
             QString(9, QLatin1Char(' ')) + num(11, D, sum);
  out << frame << QString() << QString();
  WriteTextLines(globals().DirTemp + QLatin1Char('/') + PrintFN, out);
}

void TRepSaleNacRun::VideoGrid() {
  const int D = globals().DigCen;
  // This count must match the headings, widths and cells filled below, since the heading loop
  // reads heads[c] up to it.
  const int cols = 10 + (CBoxKl ? 1 : 0) + (CBoxPst ? 1 : 0);
  StGrid.clear();
  StGrid.resize(int(StGRep.size()) + 1, cols);
  StGrid.fixedRows = StGRep.empty() ? 0 : 1;
  QStringList heads = {QStringLiteral("N"),         QStringLiteral("Наименование товара"), QStringLiteral("Дата док-та"),
                       QStringLiteral("N док-та"),  QStringLiteral("Кол-во"),              QStringLiteral("Зак.цена"),
                       QStringLiteral("Прод.цена"), QStringLiteral("Наценка"),             QStringLiteral("% наценки"),
                       QStringLiteral("Прод.сумма")};
  std::vector<int> widths = {40, 200, 80, 70, 70, 70, 70, 70, 70, 70};
  if (CBoxKl) heads << QStringLiteral("Покупатель"), widths.push_back(200);
  if (CBoxPst) heads << QStringLiteral("Поставщик"), widths.push_back(200);
  StGrid.widthsPx = widths;
  for (int c = 0; c < cols; ++c) StGrid.cell(c, 0) = heads[c];
  int row = 0;
  for (const TRepSaleNac& r : StGRep) {
    ++row;
    const double c = price(r);
    StGrid.cell(0, row) = QLatin1Char(' ') + QString::number(row);
    StGrid.cell(1, row) = r.Name;
    StGrid.cell(2, row) = DateToShortStr(r.Dat);
    StGrid.cell(3, row) = QString::number(r.DocNom);
    StGrid.cell(4, row) = FmtKolZero(10, globals().DigitsKol, QString(), r.Kol);
    StGrid.cell(5, row) = FmtNumDash(10, D, r.ZCen);
    StGrid.cell(6, row) = FmtNumDash(10, D, c);
    StGrid.cell(7, row) = FmtNumDash(10, D, c - r.ZCen);
    StGrid.cell(8, row) = FmtNumDash(10, D, r.Proc);
    StGrid.cell(9, row) = FmtNumDash(10, D, r.Kol * c);
    // The first optional column takes index 10, so the supplier stands at 10 without the buyer and
    // at 11 with it.
    int col = 10;
    if (CBoxKl) StGrid.cell(col++, row) = NameKl(r.CodeKl, false);
    if (CBoxPst) StGrid.cell(col++, row) = NameKl(r.CodePst, false);
  }
}

}  // namespace lmw::reports
