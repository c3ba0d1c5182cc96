// Number fields take expressions typed by the operator or pasted in.
#include "FuzzInput.h"
#include "base/text/Evaluator.h"

using namespace lmw;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  double value = 0;
  int32_t err = 0;
  EvalExpression(fuzz::inputText(data + 1, size - 1), data[0] % 8, value, err);
  return 0;
}
