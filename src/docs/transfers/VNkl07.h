#pragma once
// The wholesale variant of the transfer editor: a twelve-column goods list
// with purchase price, receipt and sale dates and supplier, new documents
// from account 0 to account 1, and its own entry of quantity, price and
// section. Everything else is the transfer editor's.
#include "docs/transfers/VNkl.h"

namespace lmw {

class TVNkl07 : public TVNkl {
 public:
  using TVNkl::TVNkl;
  void InitVideoParam() override;
  void RedNew() override;
  void InBzGrid(int ACol, int ARow, const QString& text) override;
  QString StGBazaAsString07(int ACol, int ARow) const;
  // The column the cursor lands in moving from cur onto want.
  int StGBazaSelectCell07(int cur, int want) const;
  static QStringList Headings(int row);
  static const int kWidths[12];

 private:
  void header07();
};

}  // namespace lmw
