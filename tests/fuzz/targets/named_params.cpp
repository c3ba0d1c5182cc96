// Statements with :NAME parameters; the text around them may hold quotes
// and comments of any shape.
#include "FuzzInput.h"
#include "platform/fb/NamedParams.h"

using namespace lmw;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const fb::RewrittenSql r = fb::rewriteNamedParams(fuzz::inputText(data, size));
  if (r.sql.count(QLatin1Char('?')) < r.byPlace.size()) __builtin_trap();
  return 0;
}
