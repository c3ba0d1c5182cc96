#pragma once
// The row grids of the client terms windows: one row selected at a time,
// editable in place only where the window says so.
#include <QString>
#include <QStringList>

class QBoxLayout;
class QPushButton;
class QTableWidget;
class QWidget;

namespace lmw {

QTableWidget* TermsGrid(QWidget* owner, const QStringList& titles, const char* name, bool editable = false);

// A push button added to a row of buttons (Enter never presses it).
QPushButton* TermsButton(QWidget* owner, QBoxLayout* lay, const QString& text);

// The per-operator window options: the database in SQL mode, "options.ini"
// of COMMON else; the section is the window's name "_" the operator code.
QString WinOptSection(const QWidget* w);
int ReadWinOpt(const QString& sec, const QString& key, int def);
void WriteWinOpt(const QString& sec, const QString& key, int v);
// Ends the read transaction the option reads ran in (SQL mode), so the next
// reads see what was stored meanwhile.
void EndWinOptReads();
// Width, height ("W", "H") and the column widths ("Colum" + number).
void LoadGridSize(QWidget* w, QTableWidget* grid);
void SaveGridSize(QWidget* w, QTableWidget* grid);

}  // namespace lmw
