#pragma once
// The print pages, print button and print menus of the sales invoice window,
// over the invoice's print part (TNaklPrint) and exports (TNaklExport).
#include <QString>
#include <functional>

class QAction;
class QMenu;

namespace lmw {

class TFormNakl;

// Builds the controls and binds them; called once by the window.
void SetupNaklPrintUi(TFormNakl& w);

// Hooks the window's print pages open modal windows through; tests answer
// them (the text editor on a file with its caption, the mail window with
// attachments, recipient and subject).
struct NaklPrintUiHooks {
  std::function<void(const QString& file, const QString& caption)> editText;
  std::function<void(const QStringList& files, const QString& email, const QString& subject)> sendMail;
};
NaklPrintUiHooks& naklPrintUiHooks();

}  // namespace lmw
