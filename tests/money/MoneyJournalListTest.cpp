#include <gtest/gtest.h>

#include <QDate>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <random>
#include <thread>
#include <utility>

#include "MoneyFixture.h"
#include "docs/money/MoneyJournal.h"
#include "docs/money/MoneyViews.h"
#include "platform/fs/MappedFile.h"
#include "platform/fs/RecordFile.h"
#include "platform/sys/Cores.h"
#include "store/FileTable.h"
#include "store/TypedFile.h"
#include "support/SharedState.h"

using namespace lmw;
using namespace lmw::money;

namespace {

// Records whose bytes differ from an empty one in every way the store
// meets: blank, no split, a split, texts with bytes left past their length,
// the last byte of the record, every byte random.
std::vector<TAccountRec> sampleRecords() {
  std::vector<TAccountRec> out;
  out.emplace_back();  // all zero, split numbers 0 rather than -1
  TAccountRec r;
  r.clearSplit();
  out.push_back(r);
  r.setN(7);
  r.setD(5), r.setM(3), r.setG(21);
  r.setKodI(1001), r.setKodP(100);
  r.setSum(1234.56);
  r.setNameI(QStringLiteral("Клиент"));
  r.setComent(QStringLiteral("оплата по счету"));
  out.push_back(r);
  r.setDNomAr(0, 15), r.setSumAr(0, 10.5), r.setDNomAr(50, 99), r.setSumAr(50, -3);
  out.push_back(r);
  TAccountRec tail = out[2];
  tail.data()[9 + 20] = 'x';  // past NameI's length: kept as the file has it
  tail.data()[TAccountRec::kSize - 1] = 0x80;
  out.push_back(tail);
  std::mt19937 rnd(739);
  for (int i = 0; i < 200; ++i) {
    TAccountRec x;
    for (int b = 0; b < TAccountRec::kSize; ++b) x.data()[b] = uint8_t(rnd() % 4 == 0 ? rnd() : 0);
    if (i % 2) x.clearSplit();
    out.push_back(x);
  }
  return out;
}

TEST(MoneyJournalList, GivesBackEveryRecordToTheBit) {
  const std::vector<TAccountRec> recs = sampleRecords();
  TAccList l;
  for (size_t i = 0; i < recs.size(); ++i)
    l.Append(recs[i], int32_t(i % 3), l.NameIndex(QStringLiteral("Орг %1").arg(i % 4)), double(i));
  ASSERT_EQ(l.size(), recs.size());
  for (size_t i = 0; i < recs.size(); ++i) {
    const TAccElem e = l[i];
    EXPECT_TRUE(e.bl == recs[i]) << i;
    EXPECT_EQ(e.RAccess, int32_t(i % 3));
    EXPECT_EQ(e.NOrg, QStringLiteral("Орг %1").arg(i % 4));
    EXPECT_EQ(e.Dat, double(i));
    EXPECT_EQ(l.N(i), recs[i].n());
    EXPECT_EQ(l.KodI(i), recs[i].KodI());
    EXPECT_EQ(l.KodP(i), recs[i].KodP());
    EXPECT_EQ(l.D(i), recs[i].d());
    EXPECT_EQ(l.M(i), recs[i].m());
    EXPECT_EQ(l.G(i), recs[i].g());
    // Bits, not closeness: the sums a journal adds are the record's own.
    const double a = l.Sum(i), b = recs[i].Sum();
    EXPECT_EQ(std::memcmp(&a, &b, 8), 0) << i;
  }
  // A copy and a reload after clear() give the same; iteration the same as indexing.
  const TAccList c = l;
  size_t k = 0;
  for (const TAccElem& e : c) EXPECT_TRUE(e.bl == recs[k++]);
  EXPECT_EQ(k, recs.size());
  l.clear();
  EXPECT_TRUE(l.empty());
  l.Append(recs[3], 2, l.NameIndex(QString()), 1);
  EXPECT_TRUE(l[0].bl == recs[3]);
  EXPECT_TRUE(c[3].bl == recs[3]);
}

// A processor without 256-bit compares takes the other way of finding a
// record's changed pieces: it must store the same pieces in the same order.
TEST(MoneyJournalList, BothWaysOfComparingStoreTheSame) {
  const std::vector<TAccountRec> recs = sampleRecords();
  TAccList ways[2];
  for (bool wide : {true, false}) {
    const bool was = TAccList::SetWideCompare(wide);
    TAccList& l = ways[wide ? 0 : 1];
    for (size_t i = 0; i < recs.size(); ++i) l.Append(recs[i], 0, l.NameIndex(QString()), double(i));
    TAccList::SetWideCompare(was);
    for (size_t i = 0; i < recs.size(); ++i) {
      EXPECT_TRUE(l[i].bl == recs[i]) << i << (wide ? " wide" : " piece by piece");
      const double a = l.Sum(i), b = recs[i].Sum();
      EXPECT_EQ(std::memcmp(&a, &b, 8), 0) << i;
    }
  }
  EXPECT_EQ(ways[0].keptBytes(), ways[1].keptBytes());
  // A list filled one way reads back the other way's changes too.
  TAccList::SetWideCompare(false);
  ways[0].SetRec(3, recs[4]);
  TAccList::SetWideCompare(true);
  EXPECT_TRUE(ways[0][3].bl == recs[4]);
  EXPECT_TRUE(ways[0][4].bl == recs[4]);
}

TEST(MoneyJournalList, ChangesKeepTheOtherItems) {
  const std::vector<TAccountRec> recs = sampleRecords();
  TAccList l;
  for (size_t i = 0; i < 4; ++i) l.push_back(TAccElem::CreateNew(recs[i + 1], 2));
  // A record replaced alone keeps the item's access, name and date.
  l.SetRAccess(1, 1);
  const TAccElem before = l[1];
  l.SetRec(1, recs[10]);
  EXPECT_TRUE(l[1].bl == recs[10]);
  EXPECT_EQ(l[1].RAccess, 1);
  EXPECT_EQ(l[1].Dat, before.Dat);
  EXPECT_EQ(l[1].NOrg, before.NOrg);
  l.Set(2, TAccElem::CreateNew(recs[11], 0));
  EXPECT_TRUE(l[2].bl == recs[11]);
  EXPECT_EQ(l[2].RAccess, 0);
  l.Reorder({3, 2, 1, 0});
  EXPECT_TRUE(l[0].bl == recs[4]);
  EXPECT_TRUE(l[1].bl == recs[11]);
  EXPECT_TRUE(l[2].bl == recs[10]);
  EXPECT_TRUE(l[3].bl == recs[1]);
  l.Erase(1);
  ASSERT_EQ(l.size(), 3u);
  EXPECT_TRUE(l[1].bl == recs[10]);
  EXPECT_TRUE(l[2].bl == recs[1]);
}

// A list sized for a journal of years (its worst case a block of its own
// on huge pages) holds every record to the bit, as a copy and as a reload
// after a longer or shorter list, and holds nothing once let go.
TEST(MoneyJournalList, ALargeListReloadedLongerOrShorterHoldsItsRecordsAndLetsGo) {
  const std::vector<TAccountRec> recs = sampleRecords();
  TAccList l;
  l.reserve(60000);  // 60,000 worst-case records: some 45 MB of pieces
  const size_t kept = l.keptBytes();
  EXPECT_GT(kept, size_t(40) << 20);
  for (const size_t count : {size_t(60000), size_t(7), size_t(60000), size_t(25000)}) {
    l.clear();
    for (size_t i = 0; i < count; ++i) l.Append(recs[(i * 7 + count) % recs.size()], 2, l.NameIndex(QString()), double(i));
    ASSERT_EQ(l.size(), count);
    for (size_t i = 0; i < count; ++i) ASSERT_TRUE(l.Rec(i) == recs[(i * 7 + count) % recs.size()]) << count << " at " << i;
    EXPECT_EQ(l.keptBytes(), kept) << count;
  }
  const TAccList c = l;
  for (size_t i = 0; i < c.size(); ++i) ASSERT_TRUE(c.Rec(i) == l.Rec(i)) << i;
  l.release();
  EXPECT_EQ(l.keptBytes(), 0u);
  EXPECT_TRUE(l.empty());
  l.Append(recs[3], 2, l.NameIndex(QString()), 1);
  EXPECT_TRUE(l.Rec(0) == recs[3]);
}

// A list let go leaves its block of pieces for the next list: a journal
// opened again after its window closed makes no new block (and so touches
// no fresh pages), holds its own records to the bit in the block taken
// over, and makes one again only once the block kept aside was dropped.
TEST(MoneyJournalList, AListLetGoLeavesItsBlockForTheNextOne) {
  const std::vector<TAccountRec> recs = sampleRecords();
  TAccList::DropSpareWords();
  auto fill = [&](TAccList& l, size_t shift) {
    l.reserve(60000);
    for (size_t i = 0; i < 5000; ++i) l.Append(recs[(i + shift) % recs.size()], 2, l.NameIndex(QString()), double(i));
  };
  const long long made = TAccList::WordBlocksMade();
  {
    TAccList first;
    fill(first, 0);
  }
  EXPECT_EQ(TAccList::WordBlocksMade(), made + 1);
  {
    TAccList again;
    fill(again, 3);
    EXPECT_EQ(TAccList::WordBlocksMade(), made + 1);
    for (size_t i = 0; i < again.size(); ++i) ASSERT_TRUE(again.Rec(i) == recs[(i + 3) % recs.size()]) << i;
    // A second list while the first holds the block makes its own.
    TAccList beside;
    fill(beside, 5);
    EXPECT_EQ(TAccList::WordBlocksMade(), made + 2);
    for (size_t i = 0; i < again.size(); ++i) ASSERT_TRUE(again.Rec(i) == recs[(i + 3) % recs.size()]) << i;
  }
  TAccList::DropSpareWords();
  {
    TAccList afterDrop;
    fill(afterDrop, 0);
  }
  EXPECT_EQ(TAccList::WordBlocksMade(), made + 3);
  TAccList::DropSpareWords();
}

class MoneyJournalListFile : public test::MoneyFile {};

// The journal loaded again holds every stored operation to the bit, and no
// other.
void expectLoadsStored(TMoneyJournal& j, const std::vector<TAccountRec>& stored) {
  j.StGListSetData();
  ASSERT_EQ(j.StGList.size(), stored.size());
  for (const TAccountRec& want : stored) {
    TAccountRec got;
    ASSERT_TRUE(j.FindRec(want.n(), got)) << want.n();
    EXPECT_TRUE(got == want) << want.n();
  }
}

TEST_F(MoneyJournalListFile, LoadedJournalHoldsTheStoredBytes) {
  // Stored records with a split and bytes past a text's length come back
  // from the journal exactly, so an edit writes back what it did not change.
  const std::vector<TAccountRec> samples = sampleRecords();
  std::vector<TAccountRec> stored;
  {
    TypedFile<TAccountRec> f(fileTable().balans);
    f.rewrite();
    TAccountRec head;
    head.setN(-1);
    f.append(head);
    for (int i = 1; i <= 5; ++i) {
      TAccountRec r = samples[size_t(1 + i % 4)];
      r.setN(i);
      r.setD(uint8_t(i)), r.setM(2), r.setG(21);
      f.append(r);
      stored.push_back(r);
    }
  }
  TMoneyJournal j;
  expectLoadsStored(j, stored);
}

// A reload into the same journal keeps the list's memory: a journal after a
// longer or a shorter one lists what a fresh load lists, in the order of the
// dates and numbers (equal ones as stored, all reversed when descending),
// the memory kept no more than the largest load's, and none once let go;
// both where the journal is mapped and where it is read in blocks.
TEST_F(MoneyJournalListFile, AReloadAfterALongerOrShorterJournalListsWhatAFreshLoadDoes) {
  const std::vector<TAccountRec> samples = sampleRecords();
  test::ScopedRefusedMappings refused(false);
  for (const auto& [descending, mapped] : {std::pair{false, true}, {true, true}, {false, false}, {true, false}}) {
    SCOPED_TRACE(mapped ? "mapped" : "read");
    refused.set(!mapped);
    TMoneyJournal kept;
    kept.Descending = descending;
    size_t largest = 0;
    uint32_t seed = 5;
    for (const int count : {300, 40, 3000, 0, 120}) {  // 3,000 records come in several blocks
      std::vector<TAccountRec> stored;
      {
        TypedFile<TAccountRec> f(fileTable().balans);
        f.rewrite();
        for (int i = 0; i < count; ++i) {
          seed = seed * 1103515245u + 12345u;
          TAccountRec r = samples[size_t(seed >> 16) % samples.size()];
          r.setN(1 + int(seed >> 20) % 200);  // numbers repeat: their ties keep the stored order
          r.setD(uint8_t(1 + (seed >> 8) % 5)), r.setM(3), r.setG(21);
          r.setSum(i);
          f.append(r);
          stored.push_back(r);
        }
      }
      std::vector<size_t> want(stored.size());
      for (size_t i = 0; i < want.size(); ++i) want[i] = i;
      std::stable_sort(want.begin(), want.end(), [&](size_t a, size_t b) {
        const TAccountRec &x = stored[a], &y = stored[b];
        if (x.d() != y.d()) return x.d() < y.d();
        return x.n() < y.n();
      });
      if (descending) std::reverse(want.begin(), want.end());
      TMoneyJournal fresh;
      fresh.Descending = descending;
      fresh.StGListSetData();
      kept.StGListSetData();
      ASSERT_EQ(kept.StGList.size(), stored.size()) << count;
      ASSERT_EQ(fresh.StGList.size(), stored.size()) << count;
      for (size_t i = 0; i < stored.size(); ++i) {
        ASSERT_TRUE(kept.StGList.Rec(i) == stored[want[i]]) << count << " at " << i;
        ASSERT_TRUE(fresh.StGList.Rec(i) == stored[want[i]]) << count << " at " << i;
      }
      if (count == 3000) largest = kept.KeptBytes();
      if (largest) {
        EXPECT_EQ(kept.KeptBytes(), largest) << count;
      }
    }
    EXPECT_GT(largest, 0u);
    kept.ReleaseKept();
    EXPECT_EQ(kept.KeptBytes(), 0u);
    EXPECT_EQ(kept.StGList.size(), 0u);
  }
}

// A load's order, whether its dates lie within days or years apart (the
// days then too many to tally): by date and number, equal ones as stored,
// reversed when descending. The order's keys of a load within days are a
// day and a number a record, a third of a key with its date and place.
TEST_F(MoneyJournalListFile, ALoadIsOrderedByDateAndNumberWithSmallKeys) {
  const std::vector<TAccountRec> samples = sampleRecords();
  constexpr int kCount = 2000;
  for (const auto& [yearsApart, descending] : {std::pair{false, false}, {false, true}, {true, false}, {true, true}}) {
    SCOPED_TRACE(yearsApart ? "years apart" : "within days");
    std::vector<TAccountRec> stored;
    uint32_t seed = 11;
    {
      TypedFile<TAccountRec> f(fileTable().balans);
      f.rewrite();
      for (int i = 0; i < kCount; ++i) {
        seed = seed * 1103515245u + 12345u;
        TAccountRec r = samples[size_t(seed >> 16) % samples.size()];
        r.setN(1 + int(seed >> 20) % 300);
        r.setD(uint8_t(1 + (seed >> 8) % 9)), r.setM(uint8_t(1 + (seed >> 12) % 2));
        r.setG(uint8_t(yearsApart ? 1 + (seed >> 24) % 80 : 21));
        f.append(r);
        stored.push_back(r);
      }
    }
    auto day = [](const TAccountRec& r) { return QDate(2000 + r.g(), r.m(), r.d()).toJulianDay(); };
    std::vector<size_t> want(stored.size());
    for (size_t i = 0; i < want.size(); ++i) want[i] = i;
    std::stable_sort(want.begin(), want.end(), [&](size_t a, size_t b) {
      const TAccountRec &x = stored[a], &y = stored[b];
      return day(x) != day(y) ? day(x) < day(y) : x.n() < y.n();
    });
    if (descending) std::reverse(want.begin(), want.end());
    TMoneyJournal j;
    j.Descending = descending;
    j.StGListSetData();
    ASSERT_EQ(j.StGList.size(), stored.size());
    for (size_t i = 0; i < stored.size(); ++i) ASSERT_TRUE(j.StGList.Rec(i) == stored[want[i]]) << i;
    if (!yearsApart) {
      const size_t order = j.KeptBytes() - j.StGList.keptBytes() - j.FileBytes().capacity();
      EXPECT_LE(order, size_t(kCount) * (8 + 4) + 1024) << "bytes of the order's keys and places";
    }
  }
}

// A journal on a local disk is looked at where the page cache holds it,
// through the store's kept mapping: a load copies none of the file into
// memory of its own. Another workstation's operations appended after a load,
// and the file written anew shorter, show on the next load as they do read.
TEST_F(MoneyJournalListFile, AJournalIsReadWhereItLiesAndShowsLaterWrites) {
  const std::vector<TAccountRec> samples = sampleRecords();
  test::ScopedRefusedMappings refused(false);
  for (const bool mapped : {true, false}) {
    SCOPED_TRACE(mapped ? "mapped" : "read");
    refused.set(!mapped);
    std::vector<TAccountRec> stored;
    auto add = [&](TypedFile<TAccountRec>& f, int count) {
      for (int i = 0; i < count; ++i) {
        TAccountRec r = samples[stored.size() % samples.size()];
        r.setN(int(stored.size()) + 1);
        r.setD(uint8_t(1 + stored.size() % 28)), r.setM(4), r.setG(21);
        f.append(r);
        stored.push_back(r);
      }
    };
    TMoneyJournal j;
    {
      TypedFile<TAccountRec> f(fileTable().balans);
      f.rewrite();
      add(f, 2000);
    }
    expectLoadsStored(j, stored);
    if (mapped) {
      EXPECT_EQ(j.FileBytes().capacity(), 0u) << "the journal copied its file instead of looking at it";
    } else {
      EXPECT_GT(j.FileBytes().capacity(), 0u);
    }
    {
      TypedFile<TAccountRec> f(fileTable().balans);
      f.open();
      add(f, 30);
    }
    expectLoadsStored(j, stored);
    {
      TypedFile<TAccountRec> f(fileTable().balans);
      f.rewrite();
      stored.clear();
      add(f, 7);
    }
    expectLoadsStored(j, stored);
  }
}

// A journal taken in parts at once is the list one pass makes: the same
// items in the same order, each record to the bit, with its access, its
// organisation's name and its date, and the same opening sums and balance
// line; whatever the parts, on a journal with late entries, deleted
// records (runs of them too), several organisations, numbers out of order
// within a day, sides seen and unseen; in full sight with the sides' access
// checked (the check asked on the loading thread only), with every access,
// in limited sight, the planned journal, and read in blocks. A reload in
// parts keeps the list's memory.
TEST_F(MoneyJournalListFile, ALoadInPartsListsWhatOnePassLists) {
  const std::vector<TAccountRec> samples = sampleRecords();
  constexpr int kCount = 40000;  // more than two parts' worth of records
  {
    std::vector<TAccountRec> recs(kCount);
    uint32_t seed = 3;
    for (int i = 0; i < kCount; ++i) {
      seed = seed * 1103515245u + 12345u;
      TAccountRec& r = recs[size_t(i)];
      r = samples[size_t(seed >> 16) % samples.size()];
      // 150 a day from 01.03.2025 on, one in seventeen a few days late.
      const QDate day = QDate(2025, 3, 1).addDays(i / 150 - (i % 17 == 0 ? 4 : 0));
      r.setD(uint8_t(day.day())), r.setM(uint8_t(day.month())), r.setG(uint8_t(day.year() - 2000));
      r.setN((i % 11 == 3 || (i >= 20000 && i < 20300)) ? -(i + 1) : i + 1 - (i % 5 == 0 ? 2 : 0));
      static const int32_t kSides[] = {1001, 1002, 1003, 0, 1, 1003};
      r.setKodI(kSides[(seed >> 8) % 6]);
      r.setKodP(kSides[(seed >> 11) % 6]);
      r.setSum(double(i % 997) * 0.37 - 50);
      r.setOrg_code(uint8_t(i % 7 == 0 ? 1 : i % 13 == 0 ? 5 : 0));
    }
    fs::RecordFile f(fileTable().balans.path, TAccountRec::kSize);
    f.rewrite();
    f.writeMany(0, kCount, recs.data());
    fs::RecordFile planned(fileTable().balansft.path, TAccountRec::kSize);
    planned.rewrite();
    planned.writeMany(0, kCount, recs.data());
  }
  const std::thread::id loader = std::this_thread::get_id();
  std::atomic<int> askedElsewhere{0};
  setUserRightKlLookup([&](int32_t group, int32_t) {
    if (std::this_thread::get_id() != loader) ++askedElsewhere;
    return group == 101;
  });
  struct Restore {
    ~Restore() {
      TMoneyJournal::SetLoadParts(0);
      setUserRightKlLookup(nullptr);
      globals().FlagVideoS = false;
      globals().ProtectKl = false;
    }
  } restore;
  test::ScopedRefusedMappings refused(false);
  QString someAccess = test::dopRights({6, 59, 72, 74, 76});
  someAccess[202 - 1] = QLatin1Char('0');
  struct Case {
    const char* what;
    bool planned, videoS, descending, mapped;
    QString rights;
  };
  const Case cases[] = {
      {"the sides' access checked", false, true, false, true, someAccess},
      {"descending, every access", false, true, true, true, test::dopRights({6, 59, 72, 74, 76})},
      {"no checks", false, false, false, true, someAccess},
      {"limited sight", false, true, false, true, test::dopRights({6, 59})},
      {"the planned journal", true, true, false, true, someAccess},
      {"read in blocks, access checked", false, true, false, false, someAccess},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    refused.set(!c.mapped);
    globals().FlagVideoS = c.videoS;
    globals().ProtectKl = true;
    setOperator(c.rights);
    TMoneyJournal::SetLoadParts(1);
    TMoneyJournal one(c.planned);
    one.Descending = c.descending;
    one.StGListSetData();
    ASSERT_EQ(one.LoadParts(), 1);
    ASSERT_GT(one.StGList.size(), 0u);
    int accessSeen = 0;
    for (size_t i = 0; i < one.StGList.size(); ++i) accessSeen |= 1 << one.StGList.RAccess(i);
    const QString line = Video100(one).caption;
    for (const int parts : {2, 3, 7, 0}) {
      SCOPED_TRACE(parts);
      TMoneyJournal::SetLoadParts(parts);
      TMoneyJournal j(c.planned);
      j.Descending = c.descending;
      for (int load = 0; load < 2; ++load) {
        j.StGListSetData();
        if (c.mapped && parts && std::string(c.what) != "limited sight") {
          EXPECT_EQ(j.LoadParts(), parts);
        }
        ASSERT_EQ(j.StGList.size(), one.StGList.size());
        for (size_t i = 0; i < one.StGList.size(); ++i) {
          ASSERT_TRUE(j.StGList.Rec(i) == one.StGList.Rec(i)) << i;
          const TAccElem a = j.StGList[i], b = one.StGList[i];
          ASSERT_EQ(a.RAccess, b.RAccess) << i;
          ASSERT_EQ(a.NOrg, b.NOrg) << i;
          ASSERT_EQ(a.Dat, b.Dat) << i;
        }
        EXPECT_TRUE(j.Init100 == one.Init100);
        EXPECT_EQ(Video100(j).caption, line);
      }
      const size_t kept = j.KeptBytes();
      j.StGListSetData();
      EXPECT_EQ(j.KeptBytes(), kept) << "a reload in parts took memory anew";
    }
    if (std::string(c.what) == "the sides' access checked") {
      EXPECT_EQ(accessSeen, 0b111) << "every access value met";
    }
  }
  EXPECT_EQ(askedElsewhere.load(), 0) << "the sides' access was asked on another thread";
}

// A load in parts puts its order together in the same parts: a day whose
// numbers run in order within each part but back from one part to the
// next is still put in order of its numbers.
TEST_F(MoneyJournalListFile, ADayCutByThePartsIsOrderedByItsNumbers) {
  struct Restore {
    ~Restore() { TMoneyJournal::SetLoadParts(0); }
  } restore;
  constexpr int kCount = 4200, kPerDay = 41;
  for (const int parts : {2, 3, 7}) {
    SCOPED_TRACE(parts);
    std::vector<TAccountRec> stored(kCount);
    for (int i = 0; i < kCount; ++i) {
      TAccountRec& r = stored[size_t(i)];
      r.clearSplit();
      const QDate day = QDate(2025, 1, 1).addDays(i / kPerDay);
      r.setD(uint8_t(day.day())), r.setM(uint8_t(day.month())), r.setG(uint8_t(day.year() - 2000));
      r.setN(i + 1);
    }
    // The records of a day before the place a part begins come after it.
    for (int p = 1; p < parts; ++p) {
      const int cut = kCount * p / parts;
      for (int i = cut / kPerDay * kPerDay; i < cut; ++i) stored[size_t(i)].setN(i + 1 + 100000);
    }
    {
      fs::RecordFile f(fileTable().balans.path, TAccountRec::kSize);
      f.rewrite();
      f.writeMany(0, kCount, stored.data());
    }
    std::vector<size_t> want(stored.size());
    for (size_t i = 0; i < want.size(); ++i) want[i] = i;
    std::stable_sort(want.begin(), want.end(), [&](size_t a, size_t b) {
      return a / kPerDay != b / kPerDay ? a < b : stored[a].n() < stored[b].n();
    });
    TMoneyJournal::SetLoadParts(parts);
    TMoneyJournal j;
    j.StGListSetData();
    ASSERT_EQ(j.LoadParts(), parts);
    ASSERT_EQ(j.StGList.size(), stored.size());
    for (size_t i = 0; i < want.size(); ++i) ASSERT_EQ(j.StGList.N(i), stored[want[i]].n()) << i;
  }
}

// A large journal is loaded in parts where the process has the cores for
// them (on one core, in one pass too); a small one, in one pass.
TEST_F(MoneyJournalListFile, ALargeJournalIsLoadedInParts) {
  const bool cores = sys::usableCores() > 1;
  TMoneyJournal::SetLoadParts(0);
  for (const auto& [count, inParts] : {std::pair{100, false}, {70000, true}}) {
    std::vector<TAccountRec> recs(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
      recs[size_t(i)].clearSplit();
      recs[size_t(i)].setN(i + 1), recs[size_t(i)].setD(1), recs[size_t(i)].setM(3), recs[size_t(i)].setG(25);
    }
    fs::RecordFile f(fileTable().balans.path, TAccountRec::kSize);
    f.rewrite();
    f.writeMany(0, count, recs.data());
    TMoneyJournal j;
    j.StGListSetData();
    ASSERT_EQ(j.StGList.size(), size_t(count));
    if (inParts && cores) {
      EXPECT_GT(j.LoadParts(), 1) << count;
    } else {
      EXPECT_EQ(j.LoadParts(), 1) << count;
    }
  }
}

}  // namespace
