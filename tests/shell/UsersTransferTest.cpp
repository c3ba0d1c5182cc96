// Operators of a file-mode store carried into OPER_TAB.
#include <gtest/gtest.h>

#include <QFile>
#include <cstring>

#include "base/Globals.h"
#include "base/text/StrUtils.h"
#include "db/DataMod.h"
#include "shell/operators/OperStore.h"
#include "shell/operators/UsersTransfer.h"
#include "store/FileTable.h"
#include "store/records/RecordsOper.h"
#include "support/StoreFixture.h"
#include "store/TypedFile.h"
#include "support/FbTempDb.h"
#include "support/SchemaTemplate.h"

using namespace lmw;
using namespace lmw::shell;

namespace {

// Writes two operators and their rights as store files, runs MoveUsers and reads OPER_TAB through
// a connection of its own. One operator has a scrambled password and the other a digest, so both
// ways into PASSW are covered.
TEST(UsersTransfer, PasswordsArriveHashedGroupsInRangeAndRightsAsText) {
  test::StoreFolder folder;
  test::FbTempDb db{false};
  ASSERT_TRUE(QFile::copy(test::schemaTemplate(db.params), db.params.path));
  globals().FlagSQL = true;
  globals().SQLDBName = db.params.path;
  TDataMod dm;

  TProt legacy;
  legacy.setName("Ivan");
  legacy.setKod(0);
  legacy.setGr(2);  // equal to the record count: out of range
  QByteArray text("abc");
  text.resize(20, '\0');
  // Byte 23 holds the password's length, with 20 scrambled bytes after it. The length 3 cuts the
  // padding off, which is why the stored digest is that of "abc".
  legacy.data()[23] = 3;
  std::memcpy(legacy.data() + 24, ScramblePassW(text).constData(), 20);
  TProt hashed;
  hashed.setName("Olga");
  hashed.setKod(7);
  hashed.setGr(0);
  hashed.setPassW(HashMD5Hex("secret", 20));
  {
    // The inner block closes the typed file before MoveUsers opens it.
    TypedFile<TProt> f(OperFilePath());
    f.rewrite();
    f.append(legacy);
    f.append(hashed);
  }
  // Two operators with 201 bytes of rights each. The first one's bytes become 201 characters of
  // text: a 1 and 200 zeros.
  QByteArray rights(402, '\0');
  rights[0] = 1;
  rights[201 + 200] = 5;
  QFile r(fileTable().fuserrgt.path);
  ASSERT_TRUE(r.open(QIODevice::WriteOnly));
  r.write(rights);
  r.close();

  QStringList memo;
  MoveUsers(dm, memo);
  EXPECT_EQ(memo.last(), "Завершено.") << memo.join('\n').toStdString();
  EXPECT_EQ(memo.filter("Ошибок").size(), 0) << memo.join('\n').toStdString();
  dm.DisConnectDB();

  fb::Connection c;
  c.open(db.params);
  fb::Transaction t(c, fb::TransOptions::read());
  fb::Query q(c, &t);
  q.setSql("SELECT KOD, NAME, PASSW, GR, RGT FROM OPER_TAB ORDER BY KOD");
  q.open();
  ASSERT_FALSE(q.eof());
  EXPECT_EQ(q.asText("NAME").trimmed(), "Ivan");
  EXPECT_EQ(q.asText("PASSW"), HashMD5Hex("abc", 20));
  EXPECT_EQ(q.asInt("GR"), 0);
  EXPECT_EQ(q.asText("RGT"), "1" + QString(200, '0'));
  q.next();
  ASSERT_FALSE(q.eof());
  EXPECT_EQ(q.asInt("KOD"), 7);
  EXPECT_EQ(q.asText("PASSW"), HashMD5Hex("secret", 20));  // a digest is not hashed again
  q.close();
  // A step of 0 reads the generator without advancing it.
  q.setSql("SELECT GEN_ID(OPER_TAB_GEN, 0) AS G FROM RDB$DATABASE");
  q.open();
  EXPECT_EQ(q.asInt("G"), 8);  // above the largest code, not only the count
}

}  // namespace
