#pragma once
// The shared tag list (lcen.tmp of the common folder) as the tag windows
// read it, the runs that place tags in the cells of pages, and the options
// the windows keep per operator.
#include <QString>
#include <functional>
#include <vector>

#include "model/goods/BzListRec.h"

namespace lmw::printer {
class Canvas;
}

namespace lmw::print {

// Reads the list under the store's write lock, so a writer never leaves it
// half written to us; a missing file is created empty. The items are sorted
// by name in Windows-1251 byte order, items of one name kept in file order.
// Failed is set when reading failed: the list is empty then and the file
// is left as it is.
std::vector<TListCenElem> LoadTagList(bool* failed = nullptr);

// A run of tags over cells of CountX × CountY per page: Draw(canvas, item,
// column, row) for each tag, NewPage when both wrap (also after the last
// tag when it fills the page).
// With pages set the run's pages go through it instead (Printer::drawPages:
// pages, page p by drawPage), and draw may be called from several threads
// at once.
struct TagRunTarget {
  std::function<printer::Canvas&()> canvas;
  std::function<void()> newPage;
  std::function<void(int pages, const std::function<void(printer::Canvas&, int page)>& drawPage)> pages = {};
};
void RunTagCells(const std::vector<int>& items, int countX, int countY, const TagRunTarget& target,
                 const std::function<void(printer::Canvas&, int item, int x, int y)>& draw);

// Per-operator and shared window options: OPTIONS in SQL mode, the options
// ini else; errors are swallowed (the default comes back).
QString ReadTagOption(const QString& section, const QString& key, const QString& def);
void WriteTagOption(const QString& section, const QString& key, const QString& value);
// Ends the read transaction the reads ran in (SQL mode), so that the next
// opening sees newer values.
void EndTagOptionReads();
// "<window>_<operator code>".
QString OperatorSection(const QString& window);

// The list's texts: the row number, marked with ">", and a price.
QString TagRowNumber(int row, bool marked);

}  // namespace lmw::print
