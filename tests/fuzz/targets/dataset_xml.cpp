// NewDataSet files come from the handhelds and exchange partners; the
// self-describing source names its own rows and fields.
#include "FuzzInput.h"
#include "base/text/DataSetXml.h"
#include "base/messages/MessageBox.h"
#include "base/text/TextConv.h"

using namespace lmw;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static ScopedRecordingPresenter messages;
  const QString dir = fuzz::folder().path();
  try {
    const QString xml = fuzz::inputFile(data, size, QStringLiteral("in.xml"));
    XmlDataSetToCsv(dir + QStringLiteral("/out.csv"), xml, QStringLiteral("Zakaz"),
                    {QStringLiteral("A"), QStringLiteral("B c"), QStringLiteral("1<")}, false);
  } catch (const TextFileError&) {
  }
  const QString csv = fuzz::inputFile(data, size, QStringLiteral("head.csv"));
  const QString out = dir + QStringLiteral("/head.xml");
  CsvHeadToXmlDataSet(csv, out);
  // Whatever names and values the source holds, the file written must read back.
  try {
    XmlDataSetToCsv(dir + QStringLiteral("/back.csv"), out, QStringLiteral("Row"), {QStringLiteral("A")}, false);
  } catch (const TextFileError&) {
    __builtin_trap();
  }
  messages.rec.journal.clear();
  return 0;
}
