#pragma once
// The field force's windows on the database: routes, outlets, districts,
// addresses, the client base analysis and the supervisors.
namespace lmw::shell {
class WindowRegistry;
}

namespace lmw::reps {
void registerFieldWindows(shell::WindowRegistry& r);
}
