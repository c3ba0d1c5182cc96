/*
 * Keeps the report's rows together with an index from document number and client to the earliest
 * row of that pair. The index holds positions in rows, so whatever reorders or empties rows must
 * reset it: lookups belong between the adds and sortByName. The other functions total document
 * lines and write heading lines for prints.
 */
#include "reports/settlements/debts/PurchRows.h"

#include <QStringList>
#include <algorithm>
#include <unordered_map>

#include "base/text/CodePage.h"
#include "base/Rounding.h"
#include "clients/KlientDir.h"
#include "common/Utilities.h"
#include "model/clients/KlientLookup.h"
#include "reports/framework/RepConditions.h"
#include "store/NamedLists.h"
#include "store/records/RecordsDocs.h"

namespace lmw::reports {

namespace {

// Going through uint32_t keeps a negative kod from spreading its sign bits over nom's half.
uint64_t key(int32_t nom, int32_t kod) { return (uint64_t(uint32_t(nom)) << 32) | uint32_t(kod); }

}  // namespace

void PurchRows::clear() {
  rows.clear();
  index_.reset();
}

void PurchRows::add(const TPurchRep& r) {
  const uint32_t at = uint32_t(rows.size());
  rows.push_back(r);
  auto [slot, fresh] = index_.emplace(key(r.DNom, r.CodeKl), at);
  // One client has one name: its rows keep the date order, and an equal
  // date the order they came in.
  if (!fresh && r.Dat < rows[*slot].Dat) *slot = at;
}

// The pointer aims into rows and can dangle after the next add, which may reallocate them.
TPurchRep* PurchRows::find(int32_t nom, int32_t kod) {
  const uint32_t* i = index_.find(key(nom, kod));
  return i ? &rows[*i] : nullptr;
}

void PurchRows::sortByName() {
  std::unordered_map<int32_t, QByteArray> names;
  // A name is converted once per client. References into the map stay valid while it grows, so x
  // and y can be held together.
  auto name = [&](int32_t kod) -> const QByteArray& {
    auto it = names.find(kod);
    if (it == names.end()) it = names.emplace(kod, cp::toCp1251(NameKl(kod, false))).first;
    return it->second;
  };
  std::stable_sort(rows.begin(), rows.end(), [&](const TPurchRep& a, const TPurchRep& b) {
    // Two clients with the same name are not kept apart: their rows mix by date.
    if (a.CodeKl != b.CodeKl) {
      const QByteArray &x = name(a.CodeKl), &y = name(b.CodeKl);
      if (x != y) return x < y;
    }
    return a.Dat < b.Dat;
  });
  index_.reset();
}

double LinesCzg(const std::vector<Prihod_2>& lines) {
  long double v = 0;
  for (const Prihod_2& t : lines) v += static_cast<long double>(t.kol()) * t.czg();
  return StoreReal48(double(v));
}

void TypeSetToMemo(const DocTypeSet& s, QStringList& memo) {
  // An empty set means no type filter, hence no lines.
  if (s.empty()) return;
  memo << QStringLiteral(" только выбранный тип документов  ");
  const TGrupNameList& types = namedLists().ProvNames;
  for (int32_t t = 1; t <= 200; ++t)
    if (s.count(t) && types[size_t(t - 1)].Kod() > 0)
      memo << QLatin1Char(' ') + types[size_t(t - 1)].Name() + QLatin1Char('/') + QString::number(t) + QLatin1Char('/');
}

void BuyersTitle(const QString& caption, QStringList& memo) {
  const TParamRec& p = ParamRec();
  memo << LogStampOperator(0) << QString();
  memo << caption + KlientDir().NameKS(p.k) + QLatin1Char('/') + QString::number(p.k) + QLatin1Char('/') +
              QStringLiteral(" с ") + BeginDateText(p) + QStringLiteral(" по ") + EndDateText(p) + QLatin1Char('.');
}

}  // namespace lmw::reports
