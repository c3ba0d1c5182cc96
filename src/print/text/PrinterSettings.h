#pragma once
// The rules of the printer settings window: the five printing switches of
// lmw.ini [Service] (written at each change, with their invariants: the two
// duplex bindings never both on, the preview never on without the report
// engine), the font size typed by the operator, and the chosen printer,
// which becomes current and the user's default printer.
#include <QString>

namespace lmw::print {

void SetStandartPrint(bool on);
// Ticking one duplex binding clears the other.
void SetDuplexV(bool on);
void SetDuplexH(bool on);
void SetFRPrint(bool on);
// The preview takes effect only with the report engine on; the result is
// the preview's state.
bool SetFRPrev(bool on);
// A whole number becomes the default print size; other text changes
// nothing. True when taken.
bool SetFontSizeText(const QString& text);
// The printer of the list entry (-1: the first); it becomes the system
// default, and the program's decimal separator stays ".".
void ChoosePrinter(int index);

}  // namespace lmw::print
