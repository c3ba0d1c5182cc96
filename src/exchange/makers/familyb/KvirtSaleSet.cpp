/*
 * Reads sales-invoice lines into one list of rows, fills in goods details from the catalogue, and
 * puts the same list out as text, grid and, for one of the two windows, a DBF table. Reading has
 * two branches, store files and database, which share the row builder and the completion step. The
 * period must be in the run before reading and printing. BeginSalesPrint leaves the shared report
 * file open, so whoever calls it writes the lines and closes it.
 */
#include "exchange/makers/familyb/KvirtSaleSet.h"

#include <QDir>
#include <cmath>
#include <map>
#include <optional>
#include <stdexcept>

#include "base/text/CodePage.h"
#include "base/Dates.h"
#include "base/Globals.h"
#include "base/NumberText.h"
#include "base/StoreSide.h"
#include "base/text/StrUtils.h"
#include "base/text/TextConv.h"
#include "common/Utilities.h"
#include "common/logs/MenuLog.h"
#include "common/office/DBF.h"
#include "common/office/ReportFrame.h"
#include "db/dm/Goods.h"
#include "exchange/makers/engine/MakerDocLines.h"
#include "exchange/makers/engine/MakerRepStorage.h"
#include "exchange/makers/engine/MakerRun.h"
#include "exchange/makers/engine/MakerWindows.h"
#include "model/goods/BzListRec.h"
#include "platform/fs/Path.h"
#include "platform/sys/Clock.h"
#include "reports/framework/RepStorage.h"
#include "shell/ParamRec.h"
#include "store/DocumentWalk.h"
#include "store/FileTable.h"
#include "store/records/RecordsDocs.h"
#include "store/records/RecordsGoods.h"
#include "store/lock/FlatStoreLock.h"

namespace lmw::maker {

namespace kvirt_set {
namespace {

// Cuts as well as pads, so a long name cannot push later columns aside. The widths with their
// blanks add up to the line: three times 51, twice 11, two numbers of 12 and a last 20 make 219.
QString piece(const QString& s, int w) { return s.left(w).leftJustified(w); }
QString shortDay(TDateTime t) { return toQDate(t).toString(globals().ShortDateFormat); }
QString dash(double x) { return FmtNumDash(12, 2, x); }

// Name, unit and maker's code from the newest card of the code.
void complete(std::vector<TRecKvirtSale>& rows, const std::map<QString, Baz>& cards) {
  // Cards are looked up by the code written as a plain whole number. A row whose code has no card
  // stays in the report with what its invoice line gave it.
  for (TRecKvirtSale& r : rows) {
    auto it = cards.find(QString::number(r.CodeT));
    if (it == cards.end()) continue;
    r.NameT = it->second.name().left(100);
    r.Name7 = it->second.name7();
    r.CodePr = it->second.name51();
  }
}

void writeText(MakerRun& run, const std::vector<TRecKvirtSale>& rows) {
  BeginSalesPrint(run, QStringLiteral(" Отчет по продажам"), run.StartTime);
  TextReportFile& f = RepTextFile();
  RepTextLine();
  RepTextLine(QStringLiteral("Клиент").rightJustified(51) + QStringLiteral("Адрес").rightJustified(51) +
              QStringLiteral("Наименование").rightJustified(51) + QStringLiteral("Ед.изм.").rightJustified(11) +
              QStringLiteral("Дата").rightJustified(11) + QStringLiteral("Кол-во").rightJustified(12) +
              QStringLiteral("Сумма,руб.").rightJustified(12) + QStringLiteral("Менеджер").rightJustified(21));
  RepTextLine();
  for (const TRecKvirtSale& r : rows)
    RepTextLine(piece(r.NameTT, 50) + QLatin1Char(' ') + piece(r.AdresTT, 50) + QLatin1Char(' ') + piece(r.NameT, 50) +
                QLatin1Char(' ') + piece(r.Name7, 10) + QLatin1Char(' ') + piece(shortDay(r.Dat), 10) +
                QLatin1Char(' ') + dash(r.Kol) + dash(r.Kol * r.RCen) + piece(r.NameTA, 20));
  f.close();
  run.ownPrintFile = true;
}

void fillGrid(MakerRun& run, const std::vector<TRecKvirtSale>& rows, bool halbrin) {
  reports::RepGrid& g = run.grid;
  g.clear();
  const int n = static_cast<int>(rows.size());
  // One row more than the data, because row 0 holds the headings; record i therefore goes to row i
  // + 1. Cells are addressed column first. With no records the headings are still filled, but no
  // row is fixed.
  g.resize(n + 1, 9);
  g.fixedCols = 1;
  g.fixedRows = n > 0 ? 1 : 0;
  g.widthsPx = {20, 150, 150, 250, 70, 100, 70, 70, 150};
  const char* heads[] = {"", "Клиент", "Адрес", "Наименование", "Ед.изм.", "Дата", "Кол-во", "Сумма,руб.", "Менеджер"};
  for (int c = 0; c < 9; ++c) g.cell(c, 0) = QString::fromUtf8(heads[c]);
  const QString dayFmt = halbrin ? QStringLiteral("dd.MM.yyyy") : globals().ShortDateFormat;
  for (int i = 0; i < n; ++i) {
    const TRecKvirtSale& r = rows[size_t(i)];
    g.cell(1, i + 1) = r.NameTT;
    g.cell(2, i + 1) = r.AdresTT;
    g.cell(3, i + 1) = TrimStrMode(r.NameT, 5);
    g.cell(4, i + 1) = r.Name7;
    g.cell(5, i + 1) = toQDate(r.Dat).toString(dayFmt);
    g.cell(6, i + 1) = dash(r.Kol);
    g.cell(7, i + 1) = dash(r.Kol * r.RCen);
    g.cell(8, i + 1) = r.NameTA;
  }
}

// Goes through Windows-1251 first because WinToDos converts bytes, not Unicode text. The result
// matches the DOS866 page set on the table.
QByteArray oem(const QString& s) { return WinToDos(cp::toCp1251(s)); }

void writeDbf(MakerRun& run, const std::vector<TRecKvirtSale>& rows) {
  const QString dir = run.ExpDir();
  // No export folder means no table, and the text and grid remain the whole result.
  if (dir.isEmpty()) return;
  // The time down to the second keeps tables of separate runs apart; two runs within one second
  // would get the same name.
  const QString name = run.settings.value("INN").trimmed() +
                       sys::clock().now().toString(QStringLiteral("ddMMyyHHmmss")) + QStringLiteral(".dbf");
  const QString path = QDir(fs::resolveNoCase(dir)).absoluteFilePath(name);
  // A local writer: closed on every way out, so the next run can write.
  dbf::TDBF db;
  db.SetTableName(path);
  db.SetExclusive(true);
  db.AddFieldDefs(QStringLiteral("KLIENT"), dbf::bfString, 150, 0);
  db.AddFieldDefs(QStringLiteral("ADRES"), dbf::bfString, 150, 0);
  db.AddFieldDefs(QStringLiteral("ARTIKUL"), dbf::bfString, 25, 0);
  db.AddFieldDefs(QStringLiteral("TOVAR"), dbf::bfString, 150, 0);
  db.AddFieldDefs(QStringLiteral("ED"), dbf::bfString, 15, 0);
  db.AddFieldDefs(QStringLiteral("DATE"), dbf::bfDate, 8, 0);
  db.AddFieldDefs(QStringLiteral("KOL"), dbf::bfNumber, 15, 3);
  db.AddFieldDefs(QStringLiteral("SUMMA"), dbf::bfNumber, 19, 2);
  db.AddFieldDefs(QStringLiteral("TORGPRED"), dbf::bfString, 150, 0);
  db.AddFieldDefs(QStringLiteral("VIDOPER"), dbf::bfString, 100, 0);
  db.CreateTable();
  db.SetCodePage(dbf::DOS866);  // the page of its texts
  // Noted after the table is created, so an exception during creation leaves no entry for it.
  run.written << path;
  for (const TRecKvirtSale& r : rows) {
    db.Append();
    db.SetFieldData(1, oem(r.NameTT));
    db.SetFieldData(2, oem(r.AdresTT));
    db.SetFieldData(3, oem(r.CodePr));
    db.SetFieldData(4, oem(TrimStrMode(r.NameT, 5)));
    db.SetFieldData(5, oem(QStringLiteral("бут")));
    db.SetFieldData(6, toQDate(r.Dat).toString(QStringLiteral("yyyyMMdd")).toLatin1());
    // The table holds amounts without a sign and tells returns by the operation text. A quantity
    // of -3 at 10.50 gives 3.000, 31.50 and "Возврат товаров", while the text and grid show the
    // same line as negative.
    db.SetFieldData(7, FmtNumPoint(15, 3, std::fabs(r.Kol)).toLatin1());
    db.SetFieldData(8, FmtNumPoint(19, 2, std::fabs(r.Kol) * r.RCen).toLatin1());
    db.SetFieldData(9, oem(r.NameTA));
    db.SetFieldData(10, oem(r.Kol < 0 ? QStringLiteral("Возврат товаров") : QStringLiteral("Реализация товаров")));
    db.Post();
  }
  db.Close();
}

}  // namespace
}  // namespace kvirt_set

void BeginSalesPrint(MakerRun& run, const QString& title, TDateTime start) {
  using namespace kvirt_set;
  const TParamRec& p = CurParamRec();
  TextReportFile& f = RepTextFile();
  f.assign(run.PrintPath());
  f.rewrite();
  RepTextLine(LogStampOperator(start));
  RepTextLine();
  RepTextLine(title + QStringLiteral(" с ") + shortDay(run.datb) + QStringLiteral(" по ") + shortDay(run.date) +
              QLatin1Char('.'));
  PrnKSSet(p.h, p.h_set);
  PrnKlSel(p.k, p.k_set);
}

std::vector<TRecKvirtSale> ReadKvirtRows(MakerRun& run, bool halbrin) {
  using namespace kvirt_set;
  std::vector<TRecKvirtSale> rows;
  // Both branches build rows through this one function, so the layout of a row does not depend on
  // where the data came from.
  auto add = [&](TDateTime T, const Naklad_1& z, const Prihod_2& t) {
    rows.push_back(halbrin ? TRecKvirtSale::CreateNewHalbrin(z.kod(), T, t)
                           : TRecKvirtSale::CreateNew(z.kod(), T, t, z.n()));
  };
  std::map<QString, Baz> cards;
  reports::repStorage().RunTwin(
      [&] {
        // Held over the invoices and the catalogue: writers elsewhere wait.
        FlatStoreLocker lock(1);
        const FileTable& ft = fileTable();
        forEachDocument<Naklad_1>(ft.nz_a.path, ft.nt_a.path, [&](const Naklad_1& z, auto lines) {
          const TDateTime T = DocDate(z);
          // The header is tested before lines() is called, so a rejected invoice costs no reading
          // of its lines.
          if (!AcceptsHeader(run, T, z.h(), z.n(), z.f1() && z.f2(), z.kod())) return;
          for (const Prihod_2& t : lines())
            if (GroupPasses(run.GrSet, t.s())) add(T, z, t);
        });
        MakerRepStorageSide<StoreSide::File> file;
        // emplace keeps the first card given for a code and ignores later ones.
        file.NewestCards([&](const QString& code, const Baz& b) { cards.emplace(code, b); });
        complete(rows, cards);
      },
      [&] {
        try {
          makerRepStorage().ForEachSaleHeadLine(run, add);
        } catch (const std::runtime_error& e) {
          // No report query: an empty report, and the reason in the log.
          LogInfoLine(QString::fromUtf8(run.row->caption) + QStringLiteral(": ") + QString::fromUtf8(e.what()));
          // Rows added before the failure are dropped, so the report is empty rather than partly
          // filled.
          rows.clear();
        }
        TDmGoods::TBzListRecs L;
        DataModGoods().SelectBazaUnic(L, false);
        for (const auto& [code, rec] : L) cards.emplace(code, rec.BzRec);
        complete(rows, cards);
      });
  return rows;
}

void WriteKvirtSaleSet(MakerRun& run) {
  using namespace kvirt_set;
  const bool halbrin = run.row->set == MakerSet::Halbrin;
  const TParamRec& p = CurParamRec();
  // Both ends of the period are set before the rows are read, and BeginSalesPrint later prints the
  // same two dates in the heading.
  run.datb = EncodeDateSafe(p.db, p.mb, p.gb);
  run.date = ConditionsEndDate();
  const std::vector<TRecKvirtSale> rows = ReadKvirtRows(run, halbrin);
  writeText(run, rows);
  fillGrid(run, rows, halbrin);
  if (!halbrin) writeDbf(run, rows);
}

}  // namespace lmw::maker
