// The certificate files editor: entries made from chosen pictures, the prints
// on the PDF printer (pages counted by pdfinfo), the entries that must not
// reach outside the database folder, and the save by batch.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "AttrFixture.h"
#include "goods/editors/CertFiles.h"
#include "goods/editors/ui/FormEditNameFS.h"
#include "platform/printer/PdfPrinter.h"
#include "platform/printer/Printer.h"
#include "platform/report/ReportTestUtil.h"

using namespace lmw;
using namespace lmw::goods;
using test::AttrStore;
using test::records;

namespace {

void bmp(const QString& path) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QImage img(40, 30, QImage::Format_RGB32);
  img.fill(Qt::darkGreen);
  ASSERT_TRUE(img.save(path, "BMP"));
}

// The PDF printer in a folder of its own; the pages of each job printed.
struct PdfJobs {
  QTemporaryDir dir;
  PdfJobs() {
    printer::Printer& p = printer::currentPrinter();
    p.setPdfFolder(dir.path());
    EXPECT_TRUE(p.setPrinterName(QStringLiteral("PDF")));
  }
  ~PdfJobs() { printer::currentPrinter().setPdfFolder(QString()); }
  std::vector<QJsonObject> jobs() const { return printer::readPdfJournal(dir.path()); }
  // pdfinfo's page count of the last job.
  int lastPages() const {
    const auto j = jobs();
    if (j.empty()) return 0;
    const QString info = test::runTool(QStringLiteral("pdfinfo"), {j.back()[QStringLiteral("file")].toString()});
    const auto m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info);
    return m.hasMatch() ? m.captured(1).toInt() : -1;
  }
};

}  // namespace

TEST(CertFiles, EntriesOfChosenPictures) {
  test::StoreFolder f;
  const QString sert = CertFolder(), base = globals().DirBase;
  EXPECT_EQ(CertEntryOfFile(sert + "/a.bmp"), "a.bmp");
  EXPECT_EQ(CertEntryOfFile(sert + "/A/b.jpg"), "A\\");
  EXPECT_EQ(CertEntryOfFile(base + "/B/c.bmp"), "..\\B\\");
}

TEST(CertFiles, PrintsAPageAPictureAndNothingOutsideTheDatabase) {
  test::StoreFolder f;
  PdfJobs pdf;
  const QString sert = CertFolder(), base = globals().DirBase;
  bmp(sert + "/A/1.bmp");
  bmp(sert + "/A/2.bmp");
  bmp(sert + "/top.bmp");
  bmp(base + "/B/3.bmp");
  bmp(QFileInfo(base).absolutePath() + "/outside/4.bmp");
  test::writeFile(sert + "/A/note.txt", "x");

  EXPECT_EQ(PrintCertificate("A\\"), 2);
  EXPECT_EQ(pdf.lastPages(), 2);
  EXPECT_EQ(pdf.jobs().back()[QStringLiteral("title")].toString(), "Лисмар : печать сертификата.");
  EXPECT_EQ(PrintCertificate(""), 1);  // the certificate folder itself
  EXPECT_EQ(PrintCertificate("top.bmp"), 1);
  EXPECT_EQ(pdf.lastPages(), 1);
  QImage jpg(30, 40, QImage::Format_RGB32);
  jpg.fill(Qt::blue);
  ASSERT_TRUE(jpg.save(sert + "/photo.jpg", "JPEG"));
  EXPECT_EQ(PrintCertificate("photo.jpg"), 1);  // a single picture of another kind
  EXPECT_EQ(PrintCertificate("..\\B\\"), 1);  // a sibling of the folder still works
  EXPECT_EQ(PrintCertificate("A"), 2);        // the folder without its "\"
  const size_t jobs = pdf.jobs().size();
  for (const char* entry : {"..\\..\\outside\\", "..\\..\\outside\\4.bmp", "A\\;top.bmp", "none.bmp"})
    EXPECT_EQ(PrintCertificate(QString::fromUtf8(entry)), 0) << entry;
  EXPECT_EQ(pdf.jobs().size(), jobs);  // no job begun

  test::writeFile(sert + "/bad/1.bmp", "not a picture");
  EXPECT_THROW(PrintCertificate("bad\\"), CertPrintError);
  EXPECT_FALSE(printer::currentPrinter().printing());  // the job was closed
  EXPECT_EQ(PrintCertificate("top.bmp"), 1);
}

TEST(NameFSEditor, ChosenAndAddedFilesAndTheSaveByBatch) {
  AttrStore s;
  const QString sert = CertFolder();
  ASSERT_FALSE(QDir(sert).exists());
  auto w = test::openEditor<TFormEditNameFS>();
  EXPECT_EQ(w->StGEdit->Cells(2, 0), "Файл сертификата");
  const int tea = test::rowOf(*w, 2001), tea2 = test::rowOf(*w, 2001, 1), sugar = test::rowOf(*w, 2003);
  test::selectCell(*w, 2, sugar);
  s.files.rec.queueFile(sert + "/a.bmp");
  s.files.rec.queueFile(sert + "/b.bmp");
  s.files.rec.queueCancel();
  s.files.rec.queueFile(sert + "/Чай/1.bmp");
  w->MenuAddClick();
  w->MenuAddClick();
  EXPECT_TRUE(QDir(sert).exists());  // made for the dialog
  EXPECT_EQ(w->Item(sugar)->b.name_fs(), ";a.bmp;b.bmp");
  w->MenuOpenClick();  // cancelled
  EXPECT_EQ(w->Item(sugar)->b.name_fs(), ";a.bmp;b.bmp");
  test::selectCell(*w, 2, tea);
  w->MenuOpenClick();
  EXPECT_EQ(w->Item(tea)->b.name_fs(), "Чай\\");
  test::typeInto(*w, 2, tea2, QString(120, QLatin1Char('x')));
  EXPECT_EQ(w->Item(tea2)->b.name_fs().size(), 100);
  ASSERT_EQ(s.files.rec.journal.size(), 4);
  EXPECT_EQ(s.files.rec.journal[0].start, sert);
  ASSERT_TRUE(w->BSaveClick());
  const std::vector<Baz> baza = records<Baz>(fileTable().baza);
  EXPECT_EQ(baza[5].name_fs(), ";a.bmp;b.bmp");
  // The two tea batches keep their own entries.
  EXPECT_EQ(baza[1].name_fs(), "Чай\\");
  EXPECT_EQ(baza[4].name_fs(), "Чай\\");
  EXPECT_EQ(baza[3].name_fs(), QString(100, QLatin1Char('x')));
}
