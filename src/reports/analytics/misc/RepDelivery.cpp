/*
 * Sums per buyer the sales, costs and base prices from invoices of one document type, together
 * with the delivery bills, and shows them in a grid. CalcDelivery reads the settings, empties
 * ListRep and calls the storage, whose file side runs ReadStore; fillGrid then writes the rows and
 * the list is emptied. The period has to be set beforehand, and ReadStore relies on the settings
 * just read. Both of its passes add to the same buyer rows.
 */
#include "reports/analytics/misc/RepDelivery.h"

#include <algorithm>

#include "base/Dates.h"
#include "base/dates/DateTime.h"
#include "base/NumberText.h"
#include "base/records/Real48.h"
#include "base/text/StrUtils.h"
#include "platform/ini/IniFile.h"
#include "reports/analytics/AnalyticsStorage.h"
#include "reports/analytics/DocWalk.h"
#include "shell/Config.h"
#include "store/DocumentWalk.h"
#include "store/FileTable.h"
#include "store/NamedLists.h"
#include "store/records/RecordsDocs.h"
#include "store/records/RecordsMoney.h"
#include "store/TypedFile.h"
#include "store/lock/FlatStoreLock.h"

namespace lmw::reports {

namespace {

// The row's sums are kept as the 6-byte reals of the record they mirror.
double kept48(double v) {
  // The round trip cuts the value to the roughly 11 digits a Real48 holds. It is done after each
  // addition, so the running sums round as they would in the record.
  unsigned char b[6];
  doubleToReal48(v, b);
  return real48ToDouble(b);
}

// Finds the buyer's row or creates it, so a buyer with a delivery bill but no invoice also appears
// in the report.
TRepHitSaleKl& buyerRow(TextKeyMap<TRepHitSaleKl>& list, int32_t kod) {
  const QString key = QString::number(kod);
  if (TRepHitSaleKl* r = list.value(key)) return *r;
  return list.add(key, TRepHitSaleKl::CreateNul(kod)).first->second;
}

}  // namespace

TRepDelivery::TRepDelivery(int CodeProv) : LocalCodeProv(CodeProv) { InitGrid(); }

QString TRepDelivery::Caption() const {
  const int k = LocalCodeProv;
  // Types count from 1 and the list from 0. The caption shows the number less one too, so type 2
  // appears as 1; outside 1 to 200 the name is empty.
  const QString type = k >= 1 && k <= 200 ? namedLists().ProvNames[size_t(k - 1)].Name().trimmed() : QString();
  return QStringLiteral("Отчет по доставке (%1) (%2)").arg(k - 1).arg(type);
}

void TRepDelivery::InitGrid() {
  // The second row is the free one that fillGrid writes to first.
  Grid.resize(2, 6);
  Grid.fixedRows = 1;
  Grid.widthsPx = {300, 95, 95, 95, 95, 95};
  const QStringList heads = {QStringLiteral("Наименование покупателя"), QStringLiteral("Продажи, руб."),
                             QStringLiteral("Доп.наценка, руб."), QStringLiteral("Доп.оплата, руб."),
                             QStringLiteral("Итого доп.прибыль, руб."), QStringLiteral("Итого прибыль, руб.")};
  for (int c = 0; c < 6; ++c) Grid.cell(c, 0) = heads[c];
}

bool TRepDelivery::CalcDelivery() {
  const ini::IniFile& f = Settings ? *Settings : GlobalIni();
  const QString s = QStringLiteral("Delivery");
  DocTypeB = f.readInteger(s, QStringLiteral("DocTypeB"), 1);
  // Type 2 has its own counterparty key; other types share the second one.
  CodeDeliveryKl = f.readInteger(s, LocalCodeProv == 2 ? QStringLiteral("CodeDeliveryKl") : QStringLiteral("CodeDeliveryKl3"), -1);
  ListRep = TextKeyMap<TRepHitSaleKl>();
  if (!analyticsStorage().Delivery(*this)) return false;
  fillGrid();
  ListRep = TextKeyMap<TRepHitSaleKl>();
  return true;
}

void TRepDelivery::ReadStore() {
  const TDateTime b = fromQDate(DatB), e = fromQDate(DatE);
  FlatStoreLocker lock(FlatLockRead);
  const FileTable& ft = fileTable();
  {
    walkDocs<Naklad_1>(ft.nz_a, ft.nt_a, progress, 1, 10, [&](const Naklad_1& h, auto lines) {
      if (!(h.n() >= 1 && h.f1() && h.f2()) || h.prov() != LocalCodeProv) return;
      const TDateTime d = EncodeDateSafe(h.d(), h.m(), h.g());
      // The day DatE itself is outside the period.
      if (d < b || !(d < e)) return;
      double sale = 0, cost = 0, base = 0;
      for (const Prihod_2& l : lines()) {
        sale += l.kol() * l.czg();
        cost += l.kol() * l.cz();
        base += l.kol() * l.cen();
      }
      TRepHitSaleKl& r = buyerRow(ListRep, h.kod());
      r.RSum = kept48(r.RSum + sale);
      r.ZSum = kept48(r.ZSum + cost);
      r.USum = kept48(r.USum + base);
    });
  }
  // The read lock taken above lasts until the method ends, so it covers this pass as well.
  TypedFile<TAccountRec> money(ft.balans.path);
  money.open();
  const qint64 n = money.count();
  for (qint64 i = 0; i < n; i += kWalkChunk) {
    if (progress) progress(int(i), int(n), 2, 10);
    // The minimum keeps the last chunk from reading past the end of the file.
    for (const TAccountRec& a : money.readMany(i, std::min<qint64>(kWalkChunk, n - i))) {
      // A bill numbered 0 counts too.
      if (a.n() < 0 || a.KodI() != CodeDeliveryKl || a.CodeB() != DocTypeB) continue;
      const TDateTime d = EncodeDateSafe(a.d(), a.m(), a.g());
      if (d < b || !(d < e)) continue;
      TRepHitSaleKl& r = buyerRow(ListRep, a.KodP());
      r.DocSum = kept48(r.DocSum + a.Sum());
    }
  }
  money.close();
}

void TRepDelivery::fillGrid() {
  InitGrid();
  double t[5] = {0, 0, 0, 0, 0};
  auto put = [&](const QString& name, const double v[5]) {
    // put fills the last row. After a buyer's row, six empty texts and one row are added, so a
    // free row is ready for the next buyer or for the total; without buyers the total stands right
    // under the headings.
    const int row = Grid.rows - 1;
    Grid.cell(0, row) = name;
    for (int c = 0; c < 5; ++c) Grid.cell(c + 1, row) = FmtNumN(1, 0, v[c]);
  };
  for (const auto& [key, r] : ListRep) {
    // Example: sales 1200, base 1100, cost 900 and bills 50 give 1200, 100, 50, 150 and 350.
    const double v[5] = {r.RSum, r.RSum - r.USum, r.DocSum, (r.RSum - r.USum) + r.DocSum, (r.RSum - r.ZSum) + r.DocSum};
    put(TrimStrMode(r.Name, 5) + QStringLiteral(" [") + QString::number(r.Kod) + QLatin1Char(']'), v);
    for (int c = 0; c < 5; ++c) t[c] += v[c];
    for (int c = 0; c < 6; ++c) Grid.texts.append(QString());
    ++Grid.rows;
  }
  put(QStringLiteral("Итого:"), t);
}

template <>
bool AnalyticsStorageSide<StoreSide::File>::Delivery(TRepDelivery& r) {
  r.ReadStore();
  return true;
}

}  // namespace lmw::reports
