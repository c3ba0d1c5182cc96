/*
 * Feeds path-file text to ApplyPathFile and compares the global settings it leaves, then runs
 * ReadConfig and WritePathFile on a folder tree to check the text that lands on disk. The parsing
 * cases sit in a table, where a row pairs the text with a check of the globals. The write tests
 * depend on ReadConfig running first, because WritePathFile puts out what the globals hold at that
 * moment.
 */
#include <gtest/gtest.h>

#include "ConfigFixture.h"
#include "base/Globals.h"
#include "platform/fs/IoError.h"
#include "shell/Config.h"

using namespace lmw;

namespace {

// The name becomes part of the generated test's name, so it must be unique in the table and hold
// only letters, digits and underscores.
struct CnfCase {
  const char* name;
  const char* text;
  // A plain function pointer, so the lambdas in the table cannot capture anything.
  void (*check)(const Globals& g);
};

const CnfCase kCases[] = {
    {"KeysAreCaseInsensitiveAndRdirCarriesItsSubfolders", "rdir=D:\\DATA#\r\n",
     [](const Globals& g) {
       EXPECT_EQ(g.DirBase, "D:\\DATA");
       EXPECT_EQ(g.DirCommon, "D:\\DATA\\COMMON");
       EXPECT_EQ(g.MapDir, "D:\\DATA\\MAP");
       EXPECT_EQ(g.DirMobSyn, "D:\\DATA\\MobSyn");
       EXPECT_EQ(g.DirTemp, "/p/TEMP");  // the temporary and form folders stay
       EXPECT_EQ(g.DirFdir, "/p/BLANK");
     }},
    {"ALineWithoutHashGivesAnEmptyValue", "RDIR=D:\\DATA\r\n",
     [](const Globals& g) {
       // Without the closing "#" the value is dropped, not read up to the line's end. The
       // dependent folders are still rebuilt from the empty root, hence "/COMMON".
       EXPECT_EQ(g.DirBase, "");
       EXPECT_EQ(g.DirCommon, "/COMMON");
     }},
    {"SwitchIsOnOnlyForTrue", "PROC=true#\r\nTIME=TRUE#\r\nCONTROL=1#\r\n",
     [](const Globals& g) {
       EXPECT_TRUE(g.FlagProc);
       EXPECT_TRUE(g.FlagTime);
       EXPECT_FALSE(g.FlagControl);
     }},
    {"NotANumberGivesNoVat", "NDS=abc#\r\n", [](const Globals& g) { EXPECT_EQ(g.ComNDS, 0); }},
    {"VatReadsWithThePoint", "NDS=20.00#\r\n", [](const Globals& g) { EXPECT_EQ(g.ComNDS, 20); }},
    {"ALaterLineWinsAndTheLastSignsCount", "FIRMA=Первая#\r\nFIRMA=ООО \"Ромашка\" #1#\r\n",
     [](const Globals& g) { EXPECT_EQ(g.FirmName, QStringLiteral("ООО \"Ромашка\" #1")); }},
    {"ALineWithoutEqualsOrAnUnknownKeyIsIgnored", "FIRMA#\r\nNOSUCH=1#\r\n\r\n  \r\n",
     [](const Globals& g) { EXPECT_EQ(g.FirmName, " "); }},
    {"AnEmptyCopyFolderMeansNoCopyCommon", "RDIRCOPY=#\r\n",
     [](const Globals& g) {
       // Unlike RDIR, an empty copy root clears its COMMON path too and does not turn it into
       // "/COMMON".
       EXPECT_EQ(g.DirRCopy, "");
       EXPECT_EQ(g.CommonDirCopy, "");
     }},
};

class PathFileLines : public ::testing::TestWithParam<CnfCase> {};

}  // namespace

TEST_P(PathFileLines, Read) {
  ScopedGlobals keep;
  Globals& g = globals();
  // Seeded so that a case can tell a setting left alone from one overwritten; the ignored lines
  // must leave the single space in FirmName.
  g.DirTemp = "/p/TEMP";
  g.DirFdir = "/p/BLANK";
  g.FirmName = " ";
  ApplyPathFile(cp::toCp1251(QString::fromUtf8(GetParam().text)));
  GetParam().check(g);
}

INSTANTIATE_TEST_SUITE_P(Cnf, PathFileLines, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PathFile, ALineIsCutAt255Characters) {
  // The "#" would be character 307 (6 + 300 + 1). The rest of the cut line is discarded, not read
  // as a line of its own.
  ScopedGlobals keep;
  // The "#" lies past the cut: the value is empty. The next line still counts.
  const QByteArray line = "FIRMA=" + QByteArray(300, 'A') + "#\r\nBANK=Банк#\r\n";
  ApplyPathFile(cp::toCp1251(QString::fromUtf8(line)));
  EXPECT_EQ(globals().FirmName, "");
  EXPECT_EQ(globals().FirmBank, QStringLiteral("Банк"));
  const QByteArray fits = "FIRMA=" + QByteArray(247, 'B') + "#\r\n";  // 254 characters
  ApplyPathFile(fits);
  EXPECT_EQ(globals().FirmName, QString(247, 'B'));
}

TEST(PathFile, PortableLayoutIgnoresTheFolderLines) {
  ScopedGlobals keep;
  // The mode must be set before the call: it makes the reader skip RDIR and TDIR, while INN still
  // applies.
  globals().PortMode = 2;
  globals().DirBase = "/x/PROG";
  ApplyPathFile("RDIR=/elsewhere#\r\nTDIR=/t#\r\nINN=7701#\r\n");
  EXPECT_EQ(globals().DirBase, "/x/PROG");
  EXPECT_EQ(globals().FirmINN, "7701");
}

class PathFileWrite : public test::ConfigFixture {};

TEST_F(PathFileWrite, NewWorkstationGetsThePathFileWithTheDefaults) {
  makeStore("PROG/EXE");
  ReadConfig();
  const QString p = prog;
  // Fixes the order of the lines as well as the defaults: unset texts are written as one space,
  // and RDIRCOPY is still empty in this first file.
  EXPECT_EQ(text("PROG/EXE/lmw.cnf"),
            "RDIR=" + p + "#\r\nTDIR=" + p + "/TEMP#\r\nFDIR=" + p + "/BLANK#\r\nRDIRCOPY=#\r\n" +
                "FIRMA= #\r\nBANK= #\r\nRS= #\r\nRKS= #\r\nBIK= #\r\nADRESS= #\r\nTELEFON= #\r\nGOROD= #\r\n"
                "INN= #\r\nOKKOD01= #\r\nOKKOD02= #\r\nNDS=0.00#\r\nPROC=FALSE#\r\nCONTROL=TRUE#\r\n"
                "PROTECT=TRUE#\r\nAUTO=FALSE#\r\nPRINTCOM=TRUE#\r\nPRINTMP=TRUE#\r\nTIME=FALSE#\r\n");
  // Read back, the copy folder is the database itself.
  EXPECT_EQ(globals().DirRCopy, prog);
  EXPECT_EQ(globals().CommonDirCopy, prog + "/COMMON");
  globals().ComNDS = 20;
  // The second write takes the copy folder from the globals, so RDIRCOPY is now filled; the rate
  // 20 gets two decimals.
  WritePathFile();
  EXPECT_TRUE(text("PROG/EXE/lmw.cnf").contains("RDIRCOPY=" + prog + "#\r\n"));
  EXPECT_TRUE(text("PROG/EXE/lmw.cnf").contains("NDS=20.00#\r\n"));
}

TEST_F(PathFileWrite, NotANumberIsWrittenBackAsZero) {
  makeStore("PROG/EXE");
  put("PROG/EXE/lmw.cnf", "NDS=abc#\r\nFIRMA=Фирма#\r\n");
  ReadConfig();
  WritePathFile();
  EXPECT_TRUE(text("PROG/EXE/lmw.cnf").contains(QStringLiteral("NDS=0.00#\r\n")));
  EXPECT_TRUE(text("PROG/EXE/lmw.cnf").contains(QStringLiteral("FIRMA=Фирма#\r\n")));
}

TEST_F(PathFileWrite, AFailedWriteIsRaised) {
  makeStore("PROG/EXE");
  ReadConfig();
  // ReadConfig has already written the file, so it must go before a folder can take its name.
  QFile::remove(prog + "/lmw.cnf");
  QDir().mkpath(prog + "/lmw.cnf");  // a folder where the file should be
  EXPECT_THROW(WritePathFile(), FileIoError);
}
