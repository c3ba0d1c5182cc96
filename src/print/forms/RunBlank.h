#pragma once
// Running a print form: the form's program computes over the current
// document (BlankContext), then its template is written with fields and
// blocks into a text file in the form's code page. Errors of the form are
// shown to the operator one box each and the run goes on.
#include <QString>
#include <cstdint>

namespace lmw {

// Runs the form `blank` into `outFile` (created or overwritten). On success
// status holds the run's status (0 plain text, 1 an HTML page) and the
// result is true. A form that cannot be read is reported by name, the
// status keeps the caller's value and the result is false, as it is when the
// output cannot be written, when a line outside the document is asked for
// and when a run is already in progress (a form cannot run another form).
bool RunBlank(const QString& blank, const QString& outFile, int32_t& status);

// The fields' figures this process's runs have had the general number
// formatters write so far: a figure that is a whole number of its last
// decimal is written as its digits, and so is a quantity that is whole or
// holds its decimals exactly.
long long blankGeneralFigures();

// How many expressions (a bracket or an argument inside one counting as its
// own) this process's runs have walked token by token so far: a run walks
// an expression once and evaluates it again from what the walk kept.
long long blankExpressionWalks();
// The expressions evaluated so far, walked or not: a field's width and
// decimals written as figures are taken from its first line.
long long blankExpressionEvaluations();
// The figure calls the kept steps of this process's runs have had the
// names' evaluators answer: a line's stored figure (quantity, price, code)
// is read from the line itself, and the count of lines from the document.
long long blankKeptCalls();
// The statements (assignments, ПОКА, ЕСЛИ) this process's runs have gone
// over token by token: a loop's statements are read once a run and run
// again from what was kept.
long long blankStatementWalks();
// The fields this process's runs have laid out from the template's text: a
// field of a given width whose value has its steps is laid out on its first
// line, and later lines write it from that layout.
long long blankFieldLayouts();
// The text values this process's runs have had decoded to be written back
// in the form's code page: a line's stored name, unit or origin goes out
// in the bytes it is stored in.
long long blankTextsRecoded();
// The times this process's runs have found where a line's stored figure or
// text lies in the line's record: a kept call finds it once, and every line
// reads the value from there.
long long blankLinePlacesFound();
// The kept figures of two operands (a variable, a number or a one-figure
// call each) and a sign of + - * this process's runs have worked out
// directly, not through the general steps: a loop's counter, a row's
// product.
long long blankBinaryFigures();
// The line records the kept calls of this process's runs have looked up by
// the line's number: the calls that follow with the same number (a row's
// fields) take the record found last.
long long blankLineRecordsFound();
// The kept fields and statements this process's runs have written or run
// one at a time, each found by its place in the form: a row whose fields
// all have their layouts, and a block whose statements are all kept, are
// compiled once a run into a list of steps that later lines run whole.
long long blankStepsRunAlone();
// The rows and blocks compiled so far.
long long blankRowsCompiled();
// The figures of compiled rows written straight to their place in the
// row's image (its blanks and plain text copied once a line), with no text
// of their own made first and copied.
long long blankFiguresInPlace();
// The fields of compiled rows written by one pass over the row's flat steps
// (a line's figures, sums and products, counters, quantities and texts that
// fit their fields), with no look at which kind of step each is.
long long blankFieldsInOnePass();
// Of those, the line's stored figures of up to three decimals (quantities
// among them) told straight from their 6-byte reals in whole numbers, with
// no double made of them.
long long blankFiguresToldWhole();
// The rows of loops over the document's lines written one after another
// with no walk through the block that counts them.
long long blankRowsInTurn();
// The places in a line's record that compiled rows ask for a few lines
// ahead: enough for each cache line their figures and texts lie in.
long long blankPlacesAskedAhead();
// The compiled rows run again at once after the block that closes them and
// loops back to them, with no walk over the template between.
long long blankRowsRunBack();
// Off, runs interpret every line as the first two are (each line's output
// the same either way); on by default.
void setBlankRowsCompiled(bool on);

// Where a run in SQL mode asks, once, for the highest client code (client
// kind 2); by default the data module; nullptr puts the default back. In
// file mode there is no limit.
void setMaxKlientCodeSource(int32_t (*source)());

}  // namespace lmw
