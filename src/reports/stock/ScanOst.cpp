/*
 * Scans the goods cards for stock, then runs through receipts and transfers to find when the goods
 * last arrived, and serves the result cell by cell. Work drives a run: workFile or workSQL feeds
 * the cards to card(), which makes the goods rows, the entries per account name and the totals.
 * The documents must come after the cards, because they only look up key numbers that the cards
 * created and move dates forward. Rows are then sorted, plan() lays out the columns, and the total
 * row is appended last. Heading, AsString, AsColorBk and Grid read that finished state and depend
 * on the column layout plan() left.
 */
#include "reports/stock/ScanOst.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <cmath>
#include <string_view>

#include "reports/stock/KccSpan.h"
#include "reports/stock/StockNowText.h"
#include "base/text/CodePage.h"
#include "base/Dates.h"
#include "base/dates/FormatSettings.h"
#include "base/Globals.h"
#include "base/records/Real48.h"
#include "common/GoodsNames.h"
#include "common/text/TextKeyMap.h"
#include "db/dm/Docs.h"
#include "db/dm/Goods.h"
#include "db/dm/Journals.h"
#include "db/dm/Options.h"
#include "db/dm/Reports.h"
#include "db/QueryWalk.h"
#include "platform/fs/Path.h"
#include "platform/ini/IniFile.h"
#include "store/records/RecordSpan.h"
#include "reports/framework/RepGrid.h"
#include "store/FileTable.h"
#include "store/lock/FlatStoreLock.h"
#include "store/StockRecords.h"

namespace lmw::reports {

namespace {



// The arrays by account number have 101 slots, so a number taken from a document is checked here
// before it indexes them.
bool inNames(int32_t n) { return n >= 0 && n <= 100; }

// "   ###.##": three blanks, at most d decimals, no trailing zeros, no zero
// before the point, nothing for zero.
QString fmt(double v, int d) {
  const double p = std::pow(10.0, d);
  const double r = std::round(v * p) / p;
  QString s;
  // Zero is tested after rounding: with d = 2 a value of 0.004 becomes 0 and only the three blanks
  // remain.
  if (r != 0) {
    // The digits are made without the sign so that the leading "0." can be recognised: -0.5 goes
    // through "0.50", "0.5" and ".5" to "-.5". Trimming stops once the point is gone, so 100 ends
    // as "100" and keeps its own zeros.
    s = QString::number(std::fabs(r), 'f', d);
    while (s.contains(QLatin1Char('.')) && (s.endsWith(QLatin1Char('0')) || s.endsWith(QLatin1Char('.')))) s.chop(1);
    if (s.startsWith(QStringLiteral("0."))) s.remove(0, 1);
    if (s == QLatin1String("0")) s.clear();
    // The local separator goes in after the trimming, which looks for a point.
    s.replace(QLatin1Char('.'), DefaultFormatSettings().DecimalSeparator);
    if (r < 0) s.prepend(QLatin1Char('-'));
  }
  return QStringLiteral("   ") + s;
}

// Lists the subfolders of DirBase/name that hold both the header file z and the line file t, as
// paths in name order. A folder with one file of the pair is passed over, and a missing root gives
// an empty list.
QStringList archiveFolders(const QString& name, const char* z, const char* t) {
  QStringList out;
  QDir root(fs::joinPath(globals().DirBase, name));
  if (!root.exists()) return out;
  for (const QString& sub : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
    const QString dir = root.filePath(sub);
    if (QFileInfo::exists(dir + QLatin1Char('/') + QLatin1String(z)) &&
        QFileInfo::exists(dir + QLatin1Char('/') + QLatin1String(t)))
      out << dir;
  }
  return out;
}

}  // namespace

QStringList TRepScanOst::ShItems(const ShNames& names) {
  QStringList l;
  for (const QString& n : names)
    if (!l.contains(n)) l << n;
  return l;
}

QString TRepScanOst::DaysSection() const {
  return ComponentName + QLatin1Char('_') + QString::number(globals().CurOperCode);
}

// Blanks around the number are allowed: " 45 " gives 45, while "4.5" or an empty edit gives def.
// The range is not checked, so a negative number comes through as typed.
int TRepScanOst::ReadDay(const QString& text, int def) {
  bool ok = false;
  const int v = text.trimmed().toInt(&ok);
  return ok ? v : def;
}

// A threshold that is not stored falls back to 30, 60 or 90 on its own, in both storage modes. The
// section name carries the operator's code, so SaveDays and LoadDays meet only under the same
// operator.
void TRepScanOst::LoadDays(bool sql) {
  const QString sec = DaysSection();
  if (sql) {
    TDmOptions& dm = DataModOptions();
    dm.StartR11();
    Day1 = dm.OptIniReadInteger(sec, QStringLiteral("Day1"), 30);
    Day2 = dm.OptIniReadInteger(sec, QStringLiteral("Day2"), 60);
    Day3 = dm.OptIniReadInteger(sec, QStringLiteral("Day3"), 90);
    dm.CommitR11();
    return;
  }
  const ini::IniFile f(fileTable().iniOptions.path);
  Day1 = f.readInteger(sec, QStringLiteral("Day1"), 30);
  Day2 = f.readInteger(sec, QStringLiteral("Day2"), 60);
  Day3 = f.readInteger(sec, QStringLiteral("Day3"), 90);
}

// Saving is best effort: an exception from either store ends here, the thresholds in memory stay
// as they are and the caller is not told.
void TRepScanOst::SaveDays(bool sql) const {
  const QString sec = DaysSection();
  try {
    if (sql) {
      TDmOptions& dm = DataModOptions();
      dm.OptIniWriteInteger(sec, QStringLiteral("Day1"), Day1);
      dm.OptIniWriteInteger(sec, QStringLiteral("Day2"), Day2);
      dm.OptIniWriteInteger(sec, QStringLiteral("Day3"), Day3);
      return;
    }
    ini::IniFile f(fileTable().iniOptions.path);
    f.writeStrings({{sec, QStringLiteral("Day1"), QString::number(Day1)},
                    {sec, QStringLiteral("Day2"), QString::number(Day2)},
                    {sec, QStringLiteral("Day3"), QString::number(Day3)}});
  } catch (...) {
  }
}

QString TRepScanOst::key(double model, const QString& name) const { return ScanGoodsText(model, name, CBoxName); }
// The stored names are decoded only when rows are keyed by name.
QString TRepScanOst::key(const Baz& b) const {
  // Cards and document lines must produce identical key text, or a line would not find its card. A
  // code key is the whole part in decimal, 1234.0 giving "1234", which Entry later turns back into
  // the number.
  return CBoxName ? ScanGoodsText(0, b.name(), true) : QString::number(qint64(std::trunc(b.model())));
}
QString TRepScanOst::key(const Prihod_2& l) const {
  return CBoxName ? ScanGoodsText(0, l.name(), true) : QString::number(qint64(std::trunc(l.nn())));
}

// The semicolons on both sides make whole names match: with ";SHOP10;" selected, ";SHOP1;" is not
// found. An empty selText_ selects every account. Both sides are in upper case, so case does not
// matter.
bool TRepScanOst::selected(int n) const {
  return selText_.isEmpty() || selText_.contains(QLatin1Char(';') + ShName[size_t(n)].toUpper() + QLatin1Char(';'));
}

// Answers whether a belongs after b: the total row comes after the goods names, and those compare
// by their Windows-1251 bytes.
bool TRepScanOst::StGRepCompXE(const TRecScanOst& a, const TRecScanOst& b) {
  const bool ta = a.Name == QStringLiteral("Итого :"), tb = b.Name == QStringLiteral("Итого :");
  if (ta) return true;
  if (tb) return false;
  return cp::toCp1251(a.Name) > cp::toCp1251(b.Name);
}

// Gives the key's number, making a new one when needed. Numbers are positions in rowOfKey_, so
// each new key must push exactly one slot there; -1 means the key has no goods row yet.
int TRepScanOst::keyId(const QString& k) {
  auto [it, fresh] = keyIds_.emplace(k, int(rowOfKey_.size()));
  if (fresh) rowOfKey_.push_back(-1);
  return it->second;
}

int TRepScanOst::cardId(const Baz& b, const QString& k) {
  if (byName_) return keyId(k);
  // Code keys draw their numbers from rowOfKey_ in the same way. Codes with the same whole part
  // share one number and so one row.
  auto [id, fresh] = codeIds_.emplace(qint64(std::trunc(b.model())), int(rowOfKey_.size()));
  if (fresh) rowOfKey_.push_back(-1);
  return *id;
}

// Books one card: the selected accounts' quantities are summed into the key's row, and each
// positive one also goes into the entry and totals of its account name. Cards with the same key
// merge. kol is indexed without a check and needs a slot for every account up to
// TopNamedAccount().
void TRepScanOst::card(const Baz& b, const std::vector<double>& kol) {
  // Filtered out before a key number is given, so document lines for such goods find no key
  // through this card and are ignored.
  if (!filter_.isEmpty() && !b.name().toUpper().contains(filter_)) return;
  const int top = TopNamedAccount();
  // The accounts that hold stock, in order: a zero quantity (always +0)
  // leaves the sums below as they are, and no other account is asked
  // whether it is selected.
  int held[101];
  int nHeld = 0;
  for (int a = 0; a <= top; ++a)
    if (kol[size_t(a)] != 0) held[nHeld++] = a;
  const QString k = key(b);
  const int id = cardId(b, k);
  // Decoded once: the loops below use them for every account.
  const double zc = b.z_c(), pc = b.p_c();
  // Negative quantities count in the row's sum but make no entry below: accounts holding 5 and -2
  // give a row of 3 and one entry of 5.
  double q = 0;
  for (int i = 0; i < nHeld; ++i)
    if (selected(held[i])) q += kol[size_t(held[i])];
  if (q > 0) {
    // The row is remembered by index, not by address, because StGRep may move its rows as it
    // grows.
    int& row = rowOfKey_[size_t(id)];
    if (row >= 0) {
      TRecScanOst& r = StGRep[size_t(row)];
      r.Kol += q;
      r.SumZ += q * zc;
      r.SumR += q * pc;
      // A card without opt2 contributes its pc instead, so SumOpt2 covers the full quantity of the
      // row, as SumR does.
      r.SumOpt2 += q * (b.opt2() != 0 ? b.opt2() : pc);
      r.Dat = std::max(r.Dat, cardDate(b));
    } else {
      row = int(StGRep.size());
      StGRep.push_back(TRecScanOst::CreateNul(b, q, CBoxName, cardDate(b), k));
    }
  }
  // The key's entries by name number, for the accounts below.
  entries_.forEach(uint32_t(id), [&](uint32_t sh, TRecScanOstSh* e) { cardEntries_[sh] = e; });
  for (int i = 0; i < nHeld; ++i) {
    const int a = held[i];
    const double qn = kol[size_t(a)];
    if (!(qn > 0) || !selected(a)) continue;
    // Accounts with the same name share one number, so their stock falls into one entry and one
    // column group.
    const int shId = shId_[size_t(a)];
    auto& tot = totalsById_[size_t(shId)];
    tot[0] += qn, tot[1] += qn * zc, tot[2] += qn * pc;
    if (TRecScanOstSh* e = cardEntries_[size_t(shId)]) {
      e->Kol += qn;
      e->SumZ += qn * zc;
      e->SumR += qn * pc;
      continue;
    }
    const QString& sh = ShName[size_t(a)];
    // entries_ and cardEntries_ keep the address of this item, so ListItems must not move its
    // items while it grows. No date is set here; transfer() does that later.
    TRecScanOstSh& e = ListItems.emplace_back();
    e.NN = k;
    e.NameSh = sh;
    e.Kol = qn, e.SumZ = qn * zc, e.SumR = qn * pc;
    entries_.add(uint32_t(shId), uint32_t(id), &e);
    // Noted at once, so that a later account of this card with the same name adds to this entry
    // instead of making a second one.
    cardEntries_[size_t(shId)] = &e;
    char& listed = listed_[size_t(shId_[size_t(a)])];
    if (!listed) listed = 1, ListSh << sh;
  }
  // Empties just the slots this card used, the new entries included. A slot left filled would book
  // the next card's stock into this card's entry.
  entries_.forEach(uint32_t(id), [&](uint32_t sh, TRecScanOstSh*) { cardEntries_[sh] = nullptr; });
}

// The card's last receipt date as the scan rows take it; the date of a
// packed date is read once a run (reading one asks the clock for today).
TDateTime TRepScanOst::cardDate(const Baz& b) {
  // Without a usable card date the row starts from kDateTime2000, and a later receipt replaces it
  // through the max() in receipt().
  if (noDates_ || IsEmptyPackDate(b.dat_lp())) return kDateTime2000;
  auto [d, fresh] = dates_.try_emplace(b.dat_lp(), 0);
  if (fresh) d->second = PackDateToDate(b.dat_lp());
  return d->second;
}

// Truncates as cardId does, so a line's code meets the number its card was given; -1 when no card
// has it.
int TRepScanOst::codeId(double model) const {
  const int* id = codeIds_.find(qint64(std::trunc(model)));
  return id ? *id : -1;
}

int TRepScanOst::lineId(const Prihod_2& l) const {
  // Looks up and never inserts: a document line for goods without a booked card must not create a
  // key.
  if (!byName_) return codeId(l.nn());
  auto it = keyIds_.find(key(l));
  return it == keyIds_.end() ? -1 : it->second;
}

int TRepScanOst::lineId(double model, const QString& name) const {
  if (!byName_) return codeId(model);
  auto it = keyIds_.find(key(model, name));
  return it == keyIds_.end() ? -1 : it->second;
}

// Moves the goods row's date forward, never back, so the order of the documents does not matter. A
// key may have a number but no row when its stock was not positive. It works only before sortRows,
// while rowOfKey_ still matches the rows.
void TRepScanOst::receipt(TDateTime d, const Prihod_2& t) {
  const int id = lineId(t);
  if (id < 0) return;
  const int row = rowOfKey_[size_t(id)];
  if (row >= 0) StGRep[size_t(row)].Dat = std::max(StGRep[size_t(row)].Dat, d);
}

// Dates the entry of hp's account name. Two accounts with the same name share a column group, so a
// document between them brings nothing new to it and is skipped.
void TRepScanOst::transfer(TDateTime d, int32_t hi, int32_t hp, int id) {
  // Account numbers past the names have no entries to date.
  if (!inNames(hi) || !inNames(hp) || ShName[size_t(hi)] == ShName[size_t(hp)]) return;
  if (id < 0) return;
  if (TRecScanOstSh* e = entries_.find(uint32_t(shId_[size_t(hp)]), uint32_t(id))) e->Dat = std::max(e->Dat, d);
}

void TRepScanOst::Work(bool sql) {
  // Clearing comes first so that a second run on the same object starts empty; the containers that
  // keep their memory are filled again without growing anew.
  StGRep.clear();
  ListItems.clear();
  ListSh.clear();
  keyIds_.clear();
  rowOfKey_.clear();
  entries_.reset();
  codeIds_.reset();
  dates_.clear();
  noDates_ = globals().ConfigCode == QLatin1String("Brosk");
  // The keying is fixed for the run, so Entry still reads the right index if CBoxName changes
  // afterwards.
  byName_ = CBoxName;
  listed_.assign(101, 0);
  shId_.assign(101, 0);
  totalsById_.assign(101, {});
  // Only the index of this run's keying is filled.
  if (byName_)
    keyIds_.reserve(1 << 16);
  else
    codeIds_.reserve(1 << 16);
  cardEntries_.assign(101, nullptr);
  nameIds_.clear();
  // Numbers the distinct names in order of first appearance: names A, B, A on accounts 0 to 2 get
  // 0, 1, 0. emplace leaves an existing name alone and returns its number.
  for (int a = 0; a <= 100; ++a)
    shId_[size_t(a)] = nameIds_.emplace(ShName[size_t(a)], int(nameIds_.size())).first->second;
  filter_ = EdName.trimmed().toUpper().left(255);
  selText_.clear();
  if (!SelSh.isEmpty()) {
    // Selecting A and B gives ";A;B;", the form selected() searches.
    selText_ = QStringLiteral(";");
    for (const QString& s : SelSh) selText_ += s.toUpper() + QLatin1Char(';');
  }
  {
    ScopedVideo shown(video);
    if (sql)
      workSQL();
    else
      workFile();
  }
  sortRows();
  rowOfKey_.clear();  // the rows moved; the keys and entries stay for Entry
  // The order of ListSh decides which column group an account name gets, so it must be final
  // before any cell is read.
  std::sort(ListSh.begin(), ListSh.end(), KeyTextOrder{});
  plan();
  // Appended after the sort, which would otherwise place it among the goods by its name.
  StGRep.push_back(TRecScanOst::CreateItog());
}

void TRepScanOst::workFile() {
  // Held to the end of the function, so cards and documents are read under one read lock.
  FlatStoreLocker lock(FlatLockRead);
  const FileTable& ft = fileTable();
  const int top = TopNamedAccount();
  {
    // The cards and their blocks through the files' read windows, their
    // quantities only.
    RecordSpan<Baz> baza(ft.baza, SpanMode::Read);
    KccSpan kcc;
    std::vector<double> kol(101);
    const qint64 n = baza.count();
    // The cards a block at a time, which lie together in the cards' read
    // window: keyed by code, the block's code slots are asked for first,
    // so that their misses in the index overlap.
    static_assert(sizeof(Baz) == Baz::kSize);
    constexpr qint64 kBlock = 16;
    // Record 0 is not read as a card. With n = 40 the blocks are 1 to 16, 17 to 32 and 33 to 39,
    // the last cut to 7 by the min above the view.
    for (qint64 i = 1; i < n; i += kBlock) {
      const qint64 m = std::min(kBlock, n - i);
      const Baz* cards = reinterpret_cast<const Baz*>(baza.view(i, m));
      if (!byName_)
        for (qint64 j = 0; j < m; ++j) codeIds_.prefetch(qint64(std::trunc(cards[j].model())));
      for (qint64 j = 0; j < m; ++j) {
        // The cards take the first third of the progress, receipts the second and transfers the
        // last.
        if (progress && (i + j) % 1024 == 0) progress(int((i + j) * 33 / n));
        const Baz& b = cards[j];
        // Needed for each card, because zero quantities are skipped below and would leave the
        // previous card's values in place.
        std::fill(kol.begin(), kol.end(), 0.0);
        if (top >= 0) {
          const unsigned char* block = kcc.block(b.uk(), top + 1);
          // The quantity leads each record; a zero exponent is the value
          // +0.0, which kol holds already.
          for (int a = 0; a <= top; ++a)
            if (const unsigned char* r = block + a * Kcc::kSize; r[0] != 0) kol[size_t(a)] = real48ToDouble(r);
        }
        card(b, kol);
      }
    }
  }
  // The empty first entry stands for the current pair of files; the archive folders after it go
  // through the same loop.
  QStringList receipts{QString()};
  receipts += archiveFolders(QStringLiteral("pr_arhiv"), "pz_a.dat", "pt_a.dat");
  for (const QString& dir : receipts) {
    const QString z = dir.isEmpty() ? ft.pz_a.path : dir + QStringLiteral("/pz_a.dat");
    const QString t = dir.isEmpty() ? ft.pt_a.path : dir + QStringLiteral("/pt_a.dat");
    forEachDocumentInPlace<Prihod_1>(z, t, [&](const Prihod_1& h, auto lines) {
      // A document counts only with n() of at least 1 and both f1() and f2() set. The transfers
      // and the SQL header walks use the same test.
      if (h.n() < 1 || !h.f1() || !h.f2()) return;
      const TDateTime d = EncodeDateSafe(h.d(), h.m(), h.g());
      if (byName_) {
        for (const Prihod_2& l : lines()) receipt(d, l);
        return;
      }
      // Keyed by code, the document's lines in steps, so that the misses
      // of its lines overlap: the codes (their slots asked for), the key
      // numbers (their rows asked for), the rows (their dates asked for),
      // then the dates taken.
      auto& codes = lineCodes_;
      auto& at = lineRows_;
      codes.clear();
      at.clear();
      for (const Prihod_2& l : lines()) {
        codes.push_back(qint64(std::trunc(l.nn())));
        codeIds_.prefetch(codes.back());
      }
      for (const qint64 c : codes) {
        const int* id = codeIds_.find(c);
        at.push_back(id ? *id : -1);
        if (id) __builtin_prefetch(&rowOfKey_[size_t(*id)]);
      }
      // The list is rewritten in place from key numbers to row numbers. -1 stays for an unknown
      // code and also covers a key without a row.
      for (int& id : at) {
        id = id < 0 ? -1 : rowOfKey_[size_t(id)];
        if (id >= 0) __builtin_prefetch(&StGRep[size_t(id)].Dat, 1);
      }
      // Goods listed twice in one document are harmless here, as taking the maximum again changes
      // nothing.
      for (const int row : at)
        if (row >= 0) StGRep[size_t(row)].Dat = std::max(StGRep[size_t(row)].Dat, d);
    });
  }
  if (progress) progress(66);
  QStringList transfers{QString()};
  transfers += archiveFolders(QStringLiteral("vd_arhiv"), "vz_a.dat", "vt_a.dat");
  for (const QString& dir : transfers) {
    const QString z = dir.isEmpty() ? ft.vz_a.path : dir + QStringLiteral("/vz_a.dat");
    const QString t = dir.isEmpty() ? ft.vt_a.path : dir + QStringLiteral("/vt_a.dat");
    forEachDocumentInPlace<Vdok_1>(z, t, [&](const Vdok_1& h, auto lines) {
      if (h.n() < 1 || !h.f1() || !h.f2()) return;
      const TDateTime d = EncodeDateSafe(h.d(), h.m(), h.g());
      // Lines of an unknown key pass -1 on, which transfer() ignores.
      for (const Prihod_2& l : lines()) transfer(d, h.hi(), h.hp(), lineId(l));
    });
  }
  if (progress) progress(100);
}

// Does the work of workFile from the database, through the same card(), receipt() and transfer(),
// so the booking rules live in one place. The cards again come before the documents.
void TRepScanOst::workSQL() {
  TDmJournals& dm = DataModJournals();
  const bool brosk = globals().ConfigCode == QLatin1String("Brosk");
  const int top = TopNamedAccount();
  if (progress) progress(10);
  {
    std::vector<double> kol(101);
    // The stock of every batch read at once, not a statement a batch.
    const std::vector<TDmGoods::TBazaKolRow> stock = DataModGoods().GetBazaKolRows();
    forEachRow(DataModGoods().SelectBazaFromRep(), nullptr, [&](const fb::Query& q) {
      const Baz b = TDmGoods::FieldsToBaz(q);
      DataModGoods().BazaKolOf(stock, TDmGoods::FieldsToBazaID(q), kol);
      for (int a = top + 1; a <= 100; ++a) kol[size_t(a)] = 0;
      card(b, kol);
    });
  }
  if (progress) progress(20);
  // Every receipt's and transfer's lines with their header, one statement
  // each, not one a document.
  auto walk = [](fb::Query* z, const std::function<void(fb::Query&)>& fn) {
    // A null query counts as no rows.
    if (!z) return;
    try {
      if (!z->isOpen()) z->open();
      for (; !z->eof(); z->next()) fn(*z);
      z->close();
    } catch (...) {
      // The query is closed before the error travels on, so a failed walk does not leave it open.
      z->close(false);
      throw;
    }
  };
  walk(DataModReports().SelectRepPrhLinesAllNoBuf(), [&](fb::Query& z) {
    const Prihod_1 h = TDmDocs::FieldsToZagPrh(z);
    if (h.n() < 1 || !h.f1() || !h.f2() || (brosk && h.prov() == 15)) return;
    receipt(EncodeDateSafe(h.d(), h.m(), h.g()), TDmDocs::FieldsToRecTl(z));
  });
  if (progress) progress(30);
  forEachRow(dm.SelectRepArhPrh(), nullptr, [&](const fb::Query& q) {
    // Only name and code are filled in, the two fields receipt() uses to find the key.
    Prihod_2 l;
    l.setName(q.asText(QStringLiteral("NAME")));
    l.setNn(q.asDouble(QStringLiteral("NN")));
    // The time of day is cut off, since ages are counted in days and the other documents carry
    // plain dates.
    receipt(std::trunc(q.asDateTime(QStringLiteral("PZ_DAT"))), l);
  });
  if (progress) progress(40);
  walk(DataModReports().SelectRepVnkLinesAllNoBuf(), [&](fb::Query& z) {
    const Vdok_1 h = TDmDocs::FieldsToZagVnk(z);
    if (h.n() < 1 || !h.f1() || !h.f2() || (brosk && h.prov() == 15)) return;
    transfer(EncodeDateSafe(h.d(), h.m(), h.g()), h.hi(), h.hp(), lineId(TDmDocs::FieldsToRecTl(z)));
  });
  if (progress) progress(50);
  forEachRow(dm.SelectRepArhVnk(false), nullptr, [&](const fb::Query& q) {
    transfer(std::trunc(q.asDateTime(QStringLiteral("VZ_DAT"))), q.asInt(QStringLiteral("VZ_HI")),
             q.asInt(QStringLiteral("VZ_HP")), lineId(q.asDouble(QStringLiteral("NN")), q.asText(QStringLiteral("NAME"))));
  });
}

void TRepScanOst::sortRows() {
  // By the names' stored bytes, each converted once; equal names keep the
  // order they came in. The names' bytes compare unsigned, as QByteArray
  // compares them; the keys and the sorted rows are kept for the next run
  // (room for the total row included).
  auto& keys = sortKeys_;
  keys.clear();
  sortNames_.clear();
  keys.reserve(StGRep.size());
  // Each name is encoded straight into the kept bytes (as toCp1251 gives
  // them, a byte per character).
  for (size_t i = 0; i < StGRep.size(); ++i) {
    const QString& name = StGRep[i].Name;
    // Sort keys hold offsets, not pointers, because the buffer may move while names are appended.
    // For "AB" and then "C" the keys are (0, 2) and (2, 1); the base address is taken once all
    // names are in.
    const size_t at = sortNames_.size();
    sortNames_.resize(at + size_t(name.size()));
    cp::toCp1251(name, sortNames_.data() + at);
    keys.push_back({{at, size_t(name.size())}, i});
  }
  const char* base = sortNames_.data();
  std::stable_sort(keys.begin(), keys.end(), [base](const auto& x, const auto& y) {
    return std::string_view(base + x.first.first, x.first.second) < std::string_view(base + y.first.first, y.first.second);
  });
  sorted_.clear();
  sorted_.reserve(StGRep.size() + 1);
  // Each row is moved out once by its old index, which the key carries as its second part.
  for (const auto& k : keys) sorted_.push_back(std::move(StGRep[k.second]));
  // The two buffers change places: the old one, now holding moved-out rows, is cleared but keeps
  // its room for the next sort.
  StGRep.swap(sorted_);
  sorted_.clear();
}

// An estimate: capacities times item sizes, with 32 bytes assumed for each node of dates_. Small
// containers and the name index are left out.
size_t TRepScanOst::KeptBytes() const {
  return StGRep.capacity() * sizeof(TRecScanOst) + ListItems.keptBytes() + entries_.keptBytes() + codeIds_.keptBytes() +
         rowOfKey_.capacity() * sizeof(int) + sortKeys_.capacity() * sizeof(sortKeys_[0]) + sortNames_.capacity() +
         sorted_.capacity() * sizeof(TRecScanOst) +
         dates_.bucket_count() * sizeof(void*) + dates_.size() * 32 + lineCodes_.capacity() * sizeof(qint64) +
         lineRows_.capacity() * sizeof(int);
}

// Swapping with an empty vector gives the memory back, which clear() alone would not do. ListItems
// and entries_ must go together, as the chains point into the items. Afterwards there are no rows
// or entries to show until the next Work.
void TRepScanOst::ReleaseKept() {
  std::vector<TRecScanOst>().swap(StGRep);
  ListItems.release();
  ListSh.clear();
  entries_.release();
  std::vector<TRecScanOstSh*>().swap(cardEntries_);
  codeIds_.clear();
  decltype(dates_)().swap(dates_);
  std::vector<qint64>().swap(lineCodes_);
  std::vector<int>().swap(lineRows_);
  keyIds_.clear();
  std::vector<int>().swap(rowOfKey_);
  decltype(sortKeys_)().swap(sortKeys_);
  std::string().swap(sortNames_);
  std::vector<TRecScanOst>().swap(sorted_);
}

void TRepScanOst::plan() {
  totals_.clear();
  grand_ = {};
  for (int a = 0; a <= 100; ++a) {
    const int id = shId_.empty() ? 0 : shId_[size_t(a)];
    // Each distinct name is added once. If accounts 3 and 7 share a name with a total of 10, the
    // grand total grows by 10, not 20.
    if (totals_.count(ShName[size_t(a)]) || totalsById_.empty()) continue;
    const auto& t = totalsById_[size_t(id)];
    totals_[ShName[size_t(a)]] = t;
    for (int f = 0; f < 3; ++f) grand_[size_t(f)] += t[size_t(f)];
  }
  // Four columns are always there: number, name, total stock and date; each account group has at
  // least its quantity. With CBoxDat and CBoxSumZ on, FixCol is 5 and TabCol 3, so the first group
  // takes columns 5 to 7 and the second starts at 8.
  FixCol = 4;
  TabCol = 1;
  if (CBoxSumZ) ++FixCol, ++TabCol;
  if (CBoxSumR) ++FixCol, ++TabCol;
  if (CBoxProc) ++TabCol;
  if (CBoxDat) ++TabCol;
  // Codes of the group's columns after the quantity, in display order. Their count must equal
  // TabCol - 1, since AsString picks them by position.
  SInd = {};
  int i = 0;
  if (CBoxDat) SInd[size_t(i++)] = QStringLiteral("D");
  if (CBoxSumZ) SInd[size_t(i++)] = QStringLiteral("Z");
  if (CBoxSumR) SInd[size_t(i++)] = QStringLiteral("R");
  if (CBoxProc) SInd[size_t(i++)] = QStringLiteral("P");
}

QString TRepScanOst::Heading(int col) const {
  switch (col) {
    case 0: return QStringLiteral(" N");
    case 1: return QStringLiteral(" Наименование товара");
    case 2: return QStringLiteral("Ост.всего");
    case 3: return QStringLiteral("Дата прихода");
    default: break;
  }
  // Column 4 is the first sum that is switched on: SumZ if shown, otherwise SumR. With both on,
  // SumR is column 5. AsString repeats this rule and must change with it.
  if (col < FixCol) return col == 4 && CBoxSumZ ? QStringLiteral("Сумма(з.ц.)") : QStringLiteral("Сумма(р.ц.)");
  const int g = (col - FixCol) / TabCol;
  return g < ListSh.size() ? ListSh[g] : QString();
}

const TRecScanOstSh* TRepScanOst::entry(int col, int row) const {
  // Expects col to be at least FixCol; the callers handle the fixed columns first.
  const int g = (col - FixCol) / TabCol;
  if (g >= ListSh.size() || row < 0 || row >= int(StGRep.size())) return nullptr;
  return Entry(ListSh[g], StGRep[size_t(row)].NN);
}

// Finds an entry through the numbers of the last run. Key numbers do not depend on row positions,
// so this still works after the sort.
const TRecScanOstSh* TRepScanOst::Entry(const QString& shop, const QString& rowKey) const {
  auto n = nameIds_.find(shop);
  if (n == nameIds_.end()) return nullptr;
  int id = -1;
  if (byName_) {
    auto k = keyIds_.find(rowKey);
    if (k != keyIds_.end()) id = k->second;
  } else {
    // A code key is the code's decimal text, exactly.
    bool ok = false;
    const qint64 code = rowKey.toLongLong(&ok);
    // The text is compared back: "007" reads as 7, but the key is "7", so it finds nothing.
    if (ok && QString::number(code) == rowKey) {
      const int* c = codeIds_.find(code);
      if (c) id = *c;
    }
  }
  if (id < 0) return nullptr;
  return entries_.find(uint32_t(n->second), uint32_t(id));
}

QString TRepScanOst::AsString(int col, int row) const {
  if (row < 0 || row >= int(StGRep.size())) return {};
  const TRecScanOst& r = StGRep[size_t(row)];
  const bool total = r.Name == QStringLiteral("Итого :");
  // The account's total, or with no account the grand total.
  auto sum = [&](const QString* shop, int field) {
    if (!shop) return grand_[size_t(field)];
    auto it = totals_.find(*shop);
    return it == totals_.end() ? 0.0 : it->second[size_t(field)];
  };
  QString out;
  if (col == 0) {
    out = QLatin1Char(' ') + QString::number(row + 1);
  } else if (col == 1) {
    // Goods names go through TovNameDiscount with the row's SumR and SumOpt2; the total row shows
    // its plain name.
    out = total ? r.Name : TovNameDiscount(r.Name, true, r.SumR, r.SumOpt2);
  } else if (col == 2) {
    out = total ? fmt(sum(nullptr, 0), 2) : r.Kol > 0 ? fmt(r.Kol, 2) : QString();
  } else if (col == 3) {
    out = total ? QString() : DateToShortStr(r.Dat);
  } else if (col < FixCol) {
    const bool z = col == 4 && CBoxSumZ;
    out = total ? fmt(sum(nullptr, z ? 1 : 2), 2) : r.Kol > 0 ? fmt(z ? r.SumZ : r.SumR, 2) : QString();
  } else {
    // Position 0 in a group is the quantity and the rest follow SInd. With FixCol 5 and TabCol 3,
    // column 9 gives s = 1 and g = 1, the second account's first extra column.
    const int s = (col - FixCol) % TabCol;
    const int g = (col - FixCol) / TabCol;
    if (g >= ListSh.size()) return {};
    const QString code = s == 0 ? QStringLiteral("K") : SInd[size_t(s - 1)];
    // Dates and percentages have no total, so those cells stay empty in the total row.
    if (total) {
      if (code == QLatin1String("K")) out = fmt(sum(&ListSh[g], 0), 2);
      if (code == QLatin1String("Z")) out = fmt(sum(&ListSh[g], 1), 2);
      if (code == QLatin1String("R")) out = fmt(sum(&ListSh[g], 2), 2);
    } else if (const TRecScanOstSh* e = entry(col, row)) {
      if (code == QLatin1String("K")) out = fmt(e->Kol, 2);
      if (code == QLatin1String("D")) out = DateToShortStr(e->Dat);
      if (code == QLatin1String("Z")) out = fmt(e->SumZ, 2);
      if (code == QLatin1String("R")) out = fmt(e->SumR, 2);
      // The surplus of SumR over SumZ in percent of SumZ: 250 against 200 gives 25. A zero SumZ
      // leaves the cell empty instead of dividing by it.
      if (code == QLatin1String("P") && e->SumZ != 0) out = fmt((e->SumR - e->SumZ) * 100 / e->SumZ, 1);
    }
  }
  return out.left(255);
}

uint32_t TRepScanOst::band(TDateTime d) const {
  // Whole days between the date and SelDat, in either direction.
  const double age = std::trunc(std::fabs(SelDat - d));
  uint32_t c = 0;
  // The last test that holds wins, so the shades grade properly only with Day1 <= Day2 <= Day3.
  // With 30, 60 and 90, an age of 30 gives no colour, 31 the first, 75 the second and 120 the
  // third.
  if (age > Day1) c = 0xC0DCC0;
  if (age > Day2) c = 0xFFFF00;
  if (age > Day3) c = 0xFF0000;
  return c;
}

uint32_t TRepScanOst::AsColorBk(int col, int row) const {
  if (!CBoxColor || row < 0 || row >= int(StGRep.size())) return 0;
  // The fixed columns share the colour of the goods' own date, while an account's cells take the
  // date of their entry.
  if (col < FixCol) return band(StGRep[size_t(row)].Dat);
  const TRecScanOstSh* e = entry(col, row);
  return e && e->Kol > 0 ? band(e->Dat) : 0;
}

RepGrid TRepScanOst::Grid() const {
  RepGrid g;
  g.resize(RowCount(), ColCount());
  g.fixedRows = 1;
  g.fixedCols = 2;
  for (int c = 0; c < g.cols; ++c) {
    g.cell(c, 0) = Heading(c);
    g.widthsPx.push_back(c == 0 ? 40 : c == 1 ? 250 : 70);
  }
  // Grid row 0 is the heading, so list row r lands in grid row r + 1, the extra row RowCount()
  // allows for.
  for (int r = 0; r < int(StGRep.size()); ++r)
    for (int c = 0; c < g.cols; ++c) g.cell(c, r + 1) = AsString(c, r);
  return g;
}

QByteArray TRepScanOst::CsvText() const { return GridTabText(Grid()); }

}  // namespace lmw::reports
