#include <gtest/gtest.h>

#include <QFile>
#include <QMap>
#include <QTemporaryDir>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <tuple>

#include "base/dates/DateTime.h"
#include "db/DataModSQLite.h"
#include "model/exchange/RecMercuryOst.h"
#include "platform/lite/Lite.h"

using namespace lmw;

namespace {

TDateTime mercuryCacheDay(int y, int m, int d) { return fromQDate(QDate(y, m, d)); }

TRecMercuryOst serviceEntry(const QString& guid, const QString& name, double kol) {
  TRecMercuryOst r = TRecMercuryOst::Create01();
  r.TovGUID = guid;
  r.TovName = name;
  r.Kol = kol;
  r.TovMeraGUID = QStringLiteral("kg");
  r.TovProdDat = mercuryCacheDay(2024, 2, 1);
  r.TovExpDat = mercuryCacheDay(2024, 4, 1);
  r.InfoGUID = QStringLiteral("info-from-service");
  return r;
}

}  // namespace

class MercuryCache : public ::testing::Test {
 protected:
  QTemporaryDir dir;
  std::unique_ptr<TDataModSQLite> dm;
  void SetUp() override { dm = std::make_unique<TDataModSQLite>(dir.filePath("DopInfKl.db")); }
  // The stored row as another reader sees it, on a connection of its own.
  std::unique_ptr<lite::Table> row(const QString& sql) {
    auto db = std::make_unique<lite::Db>();
    db->open(dir.filePath("DopInfKl.db"));
    return lite::Table::query(*db, sql);
  }
  // Every row of a select, its columns' texts joined by sep.
  QStringList rowTexts(const QString& sql, QChar sep) {
    QStringList out;
    for (auto t = row(sql); !t->eof(); t->next()) {
      QStringList r;
      for (int c = 0; c < t->columns().size(); ++c) r << t->asText(c);
      out << r.join(sep);
    }
    return out;
  }
};

TEST_F(MercuryCache, ANewFileGetsTheTablesAndWorks) {
  TRecMercuryKl kl = TRecMercuryKl::Create01();
  kl.LocalCode = 1207;
  kl.ItemsGUID = QStringLiteral("ent-1");
  kl.ItemsName = QStringLiteral("Склад \"Север\"");
  dm->UpdateMercuryKl(kl);
  const TRecMercuryKl back = dm->SelectMercuryKl(1207);
  EXPECT_EQ(back.LocalCode, 1207);
  EXPECT_EQ(back.ItemsGUID, "ent-1");
  EXPECT_EQ(back.ItemsName, QStringLiteral("Склад  Север "));
  EXPECT_EQ(dm->SelectMercuryKl(1208).LocalCode, -1);
  EXPECT_EQ(dm->errorCount(), 0) << dm->lastError().toStdString();
}

// The keep rules of the read-then-replace stores, one row per rule.
TEST_F(MercuryCache, StoresKeepWhatTheOtherSideOwns) {
  // Counterparty links: the enterprise of a client keeps its owner, an own
  // firm's owner keeps its enterprise.
  TRecMercuryKl owner = TRecMercuryKl::Create01();
  owner.LocalCode = 5;
  owner.ItemsGUID = QStringLiteral("own-guid");
  owner.ItemsName = QStringLiteral("ИП Петров");
  dm->UpdateMercuryOrg(owner);
  TRecMercuryKl ent = TRecMercuryKl::Create01();
  ent.LocalCode = 5;
  ent.ItemsGUID = QStringLiteral("ent-guid");
  ent.ItemsName = QStringLiteral("Магазин");
  ent.ItemsAdres = QStringLiteral("ул. Ленина, 1");
  dm->UpdateMercuryKl(ent);
  TRecMercuryKl both = dm->SelectMercuryKl(5);
  EXPECT_EQ(both.OwnerGUID, "own-guid");
  EXPECT_EQ(both.OwnerAdres, QStringLiteral("ИП Петров"));
  EXPECT_EQ(both.ItemsGUID, "ent-guid");
  dm->UpdateMercuryOrg(owner);
  both = dm->SelectMercuryKl(5);
  EXPECT_EQ(both.ItemsAdres, QStringLiteral("ул. Ленина, 1"));

  // Stock entries: a new row takes everything from the record.
  TRecMercuryOst fresh = serviceEntry("tov-1", QStringLiteral("Говядина"), 10);
  fresh.LocalCode = 0;
  fresh.TovKf = 1;
  dm->UpdateMercuryTov(fresh, "own-guid", "ent-guid");
  auto t = row("SELECT * FROM MERCURY_TOV");
  ASSERT_EQ(t->count(), 1);
  EXPECT_EQ(t->asText("TOV_NAME"), QStringLiteral("Говядина"));
  EXPECT_EQ(t->asText("TOV_PROD_DAT"), "2024-02-01");

  // The operator links the entry to a goods code: the service's name and
  // quantity stay, whatever the edited copy holds.
  TRecMercuryOst link = serviceEntry("tov-1", QStringLiteral("старое имя"), 999);
  link.LocalCode = 4711;
  link.LocalName = QStringLiteral("Говядина вырезка");
  link.LocalDatR = mercuryCacheDay(2024, 3, 5);
  link.TovKf = 0.4567;
  link.InfoTST = 3;
  link.InfoCE = 1;
  link.InfoMark = QStringLiteral("M1");
  link.InfoPack = QStringLiteral("BX");
  link.FlagStop = 1;
  link.LocalPrim = QStringLiteral("на витрину");
  dm->UpdateMercuryTovLocal(link, "own-guid", "ent-guid");
  EXPECT_EQ(link.TovName, QStringLiteral("Говядина"));
  EXPECT_EQ(link.Kol, 10);

  // The service sends the entry again with a new quantity: the local link
  // stays, the service's values are taken.
  TRecMercuryOst again = serviceEntry("tov-1", QStringLiteral("Говядина охл."), 7.25);
  again.InfoGUID = QStringLiteral("info-2");
  dm->UpdateMercuryTov(again, "own-guid", "ent-guid");
  EXPECT_EQ(again.LocalCode, 4711);
  EXPECT_EQ(again.LocalDatR, mercuryCacheDay(2024, 3, 5));
  t = row("SELECT * FROM MERCURY_TOV");
  ASSERT_EQ(t->count(), 1);
  struct Col {
    const char* name;
    QString value;
  } expect[] = {
      {"TOV_NAME", QStringLiteral("Говядина охл.")},
      {"TOV_OST", "7.25"},
      {"INFO_GUID", "info-2"},
      {"LOCAL_CODE", "4711"},
      {"LOCAL_NAME", QStringLiteral("Говядина вырезка")},
      {"LOCAL_DAT_R", "2024-03-05"},
      {"TOV_KF", "0.457"},
      {"INFO_TST", "3"},
      {"INFO_CE", "1"},
      {"INFO_MARK", "M1"},
      {"INFO_PACK", "BX"},
      {"FLAG_STOP", "1"},
      {"LOCAL_PRIM", QStringLiteral("на витрину")},
  };
  for (const Col& c : expect) EXPECT_EQ(t->asText(c.name), c.value) << c.name;
  EXPECT_EQ(dm->errorCount(), 0) << dm->lastError().toStdString();
}

TEST_F(MercuryCache, AStoredCodeBeyond32BitsStopsTheStore) {
  dm->UpdateMercuryTov(*std::make_unique<TRecMercuryOst>(serviceEntry("tov-9", "A", 1)), "o", "i");
  {
    lite::Db db;
    db.open(dir.filePath("DopInfKl.db"));
    db.exec("UPDATE MERCURY_TOV SET LOCAL_CODE = 5000000000");
  }
  TRecMercuryOst r = serviceEntry("tov-9", "B", 2);
  dm->UpdateMercuryTov(r, "o", "i");
  EXPECT_EQ(row("SELECT TOV_NAME FROM MERCURY_TOV")->asText("TOV_NAME"), "A");
  EXPECT_GT(dm->errorCount(), 0);
}

TEST_F(MercuryCache, DocumentsHeadersLinesAndTheirResults) {
  TRecMercuryDoc h = TRecMercuryDoc::Create01();
  h.DocNom = 301;
  h.DocDat = mercuryCacheDay(2024, 3, 10) + 0.75;  // evening: the day is stored
  h.LocalOrgCode = 1;
  h.LocalShCode = 2;
  h.KlGUID = QStringLiteral("kl-ent");
  dm->UpdateMercuryDocLocal(h);
  h.ReqRegionID = QStringLiteral("reg-1");
  dm->UpdateMercuryDocRegionResult(h);
  EXPECT_EQ(row("SELECT REQ_REGION_ID FROM MERCURY_DOC")->asText("REQ_REGION_ID"), "reg-1");
  dm->UpdateMercuryDocLocal(h);  // saved again: the regionalisation request is gone
  EXPECT_EQ(row("SELECT REQ_REGION_ID FROM MERCURY_DOC")->asText("REQ_REGION_ID"), "");
  EXPECT_EQ(row("SELECT COUNT(*) AS N FROM MERCURY_DOC")->asInt64("N"), 1);
  EXPECT_EQ(row("SELECT DOC_DAT FROM MERCURY_DOC")->asText("DOC_DAT"), "2024-03-10");
  h.ReqID = QStringLiteral("req-7");
  h.ReqStatus = QStringLiteral("COMPLETED");
  dm->UpdateMercuryDocResult(h);
  EXPECT_EQ(row("SELECT REQ_STATUS FROM MERCURY_DOC")->asText("REQ_STATUS"), "COMPLETED");

  EXPECT_TRUE(dm->TestMercuryDoc(301));
  EXPECT_FALSE(dm->TestMercuryDoc(302));
  struct Range {
    TDateTime b, e;
    int32_t org, sh;
    int rows;
  } ranges[] = {
      {mercuryCacheDay(2024, 3, 10), mercuryCacheDay(2024, 3, 10) + 0.9, 1, 2, 0},  // begin and end on one day
      {mercuryCacheDay(2024, 3, 10) + 0.5, mercuryCacheDay(2024, 3, 11), 1, 2, 1},  // the time of day does not count
      {mercuryCacheDay(2024, 3, 1), mercuryCacheDay(2024, 3, 10), 1, 2, 0},         // the end day is left out
      {mercuryCacheDay(2024, 3, 1), mercuryCacheDay(2024, 4, 1), 1, 3, 0},
      {mercuryCacheDay(2024, 3, 1), mercuryCacheDay(2024, 4, 1), 2, 2, 0},
  };
  for (const Range& r : ranges) {
    auto t = dm->SelectMercuryDoc(r.b, r.e, r.org, r.sh);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->count(), r.rows) << r.b << " " << r.e;
  }

  TRecMercuryDocItem line = TRecMercuryDocItem::Create01();
  line.DocNom = 301;
  line.TovGUID = QStringLiteral("tov-1");
  line.LocalCode = 4711;
  line.Kol = 2.5;
  dm->UpdateMercuryDocItemLocal(line);
  line.Kol = 3;
  dm->UpdateMercuryDocItemLocal(line);  // the same line stored again
  line.LocalCode = 4712;
  dm->UpdateMercuryDocItemLocal(line);
  line.DocGUID = QStringLiteral("cert-1");
  dm->UpdateMercuryDocItemResult(301, line);
  auto items = dm->SelectMercuryDocItem(301);
  ASSERT_NE(items, nullptr);
  ASSERT_EQ(items->count(), 2);
  for (; !items->eof(); items->next()) EXPECT_EQ(items->asText("DOC_GUID"), "cert-1");
  dm->DeleteMercuryDocItem(line);
  EXPECT_EQ(dm->SelectMercuryDocItem(301)->count(), 1);
  dm->DeleteMercuryDoc(301);
  EXPECT_FALSE(dm->TestMercuryDoc(301));
  EXPECT_EQ(dm->SelectMercuryDocItem(301)->count(), 0);
  EXPECT_EQ(dm->errorCount(), 0) << dm->lastError().toStdString();
}

// A document line in a new file: the table's columns and their types in
// order, its key, and every field in its column as the file keeps it (a
// date as its day, a real at three decimals, a text's quotes blanked).
TEST_F(MercuryCache, ADocumentLineKeepsEveryFieldInItsColumn) {
  TRecMercuryDocItem l = TRecMercuryDocItem::Create01();
  l.DocNom = 9;
  l.TovGUID = QStringLiteral("tov-9");
  l.TovName = QStringLiteral("Молоко \"Деревенское\"");
  l.TovMeraGUID = QStringLiteral("kg");
  l.TovProdDat = mercuryCacheDay(2024, 3, 1);
  l.TovExpDat = mercuryCacheDay(2024, 3, 9) + 0.5;
  l.TovKf = 0.12345;
  l.Kol = 2.0006;
  l.LocalCode = 77;
  l.LocalName = QStringLiteral("Молоко 3,2%");
  l.LocalBarCode = QStringLiteral("4600000000017");
  l.LocalDatR = mercuryCacheDay(2024, 2, 28);
  l.DocGUID = QStringLiteral("doc-g");
  l.InfoTST = 3;
  l.InfoCE = 4;
  l.InfoMark = QStringLiteral("m");
  l.InfoPack = QStringLiteral("BX");
  l.InfoGUID = QStringLiteral("info-g");
  l.SubProductGUID = QStringLiteral("sub-g");
  dm->UpdateMercuryDocItemLocal(l);
  ASSERT_EQ(dm->errorCount(), 0) << dm->lastError().toStdString();
  const auto lines = [&](const QString& sql) { return rowTexts(sql, QLatin1Char(' ')); };
  const QStringList columns = lines(QStringLiteral("SELECT name, type FROM pragma_table_info('MERCURY_DOC_ITEM')"));
  EXPECT_EQ(columns.join(QStringLiteral(", ")),
            QStringLiteral("DOC_NOM INTEGER, TOV_GUID TEXT, TOV_NAME TEXT, TOV_MERA_GUID TEXT, TOV_PROD_DAT TEXT, "
                           "TOV_EXP_DAT TEXT, TOV_KF REAL, KOL REAL, LOCAL_CODE INTEGER, LOCAL_NAME TEXT, "
                           "LOCAL_BAR_CODE TEXT, LOCAL_DAT_R TEXT, DOC_GUID TEXT, INFO_TST INTEGER, INFO_CE INTEGER, "
                           "INFO_MARK TEXT, INFO_PACK TEXT, INFO_GUID TEXT, SUBPRODUCT_GUID TEXT"));
  EXPECT_EQ(lines(QStringLiteral("SELECT ii.name FROM pragma_index_list('MERCURY_DOC_ITEM') il, "
                                 "pragma_index_info(il.name) ii WHERE il.\"unique\" = 1 ORDER BY ii.seqno")),
            (QStringList{"DOC_NOM", "LOCAL_CODE", "TOV_GUID"}));
  QStringList stored;
  for (const QString& c : columns) {
    const QString name = c.section(QLatin1Char(' '), 0, 0);
    stored << lines(QStringLiteral("SELECT typeof(%1), %1 FROM MERCURY_DOC_ITEM").arg(name)).join(QLatin1Char('/'));
  }
  EXPECT_EQ(stored, (QStringList{"integer 9", "text tov-9", QStringLiteral("text Молоко  Деревенское "), "text kg",
                                 "text 2024-03-01", "text 2024-03-09", "real 0.123", "real 2.001", "integer 77",
                                 QStringLiteral("text Молоко 3,2%"), "text 4600000000017", "text 2024-02-28",
                                 "text doc-g", "integer 3", "integer 4", "text m", "text BX", "text info-g",
                                 "text sub-g"}));
}

// A text kept as the cache's UTF-8 bytes takes the stored form its text
// takes (quotes to blanks, at most 255 characters): by hand for the plain
// cases, and for every case the bytes of the text's own rule, bytes that
// are no UTF-8 and characters past the basic plane included.
TEST_F(MercuryCache, TextsKeptAsBytesTakeTheStoredFormOfTheirText) {
  const QByteArray ya = QStringLiteral("я").toUtf8();
  const struct Case {
    const char* what;
    QByteArray in;
    std::optional<QByteArray> want;  // by hand; none where only the text's rule says
  } cases[] = {
      {"empty", "", QByteArray()},
      {"Cyrillic with quotes, Ё and №", QStringLiteral("Сыр \"Ё\" №1").toUtf8(), QStringLiteral("Сыр  Ё  №1").toUtf8()},
      {"a quote alone", "\"", " "},
      {"255 Cyrillic letters", ya.repeated(255), ya.repeated(255)},
      {"256 Cyrillic letters", ya.repeated(256), ya.repeated(255)},
      {"300 Latin letters with a quote", QByteArray("ab\"") + QByteArray(297, 'c'),
       QByteArray("ab ") + QByteArray(252, 'c')},
      {"a NUL inside", QByteArray("a\0b", 3), QByteArray("a\0b", 3)},
      {"a byte that is no UTF-8", "a\xFF" "b", QStringLiteral("a\uFFFDb").toUtf8()},
      {"a sequence cut short", "a\xD0", QStringLiteral("a\uFFFD").toUtf8()},
      {"an overlong form", "\xC0\xAF", std::nullopt},
      {"an encoded surrogate", "\xED\xA0\x80", std::nullopt},
      {"the byte-order mark first", "\xEF\xBB\xBF" "x", std::nullopt},
      {"a non-character", "\xEF\xBF\xBE", std::nullopt},
      {"a character past the plane", "\xF0\x9F\x98\x80\"", std::nullopt},
      {"254 letters and one past the plane", QByteArray(254, 'a') + "\xF0\x9F\x98\x80", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string out = "kept";
    TDataModSQLite::QuoteLocalUtf8(std::string_view(c.in.constData(), size_t(c.in.size())), out);
    const QByteArray got = QByteArray::fromStdString(out.substr(4));
    EXPECT_EQ(out.substr(0, 4), "kept");  // appended
    EXPECT_EQ(got, TDataModSQLite::QuoteLocalText(QString::fromUtf8(c.in)).toUtf8());
    if (c.want) {
      EXPECT_EQ(got, *c.want);
    }
  }
}

// A date read from its text's bytes is the date its text gives.
TEST_F(MercuryCache, ADateReadFromBytesIsTheDateOfItsText) {
  const struct Case {
    const char* in;
    TDateTime want;
  } cases[] = {{"2024-03-15", mercuryCacheDay(2024, 3, 15)},
               {"1899-12-30", mercuryCacheDay(1899, 12, 30)},
               {"2024-02-30", 0},
               {"2024-3-15", 0},
               {" 2024-03-15 ", mercuryCacheDay(2024, 3, 15)},
               {"2024-03-15 10:00", mercuryCacheDay(2024, 3, 15)},
               {"20x4-03-15", 0},
               {"", 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(TDataModSQLite::ParseLocalDate(std::string_view(c.in)), c.want) << c.in;
    EXPECT_EQ(TDataModSQLite::ParseLocalDate(QString::fromLatin1(c.in)), c.want) << c.in;
  }
}

// A document's lines written together by one statement: each keeps its own
// values, a short or empty text after a longer one and a long one after a
// short one included; none written for no lines.
TEST_F(MercuryCache, LinesWrittenTogetherKeepEachTheirOwnFields) {
  dm->UpdateMercuryDocItemsLocal({});
  ASSERT_EQ(dm->errorCount(), 0) << dm->lastError().toStdString();
  std::vector<TRecMercuryDocItem> ls(3, TRecMercuryDocItem::Create01());
  const QString longName = QStringLiteral("Сыр ") + QString(300, QLatin1Char('x'));
  const struct {
    int code;
    const char* guid;
    QString name;
    double kol;
    int day;
  } want[] = {{5, "tov-a", QStringLiteral("Молоко длинное название"), 1.5, 3},
              {6, "tov-b", QString(), 2, 4},
              {7, "tov-c", longName, 0.0004, 5}};
  for (size_t i = 0; i < ls.size(); ++i) {
    ls[i].DocNom = 12;
    ls[i].LocalCode = want[i].code;
    ls[i].TovGUID = QString::fromLatin1(want[i].guid);
    ls[i].TovName = want[i].name;
    ls[i].Kol = want[i].kol;
    ls[i].TovExpDat = mercuryCacheDay(2024, 4, want[i].day);
  }
  dm->UpdateMercuryDocItemsLocal(ls);
  ASSERT_EQ(dm->errorCount(), 0) << dm->lastError().toStdString();
  EXPECT_EQ(rowTexts(QStringLiteral("SELECT DOC_NOM, LOCAL_CODE, TOV_GUID, KOL, TOV_EXP_DAT, length(TOV_NAME), "
                                    "substr(TOV_NAME, 1, 6) FROM MERCURY_DOC_ITEM ORDER BY LOCAL_CODE"),
                     QLatin1Char('|')),
            (QStringList{QStringLiteral("12|5|tov-a|1.5|2024-04-03|23|Молоко"), "12|6|tov-b|2|2024-04-04|0|",
                         "12|7|tov-c|0|2024-04-05|255|Сыр xx"}));
}

// Lines written together, each value in its stored form: dates that
// change and come back from line to line in each date column, days
// outside the four-digit years, empty texts (empty, not NULL), a quote
// blanked, a text cut at 255 and one beyond the basic plane.
TEST_F(MercuryCache, LinesWrittenTogetherStoreEachDateAndTextAsItIs) {
  const TDateTime a = mercuryCacheDay(2024, 3, 1), b = mercuryCacheDay(2024, 3, 9) + 0.5;
  const struct {
    TDateTime prod, exp, datR;
    QString name, localName, barcode;
    const char* want;
  } lines[] = {
      {a, b, 0, QString(), QStringLiteral("Сыр \"Российский\""), QString(256, QLatin1Char('7')),
       "1|text||2024-03-01|2024-03-09|1899-12-30|Сыр  Российский |255|text|"},
      {b, a, mercuryCacheDay(999, 5, 5), QStringLiteral("Мёд \U0001F36F"), QString(), QStringLiteral("46"),
       "2|text|Мёд \U0001F36F|2024-03-09|2024-03-01|0999-05-05||2|text|"},
      {a, b, mercuryCacheDay(10000, 1, 2), QStringLiteral("x"), QStringLiteral("y"), QString(),
       "3|text|x|2024-03-01|2024-03-09||y|0|text|"},  // no text for the five-digit year
      {a, a, mercuryCacheDay(2023, 12, 31), QStringLiteral("\"\""), QStringLiteral("z"), QStringLiteral("5"),
       "4|text|  |2024-03-01|2024-03-01|2023-12-31|z|1|text|"},
  };
  std::vector<TRecMercuryDocItem> ls;
  for (const auto& l : lines) {
    TRecMercuryDocItem r = TRecMercuryDocItem::Create01();
    r.DocNom = 40;
    r.LocalCode = int32_t(ls.size()) + 1;
    r.TovGUID = QStringLiteral("tov");
    r.TovProdDat = l.prod;
    r.TovExpDat = l.exp;
    r.LocalDatR = l.datR;
    r.TovName = l.name;
    r.LocalName = l.localName;
    r.LocalBarCode = l.barcode;
    ls.push_back(r);
  }
  dm->UpdateMercuryDocItemsLocal(ls);
  ASSERT_EQ(dm->errorCount(), 0) << dm->lastError().toStdString();
  QStringList want;
  for (const auto& l : lines) want << QString::fromUtf8(l.want);
  EXPECT_EQ(rowTexts(QStringLiteral("SELECT LOCAL_CODE, typeof(TOV_NAME), TOV_NAME, TOV_PROD_DAT, TOV_EXP_DAT, "
                                    "LOCAL_DAT_R, LOCAL_NAME, length(LOCAL_BAR_CODE), typeof(DOC_GUID), DOC_GUID "
                                    "FROM MERCURY_DOC_ITEM ORDER BY LOCAL_CODE"),
                     QLatin1Char('|'))
                .join(QLatin1Char('\n'))
                .toStdString(),
            want.join(QLatin1Char('\n')).toStdString());
}

// Lines written together are the rows the same lines make written one by
// one, row ids and stored forms included, for every count about the size
// the lines go to a statement in: a key met twice within those and across
// them (the later line replaces the earlier, with a new row id), a row of
// a key stored before, values of every kind at their edges.
TEST_F(MercuryCache, LinesWrittenTogetherAreTheRowsOfLinesWrittenOneByOne) {
  const auto line = [](int i) {
    TRecMercuryDocItem r = TRecMercuryDocItem::Create01();
    r.DocNom = 50 + i / 7;
    r.LocalCode = i % 5 == 4 ? 1 : 100 + i;  // every fifth on goods 1 of its document
    r.TovGUID = i % 5 == 4 ? QStringLiteral("tov-1") : QStringLiteral("tov-%1").arg(i);
    const QString names[] = {QStringLiteral("Сыр \"Ё№\" %1").arg(i), QString(), QString(300, QChar(u'ж')),
                             QStringLiteral("Мёд \U0001F36F")};
    r.TovName = names[i % 4];
    r.LocalName = names[(i + 1) % 4];
    r.LocalBarCode = i % 3 ? QStringLiteral("46%1").arg(i) : QString();
    r.TovMeraGUID = QStringLiteral("kg");
    r.TovProdDat = mercuryCacheDay(i % 6 ? 2024 : 999, 1 + i % 12, 1 + i % 28);
    r.TovExpDat = mercuryCacheDay(i % 9 ? 2025 : 10000, 3, 1) + 0.25 * (i % 4);
    r.LocalDatR = i % 2 ? 0 : mercuryCacheDay(2024, 2, 29);
    r.Kol = i % 4 == 0 ? -1e9 / (i + 1) : i % 4 == 1 ? 1e15 + i : 0.0005 * i;
    r.TovKf = i % 3 == 0 ? 0 : 1.0 / (i + 1);
    r.InfoTST = i % 2 ? -i : i * 100000;
    r.InfoCE = i;
    r.InfoMark = i % 8 ? QString() : QStringLiteral("mark");
    r.DocGUID = i % 10 ? QString() : QStringLiteral("g-%1").arg(i);
    return r;
  };
  const QString all = QStringLiteral(
      "SELECT rowid, DOC_NOM, TOV_GUID, TOV_NAME, TOV_MERA_GUID, TOV_PROD_DAT, TOV_EXP_DAT, typeof(TOV_KF), "
      "quote(TOV_KF), typeof(KOL), quote(KOL), LOCAL_CODE, LOCAL_NAME, LOCAL_BAR_CODE, typeof(LOCAL_DAT_R), "
      "LOCAL_DAT_R, typeof(DOC_GUID), DOC_GUID, INFO_TST, INFO_CE, INFO_MARK, INFO_PACK, INFO_GUID, "
      "typeof(SUBPRODUCT_GUID) FROM MERCURY_DOC_ITEM ORDER BY rowid");
  for (const int n : {1, 2, 15, 16, 17, 31, 32, 33, 49}) {
    SCOPED_TRACE(n);
    std::vector<TRecMercuryDocItem> ls;
    for (int i = 0; i < n; ++i) ls.push_back(line(i));
    if (n > 16) ls.push_back(line(3));  // the key of the fourth line again, after the first statement's lines
    QStringList rows[2];
    for (const bool together : {true, false}) {
      QTemporaryDir d;
      TDataModSQLite m(d.filePath("DopInfKl.db"));
      TRecMercuryDocItem before = line(0);
      before.TovName = QStringLiteral("stored before");
      m.UpdateMercuryDocItemLocal(before);
      bool kept = true;
      if (together)
        kept = m.InBatch([&] { m.UpdateMercuryDocItemsLocal(ls); });
      else
        for (const TRecMercuryDocItem& l : ls) m.UpdateMercuryDocItemLocal(l);
      ASSERT_TRUE(kept);
      ASSERT_EQ(m.errorCount(), 0) << m.lastError().toStdString();
      lite::Db db;
      db.open(d.filePath("DopInfKl.db"));
      for (auto t = lite::Table::query(db, all); !t->eof(); t->next()) {
        QStringList r;
        for (int c = 0; c < t->columns().size(); ++c) r << t->asText(c);
        rows[together] << r.join(QLatin1Char('|'));
      }
    }
    EXPECT_EQ(rows[1].join(QLatin1Char('\n')).toStdString(), rows[0].join(QLatin1Char('\n')).toStdString());
    // One row a key: the line stored before replaced by line 0, each
    // earlier line of a key by the later, line 3 by the repeated last line.
    std::set<std::tuple<int, int, QString>> keys;
    for (const TRecMercuryDocItem& l : ls) keys.emplace(l.DocNom, l.LocalCode, l.TovGUID);
    EXPECT_EQ(rows[1].size(), qsizetype(keys.size()));
    EXPECT_FALSE(rows[1].join(QLatin1Char('\n')).contains(QStringLiteral("stored before")));
    EXPECT_TRUE(rows[1].front().startsWith(QStringLiteral("2|50|tov-0|"))) << rows[1].front().toStdString();
    if (n > 16) {
      EXPECT_TRUE(rows[1].back().contains(QStringLiteral("|tov-3|"))) << rows[1].back().toStdString();
    }
  }
}

TEST_F(MercuryCache, EntriesComeWithUnitAndProducerNames) {
  dm->UpdateMercuryMera("kg", QStringLiteral("кг"));
  dm->UpdateMercuryMera("kg", QStringLiteral("килограмм"));
  dm->UpdateMercuryEnt("prod-1", QStringLiteral("Мясокомбинат"));
  TRecMercuryOst a = serviceEntry("a", "A", 1);
  a.ProducerGUID = QStringLiteral("prod-1");
  TRecMercuryOst b = serviceEntry("b", "B", 1);
  b.ProducerGUID = QStringLiteral("prod-unknown");
  TRecMercuryOst c = serviceEntry("c", "C", 1);
  c.TovMeraGUID = QStringLiteral("unit-unknown");
  for (TRecMercuryOst* r : {&a, &b, &c}) dm->UpdateMercuryTov(*r, "o", "i");
  auto t = dm->SelectMercuryTov("o", "i");
  ASSERT_NE(t, nullptr);
  QMap<QString, QString> got;
  for (; !t->eof(); t->next())
    got[t->asText("TOV_GUID")] = t->asText("TOV_MERA_NAME") + "/" + t->asText("PNAME");
  EXPECT_EQ(got, (QMap<QString, QString>{{"a", QStringLiteral("килограмм/Мясокомбинат")},
                                        {"b", QStringLiteral("килограмм/")}}));
  EXPECT_EQ(dm->SelectMercuryTov("o", "other")->count(), 0);
  dm->DeleteMercuryTovLocal(a, "o", "i");
  EXPECT_EQ(dm->SelectMercuryTov("o", "i")->count(), 1);

  dm->DeleteMercuryRegion("r1");
  dm->InsertMercuryRegion("r1", "cond-1");
  dm->InsertMercuryRegion("r1", "cond-2");
  dm->InsertMercuryRegion("r2", "cond-3");
  EXPECT_EQ(dm->SelectMercuryRegion("r1")->count(), 2);
  dm->DeleteMercuryRegion("r1");
  EXPECT_EQ(dm->SelectMercuryRegion("r1")->count(), 0);
  EXPECT_EQ(dm->SelectMercuryRegion("r2")->count(), 1);
}

// The read of some goods codes' entries gives the same rows, in the same
// order, whether the engine picks the codes or every entry is stepped and
// the codes picked after (an engine without JSON).
TEST_F(MercuryCache, TheEntriesOfSomeCodesAreTheSameOnBothRoads) {
  dm->UpdateMercuryMera("kg", QStringLiteral("кг"));
  dm->UpdateMercuryEnt("prod-1", QStringLiteral("Мясокомбинат"));
  const struct {
    const char* guid;
    int code;
    const char* unit;
  } rows[] = {{"g9", 5, "kg"}, {"g1", 8, "kg"}, {"g5", 3, "kg"}, {"g3", 5, "kg"},
              {"g7", 5, "unit-unknown"}, {"g2", 0, "kg"}, {"g4", 9, "kg"}, {"g8", 12, "kg"}};
  for (const auto& x : rows) {
    TRecMercuryOst r = serviceEntry(QString::fromLatin1(x.guid), QStringLiteral("Сыр \"%1\"").arg(x.guid), x.code);
    r.TovMeraGUID = QString::fromLatin1(x.unit);
    r.ProducerGUID = QStringLiteral("prod-1");
    dm->UpdateMercuryTov(r, "o", "i");
    r.LocalCode = x.code;
    dm->UpdateMercuryTovLocal(r, "o", "i");
  }
  struct Road {
    TDataModSQLite& dm;
    ~Road() { dm.PickCodesInEngine(true); }
  } road{*dm};
  const auto read = [&](const std::vector<int32_t>& codes) {
    QStringList got;
    EXPECT_TRUE(dm->ReadMercuryTov("o", "i", codes, [&](const lite::Statement& st) {
      QStringList cols;
      for (int i = 0; i < st.columnCount(); ++i) cols << st.columnName(i) + '=' + st.asText(i);
      got << cols.join(',');
    }));
    return got;
  };
  for (const std::vector<int32_t>& codes : std::vector<std::vector<int32_t>>{{5, 8, 9, 11}, {}, {0, 12}, {3}}) {
    dm->PickCodesInEngine(true);
    const QStringList engine = read(codes);
    dm->PickCodesInEngine(false);
    const QStringList stepped = read(codes);
    EXPECT_EQ(stepped, engine);
    if (codes.size() == 4) {
      // By hand: codes 5, 8 and 9 of known units, by code and then guid,
      // with the columns a document line takes.
      ASSERT_EQ(engine.size(), 4);
      for (int k = 0; k < 4; ++k)
        EXPECT_TRUE(engine[k].startsWith(QStringLiteral("TOV_GUID=g") + "3914"[k] + ",TOV_NAME=Сыр  g")) << k;
      EXPECT_EQ(engine[2], QStringLiteral("TOV_GUID=g1,TOV_NAME=Сыр  g1 ,TOV_MERA_GUID=kg,TOV_PROD_DAT=2024-02-01,"
                                          "TOV_EXP_DAT=2024-04-01,TOV_KF=1,TOV_OST=8,LOCAL_CODE=8,INFO_TST=0,"
                                          "INFO_CE=0,INFO_MARK=,INFO_PACK=PP,INFO_GUID=info-from-service,"
                                          "SUBPRODUCT_GUID=,FLAG_STOP=0"));
    }
  }
  EXPECT_EQ(dm->errorCount(), 0) << dm->lastError().toStdString();
}

// A file without the entries' index by code, or with the one that led
// with the site's identifiers, gets it on open, led by the code; its rows
// and what the build reads stay as they were.
TEST_F(MercuryCache, AFileWithoutTheIndexByCodeGetsItOnOpen) {
  dm->UpdateMercuryMera("kg", QStringLiteral("кг"));
  for (const char* guid : {"g2", "g3", "g1", "g4"}) {
    TRecMercuryOst r = serviceEntry(QString::fromLatin1(guid), QStringLiteral("Сыр"), 1);
    dm->UpdateMercuryTov(r, guid[1] == '4' ? "other" : "o", "i");
    r.LocalCode = guid[1] == '3' ? 4 : 7;
    dm->UpdateMercuryTovLocal(r, guid[1] == '4' ? "other" : "o", "i");
  }
  dm.reset();
  const QString index = QStringLiteral(
      "SELECT group_concat(name, ' ') FROM (SELECT name FROM pragma_index_info('IND_MERCURY_TOV_CODE') ORDER BY seqno)");
  const QString rows = QStringLiteral("SELECT * FROM MERCURY_TOV ORDER BY rowid");
  const QStringList before = rowTexts(rows, QLatin1Char('|'));
  for (const char* was : {"", "CREATE INDEX IND_MERCURY_TOV_CODE ON MERCURY_TOV (ITEMS_GUID, OWNER_GUID, LOCAL_CODE, "
                              "TOV_GUID);"}) {
    SCOPED_TRACE(was);
    dm.reset();
    {
      lite::Db db;
      db.open(dir.filePath("DopInfKl.db"));
      db.execScript(QStringLiteral("DROP INDEX IND_MERCURY_TOV_CODE;") + QString::fromLatin1(was));
    }
    ASSERT_EQ(row(index)->asText(0), QString::fromLatin1(*was ? "ITEMS_GUID OWNER_GUID LOCAL_CODE TOV_GUID" : ""));
    dm = std::make_unique<TDataModSQLite>(dir.filePath("DopInfKl.db"));
    QStringList got;
    EXPECT_TRUE(dm->ReadMercuryTov("o", "i", {4, 7}, [&](const lite::Statement& st) {
      got << st.asText(st.column(QStringLiteral("TOV_GUID")));
    }));
    EXPECT_EQ(got, (QStringList{"g3", "g1", "g2"}));
    EXPECT_EQ(row(index)->asText(0), QStringLiteral("LOCAL_CODE ITEMS_GUID OWNER_GUID TOV_GUID"));
    EXPECT_EQ(rowTexts(rows, QLatin1Char('|')), before);
    EXPECT_EQ(dm->errorCount(), 0) << dm->lastError().toStdString();
  }
}

// The whole list of the entries comes by goods code, then guid, as the
// index of every earlier file gave it: neither in the order stored nor by guid.
TEST_F(MercuryCache, TheListOfEntriesComesByCodeThenGuid) {
  dm->UpdateMercuryMera("kg", QStringLiteral("кг"));
  for (const auto& [guid, code] : {std::pair{"g2", 7}, {"g3", 4}, {"g1", 7}}) {
    TRecMercuryOst r = serviceEntry(QString::fromLatin1(guid), QStringLiteral("Сыр"), 1);
    dm->UpdateMercuryTov(r, "o", "i");
    r.LocalCode = code;
    dm->UpdateMercuryTovLocal(r, "o", "i");
  }
  QStringList read, listed;
  EXPECT_TRUE(dm->ReadMercuryTov("o", "i", [&](const lite::Statement& st) {
    read << st.asText(st.column(QStringLiteral("TOV_GUID")));
  }));
  for (auto t = dm->SelectMercuryTov("o", "i"); !t->eof(); t->next()) listed << t->asText("TOV_GUID");
  EXPECT_EQ(read, (QStringList{"g3", "g1", "g2"}));
  EXPECT_EQ(listed, read);
  EXPECT_EQ(dm->errorCount(), 0) << dm->lastError().toStdString();
}

TEST_F(MercuryCache, LinkedClientsAreThoseWithBothGuids) {
  TRecMercuryKl k = TRecMercuryKl::Create01();
  k.LocalCode = 1;
  k.ItemsGUID = "e1";
  dm->UpdateMercuryKl(k);
  k.LocalCode = 2;
  dm->UpdateMercuryKl(k);
  k.ItemsGUID = "o2";
  dm->UpdateMercuryOrg(k);
  EXPECT_EQ(dm->SelectMercuryKl()->count(), 2);
  auto link = dm->SelectMercuryKlLink();
  ASSERT_EQ(link->count(), 1);
  EXPECT_EQ(link->asInt64("LOCAL_CODE"), 2);
  dm->DeleteMercuryKl(2);
  EXPECT_EQ(dm->SelectMercuryKl()->count(), 1);
}

// A file that is no database: the cache does nothing, and the document
// test answers "exists".
TEST_F(MercuryCache, TheDocumentTestAnswersYesWhenTheCacheCannotBeRead) {
  const QString bad = dir.filePath("bad.db");
  QFile f(bad);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(QByteArray(8192, 'x'));
  f.close();
  TDataModSQLite r(bad);
  EXPECT_TRUE(r.TestMercuryDoc(1));
  EXPECT_EQ(r.SelectMercuryDoc(0, 99999, 1, 1), nullptr);
  EXPECT_EQ(r.SelectMercuryKl(1).LocalCode, -1);
  EXPECT_GT(r.errorCount(), 0);
}

// A file whose document lines were keyed by goods code alone, as files made
// before are: opened, it keeps every row with every value, and then holds
// two lines of one goods bound to two stock entries.
TEST_F(MercuryCache, AFileOfLinesKeyedByCodeKeepsEveryRowAndTakesTwoEntriesOfOneGoods) {
  const char* const rows[] = {
      "301, 'tov-1', 'Колбаса М', 'kg', '2024-02-01', '2024-04-01', 1, 10, 4711, 'Колбаса', '4600000000017', "
      "'2024-03-01', 'cert-1', 3, 1, 'M1', 'P1', 'info-1', 'sub-1'",
      "301, 'tov-2', 'Сыр', 'kg', '2024-02-02', '2024-05-01', 2.5, 1.25, 4712, 'Сыр', '', '', '', 0, 0, '', '', '', ''",
      "302, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 4711, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL",
  };
  const QString dump = QStringLiteral(
      "SELECT DOC_NOM, TOV_GUID, TOV_NAME, TOV_MERA_GUID, TOV_PROD_DAT, TOV_EXP_DAT, TOV_KF, KOL, LOCAL_CODE, "
      "LOCAL_NAME, LOCAL_BAR_CODE, LOCAL_DAT_R, DOC_GUID, INFO_TST, INFO_CE, INFO_MARK, INFO_PACK, INFO_GUID, "
      "SUBPRODUCT_GUID, typeof(KOL) || typeof(TOV_GUID) AS T FROM MERCURY_DOC_ITEM ORDER BY DOC_NOM, LOCAL_CODE, TOV_GUID");
  const auto text = [&] { return rowTexts(dump, QLatin1Char('|')); };
  {
    lite::Db old;
    old.open(dir.filePath("DopInfKl.db"));
    old.execScript(QStringLiteral(
        "CREATE TABLE MERCURY_DOC_ITEM ( DOC_NOM INTEGER, TOV_GUID TEXT, TOV_NAME TEXT, TOV_MERA_GUID TEXT, "
        "TOV_PROD_DAT TEXT, TOV_EXP_DAT TEXT, TOV_KF REAL, KOL REAL, LOCAL_CODE INTEGER, LOCAL_NAME TEXT, "
        "LOCAL_BAR_CODE TEXT, LOCAL_DAT_R TEXT, DOC_GUID TEXT, INFO_TST INTEGER, INFO_CE INTEGER, INFO_MARK TEXT, "
        "INFO_PACK TEXT, INFO_GUID TEXT, SUBPRODUCT_GUID TEXT, UNIQUE (DOC_NOM, LOCAL_CODE))"));
    for (const char* r : rows) old.exec(QStringLiteral("INSERT INTO MERCURY_DOC_ITEM VALUES ( %1 )").arg(QString::fromUtf8(r)));
  }
  const QStringList before = text();
  ASSERT_EQ(before.size(), 3);
  auto items = dm->SelectMercuryDocItem(301);
  ASSERT_NE(items, nullptr);
  EXPECT_EQ(items->count(), 2);
  EXPECT_EQ(text(), before);
  // The goods 4711 of document 301 taken from a second entry.
  TRecMercuryDocItem line = TRecMercuryDocItem::Create01();
  line.DocNom = 301;
  line.TovGUID = QStringLiteral("tov-3");
  line.LocalCode = 4711;
  line.Kol = 4;
  dm->UpdateMercuryDocItemLocal(line);
  line.Kol = 5;
  dm->UpdateMercuryDocItemLocal(line);  // the same line stored again
  const QStringList after = text();
  ASSERT_EQ(after.size(), 4);
  EXPECT_EQ(after[0], before[0]);
  EXPECT_TRUE(after[1].startsWith(QStringLiteral("301|tov-3|"))) << after[1].toStdString();
  EXPECT_EQ(after[1].section(QLatin1Char('|'), 7, 8), QStringLiteral("5|4711"));
  EXPECT_EQ(after.mid(2), before.mid(1));
  // The next program on the file finds it done and changes nothing.
  TDataModSQLite again(dir.filePath("DopInfKl.db"));
  ASSERT_NE(again.SelectMercuryDocItem(301), nullptr);
  EXPECT_EQ(text(), after);
  EXPECT_EQ(dm->errorCount() + again.errorCount(), 0) << dm->lastError().toStdString();
}
