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

// The input dialog of these commands; tests answer it. Empty: Qt's dialog.
// Their files come from the file dialog procedure.
struct NalCommandDialogs {
  // The typed text; false when cancelled.
  std::function<bool(const QString& caption, const QString& prompt, QString& text)> input;
};
NalCommandDialogs& nalCommandDialogs();

}  // namespace lmw
