#include "docs/ui/DocsWindows.h"

#include "docs/ui/FormNakl.h"
#include "shell/WindowRegistry.h"

namespace lmw {

void registerDocsWindows(shell::WindowRegistry& r) {
  // Several invoice windows may be open at once, each with its own name.
  r.add(QStringLiteral("TFormNakl"), 7,
        [](QObject* owner, const QVariantList&) -> QObject* { return new TFormNakl(qobject_cast<QWidget*>(owner)); });
}

}  // namespace lmw
