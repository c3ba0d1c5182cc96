// The goods-list commands of the sales invoice that make or change goods
// cards, gather containers, price by goods groups and bring lines from a
// receipt or a transfer.
#include <cmath>

#include "base/Globals.h"
#include "base/messages/MessageBox.h"
#include "base/messages/MessageCatalog.h"
#include "base/Rounding.h"
#include "store/lock/FlatStoreLock.h"
#include "common/StGCollect.h"
#include "db/DataModCore.h"
#include "docs/CardFields.h"
#include "docs/invoices/Nakl.h"
#include "docs/invoices/InvoiceStorage.h"
#include "goods/GoodsCardChoice.h"
#include "goods/RecPos.h"
#include "goods/SaleGr.h"
#include "model/goods/BzElem.h"
#include "model/docs/NkElem.h"
#include "model/journals/OperList.h"
#include "platform/fb/Query.h"
#include "store/Documents.h"
#include "store/FileTable.h"
#include "store/TypedFile.h"
#include "shell/operators/OperRights.h"

namespace lmw {

namespace {

// The descriptive fields of a card written back into an existing goods
// item; the sales invoice also takes the dimensions and the second article.
void writeDescriptive(Baz& c, const TRecPos& r) {
  WriteCardDescription(c, r);
  c.setLx(r.Lx);
  c.setLy(r.Ly);
  c.setLz(r.Lz);
  c.setArt2(r.art2);
}

// The batch fields: a card that changes none of them stays the same batch.
bool naklCardsSameBatch(const Baz& b, const TRecPos& r) {
  return b.z_c() == r.z_c && b.p_c() == r.p_c && b.dat_r() == r.dat_r && b.dt_pr() == r.dt_pr &&
         b.dat_real() == r.dat_real && b.cbut() == r.cbut && b.sek() == r.sek && b.opt() == r.opt &&
         b.opt2() == r.opt2 && b.opt3() == r.opt3 && b.opt4() == r.opt4 && b.size_code() == r.size_code &&
         b.color_code() == r.color_code;
}

// The purchase price is a base only with the right to see it.
bool dopRight32() { return !globals().FlagVideoS || operList().IsDopRight(32, false); }

}  // namespace

bool TNakl::RunGoodsCard() { return ShowDocGoodsCard(); }

void TNakl::insertCardItem(bool withQuantity) {
  const TRecPos& r = goods::RecPos();
  auto e = std::make_unique<TBzElem>(TBzElem::Create07(r));
  e->CenSel = r.p_c;
  if (!withQuantity) KeepNewCardWithoutQuantity(*e);
  StGBaza().Insert(std::move(e));  // a refused item is freed with its pointer
  StGBaza().GridRefresh();
}

TBzElem* TNakl::goodsItemForCard(int row) {
  TBzElem* e = row >= 0 && row < StGBaza().Count() ? BazaItem(row) : nullptr;
  if (!e || e->b.model() < 1000) {
    ShowMessCode(238);
    return nullptr;
  }
  return e;
}

void TNakl::MenuInsertClick() {
  goods::InitNewPos();
  if (const int saved = ShowNewDocGoodsCard()) insertCardItem(saved == 1);
}

void TNakl::MenuCopClick(int row) {
  TBzElem* e = goodsItemForCard(row);
  if (!e) return;
  goods::BzElemToNewPos(*e);
  TRecPos& r = goods::RecPos();
  ClearCardForCopy(r);
  // The invoice's copy starts in the first size and colour.
  r.size_code = 1;
  r.color_code = 1;
  if (const int saved = ShowNewDocGoodsCard()) insertCardItem(saved == 1);
}

void TNakl::MenuRedClick(int row) {
  TBzElem* e = goodsItemForCard(row);
  if (!e) return;
  goods::BzElemToNewPos(*e);
  if (!RunGoodsCard()) return;
  const TRecPos& r = goods::RecPos();
  writeDescriptive(e->b, r);
  if (naklCardsSameBatch(e->b, r)) {
    e->KeySel = true;
    e->KolSel = r.KolSel;
    e->Box1Sel = r.Box1Sel;
    e->Box2Sel = r.Box2Sel;
    e->Box3Sel = r.Box3Sel;
  } else {
    // Another price, date or section makes another batch of the same goods.
    e->KeySel = false;
    e->KolSel = 0;
    e->Box1Sel = e->Box2Sel = e->Box3Sel = 0;
    auto n = std::make_unique<TBzElem>(TBzElem::Create04(
        e->b, r.KolSel, r.z_c, r.p_c, r.Box1Sel, r.Box2Sel, r.Box3Sel, r.dat_r, r.dt_pr, r.cbut, r.sek, r.opt, r.opt2,
        r.opt3, r.opt4, r.prv, r.size_code, r.color_code, r.Lx, r.Ly, r.Lz));
    n->CenSel = r.p_c;
    StGBaza().Insert(std::move(n));
  }
  StGBaza().GridRefresh();
}

bool TNakl::CardCommandsAllowed() const { return !globals().ControlKol || Checks.Return; }

void TNakl::MenuPakTClick(int row, int col) {
  if (!MesQuestion(QStringLiteral("Собрать тару в текущую строку ?"))) return;
  TBzElem* cur = row >= 0 && row < StGBaza().Count() ? BazaItem(row) : nullptr;
  if (!cur || col < 9 || col > 11) return;
  const int kind = col - 8;
  auto all = [kind](const TBzElem& e) { return kind == 1 ? e.Box1All : kind == 2 ? e.Box2All : e.Box3All; };
  auto select = [kind](TBzElem& e, int32_t v) {
    e.KeySel = true;
    (kind == 1 ? e.Box1Sel : kind == 2 ? e.Box2Sel : e.Box3Sel) = v;
  };
  int64_t sum = 0;
  for (int i = 0; i < StGBaza().Count(); ++i) {
    TBzElem& e = *BazaItem(i);
    if (&e == cur || all(e) == 0) continue;
    select(e, all(e));
    sum += all(e);
  }
  if (sum != 0) select(*cur, static_cast<int32_t>(-sum));
  StGBaza().GridRefresh();
}

int TNakl::NextMPState(int state, bool allowGrey) {
  // 0 unticked, 1 ticked, 2 grey.
  if (!allowGrey) return state == 1 ? 0 : 1;
  return state == 0 ? 2 : state == 2 ? 1 : 0;
}

void TNakl::ApplySaleGroups(int base, int round) {
  if (!shell::AskDeed(shell::Deed::ChangePrice)) return;
  const std::function<double(int32_t)> find =
      FindGrSale ? FindGrSale : std::function<double(int32_t)>([](int32_t g) { return goods::FindGrSale(g); });
  if (base == 0 && !dopRight32()) {
    InfRefresh();
    return;
  }
  const int digits = SaleRoundDigits(round, true);
  for (int i = 0; i < StGBaza().Count(); ++i) {
    TBzElem& e = *BazaItem(i);
    if (!e.KeySel) continue;
    double p = find(e.b.s());
    if (std::abs(p) < 0.0001) continue;
    if (base == 1 && LimitedCode()) p = CaseSale(e, p);
    const double b = base == 0 ? e.b.z_c() : base == 2 ? e.CenSel : PlainBase(e);
    e.CenSel = RoundCen(digits, b * (1 + p / 100));
    StGBaza().GridRefresh();
    InfRefresh();
  }
  InfRefresh();
}

bool TNakl::LoadOfDoc(bool receipt, const QString& typed) {
  bool ok = false;
  const int32_t nom = typed.trimmed().toInt(&ok);
  if (!ok || nom < 1) {
    MesInfo(QStringLiteral("Некорректный номер документа"));
    return false;
  }
  std::vector<Prihod_2> lines;
  const bool found = invoiceStorage().ReadSourceDoc(receipt, nom, lines);
  if (!found) {
    MesInfo(QStringLiteral("Документ с указанным номером не найден."));
    return false;
  }
  for (Prihod_2& l : lines) {
    // A receipt sells at its purchase price, a transfer at its sale price.
    if (receipt)
      l.setCzg(l.cz());
    else
      l.setCen(l.czg());
    StGBody().Insert(std::make_unique<TNkElem>(TNkElem::Create02(l)));
  }
  StGBody().GridRefresh();
  ShowMessCode(90);
  return true;
}

}  // namespace lmw
