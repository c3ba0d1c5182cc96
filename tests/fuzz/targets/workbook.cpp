// Workbooks to import come from anywhere; one target per format, told apart
// by the file name it is built with (LMW_FUZZ_BOOK).
#include "FuzzInput.h"
#include "platform/office/Sheet.h"
#include "platform/office/WorkbookReader.h"

using namespace lmw;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QString path = fuzz::inputFile(data, size, QStringLiteral(LMW_FUZZ_BOOK));
  try {
    const office::SheetData d = office::readWorkbookSheet(path, 0);
    for (const auto& [rc, v] : d.cells)
      if (rc.first >= d.rows || rc.second >= d.cols) __builtin_trap();
    office::loadWorkbook(path);
  } catch (const office::OfficeError&) {
  }
  return 0;
}
