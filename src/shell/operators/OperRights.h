#pragma once
// The current operator's rights as the shell's windows test them, read from
// the operator list: with [System] VideoS off no rights are in force.
namespace lmw::shell {

// The administrator's main right (0x20000), tested without a message.
bool CurrentOperIsAdmin();
// Extra right N ("1" at position N of the extra-rights text), no message.
bool CurrentOperDopRight(int n);

}  // namespace lmw::shell
