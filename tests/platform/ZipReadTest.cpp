// A deflated entry of a zip package read back as written; one whose CRC or
// stream was spoilt is refused, and so is a stored one whose CRC or bytes
// were (an entry read to its stated size once came back with a wrong CRC
// unnoticed); reading a deflated one inflates in one call, not through a
// streamed inflater's state, window and buffers.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <vector>

#include "platform/office/Sheet.h"
#include "platform/office/Zip.h"
#include "support/HeapMallocCount.h"
#include "support/TestUtil.h"

using namespace lmw;
using namespace lmw::office;

namespace {

QByteArray entryBytes() {
  QByteArray b;
  for (int i = 0; i < 20000; ++i) b += "<row r=\"" + QByteArray::number(i) + "\"><c><v>" + QByteArray::number(i * 7 % 1000) + "</v></c></row>";
  return b;
}

}  // namespace

TEST(ZipRead, EntriesReadAsWrittenAndASpoiltOneIsRefused) {
  QTemporaryDir dir;
  const QString path = dir.filePath("p.zip");
  const QByteArray data = entryBytes();
  writeZip(path, {{QStringLiteral("mimetype"), QByteArrayLiteral("plain"), true},
                  {QStringLiteral("xl/sheet.xml"), data, false},
                  {QStringLiteral("empty.xml"), QByteArray(), false}});
  const QByteArray whole = test::readFile(path);
  {
    ZipReader z(path);
    EXPECT_EQ(z.read(QStringLiteral("XL/Sheet.xml")), data);
    EXPECT_EQ(z.read(QStringLiteral("mimetype")), QByteArrayLiteral("plain"));
    EXPECT_EQ(z.read(QStringLiteral("empty.xml")), QByteArray());
    EXPECT_FALSE(z.read(QStringLiteral("none.xml")).has_value());
  }
  // An entry's central record: its CRC at 16, its name at 46.
  const QByteArray centralSig("PK\x01\x02", 4);
  const auto central = [&](const QByteArray& name) {
    qsizetype rec = whole.indexOf(centralSig);
    while (rec >= 0 && whole.mid(rec + 46, name.size()) != name) rec = whole.indexOf(centralSig, rec + 4);
    return rec;
  };
  const qsizetype sheetRec = central("xl/sheet.xml"), storedRec = central("mimetype");
  ASSERT_GE(sheetRec, 0);
  ASSERT_GE(storedRec, 0);
  const qsizetype local = whole.indexOf("xl/sheet.xml") + 12;  // its local header's name, then its stream
  const qsizetype storedData = whole.indexOf("mimetypeplain") + 8;
  ASSERT_GE(storedData, 8);
  // The deflated entry and the stored one (read to its stated size too),
  // each spoilt in turn: it is refused and the other still reads.
  struct Spoil {
    const char* what;
    qsizetype at;
    bool stored;
  };
  for (const Spoil& s : {Spoil{"its CRC", sheetRec + 16, false}, Spoil{"its stream", local + 400, false},
                         Spoil{"its stream's end", local + 2000, false}, Spoil{"the stored one's CRC", storedRec + 16, true},
                         Spoil{"the stored one's bytes", storedData + 2, true}}) {
    QByteArray bad = whole;
    bad[s.at] = char(bad[s.at] ^ 0x5a);
    const QString badPath = dir.filePath("bad.zip");
    test::writeFile(badPath, bad);
    ZipReader z(badPath);
    EXPECT_THROW(z.read(QString::fromLatin1(s.stored ? "mimetype" : "xl/sheet.xml")), OfficeError) << s.what;
    if (s.stored) EXPECT_EQ(z.read(QStringLiteral("xl/sheet.xml")), data) << s.what;
    else EXPECT_EQ(z.read(QStringLiteral("mimetype")), QByteArrayLiteral("plain")) << s.what;
  }
}

TEST(ZipRead, ADeflatedEntryIsReadInOneCallWithoutAStreamedInflatersBlocks) {
  QTemporaryDir dir;
  const QString path = dir.filePath("p.zip");
  const QByteArray data = entryBytes();
  writeZip(path, {{QStringLiteral("xl/sheet.xml"), data, false}});
  ZipReader z(path);
  ASSERT_EQ(z.read(QStringLiteral("xl/sheet.xml")), data);  // the thread's inflater made
  std::optional<QByteArray> got;
  const long mallocs = test::heap::mallocsOf([&] { got = z.read(QStringLiteral("xl/sheet.xml")); });
  EXPECT_EQ(got, data);
  // Its name's bytes, the archive's file and its layers, the packed and the
  // inflated bytes: 7 here; a streamed inflate adds its own (13 in all).
  EXPECT_LE(mallocs, 9) << "the entry read in " << mallocs << " blocks";
}
