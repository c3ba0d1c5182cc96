/*
 * Opens real Qt file dialogs through the presenter and checks both how a request sets them up and
 * what answer comes back. Each test fills a FileRequest and gives presentAndDrive a callback,
 * which runs inside the dialog's own event loop, looks at the dialog and closes it. Only then does
 * present() return the FileAnswer that the rest of the test checks.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>

#include "common/ui/windows/QtFileDialogPresenter.h"

using namespace lmw;

namespace {

// Presents the request through the Qt presenter and lets `drive` act on the
// modal dialog it opens, as the operator would.
FileAnswer presentAndDrive(const FileRequest& r, const std::function<void(QFileDialog&)>& drive) {
  bool seen = false;
  // Queued before present(), which blocks while the dialog is open. The timer fires once the
  // dialog's event loop runs, when the dialog is already the active modal widget.
  QTimer::singleShot(0, [&] {
    auto* dlg = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (!dlg) return;
    seen = true;
    // The callback has to accept or reject the dialog, or present() does not return.
    drive(*dlg);
  });
  QtFileDialogPresenter p;
  const FileAnswer a = p.present(r);
  EXPECT_TRUE(seen) << "no modal file dialog was opened";
  return a;
}

// Leaves an empty file behind; the dialogs that open files accept only names that exist.
void touch(const QString& path) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
}

}  // namespace

TEST(QtFileDialogPresenter, OpenShowsTheCallersCaptionFilterAndFolderAndReturnsTheChosenFile) {
  QTemporaryDir tmp;
  const QString file = tmp.filePath(QStringLiteral("цены.txt"));
  touch(file);
  FileRequest r;
  r.kind = FileDialogKind::OpenFile;
  r.caption = QStringLiteral("Выбор текстового файла");
  r.start = tmp.path();
  r.filter = QStringLiteral("текстовые файлы (*.txt);;все файлы (*)");
  // The second filter, so a dialog that just kept its first one would fail the check.
  r.selectedFilter = QStringLiteral("все файлы (*)");
  const FileAnswer a = presentAndDrive(r, [&](QFileDialog& d) {
    EXPECT_EQ(d.windowTitle(), r.caption);
    EXPECT_EQ(d.fileMode(), QFileDialog::ExistingFile);
    EXPECT_EQ(d.acceptMode(), QFileDialog::AcceptOpen);
    EXPECT_EQ(d.nameFilters(), (QStringList{QStringLiteral("текстовые файлы (*.txt)"), QStringLiteral("все файлы (*)")}));
    EXPECT_EQ(d.selectedNameFilter(), QStringLiteral("все файлы (*)"));
    // Canonical paths on both sides, as the temporary folder may be reached through a symbolic
    // link.
    EXPECT_EQ(QDir(d.directory()).canonicalPath(), QDir(tmp.path()).canonicalPath());
    d.selectFile(file);
    // accept() is protected in QFileDialog but public in QDialog; being virtual, it still runs the
    // file dialog's version.
    static_cast<QDialog&>(d).accept();  // the dialog's own check of the choice runs
  });
  ASSERT_EQ(a.paths.size(), 1);
  EXPECT_EQ(QFileInfo(a.path()).canonicalFilePath(), QFileInfo(file).canonicalFilePath());
}

TEST(QtFileDialogPresenter, SaveProposesTheFileAndAddsTheDefaultSuffix) {
  QTemporaryDir tmp;
  FileRequest r;
  r.kind = FileDialogKind::SaveFile;
  // A full path: its folder is where the dialog starts, its last part the proposed name.
  r.start = tmp.filePath(QStringLiteral("Отчет.csv"));
  r.filter = QStringLiteral("*.*");
  r.defaultSuffix = QStringLiteral("csv");
  r.confirmOverwrite = false;
  const FileAnswer a = presentAndDrive(r, [&](QFileDialog& d) {
    EXPECT_EQ(d.acceptMode(), QFileDialog::AcceptSave);
    EXPECT_EQ(d.defaultSuffix(), QStringLiteral("csv"));
    EXPECT_TRUE(d.testOption(QFileDialog::DontConfirmOverwrite));
    ASSERT_EQ(d.selectedFiles().size(), 1);
    EXPECT_EQ(QFileInfo(d.selectedFiles().first()).fileName(), QStringLiteral("Отчет.csv"));
    // Typed without a suffix, so the "csv" in the answer can come only from defaultSuffix.
    d.selectFile(QStringLiteral("итоги"));
    static_cast<QDialog&>(d).accept();  // the dialog's own check of the choice runs
  });
  EXPECT_EQ(QFileInfo(a.path()).fileName(), QStringLiteral("итоги.csv"));
}

TEST(QtFileDialogPresenter, FolderChoiceShowsFoldersOnlyAndCancelAnswersCancelled) {
  QTemporaryDir tmp;
  FileRequest r;
  r.kind = FileDialogKind::ChooseFolder;
  r.caption = QStringLiteral("Выбор папки");
  r.start = tmp.path();
  const FileAnswer a = presentAndDrive(r, [&](QFileDialog& d) {
    EXPECT_EQ(d.fileMode(), QFileDialog::Directory);
    EXPECT_TRUE(d.testOption(QFileDialog::ShowDirsOnly));
    // Closing by reject stands for the operator's cancel, and the answer must say so.
    d.reject();
  });
  EXPECT_TRUE(a.cancelled());
}

TEST(QtFileDialogPresenter, SeveralFilesOpenTogether) {
  QTemporaryDir tmp;
  touch(tmp.filePath(QStringLiteral("a.zz")));
  touch(tmp.filePath(QStringLiteral("b.zz")));
  FileRequest r;
  r.kind = FileDialogKind::OpenFiles;
  r.start = tmp.path();
  const FileAnswer a = presentAndDrive(r, [&](QFileDialog& d) {
    EXPECT_EQ(d.fileMode(), QFileDialog::ExistingFiles);
    // Several names go in as quoted texts parted by a blank, the way the dialog's name field takes
    // them.
    d.selectFile(QStringLiteral("\"a.zz\" \"b.zz\""));
    static_cast<QDialog&>(d).accept();  // the dialog's own check of the choice runs
  });
  ASSERT_EQ(a.paths.size(), 2);
  QStringList names;
  for (const QString& p : a.paths) names << QFileInfo(p).fileName();
  // Sorted because the order of the chosen paths is not part of what is checked.
  names.sort();
  EXPECT_EQ(names, (QStringList{QStringLiteral("a.zz"), QStringLiteral("b.zz")}));
}
