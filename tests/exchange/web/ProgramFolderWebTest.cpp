// The mini edition's stock file on a data folder the program made itself
// (goods from 1001, the first card in stock, documents of yesterday and
// today, a second account), sent to a loopback server and read back by
// Python's csv reader, against figures worked by hand.
#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QProcess>

#include "base/CodePage.h"
#include "exchange/ProgramFolderEnv.h"
#include "exchange/web/cloud/PricePublish.h"
#include "exchange/web/post/ServicePost.h"
#include "platform/HttpLoopback.h"
#include "platform/fs/Path.h"

namespace lmw::test {
namespace {

class ProgramFolderWeb : public ProgramFolderExchange {};

TEST_F(ProgramFolderWeb, TheMiniEditionsStockHoldsTheFirstCard) {
  LoopbackHttp mini({{200, "saved 2"}});
  web::ServicePost post;
  QStringList protocol;
  ASSERT_TRUE(web::RunPriceToMini(post, mini.host() + QStringLiteral("/m"),
                                  [&](const QString& l) { protocol << l; }))
      << protocol.join('\n').toStdString();
  const QString path = fs::resolveNoCase(fs::joinPath(globals().DirTemp, "\\ost-vk.zz"));
  QProcess py;
  py.start(QStringLiteral("/usr/bin/python3"),
           {QStringLiteral("-c"), QStringLiteral("import csv, json, sys\n"
                                                 "print(json.dumps(list(csv.reader(open(sys.argv[1], encoding='cp1251', "
                                                 "newline=''), delimiter=';'))))"),
            path});
  ASSERT_TRUE(py.waitForFinished(30000) && py.exitCode() == 0) << py.readAllStandardError().toStdString();
  const QVariantList rows = QJsonDocument::fromJson(py.readAllStandardOutput()).toVariant().toList();
  // By hand: the main warehouse's stock, the tea 20 - 5 - 3 - 1 - 4 = 7 at
  // 100, the coffee 20 - 2 = 18 at 200, each in packs of 1 as the goods
  // list enters a card.
  ASSERT_EQ(rows.size(), 2) << cp::fromCp1251(readFile(path)).toStdString();
  EXPECT_EQ(rows[0].toStringList(), (QStringList{"1001", "Чай", "7.000", "100.00", "1.000", ""}));
  EXPECT_EQ(rows[1].toStringList(), (QStringList{"1002", "Кофе", "18.000", "200.00", "1.000", ""}));
  ASSERT_EQ(mini.seen().size(), 1u);
  EXPECT_EQ(mini.seen()[0].part("userfile")->data, readFile(path));
}

}  // namespace
}  // namespace lmw::test
