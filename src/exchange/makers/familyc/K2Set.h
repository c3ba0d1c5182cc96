#pragma once
// The universal sales report: a row per accepted sales-invoice line with
// the buyer, its manager, the goods and the three prices, in reading order;
// its text, its full or short table, and the ЗЛМ distributor's DBF table
// "ZQX.dbf" of the rows of the last run.
#include <QString>
#include <vector>

#include "model/reports/sales/RecKvirtSale.h"

namespace lmw::reports {
struct RepGrid;
}

namespace lmw::maker {

struct MakerRun;
struct MakerSettings;

// The page's switches of one run.
struct K2Options {
  bool Cen12 = false, UC = false, UseMg = false, Short = false, Cluster = false, OneDat = false, Oborot = false,
       Largon = false;
  QString EdOborot, ControlCen;
  static K2Options Of(const MakerSettings& s);
};

// The rows of the run's period and groups (the run's datb and date set).
std::vector<TRecKvirtSale> ReadK2Rows(MakerRun& run, const K2Options& o);
// The run of the window: rows, text "saleK2-…", table.
void WriteK2Set(MakerRun& run);
void FillK2Grid(reports::RepGrid& g, const std::vector<TRecKvirtSale>& rows, const K2Options& o);
// The rows of a window's last run, for the DBF export (empty before one).
const std::vector<TRecKvirtSale>& K2RowsOf(const QString& component);
// The window closed: its rows go.
void ForgetK2Rows(const QString& component);
// While it lives, the rows a run keeps under the component are its own:
// those kept there before (an open window's, for its export) are back when
// it ends, and where there were none, none are kept.
class K2RowsAside {
 public:
  explicit K2RowsAside(QString component);
  ~K2RowsAside();
  K2RowsAside(const K2RowsAside&) = delete;
  K2RowsAside& operator=(const K2RowsAside&) = delete;

 private:
  QString component_;
  bool had_ = false;
  std::vector<TRecKvirtSale> rows_;
};

// The Largon codes of a goods code from "LargonCode.txt" lines
// ("code=goods"): every name, each followed by a blank, cut to 255.
QString LargonCodesOf(const QStringList& lines, const QString& code);

// Writes folder + "/ZQX.dbf" anew from the rows; its path. An empty folder
// is refused (std::runtime_error) before anything is written.
QString ExportZqxDbf(const std::vector<TRecKvirtSale>& rows, const QString& folder);
// [Dirs] DirDBF_ZQX of the workstation, the program's export folder by default.
QString DirDBF_ZQX();
void SetDirDBF_ZQX(const QString& folder);

}  // namespace lmw::maker
