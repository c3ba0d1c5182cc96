#pragma once
// The rules of the operator list window, apart from the window: cell texts,
// who may rename and set passwords, the password change itself and the
// rights text file (line 1 the main rights mask as an unsigned number, line
// 2 the extra-rights text).
#include <QString>
#include <functional>
#include <stdexcept>
#include <vector>

#include "store/records/RecordsOper.h"

namespace lmw::shell {

bool OperIsAdmin(const TProt& r);
bool OperIsTemplate(const TProt& r);
// Column 0 code, 1 name ("<< name >>" for a template), 2 "A" or "Удал.", 3
// "Шаблон" or the name of the template among rows 1 on.
QString OperCellText(const std::vector<TProt>& rows, int row, int col);

// Renaming a row: nothing in read-only mode or on code 0; a non-administrator
// needs extra right 097 and a row that is no administrator (message 201).
bool MayRename(const TProt& row);
// Stores the name (cut to 20) through the operator list.
void RenameOper(TProt row, const QString& name);

// The password change of a row; prompts are answered by ask (the cancel
// mark of the password dialog stops). True when the password was changed.
bool ChangeOperPassword(TProt row, const std::function<QString(const QString& prompt)>& ask);

// A password that leaves the login open: empty, or the built-in first
// operator's initial one (which every installation shares).
bool PasswordMustChange(const QString& typed);
// The current operator, logged in with such a password, gives a new one
// (asked twice; asked again while the two differ or the new one is such a
// password). False when a prompt was cancelled or it could not be stored.
bool ChangeOwnPasswordAtLogin(const std::function<QString(const QString& prompt)>& ask);

// The service key "MASTER" of the command line opens the first operator's
// rights and template to change.
bool& OperServiceMode();

class RightsFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};
// Only for a row that is no administrator and whose code is above 0.
bool MayExportRights(const TProt& row);
QByteArray RightsFileText(const TProt& row);
// Raises RightsFileError when line 1 is not a number; row is then unchanged.
void ReadRightsFileText(const QByteArray& text, TProt& row);

}  // namespace lmw::shell
