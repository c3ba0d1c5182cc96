// The stock list's grid view, the extra goods information and the exports
// of the grid that run unattended.
#include <QDate>
#include <QFile>
#include <QSet>
#include <algorithm>
#include <cmath>
#include <limits>
#include <type_traits>

#include "base/text/CellTexts.h"
#include "base/text/CodePage.h"
#include "base/Dates.h"
#include "base/Globals.h"
#include "base/NumberText.h"
#include "base/Packs.h"
#include "base/TrimCtlView.h"
#include "base/text/StrUtils.h"
#include "common/AccessChecks.h"
#include "common/GoodsNames.h"
#include "common/Utilities.h"
#include "goods/price/PriceBuild.h"
#include "model/ShortText.h"
#include "model/clients/KlientLookup.h"
#include "platform/fs/Path.h"
#include "platform/lite/Lite.h"
#include "platform/office/Sheet.h"
#include "platform/office/XlsxWriter.h"
#include "platform/sys/Clock.h"
#include "platform/sys/Cores.h"
#include "platform/sys/KeptThreads.h"
#include "store/NamedLists.h"

namespace lmw::goods {

namespace {

double priceGridDopPrice(const TListPrice& r, int code) {
  if (code >= 1 && code <= 7) return r.snac(code);
  if (code >= 8 && code <= 14) return r.snac2(code - 7);
  return 0;
}

// One column of the grid: heading, width and the cell of a row; a figure's
// cell also sets the number its text reads as (left NaN by the others).
struct Col {
  QString head;
  int width;
  std::function<QString(const TListPrice&, double&)> cell;
  // The goods' name: with no discount its cell is the stored bytes as
  // TrimStrMode(name, 5) trims them, decoded once straight into the
  // cells' blocks (not decoded whole, then copied trimmed).
  bool storedName = false;
};

}  // namespace

std::vector<int> TPriceBuild::SizesInUse(const std::vector<TListPrice>& rows) {
  std::array<double, 201> tot{};
  for (const TListPrice& r : rows)
    for (int k = 1; k <= 200; ++k) tot[k] += r.K(k);
  std::vector<int> sizes;
  for (int k = 1; k <= 200; ++k)
    if (std::fabs(tot[k]) > 1e-9) sizes.push_back(k);
  return sizes;
}

void TPriceBuild::LoadDopInfoTov() {
  dit_.clear();
  try {
    lite::Db db;
    db.open(fs::joinPath(globals().DirCommon, QStringLiteral("\\DopInfKl.db")));
    db.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS tab_dop_tov_info (code_tov INTEGER PRIMARY KEY, info_1 TEXT, "
                           "info_2 TEXT, info_3 TEXT, info_4 TEXT, info_5 TEXT)"));
    lite::Statement st(db, QStringLiteral("SELECT * FROM tab_dop_tov_info "));
    while (st.step()) {
      const qint64 code = st.int64(st.column(QStringLiteral("code_tov")));
      for (int i = 1; i <= 5; ++i) {
        const QString t = st.text(st.column(QStringLiteral("info_%1").arg(i))).left(255).trimmed();
        if (!t.isEmpty()) dit_.insert(QString::number(code) + "=" + QString::number(i), t);
      }
    }
  } catch (...) {
  }
}

QString TPriceBuild::GetDopInfoTov(int32_t code, int n) const {
  return dit_.value(QString::number(code) + "=" + QString::number(n));
}

void TPriceBuild::VideoGrid() { VideoGrid(ReadList()); }

void TPriceBuild::VideoGrid(const std::vector<TListPrice>& all) {
  TPriceGrid grid;
  fillGrid(all, grid);
  Grid = std::move(grid);
  dit_.clear();  // the extra information was the grid's only
}

bool TPriceBuild::GridMakesNoLookups() const {
  // The supplier and organisation names come from the client source, and the
  // extra goods information from a database of its own.
  return !(zm.Detal == 1 && zm.VName == 1) && !conds.CBoxTovOrg && !globals().DopInfoTov;
}

void TPriceBuild::fillGrid(const std::vector<TListPrice>& all, TPriceGrid& grid) {
  const Globals& g = globals();
  const std::vector<int> sizes = conds.CBoxSize ? SizesInUse(all) : std::vector<int>();
  const int dk = g.DigitsKol, dc = g.DigCen;
  // A zero is "- " right-aligned to its width, the most common cell of a
  // stock list: made once a width and shared by the cells.
  // Made before the rows: the rows are made in parts at once.
  std::array<QString, 16> dashes;
  for (size_t w = 0; w < dashes.size(); ++w) dashes[w] = FmtNumDash(int(w), 0, 0);
  auto zeroCell = [&dashes](int w) -> const QString& { return dashes[static_cast<size_t>(w)]; };
  auto kz = [zeroCell](int w, int d, double x) {
    return x == 0 && w >= 0 && w < 16 ? zeroCell(w) : FmtKolZero(w, d, QStringLiteral("- "), x);
  };
  auto nd = [zeroCell](int w, int d, double x) {
    return x == 0 && w >= 0 && w < 16 ? zeroCell(w) : FmtNumDash(w, d, x);
  };
  // The figures' texts with the numbers they read as (a zero's dash reads
  // as none). A text with decimals reads so with a point or a comma in it;
  // a whole one under any mark.
  const bool marked = g.DecimalSeparator == QLatin1Char('.') || g.DecimalSeparator == QLatin1Char(',');
  auto figure = [marked](double& f, int d, double x) {
    double v = 0;
    if (x != 0 && (d <= 0 || marked) && FixedFigureValue(d, x, v)) f = v;
  };
  // A quantity other than zero is its figure to the decimals it shows (none
  // where whole), as FmtKolZero writes it.
  auto kzf = [kz, figure](double& f, int w, int d, double x) {
    if (x == 0) return kz(w, d, x);
    const int shown = IsWholeNumber(x) ? 0 : d;
    figure(f, shown, x);
    return FmtNumDash(w, shown, x);
  };
  auto ndf = [nd, figure](double& f, int w, int d, double x) {
    figure(f, d, x);
    return nd(w, d, x);
  };
  std::vector<Col> cols;
  auto add = [&](const QString& h, int w, auto f) {
    if constexpr (std::is_invocable_v<decltype(f), const TListPrice&, double&>)
      cols.push_back({h, w, std::move(f)});
    else
      cols.push_back({h, w, [f = std::move(f)](const TListPrice& r, double&) { return f(r); }});
  };
  if (zm.DivSek) add(QStringLiteral("НС"), 55, [](const TListPrice& r) { return QString::asprintf("%5d", r.sek()); });
  if (zm.FCode)
    add(QStringLiteral("Код"), 55,
        [](const TListPrice& r) { return QString::asprintf("%6.6d", static_cast<int>(std::trunc(r.model()))); });
  grid.ColName = static_cast<int>(cols.size()) + 1;
  add(QStringLiteral("Наименование"), 200, [](const TListPrice& r) {
    return TrimStrMode(TovNameDiscount(r.name(), false, r.p_c(), r.opt2()), 5);
  });
  cols.back().storedName = true;
  const bool colSum = zm.ColSum == 1;
  if (zm.Kol == 1) add(QStringLiteral("Количество"), 55, [=](const TListPrice& r, double& f) { return kzf(f, 12, dk, r.kol()); });
  if (zm.VRez == 1) {
    add(QStringLiteral("в т.ч.рез."), 55, [=](const TListPrice& r, double& f) { return kzf(f, 10, dk, r.r_kol()); });
    add(QStringLiteral("свободно"), 55, [=](const TListPrice& r, double& f) { return kzf(f, 10, dk, r.kol() - r.r_kol()); });
  }
  if (zm.UCen) add(QStringLiteral("Цена"), 55, [=, this](const TListPrice& r, double& f) { return ndf(f, 10, dc, DopProcCen(r.p_c())); });
  auto batch = [&](bool second) {
    const bool weight = second && !g.Mip2;
    auto m = [second](const TListPrice& r) { return second ? r.mip2() : r.mip(); };
    const QString sfx = second ? QStringLiteral("2") : QString();
    if (weight) {
      add(QStringLiteral("Вес ед."), 55, [=](const TListPrice& r, double& f) { return kzf(f, 7, dk, r.mip2()); });
      if (zm.Kol == 1) add(QStringLiteral("Вес"), 55, [=](const TListPrice& r, double& f) { return kzf(f, 10, dk, r.kol() * r.mip2()); });
      if (zm.VRez == 1) {
        add(QStringLiteral("в т.ч.рез."), 55, [=](const TListPrice& r, double& f) { return ndf(f, 10, dk, r.r_kol() * r.mip2()); });
        add(QStringLiteral("свободно"), 55,
            [=](const TListPrice& r, double& f) { return ndf(f, 10, dk, (r.kol() - r.r_kol()) * r.mip2()); });
      }
      if (zm.FCenMP) add(QStringLiteral("-"), 55, [](const TListPrice&) { return QStringLiteral("  -"); });
      return;
    }
    add(QStringLiteral("МП") + sfx, 55, [=](const TListPrice& r, double& f) { return kzf(f, 7, dk, m(r)); });
    if (zm.Kol == 1)
      add(QStringLiteral("Кол.МП") + sfx, 55, [=, this](const TListPrice& r, double& f) {
        if (m(r) <= 0) return QStringLiteral("- ");
        if (zm.FDivMP) return QStringLiteral("'") + (second ? KolToStrBox(r.kol(), m(r)) : KolToStrBoxSl(r.kol(), m(r)));
        return kzf(f, 10, dk, r.kol() / m(r));
      });
    if (zm.VRez == 1) {
      add(QStringLiteral("в т.ч.рез."), 55,
          [=](const TListPrice& r, double& f) { return m(r) <= 0 ? QStringLiteral("- ") : ndf(f, 10, dk, r.r_kol() / m(r)); });
      add(QStringLiteral("свободно"), 55, [=](const TListPrice& r, double& f) {
        return m(r) <= 0 ? QStringLiteral("- ") : ndf(f, 10, dk, (r.kol() - r.r_kol()) / m(r));
      });
    }
    if (zm.FCenMP)
      add(QStringLiteral("Цена МП") + sfx, 55,
          [=, this](const TListPrice& r, double& f) { return ndf(f, 10, dc, DopProcCen(r.p_c()) * m(r)); });
  };
  if (zm.MPt == 1) batch(false);
  if (zm.FlagMip2) batch(true);
  if (colSum)
    add(QStringLiteral("Сумма"), 55,
        [=, this](const TListPrice& r, double& f) { return ndf(f, 11, dc, DopProcCen(r.p_c()) * r.kol()); });
  if (g.FlagProc) {
    add(QStringLiteral("% ск."), 55, [=](const TListPrice& r, double& f) { return kzf(f, 6, 2, r.proc()); });
    add(QStringLiteral("Сум.без %"), 55,
        [=](const TListPrice& r, double& f) { return ndf(f, 11, 2, r.kol() * r.p_c() * (100 - r.proc()) / 100); });
  }
  auto pricePair = [&](const QString& h1, const QString& h2, std::function<double(const TListPrice&)> v) {
    add(h1, 55, [=](const TListPrice& r, double& f) { return ndf(f, 10, dc, v(r)); });
    if (colSum) add(h2, 55, [=](const TListPrice& r, double& f) { return ndf(f, 11, dc, r.kol() * v(r)); });
  };
  if (zm.ZCen == 1) pricePair(QStringLiteral("Зак.цена"), QStringLiteral("Зак.сумма"), [](const TListPrice& r) { return r.z_c(); });
  if (zm.FOpt) pricePair(QStringLiteral("Учет1.цена"), QStringLiteral("Учет1.сумма"), [](const TListPrice& r) { return r.opt(); });
  if (zm.FOpt2)
    pricePair(g.UseOptCen ? QStringLiteral("Учет2.цена") : QStringLiteral("Скид.цена"),
              g.UseOptCen ? QStringLiteral("Учет2.сумма") : QStringLiteral("Скид.сумма"),
              [](const TListPrice& r) { return r.opt2() != 0 ? r.opt2() : r.p_c(); });
  if (zm.FOpt3) pricePair(QStringLiteral("Учет3.цена"), QStringLiteral("Учет3.сумма"), [](const TListPrice& r) { return r.opt3(); });
  if (zm.FOpt4) pricePair(QStringLiteral("Учет4.цена"), QStringLiteral("Учет4.сумма"), [](const TListPrice& r) { return r.opt4(); });
  if (zm.CodeDopCen >= 1) {
    const int cdc = zm.CodeDopCen;
    pricePair(QStringLiteral("Доп.цена"), QStringLiteral("Доп.сумма"), [cdc](const TListPrice& r) { return priceGridDopPrice(r, cdc); });
  }
  if (zm.Dat == 1)
    add(QStringLiteral("Дата реал."), 55,
        [](const TListPrice& r) { return r.dt_r() == EmptyDate ? QStringLiteral("- ") : DateToShortStr(r.dt_r()); });
  if (zm.DivDate == 1)
    add(QStringLiteral("Дата пр."), 55,
        [](const TListPrice& r) { return r.dt_pr() == 0 ? QStringLiteral("- ") : PackDateToStr(r.dt_pr(), true); });
  if (g.VideoBox) {
    const char* heads[3] = {"тЖ20", "тП20", "тП30"};
    for (int b = 0; b < 3; ++b)
      add(QString::fromUtf8(heads[b]), 55, [=, this](const TListPrice& r, double& f) {
        const int32_t n = b == 0 ? r.box1() : b == 1 ? r.box2() : r.box3();
        return kzf(f, 6, 0, zm.Tk == 1 ? n : n * g.BoxKinds[static_cast<size_t>(b)].Price);
      });
  }
  if (conds.CheckBoxProcN)
    add(QStringLiteral("% наценки"), 55, [=](const TListPrice& r, double& f) {
      return r.z_c() == 0 ? QStringLiteral(" -") : kzf(f, 6, dc, (r.p_c() - r.z_c()) * 100 / r.z_c());
    });
  if (conds.CheckBoxProcSale)
    add(QStringLiteral("Макс. % скидки"), 55,
        [=](const TListPrice& r, double& f) { return r.snac(2) == 0 ? QStringLiteral(" -") : kzf(f, 6, dc, r.snac(2)); });
  if (zm.Detal == 1 && zm.VName == 1)
    add(QStringLiteral(" Поставщик"), 100,
        [](const TListPrice& r) { return (NameKl(r.ps(), false) + QString(40, QLatin1Char(' '))).left(40); });
  if (conds.CBoxName5) {
    add(g.SpecPrim ? QStringLiteral(" Качество формата") : QStringLiteral(" Товарный код производителя"), 70,
        [](const TListPrice& r) { return r.name5().trimmed(); });
    add(QStringLiteral(" Код производителя (2"), 70, [](const TListPrice& r) { return r.name51().trimmed(); });
    add(QStringLiteral(" Дополнительный код"), 70, [](const TListPrice& r) { return r.name8().trimmed(); });
    add(QStringLiteral(" Код производителя (3)"), 70, [](const TListPrice& r) { return r.name_fs().trimmed(); });
  }
  if (conds.CBoxName6) add(QStringLiteral(" Штрих-код"), 100, [](const TListPrice& r) { return r.name6().trimmed(); });
  if (conds.CBoxName7) add(QStringLiteral(" Ед.изм."), 80, [](const TListPrice& r) { return r.name7().trimmed(); });
  if (conds.CBoxNDS) add(QStringLiteral(" Ст.НДС"), 70, [=](const TListPrice& r, double& f) { return kzf(f, 6, dc, r.pnds()); });
  if (conds.CheckBoxFacet)
    add(QStringLiteral(" Фасет"), 80, [](const TListPrice& r) { return ListEntryName(namedLists().FacetNames, r.sub_gr()); });
  if (conds.CBoxLastPr)
    add(QStringLiteral(" Дата последнего прихода"), 90, [](const TListPrice& r) { return DateToShortStr(r.DatLastPr()); });
  if (conds.CBoxMinOst) {
    add(QStringLiteral("Мин.ост."), 90, [=](const TListPrice& r, double& f) { return kzf(f, 12, dk, r.min_kl()); });
    add(QStringLiteral("Заказ"), 90,
        [=](const TListPrice& r, double& f) { return kzf(f, 12, dk, std::max(0.0, r.min_kl() - r.kol())); });
  }
  if (conds.CBoxDKDM) add(QStringLiteral("ДК/ДМ"), 80, [](const TListPrice& r) { return SNFlagsMark(r.art3()); });
  if (conds.CBoxPrim) {
    grid.IndPrim = static_cast<int>(cols.size()) + 1;
    add(g.SpecPrim ? QStringLiteral(" Актеры") : QStringLiteral(" Примечание"), 100,
        [](const TListPrice& r) { return r.name2().trimmed(); });
  }
  if (conds.CBoxTovOrg)
    add(QStringLiteral("Организация"), 100, [](const TListPrice& r) { return NameOrg(r.org_code() + 1); });
  if (conds.CBoxTovOrgPrh)
    add(QStringLiteral("Организация (приход)"), 120, [this](const TListPrice& r) { return GetOrgPrh(r.name()); });
  if (g.DopInfoTov) {
    LoadDopInfoTov();
    grid.IndInfoTov = static_cast<int>(cols.size()) + 1;
    for (int i = 1; i <= 5; ++i)
      add(QStringLiteral("Доп.ниформация %1").arg(i), 100, [this, i](const TListPrice& r) {
        return GetDopInfoTov(static_cast<int32_t>(std::trunc(r.model())), i);
      });
  }
  for (int s : sizes)
    add(ListEntryName(namedLists().SizeNames, s), 50,
        [=](const TListPrice& r) { return FmtKolNZero(5, dk, QString(), false, r.K(s)); });

  grid.IndName = 1 + (zm.DivSek ? 1 : 0) + (zm.FCode ? 1 : 0);
  grid.ColCount = static_cast<int>(cols.size()) + 1;
  QStringList head{QStringLiteral("NN")};
  grid.Widths.push_back(55);
  for (const Col& c : cols) {
    head << c.head;
    grid.Widths.push_back(c.width);
  }
  grid.Cells.push_back(head);
  constexpr double kNoFigure = std::numeric_limits<double>::quiet_NaN();
  grid.Figures.assign(head.size(), kNoFigure);
  grid.Objects1.push_back(0);
  grid.Picked.push_back(false);
  // The day read once for every row's marks.
  const TDateTime todayDate = fromQDate(sys::clock().today());
  const int32_t today = DateToPackDate(todayDate);
  // A text made again down its column (a quantity, a price, a sum) is the
  // one made before: each would be a heap block of its own, held while the
  // window lives and freed one by one with it. A column whose first rows
  // are mostly texts of their own (the names) stops looking. Each part
  // looks among its own texts.
  struct ColumnTexts {
    QSet<QString> seen;
    // The block of the text the column's last look found or kept (the set
    // holds it): a cell made of that very block (a zero's dash, one block
    // down its column) is known without hashing it again.
    const QChar* last = nullptr;
    int looked = 0;
    bool off = false;
  };
  constexpr int kLookedFirst = 256, kMostSeen = 4096;
  // The rows of [from, to) of all, numbered on from number: a part's rows.
  struct Part {
    size_t from = 0, to = 0;
    int number = 0;  // the rows before it
    std::vector<QStringList> cells;
    std::vector<double> figures;
    std::vector<int> objects;
    qint64 textsLooked = 0;
  };
  auto makeRows = [&](Part& part) {
    std::vector<ColumnTexts> made(cols.size());
    // The texts the part's cells keep lie in shared blocks, a few for the
    // part instead of one a cell, given back with the grid in a few frees.
    CellTexts texts;
    // A text made for its cell alone goes into the blocks; one shared
    // already (a zero's dash, a text of the column seen before) or a
    // literal stays as it is.
    auto keep = [&texts](QString s) {
      return s.isEmpty() || s.data_ptr().isShared() ? s : texts.text(s);
    };
    auto shared = [&made, &part, &keep](size_t c, QString s) {
      ColumnTexts& m = made[c];
      if (m.off || s.isEmpty()) return keep(std::move(s));
      if (s.constData() != m.last) {
        ++part.textsLooked;
        if (const auto it = m.seen.constFind(s); it != m.seen.cend()) {
          s = *it;
          m.last = it->constData();
        } else {
          s = keep(std::move(s));
          if (m.seen.size() < kMostSeen) m.last = m.seen.insert(s)->constData();
        }
      }
      if (++m.looked == kLookedFirst && m.seen.size() > kLookedFirst / 2) {
        m.off = true;
        m.seen.clear();
      }
      return s;
    };
    part.cells.reserve(part.to - part.from);
    part.figures.reserve((part.to - part.from) * (cols.size() + 1));
    part.objects.reserve(part.to - part.from);
    int R = part.number;
    for (size_t i = part.from; i < part.to; ++i) {
      const TListPrice& r = all[i];
      if (r.model() == -1) continue;
      ++R;
      // The number as "%3d", then the mark of the last condition that holds.
      QStringView mark;
      if (r.dt_lp() == today) mark = u" <Н>";
      if (IsSrokGodnWarnDates(r.dt_r(), r.dt_pr(), todayDate)) mark = u" <С>";
      if (IsSrokGodnExpiredDate(r.dt_r(), todayDate)) mark = u" <П>";
      QStringList row;
      row.reserve(qsizetype(cols.size()) + 1);
      // Its digits right-aligned in three places and the mark, in one text.
      char16_t no[160];
      const int nd = KolZeroInto(no, 3, 0, {}, R);
      std::copy(mark.utf16(), mark.utf16() + mark.size(), no + nd);
      row << texts.text(QStringView(no, nd + mark.size()));
      part.figures.push_back(mark.isEmpty() ? double(R) : kNoFigure);
      for (size_t c = 0; c < cols.size(); ++c) {
        double& f = part.figures.emplace_back(kNoFigure);
        if (cols[c].storedName && !TovNameHasDiscount(r.p_c(), r.opt2()))
          row << shared(c, texts.text1251(TrimStrMode5Cp(r.nameView())));
        else
          row << shared(c, cols[c].cell(r, f));
      }
      part.cells.push_back(std::move(row));
      part.objects.push_back(static_cast<int>(std::trunc(r.model())));
    }
  };
  // A stock list's grid is most of its build: its rows are made in parts
  // at once where its cells read only the rows and the named lists (which
  // the text report made beside it reads too). A part is worth a few
  // thousand rows, and no more than the cores.
  constexpr size_t kRowsAPart = 2048, kMostParts = 4;
  const int parts = !GridMakesNoLookups() ? 1
                    : gridParts > 0       ? gridParts
                                          : sys::partsOnCores(qint64(std::min(all.size() / kRowsAPart, kMostParts)));
  std::vector<Part> made(static_cast<size_t>(std::max(parts, 1)));
  for (size_t p = 0; p < made.size(); ++p) {
    made[p].from = all.size() * p / made.size();
    made[p].to = all.size() * (p + 1) / made.size();
    if (p > 0) {
      const Part& before = made[p - 1];
      made[p].number = before.number + int(std::count_if(all.begin() + qsizetype(before.from),
                                                         all.begin() + qsizetype(before.to),
                                                         [](const TListPrice& r) { return r.model() != -1; }));
    }
  }
  if (made.size() == 1)
    makeRows(made[0]);
  else
    sys::InParts(int(made.size()), [&](int p) { makeRows(made[size_t(p)]); });
  grid.Cells.reserve(all.size() + 1);
  size_t figures = grid.Figures.size();
  for (const Part& part : made) figures += part.figures.size();
  grid.Figures.reserve(figures);
  for (Part& part : made) {
    for (QStringList& row : part.cells) grid.Cells.push_back(std::move(row));
    grid.Figures.insert(grid.Figures.end(), part.figures.begin(), part.figures.end());
    grid.Objects1.insert(grid.Objects1.end(), part.objects.begin(), part.objects.end());
  }
  gridTextsLooked = 0;
  for (const Part& part : made) gridTextsLooked += part.textsLooked;
  grid.Picked.resize(grid.Objects1.size(), false);
  grid.RowCount = static_cast<int>(grid.Cells.size());
  grid.FixedRows = grid.RowCount > 1 ? 1 : 0;
}

void TPriceGrid::setCell(int col, int row, const QString& text) {
  Cells[size_t(row)][col] = text;
  const size_t at = size_t(row) * size_t(ColCount) + size_t(col);
  if (at < Figures.size()) Figures[at] = std::numeric_limits<double>::quiet_NaN();
}

QByteArray TPriceBuild::GridCsvText() const {
  // Written straight as the file's bytes: every cell of a list of thousands
  // of goods passes here. A quote becomes a space; a cell that reads as a
  // number (its spaces skipped, as the number reader does) gets decimal
  // commas. A row is written into room made for its longest form, cut after.
  QByteArray out;
  qsizetype room = 0;
  for (const QStringList& row : Grid.Cells)
    for (const QString& cell : row) room += cell.size() + 4;
  out.reserve(room + 2 * qsizetype(Grid.Cells.size()));
  const double none = -1.0e300;
  // Whether the last text of each column read as a number: a text repeated
  // down its column is one block its cells share, not read again.
  struct LastText {
    const QChar* at = nullptr;
    qsizetype size = -1;
    bool number = false;
  };
  std::vector<LastText> last;
  qint64 read = 0;
  // A figure whose number the grid kept is known to be one.
  const size_t cols = size_t(std::max(Grid.ColCount, 0));
  const double* figures = Grid.Figures.size() == Grid.Cells.size() * cols ? Grid.Figures.data() : nullptr;
  for (const QStringList& row : Grid.Cells) {
    const double* rowFigures = figures && size_t(row.size()) == cols ? figures : nullptr;
    if (figures) figures += cols;
    qsizetype rowRoom = 2;
    for (const QString& cell : row) rowRoom += cell.size() + 4;
    const qsizetype used = out.size();
    out.resize(used + rowRoom);
    char* d = out.data() + used;
    if (last.size() < size_t(row.size())) last.resize(size_t(row.size()));
    for (qsizetype c = 0; c < row.size(); ++c) {
      const QString& cell = row[c];
      // The trimmed cell as a part of it; only a cell with a quote is copied.
      QStringView t = TrimmedView(cell);
      const QChar* from = t.data();
      const QChar* to = from + t.size();
      QString quoted;
      const bool quotes = std::find(from, to, QLatin1Char('"')) != to;
      if (quotes) {
        quoted = t.toString().replace(QLatin1Char('"'), QLatin1Char(' '));
        t = quoted;
      }
      *d++ = '"';
      if (t.isEmpty()) {
        *d++ = ' ';
      } else {
        // A plain figure reads as the same number the long way, which only
        // the other texts take.
        LastText& l = last[size_t(c)];
        bool number = false;
        double v = 0;
        if (rowFigures && !std::isnan(rowFigures[c]))
          number = true;
        else if (!quotes && from == l.at && t.size() == l.size)
          number = l.number;
        else
          number = (++read, ReadPlainFigure(t, u'.', v) || StrToFloatDefDot(t, none) != none);
        if (!quotes) l = {from, t.size(), number};
        cp::toCp1251(t, d);
        if (number) std::replace(d, d + t.size(), '.', ',');
        d += t.size();
      }
      *d++ = '"';
      *d++ = ';';
    }
    *d++ = '\r';
    *d++ = '\n';
    out.resize(d - out.constData());
  }
  csvTextsRead = read;
  return out;
}

void TPriceBuild::ExpAndSaveCSVStGrid(const QString& FName) {
  try {
    QFile f(FName);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return;
    f.write(GridCsvText());
  } catch (...) {
  }
}

void TPriceBuild::ExpAndSaveExcelStGrid(const QString& FName, double widthFactor) {
  try {
    office::Workbook book;
    office::Sheet& sh = book.sheet(0);
    for (int c = 0; c < Grid.ColCount; ++c) {
      office::ColumnWidth w;
      w.value = Grid.Widths[static_cast<size_t>(c)] / (widthFactor > 0 ? widthFactor : 1.0) / 7.0;
      sh.setColumnWidth(c, w);
    }
    // The last text of each column and what it was read as: most texts of
    // a stock list repeat down their column (the zeros' "-"), and each would
    // be copied out and read again.
    struct LastText {
      QString text;
      int32_t value = -1;
      bool integer = false;
      // The cell it was read from: a cell sharing its block is that text.
      const QChar* at = nullptr;
      qsizetype size = -1;
    };
    std::vector<LastText> last(static_cast<size_t>(std::max(Grid.ColCount, 0)));
    qint64 read = 0;
    workbookTextsRead = 0;
    // Each row is laid out here, into the room the row before it had.
    std::vector<office::Cell> cells;
    cells.reserve(static_cast<size_t>(std::max(Grid.ColCount, 0)));
    auto put = [&cells](int c, office::CellKind kind, double number, const QString& text) {
      if (cells.size() < static_cast<size_t>(c)) cells.resize(static_cast<size_t>(c));
      office::Cell& x = cells.emplace_back();
      x.kind = kind;
      x.number = number;
      if (!text.isNull()) x.text = text;  // a fresh cell's text is null already
    };
    // The numbers the grid made its figures' texts of, where it kept them.
    const double* figures = Grid.Figures.size() == size_t(Grid.RowCount) * size_t(std::max(Grid.ColCount, 0))
                                ? Grid.Figures.data()
                                : nullptr;
    const auto layOut = [&](int r) -> const std::vector<office::Cell>& {
      cells.clear();
      for (int c = 0; c < Grid.ColCount; ++c) {
        if (figures) {
          const double f = figures[size_t(r) * size_t(Grid.ColCount) + size_t(c)];
          if (!std::isnan(f)) {
            put(c, office::CellKind::Number, f, QString());
            continue;
          }
        }
        // A number is read from the trimmed part of the cell; only a text
        // is copied out of it.
        // Read only: the CSV file may be made from the same grid meanwhile.
        const QString& cell = std::as_const(Grid.Cells[static_cast<size_t>(r)])[c];
        LastText& l = last[static_cast<size_t>(c)];
        // The column's last text again (a text is kept only where it read
        // as no number): taken as it was read, not read twice over. Most
        // are the very cell read before (a zero's dash shared down its
        // column), known without trimming it.
        bool again = !l.text.isNull() && cell.constData() == l.at && cell.size() == l.size;
        QStringView t;
        if (!again) {
          // Trimmed in place: the figures' cells are right-aligned behind
          // blanks.
          t = TrimmedView(cell);
          if (t.isEmpty()) continue;
          again = !l.text.isNull() && t == l.text;
          if (again) {
            l.at = cell.constData();
            l.size = cell.size();
          }
        }
        if (!again) {
          // Nearly every figure is plain: read so at once, the same double
          // the tolerant reading gives it.
          const double none = -1.0e300;
          double v = 0;
          ++read;
          if (!ReadPlainFigure(t, u'.', v)) v = StrToFloatDefDot(t, none);
          if (v != none) {
            put(c, office::CellKind::Number, v, QString());
            continue;
          }
          l.text = t.size() == cell.size() ? cell : t.toString();
          l.at = cell.constData();
          l.size = cell.size();
          l.value = StrToIntDefClean(l.text, -1);
          l.integer = l.value != -1 || l.text == QLatin1String("-1");
        }
        if (l.integer)
          put(c, office::CellKind::Integer, l.value, QString());
        else
          put(c, office::CellKind::Text, 0, l.text);
      }
      return cells;
    };
    // Each row written as it is laid out; where a row holds what only the
    // library writes, the rows are laid out again into the sheet for it.
    if (office::writeXlsxRows(book, {Grid.RowCount, layOut}, FName)) {
      workbookTextsRead = read;
      return;
    }
    for (int r = 0; r < Grid.RowCount; ++r)
      if (!layOut(r).empty()) sh.putRow(r, cells);
    office::writeXlsx(book, FName, {.streamRows = true});
    workbookTextsRead = read;
  } catch (...) {
  }
}

}  // namespace lmw::goods
