/*
 * Compares what is in stock with what was sold in a period, per shop name, for goods whose names
 * contain a searched text. OstShPasses does the reading in either storage mode and hands each
 * stock quantity and each invoice line to a callback, together with the goods name in its search
 * form. TRepOstSh collects the hits into sorted rows with a total. TRepOstShBrand collects them by
 * brand and shop, and Layout turns that into a table with shops across. The passes take no lock
 * themselves; both Work methods hold the read lock around them when reading the data folder.
 */
#include "reports/stock/OstSh.h"

#include <algorithm>
#include <set>

#include "reports/stock/StockNowText.h"
#include "base/text/CodePage.h"
#include "base/Dates.h"
#include "base/Globals.h"
#include "base/NumberText.h"
#include "base/text/StrUtils.h"
#include "clients/KlientLookups.h"
#include "common/text/TextKeyMap.h"
#include "db/dm/Clients.h"
#include "db/dm/Docs.h"
#include "db/dm/Goods.h"
#include "db/dm/Reports.h"
#include "db/QueryWalk.h"
#include "model/clients/KlientLookup.h"
#include "store/DocumentWalk.h"
#include "store/FileTable.h"
#include "store/lock/FlatStoreLock.h"
#include "store/NamedLists.h"
#include "store/StockRecords.h"
#include "store/TypedFile.h"

namespace lmw::reports {

namespace {

QString whole(double v) { return FmtKolType(1, 0, QStringLiteral("f"), v); }

}  // namespace

// Gives a name for each account from 0 to 100. From the data folder the name of DopNameKS is
// preferred and NameKl fills in where that one is blank. The reports group by this text and not by
// number, so accounts with equal names share a row or column.
ShNames LoadShNames(bool sql) {
  ShNames n;
  if (sql) return DataModClients().LoadShName(false);
  for (int a = 0; a <= 100; ++a) {
    const QString d = DopNameKS(a).trimmed();
    n[size_t(a)] = d.isEmpty() ? NameKl(a, false).trimmed() : d;
  }
  return n;
}

// Stock and sales names both go through here, so one searched text matches them alike. The result
// is upper-cased, and the searched text has to be as well.
QString OstShTestName(const QString& name) { return TrimStrMode(name, 5).toUpper(); }

// Calls fn once per batch and account with a stock above zero; zero and negative stocks are never
// handed over and so do not lower a sum. Accounts run from 0 to the last named one, and with no
// named account nothing is reported.
void OstShPasses::stock(bool sql, const std::function<void(const QString&, const Baz&, int, double)>& fn) const {
  const int top = TopNamedAccount();
  if (sql) {
    if (progress) progress(1, 10);
    // Has places for accounts 0 to 100 and is reused for each batch, so the highest named account
    // must not lie above 100.
    std::vector<double> kol(101);
    // The stock of every batch read at once, not a statement a batch.
    const std::vector<TDmGoods::TBazaKolRow> stock =
        top >= 0 ? DataModGoods().GetBazaKolRows() : std::vector<TDmGoods::TBazaKolRow>{};
    forEachRow(DataModGoods().SelectBazaFromRep(), nullptr, [&](const fb::Query& q) {
      const Baz b = TDmGoods::FieldsToBaz(q);
      const QString t = OstShTestName(b.name());
      if (top < 0) return;
      DataModGoods().BazaKolOf(stock, TDmGoods::FieldsToBazaID(q), kol);
      for (int a = 0; a <= top; ++a)
        if (kol[size_t(a)] > 0) fn(t, b, a, kol[size_t(a)]);
    });
    return;
  }
  TypedFile<Baz> baza(fileTable().baza.path);
  KccFile kcc = KccFile::live();
  baza.open();
  kcc.open();
  const qint64 n = baza.count();
  for (qint64 from = 1; from < n; from += 1024) {
    const std::vector<Baz> cards = baza.readMany(from, std::min<qint64>(1024, n - from));
    for (size_t i = 0; i < cards.size(); ++i) {
      // The share is taken from the record number: record 1024 of 4096 reports 25 percent.
      if (progress && (from + qint64(i)) % 1024 == 0) progress(1, int((from + qint64(i)) * 100 / n));
      const Baz& b = cards[i];
      const QString t = OstShTestName(b.name());
      for (int a = 0; a <= top; ++a) {
        const double q = kcc.GetKccKol(a, b.uk());
        if (q > 0) fn(t, b, a, q);
      }
    }
  }
  baza.close();
  kcc.close();
}

// Calls fn for every line of the invoices in the period, with the account of the invoice. That
// account is not checked here, so a callback has to test its range before using it as an index.
void OstShPasses::sales(bool sql, const std::function<void(const QString&, int32_t, const Prihod_2&)>& fn) const {
  if (sql) {
    if (progress) progress(2, 30);
    const TDataModCore::TGrSet none{};
    forEachRow(DataModReports().SelectRepNklNoBuf(DatB, DatE, -1, 1000, -1, -1, QString(), QString(), none, none, true, false,
                                           nullptr, false, false),
               nullptr, [&](const fb::Query& q) {
                 const Naklad_1 z = TDmDocs::FieldsToZagNkl(q);
                 const Prihod_2 t = TDmDocs::FieldsToRecTlDadez(q);
                 fn(OstShTestName(t.name()), z.h(), t);
               });
    return;
  }
  qint64 pos = 0;
  forEachDocument<Naklad_1>(fileTable().nz_a.path, fileTable().nt_a.path, [&](const Naklad_1& z, auto lines) {
    if (progress && pos++ % 1024 == 0) progress(2, 0);
    // Only invoices with a number from 1 up and both marks set are counted.
    if (z.n() < 1 || !z.f1() || !z.f2()) return;
    const TDateTime d = EncodeDateSafe(z.d(), z.m(), z.g());
    // The end date itself is excluded: from the 1st to the 8th covers seven days, the 1st to the
    // 7th.
    if (!(DatB <= d && d < DatE)) return;
    for (const Prihod_2& t : lines()) fn(OstShTestName(t.name()), z.h(), t);
  });
}

// A "greater than" order by CP1251 bytes in which a total outranks the shops. Callers swap the
// arguments to get ascending names.
bool TRepOstSh::StGInfoCompXE(const TRecOstSh& a, const TRecOstSh& b) {
  if (a.FlagItog || b.FlagItog) return a.FlagItog;
  return cp::toCp1251(a.Shop) > cp::toCp1251(b.Shop);
}

void TRepOstSh::add(int32_t a, double ok, double zs, double rs, double sk, double szs, double srs) {
  // The invoice's account may lie outside the names: those sales count in
  // the total only.
  if (a >= 0 && a <= 100) {
    const QString& shop = ShName[size_t(a)];
    // The search goes by name, so a second account with the same name adds to the row already
    // there.
    auto it = std::find_if(StGInfo.begin(), StGInfo.end(), [&](const TRecOstSh& r) { return r.Shop == shop; });
    if (it == StGInfo.end()) {
      TRecOstSh r = TRecOstSh::CreateNew(shop, 0, 0, 0, 0, 0, 0, false);
      // Inserting at the sorted place keeps the list in order throughout, with no sort at the end:
      // "B" goes between "A" and "C". The total is not in the list yet at this point.
      auto at = std::upper_bound(StGInfo.begin(), StGInfo.end(), r,
                                 [](const TRecOstSh& x, const TRecOstSh& y) { return StGInfoCompXE(y, x); });
      // The insertion may move the rows, so the iterator it returns is the one to go on with.
      it = StGInfo.insert(at, r);
    }
    it->OstKol += ok, it->ZSum += zs, it->RSum += rs, it->SaleKol += sk, it->SaleZSum += szs, it->SaleRSum += srs;
  }
  itog_.OstKol += ok, itog_.ZSum += zs, itog_.RSum += rs, itog_.SaleKol += sk, itog_.SaleZSum += szs,
      itog_.SaleRSum += srs;
}

void TRepOstSh::Work(bool sql) {
  StGInfo.clear();
  const QString find = EdFind.trimmed().toUpper().left(255);
  // With nothing to search for, the grid gets its headings only; an empty text would otherwise
  // match every name.
  if (find.isEmpty()) {
    FillGrid();
    return;
  }
  // Has to be reset before the passes, because add sums into it on every hit.
  itog_ = TRecOstSh::CreateNew(QStringLiteral("Итого"), 0, 0, 0, 0, 0, 0, true);
  {
    ScopedVideo shown(Passes.video);
    // Held by pointer because it is needed for the data folder only. It spans both passes, so
    // stock and sales are read under one lock.
    std::unique_ptr<FlatStoreLocker> lock;
    if (!sql) lock = std::make_unique<FlatStoreLocker>(FlatLockRead);
    Passes.stock(sql, [&](const QString& t, const Baz& b, int a, double q) {
      // Stock fills the first three sums and leaves the sales at zero: 5 pieces with z_c 10 and
      // p_c 14 add 5, 50 and 70.
      if (t.contains(find)) add(a, q, b.z_c() * q, b.p_c() * q, 0, 0, 0);
    });
    Passes.sales(sql, [&](const QString& t, int32_t h, const Prihod_2& l) {
      // Sales fill the other three sums: 2 pieces with cz 10 and czg 15 add 2, 20 and 30.
      if (t.contains(find)) add(h, 0, 0, 0, l.kol(), l.kol() * l.cz(), l.kol() * l.czg());
    });
  }
  // Appended after both passes, which puts the total below the sorted shops.
  StGInfo.push_back(itog_);
  FillGrid();
}

void TRepOstSh::FillGrid() {
  Grid.clear();
  Grid.resize(int(StGInfo.size()) + 1, 9);
  Grid.fixedRows = 1;
  const char* head[] = {"", "", "Ост. кол-во", "Ост. закуп.сумма", "Ост. прод.сумма", "Прод. кол-во", "Прод. закуп. сумма",
                        "Прод. сумма", "Наценка"};
  for (int c = 0; c < 9; ++c) {
    Grid.cell(c, 0) = QString::fromUtf8(head[c]);
    Grid.widthsPx.push_back(c == 0 ? 50 : c == 1 ? 250 : 75);
  }
  for (size_t i = 0; i < StGInfo.size(); ++i) {
    const TRecOstSh& r = StGInfo[i];
    const int row = int(i) + 1;
    Grid.cell(0, row) = QString::number(row);
    Grid.cell(1, row) = r.Shop;
    // The last value is the markup, sales sum less purchase sum: 30 and 20 give 10. The seven
    // values fill columns 2 to 8.
    const double v[] = {r.OstKol, r.ZSum, r.RSum, r.SaleKol, r.SaleZSum, r.SaleRSum, r.SaleRSum - r.SaleZSum};
    for (int c = 0; c < 7; ++c) Grid.cell(c + 2, row) = QLatin1Char(' ') + whole(v[c]);
  }
}

// Splits at semicolons and commas, while quotes protect a separator inside a name. LG; "A,B";
// "C""D" gives three parts: LG, A,B and C"D. The result is sorted, so the typed order is lost.
QStringList TRepOstShBrand::BrandList(const QString& text) {
  QStringList parts;
  QString cur;
  int i = 0;
  const int n = int(text.size());
  while (i <= n) {
    // One part: a quoted text or the characters up to the next separator.
    while (i < n && text[i] == QLatin1Char(' ')) ++i;
    cur.clear();
    if (i < n && text[i] == QLatin1Char('"')) {
      ++i;
      while (i < n) {
        if (text[i] == QLatin1Char('"')) {
          // A doubled quote stands for one quote character, a single one ends the quoted text. If
          // the closing quote is absent, the part runs to the end of the text.
          if (i + 1 < n && text[i + 1] == QLatin1Char('"')) {
            cur += QLatin1Char('"');
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        cur += text[i++];
      }
      while (i < n && text[i] != QLatin1Char(';') && text[i] != QLatin1Char(',')) cur += text[i++];
    } else {
      while (i < n && text[i] != QLatin1Char(';') && text[i] != QLatin1Char(',')) cur += text[i++];
    }
    // Whatever follows a closing quote up to the separator has been joined to the part. Trimming
    // applies to quoted text too, and blank parts are dropped.
    const QString t = cur.trimmed();
    if (!t.isEmpty()) parts << t;
    ++i;  // past the separator
  }
  std::sort(parts.begin(), parts.end(), KeyTextOrder{});
  return parts;
}

// Returns the sums of one brand in one shop, starting them at zero on first use. Layout builds the
// same "brand=shop" key for its lookup, so the two places must change together.
TRecOstSh& TRepOstShBrand::row(const QString& brand, const QString& shop) {
  const QString key = brand + QLatin1Char('=') + shop;
  auto it = L.find(key);
  if (it == L.end()) it = L.emplace(key, TRecOstSh::CreateNew(shop, brand, 0, 0, 0, 0, 0, 0, false)).first;
  return it->second;
}

void TRepOstShBrand::Work(bool sql) {
  Grid.clear();
  // This small empty grid is what remains on show when the searched text is blank.
  Grid.resize(2, 2);
  Grid.widthsPx = {40, 200};
  L.clear();
  const QString text = EdFind.trimmed().toUpper().left(255);
  if (text.isEmpty()) return;
  const QStringList brands = BrandList(text);
  {
    ScopedVideo shown(Passes.video);
    std::unique_ptr<FlatStoreLocker> lock;
    if (!sql) lock = std::make_unique<FlatStoreLocker>(FlatLockRead);
    Passes.stock(sql, [&](const QString& t, const Baz& b, int a, double q) {
      // The loop does not stop at the first hit: with the brands "LG" and "LG TV", a name holding
      // "LG TV" counts under both. Brand rows can therefore overlap, and adding them up may count
      // goods twice.
      for (const QString& w : brands)
        if (t.contains(w)) {
          TRecOstSh& r = row(w, ShName[size_t(a)]);
          r.OstKol += q, r.ZSum += b.z_c() * q, r.RSum += b.p_c() * q;
        }
    });
    Passes.sales(sql, [&](const QString& t, int32_t h, const Prihod_2& l) {
      if (h < 0 || h > 100) return;  // no name to file them under
      for (const QString& w : brands)
        if (t.contains(w)) {
          TRecOstSh& r = row(w, ShName[size_t(h)]);
          r.SaleKol += l.kol(), r.SaleZSum += l.kol() * l.cz(), r.SaleRSum += l.kol() * l.czg();
        }
    });
  }
  Layout(brands);
}

// Lays out k lines per brand, with the label in column 1, shops from column 2 and the total last.
// Two shops give five columns.
void TRepOstShBrand::Layout(const QStringList& brands) {
  std::set<QString> seen;
  QStringList shops;
  for (const auto& [key, r] : L)
    if (seen.insert(r.Shop).second) shops << r.Shop;
  std::sort(shops.begin(), shops.end(), KeyTextOrder{});
  // Must equal the number of lines switched on in the table below, as the row positions are
  // computed from it.
  const int k = (CBoxSale ? 4 : 0) + (CBoxOst ? 3 : 0);
  const int cols = int(shops.size()) + 3;
  Grid.clear();
  Grid.resize(int(brands.size()) * k + 1, cols);
  Grid.fixedRows = 1;
  Grid.setWidth(0, 40);
  Grid.setWidth(1, 200);
  for (int i = 0; i < int(shops.size()); ++i) Grid.cell(2 + i, 0) = shops[i];
  Grid.cell(cols - 1, 0) = QStringLiteral("Итого");
  // With both groups of figures switched off there are no rows to fill, only the headings.
  if (k == 0) return;
  struct Line {
    bool on;
    const char* label;
    double (*value)(const TRecOstSh&);
  };
  const Line lines[] = {
      {CBoxSale, " / Прод. кол-во", [](const TRecOstSh& r) { return r.SaleKol; }},
      {CBoxSale, " / Прод. закуп. сумма", [](const TRecOstSh& r) { return r.SaleZSum; }},
      {CBoxSale, " / Прод. сумма", [](const TRecOstSh& r) { return r.SaleRSum; }},
      {CBoxSale, " / Наценка", [](const TRecOstSh& r) { return r.SaleRSum - r.SaleZSum; }},
      {CBoxOst, " / Ост. кол-во", [](const TRecOstSh& r) { return r.OstKol; }},
      {CBoxOst, " / Ост. закуп.сумма", [](const TRecOstSh& r) { return r.ZSum; }},
      {CBoxOst, " / Ост. прод.сумма", [](const TRecOstSh& r) { return r.RSum; }},
  };
  for (int b = 0; b < int(brands.size()); ++b) {
    TRecOstSh total;
    // Row 0 holds the headings. With all seven lines on, the third brand starts at row 15.
    int row0 = b * k + 1;
    int j = 0;
    for (const Line& ln : lines)
      if (ln.on) Grid.cell(1, row0 + j++) = brands[b] + QString::fromUtf8(ln.label);
    for (int s = 0; s < int(shops.size()); ++s) {
      auto it = L.find(brands[b] + QLatin1Char('=') + shops[s]);
      // A brand with no hit in a shop leaves the cells empty, which sets it apart from a computed
      // zero.
      if (it == L.end()) continue;
      const TRecOstSh& r = it->second;
      // j counts only the lines switched on and restarts for each column, so label, shops and
      // total of a line meet in the same row.
      j = 0;
      for (const Line& ln : lines)
        if (ln.on) Grid.cell(2 + s, row0 + j++) = whole(ln.value(r));
      total.OstKol += r.OstKol, total.ZSum += r.ZSum, total.RSum += r.RSum;
      total.SaleKol += r.SaleKol, total.SaleZSum += r.SaleZSum, total.SaleRSum += r.SaleRSum;
    }
    j = 0;
    // The lines are computed from the summed figures, so the markup total is total sales less
    // total purchase cost.
    for (const Line& ln : lines)
      if (ln.on) Grid.cell(cols - 1, row0 + j++) = whole(ln.value(total));
  }
}

// One text shared by the whole program, empty until something is stored through the reference.
QString& SelectBrand::SelBrands() {
  static QString s;
  return s;
}

void SelectBrand::Load(const QString& sel) {
  items.clear();
  for (const TGrupName& g : namedLists().FacetNames)
    if (g.Kod() > 0) items << g.Name().trimmed();
  std::sort(items.begin(), items.end(), KeyTextOrder{});
  // Filled after the sort because a tick belongs to a position in items, not to a name.
  ticked.assign(size_t(items.size()), false);
  // Separators around both texts allow only whole names to match: "LG" is not ticked by
  // "LGE;SONY". Case and spaces must agree exactly.
  const QString all = QLatin1Char(';') + sel + QLatin1Char(';');
  for (int i = 0; i < items.size(); ++i) ticked[size_t(i)] = all.contains(QLatin1Char(';') + items[i] + QLatin1Char(';'));
}

// Joins the ticked names in list order with semicolons between them and none at the end, the form
// that Load takes. Nothing ticked gives an empty text.
QString SelectBrand::Selected() const {
  QString s;
  for (int i = 0; i < items.size(); ++i)
    if (ticked[size_t(i)]) {
      if (!s.trimmed().isEmpty()) s += QLatin1Char(';');
      s += items[i];
    }
  return s;
}

}  // namespace lmw::reports
