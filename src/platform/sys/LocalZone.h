#pragma once
// How the C library finds the local time zone. With TZ unset it looks at the
// zone file again at every local time it makes (a stat of /etc/localtime
// each time): a journal of 16,000 orders shown in a grid makes 48,000 such
// times, and the look costs about as much as the rest of each one. Naming
// the same file in TZ once at start lets the library read it once; the zone
// then stays as it was at start until the program is started again.
namespace lmw::sys {

// Called once at start, before any thread. A TZ the user set (an empty one
// too, which means UTC) is left as it is.
void ReadLocalZoneOnce();

}  // namespace lmw::sys
