#pragma once
// A report window's options per operator: its size ("W", "H") and the texts
// and check states of its edits by their names, under the section of the
// window's component name, "_" and the operator's code. In SQL mode outside
// cloud mode they live in the options table, otherwise in "options.ini" of
// the COMMON folder; the size follows the SQL flag alone. Errors are
// swallowed: the window then keeps its design values.
#include <QString>
#include <vector>

namespace lmw::reports {

QString RepOptionsSection(const QString& componentName);

// One control's value: a text (line edit) or a check state.
struct RepOptionValue {
  QString key;
  bool isBool = false;
  QString text;
  bool checked = false;
};

// Reads each value in place, its current content as the default. Reads in
// every mode, read-only included.
void LoadRepOptions(const QString& componentName, std::vector<RepOptionValue>& values);
// Writes them; nothing in read-only mode.
void SaveRepOptions(const QString& componentName, const std::vector<RepOptionValue>& values);

// The window size; the defaults when nothing is stored.
void LoadRepSize(const QString& componentName, int& w, int& h);
void SaveRepSize(const QString& componentName, int w, int h);

// Single integers (combo indexes) by the SQL flag alone, as the size.
int LoadRepInt(const QString& componentName, const QString& key, int def);
void SaveRepInt(const QString& componentName, const QString& key, int value);

}  // namespace lmw::reports
