// The supplier mailing on a data folder the program made itself (goods from
// 1001, the first card in stock, documents of yesterday and today, a second
// account): the supplier the new cards took in the mailing list, its stock
// report mailed to a loopback mail server, the report's figures worked by
// hand.
#include <gtest/gtest.h>

#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>

#include "OrderTestSupport.h"
#include "base/text/CodePage.h"
#include "base/SharedBuffers.h"
#include "exchange/ProgramFolderEnv.h"
#include "exchange/orders/mailing/SupplierMail.h"
#include "exchange/orders/ui/FormSendPst.h"
#include "platform/SmtpLoopback.h"
#include "platform/ini/IniFile.h"
#include "platform/sys/SecretBox.h"
#include "shell/Config.h"

namespace lmw::test {
namespace {

using namespace lmw::orders;

class ProgramFolderSendPst : public ProgramFolderExchange {
 protected:
  std::unique_ptr<LoopbackSmtp> server;
  void SetUp() override {
    ProgramFolderExchange::SetUp();
    if (HasFatalFailure()) return;
    server = std::make_unique<LoopbackSmtp>(QStringLiteral("shop"), QStringLiteral("s3cret"));
    Globals& g = globals();
    g.MailSMTP = QStringLiteral("127.0.0.1");
    g.MailPort = QString::number(server->port());
    g.MailUser = QStringLiteral("shop");
    g.MailPas = sys::SecretBox::forInstallation(g.DirCommon).seal(QStringLiteral("s3cret"));
    g.MailAdres = QStringLiteral("shop@firm.ru");
    GlobalIni().writeInteger(QStringLiteral("Mail"), QStringLiteral("StopInt"), 0);
    ClearOstSpecBuf();
    ClearOstSpecPstBuf();
  }
  void TearDown() override {
    server.reset();
    ProgramFolderExchange::TearDown();
  }
};

TEST_F(ProgramFolderSendPst, TheCardsSupplierGetsItsStockReport) {
  TRecPstMail r;
  r.setCode(1002);
  r.setName(QStringLiteral("Поставщик"));
  r.setPstMail(QStringLiteral("supplier@x.ru"));
  SavePstMail({r});
  TFormSendPst w;
  w.FlagAutoRep = true;
  w.show();
  ASSERT_EQ(w.StGEdit->Count(), 1);
  w.SendAll();
  EXPECT_EQ(w.jobExitCode(), 0);
  const auto msgs = server->messages();
  ASSERT_EQ(msgs.size(), 1);
  EXPECT_EQ(msgs[0][QStringLiteral("rcpt")].toArray().first().toString(), QStringLiteral("supplier@x.ru"));
  QString text;
  QStringList names;
  for (const auto& a : msgs[0][QStringLiteral("attachments")].toArray()) {
    names << a.toObject()[QStringLiteral("name")].toString();
    if (names.last().endsWith(QStringLiteral(".txt")))
      text = cp::fromCp1251(QByteArray::fromBase64(a.toObject()[QStringLiteral("b64")].toString().toLatin1()));
  }
  names.sort();
  EXPECT_EQ(names, (QStringList{QStringLiteral("1002.htm"), QStringLiteral("1002.txt")}));
  // By hand, the main warehouse: 20 of each received, the tea's 7 left and
  // its 5 sold yesterday, the coffee's 18 left; left 7 x 40 + 18 x 80 = 1720
  // bought, 7 x 100 + 18 x 200 = 4300 sold; yesterday's 5 teas 200 and 500.
  EXPECT_TRUE(text.contains(QStringLiteral("Остатки товаров поставщика Покупатель/1002/ на 15.03.24"))) << text.toStdString();
  EXPECT_TRUE(QRegularExpression(QStringLiteral("\\n Кофе_+ +20 +18 +- ")).match(text).hasMatch()) << text.toStdString();
  EXPECT_TRUE(QRegularExpression(QStringLiteral("\\n Чай_+ +20 +7 +5 ")).match(text).hasMatch()) << text.toStdString();
  EXPECT_TRUE(QRegularExpression(QStringLiteral("Остаток +1720.00 / +4300.00 +Продажа +200.00 / +500.00")).match(text).hasMatch())
      << text.toStdString();
  EXPECT_TRUE(QDir(globals().DirTemp + QStringLiteral("/Mail")).isEmpty());
}

}  // namespace
}  // namespace lmw::test
