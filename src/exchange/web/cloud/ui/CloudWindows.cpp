#include "exchange/web/cloud/ui/CloudWindows.h"

#include <QWidget>

#include "exchange/web/cloud/ui/FormBDSrNum.h"
#include "exchange/web/cloud/ui/FormCloud.h"
#include "exchange/web/cloud/ui/FormCloudDisk.h"
#include "exchange/web/cloud/ui/FormPricePublish.h"
#include "exchange/web/cloud/ui/FormSHub.h"
#include "exchange/web/cloud/ui/FormServerRep.h"
#include "exchange/web/cloud/ui/FormStaff.h"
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
  plain<TFormServerRep>(r, "TFormServerRep");
  plain<TFormBDSrNum>(r, "TFormBDSrNum");
  plain<TFormWebDAV>(r, "TFormWebDAV");
  plain<TFormRCopyWeb>(r, "TFormRCopyWeb");
  plain<TFormListWorker>(r, "TFormListWorker");
  plain<TFormWorkerLog>(r, "TFormWorkerLog");
  plain<TFormHello>(r, "TFormHello");
  // The employee's card: the first argument is its ID (0 for a new one).
  r.add(QStringLiteral("TFormWorker"), 29, [](QObject* owner, const QVariantList& args) -> QObject* {
    return new TFormWorker(qobject_cast<QWidget*>(owner), args.isEmpty() ? 0 : args.value(0).toInt());
  });
}

}  // namespace lmw::web
