/*
 * Runs the goods batch reads and writes of the data module against a live test database and checks
 * them by byte dumps, by direct SQL and, for stock, against the file store. Most tests build a
 * card whose columns hold values of their own, store it with InsertBaza and use the id it returns
 * to write stock rows per account in KCC. A batch is looked up by a document line that carries the
 * card's key fields, so tests that need several batches of one code change a key field such as sek
 * or ps. The stock tests rely on the row for account 0 that a trigger adds with each new batch.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "ColumnFill.h"
#include "support/SqlFixture.h"
#include "common/StGCollect.h"
#include "db/BazColumns.h"
#include "model/goods/BzElem.h"
#include "model/goods/BzListRec.h"
#include "store/FileTable.h"
#include "store/StockRecords.h"
#include "support/StoreFixture.h"

using namespace lmw;
using test::filled;
using test::hex;

namespace {

// The document line a card's batch is found by: its 18 key fields.
Prihod_2 lineOf(const Baz& b) {
  // Four keys have other names on the line: model goes to nn, ps to pst, z_c to cz and p_c to cen.
  // A new key column needs a copy here and a change in the list of the key test below, or the
  // finders would be asked for a line that does not match its own card.
  Prihod_2 l;
  l.setNn(b.model());
  l.setPst(b.ps());
  l.setCz(b.z_c());
  l.setCen(b.p_c());
  l.setDt_r(b.dat_r());
  l.setCbut(b.cbut());
  l.setDt_pr(b.dt_pr());
  l.setSek(b.sek());
  l.setOpt(b.opt());
  l.setOpt2(b.opt2());
  l.setOpt3(b.opt3());
  l.setOpt4(b.opt4());
  l.setOrg_code(b.org_code());
  l.setSize_code(b.size_code());
  l.setColor_code(b.color_code());
  l.setLx(b.Lx());
  l.setLy(b.Ly());
  l.setLz(b.Lz());
  return l;
}

// With an empty list the result equals KccSet{}, which the readers take as no set given and not as
// a set that matches nothing.
KccSet setOf(std::initializer_list<int> accounts) {
  KccSet s{};
  for (int a : accounts) kccSetAdd(s, a);
  return s;
}

Kcc kccOf(double kol, double rKol = 0) {
  Kcc k;
  k.setKol(kol);
  k.setR_kol(rKol);
  return k;
}

}  // namespace

class Goods : public test::SqlFixture {
 protected:
  // Every column with a value of its own; a name given replaces the filled
  // one on a clean card.
  Baz card(double model, const QString& name = QString()) {
    Baz b = filled(bazColumns());
    b.setModel(model);
    if (!name.isEmpty()) {
      Baz clean;
      clean.setName(name);
      // Copying from a blank card also replaces the bytes after the end of a short name, which
      // would otherwise keep what filled() put there. The offset and the length belong to the byte
      // layout of Baz and must change with it.
      std::memcpy(b.data() + 612, clean.data() + 612, 121);  // the name field whole
    }
    return b;
  }
};

TEST_F(Goods, StoreAndDatabaseGiveTheSameStockForEveryAccountFilter) {
  // Has to be built before the two settings below, because it brings settings of its own that
  // would replace them.
  test::StoreFolder folder{100};
  globals().FlagSQL = true;  // the folder's own settings, the database kept
  globals().SQLDBName = db.params.path;
  TypedFile<Baz> baza{fileTable().baza};
  KccFile kcc = KccFile::live();
  baza.rewrite();
  kcc.file().rewrite();
  Baz written = card(4711);
  // The file store works on this copy, whose uk then addresses its stock in the KCC file. The card
  // called written goes to the database and is the base of the byte comparison at the end.
  Baz inStore = written;
  AppendGoodsCard(baza, kcc.file(), inStore);
  const int32_t id = dm->InsertBaza(written, true);
  ASSERT_GT(id, 0) << dm->lastError().toStdString();
  for (auto [h, kol] : {std::pair{0, 5.0}, {3, -2.0}, {10, 1.0}}) {
    kcc.WriteKcc(h, inStore.uk(), kccOf(kol));
    dm->UpdateOrInsertKcc(id, h, kccOf(kol), true);
  }
  struct Case {
    int h;
    KccSet set;
  };
  // With 5, -2 and 1 on accounts 0, 3 and 10 the expected sums are 4 for all accounts (-1), -2 for
  // account 3, 0 for account 2 without a row, 6 for the set of 0 and 10, -2 for the set of 3
  // although h says 2, and 1 for account 10 with an empty set.
  const Case cases[] = {{-1, {}}, {3, {}}, {2, {}}, {-1, setOf({0, 10})}, {2, setOf({3})}, {10, setOf({})}};
  for (const Case& c : cases) {
    // The file store has one reader for a set and another for a single account, while
    // GetBazaKolByModel takes both arguments and has to let a non-empty set win over h.
    const bool bySet = c.set != KccSet{};
    const double store = bySet ? kcc.SumKccKolSet(c.set, inStore.uk()) : kcc.ReadKccKol(c.h, inStore.uk());
    EXPECT_DOUBLE_EQ(dm->GetBazaKolByModel(4711, c.h, c.set), store) << c.h;
    const double one = bySet ? dm->GetBazaKol(id, c.set) : dm->GetBazaKol(id, c.h);
    EXPECT_DOUBLE_EQ(one, store) << c.h;
  }
  // An empty set leaves the single account in charge; the batch alone sums
  // every account then.
  EXPECT_DOUBLE_EQ(dm->GetBazaKol(id, KccSet{}), 4);

  // This query comes back already opened, so eof() can be asked at once. The caller closes it and
  // does not delete it.
  fb::Query* q = dm->SelectBazaFromRep();
  ASSERT_NE(q, nullptr);
  ASSERT_FALSE(q->eof());
  const Baz back = TDataMod::FieldsToBaz(*q);
  q->close();
  Baz expected = written;  // what no column keeps
  expected.setUk(0);
  expected.set_vzc(0);
  expected.set_vc(0);
  // The dump covers the whole record, and the filled columns differ from each other, so two
  // columns swapped on the way in or out would show here as well as a lost one.
  EXPECT_EQ(hex(back), hex(expected));
}

TEST_F(Goods, LineFindsItsBatchAndAnyKeyDifferenceFindsNone) {
  // 0.1 and 12.34 have no exact binary form, 99999.999999 uses six decimals and -3.5 is negative:
  // each must still be found after its trip through the database column.
  const double prices[] = {0.1, 12.34, 99999.999999, -3.5};
  std::vector<std::pair<int32_t, Baz>> batches;
  for (double p : prices) {
    Baz b = card(900);
    b.setP_c(p);
    // Half of 99999.999999 is 49999.9999995, so this key also gets a price with a seventh decimal.
    b.setZ_c(p / 2);
    b.setOpt(p);
    batches.emplace_back(dm->InsertBaza(b, true), b);
  }
  for (const auto& [id, b] : batches) {
    Baz found;
    EXPECT_EQ(dm->GetBazaRec(lineOf(b), found), id) << b.p_c();
    EXPECT_EQ(hex(found).substr(0, 8), hex(b).substr(0, 8));
  }
  using Change = void (*)(Prihod_2&);
  // One change for each key column, in the order of bazKeyColumns(): the loop uses its counter to
  // name the column in a failure message. The size check below makes the test fail when a key
  // column is added without a change here.
  const Change changes[] = {
      [](Prihod_2& l) { l.setNn(l.nn() + 1); },
      [](Prihod_2& l) { l.setPst(l.pst() + 1); },
      [](Prihod_2& l) { l.setCz(l.cz() + 0.000001); },
      [](Prihod_2& l) { l.setCen(l.cen() + 0.01); },
      [](Prihod_2& l) { l.setDt_r(DMYToPackDate(2, 2, 23)); },
      [](Prihod_2& l) { l.setCbut(l.cbut() + 1); },
      [](Prihod_2& l) { l.setDt_pr(DMYToPackDate(2, 2, 23)); },
      [](Prihod_2& l) { l.setSek(static_cast<uint8_t>(l.sek() + 1)); },
      [](Prihod_2& l) { l.setOpt(l.opt() + 1); },
      [](Prihod_2& l) { l.setOpt2(l.opt2() + 1); },
      [](Prihod_2& l) { l.setOpt3(l.opt3() + 1); },
      [](Prihod_2& l) { l.setOpt4(l.opt4() + 1); },
      [](Prihod_2& l) { l.setOrg_code(l.org_code() + 1); },
      [](Prihod_2& l) { l.setSize_code(l.size_code() + 1); },
      [](Prihod_2& l) { l.setColor_code(l.color_code() + 1); },
      [](Prihod_2& l) { l.setLx(l.Lx() + 1); },
      [](Prihod_2& l) { l.setLy(l.Ly() + 1); },
      [](Prihod_2& l) { l.setLz(l.Lz() + 1); },
  };
  ASSERT_EQ(std::size(changes), size_t(bazKeyColumns().size()));
  // This batch has a p_c of 12.34 and a z_c of 6.17, so the price changes ask for 12.35 and for
  // 6.170001. Neither may be rounded back to the stored price.
  const Baz& b = batches[1].second;
  int i = 0;
  for (Change change : changes) {
    Prihod_2 l = lineOf(b);
    change(l);
    // The record passed in starts as a full card, which shows that a finder without a match
    // returns -1 and leaves its output as it was.
    Baz untouched = b;
    EXPECT_EQ(dm->GetBazaRec(l, untouched), -1) << bazKeyColumns()[i].toStdString();
    EXPECT_EQ(hex(untouched), hex(b));
    ++i;
  }
  // The revaluation finder looks for the prices the line will have.
  EXPECT_EQ(dm->GetBazaRec(lineOf(b), b.z_c(), b.p_c(), b.opt(), b.opt2(), b.opt3(), b.opt4()), batches[1].first);
  // Here the price is passed beside the line: 13.34 belongs to none of the four batches, so the
  // line's own matching price must not be used instead.
  EXPECT_EQ(dm->GetBazaRec(lineOf(b), b.p_c() + 1, b.sek()), -1);
}

TEST_F(Goods, OfTwoBatchesWithOneKeyEveryFinderGivesTheNewest) {
  // The newer batch is stored first: only the order by id finds it last.
  exec(QStringLiteral("ALTER SEQUENCE BAZA_GEN RESTART WITH 50"));
  const int32_t newer = dm->InsertBaza(card(40, QStringLiteral("Новая")), true);
  exec(QStringLiteral("ALTER SEQUENCE BAZA_GEN RESTART WITH 5"));
  const int32_t older = dm->InsertBaza(card(40, QStringLiteral("Старая")), true);
  ASSERT_GT(newer, older);
  // The card keeps its filled name here, which does no harm: the line carries key fields only, and
  // the name is not one of them.
  const Prihod_2 l = lineOf(card(40));
  Baz found;
  EXPECT_EQ(dm->GetBazaRec(l, found), newer);
  EXPECT_EQ(found.name(), QStringLiteral("Новая"));
  Baz forEdit;
  EXPECT_EQ(dm->GetBazaRecForEdit(l, forEdit), newer);
  EXPECT_EQ(forEdit.name(), QStringLiteral("Новая"));
  // The finder for documents is called while a document save is open. The rollback ends that save,
  // so it does not stay pending after the test.
  dm->StartTDocSave();
  Baz forDoc;
  EXPECT_EQ(dm->GetBazaRecForDoc(l, forDoc), newer);
  EXPECT_EQ(forDoc.name(), QStringLiteral("Новая"));
  dm->RollBackTDocSave();
}

TEST_F(Goods, InsertGivesZeroWhenNothingWasWrittenAndTheTriggerAddsAccountZero) {
  const int32_t first = dm->InsertBaza(card(1), true);
  EXPECT_EQ(first, 2);  // the generator starts at 1
  EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM KCC WHERE KCC_ID = %1 AND KCC_H = 0 AND KCC_KOL = 0").arg(first)),
            "1");
  // 3000000000 is above the 32-bit limit of 2147483647. The failure comes back as id 0 with
  // lastError() filled, not as an exception, and the table keeps just the first card.
  EXPECT_EQ(dm->InsertBaza(card(3000000000.0), true), 0);  // outside 32 bits
  EXPECT_FALSE(dm->lastError().isEmpty());
  EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM BAZA")), "1");
  Baz odd = card(2);
  // With false the insert is left uncommitted, yet the new id is returned at once.
  EXPECT_GT(dm->InsertBaza(odd, false), 0);
  dm->UpdateBazaLong(QStringLiteral("s"), 2, 7);  // its commit keeps the insert too
  EXPECT_EQ(scalar(QStringLiteral("SELECT BAZA_S FROM BAZA WHERE BAZA_MODEL = 2")), "7");
}

TEST_F(Goods, OneColumnUpdatersKnowOnlyTheirFieldNames) {
  const int32_t a = dm->InsertBaza(card(5), true);
  // The second batch has the same goods code and another ps. The updaters below select by code, so
  // the counts of 2 show that one call changes both batches.
  Baz other = card(5);
  other.setPs(77);
  dm->InsertBaza(other, true);
  // Closing the connection first makes it visible whether an updater got as far as the database.
  // Field names are case-sensitive: "MIP" is as unknown as "kl", while "mip" opens the connection
  // again by itself.
  dm->DisConnectDB();
  dm->UpdateBazaDouble(QStringLiteral("MIP"), 5, 9);
  dm->UpdateBazaDouble(QStringLiteral("kl"), 5, 9);
  EXPECT_FALSE(dm->connected());  // nothing was even tried
  dm->UpdateBazaDouble(QStringLiteral("mip"), 5, 9.5);
  EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM BAZA WHERE BAZA_MIP = 9.5")), "2");
  dm->UpdateBazaString(QStringLiteral("name_fs"), 5, QStringLiteral("серт.pdf"));
  dm->UpdateBazaDate(QStringLiteral("dsert"), 5, fromQDate(QDate(2025, 1, 2)));
  EXPECT_EQ(scalar(QStringLiteral("SELECT BAZA_NAME_FS || BAZA_DSERT FROM BAZA WHERE BAZA_ID = %1").arg(a)),
            "серт.pdf2025-01-02");
  Baz dc = card(5);
  // Element 7 of the first array ends up in BAZA_SNAC1_7 and element 1 of the second in
  // BAZA_SNAC2_1, so the indices are the column numbers without a shift.
  dc.setSnac(7, 1.5);
  dc.setSnac2(1, 2.5);
  dm->UpdateBazaDC(5, dc);
  EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM BAZA WHERE BAZA_SNAC1_7 = 1.5 AND BAZA_SNAC2_1 = 2.5")), "2");
}

TEST_F(Goods, RewritesByIdAndByKey) {
  Baz b = card(6);
  const int32_t a = dm->InsertBaza(b, true);
  // One batch per key: a twin is refused, and nothing is stored for it.
  EXPECT_EQ(dm->InsertBaza(b, true), 0);
  Baz other = card(6);
  other.setSek(99);
  const int32_t d = dm->InsertBaza(other, true);
  Baz changed = b;
  changed.setName(QStringLiteral("Новое имя"));
  // -1 is what the finders return for no match, so a rewrite with it must change no batch at all.
  dm->UpdateBaza(-1, changed);
  EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM BAZA WHERE BAZA_NAME = 'Новое имя'")), "0");
  dm->UpdateBaza(changed);  // the batch of the key, not the other
  EXPECT_EQ(scalar(QStringLiteral("SELECT LIST(BAZA_ID) FROM (SELECT BAZA_ID FROM BAZA WHERE BAZA_NAME = 'Новое имя' "
                                  "ORDER BY BAZA_ID)")),
            QString::number(a));
  changed.setName(QStringLiteral("Третий"));
  // A rewrite by id may change a key field too: batch d moves from sek 99 to 77, because no other
  // batch has that key.
  changed.setSek(77);
  dm->UpdateBaza(d, changed);
  EXPECT_EQ(scalar(QStringLiteral("SELECT BAZA_SEK FROM BAZA WHERE BAZA_ID = %1").arg(d)), "77");
  // A rewrite by id that would make it the twin of another batch is refused.
  changed.setSek(b.sek());
  dm->UpdateBaza(d, changed);
  EXPECT_EQ(scalar(QStringLiteral("SELECT BAZA_SEK FROM BAZA WHERE BAZA_ID = %1").arg(d)), "77");
}

TEST_F(Goods, StockWritersAndDeleteOfABatchWithStock) {
  const int32_t id = dm->InsertBaza(card(8), true);
  dm->UpdateOrInsertKcc(id, 4, kccOf(3, 5), true);
  // This writer sets the quantity and does not add to it, and it also resets KCC_R_KOL: 3 and 5
  // become 2 and 0.
  dm->UpdateOrInsertBazaKol(id, 4, 2);
  EXPECT_EQ(scalar(QStringLiteral("SELECT KCC_KOL || '/' || KCC_R_KOL FROM KCC WHERE KCC_ID = %1 AND KCC_H = 4").arg(id)),
            "2.000000/0.000000");
  dm->UpdateKccKol(id, 9, 1);  // no row there: none made
  // The two rows are account 0, made by the trigger at the insert, and account 4. A third would
  // mean that UpdateKccKol had inserted account 9.
  EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM KCC WHERE KCC_ID = %1").arg(id)), "2");
  EXPECT_FALSE(dm->GetBazaFlagDel(id));
  dm->UpdateOrInsertBazaKol(id, 0, -2);  // +2 and -2: still not deletable
  EXPECT_FALSE(dm->GetBazaFlagDel(id));
  // DeleteBaza makes the check itself: with stock of 2 and -2 the batch stays, even though the
  // caller did not ask GetBazaFlagDel first.
  dm->DeleteBaza(id);
  EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM BAZA")), "1");
  // Only quantities other than 0 hold a batch back. Both stock rows still exist after these two
  // calls, and the batch can be deleted.
  dm->UpdateOrInsertBazaKol(id, 0, 0);
  dm->UpdateOrInsertBazaKol(id, 4, 0);
  EXPECT_TRUE(dm->GetBazaFlagDel(id));
  dm->DeleteBaza(id);
  EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM BAZA")), "0");
}

TEST_F(Goods, AccountArrayStopsAtARowBeyondIt) {
  const int32_t id = dm->InsertBaza(card(9), true);
  dm->UpdateOrInsertBazaKol(id, 1, 5);
  dm->UpdateOrInsertBazaKol(id, 3, -2);
  // 101 elements cover accounts 0 to 100. The start value 7 shows that the reader also clears
  // accounts without a row, as account 2 must come back as 0.
  std::vector<double> kol(101, 7.0);
  dm->GetBazaKol(id, kol);
  EXPECT_EQ(kol[1], 5);
  EXPECT_EQ(kol[3], -2);
  EXPECT_EQ(kol[2], 0);
  // -1 sums every account, here 0 + 5 - 2 = 3, and an account without a row counts as 0.
  EXPECT_EQ(dm->GetBazaKol(id, -1), 3);
  EXPECT_EQ(dm->GetBazaKol(id, 2), 0);
  // Account 150 has no element in an array of 101, so the read must end with an error instead of
  // writing past the end.
  dm->UpdateOrInsertBazaKol(id, 150, 1);
  std::vector<double> small(101);
  dm->GetBazaKol(id, small);
  EXPECT_FALSE(dm->lastError().isEmpty());
  // The reading ended there and the next read is not stuck in its snapshot.
  dm->UpdateOrInsertBazaKol(id, 1, 6);
  EXPECT_EQ(dm->GetBazaKol(id, 1), 6);
  // Inside a caller's transaction: the sums of its snapshot.
  fb::Transaction t(dm->DataBase, fb::TransOptions{fb::TransOptions::Isolation::Snapshot, true, true, false, false});
  t.start();
  // This write is made outside t, after the snapshot of t was taken, so the read through t still
  // gives 6 and not 8. The reader must leave t active, since the caller owns it and commits it.
  dm->UpdateOrInsertBazaKol(id, 1, 8);
  EXPECT_EQ(dm->GetBazaKolTrans(id, 1, t), 6);
  EXPECT_TRUE(t.active());
  t.commit();
}

TEST_F(Goods, TwoWorkstationsAddingToOneStockKeepBothChanges) {
  const int32_t id = dm->InsertBaza(card(10), true);
  dm->UpdateOrInsertBazaKol(id, 2, 10);
  TDataMod other;  // the second workstation
  const double a = dm->GetBazaKol(id, 2);
  const double b = other.GetBazaKol(id, 2);
  EXPECT_EQ(a, b);
  // AddBazaKol applies a difference. Both stations have read 10, and 10 + 1 + 1 gives 12, where
  // writing back 10 + 1 from each of them would leave 11.
  ASSERT_TRUE(dm->AddBazaKol(id, 2, 1));
  ASSERT_TRUE(other.AddBazaKol(id, 2, 1)) << other.lastError().toStdString();
  EXPECT_EQ(dm->GetBazaKol(id, 2), 12);
  // The absolute writer would have lost one of them.
  ASSERT_TRUE(other.AddBazaKol(id, 5, -1.5));  // a new row starts at 0
  EXPECT_EQ(dm->GetBazaKol(id, 5), -1.5);
}

TEST_F(Goods, ReportSelectionsGroupTheRowsThatPassTheFilters) {
  const int32_t a = dm->InsertBaza(card(11), true);  // account 0 only, with 0
  const int32_t b = dm->InsertBaza(card(12), true);
  dm->UpdateOrInsertBazaKol(b, 1, 2);
  dm->UpdateOrInsertBazaKol(b, 3, -2);
  // Takes queries that are already open and closes them. A missing value becomes "null", which
  // keeps a batch without a row on the account apart from one with a quantity of 0.
  auto rows = [&](fb::Query* q, const QString& column) {
    std::map<int32_t, QString> m;
    EXPECT_NE(q, nullptr);
    if (!q) return m;
    for (; !q->eof(); q->next())
      m[TDataMod::FieldsToBazaID(*q)] = q->isNull(column) ? QStringLiteral("null") : q->asText(column);
    q->close();
    return m;
  };
  // The non-zero filter works on the stock rows and not on their sum: b passes with 2 and -2 and
  // is listed with a total of 0, while a has no row on account 1 or 3.
  const auto notZero = rows(dm->SelectBazaFromRepWithCount(-1, setOf({1, 3}), true), "KOL");
  EXPECT_EQ(notZero, (std::map<int32_t, QString>{{b, "0.000000"}}));
  EXPECT_EQ(rows(dm->SelectBazaFromRepWithCount(-1, KccSet{}, false), "KOL").size(), 2u);
  // Without the non-zero filter a batch that has no row on the account is still listed, with a
  // null quantity.
  EXPECT_EQ(rows(dm->SelectBazaFromRepWithCountOneSh(1, false), "KOL"),
            (std::map<int32_t, QString>{{a, "null"}, {b, "2.000000"}}));
  EXPECT_EQ(rows(dm->SelectBazaFromRepWithCountTwoSh(0, 3), "KOLSHP"), (std::map<int32_t, QString>{{b, "-2.000000"}}));
  // Over all accounts both batches come to 0 (2 - 2 for b), and this selection lists neither,
  // while the next one lists both.
  EXPECT_TRUE(rows(dm->SelectBazaFromRepWithCountFull(), "KOL").empty());
  EXPECT_EQ(rows(dm->SelectBazaFromRepWithCountAll(), "KOL").size(), 2u);
}

TEST_F(Goods, ListsHoldTheNewestBatchOfEachCode) {
  // Three batches of one code (each in its own section), the newest last.
  int sek = 0;
  // Each name gets a sek of its own, as a second batch with the same key would be refused. The
  // underscores and spaces at the end of the last name are there for the trimming calls to remove.
  for (const char* name : {"Старое", "Среднее", "Новое __  "}) {
    Baz b = card(20, QString::fromUtf8(name));
    b.setSek(static_cast<uint8_t>(++sek));
    dm->InsertBaza(b, true);
  }
  dm->InsertBaza(card(21, QStringLiteral("Другое")), true);
  exec(QStringLiteral("INSERT INTO DOP_GR (NN, IND_GR, NAME_GR) VALUES (20, 2, 'Вторая')"));
  TDataMod::TBzListRecs plain, trimmed, withGr;
  dm->SelectBazaUnic(plain, false);
  dm->SelectBazaUnic(trimmed, true);
  dm->SelectBazaUnicWithDopGr(withGr, true);
  ASSERT_EQ(plain.size(), 2u);
  EXPECT_EQ(plain.at("20").BzRec.name(), QStringLiteral("Новое __  "));
  EXPECT_EQ(trimmed.at("20").BzRec.name(), QStringLiteral("Новое"));
  EXPECT_EQ(withGr.at("20").BzRec.name(), QStringLiteral("Новое"));
  EXPECT_EQ(withGr.at("20").DopGr2, QStringLiteral("Вторая"));
  EXPECT_TRUE(withGr.at("21").DopGr2.isEmpty());

  // The grid form adds only codes the collection does not hold yet.
  TStGCollect grid;
  auto held = std::make_unique<TBzElem>(TBzElem::CreateSQL(card(21, QStringLiteral("В сетке")), 1));
  // The collection takes ownership, so held is empty after this line and the element is reached
  // through the grid.
  grid.Insert(std::move(held));
  dm->SelectBazaUnic(grid, true);
  ASSERT_EQ(grid.Count(), 2);
  EXPECT_EQ(grid.As<TBzElem>(0)->b.name(), QStringLiteral("В сетке"));
  EXPECT_EQ(grid.As<TBzElem>(1)->b.name(), QStringLiteral("Новое"));

  TDataMod::TBzListRecMinis mini;
  dm->SelectBazaUnicMini(mini);
  EXPECT_EQ(mini.at("20").Name, QStringLiteral("Новое"));
  // An unknown code gives a text that contains the code, not an empty name.
  EXPECT_EQ(dm->GetBazaNameByModel(77), QStringLiteral("товар с кодом 77"));
  std::vector<TBzElem> all;
  dm->SelectBaza(all);
  // This read does not group by code: three batches of code 20 and one of code 21 make 4.
  EXPECT_EQ(all.size(), 4u);
}

TEST_F(Goods, StockValueByAccountAndGroupLists) {
  Baz g5 = card(30);
  g5.setS(5);
  g5.setZ_c(2);
  Baz g15 = card(31);
  g15.setS(15);
  g15.setZ_c(2);
  const int32_t a = dm->InsertBaza(g5, true);
  const int32_t b = dm->InsertBaza(g15, true);
  // The first batch holds as many units as the account number, the second 100 on each account.
  // Account 12 and group 15 are there to catch a list search that finds 1 inside 12 or 5 inside
  // 15.
  for (int h : {1, 2, 12}) {
    dm->UpdateOrInsertBazaKol(a, h, h);
    dm->UpdateOrInsertBazaKol(b, h, 100);
  }
  // Accounts 1 and 2 hold 3 units at a price of 2, which makes 6. Without an account list all
  // three accounts count, (1 + 2 + 12) * 2 = 30, but an empty group list selects nothing and gives
  // 0.
  EXPECT_EQ(dm->SelectBazaOstSum(QStringLiteral("1;2"), QStringLiteral("5")), 6);
  EXPECT_EQ(dm->SelectBazaOstSum(QString(), QStringLiteral("5")), 30);
  EXPECT_EQ(dm->SelectBazaOstSum(QStringLiteral("1"), QString()), 0);
  // A quote in the typed list is a value, not SQL.
  EXPECT_EQ(dm->SelectBazaOstSum(QStringLiteral("1' OR '1'='1"), QStringLiteral("5")), 0);
}
