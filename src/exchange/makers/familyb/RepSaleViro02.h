#pragma once
// The brewery's sales and stock statement: the goods turnover sheet over
// the brewery's goods groups (the database's readers ask for those groups
// only), the goods chosen one by one from the goods tree, the rows
// completed from the goods catalogue and ordered by trade mark and name,
// shown as packages and decalitres with a total row. The print holds the
// headings only. QtCore.
#include <QString>
#include <QStringList>
#include <array>
#include <vector>

#include "reports/stock/moves/ObVedom.h"

namespace lmw::maker {

class TRepSaleViro02 : public reports::TObVedom {
 public:
  TRepSaleViro02();

  // The group codes ticked in the window's list (any number; SetParam keeps
  // those up to 207) and the goods chosen in the tree (";"-framed codes,
  // empty for none).
  std::vector<int> CheckedGroups;
  QString StSelModel;

  // The run's state.
  std::array<uint8_t, 26> SetSelGr{};
  // The heading lines above the grid.
  QStringList MemoTop;

  void SetParam() override;
  void DopWork() override;
  void Print() override;
  void VideoGrid() override;
  void sortRows(std::vector<std::unique_ptr<TRepObVed>>& rows) const override;

  // Drops the rows whose code was not chosen in the goods tree.
  void RunPostFilter();
  bool inSelGr(int gr) const;
  bool groupsChosen() const;
  // The order key of a row: the trade mark and "=" (cut to 31), then the
  // name, the whole cut to 151 characters, as Windows-1251 bytes.
  static QByteArray StGRepKey(const TRepObVed& r);
  // Whether a goes before b: by their keys byte by byte; equal keys keep
  // the order the rows were made in, so none is lost.
  static bool StGRepCompXE(const TRepObVed& a, const TRepObVed& b);

 protected:
  std::array<uint8_t, 26> queryGroups() const override { return SetSelGr; }

 private:
  void readCatalogue();
  template <class Drop>
  void dropRows(Drop drop);
  QStringList groupLines(int nameCut) const;
};

}  // namespace lmw::maker
