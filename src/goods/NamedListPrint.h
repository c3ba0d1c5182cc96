#pragma once
// The printed form of a named list: a text file in Windows-1251 with the
// firm's name, the title, and a framed table of the codes and names given.
#include <QByteArray>
#include <QString>
#include <utility>
#include <vector>

namespace lmw::goods {

// Rows in the order given, each a code and a name (cut or padded to 40).
QByteArray NamedListPrintText(const QString& title, const std::vector<std::pair<int, QString>>& rows);

}  // namespace lmw::goods
