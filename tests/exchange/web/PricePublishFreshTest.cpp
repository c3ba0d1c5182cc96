// The web shop's price list on a folder the program made itself (goods
// from 1001, the first card received): the FTP password kept sealed in
// Global.ini reaches the loopback server opened, and a run without a
// template that works sends nothing, an earlier run's file included.
#include <gtest/gtest.h>

#include <QDir>
#include <QRegularExpression>

#include "base/text/CodePage.h"
#include "docs/StoredGoods.h"
#include "exchange/web/cloud/PricePublish.h"
#include "platform/fs/Path.h"
#include "platform/sys/SecretBox.h"
#include "support/FtpServer.h"
#include "support/TestUtil.h"

namespace lmw::test {
namespace {

// One line per item: code, name and stock.
const char* const kTemplate =
    "{ i = 0; ПОВТОРЯТЬ }\r\n#КОД_Т(i):5 #НАИМЕН(i) #КОЛ(i):4:0\r\n{ i = i + 1; ПОКА ; (i < КОЛ_СТР(0)) }\r\nНАЧАЛО КОНЕЦ";

class PricePublishFresh : public FreshFolderTest {
 protected:
  FtpServer srv;
  QStringList protocol;

  void SetUp() override {
    Globals& g = globals();
    g.FlagSQL = false;
    FreshFolderTest::SetUp();
    ASSERT_EQ(AddCardAsListDoes(QStringLiteral("Чай"), 100), 1001);
    ASSERT_EQ(ReceiveEveryCard(QStringLiteral("20"), 1001), 1);
    // The FTP settings as the configuration window's save leaves them: the
    // password sealed with the installation's key, in memory as in Global.ini.
    g.FTPServer = QStringLiteral("127.0.0.1:%1").arg(srv.port());
    g.FTPUser = srv.user();
    g.FTPPas = sys::SecretBox::forInstallation(g.DirCommon).seal(srv.password());
    g.FTPDir.clear();
    g.FTPPassive = true;
    ASSERT_TRUE(sys::SecretBox::isSealed(g.FTPPas));
  }
  QString common(const char* name) const { return fs::joinPath(globals().DirCommon, QString::fromLatin1(name)); }
  web::PriceRunResult run() {
    web::TPriceToInternet r([this](const QString& l) { protocol << l; });
    return r.RunWork(QString(), QString(), 1, 0, false);
  }
};

TEST_F(PricePublishFresh, TheSealedPasswordIsOpenedForTheLogin) {
  writeFile(common("model.txt"), cp::toCp1251(QString::fromUtf8(kTemplate)));
  const web::PriceRunResult r = run();
  EXPECT_TRUE(r.prepared);
  EXPECT_TRUE(r.uploaded) << protocol.join('\n').toStdString();
  EXPECT_EQ(srv.passwordsReceived(), QStringList{srv.password()});
  const QString sent = cp::fromCp1251(readFile(srv.path(QStringLiteral("price.txt"))));
  // The one card: its code, its name as the card keeps it, its stock.
  const QRegularExpression row(QStringLiteral("^ *1001 +Чай_* +20 *\\r?$"), QRegularExpression::MultilineOption);
  EXPECT_TRUE(row.match(sent).hasMatch()) << sent.toStdString();
  for (const QString& l : protocol) EXPECT_FALSE(l.contains(srv.password())) << l.toStdString();
}

// No template (a new folder has none) and one that cannot be read: the run
// says why and never connects, and an earlier run's file is not sent.
TEST_F(PricePublishFresh, ARunWithoutAWorkingTemplateSendsNothing) {
  const QString stale = fs::joinPath(globals().DirBase, QStringLiteral("EXPORT/prc_tmp.txt"));
  QDir().mkpath(QFileInfo(stale).absolutePath());
  struct Case {
    const char* what;
    bool unreadable;  // model.txt a folder: the template's own run fails
    const char* said;
  };
  for (const Case& c : {Case{"missing", false, "Ошибка: не найден шаблон прайс-листа "},
                        Case{"unreadable", true, "Ошибка выполнения шаблона прайс-листа."}}) {
    SCOPED_TRACE(c.what);
    if (c.unreadable) QDir().mkpath(common("model.txt"));
    writeFile(stale, "an earlier run's list");
    protocol.clear();
    const web::PriceRunResult r = run();
    EXPECT_FALSE(r.prepared);
    EXPECT_FALSE(r.uploaded);
    EXPECT_TRUE(srv.commands().isEmpty()) << srv.commands().join('|').toStdString();
    EXPECT_FALSE(QFile::exists(srv.path(QStringLiteral("price.txt"))));
    EXPECT_FALSE(QFile::exists(stale) && readFile(stale) == "an earlier run's list");
    ASSERT_FALSE(protocol.isEmpty());
    EXPECT_TRUE(std::any_of(protocol.begin(), protocol.end(),
                            [&](const QString& l) { return l.startsWith(QString::fromUtf8(c.said)); }))
        << protocol.join('\n').toStdString();
    EXPECT_EQ(protocol.last(), QStringLiteral("Прайс-лист не отправлен на сервер."));
  }
}

TEST_F(PricePublishFresh, AMissingTemplateIsNamedWithTheButtonThatMakesIt) {
  boxes.rec.clear();
  run();
  EXPECT_TRUE(protocol.contains(QStringLiteral("Ошибка: не найден шаблон прайс-листа %1; создайте его кнопкой "
                                               "«Редактировать шаблон (1)».")
                                    .arg(QDir::toNativeSeparators(fs::resolveNoCase(common("model.txt"))))))
      << protocol.join('\n').toStdString();
  EXPECT_TRUE(boxes.rec.journal.isEmpty());  // the window's protocol says it, no box
}

}  // namespace
}  // namespace lmw::test
