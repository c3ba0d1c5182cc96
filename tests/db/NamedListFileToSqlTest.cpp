#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "support/SqlFixture.h"
#include "db/NamedLists.h"
#include "store/NamedLists.h"
#include "support/NamedListBytes.h"
#include "support/TestUtil.h"

using namespace lmw;

// A list file written by the layout (entry i at record i, junk in record 0)
// loaded in file mode and moved into the LIST table.
class NamedListFileToSql : public test::SqlFixture {};

TEST_F(NamedListFileToSql, KeepsEveryNameInPlace) {
  QTemporaryDir tmp;
  const QString path = tmp.path() + "/grname.dat";
  test::writeFile(path, test::listFileBytes(46));
  TGrupNameA a;
  LoadGrupNameFile(path, a.e);
  makeListRows(7);
  ASSERT_TRUE(dm->ListSave(7, a, false)) << dm->lastError().toStdString();
  EXPECT_EQ(scalar("SELECT LIST_NAME FROM LIST WHERE LIST_TYPE_ID = 7 AND LIST_KOD = 1"), "Бакалея");
  EXPECT_EQ(scalar("SELECT LIST_NAME FROM LIST WHERE LIST_TYPE_ID = 7 AND LIST_KOD = 200"), "Хлеб");
  const TGrupNameA b = dm->ListLoad(7, false);
  EXPECT_EQ(b[2].Name(), "Напитки");
  EXPECT_TRUE(b[200].inUse());
  EXPECT_FALSE(b[3].inUse());
}
