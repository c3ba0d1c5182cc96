/*
 * Makes the report on unfilled orders in one of five kinds, as a text file and as a grid. Work
 * takes the period from the shared conditions, reads the kind's protocol, merges its records into
 * one of four row lists, and then prints and fills the grid from that list. Kind 5 reads from the
 * database into its own print and grid methods. The output loops run over the lists without asking
 * the kind, which works because Work empties all four first.
 */
#include "reports/stock/orders/RepDif.h"

#include <QFile>
#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "base/text/CodePage.h"
#include "base/Dates.h"
#include "base/NumberText.h"
#include "clients/KlCondOnce.h"
#include "clients/KlientDir.h"
#include "common/office/ReportFrame.h"
#include "common/Utilities.h"
#include "model/clients/KlientLookup.h"
#include "reports/framework/RepConditions.h"
#include "reports/stock/RepTextOut.h"
#include "reports/stock/StockRepStorage.h"
#include "reports/stock/orders/DifRows.h"
#include "store/FileTable.h"
#include "store/lock/FlatStoreLock.h"
#include "store/NamedLists.h"
#include "store/records/RecordsGoods.h"
#include "store/TypedFile.h"

namespace lmw::reports {

using namespace difText;

namespace difText {
QString kf(double v) { return FmtKolType(12, 2, QStringLiteral("f"), v); }
QString code7(double nn) { return QString::asprintf("%7d", int32_t(std::trunc(nn))); }
// Fills or cuts to exactly n characters, so a long name cannot shift the columns after it.
QString pad(const QString& s, int n) { return (s + QString(n, QLatin1Char(' '))).left(n); }
}  // namespace difText

TRepDif::TRepDif(int kind) : Kind(kind) {
  ComponentName = kind == 1 ? QStringLiteral("FormRepDif") : QStringLiteral("FormRepDif") + QString::number(kind);
}

// Kinds 3 and 5 share Rows3; any other number falls to Rows4, as in the switch of Work. VideoGrid
// sizes its table by this count, so it has to name the list that was filled.
size_t TRepDif::RowCount() const {
  return Kind == 1 ? Rows1.size() : Kind == 2 ? Rows2.size() : Kind == 3 || Kind == 5 ? Rows3.size() : Rows4.size();
}

template <class Rec, class Row>
void TRepDif::read(const QString& path, std::vector<Row>& rows) {
  // A protocol nobody has written yet is an empty report, for every kind.
  if (!QFile::exists(path)) return;
  const TParamRec& p = ParamRec();
  TypedFile<Rec> f(path);
  f.open();
  struct Closer {
    TypedFile<Rec>& f;
    ~Closer() { f.close(); }
  } closer{f};
  const std::vector<Rec> all = f.readMany(0, f.count());
  // Built once, outside the loop, for the whole protocol.
  const KlCondOnce klPasses(p.k, p.k_set);
  DifRows<Row> gathered;
  for (const Rec& x : all) {
    // Both ends of the period are included.
    if (x.D() < datb || x.D() > date) continue;
    if constexpr (std::is_same_v<Rec, TProtDifCenPlus>) {
      // Keeps a record when matching the accounts and the "except" switch disagree: a match is
      // dropped with CBoxNotSh on, a miss with it off.
      if (MatchKSFilter(x.CodeSh(), sh, h_set) == CBoxNotSh) continue;
      if (!klPasses(x.CodeKl())) continue;
    }
    // Kind (3) keeps each buyer and account apart.
    int32_t buyer = 0, account = 0;
    if constexpr (std::is_same_v<Rec, TProtDifCenPlus>) buyer = x.CodeKl(), account = x.CodeSh();
    // Other kinds pass 0 for buyer and account, so there the goods code alone makes the row and,
    // for kind 4, different suppliers of one code share it. The reference holds until the next
    // rowOf, which may move the rows.
    Row& r = gathered.rowOf(x.NN(), buyer, account, [&] { return Row::CreateNul(x); });
    // The record that made the row is added here too, which relies on CreateNul starting the
    // quantity at 0. Nothing but the quantity changes, so the other fields stay as the first
    // record set them.
    r.Rec.setKol(r.Rec.Kol() + x.Kol());
  }
  // Rows take their name order here, once, after the last record.
  gathered.into(rows);
  rowsLooked_ += gathered.looked();
}

void TRepDif::fillExtras() {
  // The goods catalogue read from its end: the last card of a code wins.
  std::unordered_map<int32_t, Baz> L;
  TypedFile<Baz> b(fileTable().baza.path);
  b.open();
  struct Closer {
    TypedFile<Baz>& f;
    ~Closer() { f.close(); }
  } closer{b};
  const std::vector<Baz> all = b.readMany(0, b.count());
  for (auto it = all.rbegin(); it != all.rend(); ++it) L.try_emplace(int32_t(std::trunc(it->model())), *it);
  // Codes are matched with the fraction cut off. A row whose code has no card keeps its fields as
  // they were made.
  auto fill = [&](auto& r) {
    auto f = L.find(int32_t(std::trunc(r.Rec.NN())));
    if (f == L.end()) return;
    r.name5 = f->second.name5();
    r.name51 = f->second.name51();
    r.name8 = f->second.name8();
    r.name_fs = f->second.name_fs();
    r.CodeGr = f->second.s();
  };
  for (auto& r : Rows1) fill(r);
  for (auto& r : Rows3) fill(r);
}

// The protocol of kind 5 is a table of the database; the store keeps none.
template <>
void StockRepStorageSide<StoreSide::File>::ReadDif5(TRepDif&) {}
// Only the database side fills rows for kind 5; in file mode Rows3 stays empty, as Work left it.
template <>
void StockRepStorageSide<StoreSide::Sql>::ReadDif5(TRepDif& r) {
  r.readSql();
}

void TRepDif::Work() {
  Rows1.clear(), Rows2.clear(), Rows3.clear(), Rows4.clear();
  rowsLooked_ = 0;
  const TParamRec& p = ParamRec();
  datb = EncodeDateSafe(p.db, p.mb, p.gb);
  date = EncodeDateSafe(p.de, p.me, p.ge);
  // Leaves before the file lock is taken, since this kind reads none of the protocol files below.
  if (Kind == 5) {
    stockRepStorage().ReadDif5(*this);
    Print5();
    VideoGrid5();
    return;
  }
  {
    // Released on every way out; the writers append under the write lock,
    // so the protocol holds whole records while it is read.
    FlatStoreLocker lock(FlatLockRead);
    const FileTable& ft = fileTable();
    switch (Kind) {
      case 1: read<TProtDif>(ft.fprotdif.path, Rows1); break;
      case 2: read<TProtDifCen>(ft.fprdifc.path, Rows2); break;
      case 3: read<TProtDifCenPlus>(ft.fprdifcp.path, Rows3); break;
      default: read<TProtDifPst>(ft.fprdifps.path, Rows4); break;
    }
    // Still under the lock, because it reads the goods catalogue.
    if (Kind == 1 || Kind == 3) fillExtras();
  }
  Print();
  VideoGrid();
}

void TRepDif::Print() {
  const TParamRec& p = ParamRec();
  // Kinds 1 and 4 share the prefix; the number the constructor puts into ComponentName keeps their
  // files apart.
  PrintFN = (Kind == 2 ? QStringLiteral("repdif2-") : Kind == 3 ? QStringLiteral("repdif3-") : QStringLiteral("repdif-")) +
            ComponentName + QStringLiteral(".txt");
  RepTextOut out(PrintFN);
  TextReportFile& f = out.f;
  f.writeLine(LogStampOperator(0));
  f.writeLine();
  f.writeLine(QStringLiteral(" Отчет по невыполненным заказам ") + QStringLiteral(" за период с ") +
              DateToShortStr(datb) + QStringLiteral(" по ") + DateToShortStr(date));
  // These conditions are printed for kind 3 alone, since read applies them to its records and not
  // to those of kinds 1, 2 and 4.
  if (Kind == 3) {
    if (CBoxNotSh) f.writeLine(QStringLiteral(" кроме выбранных учетных счетов"));
    PrnKSSet(sh, h_set);
    PrnKlSel(p.k, p.k_set);
  }
  f.writeLine();
  PrnFrameLine(120);
  // Code with its space 8, name 100, quantity 12: together the 120 of the frame line. The price
  // columns run past it.
  QString h = QStringLiteral("Код   ").rightJustified(8) + QStringLiteral("Наименование       ").rightJustified(100) +
              QStringLiteral("Кол-во").rightJustified(12);
  if (Kind == 2 || Kind == 3) h += QStringLiteral("Зак.цена").rightJustified(12) + QStringLiteral("Учет.цена").rightJustified(12);
  f.writeLine(h);
  PrnFrameLine(120);
  long double tk = 0, tz = 0, tr = 0, lost = 0;
  // Adds to the total while it makes the text, as priced does below, so each may be called just
  // once per row.
  auto line = [&](const auto& rec) {
    QString l = code7(rec.NN()) + QLatin1Char(' ') + pad(rec.Name(), 100) + kf(rec.Kol());
    tk += rec.Kol();
    return l;
  };
  auto priced = [&](const auto& rec) {
    tz += static_cast<long double>(rec.Kol()) * rec.ZCen();
    tr += static_cast<long double>(rec.Kol()) * rec.RCen();
    // Rows without a purchase price are left out of this sum but not of tr - tz. 10 pieces bought
    // at 80 and valued at 100, plus 5 at 0 and 50, print as 200 / 450.
    if (rec.ZCen() > 0) lost += (static_cast<long double>(rec.RCen()) - rec.ZCen()) * rec.Kol();
    return kf(rec.ZCen()) + kf(rec.RCen());
  };
  for (const auto& r : Rows1) f.writeLine(line(r.Rec));
  for (const auto& r : Rows2) f.writeLine(line(r.Rec) + priced(r.Rec));
  for (const auto& r : Rows3)
    f.writeLine(line(r.Rec) + priced(r.Rec) + QLatin1Char(' ') + pad(NameKl(r.Rec.CodeKl(), false), 40) +
                QLatin1Char(' ') + pad(NameKl(r.Rec.CodeSh(), false), 40));
  for (const auto& r : Rows4)
    f.writeLine(line(r.Rec) + QLatin1Char(' ') + NameKl(r.Rec.CodePst(), false) + QStringLiteral(" (") +
                QString::number(r.Rec.CodePst()) + QLatin1Char(')'));
  PrnFrameLine(120);
  // 108 is the code and name columns together, which puts the total under the quantities.
  QString t = QStringLiteral(" Итого : ").rightJustified(108) + kf(double(tk));
  if (Kind == 2 || Kind == 3) t += FmtNumDash(12, 2, double(tz)) + FmtNumDash(12, 2, double(tr));
  f.writeLine(t);
  if (Kind == 2 || Kind == 3) {
    f.writeLine();
    f.writeLine(QStringLiteral(" Упущенная прибыль : ") + FmtNumDash(12, 2, double(lost)) + QStringLiteral(" / ") +
                FmtNumDash(12, 2, double(tr - tz)));
  }
  PrnFrameLine(120);
  f.writeLine();
}

void TRepDif::VideoGrid() {
  struct Col {
    const char* title;
    int w;
  };
  // The column order is fixed by the numbers used below: prices at 4 and 5, buyer and account at 6
  // and 7. The extra codes start at 4 for kind 1 and at 8 for kind 3, so a new column moves these
  // numbers.
  std::vector<Col> cols = {{"", 20}, {"Код", 50}, {"Наименование", 400}, {"Кол-во", 50}};
  if (Kind == 2 || Kind == 3) cols.insert(cols.end(), {{"Зак.цена", 50}, {"Учет.цена", 50}});
  if (Kind == 3) cols.insert(cols.end(), {{"Покупатель", 150}, {"Учетный счет", 150}});
  if (Kind == 4) cols.push_back({"Поставщик", 200});
  const bool extras = CBoxDopCode && (Kind == 1 || Kind == 3);
  if (extras)
    cols.insert(cols.end(), {{"Доп.код 1", 100}, {"Доп.код 2", 100}, {"Доп.код 3", 100}, {"Доп.код 4", 100},
                             {"Код тов.группы", 100}, {"Товарная группа", 100}});
  const int n = int(RowCount());
  StGrid.clear();
  // One row for the headings and one for the total, so an empty report still has two rows.
  StGrid.resize(n + 2, int(cols.size()));
  StGrid.fixedRows = StGrid.rows > 1 ? 1 : 0;
  StGrid.fixedCols = 1;
  for (size_t c = 0; c < cols.size(); ++c) {
    StGrid.cell(int(c), 0) = QString::fromUtf8(cols[c].title);
    StGrid.setWidth(int(c), cols[c].w);
  }
  long double tk = 0;
  auto base = [&](int row, const auto& rec) {
    StGrid.cell(1, row) = code7(rec.NN());
    StGrid.cell(2, row) = rec.Name();
    StGrid.cell(3, row) = kf(rec.Kol());
    tk += rec.Kol();
  };
  auto extra = [&](int row, int c, const auto& r) {
    StGrid.cell(c, row) = r.name5;
    StGrid.cell(c + 1, row) = r.name51;
    StGrid.cell(c + 2, row) = r.name8;
    StGrid.cell(c + 3, row) = r.name_fs;
    StGrid.cell(c + 4, row) = QString::number(r.CodeGr);
    StGrid.cell(c + 5, row) = GrupNameStr(r.CodeGr);
  };
  // Raised before use, so the data starts at row 1, under the headings.
  int row = 0;
  for (const auto& r : Rows1) {
    base(++row, r.Rec);
    if (extras) extra(row, 4, r);
  }
  for (const auto& r : Rows2) {
    base(++row, r.Rec);
    StGrid.cell(4, row) = kf(r.Rec.ZCen());
    StGrid.cell(5, row) = kf(r.Rec.RCen());
  }
  for (const auto& r : Rows3) {
    base(++row, r.Rec);
    StGrid.cell(4, row) = kf(r.Rec.ZCen());
    StGrid.cell(5, row) = kf(r.Rec.RCen());
    StGrid.cell(6, row) = NameKl(r.Rec.CodeKl(), false);
    StGrid.cell(7, row) = NameKl(r.Rec.CodeSh(), false);
    if (extras) extra(row, 8, r);
  }
  for (const auto& r : Rows4) {
    base(++row, r.Rec);
    StGrid.cell(4, row) =
        NameKl(r.Rec.CodePst(), false) + QStringLiteral(" (") + QString::number(r.Rec.CodePst()) + QLatin1Char(')');
  }
  // Comes after the loops, since base gathers tk while it fills the rows.
  StGrid.cell(2, n + 1) = QStringLiteral("   Итого");
  StGrid.cell(3, n + 1) = kf(double(tk));
}

}  // namespace lmw::reports
