#include "goods/price/PriceJob.h"

#include <QSet>
#include <algorithm>

#include "base/Globals.h"
#include "base/SmallProcs.h"
#include "goods/GoodsStorage.h"
#include "goods/price/PriceBuild.h"
#include "platform/sys/Clock.h"
#include "store/NamedLists.h"

namespace lmw::goods {

namespace {

QSet<int>& liveNumbers() {
  static QSet<int> s;
  return s;
}

}  // namespace

PriceListNumber::PriceListNumber() {
  while (liveNumbers().contains(number_)) ++number_;
  liveNumbers().insert(number_);
}

PriceListNumber::~PriceListNumber() { liveNumbers().remove(number_); }

QString PriceListNumber::name() const {
  return number_ == 0 ? QStringLiteral("FormPrice") : QStringLiteral("FormPrice_%1").arg(number_);
}

void SetUpStockReport(TPriceBuild& b, const StockReportAsk& ask) {
  b.InitDefaults();
  b.ReadRates();
  try {
    b.LoadShNames();
  } catch (...) {
    // A list without account names still builds, as its window does.
  }
  b.Caption = ModeCaption(QStringLiteral("Остатки товаров на учетном счете"));
  b.FlagLoad = false;
  b.StSelModel.clear();

  TMask& m = b.zm;
  m.Kol = 1;
  m.ZCen = 1;
  m.ColSum = 1;
  m.MPt = 1;
  m.FlagMip2 = true;
  m.VRez = 0;
  m.UCen = false;
  m.sh = ask.account;
  m.h_set = {};

  TPriceConds c;
  c.CheckBoxSelGT = true;
  c.ComBoxDopWorkText = QStringLiteral("(Нет)");
  c.MEDat = sys::clock().today().toString(QStringLiteral("dd.MM.yy"));
  // The texts the operator left in the list's window, as it reads them when
  // it opens (the extra percent it always starts at nought).
  GoodsStorage& st = goodsStorage();
  const QString sec = b.Name + QLatin1Char('_') + QString::number(globals().CurOperCode);
  for (auto [key, field] : {std::pair{"EdCharCount", &c.EdCharCount}, std::pair{"EdKMin", &c.EdKMin},
                            std::pair{"EdKMax", &c.EdKMax}, std::pair{"EdSumMin", &c.EdSumMin},
                            std::pair{"EdSumMax", &c.EdSumMax}, std::pair{"EdProcMin", &c.EdProcMin},
                            std::pair{"EdProcMax", &c.EdProcMax}, std::pair{"EdProcReal", &c.EdProcReal}})
    *field = st.readPriceFormString(sec, QString::fromLatin1(key), *field);
  // The groups the list offers, in its order.
  for (int g = 1; g <= 200; ++g)
    if (namedLists().GrupNamesLong[size_t(g - 1)].Nom() > 0 &&
        std::find(ask.groups.begin(), ask.groups.end(), g) != ask.groups.end())
      c.CLBoxGr.push_back(g);
  b.conds = std::move(c);
}

}  // namespace lmw::goods
