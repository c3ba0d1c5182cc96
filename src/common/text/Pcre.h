#pragma once
// A PCRE2 pattern matched against a text (both taken as UTF-8): whether
// the pattern matches at the text's start or anywhere, as the pattern says.
// A pattern that does not compile matches nothing.
#include <QString>

namespace lmw {

bool PcreMatches(const QString& pattern, const QString& text);

}  // namespace lmw
