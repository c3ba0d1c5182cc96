/*
 * Stores documents through the data module and reads them back, checking that records survive the
 * trip through the column mappers. Header and lines are written either in one SaveNew call or
 * separately with the Insert calls, whose last argument says whether to commit. Reading goes
 * through QueryLoad3 and the FieldsTo readers, and whole records are compared as hex strings.
 * Other tests cover number clashes, archives, rollback after a failing line, visibility before
 * commit, an unavailable database, and how empty or oversized values are converted.
 */
#include <gtest/gtest.h>

#include "ColumnFill.h"
#include "support/SqlFixture.h"
#include "base/Dates.h"
#include "base/messages/MessageBox.h"
#include "db/docs/DocMappers.h"
#include "platform/fb/Error.h"

using namespace lmw;
using test::filled;
using test::hex;

class Documents : public test::SqlFixture {
 protected:
  // Quantities run 1, 2, 3 and so on at a price of 10.5, so three lines are worth 6 * 10.5 = 63.
  // The codes ascend from 500, which keeps the order equal to the ORDER BY NN of storedLines.
  std::vector<Prihod_2> lines(int n) {
    std::vector<Prihod_2> v;
    for (int i = 0; i < n; ++i) {
      Prihod_2 l = filled(tlColumns());
      l.setNn(500 + i);
      l.setKol(i + 1);
      l.setCen(10.5);
      l.setRowNum(static_cast<int16_t>(i + 1));  // not stored
      v.push_back(l);
    }
    return v;
  }
  // The stored lines of a header, read with the full reader.
  std::vector<Prihod_2> storedLines(const QString& table, int id) {
    std::vector<Prihod_2> out;
    // One query object of the data module is shared by the helpers, so it is reset before new text
    // is added and closed before the rows are returned.
    fb::Query& q = dm->QueryLoad3;
    TDataMod::resetQuery(q);
    q.addLine(QString("SELECT * FROM %1 WHERE ID = %2 ORDER BY NN").arg(table).arg(id));
    q.open();
    for (; !q.eof(); q.next()) out.push_back(TDataMod::FieldsToRecTl(q));
    q.close();
    return out;
  }
  // The prefix is separate from the table name because they do not always match: acts live in AZ
  // but their columns begin with PZ_.
  template <class Rec, class Read>
  Rec storedHeader(const QString& table, const QString& prefix, int id, Read read) {
    fb::Query& q = dm->QueryLoad3;
    TDataMod::resetQuery(q);
    q.addLine(QString("SELECT * FROM %1 WHERE %2ID = %3").arg(table, prefix).arg(id));
    q.open();
    EXPECT_FALSE(q.eof());
    Rec r = read(q);
    q.close();
    return r;
  }
  void expectLinesEqual(const std::vector<Prihod_2>& written, const std::vector<Prihod_2>& read) {
    ASSERT_EQ(written.size(), read.size());
    for (size_t i = 0; i < read.size(); ++i) {
      Prihod_2 w = written[i];
      // The row number has no column, so it is cleared in a copy of the written line before
      // comparing.
      w.setRowNum(0);
      EXPECT_EQ(hex(read[i]), hex(w)) << "line " << i;
    }
  }
};

TEST_F(Documents, MappersCarryEveryColumnOfTheirTables) {
  // The sizes are pinned so that a column dropped from or added to a mapper is noticed even though
  // written and read records would still agree with each other.
  EXPECT_EQ(prhColumns().size(), 27u);
  EXPECT_EQ(nklColumns().size(), 51u);
  EXPECT_EQ(vnkColumns().size(), 21u);
  EXPECT_EQ(tlColumns().size(), 80u);
}

TEST_F(Documents, EveryKindReadsBackEqualToTheRecord) {
  const auto ls = lines(3);
  {
    Naklad_1 z = filled(nklColumns());
    // FirstOper and Bp are given values on purpose although they are not stored; they are cleared
    // again before the comparison, since the record read back has them at 0.
    z.setFirstOper(7);
    z.setBp(11);
    const int id = dm->SaveNewNkl(z, ls);
    ASSERT_GT(id, 0) << dm->lastError().toStdString();
    Naklad_1 back = storedHeader<Naklad_1>("NZ", "NZ_", id, [](fb::Query& q) { return TDataMod::FieldsToZagNkl(q); });
    z.setFirstOper(0);
    z.setBp(0);
    EXPECT_EQ(hex(back), hex(z));
    expectLinesEqual(ls, storedLines("NT", id));
    // The header's sum is worked out from the lines during saving: 10.5 * (1 + 2 + 3) = 63.
    EXPECT_EQ(scalar(QString("SELECT DOCS_CEN FROM NZ WHERE NZ_ID = %1").arg(id)), "63.000000");
  }
  {
    Prihod_1 z = filled(prhColumns());
    z.setN_(5);
    const int id = dm->SaveNewPrh(z, ls);
    ASSERT_GT(id, 0) << dm->lastError().toStdString();
    Prihod_1 back = storedHeader<Prihod_1>("PZ", "PZ_", id, [](fb::Query& q) { return TDataMod::FieldsToZagPrh(q); });
    z.setN_(0);
    EXPECT_EQ(hex(back), hex(z));
    expectLinesEqual(ls, storedLines("PT", id));
  }
  {
    Prihod_1 z = filled(prhColumns());
    const int id = dm->SaveNewAkt(z, ls);
    ASSERT_GT(id, 0) << dm->lastError().toStdString();
    Prihod_1 back = storedHeader<Prihod_1>("AZ", "PZ_", id, [](fb::Query& q) { return TDataMod::FieldsToZagPrh(q); });
    EXPECT_EQ(hex(back), hex(z));
    expectLinesEqual(ls, storedLines("ATL", id));
  }
  {
    Vdok_1 z = filled(vnkColumns());
    z.setEp(9);
    const int id = dm->SaveNewVnk(z, ls);
    ASSERT_GT(id, 0) << dm->lastError().toStdString();
    Vdok_1 back = storedHeader<Vdok_1>("VZ", "VZ_", id, [](fb::Query& q) { return TDataMod::FieldsToZagVnk(q); });
    z.setEp(0);
    EXPECT_EQ(hex(back), hex(z));
    expectLinesEqual(ls, storedLines("VT", id));
  }
  // Archives, with their own line tables.
  {
    Naklad_1 z = filled(nklColumns());
    // This stores the archive header alone, with the sums passed in by the caller. Its line
    // follows separately under code 104, which leads to NT_ARH.
    const int id = dm->InsertArhNkl(z, 1, 2, 3, 4, true);
    ASSERT_GT(id, 0);
    ASSERT_TRUE(dm->InsertTl(104, id, ls[0], true));
    Naklad_1 back =
        storedHeader<Naklad_1>("NZ_ARH", "NZ_", id, [](fb::Query& q) { return TDataMod::FieldsToZagNkl(q); });
    EXPECT_EQ(hex(back), hex(z));
    expectLinesEqual({ls[0]}, storedLines("NT_ARH", id));
    Prihod_1 p = filled(prhColumns());
    EXPECT_GT(dm->InsertArhPrh(p, 0, 0, 0, 0, true), 0);
    Vdok_1 v = filled(vnkColumns());
    EXPECT_GT(dm->InsertArhVnk(v, 0, 0, 0, 0, true), 0);
  }
  EXPECT_EQ(dm->errorCount(), 0) << dm->lastError().toStdString();
}

TEST_F(Documents, TakenNumberGetsTheNextAndTheRecordLearnsIt) {
  Naklad_1 a;
  a.setN(40);
  ASSERT_GT(dm->InsertNkl(a, 0, 0, 0, 0, true), 0);
  Naklad_1 b;
  b.setN(40);
  ASSERT_GT(dm->InsertNkl(b, 0, 0, 0, 0, true), 0);
  // Number 40 is taken, so the invoice is stored as 41 and the record is changed to match. Callers
  // must read the number after the insert. A free number such as 7 is kept even though higher ones
  // exist.
  EXPECT_EQ(b.n(), 41);
  Naklad_1 c;
  c.setN(7);
  ASSERT_GT(dm->InsertNkl(c, 0, 0, 0, 0, true), 0);
  EXPECT_EQ(c.n(), 7);
}

TEST_F(Documents, ArchiveSkipsADocumentArchivedAlreadyAndSharesTheIds) {
  Naklad_1 z;
  z.setN(12);
  z.setD(5);
  z.setM(3);
  z.setG(24);
  const int a = dm->InsertArhNkl(z, 0, 0, 0, 0, true);
  EXPECT_GT(a, 0);
  // Same number and same date count as already archived, and the answer is 0 without a second row.
  // Moving the day to 6 makes it a different document.
  EXPECT_EQ(dm->InsertArhNkl(z, 0, 0, 0, 0, true), 0);
  z.setD(6);
  const int b = dm->InsertArhNkl(z, 0, 0, 0, 0, true);
  EXPECT_GT(b, a);
  Naklad_1 w;
  const int c = dm->InsertNkl(w, 0, 0, 0, 0, true);
  // An ordinary invoice gets an id above those of the archive, so an id is not used in both
  // tables.
  EXPECT_GT(c, b);
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM NZ_ARH"), "2");
}

TEST_F(Documents, DocumentWhoseLineFailsIsNotSavedAtAll) {
  ScopedRecordingPresenter boxes;
  auto ls = lines(3);
  ls[2].setNn(1e12);  // no goods code fits the column
  Naklad_1 z;
  z.setN(3);
  // The third line fails after the header and two lines have been sent, so the empty tables below
  // show that the save is a single transaction.
  EXPECT_EQ(dm->SaveNewNkl(z, ls), 0);
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM NZ"), "0");
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM NT"), "0");
  ASSERT_EQ(boxes.rec.journal.size(), 1);
  EXPECT_EQ(boxes.rec.journal[0].caption, "Вопрос");
  EXPECT_FALSE(boxes.rec.journal[0].text.isEmpty());
  // The next save works as if nothing had happened.
  ls[2].setNn(502);
  EXPECT_GT(dm->SaveNewNkl(z, ls), 0);
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM NT"), "3");
}

TEST_F(Documents, LineCodesChooseTheTable) {
  ScopedRecordingPresenter boxes;
  Prihod_1 z;
  const int id = dm->InsertAkt(z, 0, 0, 0, 0, true);
  const auto ls = lines(1);
  // Code 2 writes to the lines of acts. Code 102 has no table to go to, so the call returns false
  // and shows one message instead of writing elsewhere.
  EXPECT_TRUE(dm->InsertTl(2, id, ls[0], true));
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM ATL"), "1");
  EXPECT_FALSE(dm->InsertTl(102, id, ls[0], true));
  EXPECT_EQ(boxes.rec.journal.size(), 1);
}

TEST_F(Documents, UncommittedWritesAreInvisibleUntilCommitted) {
  Vdok_1 z;
  // With false the insert stays in the open write transaction. A valid id is returned already, but
  // neither another connection nor the module's read query finds the row before CommitW.
  const int id = dm->InsertVnk(z, 0, 0, 0, 0, false);
  ASSERT_GT(id, 0);
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM VZ"), "0");
  // Nor does the module's own read query see them.
  fb::Query& q = dm->QueryLoad3;
  TDataMod::resetQuery(q);
  q.addLine("SELECT COUNT(*) AS N FROM VZ");
  q.open();
  EXPECT_EQ(q.asInt("N"), 0);
  q.close();
  dm->CommitW();
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM VZ"), "1");
}

TEST_F(Documents, StoppedServerGivesZeroAndNoBox) {
  ScopedRecordingPresenter boxes;
  // A path to a file that does not exist makes connecting fail. Both calls must report this by
  // returning 0, without a message box.
  globals().SQLDBName = db.dir.filePath("missing.fdb");
  Naklad_1 z;
  EXPECT_EQ(dm->InsertNkl(z, 0, 0, 0, 0, true), 0);
  EXPECT_EQ(dm->SaveNewNkl(z, lines(1)), 0);
  EXPECT_EQ(boxes.rec.journal.size(), 0);
}

TEST_F(Documents, NullDatesReadAsTheEmptyDateAndRangesAreChecked) {
  exec("INSERT INTO NZ (NZ_ID, NZ_N, NZ_H) VALUES (1, 1, 40000)");
  exec("INSERT INTO NZ (NZ_ID, NZ_N, NZ_H) VALUES (2, 2, 3)");
  exec("INSERT INTO NT (ID, NN) VALUES (2, 12345)");
  dm->ConnectDB();
  fb::Query& q = dm->QueryLoad3;
  TDataMod::resetQuery(q);
  q.addLine("SELECT * FROM NZ ORDER BY NZ_ID");
  q.open();
  // 40000 does not fit the 16-bit field (at most 32767), so the reader throws instead of wrapping
  // the number. The query stays usable, and the next row is read normally.
  EXPECT_THROW(TDataMod::FieldsToZagNkl(q), fb::Error);
  q.next();
  const Naklad_1 z = TDataMod::FieldsToZagNkl(q);
  q.close();
  // A NULL date turns into day 1, month 1, year 0 and not into zeros throughout.
  EXPECT_EQ(z.d(), 1);
  EXPECT_EQ(z.m(), 1);
  EXPECT_EQ(z.g(), 0);
  EXPECT_EQ(z.ptime(), EmptyDate);
  EXPECT_EQ(z.s_time(), 0.0);
  TDataMod::resetQuery(q);
  // PRIM and NAME2 are left out of this list, and the reader empties those two fields in the
  // record it is given. RowNum is not touched and keeps its 4.
  q.addLine(
      "SELECT NN, NAME8, VOL, DSERT, DT_R, S, PST, KOL, KMP, CEN, SUMM, CZ, CZG, CBUT, SNAC1_3, DT_PR, PNDS, "
      "SEK, PNSP, KMP2, OPT, OPT2, OPT_N, OPT2_N, PPNDS, PPNSP, SN, SEK_N, PRV, ART1, ART2, ART3, SUB_GR, TVUID, "
      "NAME5, NAME7, ORG_CODE, SIZE_CODE, COLOR_CODE, OPT3, OPT4, OPT3_N, OPT4_N, MIN_KL, DAT_REAL, NAME, MIP61, "
      "MIP62, VB, NAME51 FROM NT");
  q.open();
  Prihod_2 l;
  l.setPrim("old");
  l.setName2("old");
  l.setRowNum(4);
  TDataMod::FieldsToRecTlDadez(q, l);
  q.close();
  EXPECT_EQ(l.nn(), 12345.0);
  EXPECT_EQ(l.dt_r(), EmptyPackDate);
  EXPECT_EQ(l.dsert(), EmptyDate);
  EXPECT_EQ(l.prim(), "");
  EXPECT_EQ(l.name2(), "");
  EXPECT_EQ(l.rowNum(), 4);
}

TEST_F(Documents, UpdateThroughTheMapperKeepsThePrintedMark) {
  Naklad_1 z;
  z.setFprint(true);
  z.setLastPrintTime(45356.5);
  const int id = dm->InsertNkl(z, 0, 0, 0, 0, true);
  ASSERT_GT(id, 0);
  z.setFprint(false);
  z.setLastPrintTime(0);
  z.setPrim("новое");
  fb::Query& q = dm->QuerySave;
  TDataMod::resetQuery(q);
  QStringList sets;
  for (const auto& c : nklColumns())
    if (!c.keptOnUpdate) sets << QString("NZ_%1 = :_%1").arg(c.name);
  q.addLine("UPDATE NZ SET " + sets.join(", ") + QString(" WHERE NZ_ID = %1").arg(id));
  // The flag must agree with the statement text: true skips the parameters that the list above
  // leaves out, while false looks for them and throws.
  TDataMod::NklZagToParams(z, q, true);
  q.execute();
  dm->CommitW();
  EXPECT_EQ(scalar(QString("SELECT NZ_FPRINT || '|' || NZ_PRIM FROM NZ WHERE NZ_ID = %1").arg(id)), "1|новое");
  // Without FlagUpdate the statement must take both.
  TDataMod::resetQuery(q);
  q.addLine("UPDATE NZ SET " + sets.join(", ") + QString(" WHERE NZ_ID = %1").arg(id));
  EXPECT_THROW(TDataMod::NklZagToParams(z, q, false), fb::Error);
}

TEST_F(Documents, DatesAndGoodsCodesAreStoredAsTheirColumnsHoldThem) {
  struct Case {
    int d, m, g;
    // Two-digit years are placed in a century: 95 becomes 1995, while 24 and 0 become 2024 and
    // 2000. Day 0 is no date at all and is stored as 1 January of year 1.
    const char* stored;
  } cases[] = {{5, 3, 24, "2024-03-05"}, {1, 2, 95, "1995-02-01"}, {9, 9, 0, "2000-09-09"}, {0, 3, 24, "0001-01-01"}};
  int n = 0;
  for (const Case& c : cases) {
    Vdok_1 z;
    z.setN(++n);
    z.setD(static_cast<uint8_t>(c.d));
    z.setM(static_cast<uint8_t>(c.m));
    z.setG(static_cast<uint8_t>(c.g));
    const int id = dm->InsertVnk(z, 0, 0, 0, 0, true);
    ASSERT_GT(id, 0);
    EXPECT_EQ(scalar(QString("SELECT VZ_DAT FROM VZ WHERE VZ_ID = %1").arg(id)),
              QDate::fromString(c.stored, Qt::ISODate).toString("dd.MM.yyyy"))
        << c.d << "." << c.m << "." << c.g;
  }
  Prihod_2 l;
  // The fraction is cut off, not rounded: 12345.7 is stored as 12345, where rounding would give
  // 12346.
  l.setNn(12345.7);
  // A packed date of 0 is stored as 1 January 2000 and comes back as EmptyPackDate, so that day
  // stands for "no date" in this column.
  l.setDt_r(0);
  l.setDt_pr(DMYToPackDate(5, 3, 24));
  Prihod_1 z;
  const int id = dm->InsertPrh(z, 0, 0, 0, 0, true);
  ASSERT_TRUE(dm->InsertTl(1, id, l, true));
  EXPECT_EQ(scalar("SELECT NN || '|' || DT_R || '|' || DT_PR FROM PT"), "12345|2000-01-01|2024-03-05");
  const auto back = storedLines("PT", id);
  ASSERT_EQ(back.size(), 1u);
  EXPECT_EQ(back[0].dt_r(), EmptyPackDate);
  EXPECT_EQ(back[0].dt_pr(), l.dt_pr());
  EXPECT_EQ(back[0].nn(), 12345.0);
}
