/*
 * Registers the six field-force windows by class name, each with a factory that makes a new window
 * for a given owner. A factory answers null, after a message, when the storage does not keep the
 * field tables, so whoever asks for a window must expect none.
 */
#include "exchange/handhelds/packages/ui/FieldWindows.h"

#include <QWidget>

#include "base/messages/MessageCatalog.h"
#include "exchange/handhelds/packages/HandheldStorage.h"
#include "exchange/handhelds/packages/ui/FormListTorgT.h"
#include "exchange/handhelds/packages/ui/FormMagTP2018.h"
#include "exchange/handhelds/packages/ui/FormRepAKB.h"
#include "exchange/handhelds/packages/ui/FormWorkSV.h"
#include "shell/WindowRegistry.h"

namespace lmw::reps {

namespace {

// The tables live in the database only: in the data folder the window is
// not made and message 300 says so.
template <class W>
void addSql(shell::WindowRegistry& r, const char* cls) {
  r.add(QString::fromLatin1(cls), 31, [](QObject* owner, const QVariantList&) -> QObject* {
    if (!handheldStorage().KeepsFieldTables()) {
      ShowMessCode(300);
      return nullptr;
    }
    // An owner that is not a widget casts to null and gives a parentless window; the window
    // deletes itself on close.
    auto* w = new W(qobject_cast<QWidget*>(owner));
    w->setAttribute(Qt::WA_DeleteOnClose, true);
    return w;
  });
}

}  // namespace

void registerFieldWindows(shell::WindowRegistry& r) {
  addSql<TFormMagTP2018>(r, "TFormMagTP2018");
  addSql<TFormListTorgT>(r, "TFormListTorgT");
  addSql<TFormEditDistrict>(r, "TFormEditDistrict");
  addSql<TFormEditAdrObj>(r, "TFormEditAdrObj");
  addSql<TFormRepAKB>(r, "TFormRepAKB");
  addSql<TFormWorkSV>(r, "TFormWorkSV");
}

}  // namespace lmw::reps
