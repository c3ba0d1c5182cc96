// A chain's XML order watched on a data folder the program made itself
// (goods from 1001, the first card in stock, documents of yesterday and
// today, a second account): Дубравник's order file written by Python in
// Windows-1251, its lines found by the cards' barcodes, one watcher cycle
// making the invoice of the store's own goods, read back by the invoice
// core, and the stock it took worked by hand.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "OrderTestSupport.h"
#include "base/text/CodePage.h"
#include "exchange/ProgramFolderEnv.h"
#include "exchange/orders/OrderWatchers.h"
#include "exchange/orders/members/MemberWatches.h"
#include "shell/Scheduler.h"

namespace lmw::test {
namespace {

using namespace lmw::orders;

class ProgramFolderMember : public ProgramFolderExchange {
 protected:
  std::unique_ptr<shell::ManualScheduler> sched;
  QString watched;
  void SetUp() override {
    ProgramFolderExchange::SetUp();
    if (HasFatalFailure()) return;
    EditCards(1001, [](Baz& b) { b.setName6(QStringLiteral("4600000010017")); });
    EditCards(1002, [](Baz& b) { b.setName6(QStringLiteral("4600000010024")); });
    Globals& g = globals();
    g.FlagAuto = false;
    g.AutoBl = g.AutoBQ = g.AutoBlAsFlag = false;
    g.ControlKol = true;
    g.DefKodPl = 1001;
    sched = std::make_unique<shell::ManualScheduler>(time.clock);
    shell::setScheduler(sched.get());
    watched = tmp.path() + QStringLiteral("/orders");
    QDir().mkpath(watched);
  }
  void TearDown() override {
    shell::setScheduler(nullptr);
    ProgramFolderExchange::TearDown();
  }
  // The main warehouse's stock of a code, over its cards.
  static double mainStock(double code) {
    TypedFile<Baz> baza(fileTable().baza);
    TypedFile<Kcc> kcc(fileTable().b_kcc);
    baza.open();
    kcc.open();
    double sum = 0;
    for (qint64 i = 1; i < baza.count(); ++i) {
      const Baz b = baza.read(i);
      if (b.model() == code) sum += kcc.read(b.uk()).kol();
    }
    baza.close();
    kcc.close();
    return sum;
  }
};

// The shop's order of 2 teas and a coffee, and a barcode the store does
// not keep.
TEST_F(ProgramFolderMember, AnOrderByBarcodesBecomesAnInvoiceOfTheStoresGoods) {
  ASSERT_EQ(mainStock(1001), 7);
  ASSERT_EQ(mainStock(1002), 18);
  {
    QFile m(globals().DirCommon + QStringLiteral("/DubravKl.txt"));
    ASSERT_TRUE(m.open(QIODevice::WriteOnly));
    m.write(cp::toCp1251(QStringLiteral("S1=1002\r\n")));
  }
  const QString path = watched + QStringLiteral("/a.xml");
  python(QStringLiteral("import sys\nopen(sys.argv[1],'wb').write(('<?xml version=\"1.0\" encoding=\"windows-1251\"?>\\n'"
                        "+sys.argv[2]).encode('windows-1251'))\n"),
         {path, QStringLiteral("<Order><Invoice-Header><Номер>61</Номер></Invoice-Header>"
                               "<Invoice-Parties><Unit><ПодразделениеКод>S1</ПодразделениеКод></Unit></Invoice-Parties>"
                               "<Invoice-Lines>"
                               "<Line><Line-Item><ШК>4600000010017</ШК><НоменклатураНаименование>Чай</НоменклатураНаименование>"
                               "<Количество>2</Количество><Цена>100</Цена></Line-Item></Line>"
                               "<Line><Line-Item><ШК>4600000010024</ШК><НоменклатураНаименование>Кофе</НоменклатураНаименование>"
                               "<Количество>1</Количество><Цена>200</Цена></Line-Item></Line>"
                               "<Line><Line-Item><ШК>4600000099999</ШК><НоменклатураНаименование>Сахар</НоменклатураНаименование>"
                               "<Количество>1</Количество><Цена>50</Цена></Line-Item></Line>"
                               "</Invoice-Lines></Order>")});
  SaveFolderList(QStringLiteral("97"), {watched});
  std::unique_ptr<OrderWatch> w = MakeOrderWatch(97, false);
  w->ButTestClick();
  EXPECT_TRUE(w->LastError.isEmpty()) << w->LastError.toStdString();
  // A fourth invoice after the folder's three, to the mapped shop.
  const std::vector<Naklad_1> hs = storedHeaders();
  ASSERT_EQ(hs.size(), 4u);
  EXPECT_EQ(hs[3].n(), 4);
  EXPECT_EQ(hs[3].kod(), 1002);
  std::map<double, double> lines;
  for (const Prihod_2& l : invoiceLines(hs[3].n())) lines[l.nn()] += l.kol();
  EXPECT_EQ(lines, (std::map<double, double>{{1001, 2}, {1002, 1}}));
  // One record of the order's section 0 (the folder names no sections).
  ASSERT_EQ(w->Journal.Items.size(), 1u);
  EXPECT_EQ(w->Journal.Items[0].Rec.UID(), QStringLiteral("61_0"));
  // Posted: taken from the main warehouse.
  EXPECT_EQ(mainStock(1001), 5);
  EXPECT_EQ(mainStock(1002), 17);
  EXPECT_FALSE(QFile::exists(path));
  EXPECT_TRUE(QFile::exists(watched + QStringLiteral("/2024-03-15/a.xml")));
}

}  // namespace
}  // namespace lmw::test
