// The client lists written out: the printed list and the text files against
// the files a reference makes from the typed clients and golden files, the spreadsheet rows, and the handheld data sets
// read back by Python's XML reader.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QProcess>

#include "KlExportFixture.h"
#include "base/text/TextConv.h"
#include "platform/proc/Launcher.h"

using namespace lmw;

namespace {

// Adds the checks that the tests here repeat. A text export goes through write() to a file and
// then to expectGolden(). A handheld file goes through readDataSet() to an array of rows, each of
// them [tag, [[field, value], ...]], which values() and fieldNames() unpack by position.
class KlExport : public KlExportFolder {
 protected:
  // The file against the one klfiles.py makes from the typed clients, then
  // against its golden copy.
  void expectGolden(const QString& path, const QString& name, const QStringList& reference) {
    // The reference is computed afresh on each run and shows a wrong export; the golden copy is a
    // fixed text and shows a change made to the export and the script alike.
    const QString got = readCp1251(path);
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"),
            QStringList{test::fixturePath(QStringLiteral("clients/fixtures/klfiles.py"))} + reference);
    // A fatal check leaves only this helper, so the calling test runs on: a test with two
    // comparisons still makes the second when the first script run fails.
    ASSERT_TRUE(p.waitForFinished(30000) && p.exitCode() == 0) << p.readAllStandardError().toStdString();
    EXPECT_EQ(got.toStdString(), p.readAllStandardOutput().toStdString())
        << name.toStdString() << " against its reference";
    // The reference check above is not fatal, so with the variable set the golden file is
    // rewritten even if the script disagrees. The golden copy is UTF-8, while the export itself is
    // CP1251.
    if (qEnvironmentVariableIsSet("LMW_WRITE_GOLDEN"))  // a deliberate change of a format: rewrite, then review the diff
      test::writeFile(test::fixturePath(QStringLiteral("clients/fixtures/golden/") + name), got.toUtf8());
    EXPECT_EQ(got.toStdString(), golden(name).toStdString()) << name.toStdString();
  }
  // Puts the lines on disk as CP1251 first, so that expectGolden() compares what a reader of the
  // file gets and not the list in memory.
  QString write(const QString& name, const QStringList& lines) {
    const QString path = temp(name);
    WriteLinesCp1251(path, lines);
    return path;
  }
  // Field values of the rows of a data set, by row.
  static QList<QStringList> values(const QJsonArray& rows, QStringList* tags = nullptr) {
    QList<QStringList> out;
    for (const QJsonValue& r : rows) {
      // Tags are appended in row order, so tags[i] belongs to row i of the result as long as the
      // caller's list came in empty.
      if (tags) *tags << r.toArray()[0].toString();
      QStringList v;
      for (const QJsonValue& f : r.toArray()[1].toArray()) v << f.toArray()[1].toString();
      out << v;
    }
    return out;
  }
  // The row number is not checked here; callers assert the number of rows first.
  static QStringList fieldNames(const QJsonArray& rows, int row) {
    QStringList n;
    for (const QJsonValue& f : rows[row].toArray()[1].toArray()) n << f.toArray()[0].toString();
    return n;
  }
};

}  // namespace

TEST_F(KlExport, PrintListOfTheOpenGroupMatchesGolden) {
  const QString path = WriteKlPrintList(rowsOf(2, 101), 101);
  // WriteKlPrintList picks the file name itself and returns the path, so the name is checked
  // before the content.
  EXPECT_EQ(path, temp(QStringLiteral("klient.txt")));
  expectGolden(path, QStringLiteral("print_list.txt"), {QStringLiteral("print"), QStringLiteral("101")});
}

TEST_F(KlExport, PlainExportMatchesGolden) {
  expectGolden(write(QStringLiteral("plain.txt"), KlTxtLines()), QStringLiteral("plain.txt"),
               {QStringLiteral("plain")});
}

TEST_F(KlExport, AccountingExportReadsTheCardFileMatchesGolden) {
  // A client written by another workstation since the buffer was loaded is
  // there: the export reads the file itself.
  Pk c = client(1003);
  c.setName(QStringLiteral("ИП Петров, новый"));
  // The card goes straight to the file and not through the loaded buffer. An export that took
  // names from the buffer would still give the old one, while the reference is told the new one by
  // its 1003= argument.
  WriteCard(fileTable().klient, c);
  expectGolden(write(QStringLiteral("1c.txt"), KlTxt1SLines()), QStringLiteral("1c.txt"),
               {QStringLiteral("1c"), QStringLiteral("1003=ИП Петров, новый")});
}

TEST_F(KlExport, DelimitedExportsMatchGolden) {
  // -1 exports without a group filter and 102 only that group; the script gets the same choice by
  // a missing or a given second argument.
  expectGolden(write(QStringLiteral("full.txt"), KlDelimLines(-1)), QStringLiteral("delim_full.txt"),
               {QStringLiteral("delim")});
  expectGolden(write(QStringLiteral("group.txt"), KlDelimLines(102)), QStringLiteral("delim_group.txt"),
               {QStringLiteral("delim"), QStringLiteral("102")});
}

TEST_F(KlExport, ACardFileThatCannotBeReadAbortsTheAccountingExportAndFreesTheLock) {
  QFile::remove(fileTable().klient.path);
  // The export has to throw rather than return a short list, and the lock has to be released on
  // that way out as well, or it would stay held after the call is over.
  EXPECT_ANY_THROW(KlTxt1SLines());
  EXPECT_FALSE(flatStoreLockHeld());
}

TEST_F(KlExport, SpreadsheetRowsKeepAccountNumbersAsTextAndFormatTheRest) {
  // One flag per table column. With all 22 set, an index into a row is also the column number;
  // with fewer set it is not, as the narrow rows below show.
  std::vector<bool> all(22, true);
  const auto rows = KlExcelRows(rowsOf(2, 101), all);
  ASSERT_EQ(rows.size(), 3u);  // the client without a name is left out
  const std::vector<QVariant>* r = nullptr;
  // Searched by code, because the order of the rows is not part of this check. r points into rows,
  // which must stay unchanged while r is in use.
  for (const auto& row : rows)
    if (row[0].toInt() == 1001) r = &row;
  ASSERT_NE(r, nullptr);
  ASSERT_EQ(r->size(), 22u);
  // The type matters as much as the digits. 40702810000000000001 is above the largest unsigned
  // 64-bit integer and has more digits than a double can keep, and 044525225 would lose its
  // leading zero as a number.
  EXPECT_EQ((*r)[7].metaType().id(), QMetaType::QString);
  EXPECT_EQ((*r)[7].toString(), "40702810000000000001");
  EXPECT_EQ((*r)[9].toString(), "044525225");
  EXPECT_EQ((*r)[9].metaType().id(), QMetaType::QString);
  EXPECT_EQ((*r)[12].toString(), "7701234567");
  EXPECT_EQ((*r)[12].metaType().id(), QMetaType::QString);
  EXPECT_EQ((*r)[17].toString(), "55.751244,37.618423");
  EXPECT_EQ((*r)[18].toString(), "Магазин");
  // Each weekday brings its own blank, so the text also ends with one.
  EXPECT_EQ((*r)[21].toString(), "Пн Ср Пт ");
  // Only the chosen columns, in the table's order.
  std::vector<bool> two(22, false);
  // The result has the name from column 1 before column 13, whatever order the flags were set in.
  // A chosen column without a value still takes its place as an empty QVariant, so the row keeps
  // two cells.
  two[13] = two[1] = true;
  const auto narrow = KlExcelRows(rowsOf(2, 102), two);
  ASSERT_EQ(narrow.size(), 1u);
  EXPECT_EQ(narrow[0], (std::vector<QVariant>{QVariant(QStringLiteral("ИП Петров")), QVariant()}));
}

TEST_F(KlExport, HandheldClientListHasThirteenFieldsPerRowAndCleanedTexts) {
  // mobTarget is the answer the target dialog gives, and mobAsked notes each request as a pair of
  // file name and title. The folder is made beforehand because the finished file is moved into it.
  mobTarget = folder.tmp.path() + QStringLiteral("/ppc/klient.zz");
  QDir().mkpath(folder.tmp.path() + QStringLiteral("/ppc"));
  ASSERT_TRUE(ExportKl(rowsOf(2, 101), 2, 101, false));
  ASSERT_EQ(mobAsked.size(), 1);
  EXPECT_EQ(mobAsked[0].first, "klient.zz");
  EXPECT_EQ(mobAsked[0].second, "Передача списка клиентов на КПК");
  EXPECT_TRUE(shown(QStringLiteral("Информация отправлена на КПК.")));
  const QJsonArray rows = readDataSet(mobTarget);
  QStringList tags;
  const QList<QStringList> v = values(rows, &tags);
  ASSERT_EQ(v.size(), 3);
  for (int i = 0; i < v.size(); ++i) {
    EXPECT_EQ(tags[i], "Klient");
    // The names are compared as an ordered list in each row, which lets the check below read the
    // values by position alone.
    EXPECT_EQ(fieldNames(rows, i), KlientPPCFields());
  }
  QStringList kiosk;
  for (const QStringList& r : v)
    if (r[0] == "1002") kiosk = r;
  // Empty texts and zeros are sent too, so all thirteen positions stay filled. The two blanks
  // inside the name are expected: cleaning does not join them into one.
  EXPECT_EQ(kiosk, (QStringList{"1002", "Киоск  у метро", "", "", "ул. Тверская тел.111", "3", "Киоск  у метро", "",
                                "0", "0", "0", "", "0"}));
  EXPECT_FALSE(QFile::exists(temp(QStringLiteral("klient.zz"))));  // moved to the target
}

TEST_F(KlExport, AddingASecondGroupPutsBothGroupsIntoTheSecondFile) {
  mobTarget = folder.tmp.path() + QStringLiteral("/first.zz");
  ASSERT_TRUE(ExportKl(rowsOf(2, 101), 2, 101, false));
  EXPECT_EQ(values(readDataSet(mobTarget)).size(), 3);
  mobTarget = folder.tmp.path() + QStringLiteral("/second.zz");
  // The last argument keeps what the earlier send collected: 1001, 1002 and 1005 from group 101
  // and 1003 from group 102 make four rows. With false, the third send has one row again.
  ASSERT_TRUE(ExportKl(rowsOf(2, 102), 2, 102, true));
  QStringList codes;
  for (const QStringList& r : values(readDataSet(mobTarget))) codes << r[0];
  // Sorted because only membership is checked here, not the order of the rows.
  codes.sort();
  EXPECT_EQ(codes, (QStringList{"1001", "1002", "1003", "1005"}));
  // A plain send starts the list again.
  mobTarget = folder.tmp.path() + QStringLiteral("/third.zz");
  ASSERT_TRUE(ExportKl(rowsOf(2, 102), 2, 102, false));
  EXPECT_EQ(values(readDataSet(mobTarget)).size(), 1);
}

TEST_F(KlExport, HandheldSendNeedsAnOpenGroupAndStopsWhenTheDialogIsCancelled) {
  mobTarget = folder.tmp.path() + QStringLiteral("/k.zz");
  // Group -1 means that none is open, and this has to be noticed before the dialog comes up:
  // mobAsked is still empty afterwards.
  EXPECT_FALSE(ExportKl(rowsOf(2, -1), 2, -1, false));
  EXPECT_TRUE(mobAsked.isEmpty());
  // An empty target plays a cancelled dialog. The one request counted below belongs to this second
  // call, and the cancel leaves neither a message nor a temporary file.
  mobTarget.clear();
  EXPECT_FALSE(ExportKl(rowsOf(2, 101), 2, 101, false));
  EXPECT_EQ(mobAsked.size(), 1);
  EXPECT_TRUE(msgs.rec.journal.isEmpty());
  EXPECT_FALSE(QFile::exists(temp(QStringLiteral("klient.zz"))));
}

TEST_F(KlExport, OrganisationsGoToTheHandheldWithoutTheHiddenOneAndWithTheDocumentTypes) {
  mobTarget = folder.tmp.path() + QStringLiteral("/org.zz");
  // Here -1 is accepted as the group, though the same value stops a send of the client list, which
  // uses 2 in place of 4.
  ASSERT_TRUE(ExportKl(rowsOf(4, -1), 4, -1, false));
  EXPECT_EQ(mobAsked.value(0).second, "Передача списка организаций на КПК");
  QStringList tags;
  const QList<QStringList> v = values(readDataSet(mobTarget), &tags);
  // One file carries two kinds of rows, told apart by tag, with the organisations before the
  // document types. The two organisations are sorted below because their own order is left open.
  EXPECT_EQ(tags, (QStringList{"OrgList", "OrgList", "MoneyList", "MoneyList"}));
  ASSERT_EQ(v.size(), 4);
  QList<QStringList> orgs{v[0], v[1]};
  std::sort(orgs.begin(), orgs.end());
  EXPECT_EQ(orgs[0], (QStringList{"1", "ООО Первая", "ООО Первая", "Москва  Кремль", "7700000001"}));
  EXPECT_EQ(orgs[1], (QStringList{"3", "ИП Третий", "ИП Третий", "Тверь", "6900000003"}));
  EXPECT_EQ(v[2], (QStringList{"1", "Накладная"}));
  EXPECT_EQ(v[3], (QStringList{"3", "Чек"}));
}

TEST_F(KlExport, RepresentativePackageFillsFdatWithTheFourFilesAndTheAccountLine) {
  const QString pkg = folder.tmp.path() + QStringLiteral("/tp1");
  // Further groups sit in a fixed array where 0 is an unused slot. Putting 102 at index 5, after
  // five zeros, checks that an empty slot does not end the search.
  std::array<int32_t, 24> more{};
  more[5] = 102;
  ExportInPPC(101, more, pkg, 5, 3);
  for (const char* f : {"klient.zz", "org.zz", "org1.zz", "org2.zz"})
    EXPECT_TRUE(QFile::exists(pkg + QStringLiteral("/FDAT/") + QLatin1String(f))) << f;
  EXPECT_TRUE(msgs.rec.journal.isEmpty());
  // Two clients and the line of account 5 make three rows. The account line comes after the sorted
  // clients, with the account's code in the first field and its name in brackets.
  const QList<QStringList> kl = values(readDataSet(pkg + QStringLiteral("/FDAT/klient.zz")));
  // Manager 3 as first or second manager, groups 101 and 102, by name.
  ASSERT_EQ(kl.size(), 3);
  EXPECT_EQ(kl[0][0], "1003");
  EXPECT_EQ(kl[1][0], "1001");
  EXPECT_EQ(kl[1][5], "7");
  EXPECT_EQ(kl[2], (QStringList{"5", "(Склад  Основной)", "", "", "", "0", "(Склад  Основной)", "", "0", "0", "0", "",
                                "0"}));
  // Organisations and document types lie in the package twice: apart in org1.zz and org2.zz, and
  // together in org.zz, hence 2 + 2 = 4 rows there.
  QStringList tags1, tags2;
  values(readDataSet(pkg + QStringLiteral("/FDAT/org1.zz")), &tags1);
  values(readDataSet(pkg + QStringLiteral("/FDAT/org2.zz")), &tags2);
  EXPECT_EQ(tags1, (QStringList{"OrgList", "OrgList"}));
  EXPECT_EQ(tags2, (QStringList{"MoneyList", "MoneyList"}));
  EXPECT_EQ(values(readDataSet(pkg + QStringLiteral("/FDAT/org.zz"))).size(), 4);

  // The default stock account gives no line; all managers.
  ExportInPPC(101, {}, pkg, 0, -1);
  QStringList codes;
  for (const QStringList& r : values(readDataSet(pkg + QStringLiteral("/FDAT/klient.zz")))) codes << r[0];
  EXPECT_EQ(codes, (QStringList{"1002", "1001", "1005"}));  // "Киоск", "ООО", "Склад"
}

TEST_F(KlExport, ForwarderListLiesInTheFolderBesideAZipTheRealArchiverMade) {
  // Blanks and quotes in the path are only names to the archiver.
  const QString target = folder.tmp.path() + QStringLiteral("/car \"1\" & x");
  qint64 pid = -1;
  // The test does not create the target folder; the export has to make it. With a folder given,
  // the dialog is not asked.
  ASSERT_TRUE(ExportPathKl(target, &pid));
  const QString zz = target + QStringLiteral("/listKl.zz");
  ASSERT_TRUE(QFile::exists(zz));
  EXPECT_TRUE(msgs.rec.journal.isEmpty());
  EXPECT_TRUE(mobAsked.isEmpty());
  const QJsonArray rows = readDataSet(zz);
  // The list spans both groups, so clients of 101 and of 102 are in the one file.
  ASSERT_EQ(rows.size(), 4);
  EXPECT_EQ(fieldNames(rows, 0), TabKlientFields());
  QStringList first;
  for (const QStringList& r : values(rows))
    if (r[0] == "1003") first = r;
  EXPECT_EQ(first, (QStringList{"1003", "ИП Петров", "Тула тел.222", "", "Розница тел 102", "карта"}));
  ASSERT_GT(pid, 0);
  int st = 0;
  // The archiver may still be running when ExportPathKl returns, so the zip is read only after the
  // process has ended. waitpid gives its exit status, which works only for a direct child of the
  // test.
  ASSERT_EQ(::waitpid(pid_t(pid), &st, 0), pid_t(pid));
  EXPECT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 0);
  QProcess unzip;
  unzip.start(QStringLiteral("unzip"), {QStringLiteral("-l"), target + QStringLiteral("/listKl.zip")});
  ASSERT_TRUE(unzip.waitForFinished(30000));
  EXPECT_EQ(unzip.exitCode(), 0);
  EXPECT_TRUE(unzip.readAllStandardOutput().contains("listKl.zz"));
}

TEST_F(KlExport, ForwarderListAsksItsTargetWithoutAFolderAndStartsTheArchiverByArgumentVector) {
  // Starts are noted in this launcher's journal with path and arguments, so the command can be
  // compared piece by piece.
  proc::ScopedJournalLauncher launch;
  mobTarget = folder.tmp.path() + QStringLiteral("/out/listKl.zz");
  QDir().mkpath(folder.tmp.path() + QStringLiteral("/out"));
  // An empty folder makes the export ask for the target. The zip takes its folder and base name
  // from the answer: out/listKl.zz gives out/listKl.zip.
  ASSERT_TRUE(ExportPathKl(QString()));
  EXPECT_EQ(mobAsked.value(0).second, "Передача списка клиентов для экспедитора на КПК");
  EXPECT_TRUE(shown(QStringLiteral("Информация отправлена на КПК.")));
  ASSERT_EQ(launch.journal.journal.size(), 1);
  EXPECT_TRUE(launch.journal.journal[0].path.endsWith(QStringLiteral("7za")));
  EXPECT_EQ(launch.journal.journal[0].args,
            (QStringList{"a", "-tzip", folder.tmp.path() + QStringLiteral("/out/listKl.zip"), mobTarget}));
  // Cancelled: nothing converted, nothing started.
  mobTarget.clear();
  EXPECT_FALSE(ExportPathKl(QString()));
  EXPECT_EQ(launch.journal.journal.size(), 1);
  // A relative folder that looks like a switch reaches the archiver as a path.
  const QString cwd = QDir::currentPath();
  // Moved so that -sdel resolves inside the temporary folder. The archiver must get the absolute
  // form, which begins with a slash; a name beginning with a dash would be read as an option.
  QDir::setCurrent(folder.tmp.path());
  EXPECT_TRUE(ExportPathKl(QStringLiteral("-sdel")));
  // Restored before the ASSERT below, which can leave the test early and would then leave later
  // tests in the wrong folder.
  QDir::setCurrent(cwd);
  ASSERT_EQ(launch.journal.journal.size(), 2);
  EXPECT_EQ(launch.journal.journal[1].args.mid(2), (QStringList{folder.tmp.path() + QStringLiteral("/-sdel/listKl.zip"),
                                                                folder.tmp.path() + QStringLiteral("/-sdel/listKl.zz")}));
}

TEST_F(KlExportSql, RepresentativePackageFromTheDatabaseLeavesOutOrganisationsNotInUse) {
  const QString pkg = files.path() + QStringLiteral("/tp2");
  std::array<int32_t, 24> more{};
  // The last of the 24 slots is used, so a search that stopped one short would lose client 1003.
  more[23] = 102;
  ExportInPPC_SQL(101, more, pkg, 0, -1);
  QStringList codes;
  // values() belongs to KlExport and is out of reach in this fixture, so the row is indexed in
  // place: [1] its fields, [0] the first of them, [1] the value, here the code. The loop further
  // down takes the second field, the name.
  for (const QJsonValue& r : readDataSet(pkg + QStringLiteral("/FDAT/klient.zz")))
    codes << r.toArray()[1].toArray()[0].toArray()[1].toString();
  EXPECT_EQ(codes, (QStringList{"1003", "1002", "1001", "1005"}));  // by name
  QStringList orgs;
  for (const QJsonValue& r : readDataSet(pkg + QStringLiteral("/FDAT/org1.zz")))
    orgs << r.toArray()[1].toArray()[1].toArray()[1].toString();
  EXPECT_EQ(orgs, QStringList{"ООО Первая"});  // not the hidden one, not the one marked unused
  EXPECT_TRUE(QFile::exists(pkg + QStringLiteral("/FDAT/org2.zz")));
}
