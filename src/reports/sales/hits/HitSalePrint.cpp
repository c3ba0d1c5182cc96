// The sales structure's text, chart, grid and rating.
#include "reports/sales/hits/HitSale.h"

#include <algorithm>
#include <charconv>
#include <exception>
#include <system_error>
#include <thread>
#include <vector>

#include "base/Dates.h"
#include "base/Globals.h"
#include "base/NumberText.h"
#include "base/Packs.h"
#include "base/Prefetch.h"
#include "base/SmallProcs.h"
#include "base/text/StrUtils.h"
#include "common/GoodsNames.h"
#include "common/Utilities.h"
#include "common/office/ReportFrame.h"
#include "model/RowHelpers.h"
#include "model/clients/KlientLookup.h"
#include "reports/framework/FixedText.h"
#include "reports/framework/RepConditions.h"
#include "reports/sales/SalesText.h"
#include "reports/sales/hits/HitSaleParts.h"
#include "reports/sales/hits/Rating.h"
#include "reports/stock/moves/ExpenseRule.h"
#include "store/DocumentWalk.h"
#include "store/NamedLists.h"
#include "store/records/RecordDates.h"

namespace lmw::reports {

namespace {

using namespace salestext;

constexpr int kGridSplitRows = 4096;  // rows from which two threads fill the grid
constexpr size_t kRowsAhead = 8;       // the rows a walk over them asks for ahead

// Asks for the cache lines of a row.
void prefetchRow(const TRepObVed& r) {
  const char* p = reinterpret_cast<const char*>(&r);
  for (size_t off = 0; off < sizeof(TRepObVed); off += 64) prefetchLine(p + off);
}
// At row i of a walk in order: the rows lie apart in the order sorted, so
// the lines of one a few on are asked for, and the name of one nearer,
// whose address is in its row by then.
void aheadOf(const std::vector<std::unique_ptr<TRepObVed>>& rows, size_t i) {
  if (i + kRowsAhead < rows.size()) prefetchRow(*rows[i + kRowsAhead]);
  if (i + kRowsAhead / 2 < rows.size()) prefetchLine(rows[i + kRowsAhead / 2]->name.constData());
}

// The grid's columns by the conditions, each cell's text from a row; the
// codes, quantities and sums of tens of thousands of rows take their texts
// from shared blocks, one set of blocks for each filling thread.
struct GridCol {
  const char* head;
  int width;
  std::function<QString(const TRepObVed&)> text;
};
std::vector<GridCol> gridColumns(const THitSale& s, RepCellTexts& cells, QString& scratch) {
  const auto& C = s.C;
  const bool yield = C.UsePV, sumZ = !C.CBoxNotSumZ;
  auto sum = [&cells](double v) {
    char16_t b[160];
    const int n = NumDashInto(b, 11, 2, v);
    return n >= 0 ? cells.text(QStringView(b, n)) : FmtNumDash(11, 2, v);
  };
  std::vector<GridCol> cols;
  cols.push_back({"", 70, [&cells](const TRepObVed& r) {
                    char b[16];
                    char16_t u[16];
                    const int k = int(std::to_chars(b, b + sizeof b, TruncInt32(r.nn)).ptr - b);
                    for (int i = 0; i < k; ++i) u[i] = char16_t(b[i]);
                    return cells.text(QStringView(u, k));
                  }});
  cols.push_back({"Наименование", 250, [&cells](const TRepObVed& r) {
                    if (TovNameHasDiscount(r.sum_opt2, r.sum_cen)) {
                      const QString d = TovNameDiscount(r.name, true, r.sum_opt2, r.sum_cen);
                      return TrimStrMode(d.isEmpty() ? r.name : d, 5);
                    }
                    // Copied into the blocks, not shared with the row: a copy
                    // of the row's text would wait for its count's cache line
                    // at each row, which the text and the chart read meanwhile.
                    const QStringView t = TrimStrMode5View(r.name);
                    return t.isEmpty() ? TrimStrMode(r.name, 5) : cells.text(t);
                  }});
  cols.push_back({"Количество", 70, [&cells](const TRepObVed& r) {
                    char16_t b[160];
                    const int n = KolZeroInto(b, 12, KolDigits2(r.rk), u"- ", r.rk);
                    return n >= 0 ? cells.text(QStringView(b, n))
                                  : FmtKolZero(12, KolDigits2(r.rk), QStringLiteral("- "), r.rk);
                  }});
  if (C.CBoxDopKol) {
    cols.push_back({"МП", 50, [](const TRepObVed& r) { return FmtKolZero(11, 2, QStringLiteral("- "), r.mip); }});
    // The apostrophe keeps "2 / 3" a text in the spreadsheets.
    cols.push_back(
        {"Кол-во МП", 70, [](const TRepObVed& r) { return QLatin1Char('\'') + KolToStrBoxSl(r.rk, r.mip); }});
  }
  if (C.CBoxMip2) {
    auto w = [](double v) { return FmtKolZero(11, 3, QStringLiteral("- "), v); };
    if (yield) {
      cols.push_back(
          {"% выхода ГП", 50, [w](const TRepObVed& r) { return r.mip2 > 0 ? w(r.mip2) : QStringLiteral("- "); }});
      cols.push_back({"Сырье", 70, [w](const TRepObVed& r) {
                        return r.mip2 > 0 ? w(r.rk * 100 / r.mip2) : QStringLiteral("- ");
                      }});
    } else {
      cols.push_back({"Вес ед.", 50, [w](const TRepObVed& r) { return w(r.mip2); }});
      cols.push_back({"Вес", 70, [w](const TRepObVed& r) { return w(r.rk * r.mip2); }});
    }
  }
  if (sumZ) cols.push_back({"Зак.сумма", 70, [sum](const TRepObVed& r) { return sum(r.rzs); }});
  if (!C.CBoxNotSum) cols.push_back({"Розн.сумма", 70, [sum](const TRepObVed& r) { return sum(r.rrs); }});
  if (sumZ) {
    cols.push_back({"Наценка", 70, [sum](const TRepObVed& r) { return sum(r.rrs - r.rzs); }});
    cols.push_back({"% наценки", 70, [sum](const TRepObVed& r) {
                      return r.rzs != 0 ? sum((r.rrs - r.rzs) * 100 / r.rzs) : QStringLiteral("- ");
                    }});
  }
  if (C.CBoxCen)
    cols.push_back({"Средняя цена", 70, [&s, sum](const TRepObVed& r) {
                      if (zero(r.rk) || !(s.GetSum(r) > 0)) return QStringLiteral("- ");
                      return sum(s.GetSum(r) / r.rk);
                    }});
  if (C.CBoxUCen) {
    cols.push_back({"Учетная цена", 70,
                    [sum](const TRepObVed& r) { return zero(r.rk) ? QStringLiteral("- ") : sum(r.usum / r.rk); }});
    cols.push_back({"Учетная сумма", 70, [sum](const TRepObVed& r) { return sum(r.usum); }});
  }
  if (C.CBoxProc)
    cols.push_back({"% от полного объема", 70, [&cells, &scratch](const TRepObVed& r) {
                      scratch.resize(0);
                      appendFixed(scratch, r.proc, 11, 1);
                      return cells.text(scratch);
                    }});
  if (C.CBoxCodePr) cols.push_back({"Код товара у производителя", 120, [](const TRepObVed& r) { return r.name5; }});
  auto date = [](TDateTime d) { return d > 0 ? DateToShortStr(d) : QString(); };
  if (C.CBoxLastPr)
    cols.push_back({"Дата последнего прихода", 70, [date](const TRepObVed& r) { return date(r.Dat); }});
  if (C.CBoxLastMove)
    cols.push_back({"Дата последнего перемещения", 70, [date](const TRepObVed& r) { return date(r.DatMove); }});
  if (C.CBoxNormCen) {
    cols.push_back({"ПЦ сумма", 70, [sum](const TRepObVed& r) { return sum(r.sum_norm_cen); }});
    cols.push_back({"ПЦ-ЗЦ сумма", 70, [sum](const TRepObVed& r) { return sum(r.sum_norm_cen - r.rzs); }});
    cols.push_back({"% нац.ПЦ", 70, [](const TRepObVed& r) { return FmtNumDash(11, 2, r.procNormCen()); }});
  }
  if (C.CBoxDivGr) {
    cols.push_back({"Товарная группа", 120, [](const TRepObVed& r) { return GrupNameStr(r.gr).trimmed(); }});
    cols.push_back({"Код товарной группы", 70, [](const TRepObVed& r) { return QString::number(r.gr); }});
  }
  if (C.CBoxDKDM) cols.push_back({"ДК/ДМ", 90, [](const TRepObVed& r) { return SNFlagsMark(r.art3); }});
  return cols;
}

// The rows freed in order, each row's texts asked for a few rows ahead:
// each text lets go of its block with a locked instruction, which would
// wait for its cache line alone. (Freed on one thread: two freeing into the
// heap at once wait for each other's lock.)
void freeRows(std::vector<std::unique_ptr<TRepObVed>>& rows) {
  // A text's count lies in the 16 bytes before its units.
  auto text = [](const QString& t) { prefetchLine(reinterpret_cast<const void*>(uintptr_t(t.constData()) - 16)); };
  for (size_t i = 0; i < rows.size(); ++i) {
    if (i + kRowsAhead < rows.size()) prefetchRow(*rows[i + kRowsAhead]);
    if (i + kRowsAhead / 2 < rows.size()) {
      const TRepObVed& r = *rows[i + kRowsAhead / 2];
      for (const QString* t : {&r.name, &r.name5, &r.name51, &r.name7, &r.name8}) text(*t);
    }
    rows[i].reset();
  }
  rows.clear();
}

}  // namespace

THitSale::GridFill::GridFill(THitSale& s) : s_(s) {
  // The grid's table is taken here, on the run's own thread: one a worker
  // took would come mapped afresh at every run, its pages touched anew.
  {
    RepCellTexts cells;
    QString scratch;
    s_.StGrid.reserve(int(s_.StGRep.size()) + 1, int(gridColumns(s_, cells, scratch).size()));
  }
  try {
    t_ = std::thread([this, done = rowsDone_.get_future()] {
      try {
        s_.VideoGrid();
        done.wait();
        freeRows(s_.StGRep);
      } catch (...) {
        failed_ = std::current_exception();
      }
    });
  } catch (const std::system_error&) {
    return;  // no thread to be had: Print makes the grid itself
  }
  s_.gridFill_ = this;
}

THitSale::GridFill::~GridFill() {
  if (t_.joinable()) {
    rowsDone();  // a run cut short: the thread frees the rows before it ends
    t_.join();
  }
  if (s_.gridFill_ == this) s_.gridFill_ = nullptr;
}

void THitSale::GridFill::rowsDone() {
  if (rowsDoneSet_) return;
  rowsDoneSet_ = true;
  rowsDone_.set_value();
}

void THitSale::GridFill::join() {
  t_.join();
  s_.gridFill_ = nullptr;
  if (failed_) std::rethrow_exception(failed_);
}

void THitSale::Print() {
  const TParamRec& p = ParamRec();
  PrintFN = QStringLiteral("hit-") + ComponentName + QStringLiteral(".txt");
  const bool pst = C.CBoxDivPst, sumZ = !C.CBoxNotSumZ, sumR = !C.CBoxNotSum;
  QStringList out;
  out << LogStampOperator(Start) << QString();
  out << RepName() + QStringLiteral(" с ") + DMYToStr(uint8_t(p.db), uint8_t(p.mb), uint8_t(p.gb)) +
             QStringLiteral(" по ") + DMYToStr(uint8_t(p.de), uint8_t(p.me), uint8_t(p.ge)) + QLatin1Char('.');
  KSSetToMemo(sh, h_set, out);
  KlSelToMemo(p.k, p.k_set, out);
  if (C.CBoxTOnly)
    out << codeLine(u" только документы типа ", C.TOnlyName, KodProv);
  if (C.CBoxReturn) out << QStringLiteral(" только возвраты ");
  if (C.CBoxNotReturn) out << QStringLiteral(" только продажи ");
  if (C.CBoxGr) groupLines(out, u" только товары из групп ", GrSet);
  if (C.CBoxNotGr) groupLines(out, u" кроме товаров из групп ", NotGrSet);
  if (C.CBoxPst)
    out << codeLine(u" только товары поставщика ", NameKl(KodPst, false), KodPst);
  if (C.CBoxName1) out << QStringLiteral(" только выбранное наименование товара ") + SelName;
  if (C.CBoxNameNot) out << QStringLiteral(" кроме выбранного наименования товара ") + SelNameNot;
  if (!C.StSelModel.isEmpty()) out << QStringLiteral(" выборка по отдельным товарам ");
  if (C.CBoxDelKl) {
    QStringList ex;
    QString s;
    KlSelToStr(KodDelKl, QString(), s);
    if (KodDelKl != -1) out << QStringLiteral(" кроме клиента ") + NameKl(KodDelKl, true);
  }
  if (SelSek >= 1) out << QStringLiteral(" только секция ") + QString::number(SelSek);
  out << QStringLiteral(" кладовщик ") + C.NabText << QStringLiteral(" менеджер ") + C.MgText
      << QStringLiteral(" организация ") + C.OrgText << QString();

  const bool yield = C.UsePV;
  QString h = QString(5, QLatin1Char(' ')) + right(45, QStringLiteral("Наименование      "));
  if (pst) h += QString(15, QLatin1Char(' '));
  h += right(12, QStringLiteral(" Количество"));
  if (C.CBoxDopKol) h += right(8, QStringLiteral("МП")) + right(10, QStringLiteral("Кол-во МП"));
  if (C.CBoxMip2)
    h += yield ? right(8, QStringLiteral("% вых.")) + right(10, QStringLiteral("Сырье"))
               : right(8, QStringLiteral("Вес ед.")) + right(10, QStringLiteral("Вес"));
  if (sumZ) h += right(12, QStringLiteral("Зак.сумма"));
  if (sumR) h += right(12, QStringLiteral("Розн.сумма"));
  if (sumZ) h += right(12, QStringLiteral("Наценка")) + right(12, QStringLiteral("% наценки"));
  if (C.CBoxNormCen)
    h += right(12, QStringLiteral("ПЦ сумма")) + right(12, QStringLiteral("ПЦ-ЗЦ сумма")) +
         right(12, QStringLiteral("% нац.ПЦ"));
  if (C.CBoxCen) h += right(12, QStringLiteral("Ср.ц.прод."));
  if (C.CBoxUCen) h += right(12, QStringLiteral("Учет.цена")) + right(12, QStringLiteral("Учет.сумма"));
  if (C.CBoxCode) h += right(12, QStringLiteral("Код товара"));
  if (C.CBoxProc) h += right(12, QStringLiteral("% от объема"));
  if (C.CBoxCodePr) h += right(25, QStringLiteral("Код у произв."));
  if (C.CBoxLastPr) h += right(12, QStringLiteral("Дата ППх"));
  if (C.CBoxLastMove) h += right(12, QStringLiteral("Дата ППм"));
  if (C.CBoxDKDM) h += right(10, QStringLiteral("ДК/ДМ"));
  out << h << QString();

  // The sums a total line shows, each only when its column is shown: the
  // others lie in further cache lines of each row.
  struct Sums {
    long double rk = 0, pk = 0, w = 0, zs = 0, rs = 0, norm = 0, us = 0;
    void add(const TRepObVed& r, const Cond& c) {
      rk += r.rk;
      if (c.CBoxDopKol) pk += r.mip != 0 ? r.rk / r.mip : 0;
      if (c.CBoxMip2) w += static_cast<long double>(r.rk) * r.mip2;
      zs += r.rzs;
      rs += r.rrs;
      if (c.CBoxNormCen) norm += r.sum_norm_cen;
      if (c.CBoxUCen) us += r.usum;
    }
  };
  auto sumsLine = [&](const Sums& s, bool total) {
    QString l;
    if (pst) l += QString(15, QLatin1Char(' '));
    l += q(12, double(s.rk));
    if (C.CBoxDopKol) l += q(18, double(s.pk));
    if (C.CBoxMip2) l += total ? num(18, 3, s.w) : q(18, double(s.w));
    if (sumZ) l += num(12, 2, s.zs);
    if (sumR) l += num(12, 2, s.rs);
    if (sumZ) {
      l += num(12, 2, s.rs - s.zs);
      const bool noBase = total ? s.zs == 0 : zero(s.zs);
      l += noBase ? dash(12) : num(12, 2, (s.rs - s.zs) * 100 / s.zs);
    }
    if (C.CBoxNormCen) {
      l += num(12, 2, s.norm) + num(12, 2, s.norm - s.zs);
      l += zero(s.norm) ? dash(12) : num(12, 2, (s.rs - s.norm) * 100 / s.norm);
    }
    if (total && C.CBoxUCen) l += num(24, 2, s.us);
    return l;
  };
  Sums all, grp;
  // Each row is built in one kept block of units (tens of thousands of
  // rows), its numbers written in place, and made a text once. The block
  // holds the widest row: a few dozen columns of at most 412 units each.
  std::vector<char16_t> units(16384);
  char16_t* const u0 = units.data();
  auto text = [](char16_t* p, QStringView t) { return std::copy_n(t.utf16(), t.size(), p); };
  for (size_t i = 0; i < StGRep.size(); ++i) {
    aheadOf(StGRep, i);
    const TRepObVed& r = *StGRep[i];
    const QString disc =
        TovNameHasDiscount(r.sum_opt2, r.sum_cen) ? TovNameDiscount(r.name, true, r.sum_opt2, r.sum_cen) : QString();
    const QStringView name = disc.isEmpty() ? QStringView(r.name) : QStringView(disc);
    char16_t* p = intUnits(u0, qint64(i + 1), 4);
    *p++ = u' ';
    const qsizetype nameLen = std::min<qsizetype>(name.size(), 45);
    p = std::fill_n(std::copy_n(name.utf16(), nameLen, p), 45 - nameLen, u'_');
    if (pst) p = text(p, (QLatin1Char('/') + NameKl(r.ps, false)).leftJustified(15, QLatin1Char('_'), true));
    p = fixedUnits(p, r.rk, 12, KolDigits2(r.rk));
    if (C.CBoxDopKol) p = text(p, q(8, r.mip) + right(10, KolToStrBoxSl(r.rk, r.mip)));
    if (C.CBoxMip2) {
      if (!yield) p = text(p, num(8, 3, r.mip2) + num(10, 3, static_cast<long double>(r.rk) * r.mip2));
      else if (r.mip2 > 0) p = text(p, num(8, 3, r.mip2) + num(10, 3, static_cast<long double>(r.rk) * 100 / r.mip2));
      else p = text(p, right(8, QStringLiteral("- ")) + right(10, QStringLiteral("- ")));
    }
    if (sumZ) p = fixedUnits(p, r.rzs, 12, 2);
    if (sumR) p = fixedUnits(p, r.rrs, 12, 2);
    if (sumZ) {
      p = fixedUnits(p, double(static_cast<long double>(r.rrs) - r.rzs), 12, 2);
      if (zero(r.rzs))
        p = std::fill_n(p, 12, u'-');
      else
        p = fixedUnits(p, double((static_cast<long double>(r.rrs) - r.rzs) * 100 / r.rzs), 12, 2);
    }
    if (C.CBoxNormCen)
      p = text(p, num(12, 2, r.sum_norm_cen) + num(12, 2, static_cast<long double>(r.sum_norm_cen) - r.rzs) +
                      num(12, 1, r.procNormCen()));
    if (C.CBoxCen) p = text(p, zero(r.rk) || !(r.rrs > 0) ? dash(12) : num(12, 2, r.rrs / r.rk));
    if (C.CBoxUCen) p = text(p, (zero(r.rk) ? dash(12) : num(12, 2, r.usum / r.rk)) + num(12, 2, r.usum));
    if (C.CBoxCode) p = text(p, right(12, QString::number(TruncInt32(r.nn))));
    if (C.CBoxProc) p = fixedUnits(p, r.proc, 12, 1);
    if (C.CBoxCodePr) p = text(p, QLatin1Char(' ') + r.name5.left(24).leftJustified(24));
    auto date = [&](TDateTime d) {
      return QStringLiteral("  ") + (d == 0 ? QString(10, QLatin1Char(' ')) : toQDate(d).toString(QStringLiteral("dd.MM.yyyy")).left(10));
    };
    if (C.CBoxLastPr) p = text(p, date(r.Dat));
    if (C.CBoxLastMove) p = text(p, date(r.DatMove));
    if (C.CBoxDKDM) p = text(p, right(10, SNFlagsMark(r.art3)));
    out << QString(reinterpret_cast<const QChar*>(u0), qsizetype(p - u0));
    all.add(r, C);
    if (C.CBoxDivGr) grp.add(r, C);  // only the groups' lines show it
    if (C.CBoxDivGr && (i + 1 == StGRep.size() || StGRep[i + 1]->gr != r.gr)) {
      const QString gname = r.gr >= 1 && r.gr <= 200 ? namedLists().GrupNames[size_t(r.gr - 1)].Name() : QString();
      out << QString() << right(50, QStringLiteral(" Итог по тов.группе ") + gname.left(15)) + sumsLine(grp, false)
          << QString();
      grp = Sums{};
    }
  }
  out << QString() << QString(50, QLatin1Char(' ')) + sumsLine(all, true) << QString() << QString();
  afterPrint(out);
}

void THitSale::afterPrint(const QStringList& out) {
  Text = out;
  InChart();
  // The rows go only after the grid has them all.
  if (GridFill* g = gridFill_) {
    const QByteArray rating = keepsRating() ? ratingTempBytes() : QByteArray();
    g->rowsDone();
    writeAndLoad(out);
    g->join();
    if (keepsRating()) WriteRatingTempBytes(RatingTempPath(), rating);
  } else {
    writeAndLoad(out);
    VideoGrid();
    if (keepsRating()) SaveRatingTemp();
  }
  StGRep.clear();
}

void THitSale::InChart() {
  chart::OthersRule rule;
  rule.shown = chart::rowsOnChart(C.EdKolPos, int(StGRep.size()), 20);
  // Only the rows the chart names need their names; the rest are summed.
  const size_t named = rule.shown <= 0 ? StGRep.size() : std::min(StGRep.size(), size_t(rule.shown));
  std::vector<chart::StructureRow> rows;
  rows.reserve(StGRep.size());
  for (size_t i = 0; i < StGRep.size(); ++i) {
    aheadOf(StGRep, i);
    const TRepObVed& r = *StGRep[i];
    rows.push_back({hitsale::measure(CodeSort, r), i < named ? r.name : QString()});
  }
  chart::fillStructure(Chart, kPie, kBars, rows, rule);
  if (C.CBoxSortName) Chart.showPie(kPie, kBars, false);
}

void THitSale::VideoGrid() {
  RepCellTexts cells;
  QString scratch;
  const std::vector<GridCol> cols = gridColumns(*this, cells, scratch);
  const int n = int(StGRep.size());
  // In the table GridFill took for it, where it did.
  StGrid.remake(n + 1, int(cols.size()));
  StGrid.fixedRows = n > 0 ? 1 : 0;
  StGrid.fixedCols = 1;
  for (size_t c = 0; c < cols.size(); ++c) {
    StGrid.cell(int(c), 0) = QString::fromUtf8(cols[c].head);
    StGrid.widthsPx.push_back(cols[c].width);
  }
  QString* const cell = StGrid.texts.data();
  const size_t width = cols.size();
  auto fill = [&](const std::vector<GridCol>& with, int from, int to) {
    for (int i = from; i < to; ++i) {
      aheadOf(StGRep, size_t(i));
      QString* at = cell + size_t(i + 1) * width;
      const TRepObVed& r = *StGRep[size_t(i)];
      for (size_t c = 0; c < width; ++c) at[c] = with[c].text(r);
    }
  };
  // A large grid's second half of rows is filled on a thread of its own,
  // with its own columns; each cell's text is the same either way.
  if (n < kGridSplitRows) {
    fill(cols, 0, n);
    return;
  }
  const int half = n / 2;
  std::exception_ptr failed;
  std::thread second;
  try {
    second = std::thread([&] {
      try {
        RepCellTexts ownCells;
        QString ownScratch;
        fill(gridColumns(*this, ownCells, ownScratch), half, n);
      } catch (...) {
        failed = std::current_exception();
      }
    });
  } catch (const std::system_error&) {
    fill(cols, 0, n);  // no thread to be had: the rows one after another
    return;
  }
  try {
    fill(cols, 0, half);
  } catch (...) {
    second.join();
    throw;
  }
  second.join();
  if (failed) std::rethrow_exception(failed);
}

QString RatingTempPath() {
  return globals().DirTemp + QStringLiteral("/rating") + QString::number(globals().CurOperCode) +
         QStringLiteral(".tmp");
}

QByteArray THitSale::ratingTempBytes() const {
  return RatingTempBytes(qsizetype(StGRep.size()),
                         [this](qsizetype i) -> const QString& {
                           aheadOf(StGRep, size_t(i));
                           return StGRep[size_t(i)]->name;
                         });
}

void THitSale::SaveRatingTemp() { WriteRatingTempBytes(RatingTempPath(), ratingTempBytes()); }

}  // namespace lmw::reports
