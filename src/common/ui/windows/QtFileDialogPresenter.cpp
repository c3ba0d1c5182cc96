#include "common/ui/windows/QtFileDialogPresenter.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>

namespace lmw {

void SetUpFileDialog(QFileDialog& dlg, const FileRequest& r) {
  dlg.setWindowTitle(r.caption);
  switch (r.kind) {
    case FileDialogKind::OpenFile: dlg.setFileMode(QFileDialog::ExistingFile); break;
    case FileDialogKind::OpenFiles: dlg.setFileMode(QFileDialog::ExistingFiles); break;
    case FileDialogKind::SaveFile:
      dlg.setAcceptMode(QFileDialog::AcceptSave);
      dlg.setFileMode(QFileDialog::AnyFile);
      dlg.setOption(QFileDialog::DontConfirmOverwrite, !r.confirmOverwrite);
      if (!r.defaultSuffix.isEmpty()) dlg.setDefaultSuffix(r.defaultSuffix);
      break;
    case FileDialogKind::ChooseFolder:
      dlg.setFileMode(QFileDialog::Directory);
      dlg.setOption(QFileDialog::ShowDirsOnly, true);
      break;
  }
  if (!r.filter.isEmpty() && r.kind != FileDialogKind::ChooseFolder) {
    dlg.setNameFilter(r.filter);
    if (!r.selectedFilter.isEmpty()) dlg.selectNameFilter(r.selectedFilter);
  }
  // The proposed name comes after the filters: a save dialog gives the name
  // in its box the extension of each filter it is handed.
  if (r.start.isEmpty()) return;
  const QFileInfo fi(r.start);
  if (fi.isDir()) {
    dlg.setDirectory(r.start);
    return;
  }
  dlg.setDirectory(fi.absolutePath());
  dlg.selectFile(fi.fileName());
}

FileAnswer QtFileDialogPresenter::present(const FileRequest& r) {
  QWidget* owner = qobject_cast<QWidget*>(r.owner);
  if (!owner) owner = QApplication::activeWindow();
  QFileDialog dlg(owner);
  SetUpFileDialog(dlg, r);
  if (dlg.exec() != QDialog::Accepted) return FileAnswer::cancel();
  return FileAnswer{dlg.selectedFiles()};
}

}  // namespace lmw
