#pragma once
// The cash-mode invoice's commands of its goods-list and lines menus: the
// last-movement report, purchase information, models, return files and
// merging of batches, the spreadsheet, DBF, return-text and tax XML exports,
// certificates and covers.
#include <QString>
#include <functional>

class QWidget;

namespace lmw {

class TFormNaklNal;

void AddNalCommands(TFormNaklNal& w);

// The file and input dialogs of these commands; tests answer them. Empty:
// Qt's dialogs. An empty answer is a cancel.
struct NalCommandDialogs {
  std::function<QString(const QString& title, const QString& dir, const QString& filter)> openFile;
  std::function<QString(const QString& dir, const QString& proposed)> saveFile;
  // The typed text; false when cancelled.
  std::function<bool(const QString& caption, const QString& prompt, QString& text)> input;
};
NalCommandDialogs& nalCommandDialogs();

}  // namespace lmw
