#pragma once
// "Оборотно-сальдовая ведомость по группам клиентов": goods quantities of a
// period on one account (or all) from the file-mode store, with the
// receipts split by the supplier's client group and the expense by the
// buyer's; a grid only, printed through the report generator as a copy of
// the grid. QtCore.
#include <QString>
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "base/dates/DateTime.h"
#include "model/reports/stock/StockRows.h"
#include "reports/framework/RepGrid.h"

namespace lmw::report {
class Report;
}

namespace lmw::reports {

class TObVedomGr {
 public:
  // Conditions.
  bool CBoxDivGr = false, CBoxSortGr = false;
  std::vector<int> CheckedGoodsGroups;
  // The client groups of "Детализация только по группам" with their marks.
  std::vector<std::pair<int32_t, bool>> ClientGroups;
  // The opening-balance base date of the run (0: none).
  TDateTime BaseDate = 0;

  // The run.
  int32_t SelSh = -1;
  std::array<uint8_t, 26> SetSelGr{};
  TDateTime datb = 0, date = 0, datt = 0;
  std::vector<std::unique_ptr<TRepObVedGr>> StGRep;
  std::vector<TRecTK> ListP, ListR;
  std::vector<int32_t> PGrup, RGrup;
  RepGrid StGrid;
  std::function<void(int stage, int percent)> progress;

  void Work();
  void SetOst();
  void SetPr();
  void SetNk();
  void SetDk();
  void DopWork();
  void PrintGrid();
  int FindP(int32_t KlCode, double nn);
  int FindR(int32_t KlCode, double nn);
  double GetPCount(int32_t KlCode, double nn) const;
  double GetRCount(int32_t KlCode, double nn) const;
  bool StGRepCompXE(const TRepObVedGr& a, const TRepObVedGr& b) const;

 private:
  TRepObVedGr& rowOf(const Prihod_2& t);
  int findIn(std::vector<TRecTK>& list, std::map<std::pair<int32_t, int64_t>, size_t>& index, int32_t KlCode,
             double nn);
  bool inSelGr(int gr) const;
  std::map<int32_t, TRepObVedGr*> byCode_;
  std::map<std::pair<int32_t, int64_t>, size_t> indexP_, indexR_;
};

// The report-generator copy of a grid: the template kept as a resource
// (A4, 10 mm margins, the heading, a cross view of every cell and the page
// footer), portrait or landscape; null with the reason when it cannot be
// prepared.
std::unique_ptr<report::Report> BuildGridReport(const RepGrid& grid, const QString& heading, bool landscape,
                                                QString* error = nullptr);

}  // namespace lmw::reports
