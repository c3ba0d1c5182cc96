/*
 * Checks how command-line arguments become StartKeys and how the tables behind them agree.
 * ParseStartKeys turns arguments into a set of flags plus two values, the NETUSER number and the
 * DBCOPY folder. IsAutoRun then reads that result, and StartKeyTable and StartJobTable are
 * compared by flag name, so a key added to one without the other fails here.
 */
#include "shell/start/StartKeys.h"

#include <gtest/gtest.h>

#include <QSet>

#include "shell/start/StartJobs.h"

using namespace lmw::shell;

TEST(StartKeys, ArgumentsAreComparedWholeAndUpperCased) {
  struct Case {
    QStringList args;
    // Flag names, not the typed keys: several keys may share one flag, as dadez7 and DADEZ30 both
    // give DADEZ, and rr1 gives REGREPM.
    QStringList flags;
    int netUser;
  } cases[] = {
      {{"cd"}, {"CD"}, 0},
      {{"CDX"}, {}, 0},
      {{"xcd"}, {}, 0},
      {{"netuser=7"}, {}, 7},
      {{"NETUSER=ab"}, {}, 0},
      {{"xNETUSER=5"}, {}, 0},  // the number is read from the ninth character on
      {{"NETUSER=12", "flash"}, {"FLASH"}, 12},
      {{"NOTFISCAL"}, {}, 0},
      {{"dadez7"}, {"DADEZ"}, 0},
      {{"DADEZ30"}, {"DADEZ"}, 0},
      {{"rr1"}, {"REGREPM"}, 0},
      {{"Master", "SHOP"}, {"MASTER", "SHOP"}, 0},
  };
  for (const Case& c : cases) {
    const StartKeys k = ParseStartKeys(c.args);
    EXPECT_EQ(k.flags, QSet<QString>(c.flags.begin(), c.flags.end())) << c.args.join(' ').toStdString();
    EXPECT_EQ(k.netUser, c.netUser) << c.args.join(' ').toStdString();
  }
}

TEST(StartKeys, DbCopyTakesTheNextArgumentAsTyped) {
  StartKeys k = ParseStartKeys({"dbcopy", "/Data/Copy", "CD"});
  EXPECT_TRUE(k.has("DBCOPY"));
  EXPECT_TRUE(k.has("CD"));
  EXPECT_EQ(k.dbCopyTarget, "/Data/Copy");
  // The folder is still compared with the keys.
  k = ParseStartKeys({"DBCOPY", "cd"});
  // The folder keeps its case, while the same argument is upper-cased for the key comparison and
  // so also sets CD.
  EXPECT_EQ(k.dbCopyTarget, "cd");
  EXPECT_TRUE(k.has("CD"));
  k = ParseStartKeys({"CD", "DBCOPY"});
  EXPECT_TRUE(k.has("DBCOPY"));
  // With nothing after DBCOPY the flag is still set and the target stays empty.
  EXPECT_TRUE(k.dbCopyTarget.isEmpty());
}

TEST(StartKeys, OnlyJobKeysMakeAnAutomaticRun) {
  for (const char* a : {"SHOP", "SHOP2", "SHOP3", "SKLAD", "MASTER", "CD", "FLASH", "NETUSER=3", "NOTFISCAL"})
    EXPECT_FALSE(IsAutoRun(ParseStartKeys({a}))) << a;
  for (const char* a : {"HELLO", "MARVIK", "DADEZ30", "RR2", "DBCOPY", "FASTOST", "OMPROD2", "TPAUTOLOADLOCAL"})
    EXPECT_TRUE(IsAutoRun(ParseStartKeys({a}))) << a;
}

TEST(StartKeys, EveryJobFlagHasItsRowAndEveryRowItsKey) {
  QSet<QString> jobFlags, kioskAndJobFlags;
  int makers = 0;
  for (const StartKeyDef& d : StartKeyTable()) {
    if (d.job) jobFlags.insert(d.flag);
    // The kiosk keys have job rows too although they do not make an automatic run, so they join
    // only this set.
    if (d.job || QString(d.key).startsWith("SHOP") || QString(d.key) == "SKLAD") kioskAndJobFlags.insert(d.flag);
  }
  QSet<QString> rowFlags;
  for (const StartJob& j : StartJobTable())
    for (const char* f : j.flags) rowFlags.insert(f);
  EXPECT_EQ(StartJobTable().size(), 61u);
  EXPECT_EQ(rowFlags, kioskAndJobFlags);
  for (const char* k : {"MARVIK", "KVARNEL", "DENVARGROUP", "BREVIK", "HALBRIN", "NORVEL", "NAKLNET", "TESSOR", "NEON",
                        "ZORVIN", "ORBINAR", "FLN", "FLN2", "VQD", "LIVMOR", "KRZK1", "KRZK2", "KRZK2020", "VEDAMOR",
                        "PERS", "VELDEN", "MEDVYANA7", "MEDVYANA30", "VESTALI", "VESTALIREP", "CORVASH", "QLX", "ZQX",
                        "YA2023", "QPX", "YARVEN", "IRVEL", "TALVERREP", "TALVERREPM", "TALVERDB", "OMPROD1",
                        "OMPROD2", "OMPROD3"})
    makers += jobFlags.contains(k) ? 1 : 0;
  // Each of the 38 names listed above must be the flag of a key marked as a job.
  EXPECT_EQ(makers, 38);
}
