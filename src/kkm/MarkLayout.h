#pragma once
// A marking code as the registers take it: GS1 element strings with the group
// separator (character 29) where the element strings need one.
#include <QString>

namespace lmw::kkm {

// A code that already holds a separator is returned as it came; a code whose
// elements can be read (a scanner in keyboard mode drops the separators) gets
// a separator after each element of variable length that is not the last,
// none before the first and none after the last; anything else (the 29
// characters of a tobacco pack, a short code) is returned trimmed, as it
// stands. art3, the goods' marking group, says which serial length to try
// first: 1 tobacco (7), 2 milk (6, then 8), 3 water (13).
QString MarkWithSeparators(const QString& code, int art3);

}  // namespace lmw::kkm
