#pragma once
// A data folder the program made itself, as a new firm has it, for the
// exchanges that read the store: the store's own files, goods 1001 (Чай,
// price 100, purchase price 40) and 1002 (Кофе, 200 and 80), the buyer 1002
// entered in the client directory in the group a new store keeps (101).
// Yesterday (14.03.2024) 20 of each received from the one-time buyer's
// code 1001 and 5 teas sold to the buyer; today (the 15th) 3 teas and 2
// coffees sold to the buyer, 1 tea to the one-time buyer 1001 and 4 teas
// moved to the second account, and the buyer pays 200 of yesterday's
// invoice into the till. Every document is entered through its editor's
// core, saved and posted. By hand: tea 7 left on the main warehouse and 4
// on the second account, coffee 18; the buyer bought 500 yesterday and 700
// today, and owes 300 of yesterday's.
#include <gtest/gtest.h>

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <functional>
#include <map>
#include <memory>

#include "clients/KlientDir.h"
#include "db/DataMod.h"
#include "db/upkeep/StoreTransfer.h"
#include "clients/KlientEdit.h"
#include "docs/ProgramFolderDocs.h"
#include "docs/StoredGoods.h"
#include "docs/money/MoneyJournal.h"
#include "docs/transfers/VNkl.h"
#include "platform/fb/Connection.h"
#include "platform/fb/Query.h"
#include "platform/fb/Transaction.h"
#include "reports/ReportsFixture.h"
#include "shell/ParamRec.h"
#include "store/TypedFile.h"
#include "support/FbTempDb.h"
#include "support/SchemaTemplate.h"
#include "support/SharedState.h"
#include "support/StoredText.h"

namespace lmw::test {

// Every card of the code changed in the goods file.
inline void EditCards(double code, const std::function<void(Baz&)>& edit) {
  TypedFile<Baz> baza(fileTable().baza);
  baza.open();
  for (qint64 i = 0; i < baza.count(); ++i) {
    Baz b = baza.read(i);
    if (b.model() != code) continue;
    edit(b);
    baza.write(i, b);
  }
  baza.close();
}
// A card's purchase price set in the goods file, every card of the code.
inline void SetPurchasePrice(double code, double zc) {
  EditCards(code, [zc](Baz& b) { b.setZ_c(zc); });
}

class ProgramFolderExchange : public ProgramFolderDocs {
 protected:
  int group = 0;  // the goods group the new cards took
  // The folder moved into a new database by the program's own store
  // transfer (the directory, the goods, the documents); the exchanges then
  // read the database. The numbers the database gave the invoices, by day
  // and client ("yyyy-mm-dd/client"), for the references.
  QJsonObject toDatabase() {
    openNewDatabase();
    if (HasFatalFailure()) return {};
    Globals& g = globals();
    QStringList memo;
    TStoreTransfer t(DataMod(), memo);
    t.MoveKlient();
    t.MoveInitBaza();
    t.MoveBaza();
    t.MoveDoc();
    EXPECT_FALSE(memo.join('\n').contains(QStringLiteral("Ошибок"))) << memo.join('\n').toStdString();
    g.RepSQLMode = true;
    KlientDir().ClearReadFlags();
    fb::Connection c;
    c.open(fdb->params);
    fb::Transaction tr(c, fb::TransOptions::read());
    fb::Query q(c, &tr);
    q.setSql(QStringLiteral("SELECT CAST(NZ_DAT AS DATE) || '/' || NZ_KOD, NZ_N FROM NZ"));
    q.open();
    QJsonObject numbers;
    for (; !q.eof(); q.next()) numbers[q.asTextAt(0)] = q.asTextAt(1).toInt();
    q.close();
    return numbers;
  }
  // One value of the database the folder was moved into, read past the
  // program; `none` when there is no row.
  QString databaseValue(const QString& sql, const QString& none = QString()) {
    fb::Connection c;
    c.open(fdb->params);
    fb::Transaction tr(c, fb::TransOptions::read());
    fb::Query q(c, &tr);
    q.setSql(sql);
    q.open();
    const QString v = q.eof() ? none : test::storedText(q, q.fieldName(0));
    q.close();
    return v;
  }
  // Today's invoice to the buyer: number 2 of the record files, or, with
  // `sql`, the folder moved into the database and the number it gave.
  int32_t todaysInvoiceToBuyer(bool sql) {
    if (!sql) return 2;
    const QJsonObject numbers = toDatabase();
    EXPECT_EQ(numbers.size(), 3);
    KlientDir().Init();
    return numbers[QStringLiteral("2024-03-15/1002")].toInt();
  }
  void SetUp() override {
    freshSharedState();
    Globals& g = globals();
    g.FlagSQL = false;
    g.RepSQLMode = false;
    g.FlagStartDone = true;
    g.FlagVideoS = false;  // one user, no separation of operators' rights
    day(14);
    makeFolder();
    // The folder's own client directory, nothing put in its place.
    InstallKlientDir();
    KlientDir().ClearReadFlags();
    ASSERT_NO_FATAL_FAILURE(makeDocuments());
  }
  // The reports' period: March to today, the end day left out.
  static void marchToToday() {
    TParamRec& p = CurParamRec();
    p.db = 1, p.mb = 3, p.gb = 24;
    p.de = 16, p.me = 3, p.ge = 24;
  }
  // A payment of the client for an invoice into the till, entered in the
  // money journal as its "Добавить" does.
  static void pay(int32_t kod, int32_t invoice, double sum) {
    money::moneyHooks() = money::MoneyHooks();
    money::moneyState().reset();
    money::TMoneyJournal j;
    j.StGListSetData();
    auto& top = money::moneyState().TopSelRec;
    top.setCodeSdal(1);  // a client pays
    top.setKodKlSdal(kod);
    top.setCodePol(0);  // into an account
    top.setKodShPol(globals().DefShMoney);
    top.setCodeProv(2);
    ASSERT_GE(j.Insert([&](money::EditorKind) {
      TAccountRec& r = money::moneyState().AccEditRec;
      r.setSum(sum);
      r.setDNom(invoice);
      r.setComent(QStringLiteral("оплата"));
      return true;
    }),
              0);
  }
  void makeDocuments() {
    ASSERT_EQ(AddCardAsListDoes(QStringLiteral("Чай"), 100), 1001);
    ASSERT_EQ(AddCardAsListDoes(QStringLiteral("Кофе"), 200), 1002);
    SetPurchasePrice(1001, 40);
    SetPurchasePrice(1002, 80);
    {
      TypedFile<Baz> baza(fileTable().baza);
      baza.open();
      group = baza.read(1).s();
      ASSERT_EQ(baza.read(2).s(), group);
      baza.close();
    }
    // The buyer, entered in the directory in the group a new store keeps.
    Pk buyer;
    ASSERT_EQ(AddKlRecord(2, 101, 0, buyer), KlAddResult::Added);
    ASSERT_EQ(buyer.kod(), 1002);
    buyer.setName(QStringLiteral("Покупатель"));
    ASSERT_TRUE(SaveKlRecord(2, buyer));
    InstallKlientDir();
    KlientDir().ClearReadFlags();
    day(14);
    ASSERT_EQ(ReceiveEveryCard(QStringLiteral("20"), 1001), 2);
    ASSERT_NO_FATAL_FAILURE(sell({{1001, QStringLiteral("5")}}, 1002));
    day(15);
    ASSERT_NO_FATAL_FAILURE(sell({{1001, QStringLiteral("3")}, {1002, QStringLiteral("2")}}, 1002));
    ASSERT_NO_FATAL_FAILURE(sell({{1001, QStringLiteral("1")}}, 1001));
    ASSERT_NO_FATAL_FAILURE(transfer(1001, QStringLiteral("4")));
    // And the buyer pays 200 of yesterday's invoice.
    ASSERT_NO_FATAL_FAILURE(pay(1002, 1, 200));
    // The named lists of this folder, which has none yet (not an earlier
    // test's).
    namedLists() = NamedLists{};
  }
  // The folder read back apart from the program (fixture/folder.py): the
  // path of its description. Written again through Qt's JSON, which writes
  // a whole number without a fraction: the goods codes the store keeps as
  // reals come to the references as the integers their files show.
  QString description() {
    const QString path = tmp.path() + QStringLiteral("/folder.json");
    const QByteArray json = runFixture({reportFixture(QStringLiteral("folder.py")), globals().DirBase});
    writeFile(path, QJsonDocument::fromJson(json).toJson(QJsonDocument::Compact));
    return path;
  }
  // A reference's files ({name: base64}) decoded.
  static QMap<QString, QByteArray> files(const QByteArray& json) {
    QMap<QString, QByteArray> m;
    const QJsonObject o = QJsonDocument::fromJson(json).object();
    for (auto it = o.begin(); it != o.end(); ++it)
      m[it.key()] = QByteArray::fromBase64(it.value().toString().toLatin1());
    return m;
  }
};

}  // namespace lmw::test
