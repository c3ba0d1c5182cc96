/*
 * Builds a grid of goods sold in a period against the account names that sold them, reading either
 * flat files or the database. Work clears the previous run, one of two passes fills the shared
 * lists, and PrintGrid lays them out. In both passes sales come first, because transfer dates,
 * ratings and stock are attached only to cells and goods rows the sales created. Sales figures
 * live in StGRep, one cell per account and goods key, while the rows in ListT carry the rating and
 * the stock. FillShNames has to run before Work, which reads the account names but never loads
 * them.
 */
#include "reports/sales/cubes/CubeSh.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

#include "base/text/CodePage.h"
#include "base/Dates.h"
#include "base/dates/FormatSettings.h"
#include "base/Globals.h"
#include "base/NumberText.h"
#include "base/text/StrUtils.h"
#include "clients/KlientDir.h"
#include "clients/KlientLookups.h"
#include "common/AccessChecks.h"
#include "common/GoodsNames.h"
#include "db/dm/Clients.h"
#include "db/dm/Docs.h"
#include "db/dm/Goods.h"
#include "db/dm/Journals.h"
#include "db/dm/Reports.h"
#include "db/docs/KeptHeadLines.h"
#include "db/QueryWalk.h"
#include "model/RowHelpers.h"
#include "model/clients/KlientLookup.h"
#include "model/journals/OperList.h"
#include "platform/fb/Query.h"
#include "platform/fs/Path.h"
#include "reports/framework/RepConditions.h"
#include "reports/framework/RepCopy.h"
#include "reports/framework/RepStorage.h"
#include "reports/sales/hits/Rating.h"
#include "reports/sales/SalesRepStorage.h"
#include "reports/sales/SalesText.h"
#include "store/DocumentWalk.h"
#include "store/FileTable.h"
#include "store/records/RecordsDocs.h"
#include "store/records/RecordsGoods.h"
#include "store/StockRecords.h"
#include "store/TypedFile.h"
#include "store/lock/FlatStoreLock.h"

namespace lmw::reports {

using namespace salestext;

namespace {

// "##0.##": up to two decimals, no trailing zeros.
QString upTo2(double v) {
  // Two decimals are made first and then cut back: 12.50 becomes 12.5 and 3.00 becomes 3. Zeros
  // are stripped only when a decimal separator is present, so 100 keeps its own.
  QString t = FormatFixed(0, 2, v, DefaultFormatSettings());
  const QChar dec = DefaultFormatSettings().DecimalSeparator;
  if (t.contains(dec)) {
    while (t.endsWith(QLatin1Char('0'))) t.chop(1);
    if (t.endsWith(dec)) t.chop(1);
  }
  // A small negative such as -0.001 would otherwise be left as -0 after the zeros are cut.
  return t == QStringLiteral("-0") ? QStringLiteral("0") : t;
}

QString dateText(TDateTime d) {
  const TFormatSettings& fs = DefaultFormatSettings();
  return FormatDateTimeSettings(fs.ShortDateFormat, d, fs);
}

// Adding and looking up must both build the key here: account 41 with goods key 1205 gives
// 41-1205.
QString itemKey(const QString& nameSh, const QString& key) { return nameSh + QLatin1Char('-') + key; }

}  // namespace

void LoadCubeShNamesFile(std::array<QString, 101>& names) {
  for (int i = 0; i <= 100; ++i) {
    const QString dop = DopNameKS(i).trimmed();
    names[size_t(i)] = !dop.isEmpty() ? dop : NameKl(i, false).trimmed();
  }
}

// The names go into the list in code order, so position i in what UpdateShName receives is account
// code i, blanks included.
void LoadCubeShNamesSQL(std::array<QString, 101>& names) {
  const auto loaded = DataModClients().LoadShName(false);
  QStringList all;
  for (int i = 0; i <= 100; ++i) all << (names[size_t(i)] = loaded[size_t(i)]);
  DataModJournals().UpdateShName(all);
}

template <>
void SalesRepStorageSide<StoreSide::File>::LoadCubeShNames(std::array<QString, 101>& names) {
  LoadCubeShNamesFile(names);
}
template <>
void SalesRepStorageSide<StoreSide::Sql>::LoadCubeShNames(std::array<QString, 101>& names) {
  LoadCubeShNamesSQL(names);
}

void TRepCubeSh::FillShNames() { salesRepStorage().LoadCubeShNames(ShName); }

// Keeps the first occurrence of each name, in account code order. The comparison is
// case-sensitive, and all unnamed codes together give one empty entry.
QStringList TRepCubeSh::ShListItems() const {
  QStringList out;
  for (const QString& n : ShName)
    if (!out.contains(n)) out << n;
  return out;
}

QString TRepCubeSh::ShNameOf(int32_t h) const {
  // A code outside the table has no name (and reads nothing past it).
  return h >= 0 && h <= 100 ? ShName[size_t(h)] : QString();
}

// Both the filter and the name are wrapped in semicolons, so only whole names match: a filter of
// ;41.1; does not let 41 through. Case is ignored, and an empty filter passes every account.
bool TRepCubeSh::AccountPasses(const QString& name) const {
  return filter_.isEmpty() || filter_.contains(QLatin1Char(';') + name.toUpper() + QLatin1Char(';'));
}

// Returns the cell of this account and goods key. A missing one is created when FlagAdd is set,
// otherwise the result is nullptr.
TRecCubeSh* TRepCubeSh::Find(const Prihod_2& tl, const QString& FindNameSh, bool FlagAdd) {
  const QString key = TRecCubeSh::KeyOf(tl, C.CBoxName);
  if (TRecCubeSh** c = ListItems.value(itemKey(FindNameSh, key))) return *c;
  if (!FlagAdd) return nullptr;
  StGRep.push_back(std::make_unique<TRecCubeSh>(TRecCubeSh::CreateNul(tl, C.CBoxName, FindNameSh)));
  // StGRep owns the cell and ListItems only points to it. The pointer stays valid while the vector
  // grows because each cell is allocated separately.
  ListItems.add(itemKey(FindNameSh, key), StGRep.back().get());
  return StGRep.back().get();
}

TRecCubeSh* TRepCubeSh::Find(const QString& SelNN, const QString& FindNameSh) {
  TRecCubeSh** c = ListItems.value(itemKey(FindNameSh, SelNN));
  return c ? *c : nullptr;
}

double TRepCubeSh::FindG(const QString& NN, const QString& FindNameSh, TDateTime& D, double& Sum1, double& Sum2,
                         double& Sum3, QString& InfoS) const {
  // The outputs are reset before the lookup, so a pair without sales gives zeros and empty text
  // instead of the caller's earlier values.
  D = 0, Sum1 = Sum2 = Sum3 = 0;
  InfoS.clear();
  const TRecCubeSh* const* f = ListItems.value(itemKey(FindNameSh, NN));
  if (!f) return 0;
  const TRecCubeSh& c = **f;
  D = c.Dat, Sum1 = c.SumZ, Sum2 = c.SumR, Sum3 = c.SumU, InfoS = c.Prim;
  return c.Kol;
}

// Adds one figure over all matching sales cells. Codes 2 to 5 choose a sum; any other code, such
// as the 1 PrintGrid passes, gives the quantity.
double TRepCubeSh::FindSum(const QString& NN, const QString* FindNameSh, int Code) const {
  long double s = 0;
  for (const auto& c : StGRep) {
    if (!NN.isEmpty() && c->NN != NN) continue;
    if (FindNameSh && CompareKeyText(c->NameSh, *FindNameSh) != 0) continue;
    switch (Code) {
      case 2: s += c->SumZ; break;
      case 3: s += c->SumR; break;
      case 4: s += c->SumU; break;
      case 5: s += c->SumOpt2; break;
      default: s += c->Kol;
    }
  }
  return double(s);
}

// rowAt_ holds positions in ListT, so it must be rebuilt whenever ListT is reordered, as both
// passes do after sorting.
TRecCubeSh* TRepCubeSh::goodsRow(const QString& key) {
  const auto f = rowAt_.find(key);
  return f == rowAt_.end() ? nullptr : ListT[f->second].second.get();
}

// Adds one sales line to its account cell and makes sure the goods has a row. A line of 3 units at
// cz 10 and czg 12 adds 3 to Kol, 30 to SumZ and 36 to SumR.
void TRepCubeSh::addSale(const Prihod_2& t, const QString& nameSh, TDateTime d) {
  TRecCubeSh* c = Find(t, nameSh, true);
  const long double q = t.kol();
  c->Kol = R48(c->Kol + q);
  c->SumZ = R48(c->SumZ + q * t.cz());
  c->SumR = R48(c->SumR + q * t.czg());
  // The accounting and second wholesale sums and the serial numbers come
  // from the line in both modes, so that the accounting columns and the
  // discount mark read alike from the files and the database.
  c->SumU = R48(c->SumU + q * t.cen());
  c->SumOpt2 = R48(c->SumOpt2 + q * t.opt2());
  if (C.CBoxSN) c->Prim += dateText(d) + QLatin1Char(' ') + CommaTextValueSN(t.prim()) + QStringLiteral(" ; ");
  // Only the key is used: PrintGrid makes a column group from each name and ignores the value.
  ListSh.add(nameSh, 0);
  const QString key = TRecCubeSh::KeyOf(t, C.CBoxName);
  const QString name = TrimStrMode(t.name(), 5);
  // The row takes the name of the line read last, which shows when rows are keyed by goods code
  // and the name varies between documents.
  if (const auto f = rowAt_.find(key); f != rowAt_.end()) {
    ListT[f->second].first = name;
    return;
  }
  // The index is taken before the row is appended, so the current size is the new row's position.
  rowAt_.emplace(key, ListT.size());
  // The goods row starts without sales figures; its quantity and sums are filled later by addStock
  // and mean stock, not sales.
  ListT.emplace_back(name, std::make_unique<TRecCubeSh>(TRecCubeSh::CreateNul(t, C.CBoxName, QString())));
}

void TRepCubeSh::Work() {
  FName = C.EdName.trimmed().toUpper();
  // ListItems points into StGRep, so the two must be emptied together before anything looks up a
  // cell.
  StGRep.clear();
  ListT.clear();
  rowAt_.clear();
  ListSh.clear();
  ListItems.clear();
  const TParamRec& p = ParamRec();
  // The file pass takes datb as included and date as excluded: 1 January and 1 February cover
  // sales through 31 January.
  datb = EncodeDateSafe(p.db, p.mb, p.gb);
  date = EncodeDateSafe(p.de, p.me, p.ge);
  filter_.clear();
  for (const QString& n : C.CheckedSh) filter_ += n.toUpper() + QLatin1Char(';');
  // Ticking A and B gives ;A;B; here. A single ticked empty name gives ;; which passes only
  // unnamed accounts, whereas no ticks leave the filter empty and pass all.
  if (!filter_.trimmed().isEmpty()) filter_.prepend(QLatin1Char(';'));
  else filter_.clear();
  ProgressHide hide{progress};
  if (progress) progress(1, 0);
  // On the file side the read lock and the copy switch last until SetNkFile returns, the lock
  // being released first. The grid is then built from the lists in memory.
  repStorage().RunTwin(
      [&] {
        RepCopySwitch copy;
        copy.UseCopy();
        FlatStoreLocker lock(FlatLockRead);
        SetNkFile();
      },
      [&] { SetNkSQL(); });
  PrintGrid();
}

void TRepCubeSh::readTransferFiles(const QString& zPath, const QString& tPath) {
  forEachDocument<Vdok_1>(zPath, tPath, [&](const Vdok_1& h, auto lines) {
    if (!counts(h) || ShNameOf(h.hi()) == ShNameOf(h.hp())) return;
    const TDateTime d = EncodeDateSafe(h.d(), h.m(), h.g());
    for (const Prihod_2& l : lines()) transferLine(TRecCubeSh::KeyOf(l, C.CBoxName), ShNameOf(h.hp()), d, false);
  });
}

// Moves a cell's date forward, never back: after 5 March a transfer of 2 March changes nothing.
// Goods not sold from the receiving account have no cell and are passed over. The end of the
// period limits the date only when sql is set.
void TRepCubeSh::transferLine(const QString& key, const QString& nameSh, TDateTime d, bool sql) {
  TRecCubeSh* c = Find(key, nameSh);
  if (c && d > c->Dat && (!sql || d < date)) c->Dat = d;
}

void TRepCubeSh::SetNkFile() {
  // The sales headers are stage 1 of 4, so this walk moves the progress from 0 to 25 percent.
  HeaderGauge gauge(progress, fileTable().nz_a.path, Naklad_1::kSize, 1, 4);
  const bool userRep = globals().UserRep;
  forEachDocument<Naklad_1>(fileTable().nz_a.path, fileTable().nt_a.path, [&](const Naklad_1& h, auto lines) {
    gauge.next();
    const TDateTime d = EncodeDateSafe(h.d(), h.m(), h.g());
    if (userRep && !operList().IsAccessR(KlientDir().RightKl(h.h()), h.h(), false)) return;
    if (!counts(h) || !(datb <= d && d < date)) return;
    // The name is looked up by the header's own code rather than in ShName, so codes above 100 can
    // be named here too.
    QString nameSh = DopNameKS(h.h()).trimmed();
    if (nameSh.isEmpty()) nameSh = NameKl(h.h(), false).trimmed();
    if (!AccountPasses(nameSh)) return;
    for (const Prihod_2& t : lines()) {
      if (!IsGrupRight(t.s())) continue;
      // FName was upper-cased in Work, which makes this a case-insensitive search for a part of
      // the name.
      if (!FName.isEmpty() && !t.name().toUpper().contains(FName)) continue;
      addSale(t, nameSh, d);
    }
  });
  // Rows with equal names stay in the order they first appeared.
  std::stable_sort(ListT.begin(), ListT.end(), [](const auto& a, const auto& b) { return KeyTextLess(a.first, b.first); });
  rowAt_.clear();
  // Sorting made the stored positions stale. Walking backwards leaves the lowest position if a key
  // occurs more than once.
  for (size_t i = ListT.size(); i-- > 0;) rowAt_[ListT[i].second->NN] = i;
  if (C.CBoxDat) {
    if (progress) progress(1, 25);
    readTransferFiles(fileTable().vz_a.path, fileTable().vt_a.path);
    const QString arh = fs::resolveNoCase(fs::joinPath(globals().DirBase, QStringLiteral("\\vd_arhiv")));
    if (QFileInfo(arh).isDir()) {
      // Each archive subfolder is read only when both its header and line files exist. The order
      // of folders does not affect the result, because transferLine keeps the latest date.
      const QStringList subs = QDir(arh).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
      for (int i = 0; i < subs.size(); ++i) {
        // The archives share 50 to 75 percent: with two folders the steps are 62 and 75.
        if (progress) progress(1, 50 + 25 * (i + 1) / int(subs.size()));
        const QString z = fs::resolveNoCase(arh + QLatin1Char('/') + subs[i] + QStringLiteral("/vz_a.dat"));
        const QString t = fs::resolveNoCase(arh + QLatin1Char('/') + subs[i] + QStringLiteral("/vt_a.dat"));
        if (QFileInfo::exists(z) && QFileInfo::exists(t)) readTransferFiles(z, t);
      }
    }
  }
  takeRating();
  if (progress) progress(1, 75);
  TypedFile<Baz> baza(fileTable().baza.path);
  KccFile kcc = KccFile::live();
  baza.open();
  kcc.open();
  const qint64 n = baza.count();
  // Stock is read in blocks of 4096 records, the last one shortened: 5000 records give 4096 and
  // then 904.
  for (qint64 i = 0; i < n; i += 4096)
    for (const Baz& b : baza.readMany(i, std::min<qint64>(4096, n - i))) {
      // The key has to come out the same as the one addSale stored for the goods, or the stock
      // finds no row.
      const QString key = C.CBoxName ? TrimStrMode(b.name(), 5) : QString::number(TruncInt32(b.model()));
      // Checked before the quantity is fetched, to spare that lookup for goods without sales.
      if (!goodsRow(key)) continue;
      addStock(key, kcc.GetKccKolAll(b.uk()), b.z_c(), b.p_c());
    }
  kcc.close();
  baza.close();
}

// Adds one stock record to its goods row. Records sharing a key accumulate: 2 units at zc 10 and 3
// at zc 12 give Kol 5 and SumZ 56. Goods without a row are ignored, so the report shows stock only
// for goods sold.
void TRepCubeSh::addStock(const QString& key, double q, double zc, double pc) {
  TRecCubeSh* r = goodsRow(key);
  if (!r) return;
  const long double lq = q;
  r->Kol = R48(r->Kol + lq);
  r->SumZ = R48(r->SumZ + lq * zc);
  r->SumR = R48(r->SumR + lq * pc);
  r->SumU = R48(r->SumU + lq * pc);
}

void TRepCubeSh::SetNkSQL() {
  const std::set<int> none;
  if (progress) progress(1, 25);
  // Each result row carries both the header and one line, so the access and account tests are
  // repeated for every line. Without a query the sales part is skipped.
  if (fb::Query* z = opened(DataModReports().SelectRepNklNoBuf(datb, date, -1, 1000, -1, -1, QString(), QString(),
                                                               groupBits(none), groupBits(none), true, false, nullptr,
                                                               false, false))) {
    const bool userRep = globals().UserRep;
    while (!z->eof()) {
      const Naklad_1 h = TDmDocs::FieldsToZagNkl(*z);
      const QString nameSh = ShNameOf(h.h());
      if ((!userRep || operList().IsAccessR(KlientDir().RightKl(h.h()), h.h(), false)) && AccountPasses(nameSh)) {
        const Prihod_2 t = TDmDocs::FieldsToRecTlDadez(*z);
        if (FName.isEmpty() || t.name().toUpper().contains(FName))
          addSale(t, nameSh, EncodeDateSafe(h.d(), h.m(), h.g()));
      }
      z->next();
    }
    z->close();
  }
  std::stable_sort(ListT.begin(), ListT.end(), [](const auto& a, const auto& b) { return KeyTextLess(a.first, b.first); });
  rowAt_.clear();
  for (size_t i = ListT.size(); i-- > 0;) rowAt_[ListT[i].second->NN] = i;
  if (C.CBoxDat) {
    if (progress) progress(1, 30);
    const bool brosk = globals().ConfigCode == QStringLiteral("Brosk");
    TDmReports& dm = DataModReports();
    // The transfers that count, then all their lines in one statement of
    // the same transaction, not one a transfer: the latest date is the same
    // in any order. A transfer on one account never moves between two names.
    struct Move {
      TDateTime d;
      QString into;
    };
    // A line's key is its name or its goods code.
    static const TlColumnSet kNames = {"NAME"}, kCodes = {"NN"};
    // A header answered with nullopt is dropped; for the others the kept Move supplies the account
    // and date to each of their lines. Only the column needed for the key is requested.
    forEachKeptHeadLine<Move>(
        dm.SelectRepVnkAllNoBuf(), QStringLiteral("VZ_ID"),
        [&](const fb::Query& z) -> std::optional<Move> {
          const Vdok_1 h = TDmDocs::FieldsToZagVnk(z);
          if (!counts(h) || (brosk && h.prov() == 15) || ShNameOf(h.hi()) == ShNameOf(h.hp())) return std::nullopt;
          return Move{EncodeDateSafe(h.d(), h.m(), h.g()), ShNameOf(h.hp())};
        },
        C.CBoxName ? kNames : kCodes,
        [&](fb::Transaction& T, const TlColumnSet& c) { return dm.SelectRepVnkTlAllTrans(T, false, c); },
        [&](int32_t, const Move& m, const Prihod_2& t) {
          transferLine(TRecCubeSh::KeyOf(t, C.CBoxName), m.into, m.d, true);
        });
    if (progress) progress(1, 35);
    // Archived transfers come with accounts, goods and date in one row, so no header has to be
    // matched.
    if (fb::Query* a = opened(DataModJournals().SelectRepArhVnk(false))) {
      while (!a->eof()) {
        const int32_t hi = a->asInt(QStringLiteral("VZ_HI")), hp = a->asInt(QStringLiteral("VZ_HP"));
        if (ShNameOf(hi) != ShNameOf(hp)) {
          const QString key = C.CBoxName ? TrimStrMode(a->asText(QStringLiteral("NAME")), 5)
                                         : QString::number(a->asInt(QStringLiteral("NN")));
          transferLine(key, ShNameOf(hp), a->asDateTime(QStringLiteral("VZ_DAT")), true);
        }
        a->next();
      }
      a->close();
    }
  }
  takeRating();
  if (progress) progress(1, 50);
  // No check for sold goods is made here, since addStock drops the rest itself.
  forEachRow(DataModGoods().SelectBazaFromRepWithCount(-1, KccSet{}, true), nullptr, [&](const fb::Query& q) {
    const Baz b = TDmGoods::FieldsToBaz(q);
    const QString key = C.CBoxName ? TrimStrMode(b.name(), 5) : QString::number(TruncInt32(b.model()));
    addStock(key, TDmGoods::FieldsToBazaKol(q), b.z_c(), b.p_c());
  });
}

void TRepCubeSh::takeRating() {
  const QString path = fileTable().rating.path;
  QFile f(path);
  // Without a readable rating file the rows keep the rating they were created with.
  if (!f.open(QIODevice::ReadOnly)) return;
  TextKeyMap<int> ranks(KeyCase::Insensitive, KeyDuplicates::Ignore);
  for (const QByteArray& raw : f.readAll().split('\n')) {
    // Splitting at line feeds leaves a carriage return on lines with Windows endings, which would
    // otherwise stay in the text to be parsed.
    const QString line = cp::fromCp1251(raw).remove(QLatin1Char('\r'));
    if (line.isEmpty()) continue;
    const auto [name, rank] = RatingLine(line);
    ranks.add(name, rank);
  }
  // Ratings are matched by trimmed name even when rows are keyed by code, so two codes with one
  // name get the same rating.
  for (auto& [name, row] : ListT)
    if (const int* r = ranks.value(TrimStrMode(name, 5))) row->Rating = *r;
}

// Lays out the grid from the filled lists: l leading columns, g columns for each account, then the
// totals. With two sums and the date on and serial numbers off, g is 4 and l is 5; two accounts
// then start at columns 5 and 9, the totals at 13, and there are 16 columns.
void TRepCubeSh::PrintGrid() {
  const bool z = C.CBoxSumZ, r = C.CBoxSumR, u = C.CBoxSumU, dat = C.CBoxDat, sn = C.CBoxSN;
  const int sums = int(z) + int(r) + int(u);
  const int g = 1 + sums + int(dat) + int(sn), l = 3 + sums;
  std::vector<QString> accounts;
  for (const auto& [name, v] : ListSh) accounts.push_back(name);
  const int na = int(accounts.size());
  // The two extra rows are the heading and the totals.
  const int cols = na * g + l + 1 + sums, rows = int(ListT.size()) + 2;
  StGrid = RepGrid{};
  StGrid.resize(rows, cols);
  StGrid.widthsPx.assign(size_t(cols), 65);
  StGrid.setWidth(0, 250);
  StGrid.fixedRows = 1;
  StGrid.cell(0, 0) = QStringLiteral("  Наименование");
  StGrid.cell(1, 0) = QStringLiteral("Рейтинг");
  StGrid.cell(2, 0) = QStringLiteral("Остаток");
  const QString zh = QStringLiteral("Сумма(з.ц.)"), rh = QStringLiteral("Сумма(р.ц.)"), uh = QStringLiteral("Сумма(уч.ц.)");
  // Returns the next free column. The order here must match writeSums, or figures end up under the
  // wrong headings.
  auto sumHeads = [&](int c) {
    if (z) StGrid.cell(c++, 0) = zh;
    if (r) StGrid.cell(c++, 0) = rh;
    if (u) StGrid.cell(c++, 0) = uh;
    return c;
  };
  sumHeads(3);
  const int tot = na * g + l;
  StGrid.cell(tot, 0) = QStringLiteral("Итого");
  sumHeads(tot + 1);
  // A group runs quantity, date, sums, serial numbers; the loop filling the goods rows steps
  // through the same order.
  for (int k = 0; k < na; ++k) {
    int c = g * k + l;
    StGrid.cell(c++, 0) = accounts[size_t(k)];
    if (dat) StGrid.cell(c++, 0) = QStringLiteral("Дата");
    c = sumHeads(c);
    if (sn) {
      StGrid.cell(c, 0) = QStringLiteral("Дата и серийный номер");
      StGrid.setWidth(c, 150);
    }
  }
  auto writeSums = [&](int row, int c, double sz, double sr, double su) {
    if (z) StGrid.cell(c++, row) = upTo2(sz);
    if (r) StGrid.cell(c++, row) = upTo2(sr);
    if (u) StGrid.cell(c++, row) = upTo2(su);
    return c;
  };
  for (size_t i = 0; i < ListT.size(); ++i) {
    const int row = int(i) + 1;
    const TRecCubeSh& t = *ListT[i].second;
    // The accounting and second wholesale sums passed here cover the goods over all accounts.
    StGrid.cell(0, row) = TovNameDiscount(ListT[i].first, true, FindSum(t.NN, nullptr, 4), FindSum(t.NN, nullptr, 5));
    StGrid.cell(1, row) = QString::number(t.Rating);
    // Goods with no stock leave the quantity and its sums blank instead of showing zeros.
    if (!IsRowZero(t.Kol)) {
      StGrid.cell(2, row) = upTo2(t.Kol);
      writeSums(row, 3, t.SumZ, t.SumR, t.SumU);
    }
    for (int k = 0; k < na; ++k) {
      TDateTime d = 0;
      double s1 = 0, s2 = 0, s3 = 0;
      QString info;
      const double q = FindG(t.NN, accounts[size_t(k)], d, s1, s2, s3, info);
      // The whole group stays blank when the quantity nets to zero, even if its sums do not.
      if (IsRowZero(q)) continue;
      int c = g * k + l;
      StGrid.cell(c++, row) = upTo2(q);
      // A goods item never transferred into the account has no date.
      if (dat) StGrid.cell(c++, row) = d > 0 ? dateText(d) : QString();
      c = writeSums(row, c, s1, s2, s3);
      if (sn) StGrid.cell(c, row) = info;
    }
    // Row totals are added up from the sales cells, because the row's own figures are stock.
    StGrid.cell(tot, row) = upTo2(FindSum(t.NN, nullptr, 1));
    writeSums(row, tot + 1, FindSum(t.NN, nullptr, 2), FindSum(t.NN, nullptr, 3), FindSum(t.NN, nullptr, 4));
  }
  const int last = rows - 1;
  StGrid.cell(0, last) = QStringLiteral("Итого");
  for (int k = 0; k < na; ++k) {
    const QString& a = accounts[size_t(k)];
    int c = g * k + l;
    StGrid.cell(c++, last) = upTo2(FindSum(QString(), &a, 1));
    // The date column has no total but must be stepped over to keep the sums under their headings.
    if (dat) ++c;
    writeSums(last, c, FindSum(QString(), &a, 2), FindSum(QString(), &a, 3), FindSum(QString(), &a, 4));
  }
  // The grand total covers every goods item and account; the stock columns in this last row stay
  // empty.
  StGrid.cell(tot, last) = upTo2(FindSum(QString(), nullptr, 1));
  writeSums(last, tot + 1, FindSum(QString(), nullptr, 2), FindSum(QString(), nullptr, 3),
            FindSum(QString(), nullptr, 4));
}

}  // namespace lmw::reports
