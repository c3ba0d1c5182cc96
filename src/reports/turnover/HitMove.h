#pragma once
// The structure of transfers by goods: the transfer lines out of an account
// over a period, narrowed like the sales structure's lines, priced at the
// document's percent, and handed to the structure's row builder as lines
// of document kind 2. The rows, chart, grid and text are the sales
// structure's; this part is the source of its lines. QtCore.
#include <QString>
#include <functional>
#include <array>
#include <set>
#include <vector>

#include "base/dates/DateTime.h"
#include "store/records/RecordsDocs.h"

namespace lmw::reports {

class THitMoveSource {
 public:
  static constexpr int kDocKind = 2;      // what the row builder is told
  static constexpr int kReportCode = 20;  // the goods-group dialog's report code
  static QString RepName() { return QStringLiteral(" Структура перемещений "); }

  TDateTime datb = 0, date = 0;
  int32_t KodProv = -1, KodPst = -1, SelSek = -1, sh = -1;
  std::array<uint8_t, 13> h_set{};  // marked accounts
  std::set<int> GrSet, NotGrSet;
  QString SelName;  // as typed: blanks count
  bool CBoxUseShP = false;
  QString EdH2;  // the second account (SQL mode)
  std::function<void(const Prihod_2& line, int kind)> SetData;

  // File mode: the transfers of the data folder (the caller holds the lock).
  void SetDk();
  // SQL mode: the transfers of the database in the period.
  void SetDkSQL();
  // Drops the codes outside the model selection (";code;" in the list); SQL mode.
  static void RunPostFilter(const QString& StSelModel, std::vector<double>& codes);

  bool accountPasses(int32_t h) const;
  bool linePasses(const Prihod_2& t) const;
};

}  // namespace lmw::reports
