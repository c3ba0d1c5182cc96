/*
 * Builds several variants of the turnover sheet on a common collecting base: by section, returns
 * only, disposals with profit, one supplier, and long names. The variants narrow what is collected
 * by overriding the line and opening hooks, and shape the output by choosing columns and a row
 * filter. Each Print turns the collected rows into text lines, writes and loads them, and empties
 * the rows; where a grid is wanted too, it must be filled before that.
 */
#include "reports/turnover/ObVedomSek.h"

#include <algorithm>
#include <cmath>

#include "base/text/CodePage.h"
#include "base/NumberText.h"
#include "base/text/StrUtils.h"
#include "common/office/ReportFrame.h"
#include "common/Utilities.h"
#include "model/clients/KlientLookup.h"
#include "model/RowHelpers.h"
#include "reports/framework/RepConditions.h"
#include "reports/framework/FixedText.h"
#include "store/records/RecordsDocs.h"
#include "store/records/RecordsGoods.h"

namespace lmw::reports {

namespace {

// Packs the whole part of the goods code above the 8 bits of the section: code 1234 in section 5
// gives 1234 * 256 + 5 = 315909. Going through uint32_t keeps a negative code from filling the
// upper half.
quint64 sekKey(double nn, uint8_t sek) { return (quint64(uint32_t(TruncInt32(nn))) << 8) | sek; }

QString periodTitle(const QString& title) {
  const TParamRec& p = ParamRec();
  return title + QStringLiteral(" с ") + DMYToStr(uint8_t(p.db), uint8_t(p.mb), uint8_t(p.gb)) +
         QStringLiteral(" по ") + DMYToStr(uint8_t(p.de), uint8_t(p.me), uint8_t(p.ge)) + QLatin1Char('.');
}

}  // namespace

std::vector<ObColumn> TObVedomDivSek::leadColumns(int nameWidth, bool code) {
  // The section heading is written whole: it is exactly 4 wide.
  std::vector<ObColumn> cols;
  cols.push_back({true, QStringLiteral("Сек."), QString(), 4,
                  [](const TRepObVed& r) { return QString::number(r.sek).rightJustified(3) + QLatin1Char(' '); },
                  nullptr});
  // Six digits and a space make up the width of 7: code 1234 prints as two spaces, the number and
  // one space.
  cols.push_back({code, QStringLiteral("Код "), QString(), 7,
                  [](const TRepObVed& r) { return QString::number(TruncInt32(r.nn)).rightJustified(6) + QLatin1Char(' '); },
                  nullptr});
  cols.push_back({true, QStringLiteral("Наименование      "), QString(), nameWidth,
                  [nameWidth](const TRepObVed& r) { return ObNameCell(r.name, nameWidth); }, nullptr});
  return cols;
}

// ---- by sections ----

TObVedomDivSek::TObVedomDivSek() {
  ComponentName = QStringLiteral("FormRepObVedomDivSek");
  CBoxZC = true;
}

TRepObVed* TObVedomDivSek::AddRow(std::unique_ptr<TRepObVed> row) {
  TRepObVed* r = TObVedom::AddRow(std::move(row));
  bySek_.emplace(sekKey(r->nn, r->sek), r);  // the first row of a key stays the one found
  return r;
}

// The supplier is ignored, so goods of one code and section share a row whichever supplier they
// came from.
TRepObVed* TObVedomDivSek::Find(uint8_t sek, int32_t /*pst*/, double nn) {
  auto it = bySek_.find(sekKey(nn, sek));
  return it == bySek_.end() ? nullptr : it->second;
}

int TObVedomDivSek::openingSection(const Baz& b) const { return b.sek(); }

bool TObVedomDivSek::RowBefore(const TRepObVed& a, const TRepObVed& b) const {
  if (a.sek != b.sek) return a.sek < b.sek;
  return cp::toCp1251(a.name) < cp::toCp1251(b.name);
}

// The sort is stable, so rows with equal section and name keep the order in which they were
// collected.
void TObVedomDivSek::sortRows(std::vector<std::unique_ptr<TRepObVed>>& rows) const {
  std::stable_sort(rows.begin(), rows.end(), [this](const auto& a, const auto& b) { return RowBefore(*a, *b); });
}

QStringList TObVedomDivSek::titleLines(const QString& title, int sek) const {
  const TParamRec& p = ParamRec();
  QStringList out{LogStampOperator(Start), QString(), periodTitle(title)};
  KSSetToMemo(p.h, p.h_set, out);
  if (sek != -1) out << QStringLiteral(" только секция номер ") + QString::number(sek);
  return out;
}

void TObVedomDivSek::Print() {
  const int sek = chosenSection();
  const int W = CBoxFullName ? 60 : 30;
  PrintFN = QStringLiteral("obved3-") + ComponentName + QStringLiteral(".txt");
  std::vector<ObColumn> cols = leadColumns(W, FPrintCode);
  ObAddMoveColumns(cols, {}, CBoxDopKol, CBoxZC, CBoxRC, ObQ, ObS, ObQT, ObST);
  QStringList out = titleLines(QStringLiteral(" Оборотно-сальдовая ведомость"), sek);
  ObAppendBody(out, cols, StGRep, [&](const TRepObVed& r) { return shown(r, sek); });
  // The order matters: VideoGrid reads the same StGRep as the text body, so the rows may be
  // cleared only after it.
  writeAndLoad(out);
  VideoGrid();
  StGRep.clear();
}

void TObVedomDivSek::VideoGrid() {
  const int sek = chosenSection();
  StGrid.clear();
  const int n = int(StGRep.size());
  StGrid.resize(n + 2, 17);
  StGrid.fixedRows = n > 0 ? 2 : 0;
  const char* top[] = {"Сек.",   "Код",    "Наименование", "Нач.ост.",   "Нач.ост.",   "Нач.ост.",
                       "Приход", "Приход", "Приход",       "Расход",     "Расход",     "Расход",
                       "Переоценка", "Переоценка", "Кон.ост.", "Кон.ост.", "Кон.ост."};
  const char* sub[] = {"", "", "", "кол-во", "зак.сумма", "учет.сумма", "кол-во", "зак.сумма", "учет.сумма",
                       "кол-во", "зак.сумма", "учет.сумма", "зак.сумма", "учет.сумма", "кол-во", "зак.сумма",
                       "учет.сумма"};
  for (int c = 0; c < 17; ++c) {
    StGrid.cell(c, 0) = QString::fromUtf8(top[c]);
    StGrid.cell(c, 1) = QString::fromUtf8(sub[c]);
    StGrid.widthsPx.push_back(c == 0 ? 20 : c == 1 ? 40 : c == 2 ? 170 : 70);
  }
  int row = 2;
  for (const auto& rp : StGRep) {
    const TRepObVed& r = *rp;
    if (!shown(r, sek)) continue;
    StGrid.cell(0, row) = intText(int(r.sek), 2, ' ');
    StGrid.cell(1, row) = intText(TruncInt32(r.nn), 5, ' ');
    StGrid.cell(2, row) = TrimStrMode(r.name, 5);
    // The 14 values stand in column order, so column c takes v[c - 3]. The closing figures are
    // worked out here: sums 100 opening, 50 in, 30 out and 5 revaluation give 125. Quantities have
    // no revaluation term.
    const double v[] = {r.ok, r.ozs, r.ors, r.pk, r.pzs, r.prs, r.rk, r.rzs, r.rrs, r.dzs, r.drs,
                        r.ok + r.pk - r.rk, r.ozs + r.pzs - r.rzs + r.dzs, r.ors + r.prs - r.rrs + r.drs};
    for (int c = 3; c < 17; ++c) {
      // Quantities normally open each group of three columns, but revaluation has two sums only,
      // which moves the closing quantity to column 14.
      const bool qty = c == 3 || c == 6 || c == 9 || c == 14;
      StGrid.cell(c, row) = qty ? ObQ(v[c - 3]) : ObS(v[c - 3]);
    }
    ++row;
  }
}

// ---- returns ----

TObVedomReturn::TObVedomReturn() { ComponentName = QStringLiteral("FormRepObVedomReturn"); }

// Runs its own shorter sequence, in which Clear does both the filtering and the sorting. On
// failure the partly collected rows are dropped and the exception goes on to the caller.
void TObVedomReturn::Work() {
  beginRun();
  try {
    collect(false);  // no opening stock, no extra tasks
    Clear();
    Print();
  } catch (...) {
    StGRep.clear();
    throw;
  }
}

// A return is recognised by its negative quantity; lines with 0 or more do not reach the rows.
void TObVedomReturn::SetData(const Prihod_2& zt, int8_t OperKod, int8_t DocKod) {
  if (zt.kol() < 0) TObVedomDivSek::SetData(zt, OperKod, DocKod);
}

void TObVedomReturn::Clear() {
  std::vector<std::unique_ptr<TRepObVed>> kept;
  for (auto& r : StGRep)
    if (std::fabs(r->pk) > 0.0001 || std::fabs(r->pzs) > 0.0001 || std::fabs(r->rk) > 0.0001 ||
        std::fabs(r->rzs) > 0.0001)
      kept.push_back(std::move(r));
  std::stable_sort(kept.begin(), kept.end(), [this](const auto& a, const auto& b) { return RowBefore(*a, *b); });
  StGRep = std::move(kept);
}

void TObVedomReturn::Print() {
  const int sek = chosenSection();
  const int W = CBoxFullName ? 60 : 30;
  PrintFN = QStringLiteral("obved3-") + ComponentName + QStringLiteral(".txt");
  std::vector<ObColumn> cols = leadColumns(W, false);
  ObGroups g;
  // The run collects no opening stock, so an opening balance would be empty and a closing one
  // would show movements only.
  g.opening = g.closing = false;
  ObAddMoveColumns(cols, g, CBoxDopKol, CBoxZC, CBoxRC, ObQ, ObS, ObQT, ObST);
  QStringList out = titleLines(QStringLiteral(" Оборотная ведомость по возвратам"), sek);
  ObAppendBody(out, cols, StGRep, [&](const TRepObVed& r) { return shown(r, sek); });
  StGRep.clear();
  writeAndLoad(out);
}

// ---- disposals ----

TRVed01::TRVed01() { ComponentName = QStringLiteral("FormRVed01"); }

void TRVed01::Print() {
  const int sek = chosenSection(), del = ObWholeOrMinus1(EdSekDel);
  PrintFN = QStringLiteral("ved_01-") + ComponentName + QStringLiteral(".txt");
  using R = const TRepObVed&;
  using T = const ObTotals&;
  std::vector<ObColumn> cols = leadColumns(60, false);
  // Profit is the sales sum less the purchase sum: 150 - 100 prints 50. The total line subtracts
  // the two totals instead of adding up the printed row figures.
  cols.insert(cols.end(), {
      {true, QStringLiteral("Кол-во"), QString(), 10, [](R r) { return ObQ(r.rk); }, [](T t) { return ObQT(t.rk); }},
      {true, QStringLiteral("Зак.сумма"), QString(), 11, [](R r) { return ObS(r.rzs); }, [](T t) { return ObST(t.rzs); }},
      {true, QStringLiteral("Прод.сумма"), QString(), 11, [](R r) { return ObS(r.rrs); }, [](T t) { return ObST(t.rrs); }},
      {true, QStringLiteral("Прибыль"), QString(), 11, [](R r) { return ObS(r.rrs - r.rzs); },
       [](T t) { return ObST(t.rrs - t.rzs); }},
  });
  QStringList out = titleLines(QStringLiteral(" Ведомость выбытия товаров"), sek);
  if (del != -1) out << QStringLiteral(" кроме секции номер ") + QString::number(del);
  // All conditions must hold together: with section 3 both chosen and excluded nothing is printed.
  // Goods without a disposed quantity are left out even if they have sums.
  ObAppendBody(
      out, cols, StGRep,
      [&](const TRepObVed& r) { return shown(r, sek) && !(del != -1 && r.sek == del) && r.rk != 0; }, false);
  StGRep.clear();
  writeAndLoad(out);
}

// ---- chosen supplier ----

TObVedomSelPst::TObVedomSelPst() {
  ComponentName = QStringLiteral("FormRepObVedomSelPst");
  CBoxZC = true;
}

// A supplier code of -1 lets every line through; otherwise only lines of that supplier are
// counted.
void TObVedomSelPst::SetData(const Prihod_2& zt, int8_t OperKod, int8_t DocKod) {
  const int32_t k = ParamRec().k;
  if (k == -1 || zt.pst() == k) TObVedom::SetData(zt, OperKod, DocKod);
}

// Gives the opening stock the same supplier as SetData gives the movements; if the two differed,
// the closing balance would mix suppliers.
int32_t TObVedomSelPst::openingSupplier() const { return ParamRec().k; }

// ---- long names ----

TObVedomLong::TObVedomLong() {
  ComponentName = QStringLiteral("FormRepObVedomLong");
  CBoxZC = true;
}

void TObVedomLong::Print() {
  const TParamRec& p = ParamRec();
  const int W = CBoxLongName ? 60 : 30;
  PrintFN = QStringLiteral("obved-") + ComponentName + QStringLiteral(".txt");
  std::vector<ObColumn> cols;
  cols.push_back({true, QStringLiteral("Наименование      "), QString(), W,
                  [W](const TRepObVed& r) { return ObNameCell(r.name, W); }, nullptr});
  ObAddMoveColumns(cols, {}, CBoxDopKol, CBoxZC, CBoxRC, ObN, ObM, ObN, ObM);
  QStringList out{LogStampOperator(Start), QString(), periodTitle(QStringLiteral(" Оборотно-сальдовая ведомость"))};
  KSSetToMemo(p.h, p.h_set, out);
  // Without a client source the name is left blank and the code still identifies the supplier, as
  // in "/17/.".
  if (FSelPst)
    out << QStringLiteral(" только товары поставщика ") + (klientSource() ? klientSource()->NameKS(p.k) : QString()) +
               QStringLiteral(" /") + QString::number(p.k) + QStringLiteral("/.");
  ObAppendBody(out, cols, StGRep, nullptr);
  writeAndLoad(out);
  VideoGrid();
  StGRep.clear();
}

}  // namespace lmw::reports
