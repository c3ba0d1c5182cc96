#pragma once
// The family C manufacturer report windows registered by class name, and
// the engine given the family's writers.
namespace lmw::shell {
class WindowRegistry;
}

namespace lmw::maker {

void registerMakerWindowsC(shell::WindowRegistry& r);
// "Обмен данными с Тальвер" (FormTalver.cpp).
void registerPrincipalWindows(shell::WindowRegistry& r);

}  // namespace lmw::maker
