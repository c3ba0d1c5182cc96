#pragma once
// The hidden one-shot corrections of the file-mode store ("Дополнительно"):
// a table of rows (menu command, question, files in order, the change per
// record kind, closing message) over one runner. A run asks its question,
// takes the store's write lock and changes the records into new files that
// go in place as one set (FileSetSwap), so a run stopped anywhere leaves
// every file old or every file new, and a correction that is not
// repeatable (rates, certificates, weights) is never applied twice to part
// of the store. The database keeps none of these files: SQL mode refuses
// with message 300.
#include <QString>
#include <cstdint>
#include <functional>
#include <span>

namespace lmw {

struct CorrectionRow {
  const char* command;       // the menu handler, "MenuSetPrvToNilClick"
  const char16_t* question;  // asked by the run; null: the menu asks it
  bool closes90;             // the run shows message 90 itself
};

// Every correction the table holds, the two that ask input included.
std::span<const CorrectionRow> CorrectionRows();

// Runs the correction of a menu command; true when it ran (the store was
// worked on), false when it was refused, answered No, or is no correction.
bool RunCorrection(const QString& command);

// The text an input box gives (caption, prompt); an empty text for a
// cancelled box. Set by the windows' layer; tests set their own.
std::function<QString(const QString& caption, const QString& prompt)>& correctionInput();

// Replaces every #0 within the current length of a short string (its
// length byte first, at most maxLen characters) by a blank.
void NulToSpace(unsigned char* shortString, int maxLen);

}  // namespace lmw
