// The lists of the whole catalogue look at the goods and stock files where
// they lie (through their kept mappings) and copy none of their bytes
// through read calls, which the kernel counts for the process. With the
// mappings refused the same loads read through the files' read windows,
// which shows that the count sees such reads.
#include <gtest/gtest.h>

#include <QFileInfo>
#include <functional>

#include "base/Globals.h"
#include "common/StGCollect.h"
#include "goods/ListBz.h"
#include "goods/info/InfoTCard.h"
#include "platform/fs/MappedFile.h"
#include "store/FileTable.h"
#include "GoodsStoreFiles.h"
#include "support/MappingFolder.h"
#include "support/ProcIo.h"
#include "support/StoreFixture.h"

using namespace lmw;

TEST(GoodsListReads, TheCatalogueListsLookAtTheFilesWhereTheyLie) {
  ASSERT_GE(test::bytesReadSoFar(), 0) << "/proc/self/io gives no count of the bytes read";
  // The data folder where the program maps files (the temporary folder may
  // lie where it reads them), as the other tests of the kept mappings do;
  // where it maps nowhere, the lists read the files whole either way.
  QString why;
  const QString root = test::mappingRoot(&why);
  const test::TempFolderIn there(root.isEmpty() ? QDir::tempPath() : root);
  constexpr int kKs = 10, kCards = 400;
  test::StoreFolder f(kKs);
  const bool maps = test::mapsFilesIn(globals().DirBase);
  std::vector<Baz> cards;
  for (int i = 0; i < kCards; ++i) cards.push_back(test::goodsCard(1001 + i, QStringLiteral("Товар %1").arg(i), 1));
  test::writeGoodsStore(kKs, cards, {});
  const qint64 cardBytes = QFileInfo(fileTable().baza.path).size();
  const qint64 fileBytes = cardBytes + QFileInfo(fileTable().b_kcc.path).size();
  struct Case {
    const char* what;
    std::function<int()> load;
    qint64 readWhole;  // what the load reads through the read windows
  };
  const Case cases[] = {
      {"goods choice", [] { TStGCollect g; goods::FillListBz(g); return g.Count(); }, cardBytes},
      {"information list", [] { TStGCollect g; goods::InfoTLoadList(g, false, false); return g.Count(); }, fileBytes},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const bool mapped : {true, false}) {
      fs::refuseMappings(!mapped);
      const long long before = test::bytesReadSoFar();
      const int items = c.load();
      const long long read = test::bytesReadSoFar() - before;
      fs::refuseMappings(false);
      EXPECT_EQ(items, kCards);
      if (mapped && maps)
        EXPECT_LT(read, fileBytes / 10) << "the list read the files instead of looking at them where they lie";
      else
        EXPECT_GE(read, c.readWhole) << "the count does not see the reads";
    }
  }
}
