#pragma once
// Keeps the state of the Esc key for the archive unpacking, which polls it
// while it extracts: an application-wide event filter, installed once.

namespace lmw::handheld {

void installEscKeyWatch();

}  // namespace lmw::handheld
