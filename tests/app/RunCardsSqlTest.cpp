// Writers of several families that ask a card for each document or client
// they write, in database mode: their statements do not grow with the
// clients (3, then 30 clients each with an invoice), and what they write
// names each client as its card does.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <vector>

#include "base/Dates.h"
#include "base/Globals.h"
#include "clients/KlientDir.h"
#include "db/DataMod.h"
#include "exchange/makers/engine/MakerRun.h"
#include "exchange/makers/xml/XmlSets.h"
#include "exchange/outside/ExpXML.h"
#include "model/reports/RepBookPok.h"
#include "platform/fb/Query.h"
#include "reports/framework/RepConditions.h"
#include "reports/registers/ListNk.h"
#include "reports/settlements/books/TaxBooks.h"
#include "shell/ParamRec.h"
#include "store/records/RecordsDocs.h"
#include "support/ScopedKlientDir.h"
#include "support/SqlFixture.h"

using namespace lmw;

namespace {

// Counts the database statements that four writers run for 3 clients and again for 30, and fails
// when the two counts differ. The fixture stores an account, an organisation and a group, then
// growTo adds clients with one invoice each and installs a new client directory. Each table entry
// runs its writer and compares the output with values computed from the client's index, so the
// checks hold for both sizes. The directory is reached through a global pointer but owned by the
// fixture, so it is uninstalled before it is destroyed.
const TDateTime kDay = EncodeDateSafe(5, 3, 24);

// The quotes test the escaping: the purchases and sales file has to write them as entities in an
// attribute, while the QLX document keeps them as they are in element text.
QString buyerName(int i) { return QStringLiteral("Покупатель №%1 \"Угол\"").arg(i); }
QString buyerInn(int i) { return QStringLiteral("77%1").arg(i, 8, 10, QLatin1Char('0')); }

class RunCardsSql : public test::SqlFixture {
 protected:
  QTemporaryDir work;
  std::unique_ptr<TKlientDir> dir;
  int clients = 0;

  void SetUp() override {
    test::SqlFixture::SetUp();
    Globals& g = globals();
    g.DirBase = g.DirCommon = g.DirTemp = work.path();
    g.RepSQLMode = true;
    g.FlagVideoS = false;
    Pk account = Pk::empty();
    account.setKod(1);
    account.setName(QStringLiteral("Склад основной"));
    account.setOrgCode(101);
    ASSERT_TRUE(dm->InsertKlient(1, account, true));
    Pk org = Pk::empty();
    org.setKod(101);
    org.setName(QStringLiteral("ООО Первая"));
    ASSERT_TRUE(dm->InsertKlient(4, org, true));
    Pk group = Pk::empty();
    group.setKod(101);
    group.setName(QStringLiteral("Оптовики"));
    ASSERT_TRUE(dm->InsertKlient(3, group, true));
    DataMod().DisConnectDB();
  }
  void TearDown() override {
    test::uninstallKlientDir();
    dir.reset();
    DataMod().DisConnectDB();
  }

  // Clients up to n, each with one invoice on 05.03.2024 of one line.
  void growTo(int n) {
    // Starts after the clients already stored: growTo(3) makes 1 to 3 and growTo(30) then adds 4
    // to 30, so no code is inserted twice.
    for (int i = clients + 1; i <= n; ++i) {
      Pk c = Pk::empty();
      c.setKod(1000 + i);
      c.setHh(1000 + i);
      c.setGrKod(101);
      c.setName(buyerName(i));
      c.setInn(buyerInn(i));
      // Odd clients get this number and even ones an empty string, so the writers meet both cases;
      // the checks below rely on the same parity.
      c.setKpp(i % 2 ? QStringLiteral("770101001") : QString());
      c.setAdress(QStringLiteral("ул. Садовая, %1").arg(i));
      ASSERT_TRUE(dm->InsertKlient(2, c, true)) << dm->lastError().toStdString();
      // Posted on account 1, 2 at 59 with 20 % VAT.
      Naklad_1 z;
      // The invoice number is the client's index, which lets the register check derive the buyer's
      // tax number from the row's n alone.
      z.setN(i), z.setD(5), z.setM(3), z.setG(24), z.setKurs(1);
      z.setF1(true), z.setF2(true), z.setH(1), z.setKod(1000 + i);
      std::vector<Prihod_2> lines(1);
      Prihod_2& t = lines[0];
      t.setNn(10000 + i), t.setS(1), t.setName(QStringLiteral("Товар %1").arg(i));
      t.setKol(2), t.setCzg(59), t.setCen(50), t.setPnds(20);
      ASSERT_GT(DataMod().SaveNewNkl(z, lines), 0) << DataMod().lastError().toStdString();
    }
    clients = n;
    // The directory is built anew after the inserts. The old one is uninstalled first, because the
    // assignment to dir destroys it.
    test::uninstallKlientDir();
    dir = std::make_unique<TKlientDir>();
    dir->Init();
    SetKlientDir(dir.get());
  }
};

struct Writer {
  const char* name;
  // Runs the writer and checks what it wrote for the fixture's clients.
  std::function<void(int clients)> run;
};

// Sets the period in the shared parameter record to 1 to 31 March 2024, around the invoices of 5
// March. The register's Work takes no period as an argument, so this has to run before it.
void march() {
  TParamRec& p = reports::ParamRec();
  p.db = 1, p.mb = 3, p.gb = 24;
  p.de = 31, p.me = 3, p.ge = 24;
  p.h = -1;
}

std::vector<Writer> writers(const QString& folder) {
  return {
      {"the purchases and sales file",
       [folder](int n) {
         outside::TExpXMLConditions c;
         c.datb = EncodeDateSafe(1, 3, 24);
         c.date = EncodeDateSafe(31, 3, 24);
         c.FileName = folder;
         int lines = 0;
         const QString path = outside::ExportPurchasesSales(c, QDateTime(QDate(2024, 3, 15), QTime(10, 0)), &lines);
         QFile f(path);
         ASSERT_TRUE(f.open(QIODevice::ReadOnly));
         const QString xml = QString::fromUtf8(f.readAll());
         EXPECT_EQ(lines, n);
         // Each invoice's line must carry the account and its organisation. The organisation is
         // stored under code 101 and appears in the file as SOrgCode 1.
         EXPECT_EQ(xml.count(QStringLiteral("SCode=\"1\" SName=\"Склад основной\" SOrgCode=\"1\" SOrgName=\"ООО Первая\"")), n);
         for (int i = 1; i <= n; ++i)
           EXPECT_TRUE(xml.contains(QStringLiteral("KlCode=\"%1\" KlName=\"Покупатель №%2 &quot;Угол&quot;\"").arg(1000 + i).arg(i)))
               << i;
       }},
      {"the QLX sales document",
       [](int n) {
         maker::MakerRun run;
         run.datb = EncodeDateSafe(1, 3, 24);
         run.date = EncodeDateSafe(31, 3, 24);
         run.settings.values[QStringLiteral("Code")] = QStringLiteral("Q12");
         maker::QlxGuids ids;
         const QString xml = QString::fromUtf8(maker::QlxSalesBytes(run, ids));
         // Joins code and name with the exact line break and tabs, so a match proves that the name
         // stands right after its own client's code.
         const QString in = QStringLiteral("</Код>\r\n\t\t\t");
         for (int i = 1; i <= n; ++i) {
           const QString code = QStringLiteral("<Код>%1").arg(1000 + i) + in;
           const QString name = QStringLiteral("<Наименование>%1</Наименование>\r\n\t\t\t").arg(buyerName(i));
           EXPECT_TRUE(xml.contains(code + name + QStringLiteral("<ИНН>%1</ИНН>").arg(buyerInn(i)))) << i;
           EXPECT_TRUE(xml.contains(code + name + QStringLiteral("<НаименованиеПолное>%1</НаименованиеПолное>\r\n\t\t\t")
                                                      .arg(buyerName(i)) +
                                    QStringLiteral("<АдресДоставкиТТ>ул. Садовая, %1</АдресДоставкиТТ>").arg(i)))
               << i;
         }
         // Only odd clients have this number: 3 clients give (3 + 1) / 2 = 2 occurrences and 30
         // give 31 / 2 = 15.
         EXPECT_EQ(xml.count(QStringLiteral("<КПП>770101001</КПП>")), (n + 1) / 2);
       }},
      {"the invoice register with the buyers' tax numbers",
       [](int n) {
         march();
         reports::TListNk nk;
         nk.C.CBoxINN = true;
         nk.Work();
         ASSERT_EQ(int(nk.StGRep.size()), n);
         for (const TRecReport& r : nk.StGRep) EXPECT_EQ(r.DopInfo3, buyerInn(r.n)) << r.n;
       }},
      {"the sales book's grid",
       [](int n) {
         reports::TBookProd b;
         // The rows are made by hand with the client's code but no name or tax number, so InGrid
         // has to find these by the code.
         for (int i = 1; i <= n; ++i) {
           TRepBookProd r;
           r.k1 = kDay;
           r.n = i;
           r.kod = 1000 + i;
           r.k4 = r.SumMoney = 118;
           b.Rows.push_back(r);
         }
         b.InGrid();
         for (int i = 1; i <= n; ++i) {
           EXPECT_EQ(b.StGrid.cell(1, i), buyerName(i));
           EXPECT_EQ(b.StGrid.cell(2, i), buyerInn(i));
           EXPECT_EQ(b.StGrid.cell(3, i), i % 2 ? QStringLiteral("770101001") : QString());
         }
       }},
  };
}

}  // namespace

// Each writer's count at 30 clients must equal its count at 3 exactly; one statement per client
// would add 27 and fail. The uncounted run is repeated after growTo(30), as the client directory
// is new by then.
TEST_F(RunCardsSql, WritersAskNoMoreStatementsForMoreClients) {
  const QString folder = work.filePath(QStringLiteral("out"));
  QDir().mkpath(folder);
  const std::vector<Writer> table = writers(folder);
  std::vector<long long> few;
  const auto statements = [](const Writer& w, int n) {
    SCOPED_TRACE(w.name);
    // The first run makes what a run keeps between runs (the lasting
    // identifiers); the second is counted.
    w.run(n);
    const long long before = fb::Query::statementsRun();
    w.run(n);
    return fb::Query::statementsRun() - before;
  };
  growTo(3);
  for (const Writer& w : table) few.push_back(statements(w, 3));
  growTo(30);
  for (size_t i = 0; i < table.size(); ++i) EXPECT_EQ(statements(table[i], 30), few[i]) << table[i].name;
}
