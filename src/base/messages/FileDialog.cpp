#include "base/messages/FileDialog.h"

#include <QFileInfo>
#include <QtGlobal>

namespace lmw {

FileAnswer FileDialogRecorder::present(const FileRequest& request) {
  journal.append(request);
  if (answers.isEmpty()) {
    refused.append(request);
    return FileAnswer::cancel();
  }
  FileAnswer a = answers.takeFirst();
  if (request.kind == FileDialogKind::SaveFile && !request.defaultSuffix.isEmpty() && a.paths.size() == 1 &&
      QFileInfo(a.paths.first()).suffix().isEmpty())
    a.paths.first() += QLatin1Char('.') + request.defaultSuffix;
  return a;
}

QStringList FileDialogRecorder::starts() const {
  QStringList out;
  for (const FileRequest& r : journal) out << r.start;
  return out;
}

namespace {
// Without a presenter (unattended runs, code run before start-up installs
// one) a file dialog goes to the log and is refused instead of blocking.
class DefaultPresenter : public FileDialogPresenter {
 public:
  FileAnswer present(const FileRequest& r) override {
    qInfo("%s: file dialog refused, nobody to answer", qUtf8Printable(r.caption));
    return FileAnswer::cancel();
  }
};
DefaultPresenter g_default;
FileDialogPresenter* g_presenter = &g_default;

FileRequest request(FileDialogKind kind, QObject* owner, const QString& caption, const QString& start,
                    const QString& filter, const QString& defaultSuffix = QString()) {
  return FileRequest{.kind = kind,
                     .caption = caption,
                     .start = start,
                     .filter = filter,
                     .selectedFilter = QString(),
                     .defaultSuffix = defaultSuffix,
                     .confirmOverwrite = true,
                     .owner = owner};
}
}  // namespace

FileAnswer ChooseFile(const FileRequest& request) { return g_presenter->present(request); }
void setFileDialogPresenter(FileDialogPresenter* p) { g_presenter = p ? p : &g_default; }
FileDialogPresenter& fileDialogPresenter() { return *g_presenter; }

QString AskOpenFileName(QObject* owner, const QString& caption, const QString& start, const QString& filter) {
  return ChooseFile(request(FileDialogKind::OpenFile, owner, caption, start, filter)).path();
}

QStringList AskOpenFileNames(QObject* owner, const QString& caption, const QString& start, const QString& filter) {
  return ChooseFile(request(FileDialogKind::OpenFiles, owner, caption, start, filter)).paths;
}

QString AskSaveFileName(QObject* owner, const QString& caption, const QString& start, const QString& filter,
                        const QString& defaultSuffix) {
  return ChooseFile(request(FileDialogKind::SaveFile, owner, caption, start, filter, defaultSuffix)).path();
}

QString AskFolder(QObject* owner, const QString& caption, const QString& start) {
  return ChooseFile(request(FileDialogKind::ChooseFolder, owner, caption, start, QString())).path();
}

QString FilterOfPairs(const QString& pairs) {
  const QStringList p = pairs.split(QLatin1Char('|'));
  QStringList out;
  for (int i = 0; i + 1 < p.size(); i += 2) out << p[i] + QStringLiteral(" (") + p[i + 1] + QLatin1Char(')');
  return out.join(QStringLiteral(";;"));
}

ScopedFileDialogRecorder::ScopedFileDialogRecorder() : prev_(&fileDialogPresenter()) { setFileDialogPresenter(&rec); }
ScopedFileDialogRecorder::~ScopedFileDialogRecorder() { setFileDialogPresenter(prev_); }

}  // namespace lmw
