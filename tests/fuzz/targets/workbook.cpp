// Workbooks to import come from anywhere; one target per format, told apart
// by the file name it is built with (LMW_FUZZ_BOOK).
#include <fcntl.h>
#include <pthread.h>
#include <sanitizer/common_interface_defs.h>
#include <unistd.h>

#include <utility>

#include "FuzzInput.h"
#include "platform/office/Sheet.h"
#include "platform/office/WorkbookReader.h"

using namespace lmw;

namespace {
// xls is read by libfreexl in a child process, which a fault of the library
// ends: there the sanitizers and the fuzzer must neither report nor keep an
// input as a finding, since the reader's answer (the file cannot be read) is
// what is tested.
void quietChild() {
  __sanitizer_set_death_callback(nullptr);
  const int devnull = open("/dev/null", O_WRONLY);
  if (devnull >= 0) dup2(devnull, 2);
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  pthread_atfork(nullptr, nullptr, quietChild);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QString path = fuzz::inputFile(data, size, QStringLiteral(LMW_FUZZ_BOOK));
  try {
    const office::SheetData d = office::readWorkbookSheet(path, 0);
    const auto& cells = d.cells();
    for (size_t k = 0; k < cells.size(); ++k) {
      if (cells[k].row >= d.rows || cells[k].col >= d.cols) __builtin_trap();
      // By row and then column, each cell once.
      if (k > 0 && std::pair(cells[k - 1].row, cells[k - 1].col) >= std::pair(cells[k].row, cells[k].col))
        __builtin_trap();
    }
    office::loadWorkbook(path);
  } catch (const office::OfficeError&) {
  }
  return 0;
}
