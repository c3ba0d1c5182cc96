// The direct-orders server tables and the rows its uploads send.
#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <functional>

#include "support/SqlFixture.h"
#include "db/trade/SiJson.h"
#include "model/exchange/RecWorker.h"
#include "support/HeapBlocks.h"
#include "support/TestUtil.h"

using namespace lmw;

namespace {

// Fills both the program's tables and the SI_ server tables, since the queries under test compare
// or join the two.
class DirectOrders : public test::SqlFixture {
 protected:
  // One batch of a model; several may share the model number. The name goes into the SQL text
  // between quotes, so it must hold no apostrophe, and no % with a digit, which a later arg()
  // would fill.
  void batch(int id, int model, const QString& name, double price, double mip, int group) {
    exec(QString("INSERT INTO BAZA (BAZA_ID, BAZA_MODEL, BAZA_NAME, BAZA_P_C, BAZA_MIP, BAZA_S) "
                 "VALUES (%1, %2, '%3', %4, %5, %6)")
             .arg(id).arg(model).arg(name).arg(price).arg(mip).arg(group));
  }
  // Keeps one row per batch and account, so a second call replaces the quantity.
  void stock(int id, int account, double kol) {
    exec(QString("UPDATE OR INSERT INTO KCC (KCC_ID, KCC_H, KCC_KOL) VALUES (%1, %2, %3) MATCHING (KCC_ID, KCC_H)")
             .arg(id).arg(account).arg(kol));
  }
  // The name is pasted in as SQL, so callers bring their own quotes or pass NULL.
  void card(int model, const QString& name, int flagUse) {
    exec(QString("INSERT INTO SI_GOODS (CODE, NAME, FLAGUSE) VALUES (%1, %2, %3)").arg(model).arg(name).arg(flagUse));
  }
  // Each model stands for one case of the price upload, and the tests count on these exact rows; a
  // new one shifts the expected lists, sums and the stored upload file.
  void fixture() {
    exec("INSERT INTO LIST (LIST_TYPE_ID, LIST_KOD, LIST_NAME) VALUES (19, 1, 'Напитки')");
    exec("INSERT INTO LIST (LIST_TYPE_ID, LIST_KOD, LIST_NAME) VALUES (19, 2, 'Бакалея')");
    dm->UpdateSIList(TRecList::Create01(1, "Напитки", false), 1);  // equal to the program's group
    dm->UpdateSIList(TRecList::Create01(2, "Бакалея", true), 1);   // differs in the flag
    dm->UpdateSIList(TRecList::Create01(50, "Сезон", false), 1);
    // Code 50 exists in both lists on purpose: list 1 holds groups and list 2 goes to SI_LIST_TM,
    // and they must not mix.
    dm->UpdateSIList(TRecList::Create01(50, "Марка", false), 2);

    batch(1, 100, "_Сок яблочный_ ", 50, 45, 1);
    batch(2, 100, "_Сок яблочный_ ", 55, 45, 1);
    stock(1, 0, 3);
    stock(2, 0, 2);
    stock(1, 3, 10);
    card(100, "NULL", 1);  // no server name or group: the catalogue's
    batch(3, 200, "Чай", 0, 0, 2);  // no price
    stock(3, 0, 5);
    card(200, "'Чай'", 1);
    batch(4, 300, "Кофе", 90, 80, 2);  // not offered
    stock(4, 0, 5);
    card(300, "'Кофе'", 0);
    batch(5, 400, "Сахар", 30, 25, 2);  // no server card
    stock(5, 0, 5);
    batch(6, 500, "Соль", 10, 9, 2);  // no stock
    stock(6, 0, 0);
    card(500, "'Соль'", 1);
    batch(7, 600, "морс", 20, 18, 1);
    stock(7, 0, 4.5);
    TRecGood g;
    g.Code = 600;
    g.Name = "_Морс клюквенный_ ";
    // The server group differs from the program's group 1 given to the batch above, so a mix-up of
    // the two names would show.
    g.GrCode = 50;
    g.VirtGrCode = 7;
    g.TmCode = 50;
    g.FlagUse = true;
    g.LongInfo = "Описание \"морса\"";
    dm->UpdateSIGoods(g);
    exec("INSERT INTO LIST_CONTROL_BOX (MODEL, BOX) VALUES (600, 12)");

    exec("INSERT INTO KLIENT (KLIENT_TYPE_ID, KLIENT_KOD, KLIENT_NAME) VALUES (2, 7, 'Ромашка')");
    exec("INSERT INTO KLIENT (KLIENT_TYPE_ID, KLIENT_KOD, KLIENT_NAME) VALUES (2, 8, 'Василёк')");
    for (int code : {7, 8}) {
      TRecKlient k = TRecKlient::Create01(code);
      k.ParentCode = code == 8 ? 7 : 0;
      k.Token = QString("tok-%1").arg(code);
      k.PriceCode = 2;
      k.PriceName = "Опт";
      k.ShCode = 0;
      // Client 8 is a child of 7, is blocked and has no documents, which makes it the zero-debt
      // case.
      k.FlagBlock = code == 8;
      dm->UpdateSIKlients(k);
    }
    // The documents behind client 7's debt. Those with a sum of 999 must not count: their F1 is 0
    // or, for the opening debt, they belong to another organisation.
    exec("INSERT INTO NZ (NZ_ID, NZ_N, NZ_H, NZ_KOD, NZ_DAT, NZ_F1, DOCS_CZG) VALUES (1, 11, 1, 7, '2024-03-01', 1, 100)");
    exec("INSERT INTO NZ (NZ_ID, NZ_N, NZ_H, NZ_KOD, NZ_DAT, NZ_F1, DOCS_CZG) VALUES (2, 12, 1, 7, '2020-03-01', 1, 50)");
    exec("INSERT INTO NZ (NZ_ID, NZ_N, NZ_H, NZ_KOD, NZ_DAT, NZ_F1, DOCS_CZG) VALUES (3, 13, 1, 7, '2024-03-01', 0, 999)");
    exec("INSERT INTO PZ (PZ_ID, PZ_N, PZ_H, PZ_K_P, PZ_DAT, PZ_F1, DOCS_CZ) VALUES (1, 31, 1, 7, '2024-03-05', 1, 30)");
    exec("INSERT INTO PZ (PZ_ID, PZ_N, PZ_H, PZ_K_P, PZ_DAT, PZ_F1, DOCS_CZ) VALUES (2, 32, 1, 7, '2024-03-05', 0, 999)");
    exec("INSERT INTO BALANS (BALANS_ID, BALANS_DAT, BALANS_KODI, BALANS_KODP, BALANS_SUM) "
         "VALUES (1, '2024-03-02', 7, 1, 40)");
    exec("INSERT INTO BALANS (BALANS_ID, BALANS_DAT, BALANS_KODI, BALANS_KODP, BALANS_SUM) "
         "VALUES (2, '2024-03-02', 1, 7, 15)");
    exec("INSERT INTO INIT_DOLG (INIT_DOLG_ID, INIT_DOLG_KLIENT_ID, INIT_DOLG_ORG_ID, INIT_DOLG_SUM_R) "
         "VALUES (1, 7, 1000, 25)");
    exec("INSERT INTO INIT_DOLG (INIT_DOLG_ID, INIT_DOLG_KLIENT_ID, INIT_DOLG_ORG_ID, INIT_DOLG_SUM_R) "
         "VALUES (2, 7, 1, 999)");

    const TDateTime today = fromQDate(QDate::currentDate());  // the server's date decides the window
    // One record is reused for three orders, so a field not set again carries over: order 3 keeps
    // DocN 0 and the empty note of order 2.
    TRecInvZag z;
    z.IDServer = 900;
    z.CodeKl = 7;
    z.DelivDate = fromQDate(QDate(2030, 1, 15));
    z.Status = 4;
    z.Prim2 = "к обеду";
    z.ID = 1, z.Sek = 1, z.DocDate = today - 2, z.DocN = 11;
    dm->UpdateSIInvZ(z);
    // No document number and no lines, so both sums of this order have nothing to add up.
    z.ID = 2, z.Sek = 2, z.DocDate = today - 2, z.DocN = 0, z.Prim2 = "";
    dm->UpdateSIInvZ(z);
    // Forty days back, outside the 30-day window of the journal.
    z.ID = 3, z.IDServer = 901, z.Sek = 1, z.DocDate = today - 40;
    dm->UpdateSIInvZ(z);
    // Lines of order 1 only: 2 * 50 + 3 * 20 = 160.
    for (auto [id, idz, code, kol, cen] : {std::tuple{501, 1, 100, 2.0, 50.0}, {502, 1, 600, 3.0, 20.0}}) {
      TRecInvTl t;
      t.ID = id, t.ID_Z = idz, t.Code = code, t.Kol = kol, t.Cen = cen, t.PCen = cen, t.FactKol = kol;
      dm->UpdateSIInvTl(t);
    }
  }
  // The rows of an upload in a stable order (the server takes them unordered).
  QJsonArray upload(fb::Query* q, SIUpload kind) {
    // EXPECT with an early return, because ASSERT cannot be used in a function that returns a
    // value.
    EXPECT_NE(q, nullptr);
    if (!q) return {};
    const QByteArray bytes = SIRowsJson(*q, kind);
    QJsonParseError error;
    const QJsonArray rows = QJsonDocument::fromJson(bytes, &error).array();
    // A parse failure would otherwise look like an upload without rows.
    EXPECT_EQ(error.error, QJsonParseError::NoError) << bytes.toStdString();
    std::vector<QByteArray> texts;
    // QJsonObject keeps its keys sorted, so equal rows give equal text and sorting the texts gives
    // one fixed order.
    for (const auto& r : rows) texts.push_back(QJsonDocument(r.toObject()).toJson(QJsonDocument::Compact));
    std::sort(texts.begin(), texts.end());
    QJsonArray sorted;
    for (const auto& t : texts) sorted.append(QJsonDocument::fromJson(t).object());
    return sorted;
  }
};

// Compares the four uploads with a stored file. A change in columns, number format or row
// selection shows up here, and the file has to change with it.
TEST_F(DirectOrders, TheFourUploadsSendWhatTheServerReads) {
  fixture();
  QJsonObject all;
  all["groups"] = upload(dm->SelectSIGr(), SIUpload::Groups);
  all["klients"] = upload(dm->SelectSIKlients(""), SIUpload::Klients);
  all["price"] = upload(dm->SelectSIPrice(0), SIUpload::Price);
  all["invInfo"] = upload(dm->SelectSIInvInfo(), SIUpload::InvInfo);
  const QByteArray got = QJsonDocument(all).toJson(QJsonDocument::Indented);
  QFile f(test::fixturePath("db/fixtures/direct_orders_uploads.json"));
  // If the file cannot be opened, the message prints the present result.
  ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << got.toStdString();
  EXPECT_EQ(QString::fromUtf8(got), QString::fromUtf8(f.readAll()));
}

// The rows as Qt's JSON writer writes objects of the same values, byte for
// byte (the server was sent that writer's text): texts with quotes,
// backslashes, control characters and letters beyond ASCII, figures whole,
// fractional and large, an empty upload. Written straight, the rows take a
// few heap blocks, not an object's for each row.
TEST_F(DirectOrders, TheRowsAreWhatQtsWriterWritesOfTheirValues) {
  fixture();
  const QString names[] = {"Кавычки \"и\" \\ косая", "Таб\tи\nстрока\r", QString("Код ") + QChar(1) + QChar(0x1f) + QChar(0x7f),
                           "Ёлки € №", "/слэш/ <&>"};
  // Codes from 60 and models from 700 are clear of those in fixture(); even codes also carry the
  // deletion flag, so both flag values are written.
  int code = 60;
  for (const QString& n : names) {
    dm->UpdateSIList(TRecList::Create01(code, n, code % 2 == 0), 1);
    ++code;
  }
  const double prices[] = {0.1, 123456.789, 1e12, 0.000001, 1.0 / 3, 7654321.123456};
  for (size_t i = 0; i < std::size(prices); ++i) {
    const int model = 700 + int(i);
    // 17 significant digits are enough to bring a double back unchanged, so the stored price is
    // not rounded on its way through the SQL text.
    exec(QString("INSERT INTO BAZA (BAZA_ID, BAZA_MODEL, BAZA_NAME, BAZA_P_C, BAZA_MIP, BAZA_S) "
                 "VALUES (%1, %2, 'Товар', %3, 0.5, 1)")
             .arg(100 + i).arg(model).arg(prices[i], 0, 'g', 17));
    stock(100 + int(i), 0, 1e6 + 0.25 * double(i));
    card(model, "'Товар'", 1);
  }
  // With hundreds of rows, a heap block for each would far exceed the limit of 20 below.
  for (int n = 0; n < 300; ++n) dm->UpdateSIList(TRecList::Create01(1000 + n, QString("Группа %1").arg(n), false), 1);
  using K = int;  // 0 an integer, 1 a figure, 2 a text
  struct Case {
    const char* what;
    std::function<fb::Query*()> query;  // the data module's queries share their objects
    SIUpload kind;
    std::vector<std::pair<const char*, K>> columns;
  } cases[] = {
      {"groups", [&] { return dm->SelectSIGr(); }, SIUpload::Groups, {{"CODE", 0}, {"NAME", 2}, {"FLAGDEL", 0}}},
      {"price", [&] { return dm->SelectSIPrice(0); }, SIUpload::Price,
       {{"CODE", 0}, {"PCEN", 1}, {"MIP", 1}, {"NAME", 2}, {"GRCODE", 0}, {"GRNAME", 2}, {"VIRTGRCODE", 0},
        {"TMCODE", 0}, {"FLAGUSE", 0}, {"LONGINFO", 2}, {"KOL", 1}, {"FLAGCB", 0}, {"CONTROLBOX", 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fb::Query* const q = c.query();
    ASSERT_NE(q, nullptr);
    QJsonArray want;
    // The expected text is built from the same query, run once here and again inside SIRowsJson,
    // so the rows must come in the same order both times.
    for (q->open(); !q->eof(); q->next()) {
      QJsonObject o;
      for (const auto& [name, k] : c.columns) {
        // Integers go in as qint64 and figures as double, the same split the upload must follow.
        if (k == 0) o.insert(name, static_cast<qint64>(q->asInt64(name)));
        if (k == 1) o.insert(name, q->asDouble(name));
        if (k == 2) o.insert(name, q->asText(name));
      }
      want.append(o);
    }
    // SIRowsJson opens the query itself, so it must be closed before it is handed over.
    q->close();
    // Guards against two empty results agreeing.
    ASSERT_GT(want.size(), 5);
    QByteArray got;
    // Only the conversion is counted; got lives outside the lambda so the text can be compared
    // afterwards.
    const long blocks = test::heap::blocksOf([&] { got = SIRowsJson(*q, c.kind); });
    EXPECT_EQ(got, QJsonDocument(want).toJson(QJsonDocument::Compact));
    EXPECT_LT(blocks, 20) << "a heap block for each row";
  }
  // Both tables have to be emptied before the upload has no rows; it is then "[]", not an empty
  // text.
  exec("DELETE FROM SI_LIST_GR");
  exec("DELETE FROM LIST");
  EXPECT_EQ(SIRowsJson(*dm->SelectSIGr(), SIUpload::Groups), "[]");
}

TEST_F(DirectOrders, DebtIsThePlainSumOfTheBuyersDocumentsAndZeroWithoutThem) {
  fixture();
  // Sales add and receipts subtract; of the two payments, 40 with the client in KODI lowers the
  // debt and 15 with him in KODP raises it. With the opening debt of 25 this gives 120, and the
  // sale of 2020 counts too.
  const double plain = 100 + 50 - 30 - 40 + 15 + 25;
  fb::Query* q = dm->SelectSIKlients("");
  ASSERT_NE(q, nullptr);
  std::vector<std::pair<QString, double>> rows;
  for (q->open(); !q->eof(); q->next()) {
    // A client without documents must get a real 0, since a null would also read as 0 below.
    EXPECT_FALSE(q->isNull("DOLG"));
    rows.emplace_back(q->asText("LOCAL_NAME"), q->asDouble("DOLG"));
  }
  q->close();
  EXPECT_EQ(rows, (std::vector<std::pair<QString, double>>{{"Василёк", 0}, {"Ромашка", plain}}));
}

TEST_F(DirectOrders, ListsAreOnlyTheTwoAndGoodsAreFoundByNameOrNumber) {
  fixture();
  // Only lists 1 and 2 exist. A write to another one sets lastError and stores nothing, and a read
  // gives a null query.
  dm->UpdateSIList(TRecList::Create01(99, "Чужая", false), 3);
  EXPECT_FALSE(dm->lastError().isEmpty());
  EXPECT_EQ(dm->SelectSIList(0), nullptr);
  EXPECT_EQ(scalar("SELECT (SELECT COUNT(*) FROM SI_LIST_GR) || ' ' || (SELECT COUNT(*) FROM SI_LIST_TM) FROM RDB$DATABASE"),
            "3 1");
  fb::Query* l = dm->SelectSIList(1);
  ASSERT_NE(l, nullptr);
  QStringList names;
  for (l->open(); !l->eof(); l->next()) names << l->asText("NAME");
  l->close();
  EXPECT_EQ(names, (QStringList{"Бакалея", "Напитки", "Сезон"}));

  // The order is by the program's name and plain character code: "_" comes first and the
  // lower-case "морс" last. Each model number contains "00", so that search finds all of them.
  // "Морс" stands in the server card's name, while the program's name has a small letter.
  struct Case {
    QString find;
    QString models;
  } cases[] = {{"", "100 300 400 500 200 600"}, {"00", "100 300 400 500 200 600"}, {"Морс", "600"},
               {"Сок", "100"}, {"60", "600"}, {"'", ""}};
  // The lone apostrophe is the case to keep when editing: it must be searched as text and find
  // nothing, not break the statement.
  for (const Case& c : cases) {
    fb::Query* q = dm->SelectSIGoods(c.find);
    ASSERT_NE(q, nullptr);
    QStringList got;
    for (q->open(); !q->eof(); q->next()) got << QString::number(q->asInt("CODE"));
    q->close();
    EXPECT_EQ(got.join(' '), c.models) << c.find.toStdString();
  }
  fb::Query* q = dm->SelectSIGoods("Морс");
  q->open();
  EXPECT_EQ(q->asText("LOCAL_GRNAME") + " " + q->asText("GRNAME") + " " + QString::number(q->asDouble("KOL")),
            "Напитки Сезон 4.5");
  q->close();
  q = dm->SelectSIGoods("Сахар");
  q->open();
  // Goods without a server card are still listed, with null server fields.
  EXPECT_TRUE(q->isNull("NAME"));  // no server card
  q->close();
}

TEST_F(DirectOrders, OrdersOfTheLast30DaysWithTheirSumsAndLines) {
  fixture();
  // An order is known by its server number and Sek together, so neither a new Sek under 900 nor a
  // new number is found.
  EXPECT_TRUE(dm->TestSIInv(900, 2));
  EXPECT_FALSE(dm->TestSIInv(900, 3));
  EXPECT_FALSE(dm->TestSIInv(902, 1));
  // A card of another kind under the buyer's code (a group): the journal
  // names the buyer and lists his order once.
  exec("INSERT INTO KLIENT (KLIENT_TYPE_ID, KLIENT_KOD, KLIENT_NAME) VALUES (1, 7, 'Группа семь')");
  // Order 3 is too old to appear. Order 2 has neither lines nor a document, so its sums are null
  // and not 0. For order 1 the lines give 160, while DOC_SUM is the 100 of the sale numbered 11.
  fb::Query* q = dm->SelectSIInv();
  ASSERT_NE(q, nullptr);
  QStringList rows;
  for (q->open(); !q->eof(); q->next())
    rows << QString("%1:%2:%3:%4")
                .arg(q->asInt("ID"))
                .arg(q->asText("KLIENT_NAME"))
                .arg(q->isNull("INV_SUM") ? "-" : QString::number(q->asDouble("INV_SUM")))
                .arg(q->isNull("DOC_SUM") ? "-" : QString::number(q->asDouble("DOC_SUM")));
  q->close();
  EXPECT_EQ(rows, (QStringList{"2:Ромашка:-:-", "1:Ромашка:160:100"}));

  q = dm->SelectSIInvItems(1);
  ASSERT_NE(q, nullptr);
  QStringList lines;
  for (q->open(); !q->eof(); q->next()) lines << QString::number(q->asInt("CODE")) + " " + q->asText("NAME");
  q->close();
  lines.sort();
  // The server card of 100 has no name, so only the code and the space remain.
  EXPECT_EQ(lines, (QStringList{"100 ", "600 _Морс клюквенный_ "}));

  TRecInvZag z;  // the operator's mark: the header stored again
  // Same ID, server number and Sek as the stored order, so the row is replaced: still three
  // headers, one of them marked.
  z.ID = 2, z.IDServer = 900, z.Sek = 2, z.FlagWork = 1, z.DocDate = fromQDate(QDate::currentDate());
  dm->UpdateSIInvZ(z);
  EXPECT_EQ(scalar("SELECT COUNT(*) || ' ' || SUM(FLAG_WORK) FROM SI_INV_Z"), "3 1");
}

TEST_F(DirectOrders, AFailedBuyerSaveNeverShowsItsToken) {
  dm->DisConnectDB();
  // Code -1 breaks this constraint and makes the save fail.
  exec("ALTER TABLE SI_KLIENTS ADD CONSTRAINT CHK_SI_KLIENTS CHECK (CODE > 0)");
  TRecKlient k = TRecKlient::Create01(-1);
  k.Token = "secret-token-123";
  dm->UpdateSIKlients(k);
  // Checked first, because an empty error text would pass the next line without proving anything.
  EXPECT_FALSE(dm->lastError().isEmpty());
  EXPECT_FALSE(dm->lastError().contains("secret-token-123"));
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM SI_KLIENTS"), "0");
}

}  // namespace
