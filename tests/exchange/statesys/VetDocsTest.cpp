// Veterinary documents from posted sales invoices: the file store's rule
// that ties invoice lines to the cache's stock entries, the database's
// query, sending, certificates received line by line, and the QR annex.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "base/Dates.h"
#include "db/DataModSQLite.h"
#include "exchange/statesys/StateSysStorage.h"
#include "exchange/statesys/VetFixture.h"
#include "exchange/statesys/vet/DocBuild.h"
#include "exchange/statesys/vet/MercuryHub.h"
#include "platform/fs/IoError.h"
#include "platform/ini/IniFile.h"
#include "platform/lite/Lite.h"
#include "platform/report/Report.h"
#include "store/Documents.h"
#include "store/FileTable.h"
#include "store/records/RecordsDocs.h"
#include "store/TypedFile.h"
#include "support/HttpLoopback.h"

namespace lmw::test {
namespace {

using vet::TMercuryHub;

const TDateTime kD1 = EncodeDateSafe(1, 6, 24), kD2 = EncodeDateSafe(1, 9, 24);

struct Entry {
  const char* guid;
  double kol, kf;
  TDateTime exp;
  int code = 7;
  int stop = 0;
};
struct Line {
  double nn, kol;
  TDateTime exp = 0;
  QString barcode = QStringLiteral("4600000000001");
  QString name = QStringLiteral("Колбаса___  ");
};
struct Invoice {
  int n;
  std::vector<Line> lines;
  int kod = 1005;
};

class VetDocs : public VetFixture {
 protected:
  // The server goes after the hub: the hub's connection closes first.
  std::optional<LoopbackHttp> srv;
  TMercuryHub hub;
  void SetUp() override {
    globals().FlagSQL = false;
    hub.S.OrgGUID = {QStringLiteral("1=ent")};
    hub.S.OrgShGUID = {QStringLiteral("1-0=site")};
    hub.S.OrgUser = {QStringLiteral("1=user")};
    hub.OrgCode = 101;
    hub.Account = 0;
    exchange::StateSysStorage& st = stateSysStorage();
    st.storeMercuryMera(QStringLiteral("u-kg"), QStringLiteral("кг"));
    TRecMercuryKl k = TRecMercuryKl::Create01();
    k.LocalCode = 1005;
    k.ItemsGUID = QStringLiteral("buyer-site");
    st.saveMercuryKl(k);
    k.ItemsGUID = QStringLiteral("buyer-ent");
    st.saveMercuryOrg(k);
  }
  // SQL run on the cache's file as another program would.
  static void script(const char* sql) {
    lite::Db db;
    db.open(vetCommonDir() + QStringLiteral("/DopInfKl.db"));
    db.execScript(QString::fromLatin1(sql));
  }
  void entries(const std::vector<Entry>& list) {
    for (const Entry& e : list) {
      TRecMercuryOst r = TRecMercuryOst::Create01();
      r.TovGUID = QString::fromLatin1(e.guid);
      r.TovName = QStringLiteral("Колбаса М");
      r.TovMeraGUID = QStringLiteral("u-kg");
      r.Kol = e.kol;
      r.TovExpDat = e.exp;
      r.TovProdDat = EncodeDateSafe(1, 1, 24);
      stateSysStorage().storeMercuryTov(r, QStringLiteral("ent"), QStringLiteral("site"));
      r.LocalCode = e.code;
      r.LocalName = QStringLiteral("Колбаса");
      r.TovKf = e.kf;
      r.FlagStop = e.stop;
      stateSysStorage().storeMercuryTovLocal(r, QStringLiteral("ent"), QStringLiteral("site"));
    }
  }
  static void invoices(const std::vector<Invoice>& list) {
    TypedFile<Naklad_1> z(fileTable().nz_a.path);
    TypedFile<Prihod_2> t(fileTable().nt_a.path);
    z.rewrite();
    t.rewrite();
    for (const Invoice& inv : list) {
      Naklad_1 h;
      h.setN(inv.n);
      h.setKod(inv.kod);
      h.setD(15), h.setM(3), h.setG(24);
      h.setF1(true);
      h.setF2(true);
      h.setDop_sf_n(inv.n + 900);
      std::vector<Prihod_2> rows;
      for (const Line& l : inv.lines) {
        Prihod_2 p;
        p.setNn(l.nn);
        p.setKol(l.kol);
        p.setName(l.name);
        p.setName6(l.barcode);
        p.setDt_r(l.exp > 0 ? DateToPackDate(l.exp) : DMYToPackDate(1, 1, 25));
        rows.push_back(p);
      }
      AppendDocument(z, t, h, rows);
    }
    z.close();
    t.close();
  }
  // Moves the end of the lines of the invoice at place `at` by `by` records
  // (past the lines file's end for a broken invoice); its number.
  static int32_t moveLinesEnd(qint64 at, int32_t by) {
    TypedFile<Naklad_1> z(fileTable().nz_a.path);
    z.open();
    Naklad_1 h = z.read(at);
    h.setEp(h.ep() + by);
    z.write(at, h);
    return h.n();
  }
  int build(int dayCount = 0) {
    hub.S.DayCount = dayCount;
    return hub.BuildDocs(hub.BuildQuery(EncodeDateSafe(15, 3, 24), EncodeDateSafe(22, 3, 24), -1, false));
  }
  QStringList entriesOf(int docNom) const {
    QStringList r;
    for (const TRecMercuryDocItem& i : hub.DocLines(docNom)) r << i.TovGUID + QLatin1Char(':') + QString::number(i.Kol);
    return r;
  }
};

// The stock list read back gives each entry its own texts and dates, where
// its neighbours in the cache share some of them and differ in others.
TEST_F(VetDocs, TheStockListGivesEachEntryItsOwnTextsWhereNeighboursRepeatThem) {
  stateSysStorage().storeMercuryMera(QStringLiteral("u-pc"), QStringLiteral("шт"));
  const struct {
    const char* guid;
    const char* name;
    const char* mera;
    int expDay;
    const char* mark;
  } rows[] = {{"g1", "Сыр", "u-kg", 10, ""},   {"g2", "Сыр", "u-kg", 10, "M-2"}, {"g3", "Масло", "u-pc", 12, "M-2"},
              {"g4", "Сыр", "u-kg", 10, ""},   {"g5", "Сыр", "u-pc", 11, "M-5"}};
  for (const auto& x : rows) {
    TRecMercuryOst r = TRecMercuryOst::Create01();
    r.TovGUID = QString::fromLatin1(x.guid);
    r.TovName = QString::fromUtf8(x.name);
    r.TovMeraGUID = QString::fromLatin1(x.mera);
    r.Kol = 5;
    r.TovExpDat = EncodeDateSafe(x.expDay, 4, 24);
    r.TovProdDat = EncodeDateSafe(1, 1, 24);
    r.InfoMark = QString::fromLatin1(x.mark);
    stateSysStorage().storeMercuryTov(r, QStringLiteral("ent"), QStringLiteral("site"));
  }
  std::map<QString, TRecMercuryOst> got;
  for (const TRecMercuryOst& e : stateSysStorage().mercuryTov(QStringLiteral("ent"), QStringLiteral("site"))) got[e.TovGUID] = e;
  ASSERT_EQ(got.size(), std::size(rows));
  for (const auto& x : rows) {
    const TRecMercuryOst& e = got[QString::fromLatin1(x.guid)];
    EXPECT_EQ(e.TovName, QString::fromUtf8(x.name)) << x.guid;
    EXPECT_EQ(e.TovMeraGUID, QString::fromLatin1(x.mera)) << x.guid;
    EXPECT_EQ(e.TovMeraName, QString::fromUtf8(x.mera == std::string("u-kg") ? "кг" : "шт")) << x.guid;
    EXPECT_EQ(e.TovExpDat, EncodeDateSafe(x.expDay, 4, 24)) << x.guid;
    EXPECT_EQ(e.TovProdDat, EncodeDateSafe(1, 1, 24)) << x.guid;
    EXPECT_EQ(e.InfoMark, QString::fromLatin1(x.mark)) << x.guid;
  }
}

// The rule that picks an entry for each line, with the working balances of
// one run.
TEST_F(VetDocs, TheCandidateRuleTakesTheEarliestEntryWithEnoughAndAnExactDateFirst) {
  struct Case {
    const char* name;
    std::vector<Entry> entries;
    std::vector<Invoice> invoices;
    int dayCount;
    std::vector<QStringList> lines;  // per invoice: entry:quantity
  };
  const std::vector<Case> cases = {
      {"two lines of ten against fifteen and thirty",
       {{"d2", 30, 1, kD2}, {"d1", 15, 1, kD1}},
       {{5, {{7, 10}}}, {6, {{7, 10}}}},
       0,
       {{"d1:10"}, {"d2:10"}}},
      {"an exact expiry date wins over an earlier entry",
       {{"d1", 15, 1, kD1}, {"d2", 30, 1, kD2}},
       {{5, {{7, 10, kD2}}}},
       0,
       {{"d2:10"}}},
      {"factor two with volume ten serves five",
       {{"k2", 10, 2, kD1}},
       {{5, {{7, 6}}}, {6, {{7, 5}}}},
       0,
       {{}, {"k2:5"}}},
      {"an entry expiring within the day count is no candidate",
       {{"soon", 50, 1, EncodeDateSafe(20, 3, 24)}, {"late", 50, 1, kD2}},
       {{5, {{7, 1}}}},
       10,
       {{"late:1"}}},
      {"stopped, unlinked and empty entries are no candidates",
       {{"stop", 50, 1, kD1, 7, 1}, {"other", 50, 1, kD1, 8}, {"empty", 0, 1, kD1}},
       {{5, {{7, 1}}}},
       0,
       {{}}},
      {"entries of goods no line takes lie between those taken",
       {{"c5", 50, 1, kD1, 5}, {"a7", 10, 1, kD2, 7}, {"c8", 50, 1, kD1, 8}, {"b7", 20, 1, kD1, 7}, {"c9", 5, 1, kD1, 9}},
       {{5, {{7, 15}, {9.6, 5}, {5, 0}}}, {6, {{8, 1}}, 1006}, {7, {{7, 10}}}},
       0,
       {{"b7:15", "c9:5"}, {}, {"a7:10"}}},
      {"entries alike but for their guid go in the guid's order, not the order stored",
       {{"e2", 10, 1, kD1}, {"e10", 10, 1, kD1}, {"e1", 10, 1, kD1}},
       {{5, {{7, 4}}}, {6, {{7, 8}}}, {7, {{7, 7}}}},
       0,
       {{"e1:4"}, {"e10:8"}, {"e2:7"}}},
  };
  // Both roads of the cache's read: the engine picking the goods codes, and
  // every entry stepped with the codes picked after (an engine without
  // JSON).
  struct Road {
    ~Road() { DataModSQLite().PickCodesInEngine(true); }
  } road;
  for (const bool inEngine : {true, false}) {
    DataModSQLite().PickCodesInEngine(inEngine);
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (inEngine ? "" : ", every entry stepped"));
      wipeVetCommon();
      SetUp();
      entries(c.entries);
      invoices(c.invoices);
      int withLines = 0;
      for (const QStringList& l : c.lines) withLines += !l.isEmpty();
      EXPECT_EQ(build(c.dayCount), withLines);
      for (size_t i = 0; i < c.invoices.size(); ++i) EXPECT_EQ(entriesOf(c.invoices[i].n), c.lines[i]) << i;
    }
  }
}

TEST_F(VetDocs, TwoLinesOfOneInvoiceShareTheWorkingBalances) {
  // The entries by their place in the read: d2 at 0, d1 at 1.
  std::vector<vet::TCacheEntry> cache(2);
  cache[0].row = 0, cache[0].Kol = 30, cache[0].TovExpDat = kD2;
  cache[1].row = 1, cache[1].Kol = 15, cache[1].TovExpDat = kD1;
  for (vet::TCacheEntry& e : cache) e.LocalCode = 7, e.TovKf = 1;
  std::vector<vet::TCacheEntry> cand = vet::Candidates(cache, EncodeDateSafe(15, 3, 24), 0);
  ASSERT_EQ(cand.size(), 2u);
  EXPECT_EQ(cand[0].row, 1u);  // the earliest first
  vet::TCacheEntry* a = vet::PickEntry(cand, 7, EncodeDateSafe(1, 1, 25), 10);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->row, 1u);
  a->TempOst -= 10;
  vet::TCacheEntry* b = vet::PickEntry(cand, 7, EncodeDateSafe(1, 1, 25), 10);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->row, 0u);
  EXPECT_EQ(vet::PickEntry(cand, 8, 0, 1), nullptr);
}

// Each line of an invoice is in its document, bound to the entry it took:
// two lines of one goods on two entries are two lines; lines on one entry
// are one line of their quantities, since a consignment has a line per
// entry. The lines' expiry dates (1.1.25) match no entry.
TEST_F(VetDocs, EveryInvoiceLineIsInTheDocumentOnTheEntryItTook) {
  const struct Case {
    const char* what;
    std::vector<Entry> stock;
    std::vector<Line> lines;
    const char* want;  // entry:quantity, in stored order
  } cases[] = {
      {"two lines of 10 on entries of 15 and 30", {{"d2", 30, 1, kD2}, {"d1", 15, 1, kD1}}, {{7, 10}, {7, 10}},
       "d1:10 d2:10"},
      {"two lines on one entry", {{"d1", 100, 1, kD1}}, {{7, 10}, {7, 5}}, "d1:15"},
      {"the third line back on the first entry",
       {{"d1", 15, 1, kD1}, {"d2", 30, 1, kD2}},
       {{7, 10}, {7, 10}, {7, 4}},
       "d1:14 d2:10"},
      {"other goods between", {{"d1", 15, 1, kD1}, {"e", 9, 1, kD1, 8}}, {{7, 2}, {8, 3}, {7, 1.5}},
       "d1:3.5 e:3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    wipeVetCommon();
    SetUp();
    entries(c.stock);
    invoices({{5, c.lines}});
    EXPECT_EQ(build(), 1);
    EXPECT_EQ(entriesOf(5).join(QLatin1Char(' ')).toStdString(), c.want);
  }
}

TEST_F(VetDocs, TheBuiltDocumentCarriesTheBuyerAndTheCleanedLineAndIsNeverBuiltTwice) {
  entries({{"d1", 15, 1, kD1}});
  invoices({{5, {{7, 10, 0, QStringLiteral("12\\34")}}}, {6, {{7, 1}}, 1009}});
  EXPECT_EQ(build(), 1);  // 1009 is not linked
  const auto docs = stateSysStorage().mercuryDocs(EncodeDateSafe(1, 3, 24), EncodeDateSafe(1, 4, 24), 0, 0, false);
  ASSERT_EQ(docs.size(), 1u);
  EXPECT_EQ(docs[0].DocNom, 5);
  EXPECT_EQ(docs[0].LocalKlCode, 1005);
  EXPECT_EQ(docs[0].KlGUID, QStringLiteral("buyer-site"));
  EXPECT_EQ(docs[0].OwnerGUID, QStringLiteral("buyer-ent"));
  EXPECT_EQ(docs[0].DocDat, EncodeDateSafe(15, 3, 24));
  const auto lines = hub.DocLines(5);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].LocalBarCode, QStringLiteral("1234"));
  EXPECT_EQ(lines[0].LocalName, QStringLiteral("Колбаса"));
  EXPECT_EQ(lines[0].LocalCode, 7);
  EXPECT_EQ(lines[0].TovMeraGUID, QStringLiteral("u-kg"));
  EXPECT_EQ(lines[0].TovExpDat, kD1);
  EXPECT_EQ(build(), 0);
  EXPECT_EQ(hub.DocLines(5).size(), 1u);
}

// The build's reads and writes of the cache are one transaction: SQLite's
// own change counter in the file's header (bytes 24..27, big-endian, one
// step a committed write) moves once for two documents of five lines, so no
// other workstation sees a document with part of its lines.
TEST_F(VetDocs, TheWholeBuildIsOneWriteOfTheCacheFile) {
  entries({{"a", 100, 1, kD1, 7}, {"b", 100, 1, kD1, 8}, {"c", 100, 1, kD1, 9}});
  invoices({{5, {{7, 1}, {8, 2}, {9, 3}}}, {6, {{9, 4}, {7, 5}}}});
  const auto counter = [] {
    const QByteArray h = readAllOf(vetCommonDir() + QStringLiteral("/DopInfKl.db")).left(28);
    return h.size() < 28 ? -1
                         : (uint8_t(h[24]) << 24 | uint8_t(h[25]) << 16 | uint8_t(h[26]) << 8 | uint8_t(h[27]));
  };
  const int before = counter();
  ASSERT_GE(before, 0);
  EXPECT_EQ(build(), 2);
  EXPECT_EQ(counter(), before + 1);
  EXPECT_EQ(entriesOf(5), QStringList({"a:1", "b:2", "c:3"}));
  EXPECT_EQ(entriesOf(6), QStringList({"a:5", "c:4"}));
}

// A built line takes each field of its entry that a line carries, and its
// own name, barcode and quantity; the entry's other fields change nothing.
TEST_F(VetDocs, TheBuiltLineCarriesEveryFieldItTakesFromItsEntry) {
  stateSysStorage().storeMercuryMera(QStringLiteral("u-pc"), QStringLiteral("шт"));
  stateSysStorage().storeMercuryEnt(QStringLiteral("prod-9"), QStringLiteral("Завод"));
  TRecMercuryOst r = TRecMercuryOst::Create01();
  r.TovGUID = QStringLiteral("g-1");
  r.TovName = QStringLiteral("Колбаса \"Докторская\"");
  r.TovMeraGUID = QStringLiteral("u-pc");
  r.TovProdDat = EncodeDateSafe(2, 1, 24);
  r.TovExpDat = EncodeDateSafe(3, 7, 24);
  r.Kol = 40;
  r.InfoTST = 3;
  r.InfoCE = 4;
  r.InfoMark = QStringLiteral("M-1");
  r.InfoPack = QStringLiteral("BX");
  r.InfoGUID = QStringLiteral("info-3");
  r.SubProductGUID = QStringLiteral("sub-4");
  r.TovNameOrigin = QStringLiteral("Origin");
  r.ProducerGUID = QStringLiteral("prod-9");
  r.ProducerName = QStringLiteral("Другой");
  stateSysStorage().storeMercuryTov(r, QStringLiteral("ent"), QStringLiteral("site"));
  r.LocalCode = 7;
  r.LocalName = QStringLiteral("Своё имя");
  r.LocalDatR = EncodeDateSafe(5, 5, 24);
  r.LocalPrim = QStringLiteral("заметка");
  r.TovKf = 2;
  stateSysStorage().storeMercuryTovLocal(r, QStringLiteral("ent"), QStringLiteral("site"));
  invoices({{5, {{7, 6, 0, QStringLiteral("46\\01")}}}});
  ASSERT_EQ(build(), 1);
  const auto lines = hub.DocLines(5);
  ASSERT_EQ(lines.size(), 1u);
  const TRecMercuryDocItem& i = lines[0];
  EXPECT_EQ(i.DocNom, 5);
  EXPECT_EQ(i.TovGUID, QStringLiteral("g-1"));
  EXPECT_EQ(i.TovName, QStringLiteral("Колбаса  Докторская "));
  EXPECT_EQ(i.TovMeraGUID, QStringLiteral("u-pc"));
  EXPECT_EQ(i.TovProdDat, EncodeDateSafe(2, 1, 24));
  EXPECT_EQ(i.TovExpDat, EncodeDateSafe(3, 7, 24));
  EXPECT_EQ(i.TovKf, 2);
  EXPECT_EQ(i.Kol, 6);
  EXPECT_EQ(i.LocalCode, 7);
  EXPECT_EQ(i.LocalName, QStringLiteral("Колбаса"));
  EXPECT_EQ(i.LocalBarCode, QStringLiteral("4601"));
  EXPECT_EQ(i.LocalDatR, 0);
  EXPECT_EQ(i.InfoTST, 3);
  EXPECT_EQ(i.InfoCE, 4);
  EXPECT_EQ(i.InfoMark, QStringLiteral("M-1"));
  EXPECT_EQ(i.InfoPack, QStringLiteral("BX"));
  EXPECT_EQ(i.InfoGUID, QStringLiteral("info-3"));
  EXPECT_EQ(i.SubProductGUID, QStringLiteral("sub-4"));
  EXPECT_EQ(i.DocGUID, QString());
}

// A built line copies its entry's texts as the cache holds them in their
// stored form: Cyrillic with Ё and №, quotes another program left there,
// empty texts, NULL columns, a number in a text column, a guid longer than
// a stored text and a unit text repeated from the entry before; each line
// its own entry's, and the dates of entries alike each their own.
TEST_F(VetDocs, TheBuiltLineTakesItsEntrysTextsInTheirStoredForm) {
  entries({{"a", 100, 1, kD1, 7}, {"b", 100, 1, kD2, 8}, {"c", 100, 1, kD1, 9}});
  const QString longGuid = QStringLiteral("ё") + QString(299, QChar(0x0416));  // "Ж"
  {
    lite::Db db;
    db.open(vetCommonDir() + QStringLiteral("/DopInfKl.db"));
    db.exec(QStringLiteral("UPDATE MERCURY_TOV SET TOV_NAME = ?, INFO_MARK = NULL, INFO_PACK = 42, INFO_GUID = ?, "
                           "SUBPRODUCT_GUID = NULL, TOV_PROD_DAT = '2023-12-31' WHERE TOV_GUID = 'a'"),
            {QStringLiteral("Сыр \"Ё\" №1"), QStringLiteral("info-№")});
    db.exec(QStringLiteral("UPDATE MERCURY_TOV SET TOV_GUID = ?, TOV_NAME = '', INFO_MARK = 'М-2' WHERE TOV_GUID = 'b'"),
            {longGuid});
  }
  invoices({{5, {{7, 1}, {8, 2}, {9, 3}}}});
  ASSERT_EQ(build(), 1);
  lite::Db db;
  db.open(vetCommonDir() + QStringLiteral("/DopInfKl.db"));
  QStringList rows;
  for (auto t = lite::Table::query(db, QStringLiteral("SELECT LOCAL_CODE, quote(TOV_GUID), quote(TOV_NAME), "
                                                      "quote(TOV_MERA_GUID), TOV_PROD_DAT, TOV_EXP_DAT, "
                                                      "quote(INFO_MARK), quote(INFO_PACK), quote(INFO_GUID), "
                                                      "quote(SUBPRODUCT_GUID) FROM MERCURY_DOC_ITEM ORDER BY LOCAL_CODE"));
       !t->eof(); t->next()) {
    QStringList r;
    for (int c = 0; c < t->columns().size(); ++c) r << t->asText(c);
    rows << r.join(QLatin1Char('|'));
  }
  const QString cut = QStringLiteral("ё") + QString(254, QChar(0x0416));
  EXPECT_EQ(rows, (QStringList{
                      QStringLiteral("7|'a'|'Сыр  Ё  №1'|'u-kg'|2023-12-31|2024-06-01|''|'42'|'info-№'|''"),
                      QStringLiteral("8|'%1'|''|'u-kg'|2024-01-01|2024-09-01|'М-2'|'PP'|''|''").arg(cut),
                      QStringLiteral("9|'c'|'Колбаса М'|'u-kg'|2024-01-01|2024-06-01|''|'PP'|''|''")}));
}

// An invoice whose lines lie past the end of the lines file stops the
// build with the error naming it, and the documents of the good invoices
// before and after it are not kept either.
TEST_F(VetDocs, AnInvoiceWithItsLinesOutsideTheFileStopsTheWholeBuild) {
  entries({{"a", 100, 1, kD1, 7}, {"b", 100, 1, kD1, 8}});
  invoices({{5, {{7, 1}}}, {6, {{7, 2}, {8, 3}}}, {7, {{7, 4}}}});
  ASSERT_EQ(moveLinesEnd(1, 40), 6);
  try {
    build();
    ADD_FAILURE() << "the build must stop";
  } catch (const fs::IoError& e) {
    EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QStringLiteral("Документ № 6"))) << e.what();
  }
  for (const int n : {5, 6, 7}) EXPECT_TRUE(hub.DocLines(n).empty()) << n;
  EXPECT_TRUE(stateSysStorage().mercuryDocs(EncodeDateSafe(1, 3, 24), EncodeDateSafe(1, 4, 24), 0, 0, false).empty());
  // Mended, the same build makes all three.
  moveLinesEnd(1, -40);
  EXPECT_EQ(build(), 3);
  EXPECT_EQ(entriesOf(6), QStringList({"a:2", "b:3"}));
}

// Lines the cache refuses stop the build: no document keeps its header
// without its lines (it would count as made and never be built again), and
// the same build makes them all once the cache takes lines again.
TEST_F(VetDocs, LinesTheCacheRefusesStopTheBuildWithNoHeaderLeft) {
  entries({{"a", 100, 1, kD1, 7}, {"b", 100, 1, kD1, 8}});
  invoices({{5, {{7, 1}}}, {6, {{7, 2}, {8, 3}}}, {7, {{7, 4}}}});
  script("CREATE TRIGGER refuse_six BEFORE INSERT ON MERCURY_DOC_ITEM WHEN NEW.DOC_NOM = 6 "
         "BEGIN SELECT RAISE(ABORT, 'refused'); END;");
  EXPECT_THROW(build(), std::runtime_error);
  EXPECT_TRUE(stateSysStorage().mercuryDocs(EncodeDateSafe(1, 3, 24), EncodeDateSafe(1, 4, 24), 0, 0, false).empty());
  for (const int n : {5, 6, 7}) EXPECT_TRUE(hub.DocLines(n).empty()) << n;
  script("DROP TRIGGER refuse_six;");
  EXPECT_EQ(build(), 3);
  EXPECT_EQ(entriesOf(6), QStringList({"a:2", "b:3"}));
}

// A cache whose links of buyers cannot be read (a table of another make,
// lacking a column the build reads) stops the build with the reason, as a
// whole cache does; the table made again, the same build makes them.
TEST_F(VetDocs, LinksTheCacheCannotReadStopTheBuild) {
  entries({{"a", 100, 1, kD1, 7}});
  invoices({{5, {{7, 1}}}});
  // The table is set aside by a rename, which keeps its key and columns: the
  // cache file is the test program's, and the tests after this one save
  // links in it.
  script("ALTER TABLE MERCURY_KL RENAME TO KL_KEPT;"
         "CREATE TABLE MERCURY_KL (ITEMS_GUID TEXT, LOCAL_CODE INTEGER PRIMARY KEY);"
         "INSERT INTO MERCURY_KL SELECT ITEMS_GUID, LOCAL_CODE FROM KL_KEPT;");
  try {
    build();
    ADD_FAILURE() << "the build went on without its links";
  } catch (const std::runtime_error& e) {
    EXPECT_TRUE(QString::fromStdString(e.what()).contains(QStringLiteral("OWNER_GUID"))) << e.what();
  }
  EXPECT_TRUE(hub.DocLines(5).empty());
  script("DROP TABLE MERCURY_KL; ALTER TABLE KL_KEPT RENAME TO MERCURY_KL;");
  EXPECT_EQ(build(), 1);
}

// An invoice gets no document where its number has one, whatever that
// one's day or firm, or where an invoice of its number before it in the
// same build got one; a broken invoice so skipped stops nothing. Both
// roads of the cache: the numbers asked for together and one by one.
TEST_F(VetDocs, AnInvoiceWhoseNumberHasADocumentAnywhereOrFromEarlierInTheBuildIsSkipped) {
  const struct Case {
    const char* what;
    std::vector<Invoice> invoices;
    int storedDoc;  // a header of this number stored first, of another day and firm; 0 none
    int brokenAt;   // the invoice at this place has its lines past the file's end; -1 none
    int made;
    std::map<int, QStringList> lines;
  } cases[] = {
      {"a document of another day and firm", {{5, {{7, 1}}}, {6, {{8, 2}}}}, 5, -1, 1, {{5, {}}, {6, {"b:2"}}}},
      {"two invoices of one number", {{5, {{7, 1}}}, {5, {{8, 2}}}}, 0, -1, 1, {{5, {"a:1"}}}},
      {"the first of one number takes no entry", {{5, {{99, 1}}}, {5, {{8, 2}}}}, 0, -1, 1, {{5, {"b:2"}}}},
      {"three of one number, the second takes one", {{5, {{99, 1}}}, {5, {{8, 2}}}, {5, {{7, 3}}}}, 0, -1, 1,
       {{5, {"b:2"}}}},
      {"a broken invoice with a document", {{5, {{7, 1}}}, {6, {{8, 2}}}, {7, {{8, 3}}}}, 6, 1, 2,
       {{5, {"a:1"}}, {6, {}}, {7, {"b:3"}}}},
  };
  struct Road {
    ~Road() { DataModSQLite().PickCodesInEngine(true); }
  } road;
  for (const bool together : {true, false}) {
    DataModSQLite().PickCodesInEngine(together);
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (together ? ", together" : ", one by one"));
      wipeVetCommon();
      SetUp();
      entries({{"a", 100, 1, kD1, 7}, {"b", 100, 1, kD1, 8}});
      invoices(c.invoices);
      if (c.storedDoc > 0) {
        TRecMercuryDoc d = TRecMercuryDoc::Create01();
        d.DocNom = c.storedDoc;
        d.DocDat = EncodeDateSafe(10, 1, 23);
        d.LocalOrgCode = 9;
        d.LocalShCode = 3;
        DataModSQLite().UpdateMercuryDocLocal(d);
      }
      if (c.brokenAt >= 0) moveLinesEnd(c.brokenAt, 40);
      EXPECT_EQ(build(), c.made);
      for (const auto& [n, want] : c.lines) EXPECT_EQ(entriesOf(n), want) << n;
      EXPECT_EQ(build(), 0);
    }
  }
}

// Each built line carries its own invoice line's name and barcode, read
// in one pass with the other invoices' lines: names and barcodes of
// several lengths, up to the field's whole width, and a letter of the
// code page beyond Latin.
TEST_F(VetDocs, EachBuiltLineKeepsItsOwnInvoiceLinesTexts) {
  entries({{"a", 100, 1, kD1, 7}, {"b", 100, 1, kD1, 8}, {"c", 100, 1, kD1, 9}});
  const QString wide = QStringLiteral("123456789012345678901234567890");
  const QString whole = QStringLiteral("Ё") + QString(119, QLatin1Char('w'));
  invoices({{5, {{7, 1, 0, QStringLiteral("12\\34"), QStringLiteral("Сыр_ ")}, {8, 1, 0, wide, whole}}},
            {6, {{9, 1, 0, QStringLiteral("№5"), QStringLiteral("Мёд №2")}}},
            {7, {{7, 1, 0, QString(), QString()}, {9, 1, 0, QStringLiteral("9"), QStringLiteral("Чай")}}}});
  ASSERT_EQ(build(), 3);
  const auto texts = [&](int n) {
    QStringList r;
    for (const TRecMercuryDocItem& i : hub.DocLines(n)) r << i.LocalBarCode + QLatin1Char('/') + i.LocalName;
    return r;
  };
  EXPECT_EQ(texts(5), QStringList({QStringLiteral("1234/Сыр"), wide + QLatin1Char('/') + whole}));
  EXPECT_EQ(texts(6), QStringList({QStringLiteral("№5/Мёд №2")}));
  EXPECT_EQ(texts(7), QStringList({QStringLiteral("/"), QStringLiteral("9/Чай")}));
}

// A build leaves the rows the documents make written one after another,
// each line alone and then its header, row ids included: documents of
// more lines than a statement takes and of fewer, a line on a second entry
// of its goods, a number met twice, a number with a document already, and
// a line row of a key the build writes, left from an earlier document.
TEST_F(VetDocs, ABuildLeavesTheRowsOfDocumentsWrittenOneAfterAnother) {
  std::vector<Entry> stock;
  static const std::string guids[] = {"e7", "e8", "e9", "e10", "e11", "e12", "e13", "e14", "e15", "e16",
                                      "e17", "e18", "e19", "e20", "e21", "e22", "e23", "e24", "e25", "e26"};
  for (int code = 7; code < 27; ++code) stock.push_back({guids[code - 7].c_str(), 100, 1, kD1, code});
  stock.push_back({"e7-later", 500, 1, kD2, 7});
  entries(stock);
  std::vector<Line> many, sixteen;
  for (int code = 7; code < 27; ++code) many.push_back({double(code), 1, 0, QStringLiteral("46%1").arg(code)});
  many.push_back({7, 150});  // past the first entry's balance: the later one
  many.push_back({8, 2});    // back on the line of goods 8
  for (int code = 26; code > 10; --code) sixteen.push_back({double(code), 0.5});
  invoices({{5, many}, {6, sixteen}, {6, {{9, 1}}}, {8, {{9, 1, 0, QStringLiteral("№1"), QStringLiteral("Сыр \"Ё\"")}}},
            {9, {{10, 1}}}});
  TRecMercuryDoc held = TRecMercuryDoc::Create01();
  held.DocNom = 9;
  held.DocDat = EncodeDateSafe(10, 1, 23);
  DataModSQLite().UpdateMercuryDocLocal(held);
  TRecMercuryDocItem left = TRecMercuryDocItem::Create01();
  left.DocNom = 8, left.LocalCode = 9, left.TovGUID = QStringLiteral("e9"), left.TovName = QStringLiteral("left");
  DataModSQLite().UpdateMercuryDocItemLocal(left);
  ASSERT_EQ(build(), 3);

  const QString itemRows = QStringLiteral(
      "SELECT rowid, DOC_NOM, TOV_GUID, TOV_NAME, TOV_MERA_GUID, TOV_PROD_DAT, TOV_EXP_DAT, quote(TOV_KF), "
      "quote(KOL), LOCAL_CODE, LOCAL_NAME, LOCAL_BAR_CODE, LOCAL_DAT_R, quote(DOC_GUID), INFO_TST, INFO_CE, "
      "quote(INFO_MARK), INFO_PACK, quote(INFO_GUID), quote(SUBPRODUCT_GUID) FROM MERCURY_DOC_ITEM ORDER BY rowid");
  const QString docRows = QStringLiteral("SELECT rowid, DOC_DAT, DOC_NOM, LOCAL_KL_CODE, LOCAL_ORG_CODE, "
                                         "LOCAL_SH_CODE, KL_GUID, OWNER_GUID, quote(REQ_ID), quote(REQ_STATUS), "
                                         "quote(REQ_REGION_ID) FROM MERCURY_DOC ORDER BY rowid");
  const auto rowsOf = [&](const QString& file) {
    lite::Db db;
    db.open(file);
    QStringList out;
    for (const QString& sql : {itemRows, docRows})
      for (auto t = lite::Table::query(db, sql); !t->eof(); t->next()) {
        QStringList r;
        for (int c = 0; c < t->columns().size(); ++c) r << t->asText(c);
        out << r.join(QLatin1Char('|'));
      }
    return out;
  };
  const QStringList built = rowsOf(vetCommonDir() + QStringLiteral("/DopInfKl.db"));

  // The same documents written one after another into a cache of their own.
  QTemporaryDir other;
  TDataModSQLite oneByOne(other.filePath("DopInfKl.db"));
  oneByOne.UpdateMercuryDocLocal(held);
  oneByOne.UpdateMercuryDocItemLocal(left);
  lite::Db db;
  db.open(vetCommonDir() + QStringLiteral("/DopInfKl.db"));
  for (const int n : {5, 6, 8}) {
    std::vector<TRecMercuryDocItem> lines = hub.DocLines(n);
    std::vector<std::pair<int64_t, size_t>> order;  // each line's row id
    for (size_t k = 0; k < lines.size(); ++k) {
      auto t = lite::Table::query(
          db, QStringLiteral("SELECT rowid FROM MERCURY_DOC_ITEM WHERE DOC_NOM = ? AND LOCAL_CODE = ? AND TOV_GUID = ?"),
          {lite::val(n), lite::val(lines[k].LocalCode), lines[k].TovGUID});
      order.emplace_back(t->asInt64(0), k);
    }
    std::sort(order.begin(), order.end());
    for (const auto& [rowid, k] : order) oneByOne.UpdateMercuryDocItemLocal(lines[k]);
    for (const TRecMercuryDoc& d : stateSysStorage().mercuryDocs(EncodeDateSafe(1, 3, 24), EncodeDateSafe(1, 4, 24), 0, 0, false))
      if (d.DocNom == n) oneByOne.UpdateMercuryDocLocal(d);
  }
  ASSERT_EQ(oneByOne.errorCount(), 0) << oneByOne.lastError().toStdString();
  EXPECT_EQ(built.join(QLatin1Char('\n')).toStdString(), rowsOf(other.filePath("DopInfKl.db")).join(QLatin1Char('\n')).toStdString());

  // By hand: 21 lines of invoice 5 (goods 8 twice on one line), 16 of 6,
  // one of 8 in place of the line left there; four headers.
  EXPECT_EQ(hub.DocLines(5).size(), 21u);
  EXPECT_EQ(entriesOf(6).size(), 16);
  EXPECT_EQ(entriesOf(8), QStringList{QStringLiteral("e9:1")});
  QStringList five = entriesOf(5);
  five.sort();
  EXPECT_TRUE(five.contains(QStringLiteral("e8:3")) && five.contains(QStringLiteral("e7-later:150")) &&
              five.contains(QStringLiteral("e7:1")))
      << five.join(QLatin1Char(' ')).toStdString();
  EXPECT_EQ(built.filter(QStringLiteral("|left|")).size(), 0);
  EXPECT_EQ(built.size(), 21 + 16 + 1 + 4);
}

// The headers are walked a block at a time: invoices taken on both sides
// of the blocks' edges, among invoices of a buyer without a link, each get
// their document on their own lines.
TEST_F(VetDocs, InvoicesOnBothSidesOfTheHeaderBlocksEdgesAreTaken) {
  entries({{"a", 1e6, 1, kD1, 7}, {"b", 1e6, 1, kD1, 8}});
  const std::set<int> taken = {0, 1023, 1024, 1025, 2047, 2048, 2100};
  std::vector<Invoice> list;
  for (int k = 0; k <= 2100; ++k)
    list.push_back({10000 + k, {{k % 2 ? 7.0 : 8.0, double(k + 1)}}, taken.count(k) ? 1005 : 1009});
  invoices(list);
  ASSERT_EQ(build(), int(taken.size()));
  for (const int k : taken)
    EXPECT_EQ(entriesOf(10000 + k), QStringList{QStringLiteral("%1:%2").arg(k % 2 ? "a" : "b").arg(k + 1)}) << k;
  EXPECT_TRUE(hub.DocLines(10000 + 1022).empty());
  EXPECT_TRUE(hub.DocLines(10000 + 1026).empty());
}

// A store's headers are walked in parts at once: the invoices taken from
// every part, on both sides of each part's edges and of the blocks a part
// reads, meet the entries in file order (each takes the next entry its
// quantity leaves), and a number met again in a later part is not built
// again.
TEST_F(VetDocs, InvoicesOfEveryPartOfTheHeadersPassMeetTheEntriesInFileOrder) {
  std::vector<Entry> stock;
  static const std::string guids[] = {"e0", "e1", "e2", "e3", "e4", "e5", "e6", "e7", "e8", "e9"};
  for (int k = 0; k < 10; ++k) stock.push_back({guids[k].c_str(), 10, 1, kD1 + k, 7});
  entries(stock);
  constexpr int kHeads = 4 * 4096 + 100;
  // Part edges at 4121, 8242 and 12363; a part reads 177 headers at a time.
  const std::vector<int> taken = {0, 176, 177, 4120, 4121, 8241, 8242, 12362, 12363, kHeads - 1};
  const int again = 12362;  // the number of the invoice at 176 again
  std::vector<Invoice> list;
  for (int k = 0; k < kHeads; ++k) {
    const bool take = std::find(taken.begin(), taken.end(), k) != taken.end();
    list.push_back({k == again ? 30000 + 176 : 30000 + k, {{take ? 7.0 : 8.0, 10}}, take ? 1005 : 1009});
  }
  invoices(list);
  ASSERT_EQ(build(), int(taken.size()) - 1);
  int next = 0;
  for (const int k : taken) {
    if (k == again) continue;
    EXPECT_EQ(entriesOf(30000 + k), QStringList{QStringLiteral("e%1:10").arg(next)}) << k;
    ++next;
  }
  EXPECT_TRUE(hub.DocLines(30000 + again).empty());
  EXPECT_TRUE(hub.DocLines(30000 + 4122).empty());
}

// ---- sending and receiving ----

class VetDocsSent : public VetDocs {
 protected:
  void SetUp() override {
    VetDocs::SetUp();
    entries({{"a", 100, 1, kD1, 7}, {"b", 100, 1, kD1, 8}, {"c", 100, 1, kD1, 9}});
    invoices({{5, {{7, 1}, {8, 2}, {9, 3}}}});
    ASSERT_EQ(build(), 1);
  }
  void pointAt(const LoopbackHttp& srv) {
    hub.S.ServerA = QStringLiteral("http://%1/platform/services/2.0/ApplicationManagementService").arg(srv.host());
    hub.S.Host = srv.host();
  }
  TRecMercuryDoc doc() const {
    return stateSysStorage().mercuryDocs(EncodeDateSafe(1, 3, 24), EncodeDateSafe(1, 4, 24), 0, 0, false).at(0);
  }
};

TEST_F(VetDocsSent, SendingUsesTheTaxInvoiceNumberAndCertificatesGoToTheLinesInOrder) {
  hub.S.UseSF = true;
  const QByteArray certs =
      "<merc:vetDocumentList xmlns:merc=\"m\" xmlns:bs=\"b\"><merc:vetDocument><bs:uuid>aa-01</bs:uuid></merc:vetDocument>"
      "<merc:vetDocument><bs:uuid>bb-02</bs:uuid></merc:vetDocument><merc:vetDocument><bs:uuid>cc-03</bs:uuid>"
      "</merc:vetDocument></merc:vetDocumentList>";
  srv.emplace(std::vector<HttpReply>{{200, submitReply("req-1", "ACCEPTED"), kXml}, {200, resultReply("COMPLETED", certs), kXml}});
  pointAt(*srv);
  TRecMercuryDoc d = doc();
  std::vector<TRecMercuryDocItem> lines = hub.DocLines(5);
  ASSERT_EQ(lines.size(), 3u);
  bool sent = false;
  ASSERT_TRUE(hub.Guarded([&] { sent = hub.SendDoc(d, lines, QStringLiteral("в123ор36")); }));
  ASSERT_TRUE(sent);
  EXPECT_TRUE(boxes.rec.journal.isEmpty());  // a new document is sent without a question
  EXPECT_EQ(doc().ReqID, QStringLiteral("req-1"));
  EXPECT_EQ(doc().ReqStatus, QStringLiteral("ACCEPTED"));
  const QByteArray body = srv->seen()[0].body;
  EXPECT_TRUE(body.contains("<vd:issueNumber>905</vd:issueNumber>"));
  EXPECT_TRUE(body.contains("<vd:issueDate>2024-03-15</vd:issueDate>"));
  EXPECT_TRUE(body.contains("<bs:guid>buyer-ent</bs:guid>"));
  EXPECT_TRUE(body.contains("<vd:vehicleNumber>в123ор36</vd:vehicleNumber>"));
  d = doc();
  ASSERT_TRUE(hub.Guarded([&] { hub.ReceiveDoc(d, lines); }));
  EXPECT_EQ(doc().ReqStatus, QStringLiteral("COMPLETED"));
  QStringList ids;
  for (const TRecMercuryDocItem& l : hub.DocLines(5)) ids << l.DocGUID;
  EXPECT_EQ(ids, QStringList({"aa-01", "bb-02", "cc-03"}));
  EXPECT_TRUE(hub.Memo.contains(QStringLiteral("Вет.документ - bb-02")));
  EXPECT_TRUE(srv->seen()[1].body.contains("<ws:applicationId>req-1</ws:applicationId>"));
}

TEST_F(VetDocsSent, FewerCertificatesFillOnlyTheFirstLines) {
  srv.emplace(std::vector<HttpReply>{{200, resultReply("COMPLETED", "<merc:vetDocument xmlns:merc=\"m\" xmlns:bs=\"b\"><bs:uuid>aa-01"
                                                   "</bs:uuid></merc:vetDocument>"),
                     kXml}});
  pointAt(*srv);
  TRecMercuryDoc d = doc();
  d.ReqID = QStringLiteral("req-1");
  std::vector<TRecMercuryDocItem> lines = hub.DocLines(5);
  ASSERT_TRUE(hub.Guarded([&] { hub.ReceiveDoc(d, lines); }));
  QStringList ids;
  for (const TRecMercuryDocItem& l : hub.DocLines(5)) ids << l.DocGUID;
  EXPECT_EQ(ids, QStringList({"aa-01", "", ""}));
}

TEST_F(VetDocsSent, ASecondSendingAsksAndAnExpiredLineIsRefused) {
  srv.emplace(std::vector<HttpReply>{{200, submitReply("req-2", "ACCEPTED"), kXml}});
  pointAt(*srv);
  TRecMercuryDoc d = doc();
  d.ReqStatus = QStringLiteral("ACCEPTED");
  std::vector<TRecMercuryDocItem> lines = hub.DocLines(5);
  boxes.rec.queueAnswer(MsgResult::No);
  EXPECT_FALSE(hub.SendDoc(d, lines, {}));
  ASSERT_EQ(boxes.rec.journal.size(), 1);
  EXPECT_EQ(boxes.rec.journal[0].defaultButton, MsgResult::No);
  EXPECT_TRUE(boxes.rec.journal[0].text.startsWith(QStringLiteral("Запрос уже отправлялся.")));
  EXPECT_TRUE(srv->seen().empty());
  lines[1].TovExpDat = EncodeDateSafe(14, 3, 24);
  boxes.rec.clear();
  boxes.rec.queueAnswer(MsgResult::Yes);
  EXPECT_FALSE(hub.SendDoc(d, lines, {}));
  ASSERT_EQ(boxes.rec.journal.size(), 2);
  EXPECT_EQ(boxes.rec.journal[1].text,
            QStringLiteral("В документе присутствуют товары с истекшим сроком годности ! Отправка запрещена !"));
  EXPECT_TRUE(srv->seen().empty());
  // Without a vehicle number the service gets the placeholder.
  lines[1].TovExpDat = kD1;
  boxes.rec.queueAnswer(MsgResult::Yes);
  EXPECT_TRUE(hub.SendDoc(d, lines, {}));
  ASSERT_EQ(srv->seen().size(), 1u);
  EXPECT_TRUE(srv->seen()[0].body.contains("<vd:vehicleNumber>а001аа01</vd:vehicleNumber>"));
  EXPECT_EQ(doc().ReqID, QStringLiteral("req-2"));
}

TEST_F(VetDocsSent, RegionalisationConditionsRideWithTheNextConsignment) {
  const QByteArray conds =
      "<dt:conditionList xmlns:dt=\"d\" xmlns:bs=\"b\"><dt:condition><bs:guid>cond-1</bs:guid></dt:condition>"
      "<dt:condition><bs:guid>cond-2</bs:guid></dt:condition></dt:conditionList>";
  srv.emplace(std::vector<HttpReply>{{200, submitReply("reg-1", "ACCEPTED"), kXml},
                    {200, resultReply("COMPLETED", conds), kXml},
                    {200, submitReply("req-1", "ACCEPTED"), kXml}});
  pointAt(*srv);
  TRecMercuryDoc d = doc();
  const std::vector<TRecMercuryDocItem> lines = hub.DocLines(5);
  ASSERT_TRUE(hub.Guarded([&] { hub.SendRegion(d, lines); }));
  EXPECT_EQ(doc().ReqRegionID, QStringLiteral("reg-1"));
  d = doc();
  ASSERT_TRUE(hub.Guarded([&] { hub.ReceiveRegion(d); }));
  EXPECT_TRUE(hub.Memo.contains(QStringLiteral("Количество условий перевозки - 2")));
  ASSERT_TRUE(hub.Guarded([&] { hub.SendDoc(d, lines, {}); }));
  const QByteArray body = srv->seen()[2].body;
  EXPECT_EQ(body.count("<bs:guid>cond-1</bs:guid>"), 3);  // one clause per certificate
  EXPECT_EQ(body.count("<bs:guid>cond-2</bs:guid>"), 3);
  EXPECT_TRUE(body.contains("<vd:issueNumber>5</vd:issueNumber>"));
}

// The fast transfer of one entry to a receiver of the settings.
TEST_F(VetDocs, TheFastTransferSendsOnlyWhatTheEntryHoldsAndNothingExpired) {
  {
    ini::IniFile f(vet::HubIniPath());
    f.writeString(QStringLiteral("Fast"), QStringLiteral("Name"), QStringLiteral("Магазин 1"));
    f.writeString(QStringLiteral("Fast"), QStringLiteral("OrgGUID"), QStringLiteral("shop-ent"));
    f.writeString(QStringLiteral("Fast"), QStringLiteral("OrgShGUID"), QStringLiteral("shop-site"));
  }
  srv.emplace(std::vector<HttpReply>{{200, submitReply("fast-1", "ACCEPTED"), kXml},
                                     {200, resultReply("COMPLETED", "<merc:vetDocument xmlns:merc=\"m\" xmlns:bs=\"b\">"
                                                                    "<bs:uuid>ff-01</bs:uuid></merc:vetDocument>"),
                                      kXml}});
  hub.S.ServerA = QStringLiteral("http://%1/a").arg(srv->host());
  TRecMercuryOst e = TRecMercuryOst::Create01();
  e.TovGUID = QStringLiteral("entry");
  e.TovName = QStringLiteral("Сыр");
  e.Kol = 5;
  e.TovExpDat = EncodeDateSafe(14, 3, 24);
  EXPECT_FALSE(hub.FastSend(e, QStringLiteral("1"), 0, {}));
  ASSERT_EQ(boxes.rec.journal.size(), 1);
  EXPECT_EQ(boxes.rec.journal[0].text, QStringLiteral("Срок годности товара истек ! Отправка запрещена !"));
  e.TovExpDat = kD1;
  boxes.rec.clear();
  EXPECT_FALSE(hub.FastSend(e, QStringLiteral("5,5"), 0, {}));  // more than the entry holds
  EXPECT_FALSE(hub.FastSend(e, QStringLiteral("1"), 2, {}));    // a receiver without identifiers
  EXPECT_TRUE(boxes.rec.journal.isEmpty());
  EXPECT_TRUE(srv->seen().empty());
  boxes.rec.queueAnswer(MsgResult::Yes);
  bool sent = false;
  ASSERT_TRUE(hub.Guarded([&] { sent = hub.FastSend(e, QStringLiteral(" 2,5 "), 0, {}); }));
  EXPECT_TRUE(sent);
  EXPECT_EQ(hub.FastReqID, QStringLiteral("fast-1"));
  ASSERT_EQ(srv->seen().size(), 1u);
  const QByteArray body = srv->seen()[0].body;
  EXPECT_TRUE(body.contains("<vd:volume>2.500</vd:volume>"));
  EXPECT_TRUE(body.contains("<bs:guid>shop-site</bs:guid>"));
  EXPECT_TRUE(body.contains("<vd:issueNumber>1</vd:issueNumber>"));
  EXPECT_TRUE(body.contains("<dt:name>Сыр</dt:name>"));  // no local name: the service's
  EXPECT_TRUE(hub.Memo.contains(QStringLiteral("Магазин 1")));
  ASSERT_TRUE(hub.Guarded([&] { hub.FastReceive(); }));
  EXPECT_TRUE(hub.Memo.contains(QStringLiteral("Вет.документ - ff-01")));
}

TEST_F(VetDocsSent, DeletingALineAsksWithNoAsDefaultAndKeepsTheOthers) {
  const std::vector<TRecMercuryDocItem> lines = hub.DocLines(5);
  ASSERT_EQ(lines.size(), 3u);
  hub.DeleteDocLine(lines[1]);  // the default answer is No
  EXPECT_EQ(hub.DocLines(5).size(), 3u);
  ASSERT_EQ(boxes.rec.journal.size(), 1);
  EXPECT_EQ(boxes.rec.journal[0].defaultButton, MsgResult::No);
  boxes.rec.queueAnswer(MsgResult::Yes);
  hub.DeleteDocLine(lines[1]);
  QStringList left;
  for (const TRecMercuryDocItem& l : hub.DocLines(5)) left << l.TovGUID;
  EXPECT_EQ(left, QStringList({"a", "c"}));
}

// ---- the annex ----

QString vetRun(const QString& program, const QStringList& args) {
  QProcess p;
  p.start(program, args);
  EXPECT_TRUE(p.waitForFinished(30000));
  return QString::fromUtf8(p.readAllStandardOutput());
}

TEST_F(VetDocs, ThePrintedPageTwoHoldsLinesSevenToTwelveAsReadableCodes) {
  TRecMercuryDoc d = TRecMercuryDoc::Create01();
  d.DocNom = 5;
  d.DocDat = EncodeDateSafe(15, 3, 24);
  std::vector<TRecMercuryDocItem> lines;
  for (int i = 1; i <= 13; ++i) {
    TRecMercuryDocItem l = TRecMercuryDocItem::Create01();
    l.LocalCode = i;
    l.TovName = QStringLiteral("Товар %1").arg(i);
    l.Kol = i + 0.25;
    l.TovKf = 2;
    if (i != 9) l.DocGUID = QStringLiteral("0f0e0d0c-0000-4000-8000-%1").arg(i, 12, 10, QLatin1Char('0'));
    lines.push_back(l);
  }
  const auto blocks = hub.PrintBlocks(lines, 1);
  ASSERT_EQ(blocks.size(), 6u);
  for (int b = 0; b < 6; ++b) {
    SCOPED_TRACE(b);
    const TRecMercuryDocItem& l = lines[size_t(6 + b)];
    if (l.DocGUID.isEmpty()) {
      EXPECT_TRUE(blocks[size_t(b)].picture.isEmpty());
      EXPECT_TRUE(blocks[size_t(b)].text.isEmpty());
      continue;
    }
    EXPECT_TRUE(blocks[size_t(b)].text.startsWith(l.DocGUID + QStringLiteral("\nТовар %1\n").arg(7 + b)));
    EXPECT_EQ(QFileInfo(blocks[size_t(b)].picture).fileName(), l.DocGUID + QStringLiteral(".bmp"));
    EXPECT_EQ(vetRun(QStringLiteral("zbarimg"), {QStringLiteral("--raw"), QStringLiteral("-q"), blocks[size_t(b)].picture}).trimmed(),
              vet::VetDocumentUrl(l.DocGUID));
  }
  EXPECT_TRUE(blocks[1].text.contains(QStringLiteral("Количество      8.250     Количество с пересчетом     16.500")))
      << blocks[1].text.toStdString();
  QString error;
  auto r = vet::BuildVetPrint(hub, d, lines, 1, &error);
  ASSERT_TRUE(r) << error.toStdString();
  const QString pdf = vetFile(QStringLiteral("annex.pdf"));
  ASSERT_TRUE(r->exportTo(report::ExportFormat::Pdf, pdf)) << r->lastError().toStdString();
  if (const QByteArray shots = qgetenv("LMW_SHOTS"); !shots.isEmpty())
    QFile::copy(pdf, QString::fromLocal8Bit(shots) + QStringLiteral("/mercury-annex.pdf"));
  const QString text = vetRun(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
  EXPECT_EQ(TMercuryHub::PrintHeading(d), QStringLiteral("Приложение к накладной 5  от  15.03.2024"));
  EXPECT_TRUE(text.simplified().contains(QStringLiteral("Приложение к накладной 5 от 15.03.2024"))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("Товар 12")));
  EXPECT_FALSE(text.contains(QStringLiteral("Товар 13")));
}

TEST(VetQr, ACertificateIdBecomesAFileNameOnlyWhenItIsHexAndHyphens) {
  EXPECT_EQ(vet::QrFileName(QStringLiteral("0f0E-12ab")), QStringLiteral("0f0E-12ab.bmp"));
  for (const char* bad : {"../x", "a/b", "", "C:\\x", "0f0e 12", "ab.cd"}) {
    SCOPED_TRACE(bad);
    const QString n = vet::QrFileName(QString::fromLatin1(bad));
    EXPECT_TRUE(n.startsWith(QStringLiteral("vsd-")));
    EXPECT_FALSE(n.contains(QLatin1Char('/')) || n.contains(QLatin1Char('\\')) || n.contains(QStringLiteral("..")));
  }
}

}  // namespace
}  // namespace lmw::test
