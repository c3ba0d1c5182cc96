#pragma once
// The fixture of the tag and label window tests: a data folder, the PDF
// printer into a temporary folder as the current printer, the preview at 96
// pixels per inch and recorded message boxes.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "base/messages/MessageBox.h"
#include "platform/printer/PdfPrinter.h"
#include "platform/printer/Printer.h"
#include "print/graphic/MyPrinter.h"
#include "support/StoreFixture.h"

namespace lmw::test {

class TagPrintFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    print::setScreenPpi(96);
    printer::currentPrinter().setPdfFolder(pdf.path());
    printer::currentPrinter().refresh();
    printer::currentPrinter().settings = printer::JobSettings{};
    ASSERT_TRUE(printer::currentPrinter().setPrinterName(QStringLiteral("PDF")));
  }
  void TearDown() override {
    printer::currentPrinter().setPdfFolder({});
    printer::currentPrinter().refresh();
    print::setScreenPpi(0);
  }
  StoreFolder store;
  ScopedRecordingPresenter msg;
  QTemporaryDir pdf;
};

}  // namespace lmw::test
