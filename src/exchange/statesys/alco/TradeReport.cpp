#include "exchange/statesys/alco/TradeReport.h"

#include <algorithm>

#include "base/CodePage.h"
#include "base/Dates.h"
#include "base/FormatSettings.h"
#include "base/Globals.h"
#include "base/NumberText.h"
#include "common/Utilities.h"
#include "exchange/statesys/StateSysStorage.h"
#include "reports/framework/RepGrid.h"

namespace lmw::alco {

void TRepAlcoWork::AddSale(const Prihod_2& t) {
  const TDateTime datP = PackDateToDate(t.dt_pr());
  for (TRepAlco& r : rows)
    if (r.NN == t.nn() && r.DatP == datP && (medCen || r.Cen == t.czg())) {
      r.Kol += t.kol();
      r.SumSale += t.czg() * t.kol();
      return;
    }
  rows.push_back(TRepAlco::Create(t));
}

void TRepAlcoWork::SetPrihNom(const Prihod_2& t, int32_t nom) {
  const TDateTime datP = PackDateToDate(t.dt_pr());
  for (TRepAlco& r : rows)
    if (r.NN == t.nn() && r.DatP == datP) r.DocNom = nom;
}

bool TRepAlcoWork::Before(const TRepAlco& a, const TRepAlco& b) {
  const QByteArray na = cp::toCp1251(a.Name), nb = cp::toCp1251(b.Name);
  if (a.DocNom == 0 && b.DocNom == 0) {
    const QByteArray pa = cp::toCp1251(a.PostName), pb = cp::toCp1251(b.PostName);
    if (pa != pb) return pa < pb;
    if (a.DatP != b.DatP) return a.DatP < b.DatP;
  } else if (a.DocNom != b.DocNom) {
    return a.DocNom < b.DocNom;
  }
  if (na != nb) return na < nb;
  if (a.NN != b.NN) return a.NN < b.NN;
  return a.Cen < b.Cen;
}

void TRepAlcoWork::Sort() { std::stable_sort(rows.begin(), rows.end(), Before); }

namespace {
QString right(const QString& s, int w) { return s.rightJustified(w, QLatin1Char(' ')); }
}  // namespace

QStringList TRepAlcoWork::Print(const TRepAlcoCond& c) const {
  const TFormatSettings fs = DefaultFormatSettings();
  const auto shortDate = [&](TDateTime d) { return FormatDateTimeSettings(fs.ShortDateFormat, d, fs); };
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
