#pragma once
// The one way the program asks the operator for a file or a folder. Every
// open, save and folder choice goes through ChooseFile, which hands it to the
// installed presenter: Qt file dialogs in the program, a recorder in tests and
// unattended runs that answers from a queue and refuses when the queue is
// empty, so nothing ever blocks without an operator.
#include <QList>
#include <QString>
#include <QStringList>

class QObject;

namespace lmw {

enum class FileDialogKind { OpenFile, OpenFiles, SaveFile, ChooseFolder };

struct FileRequest {
  FileDialogKind kind = FileDialogKind::OpenFile;
  QString caption;
  // The start folder, or a proposed file (its folder and name).
  QString start;
  // Qt filter text: "Текстовые файлы (*.txt);;Все файлы (*)".
  QString filter;
  // The filter of `filter` selected at first; empty for the first one.
  QString selectedFilter;
  // Added to a saved name typed without an extension.
  QString defaultSuffix;
  bool confirmOverwrite = true;
  // The window the dialog belongs to (a QWidget in the program), may be null.
  QObject* owner = nullptr;
};

struct FileAnswer {
  QStringList paths;  // empty: cancelled
  bool cancelled() const { return paths.isEmpty(); }
  QString path() const { return paths.isEmpty() ? QString() : paths.first(); }
  static FileAnswer cancel() { return {}; }
  static FileAnswer of(const QString& p) { return p.isEmpty() ? FileAnswer{} : FileAnswer{{p}}; }
};

class FileDialogPresenter {
 public:
  virtual ~FileDialogPresenter() = default;
  virtual FileAnswer present(const FileRequest& request) = 0;
};

// Journals every request and answers from a queue in order; with the queue
// empty it refuses (answers "cancelled") and journals the refusal. A saved
// name without an extension takes the request's default suffix, as the
// dialog does with a typed name.
class FileDialogRecorder : public FileDialogPresenter {
 public:
  FileAnswer present(const FileRequest& request) override;
  void queueFile(const QString& path) { answers.append(FileAnswer{{path}}); }
  void queueFiles(const QStringList& paths) { answers.append(FileAnswer{paths}); }
  void queueCancel() { answers.append(FileAnswer{}); }
  // The start (folder or proposed file) of each journaled request.
  QStringList starts() const;
  void clear() {
    journal.clear();
    answers.clear();
    refused.clear();
  }
  QList<FileRequest> journal;
  QList<FileAnswer> answers;
  // The requests that found the queue empty.
  QList<FileRequest> refused;
};

FileAnswer ChooseFile(const FileRequest& request);
// Installs a presenter (not owned); nullptr restores the default, which
// logs and refuses every request.
void setFileDialogPresenter(FileDialogPresenter* p);
FileDialogPresenter& fileDialogPresenter();

// The common shapes; each returns an empty text (or list) when cancelled.
QString AskOpenFileName(QObject* owner, const QString& caption, const QString& start, const QString& filter);
QStringList AskOpenFileNames(QObject* owner, const QString& caption, const QString& start, const QString& filter);
QString AskSaveFileName(QObject* owner, const QString& caption, const QString& start, const QString& filter,
                        const QString& defaultSuffix = QString());
QString AskFolder(QObject* owner, const QString& caption, const QString& start = QString());

// A filter written as "name|pattern" pairs ("Заказы|*.zz|Все файлы|*.*") in
// the dialog's form ("Заказы (*.zz);;Все файлы (*.*)").
QString FilterOfPairs(const QString& pairs);

// Installs a recorder for the lifetime of the object (tests).
class ScopedFileDialogRecorder {
 public:
  ScopedFileDialogRecorder();
  ~ScopedFileDialogRecorder();
  ScopedFileDialogRecorder(const ScopedFileDialogRecorder&) = delete;
  ScopedFileDialogRecorder& operator=(const ScopedFileDialogRecorder&) = delete;
  FileDialogRecorder rec;

 private:
  FileDialogPresenter* prev_;
};

}  // namespace lmw
