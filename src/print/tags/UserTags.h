#pragma once
// User price-tag layouts: "FormCen\<name>.fc" of the data folder, an ini file
// of the tag size and ten elements (name, code, price, package, group,
// producer, sell-by date, unit, print date, seller), each shown or not, with
// its box in millimetres and its font.
#include <QString>
#include <QStringList>
#include <array>

namespace lmw::print {

// The folder of the layouts in the data folder.
QString FormCenDir();
// The file of a layout name.
QString FormCenFile(const QString& dir, const QString& name);
// A layout name is a plain file name: no separators, no "..", not blank.
bool IsPlainLayoutName(const QString& name);
// The names of the layouts of the folder (file names without ".fc").
QStringList ListUserLayouts(const QString& dir);

// Element captions of the editor, by section 1..10.
QString UserTagElemName(int section);
// The sample texts the editor's preview shows.
QString UserTagElemSample(int section);

struct UserTagElem {
  bool Video = false;
  int Left = 0, Top = 0, SizeX = 50, SizeY = 10, SizeF = 9, StyleF = 0, AlignF = 0, WrapF = 0, ColorF = 0;
};
// The editor's values as typed: every number is checked before anything is
// written.
struct UserTagForm {
  QString CenSizeX = QStringLiteral("40"), CenSizeY = QStringLiteral("50");
  bool Video = false;
  QString SizeX = QStringLiteral("50"), SizeY = QStringLiteral("10"), Left = QStringLiteral("0"), Top = QStringLiteral("0"),
          SizeF = QStringLiteral("9");
  int StyleF = 0, AlignF = 0, WrapF = 0, ColorF = 0;
};

// Loads the tag size and element section (editor defaults for missing keys).
void LoadUserTagForm(const QString& file, int section, UserTagForm& f);
// Checks the values and writes them (the size and the element's section).
// Returns the empty text on success, else what is wrong; nothing is written
// then.
QString SaveUserTagForm(const QString& file, int section, const UserTagForm& f);
// Creates the folder and the file of the name when they are missing.
bool EnsureUserLayout(const QString& dir, const QString& name);

}  // namespace lmw::print
