// The regular reports on a data folder the program made itself (goods from
// 1001, the first card in stock, documents of yesterday and today, a second
// account): the monthly key's stock report of the main warehouse mailed to
// a loopback mail server, its CSV file read by Python's csv module and held
// to figures worked by hand.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonObject>

#include "OrderTestSupport.h"
#include "exchange/ProgramFolderEnv.h"
#include "exchange/orders/regular/RegularReports.h"
#include "exchange/orders/ui/FormAuto9x7.h"
#include "platform/SmtpLoopback.h"
#include "platform/sys/SecretBox.h"
#include "shell/WindowRegistry.h"
#include "shell/start/StartJobs.h"
#include "shell/start/StartKeys.h"

namespace lmw::test {
namespace {

using namespace lmw::orders;

class ProgramFolderRegularRep : public ProgramFolderExchange {
 protected:
  std::unique_ptr<LoopbackSmtp> server;
  shell::WindowRegistry saved = shell::windowRegistry();
  void SetUp() override {
    ProgramFolderExchange::SetUp();
    if (HasFatalFailure()) return;
    server = std::make_unique<LoopbackSmtp>(QStringLiteral("shop"), QStringLiteral("s3cret"));
    Globals& g = globals();
    g.OperGrupRights[0] = 1;  // every goods group
    g.MailSMTP = QStringLiteral("127.0.0.1");
    g.MailPort = QString::number(server->port());
    g.MailUser = QStringLiteral("shop");
    g.MailPas = sys::SecretBox::forInstallation(g.DirCommon).seal(QStringLiteral("s3cret"));
    g.MailAdres = QStringLiteral("shop@firm.ru");
    g.ShortDateFormat = QStringLiteral("dd.MM.yyyy");
    registerOrderWindows(shell::windowRegistry());
  }
  void TearDown() override {
    shell::windowRegistry() = saved;
    server.reset();
    ProgramFolderExchange::TearDown();
  }
};

TEST_F(ProgramFolderRegularRep, TheMonthlyStockReportCarriesTheMainWarehouse) {
  RegRepDef d;
  d.Name = QStringLiteral("Склад");
  d.TypeRep = 1;  // every month
  d.IntRep = 3;
  d.CodeRep = 1;  // stock
  d.EMail = QStringLiteral("boss@firm.ru");
  d.ShSet = QStringLiteral("0");
  SaveRegRep(d);
  QWidget owner;
  const auto out = shell::RunStartJob(shell::ParseStartKeys({QStringLiteral("REGREPM")}), &owner);
  ASSERT_TRUE(out.has_value());
  EXPECT_EQ(out->exitCode, 0) << out->log.join('\n').toStdString();
  const auto msgs = server->messages();
  ASSERT_EQ(msgs.size(), 2);
  QByteArray csv;
  for (const auto& m : msgs) {
    const QJsonObject a = m[QStringLiteral("attachments")].toArray()[0].toObject();
    if (a[QStringLiteral("name")].toString().endsWith(QStringLiteral(".csv")))
      csv = QByteArray::fromBase64(a[QStringLiteral("b64")].toString().toLatin1());
  }
  ASSERT_FALSE(csv.isEmpty());
  const QString path = tmp.path() + QStringLiteral("/got.csv");
  writeFile(path, csv);
  const QStringList rows =
      python(QStringLiteral("import csv,sys\nfor r in csv.reader(open(sys.argv[1],encoding='cp1251'),delimiter=';'):"
                            " print('|'.join(r[:10]))\n"),
             {path})
          .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  // By hand, the main warehouse today: the coffee's 18 at 200 (80 bought),
  // the tea's 7 of the first card at 100 (40 bought); the second account's
  // 4 teas are not in it.
  ASSERT_EQ(rows.size(), 3);
  EXPECT_EQ(rows[1], QStringLiteral("1|Кофе|18|1|18|-|-|3600,00|80,00|1440,00"));
  EXPECT_EQ(rows[2], QStringLiteral("2|Чай|7|1|7|-|-|700,00|40,00|280,00"));
}

}  // namespace
}  // namespace lmw::test
