/*
 * Registers a factory for each of the four register window classes and gives typed access to their
 * instances. The accessors go through single(), which asks the registry for the current window and
 * requests a new one if there is none; the registry then runs the matching factory.
 */
#include "kkm/ui/KkmWindows.h"

#include "kkm/ui/FormKKM2017.h"
#include "kkm/ui/FormKKM2017Atol.h"
#include "kkm/ui/FormKKM2019AtolWeb.h"
#include "kkm/ui/FormKKM2023Atol.h"
#include "shell/WindowRegistry.h"

namespace lmw::kkm {

namespace {
// className must be the name under which W is registered. If the registry returns nothing or an
// object of another class, the cast makes the result null.
template <class W>
W* single(const QString& className) {
  shell::WindowRegistry& r = shell::windowRegistry();
  if (auto* w = qobject_cast<W*>(r.current(className))) return w;
  shell::WindowRequest req;
  req.className = className;
  req.subsystem = 13;
  return qobject_cast<W*>(r.create(req));
}
}  // namespace

// The factories keep r by reference, so the registry must outlive them. Each looks for a current
// window again because a create request can also arrive without passing through single(), and a
// second instance would break the one-per-class rule. The string in add() and the one in current()
// have to stay the same.
void registerKkmWindows(shell::WindowRegistry& r) {
  // One window per class for the program's life, owned by the application.
  r.add(QStringLiteral("TFormKKM2017"), 13, [&r](QObject*, const QVariantList&) -> QObject* {
    if (QObject* w = r.current(QStringLiteral("TFormKKM2017"))) return w;
    return new TFormKKM2017(nullptr);
  });
  r.add(QStringLiteral("TFormKKM2017Atol"), 13, [&r](QObject*, const QVariantList&) -> QObject* {
    if (QObject* w = r.current(QStringLiteral("TFormKKM2017Atol"))) return w;
    return new TFormKKM2017Atol(nullptr);
  });
  r.add(QStringLiteral("TFormKKM2019AtolWeb"), 13, [&r](QObject*, const QVariantList&) -> QObject* {
    if (QObject* w = r.current(QStringLiteral("TFormKKM2019AtolWeb"))) return w;
    return new TFormKKM2019AtolWeb(nullptr);
  });
  r.add(QStringLiteral("TFormKKM2023Atol"), 13, [&r](QObject*, const QVariantList&) -> QObject* {
    if (QObject* w = r.current(QStringLiteral("TFormKKM2023Atol"))) return w;
    return new TFormKKM2023Atol(nullptr);
  });
}

// No pointer is cached here: each call asks the registry again.
TFormKKM2017* FormKKM2017() { return single<TFormKKM2017>(QStringLiteral("TFormKKM2017")); }
TFormKKM2017Atol* FormKKM2017Atol() { return single<TFormKKM2017Atol>(QStringLiteral("TFormKKM2017Atol")); }
TFormKKM2019AtolWeb* FormKKM2019AtolWeb() {
  return single<TFormKKM2019AtolWeb>(QStringLiteral("TFormKKM2019AtolWeb"));
}
TFormKKM2023Atol* FormKKM2023Atol() { return single<TFormKKM2023Atol>(QStringLiteral("TFormKKM2023Atol")); }

}  // namespace lmw::kkm
