// The veterinary tables of the main database, run through the same
// scenario as the local file that file mode keeps them in.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <functional>

#include "support/SqlFixture.h"
#include "base/dates/DateTime.h"
#include "db/DataModSQLite.h"
#include "model/exchange/RecMercuryOst.h"
#include "platform/lite/Lite.h"

using namespace lmw;

namespace {

// One storage of the veterinary work, as the window sees either module.
struct VetStore {
  // kl and org take the same record type, and the call decides where the data goes: an ItemsGUID
  // passed to kl reads back as ItemsGUID, one passed to org reads back as OwnerGUID.
  std::function<void(const TRecMercuryKl&)> kl, org;
  std::function<TRecMercuryKl(int32_t)> selKl;
  std::function<void(const QString&, const QString&)> mera;
  // Both take the record by non-const reference, so a caller must pass a named variable and not a
  // temporary.
  std::function<void(TRecMercuryOst&)> tov, tovLocal;
  // Stock entries of the firm: guid -> bound goods code.
  std::function<QMap<QString, int32_t>()> entries;
  std::function<void(const TRecMercuryDoc&)> doc;
  std::function<void(int32_t)> delDoc;
  std::function<void(const TRecMercuryDocItem&)> item;
  // Goods codes of one document's lines in ascending order, so the row order of either database
  // does not affect a comparison.
  std::function<QList<int32_t>(int32_t)> items;
};

// The stock callables of both stores pass this same pair when writing and when reading; with a
// different pair, entries() would be asking for other stock than tov wrote.
const QString kOwner = QStringLiteral("owner-1"), kItems = QStringLiteral("ent-1");

class Mercury : public test::SqlFixture {
 protected:
  // Declared before lite on purpose of lifetime: members are destroyed in reverse order, so the
  // database object goes first and the folder holding its file is removed after it.
  QTemporaryDir local;
  std::unique_ptr<TDataModSQLite> lite;

  // The callables capture this and use dm at the time of the call, so the returned store must not
  // outlive the fixture.
  VetStore main() {
    VetStore s;
    s.kl = [this](const TRecMercuryKl& r) { dm->UpdateMercuryKl(r); };
    s.org = [this](const TRecMercuryKl& r) { dm->UpdateMercuryOrg(r); };
    s.selKl = [this](int32_t c) { return dm->SelectMercuryKl(c); };
    s.mera = [this](const QString& g, const QString& n) { dm->UpdateMercuryMera(g, n); };
    s.tov = [this](TRecMercuryOst& r) { dm->UpdateMercuryTov(r, kOwner, kItems); };
    s.tovLocal = [this](TRecMercuryOst& r) { dm->UpdateMercuryTovLocal(r, kOwner, kItems); };
    s.entries = [this] {
      QMap<QString, int32_t> out;
      // The query arrives unopened and may be null. Null gives an empty map, which the comparison
      // in the scenario then reports as missing entries.
      fb::Query* q = dm->SelectMercuryTov(kOwner, kItems);
      if (!q) return out;
      for (q->open(); !q->eof(); q->next()) {
        const TRecMercuryOst r = TDataMod::FieldsToMercuryOst(*q);
        // insert replaces the value of an existing key, so a guid listed twice would appear once,
        // with the code of its last row.
        out.insert(r.TovGUID, r.LocalCode);
      }
      q->close();
      return out;
    };
    s.doc = [this](const TRecMercuryDoc& r) { dm->UpdateMercuryDocLocal(r); };
    s.delDoc = [this](int32_t n) { dm->DeleteMercuryDoc(n); };
    s.item = [this](const TRecMercuryDocItem& r) { dm->UpdateMercuryDocItemLocal(r); };
    s.items = [this](int32_t n) {
      QList<int32_t> out;
      fb::Query* q = dm->SelectMercuryDocItem(n);
      if (!q) return out;
      for (q->open(); !q->eof(); q->next()) out << TDataMod::FieldsToMercuryDocItem(*q).LocalCode;
      q->close();
      std::sort(out.begin(), out.end());
      return out;
    };
    return s;
  }

  // The callables hold a raw pointer to the object owned by lite. A second call to file() would
  // destroy that object, leaving a store returned earlier with a dangling pointer.
  VetStore file() {
    lite = std::make_unique<TDataModSQLite>(local.filePath("DopInfKl.db"));
    TDataModSQLite* d = lite.get();
    VetStore s;
    s.kl = [d](const TRecMercuryKl& r) { d->UpdateMercuryKl(r); };
    s.org = [d](const TRecMercuryKl& r) { d->UpdateMercuryOrg(r); };
    s.selKl = [d](int32_t c) { return d->SelectMercuryKl(c); };
    s.mera = [d](const QString& g, const QString& n) { d->UpdateMercuryMera(g, n); };
    s.tov = [d](TRecMercuryOst& r) { d->UpdateMercuryTov(r, kOwner, kItems); };
    s.tovLocal = [d](TRecMercuryOst& r) { d->UpdateMercuryTovLocal(r, kOwner, kItems); };
    s.entries = [d] {
      QMap<QString, int32_t> out;
      auto t = d->SelectMercuryTov(kOwner, kItems);
      if (!t) return out;
      // Unlike the query in main(), this result already stands on its first row, so the loop
      // starts without an open call.
      for (; !t->eof(); t->next()) out.insert(t->asText("TOV_GUID"), int32_t(t->asInt64("LOCAL_CODE")));
      return out;
    };
    s.doc = [d](const TRecMercuryDoc& r) { d->UpdateMercuryDocLocal(r); };
    s.delDoc = [d](int32_t n) { d->DeleteMercuryDoc(n); };
    s.item = [d](const TRecMercuryDocItem& r) { d->UpdateMercuryDocItemLocal(r); };
    s.items = [d](int32_t n) {
      QList<int32_t> out;
      auto t = d->SelectMercuryDocItem(n);
      if (!t) return out;
      for (; !t->eof(); t->next()) out << int32_t(t->asInt64("LOCAL_CODE"));
      std::sort(out.begin(), out.end());
      return out;
    };
    return s;
  }
};

// LocalCode is left as Create01 sets it, so an entry built here carries no goods binding of its
// own; a test that wants one assigns it afterwards.
TRecMercuryOst entry(const QString& guid, const QString& unit, double kol) {
  TRecMercuryOst r = TRecMercuryOst::Create01();
  r.TovGUID = guid;
  r.TovName = "Сыр " + guid;
  r.TovMeraGUID = unit;
  r.Kol = kol;
  r.TovProdDat = fromQDate(QDate(2024, 2, 1));
  r.TovExpDat = fromQDate(QDate(2024, 5, 1));
  return r;
}

// TovGUID is "t1" whatever the code, so lines with different goods codes, such as 2001 and 2002,
// refer to the same stock entry.
TRecMercuryDocItem mercuryLine(int32_t doc, int32_t code) {
  TRecMercuryDocItem r = TRecMercuryDocItem::Create01();
  r.DocNom = doc;
  r.LocalCode = code;
  r.TovGUID = QStringLiteral("t1");
  r.Kol = 2;
  return r;
}

// The steps build on one another within one database: the unit must be saved before entries() is
// read, and the binding must exist before the stock is reloaded.
void scenario(VetStore s) {
  // The enterprise, then the business entity: each keeps the other's columns.
  TRecMercuryKl ent = TRecMercuryKl::Create01();
  ent.LocalCode = 1501;
  ent.ItemsGUID = "ent-of-client";
  ent.ItemsName = "Магазин";
  s.kl(ent);
  TRecMercuryKl owner = TRecMercuryKl::Create01();
  owner.LocalCode = 1501;
  owner.ItemsGUID = "owner-of-client";
  owner.ItemsName = "ООО Клиент";
  // Same code 1501 as the enterprise above. If this call wrote the plain Items columns,
  // "ent-of-client" would be lost and the first check below would fail.
  s.org(owner);
  const TRecMercuryKl back = s.selKl(1501);
  EXPECT_EQ(back.ItemsGUID, "ent-of-client");
  EXPECT_EQ(back.ItemsName, "Магазин");
  EXPECT_EQ(back.OwnerGUID, "owner-of-client");
  EXPECT_EQ(back.LocalCode, 1501);
  // A code without a row gives a record whose LocalCode is -1, and that value is how a caller
  // tells that nothing was found.
  EXPECT_EQ(s.selKl(1502).LocalCode, -1);

  // Stock reloaded from the service keeps the binding to goods; an entry
  // whose unit is not known is not listed.
  s.mera("kg", "килограмм");
  // Only "kg" has been given a name, so t1 can be listed while t2, with unit "box", is saved but
  // stays out of entries().
  TRecMercuryOst a = entry("t1", "kg", 10), b = entry("t2", "box", 3);
  s.tov(a);
  s.tov(b);
  TRecMercuryOst bind = a;
  bind.LocalCode = 2001;
  bind.LocalName = "Сыр";
  s.tovLocal(bind);
  // This record does not carry code 2001. The reload must therefore leave the stored binding
  // alone: copying LocalCode from the record would turn the expected {t1: 2001} into something
  // else.
  TRecMercuryOst again = entry("t1", "kg", 7);
  s.tov(again);
  EXPECT_EQ(s.entries(), (QMap<QString, int32_t>{{"t1", 2001}}));

  // A document deleted and loaded again holds only the invoice's lines now.
  TRecMercuryDoc d = TRecMercuryDoc::Create01();
  d.DocNom = 77;
  d.DocDat = fromQDate(QDate(2024, 3, 9));
  s.doc(d);
  s.item(mercuryLine(77, 2001));
  s.item(mercuryLine(77, 2002));
  EXPECT_EQ(s.items(77), (QList<int32_t>{2001, 2002}));
  s.delDoc(77);
  s.doc(d);
  s.item(mercuryLine(77, 2001));
  EXPECT_EQ(s.items(77), (QList<int32_t>{2001}));
}

TEST_F(Mercury, TheMainDatabaseFollowsTheScenario) {
  scenario(main());
  // The write callables return nothing, so a refused write is seen only in this counter or in the
  // values read back.
  EXPECT_EQ(dm->errorCount(), 0) << dm->lastError().toStdString();
}

TEST_F(Mercury, TheLocalFileFollowsTheSameScenario) {
  scenario(file());
  // lite is null until file() has run, so this check has to come after the scenario.
  EXPECT_EQ(lite->errorCount(), 0) << lite->lastError().toStdString();
}

// A request goes new -> sent -> completed; the lines get their certificates.
TEST_F(Mercury, DocumentStatesAndInvoiceLinesForTheService) {
  // The two invoices have the same dates, firm and warehouse code but different clients: 1501 gets
  // an enterprise below, 1600 never does. That difference alone decides which list they appear in.
  exec("INSERT INTO NZ (NZ_ID, NZ_N, NZ_DAT, NZ_DATR, NZ_KOD, NZ_H, NZ_ORG_CODE, NZ_F1) "
       "VALUES (7, 77, '2024-03-09', '2024-03-11', 1501, 1, 101, 1)");
  exec("INSERT INTO NZ (NZ_ID, NZ_N, NZ_DAT, NZ_DATR, NZ_KOD, NZ_H, NZ_ORG_CODE, NZ_F1) "
       "VALUES (8, 78, '2024-03-09', '2024-03-11', 1600, 1, 101, 1)");
  // The NT lines are attached by the id read back through the invoice number, so they fit the rows
  // even if the stored ids are not the 7 and 8 given above.
  const QString id77 = scalar("SELECT NZ_ID FROM NZ WHERE NZ_N = 77");
  const QString id78 = scalar("SELECT NZ_ID FROM NZ WHERE NZ_N = 78");
  exec("INSERT INTO NT (ID, NN, NAME, KOL) VALUES (" + id77 + ", 2001, 'Сыр', 2)");
  exec("INSERT INTO NT (ID, NN, NAME, KOL) VALUES (" + id78 + ", 2001, 'Сыр', 1)");
  VetStore s = main();
  TRecMercuryKl ent = TRecMercuryKl::Create01();
  ent.LocalCode = 1501;
  ent.ItemsGUID = "ent-of-client";
  s.kl(ent);
  TRecMercuryOst a = entry("t1", "kg", 10);
  a.LocalCode = 2001;
  s.tov(a);
  s.tovLocal(a);

  // Gives one string per invoice: number, the client's enterprise guid, count of documents.
  // "78::0" is an invoice whose client has no guid and which has no document yet. The query is
  // closed before returning, so it can be run again.
  auto invoices = [&](fb::Query* q) {
    QStringList out;
    if (!q) return out;
    for (q->open(); !q->eof(); q->next())
      out << QString("%1:%2:%3").arg(q->asInt("NZ_N")).arg(q->asText("ITEMS_GUID")).arg(q->asInt("DOC_COUNT"));
    q->close();
    return out;
  };
  // TDateTime counts in days, so adding 1 gives March 10 and adding 3 gives March 12.
  const TDateTime mar9 = fromQDate(QDate(2024, 3, 9)), mar10 = mar9 + 1, mar12 = mar9 + 3;
  // Linked clients only; by delivery date the invoice falls two days later.
  EXPECT_EQ(invoices(dm->SelectDocForMercury(mar9 + 0.5, mar10, kOwner, kItems, 101, 1, false)),
            QStringList({"77:ent-of-client:0"}));
  EXPECT_TRUE(invoices(dm->SelectDocForMercury(mar9, mar10, kOwner, kItems, 101, 1, true)).isEmpty());
  // Delivery is on March 11, which lies outside March 9 to 10 but inside March 10 to 12.
  EXPECT_EQ(invoices(dm->SelectDocForMercury(mar10, mar12, kOwner, kItems, 101, 1, true)).size(), 1);
  EXPECT_EQ(invoices(dm->SelectAllDocForMercury(mar9, mar10, kOwner, kItems, 101, 1)),
            QStringList({"77:ent-of-client:0", "78::0"}));
  EXPECT_TRUE(invoices(dm->SelectDocForMercury(mar9, mar10, kOwner, kItems, 102, 1, false)).isEmpty());

  TRecMercuryDoc d = TRecMercuryDoc::Create01();
  d.DocNom = 77;
  d.DocDat = mar9;
  // Firm 101 and code 1 repeat NZ_ORG_CODE and NZ_H of invoice 77. Once the document is saved, the
  // count in the list goes from 0 to 1.
  d.LocalOrgCode = 101;
  d.LocalShCode = 1;
  s.doc(d);
  s.item(mercuryLine(77, 2001));
  EXPECT_EQ(invoices(dm->SelectDocForMercury(mar9, mar10, kOwner, kItems, 101, 1, false)),
            QStringList({"77:ent-of-client:1"}));
  d.ReqID = "app-5";
  d.ReqStatus = "IN_PROCESS";
  // Both calls address the same document; the second must overwrite the first, so the status read
  // back is COMPLETED and the request id is still app-5.
  dm->UpdateMercuryDocResult(d);
  d.ReqStatus = "COMPLETED";
  dm->UpdateMercuryDocResult(d);
  TRecMercuryDocItem done = mercuryLine(77, 2001);
  done.DocGUID = "cert-1";
  dm->UpdateMercuryDocItemResult(77, done);
  fb::Query* q = dm->SelectMercuryDoc(mar9 + 0.5, mar10, 101, 1);
  ASSERT_NE(q, nullptr);
  q->open();
  ASSERT_FALSE(q->eof());
  const TRecMercuryDoc got = TDataMod::FieldsToMercuryDoc(*q);
  q->close();
  EXPECT_EQ(got.ReqID, "app-5");
  EXPECT_EQ(got.ReqStatus, "COMPLETED");
  q = dm->SelectMercuryDocDD(mar10, mar12, 101, 1);
  ASSERT_NE(q, nullptr);
  q->open();
  ASSERT_FALSE(q->eof());
  // d never gets a delivery date in this test, so March 11 can only come from NZ_DATR of invoice
  // 77.
  EXPECT_EQ(TDataMod::FieldsToMercuryDoc(*q).DocDatR, fromQDate(QDate(2024, 3, 11)));
  q->close();
  EXPECT_EQ(scalar("SELECT DOC_GUID FROM MERCURY_DOC_ITEM WHERE DOC_NOM = 77"), "cert-1");
  dm->DeleteMercuryDocItem(done);
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM MERCURY_DOC_ITEM"), "0");
  dm->DeleteMercuryKl(1501);
  EXPECT_EQ(dm->SelectMercuryKl(1501).LocalCode, -1);
  dm->DeleteMercuryTovLocal(a, kOwner, kItems);
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM MERCURY_TOV"), "0");
  EXPECT_EQ(dm->errorCount(), 0) << dm->lastError().toStdString();
}

}  // namespace
