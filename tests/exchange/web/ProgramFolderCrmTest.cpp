// The CRM exchange on a data folder the program made itself (goods from
// 1001, the first card in stock, documents of yesterday and today, a
// second account, the buyer's payment of 200 in its money journal): a
// deal's payment and an expense from a loopback service booked after the
// folder's own money operation, once each, read back by Python's struct
// reader (read_portal.py money). The money operations are written in file
// mode only: the database side writes nothing and says so.
#include <gtest/gtest.h>

#include <QProcess>

#include "base/text/CodePage.h"
#include "clients/KlientEdit.h"
#include "exchange/ProgramFolderEnv.h"
#include "exchange/web/portal/Bitrix.h"
#include "platform/HttpLoopback.h"
#include "platform/ini/IniFile.h"
#include "store/FileTable.h"

namespace lmw::test {
namespace {

class ProgramFolderCrm : public ProgramFolderExchange {
 protected:
  void TearDown() override {
    GlobalIni().eraseSection(QStringLiteral("Bitrix"));
    ProgramFolderExchange::TearDown();
  }
  // "n KodI KodP Sum DocNom Coment Coment2" of every live money operation.
  static QStringList crmMoney() {
    QProcess p;
    p.start(QStringLiteral("python3"), {fixturePath(QStringLiteral("exchange/web/read_portal.py")), QStringLiteral("money"),
                                        fileTable().balans.path});
    EXPECT_TRUE(p.waitForFinished());
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    QStringList out;
    for (const QString& l : QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
      QMap<QString, QString> f;
      static const QRegularExpression field(QStringLiteral("(\\w+)=(.*?)(?= \\w+=|$)"));
      for (auto it = field.globalMatch(l); it.hasNext();) {
        const auto m = it.next();
        f[m.captured(1)] = m.captured(2).trimmed();
      }
      out << QStringList{f["n"], f["d"] + QLatin1Char('.') + f["m"], f["KodI"], f["KodP"], f["Sum"], f["DocNom"],
                         f["Coment"], f["Coment2"]}
                 .join(QLatin1Char(' '));
    }
    return out;
  }
};

// The firm keeps its expenses' parties in a group of its own, named in the
// CRM settings; the landlord is a client there. The service sends deal 77
// paid 1500 in cash on the 10th and expense 5, the rent of 3000 paid from
// the till to the landlord on the 12th. By hand: the buyer's payment stays
// operation 1; the deal becomes operation 2, from the payer the settings
// name (the one-time buyer 1001) to the money account the folder pays into,
// keyed by its payment number 1000077; the expense operation 3, from that
// account to the landlord, keyed by the expense's id 5. A second run books
// nothing again.
TEST_F(ProgramFolderCrm, ADealAndAnExpenseAreBookedAfterTheFoldersOwnPayment) {
  Pk costs;
  ASSERT_EQ(AddKlRecord(3, 0, 1, costs), KlAddResult::Added);
  costs.setName(QStringLiteral("Расходы"));
  ASSERT_TRUE(SaveKlRecord(3, costs));
  Pk landlord;
  ASSERT_EQ(AddKlRecord(2, costs.kod(), 0, landlord), KlAddResult::Added);
  landlord.setName(QStringLiteral("Аренда Плюс"));
  ASSERT_TRUE(SaveKlRecord(2, landlord));
  InstallKlientDir();
  KlientDir().ClearReadFlags();
  const QStringList before = crmMoney();
  ASSERT_EQ(before.size(), 1);
  EXPECT_EQ(before[0], QStringLiteral("1 15.3 1002 %1 200.00 0 оплата ").arg(globals().DefShMoney));

  const QByteArray deals =
      "<?xml version=\"1.0\" encoding=\"utf-8\"?><data><row><ID>77</ID><TITLE>Сделка 77</TITLE>"
      "<CATEGORY_ID>0</CATEGORY_ID><BEGINDATE>2024-03-01</BEGINDATE>"
      "<UF_CRM_1501067692>2024-03-10T12:00:00</UF_CRM_1501067692><UF_CRM_1572950206>1500|RUB</UF_CRM_1572950206>"
      "<UF_CRM_1572950571_VALUE>Наличные</UF_CRM_1572950571_VALUE><UF_CRM_1572950385>1</UF_CRM_1572950385>"
      "<UF_CRM_1572950695></UF_CRM_1572950695><UF_CRM_1501600586_VALUE>Карта</UF_CRM_1501600586_VALUE>"
      "<UF_CRM_1501227447>0</UF_CRM_1501227447></row></data>";
  const QByteArray expenses =
      R"([{"id":5,"docdate":"2024-03-12","id_klient_i":1,"id_klient_p":2,"prim":"аренда","sum_m":3000,)"
      R"("name_klient_i":"Касса","name_klient_p":" аренда плюс "}])";
  LoopbackHttp http({{200, deals}, {200, expenses}, {200, deals}, {200, expenses}});
  GlobalIni().writeString(QStringLiteral("Bitrix"), QStringLiteral("Server"), http.host());
  GlobalIni().writeString(QStringLiteral("Bitrix"), QStringLiteral("ServerCosts"), http.host());
  GlobalIni().writeString(QStringLiteral("Bitrix"), QStringLiteral("CodeCosts"), QString::number(costs.kod()));
  QStringList protocol;
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run);
    web::TBitrix crm([&](const QString& l) { protocol << l; });
    ASSERT_TRUE(crm.GetDeals()) << protocol.join('\n').toStdString();
    ASSERT_TRUE(crm.GetCosts()) << protocol.join('\n').toStdString();
    EXPECT_EQ(protocol.filter(QStringLiteral("Количество добавленных записей ") + (run == 0 ? "1" : "0")).size(), 2)
        << protocol.join('\n').toStdString();
    protocol.clear();
    const int32_t till = globals().DefShMoney;
    EXPECT_EQ(crmMoney(), (QStringList{before[0], QStringLiteral("2 10.3 1001 %1 1500.00 1000077 Сделка 77 ").arg(till),
                                       QStringLiteral("3 12.3 %1 %2 3000.00 0 аренда 5").arg(till).arg(landlord.kod())}));
  }
}

}  // namespace
}  // namespace lmw::test
