#pragma once
// Devidudi's two sheets: tab-separated Windows-1251 text under ".xls"
// names that a spreadsheet opens as a table. "Остатки.xls" holds each
// goods item's closing stock on the seven days before the report date,
// "Продажи.xls" the quantity sold on each of them, oldest day first.
namespace lmw::maker {

struct MakerRun;

// The store's files only: the run is refused in SQL mode before this.
void WriteDaySheets(MakerRun& run);

}  // namespace lmw::maker
