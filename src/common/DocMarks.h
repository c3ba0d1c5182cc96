#pragma once
// The state marks printed in the header of a document: posted to stock or
// not, saved or not, and how often it was posted and cancelled.
#include <QString>
#include <cstdint>

namespace lmw {

void DocStateMarkFull(bool posted, bool saved, QString& mark);
void DocStateMarkShort(bool posted, bool saved, QString& mark);
// The posting history of a posting counter: odd N is the (N div 2 + 1)-th
// posting, even N above zero the (N div 2)-th cancellation.
void DocProvStateText(int32_t n, QString& text);

}  // namespace lmw
