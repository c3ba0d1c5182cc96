// Number and date texts typed or imported, and date-time values read from
// records and files: the first byte picks the reader.
#include <cstring>

#include "FuzzInput.h"
#include "base/dates/DateTime.h"
#include "base/Dates.h"
#include "base/NumberText.h"
#include "base/text/StrUtils.h"

using namespace lmw;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const QString s = fuzz::inputText(data + 1, size - 1);
  double x = 0;
  int32_t i = 0, err = 0;
  uint8_t b = 0, d = 0, m = 0, y = 0;
  switch (data[0] % 4) {
    case 0:
      StrToFloatDefDot(s, 0);
      StrToIntDefClean(s, -1);
      ReadWholeNumber(s, i);
      break;
    case 1:
      StrToFloatErr(s, x, err);
      StrToFloatCalcKol(s, x, true, err);
      StrToIntErr(s, i, err);
      StrToByteErr(s, b, err);
      break;
    case 2:
      StrToPackDate(s);
      StrToDMY(s, d, m, y);
      PackDateToDate(StrToPackDate(s));
      break;
    default: {
      // The bytes of stored date-times: any double at all, NaN and infinities too.
      for (size_t k = 1; k + 8 <= size; k += 8) {
        double t;
        std::memcpy(&t, data + k, 8);
        toQDateTime(t);
        timePart(t);
        DateToPackDate(t);
        DateToPackDateNull(t);
        DateToShortStr(t);
        DateToShortStrISO(t);
        FmtNumN(15, 2, t);
      }
      break;
    }
  }
  return 0;
}
