#include "exchange/statesys/alco/TradeReport.h"

#include <QByteArray>
#include <algorithm>
#include <map>
#include <string>
#include <string_view>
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
  std::string_view name, post;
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

std::string_view view(const QByteArray& b) { return {b.constData(), size_t(b.size())}; }

}  // namespace

bool TRepAlcoWork::Before(const TRepAlco& a, const TRepAlco& b) {
  const QByteArray an = cp::toCp1251(a.Name), ap = cp::toCp1251(a.PostName);
  const QByteArray bn = cp::toCp1251(b.Name), bp = cp::toCp1251(b.PostName);
  return keyBefore({view(an), view(ap), &a}, {view(bn), view(bp), &b});
}

void TRepAlcoWork::Sort() {
  // Every row's names in one byte buffer (the page has a byte a character),
  // the keys pointing into it once it is whole.
  size_t bytes = 0;
  for (const TRepAlco& r : rows) bytes += size_t(r.Name.size() + r.PostName.size());
  std::string names(bytes, '\0');
  std::vector<AlcoSortKey> keys;
  keys.reserve(rows.size());
  size_t at = 0;
  const auto put = [&](const QString& s) {
    cp::toCp1251(QStringView(s), names.data() + at);
    const std::string_view v(names.data() + at, size_t(s.size()));
    at += size_t(s.size());
    return v;
  };
  for (const TRepAlco& r : rows) {
    const std::string_view n = put(r.Name);
    keys.push_back({n, put(r.PostName), &r});
  }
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
  // Each line is put together in one kept buffer, its fields padded in
  // place, and becomes a text of its own in one piece.
  std::u16string line;
  line.reserve(160);
  const auto add = [&line](QStringView v) { line.append(reinterpret_cast<const char16_t*>(v.utf16()), size_t(v.size())); };
  const auto pad = [&line](qsizetype n) {
    if (n > 0) line.append(size_t(n), u' ');
  };
  const auto rightIn = [&](QStringView v, qsizetype w) {
    pad(w - v.size());
    add(v);
  };
  char16_t kol[160];
  for (const TRepAlco& r : rows) {
    const double price = c.medCen ? r.MedCen() : r.Cen;
    line.clear();
    rightIn(QString::number(r.DocNom), 8);
    rightIn(shortDate(r.DatP), 9);
    line += u' ';
    add(QStringView(r.Name).left(65));
    pad(65 - std::min<qsizetype>(r.Name.size(), 65));
    const int k = KolZeroInto(kol, 10, 2, u"- ", r.Kol);
    if (k >= 0)
      line.append(kol, size_t(k));
    else
      add(FmtKolZero(10, 2, QStringLiteral("- "), r.Kol));
    rightIn(QString::number(price, 'f', 2), 10);
    line += u' ';
    add(r.PostName);
    out << QString(reinterpret_cast<const QChar*>(line.data()), qsizetype(line.size()));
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
