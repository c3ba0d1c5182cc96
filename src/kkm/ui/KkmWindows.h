#pragma once
// The register windows in the window registry: one instance per class for
// the program's life, owned by the application, made on first use.
namespace lmw::shell {
class WindowRegistry;
}

namespace lmw::kkm {

class TFormKKM2017;
class TFormKKM2017Atol;
class TFormKKM2019AtolWeb;
class TFormKKM2023Atol;

void registerKkmWindows(shell::WindowRegistry& r);
// The single instances, made on the first call.
TFormKKM2017* FormKKM2017();
TFormKKM2017Atol* FormKKM2017Atol();
TFormKKM2019AtolWeb* FormKKM2019AtolWeb();
TFormKKM2023Atol* FormKKM2023Atol();

}  // namespace lmw::kkm
