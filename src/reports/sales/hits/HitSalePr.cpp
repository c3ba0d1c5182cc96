// The purchase structure: the sales structure over the receipt lines.
#include "reports/sales/hits/HitSale.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "base/Dates.h"
#include "base/Globals.h"
#include "base/NumberText.h"
#include "base/Packs.h"
#include "base/money/Vat.h"
#include "clients/KlientDir.h"
#include "common/AccessChecks.h"
#include "common/CodeSets.h"
#include "common/Utilities.h"
#include "common/office/ReportFrame.h"
#include "db/dm/Docs.h"
#include "db/dm/Reports.h"
#include "model/RowHelpers.h"
#include "model/clients/KlientLookup.h"
#include "model/journals/OperList.h"
#include "platform/fb/Query.h"
#include "reports/framework/RepConditions.h"
#include "reports/sales/SalesText.h"
#include "reports/stock/moves/ExpenseRule.h"
#include "store/DocumentWalk.h"
#include "store/FileTable.h"
#include "store/NamedLists.h"
#include "store/records/RecordDates.h"
#include "store/records/RecordSpan.h"

namespace lmw::reports {

namespace {

using namespace salestext;

}  // namespace

// Print puts ComponentName into the text's file name, here hit_pr-FormHitSalePr.txt.
THitSalePr::THitSalePr() {
  ComponentName = QStringLiteral("FormHitSalePr");
  Chart.setTitle(QStringLiteral("Структура покупок"));
}

// The assignments after the base call overwrite whatever it left in these fields, so the call has
// to come first; the sort key is taken before it for the same reason.
void THitSalePr::prepare() {
  const int keep = RealCodeSort;
  THitSale::prepare();
  // The purchases keep the last run's sort key while collecting.
  RealCodeSort = keep;
  // An empty SelName switches the name test off in SetPr.
  SelName = C.CBoxName1 ? C.EdName : QString();
  SelNameNot.clear();
  SelNabCode = 1000;
  KodDelKl = -1;
}

// The tests on a receipt's header, shared by the file pass and the query pass: h is the account,
// kp the client. The operator's right to the account is checked only under UserRep.
bool THitSalePr::receiptPasses(int32_t h, int32_t kp) const {
  if (globals().UserRep && !operList().IsAccessR(KlientDir().RightKl(h), h, false)) return false;
  if (!MatchKSFilter(h, sh, h_set)) return false;
  // groupPasses_ has to be set before this runs; both passes assign it in their first statement.
  if (!TestAccessKl(kp) || !groupPasses_(kp)) return false;
  // The value 1000 lets every client through without calling TestMCodeKl.
  return SelMCode == 1000 || TestMCodeKl(kp, SelMCode);
}

void THitSalePr::addReceiptLine(const Prihod_2& line) {
  // A line is copied only when a sign or a price is to change.
  if (!C.CBoxReturn && !CBoxNotNDS) {
    SetData(line, ObExp, ObLineRecv);
    return;
  }
  // The line comes by const reference and may lie in the file's read window, so changes go to a
  // copy.
  Prihod_2 t = line;
  // Returns carry a negative quantity; in a run over returns alone they are counted as positive,
  // -3 becoming 3.
  if (C.CBoxReturn) t.setKol(std::fabs(t.kol()));
  if (CBoxNotNDS) {
    // Both prices are converted with the rate of the line itself, so one run can mix lines of
    // different rates.
    t.setCz(SumWithoutNDS(false, t.cz(), t.pnds()));
    t.setCen(SumWithoutNDS(false, t.cen(), t.pnds()));
  }
  SetData(t, ObExp, ObLineRecv);
}

void THitSalePr::SetPr() {
  groupPasses_ = KlCondOnce::group(ParamRec().k);
  // The lines are read where they lie in the file's read window.
  forEachDocumentInPlace<Prihod_1>(fileTable().pz_a.path, fileTable().pt_a.path, [&](const Prihod_1& h, auto lines) {
    // A return here leaves the callback for this document only; lines() is not called until the
    // header has passed.
    if (!counts(h)) return;
    if (!receiptPasses(h.h(), h.k_p())) return;
    if ((KodProv != -1 && h.prov() != KodProv) || (SelOrg != 1000 && h.org_code() != SelOrg)) return;
    const TDateTime d = EncodeDateSafe(h.d(), h.m(), h.g());
    // The period includes datb and excludes date: with 1 March and 1 April, a receipt of 31 March
    // counts and one of 1 April does not.
    if (!(datb <= d && d < date)) return;
    for (const Prihod_2& t : lines()) {
      // An empty GrSet means no restriction by group, while NotGrSet wins for a group found in
      // both sets.
      if (!IsGrupRight(t.s()) || (!GrSet.empty() && !GrSet.count(t.s())) || NotGrSet.count(t.s())) continue;
      if (!SelName.isEmpty() && !t.name().contains(SelName, Qt::CaseSensitive)) continue;
      if (SelSek != -1 && t.sek() != SelSek) continue;
      if (C.CBoxPst && KodPst != -1 && t.pst() != KodPst) continue;
      // Either box drops lines of zero quantity, and both together drop every line. With neither
      // set, returns come in with their minus sign and reduce the totals.
      if ((C.CBoxReturn && !(t.kol() < 0)) || (C.CBoxNotReturn && !(t.kol() > 0))) continue;
      addReceiptLine(t);
    }
  });
}

void THitSalePr::SetPrSQL() {
  groupPasses_ = KlCondOnce::group(ParamRec().k);
  TDmReports& dm = DataModReports();
  const TDataModCore::TGrSet gs = groupBits(GrSet), ngs = groupBits(NotGrSet);
  try {
    // The query takes over the period and most line conditions; -1 stands for no supplier and a
    // null pointer for no list of chosen goods.
    fb::Query* z = dm.SelectRepPrhNoBuf(datb, date, KodProv, SelOrg, SelSek, C.CBoxPst ? KodPst : -1, SelName, gs,
                                        ngs, true, C.CBoxReturn,
                                        C.ListSelModel.isEmpty() ? nullptr : &C.ListSelModel);
    if (opened(z)) {
      if (progress) progress(1, 30);
      while (!z->eof()) {
        const Prihod_1 h = TDmDocs::FieldsToZagPrh(*z);
        // Each record holds header and line fields together, so the header is tested before the
        // line is built.
        if (receiptPasses(h.h(), h.k_p())) {
          const Prihod_2 t = TDmDocs::FieldsToRecTlDadez(*z);
          // Only CBoxReturn is passed to the query, so the opposite box is applied here.
          if (!(C.CBoxNotReturn && !(t.kol() > 0))) addReceiptLine(t);
        }
        // This stays outside the test: a rejected record must be stepped over too, or the loop
        // would not end.
        z->next();
      }
      z->close();
    }
  } catch (const std::exception&) {
  }
}

void THitSalePr::collectRows() {
  // Both passes go through receiptPasses and addReceiptLine, so a change to either rule reaches
  // both.
  collectBy([this] { SetPrSQL(); }, [this] { SetPr(); });
}

void THitSalePr::Print() {
  const TParamRec& p = ParamRec();
  PrintFN = QStringLiteral("hit_pr-") + ComponentName + QStringLiteral(".txt");
  const bool sums = !C.CBoxNotSum;
  QStringList out;
  out << LogStampOperator(Start) << QString();
  out << RepName() + QStringLiteral(" с ") + DMYToStr(uint8_t(p.db), uint8_t(p.mb), uint8_t(p.gb)) +
             QStringLiteral(" по ") + DMYToStr(uint8_t(p.de), uint8_t(p.me), uint8_t(p.ge)) + QLatin1Char('.');
  out << QStringLiteral(" учетные счета ");
  // An all-zero h_set means the single account sh is in force.
  if (h_set == decltype(h_set){}) {
    out << QLatin1Char(' ') + shName(sh) + QLatin1Char('/') + QString::number(sh) + QLatin1Char('/');
  } else {
    // Account a is bit a % 8 of byte a / 8: account 19 is bit 3 of byte 2. Above 100 the number
    // stands in for the name.
    for (int a = 0; a <= std::min(int(globals().KSMax), 103); ++a)
      if (h_set[size_t(a / 8)] & (1u << (a % 8)))
        out << QLatin1Char(' ') + (a <= 100 ? shName(a) : QString::number(a)) + QLatin1Char('/') +
                   QString::number(a) + QLatin1Char('/');
  }
  if (p.k != -1)
    out << QStringLiteral(" только продажи покупателю ") + NameKl(p.k, false) + QLatin1Char('/') +
               QString::number(p.k) + QLatin1Char('/');
  if (C.CBoxTOnly)
    out << codeLine(u" только документы типа ", C.TOnlyName, KodProv);
  if (C.CBoxReturn) out << QStringLiteral(" только возвраты ");
  if (C.CBoxNotReturn) out << QStringLiteral(" только покупки ");
  if (C.CBoxGr) groupLines(out, u" только товары из групп ", GrSet);
  if (C.CBoxNotGr) groupLines(out, u" кроме товаров из групп ", NotGrSet);
  if (!C.StSelModel.isEmpty()) out << QStringLiteral(" выборка по отдельным товарам ");
  if (C.CBoxPst)
    out << codeLine(u" только товары поставщика ", NameKl(KodPst, false), KodPst);
  if (C.CBoxName1) out << QStringLiteral(" только выбанное наименование товара ") + SelName;
  if (SelSek >= 1) out << QStringLiteral(" только секция ") + QString::number(SelSek);
  out << QStringLiteral(" менеджер ") + C.MgText << QStringLiteral(" организация ") + C.OrgText << QString();

  const bool yield = C.UsePV;
  // Heading widths must match those of the rows below: 5 and 30 here cover the number, a space and
  // the name, 4 + 1 + 30.
  QString h = QString(5, QLatin1Char(' ')) + right(30, QStringLiteral("Наименование      "));
  h += right(12, QStringLiteral(" Количество"));
  if (C.CBoxDopKol) h += right(8, QStringLiteral("МП")) + right(10, QStringLiteral("Кол-во МП"));
  if (C.CBoxMip2)
    h += yield ? right(8, QStringLiteral("% вых.")) + right(10, QStringLiteral("Сырье"))
               : right(8, QStringLiteral("Вес ед.")) + right(10, QStringLiteral("Вес"));
  if (sums)
    h += right(12, QStringLiteral("Зак.сумма")) + right(12, QStringLiteral(" Розн.сумма")) +
         right(12, QStringLiteral("Наценка")) + right(12, QStringLiteral("% наценки"));
  if (C.CBoxCen) h += right(12, QStringLiteral("Ср.ц.покуп."));
  if (C.CBoxCode) h += right(12, QStringLiteral("Код товара"));
  out << h << QString();

  struct Sums {
    long double rk = 0, pk = 0, w = 0, zs = 0, rs = 0;
    void add(const TRepObVed& r) {
      rk += r.rk;
      // The quantity in packs: 24 at 6 a pack adds 4, and a row without a pack size adds nothing.
      pk += r.mip != 0 ? r.rk / r.mip : 0;
      w += static_cast<long double>(r.rk) * r.mip2;
      zs += r.rzs;
      rs += r.rrs;
    }
  };
  auto sumsLine = [&](const Sums& s) {
    QString l = q(12, double(s.rk));
    // One cell of 18 spans the two columns of 8 and 10 in the rows; the next line does likewise.
    if (C.CBoxDopKol) l += q(18, double(s.pk));
    if (C.CBoxMip2) l += q(18, double(s.w));
    if (sums) {
      l += num(12, 2, s.zs) + num(12, 2, s.rs) + num(12, 2, s.rs - s.zs);
      // Markup is a percentage of the purchase sum: 200 bought and 250 retail give 25. A zero
      // purchase sum gets dashes instead of a division.
      l += s.zs == 0 ? dash(12) : num(12, 2, (s.rs - s.zs) * 100 / s.zs);
    }
    return l;
  };
  Sums all, grp;
  for (size_t i = 0; i < StGRep.size(); ++i) {
    const TRepObVed& r = *StGRep[i];
    QString l = right(4, QString::number(i + 1)) + QLatin1Char(' ') + r.name.leftJustified(30, QLatin1Char('_'), true);
    l += q(12, r.rk);
    if (C.CBoxDopKol) l += q(8, r.mip) + right(10, KolToStrBox(r.rk, r.mip));
    if (C.CBoxMip2) {
      // With yield shown, mip2 is a percentage: 40 units at 80 need 50 of raw material. Without
      // it, mip2 is the weight of one unit.
      if (!yield) l += num(8, 2, r.mip2) + q(10, r.rk * r.mip2);
      else if (r.mip2 > 0) l += num(8, 2, r.mip2) + q(10, r.rk * 100 / r.mip2);
      else l += right(8, QStringLiteral("- ")) + right(10, QStringLiteral("- "));
    }
    if (sums) {
      l += num(12, 2, r.rzs) + num(12, 2, r.rrs) + num(12, 2, static_cast<long double>(r.rrs) - r.rzs);
      l += r.rzs == 0 ? dash(12) : num(12, 2, (static_cast<long double>(r.rrs) - r.rzs) * 100 / r.rzs);
    }
    // A zero or negative net quantity has no average price and gets dashes.
    if (C.CBoxCen) l += r.rk > 0 ? num(12, 2, r.rzs / r.rk) : dash(12);
    if (C.CBoxCode) l += right(12, QString::number(TruncInt32(r.nn)));
    out << l;
    all.add(r);
    grp.add(r);
    // A subtotal closes where the next row has another group, so rows of a group must stand
    // together in StGRep. The test for the last row comes first and keeps i + 1 in range.
    if (C.CBoxDivGr && (i + 1 == StGRep.size() || StGRep[i + 1]->gr != r.gr)) {
      // Group codes start at 1 and the names at index 0, so group 7 reads entry 6; codes outside 1
      // to 200 print no name.
      const QString gname = r.gr >= 1 && r.gr <= 200 ? namedLists().GrupNames[size_t(r.gr - 1)].Name() : QString();
      out << QString() << right(35, QStringLiteral(" Итог по тов.группе ") + gname.left(15)) + sumsLine(grp)
          << QString();
      grp = Sums{};
    }
  }
  out << QString() << QString(35, QLatin1Char(' ')) + sumsLine(all) << QString() << QString();
  // This must come last, as afterPrint empties StGRep once the chart and grid are made.
  afterPrint(out);
}

}  // namespace lmw::reports
