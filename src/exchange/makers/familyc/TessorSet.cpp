/*
 * Collects sales invoice lines as rows, fills in their goods fields from the catalogue cards, and
 * puts the same rows into a text print and a wider grid. WriteTessorSet sets the run's period
 * first, because the run is what the reading step receives. ReadTessorRows has one route through
 * the record files and one through the database; both feed the same row builder and finish with
 * the same goods step, so the two outputs need not know where the rows came from.
 */
#include "exchange/makers/familyc/TessorSet.h"

#include <map>

#include "base/Dates.h"
#include "base/Globals.h"
#include "base/NumberText.h"
#include "base/StoreSide.h"
#include "base/text/StrUtils.h"
#include "common/office/ReportFrame.h"
#include "db/dm/Goods.h"
#include "exchange/makers/engine/MakerRepStorage.h"
#include "exchange/makers/engine/MakerRun.h"
#include "exchange/makers/familyb/KvirtSaleSet.h"
#include "exchange/makers/familyc/K2Set.h"
#include "model/ShortText.h"
#include "model/goods/BzListRec.h"
#include "reports/framework/RepGrid.h"
#include "reports/framework/RepStorage.h"
#include "shell/ParamRec.h"
#include "store/records/RecordsDocs.h"
#include "store/records/RecordsGoods.h"
#include "store/lock/FlatStoreLock.h"

namespace lmw::maker {

namespace tessor_set {
namespace {

// Cuts first and pads second, since leftJustified alone lets a longer text through and would shift
// the columns after it.
QString piece(const QString& s, int w) { return s.left(w).leftJustified(w); }

// Joins rows to cards by the decimal text of the goods code. A row without a card keeps the goods
// fields it was created with.
void complete(std::vector<TRecTessorSale>& rows, const std::map<QString, Baz>& cards) {
  for (TRecTessorSale& r : rows) {
    auto it = cards.find(QString::number(r.CodeT));
    if (it != cards.end()) {
      r.NameT = ShortText(it->second.name(), 100);
      r.Name7 = ShortText(it->second.name7(), 20);
      r.Name8 = ShortText(it->second.name8(), 20);
      // The factor that turns Kol into the "кг" column of both outputs: 0.5 with a Kol of 12 gives
      // 6.
      r.Mip2 = it->second.mip2();
    }
    // Done for rows without a card too. The text from the first "==" on is dropped: "123==A"
    // becomes "123", and a name starting with "==" becomes empty.
    const qsizetype cut = r.Name8.indexOf(QStringLiteral("=="));
    if (cut >= 0) r.Name8 = r.Name8.left(cut);
  }
}

void writeText(MakerRun& run, const std::vector<TRecTessorSale>& rows) {
  BeginSalesPrint(run, QStringLiteral(" Отчет по продажам"), run.StartTime);
  TextReportFile& f = RepTextFile();
  RepTextLine();
  // Each text column's width is its piece plus the blank after it (50 + 1, 20 + 1, 10 + 1); the
  // three figures take 12 with no blank. Heading and rows both come to 314 characters, so a width
  // changed here must change in the row below as well.
  static const std::pair<const char*, int> heads[] = {
      {"Агент", 51}, {"Тип агента", 21}, {"Контрагент", 51}, {"Тип торговой точки", 21}, {"Адрес", 51},
      {"Код товара", 21}, {"Товар", 51}, {"Ед.изм.", 11}, {"Продано,кг", 12}, {"Сумма з.ц.", 12}, {"Сумма п.ц.", 12}};
  QString h;
  for (const auto& [text, w] : heads) h += QString::fromUtf8(text).rightJustified(w);
  RepTextLine(h);
  RepTextLine();
  const int K = globals().DigitsKol;
  for (const TRecTessorSale& r : rows)
    RepTextLine(piece(r.NameTA, 50) + QLatin1Char(' ') + piece(r.TypeTA, 20) + QLatin1Char(' ') + piece(r.NameTT, 50) +
                QLatin1Char(' ') + piece(r.TypeTT, 20) + QLatin1Char(' ') + piece(r.AdresTT, 50) + QLatin1Char(' ') +
                piece(r.Name8, 20) + QLatin1Char(' ') + piece(r.NameT, 50) + QLatin1Char(' ') +
                piece(QStringLiteral("кг"), 10) + QLatin1Char(' ') + FmtNumDash(12, K, r.Mip2 * r.Kol) +
                FmtNumDash(12, 2, r.ZSum) + FmtNumDash(12, 2, r.RSum));
  f.close();
  run.ownPrintFile = true;
}

void fillGrid(MakerRun& run, const std::vector<TRecTessorSale>& rows) {
  reports::RepGrid& g = run.grid;
  bool ok = false;
  // The percentage is read with a decimal point, whatever the system's locale.
  double P = run.settings.value("EdDopProc").trimmed().toDouble(&ok);
  if (!ok) P = 0;  // not a number: no markup
  const int K = globals().DigitsKol;
  const QString base = globals().BaseName;
  g.clear();
  const int n = static_cast<int>(rows.size());
  g.resize(n + 1, 21);
  g.fixedCols = 1;
  // The heading row is fixed only when there is a data row under it.
  g.fixedRows = n + 1 >= 2 ? 1 : 0;
  g.widthsPx = {20, 100, 70, 150, 70, 150, 100, 200, 50, 70, 70, 70, 70, 70, 70, 100, 70, 70, 100, 70, 70};
  const char* heads[] = {"",           "Агент",      "Тип агента",  "Контрагент", "Тип торговой точки",
                         "Адрес",      "Код товара", "Товар",       "Ед.изм.",    "Продано,кг",
                         "Сумма з.ц.", "Сумма п.ц.", "Код ключевого клиента", "Суб", "Код ТТ",
                         "Номер сотрудника", "Дата", "Номер накладной", "Группа", "Скидка, %", "Сумма п.ц.+%"};
  for (int c = 0; c < 21; ++c) g.cell(c, 0) = QString::fromUtf8(heads[c]);
  for (int i = 0; i < n; ++i) {
    const TRecTessorSale& r = rows[size_t(i)];
    const int y = i + 1;
    g.cell(1, y) = r.NameTA;
    g.cell(2, y) = r.TypeTA;
    g.cell(3, y) = r.NameTT;
    g.cell(4, y) = r.TypeTT;
    g.cell(5, y) = r.AdresTT;
    g.cell(6, y) = r.Name8;
    g.cell(7, y) = r.NameT;
    g.cell(8, y) = QStringLiteral("кг");
    g.cell(9, y) = FmtNumDash(12, K, r.Mip2 * r.Kol);
    g.cell(10, y) = FmtNumDash(12, 2, r.ZSum);
    g.cell(11, y) = FmtNumDash(12, 2, r.RSum);
    g.cell(12, y) = r.KeyTT;
    // The database name goes before the code, so equal client codes from databases with different
    // names stay distinct.
    g.cell(14, y) = base + QString::number(r.CodeKl);
    g.cell(15, y) = r.CodeS;
    g.cell(16, y) = toQDate(r.Dat).toString(QStringLiteral("dd.MM.yyyy"));
    g.cell(17, y) = QString::number(r.DocNom);
    g.cell(18, y) = r.NameGT.trimmed();
    // The discount is measured against USum: 200 against an RSum of 180 gives 10.0. A zero USum
    // leaves the cell empty instead of dividing by zero.
    g.cell(19, y) = r.USum == 0 ? QString() : FmtNumPoint(5, 1, (r.USum - r.RSum) * 100 / r.USum);
    // With P = 10 an RSum of 200 becomes 220; with P = 0 it is unchanged.
    g.cell(20, y) = FmtNumDash(12, 2, r.RSum * (P + 100) / 100);
  }
}

}  // namespace
}  // namespace tessor_set

// Semicolons around both the list and the code make whole codes match: "12;345" holds 345 but not
// 34. Only the ends of the list are trimmed, so blanks inside it prevent a match. An empty list
// matches no code.
bool IsBranchKl(const QString& codeF, int32_t kod) {
  return (QLatin1Char(';') + codeF.trimmed() + QLatin1Char(';'))
      .contains(QLatin1Char(';') + QString::number(kod) + QLatin1Char(';'));
}

std::vector<TRecTessorSale> ReadTessorRows(MakerRun& run) {
  using namespace tessor_set;
  std::vector<TRecTessorSale> rows;
  KlCardCache cache;
  const QString codeF = run.settings.value("CodeF");
  // True unless the setting is exactly "1", so a missing setting counts as true.
  const bool root = run.settings.value("CBoxFirst") != QLatin1String("1");
  // Shared by both routes, so the client and goods group filters cannot drift apart between them.
  auto add = [&](TDateTime, const Naklad_1& z, const Prihod_2& t) {
    if (IsBranchKl(codeF, z.kod()) || !GroupPasses(run.GrSet, t.s())) return;
    rows.push_back(TRecTessorSale::CreateNew(z.kod(), cache, root, z, t));
  };
  // emplace does not overwrite, so the first card handed over for a code is the one kept.
  std::map<QString, Baz> cards;
  // Both routes append to the same rows and cards, so a single call must run just one of them;
  // running both would double the sales.
  reports::repStorage().RunTwin(
      [&] {
        // Held from the first read to the end of the goods step.
        FlatStoreLocker lock(1);
        if (run.progress) run.progress(0, 1, 1, 1);
        MakerRepStorageSide<StoreSide::File> file;
        file.ForEachSaleHeadLine(run, add);
        file.NewestCards([&](const QString& code, const Baz& b) { cards.emplace(code, b); });
        complete(rows, cards);
      },
      [&] {
        makerRepStorage().ForEachSaleHeadLine(run, add);
        TDmGoods::TBzListRecs L;
        DataModGoods().SelectBazaUnic(L, false);
        for (const auto& [code, rec] : L) cards.emplace(code, rec.BzRec);
        complete(rows, cards);
      });
  return rows;
}

void WriteTessorSet(MakerRun& run) {
  using namespace tessor_set;
  const TParamRec& p = CurParamRec();
  run.datb = EncodeDateSafe(p.db, p.mb, p.gb);
  run.date = ConditionsEndDate();
  const std::vector<TRecTessorSale> rows = ReadTessorRows(run);
  // The print comes before fillGrid clears the run's grid, so an exception while writing leaves
  // the earlier grid in place.
  writeText(run, rows);
  fillGrid(run, rows);
}

}  // namespace lmw::maker
