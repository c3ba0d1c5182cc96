/*
 * Completes the rows that a turnover run has gathered, then prints them as text and lays them out
 * as a grid. SetParam turns the chosen groups into a bit set, which the filters, the queries and
 * the headings all read. After the reading, DopWork drops goods that were not chosen, fills in
 * catalogue texts and figures, optionally converts and merges rows, and loads the extra Varnet
 * figures. Print adds up the totals, writes the text, calls VideoGrid and then empties the rows.
 * StGRep owns the rows and ListRep indexes them by code, so both have to be changed together.
 */
#include "reports/turnover/ObVedomDop.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <bit>
#include <cmath>
#include <unordered_map>

#include "base/Dates.h"
#include "base/Globals.h"
#include "base/NumberText.h"
#include "base/records/Real48.h"
#include "base/SmallProcs.h"
#include "base/text/CodePage.h"
#include "base/text/StrUtils.h"
#include "base/money/Vat.h"
#include "clients/KlientDir.h"
#include "common/office/ReportFrame.h"
#include "common/Utilities.h"
#include "db/dm/Goods.h"
#include "db/dm/Journals.h"
#include "db/dm/Options.h"
#include "db/dm/Reports.h"
#include "db/QueryWalk.h"
#include "model/goods/BzListRec.h"
#include "model/clients/KlientLookup.h"
#include "model/RowHelpers.h"
#include "common/text/ChosenCodes.h"
#include "model/ShortText.h"
#include "reports/framework/FixedText.h"
#include "reports/framework/FlatIndex.h"
#include "reports/framework/RepGrid.h"
#include "reports/framework/RepConditions.h"
#include "reports/framework/RepOptions.h"
#include "reports/framework/RepStorage.h"
#include "reports/turnover/TurnoverStorage.h"
#include "store/FileTable.h"
#include "store/lock/FlatStoreLock.h"
#include "store/NamedLists.h"
#include "store/records/RecordsDocs.h"
#include "store/records/RecordsGoods.h"
#include "platform/fs/RecordFile.h"
#include "store/TypedFile.h"

namespace lmw::reports {

namespace {

// The fixed codes of the Varnet configuration's market figures.
constexpr int32_t kNetMarkCode = 1005;
// The numbers 69, 177, 10 and 36 are also written out in the headings of the grid's market
// columns, so a change here has to be made there too.
constexpr int32_t kMarketAccount = 69;
constexpr int32_t kMarketClientGroup = 177;
constexpr int32_t kMarketFrom = 0, kMarketTo1 = 10, kMarketTo2 = 36;
// LoadNetModels uses just the Real48 number at the start of such a record, but the whole size is
// needed to step from one record to the next.
constexpr int kPriceRecSize = 206;

// Framing both the list and the code in semicolons keeps 12 from matching inside 112: ";112;5;"
// does not contain ";12;". The codes must stand between bare semicolons, since a space beside a
// code inside the list prevents the match. An empty list becomes ";;" and matches nothing.
bool codeInList(const QString& list, int32_t code) {
  const QString framed = QLatin1Char(';') + list.trimmed() + QLatin1Char(';');
  return framed.contains(QLatin1Char(';') + QString::number(code) + QLatin1Char(';'));
}

// While the grid is filled, its figures' texts come from shared blocks
// (tens of thousands of cells) instead of one allocation each.
thread_local RepCellTexts* tGridTexts = nullptr;

// A zero is the same dash in every cell of a width: one text they all share.
QString dashCell(int width, int digits, double v) {
  if (v == 0) {
    // The digit count is left out of these shared texts because a zero prints as the dash whatever
    // the decimals. Other widths go on to the general path below.
    static const QString dash10 = FmtKolZero(10, 0, QStringLiteral("- "), 0);
    static const QString dash11 = FmtKolZero(11, 0, QStringLiteral("- "), 0);
    if (width == 10) return dash10;
    if (width == 11) return dash11;
  }
  // The pointer is set just while VideoGrid fills its cells. A negative length from KolZeroInto
  // means no text was put in the buffer to use, and the allocating FmtKolZero below takes over.
  if (tGridTexts) {
    char16_t b[160];
    const int n = KolZeroInto(b, width, digits, u"- ", v);
    if (n >= 0) return tGridTexts->text(QStringView(b, n));
  }
  return FmtKolZero(width, digits, QStringLiteral("- "), v);
}
// Quantities choose their decimals from the value itself, while sums have two.
QString qtyCell(double v) { return dashCell(10, KolDigits(v), v); }
QString sumCell(double v) { return dashCell(11, 2, v); }
// The planning columns take the quantity decimals of the settings as they stand.
QString planCell(double v) { return dashCell(10, uint8_t(globals().DigitsKol), v); }

}  // namespace

// The component name becomes part of the printed file's name and is also the key under which
// SetUpMovementReport loads the saved day count, so renaming it affects both.
TObVedomDop::TObVedomDop() {
  ComponentName = QStringLiteral("FormRepObVedomDop");
  CBoxZC = true;
}

bool TObVedomDop::Varnet() { return globals().ConfigCode == QLatin1String("Varnet"); }

// An empty set means no limit by group, not an empty report: shown, headingLines and
// LoadMarketInfo all ask this first and skip the group test when it is false.
bool TObVedomDop::groupsChosen() const {
  for (uint8_t b : SetSelGr)
    if (b) return true;
  return false;
}

// The set is 26 bytes with one bit a group, hence the range 0 to 207; anything outside it counts
// as not chosen. Group 83 is bit 3 of byte 10.
bool TObVedomDop::inSelGr(int gr) const {
  if (gr < 0 || gr > 207) return false;
  return (SetSelGr[size_t(gr / 8)] >> (gr % 8)) & 1;
}

// The set is rebuilt from zero, so a second run does not inherit groups of the first, and numbers
// that do not fit it are passed over. The base call comes last, when the set and the client test
// are already in place.
void TObVedomDop::SetParam() {
  SetSelGr.fill(0);
  for (int g : CheckedGroups)
    if (g >= 0 && g <= 207) SetSelGr[size_t(g / 8)] |= uint8_t(1u << (g % 8));
  notKl_ = KlCondOnce::notInList(SelKlNot);
  TObVedom::SetParam();
}

bool TObVedomDop::TestFCode(int32_t KlCode) { return codeInList(EdCodeF, KlCode); }
bool TObVedomDop::TestPostCode(int32_t KlCode) { return codeInList(EdCodePost, KlCode); }

// ---- SQL reading: the group set goes into the queries ----

bool TObVedomDop::marksSale(int32_t kod) {
  // The typed code list is tried first. The client test prepared in SetParam is used when there is
  // one; otherwise the list is asked again for each code.
  return TestFCode(kod) || (notKl_ ? (*notKl_)(kod) : TestKlListNot(kod, SelKlNot));
}

// ---- after the reading ----

void TObVedomDop::RunPostFilter() {
  // An empty choice keeps all rows. For a dropped row the ListRep entry goes in the same step,
  // because the row itself is freed by the erase and the index must not outlive it.
  if (StSelModel.isEmpty()) return;
  const ChosenCodes chosen(StSelModel);
  std::erase_if(StGRep, [&](const auto& r) {
    const int32_t code = TruncInt32(r->nn);
    if (chosen.has(code)) return false;
    ListRep.erase(code);
    return true;
  });
}

// Gives the rows their catalogue texts, group, mip, mip2 and price flag, by a scan of the goods
// file or by a query. The additional groups come from the query alone and stay empty after a file
// scan. A row whose code the catalogue lacks keeps what it had. Runs before the conversion by mip2
// and the merge by name8, which depend on these fields.
void TObVedomDop::readCatalogue() {
  struct Attr {
    QString name, name5, name51, name8, dop1, dop2, dop3;
    int gr = 0;
    double mip = 0, mip2 = 0;
    bool flagPrice = false;
  };
  // The texts of tens of thousands of rows in shared blocks: a text of its
  // own each took two blocks of the heap a card.
  RepCellTexts texts;
  auto fromBaz = [&texts](const Baz& b) {
    static_assert(Baz::nameMax <= 120 && Baz::name5Max <= 30 && Baz::name51Max <= 30 && Baz::name8Max <= 30);
    Attr a;
    a.name = texts.text1251(b.nameView());
    a.name5 = texts.text1251(b.name5View());
    a.name51 = texts.text1251(b.name51View());
    // One CP1251 byte gives one UTF-16 unit, so a buffer of name8Max units holds the longest code.
    char16_t code[Baz::name8Max];
    const std::string_view c = b.name8View();
    cp::fromCp1251Into(code, c.data(), qsizetype(c.size()));
    // The code is trimmed because mergeByDopCode compares it as a key: padding would make equal
    // codes differ, and a code of blanks would not count as empty.
    a.name8 = texts.text(QStringView(code, qsizetype(c.size())).trimmed());
    a.gr = b.s();
    a.mip = b.mip();
    a.mip2 = b.mip2();
    a.flagPrice = b.flag_price();
    return a;
  };
  const auto applyFigures = [](TRepObVed& r, const Attr& a) {
    r.gr = uint8_t(a.gr);
    // A zero in the catalogue leaves the row's earlier mip in place, since the outputs divide
    // quantities by it. The other figures are taken as they are, zero included.
    if (a.mip != 0) r.mip = a.mip;
    r.mip2 = a.mip2;
    r.flag_price = a.flagPrice;
  };
  const auto apply = [&](TRepObVed& r, const Attr& a) {
    r.name = a.name;
    r.name5 = a.name5;
    r.name51 = a.name51;
    r.name8 = a.name8;
    r.DopGr1 = a.dop1, r.DopGr2 = a.dop2, r.DopGr3 = a.dop3;
    applyFigures(r, a);
  };
  // The last row of a code takes the texts themselves: a copy shared each
  // text and gave it back, two locked counts a text.
  const auto applyLast = [&](TRepObVed& r, Attr& a) {
    r.name = std::move(a.name);
    r.name5 = std::move(a.name5);
    r.name51 = std::move(a.name51);
    r.name8 = std::move(a.name8);
    r.DopGr1 = std::move(a.dop1), r.DopGr2 = std::move(a.dop2), r.DopGr3 = std::move(a.dop3);
    applyFigures(r, a);
  };

  // The first function reads the flat goods file, the second the database; both must leave the
  // rows with the same meaning.
  repStorage().RunTwin(
      [&] {
        // Of several records of one code the one nearest the end of the file
        // counts: the file is read backwards in long steps, and the first record
        // of a report's code met so is the one its rows take. Each byte is read
        // at most once (a view of each row's record apart read a window a row).
        // The rows by code in one flat table (a bucket's rows chained by
        // their numbers): a node a row was allocated and freed each run.
        const size_t n = StGRep.size();
        // At least two buckets a row, rounded up to a power of two: 1000 rows give 2048 buckets
        // and a shift of 53, which keeps the top 11 bits of the product. The floor of 16 also
        // keeps the shift at 60 or less when there are no rows; a shift by 64 would be undefined.
        const size_t buckets = std::bit_ceil(std::max<size_t>(2 * n, 16));
        const int shift = 64 - std::countr_zero(buckets);
        const auto bucketOf = [&](int32_t code) {
          // The cast through uint32_t stops a negative code from being sign-extended before the
          // multiplication.
          return size_t((uint64_t(uint32_t(code)) * 0x9E3779B97F4A7C15ull) >> shift);
        };
        constexpr uint32_t kNone = UINT32_MAX;
        std::vector<uint32_t> head(buckets, kNone), next(n, kNone);
        std::vector<int32_t> codes(n);
        std::vector<char> taken(n, 0);
        for (size_t k = n; k-- > 0;) {  // each bucket's rows in the rows' order
          codes[k] = TruncInt32(StGRep[k]->nn);
          uint32_t& h = head[bucketOf(codes[k])];
          next[k] = h;
          h = uint32_t(k);
        }
        // Counts the rows still without a record. At zero the scan stops early; a single code
        // absent from the file makes it run back to the file's first record.
        size_t left = n;
        std::vector<uint32_t> same;
        TypedFile<Baz> baza(fileTable().baza);
        baza.open();
        // About one mebibyte of whole records a step, and at least one record, so that the loop
        // advances whatever the record size.
        constexpr qint64 kStep = std::max<qint64>(1, (qint64(1) << 20) / Baz::kSize);
        for (qint64 end = baza.count(); end > 0 && left > 0;) {
          const qint64 m = std::min(kStep, end);
          end -= m;
          const auto* step = reinterpret_cast<const Baz*>(baza.file().view(end, m));
          for (qint64 k = m; k-- > 0;) {
            const int32_t code = TruncInt32(step[k].model());
            same.clear();
            // Different codes can share a bucket, so the code itself is compared too. Rows already
            // taken are passed over, which is what makes the records nearer the start of the file
            // lose to the later ones.
            for (uint32_t i = head[bucketOf(code)]; i != kNone; i = next[i])
              if (codes[i] == code && !taken[i]) same.push_back(i);
            if (same.empty()) continue;
            Attr a = fromBaz(step[k]);
            // Several rows may hold one code: all but the last get copies, and the last then takes
            // the texts over.
            for (size_t q = 0; q + 1 < same.size(); ++q) apply(*StGRep[same[q]], a);
            applyLast(*StGRep[same.back()], a);
            for (const uint32_t i : same) taken[i] = 1;
            left -= same.size();
          }
        }
        baza.close();
      },
      [&] {
        std::unordered_map<int32_t, Attr> cat;
        TDmGoods::TBzListRecs list;
        DataModGoods().SelectBazaUnicWithDopGr(list, false);
        cat.reserve(list.size());
        for (const auto& [key, e] : list) {
          Attr a = fromBaz(e.BzRec);
          a.dop1 = e.DopGr1.left(50), a.dop2 = e.DopGr2.left(50), a.dop3 = e.DopGr3.left(50);
          // emplace keeps the first entry when two truncate to the same code; later ones are
          // ignored.
          cat.emplace(TruncInt32(e.BzRec.model()), std::move(a));
        }
        // Copies rather than moves, because several rows may look up the same entry.
        for (auto& rp : StGRep)
          if (auto it = cat.find(TruncInt32(rp->nn)); it != cat.end()) apply(*rp, it->second);
      });
}

namespace {
// An additional code by its text where its row holds it: the codes are
// looked up in one flat table, with a hash of a few steps a character, where
// a map of texts took a node and the library's keyed hash a row.
struct CodeKey {
  // A view, not a text of its own: the row's name8 must stay alive and unchanged as long as the
  // index is used.
  QStringView v;
  bool operator==(const CodeKey& o) const { return v == o.v; }
};
struct CodeHash {
  size_t operator()(const CodeKey& k) const {
    // FNV-1a, fed a UTF-16 unit at a time instead of a byte, with the bits spread at the end.
    // Equal texts give equal hashes, which the lookup relies on.
    uint64_t h = 0xcbf29ce484222325ull;
    for (const QChar c : k.v) h = (h ^ c.unicode()) * 0x100000001b3ull;
    return spreadBits(h);
  }
};
}  // namespace

// Adds the quantities and sums of later rows to the first row of the same name8 and removes the
// later ones. With opening stocks of 5 and 3 under one code, the first row ends with 8. Name,
// group, mip and the other attributes stay those of the first row. Rows without an additional code
// are not merged.
void TObVedomDop::mergeByDopCode() {
  // Every later row of one additional code joins the first row of that code.
  FlatIndex<CodeKey, TRepObVed*, CodeHash> first(StGRep.size());
  for (auto& rp : StGRep) {
    TRepObVed& j = *rp;
    if (j.name8.isEmpty()) continue;
    auto [it, fresh] = first.emplace(CodeKey{j.name8}, &j);
    if (fresh) continue;
    TRepObVed& i = **it;
    for (double TRepObVed::*f : {&TRepObVed::pk, &TRepObVed::postk, &TRepObVed::pzs, &TRepObVed::prs, &TRepObVed::rk,
                                 &TRepObVed::rzs, &TRepObVed::rrs, &TRepObVed::ok, &TRepObVed::ozs, &TRepObVed::ors,
                                 &TRepObVed::dk, &TRepObVed::dzs, &TRepObVed::drs, &TRepObVed::fk, &TRepObVed::fzs,
                                 &TRepObVed::frs}) {
      // The addition is done in long double and passed through R48 each time, as the printed
      // totals are.
      i.*f = R48(static_cast<long double>(i.*f) + j.*f);
      j.*f = 0;
    }
    j.FlagDel = true;
  }
  std::vector<std::unique_ptr<TRepObVed>> kept;
  kept.reserve(StGRep.size());
  // Flagged rows are left behind and freed when StGRep is replaced below; their index entries go
  // first. The order of the remaining rows does not change.
  for (auto& rp : StGRep) {
    if (rp->FlagDel)
      ListRep.erase(TruncInt32(rp->nn));
    else
      kept.push_back(std::move(rp));
  }
  StGRep = std::move(kept);
}

// The order matters: filtering first spares needless catalogue work, and the later steps need mip2
// and name8 from the catalogue. Conversion must precede merging, since a merged row keeps one
// mip2: 10 at 0.5 and 4 at 2 give 5 + 8 = 13, while merging first would give 14 * 0.5 = 7.
void TObVedomDop::DopWork() {
  RunPostFilter();
  readCatalogue();
  if (CBoxReplaceCount) {
    // The quantities are about to be multiplied by mip2 themselves, so the weight columns are
    // switched off; they would multiply a second time.
    CBoxDopM = false;
    for (auto& r : StGRep)
      for (double TRepObVed::*f : {&TRepObVed::pk, &TRepObVed::postk, &TRepObVed::rk, &TRepObVed::ok, &TRepObVed::dk,
                                   &TRepObVed::fk})
        (*r).*f = R48(static_cast<long double>((*r).*f) * r->mip2);
  }
  if (CBoxUseDopCode) mergeByDopCode();
  if (Varnet() && CBoxNet) LoadNetModels();
  if (Varnet() && CBoxDifInfo) turnoverStorage().DifOrders(*this);
  if (Varnet() && CBoxDopInfo) LoadMarketInfo();
}

// Collects the goods codes found in those price files of the PRICE directory whose mark in the
// options is 1. A missing directory is no error and adds no codes.
void TObVedomDop::LoadNetModels() {
  const QDir dir(globals().DirBase + QStringLiteral("/PRICE"));
  if (!dir.exists()) return;
  const QStringList files = dir.entryList({QStringLiteral("*.prc")}, QDir::Files, QDir::Name);
  for (const QString& f : files) {
    // The mark is looked up by the file name without its four-character extension: "abc.prc" is
    // asked for as "abc".
    const QString key = f.left(f.size() - 4);
    if (DataModOptions().SelectInfoValInt(kNetMarkCode, key) != 1) continue;
    // Within a file-mode run this is the guard's nested bracket inside the
    // run's own read lock; a failing read gives both back.
    FlatStoreLocker lock(FlatLockRead);
    fs::RecordFile file(dir.filePath(f), kPriceRecSize);
    file.open(fs::RecordFile::ReadOnly);
    const qint64 n = file.count();
    std::vector<unsigned char> rec(kPriceRecSize);
    for (qint64 i = 0; i < n; ++i) {
      file.read(i, rec.data());
      // The code is stored as the text of its whole part; IsNetModel has to build its key in the
      // same way to find it.
      ListNet.insert(QString::number(TruncInt32(real48ToDouble(rec.data()))));
    }
    file.close();
  }
}

bool TObVedomDop::IsNetModel(double Model) const { return ListNet.count(QString::number(TruncInt32(Model))) > 0; }

void TObVedomDop::LoadDifOrders() {
  ListDif.clear();
  if (progress) progress(8, 90);
  forEachRow(DataModJournals().SelectProtDifSum(datb, date), nullptr, [&](const fb::Query& q) {
    const double kol = q.asDouble(QStringLiteral("KOL"));
    // Quantities of zero or less are not stored, and GetDifKol reads a missing entry as 0.
    if (kol > 0) ListDif[QString::number(q.asInt(QStringLiteral("NN")))] = kol;
  });
}

double TObVedomDop::GetDifKol(int32_t Code) const {
  auto it = ListDif.find(QString::number(Code));
  return it == ListDif.end() ? 0 : it->second;
}

// Fills three maps by goods code for the grid's market columns: the stock of one account, the
// sales to one client group, and the other sales together with two sets of transfers. Each map is
// emptied before its first query, so a repeated run does not add to old figures.
void TObVedomDop::LoadMarketInfo() {
  const bool all = !groupsChosen();
  ListOstMarket.clear();
  if (progress) progress(8, 91);
  forEachRow(DataModGoods().SelectBazaFromRepWithCountOneSh(kMarketAccount, true), nullptr, [&](const fb::Query& q) {
    const double kol = q.asDouble(QStringLiteral("KOL"));
    if (kol > 0 && (all || inSelGr(q.asInt(QStringLiteral("BAZA_S")))))
      ListOstMarket[TruncInt32(q.asDouble(QStringLiteral("BAZA_MODEL")))] += kol;
  });
  // Makes a row handler that adds KOL to the given map under NN. The handler keeps a reference,
  // which holds because the maps are members that outlive the queries.
  auto sum = [](std::unordered_map<int32_t, double>& into) {
    return [&into](const fb::Query& q) {
      into[q.asInt(QStringLiteral("NN"))] += q.asDouble(QStringLiteral("KOL"));
    };
  };
  ListSaleMarket.clear();
  if (progress) progress(8, 92);
  forEachRow(DataModReports().SelectRepNklGr(datb, date, kMarketClientGroup, SetSelGr), nullptr, sum(ListSaleMarket));
  ListSale.clear();
  if (progress) progress(8, 93);
  // ListSale gathers three queries, this one and the two of transfers below, and is therefore not
  // cleared between them.
  forEachRow(DataModReports().SelectRepNklNotGr(datb, date, kMarketClientGroup, SetSelGr), nullptr, sum(ListSale));
  // The transfers' query refuses an empty group set: no choice means every
  // group, as for the other two queries.
  std::array<uint8_t, 26> vnkSet = SetSelGr;
  // The bits are set in a copy: in SetSelGr itself they would make groupsChosen report a choice,
  // and the outputs would start to filter and list groups. Group 200 falls in byte 25, bit 0.
  if (all)
    for (int g = 0; g <= 200; ++g) vnkSet[size_t(g / 8)] |= uint8_t(1u << (g % 8));
  if (progress) progress(8, 94);
  forEachRow(DataModReports().SelectRepVnkGr(kMarketFrom, kMarketTo1, datb, date, vnkSet), nullptr, sum(ListSale));
  if (progress) progress(8, 95);
  forEachRow(DataModReports().SelectRepVnkGr(kMarketFrom, kMarketTo2, datb, date, vnkSet), nullptr, sum(ListSale));
}

// ---- outputs ----

bool TObVedomDop::shown(const TRepObVed& r) const {
  // SelName is set by Print from the edit's text, so Print has to run before this test means
  // anything for the current choice. The name match is case-sensitive and may be anywhere in the
  // name.
  if (groupsChosen() && !inSelGr(r.gr)) return false;
  return SelName.isEmpty() || r.name.contains(SelName);
}

// Decides whether the grid gets the column for fk. A SelKlNot of -1, as SetUpMovementReport leaves
// it, does not bring the column in by itself.
bool TObVedomDop::showPrm() const {
  return !EdCodeF.trimmed().isEmpty() || CBoxVD || !ExcludedKlList().empty() || SelKlNot > 0;
}

// Shared by the printed text and the grid's top lines; they differ just in the blank line after
// the stamp.
QStringList TObVedomDop::headingLines(bool memo) const {
  const TParamRec& p = ParamRec();
  QStringList out;
  out << LogStampOperator(Start);
  if (!memo) out << QString();
  out << QStringLiteral(" Оборотно-сальдовая ведомость с ") + DMYToStr(uint8_t(p.db), uint8_t(p.mb), uint8_t(p.gb)) +
             QStringLiteral(" по ") + DMYToStr(uint8_t(p.de), uint8_t(p.me), uint8_t(p.ge)) + QLatin1Char('.');
  KSSetToMemo(p.h, p.h_set, out);
  if (groupsChosen()) {
    out << QStringLiteral(" только товары из групп");
    const TGrupNameList& names = namedLists().GrupNames;
    for (int g = 1; g <= 200; ++g) {
      // Names are stored from index 0 while groups count from 1, so group 7 is names[6]. Numbers
      // past the list's end and entries whose Nom is not positive are left out.
      if (!inSelGr(g) || size_t(g) > names.size() || names[size_t(g - 1)].Nom() <= 0) continue;
      out << QStringLiteral("  ") + names[size_t(g - 1)].Name() + QStringLiteral(" /") + QString::number(g) +
                 QLatin1Char('/');
    }
  }
  if (!SelName.isEmpty()) out << QStringLiteral(" только выбранное наименование ") + SelName;
  if (!StSelModel.isEmpty()) out << QStringLiteral(" выборка по отдельным товарам ");
  return out;
}

// Sets SelName and zeroes the totals first, because shown and the sums depend on them. VideoGrid
// then reuses both the rows and the totals, so it must be called after the row loop and before the
// rows are emptied. A second Print needs a new reading.
void TObVedomDop::Print() {
  SelName = EdName.left(255);
  s11 = s12 = s13 = s21 = s22 = s23 = s31 = s32 = s33 = s41 = s42 = s43 = s51 = s52 = s53 = it_postk = 0;
  PrintFN = QStringLiteral("obved-") + ComponentName + QStringLiteral(".txt");
  QStringList out = headingLines(false);
  out << QString() << QString();
  const bool mp = CBoxDopKol, wt = CBoxDopM, zc = CBoxZC, rc = CBoxRC;
  auto r10 = [](const QString& s) { return s.rightJustified(10); };
  auto r11 = [](const QString& s) { return s.rightJustified(11); };
  // Builds one heading line of a column group. A null text falls back to the caption, so the first
  // line repeats the group's name over each column and the second gives each its own heading.
  // Revaluation passes qty as false, having sums but no quantities.
  auto head = [&](const QString& cap, const QString& q, const QString& m, const QString& w, const QString& z,
                  const QString& u, bool qty) {
    QString s;
    if (qty) s += r10(q.isNull() ? cap : q);
    if (qty && mp) s += r10(m.isNull() ? cap : m);
    if (qty && wt) s += r10(w.isNull() ? cap : w);
    if (zc) s += r11(z.isNull() ? cap : z);
    if (rc) s += r11(u.isNull() ? cap : u);
    return s;
  };
  const QString none;
  QString h1 = QStringLiteral("Наименование      ").rightJustified(30);
  for (const char* cap : {"Нач.ост.", "Приход", "Расход"})
    h1 += head(QString::fromUtf8(cap), none, none, none, none, none, true);
  h1 += head(QStringLiteral("Переоценка"), none, none, none, none, none, false);
  h1 += head(QStringLiteral("Кон.ост."), none, none, none, none, none, true);
  out << h1;
  const QString q2 = QStringLiteral("кол-во"), m2 = QStringLiteral("кол-во МП"), w2 = QStringLiteral("вес"),
                z2 = QStringLiteral("зак.сумма"), u2 = QStringLiteral("розн.сумма");
  QString h2(30, QLatin1Char(' '));
  for (int i = 0; i < 3; ++i) h2 += head(none, q2, m2, w2, z2, u2, true);
  h2 += head(none, q2, m2, w2, z2, u2, false);
  h2 += head(none, q2, m2, w2, z2, u2, true);
  if (CBoxCodePr) h2 += QStringLiteral("код производителя 1").rightJustified(20);
  if (CBoxCodePr2) h2 += QStringLiteral("код производителя 2").rightJustified(20);
  if (CBoxDopCode) h2 += QStringLiteral("дополнительный код").rightJustified(20);
  out << h2 << QString();
  // A goods line's figures are appended to its text in place (Q and S
  // written without texts of their own).
  auto qCol = [](QString& s, double v) { appendFixed(s, v, 10, int(KolDigits2(v))); };
  auto sCol = [](QString& s, double v) { appendFixed(s, v, 11, 2); };
  // The columns appended here must follow the same conditions and widths as head and totGroup, or
  // the figures slide from under their headings.
  auto groupTo = [&](QString& s, double q, double mip, double mip2, double z, double u) {
    qCol(s, q);
    if (mp) qCol(s, q / mip);
    if (wt) qCol(s, q * mip2);
    if (zc) sCol(s, z);
    if (rc) sCol(s, u);
  };
  auto revalTo = [&](QString& s, double z, double u) {
    if (zc) sCol(s, z);
    if (rc) sCol(s, u);
  };
  auto reval = [&](double z, double u) {
    QString s;
    revalTo(s, z, u);
    return s;
  };
  auto add = [](double& t, double v) { t = R48(static_cast<long double>(t) + v); };
  const int n = int(StGRep.size());
  int no = 0;
  for (const auto& rp : StGRep) {
    const TRepObVed& r = *rp;
    if (progress && n > 0 && no % 256 == 0) progress(8, no * 100 / n);
    ++no;
    if (!shown(r)) continue;
    // Closing stock is worked out from the movements: 10 + 5 - 3 = 12. The closing sums also add
    // the revaluation, which changes value without quantity: 100 + 50 - 30 + 5 = 125.
    const double ck = r.ok + r.pk - r.rk;
    QString s = NameCell(r.name);
    // Room for five groups of at most 52 characters, three quantities of 10 and two sums of 11,
    // plus three codes of 20.
    s.reserve(s.size() + 5 * 52 + 3 * 20);
    groupTo(s, r.ok, r.mip, r.mip2, r.ozs, r.ors);
    groupTo(s, r.pk, r.mip, r.mip2, r.pzs, r.prs);
    groupTo(s, r.rk, r.mip, r.mip2, r.rzs, r.rrs);
    revalTo(s, r.dzs, r.drs);
    groupTo(s, ck, r.mip, r.mip2, r.ozs + r.pzs - r.rzs + r.dzs, r.ors + r.prs - r.rrs + r.drs);
    // A space and 19 characters make the 20 that the code headings take; longer codes are cut.
    auto code = [](const QString& c) { return QLatin1Char(' ') + c.left(19).leftJustified(19); };
    if (CBoxCodePr) s += code(r.name5);
    if (CBoxCodePr2) s += code(r.name51);
    if (CBoxDopCode) s += code(r.name8);
    out << s;
    // Totals cover the shown rows alone. The first digit is the movement: 1 receipt, 2 issue, 3
    // opening, 4 revaluation, 5 the fk part. The second is the figure: 1 quantity, 2 purchase sum,
    // 3 retail sum.
    add(s11, r.pk), add(s12, r.pzs), add(s13, r.prs), add(s21, r.rk), add(s22, r.rzs), add(s23, r.rrs);
    add(s31, r.ok), add(s32, r.ozs), add(s33, r.ors), add(s41, r.dk), add(s42, r.dzs), add(s43, r.drs);
    add(s51, r.fk), add(s52, r.fzs), add(s53, r.frs), add(it_postk, r.postk);
  }
  out << QString();
  const QString b10(10, QLatin1Char(' '));
  auto totGroup = [&](double q, double z, double u) {
    QString s = Q(q);
    // The columns derived from mip and mip2 have no totals; blanks of the same width keep the sums
    // after them in place.
    if (mp) s += b10;
    if (wt) s += b10;
    if (zc) s += S(z);
    if (rc) s += S(u);
    return s;
  };
  QString tot(30, QLatin1Char(' '));
  tot += totGroup(s31, s32, s33) + totGroup(s11, s12, s13) + totGroup(s21, s22, s23) + reval(s42, s43) +
         totGroup(s31 + s11 - s21, s32 + s12 - s22 + s42, s33 + s13 - s23 + s43);
  out << tot << QString() << QString();
  writeAndLoad(out);
  VideoGrid();
  // The index is emptied along with the rows it refers to.
  StGRep.clear();
  ListRep.clear();
}

// Lays out the grid from the rows and totals left by Print. Columns are first described as a
// heading, a width and functions for the cell and the total, and the cells are filled afterwards,
// so adding a column takes one call of col.
void TObVedomDop::VideoGrid() {
  int days = int(std::floor(date - datb));
  // The number of days divides the issued quantity below, so a period starting and ending on one
  // date counts as 1.
  if (days <= 0) days = 1;
  bool okDay = false;
  int horizon = EdDay.trimmed().toInt(&okDay);
  // Without a readable number the horizon is 0, and an order quantity then appears just for goods
  // with issues and a negative closing stock.
  if (!okDay) horizon = 0;

  MemoTop = headingLines(true);
  // Plain pointers into StGRep, good while the rows are neither removed nor replaced, which holds
  // until this method returns to Print.
  std::vector<const TRepObVed*> rows;
  for (const auto& r : StGRep)
    if (shown(*r)) rows.push_back(r.get());
  const int n = int(rows.size());

  const bool mp = CBoxDopKol, wt = CBoxDopM, zc = CBoxZC, rc = CBoxRC;
  const bool net = Varnet() && CBoxNet;
  const TGrupNameList& grNames = namedLists().GrupNames;
  using Cell = std::function<QString(const TRepObVed&)>;
  struct Col {
    QString head;
    int width;
    Cell cell;
    std::function<QString()> total;  // empty: no total
  };
  std::vector<Col> cols;
  auto col = [&](bool cond, const char* head, int width, Cell cell, std::function<QString()> total = {}) {
    if (cond) cols.push_back({QString::fromUtf8(head), width, std::move(cell), std::move(total)});
  };
  auto ck = [](const TRepObVed& r) { return r.ok + r.pk - r.rk; };
  auto empty = [] { return QString(); };
  col(true, "Код", 70, [](const TRepObVed& r) { return intText(TruncInt32(r.nn), 5, ' '); }, empty);
  col(true, "Наименование", 250,
      [net, this](const TRepObVed& r) {
        QString s = TrimStrMode(r.name, 5);
        if (net && IsNetModel(r.nn)) s += QStringLiteral("   [С]");
        return s;
      },
      empty);
  // The accessors and totals are captured by value, because the cells are filled after this
  // function has returned.
  auto groupCols = [&](const char* cap, auto q, auto z, auto u, double tq, double tz, double tu) {
    const QString c = QString::fromUtf8(cap);
    auto name = [&](const char* tail) { return (c + QLatin1Char(' ') + QString::fromUtf8(tail)).toUtf8(); };
    // The headings are kept in named byte arrays since col receives a bare pointer; col copies the
    // text before they go.
    const QByteArray hq = name("кол-во"), hm = name("МП"), hw = name("вес"), hz = name("зак.сумма"),
                     hu = name("учет.сумма");
    col(true, hq.constData(), 70, [q](const TRepObVed& r) { return qtyCell(q(r)); }, [tq] { return qtyCell(tq); });
    if (c == QStringLiteral("Приход"))
      col(!EdCodePost.trimmed().isEmpty(), "Приход от произв.", 70, [](const TRepObVed& r) { return qtyCell(r.postk); },
          [this] { return sumCell(it_postk); });
    col(mp, hm.constData(), 70, [q](const TRepObVed& r) { return qtyCell(q(r) / r.mip); }, empty);
    col(wt, hw.constData(), 70, [q](const TRepObVed& r) { return qtyCell(q(r) * r.mip2); }, empty);
    col(zc, hz.constData(), 70, [z](const TRepObVed& r) { return sumCell(z(r)); }, [tz] { return sumCell(tz); });
    col(rc, hu.constData(), 70, [u](const TRepObVed& r) { return sumCell(u(r)); }, [tu] { return sumCell(tu); });
  };
  groupCols("Нач.ост.", [](const TRepObVed& r) { return r.ok; }, [](const TRepObVed& r) { return r.ozs; },
            [](const TRepObVed& r) { return r.ors; }, s31, s32, s33);
  groupCols("Приход", [](const TRepObVed& r) { return r.pk; }, [](const TRepObVed& r) { return r.pzs; },
            [](const TRepObVed& r) { return r.prs; }, s11, s12, s13);
  // Unlike the printed text, the grid takes the fk part out of the issue: of 12 issued with fk 2,
  // this column shows 10 and the ПРМ column 2.
  groupCols("Расход", [](const TRepObVed& r) { return r.rk - r.fk; }, [](const TRepObVed& r) { return r.rzs - r.fzs; },
            [](const TRepObVed& r) { return r.rrs - r.frs; }, s21 - s51, s22 - s52, s23 - s53);
  col(zc, "Переоценка зак.сумма", 70, [](const TRepObVed& r) { return sumCell(r.dzs); }, [this] { return sumCell(s42); });
  col(rc, "Переоценка учет.сумма", 70, [](const TRepObVed& r) { return sumCell(r.drs); }, [this] { return sumCell(s43); });
  // Closing subtracts the whole issue, fk included. With opening 20, receipt 5, issue 12 and fk 2
  // it is 13, which is also 20 + 5 - 10 - 2 across the columns.
  groupCols("Кон.ост.", ck, [](const TRepObVed& r) { return r.ozs + r.pzs - r.rzs + r.dzs; },
            [](const TRepObVed& r) { return r.ors + r.prs - r.rrs + r.drs; }, s31 + s11 - s21,
            s32 + s12 - s22 + s42, s33 + s13 - s23 + s43);
  col(showPrm(), "ПРМ", 70, [](const TRepObVed& r) { return qtyCell(r.fk); }, [this] { return sumCell(s51); });
  col(CBoxCodePr, "Код производителя 1", 150, [](const TRepObVed& r) { return r.name5; }, empty);
  col(CBoxCodePr2, "Код производителя 2", 150, [](const TRepObVed& r) { return r.name51; }, empty);
  col(CBoxDopCode, "Дополнительный код", 150, [](const TRepObVed& r) { return r.name8; }, empty);
  // The same code once more, cut before the first "==": "AB==7" gives "AB". A code without the
  // mark is shown whole.
  col(CBoxDopCode, "Дополнительный код", 150,
      [](const TRepObVed& r) {
        const int at = int(r.name8.indexOf(QStringLiteral("==")));
        return at < 0 ? r.name8 : r.name8.left(at);
      },
      empty);
  col(CBoxGrup, "Группа товара", 100, [&grNames](const TRepObVed& r) { return ListEntryName(grNames, r.gr); }, empty);
  col(CBoxDopGr, "Доп. группа товара 1", 100, [](const TRepObVed& r) { return r.DopGr1; });
  col(CBoxDopGr, "Доп. группа товара 2", 100, [](const TRepObVed& r) { return r.DopGr2; });
  col(CBoxDopGr, "Доп. группа товара 3", 100, [](const TRepObVed& r) { return r.DopGr3; });
  col(CBoxMera, "Ед.измерения", 100, [](const TRepObVed& r) { return r.name7; }, empty);
  col(CBoxNDS && zc, "Расход без НДС зак.сумма", 70,
      [](const TRepObVed& r) { return sumCell(SumWithoutNDS(false, r.rzs, r.pNDS)); });
  col(CBoxNDS && rc, "Расход без НДС учет.сумма", 70,
      [](const TRepObVed& r) { return sumCell(SumWithoutNDS(false, r.rrs, r.pNDS)); });
  auto market = [](const std::unordered_map<int32_t, double>& m) {
    return [&m](const TRepObVed& r) {
      auto it = m.find(TruncInt32(r.nn));
      // A code absent from the map leaves the cell blank, whereas a stored zero shows as a dash.
      return it == m.end() ? QString() : planCell(it->second / r.mip);
    };
  };
  col(CBoxDopInfo, "Остаток 69 МП", 80, market(ListOstMarket));
  col(CBoxDopInfo, "Продажи 177 МП", 80, market(ListSaleMarket));
  col(CBoxDopInfo, "Продажи -177+10+36 МП", 80, market(ListSale));
  col(CBoxDifInfo, "Невыполнено", 80, [this](const TRepObVed& r) { return planCell(GetDifKol(TruncInt32(r.nn))); });
  col(CBoxDifInfo && mp, "Невыполнено МП", 80,
      [this](const TRepObVed& r) { return planCell(GetDifKol(TruncInt32(r.nn)) / r.mip); });
  const QString dash = QStringLiteral("- ");
  // Days the closing stock lasts at the period's average issue: 60 issued in 30 days is 2 a day,
  // so a stock of 4 lasts 2 days. Without a positive average there is just the dash, which also
  // avoids dividing by zero.
  col(CBoxZakaz, "Ост.(дн)", 80, [=](const TRepObVed& r) {
    const double daily = r.rk / days;
    return daily > 0 ? planCell(ck(r) / daily) : dash;
  });
  auto need = [=](const TRepObVed& r, bool inMp) {
    const double daily = r.rk / days;
    // What the horizon needs beyond the stock: 7 days at 2 a day less a stock of 4 gives 10, or 2
    // in the second column with a mip of 5. Stock that covers the horizon gives a dash.
    const double q = horizon * daily - ck(r);
    return daily > 0 && q > 0 ? planCell(inMp ? q / r.mip : q) : dash;
  };
  col(CBoxZakaz, "Заказ кол-во", 80, [=](const TRepObVed& r) { return need(r, false); });
  col(CBoxZakaz && mp, "Заказ МП", 80, [=](const TRepObVed& r) { return need(r, true); });

  StGrid.clear();
  // One row for the headings, one for each goods item and one for the totals, which is there even
  // when no goods are shown.
  StGrid.resize(n + 2, int(cols.size()));
  StGrid.fixedRows = n > 0 ? 1 : 0;
  RepCellTexts texts;
  // Clears the thread's pointer on leaving, by an exception too. Texts is local to this call, and
  // a pointer left behind would refer to a destroyed object at the next cell formatted.
  struct Scope {
    explicit Scope(RepCellTexts* t) { tGridTexts = t; }
    ~Scope() { tGridTexts = nullptr; }
  } scope(&texts);
  for (size_t c = 0; c < cols.size(); ++c) {
    StGrid.cell(int(c), 0) = cols[c].head;
    StGrid.widthsPx.push_back(cols[c].width);
    for (int i = 0; i < n; ++i) StGrid.cell(int(c), i + 1) = cols[c].cell(*rows[size_t(i)]);
    if (cols[c].total) StGrid.cell(int(c), n + 1) = cols[c].total();
  }
}

// Puts the options into a fixed state for the movement report: quantities with the mip columns, no
// sums, no filters besides the groups. It must run before SetParam, which turns CheckedGroups into
// the set.
void SetUpMovementReport(TObVedomDop& d, const std::function<bool(int)>& chosen) {
  d.CBoxZC = false;
  d.CBoxRC = false;
  d.CBoxDopKol = true;
  d.CBoxDopM = d.CBoxReplaceCount = d.CBoxGrup = d.CBoxMera = d.CBoxDopCode = d.CBoxUseDopCode = d.CBoxCodePr =
      d.CBoxCodePr2 = d.CBoxNDS = d.CBoxVD = d.CBoxDopGr = d.CBoxNet = d.CBoxDifInfo = d.CBoxZakaz = d.CBoxDopInfo =
          false;
  d.EdName.clear();
  d.EdCodeF.clear();
  d.EdCodePost.clear();
  d.StSelModel.clear();
  d.SelKlNot = -1;
  // The day count is the one text the report leaves as the window restored it.
  std::vector<RepOptionValue> day{{QStringLiteral("EdDay"), false, QStringLiteral("7"), false}};
  // The 7 put in above stands as the day count if loading leaves the value untouched.
  LoadRepOptions(d.ComponentName, day);
  d.EdDay = day.front().text;
  d.CheckedGroups.clear();
  // Unused name entries are skipped. If chosen accepts no group at all, the list stays empty, and
  // an empty list means no limit by group.
  for (const auto& e : namedLists().GrupNames)
    if (e.Nom() > 0 && chosen(e.Kod())) d.CheckedGroups.push_back(e.Kod());
}

}  // namespace lmw::reports
