/*
 * Shows the two notices about storing a new document, one built from a catalogue entry plus the
 * storage's last error text, the other from the number finally used. A code without a catalogue
 * entry shows nothing.
 */
#include "docs/DocSaveReport.h"
#include "docs/DocStandartStorage.h"

#include "base/Globals.h"
#include "base/messages/MessageBox.h"
#include "base/messages/MessageCatalog.h"
#include "db/DataModCore.h"

namespace lmw {

void ShowDocNotStored(int32_t code) {
  const MessageEntry* e = FindMessage(code);
  if (!e) return;
  QString text = QString::fromUtf16(e->text);
  const QString reason = docStandartStorage().LastError();
  if (!reason.isEmpty()) text += QStringLiteral("\nПричина: ") + reason;
  ShowMessage({QString::fromUtf16(e->caption), text, e->icon, MsgButtons::Ok, MsgResult::Ok});
}

void ShowDocWrittenAs(int32_t nom) {
  ShowMessage({QStringLiteral("Внимание !"), QStringLiteral("Документ записан под номером ") + QString::number(nom),
               MsgIcon::Warning, MsgButtons::Ok, MsgResult::Ok});
}

}  // namespace lmw
