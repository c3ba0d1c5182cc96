#pragma once
// The print forms that come with the program: a sales invoice, a receipt, an
// internal transfer, a money operation, the turnovers and balances of the
// accounts and the handhelds' price list. A blank folder without a register
// gets them (their files and a register listing them), so the document
// windows' form lists are never empty on a fresh start.
#include <QString>
#include <vector>

namespace lmw::print {

struct ShippedBlank {
  const char* name;  // the register's name of the form
  const char* file;  // the file in the blank folder (and in the program's forms)
  int kind;          // the document kind it prints
};
const std::vector<ShippedBlank>& ShippedBlanks();

// The text of a shipped form as it is written into the blank folder
// (Windows-1251, CR LF).
QByteArray ShippedBlankBytes(const ShippedBlank& b);

// Where the local blank folder has no register yet: writes every shipped
// form missing from the folder (a file of that name already there is kept)
// and a register listing them. False when nothing needed doing or it could
// not be done; raises nothing.
bool InstallShippedBlanks();

}  // namespace lmw::print
