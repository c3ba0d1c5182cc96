#pragma once
// Controls the tax books' conditions pages share: a labelled edit that takes
// whole numbers only, a check list of document (or payment) types in a
// group box, the organisation choice, and the run guard that puts the focus
// on the edit a refused run names.
#include <QString>
#include <functional>
#include <set>

#include "store/NamedLists.h"

class QComboBox;
class QLineEdit;
class QListWidget;
class QVBoxLayout;
class QWidget;

namespace lmw::reports {

// An edit whose text must be a whole number: leaving it otherwise brings the
// focus back (reset: the text is set back to that instead).
QLineEdit* BookNumberEdit(QWidget* parent, QVBoxLayout* lay, const char* name, const QString& label,
                          const QString& text, const QString& reset = QString());
// A check list of the entries of a named list with a positive number.
QListWidget* BookTypeList(QWidget* parent, QVBoxLayout* lay, const char* name, const QString& caption,
                          const TGrupNameList& list);
std::set<int> BookChecked(const QListWidget* box);
// "(все)" (1000) and the firm's organisations by their client codes.
QComboBox* BookOrgCombo(QWidget* parent, QVBoxLayout* lay);
// Runs the book; a refused page size puts the focus on its edit and raises on.
void RunBook(QLineEdit* count, const std::function<void()>& run);

}  // namespace lmw::reports
