#pragma once
// The sales and markup report: every sold line of the period whose markup
// percent lies in [from, to), prices optionally without VAT, by goods name
// or by document, with the buyer and the supplier on request
// ("movesale-" and a table). Reads the store's files. QtCore.
#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

#include "base/dates/DateTime.h"
#include "reports/framework/RepGrid.h"

namespace lmw::reports {

struct TRepSaleNac {
  TDateTime Dat = 0;
  int32_t DocNom = 0, CodeKl = 1001, CodePst = 1002;
  double NN = 0, Kol = 0, Cen = 0, ZCen = 0, Proc = 0, RealCen = 0;
  QString Name;
};

class TRepSaleNacRun {
 public:
  QString EdMin = QStringLiteral("0"), EdMax = QStringLiteral("100"), EdNDS = QStringLiteral("18");
  bool CBoxNotNDS = false, CBoxComNDS = false, CBoxPst = false, CBoxKl = false;
  bool ByDocument = false;  // "по дате и номеру документа"
  int32_t OrgItem = -1;     // the organisation item's code (-1 all)
  int32_t TypeCode = -1;    // document type (-1 all)
  QString OrgText = QStringLiteral("(все)"), TypeText = QStringLiteral("(все)");
  QString ComponentName = QStringLiteral("FormRepSaleNac");
  std::function<void(int, int)> progress;

  double ProcMin = 0, ProcMax = 100, ComNDS = 0;
  std::vector<TRepSaleNac> StGRep;
  RepGrid StGrid;
  QString PrintFN;

  // Raises on store errors and on a zero currency rate of a document date.
  void Work();
  void SetNk();
  void Print();
  void VideoGrid();

 private:
  bool currency() const;
  double price(const TRepSaleNac& r) const;
};

}  // namespace lmw::reports
