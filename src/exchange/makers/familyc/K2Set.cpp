/*
 * Builds one sales row per accepted invoice line and turns the rows into a print text, a screen
 * table and a DBF table. WriteK2Set drives a run: it sets the period, reads the rows through
 * ReadK2Rows, then hands the same rows to the text and the grid. Reading has a file side and a
 * database side, which share the per-line and finishing steps but differ in prices and card
 * fields. The rows stay in a static map under the window's component, so ExportZqxDbf can be given
 * them later without a new read; K2RowsAside moves them out of the way for a run that must not
 * disturb an open window.
 */
#include "exchange/makers/familyc/K2Set.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <stdexcept>
#include <utility>

#include "base/text/CodePage.h"
#include "base/Dates.h"
#include "base/Globals.h"
#include "base/NumberText.h"
#include "base/StoreSide.h"
#include "base/text/StrUtils.h"
#include "base/text/TextConv.h"
#include "clients/KlientDir.h"
#include "common/office/DBF.h"
#include "common/office/ReportFrame.h"
#include "db/dm/Goods.h"
#include "exchange/makers/engine/MakerRepStorage.h"
#include "exchange/makers/engine/MakerRun.h"
#include "exchange/makers/engine/MakerWindows.h"
#include "exchange/makers/familyb/KvirtSaleSet.h"
#include "model/ShortText.h"
#include "model/clients/KlientLookup.h"
#include "model/goods/BzListRec.h"
#include "platform/fs/Path.h"
#include "reports/framework/RepGrid.h"
#include "reports/framework/RepStorage.h"
#include "shell/ParamRec.h"
#include "shell/Config.h"
#include "store/records/RecordsDocs.h"
#include "store/records/RecordsGoods.h"
#include "store/lock/FlatStoreLock.h"

namespace lmw::maker {

namespace k2_set {
namespace {

// A switch counts as on when its stored text is exactly "1"; an empty or different text leaves it
// off.
bool on(const MakerSettings& s, const char* key) { return s.value(key) == QLatin1String("1"); }
bool varnet() { return globals().ConfigCode == QLatin1String("Varnet"); }

// Gives exactly w characters: longer text is cut and shorter text is filled with blanks, which
// keeps the columns of the print text aligned.
QString piece(const QString& s, int w) { return s.left(w).leftJustified(w); }
QString shortDay(TDateTime t) { return toQDate(t).toString(globals().ShortDateFormat); }
TDateTime firstOfMonth(TDateTime t) {
  const QDate d = toQDate(t);
  return fromQDate(QDate(d.year(), d.month(), 1));
}

// One list of rows per window component, built at the first call and shared by the run, the export
// and K2RowsAside. A std::map keeps its entries in place, so a reference to one component's rows
// stays good while others are added, until that component itself is erased.
std::map<QString, std::vector<TRecKvirtSale>>& lastRows() {
  static std::map<QString, std::vector<TRecKvirtSale>> m;
  return m;
}

QStringList largonLines() {
  QFile f(fs::resolveNoCase(globals().DirCommon + QStringLiteral("/LargonCode.txt")));
  if (!f.open(QIODevice::ReadOnly)) return {};  // no file, no codes
  QStringList l = cp::fromCp1251(f.readAll()).split(QLatin1Char('\n'));
  for (QString& s : l) s.remove(QLatin1Char('\r'));
  return l;
}

// Buyers whose turnover of the run is below the threshold lose their rows.
void turnoverFilter(std::vector<TRecKvirtSale>& rows, const QString& text) {
  // The default is NaN instead of 0 because 0 is a usable threshold: it drops the buyers whose
  // returns outweigh their sales.
  const double limit = StrToFloatDefDot(text, std::numeric_limits<double>::quiet_NaN());
  if (std::isnan(limit)) return;  // not a number: nothing filtered
  // Turnover is summed over all rows of a buyer before any row goes, so a buyer stays or leaves as
  // a whole. With a threshold of 1000, rows of 600 and 500 make 1100 and stay; a further return of
  // -200 makes 900 and all three rows go. A turnover equal to the threshold stays.
  std::map<int32_t, double> oborot;
  for (const TRecKvirtSale& r : rows) oborot[r.CodeTT] += r.RCen * r.Kol;
  rows.erase(std::remove_if(rows.begin(), rows.end(), [&](const TRecKvirtSale& r) { return oborot[r.CodeTT] < limit; }),
             rows.end());
}

// Prints the rows in the order given, without totals. The file is the shared report text file,
// opened by BeginSalesPrint and closed here, so the steps must keep this order.
void writeText(MakerRun& run, const std::vector<TRecKvirtSale>& rows) {
  BeginSalesPrint(run, QStringLiteral(" Отчет по продажам"), run.StartTime);
  TextReportFile& f = RepTextFile();
  RepTextLine();
  // Each width is that of the row's cell plus its separating blank: 50 characters of a name and
  // one blank make 51. The numeric cells have no separate blank, their padding is part of the
  // width. Changing a width here means changing the matching piece or FmtNumDash below, or the
  // heads drift off their columns.
  static const std::pair<const char*, int> heads[] = {
      {"Дата", 11},        {"Клиент", 51},     {"Адрес", 51},      {"Тип ТТ", 21},     {"Менеджер", 21},
      {"Код", 21},         {"Группа", 21},     {"Подгруппа", 21},  {"Наименование", 51}, {"Ед.изм.", 11},
      {"Вес ед.,кг", 11},  {"Цена,закуп", 12}, {"Цена,прайс", 12}, {"Цена,прод.", 12}, {"Кол-во", 12},
      {"Масса,кг", 12},    {"Сумма,руб.", 12}, {"Доход,руб.", 12}, {"Скидка,%", 12}};
  QString h;
  for (const auto& [text, w] : heads) h += QString::fromUtf8(text).rightJustified(w);
  RepTextLine(h);
  RepTextLine();
  const int K = globals().DigitsKol;
  for (const TRecKvirtSale& r : rows) {
    QString l = piece(shortDay(r.Dat), 10) + QLatin1Char(' ') + piece(r.NameTT, 50) + QLatin1Char(' ') +
                piece(r.AdresTT, 50) + QLatin1Char(' ') + piece(r.TypeTT, 20) + QLatin1Char(' ') +
                piece(r.NameTA, 20) + QLatin1Char(' ') + piece(r.CodePr, 20) + QLatin1Char(' ') +
                piece(r.GetGrupT(), 20) + QLatin1Char(' ') + piece(r.GetSubGrupT(), 20) + QLatin1Char(' ') +
                piece(r.NameT, 50) + QLatin1Char(' ') + piece(r.Name7, 10) + QLatin1Char(' ');
    // Weight, amount, income and the rest are worked out per line from unrounded values. Income is
    // the sale price less the purchase price, times the quantity: 12 sold, bought at 10, for 5
    // pieces gives 10.
    l += FmtNumDash(11, K, r.Mip2) + FmtNumDash(12, 2, r.ZCen) + FmtNumDash(12, 2, r.UCen) +
         FmtNumDash(12, 2, r.RCen) + FmtNumDash(12, 2, r.Kol) + FmtNumDash(12, K, r.Mip2 * r.Kol) +
         FmtNumDash(12, 2, r.Kol * r.RCen) + FmtNumDash(12, 2, (r.RCen - r.ZCen) * r.Kol) +
         FmtNumDash(12, 2, r.GetNac());
    RepTextLine(l);
  }
  f.close();
  run.ownPrintFile = true;
}

// Recodes in two steps, Unicode to cp1251 and then to the DOS page. Both are single-byte pages, so
// a text cut to 200 characters beforehand also fits a field of 200 bytes.
QByteArray oem(const QString& s) { return WinToDos(cp::toCp1251(s)); }

}  // namespace
}  // namespace k2_set

// Takes the switches out of the settings once, so reading and the grid work from the same values.
// The two edit texts are kept raw here: the threshold is parsed in turnoverFilter and the control
// list in ReadK2Rows.
K2Options K2Options::Of(const MakerSettings& s) {
  using k2_set::on;
  K2Options o;
  o.Cen12 = on(s, "CBoxCen12");
  o.UC = on(s, "CBoxUC");
  o.UseMg = on(s, "CBoxUseMg");
  o.Short = on(s, "CBoxShort");
  o.Cluster = on(s, "CBoxCluster");
  o.OneDat = on(s, "CBoxOneDat");
  o.Oborot = on(s, "CBoxOborot");
  o.Largon = on(s, "CBoxLargon");
  o.EdOborot = s.value("EdOborot");
  o.ControlCen = s.value("ControlCen");
  return o;
}

// Collects the left sides of the lines whose right side is the wanted code. Lines "A1=55",
// "B2=155" and "C3=55" give "A1 C3 " for code 55; the comparison is of the whole trimmed text, so
// 155 does not match. A line without "=" is passed over, and no match gives an empty text.
QString LargonCodesOf(const QStringList& lines, const QString& code) {
  QString out;
  for (const QString& l : lines) {
    const qsizetype eq = l.indexOf(QLatin1Char('='));
    if (eq < 0 || l.mid(eq + 1).trimmed() != code) continue;
    out += l.left(eq) + QLatin1Char(' ');
  }
  return out.left(255);
}

// Both sides run the same two steps: add turns each line read into a row, and finish filters the
// rows and fills in the goods card. The run's period and groups must be set before the call, since
// the storage reads them from the run.
std::vector<TRecKvirtSale> ReadK2Rows(MakerRun& run, const K2Options& o) {
  using namespace k2_set;
  std::vector<TRecKvirtSale> rows;
  // The list gets a semicolon at both ends so a group is found as a whole entry: in ";5;12;" the
  // search for ";12;" succeeds while ";2;" finds nothing. An empty list stays empty, which below
  // means that no group is excluded.
  const QString control =
      o.ControlCen.trimmed().isEmpty() ? QString() : QLatin1Char(';') + o.ControlCen.trimmed() + QLatin1Char(';');
  // The two twins' lines and cards differ: the files keep the second price
  // in the line, the database the control list and the extra groups.
  auto add = [&](bool fromDatabase) {
    return [&, fromDatabase](TDateTime T, const Naklad_1& z, const Prihod_2& line) {
      if (!GroupPasses(run.GrSet, line.s())) return;
      // The price changes go into a copy, as the line belongs to the storage that is reading it.
      Prihod_2 t = line;
      if (!fromDatabase && o.Cen12 && t.snac2(5) > 0) t.setCzg(t.snac2(5));
      // Comes after the Cen12 step, so the lower price is chosen from the price already replaced.
      // With a sale price of 90, a second price of 120 and a list price of 100, the file side
      // first takes 120 and then comes down to 100. On the database side a filled control list
      // limits this to buyers of the listed groups.
      if (o.UC && (!fromDatabase || control.isEmpty() ||
                   control.contains(QLatin1Char(';') + QString::number(GrupOfKl(z.kod())) + QLatin1Char(';'))))
        t.setCzg(std::min(t.cen(), t.czg()));
      TRecKvirtSale r = TRecKvirtSale::CreateNew(z.kod(), T, t, z.n());
      // The document's day gives way to the first of its month, so 17 and 29 March both show 1
      // March. The rows are not merged: each line keeps its own row and document number.
      if (o.OneDat) r.Dat = firstOfMonth(r.Dat);
      rows.push_back(std::move(r));
    };
  };
  auto finish = [&](bool fromDatabase, const std::map<QString, TBzListRec>& cards) {
    // The filter goes first, so cards are looked up just for the rows that remain.
    if (o.Oborot) turnoverFilter(rows, o.EdOborot);
    if (o.UseMg)
      for (TRecKvirtSale& r : rows)
        if (!r.NameTA2.isEmpty()) r.NameTA = r.NameTA2;
    for (TRecKvirtSale& r : rows) {
      // The cards are keyed by the goods code as decimal text, hence the conversion. A row whose
      // goods have no card keeps the values it was created with.
      auto it = cards.find(QString::number(r.CodeT));
      if (it != cards.end()) {
        const Baz& b = it->second.BzRec;
        r.NameT = ShortText(b.name(), 100);
        r.Name7 = ShortText(b.name7(), 20);
        r.Name5 = ShortText(b.name5(), 20);
        r.CodePr = ShortText(b.name51(), 30);
        r.CodeDop = ShortText(b.name8(), 30);
        r.Mip2 = b.mip2();
        r.BarCode = ShortText(b.name6(), 30);
        if (fromDatabase) {
          r.NameFS = ShortText(b.name_fs(), 100);
          r.DopGr1 = it->second.DopGr1;
          r.DopGr2 = it->second.DopGr2;
          r.DopGr3 = it->second.DopGr3;
        }
      }
      // Has to follow the card step, which would otherwise overwrite it with the card's own code.
      // It also applies to rows without a card.
      if (!fromDatabase && o.Cen12) r.CodePr = QString::number(r.CodeT);
    }
  };
  // The first function serves the file store and the second the database; both fill the same rows,
  // which are returned afterwards.
  reports::repStorage().RunTwin(
      [&] {
        // Held from the first read to the end of the goods step: writers wait.
        FlatStoreLocker lock(1);
        if (run.progress) run.progress(0, 1, 1, 1);
        MakerRepStorageSide<StoreSide::File> file;
        file.ForEachSaleHeadLine(run, add(false));
        std::map<QString, TBzListRec> cards;
        // emplace leaves an existing entry alone, so if a code is delivered twice its first card
        // counts.
        file.NewestCards([&](const QString& code, const Baz& b) { cards.emplace(code, TBzListRec::CreateNew(b)); });
        finish(false, cards);
      },
      [&] {
        makerRepStorage().ForEachSaleHeadLine(run, add(true));
        TDmGoods::TBzListRecs L;
        DataModGoods().SelectBazaUnicWithDopGr(L, false);
        finish(true, L);
        if (o.Largon && varnet()) {
          const QStringList lines = largonLines();
          // The codes are filled in for this configuration on the database side. The grid's Largon
          // column depends on the switch alone, so it can be there with empty cells. The text,
          // already limited to 255, is cut to 100 here.
          for (TRecKvirtSale& r : rows) r.DopCodeLargon = LargonCodesOf(lines, QString::number(r.CodeT)).left(100);
        }
      });
  return rows;
}

// Rebuilds the grid from scratch out of the rows. The columns are described once, as head, width
// and cell function, and the options merely choose which of them are shown and in what order.
void FillK2Grid(reports::RepGrid& g, const std::vector<TRecKvirtSale>& rows, const K2Options& o) {
  // Weights and masses show as many decimals as quantities do, but three at most: a setting of 2
  // gives 2, a setting of 5 gives 3.
  const int K = globals().DigitsKol, K3 = K < 4 ? K : 3;
  const bool varnet = k2_set::varnet();
  auto z = [](int w, int d, double x) { return FmtNumFZero(w, d, QStringLiteral("0"), x); };
  // Every column of the full table: head, width, cell.
  struct Col {
    const char* head;
    int width;
    std::function<QString(const TRecKvirtSale&)> cell;
  };
  // The order matters: the short form picks columns by their number in this list, and the Largon
  // column has to be the last one. A column put in the middle shifts every number after it.
  const std::vector<Col> full = {
      {"Дата", 100, [](const TRecKvirtSale& r) { return toQDate(r.Dat).toString(QStringLiteral("dd.MM.yyyy")); }},
      {"Номер накладной", 100, [](const TRecKvirtSale& r) { return QString::number(r.DocNom); }},
      {"Клиент", 150, [varnet](const TRecKvirtSale& r) { return varnet ? CutNameAt(r.NameTT, QStringLiteral("   ")) : r.NameTT; }},
      {"Адрес", 150, [](const TRecKvirtSale& r) { return r.AdresTT; }},
      {"Тип ТТ", 70, [](const TRecKvirtSale& r) { return r.TypeTT; }},
      {"Менеджер", 150, [](const TRecKvirtSale& r) { return r.NameTA; }},
      {"Код у производителя", 70, [](const TRecKvirtSale& r) { return r.CodePr; }},
      {"Группа", 70, [&o](const TRecKvirtSale& r) { return o.Cluster ? r.ClusterT : r.GetGrupT(); }},
      {"Подгруппа", 70, [&o](const TRecKvirtSale& r) { return o.Cluster ? r.GrupT : r.GetSubGrupT(); }},
      {"Наименование", 250, [](const TRecKvirtSale& r) { return TrimStrMode(r.NameT, 5); }},
      {"Ед.изм.", 70, [](const TRecKvirtSale& r) { return r.Name7; }},
      {"Вес ед.,кг", 70, [&](const TRecKvirtSale& r) { return z(11, K3, r.Mip2); }},
      {"Цена,закуп", 70, [&](const TRecKvirtSale& r) { return z(12, 2, r.ZCen); }},
      {"Цена,прайс", 70, [&](const TRecKvirtSale& r) { return z(12, 2, r.UCen); }},
      {"Цена,прод.", 70, [&](const TRecKvirtSale& r) { return z(12, 2, r.RCen); }},
      {"Кол-во", 70, [&](const TRecKvirtSale& r) { return z(12, K, r.Kol); }},
      {"Масса,кг", 70, [&](const TRecKvirtSale& r) { return z(12, K3, r.Mip2 * r.Kol); }},
      {"Сумма,руб.", 70, [&](const TRecKvirtSale& r) { return z(12, 2, r.Kol * r.RCen); }},
      {"Доход,руб.", 70, [&](const TRecKvirtSale& r) { return z(12, 2, (r.RCen - r.ZCen) * r.Kol); }},
      {"Скидка,%", 70, [&](const TRecKvirtSale& r) { return z(12, 2, r.GetNac()); }},
      {"Сумма,закуп", 70, [&](const TRecKvirtSale& r) { return z(12, 2, r.Kol * r.ZCen); }},
      {"Код у производителя (3)", 150, [](const TRecKvirtSale& r) { return r.NameFS; }},
      {"Доп.группа 1", 100, [](const TRecKvirtSale& r) { return r.DopGr1; }},
      {"Доп.группа 2", 100, [](const TRecKvirtSale& r) { return r.DopGr2; }},
      {"Доп.группа 3", 100, [](const TRecKvirtSale& r) { return r.DopGr3; }},
      {"Штрих-код", 100, [](const TRecKvirtSale& r) { return r.BarCode; }},
      {"Сумма без НДС", 70, [&](const TRecKvirtSale& r) { return z(12, 2, r.Kol * r.CenNotNds); }},
      {"Сумма без НДС,закуп", 70, [&](const TRecKvirtSale& r) { return z(12, 2, r.Kol * r.ZCenNotNds); }},
      {"Код клиента", 70, [](const TRecKvirtSale& r) { return QString::number(r.CodeTT); }},
      {"Код у производителя", 150, [](const TRecKvirtSale& r) { return r.Name5; }},
      {"ИНН", 80, [](const TRecKvirtSale& r) { return r.Inn.trimmed(); }},
      {"КПП", 80, [](const TRecKvirtSale& r) { return r.Kpp.trimmed(); }},
      {"Код товара", 80, [](const TRecKvirtSale& r) { return QString::number(r.CodeT); }},
      {"МП", 70, [](const TRecKvirtSale& r) { return FmtNumDash(11, 0, r.Mip); }},
      {"Кол-во,МП", 70, [](const TRecKvirtSale& r) { return FmtNumDash(11, 1, r.Kol / r.Mip); }},
      {"Доп.код Ларгон", 200, [](const TRecKvirtSale& r) { return r.DopCodeLargon.trimmed(); }},
  };
  // Holds pointers into the full list, which therefore must stay unchanged and alive until the
  // cells are filled.
  std::vector<const Col*> cols;
  if (!o.Short) {
    // Leaves out the last column, Largon, which is added further down when its switch is on.
    for (size_t i = 0; i + 1 < full.size(); ++i) cols.push_back(&full[i]);
  } else {
    // The short form: columns of the full one, and the INN and KPP as stored.
    static const Col inn{"ИНН", 80, [](const TRecKvirtSale& r) { return r.Inn; }};
    static const Col kpp{"КПП", 80, [](const TRecKvirtSale& r) { return r.Kpp; }};
    // Numbers count from 1, so 1 is the date, 10 the goods name and 29 the buyer's code. With the
    // two tax columns added after them the short form has 20 columns.
    for (int c : {1, 2, 3, 4, 6, 10, 11, 12, 13, 14, 15, 16, 17, 18, 21, 27, 28, 29}) cols.push_back(&full[size_t(c - 1)]);
    cols.push_back(&inn);
    cols.push_back(&kpp);
  }
  if (o.Largon) cols.push_back(&full.back());
  g.clear();
  // One column more than chosen: column 0 is a narrow fixed margin without text, so chosen column
  // c-1 lands in grid column c, and row i in grid line i+1 below the heads.
  const int n = static_cast<int>(rows.size()), nc = static_cast<int>(cols.size()) + 1;
  g.resize(n + 1, nc);
  g.fixedCols = 1;
  // The head line is fixed when at least one row follows it; with no rows the grid is the head
  // line alone and nothing is fixed.
  g.fixedRows = n + 1 >= 2 ? 1 : 0;
  g.widthsPx = {20};
  for (int c = 1; c < nc; ++c) {
    const Col& col = *cols[size_t(c - 1)];
    g.widthsPx.push_back(col.width);
    g.cell(c, 0) = QString::fromUtf8(col.head);
    for (int i = 0; i < n; ++i) g.cell(c, i + 1) = col.cell(rows[size_t(i)]);
  }
}

// The order is binding: the period goes into the run before the rows are read, and the rows are
// kept before the text and the grid are made from them.
void WriteK2Set(MakerRun& run) {
  using namespace k2_set;
  const TParamRec& p = CurParamRec();
  run.datb = EncodeDateSafe(p.db, p.mb, p.gb);
  run.date = ConditionsEndDate();
  const K2Options o = K2Options::Of(run.settings);
  std::vector<TRecKvirtSale>& rows = lastRows()[run.component];
  // Emptied before the read, so a run that ends in an exception leaves no rows of the run before
  // it for the export.
  rows.clear();
  rows = ReadK2Rows(run, o);
  writeText(run, rows);
  FillK2Grid(run.grid, rows, o);
}

// Asking for an unknown component creates an empty entry for it. The reference follows the next
// run's rows, but ends when ForgetK2Rows or K2RowsAside erases the entry.
const std::vector<TRecKvirtSale>& K2RowsOf(const QString& component) { return k2_set::lastRows()[component]; }

void ForgetK2Rows(const QString& component) { k2_set::lastRows().erase(component); }

// Moves the kept rows out and erases the entry, so the component looks as if it had no run yet. A
// reference taken earlier from K2RowsOf must not be used after this.
K2RowsAside::K2RowsAside(QString component) : component_(std::move(component)) {
  auto& kept = k2_set::lastRows();
  if (const auto it = kept.find(component_); it != kept.end()) {
    had_ = true;
    rows_ = std::move(it->second);
    kept.erase(it);
  }
}

K2RowsAside::~K2RowsAside() {
  auto& kept = k2_set::lastRows();
  // What was kept in the meantime goes first. had_ tells an entry with no rows from no entry at
  // all, so the map ends up as it was found.
  kept.erase(component_);
  if (had_) kept[component_] = std::move(rows_);
}

// An empty value in the ini falls back to the default just as a missing one does, so clearing the
// folder brings back the export folder, or EXPORT under the base folder when none is set.
QString DirDBF_ZQX() {
  const Globals& g = globals();
  const QString def = g.DirExport.isEmpty() ? g.DirBase + QStringLiteral("/EXPORT") : g.DirExport;
  const QString v = WorkstationIni().readString(QStringLiteral("Dirs"), QStringLiteral("DirDBF_ZQX"), def);
  return v.isEmpty() ? def : v;
}

void SetDirDBF_ZQX(const QString& folder) {
  WorkstationIni().writeString(QStringLiteral("Dirs"), QStringLiteral("DirDBF_ZQX"), folder);
}

// Writes the rows as given, without sorting or filtering, and returns the full path of the table.
QString ExportZqxDbf(const std::vector<TRecKvirtSale>& rows, const QString& folder) {
  using k2_set::oem;
  if (folder.trimmed().isEmpty()) throw std::runtime_error("Не указана папка для экспорта.");
  const QString path = QDir(fs::resolveNoCase(folder)).absoluteFilePath(QStringLiteral("ZQX.dbf"));
  // A local writer: closed on every way out, so the next export can write.
  dbf::TDBF db;
  db.SetTableName(path);
  db.SetExclusive(true);
  // SetFieldData below addresses the fields by number, counted from 1 in the order they are added
  // here. A field added or moved must be renumbered there as well.
  db.AddFieldDefs(QStringLiteral("DATATIME"), dbf::bfDate, 8, 0);
  db.AddFieldDefs(QStringLiteral("DOCTYPE"), dbf::bfString, 10, 0);
  db.AddFieldDefs(QStringLiteral("DOCNUM"), dbf::bfString, 10, 0);
  db.AddFieldDefs(QStringLiteral("STRNUM"), dbf::bfNumber, 10, 0);
  db.AddFieldDefs(QStringLiteral("KODNOMEN"), dbf::bfString, 10, 0);
  db.AddFieldDefs(QStringLiteral("NOMENKLAT"), dbf::bfString, 200, 0);
  db.AddFieldDefs(QStringLiteral("EDIZM"), dbf::bfString, 10, 0);
  db.AddFieldDefs(QStringLiteral("KOLVO"), dbf::bfNumber, 10, 3);
  db.AddFieldDefs(QStringLiteral("KOFF"), dbf::bfNumber, 10, 3);
  db.AddFieldDefs(QStringLiteral("CENA"), dbf::bfNumber, 10, 2);
  db.AddFieldDefs(QStringLiteral("SEBEST"), dbf::bfNumber, 10, 2);
  db.AddFieldDefs(QStringLiteral("KODKLIENTA"), dbf::bfString, 10, 0);
  db.AddFieldDefs(QStringLiteral("KLIENT"), dbf::bfString, 200, 0);
  db.AddFieldDefs(QStringLiteral("ADRES"), dbf::bfString, 200, 0);
  db.AddFieldDefs(QStringLiteral("INFSYS"), dbf::bfString, 50, 0);
  db.CreateTable();
  db.SetCodePage(dbf::DOS866);  // marked with the page of its texts
  int strNum = 0;
  int32_t lastDoc = 0;
  bool first = true;
  // Invoices numbered 7, 7, 8 give line numbers 1, 2, 1. This relies on the lines of one invoice
  // standing together in the rows.
  for (const TRecKvirtSale& r : rows) {
    // The line number restarts with each invoice met.
    strNum = first || r.DocNom != lastDoc ? 1 : strNum + 1;
    first = false;
    lastDoc = r.DocNom;
    db.Append();
    db.SetFieldData(1, toQDate(r.Dat).toString(QStringLiteral("yyyyMMdd")).toLatin1());
    // The sign of the quantity decides the kind of document, zero counting as a sale. The quantity
    // field keeps its sign too, so a return shows in both.
    db.SetFieldData(2, oem(r.Kol >= 0 ? QStringLiteral("Реализация") : QStringLiteral("Возврат")));
    db.SetFieldData(3, QString::number(r.DocNom).toLatin1());
    db.SetFieldData(4, FmtNumPoint(10, 0, strNum).toLatin1());
    db.SetFieldData(5, QString::number(r.CodeT).toLatin1());
    db.SetFieldData(6, oem(TrimStrMode(r.NameT, 5).left(200)));
    db.SetFieldData(7, oem(r.Name7.left(10)));
    db.SetFieldData(8, FmtNumPoint(10, 3, r.Kol).toLatin1());
    db.SetFieldData(9, FmtNumPoint(10, 3, r.Mip2).toLatin1());
    db.SetFieldData(10, FmtNumPoint(10, 2, r.RCen).toLatin1());
    db.SetFieldData(11, FmtNumPoint(10, 2, r.ZCen).toLatin1());
    db.SetFieldData(12, QString::number(r.CodeTT).toLatin1());
    db.SetFieldData(13, oem(r.NameTT.left(200)));
    db.SetFieldData(14, oem(r.AdresTT.left(200)));
    db.SetFieldData(15, oem(QStringLiteral("Krolt")));
    db.Post();
  }
  db.Close();
  return path;
}

}  // namespace lmw::maker
