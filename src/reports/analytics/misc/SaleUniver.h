#pragma once
// The universal sales analysis: the lines of the posted sales invoices of a
// period grouped by up to five levels of dimensions (buyer, its group,
// goods, goods group, document, day, week, month, quarter, extra goods
// groups) with seven measures for every group and the whole period. Read
// from the SQL database only.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <map>
#include <unordered_map>

#include "base/dates/DateTime.h"
#include "clients/KlCondOnce.h"
#include "model/goods/BzListRec.h"
#include "model/reports/sales/RecUnSale.h"
#include "reports/framework/RepGrid.h"

namespace lmw {
struct Naklad_1;
struct Prihod_2;
namespace office {
class Workbook;
}
}  // namespace lmw

namespace lmw::reports {

class TRepSaleUniver {
 public:
  static constexpr int MaxFieldCount = 7;
  static constexpr int DimCount = 12;  // codes 0..11 offered, 12 by key only
  // The texts of dimensions 0..11 and the captions of fields 1..7.
  static QString DimText(int code);
  static QString FieldCaption(int field);

  // Conditions of a run.
  TDateTime datb = 0, date = 0;
  std::array<int, 6> Dim{};            // levels 1..5 (index 0 unused)
  std::array<uint8_t, 26> GrSet{};     // goods groups 0..207, none = all
  QStringList ListSelModel;            // models chosen in the tree, none = all
  std::array<bool, MaxFieldCount + 1> Fields{};  // fields 1..7 checked
  // The account and client conditions (the shared report conditions).
  int32_t sh = -1, kl = -1;
  std::array<uint8_t, 13> h_set{};
  QString k_set;
  std::function<void(int percent)> progress;

  // Rows by key: the key bytes are the upper-cased text in Windows-1251,
  // so a group sorts directly above its subgroups and the total last.
  std::map<QByteArray, TRecUnSale> ListRep;
  // The goods catalogue of the run, by code.
  std::unordered_map<int32_t, TBzListRec> L;

  // The dimension of a level (99 for the total, 0 outside 1..5).
  int LevelDim(int level) const;
  // The run: the catalogue, then the lines (nothing in file mode).
  void Work();
  // One invoice line (the header and the line as the database gives them).
  void AddLine(const Naklad_1& z, Prihod_2 t);
  // The key of a line's row at a level: empty when the level has no row.
  QByteArray LevelKey(int level, const Naklad_1& z, const Prihod_2& t);
  QString DimName(int dim, int level, const Naklad_1& z, const Prihod_2& t) const;
  static QString FieldText(int field, const TRecUnSale& r);

  // The grid: level, name and the checked fields; column 0's level of each
  // row in RowLevel.
  RepGrid FillGrid();
  std::vector<int> RowLevel;  // set by FillGrid, one per grid row
  QString HeadingText() const;

  // The workbook with the title block (rows 1-4 in column B, the grid from
  // row 6) and the one with the levels in the sheet's outline, summaries
  // above their details.
  office::Workbook TitledBook(const RepGrid& g, double F, const QString& groupsText) const;
  office::Workbook OutlineBook(const RepGrid& g) const;
  // " только товары из групп …;" or " товарные группы Все".
  QString GroupsText() const;
  // The deepest level with a dimension (0 when none).
  int DeepestLevel() const;
  // The outline of the grid's rows: each (first, last) grid row grouped one
  // level deeper, in the order the walk groups them.
  std::vector<std::pair<int, int>> OutlineRuns(const std::vector<int>& levels) const;

  void CollectSQL();

 private:
  QByteArray part(int dim, const Naklad_1& z, const Prihod_2& t);
  std::unordered_map<int32_t, QByteArray> clientPart_, groupPart_;
  std::unordered_map<int32_t, std::pair<QString, QByteArray>> goodsPart_;
  TDateTime lineDate_ = 0;
  std::array<std::unordered_map<int32_t, QByteArray>, 3> dopPart_;
  // The client condition, asked once a client: remade as each walk begins.
  KlCondOnce klPasses_{-1, QString()};
};

}  // namespace lmw::reports
