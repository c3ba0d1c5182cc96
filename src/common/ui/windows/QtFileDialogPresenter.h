#pragma once
// The file dialog procedure's presenter in the program: Qt file dialogs owned
// by the asking window (or the active one). Tests and unattended runs keep
// the recorder instead.
#include "base/messages/FileDialog.h"

class QFileDialog;

namespace lmw {

class QtFileDialogPresenter : public FileDialogPresenter {
 public:
  FileAnswer present(const FileRequest& request) override;
};

// Sets a dialog up as the request asks (tests read the dialog it makes).
void SetUpFileDialog(QFileDialog& dlg, const FileRequest& request);

}  // namespace lmw
