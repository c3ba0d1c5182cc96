/*
 * Narrows a goods turnover statement to the chosen groups and single goods and shows it as a text
 * heading and a grid. SetParam turns the ticked groups into the set that queryGroups hands to the
 * inherited reading; DopWork then drops unwanted rows, completes the others from the catalogue and
 * sorts them; Print writes the heading, has the grid filled and lets the rows go. StGRep owns the
 * rows and ListRep indexes them by goods code, so the two must shrink together.
 */
#include "exchange/makers/familyb/RepSaleViro02.h"

#include <QByteArray>
#include <algorithm>
#include <exception>
#include <map>

#include "base/text/CodePage.h"
#include "base/NumberText.h"
#include "base/SmallProcs.h"
#include "base/StoreSide.h"
#include "base/text/StrUtils.h"
#include "common/CodeSets.h"
#include "common/Utilities.h"
#include "common/office/ReportFrame.h"
#include "db/dm/Goods.h"
#include "exchange/makers/engine/MakerRepStorage.h"
#include "model/RowHelpers.h"
#include "model/goods/BzListRec.h"
#include "common/text/ChosenCodes.h"
#include "reports/framework/RepConditions.h"
#include "reports/framework/RepStorage.h"
#include "store/NamedLists.h"
#include "store/records/RecordsGoods.h"

namespace lmw::maker {

// The name becomes part of the print file's name: "obved09-FormRepSaleViro02.txt".
TRepSaleViro02::TRepSaleViro02() { ComponentName = QStringLiteral("FormRepSaleViro02"); }

// An empty set means no limit by group, not that no goods pass; callers test this before they ask
// inSelGr.
bool TRepSaleViro02::groupsChosen() const { return !isEmptySet(SetSelGr); }

bool TRepSaleViro02::inSelGr(int gr) const { return inSet(SetSelGr, gr); }

void TRepSaleViro02::SetParam() {
  // Cleared first, or groups ticked for an earlier run would stay in. The set is complete before
  // the inherited step goes on, so queryGroups already answers for this run.
  SetSelGr.fill(0);
  for (int g : CheckedGroups) includeInSet(SetSelGr, g);
  TObVedom::SetParam();
}

// The rows `drop` tells, out of the list and its index in one pass, the
// others in their order (erased one by one, each moved every later row).
template <class Drop>
void TRepSaleViro02::dropRows(Drop drop) {
  // The place for the next kept row, never past i. Of rows A, B, C, D with B dropped, C moves to 1
  // and D to 2, and the list is cut to three.
  size_t to = 0;
  for (size_t i = 0; i < StGRep.size(); ++i) {
    if (drop(*StGRep[i])) {
      // The index is keyed by the whole part of the code, so the entry goes while the row can
      // still be read.
      ListRep.erase(TruncInt32(StGRep[i]->nn));
      continue;
    }
    if (to != i) StGRep[to] = std::move(StGRep[i]);
    ++to;
  }
  StGRep.resize(to);
}

// No chosen goods means that all stay. A row's code is cut to a whole number before it is looked
// up.
void TRepSaleViro02::RunPostFilter() {
  if (StSelModel.isEmpty()) return;
  const ChosenCodes chosen(StSelModel);
  dropRows([&](const TRepObVed& r) { return !chosen.has(TruncInt32(r.nn)); });
}

void TRepSaleViro02::readCatalogue() {
  // Of several cards of one code the newest counts: the database's first
  // (newest batch first), the file's last.
  std::map<QString, Baz> cards;
  reports::repStorage().RunTwin(
      [&] {
        MakerRepStorageSide<StoreSide::File> file;  // under the run's read lock
        file.NewestCards([&](const QString& code, const Baz& b) { cards.emplace(code, b); });
      },
      [&] {
        TDmGoods::TBzListRecs list;
        DataModGoods().SelectBazaUnic(list, false);
        // emplace never replaces, so the first card of a code stays; the list must therefore come
        // newest first.
        for (const auto& [code, rec] : list) cards.emplace(code, rec.BzRec);
      });
  // Only the filling is guarded: an error while the cards are read above still reaches the caller.
  try {
    for (auto& rp : StGRep) {
      TRepObVed& r = *rp;
      // The code as decimal text, the form of the map's keys. A row without a card keeps what the
      // documents gave it.
      auto it = cards.find(QString::number(TruncInt32(r.nn)));
      if (it == cards.end()) continue;
      const Baz& b = it->second;
      r.name = b.name().left(120);
      r.name5 = b.name5().left(30);
      r.name51 = b.name51().left(30);
      r.name8 = b.name8().trimmed().left(30);
      // This replaces the group the documents gave, which is why DopWork filters by group before
      // this call and VideoGrid tests the group once more.
      r.gr = b.s();
      // A card that keeps no package size leaves the row's.
      if (b.mip() != 0) r.mip = b.mip();
      // Unlike the package size, these two are taken over even when the card holds zero.
      r.mip2 = b.mip2();
      r.vol = b.vol();
    }
  } catch (const std::exception&) {
    // The remaining rows stay without the catalogue's data.
  }
}

// The order matters: filtering first leaves fewer rows to complete, and sorting has to come last
// because its key is made of the trade mark and name that the catalogue fills in.
void TRepSaleViro02::DopWork() {
  RunPostFilter();
  // The group the documents gave a row decides here, the catalogue's in
  // the grid.
  if (groupsChosen()) dropRows([&](const TRepObVed& r) { return !inSelGr(r.gr); });
  readCatalogue();
  sortRows(StGRep);
}

// Mark "Лада" and name "Светлое" give "Лада=Светлое". After the catalogue's cuts to 30 and 120
// characters the key is at most 30 + 1 + 120 = 151, so the limits here cut nothing from such rows.
// Ordering by Windows-1251 bytes puts capitals before small letters and "Ё" before "А".
QByteArray TRepSaleViro02::StGRepKey(const TRepObVed& r) {
  const QString mark = (r.name5 + QLatin1Char('=')).left(31);
  return cp::toCp1251((mark + r.name).left(151));
}

bool TRepSaleViro02::StGRepCompXE(const TRepObVed& a, const TRepObVed& b) { return StGRepKey(a) < StGRepKey(b); }

void TRepSaleViro02::sortRows(std::vector<std::unique_ptr<TRepObVed>>& rows) const {
  // The keys are made once; equal keys stay in the order made.
  std::vector<std::pair<QByteArray, size_t>> keyed;
  keyed.reserve(rows.size());
  for (size_t i = 0; i < rows.size(); ++i) keyed.emplace_back(StGRepKey(*rows[i]), i);
  std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<std::unique_ptr<TRepObVed>> sorted;
  sorted.reserve(rows.size());
  // Each index occurs once in keyed, so each row is moved out exactly once; the old list holds
  // only null pointers until it is replaced.
  for (const auto& k : keyed) sorted.push_back(std::move(rows[k.second]));
  rows = std::move(sorted);
}

// The lines telling which limits were set, none when there were none. A nameCut of 0 keeps the
// whole name; group 12 named "Пиво" gives "  Пиво /12/".
QStringList TRepSaleViro02::groupLines(int nameCut) const {
  QStringList out;
  if (groupsChosen()) {
    out << QStringLiteral(" только товары из групп");
    const TGrupNameList& names = namedLists().GrupNames;
    for (int g = 1; g <= 200; ++g) {
      // Group g stands at index g - 1 of the name list; an entry whose Nom is not positive gets no
      // line.
      if (!inSelGr(g) || names[size_t(g - 1)].Nom() <= 0) continue;
      QString name = names[size_t(g - 1)].Name();
      if (nameCut > 0) name = name.left(nameCut);
      out << QStringLiteral("  ") + name + QStringLiteral(" /") + QString::number(g) + QLatin1Char('/');
    }
  }
  if (!StSelModel.isEmpty()) out << QStringLiteral(" выборка по отдельным товарам ");
  return out;
}

void TRepSaleViro02::Print() {
  const TParamRec& p = reports::ParamRec();
  PrintFN = QStringLiteral("obved09-") + ComponentName + QStringLiteral(".txt");
  QStringList out;
  out << LogStampOperator(Start) << QString();
  out << QStringLiteral(" Оборотно-сальдовая ведомость с ") + DMYToStr(uint8_t(p.db), uint8_t(p.mb), uint8_t(p.gb)) +
             QStringLiteral(" по ") + DMYToStr(uint8_t(p.de), uint8_t(p.me), uint8_t(p.ge)) + QLatin1Char('.');
  KSSetToMemo(p.h, p.h_set, out);
  out << groupLines(0);
  out << QString() << QString();
  writeAndLoad(out);
  // The grid is filled from StGRep, so this must come before the rows are cleared; the cells keep
  // texts of their own.
  VideoGrid();
  StGRep.clear();
}

void TRepSaleViro02::VideoGrid() {
  const TParamRec& p = reports::ParamRec();
  MemoTop.clear();
  MemoTop << LogStampOperator(Start);
  MemoTop << QStringLiteral(" Отчет о продажах и остатках (Зарнецкий) с ") +
                 DMYToStr(uint8_t(p.db), uint8_t(p.mb), uint8_t(p.gb)) + QStringLiteral(" по ") +
                 DMYToStr(uint8_t(p.de), uint8_t(p.me), uint8_t(p.ge)) + QLatin1Char('.');
  KSSetToMemo(p.h, p.h_set, MemoTop);
  MemoTop << groupLines(40);

  // Borrowed pointers, good only while StGRep is unchanged. The group is tested again because the
  // catalogue may have moved a row into a group that was not chosen.
  std::vector<const TRepObVed*> shown;
  for (const auto& r : StGRep)
    if (!groupsChosen() || inSelGr(r->gr)) shown.push_back(r.get());
  const int n = int(shown.size());
  constexpr int kCols = 13;
  StGrid.clear();
  // One heading row, n goods and one total row; without goods the heading and a total of zeros
  // remain.
  StGrid.resize(n + 2, kCols);
  StGrid.fixedCols = 1;
  StGrid.fixedRows = n > 0 ? 1 : 0;
  const char* heads[kCols] = {"",           "Торговая марка", "Наименование", "Объем",        "Тип бутылки",
                              "Упаковка,кол-во", "Упаковка,дал", "Остаток,упак", "Приход,упак", "Продажа,упак",
                              "Продажа,дал", "Остаток,упак",   "Остаток,дал"};
  StGrid.widthsPx = {64, 120, 200, 70, 70, 70, 70, 70, 70, 70, 70, 70, 70};
  for (int c = 0; c < kCols; ++c) StGrid.cell(c, 0) = QString::fromUtf8(heads[c]);
  auto num = [](double v) { return FmtKolZero(10, KolDigits(v), QStringLiteral("- "), v); };
  // Columns 7 to 12; a package count of a goods item without a package
  // size is left empty and adds nothing to the total.
  double total[kCols] = {};
  for (int i = 0; i < n; ++i) {
    const TRepObVed& r = *shown[size_t(i)];
    const int row = i + 1;
    // Opening stock plus receipts less sales. With 100, 50 and 30 bottles, 20 in a package and 0.5
    // litre each, close is 120: 6 packages, or 120 * 0.5 / 10 = 6 decalitres.
    const double close = r.ok + r.pk - r.rk;
    StGrid.cell(0, row) = QString::asprintf(" %5d", row);
    StGrid.cell(1, row) = TrimStrMode(r.name5, 5);
    StGrid.cell(2, row) = TrimStrMode(r.name, 5);
    StGrid.cell(3, row) = num(r.vol);
    StGrid.cell(5, row) = num(r.mip);
    StGrid.cell(6, row) = num(r.mip * r.vol / 10);
    // Keeps the package columns from dividing by zero; the decalitre columns need no package size
    // and are filled regardless.
    const bool packs = r.mip != 0;
    const struct {
      int col;
      bool package;
      double value;
    } cells[] = {{7, true, packs ? r.ok / r.mip : 0},  {8, true, packs ? r.pk / r.mip : 0},
                 {9, true, packs ? r.rk / r.mip : 0},  {10, false, r.rk * r.vol / 10},
                 {11, true, packs ? close / r.mip : 0}, {12, false, close * r.vol / 10}};
    for (const auto& c : cells) {
      if (c.package && !packs) continue;
      StGrid.cell(c.col, row) = num(c.value);
      // The value itself is added, not its formatted text, so rounding in the cells does not build
      // up in the total.
      total[c.col] += c.value;
    }
  }
  for (int c = 7; c < kCols; ++c) StGrid.cell(c, n + 1) = num(total[c]);
}

}  // namespace lmw::maker
