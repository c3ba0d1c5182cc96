// The report queries run on a small database filled through the document
// writers; each case checks which documents and lines come back and that
// every row maps through its record reader.
#include <gtest/gtest.h>

#include <QDate>
#include <map>
#include <set>
#include <vector>

#include "support/SqlFixture.h"
#include "base/Dates.h"
#include "model/exchange/RecDocHub.h"
#include "model/exchange/RecTorgT.h"
#include "model/journals/RecordsJournal.h"
#include "store/records/RecordsMoney.h"

using namespace lmw;

namespace {

using Pairs = std::set<std::pair<int, int>>;  // (document number, model)
using GrSet = TDataMod::TGrSet;

// Builds a bit set with one bit per group code: code 17 is bit 1 of byte 2, code 120 is bit 0 of
// byte 15. The codes must fit the size of TGrSet. An empty list leaves the bits clear, which
// SelectRepNklNoBuf takes as no filter.
GrSet groups(std::initializer_list<int> codes) {
  GrSet s{};
  for (int c : codes) s[c / 8] |= uint8_t(1u << (c % 8));
  return s;
}

const TDateTime kRepQueriesDay = fromQDate(QDate(2024, 3, 5));
const TDateTime kDatB = fromQDate(QDate(2024, 3, 1));
const TDateTime kDatE = fromQDate(QDate(2024, 3, 10));

// A document line with cost 10 and price 15 unless given, so that totals are easy to work out.
// Group 3 lines go to section 2 and the others to section 0, which makes a filter by section 2
// pick out group 3. The name holds the model number for the name filters.
Prihod_2 repQueriesLine(int nn, int s, double kol, double cz = 10, double czg = 15) {
  Prihod_2 l;
  l.setNn(nn);
  l.setS(static_cast<uint8_t>(s));
  l.setKol(kol);
  l.setCz(cz);
  l.setCzg(czg);
  l.setCen(czg);
  l.setSum(czg);
  l.setKmp(0);
  l.setName(QStringLiteral("Товар %1").arg(nn));
  l.setSek(static_cast<uint8_t>(s == 3 ? 2 : 0));
  return l;
}

// The header keeps its date as three bytes, with the year cut to two digits: 2024 is stored as 24.
template <class Rec>
void setDay(Rec& r, TDateTime day) {
  const QDate d = toQDate(day);
  r.setD(static_cast<uint8_t>(d.day()));
  r.setM(static_cast<uint8_t>(d.month()));
  r.setG(static_cast<uint8_t>(d.year() % 100));
}

}  // namespace

class RepQueries : public test::SqlFixture {
 protected:
  // Saves an invoice through the document writer and returns its id. The delivery date is set one
  // day after the document date, so a query that uses the wrong one of the two gives a visibly
  // different result. A failed save is recorded as a test failure, but the test goes on.
  int nkl(int n, TDateTime day, bool f1, bool f2, int org, std::vector<Prihod_2> lines, int kod = 10, int h = 1) {
    Naklad_1 z;
    z.setN(n);
    setDay(z, day);
    z.setDatR(day + 1);
    z.setF1(f1);
    z.setF2(f2);
    z.setOrg_code(org);
    z.setKod(kod);
    z.setH(static_cast<int16_t>(h));
    z.setKurs(1);
    const int id = dm->SaveNewNkl(z, lines);
    EXPECT_GT(id, 0) << dm->lastError().toStdString();
    return id;
  }
  // The common data set. Invoices 1 and 5 pass the usual conditions and bring 3 + 5 = 8 lines;
  // each of the other four misses just one condition. A change here shifts the expected counts and
  // sums in most tests below, so recount them.
  void fill() {
    // The line with quantity -1 is a return; it is what the ret filter looks for, and it lowers
    // the sums.
    nkl(1, kRepQueriesDay, true, true, 0, {repQueriesLine(7, 3, 2), repQueriesLine(9, 17, -1), repQueriesLine(11, 4, 1)});
    nkl(2, kDatE, true, true, 0, {repQueriesLine(7, 3, 1)});        // dated DatE: outside
    nkl(0, kRepQueriesDay, true, true, 0, {repQueriesLine(7, 3, 1)});         // number 0
    nkl(3, kRepQueriesDay, false, true, 0, {repQueriesLine(7, 1, 1)});        // not posted
    nkl(4, kRepQueriesDay, true, false, 0, {repQueriesLine(7, 3, 1)});        // incomplete
    // Groups up to 200 reach well into the bit set, and firm 1 sets this invoice apart from the
    // others, which belong to firm 0.
    nkl(5, kRepQueriesDay, true, true, 1, {repQueriesLine(20, 120, 1), repQueriesLine(21, 200, 1), repQueriesLine(22, 9, 1), repQueriesLine(23, 1, 1), repQueriesLine(24, 7, 1)});
  }
  // A posted complete receipt (or revaluation act) of the day; its id.
  int prh(int n, int kp, int org, std::vector<Prihod_2> lines, bool act = false, TDateTime day = kRepQueriesDay) {
    Prihod_1 z;
    z.setN(n);
    setDay(z, day);
    z.setF1(true);
    z.setF2(true);
    z.setK_p(kp);
    z.setOrg_code(org);
    z.setKurs(1);
    // Acts and receipts share the header type, and the writer alone makes the difference.
    const int id = act ? dm->SaveNewAkt(z, lines) : dm->SaveNewPrh(z, lines);
    EXPECT_GT(id, 0) << dm->lastError().toStdString();
    return id;
  }
  // Saves a transfer from account hi to account hp. Equal accounts are allowed and make a transfer
  // within one account, which some reports count and others leave out.
  void vnk(int n, int hi, int hp, bool f1, const std::vector<Prihod_2>& lines) {
    Vdok_1 z;
    z.setN(n);
    setDay(z, kRepQueriesDay);
    z.setF1(f1);
    z.setF2(true);
    z.setHi(static_cast<int16_t>(hi));
    z.setHp(static_cast<int16_t>(hp));
    z.setKurs(1);
    EXPECT_GT(dm->SaveNewVnk(z, lines), 0) << dm->lastError().toStdString();
  }
  // Header numbers of a query's rows (the totals read too where present).
  template <class Read>
  std::set<int> numbersOf(fb::Query* q, Read read) {
    std::set<int> out;
    EXPECT_NE(q, nullptr) << dm->lastError().toStdString();
    if (!q) return out;
    for (q->open(); !q->eof(); q->next()) {
      out.insert(read(*q).n());
      // The document totals are not in every result, and the reader is called only where their
      // columns are present.
      if (q->hasField(QStringLiteral("DOCS_CZ"))) TDataMod::FieldsToCz(*q);
    }
    q->close();
    return out;
  }
  // Every row mapped with the readers; the (number, model) pairs.
  Pairs walkNkl(fb::Query* q, bool slimLines = false) {
    // A set drops repeated pairs, so this shows which lines come back but not how often; tests
    // that care about repeats count the rows themselves.
    Pairs out;
    EXPECT_NE(q, nullptr) << dm->lastError().toStdString();
    if (!q) return out;
    q->open();
    for (; !q->eof(); q->next()) {
      const Naklad_1 z = TDataMod::FieldsToZagNkl(*q);
      // The slim reader is for the movement queries, whose lines are read with FieldsToRecTlDadez.
      const Prihod_2 t = slimLines ? TDataMod::FieldsToRecTlDadez(*q) : TDataMod::FieldsToRecTl(*q);
      out.insert({z.n(), static_cast<int>(t.nn())});
    }
    q->close();
    return out;
  }
  // The defaults leave each filter open, so a test names just the filters it is about. The open
  // value for the firm is 1000 and not 0, because firm 0 exists.
  fb::Query* rep(int kodProv = -1, int selOrg = 1000, int selSek = -1, int kodPst = -1, QString name = {},
                 QString nameNot = {}, GrSet gr = {}, GrSet notGr = {}, bool right = false, bool ret = false,
                 const QStringList* models = nullptr, bool dd = false, TDateTime b = kDatB, TDateTime e = kDatE) {
    return dm->SelectRepNklNoBuf(b, e, kodProv, selOrg, selSek, kodPst, name, nameNot, gr, notGr, right, ret, models,
                                 false, dd);
  }
};

TEST_F(RepQueries, SalesLinesFollowEveryFilter) {
  fill();
  const Pairs all = {{1, 7}, {1, 9}, {1, 11}, {5, 20}, {5, 21}, {5, 22}, {5, 23}, {5, 24}};
  EXPECT_EQ(walkNkl(rep()), all);
  EXPECT_EQ(walkNkl(rep(-1, 0)), (Pairs{{1, 7}, {1, 9}, {1, 11}}));  // org 0 filters, 1000 does not
  EXPECT_EQ(walkNkl(rep(-1, 1)).size(), 5u);
  EXPECT_EQ(walkNkl(rep(1)), Pairs{});
  // Section 2 holds only the group 3 line of invoice 1.
  EXPECT_EQ(walkNkl(rep(-1, 1000, 2)), (Pairs{{1, 7}}));
  // The text is found inside the name: "ар 2" sits in "Товар 20" to "Товар 24", so it is not
  // matched from the start.
  EXPECT_EQ(walkNkl(rep(-1, 1000, -1, -1, "ар 2")), (Pairs{{5, 20}, {5, 21}, {5, 22}, {5, 23}, {5, 24}}));
  EXPECT_EQ(walkNkl(rep(-1, 1000, -1, -1, {}, "ар 2")), (Pairs{{1, 7}, {1, 9}, {1, 11}}));
  EXPECT_EQ(walkNkl(rep(-1, 1000, -1, -1, {}, {}, groups({3, 17}))), (Pairs{{1, 7}, {1, 9}}));
  // Excluding the groups of the other seven lines leaves the one of group 4.
  EXPECT_EQ(walkNkl(rep(-1, 1000, -1, -1, {}, {}, {}, groups({3, 17, 120, 200, 9, 1, 7}))), (Pairs{{1, 11}}));
  // Returns only: the one line with a negative quantity.
  EXPECT_EQ(walkNkl(rep(-1, 1000, -1, -1, {}, {}, {}, {}, false, true)), (Pairs{{1, 9}}));
  // DatE exclusive; the delivery date instead of the document date.
  EXPECT_EQ(walkNkl(rep(-1, 1000, -1, -1, {}, {}, {}, {}, false, false, nullptr, false, kRepQueriesDay, kDatE + 1)).count({2, 7}),
            1u);
  // By delivery date the invoices of the 5th fall on the 6th, so the range of the 6th finds them
  // and the range of the 5th, on the next line, does not.
  EXPECT_EQ(walkNkl(rep(-1, 1000, -1, -1, {}, {}, {}, {}, false, false, nullptr, true, kRepQueriesDay + 1, kRepQueriesDay + 2)), all);
  EXPECT_EQ(walkNkl(rep(-1, 1000, -1, -1, {}, {}, {}, {}, false, false, nullptr, true, kRepQueriesDay, kRepQueriesDay + 1)), Pairs{});
  // An operator denied groups 4 and 9.
  dm->OperAllGroups = false;
  dm->OperDeniedGroups = QStringLiteral("4,9");
  // Models 11 and 22 drop out, being the lines of groups 4 and 9.
  EXPECT_EQ(walkNkl(rep(-1, 1000, -1, -1, {}, {}, {}, {}, true)), (Pairs{{1, 7}, {1, 9}, {5, 20}, {5, 21}, {5, 23}, {5, 24}}));
  EXPECT_EQ(walkNkl(rep()), all);  // without FlagRightGr
  // A list of one model and a longer one are tried separately, as each must narrow the lines to
  // just its members.
  const QStringList one = {"7"}, two = {"7", "9"};
  EXPECT_EQ(walkNkl(rep(-1, 1000, -1, -1, {}, {}, {}, {}, false, false, &one)), (Pairs{{1, 7}}));
  EXPECT_EQ(walkNkl(rep(-1, 1000, -1, -1, {}, {}, {}, {}, false, false, &two)), (Pairs{{1, 7}, {1, 9}}));
}

TEST_F(RepQueries, OutsideItemsNeverEnterTheText) {
  fill();
  // The first item is a plain number and the second is not; one such item is enough for the whole
  // query to be refused.
  const QStringList bad = {"7", "7) OR (1=1"};
  const int before = dm->errorCount();
  // Null is the refusal, so callers have to test the result before opening it.
  EXPECT_EQ(rep(-1, 1000, -1, -1, {}, {}, {}, {}, false, false, &bad), nullptr);
  EXPECT_GT(dm->errorCount(), before);
  // The message must not repeat the refused text.
  EXPECT_FALSE(dm->lastError().contains(QStringLiteral("1=1")));
  dm->OperAllGroups = false;
  // The denied groups come as text too and are held to the same rule as the model list.
  dm->OperDeniedGroups = QStringLiteral("4) OR (1=1");
  EXPECT_EQ(rep(-1, 1000, -1, -1, {}, {}, {}, {}, true), nullptr);
  // Names are parameters: a quote is just a character.
  EXPECT_EQ(walkNkl(rep(-1, 1000, -1, -1, QStringLiteral("' OR ''='"))), Pairs{});
}

TEST_F(RepQueries, SavedInvoiceReadsBackFieldForField) {
  Naklad_1 z;
  z.setN(77);
  setDay(z, kRepQueriesDay);
  z.setF1(true);
  z.setF2(true);
  z.setKod(5);
  z.setPl(QStringLiteral("ООО Ромашка"));
  z.setKurs(1);
  // 2.5, 11.25 and 17.5 are exact in binary, so storing them cannot change a bit.
  Prihod_2 l = repQueriesLine(7, 3, 2.5, 11.25, 17.5);
  l.setPrim(QStringLiteral("примечание"));
  l.setSek_n(4);
  const int id = dm->SaveNewNkl(z, {l});
  ASSERT_GT(id, 0);
  fb::Query& s = dm->QueryLoad3;
  TDataMod::resetQuery(s);
  // The plain SELECT * gives the reference records: the report's own column list must lead the
  // readers to the same bytes.
  s.addLine(QStringLiteral("SELECT * FROM NZ z, NT t WHERE z.NZ_ID = t.ID AND z.NZ_ID = %1").arg(id));
  s.open();
  const Naklad_1 storedZ = TDataMod::FieldsToZagNkl(s);
  const Prihod_2 storedT = TDataMod::FieldsToRecTl(s);
  s.close();
  fb::Query* q = rep();
  ASSERT_NE(q, nullptr);
  q->open();
  ASSERT_FALSE(q->eof());
  // 52 header columns and 60 line columns. A column added to or taken from the report has to be
  // counted here as well.
  EXPECT_EQ(q->fieldCount(), 52 + 60);
  const Naklad_1 gotZ = TDataMod::FieldsToZagNkl(*q);
  const Prihod_2 gotT = TDataMod::FieldsToRecTl(*q);
  q->next();
  EXPECT_TRUE(q->eof());
  q->close();
  // Comparing whole records catches a field that the report forgot to select, even one no check
  // names.
  EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(gotZ.data()), Naklad_1::kSize),
            QByteArray(reinterpret_cast<const char*>(storedZ.data()), Naklad_1::kSize));
  EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(gotT.data()), Prihod_2::kSize),
            QByteArray(reinterpret_cast<const char*>(storedT.data()), Prihod_2::kSize));
  EXPECT_EQ(gotT.prim(), QStringLiteral("примечание"));
}

TEST_F(RepQueries, MovementAndOneDocumentLines) {
  fill();
  // The eight usual lines and the one of invoice 2, since no dates are given; number 0, unposted
  // and incomplete invoices stay out.
  EXPECT_EQ(walkNkl(dm->SelectRepNklForMoveNoBuf(-1, -1, -1, -1, {}), true).size(), 9u);  // all dates
  EXPECT_EQ(walkNkl(dm->SelectRepNklForMoveNoBuf(7, -1, -1, -1, {}), true), (Pairs{{1, 7}, {2, 7}}));
  // The fourth argument is the section, and the group 3 lines of invoices 1 and 2 are in section
  // 2.
  EXPECT_EQ(walkNkl(dm->SelectRepNklForMoveNoBuf(-1, -1, -1, 2, {}), true), (Pairs{{1, 7}, {2, 7}}));
  // The sister query has its own pair of readers; group 3 gives the same two lines.
  fb::Query* d = dm->SelectRepNklForMoveDadezNoBuf(-1, -1, -1, -1, groups({3}));
  ASSERT_NE(d, nullptr);
  int n = 0;
  for (d->open(); !d->eof(); d->next(), ++n) {
    TDataMod::FieldsToZagNklDadez(*d);
    TDataMod::FieldsToRecTlDadez(*d);
  }
  d->close();
  EXPECT_EQ(n, 2);
  fb::Query* all = dm->SelectRepNklDadezNoBuf(-1);
  int rows = 0;
  for (all->open(); !all->eof(); all->next()) ++rows;
  all->close();
  EXPECT_EQ(rows, 9);
  // The date is an exclusive upper bound: invoice 2, dated DatE itself, drops out and leaves 8 of
  // the 9 rows. The -1 above means no bound.
  fb::Query* before = dm->SelectRepNklDadezNoBuf(kDatE);
  rows = 0;
  for (before->open(); !before->eof(); before->next()) ++rows;
  before->close();
  EXPECT_EQ(rows, 8);

  // The lines of invoice 5 in a caller's transaction, by the group disjunction.
  fb::Query& h = dm->QueryLoad5;
  TDataMod::resetQuery(h);
  h.addLine(QStringLiteral("SELECT NZ_ID FROM NZ WHERE NZ_N = 5"));
  h.open();
  const int id5 = h.asInt(QStringLiteral("NZ_ID"));
  fb::Query* tl = dm->SelectRepNklTl(id5, -1, groups({120, 200}), nullptr, dm->TransR5);
  ASSERT_NE(tl, nullptr);
  std::set<int> nns;
  for (tl->open(); !tl->eof(); tl->next()) nns.insert(static_cast<int>(TDataMod::FieldsToRecTl(*tl).nn()));
  // False keeps the transaction alive, so the check that follows can find it active.
  tl->close(false);
  EXPECT_TRUE(dm->TransR5.active());  // the caller's to end
  h.close();
  EXPECT_EQ(nns, (std::set<int>{20, 21}));
  // A set holding only group 0 is not an empty set: it gives a valid query without rows, where an
  // empty set would put no limit on the lines.
  fb::Query* zero = dm->SelectRepNklTl(id5, -1, groups({0}));
  ASSERT_NE(zero, nullptr);
  zero->open();
  EXPECT_TRUE(zero->eof());
  zero->close();
}

// The lines of a range of invoices in one statement are each invoice's own
// read's lines, in its order, under the same conditions; the invoices
// outside the range give none.
TEST_F(RepQueries, RangeOfInvoicesLinesAsEachOwnRead) {
  fill();
  // Model 24 is stored before model 7, so lines sorted by model would not pass for lines in stored
  // order.
  const int id6 = nkl(6, kRepQueriesDay, true, true, 0, {repQueriesLine(24, 3, 1), repQueriesLine(7, 120, 1)});
  fb::Query& h = dm->QueryLoad5;  // the caller's transaction: TransR5
  TDataMod::resetQuery(h);
  h.addLine(QStringLiteral("SELECT NZ_ID, NZ_N FROM NZ ORDER BY NZ_ID"));
  std::vector<int> ids;
  std::map<int, int> numberOf;
  for (h.open(); !h.eof(); h.next()) {
    ids.push_back(h.asInt(QStringLiteral("NZ_ID")));
    // Lines are later compared by invoice number, as the expected values are written by number and
    // not by generated id.
    numberOf[ids.back()] = h.asInt(QStringLiteral("NZ_N"));
  }
  // Six invoices from fill() and the one added here.
  ASSERT_EQ(ids.size(), 7u);
  using Lines = std::map<int, std::vector<int>>;  // invoice number: its lines' goods in order
  const auto read = [&](fb::Query* q, bool inTrans, Lines& out) {
    ASSERT_NE(q, nullptr) << dm->lastError().toStdString();
    for (q->open(); !q->eof(); q->next())
      out[numberOf[q->asInt(QStringLiteral("ID"))]].push_back(int(TDataMod::FieldsToRecTl(*q).nn()));
    // A query run in the caller's transaction is closed without ending it, as the next read still
    // needs it.
    q->close(!inTrans);
  };
  // One set of filters with its expected lines. Cases with a model list go through the overloads
  // that take a transaction, the others through those without one, so both kinds are covered.
  struct Case {
    const char* name;
    int sek;
    GrSet gr;
    QStringList models;
    Lines want;  // over invoices 3..6
  };
  // Invoices 3 and 4 are expected although one is unposted and the other incomplete: these reads
  // go by invoice id and do not look at the flags.
  const Case cases[] = {
      {"all", -1, {}, {}, {{3, {7}}, {4, {7}}, {5, {20, 21, 22, 23, 24}}, {6, {24, 7}}}},
      {"section 2", 2, {}, {}, {{4, {7}}, {6, {24}}}},
      {"groups 3 and 120", -1, groups({3, 120}), {}, {{4, {7}}, {5, {20}}, {6, {24, 7}}}},
      {"group 0 alone", -1, groups({0}), {}, {}},
      {"goods 24 and 7", -1, {}, {"24", "7"}, {{3, {7}}, {4, {7}}, {5, {24}}, {6, {24, 7}}}},
      {"goods 7 of group 120", -1, groups({120}), {"7"}, {{6, {7}}}},
  };
  for (const Case& c : cases) {
    const bool inTrans = !c.models.isEmpty();
    // own is gathered invoice by invoice and serves as the reference; range must equal it, and
    // part covers just the later invoices.
    Lines own, range, part;
    for (int id : ids)
      read(inTrans ? dm->SelectRepNklTl(id, c.sek, c.gr, &c.models, dm->TransR5) : dm->SelectRepNklTl(id, c.sek, c.gr),
           inTrans, own);
    const auto ranged = [&](int lo, int hi) {
      return inTrans ? dm->SelectRepNklTlRange(lo, hi, c.sek, c.gr, &c.models, dm->TransR5)
                     : dm->SelectRepNklTlRange(lo, hi, c.sek, c.gr);
    };
    // The upper end lies past the last id, which must do no harm.
    read(ranged(ids.front(), ids.back() + 10), inTrans, range);
    EXPECT_EQ(range, own) << c.name;
    // Invoices 3 to 6 (the fourth to the last by ID).
    read(ranged(ids[3], id6), inTrans, part);
    EXPECT_EQ(part, c.want) << c.name;
  }
  EXPECT_TRUE(dm->TransR5.active());  // the caller's to end
  h.close();
}

TEST_F(RepQueries, AggregatesAndWrappedLists) {
  fill();
  double rs = -1;
  // The units are 2 - 1 from invoice 1, 1 from number 0 and 1 from invoice 4, so 3 in total: 3 *
  // 10 = 30 at cost and 3 * 15 = 45 at sale price.
  EXPECT_DOUBLE_EQ(dm->SelectRepNklZSum(kDatB, kDatE, QStringLiteral("3;17"), rs, QString()),
                   30);  // F2 and number are not tested
  EXPECT_DOUBLE_EQ(rs, 45);
  EXPECT_DOUBLE_EQ(dm->SelectRepNklZSum(kDatB, kDatE, QString(), rs, QString()), 0);  // empty list: nothing
  // "3;17" matches neither group 1 nor 7.
  EXPECT_DOUBLE_EQ(dm->SelectRepNklZSum(kDatB, kDatE, QStringLiteral("3;17"), rs, QStringLiteral("2")), 0);
  // A list past 255 characters keeps its last codes.
  QStringList many;
  // None of the codes 21 to 109 is used in the data, so the sum can come only from 120, the very
  // last code: one unit at cost 10. A list cut at 255 characters would give 0.
  for (int i = 21; i < 110; ++i) many << QString::number(i);
  many << QStringLiteral("120");
  ASSERT_GT(many.join(';').size(), 255);
  EXPECT_DOUBLE_EQ(dm->SelectRepNklZSum(0, 0, many.join(';'), rs, QString()), 10);
  EXPECT_EQ(dm->SelectRepNklSKUCount(kDatB, kDatE, 0), 0);
  // Buyer 10 is the default buyer of nkl(); with this row he belongs to group 6, which the two
  // following reports ask for.
  exec(QStringLiteral(
      "INSERT INTO KLIENT (KLIENT_KOD, KLIENT_TYPE_ID, KLIENT_GRKOD, KLIENT_NAME) VALUES (10, 2, 6, 'К')"));
  // Models 7, 9, 11 of posted invoices and 20..24, and 7 again unposted.
  EXPECT_EQ(dm->SelectRepNklSKUCount(kDatB, kDatE, 6), 8);
  fb::Query* gr = dm->SelectRepNklGr(kDatB, kDatE, 6, groups({3}));
  ASSERT_NE(gr, nullptr);
  std::set<int> models;
  for (gr->open(); !gr->eof(); gr->next()) models.insert(gr->asInt(QStringLiteral("NN")));
  gr->close();
  // Model 7 is the one model of group 3 in the period, however many lines it has.
  EXPECT_EQ(models, (std::set<int>{7}));
}

TEST_F(RepQueries, TotalsFamiliesReadTheirAnyValues) {
  fill();
  auto numbers = [&](fb::Query* q) { return numbersOf(q, [](fb::Query& r) { return TDataMod::FieldsToZagNkl(r); }); };
  // In this family -1 means any provider and 1000 any firm; the list family further down has other
  // open values.
  EXPECT_EQ(numbers(dm->SelectRepNklSumNoBuf(0, kDatE, -1, 1000, -1, -1)), (std::set<int>{1, 5}));
  EXPECT_EQ(numbers(dm->SelectRepNklSumNoBuf(0, kDatE, 0, 1000, -1, -1)), (std::set<int>{1, 5}));  // prov 0 filters
  EXPECT_EQ(numbers(dm->SelectRepNklSumNoBuf(0, kDatE, 1, 1000, -1, -1)), std::set<int>{});
  EXPECT_EQ(numbers(dm->SelectRepNklSumNoBuf(0, kDatE, -1, 0, -1, -1)), (std::set<int>{1}));
  // Here -1 as the third argument is not an open value and finds nothing, while 0 finds the
  // invoices. Zero dates leave the period open, so invoice 2 comes too.
  EXPECT_EQ(numbers(dm->SelectRepNklSumForListNoBuf(0, 0, -1, -1, -1, -1, false, false, false)), std::set<int>{});
  EXPECT_EQ(numbers(dm->SelectRepNklSumForListNoBuf(0, 0, 0, -1, -1, -1, false, false, false)),
            (std::set<int>{1, 2, 5}));
  // For this family the open firm is -1, and 1000 is taken as a firm that no invoice has.
  EXPECT_EQ(numbers(dm->SelectRepNklSumForListNoBuf(0, 0, 0, 1000, -1, -1, false, false, false)), std::set<int>{});
  // The first flag turns the choice round to the unposted invoices.
  EXPECT_EQ(numbers(dm->SelectRepNklSumForListNoBuf(0, 0, 0, -1, -1, -1, true, false, false)), (std::set<int>{3}));
  // The last flag switches the period to the delivery date, one day after the document date.
  EXPECT_EQ(numbers(dm->SelectRepNklSumForListNoBuf(kRepQueriesDay + 1, kRepQueriesDay + 2, 0, -1, -1, -1, false, false, true)),
            (std::set<int>{1, 5}));
  ASSERT_TRUE(dm->UpdateEventInfo(1, QStringLiteral("акция"), 150));
  // The text puts the sum before the name, and an invoice without an event gives an empty string.
  EXPECT_EQ(dm->SelectEventInfo(1), QStringLiteral("150 акция"));
  EXPECT_EQ(dm->SelectEventInfo(2), QString());
  fb::Query* b = dm->SelectRepNklSumAndBonusForListNoBuf(0, 0, 0, -1, -1, -1, false, false, false);
  ASSERT_NE(b, nullptr);
  int withEvent = 0, rows = 0;
  for (b->open(); !b->eof(); b->next(), ++rows) {
    TDataMod::FieldsToZagNkl(*b);
    // Only invoice 1 has an event; the others must stay in the list with a NULL sum and not be
    // lost by the join.
    if (!b->isNull(QStringLiteral("SUM_EVENT"))) ++withEvent;
    if (b->asInt(QStringLiteral("NZ_N")) == 1) {
      // The quantities 2 - 1 + 1 are divided by 1, giving 2.
      EXPECT_DOUBLE_EQ(b->asDouble(QStringLiteral("PACK_COUNT")), 2);  // package size 0 counts as 1
    }
  }
  b->close();
  EXPECT_EQ(rows, 3);
  EXPECT_EQ(withEvent, 1);
}

// The period's invoice totals and receipt line counts by document, in one
// statement each, are what the per-document reads give: the same documents,
// and each invoice's sums to the bit, its lines added in their stored order
// also where the lines of two invoices were stored interleaved.
TEST_F(RepQueries, TotalsByDocumentAreThePerDocumentReads) {
  fill();
  const int a = nkl(6, kRepQueriesDay, true, true, 0, {repQueriesLine(30, 3, 0.1)});
  const int b = nkl(7, kRepQueriesDay, true, true, 0, {repQueriesLine(30, 3, 0.3)});
  // These rows are written with plain SQL because the document writer stores an invoice in one go.
  // Together with the first lines, a gets 0.1, 0.2, 0.3 and b gets 0.3, 0.2, 0.1.
  for (const auto& [id, kol] : {std::pair{a, 0.2}, {b, 0.2}, {a, 0.3}, {b, 0.1}})
    exec(QStringLiteral("INSERT INTO NT (ID, NN, S, KOL, KMP2, SEK) VALUES (%1, 30, 3, %2, 1, 2)").arg(id).arg(kol));
  std::vector<int32_t> ids;
  fb::Query* z = dm->SelectRepNklSumNoBuf(kDatB, kDatE, -1, 1000, -1, -1);
  ASSERT_NE(z, nullptr);
  for (z->open(); !z->eof(); z->next()) ids.push_back(TDataMod::FieldsToNklID(*z));
  z->close();
  ASSERT_EQ(ids.size(), 4u);  // 1, 5, 6 and 7
  // -1 takes the lines of all sections, 0 and 2 are in use, and 5 is in none of the lines.
  for (const int32_t sek : {-1, 0, 2, 5}) {
    SCOPED_TRACE(sek);
    const std::map<int32_t, TDmReports::NklItog> itog = dm->SelectRepNklSumItog(kDatB, kDatE, -1, 1000, -1, -1, sek);
    for (const int32_t id : ids) {
      double kol = 0, mip2 = 0;
      int32_t rows = 0;
      dm->SelectNklItog(id, sek, kol, mip2, rows);
      const auto it = itog.find(id);
      EXPECT_EQ(it != itog.end(), rows > 0) << id;  // an invoice without lines taken is absent
      // An absent invoice is compared as a record of zeros, which is what the single read gives
      // when it takes no lines.
      const TDmReports::NklItog t = it == itog.end() ? TDmReports::NklItog{} : it->second;
      // EXPECT_EQ is meant here: EXPECT_DOUBLE_EQ accepts values up to 4 units in the last place
      // apart and would hide a different order of addition.
      EXPECT_EQ(t.ItKol, kol) << id;
      EXPECT_EQ(t.ItMip2, mip2) << id;
      EXPECT_EQ(t.ItRowCount, rows) << id;
    }
    if (sek == 5) {
      EXPECT_TRUE(itog.empty());  // no line of section 5
    }
  }
  // By hand: the stored order, added left to right; the two orders differ
  // in the last bit.
  const std::map<int32_t, TDmReports::NklItog> itog = dm->SelectRepNklSumItog(kDatB, kDatE, -1, 1000, -1, -1, -1);
  ASSERT_TRUE(itog.count(a) && itog.count(b));
  // Guards the test itself: if the two orders gave the same double, the next checks could not tell
  // them apart.
  ASSERT_NE(0.1 + 0.2 + 0.3, 0.3 + 0.2 + 0.1);
  EXPECT_EQ(itog.at(a).ItKol, 0.1 + 0.2 + 0.3);
  EXPECT_EQ(itog.at(b).ItKol, 0.3 + 0.2 + 0.1);
  EXPECT_EQ(itog.at(a).ItRowCount, 3);
  EXPECT_EQ(itog.size(), 4u);  // none of the invoices outside the period or unposted

  // The third line has quantity 0 and still counts as a line, hence 3 for this receipt.
  const int p1 = prh(1, 40, 0, {repQueriesLine(7, 3, 5), repQueriesLine(9, 17, 2), repQueriesLine(9, 17, 0)});
  const int p2 = prh(2, 40, 0, {});
  const int p3 = prh(3, 40, 0, {repQueriesLine(7, 3, 1)});
  prh(4, 40, 0, {repQueriesLine(7, 3, 1)}, false, kDatE);  // dated DatE: outside
  const std::map<int32_t, int32_t> counts = dm->SelectRepPrhSumRowCount(kDatB, kDatE, -1, 1000, -1, -1);
  EXPECT_EQ(counts, (std::map<int32_t, int32_t>{{p1, 3}, {p3, 1}}));  // the empty receipt is absent
  // A receipt missing from the map stands for 0 lines, as the single read reports it.
  for (const int id : {p1, p2, p3}) EXPECT_EQ(counts.count(id) ? counts.at(id) : 0, dm->SelectPrhRowCount(id)) << id;
}

TEST_F(RepQueries, MoneyQueries) {
  exec(QStringLiteral("INSERT INTO BALANS (BALANS_ID, BALANS_DAT, BALANS_KODI, BALANS_KODP, BALANS_SUM, BALANS_DNOM, "
                      "BALANS_DOCNOM, BALANS_ORG_CODE, BALANS_COMENT) VALUES "
                      "(1, '2024-03-05', 12, 5, 100, 1, 3, 0, 'оплата 50% за товар')"));
  exec(QStringLiteral("INSERT INTO BALANS (BALANS_ID, BALANS_DAT, BALANS_KODI, BALANS_KODP, BALANS_SUM, BALANS_DNOM, "
                      "BALANS_DOCNOM, BALANS_ORG_CODE, BALANS_COMENT) VALUES "
                      "(2, '2024-03-06', 12, 5, 50, 1, 4, 0, 'оплата за товар')"));
  exec(QStringLiteral("INSERT INTO BALANS (BALANS_ID, BALANS_DAT, BALANS_KODI, BALANS_KODP, BALANS_SUM, BALANS_DOCNOM, "
                      "BALANS_ORG_CODE) VALUES (3, '2024-03-07', 5, 7, 120, 9, 1)"));
  exec(QStringLiteral("INSERT INTO BALANS (BALANS_ID, BALANS_DAT, BALANS_KODI, BALANS_KODP, BALANS_SUM, BALANS_ORG_CODE) "
                      "VALUES (4, '2024-03-08', 30, 5, 150, 1)"));
  // Collects the ids of the payments returned and runs each row through the money reader on the
  // way.
  auto ids = [&](fb::Query* q) {
    std::set<int> out;
    EXPECT_NE(q, nullptr);
    if (!q) return out;
    for (q->open(); !q->eof(); q->next()) {
      TAccountRec rec;
      TDataMod::FieldsToBalans(*q, rec);  // every row maps into the money record
      out.insert(q->asInt(QStringLiteral("BALANS_ID")));
    }
    q->close();
    return out;
  };
  EXPECT_EQ(ids(dm->SelectRepBalansNoBuf(0, kDatE, 1000, -1, -1)), (std::set<int>{1, 2, 3, 4}));
  EXPECT_EQ(ids(dm->SelectRepBalansNoBuf(0, kDatE, 1000, 12, -1)), (std::set<int>{1, 2}));
  EXPECT_EQ(ids(dm->SelectRepBalansNoBuf(0, kDatE, 1000, 12, 5)), (std::set<int>{1, 2}));
  EXPECT_EQ(ids(dm->SelectRepBalansNoBuf(0, kDatE, 1000, 12, 7)), std::set<int>{});
  // Firm 0 is a real filter value here too and keeps the first two payments; 1000 leaves the firm
  // open.
  EXPECT_EQ(ids(dm->SelectRepBalansNoBuf(0, kDatE, 0, -1, 5)), (std::set<int>{1, 2}));
  // The payment of 8 March falls on the end of the period and is left out.
  EXPECT_EQ(ids(dm->SelectRepBalansNoBuf(fromQDate(QDate(2024, 3, 6)), fromQDate(QDate(2024, 3, 8)), 1000, -1, -1)),
            (std::set<int>{2, 3}));
  EXPECT_EQ(ids(dm->SelectRepBalansAllNoBuf(0, 0)).size(), 4u);
  EXPECT_EQ(ids(dm->SelectRepBalansAllNoBuf()).size(), 4u);
  std::map<std::pair<int, int>, double> pairs;
  fb::Query* all = dm->SelectBalansAllOborot();
  ASSERT_NE(all, nullptr);
  for (all->open(); !all->eof(); all->next())
    pairs[{all->asInt(QStringLiteral("BALANS_KODI")), all->asInt(QStringLiteral("BALANS_KODP"))}] =
        all->asDouble(QStringLiteral("SUM_MONEY"));
  all->close();
  // The turnover is added per pair of payer and receiver: 100 + 50 = 150 for 12 and 5.
  EXPECT_EQ(pairs, (std::map<std::pair<int, int>, double>{{{12, 5}, 150}, {{5, 7}, 120}, {{30, 5}, 150}}));
  EXPECT_EQ(ids(dm->SelectBalansRec(3)), (std::set<int>{3}));
  // Payments 1 and 2 both refer to invoice 1, so 100 + 50 = 150. Payment 3 has no such number at
  // all.
  EXPECT_DOUBLE_EQ(dm->SelectBalansPSumNkl(1, 12), 150);
  EXPECT_DOUBLE_EQ(dm->SelectBalansPSumNkl(2, 12), 0);
  // The highest document number among the payments of payer 12, which are 3 and 4; a payer without
  // payments gives 0.
  EXPECT_EQ(dm->SelectBalansMaxDocNomI(12), 4);
  EXPECT_EQ(dm->SelectBalansMaxDocNomI(99), 0);
  EXPECT_EQ(dm->SelectBalansMaxDocNomP(7), 9);
  // Client 5 received 100 + 50 + 150 = 300 and paid out 120.
  EXPECT_DOUBLE_EQ(dm->SelectBalansOborot(5), 300 - 120);
  EXPECT_EQ(dm->TestBalansComent(QStringLiteral("за товар")), 2);
  EXPECT_EQ(dm->TestBalansComent(QStringLiteral("50%")), 1);
  EXPECT_EQ(dm->TestBalansComent(QStringLiteral("оплата%товар")), 0);  // "%" is a character here
  // As a LIKE pattern the underscore would match the "а" in "оплата", so the zero shows that it is
  // compared as itself.
  EXPECT_EQ(dm->TestBalansComent(QStringLiteral("опл_та")), 0);
}

TEST_F(RepQueries, TransfersAndRevaluations) {
  Prihod_2 two = repQueriesLine(7, 3, 2);
  two.setSek(2);
  // The value 4 is set on this line alone, so that the filter by it further down has one line to
  // find.
  two.setSek_n(4);
  vnk(1, 3, 5, true, {two});
  vnk(2, 3, 3, true, {repQueriesLine(8, 3, 1)});   // within one account
  vnk(3, 3, 5, false, {repQueriesLine(9, 3, 1)});  // not posted
  auto models = [&](fb::Query* q) {
    std::set<int> out;
    EXPECT_NE(q, nullptr) << dm->lastError().toStdString();
    if (!q) return out;
    for (q->open(); !q->eof(); q->next()) {
      TDataMod::FieldsToZagVnk(*q);
      out.insert(static_cast<int>(TDataMod::FieldsToRecTl(*q).nn()));
    }
    q->close();
    return out;
  };
  // The account is matched on either side of the transfer: 5 is where the first one arrives, and
  // 3, on the next line, is where both start.
  EXPECT_EQ(models(dm->SelectRepVnkForMoveNoBuf(-1, 5, -1, {})), (std::set<int>{7}));
  EXPECT_EQ(models(dm->SelectRepVnkForMoveNoBuf(-1, 3, -1, {})), (std::set<int>{7, 8}));
  EXPECT_EQ(models(dm->SelectRepVnkForMoveNoBuf(-1, -1, 4, {})), (std::set<int>{7}));
  EXPECT_EQ(models(dm->SelectRepVnkForMoveNoBuf(-1, -1, kDatB, kDatE, 2, {})), (std::set<int>{7, 8}));
  // The end is exclusive, so a period that ends on the day of the transfers is empty.
  EXPECT_EQ(models(dm->SelectRepVnkForMoveNoBuf(0, kRepQueriesDay)), std::set<int>{});
  double rs = 0;
  EXPECT_DOUBLE_EQ(dm->SelectRepVnkZSum(0, 0, QStringLiteral("3"), rs, QString()), 20);  // not the 3 -> 3 one
  // Codes are compared whole: a list with 13 must not be taken to contain 3.
  EXPECT_DOUBLE_EQ(dm->SelectRepVnkZSum(0, 0, QStringLiteral("3"), rs, QStringLiteral("13")), 0);
  // Without groups this call gives null and no query, unlike the movement query above, where an
  // empty set means no filter.
  EXPECT_EQ(dm->SelectRepVnkGr(3, 5, kDatB, kDatE, {}), nullptr);
  fb::Query* gr = dm->SelectRepVnkGr(3, 5, kDatB, kDatE, groups({3}));
  ASSERT_NE(gr, nullptr);
  gr->open();
  EXPECT_DOUBLE_EQ(gr->asDouble(QStringLiteral("KOL")), 2);
  gr->close();
  // The journal: picked in two zones gives two rows; unposted shown too.
  ASSERT_TRUE(dm->InsertNabor(1, 1, 5, 2));
  ASSERT_TRUE(dm->InsertNabor(1, 2, 6, 2));
  fb::Query* j = dm->SelectRepVnkSumForMagWithNab(kDatB, kDatE);
  ASSERT_NE(j, nullptr);
  int rows = 0;
  for (j->open(); !j->eof(); j->next(), ++rows) TDataMod::FieldsToZagVnk(*j);
  j->close();
  // Transfer 1 twice for its two zones, then transfers 2 and 3 once each.
  EXPECT_EQ(rows, 4);
  TRecDocHub hub;
  hub.DocN = 1;
  hub.DocStatus_tt = 2;
  ASSERT_TRUE(dm->UpdateHubDocStatus(hub));
  fb::Query* c = dm->SelectRepVnkSumCountForMagNoBuf(kDatB, kDatE);
  ASSERT_NE(c, nullptr);
  std::map<int, int> status;
  for (c->open(); !c->eof(); c->next())
    status[c->asInt(QStringLiteral("VZ_N"))] = c->isNull(QStringLiteral("DOC_STATUS_TT")) ? -1 : c->asInt(QStringLiteral("DOC_STATUS_TT"));
  c->close();
  // Transfer 2 has no status and must still be listed, marked -1 by the loop above. The unposted
  // transfer 3 is left out here, although the journal before shows it.
  EXPECT_EQ(status, (std::map<int, int>{{1, 2}, {2, -1}}));

  // Revaluation acts of supplier 40: +100 and -30.
  auto akt = [&](int n, double czg) {
    Prihod_1 z;
    z.setN(n);
    setDay(z, kRepQueriesDay);
    z.setF1(true);
    z.setF2(true);
    z.setK_p(40);
    z.setKurs(1);
    // One unit at old price 50, so the difference to czg is the whole effect of the act.
    EXPECT_GT(dm->SaveNewAkt(z, {repQueriesLine(7, 3, 1, 50, czg)}), 0);
  };
  akt(1, 150);
  akt(2, 20);
  fb::Query* o = dm->SelectRePrAllOborot();
  ASSERT_NE(o, nullptr);
  o->open();
  EXPECT_EQ(o->asInt(QStringLiteral("PZ_K_P")), 40);
  // Both acts fall into one row for the supplier, and the fall is set against the rise: 100 - 30 =
  // 70.
  EXPECT_DOUBLE_EQ(o->asDouble(QStringLiteral("SUM_REPR")), 70);
  o->close();
  fb::Query* s = dm->SelectRepRePrSum(0, kDatE, -1, 1000, 40, -1);
  ASSERT_NE(s, nullptr);
  rows = 0;
  for (s->open(); !s->eof(); s->next(), ++rows) TDataMod::FieldsToZagPrh(*s);
  s->close();
  EXPECT_EQ(rows, 2);
}

TEST_F(RepQueries, PickingSetsAreAllOrNothing) {
  ASSERT_TRUE(dm->InsertNaborWithTime(10, 2, 7, 1));
  // One call creates a row for each of six zones. Zone 2 alone receives picker 7 and a begin time;
  // the others hold code 0, as the next checks show.
  EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM NABOR WHERE DOCNOM = 10")), QStringLiteral("6"));
  EXPECT_EQ(dm->SelectNabCode(10, 2, 1), 7);
  EXPECT_EQ(dm->SelectNabCode(10, 1, 1), 0);
  EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM NABOR WHERE BEGIN_TIME IS NOT NULL")), QStringLiteral("1"));
  ASSERT_TRUE(dm->InsertNabor(10, 1, 3, 2));
  // The second argument is the kind of document: the six rows of kind 1 go, and the row of kind 2
  // with the same document number stays.
  ASSERT_TRUE(dm->DeleteNabor(10, 1));
  EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM NABOR WHERE DOCNOM = 10")), QStringLiteral("1"));
  // The fourth statement (zone 4) fails: nothing of the call stays.
  exec(QStringLiteral("CREATE EXCEPTION E_ZONE4 'zone 4'"));
  // The trigger refuses zone 4 alone, so the rows of the zones before it have already been
  // inserted when the error comes.
  exec(QStringLiteral("CREATE TRIGGER NABOR_FAIL4 FOR NABOR BEFORE INSERT AS BEGIN IF (NEW.NABNOM = 4) THEN "
                      "EXCEPTION E_ZONE4; END"));
  EXPECT_FALSE(dm->InsertNaborWithTime(11, 1, 7, 1));
  EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM NABOR WHERE DOCNOM = 11")), QStringLiteral("0"));
}

TEST_F(RepQueries, ReturnRequestsAndPrepaymentsUseTheirOpenRange) {
  TRecRetDoc d;
  d.ID = 1;
  d.CodeKl = 10;
  d.Dat = kDatB;
  ASSERT_TRUE(dm->UpdateRetDoc(d));
  d.ID = 2;
  d.Dat = kDatE;
  ASSERT_TRUE(dm->UpdateRetDoc(d));
  for (int i : {1, 2}) {
    TRecRetItems it = TRecRetItems::Create01();
    // The item is tied to its request by ID, while ItemsID is its own number: 101 belongs to the
    // first request and 102 to the second.
    it.ID = i;
    it.ItemsID = 100 + i;
    it.Code = 7;
    it.Status = 2;
    ASSERT_TRUE(dm->UpdateRetItems(it));
  }
  // The time of day counts in this range. The request of DatB at midnight lies before the start,
  // and the one of DatE lies before the end, so only the second is found. Cutting the bounds to
  // whole days would give the first one instead.
  fb::Query* q = dm->SelectRet(kDatB + 0.5, kDatE + 0.5);
  ASSERT_NE(q, nullptr);
  std::set<int> got;
  for (q->open(); !q->eof(); q->next()) got.insert(TDataMod::FieldsToRet(*q).ItemsID);
  q->close();
  EXPECT_EQ(got, (std::set<int>{102}));
  // The writer works in this transaction, so the caller starts it before the saves and commits it
  // before the read below.
  dm->TransW100.start();
  TRecAvans a;
  a.setID(QStringLiteral("A1"));
  a.setDocDat(kRepQueriesDay);
  a.setSumAvans(500);
  ASSERT_TRUE(dm->UpdateOrInsertAvans100(a));
  // The same ID is saved again, so the sum becomes 600 in the one existing row.
  a.setSumAvans(600);
  ASSERT_TRUE(dm->UpdateOrInsertAvans100(a));
  dm->TransW100.commit();
  // Here the last day belongs to the period: the prepayment is dated on it and must be found.
  fb::Query* av = dm->SelectAvans(kRepQueriesDay - 1, kRepQueriesDay);
  ASSERT_NE(av, nullptr);
  av->open();
  ASSERT_FALSE(av->eof());
  EXPECT_DOUBLE_EQ(TDataMod::FieldsToAvans(*av).SumAvans(), 600);
  av->next();
  EXPECT_TRUE(av->eof());
  av->close();
}

TEST_F(RepQueries, AReportSeesOneSnapshot) {
  fill();
  fb::Query* q = rep();
  ASSERT_NE(q, nullptr);
  // The query has to be open before the other save, since this is what fixes the state of the data
  // it reads.
  q->open();
  // Another workstation posts an invoice while the report is being read.
  TDataMod other;
  // A second data module writes the invoice, so the save does not pass through the one that is
  // reading.
  Naklad_1 z;
  z.setN(50);
  setDay(z, kRepQueriesDay);
  z.setF1(true);
  z.setF2(true);
  z.setKurs(1);
  ASSERT_GT(other.SaveNewNkl(z, {repQueriesLine(40, 3, 1), repQueriesLine(41, 3, 1)}), 0);
  std::set<int> numbers;
  for (; !q->eof(); q->next()) numbers.insert(q->asInt(QStringLiteral("NZ_N")));
  q->close();
  EXPECT_EQ(numbers.count(50), 0u);
  // A report started after the save sees the new invoice with both of its lines.
  const Pairs after = walkNkl(rep());
  EXPECT_EQ(after.count({50, 40}) + after.count({50, 41}), 2u);
}

TEST_F(RepQueries, ReceiptsActsAndTheOtherAggregatesRunAndMap) {
  fill();
  prh(1, 40, 0, {repQueriesLine(7, 3, 5), repQueriesLine(9, 17, 2)});
  prh(2, 41, 1, {repQueriesLine(7, 3, 1)});
  // The last argument makes this a revaluation act, which the receipt queries must leave out and
  // the act queries must find.
  prh(3, 40, 0, {repQueriesLine(12, 4, 1)}, true);
  exec(QStringLiteral("INSERT INTO KLIENT (KLIENT_KOD, KLIENT_TYPE_ID, KLIENT_ORGCODE, KLIENT_NAME) VALUES (900, 4, 101, 'Фирма')"));
  // Returns the number of rows and applies map, if there is one, to each. A null query gives -1,
  // which equals none of the expected counts.
  auto rows = [&](fb::Query* q, const std::function<void(fb::Query&)>& map = {}) {
    EXPECT_NE(q, nullptr) << dm->lastError().toStdString();
    int n = 0;
    if (!q) return -1;
    for (q->open(); !q->eof(); q->next(), ++n)
      if (map) map(*q);
    q->close();
    return n;
  };
  const auto prhRow = [](fb::Query& q) {
    // 28 header columns and 59 line columns; a change to the column lists of these queries has to
    // be repeated here.
    EXPECT_EQ(q.fieldCount(), 28 + 59);
    TDataMod::FieldsToZagPrh(q);
    TDataMod::FieldsToRecTl(q);
  };
  // Two lines of receipt 1 and one of receipt 2.
  EXPECT_EQ(rows(dm->SelectRepPrhNoBuf(kDatB, kDatE, -1, 1000, -1, -1, {}, {}, {}, false, false, nullptr), prhRow), 3);
  // Firm 0 leaves receipt 1, and group 3 leaves its first line.
  EXPECT_EQ(rows(dm->SelectRepPrhNoBuf(kDatB, kDatE, -1, 0, -1, -1, {}, groups({3}), {}, false, false, nullptr), prhRow),
            1);
  EXPECT_EQ(rows(dm->SelectRepPrhForMoveNoBuf(7, -1, 40, -1, {}), prhRow), 1);
  EXPECT_EQ(rows(dm->SelectRepPrhForMoveNoBuf(), prhRow), 3);
  EXPECT_EQ(rows(dm->SelectRepRePrForMoveNoBuf(-1, -1, -1, -1, {}), prhRow), 1);
  EXPECT_EQ(rows(dm->SelectRepRePrForMoveNoBuf(-1, -1, 41, -1, {}), prhRow), 0);
  EXPECT_EQ(rows(dm->SelectRepRePrNoBuf(0, kDatE), prhRow), 1);
  EXPECT_EQ(rows(dm->SelectRepRePrSumForMag(0, kDatE, 1000), [](fb::Query& q) { TDataMod::FieldsToZagPrh(q); }), 1);
  EXPECT_EQ(rows(dm->SelectRepPrhSum(0, kDatE, -1, 1000, 40, -1), [](fb::Query& q) { TDataMod::FieldsToZagPrh(q); }), 1);
  EXPECT_EQ(rows(dm->SelectRepPrhSumForListNoBuf(0, 0, 0, -1, -1, -1, false, false, false),
                 [](fb::Query& q) { TDataMod::FieldsToZagPrh(q); }),
            2);
  EXPECT_EQ(rows(dm->SelectRepNklMinNoBuf(kDatB, kDatE, -1, 1000, -1, -1, {}, {}, {}, {}, false, false, nullptr),
                 [](fb::Query& q) {
                   // The short form has the same 52 header columns but only 9 for the line, which
                   // is why FieldsToTlKol reads it and not FieldsToRecTl.
                   EXPECT_EQ(q.fieldCount(), 52 + 9);
                   TDataMod::FieldsToZagNkl(q);
                   TDataMod::FieldsToTlKol(q);
                 }),
            8);
  double rs = 0;
  // Group 3 was received as 5 + 1 = 6 units: 60 at cost and 90 at sale price.
  EXPECT_DOUBLE_EQ(dm->SelectRepPrhZSum(0, 0, QStringLiteral("3"), rs), 60);
  EXPECT_DOUBLE_EQ(rs, 90);
  std::map<int, double> byModel;
  rows(dm->SelectRepNklZSumSKU(kDatB, kDatE, QStringLiteral("3;17"), QStringLiteral("1")),
       [&](fb::Query& q) { byModel[q.asInt(QStringLiteral("NN"))] = q.asDouble(QStringLiteral("ITKOL")); });
  EXPECT_EQ(byModel, (std::map<int, double>{{7, 4}, {9, -1}}));  // invoices 0 and 4 count: only F1 is tested
  EXPECT_EQ(rows(dm->SelectRepPrhZSumSKU(0, 0, QStringLiteral("3"))), 1);
  EXPECT_EQ(rows(dm->SelectRepNklTovOborot(kDatB, kDatE)), 8);
  EXPECT_EQ(rows(dm->SelectRepPrhTovOborot(0, 0)), 2);
  std::map<int, double> grSum;
  rows(dm->SelectRepNklGrSum(kDatB, kDatE, QStringLiteral("(все)")),
       [&](fb::Query& q) { grSum[q.asInt(QStringLiteral("GR"))] = q.asDouble(QStringLiteral("RS")); });
  // Model 7 sold 2 + 1 + 1 = 4 units in invoices 1, 0 and 4, at 15 each.
  EXPECT_DOUBLE_EQ(grSum[3], 4 * 15);
  // No client has this tag, so the filter leaves nothing; "(все)" above switches the filter off.
  EXPECT_EQ(rows(dm->SelectRepNklGrSum(kDatB, kDatE, QStringLiteral("опт"))), 0);
  EXPECT_EQ(rows(dm->SelectRepNklGrSumSelKl(kDatB, kDatE, 10)), 8);  // groups 1, 3, 4, 7, 9, 17, 120, 200
  EXPECT_EQ(rows(dm->SelectRepSaleViro01(1, 10, kDatB, kDatE, groups({3}))), 1);
  EXPECT_EQ(rows(dm->SelectRepSaleViro01(3, -1, kDatB, kDatE, {})), 0);
  // One row for the single buyer of the data, and on the next line two for the suppliers 40 and
  // 41.
  EXPECT_EQ(rows(dm->SelectNklAllOborot()), 1);
  EXPECT_EQ(rows(dm->SelectPrhAllOborot()), 2);
  std::map<int, int> pst;
  rows(dm->SelectModelPst(), [&](fb::Query& q) { pst[q.asInt(QStringLiteral("MODEL"))] = q.asInt(QStringLiteral("KOD")); });
  // Model 7 came from supplier 40 in receipt 1 and from 41 in receipt 2; the report names 41.
  EXPECT_EQ(pst[7], 41);
  fb::Query* org = dm->SelectOrgPrh(QStringLiteral("Товар 9"));
  EXPECT_EQ(rows(org, [](fb::Query& q) { EXPECT_EQ(q.asInt(QStringLiteral("KLIENT_ORGCODE")), 101); }), 1);
  EXPECT_TRUE(dm->Trans20.active());  // the caller commits
  dm->Trans20.commit();
  fb::Query& h = dm->QueryLoad5;
  TDataMod::resetQuery(h);
  h.addLine(QStringLiteral("SELECT PZ_ID FROM PZ WHERE PZ_N = 1"));
  h.open();
  const int id = h.asInt(QStringLiteral("PZ_ID"));
  // Receipt 1 has one line of group 17; the overload on the next line filters by section 2 instead
  // and finds the group 3 line.
  EXPECT_EQ(rows(dm->SelectRepPrhTlTrans(id, -1, groups({17}), dm->TransR5)), 1);
  EXPECT_EQ(rows(dm->SelectRepPrhTlTrans(id, 2, dm->TransR5)), 1);
  h.close();
  EXPECT_EQ(rows(dm->SelectRepPrhTl(id, -1)), 2);
}

TEST_F(RepQueries, DateChoicesAndTransferSums) {
  fill();
  // Payment date 20.03 on invoice 1: FUseDateP decides over FUseDD.
  exec(QStringLiteral("UPDATE NZ SET NZ_PTIME = '2024-03-20' WHERE NZ_N = 1"));
  auto numbers = [&](fb::Query* q) { return numbersOf(q, [](fb::Query& r) { return TDataMod::FieldsToZagNkl(r); }); };
  const TDateTime p = fromQDate(QDate(2024, 3, 20));
  // Both date flags are on, and the range of the payment date still finds invoice 1, whose
  // delivery date lies far outside it.
  EXPECT_EQ(numbers(dm->SelectRepNklSumForListNoBuf(p, p + 1, 0, -1, -1, -1, false, true, true)), (std::set<int>{1}));
  // This query goes by the delivery date without a flag; the document day on the next line finds
  // nothing.
  EXPECT_EQ(numbers(dm->SelectRepNklSumDDNoBuf(kRepQueriesDay + 1, kRepQueriesDay + 2, -1, 1000, 10, 1)), (std::set<int>{1, 5}));
  EXPECT_EQ(numbers(dm->SelectRepNklSumDDNoBuf(kRepQueriesDay, kRepQueriesDay + 1, -1, 1000, -1, -1)), std::set<int>{});

  vnk(1, 3, 5, true, {repQueriesLine(7, 3, 2)});
  vnk(2, 3, 3, true, {repQueriesLine(7, 3, 2)});
  vnk(3, 3, 5, false, {repQueriesLine(7, 3, 2)});
  auto vnkNumbers = [&](fb::Query* q) { return numbersOf(q, [](fb::Query& r) { return TDataMod::FieldsToZagVnk(r); }); };
  EXPECT_EQ(vnkNumbers(dm->SelectRepVnkSumNoBuf(0, kDatE, -1, 0, 3, -1)), (std::set<int>{1, 2}));  // SelOrg: no filter
  // The last two arguments are the source and the target account. Only transfer 1 arrives at 5,
  // and none starts there.
  EXPECT_EQ(vnkNumbers(dm->SelectRepVnkSumNoBuf(0, kDatE, -1, 1000, -1, 5)), (std::set<int>{1}));
  EXPECT_EQ(vnkNumbers(dm->SelectRepVnkSumNoBuf(0, kDatE, -1, 1000, 5, -1)), std::set<int>{});
  // The journal of transfers and the full list show the unposted transfer as well, unlike the sums
  // above.
  EXPECT_EQ(vnkNumbers(dm->SelectRepVnkSumForMagNoBuf(0, kDatE)), (std::set<int>{1, 2, 3}));
  EXPECT_EQ(vnkNumbers(dm->SelectRepVnkAllNoBuf()), (std::set<int>{1, 2, 3}));
  // The turnover keeps the transfer within one account; the sums by goods do not.
  std::map<int, double> left;
  fb::Query* m = dm->SelectRepVnkMinusTovOborot(0, 0);
  for (m->open(); !m->eof(); m->next()) left[m->asInt(QStringLiteral("VZ_HI"))] += m->asDouble(QStringLiteral("ITKOL"));
  m->close();
  // Account 3 gives away 2 units in each of the two posted transfers.
  EXPECT_EQ(left, (std::map<int, double>{{3, 4}}));
  std::map<int, double> reached;
  fb::Query* pl = dm->SelectRepVnkPlusTovOborot(0, 0);
  for (pl->open(); !pl->eof(); pl->next()) reached[pl->asInt(QStringLiteral("VZ_HP"))] += pl->asDouble(QStringLiteral("ITKOL"));
  pl->close();
  // The transfer within account 3 comes back to it as 2 units, so its net loss is 4 - 2 = 2, which
  // is what account 5 gained.
  EXPECT_EQ(reached, (std::map<int, double>{{3, 2}, {5, 2}}));
  // Account 3 is in both lists, and the 3 to 3 transfer is skipped even so, leaving 2 units.
  fb::Query* sku = dm->SelectRepVnkZSumSKU(0, 0, QStringLiteral("3"), QStringLiteral("3;5"));
  ASSERT_NE(sku, nullptr);
  sku->open();
  EXPECT_DOUBLE_EQ(sku->asDouble(QStringLiteral("ITKOL")), 2);
  sku->next();
  EXPECT_TRUE(sku->eof());
  sku->close();

  // Picker statistics: lines of the picker's invoices of the period.
  ASSERT_TRUE(dm->InsertNabor(1, 1, 8, 1));
  ASSERT_TRUE(dm->InsertNabor(5, 1, 8, 1));
  fb::Query* nab = dm->SelectRepNab(kDatB, kDatE, 8, QString());
  ASSERT_NE(nab, nullptr);
  nab->open();
  // Three lines of invoice 1 and five of invoice 5.
  EXPECT_EQ(nab->asInt(QStringLiteral("DCOUNT")), 8);
  nab->close();
  nab = dm->SelectRepNab(kDatB, kDatE, 8, QStringLiteral("3;120"));
  nab->open();
  // One line of group 3 in invoice 1 and one of group 120 in invoice 5.
  EXPECT_EQ(nab->asInt(QStringLiteral("DCOUNT")), 2);
  nab->close();
  // The call succeeds although it finds no row for picker 9, so a true result does not prove that
  // a time was set.
  ASSERT_TRUE(dm->UpdateNaborEndTime(1, 9, 1));  // another picker: nothing
  EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM NABOR WHERE END_TIME IS NOT NULL")), QStringLiteral("0"));
  ASSERT_TRUE(dm->UpdateNaborEndTime(1, 8, 1));
  EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM NABOR WHERE END_TIME IS NOT NULL")), QStringLiteral("1"));
}
