#pragma once
// The standard markups, extra prices and percents of the goods file: one
// window over the two arrays snac and snac2 whose columns each member names,
// with the markup over the current column.
#include "goods/editors/PriceAttrs.h"
#include "goods/editors/ui/FormEditAttr.h"

namespace lmw::goods {

// The markup dialog: false when it was not confirmed. `dopCen` offers the
// fourteen extra prices as bases.
using StNacSaleDialog = std::function<bool(QWidget* owner, bool dopCen, TSaleValues& out)>;
StNacSaleDialog& stNacSaleDialog();

class TFormEditStNac : public TFormEditAttr {
 public:
  explicit TFormEditStNac(QWidget* parent = nullptr) : TFormEditStNac(StNacKind::StNac, parent) {}

  void InGrid(int acol, int arow) override;
  // "Скидка/наценка в текущей колонке".
  void MenuSaleClick();
  void PMenu007Popup();

  StNacKind Kind;
  QAction *MenuSB01, *MenuSale;

 protected:
  TFormEditStNac(StNacKind kind, QWidget* parent);
  void showEvent(QShowEvent* e) override;
  QString CellText(const TBzElem& e, int col) const override;
  bool EditableColumn(int col) const override { return col >= 2 && col <= 15; }
  bool NumericColumn(int col) const override { return StNacCellOf(Kind, col).index != 0; }
  bool FileOnly() const override { return true; }
  AttrMatch SaveMatch() const override { return AttrMatch::BySameBz; }
  void CopyFields(const TBzElem& row, Baz& rec) const override { CopyStNacToCard(row, rec); }
};

class TFormEditStNac04 : public TFormEditStNac {
 public:
  explicit TFormEditStNac04(QWidget* parent = nullptr) : TFormEditStNac(StNacKind::StNac04, parent) {}
};
class TFormEditStNac05 : public TFormEditStNac {
 public:
  explicit TFormEditStNac05(QWidget* parent = nullptr) : TFormEditStNac(StNacKind::StNac05, parent) {}
};
class TFormEditPolit : public TFormEditStNac {
 public:
  explicit TFormEditPolit(QWidget* parent = nullptr) : TFormEditStNac(StNacKind::Polit, parent) {}
};
class TFormEditMaxSale : public TFormEditStNac {
 public:
  explicit TFormEditMaxSale(QWidget* parent = nullptr) : TFormEditStNac(StNacKind::MaxSale, parent) {}
};
class TFormEditDutySale : public TFormEditStNac {
 public:
  explicit TFormEditDutySale(QWidget* parent = nullptr) : TFormEditStNac(StNacKind::DutySale, parent) {}
};

}  // namespace lmw::goods
