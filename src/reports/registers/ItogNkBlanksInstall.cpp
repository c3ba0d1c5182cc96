/*
 * Lets the consolidated invoice print through the blanks of the ordinary sales invoices.
 * BlankNames loads the list and remembers the paths, and RunItogBlank finds its blank by the place
 * in that list, so the names must be asked for before a run.
 */
#include "reports/registers/ItogNkBlanksInstall.h"

#include "model/docs/NkElem.h"
#include "print/forms/BlankContext.h"
#include "print/forms/BlankRegister.h"
#include "print/forms/RunBlank.h"
#include "reports/registers/ItogNk.h"

namespace lmw::reports {
namespace {

class ItogNkPrintBlanks : public ItogNkBlanks {
 public:
  QStringList BlankNames() override {
    names_.clear();
    paths_.clear();
    for (const print::TBlankRec& e : print::LoadBlankEntries(2)) {
      names_ << e.BRec.BName;
      paths_ << e.BRec.FName;
    }
    return names_;
  }
  int RunItogBlank(int blankIndex, const Naklad_1& zag, const std::vector<TZagNkl>&, int,
                   const std::vector<TNkElem>& lines, const QString& outFile) override {
    // Until BlankNames has run the path list is empty, and every index ends here with status 0.
    if (blankIndex < 0 || blankIndex >= paths_.size()) return 0;
    BlankBeginNkl(zag, nullptr);
    for (const TNkElem& l : lines) BlankAddTl(l.tl);
    int32_t status = 0;
    try {
      RunBlank(paths_[blankIndex], outFile, status);
    } catch (...) {
      // The invoice set up by BlankBeginNkl is ended on the error path too, before the error goes
      // on.
      BlankEndNkl();
      throw;
    }
    BlankEndNkl();
    return status;
  }

 private:
  QStringList names_, paths_;
};

}  // namespace

void installItogNkPrintBlanks() {
  // Static, because SetItogNkBlanks stores only the pointer and the object must live as long as it
  // is used.
  static ItogNkPrintBlanks blanks;
  SetItogNkBlanks(&blanks);
}

}  // namespace lmw::reports
