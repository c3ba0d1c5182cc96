/*
 * Picks the sales invoice editor from the global settings; the order of the tests decides when
 * several are set.
 */
#include "shell/menu/EditorChoice.h"

#include "base/Globals.h"

namespace lmw::shell {

QString SaleInvoiceEditorClass() {
  const Globals& g = globals();
  if (g.OptNkl) return QStringLiteral("TFormNakl00");
  if (g.UseOptCen) return QStringLiteral("TFormNaklOpt");
  if (g.FlagUseFastOpt) return QStringLiteral("TFormNakl07");
  if (g.UseNal) return QStringLiteral("TFormNaklNal");
  if (g.UseNal4) return QStringLiteral("TFormNaklNal04");
  if (g.UseNkVal) return QStringLiteral("TFormNaklNal03");
  return QStringLiteral("TFormNakl");
}

// The prefix also covers "TFormNaklNal03" and "TFormNaklNal04", which give 12, while "TFormNakl07"
// gives 7.
int SaleInvoiceEditorSubsystem(const QString& cls) { return cls.startsWith(QLatin1String("TFormNaklNal")) ? 12 : 7; }

}  // namespace lmw::shell
