#pragma once
// The row grids of the client terms windows: one row selected at a time,
// editable in place only where the window says so.
#include <QStringList>

class QTableWidget;
class QWidget;

namespace lmw {

QTableWidget* TermsGrid(QWidget* owner, const QStringList& titles, const char* name, bool editable = false);

}  // namespace lmw
