#pragma once
// The date fields of the document editors ("dd.mm.yy" under an edit mask).
// A typed date that does not exist (31.02.26) is refused with a message that
// names the field, and the field gets back the date it showed before the
// operator typed, so the document never takes a false date.
#include <QDate>
#include <QString>
#include <optional>

class QLineEdit;

namespace lmw {

// The date of a "dd.mm.yy" or "dd.mm.yyyy" text (the mask's blanks allowed
// around the parts; "." "/" or "-" between them). Two-digit years up to 90
// are of this century, as the records read them. None when the text is no
// calendar date.
std::optional<QDate> ReadFieldDate(const QString& text);

// The message for a text of the named field that is no date.
QString DateFieldErrorText(const QString& field, const QString& text);

// Makes the edit a checked date field named `field` (its caption): the date
// the window last put into it, or the last one accepted, is what a refused
// date gives way to.
void InstallDateField(QLineEdit* edit, const QString& field);

// True when the edit holds a real date. Otherwise tells the operator (the
// common message procedure), puts the date it showed back, gives it the
// focus and returns false; the caller then stores nothing.
bool AcceptDateField(QLineEdit* edit);

}  // namespace lmw
