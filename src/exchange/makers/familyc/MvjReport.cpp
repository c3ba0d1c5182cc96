/*
 * Turns the money totals of the storage into one report held in two forms: ready text lines for
 * the table, and unrounded sums with per-section lists for the print form. BuildMvjReport fills
 * both in a single pass, in the order the lines are shown, so moving a step moves its text too.
 * MakeMvjPrint asks the storage for nothing; it copies the finished report and answers the
 * template's requests by variable name. Both forms make their amounts with MvjAmount, the print
 * form trimming the padding.
 */
#include "exchange/makers/familyc/MvjReport.h"

#include <stdexcept>

#include "base/Dates.h"
#include "base/Globals.h"
#include "base/messages/MessageCatalog.h"
#include "base/NumberText.h"
#include "base/text/StrUtils.h"
#include "exchange/makers/engine/MakerRepStorage.h"
#include "model/clients/KlientLookup.h"
#include "platform/report/Report.h"

// The print form travels in the library's resources.
static void initMvjTemplates() { Q_INIT_RESOURCE(mvj_templates); }

namespace lmw::maker {

QString MvjAmount(double x) { return FmtNumN(10, 0, x); }

// Signs are settled here, as each figure is read, so the lines, the print form and ControlSum use
// the fields as they stand. Expenses, the goods and money figures and both capitals are negated;
// income, supplier debts and the outside account keep the storage's sign.
MvjReport BuildMvjReport(TDateTime begin, TDateTime end, const std::function<void(int)>& progress) {
  MakerRepStorage& st = makerRepStorage();
  // Tested ahead of the first query and the first progress call, so a refused run has done no
  // work.
  if (!st.ReadsMoney()) throw std::runtime_error(QString::fromUtf16(FindMessage(300)->text).toStdString());
  // An empty std::function throws when called, and the default argument is one, hence the test.
  auto step = [&](int pct) {
    if (progress) progress(pct);
  };
  MvjReport r;
  r.DatBegin = begin;
  r.DatEnd = end;
  step(10);
  auto day = [](TDateTime t) { return toQDate(t).toString(globals().ShortDateFormat); };
  auto line = [&](const QString& text, const QString& amount = QString(), int32_t kod = 0) {
    r.lines.push_back({text, amount, kod});
  };
  auto blank = [&] { line(QString()); };
  // Adds one group's rows to a list, the table and a running total. The total takes unrounded
  // values, so it can differ from the sum of the printed lines: three rows of 10.4 print as 10
  // each, while their total of 31.2 prints as 31.
  auto section = [&](const std::vector<MakerRepStorage::MoneyTotal>& rows, double sign, double& sum,
                     std::vector<TRecMVJ>& list) {
    for (const MakerRepStorage::MoneyTotal& t : rows) {
      const double v = sign * t.sum;
      sum += v;
      list.push_back(TRecMVJ::Create01(t.kod, t.name, v));
      line(t.name + QStringLiteral(" [") + QString::number(t.kod) + QLatin1Char(']'), MvjAmount(v), t.kod);
    }
  };
  const QString period = day(begin) + QStringLiteral(" - ") + day(end);
  line(QStringLiteral("Период ") + period);
  blank();
  line(QStringLiteral("Доходы [81897]"));
  section(st.GroupMoney(begin, end, kMvjIncome), 1, r.SumPlus, r.ListPlus);
  line(QStringLiteral("Итого доходы "), MvjAmount(r.SumPlus));
  blank();
  step(20);
  line(QStringLiteral("Расходы [81912]"));
  // A stored total of -700 becomes an expense of 700, which is why the result below subtracts
  // SumMinus: income of 1000 gives 1000 - 700 = 300.
  section(st.GroupMoney(begin, end, kMvjExpense), -1, r.SumMinus, r.ListMinus);
  line(QStringLiteral("Итого расходы "), MvjAmount(r.SumMinus));
  blank();
  line(QStringLiteral("Итого "), MvjAmount(r.SumPlus - r.SumMinus));
  blank();
  step(30);
  // Negated like the balances of the same group below, so that the change and the balance under
  // one heading read in the same direction.
  r.SumOborotSK = -st.GroupTurnover(begin, end, kMvjGoods);
  line(QStringLiteral("Остатки товаров и денег [81959] на ") + day(end));
  section(st.GroupBalances(end, kMvjGoods), -1, r.SumOst, r.ListOst);
  line(QStringLiteral("Итого товары и деньги "), MvjAmount(r.SumOst));
  line(QStringLiteral("Изменение за период ") + period, MvjAmount(r.SumOborotSK));
  blank();
  step(40);
  r.SumOborotPost = st.GroupTurnover(begin, end, kMvjSuppliers);
  line(QStringLiteral("Долги поставщикам [81918] на ") + day(end));
  section(st.GroupBalances(end, kMvjSuppliers), 1, r.SumDolg, r.ListDolg);
  line(QStringLiteral("Итого долги поставщикам "), MvjAmount(r.SumDolg));
  line(QStringLiteral("Изменение за период ") + period, MvjAmount(r.SumOborotPost));
  blank();
  // The balances at both dates are kept, since the change is their difference and ControlSum needs
  // it too.
  r.SumOutBegin = st.Balance(begin, kMvjOutside);
  r.SumOutEnd = st.Balance(end, kMvjOutside);
  line(QStringLiteral("Сторонние вложения на ") + day(end), MvjAmount(r.SumOutEnd), kMvjOutside);
  line(QStringLiteral("Сторонние вложения за период ") + period, MvjAmount(r.SumOutEnd - r.SumOutBegin), kMvjOutside);
  blank();
  step(50);
  // The two capitals are shown for information: ControlSum does not include them.
  r.SumCapitalBegin1 = -st.Balance(begin, kMvjCapital1);
  r.SumCapitalEnd1 = -st.Balance(end, kMvjCapital1);
  r.SumCapitalBegin2 = -st.Balance(begin, kMvjCapital2);
  r.SumCapitalEnd2 = -st.Balance(end, kMvjCapital2);
  const KlientSource* src = klientSource();
  // Without a client source the name is empty and the lines are still written, with their dates
  // and amounts.
  const QString name1 = TrimStrMode(src ? src->NameKS(kMvjCapital1) : QString(), 5);
  line(name1 + QStringLiteral(" на ") + day(begin), MvjAmount(r.SumCapitalBegin1), kMvjCapital1);
  line(name1 + QStringLiteral(" на ") + day(end), MvjAmount(r.SumCapitalEnd1), kMvjCapital1);
  line(QStringLiteral("Изменение за период ") + period, MvjAmount(r.SumCapitalEnd1 - r.SumCapitalBegin1), kMvjCapital1);
  blank();
  const QString name2 = TrimStrMode(NameKl(kMvjCapital2, false), 5);
  line(name2 + QStringLiteral(" на ") + day(begin), MvjAmount(r.SumCapitalBegin2), kMvjCapital2);
  line(name2 + QStringLiteral(" на ") + day(end), MvjAmount(r.SumCapitalEnd2), kMvjCapital2);
  line(QStringLiteral("Изменение за период ") + period, MvjAmount(r.SumCapitalEnd2 - r.SumCapitalBegin2), kMvjCapital2);
  blank();
  // Worked example: income 1000, expenses 700, outside account from 20 to 50, goods change 400 and
  // supplier change 70 give 1000 - 700 + 50 - 20 - 400 + 70 = 0.
  line(QStringLiteral("Контрольная сумма"), MvjAmount(r.ControlSum()));
  return r;
}

std::unique_ptr<report::Report> MakeMvjPrint(const MvjReport& r) {
  // Has to precede the load, which looks the template up by its resource path. The helper stands
  // outside the namespace because Q_INIT_RESOURCE cannot be used inside one.
  initMvjTemplates();
  auto rep = std::make_unique<report::Report>();
  rep->load(QStringLiteral(":/exchange/manufacturer_reports_c/templates/FRepMVJ.lrx"));
  // The callbacks stay in the returned report and may run after r is gone, so they share ownership
  // of a copy.
  auto data = std::make_shared<MvjReport>(r);
  auto section = [&](const char* name, std::vector<TRecMVJ> MvjReport::*list, double MvjReport::*total) {
    rep->addDataSet({QString::fromLatin1(name), static_cast<int>(((*data).*list).size()),
                     [data, list, total](int rec, const QString& var, QVariant& v) {
                       const std::vector<TRecMVJ>& l = (*data).*list;
                       // Answered before the row check, so the section's total is available even
                       // when its list is empty or rec lies outside it.
                       if (var == QLatin1String("it_sum")) v = MvjAmount((*data).*total).trimmed();
                       if (rec < 0 || rec >= static_cast<int>(l.size())) return;
                       if (var == QLatin1String("name")) v = l[size_t(rec)].Name;
                       if (var == QLatin1String("sum")) v = MvjAmount(l[size_t(rec)].Sum).trimmed();
                     }});
  };
  section("DSetPlus", &MvjReport::ListPlus, &MvjReport::SumPlus);
  section("DSetMinus", &MvjReport::ListMinus, &MvjReport::SumMinus);
  section("DSetOst", &MvjReport::ListOst, &MvjReport::SumOst);
  section("DSetDolg", &MvjReport::ListDolg, &MvjReport::SumDolg);
  // A single row for the figures that belong to no section. Its "it_sum" is income less expenses,
  // while in the section data sets the same name means that section's own total.
  rep->addDataSet({QStringLiteral("DSetZag"), 1, [data](int, const QString& var, QVariant& v) {
                     const MvjReport& m = *data;
                     auto day = [](TDateTime t) { return toQDate(t).toString(globals().ShortDateFormat); };
                     const std::pair<const char*, double> sums[] = {
                         {"it_sum", m.SumPlus - m.SumMinus},
                         {"it_out_sum", m.SumOutEnd},
                         {"delta_out_sum", m.SumOutEnd - m.SumOutBegin},
                         {"delta_sk", m.SumOborotSK},
                         {"delta_post", m.SumOborotPost},
                         {"capital_begin_1", m.SumCapitalBegin1},
                         {"capital_end_1", m.SumCapitalEnd1},
                         {"capital_delta_1", m.SumCapitalEnd1 - m.SumCapitalBegin1},
                         {"capital_begin_2", m.SumCapitalBegin2},
                         {"capital_end_2", m.SumCapitalEnd2},
                         {"capital_delta_2", m.SumCapitalEnd2 - m.SumCapitalBegin2}};
                     if (var == QLatin1String("dat_begin")) v = day(m.DatBegin);
                     if (var == QLatin1String("dat_end")) v = day(m.DatEnd);
                     // A name that matches nothing leaves v as the caller passed it.
                     for (const auto& [name, x] : sums)
                       if (var == QLatin1String(name)) v = MvjAmount(x).trimmed();
                   }});
  return rep;
}

}  // namespace lmw::maker
