#include "exchange/web/cloud/ui/CloudWindows.h"

#include <QWidget>

#include "exchange/web/cloud/ui/FormCloud.h"
#include "exchange/web/cloud/ui/FormPricePublish.h"
#include "exchange/web/cloud/ui/FormSHub.h"
#include "shell/Config.h"
#include "shell/WindowRegistry.h"

namespace lmw::web {

namespace {
template <class W>
void plain(shell::WindowRegistry& r, const char* cls) {
  r.add(QString::fromLatin1(cls), 29,
        [](QObject* owner, const QVariantList&) -> QObject* { return new W(qobject_cast<QWidget*>(owner)); });
}
}  // namespace

void registerCloudWindows(shell::WindowRegistry& r) {
  setCloudLoginHook(RunCloudLogin);
  plain<TFormSHub>(r, "TFormSHub");
  plain<TFormPriceToInternet>(r, "TFormPriceToInternet");
  plain<TFormPriceToMini>(r, "TFormPriceToMini");
  plain<TFormPriceToDiscount>(r, "TFormPriceToDiscount");
}

}  // namespace lmw::web
