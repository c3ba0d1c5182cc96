/*
 * Turns the sale rows that the database has grouped into a twelve-column grid, next to a print of
 * headings alone. WriteViro01Set puts the period on the run first, because ReadViro01Rows passes
 * those two dates to the query. Without a database, or when the query cannot be made, the rows
 * come back empty and the grid is left with its header row.
 */
#include "exchange/makers/familyb/Viro01Set.h"

#include <cmath>

#include "base/Dates.h"
#include "base/Globals.h"
#include "base/NumberText.h"
#include "base/text/StrUtils.h"
#include "common/Utilities.h"
#include "common/logs/MenuLog.h"
#include "common/office/ReportFrame.h"
#include "db/QueryWalk.h"
#include "db/dm/Reports.h"
#include "exchange/makers/engine/MakerRepStorage.h"
#include "exchange/makers/engine/MakerRun.h"
#include "exchange/makers/engine/MakerWindows.h"
#include "exchange/makers/familyb/KvirtSaleSet.h"
#include "model/ShortText.h"
#include "model/clients/KlientLookup.h"
#include "platform/fb/Query.h"
#include "shell/ParamRec.h"

namespace lmw::maker {

std::vector<TRecViroSale> ReadViro01Rows(MakerRun& run) {
  std::vector<TRecViroSale> rows;
  bool database = false;
  // RunTwin reports the storage mode through its callbacks: the flag turns true when the second
  // one runs; otherwise the function leaves before it asks for a query.
  makerRepStorage().RunTwin([] {}, [&] { database = true; });
  if (!database) return rows;
  const TParamRec& p = CurParamRec();
  fb::Query* q = DataModReports().SelectRepSaleViro01(p.h, p.k, run.datb, run.date, GroupBytes(run.GrSet));
  if (!q) {
    // No report query: an empty report, and the reason in the log.
    LogInfoLine(QString::fromUtf8(run.row->caption) + QStringLiteral(": Ошибка базы данных: ") +
                DataModReports().lastError());
    return rows;
  }
  if (run.progress) run.progress(30, 100, 1, 1);
  forEachRow(q, nullptr, [&](const fb::Query& r) {
    // The group's code is used twice: as the row's first code and, through NameKl, as the name
    // shown in the manager column. NN is read as a double and loses its fraction.
    const int32_t gr = r.asInt(QStringLiteral("GRKOD"));
    // The stored name carries the goods list's padding of blanks and
    // underscores; the grid shows the name itself.
    rows.push_back(TRecViroSale::CreateNew(
        gr, r.asInt(QStringLiteral("NZ_KOD")), static_cast<int32_t>(std::trunc(r.asDouble(QStringLiteral("NN")))),
        NameKl(gr, false).left(100), r.asText(QStringLiteral("KL_NAME")).left(100),
        r.asText(QStringLiteral("KL_ADRES")).left(100), TrimStrMode(r.asText(QStringLiteral("NAME")), 5).left(100),
        r.asDouble(QStringLiteral("MIP")), r.asDouble(QStringLiteral("VOL")), r.asDouble(QStringLiteral("RSUM")),
        r.asDouble(QStringLiteral("ZSUM")), r.asDouble(QStringLiteral("KOL"))));
  });
  return rows;
}

void WriteViro01Set(MakerRun& run) {
  const TParamRec& p = CurParamRec();
  run.datb = EncodeDateSafe(p.db, p.mb, p.gb);
  run.date = ConditionsEndDate();
  const std::vector<TRecViroSale> rows = ReadViro01Rows(run);
  BeginSalesPrint(run, QStringLiteral(" Отчет по продажам"), run.StartTime);
  RepTextLine();
  RepTextFile().close();
  run.ownPrintFile = true;

  reports::RepGrid& g = run.grid;
  g.clear();
  const int n = static_cast<int>(rows.size());
  g.resize(n + 1, 12);
  g.fixedCols = 1;
  // With no rows the header is the grid's sole row and is not fixed.
  g.fixedRows = n > 0 ? 1 : 0;
  g.widthsPx = {20, 100, 200, 150, 200, 50, 70, 70, 70, 70, 70, 70};
  const char* heads[] = {"",        "Менеджер", "Покупатель",  "Адрес",      "Номенклатура", "Ед.изм.",
                         "Кол-во", "Дал",      "Закуп.сумма", "Прод.сумма", "Наценка,руб.", "Наценка,%"};
  // The cell's arguments are column first, then row.
  for (int c = 0; c < 12; ++c) g.cell(c, 0) = QString::fromUtf8(heads[c]);
  for (int i = 0; i < n; ++i) {
    const TRecViroSale& r = rows[size_t(i)];
    const int row = i + 1;
    g.cell(1, row) = r.NameTA;
    g.cell(2, row) = r.NameKl;
    g.cell(3, row) = r.AdresKl;
    g.cell(4, row) = r.NameT;
    g.cell(5, row) = QStringLiteral("упак");
    // A package size of 0 leaves the package count empty, not infinite.
    g.cell(6, row) = IsZero12(r.Mip) ? QString() : FmtNumDash(11, 1, r.Kol / r.Mip);
    // Pieces times the volume of one, divided by 10 for decalitres: 40 pieces of 0.5 are 20 litres
    // and show as 2.0.
    g.cell(7, row) = FmtNumDash(11, 1, r.Kol * r.Vol / 10);
    g.cell(8, row) = FmtNumDash(12, 2, r.ZSum);
    g.cell(9, row) = FmtNumDash(12, 2, r.RSum);
    g.cell(10, row) = FmtNumDash(12, 2, r.GetNac());
    g.cell(11, row) = FmtNumDash(11, 1, r.GetNacProc());
  }
}

}  // namespace lmw::maker
