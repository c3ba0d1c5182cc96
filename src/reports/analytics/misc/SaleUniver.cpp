#include "reports/analytics/misc/SaleUniver.h"

#include <QDate>
#include <QLocale>
#include <cmath>
#include <limits>

#include "base/text/CodePage.h"
#include "base/Dates.h"
#include "base/dates/FormatSettings.h"
#include "base/Globals.h"
#include "base/NumberText.h"
#include "base/text/StrUtils.h"
#include "clients/KlientDir.h"
#include "common/office/ReportFrame.h"
#include "common/CellValueRule.h"
#include "common/CodeSets.h"
#include "db/dm/Docs.h"
#include "db/dm/Goods.h"
#include "db/dm/Reports.h"
#include "db/QueryWalk.h"
#include "model/clients/KlientCard.h"
#include "model/clients/KlientLookup.h"
#include "model/RowHelpers.h"
#include "platform/office/Sheet.h"
#include "reports/analytics/AnalyticsStorage.h"
#include "store/NamedLists.h"
#include "store/records/RecordsDocs.h"

namespace lmw::reports {

namespace {

QString shortDate(TDateTime t) { return FormatDateTimeSettings(globals().ShortDateFormat, t, DefaultFormatSettings()); }

// "%7.7d": at least seven digits, zeros in front.
QByteArray n7(int64_t v) {
  QByteArray s = QByteArray::number(qAbs(v)).rightJustified(7, '0');
  return v < 0 ? '-' + s : s;
}

// A name padded with blanks to 30, cut to 30 and upper-cased.
QByteArray padded(const QString& name) { return cp::toCp1251(name.leftJustified(30, QLatin1Char(' '), true).toUpper()); }

// Ends an extra-group part: below every character, so a name that is the
// beginning of another never sorts between that group and its subgroups.
constexpr char kPartEnd = '\x01';

QString groupName(int32_t s) {
  return s >= 1 && s <= 200 ? namedLists().GrupNames[size_t(s - 1)].Name() : QString();
}

QString dopName(const TBzListRec* b, int i) {
  if (!b) return {};
  return i == 0 ? b->DopGr1 : i == 1 ? b->DopGr2 : b->DopGr3;
}

}  // namespace

QString TRepSaleUniver::DimText(int code) {
  static const char* const texts[] = {"(нет)",           "Покупатель",           "Покупатель (группа)",
                                      "Товар",           "Товар (группа)",       "Документ",
                                      "Период (день)",   "Период (неделя)",      "Период (месяц)",
                                      "Период (квартал)", "Товар (доп.группа 1)", "Товар (доп.группа 2)"};
  return code >= 0 && code < DimCount ? QString::fromUtf8(texts[code]) : QString();
}

QString TRepSaleUniver::FieldCaption(int field) {
  static const char* const texts[] = {"",        "Кол-во",   "Сумма,закуп", "Сумма,продажа",
                                      "Наценка", "Упаковки", "Вес",         "Наценка,%"};
  return field >= 1 && field <= MaxFieldCount ? QString::fromUtf8(texts[field]) : QString();
}

int TRepSaleUniver::LevelDim(int level) const {
  if (level >= 1 && level <= 5) return Dim[size_t(level)];
  return level == 99 ? 99 : 0;
}

void TRepSaleUniver::Work() {
  ListRep.clear();
  L.clear();
  clientPart_.clear();
  groupPart_.clear();
  goodsPart_.clear();
  for (auto& m : dopPart_) m.clear();
  if (progress) progress(30);
  analyticsStorage().SaleUniver(*this);
}

QByteArray TRepSaleUniver::part(int dim, const Naklad_1& z, const Prihod_2& t) {
  switch (dim) {
    case 1: {
      auto [it, fresh] = clientPart_.try_emplace(z.kod());
      if (fresh) it->second = padded(NameKl(z.kod(), false)) + n7(z.kod());
      return it->second;
    }
    case 2: {
      const int32_t gr = GrupKl(z.kod());
      auto [it, fresh] = groupPart_.try_emplace(gr);
      if (fresh) it->second = padded(NameKl(gr, false)) + n7(gr);
      return it->second;
    }
    case 3: {
      // The same goods code mostly comes with the same name.
      const int32_t nn = TruncInt32(t.nn());
      auto& e = goodsPart_[nn];
      if (e.second.isEmpty() || e.first != t.name()) e = {t.name(), padded(t.name()) + n7(nn)};
      return e.second;
    }
    case 4:
      return padded(groupName(t.s())) + n7(t.s());
    case 5:
      return n7(z.n());
    case 6:
      return n7(int64_t(std::trunc(std::fabs(lineDate_ - datb))) + 1);
    case 7:
      return n7(int64_t(std::trunc(std::fabs(lineDate_ - datb) / 7.0)) + 1);
    case 8:
      return n7(int64_t(z.g()) * 100 + z.m());
    case 9:
      return n7(int64_t(z.g()) * 100 + (z.m() - 1) / 3 + 1);
    case 10:
    case 11:
    case 12: {
      auto& cache = dopPart_[size_t(dim - 10)];
      const int32_t nn = TruncInt32(t.nn());
      auto [it, fresh] = cache.try_emplace(nn);
      if (fresh) {
        auto b = L.find(nn);
        it->second = cp::toCp1251(dopName(b == L.end() ? nullptr : &b->second, dim - 10).toUpper()) + kPartEnd;
      }
      return it->second;
    }
    default:
      return QByteArrayLiteral("0000000");
  }
}

QByteArray TRepSaleUniver::LevelKey(int level, const Naklad_1& z, const Prihod_2& t) {
  if (level == 99) return QByteArrayLiteral("=9=");
  if (level < 1 || level > 5 || LevelDim(level) == 0) return {};
  lineDate_ = EncodeDateSafe(z.d(), z.m(), z.g());
  QByteArray key;
  key.reserve(48 * level);
  for (int i = 1; i <= level; ++i) {
    key += "=1=";
    key += part(LevelDim(i), z, t);
  }
  return key;
}

QString TRepSaleUniver::DimName(int dim, int level, const Naklad_1& z, const Prihod_2& t) const {
  const TDateTime d = EncodeDateSafe(z.d(), z.m(), z.g());
  const QDate qd = toQDate(d);
  QString name;
  switch (dim) {
    case 1:
      name = NameKl(z.kod(), false);
      break;
    case 2:
      name = NameKl(GrupKl(z.kod()), false);
      break;
    case 3:
      name = t.name();
      break;
    case 4:
      name = groupName(t.s());
      break;
    case 5:
      name = QStringLiteral("Расходная накладная N ") + QString::number(z.n()) + QStringLiteral(" от ") + shortDate(d);
      break;
    case 6:
      name = shortDate(d);
      break;
    case 7: {
      const int64_t w = int64_t(std::trunc(std::fabs(d - datb) / 7.0));
      name = QStringLiteral("Неделя ") + shortDate(datb + 7.0 * double(w)) + QStringLiteral(" - ") +
             shortDate(datb + 7.0 * double(w + 1) - 1);
      break;
    }
    case 8: {
      const QString m = DateLocale().standaloneMonthName(qd.month(), QLocale::LongFormat);
      name = m.left(1).toUpper() + m.mid(1) + QLatin1Char(' ') + QString::number(qd.year());
      break;
    }
    case 9:
      name = QString::number((qd.month() - 1) / 3 + 1) + QStringLiteral("-й квартал ") + QString::number(qd.year());
      break;
    case 10:
    case 11:
    case 12: {
      auto b = L.find(TruncInt32(t.nn()));
      name = dopName(b == L.end() ? nullptr : &b->second, dim - 10);
      break;
    }
    case 99:
      return QStringLiteral("Итого");
    default:
      break;
  }
  return QString(5 * std::max(0, level - 1), QLatin1Char(' ')) + name;
}

void TRepSaleUniver::AddLine(const Naklad_1& z, Prihod_2 t) {
  if (!MatchKSFilter(z.h(), sh, h_set)) return;
  if (!klPasses_(z.kod())) return;
  auto b = L.find(TruncInt32(t.nn()));
  if (b != L.end()) {
    t.setS(b->second.BzRec.s());
    t.setKmp(b->second.BzRec.mip());
    t.setKmp2(b->second.BzRec.mip2());
  }
  t.setName(TrimStrMode(t.name(), 5));
  if (t.kmp() == 0) t.setKmp(1);
  if (t.s() < 1 || t.s() > 200) t.setS(1);
  const double kol = t.kol();
  auto add = [&](int level, int dim, const QByteArray& key) {
    auto it = ListRep.find(key);
    if (it == ListRep.end())
      it = ListRep.emplace(key, TRecUnSale::CreateNewUniver(dim, DimName(dim, level, z, t), level == 99 ? 0 : level))
               .first;
    TRecUnSale& r = it->second;
    r.KolSale += kol;
    r.SumSale += kol * t.czg();
    r.ZSumSale += kol * t.cz();
    r.KmpSale += kol / t.kmp();
    r.Kmp2Sale += kol * t.kmp2();
  };
  // Each level's key extends the one above it (see LevelKey).
  lineDate_ = EncodeDateSafe(z.d(), z.m(), z.g());
  QByteArray key;
  key.reserve(256);
  for (int level = 1; level <= 5; ++level) {
    key += "=1=";
    key += part(LevelDim(level), z, t);
    if (LevelDim(level) != 0) add(level, LevelDim(level), key);
  }
  add(99, 99, QByteArrayLiteral("=9="));
}

void TRepSaleUniver::CollectSQL() {
  klPasses_ = KlCondOnce(kl, k_set);
  if (progress) progress(35);
  TDmGoods& dm = DataModGoods();
  {
    TDmGoods::TBzListRecs all;
    dm.SelectBazaUnicWithDopGr(all, false);
    L.reserve(all.size());
    for (auto& [k, v] : all) L.emplace(TruncInt32(v.BzRec.model()), std::move(v));
  }
  const TDataModCore::TGrSet none{};
  Naklad_1 head;
  int32_t headId = std::numeric_limits<int32_t>::min();
  forEachRow(DataModReports().SelectRepNklNoBuf(datb, date, -1, 1000, -1, -1, QString(), QString(), GrSet, none, true, false,
                                  ListSelModel.isEmpty() ? nullptr : &ListSelModel, false, false),
             nullptr, [&](const fb::Query& q) {
               // The lines of one invoice come together: its header is mapped once.
               const int32_t id = q.asInt(QStringLiteral("NZ_ID"));
               if (id != headId) {
                 head = TDmDocs::FieldsToZagNkl(q);
                 headId = id;
               }
               AddLine(head, TDmDocs::FieldsToRecTlDadez(q));
             });
}

QString TRepSaleUniver::FieldText(int field, const TRecUnSale& r) {
  const int dk = globals().DigitsKol, dc = globals().DigCen;
  switch (field) {
    case 1:
      return FmtKolType(12, dk, QStringLiteral("f"), r.KolSale);
    case 2:
      return FmtNumPoint(12, dc, r.ZSumSale);
    case 3:
      return FmtNumPoint(12, dc, r.SumSale);
    case 4:
      return FmtNumPoint(12, dc, r.SumSale - r.ZSumSale);
    case 5:
      return FmtKolType(12, dk, QStringLiteral("f"), r.KmpSale);
    case 6:
      return FmtKolType(12, dk, QStringLiteral("f"), r.Kmp2Sale);
    case 7:
      return r.ZSumSale == 0 ? QString() : FmtNumPoint(5, 1, (r.SumSale - r.ZSumSale) * 100 / r.ZSumSale);
    default:
      return {};
  }
}

QString TRepSaleUniver::HeadingText() const {
  QString s = Dim[1] > 0 ? DimText(Dim[1]) : QString();
  for (int i = 2; i <= 5; ++i)
    if (Dim[size_t(i)] > 0) s += QLatin1Char('/') + DimText(Dim[size_t(i)]);
  return s;
}

RepGrid TRepSaleUniver::FillGrid() {
  std::vector<int> fields;
  for (int f = 1; f <= MaxFieldCount; ++f)
    if (Fields[size_t(f)]) fields.push_back(f);
  RepGrid g;
  g.resize(int(ListRep.size()) + 1, int(fields.size()) + 2);
  g.fixedCols = 1;
  g.fixedRows = ListRep.empty() ? 0 : 1;
  g.widthsPx.assign(size_t(g.cols), 80);
  g.setWidth(0, 20);
  g.setWidth(1, 300);
  RowLevel.assign(size_t(g.rows), 0);
  g.cell(1, 0) = HeadingText();
  for (size_t i = 0; i < fields.size(); ++i) g.cell(int(i) + 2, 0) = FieldCaption(fields[i]);
  int row = 1;
  for (const auto& [key, r] : ListRep) {
    g.cell(0, row) = QString::number(r.LevelRec);
    RowLevel[size_t(row)] = r.LevelRec;
    g.cell(1, row) = r.NameRec;
    for (size_t i = 0; i < fields.size(); ++i) g.cell(int(i) + 2, row) = FieldText(fields[i], r).trimmed();
    ++row;
  }
  return g;
}

QString TRepSaleUniver::GroupsText() const {
  bool any = false;
  for (uint8_t b : GrSet) any = any || b;
  if (!any) return QStringLiteral(" товарные группы Все");
  QString s = QStringLiteral(" только товары из групп ");
  for (int g = 1; g <= 200; ++g)
    if ((GrSet[size_t(g / 8)] >> (g % 8)) & 1) {
      const TGrupName& e = namedLists().GrupNames[size_t(g - 1)];
      if (e.Nom() > 0) s += e.Name() + QLatin1Char(';');
    }
  return s;
}

namespace {
void putGrid(office::Sheet& sh, const RepGrid& g, int top) {
  for (int r = 0; r < g.rows; ++r)
    for (int c = 0; c < g.cols; ++c) {
      const QVariant v = CellValueOfText(g.cell(c, r).trimmed());
      if (v.isValid()) PutCellValue(sh, r + top, c, v);
    }
}
}  // namespace

office::Workbook TRepSaleUniver::TitledBook(const RepGrid& g, double F, const QString& groupsText) const {
  if (F <= 0) F = 1;
  office::Workbook book;
  office::Sheet& ws = book.sheet(0);
  for (int c = 0; c < g.cols; ++c)
    ws.setColumnWidth(c, {office::ColumnWidth::Chars, std::trunc(g.width(c) / F * 10 + 1e-9)});
  QString klText, ksText;
  KlSelToStr(kl, k_set, klText);
  KSSetToStr(sh, h_set, ksText);
  ws.setText(0, 1, QStringLiteral("Анализ продаж с ") + shortDate(datb) + QStringLiteral(" по ") + shortDate(date));
  ws.setText(1, 1, klText);
  ws.setText(2, 1, ksText);
  ws.setText(3, 1, groupsText);
  putGrid(ws, g, 5);
  return book;
}

int TRepSaleUniver::DeepestLevel() const {
  for (int i = 5; i >= 2; --i)
    if (Dim[size_t(i)] >= 1) return i;
  return Dim[1] > 0 ? 1 : 0;
}

std::vector<std::pair<int, int>> TRepSaleUniver::OutlineRuns(const std::vector<int>& lv) const {
  std::vector<std::pair<int, int>> runs;
  const int rows = int(lv.size());
  const int D = DeepestLevel();
  auto level = [&](int r) { return r >= 0 && r < rows ? lv[size_t(r)] : 0; };
  if (D < 1) return runs;
  bool open = false;
  int start = 0;
  for (int r = 1; r <= rows - 2; ++r) {
    if (level(r) == D && level(r - 1) < D && !open) open = true, start = r;
    if (open && level(r) == D && level(r + 1) < D) runs.emplace_back(start, r), open = false;
  }
  for (int i = D - 1; i >= 1; --i) {
    open = false;
    for (int r = 1; r <= rows - 2; ++r) {
      if (level(r) == i && level(r - 1) < i && !open) {
        open = true, start = r;
        continue;
      }
      if (open && level(r + 1) < i) runs.emplace_back(start, r), open = false;
    }
  }
  return runs;
}

office::Workbook TRepSaleUniver::OutlineBook(const RepGrid& g) const {
  office::Workbook book;
  office::Sheet& ws = book.sheet(0);
  ws.setSummaryBelow(false);
  putGrid(ws, g, 0);
  for (auto [a, b] : OutlineRuns(RowLevel)) ws.groupRows(a, b);
  return book;
}

template <>
bool AnalyticsStorageSide<StoreSide::Sql>::SaleUniver(TRepSaleUniver& r) {
  r.CollectSQL();
  return true;
}
// The data folder keeps no query of the analysis: the run shows the
// heading row only (the menu offers the window in SQL mode only).
template <>
bool AnalyticsStorageSide<StoreSide::File>::SaleUniver(TRepSaleUniver&) {
  return true;
}

}  // namespace lmw::reports
