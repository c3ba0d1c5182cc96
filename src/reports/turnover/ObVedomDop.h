#pragma once
// "Оборотно-сальдовая ведомость без цен с дополнительной выборкой": the
// plain sheet with a goods-group and name selection, the expense part to
// branches, excluded clients and transfers out ("ПРМ"), receipts from listed
// suppliers, the catalogue's attributes, weights, the merge of goods with one
// additional code, and for the Varnet configuration the network marks,
// unfulfilled orders and market figures; a recommended order for everybody.
// The regular reports run it unattended and export its grid. QtCore.
#include <QString>
#include <array>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <unordered_map>

#include "clients/KlCondOnce.h"
#include "reports/stock/moves/ObVedom.h"

namespace lmw::reports {

class TObVedomDop : public TObVedom {
 public:
  TObVedomDop();

  // Conditions of the window.
  bool CBoxDopM = false, CBoxReplaceCount = false, CBoxGrup = false, CBoxMera = false, CBoxDopCode = false,
       CBoxUseDopCode = false, CBoxCodePr = false, CBoxCodePr2 = false, CBoxNDS = false, CBoxVD = false,
       CBoxDopGr = false, CBoxNet = false, CBoxDifInfo = false, CBoxZakaz = false, CBoxDopInfo = false;
  QString EdName, EdCodeF, EdCodePost, EdDay = QStringLiteral("7");
  // The group numbers checked in the group list (any number; SetParam keeps
  // those up to 207).
  std::vector<int> CheckedGroups;
  // The goods chosen one by one (";"-separated codes), empty for none.
  QString StSelModel;
  int32_t SelKlNot = -1;

  // The run's state.
  std::array<uint8_t, 26> SetSelGr{};
  QString SelName;
  // The heading lines above the grid.
  QStringList MemoTop;
  double s11 = 0, s12 = 0, s13 = 0, s21 = 0, s22 = 0, s23 = 0, s31 = 0, s32 = 0, s33 = 0, s41 = 0, s42 = 0,
         s43 = 0, s51 = 0, s52 = 0, s53 = 0, it_postk = 0;
  // Kept for the life of the window.
  std::set<QString> ListNet;
  std::map<QString, double> ListDif;
  std::unordered_map<int32_t, double> ListOstMarket, ListSaleMarket, ListSale;

  void SetParam() override;
  bool TestFCode(int32_t KlCode) override;
  bool TestPostCode(int32_t KlCode) override;
  void DopWork() override;
  void Print() override;
  void VideoGrid() override;

  void RunPostFilter();
  double GetDifKol(int32_t Code) const;
  void LoadNetModels();
  bool IsNetModel(double Model) const;
  void LoadDifOrders();
  void LoadMarketInfo();

  static bool Varnet();
  bool inSelGr(int gr) const;
  // Whether the "ПРМ" column is shown.
  bool showPrm() const;

 protected:
  std::array<uint8_t, 26> queryGroups() const override { return SetSelGr; }
  // A sale to a branch or to an excluded client goes to "ПРМ" as well.
  bool marksSale(int32_t kod) override;
  bool marksTransferOut() const override { return CBoxVD; }

 private:
  bool groupsChosen() const;
  void readCatalogue();
  void mergeByDopCode();
  QStringList headingLines(bool memo) const;
  bool shown(const TRepObVed& r) const;
  // SelKlNot and the excluded list asked once a buyer a run (SetParam): the
  // database's sales come a line at a time.
  std::optional<KlCondOnce> notKl_;
};

// The conditions the regular movement report builds with, as a newly opened
// window of the statement has them (the operator's saved day count read as
// it reads it) once every switch is off but the quantity in additional
// units, the name and code fields are blank and the groups of its list that
// `chosen` takes are ticked: the unattended run needs no window to carry them.
void SetUpMovementReport(TObVedomDop& d, const std::function<bool(int)>& chosen);

}  // namespace lmw::reports
