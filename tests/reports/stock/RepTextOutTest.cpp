// The holder of a report's text closes the shared file on every way out: a
// print whose last bytes cannot be written fails with the write error, a
// print that failed for its own reason keeps that error, a sound print is
// left as written.
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <stdexcept>

#include "base/text/CodePage.h"
#include "base/Globals.h"
#include "reports/stock/RepTextOut.h"
#include "support/TestUtil.h"

namespace lmw::reports {
namespace {

TEST(RepTextOut, ItsCloseOnTheWayOutReportsTheFirstFailure) {
  // The full disk is the system's /dev/full, which every Linux has.
  ASSERT_TRUE(QFileInfo::exists(QStringLiteral("/dev/full")));
  ScopedGlobals g;
  QTemporaryDir dir;
  globals().DirTemp = dir.path();
  ASSERT_TRUE(QFile::link(QStringLiteral("/dev/full"), dir.filePath("full.txt")));
  const struct {
    const char* name;
    bool failFirst;
    const char* error;  // nullptr: made
  } cases[] = {
      {"full.txt", false, "report file write failed"},
      {"full.txt", true, "lookup failed"},
      {"rep.txt", true, "lookup failed"},
      {"rep.txt", false, nullptr},
  };
  for (const auto& c : cases) {
    std::string error;
    try {
      RepTextOut out(QString::fromLatin1(c.name));
      out(QStringLiteral("строка"));
      if (c.failFirst) throw std::logic_error("lookup failed");
    } catch (const std::exception& e) {
      error = e.what();
    }
    EXPECT_EQ(error, c.error ? c.error : "") << c.name << ' ' << c.failFirst;
    EXPECT_FALSE(RepTextFile().isOpen());
  }
  EXPECT_EQ(test::readFile(dir.filePath("rep.txt")), cp::toCp1251(QStringLiteral("строка\r\n")));
}

}  // namespace
}  // namespace lmw::reports
