/*
 * Formats turnover figures as fixed-width text and builds report bodies from a table of columns. A
 * caller fills a vector of ObColumn, partly through ObAddMoveColumns, and hands it with the rows
 * to ObAppendBody, which writes the headers and the accepted rows and sums those rows in an
 * ObTotals for the last line. Headers, rows and totals walk the same vector and skip the same
 * hidden columns, and this keeps them aligned.
 */
#include "reports/turnover/ObFamily.h"

#include <cmath>

#include "base/SmallProcs.h"
#include "model/RowHelpers.h"

namespace lmw::reports {

namespace {

QString obFamilyFixed(int w, int d, double x) { return QString::asprintf("%*.*f", w, d, x); }
bool obFamilyWhole(double x) { return std::trunc(x) == x; }

}  // namespace

// The width is a minimum: 12 prints as "12" and 12.5 as "12.50", both padded to 10, but a longer
// number is not cut and pushes the rest of its line to the right.
QString ObQ(double x) { return x == 0 ? QStringLiteral("- ").rightJustified(10) : obFamilyFixed(10, obFamilyWhole(x) ? 0 : 2, x); }
QString ObS(double x) { return x == 0 ? QStringLiteral("- ").rightJustified(11) : obFamilyFixed(11, obFamilyWhole(x) ? 0 : 2, x); }
QString ObQT(double x) { return obFamilyFixed(10, int(KolDigits2(x)), x); }
QString ObST(double x) { return obFamilyFixed(11, 2, x); }

// The 120 underscores are enough for widths up to 120, where the cell has exactly the asked width;
// a longer name is cut.
QString ObNameCell(const QString& name, int width) { return (name + QString(120, QLatin1Char('_'))).left(width); }

// Blanks around the number are accepted, so " 7 " gives 7, while an empty text or "7.5" gives -1.
// A typed "-1" cannot be told from a bad text.
int ObWholeOrMinus1(const QString& text) {
  bool ok = false;
  const int v = text.trimmed().toInt(&ok);
  return ok ? v : -1;
}

void ObTotals::add(const TRepObVed& r) {
  // Each sum is formed in long double and stored through R48 at once, so the order of the rows can
  // affect the last digits.
  for (auto [f, v] : {std::pair{&ObTotals::pk, r.pk}, {&ObTotals::pzs, r.pzs}, {&ObTotals::prs, r.prs},
                      {&ObTotals::rk, r.rk}, {&ObTotals::rzs, r.rzs}, {&ObTotals::rrs, r.rrs},
                      {&ObTotals::ok, r.ok}, {&ObTotals::ozs, r.ozs}, {&ObTotals::ors, r.ors},
                      {&ObTotals::dk, r.dk}, {&ObTotals::dzs, r.dzs}, {&ObTotals::drs, r.drs}})
    this->*f = R48(static_cast<long double>(this->*f) + v);
}

QStringList ObHeaderLines(const std::vector<ObColumn>& cols, bool secondLine) {
  QString a, b;
  for (const ObColumn& c : cols) {
    if (!c.show) continue;
    a += c.head1.rightJustified(c.width);
    b += c.head2.rightJustified(c.width);
  }
  return secondLine ? QStringList{a, b} : QStringList{a};
}

// The cells are joined as they come: c.row must itself return text of c.width characters, or the
// line drifts from its headers.
QString ObRowLine(const std::vector<ObColumn>& cols, const TRepObVed& r) {
  QString s;
  for (const ObColumn& c : cols)
    if (c.show) s += c.row(r);
  return s;
}

QString ObTotalsLine(const std::vector<ObColumn>& cols, const ObTotals& t) {
  QString s;
  for (const ObColumn& c : cols)
    if (c.show) s += c.total ? c.total(t) : QString(c.width, QLatin1Char(' '));
  return s;
}

void ObAppendBody(QStringList& out, const std::vector<ObColumn>& cols,
                  const std::vector<std::unique_ptr<TRepObVed>>& rows,
                  const std::function<bool(const TRepObVed&)>& shown, bool secondHeaderLine) {
  out << QString() << QString() << ObHeaderLines(cols, secondHeaderLine) << QString();
  ObTotals t;
  for (const auto& r : rows) {
    // An empty filter lets every row through. A row left out here is missing from the totals as
    // well.
    if (shown && !shown(*r)) continue;
    out << ObRowLine(cols, *r);
    t.add(*r);
  }
  out << QString() << ObTotalsLine(cols, t) << QString() << QString();
}

// A group switched off in g adds no columns, while dopKol, zc and rc add theirs hidden. Closing is
// worked out, not stored: opening 10, receipts 5 and disposals 3 give a quantity of 12.
void ObAddMoveColumns(std::vector<ObColumn>& cols, const ObGroups& g, bool dopKol, bool zc, bool rc,
                      QString (*q)(double), QString (*s)(double), QString (*qt)(double), QString (*st)(double)) {
  using R = const TRepObVed&;
  using T = const ObTotals&;
  struct Group {
    bool on;
    const char* cap;
    bool qty;
    std::function<double(R)> k, z, u;
    std::function<double(T)> tk, tz, tu;
  };
  const Group groups[] = {
      {g.opening, "Нач.ост.", true, [](R r) { return r.ok; }, [](R r) { return r.ozs; }, [](R r) { return r.ors; },
       [](T t) { return t.ok; }, [](T t) { return t.ozs; }, [](T t) { return t.ors; }},
      {g.receipts, "Приход", true, [](R r) { return r.pk; }, [](R r) { return r.pzs; }, [](R r) { return r.prs; },
       [](T t) { return t.pk; }, [](T t) { return t.pzs; }, [](T t) { return t.prs; }},
      {g.disposals, "Расход", true, [](R r) { return r.rk; }, [](R r) { return r.rzs; }, [](R r) { return r.rrs; },
       [](T t) { return t.rk; }, [](T t) { return t.rzs; }, [](T t) { return t.rrs; }},
      {g.revaluation, "Переоценка", false, nullptr, [](R r) { return r.dzs; }, [](R r) { return r.drs; }, nullptr,
       [](T t) { return t.dzs; }, [](T t) { return t.drs; }},
      {g.closing, "Кон.ост.", true, [](R r) { return r.ok + r.pk - r.rk; },
       [](R r) { return r.ozs + r.pzs - r.rzs + r.dzs; }, [](R r) { return r.ors + r.prs - r.rrs + r.drs; },
       [](T t) { return t.ck(); }, [](T t) { return t.czs(); }, [](T t) { return t.crs(); }},
  };
  for (const Group& gr : groups) {
    if (!gr.on) continue;
    const QString cap = QString::fromUtf8(gr.cap);
    if (gr.qty) {
      // The column functions outlive the local groups table, so they capture copies of its
      // functions and not references to it.
      auto k = gr.k;
      auto tk = gr.tk;
      cols.push_back({true, cap, QStringLiteral("кол-во"), 10, [k, q](R r) { return q(k(r)); },
                      [tk, qt](T t) { return qt(tk(t)); }});
      // The quantity is divided by the row's own mip. The column has no total, so the totals line
      // gets blanks here.
      cols.push_back({dopKol, cap, QStringLiteral("кол-во МП"), 10, [k, q](R r) { return q(k(r) / r.mip); }, nullptr});
    }
    auto z = gr.z, u = gr.u;
    auto tz = gr.tz, tu = gr.tu;
    cols.push_back({zc, cap, QStringLiteral("зак.сумма"), 11, [z, s](R r) { return s(z(r)); },
                    [tz, st](T t) { return st(tz(t)); }});
    cols.push_back({rc, cap, QStringLiteral("розн.сумма"), 11, [u, s](R r) { return s(u(r)); },
                    [tu, st](T t) { return st(tu(t)); }});
  }
}

}  // namespace lmw::reports
