// The serial-number register: documents, items and serial numbers.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <future>
#include <thread>

#include "support/SqlFixture.h"
#include "base/messages/MessageBox.h"
#include "model/goods/RecGlass.h"

using namespace lmw;

namespace {

// The test with the uncommitted document writes this moment as text in its own INSERT, so the two
// must be changed together.
const TDateTime kSerialRegisterD = 45361.25;  // 10.03.2024 06:00

// Receives the rows of SelectInfo. Insert takes over each record, and the rows pile up until the
// caller drops the object.
struct Found {
  std::vector<std::unique_ptr<TRecSNInfo>> rows;
  bool Insert(std::unique_ptr<TRecSNInfo>&& r) {
    rows.push_back(std::move(r));
    return true;
  }
  // One word per row, for example "X-200/Телефон A5/20K": serial, item name, document number, then
  // K or M for the flags. Comparing one string checks content and order together.
  QString text() const {
    QStringList out;
    for (const auto& r : rows)
      out << QString("%1/%2/%3%4%5").arg(r->SN, r->SKUName).arg(r->DocN).arg(r->FlagDK ? "K" : "").arg(r->FlagDM ? "M" : "");
    return out.join(' ');
  }
};

class SerialRegister : public test::SqlFixture {};

TEST_F(SerialRegister, ADocumentAndAnItemAreMadeOnceAndKeptAsFirstStored) {
  const int32_t doc = dm->SelectDocID(15, kSerialRegisterD, "приход", "от поставщика");
  ASSERT_GT(doc, 0);
  // Number and date find the document. The new texts are ignored, and the stored ones stay as
  // first given.
  EXPECT_EQ(dm->SelectDocID(15, kSerialRegisterD, "другое", "другое"), doc);
  const int32_t otherDay = dm->SelectDocID(15, kSerialRegisterD + 1, "", "");
  EXPECT_GT(otherDay, 0);
  EXPECT_NE(otherDay, doc);
  // The condition on INFO leaves out the document of the other day, which was stored with empty
  // texts.
  EXPECT_EQ(scalar("SELECT COUNT(*) || ' ' || MIN(INFO) || ' ' || MIN(PRIM) FROM DOC WHERE NOM = 15 AND INFO > ''"),
            "1 приход от поставщика");

  const int32_t item = dm->SelectItemsID(doc, "Телефон", "10702030/1", "Китай", 700, 1);
  ASSERT_GT(item, 0);
  // The item is found by its document and the code 700, not by its name. The last argument, now 2,
  // is not stored either: ART3 stays 1.
  EXPECT_EQ(dm->SelectItemsID(doc, "Другое имя", "", "", 700, 2), item);
  EXPECT_NE(dm->SelectItemsID(otherDay, "Телефон", "", "", 700, 0), item);
  EXPECT_EQ(scalar("SELECT NAME || ' ' || GTD || ' ' || REGION || ' ' || ART3 FROM ITEMS WHERE ID = " +
                   QString::number(item)),
            "Телефон 10702030/1 Китай 1");
}

TEST_F(SerialRegister, SerialNumbersOfAnItemAreAddedEmptyThenStoredAndDeleted) {
  const int32_t item = dm->SelectItemsID(dm->SelectDocID(15, kSerialRegisterD, "", ""), "Телефон", "", "", 700, 0);
  const int32_t other = dm->SelectItemsID(dm->SelectDocID(16, kSerialRegisterD, "", ""), "Часы", "", "", 701, 0);
  dm->InsertSN(item);
  dm->InsertSN(item);
  dm->InsertSN(other);
  // Expects the query to arrive closed, so opening and closing it is the caller's part. The map
  // sorts by ID, which lets the test pick two different rows below.
  auto list = [&](int32_t id) {
    fb::Query* q = dm->SelectSN(id);
    EXPECT_NE(q, nullptr);
    std::map<int32_t, QString> rows;
    if (!q) return rows;
    EXPECT_FALSE(q->isOpen());
    for (q->open(); !q->eof(); q->next()) rows[q->asInt("ID")] = q->asText("SN");
    q->close();
    return rows;
  };
  auto rows = list(item);
  ASSERT_EQ(rows.size(), 2u);
  for (const auto& [id, sn] : rows) EXPECT_EQ(sn, "");
  const int32_t first = rows.begin()->first, second = rows.rbegin()->first;
  dm->UpdateSN(first, "SN-0001");
  dm->DeleteSN(second);
  EXPECT_EQ(list(item), (std::map<int32_t, QString>{{first, "SN-0001"}}));
  EXPECT_EQ(list(other).size(), 1u);

  int counts[3] = {};
  int k = 0;
  // The three selects have all run before the loop opens the first query. The serials come to 2
  // because one of the three was deleted above.
  for (fb::Query* q : {dm->SelectDocAll(), dm->SelectItemsAll(), dm->SelectSrNumAll()}) {
    ASSERT_NE(q, nullptr);
    for (q->open(); !q->eof(); q->next()) ++counts[k];
    q->close();
    ++k;
  }
  EXPECT_EQ(counts[0], 2);
  EXPECT_EQ(counts[1], 2);
  EXPECT_EQ(counts[2], 2);
}

TEST_F(SerialRegister, TheSearchFindsSerialsAndWithTheFlagNamesByDocumentDate) {
  // The later document is made first and has the lower number, so only sorting by date puts the
  // other one in front.
  const int32_t late = dm->SelectDocID(20, kSerialRegisterD + 5, "", "");
  const int32_t early = dm->SelectDocID(21, kSerialRegisterD, "", "");
  auto serial = [&](int32_t item, const QString& sn) {
    dm->InsertSN(item);
    // InsertSN adds an empty serial and this fills it in. It hits just the new row as long as no
    // other serial is empty.
    exec(QString("UPDATE SRNUM SET SN = '%1' WHERE SN = ''").arg(sn));
  };
  // The last argument decides the flag in the result: 1 shows as K here, 2 as M for the watch.
  const int32_t phone = dm->SelectItemsID(late, "Телефон A5", "", "", 700, 1);
  const int32_t watch = dm->SelectItemsID(early, "Часы A5", "", "", 701, 2);
  dm->SelectItemsID(early, "Наушники A5", "", "", 702, 0);  // no serials: never found
  serial(phone, "X-200");
  serial(watch, "X-300");
  // Stored after X-300 but expected before it: within a document the rows are sorted by serial.
  serial(watch, "A5-100");

  struct Case {
    QString find;
    bool byName;
    QString rows;
  } cases[] = {
      {"", false, "A5-100/Часы A5/21M X-300/Часы A5/21M X-200/Телефон A5/20K"},
      {"", true, "A5-100/Часы A5/21M X-300/Часы A5/21M X-200/Телефон A5/20K"},
      {"A5", false, "A5-100/Часы A5/21M"},
      {"A5", true, "A5-100/Часы A5/21M X-300/Часы A5/21M X-200/Телефон A5/20K"},
      {"Наушники", true, ""},
      {"'%", true, ""},  // the text is a value, never SQL
  };
  for (const Case& c : cases) {
    Found L;
    dm->SelectInfo(c.find, c.byName, L);
    EXPECT_EQ(L.text(), c.rows) << c.find.toStdString() << " " << c.byName;
  }
  Found kept;
  dm->SelectInfo("X-2", false, kept);
  dm->SelectInfo("X-2", false, kept);  // the caller clears, not the search
  EXPECT_EQ(kept.rows.size(), 2u);
}

TEST_F(SerialRegister, AFailedAdditionIsShown) {
  // dm lets go of the database first, as a connection still using SRNUM could block the ALTER
  // TABLE. InsertSN is then called without an explicit connect.
  dm->DisConnectDB();
  exec("ALTER TABLE SRNUM ADD CONSTRAINT CHK_SRNUM CHECK (ID_SKU > 0)");
  // Records message boxes while it is in scope, so the test can count them and read their
  // captions.
  ScopedRecordingPresenter boxes;
  dm->InsertSN(-1);
  ASSERT_EQ(boxes.rec.journal.size(), 1);
  EXPECT_EQ(boxes.rec.journal[0].caption, "Сообщение");
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM SRNUM"), "0");
}

// Workstation A has stored the document but not committed yet when B,
// which did not see it, stores it too: B waits, meets the unique key and
// reads A's row.
TEST_F(SerialRegister, AStationThatMeetsAnotherStationsNewDocumentGetsItsID) {
  fb::Connection a;
  a.open(db.params);
  fb::Transaction ta(a, fb::TransOptions::write());
  fb::Query qa(a, &ta);
  qa.setSql("INSERT INTO DOC (ID, DAT, NOM, INFO) VALUES (77, '2024-03-10 06:00', 15, 'A')");
  qa.execute();

  TDataMod b;
  // Runs in a thread of its own, because the call can't return while the transaction of A holds
  // the key.
  std::future<int32_t> got = std::async(std::launch::async, [&] { return b.SelectDocID(15, kSerialRegisterD, "B", ""); });
  // Commit only once B is waiting on A's row.
  QElapsedTimer waited;
  waited.start();
  while (scalar("SELECT COUNT(*) FROM MON$STATEMENTS WHERE MON$STATE = 1 AND MON$SQL_TEXT CONTAINING 'INSERT INTO DOC'") ==
             "0" &&
         waited.elapsed() < 20000) {
  }
  ta.commit();
  EXPECT_EQ(got.get(), 77);
  EXPECT_EQ(scalar("SELECT COUNT(*) || ' ' || MIN(INFO) FROM DOC"), "1 A");
  // Meeting the key is an expected course, so it must leave no error behind.
  EXPECT_EQ(b.lastError(), "");
}

TEST_F(SerialRegister, TwoStationsAskingForOneDocumentAtOnceGetOneRow) {
  TDataMod a, b;
  for (int32_t nom = 1; nom <= 5; ++nom) {
    std::promise<void> go;
    // Both threads wait on this shared future, so set_value releases them together. It is made
    // anew for each number because a promise can be fulfilled only once.
    std::shared_future<void> goF = go.get_future().share();
    auto ask = [&](TDataMod& d) {
      goF.wait();
      return d.SelectDocID(nom, kSerialRegisterD, "", "");
    };
    std::future<int32_t> ra = std::async(std::launch::async, ask, std::ref(a));
    std::future<int32_t> rb = std::async(std::launch::async, ask, std::ref(b));
    go.set_value();
    const int32_t ida = ra.get(), idb = rb.get();
    EXPECT_GT(ida, 0);
    // Either station may win the race; what counts is that both get the same ID.
    EXPECT_EQ(ida, idb) << nom;
  }
  EXPECT_EQ(scalar("SELECT COUNT(*) || ' ' || COUNT(DISTINCT NOM) FROM DOC"), "5 5");
}

}  // namespace
