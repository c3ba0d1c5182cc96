// The kinds' storages: the numbering rules each kind keeps in the files, and
// the side the configuration picks at each call.
#include <gtest/gtest.h>

#include "base/Globals.h"
#include "docs/receipts/ReceiptStorage.h"
#include "docs/repr/RevaluationStorage.h"
#include "docs/transfers/TransferStorage.h"
#include "support/StoreFixture.h"

namespace lmw {
namespace {

struct KindCase {
  const char* name;
  DocKindStorage& (*storage)();
  int32_t maxOfEmpty;  // the largest number + 1 of an empty store
};

DocKindStorage& transfers() { return transferStorage(); }
DocKindStorage& receipts() { return receiptStorage(); }
DocKindStorage& revaluations() { return revaluationStorage(); }

const KindCase kKinds[] = {{"transfer", transfers, 0}, {"receipt", receipts, 1}, {"revaluation", revaluations, 0}};

TEST(DocKindStorage, FileRulesOnAnEmptyStore) {
  for (const KindCase& c : kKinds) {
    test::StoreFolder folder;
    globals().FlagSQL = false;
    DocKindStorage& s = c.storage();
    EXPECT_EQ(s.MaxNom(), c.maxOfEmpty) << c.name;
    EXPECT_EQ(s.LastNom(), 1) << c.name;
    EXPECT_EQ(s.FreeNom(), 1) << c.name;
    EXPECT_EQ(s.OptiFind(1), -1) << c.name;
    bool found = true, posted = true;
    int32_t pos = 0;
    s.Stored(1, found, posted, pos);
    EXPECT_FALSE(found) << c.name;
    EXPECT_FALSE(posted) << c.name;
    EXPECT_EQ(pos, -1) << c.name;
    EXPECT_TRUE(s.ExportsToBase()) << c.name;
  }
}

TEST(DocKindStorage, TheConfigurationPicksTheSideAtEachCall) {
  ScopedGlobals guard;
  for (const KindCase& c : kKinds) {
    globals().FlagSQL = false;
    DocKindStorage* files = &c.storage();
    globals().FlagSQL = true;
    DocKindStorage* database = &c.storage();
    EXPECT_NE(files, database) << c.name;
    // The database refuses the export into the central base and needs no
    // store lock.
    EXPECT_FALSE(database->ExportsToBase()) << c.name;
    EXPECT_FALSE(database->LockForWrite()) << c.name;
    globals().FlagSQL = false;
    EXPECT_EQ(&c.storage(), files) << c.name;
  }
}

}  // namespace
}  // namespace lmw
