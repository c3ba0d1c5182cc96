#include "exchange/statesys/alco/TradeReport.h"

#include <QByteArray>
#include <algorithm>
#include <map>
#include <utility>

#include "base/CodePage.h"
#include "base/Dates.h"
#include "base/FormatSettings.h"
#include "base/Globals.h"
#include "base/NumberText.h"
#include "common/Utilities.h"
#include "exchange/statesys/StateSysStorage.h"
#include "reports/framework/RepGrid.h"

namespace lmw::alco {

void TRepAlcoWork::forgetIndex() {
  byKey_.clear();
  byBatch_.clear();
  keyed_ = batched_ = 0;
}

void TRepAlcoWork::AddSale(const Prihod_2& t) {
  const TDateTime datP = PackDateToDate(t.dt_pr());
  if (keyed_ != rows.size() || keyedMedCen_ != medCen) {
    byKey_.clear();
    for (size_t i = 0; i < rows.size(); ++i) byKey_.emplace(keyOf(rows[i].NN, rows[i].DatP, rows[i].Cen), i);
    keyedMedCen_ = medCen;
  }
  const auto [at, added] = byKey_.emplace(keyOf(t.nn(), datP, t.czg()), rows.size());
  if (!added) {
    TRepAlco& r = rows[at->second];
    r.Kol += t.kol();
    r.SumSale += t.czg() * t.kol();
  } else {
    rows.push_back(TRepAlco::Create(t));
  }
  keyed_ = rows.size();
}

void TRepAlcoWork::SetPrihNom(const Prihod_2& t, int32_t nom) {
  const TDateTime datP = PackDateToDate(t.dt_pr());
  if (batched_ != rows.size()) {
    byBatch_.clear();
    for (size_t i = 0; i < rows.size(); ++i) byBatch_[{rows[i].NN, rows[i].DatP}].push_back(i);
    batched_ = rows.size();
  }
  const auto it = byBatch_.find({t.nn(), datP});
  if (it == byBatch_.end()) return;
  for (size_t i : it->second) rows[i].DocNom = nom;
}

namespace {

// Before's order on a row with its names' Windows-1251 bytes made once.
struct AlcoSortKey {
  QByteArray name, post;
  const TRepAlco* r;
};
bool keyBefore(const AlcoSortKey& x, const AlcoSortKey& y) {
  const TRepAlco &a = *x.r, &b = *y.r;
  if (a.DocNom == 0 && b.DocNom == 0) {
    if (x.post != y.post) return x.post < y.post;
    if (a.DatP != b.DatP) return a.DatP < b.DatP;
  } else if (a.DocNom != b.DocNom) {
    return a.DocNom < b.DocNom;
  }
  if (x.name != y.name) return x.name < y.name;
  if (a.NN != b.NN) return a.NN < b.NN;
  return a.Cen < b.Cen;
}

}  // namespace

bool TRepAlcoWork::Before(const TRepAlco& a, const TRepAlco& b) {
  return keyBefore({cp::toCp1251(a.Name), cp::toCp1251(a.PostName), &a},
                   {cp::toCp1251(b.Name), cp::toCp1251(b.PostName), &b});
}

void TRepAlcoWork::Sort() {
  std::vector<AlcoSortKey> keys;
  keys.reserve(rows.size());
  for (const TRepAlco& r : rows) keys.push_back({cp::toCp1251(r.Name), cp::toCp1251(r.PostName), &r});
  std::stable_sort(keys.begin(), keys.end(), keyBefore);
  std::vector<TRepAlco> sorted;
  sorted.reserve(rows.size());
  for (const AlcoSortKey& k : keys) sorted.push_back(std::move(rows[size_t(k.r - rows.data())]));
  rows = std::move(sorted);
  forgetIndex();
}

namespace {
QString right(const QString& s, int w) { return s.rightJustified(w, QLatin1Char(' ')); }
}  // namespace

QStringList TRepAlcoWork::Print(const TRepAlcoCond& c) const {
  const TFormatSettings fs = DefaultFormatSettings();
  // The rows share few receipt dates: each date's text is made once.
  std::map<TDateTime, QString> dates;
  const auto shortDate = [&](TDateTime d) -> const QString& {
    auto it = dates.find(d);
    if (it == dates.end()) it = dates.emplace(d, FormatDateTimeSettings(fs.ShortDateFormat, d, fs)).first;
    return it->second;
  };
  QStringList out{LogStampOperator(c.start), QString(),
                  QStringLiteral("  Отчет по торговле алкоголем с ") + shortDate(c.datb) + QStringLiteral(" по ") +
                      shortDate(c.date),
                  QString(),
                  right(QStringLiteral("N прих."), 8) + right(QStringLiteral("Дата пр."), 10) +
                      QStringLiteral("Наименование            ").leftJustified(65, QLatin1Char(' '), true) +
                      right(QStringLiteral("Кол-во"), 10) + right(QStringLiteral("Цена"), 10) +
                      right(QStringLiteral("Поставщик"), 25)};
  for (const TRepAlco& r : rows) {
    const double price = c.medCen ? r.MedCen() : r.Cen;
    out << right(QString::number(r.DocNom), 8) + right(shortDate(r.DatP), 9) + QLatin1Char(' ') +
               r.Name.leftJustified(65, QLatin1Char(' '), true) + FmtKolZero(10, 2, QStringLiteral("- "), r.Kol) +
               right(QString::number(price, 'f', 2), 10) + QLatin1Char(' ') + r.PostName;
  }
  out << QString() << QString();
  return out;
}

QString TRepAlcoWork::Work(const TRepAlcoCond& c) {
  rows.clear();
  forgetIndex();
  medCen = c.medCen;
  const auto typed = [](const std::set<int>& types, int t) { return types.empty() || types.count(t) > 0; };
  exchange::StateSysStorage& store = stateSysStorage();
  store.alcoSales(c.datb, c.date, [&](const Naklad_1& h, const Prihod_2& t) {
    if (typed(c.saleTypes, h.prov())) AddSale(t);
  });
  store.alcoReceipts([&](const Prihod_1& h, const Prihod_2& t) {
    if (typed(c.receiptTypes, h.prov())) SetPrihNom(t, h.n());
  });
  Sort();
  const QString name = QStringLiteral("alco-") + c.componentName + QStringLiteral(".txt");
  reports::WriteTextLines(globals().DirTemp + QLatin1Char('/') + name, Print(c));
  return name;
}

}  // namespace lmw::alco
