// The journal of powers of attorney in both storage modes: saving, copying,
// editing, deleting and the quick search by number and by barcode.
#include <gtest/gtest.h>

#include "base/dates/DateTime.h"

#include "base/Globals.h"
#include "support/SqlFixture.h"
#include "docs/trust/TrustJournal.h"
#include "platform/sys/Clock.h"
#include "store/FileTable.h"
#include "support/StoreFixture.h"
#include "store/TypedFile.h"

namespace lmw {
namespace {

TTrustRec issued(double sum) {
  TTrustRec r = TTrustJournal::NewRecord("5", 0);
  r.setDocSum(sum);
  r.setNameDL("Петров");
  return r;
}

// The same behaviour whichever storage keeps the journal.
void journalScenario(bool sql) {
  TTrustJournal j;
  j.Load();
  EXPECT_TRUE(j.Items.empty());
  EXPECT_FALSE(j.SaveNew(issued(0)).has_value());  // a zero sum is not stored
  auto at = j.SaveNew(issued(150));
  ASSERT_TRUE(at.has_value());
  at = j.SaveNew(issued(250));
  ASSERT_EQ(j.Items.size(), 2u);
  EXPECT_EQ(*at, 1u);  // the cursor on the last row
  // The date column shows day, month and year.
  EXPECT_EQ(j.CellText(0, 1), toQDate(j.Items[0].bl.dat()).toString(QStringLiteral("dd.MM.yyyy")));
  EXPECT_EQ(j.Items[1].bl.DocSum(), 250);
  const int32_t second = j.Items[1].bl.n();
  EXPECT_GT(second, j.Items[0].bl.n());
  EXPECT_GT(j.Items[0].bl.n(), 0);

  // A copy keeps the status and the fine and gets a new number.
  ASSERT_TRUE(j.SetStatus(1, 2));
  TTrustRec src = j.Items[1].bl;
  src.setFineSum(12.5);
  ASSERT_TRUE(j.SaveEdit(1, src));
  EXPECT_FALSE(j.SaveEdit(1, j.Items[1].bl));  // nothing changed: nothing written
  ASSERT_TRUE(j.SaveNew(TTrustJournal::CopyOf(j.Items[1].bl)).has_value());
  ASSERT_EQ(j.Items.size(), 3u);
  EXPECT_EQ(j.Items[2].bl.Status(), 2);
  EXPECT_EQ(j.Items[2].bl.FineSum(), 12.5);
  EXPECT_NE(j.Items[2].bl.n(), second);
  EXPECT_EQ(j.CellText(2, 9), "возвращен корешок");
  EXPECT_EQ(j.CellText(2, 10).trimmed().replace(QChar(','), QChar('.')), "12.50");

  // The counterfoil's barcode sets "возвращен корешок", the form's "возвращена".
  const int32_t n0 = j.Items[0].bl.n();
  const QString num = QString::number(n0).rightJustified(8, '0');
  auto f = j.QuickSearch("2001" + num + "7");
  ASSERT_TRUE(f.has_value());
  EXPECT_EQ(f->status, 2);
  f = j.QuickSearch("2002" + num + "7");
  EXPECT_EQ(f->status, 1);
  EXPECT_FALSE(j.QuickSearch("2003" + num + "7").has_value());
  f = j.QuickSearch(QString::number(n0));
  ASSERT_TRUE(f.has_value());
  EXPECT_FALSE(f->status.has_value());
  TTrustJournal again;
  again.Load();
  EXPECT_EQ(again.Items[0].bl.Status(), 1);

  ASSERT_TRUE(j.ToggleDelete(0));
  if (sql) {
    EXPECT_EQ(j.Items.size(), 2u);
  } else {
    EXPECT_EQ(j.CellText(0, 0), "Удал.");
    ASSERT_TRUE(j.ToggleDelete(0));  // deleting again restores the same record
    EXPECT_EQ(j.Items[0].bl.n(), n0);
  }
  again.Load();
  EXPECT_EQ(again.Items.size(), sql ? 2u : 3u);
}

TEST(TrustJournal, FileModeKeepsNumbersByPositionAndMarksDeletions) {
  ScopedGlobals keep;
  test::StoreFolder folder{9};
  globals().FlagSQL = false;
  journalScenario(false);
  // The new file holds a hidden first record, so numbers start at 1.
  TypedFile<TTrustRec> f(fileTable().trust);
  f.open();
  EXPECT_EQ(f.read(0).n(), -1);
  EXPECT_EQ(f.count(), 4);
}

TEST(TrustJournal, ARecordNumberedZeroIsRefusedDeletion) {
  ScopedGlobals keep;
  test::StoreFolder folder{9};
  {
    TypedFile<TTrustRec> f(fileTable().trust);
    f.rewrite();
    TTrustRec old;
    old.setN(0);  // written by an older program
    old.setDocSum(5);
    f.append(old);
  }
  TTrustJournal j;
  j.Load();
  ASSERT_EQ(j.Items.size(), 1u);
  EXPECT_FALSE(j.ToggleDelete(0));
  EXPECT_FALSE(j.LastError.isEmpty());
  EXPECT_EQ(j.Items[0].bl.n(), 0);
}

TEST(TrustJournal, NewRecordsTakeTheDaysAndTheDefaults) {
  ScopedGlobals keep;
  globals().DefOrgCode = 3;
  const TTrustRec r = TTrustJournal::NewRecord("abc", 7);
  EXPECT_EQ(r.datE() - r.dat(), 5);  // not a number: five days
  EXPECT_EQ(r.OrgCode(), 2);
  EXPECT_EQ(r.n(), 7);
  EXPECT_EQ(r.KodDL(), 1);
  EXPECT_EQ(TTrustJournal::NewRecord("10", 0).datE() - r.dat(), 10);
  globals().DefOrgCode = -1;
  EXPECT_EQ(TTrustJournal::NewRecord("1", 0).OrgCode(), 0);
}

class TrustJournalSql : public test::SqlFixture {};

TEST_F(TrustJournalSql, TheDatabaseNumbersAndRemovesThem) { journalScenario(true); }

}  // namespace
}  // namespace lmw
