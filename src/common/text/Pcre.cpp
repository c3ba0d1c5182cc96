/*
 * Compiles the pattern anew on each call, runs it once from the text's start and frees both PCRE2
 * objects before returning.
 */
#include "common/text/Pcre.h"

// Must stand before the include: pcre2.h maps its generic names by it.
#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

namespace lmw {

bool PcreMatches(const QString& pattern, const QString& text) {
  const QByteArray p = pattern.toUtf8(), t = text.toUtf8();
  int err = 0;
  PCRE2_SIZE at = 0;
  pcre2_code* re =
      pcre2_compile(reinterpret_cast<PCRE2_SPTR>(p.constData()), PCRE2_SIZE(p.size()), PCRE2_UTF, &err, &at, nullptr);
  if (!re) return false;
  pcre2_match_data* md = pcre2_match_data_create_from_pattern(re, nullptr);
  const int rc = pcre2_match(re, reinterpret_cast<PCRE2_SPTR>(t.constData()), PCRE2_SIZE(t.size()), 0, 0, md, nullptr);
  pcre2_match_data_free(md);
  pcre2_code_free(re);
  return rc >= 0;
}

}  // namespace lmw
