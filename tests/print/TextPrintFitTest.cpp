// A text print fits its page: the sales invoice's views (the one with every
// column is 204 characters wide) printed the standard way, the extended way
// and through the report engine, read back from the PDF with pdftotext, keep
// every line whole, the "Сумма" columns and the total's sum included; on a
// recording printer no line reaches past the page, and a narrow view keeps
// the size the settings give.
#include <gtest/gtest.h>

#include "PrintTestSupport.h"

#include <QDir>
#include <QFile>
#include <QJsonObject>
#include <QTemporaryDir>

#include "base/CodePage.h"
#include "base/Globals.h"
#include "base/MessageBox.h"
#include "platform/printer/Canvas.h"
#include "platform/printer/PdfPrinter.h"
#include "platform/printer/Printer.h"
#include "print/text/TextPrint.h"
#include "support/TestUtil.h"

namespace lmw {
namespace {

using printer::currentPrinter;

// The lines a reader finds in a text: blanks run together, empty lines and
// page breaks left out.
QStringList readLines(const QString& text) {
  QStringList out;
  for (const QString& l : text.split(QLatin1Char('\n'))) {
    const QString s = QString(l).remove(QChar(12)).simplified();
    if (!s.isEmpty()) out << s;
  }
  return out;
}

QString invoiceView(const char* name) {
  return test::fixturePath(QStringLiteral("docs/fixtures/nakl/") + QString::fromLatin1(name));
}

enum class Way { Standard, Extended, Report };

class TextPrintFit : public ::testing::Test {
 protected:
  void SetUp() override {
    currentPrinter().setPdfFolder(pdf.path());
    currentPrinter().refresh();
    ASSERT_TRUE(currentPrinter().setPrinterName(QStringLiteral("PDF")));
    currentPrinter().settings = printer::JobSettings{};
  }
  void TearDown() override {
    currentPrinter().setPdfFolder({});
    currentPrinter().refresh();
    print::TextPrint().FormCreate();
  }
  void use(Way way, bool landscape = false) {
    globals().StandartPrint = way == Way::Extended;
    globals().UseFRPrint = way == Way::Report;
    globals().UseFRPrev = false;
    globals().PrintLand = landscape;
    globals().PrintFontSize = 10;
    print::TextPrint().FormCreate();
  }
  QString printedText() const {
    const std::vector<QJsonObject> j = printer::readPdfJournal(pdf.path());
    if (j.empty()) return {};
    return test::tool(QStringLiteral("pdftotext"),
                      {QStringLiteral("-layout"), j.back().value(QStringLiteral("file")).toString(), QStringLiteral("-")});
  }

  ScopedGlobals saved;
  ScopedRecordingPresenter box;
  QTemporaryDir pdf;
};

TEST_F(TextPrintFit, EveryLineOfAWideInvoiceViewIsOnThePageEveryWay) {
  struct Case {
    const char* view;
    const char* header;  // the last words of the column header
    const char* total;   // the total line's sums
  };
  const Case views[] = {
      {"all_columns.txt", "Цена Сумма %НДС Сумма НДС т. Ж20 П20 П30 Наценка",
       "Итого : 17.500 5.00 1500.00 250.00 2000.00 323.86 2077.50 335.83 38.5"},
      {"long_names_dpp.txt", "Количество Цена Сумма Дата реал.", "Итого : 17.500 2077.50"},
  };
  const struct {
    Way way;
    bool landscape;
    const char* name;
  } ways[] = {{Way::Standard, false, "standard"},
              {Way::Extended, false, "extended"},
              {Way::Report, false, "report"},
              {Way::Standard, true, "standard, landscape"}};
  for (const Case& c : views) {
    const QStringList want = readLines(cp::fromCp1251(test::readFile(invoiceView(c.view))).remove(QLatin1Char('\r')));
    ASSERT_FALSE(want.isEmpty()) << c.view;
    for (const auto& w : ways) {
      SCOPED_TRACE(std::string(c.view) + ", " + w.name);
      use(w.way, w.landscape);
      ASSERT_TRUE(print::TextPrint().PrintFile(invoiceView(c.view), false));
      const QStringList got = readLines(printedText());
      EXPECT_EQ(got, want) << printedText().toStdString();
      const QString all = got.join(QLatin1Char('\n'));
      EXPECT_TRUE(all.contains(QString::fromUtf8(c.header))) << c.header;
      EXPECT_TRUE(all.contains(QString::fromUtf8(c.total))) << c.total;
    }
  }
}

// The geometry on a recording printer: the wide view's lines end inside the
// page in a smaller font; a view that fits keeps the font size set.
TEST_F(TextPrintFit, TheFontShrinksOnlyWhereALineWouldPassTheEdge) {
  test::RecordingPrinters rec;
  currentPrinter().installBackend(&rec);
  currentPrinter().refresh();
  ASSERT_TRUE(currentPrinter().setPrinterName(QStringLiteral("Rec")));
  use(Way::Extended);
  struct Case {
    const char* view;
    bool shrinks;
  };
  for (const Case c : {Case{"all_columns.txt", true}, Case{"plain.txt", false}}) {
    SCOPED_TRACE(c.view);
    rec.port->jobs.clear();
    ASSERT_TRUE(print::TextPrint().PrintFile(invoiceView(c.view), false));
    ASSERT_EQ(rec.port->jobs.size(), 1u);
    const double pageWidth = currentPrinter().pageSize().width();
    int texts = 0;
    for (const printer::CanvasCall& call : rec.port->jobs[0].calls) {
      if (call.kind != printer::CanvasCall::TextOut || call.text.trimmed().isEmpty()) continue;
      ++texts;
      // The ink ends where the last character that is not a blank does.
      QString ink = call.text;
      while (ink.endsWith(QLatin1Char(' '))) ink.chop(1);
      const QFontMetricsF fm(printer::makeQFont(call.font, rec.port->ppiX()));
      EXPECT_LE(call.rect.left() + fm.horizontalAdvance(ink), pageWidth + 0.5) << call.text.toStdString();
      if (c.shrinks)
        EXPECT_LT(call.font.size, 10);
      else
        EXPECT_EQ(call.font.size, 10);
    }
    EXPECT_GT(texts, 10);
  }
  currentPrinter().removeBackend(&rec);
  currentPrinter().refresh();
}

}  // namespace
}  // namespace lmw
