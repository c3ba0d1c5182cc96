// Saving an acceptance act and posting it to stock (or cancelling the
// posting), with the checks before posting. The act lives in the data
// folder's files only.
#include <cmath>

#include "base/Globals.h"
#include "base/Identity.h"
#include "base/messages/MessageBox.h"
#include "base/messages/MessageCatalog.h"
#include "base/NumberText.h"
#include "common/StGCollect.h"
#include "docs/DocCardWalk.h"
#include "model/docs/NkElem.h"
#include "model/goods/BzElem.h"
#include "model/goods/GoodsFields.h"
#include "production/acts/Work.h"
#include "production/acts/WorkKind.h"
#include "docs/kind/DocActImpl.h"
#include "store/FileTable.h"
#include "store/StockMover.h"
#include "store/StockRecords.h"
#include "store/TypedFile.h"

namespace lmw {

namespace {

// The act's lines and its product met with the goods cards through the one
// index by goods code: one pass over the catalogue finds every card of the
// lines and of the product, without comparing every card with every line.
class ActGoods {
 public:
  ActGoods(const TWork& d, const Prihod_2& product) {
    for (int i = 0; i < d.StGBody().Count(); ++i) {
      const TNkElem& l = *d.BodyItem(i);
      ids_.push_back(l.Identity());
      index_.add(i, l.tl.nn());
    }
    product_ = static_cast<int>(ids_.size());
    ids_.push_back(TNkElem::Create02(product).Identity());
    index_.add(product_, product.nn());
  }
  int product() const { return product_; }
  // f(record number, card, who) for every card and every line (who < the
  // product's number) or the product that carries its goods data.
  template <class F>
  void walk(TypedFile<Baz>& baza, F f) const {
    index_.forEachCard(baza, [&](qint64 at, const Baz& card, CardLineIndex::Lines who) {
      const GoodsIdentity ci = BazIdentity(card);
      for (int i : who)
        if (SameBzTl(ci, ids_[static_cast<size_t>(i)])) f(at, card, i);
    });
  }

 private:
  CardLineIndex index_;
  std::vector<GoodsIdentity> ids_;
  int product_ = 0;
};

QString codeLine(const Prihod_2& t) {
  return QStringLiteral("%1 (%2)").arg(static_cast<qint64>(std::trunc(t.nn())), 6, 10, QLatin1Char('0')).arg(t.s()) +
         QLatin1Char(' ') + t.name();
}

void codeTexts(QStringList& out, int count) {
  if (count == 0) out << QStringLiteral("* Неизвестный код товара !");
  if (count > 1)
    out << QStringLiteral("* Повторяющийся код товара ! Воспользуйтесь пунктом меню "
                          "\"Сервис/Проверка и восстановление базы данных\"");
}

const QString kShort = QStringLiteral("* Недостаточне количество товара на учетном счете !");

}  // namespace

// ---- Saving ----

template class TDocAct<TWork, WorkKind>;

void TWork::Save() {
  ProductCost();
  SaveDocument();
}

// A product taken in at an accounting price of 0 would stand in the stock
// at no value: the operator confirms it before the act moves stock (and
// before the store's lock is taken for the posting).
bool TWork::ZeroPriceConfirmed() const {
  if (zw.f1() || Product().nn() == 0 || Product().cen() != 0) return true;
  return MesQuestionWarn(
      QStringLiteral("Учетная цена сданной продукции (\"Учет. цена\") равна 0: продукция будет оприходована без "
                     "стоимости. Провести акт ?"));
}

void TWork::SaveClick() {
  if (globals().FlagAuto && !ZeroPriceConfirmed()) return;
  SaveClickDocument();
}

void TWork::WorkClick() {
  if (!ZeroPriceConfirmed()) return;
  WorkClickDocument();
}

// ---- Posting ----

// The header is found before anything moves: a lost header moves nothing.
void TWork::Sklad(int kod) { PostInFiles(kod); }
void TWork::BzAccept(int kod) { MoveStockNow(kod); }

void TWork::moveStock(StockMover& m, int kod) {
  const int sign = kod == 1 ? 1 : -1;
  Prihod_2 p = Product();
  // Only the product's quantity arrives; its containers do not move.
  p.setBox1(0);
  p.setBox2(0);
  p.setBox3(0);
  const ActGoods goods(*this, p);
  goods.walk(m.cards(), [&](qint64, const Baz& card, int i) {
    if (i == goods.product())
      m.applyLine(zw.hp(), card, p, sign);
    else
      m.applyLine(zw.hi(), card, BodyItem(i)->tl, -sign);
  });
}

void TWork::NewPosBz(const Prihod_2& t, int priceKind) {
  Baz b = NewCardOfLine(t, priceKind == 2 ? t.czg() : t.cen());
  b.setDt_pr(t.dt_pr());
  b.setDat_lp(t.dt_pr());
  // Two lines of one new goods make one card.
  AppendCardUnlessPresent(b, nullptr);
}

bool TWork::ControlCen() {
  return reportErrors(priceErrors(
      [](const Prihod_2& t) { return TPriceFaults{t.czg() < 0, t.czg() != 0 && t.czg() < t.cz(), t.cz() < 0}; },
      [](const Prihod_2& t, QStringList& shown) {
        shown << QStringLiteral("Закупочная цена = ") + FmtNumN(4, 2, t.cz()) + QStringLiteral("   Учетная цена = ") +
                     FmtNumN(4, 2, t.czg()) + QLatin1Char(' ');
      }));
}

bool TWork::ControlDoc(int kod) {
  const Prihod_2 p = Product();
  if (p.nn() < 0) {
    ShowMessage({QStringLiteral("Сообщение !"), QStringLiteral("Необходимо задать наименование сдаваемой продукции."),
                 MsgIcon::Error, MsgButtons::Ok, MsgResult::Ok});
    return false;
  }
  const ActGoods goods(*this, p);
  ClearLineCounters();
  int prodCount = 0;
  {
    TypedFile<Baz> baza(fileTable().baza);
    baza.open();
    goods.walk(baza, [&](qint64, const Baz&, int i) {
      if (i == goods.product())
        ++prodCount;
      else
        ++BodyItem(i)->c1;
    });
    baza.close();
  }
  // Goods the catalogue does not know get a card with empty stock.
  if (prodCount == 0) NewPosBz(p, 1);
  for (int i = 0; i < StGBody().Count(); ++i)
    if (BodyItem(i)->c1 == 0) NewPosBz(BodyItem(i)->tl, 1);

  ClearLineCounters();
  prodCount = 0;
  bool prodOk = false;
  const bool control = GetKolControl();
  const bool rez = globals().ControlRez;
  const int sign = kod == 1 ? 1 : -1;
  {
    TypedFile<Baz> baza(fileTable().baza);
    KccFile kcc(fileTable().b_kcc);
    baza.open();
    kcc.open();
    goods.walk(baza, [&](qint64, const Baz& card, int i) {
      if (i == goods.product()) {
        ++prodCount;
        const Kcc k = kcc.ReadKccApart(zw.hp(), card.uk());
        prodOk = !control || k.kol() + sign * p.kol() >= -1e-9;
        return;
      }
      TNkElem& l = *BodyItem(i);
      const Prihod_2& t = l.tl;
      ++l.c1;
      const Kcc k = kcc.ReadKccApart(zw.hi(), card.uk());
      // Under reserve control the reserved part of the stock is not there
      // to be taken.
      const double kol = k.kol() - (rez ? k.r_kol() : 0);
      const int64_t b1 = int64_t(k.box1()) - (rez ? k.r_box1() : 0);
      const int64_t b2 = int64_t(k.box2()) - (rez ? k.r_box2() : 0);
      const int64_t b3 = int64_t(k.box3()) - (rez ? k.r_box3() : 0);
      if (!control || kol - sign * t.kol() >= -1e-9) ++l.c2;
      if (!control || b1 - sign * int64_t(t.box1()) >= 0) ++l.c3;
      if (!control || b2 - sign * int64_t(t.box2()) >= 0) ++l.c4;
      if (!control || b3 - sign * int64_t(t.box3()) >= 0) ++l.c5;
    });
    baza.close();
    kcc.close();
  }

  QStringList out;
  if (prodCount != 1 || !prodOk) {
    out << QStringLiteral("------------  Сданная продукция") << codeLine(p);
    codeTexts(out, prodCount);
    if (prodCount >= 1 && !prodOk) out << kShort;
    out << QString();
  }
  for (int i = 0; i < StGBody().Count(); ++i) {
    const TNkElem& l = *BodyItem(i);
    if (l.c1 == 1 && l.c2 == 1 && l.c3 == 1 && l.c4 == 1 && l.c5 == 1) continue;
    out << QStringLiteral("------------  строка ") + QString::number(i + 1) + QLatin1Char(' ') << codeLine(l.tl);
    codeTexts(out, l.c1);
    if (l.c2 < 1) out << kShort;
    if (l.c3 < 1 || l.c4 < 1 || l.c5 < 1) out << QStringLiteral("* Количество тары меньше нуля !");
    out << QString();
  }
  return reportErrors(out);
}

}  // namespace lmw
